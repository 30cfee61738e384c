/*
 * Shows one person in the credit book: a six-line card and a purchases section, with a date
 * filter, a mark-all button, the purchases list, a hint or notice line and the action buttons. An
 * event filter keeps the view at the drawer body's size. Mostrar fills the card and picks which
 * buttons show. CarregarCompras fetches the purchases, puts the open ones first and fills the
 * list. Marks made by box, by "Marcar tudo" or by date go through AtualizarMarcadas and
 * ComprasDaBaixa, and the settlement dialog uses the latter. Dispor lays everything out for the
 * body's height, with a compact layout on a short drawer.
 */
#include "sales/ucadernetapessoa.h"

#include "core/uapi.h"
#include "core/udatahora.h"
#include "core/utexto.h"
#include "sales/ucadernetacomum.h"
#include "sales/ucaixarel.h"
#include "widgets/ucalendario.h"
#include "widgets/ucartaoaviso.h"
#include "widgets/uconferelayout.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/uiconesvg.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace ov {

namespace ucadernetapessoa {

// The icon paths of the view's buttons.
std::string CaminhoBaixa() {
    // The two longer paths are built at run time with the drawing helpers. The others are constant
    // strings.
    return MontarCirculoSvg(12, 12, 9) + "M8 12l3 3 5-6";
}
std::string CaminhoImprimir() {
    return "M6 9V3h12v6M6 18H4a2 2 0 0 1-2-2v-5a2 2 0 0 1 2-2h16a2 2 0 0 1 2 2v5a2 2 0 0 1-2 "
           "2h-2" +
           MontarRetanguloSvg(6, 14, 12, 7, 0);
}
constexpr const char* kCaminhoVale = "M12 5v14M5 12h14";
constexpr const char* kCaminhoPix =
    "M12 3l4 4-4 4-4-4zM12 13l4 4-4 4-4-4zM3 12l4-4 4 4-4 4zM13 12l4-4 4 4-4 4z";
constexpr const char* kCaminhoPdf =
    "M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8zM14 3v5h5M9 13h6M9 17h4";
constexpr const char* kCaminhoPagamentos = "M3 12a9 9 0 1 0 3-6.7L3 8M3 3v5h5M12 7v5l3 2";

}  // namespace ucadernetapessoa

TVistaPessoaCaderneta::TVistaPessoaCaderneta(TPainel* corpo) : QWidget(corpo), FCorpo(corpo) {
    setGeometry(corpo->rect());
    SecaoCompras = new QWidget(this);
    SecaoCompras->setGeometry(rect());
    // The section is transparent; its colour is the body's, which the purchases list paints
    // around its frame (beside it, the scroll bar's strip).
    QPalette pal = SecaoCompras->palette();
    pal.setColor(QPalette::Window, corpo->Cor());
    SecaoCompras->setPalette(pal);
    // Made after the section, so that it stays on top of the section's (transparent) box.
    MontarCartao();
    MontarFiltro();
    MontarCompras();
    MontarBotoes();
    ArrumarBotoes();
    // Lets eventFilter follow the body's resizes.
    corpo->installEventFilter(this);
}

void TVistaPessoaCaderneta::MontarCartao() {
    CartaoPessoa = new TPainel(this);
    CartaoPessoa->DefinirCor(CorRGB(paleta::AzulPalido));
    CartaoPessoa->Tag = 14;
    CartaoPessoa->setGeometry(24, 16, 412, 148);
    for (int i = 0; i < 6; ++i) {
        // Only the last line, the open balance, is bold.
        LinhasPessoa[i] = CriarTextoLivre(CartaoPessoa, 14, i == 5, CorRGB(paleta::Texto), false);
        // The lines sit 22 px apart from y 10, so the sixth starts at y 120, inside the card's 148
        // px.
        LinhasPessoa[i]->setGeometry(16, 10 + 22 * i, 380, 20);
    }
}

