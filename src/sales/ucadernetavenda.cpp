/*
 * Shows the sale behind one credit purchase over the side panel's body: a title, three lines of
 * date, payment and balance, the item list, the total, the PDF and print buttons and a message
 * line. Abrir fills the texts from the purchase and loads the sale from the server. Dispor sizes
 * everything to the body. Fechar hides the view, and "Voltar" also calls AoFechar. VendaCarregada
 * is true only after a successful load, and the PDF and print actions do nothing without it. A
 * message that appears or clears lays the view out again, because the message line only takes room
 * while it has text.
 */
#include "sales/ucadernetavenda.h"

#include "core/unumeros.h"
#include "sales/ucadernetacomum.h"
#include "sales/ucaixarel.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/upaleta.h"

#include <QLabel>

#include <algorithm>

namespace ov {

namespace ucadernetavenda {

// The figure columns (quantity, price, total) at their widest.
constexpr int kLargurasFiguras[3] = {60, 78, 84};
// The room the message line and the margin under it take below the buttons.
constexpr int kAlturaMensagem = 68;
// What the figures keep off the frame's right edge beyond their cell margin, so that the
// total stands as far in from it as the product from the left edge.
constexpr int kRecuoFiguras = 7;

}  // namespace ucadernetavenda

// The geometries set here are only initial values; Dispor later places the list, total, buttons
// and message line against the body's height.
TVistaVendaCaderneta::TVistaVendaCaderneta(QWidget* corpo) : TPainel(corpo) {
    DefinirCor(CorRGB(paleta::FundoAzul));
    BotaoVoltarVenda = CriarBotao(this, 24, 14, 190, 36, QStringLiteral("‹  Voltar às compras"),
                                  CorRGB(paleta::Azul), Qt::white, [this](TPainel*) {
                                      // Fechar runs first, so the focus is already given back and
                                      // the state reset when the owner's AoFechar reacts.
                                      Fechar();
                                      if (AoFechar) AoFechar();
                                  });
    BotaoVoltarVenda->setFont(FonteKit(14, 2));
    TituloVenda = CriarTextoLivre(this, 18, true, CorRGB(0x000000), false);
    TituloVenda->setGeometry(24, 64, 412, 26);
    for (int i = 0; i < 3; ++i) {
        LinhasVenda[i] = CriarTextoLivre(this, 14, false, CorRGB(paleta::Texto), false);
        LinhasVenda[i]->setGeometry(24, 96 + 22 * i, 412, 20);
    }
    ListaItensVenda = new TListView(this);
    ListaItensVenda->setFont(FonteKit(14));
    ListaItensVenda->Moldura = true;
    ListaItensVenda->PermiteMarcar = false;
    // The drawer never grows: the product has what the figures leave it (see the layout), and
    // that is its minimum; a longer name is shortened there. The figures are no wider than
    // the sale's own figures need (AjustarColunasItens).
    const int* figuras = ucadernetavenda::kLargurasFiguras;
    // The product column stretches and keeps at least 120 px. The figure columns start at their
    // widest and are narrowed by AjustarColunasItens.
    ListaItensVenda->Columns.Adicionar({{"Produto", 186, TAlinhamento::Esquerda, 1, 0, 120, true},
                                        {"Qtd", figuras[0], TAlinhamento::Direita},
                                        {"Preço", figuras[1], TAlinhamento::Direita},
                                        {"Total", figuras[2], TAlinhamento::Direita}});
    TotalVenda = CriarTextoLivre(this, 18, true, CorRGB(0x000000), false);
    TotalVenda->setAlignment(Qt::AlignCenter);
    BotaoPdfVenda =
        CriarBotao(this, 24, 424, 202, 44, QStringLiteral("Baixar PDF"), CorRGB(paleta::Azul),
                   Qt::white, [this](TPainel*) { BaixarPdfVenda(); });
    BotaoPdfVenda->setFont(FonteKit(15, 2));
    BotaoImprimirVenda =
        CriarBotao(this, 234, 424, 202, 44, QStringLiteral("Imprimir…"), CorRGB(paleta::Azul),
                   Qt::white, [this](TPainel*) { ImprimirVenda(); });
    BotaoImprimirVenda->setFont(FonteKit(15, 2));
    MensagemVenda = CriarTextoLivre(this, 13, true, CorRGB(paleta::Texto), false);
    MensagemVenda->setWordWrap(true);
    // The view starts hidden and appears only through Abrir.
    hide();
}

void TVistaVendaCaderneta::MostrarMensagemVenda(const QString& texto, unsigned cor) {
    DefinirCorTexto(MensagemVenda, CorRGB(cor));
    const bool vazia = MensagemVenda->text().isEmpty();
    MensagemVenda->setText(texto);
    // The layout runs again only when the line changes between empty and filled, since only that
    // moves the list, total and buttons. A new text over an old one keeps the layout.
    if (vazia != texto.isEmpty()) Dispor(width(), height());
}

void TVistaVendaCaderneta::Abrir(int indice, const TCompra& compra, const std::string& nomePessoa) {
    NomePessoa = nomePessoa;
    CompraAberta = indice;
    TituloVenda->setText(QStringLiteral("Venda ") + ParaQString(compra.codigo).toUpper());
    // The texts are reset before the blocking load, so a failed load never leaves the previous
    // sale's details showing under the new title.
    LinhasVenda[0]->setText(QStringLiteral("Carregando…"));
    LinhasVenda[1]->clear();
    LinhasVenda[2]->clear();
    TotalVenda->clear();
    ListaItensVenda->Items.Clear();
    MostrarMensagemVenda(QString(), paleta::Texto);
    // This stays false until the load succeeds, so the PDF and print buttons stay inert while
    // loading and after a failure.
    VendaCarregada = false;
    // The focus on the purchases the sale now covers (Enter on a purchase) moves into the sale,
    // on "Voltar", which gives it back.
    const bool focoCoberto = FFoco.Tomar(this);
    show();
    raise();
    if (focoCoberto) BotaoVoltarVenda->setFocus(Qt::OtherFocusReason);
    // The view is painted now, because the load below blocks the interface thread and
    // "Carregando…" would otherwise never be drawn.
    repaint();

    TVenda venda;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = CarregarVenda(compra.id, venda, erro);
    }
    if (!ok) {
        LinhasVenda[0]->clear();
        MostrarMensagemVenda(QStringLiteral("Não consegui abrir a venda: ") + ParaQString(erro),
                             paleta::Vermelho);
        // On failure the view stays open with only the title and the red message, so "Voltar" is
        // still the way out.
        return;
    }
    Venda = std::move(venda);
    VendaCarregada = true;
    LinhasVenda[0]->setText(QStringLiteral("Data: ") +
                            ParaQString(FormatarDataHora(Venda.criado_em, "dd/mm/yyyy hh:nn")));
    QString l2 =
        QStringLiteral("Pagamento: ") +
        (Venda.forma_pagamento.empty() ? QStringLiteral("—") : ParaQString(Venda.forma_pagamento));
    if (!Venda.vendedor_nome.empty())
        l2 += QStringLiteral("   ·   Atendido por: ") + ParaQString(Venda.vendedor_nome);
    LinhasVenda[1]->setText(l2);
    QString l3;
    if (caderneta::EmAberto(compra)) {
        l3 = QStringLiteral("Em aberto: ") + caderneta::ReaisCaderneta(compra.saldo);
        if (compra.pago > 0)
            l3 += QStringLiteral("   ·   Pago: ") + caderneta::ReaisCaderneta(compra.pago);
    } else {
        l3 = QStringLiteral("PAGA");
        if (compra.pagoEm > 0)
            l3 += QStringLiteral(" em ") + caderneta::DiaCaderneta(compra.pagoEm);
        if (!compra.recebimentos.empty()) {
            QString r = ParaQString(compra.recebimentos);
            // The receipts text has one line per receipt, each marked "↳ ". It is flattened into
            // the single line, so "↳ a\n↳ b" becomes "a  ·  b".
            r.remove(QStringLiteral("↳ "));
            r.replace(QLatin1Char('\n'), QStringLiteral("  ·  "));
            l3 += QStringLiteral("   ·   ") + r;
        }
    }
    LinhasVenda[2]->setText(l3);
    ListaItensVenda->Items.BeginUpdate();
    for (const TItemVenda& it : Venda.itens) {
        TListItem* item = ListaItensVenda->Items.Add();
        item->Caption = ParaQString(it.nome);
        item->SubItems << ParaQString(FormatarNumero(it.quantidade, "0.###", FormatoVirgula))
                       << ParaQString(FormatarMoeda(it.preco))
                       << ParaQString(FormatarMoeda(it.preco * it.quantidade));
    }
    ListaItensVenda->Items.EndUpdate();
    AjustarColunasItens();
    TotalVenda->setText(QStringLiteral("Total: ") + caderneta::ReaisCaderneta(Venda.total));
}

