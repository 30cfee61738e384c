#include "widgets/ucabecalhopg.h"

#include "widgets/ubarraperiodo.h"
#include "widgets/ucontroles.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

namespace ov {

namespace ucabecalhopg {

// Hidden by the page (as opposed to not shown yet because its window is not).
bool Oculto(const QWidget* w) {
    if (!w) return false;
    return w->parentWidget() ? !w->isVisibleTo(w->parentWidget()) : w->isHidden();
}

// The extent of a label's text (not of its box) in its parent's coordinates.
QRect AreaDoTexto(const QLabel* rotulo) {
    if (!rotulo || Oculto(rotulo) || rotulo->text().isEmpty()) return {};
    const QFontMetrics fm(rotulo->font());
    const QRect caixa = rotulo->geometry();
    const int largura = std::min(fm.horizontalAdvance(rotulo->text()), caixa.width());
    int x = caixa.x();
    if (rotulo->alignment() & Qt::AlignRight)
        x = caixa.right() + 1 - largura;
    else if (rotulo->alignment() & Qt::AlignHCenter)
        x = caixa.x() + (caixa.width() - largura) / 2;
    return QRect(x, caixa.y(), largura, caixa.height());
}

}  // namespace ucabecalhopg

TCabecalhoPagina::TCabecalhoPagina(QObject* dono, QLabel* titulo, QLabel* subtitulo)
    : QObject(dono), FTitulo(titulo), FSubtitulo(subtitulo) {}

void TCabecalhoPagina::ProtegerControle(QWidget* controle) {
    FProtegidos.push_back(controle);
}

std::vector<QRect> TCabecalhoPagina::AreasProtegidas() const {
    std::vector<QRect> r;
    for (const QLabel* l : {FTitulo, FSubtitulo}) {
        const QRect area = ucabecalhopg::AreaDoTexto(l);
        if (!area.isEmpty()) r.push_back(area);
    }
    for (const QWidget* w : FProtegidos)
        if (w && !ucabecalhopg::Oculto(w)) {
            if (auto* l = qobject_cast<const QLabel*>(w))
                r.push_back(ucabecalhopg::AreaDoTexto(l));
            else
                r.push_back(w->geometry());
        }
    return r;
}

void TCabecalhoPagina::AdicionarAcao(const TAcaoCabecalho& acao) {
    FAcoes.push_back(acao);
}

void TCabecalhoPagina::AdicionarBotao(QWidget* botao, int largura, int espaco) {
    TAcaoCabecalho acao;
    acao.Controle = botao;
    acao.Largura = largura;
    acao.Espaco = espaco;
    if (auto* b = qobject_cast<TBotaoHover*>(botao); b && !ObterIconeBotao(b->Legenda()).empty()) {
        acao.LarguraCompacta = TBotaoHover::kLarguraSoIcone;
        acao.DefinirCompacto = [b](bool compacto) { b->DefinirSoIcone(compacto); };
    }
    FAcoes.push_back(std::move(acao));
}

int TCabecalhoPagina::LarguraAcoes(bool compacta) const {
    int total = 0;
    int espaco = 0;
    for (const TAcaoCabecalho& a : FAcoes) {
        if (ucabecalhopg::Oculto(a.Controle)) continue;
        total += espaco + (compacta && a.LarguraCompacta > 0 ? a.LarguraCompacta : a.Largura);
        espaco = a.Espaco;
    }
    return total;
}

int TCabecalhoPagina::FimDoTitulo(int topo, int altura) const {
    int fim = 0;
    for (const QRect& r : AreasProtegidas())
        if (r.y() < topo + altura && topo < r.bottom() + 1) fim = std::max(fim, r.right() + 1);
    return fim;
}

void TCabecalhoPagina::Posicionar(int direita, int topo, bool compacta) {
    int x = direita - LarguraAcoes(compacta);
    FInicioAcoes = x;
    FFundoAcoes = topo + AlturaAcoes;
    for (const TAcaoCabecalho& a : FAcoes) {
        if (ucabecalhopg::Oculto(a.Controle)) continue;
        const bool compacto = compacta && a.LarguraCompacta > 0;
        const int largura = compacto ? a.LarguraCompacta : a.Largura;
        if (a.DefinirCompacto) a.DefinirCompacto(compacto);
        if (a.Controle)
            a.Controle->setGeometry(x, topo + a.DeslocamentoY, largura,
                                    a.Altura > 0 ? a.Altura : a.Controle->height());
        x += largura + a.Espaco;
    }
}

void TCabecalhoPagina::PosicionarEmLinhas(int esquerda, int direita) {
    // The rows: as many compact actions as fit between esquerda and direita, in order.
    std::vector<const TAcaoCabecalho*> visiveis;
    for (const TAcaoCabecalho& a : FAcoes)
        if (!ucabecalhopg::Oculto(a.Controle)) visiveis.push_back(&a);
    auto larguraDe = [](const TAcaoCabecalho* a) {
        return a->LarguraCompacta > 0 ? a->LarguraCompacta : a->Largura;
    };
    std::vector<std::vector<const TAcaoCabecalho*>> linhas(1);
    int usada = 0;
    for (size_t i = 0; i < visiveis.size();) {
        // The actions that keep together go onto one row.
        size_t fim = i + 1;
        int largura = larguraDe(visiveis[i]);
        for (; fim < visiveis.size() && visiveis[fim - 1]->ComAProxima; ++fim)
            largura += visiveis[fim - 1]->Espaco + larguraDe(visiveis[fim]);
        const int antes = linhas.back().empty() ? 0 : linhas.back().back()->Espaco;
        if (!linhas.back().empty() && usada + antes + largura > direita - esquerda) {
            linhas.emplace_back();
            usada = largura;
        } else {
            usada += antes + largura;
        }
        for (; i < fim; ++i)
            linhas.back().push_back(visiveis[i]);
    }
    int topo = TopoSegundaLinha;
    FInicioAcoes = direita;
    for (const auto& linha : linhas) {
        int total = 0;
        for (size_t i = 0; i < linha.size(); ++i) {
            const TAcaoCabecalho& a = *linha[i];
            total += (a.LarguraCompacta > 0 ? a.LarguraCompacta : a.Largura) +
                     (i + 1 < linha.size() ? a.Espaco : 0);
        }
        int x = std::max(esquerda, direita - total);
        FInicioAcoes = std::min(FInicioAcoes, x);
        for (const TAcaoCabecalho* a : linha) {
            const int largura = a->LarguraCompacta > 0 ? a->LarguraCompacta : a->Largura;
            if (a->DefinirCompacto) a->DefinirCompacto(a->LarguraCompacta > 0);
            if (a->Controle)
                a->Controle->setGeometry(x, topo + a->DeslocamentoY, largura,
                                         a->Altura > 0 ? a->Altura : a->Controle->height());
            x += largura + a->Espaco;
        }
        FFundoAcoes = topo + AlturaAcoes;
        topo += AlturaAcoes + EspacoLinhas;
    }
}

TFormaCabecalho TCabecalhoPagina::Dispor(int esquerda, int direita) {
    const int limite = FimDoTitulo(TopoAcoes, AlturaAcoes) + EspacoTitulo;
    if (direita - LarguraAcoes(false) >= limite) {
        FForma = TFormaCabecalho::Inteira;
        Posicionar(direita, TopoAcoes, false);
    } else if (direita - LarguraAcoes(true) >= limite) {
        FForma = TFormaCabecalho::Compacta;
        Posicionar(direita, TopoAcoes, true);
    } else {
        // Below the title: full size when the row has the room, compact otherwise. What is
        // there at the left of that row is the page's to move.
        FForma = TFormaCabecalho::SegundaLinha;
        const int inicio = std::max(
            esquerda, FimDoTitulo(TopoSegundaLinha, AlturaAcoes) +
                          (FimDoTitulo(TopoSegundaLinha, AlturaAcoes) > 0 ? EspacoTitulo : 0));
        if (QuebrarLinhas && direita - LarguraAcoes(true) < inicio)
            PosicionarEmLinhas(inicio, direita);
        else
            Posicionar(direita, TopoSegundaLinha, direita - LarguraAcoes(false) < inicio);
    }
    return FForma;
}

bool TCabecalhoPagina::TituloCoberto() const {
    for (const QRect& texto : AreasProtegidas()) {
        if (texto.isEmpty()) continue;
        for (const TAcaoCabecalho& a : FAcoes)
            if (a.Controle && !ucabecalhopg::Oculto(a.Controle) &&
                a.Controle->geometry().intersects(texto))
                return true;
    }
    return false;
}

QStringList TCabecalhoPagina::TextosCortados() const {
    QStringList r;
    for (const QLabel* l : {FTitulo, FSubtitulo})
        if (l && !ucabecalhopg::Oculto(l) && !TextoCabeNoRotulo(l)) r << l->text();
    return r;
}

}  // namespace ov
