/*
 * Implements the categories panel. Free functions place each 48 px row, its pen and X buttons, and
 * the scroll thumb. TListaCats paints the panel's Categorias through them and turns clicks into
 * the panel's IniciarRenomear, Excluir or Escolher calls. TPainelCategorias owns the list, the
 * create field and a rename field created inside the list; LinhaRenomeando (-1 when idle) is the
 * state both sides read. Create, rename and delete call the server unless CategoriasSoNaTela
 * holds, in which case only the vector changes, and each success repaints and calls AoMudar.
 */
#include "products/ucategorias.h"

#include "core/uapi.h"
#include "products/uprodutos_demo.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udialogo.h"
#include "widgets/uescedicao.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/upintores.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ov {

namespace ucategorias {

// Converts through QString::fromStdString, which reads the bytes as UTF-8.
QString Q(const std::string& texto) {
    return QString::fromStdString(texto);
}

// Wraps a name in double quotes for the messages shown under the list.
QString Aspas(const std::string& texto) {
    return QStringLiteral("\"") + Q(texto) + QStringLiteral("\"");
}

// A free-text label, placed at once at the given rectangle; Arrumar moves some of them again
// later.
QLabel* CriarRotuloCategorias(QWidget* pai, int x, int y, int l, int a, int tamanho, bool negrito,
                              const QColor& cor) {
    QLabel* rotulo = CriarTextoLivre(pai, tamanho, negrito, cor);
    rotulo->setGeometry(x, y, l, a);
    return rotulo;
}

// The field's parent widget is the rounded ring drawn around it, so showing, hiding or placing the
// ring does the same to the field.
QWidget* AnelDe(QLineEdit* campo) {
    return campo->parentWidget();
}

}  // namespace ucategorias

// --- pure geometry ------------------------------------------------------------------------------

TRetangulo RetanguloLinhaCat(int linha, int rolagem, int largura) {
    // Row linha starts at linha * 48 minus the scroll. For example, row 2 scrolled by 30 starts at
    // y 66 and ends at 114. The band stops 10 px short of the right edge, which leaves the thumb's
    // strip unpainted.
    const int y = linha * kAlturaLinhaCat - rolagem;
    return {0, y, largura - 10, y + kAlturaLinhaCat};
}

// A 26 px square, 11 px below the row top, so it is centred in the 48 px row (11 + 26 + 11).
TRetangulo RetanguloLapisCat(int linha, int rolagem, int largura) {
    const int y = linha * kAlturaLinhaCat - rolagem;
    return {largura - 80, y + 11, largura - 54, y + 37};
}

// Same height as the pen, starting 8 px to its right (width-54 to width-46).
TRetangulo RetanguloXCat(int linha, int rolagem, int largura) {
    const int y = linha * kAlturaLinhaCat - rolagem;
    return {largura - 46, y + 11, largura - 20, y + 37};
}

// Negative y is rejected first because integer division truncates toward zero, so y -1..-47 would
// otherwise land on row 0. For example, y 100 with scroll 20 gives 120 / 48 = row 2.
int LinhaCatEm(int y, int rolagem, int quantidade) {
    if (y < 0) return -1;
    const int linha = (y + rolagem) / kAlturaLinhaCat;
    return linha < quantidade ? linha : -1;
}

// The thumb's length is the visible share of the track (height minus 8), never under 36. Its top
// maps the scroll onto the remaining track, plus a 4 px margin. For example, height 300, content
// 600 and scroll 150 give length round(292*300/600) = 146 and top round(146*150/300) + 4 = 77. The
// thumb is 6 px wide.
bool PolegarCats(int largura, int altura, int conteudo, int rolagem, TRetangulo& polegar) {
    if (conteudo <= altura || altura <= 0) return false;
    const int tamanho = std::max(
        36, static_cast<int>(std::lround(static_cast<double>(altura - 8) * altura / conteudo)));
    const int topo = static_cast<int>(std::lround(static_cast<double>(altura - tamanho - 8) *
                                                  rolagem / std::max(1, conteudo - altura))) +
                     4;
    polegar = {largura - 9, topo, largura - 3, topo + tamanho};
    return true;
}