void TVistaPessoaCaderneta::MontarFiltro() {
    QWidget* secao = SecaoCompras;
    TituloCompras = CriarTextoLivre(secao, 14, true, CorRGB(paleta::Texto), false);
    TituloCompras->setText(QStringLiteral("Compras (em aberto e pagas)"));
    TituloCompras->setGeometry(24, 180, 260, 20);

    // The two dates of the filter: 122 px wide, a change marks by the dates.
    auto campoData = [this, secao](int esquerda, const QString& dica) {
        auto* campo =
            new TCampoData(this, secao, esquerda, 204, [this](TCampoData*) { MarcarPorData(); });
        campo->PainelCampo()->resize(122, campo->PainelCampo()->height());
        campo->Posicionar();
        DefinirDica(campo->Edicao(), dica);
        return campo;
    };
    DataDe = campoData(24, QStringLiteral("Início"));
    RotuloAte = CriarTextoLivre(secao, 13, true, CorRGB(paleta::Texto), false);
    RotuloAte->setText(QStringLiteral("até"));
    RotuloAte->setGeometry(151, 214, 26, 18);
    DataAte = campoData(176, QStringLiteral("Fim"));
    BotaoMarcarTudo =
        CriarBotao(secao, 302, 204, 134, 38, QStringLiteral("Marcar tudo"), CorRGB(paleta::Azul),
                   Qt::white, [this](TPainel*) { MarcarTudo(); });
    BotaoMarcarTudo->setFont(FonteKit(13, 2));
}

void TVistaPessoaCaderneta::MontarCompras() {
    QWidget* secao = SecaoCompras;
    ListaCompras = new TListView(secao);
    ListaCompras->setFont(FonteKit(14));
    ListaCompras->Moldura = true;
    ListaCompras->AlturaLinha = 52;
    // Column 0 holds the mark boxes, and column 1 holds the purchase text that takes the leftover
    // width.
    ListaCompras->ColunaMarca = 0;
    ListaCompras->ColunaPrincipal = 1;
    ListaCompras->LinhasComQuebra = true;
    // The marks, the purchase's free text (it takes what the amounts leave), and two amounts
    // of fixed width. The marks column is as wide as its boxes only while a purchase can be
    // marked (AjustarColunasCompras).
    ListaCompras->Columns.Adicionar({{"", 40},
                                     {"Compra", 224, TAlinhamento::Esquerda, 1, 0, 160},
                                     {"Total", 72, TAlinhamento::Direita},
                                     {"Saldo", 76, TAlinhamento::Direita}});
    ListaCompras->setGeometry(24, 252, 412, 250);
    DeclararListaPrincipal(ListaCompras);
    ListaCompras->AoMudarMarcas = [this](TCustomListView*) { AtualizarMarcadas(); };
    // A click, or Enter or Space on the current row, opens the purchase; the arrow keys walk
    // the rows without opening each one over the list.
    ListaCompras->AoAbrirLinha = [this](TCustomListView*, int linha) {
        // FPreenchendo is set while the list is filled or its selection cleared in code. Such a
        // change therefore never opens a purchase over the list.
        if (!FPreenchendo && AoClicarCompra) AoClicarCompra(linha);
    };

    RotuloDica = CriarTextoLivre(secao, 12, false, CorRGB(paleta::TextoLegenda), false);
    RotuloDica->setWordWrap(true);
    RotuloDica->setGeometry(24, 470, 412, 34);
    RotuloDica->setText(
        QStringLiteral("Marque na caixinha as compras que vão ter baixa; sem marcar nenhuma, vale "
                       "para todas. Clique na compra para ver os itens."));
    // The notice takes the hint's spot; MostrarAviso hides the hint while the notice shows.
    Aviso = new TCartaoAviso(secao);
    Aviso->setGeometry(24, 470, 412, 62);
    Aviso->DefinirCorEntorno(FCorpo->Cor());
    Aviso->hide();
}

void TVistaPessoaCaderneta::MontarBotoes() {
    QWidget* secao = SecaoCompras;
    // Builds one click handler per mode. Mode 1 (Baixa) and mode 2 (Vale) match the modes of
    // TLancamentoCaderneta::Abrir.
    auto lancar = [this](int modo) {
        return [this, modo](TPainel*) {
            if (AoAbrirLancamento) AoAbrirLancamento(modo);
        };
    };
    BotaoBaixa = CriarBotaoIcone(secao, QStringLiteral("Baixa"), lancar(1),
                                 ucadernetapessoa::CaminhoBaixa());
    BotaoVale =
        CriarBotaoIcone(secao, QStringLiteral("Vale"), lancar(2), ucadernetapessoa::kCaminhoVale);
    BotaoPix = CriarBotaoIcone(
        secao, QStringLiteral("Pix"),
        [this](TPainel*) {
            if (AoAbrirCobranca) AoAbrirCobranca();
        },
        ucadernetapessoa::kCaminhoPix);
    BotaoPdf = CriarBotaoIcone(
        secao, QStringLiteral("PDF"), [this](TPainel*) { ExtratoEmPdf(); },
        ucadernetapessoa::kCaminhoPdf);
    BotaoImprimir = CriarBotaoIcone(
        secao, QStringLiteral("Imprimir"), [this](TPainel*) { ImprimirExtrato(); },
        ucadernetapessoa::CaminhoImprimir());
    BotaoPagamentos = CriarBotaoIcone(
        secao, QStringLiteral("Pagamentos"),
        [this](TPainel*) {
            if (AoAbrirPagamentos) AoAbrirPagamentos();
        },
        ucadernetapessoa::kCaminhoPagamentos);
}

