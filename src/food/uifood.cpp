/*
 * Sends JSON actions to the site's iFood endpoint and turns its replies into the menu, store and
 * connection records. ChamarAcaoFood makes the POST and checks the site's envelope, and
 * ChamarAcaoIfood fixes its path and timeout for every call below. LerResumoIfood writes the
 * process-wide connection flags from a summary reply. The readers parse the reply's "painel"
 * object through LerListaIfood, so each record vector keeps the JSON array's length and order.
 * TTrabIfood::Executar runs one call on a worker and catches any exception into its Erro text, so
 * nothing escapes the thread.
 */
#include "food/uifood.h"

#include "core/uacaosite.h"
#include "core/uapi.h"
#include "core/ujson.h"
#include "core/utexto.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <exception>

namespace ov {

std::atomic<bool> IfoodConectado{false};
std::atomic<bool> IfoodConectado99{false};
std::atomic<bool> IfoodPodeEditar{false};
std::atomic<int> IfoodAutorizado{-1};

void LimparEstadoIfood() {
    IfoodConectado = false;
    IfoodConectado99 = false;
    IfoodPodeEditar = false;
    IfoodAutorizado = -1;
}

bool ChamarAcaoFood(const std::string& caminho, const std::string& corpo, int tempoMs,
                    const std::string& semResposta, std::string& resposta, std::string& erro) {
    // Both outputs are emptied first, so a caller never reads text left over from an earlier call
    // on the same strings.
    resposta.clear();
    erro.clear();
    const TRespostaHttp r = RequisitarSiteComRenovacao("POST", caminho, corpo, tempoMs);
    // No HTTP answer at all is told apart from a server rejection: the caller's own message
    // becomes the error, while a rejection's text comes from the envelope check below.
    if (!r.Respondeu) {
        erro = semResposta;
        return false;
    }
    TDocumentoJson objeto;
    // The envelope check fills erro itself when the site refuses. The parsed objeto is dropped
    // here, and each caller parses resposta again for the members it needs.
    if (!ConferirEnvelopeSite(r.Corpo, r.Status, objeto, erro)) return false;
    resposta = r.Corpo;
    return true;
}

bool ChamarAcaoIfood(const std::string& corpo, std::string& resposta, std::string& erro) {
    // 120000 ms is two minutes for every iFood action, menu reads included.
    return ChamarAcaoFood("/api/pdv/ifood", corpo, 120000, kSemInternetIfood, resposta, erro);
}

bool LerResumoIfood(bool& conectado, bool& podeEditar, bool& tabelaFood) {
    conectado = false;
    podeEditar = false;
    tabelaFood = false;
    std::string resposta, erro;
    if (!ChamarAcaoIfood(R"({"acao":"resumo"})", resposta, erro)) return false;
    TDocumentoJson documento;
    // A reply that parses but is not a JSON object also counts as failure; the globals are only
    // written after this line, so they keep their values.
    if (!documento.Analisar(resposta) || !documento.EhObjeto()) return false;
    const TElementoJson raiz = documento.Raiz();
    conectado = LerLogicoJson(raiz, "conectado");
    podeEditar = LerLogicoJson(raiz, "podeEditar");
    tabelaFood = LerLogicoJson(raiz, "tabelaFood", conectado);
    IfoodConectado99 = LerLogicoJson(raiz, "conectado99");
    IfoodConectado = conectado;
    IfoodPodeEditar = podeEditar;
    // Reset before the lookup, so a reply whose "autorizado" is absent, null or a string gives
    // "not known" rather than the value from the last summary.
    IfoodAutorizado = -1;
    TElementoJson autorizado;
    if (raiz.at_key("autorizado").get(autorizado) == simdjson::SUCCESS && autorizado.is_bool())
        IfoodAutorizado = autorizado.get_bool().value() ? 1 : 0;
    return true;
}

bool ConectarLojaIfood(const std::string& codigoLoja, bool& autorizado, std::string& aviso,
                       std::string& erro) {
    autorizado = false;
    aviso.clear();
    erro.clear();
    // The store code is trimmed and then escaped as a JSON text by FormatarTextoJson before it is
    // spliced into the body.
    const std::string corpo =
        R"({"acao":"conectar","merchantId":)" + FormatarTextoJson(Aparar(codigoLoja)) + "}";
    std::string resposta;
    if (!ChamarAcaoIfood(corpo, resposta, erro)) return false;
    TDocumentoJson documento;
    // Unlike LerResumoIfood, this path gives the user a message when the reply cannot be read.
    if (!documento.Analisar(resposta) || !documento.EhObjeto()) {
        erro = "Resposta inválida do servidor.";
        return false;
    }
    autorizado = LerLogicoJson(documento.Raiz(), "autorizado");
    aviso = LerTextoJson(documento.Raiz(), "aviso");
    return true;
}

// ---------------------------------------------------------------------------------------------
// JSON helpers

std::string LerTextoJsonIfood(const TElementoJson& objeto, std::string_view nome) {
    // An input that is not an object, including the null element of an absent member, gives empty
    // text.
    if (!objeto.is_object()) return {};
    TElementoJson valor;
    if (objeto.at_key(nome).get(valor) != simdjson::SUCCESS) return {};
    // Strings come back as they are, booleans as "true" or "false", and numbers through
    // FormatarNumeroJsonGeral; null, arrays and objects fall through to empty.
    if (valor.is_string()) return TextoJson(valor);
    if (valor.is_bool()) return valor.get_bool().value() ? "true" : "false";
    if (EhNumeroJson(valor)) return FormatarNumeroJsonGeral(NumeroJson(valor));
    return {};
}

bool EstaDisponivelIfood(const TElementoJson& objeto) {
    // An absent or non-text status reads as "", which counts as available; "unavailable" in lower
    // case also counts as available.
    return LerTextoJsonIfood(objeto, "status") != "UNAVAILABLE";
}

// ---------------------------------------------------------------------------------------------
// Readers

namespace uifood {

int ArredondarInteiroIfood(double valor) {
    // NaN and infinities give 0 rather than an undefined conversion.
    if (!std::isfinite(valor)) return 0;
    // nearbyint follows the current rounding mode, which by default sends halves to the even
    // neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(valor);
    // Out-of-range values clamp to the int limits, so 3e9 gives 2147483647. The lower bound is
    // written as -2147483647 - 1 because 2147483648 is not an int literal.
    if (r > 2147483647.0) return 2147483647;
    if (r < -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(r);
}

// The elements of an array, one record each; non-objects leave the record empty.
template <class TRegistro, class F>
void LerListaIfood(const TListaElementosJson& lista, std::vector<TRegistro>& saida, F&& ler) {
    saida.clear();
    // After clear, resize default-constructs one record per element, so record i always matches
    // array index i.
    saida.resize(lista.size());
    size_t i = 0;
    // i advances for every element, objects or not, to keep records aligned with their indices.
    for (TElementoJson elemento : lista) {
        if (elemento.is_object()) ler(elemento, saida[i]);
        ++i;
    }
}

void LerOpcaoIfood(const TElementoJson& o, TOpcaoIf& opcao) {
    opcao.Id = LerTextoJsonIfood(o, "id");
    opcao.Nome = LerTextoJsonIfood(o, "name");
    // The price sits inside a "price" object under "value", and LerNumeroOuTextoJson takes it
    // either as a number or as text.
    opcao.Preco = LerNumeroOuTextoJson(LerObjetoJson(o, "price"), "value");
    opcao.Disponivel = EstaDisponivelIfood(o);
}

void LerGrupoIfood(const TElementoJson& o, TGrupoIf& grupo) {
    grupo.Id = LerTextoJsonIfood(o, "id");
    grupo.Nome = LerTextoJsonIfood(o, "name");
    // Bounds given as text or fractions are rounded the same way: "2.6" gives 3.
    grupo.Minimo = ArredondarInteiroIfood(LerNumeroOuTextoJson(o, "min"));
    grupo.Maximo = ArredondarInteiroIfood(LerNumeroOuTextoJson(o, "max"));
    LerListaIfood(LerListaJson(o, "options"), grupo.Opcoes, LerOpcaoIfood);
}

// "HH" of "HH:MM" as a number, 0 when either character is no digit.
int DoisDigitosIfood(std::string_view texto, size_t inicio) {
    // The two digits must fit in the text: "7:30" read at 3 needs 5 characters and has 4, so it
    // gives 0. Read at 0, it also gives 0, because ':' is no digit.
    if (texto.size() < inicio + 2) return 0;
    const char a = texto[inicio], b = texto[inicio + 1];
    // The casts to unsigned char keep isdigit defined for bytes above 127.
    if (!std::isdigit(static_cast<unsigned char>(a)) ||
        !std::isdigit(static_cast<unsigned char>(b)))
        return 0;
    return (a - '0') * 10 + (b - '0');
}

// The upper-cased text as the platform's state words need it (ASCII letters only).
std::string MaiusculasIfood(std::string texto) {
    // Only a to z change, so UTF-8 bytes pass untouched and the result does not depend on the
    // locale, unlike toupper.
    for (char& c : texto)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return texto;
}

}  // namespace uifood

void LerItemIfood(const TElementoJson& o, TItemIf& item) {
    // The record is reset first, so reusing a slot for a non-object element leaves no fields from
    // an earlier item.
    item = TItemIf{};
    if (!o.is_object()) return;
    item.Id = LerTextoJsonIfood(o, "id");
    item.Nome = LerTextoJsonIfood(o, "name");
    item.Descricao = LerTextoJsonIfood(o, "description");
    item.CodigoExterno = LerTextoJsonIfood(o, "externalCode");
    item.CaminhoImagem = LerTextoJsonIfood(o, "imagePath");
    const TElementoJson preco = LerObjetoJson(o, "price");
    item.Preco = LerNumeroOuTextoJson(preco, "value");
    item.PrecoOriginal = LerNumeroOuTextoJson(preco, "originalValue");
    item.Disponivel = EstaDisponivelIfood(o);
    // Only whether these arrays have elements is kept; their contents are not read.
    item.TemHorario = LerListaJson(o, "shifts").size() > 0;
    item.TemPrecoPorCanal = LerListaJson(o, "contextModifiers").size() > 0;
    uifood::LerListaIfood(LerListaJson(o, "optionGroups"), item.Grupos, uifood::LerGrupoIfood);
}

bool LerCardapioIfood(std::string_view resposta, TCategoriasIf& categorias, TProdutosIf& produtos,
                      bool& lojaTeste, bool& podeEditar) {
    // Every output is cleared before parsing, so a failed read leaves an empty menu, not a mix of
    // old and new.
    categorias.clear();
    produtos.clear();
    lojaTeste = false;
    podeEditar = false;
    TDocumentoJson documento;
    if (!documento.Analisar(resposta) || !documento.EhObjeto()) return false;
    const TElementoJson raiz = documento.Raiz();
    // podeEditar is read before the "painel" check, so a reply without a panel can still set it
    // while the function returns false.
    podeEditar = LerLogicoJson(raiz, "podeEditar");
    TElementoJson painel;
    if (!LerObjetoJson(raiz, "painel", painel)) return false;
    // Only the exact text "teste" marks a test store.
    lojaTeste = LerTextoJsonIfood(painel, "ambiente") == "teste";
    uifood::LerListaIfood(LerListaJson(painel, "categorias"), categorias,
                          [](const TElementoJson& o, TCategoriaIf& c) {
                              c.Id = LerTextoJsonIfood(o, "id");
                              c.Nome = LerTextoJsonIfood(o, "name");
                              c.CodigoExterno = LerTextoJsonIfood(o, "externalCode");
                              c.Indice =
                                  uifood::ArredondarInteiroIfood(LerNumeroOuTextoJson(o, "index"));
                              c.Disponivel = EstaDisponivelIfood(o);
                              // Every element of "items" gets a slot; LerItemIfood turns
                              // non-objects into empty items itself.
                              const TListaElementosJson itens = LerListaJson(o, "items");
                              c.Itens.resize(itens.size());
                              size_t i = 0;
                              for (TElementoJson item : itens)
                                  LerItemIfood(item, c.Itens[i++]);
                          });
    uifood::LerListaIfood(
        LerListaJson(painel, "produtos"), produtos, [](const TElementoJson& o, TProdutoIf& p) {
            p.Id = LerTextoJsonIfood(o, "id");
            p.Codigo = LerTextoJsonIfood(o, "codigo");
            p.Nome = LerTextoJsonIfood(o, "nome");
            p.Descricao = LerTextoJsonIfood(o, "descricao");
            p.PrecoIfood = LerNumeroOuTextoJson(o, "precoIfood");
            // This flag separates a missing or null price from a real zero: {"precoIfood":0} sets
            // it with price 0, and {"precoIfood":null} leaves it false.
            p.TemPrecoIfood = TemMembroJson(o, "precoIfood") && !MembroNuloJson(o, "precoIfood");
            TListaElementosJson grupos;
            // Without a "grupos" array, QtdGrupos stays 0 and GruposJson keeps its "[]" default;
            // otherwise the array is written back out as JSON text.
            if (LerListaJson(o, "grupos", grupos)) {
                p.QtdGrupos = static_cast<int>(grupos.size());
                TElementoJson valor;
                if (o.at_key("grupos").get(valor) == simdjson::SUCCESS)
                    p.GruposJson = EscreverJson(valor);
            }
        });
    return true;
}

bool LerLojaIfood(std::string_view resposta, TLojaIf& loja) {
    loja = TLojaIf{};
    TDocumentoJson documento;
    if (!documento.Analisar(resposta) || !documento.EhObjeto()) return false;
    TElementoJson painel;
    if (!LerObjetoJson(documento.Raiz(), "painel", painel)) return false;
    loja.Nome = LerTextoJsonIfood(painel, "nome");
    loja.Endereco = LerTextoJsonIfood(painel, "endereco");
    uifood::LerListaIfood(
        LerListaJson(painel, "status"), loja.Status, [](const TElementoJson& o, TStatusIf& s) {
            s.Operacao = LerTextoJsonIfood(o, "operation");
            // State words are upper-cased so that "ok" and "Ok" both match the "OK" test below.
            s.Estado = uifood::MaiusculasIfood(LerTextoJsonIfood(o, "state"));
            s.Titulo = LerTextoJsonIfood(LerObjetoJson(o, "message"), "title");
            uifood::LerListaIfood(
                LerListaJson(o, "validations"), s.Validacoes,
                [](const TElementoJson& v, TValidacaoIf& val) {
                    val.Ok = uifood::MaiusculasIfood(LerTextoJsonIfood(v, "state")) == "OK";
                    const TElementoJson mensagem = LerObjetoJson(v, "message");
                    val.Titulo = LerTextoJsonIfood(mensagem, "title");
                    val.Subtitulo = LerTextoJsonIfood(mensagem, "subtitle");
                });
        });
    uifood::LerListaIfood(LerListaJson(painel, "pausas"), loja.Pausas,
                          [](const TElementoJson& o, TPausaIf& p) {
                              p.Id = LerTextoJsonIfood(o, "id");
                              p.Descricao = LerTextoJsonIfood(o, "description");
                              p.Inicio = LerTextoJsonIfood(o, "start");
                              p.Fim = LerTextoJsonIfood(o, "end");
                          });
    uifood::LerListaIfood(
        LerListaJson(painel, "horarios"), loja.Turnos, [](const TElementoJson& o, TTurnoIf& t) {
            t.Dia = LerTextoJsonIfood(o, "dayOfWeek");
            // substr keeps "HH:MM" of "HH:MM:SS", and a shorter text is kept whole.
            t.Abre = LerTextoJsonIfood(o, "start").substr(0, 5);
            // For example, start "22:00:00" and duration 180 give 1320 + 0 + 180 = 1500, so
            // MinutoFecha is 1500. It is summed as long long so that a huge duration cannot
            // overflow int before the cast.
            const long long minuto =
                uifood::DoisDigitosIfood(t.Abre, 0) * 60LL + uifood::DoisDigitosIfood(t.Abre, 3) +
                uifood::ArredondarInteiroIfood(LerNumeroOuTextoJson(o, "duration"));
            t.MinutoFecha = static_cast<int>(minuto);
            // The double modulo folds the minute into 0..1439 even when it is negative: 1500 gives
            // 60, or "01:00", and -30 gives 1410, or "23:30".
            const int hora = static_cast<int>(((minuto % 1440) + 1440) % 1440);
            char texto[8];
            std::snprintf(texto, sizeof texto, "%02d:%02d", hora / 60, hora % 60);
            t.Fecha = texto;
        });
    return true;
}

void TTrabIfood::Executar() {
    // A job object reused for another call starts with no result from the previous one.
    Ok = false;
    Resposta.clear();
    Erro.clear();
    try {
        Ok = ChamarAcaoIfood(Corpo, Resposta, Erro);
    } catch (const std::exception& e) {
        Ok = false;
        Erro = e.what();
    } catch (...) {
        Ok = false;
        Erro = "Erro inesperado.";
    }
}

}  // namespace ov