// Each 120 of delta moves one row; a positive delta (wheel up) lowers the scroll. For example,
// scroll 0 with delta -240 gives 96 before the clamp. Integer division drops any delta under 120,
// so small steps do not scroll.
int RolagemCatsAposRoda(int rolagem, int delta, int conteudo, int altura) {
    const int maximo = std::max(0, conteudo - altura);
    return std::clamp(rolagem - (delta / 120) * kAlturaLinhaCat, 0, maximo);
}

// An empty list still gets one row's height. The cap at panel height minus 196 keeps the list
// above the create row, and the final max keeps one row even in a short panel. For example, 10
// rows in a 600 px panel give 480, capped to 404.
int AlturaListaCats(int quantidade, int alturaPainel) {
    int l = quantidade * kAlturaLinhaCat;
    if (l < 33) l = kAlturaLinhaCat;
    if (l >= alturaPainel - 196) l = alturaPainel - 196;
    return std::max(kAlturaLinhaCat, l);
}

// Compares through QString so trimming and lower-casing work on Unicode text; for example, "
// Bebidas" matches "bebidas".
bool MesmoNomeCategoria(const std::string& a, const std::string& b) {
    return ucategorias::Q(a).trimmed().toLower() == ucategorias::Q(b).trimmed().toLower();
}

// --- the list -----------------------------------------------------------------------------------

TListaCats::TListaCats(TPainelCategorias* painel) : QWidget(painel), FPainel(painel) {
    // Tracking makes mouseMoveEvent fire with no button held, which the hover highlights need. The
    // opaque flag matches paintEvent, which fills the whole rectangle itself.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

// Always derived from the panel's vector, so it follows every create or delete without its own
// state.
int TListaCats::AlturaConteudo() const {
    return static_cast<int>(FPainel->Categorias.size()) * kAlturaLinhaCat;
}

void TListaCats::DefinirRolagem(int y) {
    // Holds y to the content. A real change closes any rename, because the rename box is placed
    // once at the row's y and does not follow the scroll.
    y = std::clamp(y, 0, std::max(0, AlturaConteudo() - height()));
    if (y == Rolagem) return;
    Rolagem = y;
    FPainel->CancelarRenomear();
    update();
}

void TListaCats::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const int w = width();
    const int h = height();
    p.fillRect(rect(), Qt::white);
    const TCats& cats = FPainel->Categorias;
    const QColor azul = CorRGB(paleta::Azul);
    const QColor sobre = CorRGB(paleta::AzulPalido);
    // Starts at the first row the scroll reaches and stops at the first row whose top is below the
    // widget.
    for (int i = Rolagem / kAlturaLinhaCat; i < static_cast<int>(cats.size()); ++i) {
        const int y = i * kAlturaLinhaCat - Rolagem;
        if (y >= h) break;
        const bool renomeando = i == FPainel->LinhaRenomeando;
        const bool emSobre = i == LinhaSobre;
        // The band is skipped when the pen is hovered, since the pen draws its own highlight, and
        // on the row being renamed.
        if (emSobre && !SobreLapis && !renomeando)
            p.fillRect(RetanguloLinhaCat(i, Rolagem, w).ParaQRect(), sobre);
        // Separators go above every row but the first.
        if (i > 0) {
            p.setPen(QPen(CorRGB(paleta::LinhaAzul), 1));
            p.drawLine(12, y, w - 22, y);
        }
        // The row being renamed keeps only its separator; the rename box covers the rest.
        if (renomeando) continue;
        const TCat& cat = cats[static_cast<size_t>(i)];
        // The product's category is drawn bold and blue with a "no produto" tag; an empty
        // CategoriaProduto marks no row.
        const bool doProduto =
            !FPainel->CategoriaProduto.empty() && cat.id == FPainel->CategoriaProduto;
        p.setFont(FonteKit(15, doProduto ? 2 : 0));
        p.setPen(doProduto ? azul : QColor(Qt::black));
        EscreverTextoAlinhado(p, {16, y, w - 140, y + kAlturaLinhaCat}, ucategorias::Q(cat.nome),
                              TAlinhamento::Esquerda, true);
        if (doProduto) {
            const QFont fonte = FonteKit(12, 2);
            p.setFont(fonte);
            const QFontMetrics m(fonte);
            const QString texto = QStringLiteral("no produto");
            // The tag ends 58 px from the right, just left of the pen. It is centred vertically
            // using the height of "A" and placed on its baseline with the ascent.
            const int x = w - m.horizontalAdvance(texto) - 58;
            const int alturaA = m.boundingRect(QStringLiteral("A")).height();
            p.setPen(azul);
            p.drawText(x, y + (kAlturaLinhaCat - alturaA) / 2 + m.ascent(), texto);
        }
        const TRetangulo lapis = RetanguloLapisCat(i, Rolagem, w);
        const bool realce = emSobre && SobreLapis;
        // The pen's background follows the hover band, so the icon does not leave a white square
        // on a highlighted row.
        DesenharIconeLapis(p, lapis.Esquerda + 1, lapis.Topo + 1, realce,
                           emSobre && !SobreLapis ? sobre : QColor(Qt::white));
        const TRetangulo x = RetanguloXCat(i, Rolagem, w);
        p.setPen(
            QPen(emSobre && SobreX ? CorRGB(paleta::Vermelho) : CorRGB(paleta::TextoSuave), 2));
        // The X is two diagonals inset 8 px, red while hovered.
        p.drawLine(x.Esquerda + 8, x.Topo + 8, x.Direita - 8, x.Baixo - 8);
        p.drawLine(x.Direita - 8, x.Topo + 8, x.Esquerda + 8, x.Baixo - 8);
    }
    TRetangulo polegar;
    // The thumb is drawn only when the content is taller than the widget.
    if (PolegarCats(w, h, AlturaConteudo(), Rolagem, polegar)) {
        p.setPen(Qt::NoPen);
        p.setBrush(CorRGB(paleta::BarraRolagem));
        p.drawRoundedRect(RetanguloGdi(polegar), 3, 3);
    }
}

