#include "fiscal/uradar.h"

#include "core/uacaosite.h"
#include "core/uapi.h"
#include "core/ubase64.h"
#include "core/unumeros.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace ov {

namespace uradar {

// The helpers below have internal linkage: in a position-independent build a function other
// units could replace is never inlined, and the list reader runs them for every member of
// thousands of notes.
namespace {

const std::string kCaminhoRadar = "/api/pdv/radar";
constexpr int kTempoRadarMs = 120000;
const std::string kSemInternetRadar = "Sem internet. O Radar de notas só funciona com internet.";
const std::string kSemArquivoRadar = "O servidor não mandou o arquivo desta nota.";

// A text holding a whole number (an optional sign and digits only); 0 for anything else.
int32_t InteiroDeTexto(std::string_view texto) {
    int32_t v = 0;
    const char* fim = texto.data() + texto.size();
    const char* inicio = texto.data();
    if (inicio != fim && *inicio == '+') ++inicio;
    const auto r = std::from_chars(inicio, fim, v);
    if (r.ec != std::errc() || r.ptr != fim || texto.empty()) return 0;
    return v;
}

// A value that is no JSON integer taken as a whole number: a string of digits, anything else 0.
[[gnu::noinline]] int32_t InteiroDeOutroValor(const TElementoJson& valor) {
    if (valor.is_number())
        return InteiroDeTexto(FormatarNumero(NumeroJson(valor), "0.####", FormatoPonto));
    std::string_view texto;
    if (valor.get_string().get(texto) == simdjson::SUCCESS) return InteiroDeTexto(texto);
    return 0;
}

// A value taken as a whole number: a JSON integer directly, a string of digits, anything
// else 0.
int32_t InteiroDeValor(const TElementoJson& valor) {
    int64_t inteiro = 0;
    if (valor.get_int64().get(inteiro) == simdjson::SUCCESS) [[likely]]
        return inteiro >= INT32_MIN && inteiro <= INT32_MAX ? static_cast<int32_t>(inteiro) : 0;
    return InteiroDeOutroValor(valor);
}

// A value as text: a string as it is, a number as its text, anything else empty.
[[gnu::noinline]] std::string TextoDeValor(const TElementoJson& valor) {
    std::string_view texto;
    if (valor.get_string().get(texto) == simdjson::SUCCESS) return std::string(texto);
    if (valor.is_number()) return FormatarNumero(NumeroJson(valor), "0.####", FormatoPonto);
    return {};
}
// The same into a text kept in the record.
template <std::size_t N>
void LerTextoDeValor(const TElementoJson& valor, TTextoNota<N>& campo) {
    std::string_view texto;
    if (valor.get_string().get(texto) == simdjson::SUCCESS) [[likely]]
        campo.assign(texto);
    else
        campo = TextoDeValor(valor);
}

// Two or four digits from inicio; -1 when one is not a digit.
int DigitosRadar(std::string_view t, std::size_t inicio, std::size_t n) {
    int v = 0;
    for (std::size_t i = inicio; i < inicio + n; ++i) {
        if (t[i] < '0' || t[i] > '9') return -1;
        v = v * 10 + (t[i] - '0');
    }
    return v;
}

}  // namespace
}  // namespace uradar

bool ChamarAcaoRadar(const std::string& corpo, TDocumentoJson& resposta, std::string& erro) {
    return ChamarAcaoSite("POST", uradar::kCaminhoRadar, corpo, uradar::kTempoRadarMs,
                          uradar::kSemInternetRadar, resposta, erro);
}

std::string LerTextoJsonRadar(const TElementoJson& objeto, std::string_view nome) {
    if (!objeto.is_object()) return {};
    TElementoJson valor;
    if (objeto.at_key(nome).get(valor) != simdjson::SUCCESS) return {};
    return uradar::TextoDeValor(valor);
}

TDateTime LerDataIsoRadar(std::string_view texto, TConversorUtcLocal& conversor) {
    if (texto.size() < 10) return 0;
    const int ano = uradar::DigitosRadar(texto, 0, 4);
    const int mes = uradar::DigitosRadar(texto, 5, 2);
    const int dia = uradar::DigitosRadar(texto, 8, 2);
    if (ano <= 0 || mes <= 0 || dia <= 0) return 0;
    if (texto.size() >= 19) return LerDataHoraUtc(texto, conversor);
    TDateTime d = 0;
    return CodificarData(ano, mes, dia, d) ? d : 0;
}

TDateTime LerDataIsoRadar(std::string_view texto) {
    TConversorUtcLocal conversor;
    return LerDataIsoRadar(texto, conversor);
}

