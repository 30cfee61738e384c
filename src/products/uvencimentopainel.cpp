/*
 * Shows a drawer that lists the products already expired or expiring within 7 days, as read by
 * ListarProdutosAVencer, each with a tick box. The actions run on the ticked rows: put them on
 * promotion, take them off promotion, or take them off the shelf. Rows of the list and entries of
 * FProdutos share one index, so every loop reads the tick of row i and works on FProdutos[i].
 * Abrir lays out, then Carregar fills the list. Each tick change runs AtualizarBotoes. Each action
 * saves product by product through Salvar, then reloads, fires AoMudar and AoMudarProdutos, and
 * shows one status line.
 */
#include "products/uvencimentopainel.h"

#include "core/uapi.h"
#include "core/ujson.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "products/upecasprodutos.h"
#include "products/uprodextra.h"
#include "products/urotinasficha.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace ov {

namespace uvencimentopainel {

// Every label of the sheet (summary, promotion title, status, footer) is made here: a free-text
// label with the given alignment added.
QLabel* CriarRotuloVencimento(QWidget* pai, int tamanho, bool negrito, const QColor& cor,
                              Qt::Alignment alinhamento) {
    QLabel* rotulo = CriarTextoLivre(pai, tamanho, negrito, cor);
    rotulo->setAlignment(alinhamento);
    return rotulo;
}

// The four percentage buttons, in order. (Their percentage is not kept in the kit's Tag,
// which the kit reads as a pill radius on every resize.)
constexpr int kPercentuais[4] = {10, 20, 30, 50};

}  // namespace uvencimentopainel

// Negative days are already past. For example, -5 gives "venceu há 5 dias" and 6 gives "vence em 6
// dias". Only -1, 0 and 1 have their own words.
QString FraseVencimento(int dias) {
    if (dias < -1) return QStringLiteral("venceu há %1 dias").arg(-dias);
    if (dias == -1) return QStringLiteral("venceu ontem");
    if (dias == 0) return QStringLiteral("vence hoje");
    if (dias == 1) return QStringLiteral("vence amanhã");
    return QStringLiteral("vence em %1 dias").arg(dias);
}