// Left button only. Clicks on the row being renamed are ignored, so they neither choose it nor
// reopen the rename. The pen is tested before the X, and anything else on the row chooses it.
void TListaCats::mousePressEvent(QMouseEvent* evento) {
    if (evento->button() != Qt::LeftButton) return;
    const QPoint pt = evento->position().toPoint();
    const int linha = LinhaCatEm(pt.y(), Rolagem, static_cast<int>(FPainel->Categorias.size()));
    if (linha < 0 || linha == FPainel->LinhaRenomeando) return;
    if (RetanguloLapisCat(linha, Rolagem, width()).ParaQRect().contains(pt))
        FPainel->IniciarRenomear(linha);
    else if (RetanguloXCat(linha, Rolagem, width()).ParaQRect().contains(pt))
        FPainel->Excluir(linha);
    else
        FPainel->Escolher(linha);
}

// Shows a hand cursor over the pen or the X, and repaints only when the hovered row or button
// changes.
void TListaCats::mouseMoveEvent(QMouseEvent* evento) {
    const QPoint pt = evento->position().toPoint();
    const int linha = LinhaCatEm(pt.y(), Rolagem, static_cast<int>(FPainel->Categorias.size()));
    const bool lapis =
        linha >= 0 && RetanguloLapisCat(linha, Rolagem, width()).ParaQRect().contains(pt);
    const bool x = linha >= 0 && RetanguloXCat(linha, Rolagem, width()).ParaQRect().contains(pt);
    setCursor(lapis || x ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (linha == LinhaSobre && lapis == SobreLapis && x == SobreX) return;
    LinhaSobre = linha;
    SobreLapis = lapis;
    SobreX = x;
    update();
}

// Leaving clears every hover flag, so no row stays highlighted.
void TListaCats::leaveEvent(QEvent*) {
    LinhaSobre = -1;
    SobreLapis = false;
    SobreX = false;
    update();
}

// Accepted, so the wheel does not also reach the parent.
void TListaCats::wheelEvent(QWheelEvent* evento) {
    DefinirRolagem(
        RolagemCatsAposRoda(Rolagem, evento->angleDelta().y(), AlturaConteudo(), height()));
    evento->accept();
}

// --- the panel ----------------------------------------------------------------------------------

TPainelCategorias::TPainelCategorias(QWidget* pai) : TPainel(pai) {
    using namespace ucategorias;
    // Perguntar defaults to the Confirmar dialog; Excluir reads it through this member, so it can
    // be replaced.
    DefinirCor(CorRGB(paleta::FundoAzul));
    Perguntar = [](const QString& titulo, const QString& mensagem, const QString& ok,
                   const QString& cancelar) { return Confirmar(titulo, mensagem, ok, cancelar); };
    const QColor cinza = CorRGB(paleta::TextoSuave);

    // The back button and the title are built hidden. Positions given here for the list, the
    // create row and the message are provisional, since Arrumar places them by the panel's height.
    BotaoVoltar = CriarBotao(this, 24, 14, 110, 34, QStringLiteral("‹  Voltar"),
                             CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { Voltar(); });
    BotaoVoltar->setFont(FonteKit(14));
    BotaoVoltar->hide();
    RotuloTitulo = CriarRotuloCategorias(this, 24, 58, 392, 26, 18, true, Qt::black);
    RotuloTitulo->setText(QStringLiteral("Categorias"));
    RotuloTitulo->hide();
    RotuloIntro = CriarRotuloCategorias(this, 24, 16, 392, 34, 12, false, cinza);
    RotuloIntro->setText(
        QStringLiteral("Todas as categorias da loja. A caneta muda o nome (vale "
                       "pra todos os produtos dela); a nova categoria se cria "
                       "aqui embaixo."));
    Lista = new TListaCats(this);
    Lista->setGeometry(24, 128, 392, 300);
    RotuloVazio = CriarRotuloCategorias(this, 40, 150, 360, 40, 13, false, cinza);
    RotuloVazio->setAlignment(Qt::AlignCenter);
    RotuloVazio->setText(QStringLiteral("Nenhuma categoria ainda. Crie a primeira aqui embaixo."));
    RotuloVazio->hide();

    // The rename field is a child of the list so it can sit over a row; its ring stays hidden
    // until IniciarRenomear.
    CampoRenomear = CriarCampo(Lista, 8, 5, 300, false);
    CampoRenomear->setMaxLength(60);
    AnelDe(CampoRenomear)->hide();
    // The filter catches Enter and the loss of focus (see eventFilter).
    CampoRenomear->installEventFilter(this);
    // Esc in the rename box gives the rename up and leaves the sheet open.
    FEscRenomear = new TGuardaEscEdicao(this, {CampoRenomear}, [this] {
        CancelarRenomear();
        MostrarMensagem(QString(), false);
    });

    RotuloNova = CriarRotuloCategorias(this, 24, 440, 392, 18, 13, true, CorRGB(paleta::Texto));
    RotuloNova->setText(QStringLiteral("Nova categoria"));
    // Both fields allow up to 60 characters.
    CampoNova = CriarCampo(this, 24, 460, 280, false);
    CampoNova->setMaxLength(60);
    LigarAnelFoco(CampoNova);
    DefinirDica(CampoNova, QStringLiteral("Ex.: Hortifruti, Bebidas, Padaria"));
    CampoNova->installEventFilter(this);
    BotaoCriar = CriarBotao(this, 316, 460, 100, 38, QStringLiteral("Criar"), CorRGB(paleta::Azul),
                            Qt::white, [this](TPainel*) { Criar(); });
    BotaoCriar->setFont(FonteKit(15));
    RotuloMensagem = CriarRotuloCategorias(this, 24, 506, 392, 40, 13, true, CorRGB(paleta::Verde));
    // Stays hidden until Abrir.
    hide();
}

void TPainelCategorias::resizeEvent(QResizeEvent* evento) {
    TPainel::resizeEvent(evento);
    // Every resize lays the panel out again from its new height.
    Arrumar();
}

bool TPainelCategorias::eventFilter(QObject* objeto, QEvent* evento) {
    // Enter in the create field creates, and the key is consumed so the field does not see it.
    if (objeto == CampoNova && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            Criar();
            return true;
        }
    }
    // Enter in the rename field saves. A focus loss during a rename also saves, so clicking
    // elsewhere keeps the typed name. All other events go on to TPainel.
    if (objeto == CampoRenomear) {
        if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                SalvarRenomear();
                return true;
            }
        } else if (evento->type() == QEvent::FocusOut && LinhaRenomeando >= 0) {
            SalvarRenomear();
        }
    }
    return TPainel::eventFilter(objeto, evento);
}

