#include "widgets/ulistamod.h"

#include "widgets/umarcafoco.h"
#include "widgets/upainel.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>

namespace ov {

// --- Input -----------------------------------------------------------------------------------

void TCustomListView::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    // A new height may show or hide the scroll bar, whose strip the columns then give or take.
    if (FAoLadoDaBarra && FLarguraAjustada >= 0 && evento->oldSize().height() != height())
        FPesarColunas = true;
    DefinirRolagem(FRolagem);
    AtualizarMarcaLinha();
    update();
}

void TCustomListView::mousePressEvent(QMouseEvent* evento) {
    FCliquePendente = false;
    if (focusPolicy() & Qt::ClickFocus && !hasFocus()) setFocus(Qt::MouseFocusReason);
    if (evento->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(evento);
        return;
    }
    const int x = qRound(evento->position().x());
    const int y = qRound(evento->position().y());

    TRetangulo barra;
    if (x >= width() - 12 && RetanguloBarra(barra)) {
        if (y < barra.Topo) {
            DefinirRolagem(FRolagem - AlturaVisivel());
        } else if (y > barra.Baixo) {
            DefinirRolagem(FRolagem + AlturaVisivel());
        } else {
            FArrastandoBarra = true;
            FArrasteY = y;
            FArrasteRolagem = FRolagem;
        }
        return;
    }

    const int linha = LinhaEm(y);
    const int coluna = ColunaEm(x);
    const bool ctrl = evento->modifiers() & Qt::ControlModifier;
    const bool shift = evento->modifiers() & Qt::ShiftModifier;

    // The special cells under the pointer, in their order; the first that takes the press
    // ends it.
    const QPoint ponto(x, y);
    if (PerguntarCelulas(linha, coluna,
                         [&ponto](const TPintorCelula& pintor, const TCelulaLista& c) {
                             return pintor.Pressionar(c, ponto);
                         }))
        return;
    if (linha < 0) {
        FCliquePendente = true;
        QWidget::mousePressEvent(evento);
        return;
    }
    if (PermiteMarcar && (ctrl || MarcarSemCtrl)) {
        AjustarMarcas();
        // Ctrl-click on a list with a selection but no marks yet starts from the selected row.
        if (ContarMarcados() == 0 && FItemIndex >= 0 && FItemIndex != linha &&
            FItemIndex < Items.Count() && !Items.Item(FItemIndex)->Travado)
            FMarcas[static_cast<std::size_t>(FItemIndex)] = true;
        // A locked row cannot be marked, whatever way the click takes.
        if (!Items.Item(linha)->Travado || FMarcas[static_cast<std::size_t>(linha)])
            FMarcas[static_cast<std::size_t>(linha)] = !FMarcas[static_cast<std::size_t>(linha)];
        LinhaAncora = linha;
        update();
        if (AoMudarMarcas) AoMudarMarcas(this);
        return;
    }
    if (PermiteMarcar && shift) {
        AjustarMarcas();
        if (LinhaAncora < 0) LinhaAncora = FItemIndex;
        if (LinhaAncora < 0) LinhaAncora = linha;
        // An anchor left from rows that are gone (the list was cleared and refilled shorter)
        // stops at the last row.
        LinhaAncora = std::min(LinhaAncora, Items.Count() - 1);
        const int de = std::min(LinhaAncora, linha);
        const int ate = std::max(LinhaAncora, linha);
        for (int i = 0; i < Items.Count(); ++i)
            FMarcas[static_cast<std::size_t>(i)] = i >= de && i <= ate && !Items.Item(i)->Travado;
        update();
        if (AoMudarMarcas) AoMudarMarcas(this);
        return;
    }
    if (ColunaMarca < 0 && ContarMarcados() > 0) DesmarcarTodos();
    LinhaAncora = linha;
    SetItemIndex(linha);
    FCliquePendente = true;
    QWidget::mousePressEvent(evento);
    if (AoAbrirLinha) AoAbrirLinha(this, linha);  // may hide the list: nothing after it
}

void TCustomListView::mouseMoveEvent(QMouseEvent* evento) {
    const int x = qRound(evento->position().x());
    const int y = qRound(evento->position().y());
    if (FArrastandoBarra) {
        TRetangulo barra;
        if (RetanguloBarra(barra)) {
            const int trilho = AlturaVisivel() - barra.Altura() - 8;
            if (trilho > 0)
                DefinirRolagem(static_cast<int>(static_cast<long long>(y - FArrasteY) *
                                                RolagemMaxima() / trilho) +
                               FArrasteRolagem);
        }
    } else {
        const int linha = x < LarguraConteudo() ? LinhaEm(y) : -1;
        const QPoint ponto(x, y);
        const bool mao = PerguntarCelulas(
            linha, ColunaEm(x), [&ponto](const TPintorCelula& pintor, const TCelulaLista& c) {
                return pintor.MostraMao(c, ponto);
            });
        if (mao)
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
        const int link = LinkEm(linha, x);
        if (linha != FLinhaSobMouse || link != FColunaSobMouse) {
            FLinhaSobMouse = linha;
            FColunaSobMouse = link;
            update();
        }
    }
    QWidget::mouseMoveEvent(evento);
}

