/*
 * Implements the notes client. Each public operation returns early in demo mode; otherwise it
 * posts a JSON body whose "acao" names the operation through ChamarAcaoNotas and reads what it
 * needs from the reply. History replies are read one pass per note by LerNotaHistCom, with one
 * THoraLocalNotas shared by the whole list so each UTC day's offset is looked up once. A PDF
 * either opens the server's web address or is decoded from Base64, written to the temporary folder
 * and opened. Opening goes through a replaceable function kept in function-local statics under a
 * mutex, falling back to QDesktopServices.
 */
#include "fiscal/unotas.h"

#include "core/uacaosite.h"
#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/ubase64.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "fiscal/unotas_demo.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace ov {

namespace unotas {

const char* const kCaminhoNotas = "/api/pdv/nota";
constexpr int kTempoNotasMs = 90000;

// Function-local statics are built on first use, so they exist whichever start-up code reaches
// them first.
std::mutex& TravaAbridorNotas() {
    static std::mutex trava;
    return trava;
}

TAbridorNotas& AbridorNotas() {
    static TAbridorNotas abridor;
    return abridor;
}

// Copied under the lock and called outside it, so an opener that takes long or calls
// DefinirAbridorNotas does not hold or re-lock the mutex.
bool AbrirEnderecoNotas(const QUrl& endereco) {
    TAbridorNotas abridor;
    {
        std::lock_guard<std::mutex> trava(TravaAbridorNotas());
        abridor = AbridorNotas();
    }
    if (abridor) return abridor(endereco);
    return QDesktopServices::openUrl(endereco);
}

bool AbrirOuAvisarNotas(const QUrl& endereco, std::string& erro) {
    if (AbrirEnderecoNotas(endereco)) return true;
    erro = "Não achei um programa para abrir o PDF neste computador.";
    return false;
}

// Base64 as the server may wrap or pad it: characters outside the alphabet are skipped, the
// text ends at the first "=", and a single character left over is dropped.
std::string DecodificarBase64Notas(std::string_view texto) {
    std::string limpo;
    limpo.reserve(texto.size());
    for (char c : texto) {
        // Padding ends the data, so anything after the first "=" is ignored, alphabet characters
        // included.
        if (c == '=') break;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '+' || c == '/')
            limpo.push_back(c);
    }
    // A single leftover character holds only 6 bits, so it is dropped, while 2 or 3 leftovers
    // still make 1 or 2 bytes. A 9-character text is cut to 8, giving 6 bytes.
    if (limpo.size() % 4 == 1) limpo.pop_back();
    std::string bytes;
    DecodificarBase64(limpo, bytes);
    return bytes;
}

std::string TextoDoNumeroNotas(const TElementoJson& raiz, std::string_view nome) {
    TElementoJson valor;
    // A missing member, JSON null or any type other than string or number gives empty text.
    if (raiz.at_key(nome).get(valor) != simdjson::SUCCESS) return {};
    if (valor.is_null()) return {};
    if (valor.is_string()) return TextoJson(valor);
    if (EhNumeroJson(valor)) return FormatarNumeroPonto(NumeroJson(valor));
    return {};
}

int InteiroNotas(const TElementoJson& e, std::string_view nome, int padrao) {
    const int64_t v = LerInteiroJson(e, nome, padrao);
    // Values outside int are pinned to the nearest end rather than wrapped, so 5000000000 reads as
    // 2147483647.
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// UTC to local time for a long list of dates: the computer's offset is looked up once per UTC
// day and reused for every moment of that day, unless it differs between the day's two ends (a
// summer-time change that day), where each moment is converted on its own.
class THoraLocalNotas {
public:
    TDateTime Converter(TDateTime utc) {
        const double dia = std::floor(utc);
        // Consecutive dates on the same UTC day skip the map look-up entirely.
        if (dia != FDia) {
            FDia = dia;
            auto achado = FDias.find(dia);
            if (achado == FDias.end()) {
                // Offsets in days at this UTC midnight and the next. UTC-3 gives -0.125 at both
                // ends, so 45000.5 becomes 45000.375 by one addition.
                const double inicio = UtcParaLocal(dia) - dia;
                const double fim = UtcParaLocal(dia + 1) - (dia + 1);
                achado = FDias.emplace(dia, std::make_pair(inicio, inicio == fim)).first;
            }
            FDeslocamento = achado->second.first;
            FFixo = achado->second.second;
        }
        // On a day whose two offsets differ, each moment goes through UtcParaLocal.
        return FFixo ? utc + FDeslocamento : UtcParaLocal(utc);
    }

private:
    // NaN is unequal to every day, so the first call always loads its day.
    double FDia = std::numeric_limits<double>::quiet_NaN();
    double FDeslocamento = 0;
    bool FFixo = false;
    // Per UTC day: the offset at its start and whether that offset holds all day.
    std::unordered_map<double, std::pair<double, bool>> FDias;
};

// Reads a fixed run of decimal digits; an empty part also gives 0.
int DigitosNotas(std::string_view t) {
    int n = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return 0;  // a part that is no number counts as 0
        n = n * 10 + (c - '0');
    }
    return n;
}