// The colour is set through the label's palette: red for errors, green otherwise. Empty text
// clears the message.
void TPainelCategorias::MostrarMensagem(const QString& texto, bool erro) {
    QPalette pal = RotuloMensagem->palette();
    pal.setColor(QPalette::WindowText, erro ? CorRGB(paleta::Vermelho) : CorRGB(paleta::Verde));
    RotuloMensagem->setPalette(pal);
    RotuloMensagem->setText(texto);
}

// Shows and raises the panel before loading. Carregar lays the widgets out through Arrumar, so the
// rounded corners are applied after the sizes are set.
void TPainelCategorias::Abrir(const std::string& categoriaId) {
    CategoriaProduto = categoriaId;
    MostrarMensagem(QString(), false);
    CampoNova->clear();
    show();
    raise();
    Carregar();
    AplicarRaio(BotaoVoltar, 17);
    AplicarRaio(BotaoCriar, 19);
    AplicarRaio(ucategorias::AnelDe(CampoNova), 19);
    AplicarRaio(Lista, 14);
}

// Laid out from the bottom: message at h-52, create row at h-98, its label at h-120, and the list
// from 60 down. For example, h 600 gives a list of at most 404 px, ending at 464, above the label
// at 480.
void TPainelCategorias::Arrumar() {
    const int h = height();
    RotuloMensagem->setGeometry(24, h - 52, 392, 44);
    BotaoCriar->setGeometry(316, h - 98, 100, 38);
    // The ring is resized only when it is a separate widget; the field inside is 24 px narrower
    // than it (256 of 280).
    if (QWidget* anel = ucategorias::AnelDe(CampoNova); anel && anel != this) {
        anel->setGeometry(24, h - 98, 280, 38);
        CampoNova->resize(256, CampoNova->height());
    }
    RotuloNova->setGeometry(24, h - 120, 392, 18);
    Lista->setGeometry(24, 60, 392, AlturaListaCats(static_cast<int>(Categorias.size()), h));
    // Reapplying the scroll holds it to the new height. The rename is closed because its box
    // position is now stale.
    Lista->DefinirRolagem(Lista->Rolagem);
    RotuloVazio->setGeometry(40, 82, 360, 40);
    CancelarRenomear();
}