bool TVistaPessoaCaderneta::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == FCorpo && evento->type() == QEvent::Resize) {
        // The view and the section follow the body's size. The event is still passed on, not
        // consumed.
        setGeometry(FCorpo->rect());
        SecaoCompras->setGeometry(rect());
    }
    return QWidget::eventFilter(objeto, evento);
}

// ---- the person ------------------------------------------------------------------------------

void TVistaPessoaCaderneta::Mostrar(const TDevedor& p) {
    const TDevedor pessoa = p;  // p may be this view's own person
    // The card is filled before Pessoa is overwritten, from the local copy.
    MostrarCartao(pessoa);
    const bool funcionario = pessoa.tipo == "funcionario";
    // Pix and Pagamentos exist only for customers. ArrumarBotoes reflows the buttons for the new
    // count: off a single row, 6 buttons take 3 columns and 4 take 2.
    BotaoPix->setVisible(!funcionario);
    BotaoPagamentos->setVisible(!funcionario);
    ArrumarBotoes();
    // Clears any notice left from the previous person.
    MostrarAviso(0, QString());
    Pessoa = pessoa;
    PessoaAberta = true;
}

void TVistaPessoaCaderneta::MostrarCartao(const TDevedor& pessoa) {
    const bool funcionario = pessoa.tipo == "funcionario";
    QString l1 = funcionario ? QStringLiteral("Funcionário") : QStringLiteral("Cliente");
    if (funcionario && !pessoa.funcao.empty())
        l1 += QStringLiteral(" · ") + ParaQString(pessoa.funcao);
    LinhasPessoa[0]->setText(l1);
    // A contact without a single digit shows a dash.
    const std::string digitos = SoDigitos(pessoa.contato);
    LinhasPessoa[1]->setText(
        QStringLiteral("Celular: ") +
        (digitos.empty() ? QStringLiteral("—") : ParaQString(FormatarTelefone(digitos))));
    LinhasPessoa[2]->setText(QStringLiteral("Limite: ") +
                             (pessoa.limite > 0 ? caderneta::ReaisCaderneta(pessoa.limite)
                                                : QStringLiteral("sem limite cadastrado")));
    // A settled person shows totals and the date of the last payment. Anyone else shows open
    // counts and the oldest open purchase.
    if (pessoa.quitado) {
        LinhasPessoa[3]->setText(QStringLiteral("Compras no fiado: ") +
                                 QString::number(pessoa.qtdPedidos) + QStringLiteral("  ·  ") +
                                 caderneta::ReaisCaderneta(pessoa.total));
        LinhasPessoa[4]->setText(QStringLiteral("Quitou em: ") +
                                 (pessoa.ultimoPagamento > 0
                                      ? caderneta::DiaCaderneta(pessoa.ultimoPagamento)
                                      : QStringLiteral("—")));
        LinhasPessoa[5]->setText(QStringLiteral("Em aberto: R$ 0,00 — tudo pago"));
        DefinirCorTexto(LinhasPessoa[5], CorRGB(paleta::Verde));
    } else {
        LinhasPessoa[3]->setText(QStringLiteral("Compras em aberto: ") +
                                 QString::number(pessoa.qtdPedidos));
        LinhasPessoa[4]->setText(
            QStringLiteral("Mais antiga: ") + caderneta::DiaCaderneta(pessoa.maisAntigo) +
            QStringLiteral("  (") + QString::number(caderneta::DiasDesde(pessoa.maisAntigo)) +
            QStringLiteral(" dias)"));
        LinhasPessoa[5]->setText(QStringLiteral("Em aberto: ") +
                                 caderneta::ReaisCaderneta(pessoa.total));
        // The balance turns red only when a limit is set and the total exceeds it.
        DefinirCorTexto(LinhasPessoa[5],
                        CorRGB(pessoa.limite > 0 && pessoa.total > pessoa.limite ? paleta::Vermelho
                                                                                 : 0x000000));
    }
    // The pairing of lines on a short card depends on the widths of these new texts.
    if (FCurta) Dispor();  // the paired lines follow their texts
}