// "yyyy-mm-ddThh:nn:ss..." taken as UTC, in local time; 0 when shorter than 19 characters,
// with a zero year, month or day, or no real date and time.
TDateTime LerDataNotas(std::string_view texto, THoraLocalNotas& hora) {
    // Below 19 characters the seconds' fixed position would fall outside the text.
    if (texto.size() < 19) return 0;
    // Only the digit runs at fixed positions are read; the separator characters between them are
    // not checked.
    const int ano = DigitosNotas(texto.substr(0, 4)), mes = DigitosNotas(texto.substr(5, 2));
    const int dia = DigitosNotas(texto.substr(8, 2));
    if (ano == 0 || mes == 0 || dia == 0) return 0;
    TDateTime utc = 0;
    // A non-digit hour, minute or second reads as 0, and parts that CodificarDataHora refuses give
    // 0 as well.
    if (!CodificarDataHora(ano, mes, dia, DigitosNotas(texto.substr(11, 2)),
                           DigitosNotas(texto.substr(14, 2)), DigitosNotas(texto.substr(17, 2)), 0,
                           utc))
        return 0;
    return hora.Converter(utc);
}

int InteiroDoValorNotas(const TElementoJson& v, int padrao) {
    int64_t inteiro = 0;
    // Values stored as 64-bit integers are taken exactly, and other numbers go through
    // ArredondarInteiro. Strings, booleans and null give padrao.
    if (v.is_int64() && v.get(inteiro) == simdjson::SUCCESS) {
    } else if (v.is_number()) {
        inteiro = ArredondarInteiro(NumeroJson(v));
    } else {
        return padrao;
    }
    return static_cast<int>(std::clamp<int64_t>(inteiro, INT32_MIN, INT32_MAX));
}

// One note in one pass over its members; a member named twice counts the first time, as a
// look-up by name would find it.
TNotaHist LerNotaHistCom(const TElementoJson& e, THoraLocalNotas& hora) {
    TNotaHist n;
    simdjson::dom::object obj;
    // A value that is not an object gives a TNotaHist with all its defaults.
    if (e.get(obj) != simdjson::SUCCESS) return n;
    // One bit per field, indices 0 to 17, so 32 bits are enough.
    uint32_t vistos = 0;
    // True only the first time an index is seen. The bit is set even when the value then has the
    // wrong type, so a later duplicate stays ignored.
    auto primeira = [&vistos](int campo) {
        const uint32_t bit = 1u << campo;
        if (vistos & bit) return false;
        vistos |= bit;
        return true;
    };
    // Only a JSON string is copied, and any other type leaves the field at its default.
    auto texto = [](const TElementoJson& v, std::string& destino) {
        std::string_view t;
        if (v.get(t) == simdjson::SUCCESS) destino.assign(t.data(), t.size());
    };
    auto data = [&](const TElementoJson& v, int campo, TDateTime& destino) {
        std::string_view t;
        if (primeira(campo) && v.get(t) == simdjson::SUCCESS) destino = LerDataNotas(t, hora);
    };
    for (const auto& [chave, v] : obj) {
        // Switching on the key's length first means each key is compared with at most five names.
        switch (chave.size()) {
            case 2:
                if (chave == "id" && primeira(0)) texto(v, n.id);
                break;
            case 4:
                if (chave == "erro" && primeira(4)) texto(v, n.erro);
                break;
            case 5:
                if (chave == "serie") {
                    if (primeira(5)) texto(v, n.serie);
                } else if (chave == "chave") {
                    if (primeira(6)) texto(v, n.chave);
                } else if (chave == "zapEm") {
                    data(v, 12, n.zapEm);
                } else if (chave == "total") {
                    if (primeira(17)) n.total = NumeroJson(v);
                }
                break;
            case 6:
                if (chave == "numero") {
                    if (primeira(1)) texto(v, n.numero);
                } else if (chave == "status") {
                    if (primeira(2)) texto(v, n.status);
                } else if (chave == "temZap") {
                    bool b = false;
                    if (primeira(14) && v.get(b) == simdjson::SUCCESS) n.temZap = b;
                } else if (chave == "modelo") {
                    // The fallbacks 65 here and 1 for "pedidos" match the struct's defaults, so a
                    // non-numeric value ends like a missing one.
                    if (primeira(15)) n.modelo = InteiroDoValorNotas(v, 65);
                }
                break;
            case 7:
                if (chave == "cliente") {
                    if (primeira(3)) texto(v, n.cliente);
                } else if (chave == "zapPara") {
                    if (primeira(8)) texto(v, n.zapPara);
                } else if (chave == "cliFone") {
                    if (primeira(10)) texto(v, n.cliFone);
                } else if (chave == "emailEm") {
                    data(v, 11, n.emailEm);
                } else if (chave == "pedidos") {
                    if (primeira(16)) n.pedidos = InteiroDoValorNotas(v, 1);
                }
                break;
            case 8:
                if (chave == "cliEmail" && primeira(9)) texto(v, n.cliEmail);
                break;
            case 9:
                if (chave == "emailPara") {
                    if (primeira(7)) texto(v, n.emailPara);
                } else if (chave == "criado_em") {
                    data(v, 13, n.criadoEm);
                }
                break;
            default:
                break;
        }
    }
    return n;
}

