/*
 * Base64 with the standard alphabet. The encoder packs each three input bytes into 24 bits and
 * writes four 6-bit indexes, padding a one- or two-byte tail with "=". The decoder adds 6 bits per
 * character and writes a byte whenever 8 are available. It then checks the character count against
 * the padding.
 */
#include "core/ubase64.h"

namespace ov {

namespace ubase64 {

// A character's position here is its 6-bit value; ValorBase64 maps back, giving -1 outside the
// alphabet.
constexpr char kAlfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValorBase64(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace ubase64

std::string CodificarBase64(std::string_view bytes) {
    std::string saida;
    // Four characters per started group of three: 5 bytes reserve (7/3)*4 = 8.
    saida.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    auto b = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    for (; i + 3 <= bytes.size(); i += 3) {
        // For example, bytes 1, 2, 3 give v = 0x010203 and indexes 0, 16, 8, 3.
        const unsigned v = (b(i) << 16) | (b(i + 1) << 8) | b(i + 2);
        saida += ubase64::kAlfabeto[(v >> 18) & 63];
        saida += ubase64::kAlfabeto[(v >> 12) & 63];
        saida += ubase64::kAlfabeto[(v >> 6) & 63];
        saida += ubase64::kAlfabeto[v & 63];
    }
    const size_t resto = bytes.size() - i;
    if (resto == 1) {
        const unsigned v = b(i) << 16;
        saida += ubase64::kAlfabeto[(v >> 18) & 63];
        saida += ubase64::kAlfabeto[(v >> 12) & 63];
        saida += "==";
    } else if (resto == 2) {
        const unsigned v = (b(i) << 16) | (b(i + 1) << 8);
        saida += ubase64::kAlfabeto[(v >> 18) & 63];
        saida += ubase64::kAlfabeto[(v >> 12) & 63];
        saida += ubase64::kAlfabeto[(v >> 6) & 63];
        saida += '=';
    }
    return saida;
}

bool DecodificarBase64(std::string_view texto, std::string& saida) {
    saida.clear();
    saida.reserve(texto.size() / 4 * 3);
    unsigned acumulado = 0;
    int bits = 0;
    int caracteres = 0;  // alphabet characters read
    int preenchimento = 0;
    for (char c : texto) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            ++preenchimento;
            // A third "=" stops reading; the check after the loop then rejects the text.
            if (preenchimento > 2) break;
            continue;
        }
        const int v = ubase64::ValorBase64(c);
        if (v < 0 || preenchimento > 0) {
            saida.clear();
            return false;
        }
        ++caracteres;
        acumulado = (acumulado << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            saida += static_cast<char>((acumulado >> bits) & 0xFF);
        }
    }
    // One leftover character is only 6 bits, never a whole byte. With padding, characters plus "="
    // must fill a group: 6 characters and 2 "=" pass (2+2), 7 and 2 fail (3+2).
    const int sobra = caracteres % 4;
    if (preenchimento > 2 || sobra == 1 ||
        (preenchimento > 0 && (sobra + preenchimento) % 4 != 0)) {
        saida.clear();
        return false;
    }
    return true;
}

}  // namespace ov