bool TVistaPessoaCaderneta::CarregarCompras(std::string& erro) {
    // The guard keeps the clearing from opening a purchase through AoAbrirLinha.
    FPreenchendo = true;
    ListaCompras->DesmarcarTodos();
    ListaCompras->Items.Clear();
    FPreenchendo = false;
    Compras.clear();
    DataDe->Edicao()->clear();
    DataAte->Edicao()->clear();
    // With the list and the marks empty, this resets the hint and the mark-all caption to "nothing
    // marked".
    AtualizarMarcadas();

    TCompras recebidas;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = CarregarComprasDevedor(Pessoa.id, Pessoa.tipo, true, recebidas, erro);
    }
    // On failure the list stays empty, and erro is left for the caller.
    if (!ok) return false;
    // Open purchases come first, in the order received, then paid ones in reverse order. For
    // example, received [A paid, B open, C paid, D open] gives [B, D, C, A]. Row i is Compras[i],
    // and ComprasDaBaixa, AtualizarMarcadas and MarcarPorData rely on that.
    for (const TCompra& c : recebidas)
        if (caderneta::EmAberto(c)) Compras.push_back(c);
    for (auto it = recebidas.rbegin(); it != recebidas.rend(); ++it)
        if (!caderneta::EmAberto(*it)) Compras.push_back(*it);

    // This runs after Compras is set, because the width of the marks column depends on how many
    // purchases are open.
    AjustarColunasCompras();
    PreencherCompras();
    AjustarAlturaLista();  // the rows' own heights now
    return true;
}

void TVistaPessoaCaderneta::AjustarAlturaLista() {
    // Down to its room, on a row's edge where its rows allow: they are cards in the marks'
    // colour, and a strip of the next one under the last whole row reads as a cut control. A
    // short drawer keeps its whole room where taller rows (paid purchases) would leave fewer
    // than the three rows of the usual height it is laid out for.
    const int inteira = ListaCompras->AlturaEmLinhasInteiras(FAlturaMaximaLista, false);
    // The whole-row height counts as enough only if it holds at least three rows of AlturaLinha (3
    // × 52 = 156 px) under the header.
    const bool tresLinhas =
        inteira - ListaCompras->AlturaCabecalho >= 3 * ListaCompras->AlturaLinha;
    ListaCompras->resize(412, tresLinhas ? inteira : FAlturaMaximaLista);
}

void TVistaPessoaCaderneta::PreencherCompras() {
    FPreenchendo = true;
    ListaCompras->Items.BeginUpdate();
    for (const TCompra& c : Compras) {
        TListItem* item = ListaCompras->Items.Add();
        // The purchase's code is cut to 8 characters after the date and time.
        item->SubItems << ParaQString(FormatarDataHora(c.criadoEm, "dd/mm/yyyy hh:nn")) +
                              QStringLiteral("  ·  #") + ParaQString(CortarCaracteres(c.codigo, 8));
        item->DefinirLinhasExtras(ParaQString(c.recebimentos));
        if (caderneta::EmAberto(c)) {
            // A partly paid purchase shows what was already paid. An unpaid one shows how many
            // days it has been open.
            item->Subtitulo =
                c.pago > caderneta::kAberto
                    ? QStringLiteral("já pagou R$ ") + ParaQString(FormatarMoeda(c.pago))
                    : caderneta::TextoHaDias(caderneta::DiasDesde(c.criadoEm)) +
                          QStringLiteral(" · sem pagamento");
            item->SubItems << ParaQString(FormatarMoeda(c.total))
                           << ParaQString(FormatarMoeda(c.saldo));
            // Only a partly paid purchase gets a green Saldo column (column 3).
            if (c.pago > caderneta::kAberto) {
                item->ColunaCor = 3;
                item->CorTexto = CorRGB(paleta::Verde);
            }
        } else {
            // A paid row is locked; MarcarTudo skips locked rows when marking.
            item->Travado = true;
            item->Subtitulo = QStringLiteral("PAGA");
            if (c.pagoEm > 0)
                item->Subtitulo += QStringLiteral(" em ") + caderneta::DiaCaderneta(c.pagoEm);
            // A paid purchase shows the word "pago" in place of a balance.
            item->SubItems << ParaQString(FormatarMoeda(c.total)) << QStringLiteral("pago");
            item->ColunaCor = 3;
            item->CorTexto = CorRGB(paleta::Verde);
        }
    }
    ListaCompras->Items.EndUpdate();
    FPreenchendo = false;
}