// For actions whose reply the caller does not need: only success and erro come back.
bool ChamarSoEnvelopeNotas(const TObjetoJson& corpo, std::string& erro) {
    TDocumentoJson resposta;
    return ChamarAcaoNotas(corpo.Json(), resposta, erro);
}

}  // namespace unotas

// ChamarAcaoSite posts and checks the envelope, with kSemInternetNotas as its text when no answer
// comes.
bool ChamarAcaoNotas(const std::string& corpo, TDocumentoJson& resposta, std::string& erro) {
    return ChamarAcaoSite("POST", unotas::kCaminhoNotas, corpo, unotas::kTempoNotasMs,
                          kSemInternetNotas, resposta, erro);
}

TDateTime LerDataIsoLocalNotas(std::string_view texto) {
    return LerDataHoraUtc(texto);
}

std::string RotuloStatusNota(const std::string& status) {
    if (status == "autorizada") return "Autorizada";
    if (status == "processando") return "Processando";
    if (status == "cancelada") return "Cancelada";
    if (status == "contingencia") return "Contingência";
    if (status == "erro" || status == "rejeitada") return "Com erro";
    return status;
}

std::string FormatarValorNotas(double valor) {
    return FormatarMoeda(valor);
}

// Bytes below 33 (space and control characters) are cut from both ends. Bytes from 128 up never
// are, so UTF-8 at the edges stays.
std::string AparaJustificativaNotas(std::string_view texto) {
    size_t inicio = 0, fim = texto.size();
    while (inicio < fim && static_cast<unsigned char>(texto[inicio]) < 33)
        ++inicio;
    while (fim > inicio && static_cast<unsigned char>(texto[fim - 1]) < 33)
        --fim;
    return std::string(texto.substr(inicio, fim - inicio));
}

size_t ContarCaracteresNotas(std::string_view texto) {
    size_t n = 0;
    for (size_t i = 0; i < texto.size();) {
        bool valido = false;
        // Advances by the measured length but at least one byte, so an unmeasurable byte still
        // counts as one character and the loop always moves.
        i += std::max<size_t>(1, MedirCaractereUtf8(texto, i, valido));
        ++n;
    }
    return n;
}

// Same reduction as NomeArquivoPdfNota, plus CorrigirUtf8 and a fixed prefix. For example,
// "docs/nota 12" becomes the prefix followed by "nota 12.pdf".
std::string NomeArquivoPdfNotas(const std::string& nome) {
    const size_t barra = nome.find_last_of("/\\");
    const std::string ultimo = barra == std::string::npos ? nome : nome.substr(barra + 1);
    std::string limpo;
    for (char c : ultimo) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 32 && b != 127) limpo.push_back(c);
    }
    // Runs before the empty checks, so a name CorrigirUtf8 leaves empty also becomes "nota.pdf".
    limpo = CorrigirUtf8(limpo);
    if (limpo.empty() || limpo == "." || limpo == "..") limpo = "nota.pdf";
    std::string fim = limpo.size() >= 4 ? limpo.substr(limpo.size() - 4) : std::string();
    for (char& c : fim)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (fim != ".pdf") limpo += ".pdf";
    return "Orvalis-" + limpo;
}