// The geometry given here is only a starting point. Arrumar places every control again from the
// body's height once it is at least 420.
TPainelVencimento::TPainelVencimento(QWidget* dono)
    : TFolhaGaveta(dono, 440, QStringLiteral("Vencimentos")) {
    using namespace uvencimentopainel;
    DefinirTituloFolha(QStringLiteral("Validade"));
    TPainel* corpo = Gaveta()->Corpo;
    // Resizes of the body reach eventFilter this way, which calls Arrumar.
    corpo->installEventFilter(this);

    Resumo = CriarRotuloVencimento(corpo, 14, true, QColor(138, 90, 18),
                                   Qt::AlignLeft | Qt::AlignVCenter);
    // Centred on "Marcar todos" beside it.
    Resumo->setGeometry(16, 14, 270, 34);
    // The button toggles: MarcarTodos unticks every row when all are ticked and ticks all
    // otherwise. AtualizarBotoes switches its caption to match.
    BotaoMarcarTodos = CriarBotao(corpo, 294, 14, 130, 34, QStringLiteral("Marcar todos"),
                                  CorRGB(paleta::AzulSelecao), CorRGB(paleta::Azul),
                                  [this](TPainel*) { MarcarTodos(); });
    BotaoMarcarTodos->setFont(FonteKit(13, 2));

    Lista = CriarListaEmCaixa(corpo, CaixaLista);
    Lista->AlturaLinha = 56;
    // The product column takes what remains of the 408-pixel width after both box margins, the
    // 32-pixel tick column and the 128-pixel date column.
    Lista->Columns.Adicionar(
        {{"", 32, TAlinhamento::Centro},
         {"Produto", 408 - 2 * kMargemCaixaLista - 32 - 128, TAlinhamento::Esquerda},
         {"Validade", 128, TAlinhamento::Direita}});
    // Column 0 holds the tick and column 1 the name. The date phrase goes in column 2, which
    // ColunaCor colours in Carregar.
    Lista->ColunaMarca = 0;
    Lista->ColunaPrincipal = 1;
    Lista->RecuoPrimeiraColuna = 0;
    // Any change of ticks clears the last status message and recounts the buttons.
    Lista->AoMudarMarcas = [this](TCustomListView*) {
        MostrarStatus(QString(), false);
        AtualizarBotoes();
    };
    // The row index is checked against FProdutos because rows and products share indices. When no
    // listener is set, the click does nothing.
    Lista->OnClick = [this](TCustomListView*) {
        const int linha = Lista->ItemIndex();
        if (linha < 0 || linha >= static_cast<int>(FProdutos.size())) return;
        if (AoAbrirProduto) AoAbrirProduto(FProdutos[static_cast<size_t>(linha)].id);
    };

    TituloPromocao = CriarRotuloVencimento(corpo, 13, true, CorRGB(paleta::TextoSuave),
                                           Qt::AlignLeft | Qt::AlignVCenter);
    TituloPromocao->setText(QStringLiteral("Promoção dos marcados (perto de vencer):"));
    // Each button captures its own percentage by value, so a click passes 10, 20, 30 or 50 to
    // EscolherPercentual. The buttons are kept in order so AtualizarBotoes can recolour the chosen
    // one.
    for (int i = 0; i < 4; ++i) {
        const int p = kPercentuais[i];
        TBotaoHover* b = CriarBotao(corpo, 16 + 70 * i, 400, 62, 34, QStringLiteral("-%1%").arg(p),
                                    CorRGB(paleta::AzulSelecao), CorRGB(paleta::Azul),
                                    [this, p](TPainel*) { EscolherPercentual(p); });
        b->setFont(FonteKit(14, 2));
        BotoesPercentual[static_cast<size_t>(i)] = b;
    }
    CampoPreco = CriarCampo(corpo, 312, 400, 112, true);
    LigarAnelFoco(CampoPreco);
    AjustarFonteCampo(CampoPreco, 14);
    CampoPreco->setPlaceholderText(QStringLiteral("ou preço R$"));
    // Key presses in the price field go through eventFilter, which drops characters that
    // TeclaNumeroAceita refuses.
    CampoPreco->installEventFilter(this);
    BotaoPromocao =
        CriarBotao(corpo, 16, 440, 200, 40, QStringLiteral("Colocar na promoção"),
                   CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { ColocarNaPromocao(); });
    BotaoTirarPromocao = CriarBotao(corpo, 224, 440, 200, 40, QStringLiteral("Tirar da promoção"),
                                    CorRGB(paleta::AzulSelecao), CorRGB(paleta::Azul),
                                    [this](TPainel*) { TirarDaPromocao(); });
    BotaoRetirar =
        CriarBotao(corpo, 16, 490, 408, 44, QStringLiteral("Retirar da prateleira"),
                   CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { RetirarDaPrateleira(); });
    for (TBotaoHover* b : {BotaoPromocao, BotaoTirarPromocao, BotaoRetirar})
        b->setFont(FonteKit(14, 2));
    Status = CriarRotuloVencimento(corpo, 13, true, QColor(26, 122, 69), Qt::AlignCenter);
    Rodape = CriarRotuloVencimento(corpo, 12, false, QColor(119, 119, 119), Qt::AlignCenter);
    Rodape->setText(
        QStringLiteral("A promoção sai sozinha quando o produto vence ou sai da prateleira. "
                       "Clique no nome para abrir a ficha."));
    // With no rows yet, this leaves the action buttons disabled and the price field off.
    AtualizarBotoes();
}

TPainelVencimento::~TPainelVencimento() {
    // The drawer belongs to its window and may outlive the sheet: it stops calling us.
    TPainelLateral* gaveta = Gaveta();
    // A null drawer leaves nothing to detach. Otherwise every filter and callback that points back
    // at this sheet is cleared, because those widgets can outlive it.
    if (!gaveta) return;
    gaveta->Corpo->removeEventFilter(this);
    CampoPreco->removeEventFilter(this);
    Lista->AoMudarMarcas = nullptr;
    Lista->OnClick = nullptr;
    BotaoMarcarTodos->AoClicar = nullptr;
    for (TBotaoHover* b : BotoesPercentual)
        b->AoClicar = nullptr;
    for (TBotaoHover* b : {BotaoPromocao, BotaoTirarPromocao, BotaoRetirar})
        b->AoClicar = nullptr;
}