void TCustomListView::mouseReleaseEvent(QMouseEvent* evento) {
    FArrastandoBarra = false;
    const bool clicou = FCliquePendente && evento->button() == Qt::LeftButton &&
                        rect().contains(evento->position().toPoint());
    FCliquePendente = false;
    QWidget::mouseReleaseEvent(evento);
    if (clicou && OnClick) OnClick(this);
}

void TCustomListView::leaveEvent(QEvent* evento) {
    FColunaSobMouse = -1;
    if (FLinhaSobMouse != -1) {
        FLinhaSobMouse = -1;
        update();
    }
    QWidget::leaveEvent(evento);
}

void TCustomListView::wheelEvent(QWheelEvent* evento) {
    const int entalhes = FRoda.Somar(evento->angleDelta().y());
    if (entalhes != 0 && AlturasVariaveis()) {
        // Rows of different heights: a notch moves three rows and rests on a row's top, so
        // that no row shows cut at the top edge (a fixed step would stop in mid row).
        int linha = LinhaNoConteudo(FRolagem);
        if (linha < 0) linha = Items.Count();
        const int alvo = std::clamp(linha - entalhes * 3, 0, Items.Count());
        DefinirRolagem(TopoLinha(alvo));
    } else if (entalhes != 0) {
        DefinirRolagem(FRolagem - entalhes * 3 * AlturaLinha);
    }
    evento->accept();
}

void TCustomListView::keyPressEvent(QKeyEvent* evento) {
    int tecla = evento->key();
    if (OnKeyDown) {
        OnKeyDown(this, tecla, evento->modifiers());
        if (tecla == 0) {
            evento->accept();
            return;
        }
    }
    if (AoAbrirLinha && FItemIndex >= 0 && FItemIndex < Items.Count() && TeclaDeClique(evento)) {
        evento->accept();
        AoAbrirLinha(this, FItemIndex);  // may hide the list: nothing after it
        return;
    }
    const int pagina = std::max(1, AlturaLinha > 0 ? AlturaVisivel() / AlturaLinha : 1);
    int nova;
    switch (tecla) {
        case Qt::Key_PageUp:
            nova = std::max(0, FItemIndex - pagina);
            break;
        case Qt::Key_PageDown:
            nova = FItemIndex + pagina;
            break;
        case Qt::Key_Home:
            nova = 0;
            break;
        case Qt::Key_End:
            nova = Items.Count() - 1;
            break;
        case Qt::Key_Up:
            nova = FItemIndex < 0 ? 0 : FItemIndex - 1;
            break;
        case Qt::Key_Down:
            nova = FItemIndex < 0 ? 0 : FItemIndex + 1;
            break;
        default:
            QWidget::keyPressEvent(evento);
            return;
    }
    SetItemIndex(nova);
    if (AoAbrirLinha) MostrarMarcaFoco();
    evento->accept();
}

void TCustomListView::focusInEvent(QFocusEvent* evento) {
    QWidget::focusInEvent(evento);
    // Entered by the keyboard with no current row, the first row in view becomes it, so that the
    // mark shows at once where the arrow keys and Enter will act (Down would start there too).
    const Qt::FocusReason razao = evento->reason();
    if (AoAbrirLinha && FItemIndex < 0 && Items.Count() > 0 &&
        (razao == Qt::TabFocusReason || razao == Qt::BacktabFocusReason ||
         razao == Qt::ShortcutFocusReason)) {
        int linha = std::max(0, LinhaNoConteudo(FRolagem));
        if (linha + 1 < Items.Count() && TopoLinha(linha) < FRolagem) ++linha;
        SetItemIndex(linha);
    }
    AtualizarMarcaLinha();
}

void TCustomListView::focusOutEvent(QFocusEvent* evento) {
    QWidget::focusOutEvent(evento);
    AtualizarMarcaLinha();
}

void TCustomListView::AtualizarMarcaLinha() {
    if (!AoAbrirLinha) return;
    QRect area;
    if (hasFocus() && FItemIndex >= 0 && FItemIndex < Items.Count()) {
        const QRect linha(0, TopoLinha(FItemIndex) + AlturaCabecalho - FRolagem, LarguraConteudo(),
                          AlturaDaLinha(FItemIndex));
        // Only the part under the header shows; a row scrolled out of view marks the list.
        area = linha & QRect(0, AlturaCabecalho, width(), AlturaVisivel());
    }
    DefinirAreaMarcaFoco(this, area.isEmpty() ? QRect() : area);
}

}  // namespace ov
