#pragma once

// The product-file import in demo mode: the chosen list is read here (a local read sends
// nothing), so the check counts the file's own rows and the import puts them into the sample
// shop's catalogue. Text lists only (.csv and .txt, separated by ";", ",", tab or "|", with a
// header row naming the columns, or the old system's TXT "código|descrição|preço" without one);
// a spreadsheet (.xls, .xlsx) gets a message asking for it saved as CSV.

#include <string>

namespace ov {

struct TImportInfo;
struct TImportResultado;

bool ConferirArquivoDemo(const std::string& caminho, TImportInfo& info, std::string& erro);
bool ImportarArquivoDemo(const std::string& caminho, TImportResultado& resultado,
                         std::string& erro);

}  // namespace ov