void TVistaPessoaCaderneta::MostrarCompras(bool mostrar) {
    SecaoCompras->setVisible(mostrar);
}

void TVistaPessoaCaderneta::LimparSelecao() {
    FPreenchendo = true;
    // An index of -1 clears the selection, with the same guard against opening a purchase.
    ListaCompras->SetItemIndex(-1);
    FPreenchendo = false;
}

// ---- layout ----------------------------------------------------------------------------------

void TVistaPessoaCaderneta::AjustarColunasCompras() {
    // Without an open purchase there is nothing to mark: the marks column keeps only its edge.
    ListaCompras->Columns[0]->Regra.Minima = ContarEmAberto() > 0 ? 40 : 4;
    ListaCompras->AjustarColunas(ListaCompras->width());
}

void TVistaPessoaCaderneta::Dispor() {
    const int bh = FCorpo->height();
    // A drawer too short for three purchases under the full card (a 600-px window): the card's
    // short lines pair up, the buttons close up, and the hint leaves its line to the count of
    // marked purchases, so that the list keeps three rows in view.
    FCurta = bh - 448 < ListaCompras->AlturaCabecalho + 3 * ListaCompras->AlturaLinha;
    DisporCartao();
    // The amount the card shrank. The title, the dates, the mark-all button and the list all move
    // up by it.
    const int sobe = 148 - CartaoPessoa->height();
    TituloCompras->move(24, 180 - sobe);
    for (TCampoData* c : {DataDe, DataAte}) {
        c->PainelCampo()->move(c->PainelCampo()->x(), 204 - sobe);
        c->Posicionar();
    }
    RotuloAte->move(151, 214 - sobe);
    BotaoMarcarTudo->move(302, 204 - sobe);
    // ArrumarBotoes returns the top of the buttons, and the short layout uses it to end the list 8
    // px above them.
    const int inicioBotoes = ArrumarBotoes();
    const int topoLista = 252 - sobe;
    // On a short drawer the count of marked purchases takes its line only while it shows;
    // otherwise the list takes the room down to the buttons (paid purchases take three lines).
    const int fimLista = FCurta ? inicioBotoes - 8 - (FDicaMarcadas ? 18 + 8 : 0) : bh - 196;
    // Clamped so a very short body gives a height of 0, not a negative one.
    FAlturaMaximaLista = std::max(0, fimLista - topoLista);
    ListaCompras->move(24, topoLista);
    // The list is moved first, then fitted to FAlturaMaximaLista, then its columns are fitted to
    // its width.
    AjustarAlturaLista();
    AjustarColunasCompras();
    // On a short drawer the hint is one 18-px line under the list. Otherwise it is a two-line
    // block at a fixed distance from the bottom.
    RotuloDica->setGeometry(24, FCurta ? fimLista + 8 : bh - 186, 412, FCurta ? 18 : 34);
    // The hint stays hidden while a notice shows. On a short drawer it shows only as the count of
    // marked purchases.
    RotuloDica->setVisible(Aviso->isHidden() && (!FCurta || FDicaMarcadas));
    // On a short drawer the notice stands over the list's last row while it shows, as a
    // notice does.
    Aviso->setGeometry(24, bh - 188, 412, 62);
    DeclararSobreposicao(Aviso, FCurta);
}

