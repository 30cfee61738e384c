#pragma once

// The iFood data client: the site action "/api/pdv/ifood" and the shop's connection state
// with the delivery platforms, which the main window's menu probe, the settings page and the
// Food page read.

#include "core/ujson.h"
#include "core/uregistrosifood.h"

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

// The shop's connection state, for the whole run. Written on the interface thread only;
// atomics so that a worker may read them.
extern std::atomic<bool> IfoodConectado;    // the shop has an iFood store code saved
extern std::atomic<bool> IfoodConectado99;  // the shop is connected to 99Food
extern std::atomic<bool> IfoodPodeEditar;   // the signed-in user may change the delivery settings
extern std::atomic<int> IfoodAutorizado;    // -1 not known, 0 not authorised, 1 authorised

// Back to the values of a fresh start (another company signed in).
void LimparEstadoIfood();

inline constexpr const char* kSemInternetIfood = "Sem internet. O iFood só funciona com internet.";

// One POST of corpo to "/api/pdv/ifood" (120000 ms, one renewal and repeat after a 401, the
// site envelope); on success resposta is the whole reply text.
bool ChamarAcaoIfood(const std::string& corpo, std::string& resposta, std::string& erro);

// The summary action {"acao":"resumo"}: on success the three flags and the four globals come
// from the reply (a missing "tabelaFood" follows "conectado"; IfoodAutorizado is -1 unless
// "autorizado" is a JSON boolean). False with the globals untouched when the call fails. It
// does not look at demo mode: its callers skip it there.
bool LerResumoIfood(bool& conectado, bool& podeEditar, bool& tabelaFood);

// One POST of corpo to a site action of the delivery pages: the envelope check of
// ChamarAcaoSite, one renewal and repeat after a 401, semResposta when nothing answers; on
// success resposta is the whole reply text.
bool ChamarAcaoFood(const std::string& caminho, const std::string& corpo, int tempoMs,
                    const std::string& semResposta, std::string& resposta, std::string& erro);

// Saves the shop's iFood store code (trimmed) on the backend: {"acao":"conectar",
// "merchantId":...}. On success autorizado and aviso come from the reply. The globals are left
// to the caller.
bool ConectarLojaIfood(const std::string& codigoLoja, bool& autorizado, std::string& aviso,
                       std::string& erro);

// ---------------------------------------------------------------------------------------------
// Records of the menu and store replies. Arrays keep the JSON array's length: an element that
// is not an object leaves an empty record at its index.

struct TProdutoIf {
    std::string Id, Codigo, Nome, Descricao;
    double PrecoIfood = 0;
    bool TemPrecoIfood = false;
    int QtdGrupos = 0;
    std::string GruposJson = "[]";
};

struct TValidacaoIf {
    bool Ok = false;
    std::string Titulo, Subtitulo;
};

struct TStatusIf {
    std::string Operacao, Estado, Titulo;
    std::vector<TValidacaoIf> Validacoes;
};

struct TPausaIf {
    std::string Id, Descricao, Inicio, Fim;
};

// One opening shift. MinutoFecha is the closing minute counted from the opening day's
// midnight (it may pass 1440 for a shift that runs past midnight); Fecha is its time of day.
struct TTurnoIf {
    std::string Dia, Abre, Fecha;
    int MinutoFecha = 0;
};

struct TLojaIf {
    std::string Nome, Endereco;
    std::vector<TStatusIf> Status;
    std::vector<TPausaIf> Pausas;
    std::vector<TTurnoIf> Turnos;
};

using TProdutosIf = std::vector<TProdutoIf>;

// A "cardapio" reply: false when it is no object or has no object "painel".
bool LerCardapioIfood(std::string_view resposta, TCategoriasIf& categorias, TProdutosIf& produtos,
                      bool& lojaTeste, bool& podeEditar);
// One item object (an absent or non-object value gives an empty item).
void LerItemIfood(const TElementoJson& objeto, TItemIf& item);
// A "loja" reply: false when it is no object or has no object "painel".
bool LerLojaIfood(std::string_view resposta, TLojaIf& loja);

// JSON helpers over a possibly absent object (a null element).
// A number, string or boolean member as text (a number as its shortest text with a point:
// "12.5", "7"); empty otherwise.
std::string LerTextoJsonIfood(const TElementoJson& objeto, std::string_view nome);
// False only when the member "status" is exactly "UNAVAILABLE".
bool EstaDisponivelIfood(const TElementoJson& objeto);

// Whether the iFood actions reach the site. In demo mode nothing is sent: the Food page takes
// each action's sample outcome at once, and the menu and the store come from the fixtures.
bool IfoodEnviaAcoes();
// The sample menu and store, answered at once in demo mode; false (nothing written) otherwise.
bool CardapioDeExemploIfood(TCategoriasIf& categorias, TProdutosIf& produtos);
bool LojaDeExemploIfood(TLojaIf& loja);
// In demo mode: true, with whether the sample shop sells on the delivery platforms (its sales
// through iFood or 99), and the connection state (IfoodConectado, IfoodConectado99,
// IfoodAutorizado) set as linked to each platform it has orders from; false otherwise.
bool FoodDaLojaDeExemplo(bool& vende);
// Whether the server's now falls inside the sample shop's delivery hours (the hours its store
// shows: its tills' shifts of each weekday); the demo's stores are open then, closed outside.
bool LojaDeExemploNoHorario();

// Demo fixtures of the Food page.
void MontarCardapioDemoIfood(TCategoriasIf& categorias, TProdutosIf& produtos);
void MontarLojaDemoIfood(TLojaIf& loja);
void PreencherItemDemoIfood(TItemIf& item, const std::string& id, const std::string& nome,
                            const std::string& codigo, double preco, bool disponivel);
void PreencherOpcaoDemoIfood(TOpcaoIf& opcao, const std::string& id, const std::string& nome,
                             double preco, bool disponivel);

// One iFood action off the interface thread (run through TVagaTrabalho). Tipo and Extra are the
// owner's; Resposta is the raw reply on success, Erro the message on failure.
struct TTrabIfood {
    std::string Corpo, Resposta, Erro;
    int Tipo = 0;
    std::string Extra;
    bool Ok = false;
    void Executar();
};

}  // namespace ov