// Loads under a wait cursor whose scope ends before any message. On failure the current list stays
// and only the error is shown.
void TPainelCategorias::Carregar() {
    CancelarRenomear();
    TCats lista;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = CarregarCategorias(lista, erro);
    }
    if (!ok) {
        MostrarMensagem(
            QStringLiteral("Não consegui carregar as categorias: ") + ucategorias::Q(erro), true);
        return;
    }
    // Where changes stay on this screen (the showcase), the categories made here stay.
    if (!CategoriasSoNaTela() || Categorias.empty()) Categorias = std::move(lista);
    RotuloVazio->setVisible(Categorias.empty());
    Arrumar();
    Lista->update();
}

// excetoId lets a rename skip the category's own entry; Criar passes an empty id.
bool TPainelCategorias::ExisteCategoria(const std::string& nome,
                                        const std::string& excetoId) const {
    return std::any_of(Categorias.begin(), Categorias.end(), [&](const TCat& c) {
        return c.id != excetoId && MesmoNomeCategoria(c.nome, nome);
    });
}

// In screen-only mode it never refuses. Otherwise either flag (read atomically) shows the refusal
// and returns true, so the caller stops.
bool TPainelCategorias::SemInternet() {
    if (CategoriasSoNaTela() || !(ModoSemInternet.load() || SemConexao.load())) return false;
    MostrarMensagem(QStringLiteral("Sem internet: as categorias só podem ser criadas e renomeadas "
                                   "com internet."),
                    true);
    return true;
}