// Uses a converter of its own per call, while LerNotasHist shares one across its list.
TNotaHist LerNotaHist(const TElementoJson& e) {
    unotas::THoraLocalNotas hora;
    return unotas::LerNotaHistCom(e, hora);
}

// Missing members read as the readers' defaults: 0 for numbers and false for pago.
TPedNota LerPedNota(const TElementoJson& e) {
    TPedNota p;
    p.id = LerTextoJson(e, "id");
    p.numero = unotas::InteiroNotas(e, "numero", 0);
    p.qtdItens = unotas::InteiroNotas(e, "qtdItens", 0);
    p.criadoEm = LerDataIsoLocalNotas(LerTextoJson(e, "criado_em"));
    p.total = LerNumeroJson(e, "total");
    p.formaPagamento = LerTextoJson(e, "forma_pagamento");
    p.pago = LerLogicoJson(e, "pago", false);
    return p;
}

bool LerNotasHist(const TElementoJson& raiz, TNotasHist& notas) {
    // Cleared first so a false return never leaves old notes behind.
    notas.clear();
    TListaElementosJson lista;
    if (!LerListaJson(raiz, "notas", lista)) return false;
    notas.reserve(lista.size());
    // Shared by every note, so a day's offset found for one note serves the rest.
    unotas::THoraLocalNotas hora;
    for (TElementoJson e : lista)
        notas.push_back(unotas::LerNotaHistCom(e, hora));
    return true;
}

bool CarregarHistoricoNotas(TDateTime primeiroDia, TDateTime ultimoDia, TNotasHist& notas,
                            std::string& erro) {
    notas.clear();
    erro.clear();
    if (EmModoDemo()) {
        notas = HistoricoNotasDemo(primeiroDia, ultimoDia);
        return true;
    }
    // Covers whole days: from the first day's start to the start of the day after the last, both
    // sent as UTC. Asking for one day sends that midnight and the next.
    const TObjetoJson corpo = TObjetoJson()
                                  .Texto("acao", "historico")
                                  .Texto("de", FormatarDataHoraUtc(SoData(primeiroDia)))
                                  .Texto("ate", FormatarDataHoraUtc(SoData(ultimoDia) + 1));
    TDocumentoJson resposta;
    if (!ChamarAcaoNotas(corpo.Json(), resposta, erro)) return false;
    // A reply without "notas" is false while erro stays empty, because the envelope itself was
    // accepted.
    return LerNotasHist(resposta.Raiz(), notas);
}

bool CarregarPedidosNota(const std::string& clienteId, TPedsNota& pedidos, std::string& faltando,
                         std::string& erro) {
    pedidos.clear();
    faltando.clear();
    erro.clear();
    if (EmModoDemo()) {
        pedidos = PedidosNotaDemo(clienteId, faltando);
        return true;
    }
    TDocumentoJson resposta;
    const TObjetoJson corpo = TObjetoJson().Texto("acao", "pedidos").Texto("clienteId", clienteId);
    if (!ChamarAcaoNotas(corpo.Json(), resposta, erro)) return false;
    const TElementoJson raiz = resposta.Raiz();
    TListaElementosJson lista;
    // "faltando" is optional. Strings join as they are and other values as their JSON text, so
    // ["cpf", 3] gives "cpf, 3".
    if (LerListaJson(raiz, "faltando", lista)) {
        for (TElementoJson e : lista) {
            if (!faltando.empty()) faltando += ", ";
            faltando += e.is_string() ? TextoJson(e) : EscreverJson(e);
        }
    }
    // The list is reused for "pedidos". Without that array, faltando is emptied too, so a failure
    // returns nothing half-read.
    if (!LerListaJson(raiz, "pedidos", lista)) {
        faltando.clear();
        return false;
    }
    for (TElementoJson e : lista)
        pedidos.push_back(LerPedNota(e));
    return true;
}

