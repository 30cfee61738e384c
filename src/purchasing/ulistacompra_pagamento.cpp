/*
 * Builds and runs the payment page. It paints a board with the purchase total and five
 * payment-method cards, then shows a due-date field and a note only when "fiado" is chosen,
 * followed by an error label and the back and finish buttons. Preparar resets the choice and
 * proposes a due date seven days after the server's today. A card click sets FormaEscolhida and
 * lays the page out again, since the fiado fields push the buttons down. FinalizarCompra checks
 * the choice, and for fiado also the supplier and due date, then closes the purchase with
 * FecharCompra under the wait cursor. On success it calls AoFinalizar, reading the total, supplier
 * and purchase id from FEstado.
 */
#include "purchasing/ulistacompra_pagamento.h"

#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/uatualiza.h"
#include "core/uclientes.h"
#include "core/uconfig.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ucalendario.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/udialogo.h"
#include "widgets/uiconesvg.h"
#include "widgets/ulistamod.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/upintores.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace ov {

namespace ulistacompra_pagamento {

// Used both as a finishing failure and as a live notice in DistribuirPagamento. That function
// compares the label's text with it so it clears only this message.
constexpr const char* kFiadoSemFornecedor =
    "Compra fiado precisa de fornecedor: volte e toque em trocar.";

}  // namespace ulistacompra_pagamento

TFolhaPagamentoLc::TFolhaPagamentoLc(QObject* dono, QWidget* corpo,
                                     const TEstadoListaCompra& estado)
    : QObject(dono), FEstado(estado) {
    using namespace ulistacomprapg;
    using namespace ulistacompra_pagamento;
    const QColor azul = CorRGB(paleta::Azul);
    PaginaPagamento = CriarPaginaLateral(corpo);
    CartoesPagamento = new TQuadroListaCompra(PaginaPagamento);
    CartoesPagamento->setGeometry(0, 0, 460, 300);
    CartoesPagamento->AoPintar = [this](QPainter& p) { PintarPagamento(p); };
    CartoesPagamento->AoClicar = [this](QPoint p) { CliquePagamento(p); };
    CartoesPagamento->setCursor(Qt::PointingHandCursor);
    RotuloVencimento = CriarRotulo(PaginaPagamento, 24, 300, 412, QStringLiteral("Vence em"));
    CampoVencimento = new TCampoData(this, PaginaPagamento, 24, 322);
    NotaPagamento = CriarRotuloListaCompra(
        PaginaPagamento, 24, paleta::TextoSuave, false, 13, 412, 370,
        QStringLiteral("Vira uma conta a pagar desse fornecedor. Quando pagar, marque como paga "
                       "em Contas a pagar."));
    NotaPagamento->setWordWrap(true);
    NotaPagamento->resize(412, 40);
    ErroPagamento =
        CriarRotuloListaCompra(PaginaPagamento, 24, paleta::Vermelho, true, 13, 412, 414);
    ErroPagamento->setWordWrap(true);
    BotaoVoltarPagamento = CriarBotao(PaginaPagamento, 24, 470, 130, 44, QStringLiteral("Voltar"),
                                      azul, Qt::white, [this](TPainel*) {
                                          if (AoVoltar) AoVoltar();
                                      });
    BotaoConfirmarPagamento =
        CriarBotao(PaginaPagamento, 166, 470, 270, 44, QStringLiteral("Finalizar compra"), azul,
                   Qt::white, [this](TPainel*) { FinalizarCompra(); });
}

void TFolhaPagamentoLc::Preparar() {
    FormaEscolhida.clear();
    ErroPagamento->clear();
    CampoVencimento->DefinirData(ObterHojeServidor() + 7);
}

void TFolhaPagamentoLc::Distribuir(int largura, int altura) {
    PaginaPagamento->setGeometry(0, 0, largura, altura);
    // A hidden page skips the inner layout; choosing a card lays it out again.
    if (!PaginaPagamento->isHidden()) DistribuirPagamento();
}