// Checks run in this order: an empty name, a duplicate, then the internet. Only then is the
// category created.
void TPainelCategorias::Criar() {
    CancelarRenomear();
    const std::string nome = CampoNova->text().trimmed().toStdString();
    if (nome.empty()) {
        MostrarMensagem(QStringLiteral("Digite o nome da categoria."), true);
        return;
    }
    if (ExisteCategoria(nome, std::string())) {
        MostrarMensagem(QStringLiteral("Já existe a categoria ") + ucategorias::Aspas(nome) +
                            QStringLiteral(". Clique nela na lista pra usar."),
                        true);
        return;
    }
    if (SemInternet()) return;
    std::string id;
    if (CategoriasSoNaTela()) {
        // Screen-only ids count from the list size; for example, 3 categories give "nova4".
        id = "nova" + std::to_string(Categorias.size() + 1);
        Categorias.push_back({id, nome});
    } else {
        std::string erro;
        bool ok = false;
        {
            TCursorEspera ampulheta;
            ok = CriarCategoria(nome, id, erro);
        }
        if (!ok) {
            MostrarMensagem(
                QStringLiteral("Não consegui criar a categoria: ") + ucategorias::Q(erro), true);
            return;
        }
    }
    CampoNova->clear();
    // The new category becomes the product's, so it is drawn marked. In server mode the list is
    // reloaded so it contains the server's copy.
    CategoriaProduto = id;
    if (CategoriasSoNaTela()) {
        RotuloVazio->setVisible(Categorias.empty());
        Arrumar();
    } else {
        Carregar();
    }
    Lista->update();
    MostrarMensagem(QStringLiteral("Categoria ") + ucategorias::Aspas(nome) +
                        QStringLiteral(" criada e escolhida pro produto."),
                    false);
    // AoMudar receives the new id.
    if (AoMudar) AoMudar(this, id);
}

// Out-of-range rows are ignored. Choosing updates the mark and calls AoEscolher, not AoMudar.
void TPainelCategorias::Escolher(int linha) {
    if (linha < 0 || linha >= static_cast<int>(Categorias.size())) return;
    CategoriaProduto = Categorias[static_cast<size_t>(linha)].id;
    Lista->update();
    if (AoEscolher) AoEscolher(this, CategoriaProduto);
}

void TPainelCategorias::IniciarRenomear(int linha) {
    // Any open rename is closed first, so only one row is ever edited.
    CancelarRenomear();
    if (linha < 0 || linha >= static_cast<int>(Categorias.size())) return;
    LinhaRenomeando = linha;
    const int y = linha * kAlturaLinhaCat - Lista->Rolagem;
    QWidget* anel = ucategorias::AnelDe(CampoRenomear);
    // The box sits in the row, over where its name was written, and its text starts where the
    // names are (16 px in: the box 8 px in, its text 6 px inside it and the edit's own 2).
    anel->setGeometry(8, y + 5, Lista->width() - 62, 38);
    CampoRenomear->setGeometry(6, CampoRenomear->y(), anel->width() - 18, CampoRenomear->height());
    const std::string& nome = Categorias[static_cast<size_t>(linha)].nome;
    CampoRenomear->setText(ucategorias::Q(nome));
    AplicarRaio(anel, 19);
    anel->show();
    Lista->update();
    // The Esc guard is armed before focusing, and the text is all selected so typing replaces it.
    FEscRenomear->Armar();
    CampoRenomear->setFocus();
    CampoRenomear->selectAll();
    MostrarMensagem(QStringLiteral("Novo nome de ") + ucategorias::Aspas(nome) +
                        QStringLiteral(": Enter salva, Esc desiste."),
                    false);
}

void TPainelCategorias::CancelarRenomear() {
    // Does nothing when no rename is open, so callers can call it freely.
    if (LinhaRenomeando < 0) return;
    LinhaRenomeando = -1;
    FEscRenomear->Desarmar();
    ucategorias::AnelDe(CampoRenomear)->hide();
    Lista->update();
}