bool EmitirNfeAgrupada(const std::vector<std::string>& pedidoIds, std::string& numero,
                       std::string& erro, std::string& email) {
    numero.clear();
    erro.clear();
    email.clear();
    if (EmModoDemo()) {
        // A demo failure passes its own erro through, and only a demo success gets the e-mail
        // text.
        if (!EmitirNfeAgrupadaDemo(pedidoIds, numero, erro)) return false;
        email = "Exemplo: nada foi enviado à SEFAZ.";
        return true;
    }
    TListaJson ids;
    for (const std::string& id : pedidoIds)
        ids.Texto(id);
    const TObjetoJson corpo = TObjetoJson().Texto("acao", "emitir").Lista("pedidoIds", ids);
    TDocumentoJson resposta;
    if (!ChamarAcaoNotas(corpo.Json(), resposta, erro)) return false;
    // The number may arrive as text or as a JSON number, and both end up as text.
    numero = unotas::TextoDoNumeroNotas(resposta.Raiz(), "numero");
    email = LerTextoJson(resposta.Raiz(), "email");
    return true;
}

bool BaixarPdfNota(const std::string& notaId, std::string& erro) {
    erro.clear();
    if (EmModoDemo()) {
        erro = "No modo de exemplo não há PDF.";
        return false;
    }
    TDocumentoJson resposta;
    const TObjetoJson corpo = TObjetoJson().Texto("acao", "pdf").Texto("notaId", notaId);
    if (!ChamarAcaoNotas(corpo.Json(), resposta, erro)) return false;
    const TElementoJson raiz = resposta.Raiz();

    // A "url" takes precedence over any "pdf" in the same reply.
    const std::string url = LerTextoJson(raiz, "url");
    if (!url.empty()) {
        // Only a web address: the server's text must never open a local file or a program.
        const QUrl endereco(QString::fromStdString(url), QUrl::StrictMode);
        const QString esquema = endereco.scheme().toLower();
        if (!endereco.isValid() ||
            (esquema != QLatin1String("http") && esquema != QLatin1String("https")) ||
            endereco.host().isEmpty()) {
            erro = "O servidor mandou um endereço de PDF que não dá para abrir.";
            return false;
        }
        return unotas::AbrirOuAvisarNotas(endereco, erro);
    }

    const std::string pdf = LerTextoJson(raiz, "pdf");
    if (pdf.empty()) {
        erro = "O servidor não mandou o PDF.";
        return false;
    }
    const std::string pasta = ObterPastaTemporaria();
    const std::string caminho =
        pasta.empty() ? std::string() : pasta + NomeArquivoPdfNotas(LerTextoJson(raiz, "nome"));
    // Only the last path part of the server's "nome" is kept, inside the temporary folder.
    if (caminho.empty() || !GravarArquivoAtomico(caminho, unotas::DecodificarBase64Notas(pdf))) {
        erro = "Não consegui gravar o PDF neste computador.";
        return false;
    }
    return unotas::AbrirOuAvisarNotas(QUrl::fromLocalFile(QString::fromStdString(caminho)), erro);
}

bool CancelarNota(const std::string& notaId, const std::string& justificativa, std::string& erro) {
    erro.clear();
    // The demo refusal comes before the reason is checked.
    if (EmModoDemo()) {
        erro = "No modo de exemplo não dá pra cancelar.";
        return false;
    }
    // The trimmed text is both what gets measured and what gets sent.
    const std::string motivo = AparaJustificativaNotas(justificativa);
    // Counted in characters, not bytes, so 14 accented characters fail even when they take more
    // than 15 bytes.
    if (ContarCaracteresNotas(motivo) < 15) {
        erro = "Escreva o motivo com pelo menos 15 letras (exigência da SEFAZ).";
        return false;
    }
    return unotas::ChamarSoEnvelopeNotas(TObjetoJson()
                                             .Texto("acao", "cancelar")
                                             .Texto("notaId", notaId)
                                             .Texto("justificativa", motivo),
                                         erro);
}

bool EnviarNota(const std::string& notaId, const std::string& canal, std::string& para,
                std::string& erro) {
    para.clear();
    erro.clear();
    if (EmModoDemo()) {
        erro = "No modo de exemplo não dá pra enviar.";
        return false;
    }
    TDocumentoJson resposta;
    // canal goes out unchanged as the action name.
    const TObjetoJson corpo = TObjetoJson().Texto("acao", canal).Texto("notaId", notaId);
    if (!ChamarAcaoNotas(corpo.Json(), resposta, erro)) return false;
    para = LerTextoJson(resposta.Raiz(), "para");
    return true;
}

void DefinirAbridorNotas(TAbridorNotas abridor) {
    std::lock_guard<std::mutex> trava(unotas::TravaAbridorNotas());
    // Stored under the lock that AbrirEnderecoNotas copies under; an empty function sends it back
    // to QDesktopServices.
    unotas::AbridorNotas() = std::move(abridor);
}

}  // namespace ov
