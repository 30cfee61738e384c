#pragma once

// The goods-entry client: it reads the XML of a supplier's NF-e, sends it whole (base64) to
// the site's goods-entry action, which reads the note and answers what it found ("conferir")
// or adds it to stock ("entrada"), and keeps the shop's two pricing settings (the default
// margin of new products and prices ending in 9). Nothing here parses the XML.

#include "core/ujson.h"

#include <cstddef>
#include <string>

namespace ov {

// The largest note sent (before base64).
inline constexpr size_t kLimiteXmlNota = 8388608;

// What the check found in the note.
struct TEntradaInfo {
    std::string fornecedor;
    std::string numero;
    double total = 0;
    int itens = 0;
    int existentes = 0;  // items already registered
    int novos = 0;       // items that will become new products
    int semCodigo = 0;   // items without a barcode (left out)
    int embalagens = 0;  // items whose package quantity the note divides
    int duplicatas = 0;  // the note's instalments
};

// What the entry did.
struct TEntradaResultado {
    int atualizados = 0;
    int criados = 0;
    int semCodigo = 0;
    int contasCriadas = 0;  // payables recorded
};

// Reads the note as LerArquivoBase64 reads a list, with the note's own limit and text.
bool LerXmlBase64(const std::string& caminho, std::string& base64, std::string& erro);

// Sends one body to the goods-entry action; true when the reply's "ok" is true (the reply is
// then in resposta). A 401 renews the token and repeats once.
bool ChamarAcaoEntradaNota(const std::string& corpo, TDocumentoJson& resposta, std::string& erro);

// Reads the note again and writes {"acao":...,"contas":true|false,"dados":"<base64>"}.
bool MontarCorpoEntrada(const std::string& acao, const std::string& caminho, bool contas,
                        std::string& erro, std::string& corpo);

// The check ("contas" false) and the entry; in demo mode the sample shop's next purchase not
// entered yet, nothing read or sent.
bool ConferirNota(const std::string& caminho, TEntradaInfo& info, std::string& erro);
bool DarEntradaNota(const std::string& caminho, bool contas, TEntradaResultado& resultado,
                    std::string& erro);

// The pricing settings. temMargem: a margin above 0 is set (without one it is sent as null).
bool LerConfigEntrada(double& margemPct, bool& temMargem, bool& terminar9, std::string& erro);
bool SalvarConfigEntrada(bool temMargem, bool terminar9, std::string& erro, double margemPct);

}  // namespace ov