// Layout comes before loading so the list has its box. Carregar calls Arrumar again once the rows
// exist.
void TPainelVencimento::Abrir() {
    TFolhaGaveta::Abrir();
    Arrumar();
    Carregar();
}

// A body shorter than 420 keeps the previous positions. For h = 600: the list box runs from y 60
// with height 298, the promotion title sits at 368, the percentage buttons at 392, the price field
// at 390, the promotion buttons at 436, "Retirar" at 486, status at 536 and the footer at 560.
void TPainelVencimento::Arrumar() {
    const int h = Gaveta()->Corpo->height();
    if (h < 420) return;
    // The box ends under its last row; the room under it stays the drawer's.
    DisporListaEmCaixa(CaixaLista, Lista, 16, 60, 408, h - 302);
    TituloPromocao->setGeometry(16, h - 232, 408, 20);
    for (int i = 0; i < 4; ++i)
        BotoesPercentual[static_cast<size_t>(i)]->setGeometry(16 + 70 * i, h - 208, 62, 34);
    // The field is positioned, and also enabled in AtualizarBotoes, through its parent widget
    // rather than the field itself.
    CampoPreco->parentWidget()->move(312, h - 210);
    BotaoPromocao->setGeometry(16, h - 164, 200, 40);
    BotaoTirarPromocao->setGeometry(224, h - 164, 200, 40);
    BotaoRetirar->setGeometry(16, h - 114, 408, 44);
    Status->setGeometry(16, h - 64, 408, 20);
    Rodape->setGeometry(16, h - 40, 408, 36);
}

// The result is 0 both for an index outside FProdutos and when CalcularDiasParaVencer fails. Such
// a row then reads "vence hoje" and counts as not expired.
int TPainelVencimento::DiasDaLinha(int linha) const {
    int dias = 0;
    if (linha < 0 || linha >= static_cast<int>(FProdutos.size()) ||
        !CalcularDiasParaVencer(FProdutos[static_cast<size_t>(linha)], dias))
        return 0;
    return dias;
}

// The window is 7 days. If listing fails, the list is emptied and both counts become 0, so the
// summary says nothing is expiring.
void TPainelVencimento::Carregar() {
    using namespace uvencimentopainel;
    int aVencer = 0, vencidos = 0;
    if (!ListarProdutosAVencer(7, FProdutos, aVencer, vencidos)) {
        FProdutos.clear();
        aVencer = vencidos = 0;
    }
    Lista->Items.BeginUpdate();
    Lista->Items.Clear();
    for (size_t i = 0; i < FProdutos.size(); ++i) {
        const TProd& p = FProdutos[i];
        const int d = DiasDaLinha(static_cast<int>(i));
        TListItem* item = Lista->Items.Add();
        item->Caption = QString();
        QString preco;
        // A positive preco_original marks a product on promotion. The subtitle then reads
        // "promoção <current> (era <former>)". Otherwise it shows just the current price, with
        // "/kg" added for products sold by weight.
        if (p.preco_original > 0)
            preco = QStringLiteral("promoção ") + ParaQString(FormatarReais(p.preco)) +
                    QStringLiteral(" (era ") + ParaQString(FormatarReais(p.preco_original)) +
                    QStringLiteral(")");
        else
            preco = ParaQString(FormatarReais(p.preco));
        if (p.vendido_por_peso) preco += QStringLiteral("/kg");
        item->Subtitulo = QStringLiteral("Validade ") +
                          ParaQString(FormatarDataValidade(p.validade)) + QStringLiteral("  ·  ") +
                          preco;
        item->SubItems << ParaQString(p.nome) << FraseVencimento(d);
        // Only the date-phrase column takes CorTexto: red when expired, orange from 0 to 2 days,
        // brown beyond that.
        item->ColunaCor = 2;
        item->CorTexto = d < 0    ? CorRGB(paleta::Vermelho)
                         : d <= 2 ? QColor(180, 106, 12)
                                  : QColor(138, 109, 59);
    }
    Lista->Items.EndUpdate();
    // A reload always drops every tick, so the counts in AtualizarBotoes restart at zero.
    Lista->DesmarcarTodos();
    if (!FProdutos.empty()) {
        Resumo->setText(
            QStringLiteral("%1 vencido(s)  ·  %2 perto de vencer").arg(vencidos).arg(aVencer));
    } else {
        Resumo->setText(QStringLiteral("Nenhum produto vencido nem perto de vencer."));
    }
    // The summary turns red as soon as one product is expired.
    DefinirCorTexto(Resumo, vencidos == 0 ? QColor(138, 90, 18) : CorRGB(paleta::Vermelho));
    AtualizarBotoes();
    Arrumar();  // the list's box follows its rows
}

