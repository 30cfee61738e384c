#pragma once

// QR Code Model 2 symbols for the NFC-e receipt: byte mode, error-correction level M, versions
// 1 to 14 (up to 362 bytes), drawn as a module matrix that the receipt turns into a raster
// image. No image comes from the server and no QR library is used.

#include <span>
#include <string>
#include <string_view>

namespace ov {

// Encodes the text's bytes as they are (no ECI header). True: lado is 4 x version + 17 and
// linhas[0..lado-1] each hold lado characters, "1" for a dark module and "0" for a light one,
// row 0 at the top. False when the text does not fit version 14 (more than 362 bytes) or
// linhas has fewer entries than the symbol has rows. Every entry of linhas is emptied and lado
// set to 0 first, so on false they stay so. Each call works on its own grids: calls on
// different threads do not meet.
bool GerarQrCode(std::string_view texto, int& lado, std::span<std::string> linhas);

}  // namespace ov
