#pragma once

// The packaging sheet of the shopping list's side panel: how a chosen product is bought (one
// card per packaging with its last price, loose by the unit, removing a packaging) and the form
// of a new packaging (its kind chips and content). The sheet owns its controls, the product it
// was opened for and the zones it painted; the page hears which packaging was chosen.

#include "purchasing/ucompras.h"
#include "purchasing/ulistacompra_regras.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPainter;
class QWidget;

namespace ov {

class TBotaoHover;
class TPainel;

class TFolhaEmbalagemLc : public QObject {
    Q_OBJECT
public:
    // Builds the sheet, hidden, on the side panel's body.
    TFolhaEmbalagemLc(QObject* dono, QWidget* corpo);

    // The product is to be bought in that packaging (an empty id: loose).
    std::function<void(const TProdBusca& produto, const TEmbalagem& embalagem)> AoEscolher;
    // Asks a yes/no question before removing a packaging.
    std::function<bool(const QString& titulo, const QString& mensagem, const QString& ok,
                       const QString& cancelar)>
        Perguntar;

    // Shows the packagings of that product, the new-packaging form open when it has none.
    void Preparar(const TProdBusca& produto);
    // The sheet fills the panel's body of that size.
    void Distribuir(int largura, int altura);
    // The cards and, below them, the new-packaging button or form.
    void DistribuirEmbalagens();
    void PintarEmbalagens(QPainter& p);
    void CliqueEmbalagens(QPoint ponto);
    void PintarChipsEmbalagem(QPainter& p);
    void CliqueChipsEmbalagem(QPoint ponto);
    void MostrarNovaEmbalagem();
    // The new packaging's name: its kind and, once typed, its content ("Caixa 18 kg").
    std::string TextoUsarEmbalagem() const;
    void SalvarNovaEmbalagem();

    TProdBusca ProdutoEscolhido;
    int TipoNovaEmbalagem = 0;
    std::vector<TZonaQuadro> ZonasEmbalagem;
    std::vector<TZonaQuadro> ZonasChips;

    TPainel* PaginaEmbalagens = nullptr;
    TQuadroListaCompra* CartoesEmbalagem = nullptr;
    TBotaoHover* BotaoNovaEmbalagem = nullptr;
    TPainel* PainelNovaEmbalagem = nullptr;
    QLabel* TituloNovaEmbalagem = nullptr;
    TQuadroListaCompra* ChipsEmbalagem = nullptr;
    QLabel* RotuloConteudoEmbalagem = nullptr;
    QLineEdit* CampoConteudoEmbalagem = nullptr;
    QLabel* ErroEmbalagem = nullptr;
    TBotaoHover* BotaoUsarEmbalagem = nullptr;

private:
    void Escolher(const TEmbalagem& embalagem);
    // Set while the sheet itself empties the content field.
    bool FSilenciar = false;
};

}  // namespace ov