// Three counts drive the buttons: t is ticked rows, v is ticked rows not expired, and p is those v
// rows already on promotion. Example: one expired and two valid rows ticked, one of them on
// promotion, gives t=3, v=2, p=1. That shows "Retirar da prateleira (3)" and "Colocar na promoção
// (2)", enables "Tirar", and clears and disables the price field.
void TPainelVencimento::AtualizarBotoes() {
    using namespace uvencimentopainel;
    int t = 0, v = 0, p = 0;
    // Only indices present in both the list and FProdutos are counted.
    const int n = std::min(Lista->Items.Count(), static_cast<int>(FProdutos.size()));
    for (int i = 0; i < n; ++i) {
        if (!Lista->EstaMarcado(i)) continue;
        ++t;
        if (DiasDaLinha(i) < 0) continue;
        ++v;
        if (FProdutos[static_cast<size_t>(i)].preco_original > 0) ++p;
    }
    BotaoRetirar->DefinirLegenda(t >= 1 ? QStringLiteral("Retirar da prateleira (%1)").arg(t)
                                        : QStringLiteral("Retirar da prateleira"));
    BotaoRetirar->setEnabled(t >= 1);
    BotaoPromocao->DefinirLegenda(v >= 1 ? QStringLiteral("Colocar na promoção (%1)").arg(v)
                                         : QStringLiteral("Colocar na promoção"));
    BotaoPromocao->setEnabled(v >= 1);
    BotaoTirarPromocao->setEnabled(p >= 1);
    // A typed price applies only when exactly one valid row is ticked. Otherwise the field is
    // emptied so ColocarNaPromocao falls back to the percentage.
    CampoPreco->setEnabled(v == 1);
    CampoPreco->parentWidget()->setEnabled(v == 1);
    if (v != 1) CampoPreco->clear();
    for (int i = 0; i < 4; ++i) {
        TBotaoHover* b = BotoesPercentual[static_cast<size_t>(i)];
        // The chosen percentage button is drawn filled blue with white text, and the others in the
        // light style.
        const bool escolhido = kPercentuais[i] == FPercentual;
        b->DefinirCor(escolhido ? CorRGB(paleta::Azul) : CorRGB(paleta::AzulSelecao));
        b->DefinirCorFonte(escolhido ? QColor(Qt::white) : CorRGB(paleta::Azul));
        b->update();
    }
    // With no rows, the toggle keeps whatever caption it had.
    if (n > 0)
        BotaoMarcarTodos->DefinirLegenda(t == n ? QStringLiteral("Desmarcar")
                                                : QStringLiteral("Marcar todos"));
}

void TPainelVencimento::MarcarTodos() {
    const int n = Lista->Items.Count();
    // An empty list leaves ticks and status untouched.
    if (n < 1) return;
    if (Lista->ContarMarcados() == n)
        Lista->DesmarcarTodos();
    else
        Lista->MarcarTodos();
    MostrarStatus(QString(), false);
    AtualizarBotoes();
}