void TVistaVendaCaderneta::Fechar() {
    const bool comFoco = TFocoDaVista::Soltar(this);
    hide();
    VendaCarregada = false;
    CompraAberta = -1;
    FFoco.Devolver(comFoco);
}

void TVistaVendaCaderneta::Dispor(int largura, int altura) {
    setGeometry(0, 0, largura, altura);
    // The message line takes its room under the buttons only while it says something:
    // meanwhile the buttons stand at the drawer's foot and the list has the room for its rows.
    const int cedido = MensagemVenda->text().isEmpty() ? ucadernetavenda::kAlturaMensagem : 0;
    // The height is clamped at zero so that a very short body never gives a negative height.
    ListaItensVenda->setGeometry(24, 172, 412, std::max(0, altura - 352 + cedido));
    AjustarColunasItens();
    TotalVenda->setGeometry(24, altura - 172 + cedido, 412, 26);
    BotaoPdfVenda->setGeometry(24, altura - 136 + cedido, 202, 44);
    BotaoImprimirVenda->setGeometry(234, altura - 136 + cedido, 202, 44);
    MensagemVenda->setGeometry(24, altura - 84, 412, 44);
    MensagemVenda->setVisible(cedido == 0);
}

void TVistaVendaCaderneta::AjustarColunasItens() {
    TListView* lista = ListaItensVenda;
    int figuras = 0;
    for (int i = 1; i < 4; ++i) {
        TListColumn* coluna = lista->Columns[i];
        // Each figure column is as narrow as its widest text, capped at its width from
        // kLargurasFiguras. For example, a quantity column whose widest text is 30 px gets 30, not
        // 60.
        coluna->Regra.Minima =
            std::min(ucadernetavenda::kLargurasFiguras[i - 1], lista->LarguraTextos(i));
        figuras += coluna->Regra.Minima;
    }
    const int largura = lista->LarguraConteudo() - ucadernetavenda::kRecuoFiguras;
    // The product column takes what the figures leave. For example, content of 410 px gives 403
    // after the 7 px indent, and figures of 60 + 78 + 84 leave 181. The product never goes below
    // 120, even if that overflows.
    lista->Columns[0]->Regra.Minima = std::max(120, largura - figuras);
    lista->AjustarColunas(largura);
}

void TVistaVendaCaderneta::BaixarPdfVenda() {
    if (!VendaCarregada) return;
    MostrarMensagemVenda(QStringLiteral("Preparando o PDF…"), paleta::Texto);
    // The message is painted now, so "Preparando o PDF…" shows before the blocking call.
    MensagemVenda->repaint();
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = AbrirPdfComprovante(Venda, NomePessoa, erro);
    }
    if (ok)
        MostrarMensagemVenda(
            QStringLiteral("PDF aberto: dá pra salvar ou imprimir pelo leitor de PDF."),
            paleta::Verde);
    else
        MostrarMensagemVenda(ParaQString(erro), paleta::Vermelho);
}

void TVistaVendaCaderneta::ImprimirVenda() {
    if (!VendaCarregada) return;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = ImprimirComprovante(Venda, NomePessoa, erro);
    }
    if (ok)
        MostrarMensagemVenda(QStringLiteral("Venda enviada para a impressora."), paleta::Verde);
    else if (!erro.empty())
        MostrarMensagemVenda(ParaQString(erro), paleta::Vermelho);
}

}  // namespace ov
