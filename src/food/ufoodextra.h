#pragma once

// What the delivery panels (store linking, automatic acceptance, the 99Food store) share: their
// site-action call and worker, the linked-product record, small JSON helpers and two drawing
// routines.

#include "core/ujson.h"
#include "widgets/udesenho.h"

#include <string>
#include <string_view>
#include <vector>

class QColor;
class QLabel;
class QObject;
class QPainter;
class QString;
class QWidget;

namespace ov {

class TPainel;
struct TProd;

inline constexpr const char* kSemInternetFoodExtra =
    "Sem internet. Esta parte só funciona com internet.";

// One POST of corpo to caminho (120000 ms, one renewal and repeat after a 401, the site
// envelope); on success resposta is the whole reply text.
bool ChamarAcaoFoodExtra(const std::string& caminho, const std::string& corpo,
                         std::string& resposta, std::string& erro);

// Whether the delivery panels' actions reach the site (linking, automatic acceptance, the 99Food
// store, the price table). In demo mode nothing is sent: each panel shows its sample rows and
// takes an action's sample outcome at once.
bool FoodExtraEnviaAcoes();

// One panel action off the interface thread (run through TVagaTrabalho); the path travels with
// the job. Mensagem and Tipo are the owner's.
struct TTrabSite {
    std::string Caminho, Corpo, Resposta, Erro, Mensagem;
    int Tipo = 0;
    bool Ok = false;
    void Executar();
};

// A catalogue product as the linking actions return it.
struct TProdLig {
    std::string id, codigo, nome;
    double preco = 0;
    bool peso = false;
    bool existe = false;  // id not empty
};
using TProdsLig = std::vector<TProdLig>;

// One item on 99.
struct TItem99 {
    std::string produtoId, nome;
    std::string no99;  // the state on 99 as the server words it; "nunca": never sent
    std::string categoria, codigo;
    double preco = 0;
    bool pausado = false, semEstoque = false, aguardandoEnvio = false;
    bool enviando = false;  // a pause or resume request for it is running
};

// One catalogue item as the list action returns it. A fixed price of 0 means none (the item
// follows the platform's percentage).
struct TProdFood {
    std::string id, codigo, nome;
    double preco = 0;
    bool porPeso = false;
    double fixoIfood = 0;
    double fixo99 = 0;
};

// The settings as the list action returns them; a percentage is the field's text ("12,5"),
// empty when the server holds none.
struct TConfigFood {
    bool Ativo = false;
    std::string PctIfood, Pct99;
    bool Terminar9 = false;
    bool Fracionar500g = false;
};

// One iFood menu item of the linking tab.
struct TLinhaLig {
    std::string nomeIfood, itemId, categoria, imagem, ean;
    double preco = 0;
    bool peloCodigo = false;  // tied through the product code: left out everywhere here
    bool exata = false;       // the proposed product matches in everything
    TProdLig produto;         // the tied product, else the suggestion
    int estado = 0;           // 0 not tied, 1 tied, 2 created and tied
    bool salvando = false;
    std::string erro;
};
using TLinhasLig = std::vector<TLinhaLig>;

// Sample answers of demo mode (the panels' actions send nothing there): the 99Food store's items,
// the price table's catalogue items with its settings, the linking tab's rows and its product
// search for texto (the sample catalogue matched as the real search matches). All come from
// the sample shop's catalogue (core/ulojaexemplo.h), priced by the price table's rule with the
// sample settings (ConfigFoodDemo).
std::vector<TItem99> ItensDemo99();
void TabelaFoodDemo(std::vector<TProdFood>& produtos, TConfigFood& config);
TLinhasLig LinhasDemoLigar();
TProdsLig ProdutosDemoLigar(const std::string& texto);
TConfigFood ConfigFoodDemo();
// A catalogue product's price on plataforma (1 iFood, 2 99Food) in demo mode, as the price
// table gives it; and the price of its iFood menu item (the pack of bread: its six rolls').
double PrecoFoodDemo(const TProd& produto, int plataforma);
double PrecoItemIfoodDemo(const TProd& produto);
// At start-up: the sample shop's orders through iFood and 99 are charged the price table's
// prices (DefinirPrecoPlataformaExemplo).
void RegistrarPrecosFoodExemplo();
// A catalogue product as the demo's iFood menu names it: what is weighed says what its price
// buys after the name ("500 g" or "kg"); the bread by weight is sold there in packs of six
// (PacoteIfoodDemo), an item no catalogue product stands for. And its menu item's id.
std::string NomeIfoodDemo(const TProd& produto);
bool PacoteIfoodDemo(const TProd& produto);
std::string IdItemIfoodDemo(const TProd& produto);

// A string or number member as text (a number as its shortest text with a point); else empty.
std::string LerTextoJsonFoodExtra(const TElementoJson& objeto, std::string_view nome);
// All empty when valor is absent or not an object.
TProdLig LerProdLig(const TElementoJson& valor);
// The price in reais, with "/kg" for a product sold by weight.
std::string TextoPrecoLig(const TProdLig& produto);

// A transparent, word-wrapping label in the program's font.
QLabel* CriarRotuloFoodExtra(QObject* dono, QWidget* pai, int esquerda, int topo, int largura,
                             int altura, int pixels, bool negrito, const QColor& cor);
// A borderless panel without caption in that colour.
TPainel* CriarPainelFoodExtra(QObject* dono, QWidget* pai, const QColor& cor);

// A pill (radius half its height) in corFundo without border, the text centred.
void DesenharPilulaFoodExtra(QPainter& p, const TRetangulo& r, const QString& texto,
                             const QColor& corFundo, const QColor& corTexto, int pixels,
                             bool negrito);
// The kit's thin scroll thumb for a content of altura pixels in a W x H client; nothing when
// it all fits.
void DesenharRolagemFoodExtra(QPainter& p, int largura, int altura, int rolagem,
                              int alturaConteudo);

}  // namespace ov