void TPainelVencimento::EscolherPercentual(int percentual) {
    FPercentual = percentual;
    // Clearing the field makes the percentage apply, since ColocarNaPromocao prefers a non-empty
    // enabled field.
    CampoPreco->clear();
    AtualizarBotoes();
}

void TPainelVencimento::MostrarStatus(const QString& texto, bool erro) {
    // Tests and callers can read this through StatusErro().
    FStatusErro = erro;
    Status->setText(texto);
    DefinirCorTexto(Status, erro ? CorRGB(paleta::Vermelho) : QColor(26, 122, 69));
}

// A negative preco_original means the former price is still unknown, and CompletarPrecoOriginal
// fills it in, possibly changing preco too. Example: preco 8 with original 10 returns 10; an
// original of 0 returns preco.
double TPainelVencimento::ObterPrecoNormal(TProd& produto) {
    if (produto.preco_original < 0) CompletarPrecoOriginal(produto);
    return produto.preco_original > 0 ? produto.preco_original : produto.preco;
}

bool TPainelVencimento::Salvar(TProd& novo, const TProd& anterior, std::string& erro) {
    erro.clear();
    const TSalvamentoProduto salvamento = SalvarProduto(novo, false, anterior, erro);
    // A failed save already carries its message in erro.
    if (!salvamento) return false;
    // Kept only in memory (the queue file refused it): said as the editor says it.
    if (salvamento.NaFila && !salvamento.ErroFila.empty()) {
        erro = salvamento.ErroFila;
        return false;
    }
    return true;
}

void TPainelVencimento::ColocarNaPromocao() {
    double precoFixo = 0;
    // The typed price is used only when the field is enabled, which means exactly one valid tick,
    // and not blank. An unreadable or non-positive value stops before anything is saved.
    const bool fixo = CampoPreco->isEnabled() && !CampoPreco->text().trimmed().isEmpty();
    if (fixo &&
        (!LerNumero(CampoPreco->text().trimmed().toStdString(), precoFixo) || !(precoFixo > 0))) {
        MostrarStatus(QStringLiteral("Preço da promoção inválido."), true);
        return;
    }
    int sucessos = 0, falhas = 0;
    QString ultimaFalha;
    {
        TCursorEspera ampulheta;
        for (int i = 0; i < static_cast<int>(FProdutos.size()); ++i) {
            // Expired rows are never put on promotion, even when ticked.
            if (!Lista->EstaMarcado(i) || DiasDaLinha(i) < 0) continue;
            TProd anterior = FProdutos[static_cast<size_t>(i)];
            TProd novo = anterior;
            // ObterPrecoNormal may change both prices on the copy. Copying them into anterior
            // makes the save compare against the completed values rather than the stale row.
            const double normal = ObterPrecoNormal(novo);
            anterior.preco = novo.preco;
            anterior.preco_original = novo.preco_original;
            // Example: normal 10.00 at 20% gives Arredondar(80 * 10.00) / 100 = 8.00.
            const double promocao =
                fixo ? precoFixo : Arredondar((100 - FPercentual) * normal) / 100.0;
            // A promotion must be above zero and below the normal price. A typed 12 on a normal 10
            // is refused and counted as a failure.
            if (!(promocao > 0) || !(promocao < normal)) {
                ++falhas;
                ultimaFalha = ParaQString(novo.nome) +
                              QStringLiteral(": a promoção tem que ser menor que ") +
                              ParaQString(FormatarReais(normal));
                continue;
            }
            novo.preco_original = normal;
            novo.preco = promocao;
            std::string erro;
            if (Salvar(novo, anterior, erro)) {
                ++sucessos;
            } else {
                ++falhas;
                ultimaFalha = ParaQString(erro);
            }
        }
    }
    // The reload after the loop clears the ticks. AoMudar always fires, and AoMudarProdutos fires
    // only when at least one save worked.
    Carregar();
    if (AoMudar) AoMudar();
    if (sucessos > 0 && AoMudarProdutos) AoMudarProdutos();
    // Failures win over successes, and only the last failure's text is shown. Nothing valid ticked
    // gives the hint message.
    if (falhas > 0)
        MostrarStatus(ultimaFalha, true);
    else if (sucessos > 0)
        MostrarStatus(
            QStringLiteral("%1 na promoção. O preço muda nos caixas e na balança.").arg(sucessos),
            false);
    else
        MostrarStatus(QStringLiteral("Marque um produto que ainda não venceu."), true);
}

