#pragma once

// The response cache: the last answer of each cacheable GET, replayed by the backend client
// when the backend cannot be reached or the program works offline.

#include <string>

namespace ov {

// GET, with a company, not a paged full load ("limit=1000&offset"), not an "/auth/" path.
bool DeveGuardarCopia(const std::string& metodo, const std::string& caminho);
// The same for a given company (the one above uses the session's).
bool DeveGuardarCopiaDaEmpresa(const std::string& empresa, const std::string& metodo,
                               const std::string& caminho);
// The cache folder (data folder + "copias/"), made ready as a private folder of this user;
// empty when it cannot be used (and then so is every copy's file name).
std::string PastaCopias();
// Full file name: md5 hex of EmpresaId + "|" + tipo ("api" or "site") + "|" + caminho, ".json".
std::string NomeArquivoCopia(const std::string& tipo, const std::string& caminho);
// The same for a given company.
std::string NomeArquivoCopiaDaEmpresa(const std::string& empresa, const std::string& tipo,
                                      const std::string& caminho);
// Stores a body of 1 to 4194304 bytes, replacing the file whole; then prunes. Never fails
// visibly: a copy that cannot be written leaves the previous one.
void GravarCopia(const std::string& arquivo, const std::string& corpo);
// True when the file exists, could be read and is not empty.
bool LerCopia(const std::string& arquivo, std::string& corpo);
// Deletes the oldest copy when more than 300 remain (at most one per call).
void PodarCopias();

}  // namespace ov