void TVistaPessoaCaderneta::DisporCartao() {
    int y = 10;
    const auto largura = [](const QLabel* l) {
        // The text's width plus 2 px.
        return QFontMetrics(l->font()).horizontalAdvance(l->text()) + 2;
    };
    for (int i = 0; i < 6; ++i) {
        QLabel* a = LinhasPessoa[i];
        QLabel* b = i < 4 && i % 2 == 0 ? LinhasPessoa[i + 1] : nullptr;
        const int wa = std::min(380, largura(a));
        // A pair shares a row only on a short drawer, and only if both fit within 396 px. For
        // example, widths 150 and 180 give 16 + 150 + 24 + 180 = 370, so they pair.
        if (FCurta && b && 16 + wa + 24 + largura(b) <= 396) {
            a->setGeometry(16, y, wa, 20);
            b->setGeometry(16 + wa + 24, y, 380 - wa - 24, 20);
            // Skips the partner, which was just placed.
            ++i;
        } else {
            a->setGeometry(16, y, 380, 20);
        }
        y += 22;
    }
    // Example: with both pairs formed there are 4 rows, so y ends at 10 + 4 × 22 = 98 and the card
    // is 102 px tall. The full card is 148.
    CartaoPessoa->setGeometry(24, 16, 412, FCurta ? y + 4 : 148);
}

int TVistaPessoaCaderneta::ArrumarBotoes() {
    std::vector<TBotaoIcone*> visiveis;
    for (TBotaoIcone* b :
         {BotaoBaixa, BotaoVale, BotaoPix, BotaoPdf, BotaoImprimir, BotaoPagamentos})
        if (!b->isHidden()) visiveis.push_back(b);
    const int bh = FCorpo->height();
    // With no button showing, the body's height is returned as the buttons' top.
    if (visiveis.empty()) return bh;
    const int n = static_cast<int>(visiveis.size());
    // A short drawer puts the buttons on one row when every caption, with its icon and a fair
    // margin each side, fits there: the purchases keep the room. Each button of that row is as
    // wide as its own icon and caption plus one share of the room left, so every caption keeps
    // the same margins, however long it is.
    std::vector<int> naturais;
    for (const TBotaoIcone* b : visiveis)
        naturais.push_back(QFontMetrics(b->font()).horizontalAdvance(b->Legenda()) + 25);
    const int livre = 412 - (n - 1) * 8 - std::accumulate(naturais.begin(), naturais.end(), 0);
    // One row is used only if every button can get at least 12 px more on each side. Example: 4
    // buttons with natural widths totalling 270 leave 412 − 24 − 270 = 118 px; that is at least
    // 96, so each button gets 29 px more.
    const bool numaLinha = FCurta && livre >= n * 2 * 12;
    const int colunas = numaLinha ? n : n <= 4 ? 2 : 3;
    // Off a single row, 2 columns give (412 − 8) / 2 = 202 px buttons, and 3 columns give (412 −
    // 16) / 3 = 132 px.
    const int largura = (412 - (colunas - 1) * 8) / colunas;
    const int linhas = (n + colunas - 1) / colunas;
    // Closer together on a short drawer.
    const int passo = FCurta ? 46 : 50;
    // Buttons sit against the body's bottom. Example: a 700 px body with 6 buttons in 2 rows, not
    // short, gives 700 − 100 − 14 = 586. A body of 420 px or less puts them at 550 instead.
    const int inicio = bh > 420 ? bh - linhas * passo - (FCurta ? 6 : 14) : 550;
    int x = 24;
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<size_t>(i);
        if (numaLinha) {
            // The last button takes the pixels the shares' rounding left over.
            const int w = i + 1 == n ? 436 - x : naturais[k] + livre / n;
            visiveis[k]->setGeometry(x, inicio, w, 40);
            x += w + 8;
            continue;
        }
        const int c = i % colunas, l = i / colunas;
        visiveis[k]->setGeometry(24 + c * (largura + 8), inicio + l * passo, largura, 40);
    }
    return inicio;
}

// ---- marks -----------------------------------------------------------------------------------

int TVistaPessoaCaderneta::ContarEmAberto() const {
    return static_cast<int>(std::count_if(Compras.begin(), Compras.end(), caderneta::EmAberto));
}

TCompras TVistaPessoaCaderneta::ComprasEmAberto() const {
    TCompras r;
    for (const TCompra& c : Compras)
        if (caderneta::EmAberto(c)) r.push_back(c);
    return r;
}

