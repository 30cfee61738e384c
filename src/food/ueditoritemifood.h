#pragma once

// The item editor in the Food page's drawer: a new item (its fields may be pulled from a shop
// product found by name or code) or an existing one's name, description, code, category, photo
// and availability, sent as one "item_salvar" action; a chosen photo goes first as its own
// "foto" action. Its fields scroll in the drawer's body when the window is short. It owns its
// controls and the item it edits; the page lends it the menu, the shop products, the job slot
// and the messages through IHospedeEditorItemIfood and hears what was saved.

#include "food/uifood.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QObject;
class QScrollArea;

namespace ov {

class TBarraRolagem;
class TBotaoHover;
class TComboModerno;
class TEditorItemIfood;
class TInterruptor;
class TPainel;

class IHospedeEditorItemIfood {
public:
    virtual const TCategoriasIf& Categorias() const = 0;
    // The shop products of the last menu reply.
    virtual const TProdutosIf& ProdutosDaLoja() const = 0;
    // Starts a job on the main slot; false, with nothing started, when it is busy or nothing is
    // sent (demo).
    virtual bool IniciarTrabalho(int tipo, const std::string& corpo, const std::string& extra) = 0;
    // The main slot is busy: says so on the tab's message line.
    virtual bool Ocupado() = 0;
    virtual void MostrarMensagemEditor(const QString& texto, bool erro) = 0;
    // Opens the drawer on the item editor with that title.
    virtual void AbrirEditorItem(const QString& titulo) = 0;
    // Nothing is sent (demo): the item edited (none for a new one) keeps these on screen.
    virtual void GuardarItemLocal(const std::string& idItem, const std::string& nome, double preco,
                                  bool disponivel) = 0;
    // The server saved it: the categories whose items changed, and the page's message.
    virtual void ItemSalvo(const std::vector<std::string>& categorias, const QString& mensagem) = 0;

protected:
    ~IHospedeEditorItemIfood() = default;
};

// The product search results: rows of 44 px with the name and code on the left ("Produto",
// 290) and the platform price right-aligned ("Preço", 118); a click picks one.
class TResultadosProdutoIf : public QWidget {
public:
    TResultadosProdutoIf(QWidget* pai, TEditorItemIfood& editor);
    int LinhaSobre = -1;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    TEditorItemIfood& FEditor;
};

class TEditorItemIfood {
public:
    // Builds its controls, hidden, in the drawer's body corpo; dono owns the helper objects.
    TEditorItemIfood(QWidget* dono, QWidget* corpo, IHospedeEditorItemIfood& hospede);

    void NovoItem();
    // The fields filled from an existing item.
    void EditarItem(int categoria, int item);
    void AoBuscarProduto();
    void AoEscolherProduto(int resultado);
    void EscolherFoto();
    // The photo of a chosen file: prepares it and sends it (demo: only takes it).
    void EnviarFoto(const QString& arquivo);
    void SalvarItem();
    // The answers of a ttFoto and a ttItem job.
    void TratarFoto(TTrabIfood& trabalho);
    void TratarItem(TTrabIfood& trabalho);
    // The results point into the shop products: a new menu drops them.
    void EsquecerResultados();
    void Mostrar(bool mostrar);
    bool Visivel() const;
    // The room in the drawer's body: largura x altura, above the page's message line while
    // that shows.
    void Arrumar(int largura, int altura);
    const IHospedeEditorItemIfood& Hospede() const { return FHospede; }

    // Replaceable file dialog of "Escolher foto…" (tests): the chosen file, empty when none.
    std::function<QString()> PerguntarFoto;

    // The item edited (empty for a new one) and the category it was in; the photo sent and the
    // option groups pulled from the chosen product.
    std::string ItemEmEdicao;
    std::string CategoriaOriginal;
    std::string ImagemEnviada;
    std::string GruposProduto;
    int QtdGruposProduto = 0;
    // Indices of the shop products found by the search.
    std::vector<int> ResultadosProduto;

    QScrollArea* RolagemItem = nullptr;
    TBarraRolagem* BarraItem = nullptr;
    TPainel* Painel = nullptr;
    QLabel* RotuloBuscaProduto = nullptr;
    QLineEdit* CampoBuscaProduto = nullptr;
    TResultadosProdutoIf* ResultadosBusca = nullptr;
    QLabel* AjudaItem = nullptr;
    QLineEdit* CampoNomeItem = nullptr;
    QLineEdit* CampoDescricaoItem = nullptr;
    QLineEdit* CampoCodigoPdv = nullptr;
    QLineEdit* CampoPrecoItem = nullptr;
    QLineEdit* CampoPrecoRiscado = nullptr;
    TComboModerno* ComboCategoriaItem = nullptr;
    TInterruptor* ChaveItem = nullptr;
    TBotaoHover* BotaoFoto = nullptr;
    QLabel* PreviaFoto = nullptr;
    QLabel* TextoFoto = nullptr;
    QLabel* NotaItem = nullptr;
    TBotaoHover* BotaoSalvarItem = nullptr;

private:
    void MontarBusca(QObject* dono);
    void MontarCampos();
    void MontarFoto(QObject* dono);
    void PreencherCategorias(int escolhida);
    // Lays the body out again for the results shown (at the last size Arrumar had).
    void ArrumarResultados();
    void ArrumarTextoFoto();

    IHospedeEditorItemIfood& FHospede;
    int FLargura = 0;
    int FAltura = 0;
    std::vector<std::pair<QWidget*, int>> FCamposAbaixo;  // each with its top under no results
};

}  // namespace ov