void TFolhaPagamentoLc::DistribuirPagamento() {
    using namespace ulistacomprapg;
    using namespace ulistacompra_pagamento;
    // The board is at least 460 wide and 310 tall, which leaves room for the five cards that end
    // at y 302.
    CartoesPagamento->setGeometry(0, 0, std::max(460, PaginaPagamento->width()), 310);
    const bool fiado = FormaEscolhida == "fiado";
    RotuloVencimento->setGeometry(24, 314, 412, 18);
    CampoVencimento->PainelCampo()->setGeometry(24, 336, 200, 38);
    CampoVencimento->Posicionar();
    NotaPagamento->setGeometry(24, 382, 412, 40);
    for (QWidget* w : {static_cast<QWidget*>(RotuloVencimento),
                       static_cast<QWidget*>(CampoVencimento->PainelCampo()),
                       static_cast<QWidget*>(NotaPagamento)})
        w->setVisible(fiado);
    const QString semFornecedor = QString::fromUtf8(kFiadoSemFornecedor);
    // Choosing fiado without a supplier shows the notice at once. Choosing another method clears
    // only that notice, so an error from FecharCompra stays in place.
    if (fiado && FEstado.Compra.Resumo.FornecedorId.empty())
        ErroPagamento->setText(semFornecedor);
    else if (ErroPagamento->text() == semFornecedor)
        ErroPagamento->clear();
    // The fiado fields take 120 px. With fiado, the error sits at 436 and the buttons at 482;
    // without it, they move up to 316 and 362.
    const int b = fiado ? 430 : 310;
    ErroPagamento->setGeometry(24, b + 6, 412, 40);
    BotaoVoltarPagamento->setGeometry(24, b + 52, 130, 44);
    BotaoConfirmarPagamento->setGeometry(166, b + 52, 270, 44);
    CartoesPagamento->update();
}

namespace ulistacomprapg {

// The five method cards of the payment page, in FormasCompra's order.
std::vector<TZonaQuadro> ZonasDosCartoesPagamento() {
    std::vector<TZonaQuadro> zonas;
    // Lays the first four cards out as a 2×2 grid of 201×84 cards, at (24,58), (235,58), (24,152)
    // and (235,152). The fifth card is a full-width 412×56 bar at y 246. The third field is the
    // index into FormasCompra.
    for (int k = 0; k < 4; ++k) {
        const int x = k % 2 == 0 ? 24 : 235;
        const int y = k < 2 ? 58 : 152;
        zonas.push_back({{x, y, x + 201, y + 84}, 0, k});
    }
    zonas.push_back({{24, 246, 436, 302}, 0, 4});
    return zonas;
}

}  // namespace ulistacomprapg