TCompras TVistaPessoaCaderneta::ComprasDaBaixa(double& soma) const {
    TCompras marcadas, abertas;
    for (size_t i = 0; i < Compras.size(); ++i) {
        const TCompra& c = Compras[i];
        // Paid rows are skipped, so a mark on one never reaches the settlement.
        if (!caderneta::EmAberto(c)) continue;
        abertas.push_back(c);
        if (ListaCompras->EstaMarcado(static_cast<int>(i))) marcadas.push_back(c);
    }
    // Marked open purchases win; with none marked, every open purchase is covered. Example: open
    // balances 30 and 20 with none marked give soma 50; with only the first marked, soma is 30.
    TCompras r = marcadas.empty() ? std::move(abertas) : std::move(marcadas);
    soma = 0;
    for (const TCompra& c : r)
        soma += c.saldo;
    return r;
}

void TVistaPessoaCaderneta::AtualizarMarcadas() {
    Aviso->Esconder();
    int n = 0;
    double soma = 0;
    // Bounded by both counts, in case the list and Compras differ in length.
    for (int i = 0; i < ListaCompras->Items.Count() && i < static_cast<int>(Compras.size()); ++i)
        if (ListaCompras->EstaMarcado(i)) {
            ++n;
            soma += Compras[static_cast<size_t>(i)].saldo;
        }
    // The caption turns to "Desmarcar tudo" only when the number of marks equals the number of
    // open purchases.
    BotaoMarcarTudo->DefinirLegenda(n > 0 && n == ContarEmAberto()
                                        ? QStringLiteral("Desmarcar tudo")
                                        : QStringLiteral("Marcar tudo"));
    if (n == 0) {
        RotuloDica->setFont(FonteKit(12));
        DefinirCorTexto(RotuloDica, CorRGB(paleta::TextoLegenda));
        RotuloDica->setText(
            QStringLiteral("Marque na caixinha ou por data as compras da baixa; sem marcar, vale "
                           "para todas. Clique na compra para ver os itens."));
    } else {
        RotuloDica->setFont(FonteKit(12, 2));
        DefinirCorTexto(RotuloDica, CorRGB(paleta::Azul));
        RotuloDica->setText(QString::number(n) + QStringLiteral(" compra(s) marcada(s)  ·  ") +
                            caderneta::ReaisCaderneta(soma) + QStringLiteral(" para dar baixa"));
    }
    // The layout is redone only when the count line appears or disappears, not on every change of
    // the count.
    const bool mudou = FDicaMarcadas != (n > 0);
    FDicaMarcadas = n > 0;
    RotuloDica->setVisible(!FCurta || FDicaMarcadas);
    if (FCurta && mudou) Dispor();  // the count's line comes or goes under the list
}

void TVistaPessoaCaderneta::MarcarTudo() {
    const int abertas = ContarEmAberto();
    if (abertas == 0) return;
    FPreenchendo = true;
    // If every open purchase is already marked, the button clears the marks. Otherwise it marks
    // every unlocked row.
    if (ListaCompras->ContarMarcados() == abertas) {
        ListaCompras->DesmarcarTodos();
    } else {
        for (int i = 0; i < ListaCompras->Items.Count(); ++i)
            if (!ListaCompras->Items[i]->Travado) ListaCompras->Marcar(i, true);
    }
    FPreenchendo = false;
    // Called once after the bulk change, because FPreenchendo only guards opening a purchase.
    AtualizarMarcadas();
}

void TVistaPessoaCaderneta::MarcarPorData() {
    if (Compras.empty()) return;
    double de = 0, ate = 0;
    const QString textoDe = DataDe->Edicao()->text().trimmed();
    // An empty "de" leaves de at 0, so there is no lower bound.
    if (!textoDe.isEmpty() && !LerDataDigitada(textoDe, de)) {
        MostrarAviso(1, QStringLiteral("A data \"de\" não é válida. Use dd/mm/aaaa."));
        return;
    }
    const QString textoAte = DataAte->Edicao()->text().trimmed();
    // An empty "até" means up to the server's today.
    if (textoAte.isEmpty())
        ate = ObterHojeServidor();
    else if (!LerDataDigitada(textoAte, ate)) {
        MostrarAviso(1, QStringLiteral("A data \"até\" não é válida. Use dd/mm/aaaa."));
        return;
    }
    // trunc keeps only the day. A purchase at 14:30 on the "até" day still falls inside the range.
    const double diaDe = std::trunc(de), diaAte = std::trunc(ate);
    if (diaAte < diaDe) {
        MostrarAviso(1, QStringLiteral("A data \"até\" não pode ser antes da \"de\"."));
        return;
    }
    int marcadas = 0;
    for (int i = 0; i < ListaCompras->Items.Count() && i < static_cast<int>(Compras.size()); ++i) {
        const TCompra& c = Compras[static_cast<size_t>(i)];
        const double dia = std::trunc(c.criadoEm);
        // The marks are replaced wholesale: rows outside the range, and paid rows, are unmarked.
        const bool marcar = caderneta::EmAberto(c) && dia >= diaDe && dia <= diaAte;
        ListaCompras->Marcar(i, marcar);
        if (marcar) ++marcadas;
    }
    AtualizarMarcadas();
    // This comes after AtualizarMarcadas, because that call hides the notice.
    if (marcadas == 0) MostrarAviso(1, QStringLiteral("Nenhuma compra em aberto nesse período."));
}

