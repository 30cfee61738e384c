/*
 * Sends a product file to the site's import action and reads the counts back from its reply.
 * LerArquivoBase64Limitado resolves the path, reads at most a byte limit and Base64-encodes the
 * bytes. ChamarAcaoImportacao wraps that in a JSON body with the action and the file name and
 * posts it. ConferirArquivo and ImportarArquivo reset their outputs, hand over to the demo reader
 * in demo mode, and otherwise copy the reply's fields. Each call reads the file again, so an
 * import sends the file as it is at that moment, not as it was checked.
 */
#include "products/uimportar.h"

#include "core/uacaosite.h"
#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/ubase64.h"
#include "products/uimportar_demo.h"

#include <filesystem>
#include <system_error>

namespace ov {

namespace uimportar {

// 300000 ms is five minutes, for a large file that the server parses and imports in one request.
constexpr int kTempoImportacaoMs = 300000;

int InteiroImportacao(const TDocumentoJson& doc, std::string_view nome) {
    // A missing or non-integer field reads as 0.
    return static_cast<int>(LerInteiroJson(doc.Raiz(), nome, 0));
}

}  // namespace uimportar

// Any code not listed is shown as the server sent it.
QString NomeFormato(const std::string& formato) {
    if (formato == "olist") return QStringLiteral("Olist");
    if (formato == "mercado") return QStringLiteral("sistema de mercado");
    if (formato == "lista") return QStringLiteral("lista de produtos");
    if (formato == "txt-pipe") return QStringLiteral("TXT do sistema antigo");
    return QString::fromStdString(formato);
}

bool LerArquivoBase64(const std::string& caminho, std::string& base64, std::string& erro) {
    return LerArquivoBase64Limitado(caminho, kLimiteArquivoImportacao,
                                    "Arquivo grande demais (máximo 20 MB).", base64, erro);
}

bool LerArquivoBase64Limitado(const std::string& caminho, size_t limite,
                              const std::string& textoGrande, std::string& base64,
                              std::string& erro) {
    base64.clear();
    erro.clear();
    const char* const naoAbriu =
        "Não consegui abrir o arquivo (ele pode estar aberto em outro programa).";
    // The chosen name may be a link: the file it leads to is the one read (the reader itself
    // follows no link).
    std::error_code ec;
    // canonical both follows links and requires the file to exist. A missing file gets "Não achei
    // o arquivo."; any other error gets the not-opened text.
    const std::filesystem::path real = std::filesystem::canonical(caminho, ec);
    if (ec) {
        erro = ec == std::errc::no_such_file_or_directory ? "Não achei o arquivo." : naoAbriu;
        return false;
    }
    std::string bytes;
    const TLeitura leitura = LerArquivoLimitado(real.string(), limite, bytes);
    // Covers a file that disappears between resolving its path and reading it.
    if (leitura.Ausente()) {
        erro = "Não achei o arquivo.";
        return false;
    }
    if (leitura.Resultado == TResultadoLeitura::Grande) {
        erro = textoGrande;
        return false;
    }
    if (!leitura.Lido()) {
        erro = naoAbriu;
        return false;
    }
    // An empty file is refused here, so no request is ever sent with empty data.
    if (bytes.empty()) {
        erro = "O arquivo está vazio.";
        return false;
    }
    base64 = CodificarBase64(bytes);
    return true;
}

bool ChamarAcaoImportacao(const std::string& acao, const std::string& caminho,
                          TDocumentoJson& resposta, std::string& erro) {
    std::string base64;
    if (!LerArquivoBase64(caminho, base64, erro)) return false;
    const std::string nome = std::filesystem::path(caminho).filename().string();
    std::string corpo;
    // The 48 extra bytes cover the fixed keys, the quotes and a short action name such as
    // "importar".
    corpo.reserve(base64.size() + nome.size() + 48);
    corpo += "{\"acao\":";
    corpo += FormatarTextoJson(acao);
    corpo += ",\"nome\":";
    corpo += FormatarTextoJson(nome);
    corpo += ",\"dados\":\"";
    // Base64 characters need no JSON escaping, so the text goes between the quotes unchanged.
    corpo += base64;
    corpo += "\"}";
    // Releases the Base64 copy before the long request. A 20 MB file is about 28 MB in Base64, and
    // corpo already holds another copy of it.
    base64 = std::string();
    return ChamarAcaoSite("POST", "/api/pdv/importar", corpo, uimportar::kTempoImportacaoMs,
                          "Sem internet. A importação de produtos só pode ser feita com internet.",
                          resposta, erro);
}

bool ConferirArquivo(const std::string& caminho, TImportInfo& info, std::string& erro) {
    info = TImportInfo{};
    erro.clear();
    // Demo mode reads the file locally and sends nothing.
    if (EmModoDemo()) return ConferirArquivoDemo(caminho, info, erro);
    TDocumentoJson r;
    if (!ChamarAcaoImportacao("conferir", caminho, r, erro)) return false;
    using uimportar::InteiroImportacao;
    info.formato = LerTextoJson(r.Raiz(), "formato");
    info.produtos = InteiroImportacao(r, "produtos");
    info.comVariacao = InteiroImportacao(r, "comVariacao");
    info.totalVariacoes = InteiroImportacao(r, "totalVariacoes");
    info.ignorados = InteiroImportacao(r, "ignorados");
    info.categoriasNovas = InteiroImportacao(r, "categoriasNovas");
    return true;
}

bool ImportarArquivo(const std::string& caminho, TImportResultado& resultado, std::string& erro) {
    resultado = TImportResultado{};
    erro.clear();
    if (EmModoDemo()) return ImportarArquivoDemo(caminho, resultado, erro);
    TDocumentoJson r;
    if (!ChamarAcaoImportacao("importar", caminho, r, erro)) return false;
    using uimportar::InteiroImportacao;
    resultado.criados = InteiroImportacao(r, "criados");
    resultado.atualizados = InteiroImportacao(r, "atualizados");
    resultado.categoriasCriadas = InteiroImportacao(r, "categoriasCriadas");
    resultado.duplicadosIgnorados = InteiroImportacao(r, "duplicadosIgnorados");
    TListaElementosJson erros;
    // A missing "erros" list leaves the text empty. Entries are joined with " | " in the reply's
    // order.
    if (LerListaJson(r.Raiz(), "erros", erros)) {
        for (TElementoJson e : erros) {
            if (!resultado.erros.empty()) resultado.erros += " | ";
            resultado.erros += TextoJson(e);
        }
    }
    return true;
}

}  // namespace ov