void TPainelCategorias::SalvarRenomear() {
    // The row and the category are copied before CancelarRenomear resets LinhaRenomeando. The copy
    // of the category survives any later change to the vector.
    const int linha = LinhaRenomeando;
    if (linha < 0 || linha >= static_cast<int>(Categorias.size())) return;
    const std::string novo = CampoRenomear->text().trimmed().toStdString();
    const TCat cat = Categorias[static_cast<size_t>(linha)];
    // Closed before anything else: the focus leaving the hidden field sends nothing more.
    CancelarRenomear();
    // The match is exact after trimming, so a case-only change such as "Bebidas" to "bebidas" goes
    // on. ExisteCategoria then skips its own id, so that rename is allowed. Any refusal below
    // leaves the box already closed.
    if (novo == cat.nome) {
        MostrarMensagem(QString(), false);
        return;
    }
    if (novo.empty()) {
        MostrarMensagem(QStringLiteral("O nome da categoria não pode ficar vazio."), true);
        return;
    }
    if (ExisteCategoria(novo, cat.id)) {
        MostrarMensagem(QStringLiteral("Já existe a categoria ") + ucategorias::Aspas(novo) +
                            QStringLiteral("."),
                        true);
        return;
    }
    if (SemInternet()) return;
    if (!CategoriasSoNaTela()) {
        std::string erro;
        bool ok = false;
        {
            TCursorEspera ampulheta;
            ok = RenomearCategoria(cat.id, novo, erro);
        }
        if (!ok) {
            MostrarMensagem(QStringLiteral("Não consegui renomear: ") + ucategorias::Q(erro), true);
            return;
        }
    }
    // The row may have moved while the request ran: find the category by its id.
    for (TCat& c : Categorias)
        if (c.id == cat.id) c.nome = novo;
    Lista->update();
    MostrarMensagem(ucategorias::Aspas(cat.nome) + QStringLiteral(" agora se chama ") +
                        ucategorias::Aspas(novo) + QStringLiteral("."),
                    false);
    // AoMudar receives an empty id for a rename.
    if (AoMudar) AoMudar(this, std::string());
}

void TPainelCategorias::Excluir(int linha) {
    if (linha < 0 || linha >= static_cast<int>(Categorias.size())) return;
    const TCat cat = Categorias[static_cast<size_t>(linha)];
    // With no Perguntar set, or a "Manter" answer, nothing is deleted. The internet check comes
    // only after the confirmation.
    if (!Perguntar || !Perguntar(QStringLiteral("Excluir categoria"),
                                 QStringLiteral("Excluir ") + ucategorias::Aspas(cat.nome) +
                                     QStringLiteral("? Os produtos dela ficam sem categoria."),
                                 QStringLiteral("Excluir"), QStringLiteral("Manter")))
        return;
    if (SemInternet()) return;
    if (!CategoriasSoNaTela()) {
        std::string erro;
        bool ok = false;
        {
            TCursorEspera ampulheta;
            ok = ExcluirCategoria(cat.id, erro);
        }
        if (!ok) {
            MostrarMensagem(QStringLiteral("Não consegui excluir: ") + ucategorias::Q(erro), true);
            return;
        }
    }
    // Removes by id rather than by row, taking every entry with that id.
    Categorias.erase(std::remove_if(Categorias.begin(), Categorias.end(),
                                    [&](const TCat& c) { return c.id == cat.id; }),
                     Categorias.end());
    Lista->update();
    RotuloVazio->setVisible(Categorias.empty());
    // Arrumar sizes the list again, since its height depends on the number of categories.
    Arrumar();
    MostrarMensagem(
        QStringLiteral("Categoria ") + ucategorias::Aspas(cat.nome) + QStringLiteral(" excluída."),
        false);
    if (AoMudar) AoMudar(this, std::string());
}

void TPainelCategorias::Voltar() {
    CancelarRenomear();
    // When AoVoltar is set, it decides what happens to the panel; otherwise the panel just hides.
    if (AoVoltar)
        AoVoltar(this);
    else
        hide();
}

void TPainelCategorias::DemoRenomear() {
    // Needs at least two rows. The sample text overwrites the name that IniciarRenomear put in the
    // field.
    if (Categorias.size() <= 1) return;
    IniciarRenomear(1);
    CampoRenomear->setText(QStringLiteral("Bebidas geladas"));
}

}  // namespace ov