void TVistaPessoaCaderneta::MostrarAviso(int tipo, const QString& mensagem) {
    // An empty message hides the notice and brings back the hint under the same rule Dispor uses.
    if (mensagem.isEmpty()) {
        Aviso->Esconder();
        RotuloDica->setVisible(!FCurta || FDicaMarcadas);
        return;
    }
    QString titulo, texto = mensagem;
    // Positions count characters, not bytes nor UTF-16 units: "Lançado: " has its ": " at
    // character 8.
    const QList<uint> letras = mensagem.toUcs4();
    qsizetype p = -1;
    // Looks for ": " whose colon is within the first 29 characters.
    for (qsizetype i = 0; i + 1 < letras.size() && i <= 28; ++i)
        if (letras[i] == ':' && letras[i + 1] == ' ') {
            p = i;
            break;
        }
    // A type-0 message splits at ": ". For example, "Lançado: R$ 50,00." gives the title "Lançado"
    // and the text "R$ 50,00.". Every other message gets a fixed title for its type.
    if (tipo == 0 && p >= 0) {
        titulo = QString::fromUcs4(reinterpret_cast<const char32_t*>(letras.constData()), p);
        texto = QString::fromUcs4(reinterpret_cast<const char32_t*>(letras.constData()) + p + 2,
                                  letras.size() - p - 2);
    } else {
        titulo = tipo == 0   ? QStringLiteral("Pronto")
                 : tipo == 1 ? QStringLiteral("Atenção")
                             : QStringLiteral("Aguarde");
    }
    RotuloDica->hide();
    Aviso->Mostrar(tipo, titulo, texto);
    Aviso->raise();
}

// ---- the statement ---------------------------------------------------------------------------

void TVistaPessoaCaderneta::ExtratoEmPdf() {
    if (!PessoaAberta) return;
    // The wait notice is painted now, because the call below runs before control returns to the
    // event loop.
    MostrarAviso(2, QStringLiteral("Preparando o extrato…"));
    Aviso->repaint();
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        // The statement covers only the open purchases.
        ok = AbrirPdfExtrato(Pessoa, ComprasEmAberto(), erro);
    }
    if (ok) {
        MostrarAviso(0, QStringLiteral("PDF aberto. Escolha a impressora no leitor de PDF."));
        return;
    }
    // Only an error that mentions the PDF reader leads to printing; any other error is shown as it
    // is.
    if (erro.find("leitor de PDF") == std::string::npos) {
        MostrarAviso(1, ParaQString(erro));
        return;
    }
    // No program opens PDFs here: the statement goes to the printer instead.
    MostrarAviso(2, ParaQString(erro) + QStringLiteral(" Abrindo a impressão do sistema…"));
    Aviso->repaint();
    erro.clear();
    {
        TCursorEspera ampulheta;
        ok = ::ov::ImprimirExtrato(Pessoa, ComprasEmAberto(), erro);
    }
    if (ok)
        MostrarAviso(0, QStringLiteral("Extrato enviado para a impressora."));
    else if (!erro.empty())
        MostrarAviso(1, ParaQString(erro));
    else
        MostrarAviso(0, QString());
}

// Unlike the PDF path, printing shows no wait notice first. A failure without a message therefore
// leaves the view as it was.
void TVistaPessoaCaderneta::ImprimirExtrato() {
    if (!PessoaAberta) return;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = ::ov::ImprimirExtrato(Pessoa, ComprasEmAberto(), erro);
    }
    if (ok)
        MostrarAviso(0, QStringLiteral("Extrato enviado para a impressora."));
    else if (!erro.empty())
        MostrarAviso(1, ParaQString(erro));
}

}  // namespace ov