// Only ticked rows already on promotion are touched, expired or not. The former price goes back
// into preco and preco_original becomes 0.
void TPainelVencimento::TirarDaPromocao() {
    int sucessos = 0, falhas = 0;
    QString ultimaFalha;
    {
        TCursorEspera ampulheta;
        for (int i = 0; i < static_cast<int>(FProdutos.size()); ++i) {
            const TProd& anterior = FProdutos[static_cast<size_t>(i)];
            if (!Lista->EstaMarcado(i) || !(anterior.preco_original > 0)) continue;
            TProd novo = anterior;
            novo.preco = anterior.preco_original;
            novo.preco_original = 0;
            std::string erro;
            if (Salvar(novo, anterior, erro)) {
                ++sucessos;
            } else {
                ++falhas;
                ultimaFalha = ParaQString(erro);
            }
        }
    }
    Carregar();
    if (AoMudar) AoMudar();
    if (sucessos > 0 && AoMudarProdutos) AoMudarProdutos();
    if (falhas == 0)
        MostrarStatus(QStringLiteral("%1 voltou ao preço normal.").arg(sucessos), false);
    else
        MostrarStatus(ultimaFalha, true);
}

// Nothing is saved unless at least one row is ticked.
void TPainelVencimento::RetirarDaPrateleira() {
    if (Lista->ContarMarcados() < 1) {
        MostrarStatus(QStringLiteral("Marque na caixinha o que saiu da prateleira."), true);
        return;
    }
    int sucessos = 0, falhas = 0;
    QString ultimaFalha;
    {
        TCursorEspera ampulheta;
        for (int i = 0; i < static_cast<int>(FProdutos.size()); ++i) {
            if (!Lista->EstaMarcado(i)) continue;
            TProd anterior = FProdutos[static_cast<size_t>(i)];
            TProd novo = anterior;
            // Clearing the date takes the product out of the expiry list. A running promotion is
            // also ended below, restoring its normal price.
            novo.validade.clear();
            // Called for its effect of completing preco_original; the returned price is not needed
            // here.
            ObterPrecoNormal(novo);
            anterior.preco = novo.preco;
            anterior.preco_original = novo.preco_original;
            if (novo.preco_original > 0) {
                novo.preco = novo.preco_original;
                novo.preco_original = 0;
            }
            std::string erro;
            if (Salvar(novo, anterior, erro)) {
                ++sucessos;
            } else {
                ++falhas;
                ultimaFalha = ParaQString(erro);
            }
        }
    }
    Carregar();
    if (AoMudar) AoMudar();
    if (sucessos > 0 && AoMudarProdutos) AoMudarProdutos();
    if (falhas == 0)
        MostrarStatus(QStringLiteral("%1 retirado(s) da prateleira.").arg(sucessos), false);
    else
        MostrarStatus(QStringLiteral("Não consegui retirar %1: ").arg(falhas) + ultimaFalha, true);
}

bool TPainelVencimento::eventFilter(QObject* objeto, QEvent* evento) {
    // The resize still passes on after relaying out.
    if (objeto == Gaveta()->Corpo && evento->type() == QEvent::Resize) Arrumar();
    // A key with text is swallowed when Ctrl is not held and TeclaNumeroAceita refuses its first
    // character. Keys without text, such as arrows, and Ctrl shortcuts pass through.
    if (objeto == CampoPreco && evento->type() == QEvent::KeyPress) {
        const QString texto = static_cast<QKeyEvent*>(evento)->text();
        if (!texto.isEmpty() &&
            !(static_cast<QKeyEvent*>(evento)->modifiers() & Qt::ControlModifier) &&
            !TeclaNumeroAceita(texto.at(0).unicode()))
            return true;
    }
    return QObject::eventFilter(objeto, evento);
}

}  // namespace ov