void TFolhaPagamentoLc::PintarPagamento(QPainter& p) {
    using namespace ulistacomprapg;
    using namespace ulistacompra_pagamento;
    p.fillRect(CartoesPagamento->rect(), CorRGB(paleta::FundoAzul));
    p.setRenderHint(QPainter::Antialiasing, true);
    UsarFonte(p, 14, 0, CorRGB(paleta::TextoSuave));
    EscreverTextoAlinhado(p, {24, 16, 160, 38}, QStringLiteral("Total da compra"),
                          TAlinhamento::Esquerda, false);
    UsarFonte(p, 16, 2, Qt::black);
    // The total starts right after the label, at the label's width measured in the current font
    // plus 22 px.
    const int x = LarguraTextoUtf8(p, "Total da compra ") + 22;
    EscreverTextoAlinhado(p, {x, 16, 436, 38},
                          ParaQString(FormatarReais(FEstado.Compra.Resumo.Total)),
                          TAlinhamento::Esquerda, true);
    // The zones are rebuilt on every paint, just as CliquePagamento rebuilds them, so the painted
    // cards and the clickable areas match.
    ZonasPagamento = ZonasDosCartoesPagamento();
    for (const TZonaQuadro& z : ZonasPagamento) {
        const std::string forma = FormasCompra[z.Indice];
        const bool escolhida = forma == FormaEscolhida;
        const TRetangulo& r = z.Retangulo;
        CartaoLc(p, r, 16, escolhida ? CorRGB(paleta::VerdeDestaque) : QColor(Qt::white),
                 escolhida ? CorRGB(paleta::VerdeDestaque) : CorRGB(paleta::LinhaAzul));
        const QColor corIcone = escolhida ? QColor(Qt::white) : CorRGB(kVerdeEscuroLc);
        const QColor corTexto = escolhida ? QColor(Qt::white) : QColor(Qt::black);
        const std::string nome = NomeFormaPagamento(forma);
        UsarFonte(p, 14, 2, corTexto);
        // On the four grid cards the icon is centred above the name. On the wide card, icon and
        // name are centred as a group: a name 100 px wide makes the group 136 wide, starting at
        // (24 + 436 − 136) / 2 = 162, with the icon centred at 176 and the name starting at 198.
        if (z.Indice < 4) {
            DesenharIconeSvg(p, (r.Esquerda + r.Direita) / 2, r.Topo + 30, 1.8, clNone, corIcone,
                             IconeFormaPagamento(forma), 28);
            UsarFonte(p, 14, 2, corTexto);
            EscreverTextoAlinhado(p, {r.Esquerda, r.Topo + 50, r.Direita, r.Topo + 74},
                                  ParaQString(nome), TAlinhamento::Centro, false);
        } else {
            const int largura = 36 + LarguraTextoUtf8(p, nome);
            const int esquerda = (r.Esquerda + r.Direita - largura) / 2;
            DesenharIconeSvg(p, esquerda + 14, (r.Topo + r.Baixo) / 2, 1.8, clNone, corIcone,
                             IconeFormaPagamento(forma), 28);
            UsarFonte(p, 14, 2, corTexto);
            EscreverTextoAlinhado(p, {esquerda + 36, r.Topo, r.Direita, r.Baixo}, ParaQString(nome),
                                  TAlinhamento::Esquerda, false);
        }
    }
}

// A click outside every card leaves the choice and the layout unchanged.
void TFolhaPagamentoLc::CliquePagamento(QPoint ponto) {
    ZonasPagamento = ulistacomprapg::ZonasDosCartoesPagamento();
    for (const TZonaQuadro& z : ZonasPagamento)
        if (ulistacomprapg::Dentro(z.Retangulo, ponto)) {
            FormaEscolhida = FormasCompra[z.Indice];
            DistribuirPagamento();
            return;
        }
}

void TFolhaPagamentoLc::FinalizarCompra() {
    using namespace ulistacomprapg;
    using namespace ulistacompra_pagamento;
    ErroPagamento->clear();
    auto falhar = [this](const char* texto) { ErroPagamento->setText(QString::fromUtf8(texto)); };
    // The checks run in order, and the first failure shows its message and stops.
    if (FormaEscolhida.empty()) return falhar("Escolha como a compra foi paga.");
    std::string vencimento;
    if (FormaEscolhida == "fiado") {
        if (FEstado.Compra.Resumo.FornecedorId.empty()) return falhar(kFiadoSemFornecedor);
        double data = 0;
        if (!CampoVencimento->LerData(data)) return falhar("Fiado: escolha a data de vencimento.");
        // The check compares whole days, so a due date of today is accepted.
        if (std::floor(data) < std::floor(ObterHojeServidor()))
            return falhar("O vencimento não pode ser antes de hoje.");
        // Only fiado sends a due date; every other method passes an empty vencimento.
        vencimento = FormatarDataHora(data, "yyyy-mm-dd");
    }
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = FecharCompra(FEstado.Compra.Resumo.Id, "finalizada", FormaEscolhida, vencimento, erro);
    }
    // On failure the server's error is shown and AoFinalizar is not called, so the page stays open
    // for another try.
    if (!ok) {
        ErroPagamento->setText(ParaQString(erro));
        return;
    }
    if (AoFinalizar) AoFinalizar();
}

}  // namespace ov