namespace uradar {
namespace {

// The bytes at p as one word (of 2, 4 or 8 bytes), for comparing names without a call.
template <typename TPalavra>
TPalavra Palavra(const char* p) {
    TPalavra v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Whether the name (of the literal's length) is the literal: one or two word compares.
template <std::size_t N>
bool NomeIgual(const char* nome, const char (&literal)[N]) {
    static_assert(N - 1 == 5 || N - 1 == 6 || N - 1 == 11);
    if constexpr (N - 1 == 5)
        return Palavra<std::uint32_t>(nome) == Palavra<std::uint32_t>(literal) &&
               nome[4] == literal[4];
    else if constexpr (N - 1 == 6)
        return Palavra<std::uint32_t>(nome) == Palavra<std::uint32_t>(literal) &&
               Palavra<std::uint16_t>(nome + 4) == Palavra<std::uint16_t>(literal + 4);
    else
        return Palavra<std::uint64_t>(nome) == Palavra<std::uint64_t>(literal) &&
               Palavra<std::uint32_t>(nome + 7) == Palavra<std::uint32_t>(literal + 7);
}

// The member names of a note, found by their length and first letter.
enum TCampoNota : unsigned {
    kChave,
    kNumero,
    kCnpj,
    kNome,
    kModelo,
    kStatus,
    kValor,
    kData,
    kPdf,
    kXml,
    kNenhum,
};

TCampoNota CampoDaNota(std::string_view texto) {
    const char* nome = texto.data();
    switch (texto.size()) {
        case 5:
            return NomeIgual(nome, "chave") ? kChave : NomeIgual(nome, "valor") ? kValor : kNenhum;
        case 6:
            switch (nome[0]) {
                case 'n':
                    return NomeIgual(nome, "numero") ? kNumero : kNenhum;
                case 'm':
                    return NomeIgual(nome, "modelo") ? kModelo : kNenhum;
                case 's':
                    return NomeIgual(nome, "status") ? kStatus : kNenhum;
                case 't':
                    return NomeIgual(nome, "temPdf")   ? kPdf
                           : NomeIgual(nome, "temXml") ? kXml
                                                       : kNenhum;
                default:
                    return kNenhum;
            }
        case 11:
            return NomeIgual(nome, "cnpjEmissor")   ? kCnpj
                   : NomeIgual(nome, "nomeEmissor") ? kNome
                   : NomeIgual(nome, "dataEmissao") ? kData
                                                    : kNenhum;
        default:
            return kNenhum;
    }
}

// A JSON false is false; anything else (absent, null, a text) true.
bool SalvoFalso(const TElementoJson& valor) {
    bool logico = false;
    return valor.get_bool().get(logico) != simdjson::SUCCESS || logico;
}

// One note into n, its time read by lerData(text).
template <typename TLerData>
void LerNotaEm(const TElementoJson& e, TLerData&& lerData, TNotaRadar& n) {
    // Both flags are true unless the member is the JSON false.
    n.temPdf = true;
    n.temXml = true;
    simdjson::dom::object objeto;
    if (e.get_object().get(objeto) != simdjson::SUCCESS) return;
    // One walk over the members; as a lookup by name would, the first of a repeated name
    // counts.
    unsigned lidos = 0;
    for (const auto membro : objeto) {
        const TCampoNota campo = CampoDaNota(membro.key);
        if (campo == kNenhum || (lidos >> campo & 1)) continue;
        lidos |= 1u << campo;
        const TElementoJson& valor = membro.value;
        std::string_view texto;
        switch (campo) {
            case kChave:
                LerTextoDeValor(valor, n.chave);
                break;
            case kNumero:
                LerTextoDeValor(valor, n.numero);
                break;
            case kCnpj:
                LerTextoDeValor(valor, n.cnpjEmissor);
                break;
            case kNome:
                LerTextoDeValor(valor, n.nomeEmissor);
                break;
            case kModelo:
                n.modelo = InteiroDeValor(valor);
                break;
            case kStatus:
                n.status = InteiroDeValor(valor);
                break;
            case kValor:
                // Any JSON number (integer or not) as a double, anything else 0, in one call.
                if (valor.get_double().get(n.valor) != simdjson::SUCCESS) n.valor = 0;
                break;
            case kData:
                if (valor.get_string().get(texto) == simdjson::SUCCESS)
                    n.dataEmissao = lerData(texto);
                break;
            case kPdf:
                n.temPdf = SalvoFalso(valor);
                break;
            case kXml:
                n.temXml = SalvoFalso(valor);
                break;
            default:
                break;
        }
    }
}

}  // namespace
}  // namespace uradar

TDateTime TLeitorDatasRadar::LerOutroDia(std::string_view texto) {
    // Only a full date-time of a usual day from 1971 on takes the quick way (older days had
    // offsets the C library gives in odd ways); anything else is read as LerDataIsoRadar
    // reads it.
    if (texto.size() < 19) return LerDataIsoRadar(texto, FConversor);
    const int ano = uradar::DigitosRadar(texto, 0, 4);
    const int mes = uradar::DigitosRadar(texto, 5, 2);
    const int dia = uradar::DigitosRadar(texto, 8, 2);
    const int hora = DoisDigitos(texto.data() + 11);
    const int minuto = DoisDigitos(texto.data() + 14);
    const int segundo = DoisDigitos(texto.data() + 17);
    if (ano < 1971 || mes <= 0 || dia <= 0 || hora > 23 || minuto > 59 || segundo > 59)
        return LerDataIsoRadar(texto, FConversor);
    if (ano != FAno || mes != FMes || dia != FDia) {
        FAno = ano;
        FMes = mes;
        FDia = dia;
        std::memcpy(FTextoDia, texto.data(), sizeof FTextoDia);
        FFixo = false;
        FRapido = false;
        TDateTime utc = 0;
        if (!CodificarData(ano, mes, dia, utc)) return 0;
        // The local times of the day's first and last second, as whole seconds: 86399 apart
        // when the offset stays the same all day.
        const auto segundos = [](TDateTime local) {
            return std::llround(local * 86400.0) - 25569LL * 86400;  // 1899-12-30 to 1970
        };
        const TDateTime primeiro = FConversor.ParaLocal(ano, mes, dia, 0, 0, 0, 0);
        const TDateTime ultimo = FConversor.ParaLocal(ano, mes, dia, 23, 59, 59, 0);
        if (primeiro > 0 && segundos(ultimo) - segundos(primeiro) == 86399) {
            FFixo = true;
            FBase = segundos(primeiro);
            // A time is then the local day's date plus its seconds over a day's, as
            // DeSegundosLocais gives it (x·1000 / 86 400 000 and x / 86 400 round alike).
            const long long dias = FBase / 86400;
            FRapido = dias + 1 <= 2932896;
            FResto = static_cast<int>(FBase - dias * 86400);
            FData = static_cast<double>(dias + 25569);
        }
    }
    if (!FFixo) return LerDataIsoRadar(texto, FConversor);
    return DeSegundosLocais(FBase + (hora * 60LL + minuto) * 60 + segundo);
}

TNotaRadar LerNotaRadar(const TElementoJson& e, TConversorUtcLocal& conversor) {
    TNotaRadar n;
    uradar::LerNotaEm(
        e, [&conversor](std::string_view t) { return LerDataIsoRadar(t, conversor); }, n);
    return n;
}

void LerNotaRadar(const TElementoJson& e, TLeitorDatasRadar& datas, TNotaRadar& nota) {
    uradar::LerNotaEm(
        e, [&datas](std::string_view t) { return datas.Ler(t); }, nota);
}

// Flattened: the member walk, the value getters and the quick way of the times run inline for
// every note (the slow ways are kept out of line).
[[gnu::flatten]] void LerNotasRadar(const TListaElementosJson& lista, TNotasRadar& notas) {
    notas.reserve(notas.size() + lista.size());
    TLeitorDatasRadar datas;
    for (TElementoJson e : lista)
        uradar::LerNotaEm(
            e, [&datas](std::string_view t) { return datas.Ler(t); }, notas.emplace_back());
}

TNotaRadar LerNotaRadar(const TElementoJson& e) {
    TConversorUtcLocal conversor;
    return LerNotaRadar(e, conversor);
}

bool ListarNotasRadar(int documento, TDateTime de, TDateTime ate, TNotasRadar& notas,
                      std::string& info, std::string& erro) {
    notas.clear();
    info.clear();
    erro.clear();
    if (EmModoDemo()) {
        PreencherNotasRadarDemo(documento, de, ate, notas);
        return true;
    }
    const std::string corpo = TObjetoJson()
                                  .Texto("acao", "listar")
                                  .Inteiro("documento", documento)
                                  .Texto("de", FormatarDataHora(de, "yyyy-mm-dd"))
                                  .Texto("ate", FormatarDataHora(ate, "yyyy-mm-dd"))
                                  .Json();
    TDocumentoJson resposta;
    if (!ChamarAcaoRadar(corpo, resposta, erro)) return false;
    const TElementoJson raiz = resposta.Raiz();
    info = LerTextoJsonRadar(raiz, "info");
    TListaElementosJson lista;
    LerListaJson(raiz, "notas", lista);
    LerNotasRadar(lista, notas);
    return true;
}

bool BaixarArquivoRadar(const std::string& chave, int documento, const std::string& tipo,
                        std::string& conteudo, std::string& erro) {
    conteudo.clear();
    erro.clear();
    if (EmModoDemo()) {
        conteudo = ArquivoRadarDemo(chave, tipo);
        return true;
    }
    // The key goes in as a JSON string: a quote or backslash in it cannot change the body.
    const std::string corpo = TObjetoJson()
                                  .Texto("acao", "arquivo")
                                  .Texto("chave", chave)
                                  .Inteiro("documento", documento)
                                  .Texto("tipo", tipo)
                                  .Json();
    TDocumentoJson resposta;
    if (!ChamarAcaoRadar(corpo, resposta, erro)) return false;
    if (tipo == "danfe") {
        conteudo = LerTextoJson(resposta.Raiz(), "html");
    } else if (!DecodificarBase64(LerTextoJson(resposta.Raiz(), "base64"), conteudo)) {
        conteudo.clear();
    }
    if (conteudo.empty()) {
        erro = uradar::kSemArquivoRadar;
        return false;
    }
    return true;
}

void LerImpostoRadar(const TElementoJson& o, TImpostoRadar& imp) {
    imp.ehSimples = LerLogicoJson(o, "ehSimples");
    imp.faltaHistorico = LerLogicoJson(o, "faltaHistorico");
    imp.informou = LerLogicoJson(o, "informou");
    imp.primeiraNota = LerTextoJson(o, "primeiraNota");
    TElementoJson atual;
    if (LerObjetoJson(o, "atual", atual)) {
        imp.rotulo = LerTextoJson(atual, "rotulo");
        imp.vence = LerTextoJson(atual, "vence");
        imp.comoFoi = LerTextoJson(atual, "comoFoi");
        imp.notas = LerNumeroJson(atual, "notas");
        imp.imposto = LerNumeroJson(atual, "imposto");
        imp.aliquota = LerNumeroJson(atual, "aliquota");
        imp.aliquotaNominal = LerNumeroJson(atual, "aliquotaNominal");
        imp.receitaAnterior = LerNumeroJson(atual, "receitaAnterior");
        imp.faixa = static_cast<int32_t>(LerInteiroJson(atual, "faixa", 0));
        imp.acimaDoTeto = LerLogicoJson(atual, "acimaDoTeto");
    }
    TElementoJson agora;
    if (LerObjetoJson(o, "venceAgora", agora)) {
        imp.temVenceAgora = true;
        imp.venceAgoraRotulo = LerTextoJson(agora, "rotulo");
        imp.venceAgoraVence = LerTextoJson(agora, "vence");
        imp.venceAgoraImposto = LerNumeroJson(agora, "imposto");
    }
    TListaElementosJson linhas;
    if (LerListaJson(o, "linhas", linhas)) {
        imp.linhas.reserve(linhas.size());
        for (TElementoJson e : linhas) {
            TLinhaImposto l;
            l.rotulo = LerTextoJson(e, "rotulo");
            l.vence = LerTextoJson(e, "vence");
            l.notas = LerNumeroJson(e, "notas");
            l.aliquota = LerNumeroJson(e, "aliquota");
            l.imposto = LerNumeroJson(e, "imposto");
            l.atual = LerLogicoJson(e, "atual");
            l.informado = LerLogicoJson(e, "informado");
            imp.linhas.push_back(std::move(l));
        }
    }
}

bool CarregarImpostoRadar(int anexo, TImpostoRadar& imposto, std::string& erro) {
    imposto = TImpostoRadar{};
    erro.clear();
    if (anexo < 1 || anexo > 5) anexo = 1;
    if (EmModoDemo()) {
        PreencherImpostoRadarDemo(imposto);
        return true;
    }
    TDocumentoJson resposta;
    if (!ChamarAcaoRadar(TObjetoJson().Texto("acao", "imposto").Inteiro("anexo", anexo).Json(),
                         resposta, erro))
        return false;
    TElementoJson objeto;
    if (!LerObjetoJson(resposta.Raiz(), "imposto", objeto)) {
        erro = "Resposta inesperada do servidor.";
        return false;
    }
    LerImpostoRadar(objeto, imposto);
    return true;
}

}  // namespace ov
