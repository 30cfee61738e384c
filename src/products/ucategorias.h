#pragma once

// The categories editor of the product page's "Categorias" drawer: every category of the shop
// in a self-drawn list with a pen (rename in place) and an X (delete) on each row, and a field
// to create a new one. Creating, renaming and deleting need the internet; a click on a row
// chooses that category.

#include "core/uprod.h"
#include "widgets/udesenho.h"
#include "widgets/upainel.h"

#include <QString>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;

namespace ov {

class TBotaoHover;
class TGuardaEscEdicao;
class TPainelCategorias;

// The geometry of the list's rows (48 px high), for a list of client width largura scrolled by
// rolagem: the hover band, the pen and the X buttons of a row, the row under a client y
// (-1 when none of the quantidade rows), the scroll thumb (false when the content fits) and
// the offset after a wheel turn of delta (120 per notch), held to the content.
inline constexpr int kAlturaLinhaCat = 48;
TRetangulo RetanguloLinhaCat(int linha, int rolagem, int largura);
TRetangulo RetanguloLapisCat(int linha, int rolagem, int largura);
TRetangulo RetanguloXCat(int linha, int rolagem, int largura);
int LinhaCatEm(int y, int rolagem, int quantidade);
bool PolegarCats(int largura, int altura, int conteudo, int rolagem, TRetangulo& polegar);
int RolagemCatsAposRoda(int rolagem, int delta, int conteudo, int altura);
// The list's height for quantidade rows in a panel alturaPainel high.
int AlturaListaCats(int quantidade, int alturaPainel);
// Two category names are the same once trimmed and lower-cased (Unicode).
bool MesmoNomeCategoria(const std::string& a, const std::string& b);

class TListaCats : public QWidget {
    Q_OBJECT
public:
    explicit TListaCats(TPainelCategorias* painel);

    int Rolagem = 0;
    int LinhaSobre = -1;
    bool SobreLapis = false;
    bool SobreX = false;
    int AlturaConteudo() const;
    // Scrolls to y (held to the content); a change cancels a rename and repaints.
    void DefinirRolagem(int y);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;

private:
    TPainelCategorias* FPainel;
};

class TPainelCategorias : public TPainel {
    Q_OBJECT
public:
    // Hidden until Abrir.
    explicit TPainelCategorias(QWidget* pai = nullptr);

    // Marks categoriaId as the product's, shows the panel and loads the categories.
    void Abrir(const std::string& categoriaId);
    void Carregar();
    void Criar();
    void Escolher(int linha);
    void IniciarRenomear(int linha);
    void CancelarRenomear();
    void SalvarRenomear();
    void Excluir(int linha);
    void Voltar();
    // Demo: starts renaming the second row with a sample name.
    void DemoRenomear();
    void Arrumar();
    void MostrarMensagem(const QString& texto, bool erro);
    bool ExisteCategoria(const std::string& nome, const std::string& excetoId) const;
    // Outside demo mode without the internet: the refusal is shown and the answer is true.
    bool SemInternet();

    TCats Categorias;
    std::string CategoriaProduto;
    int LinhaRenomeando = -1;

    std::function<void(TPainelCategorias*)> AoVoltar;
    std::function<void(TPainelCategorias*, const std::string& id)> AoEscolher;
    // A category was created (its id), or renamed or deleted (empty id).
    std::function<void(TPainelCategorias*, const std::string& id)> AoMudar;
    // The confirmation dialog (Confirmar); replaceable so tests can answer it.
    std::function<bool(const QString& titulo, const QString& mensagem, const QString& ok,
                       const QString& cancelar)>
        Perguntar;

    TBotaoHover* BotaoVoltar = nullptr;
    TBotaoHover* BotaoCriar = nullptr;
    QLabel* RotuloTitulo = nullptr;
    QLabel* RotuloIntro = nullptr;
    QLabel* RotuloNova = nullptr;
    QLabel* RotuloMensagem = nullptr;
    QLabel* RotuloVazio = nullptr;
    TListaCats* Lista = nullptr;
    QLineEdit* CampoNova = nullptr;
    QLineEdit* CampoRenomear = nullptr;
    TGuardaEscEdicao* FEscRenomear = nullptr;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};

}  // namespace ov
