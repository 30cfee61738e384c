/*
 * Builds and runs the timeline panel that covers its parent's form. The constructor lays out
 * fixed-position labels, a summary card and a two-column list. AbrirCliente or AbrirFuncionario
 * set the mode, the id and the header texts, then call Abrir, which covers the parent, takes the
 * focus, resizes, fills the card through MostrarResumo and loads the first page. Carregar asks the
 * history client for the page after FCursor, appends it to FEventos and adds rows only for the new
 * events. Scrolling near the end loads the next page while the cursor is not empty.
 */
#include "sales/ulinhacli.h"

#include "core/uclientes.h"
#include "core/utexto.h"
#include "sales/ufuncionarios.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace ov {

namespace ulinhacli {

// The legend under the list is swapped with the mode: this one for customers, kNotaCarteira for
// staff wallets.
constexpr const char* kNotaCliente =
    "Compras do caixa, do site e do celular. Cinza = cancelada; verde = pagamento do fiado.";
constexpr const char* kNotaCarteira =
    "Compras lançadas na carteira dele. Vermelho = em aberto; verde = já pago; cinza = cancelada.";

// Only whole-day parts are compared. With hoje 45000.7 and quando 44999.2, trunc gives 44999 =
// 45000 − 1, so the result is "Ontem"; two days back, the date is shown.
std::string DiaDe(TDateTime quando, TDateTime hoje) {
    const double dia = std::trunc(quando);
    if (dia == std::trunc(hoje)) return "Hoje";
    if (dia == std::trunc(hoje) - 1) return "Ontem";
    return FormatarDataHora(quando, "dd/mm/yyyy");
}

// The value column at its widest (a value of six figures with its sign).
constexpr int kLarguraValor = 110;

QLabel* CriarTexto(QWidget* pai, int x, int y, int l, int a, int pixels, bool negrito,
                   unsigned cor) {
    return CriarTextoLivre(pai, QRect(x, y, l, a), pixels, negrito, CorRGB(cor), false);
}

}  // namespace ulinhacli

using namespace ulinhacli;

// The panel stays hidden until Abrir. Positions assume a width of 392 plus margins of 24, and
// Reajustar widens them on larger parents.
TPainelLinhaCli::TPainelLinhaCli(QWidget* dono) : TPainel(dono) {
    DefinirCor(CorRGB(paleta::FundoAzul));
    hide();
    FBotaoVoltar = CriarBotao(this, 24, 14, 110, 34, QStringLiteral("‹  Voltar"),
                              CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { Fechar(); });
    FBotaoVoltar->setFont(FonteKit(14));
    FNome = CriarTexto(this, 24, 60, 392, 24, 17, true, 0x000000);
    FDocumento = CriarTexto(this, 24, 86, 392, 18, 13, false, paleta::TextoLegenda);
    FCartao = new TPainel(this);
    FCartao->setGeometry(24, 116, 392, 86);
    FCartao->DefinirCor(CorRGB(paleta::AzulPalido));
    FCartaoLegenda = CriarTexto(FCartao, 16, 10, 360, 18, 13, true, paleta::TextoLegenda);
    FCartaoValor = CriarTexto(FCartao, 16, 28, 360, 30, 24, true, 0x000000);
    FCartaoLinha2 = CriarTexto(FCartao, 16, 60, 360, 18, 12, false, paleta::TextoLegenda);

    FLista = new TListView(this);
    FLista->setGeometry(24, 212, 392, 280);
    FLista->Moldura = true;
    FLista->setFont(FonteKit(14));
    // A header height of zero leaves the list with no header; rows of 56 fit the caption above the
    // item subtitle.
    FLista->AlturaCabecalho = 0;
    FLista->AlturaLinha = 56;
    // The caption says when, how and by whom, and reads whole: where the column is too
    // narrow for it (a payment's form "Pix (cobrança do sistema)" in a drawer of the reference
    // width) it goes on under itself, in a taller row. The purchase's items are free text:
    // their column takes the spare width and shortens them when they run long; the value is
    // never shortened, and is no wider than the widest value listed needs
    // (AjustarColunasLista).
    FLista->TituloQuebrado = true;
    FLista->Columns.Adicionar({{"Compra", 282, TAlinhamento::Esquerda, 1, 0, 160},
                               {"Valor", kLarguraValor, TAlinhamento::Direita}});
    // Scrolling is the only trigger for loading further pages.
    FLista->AoRolar = [this](TCustomListView*) { AoRolarLista(); };

    // The message sits over the top of the list area and is shown only while it has text.
    FMensagem = CriarTexto(this, 24, 300, 392, 40, 13, true, paleta::TextoLegenda);
    FMensagem->setWordWrap(true);
    FMensagem->setAlignment(Qt::AlignCenter);
    FMensagem->hide();
    FNota = CriarTexto(this, 24, 444, 392, 36, 12, false, 0x777777);
    FNota->setWordWrap(true);
    FNota->setAlignment(Qt::AlignCenter);
    FNota->setText(QString::fromUtf8(kNotaCliente));
}

void TPainelLinhaCli::AbrirCliente(const TCli& cliente) {
    // The mode is set first, because MostrarResumo and Carregar, reached through Abrir, branch on
    // it.
    FCarteira = false;
    FCartaoLegenda->setText(QStringLiteral("COMPRAS"));
    FNota->setText(QString::fromUtf8(kNotaCliente));
    FId = cliente.id;
    std::string nome = cliente.nome;
    if (!cliente.nome_fantasia.empty()) nome += " (" + cliente.nome_fantasia + ")";
    FNome->setText(ParaQString(nome));
    // The document and the phone as the list beside shows them.
    const std::string cpfCnpj = SoDocumento(cliente.cpf_cnpj);
    const std::string telefone = SoDigitos(cliente.contato);
    std::string documento = cpfCnpj.empty() ? std::string("Sem CPF/CNPJ cadastrado")
                                            : "CPF/CNPJ " + FormatarCpfCnpj(cpfCnpj);
    if (!telefone.empty()) documento += " · " + FormatarTelefone(telefone);
    FDocumento->setText(ParaQString(documento));
    // The card shows "…" until MostrarResumo, called from Abrir, replaces it.
    FCartaoValor->setText(QStringLiteral("…"));
    FCartaoLinha2->clear();
    Abrir();
}

void TPainelLinhaCli::AbrirFuncionario(const TFunc& funcionario) {
    FCarteira = true;
    FId = funcionario.id;
    // The used amount and the limit come from the staff record as it was at opening; MostrarResumo
    // shows these values and does not reload them.
    FCarteiraUsado = funcionario.carteira_usado;
    FLimiteCarteira = funcionario.limite_carteira;
    std::string nome = funcionario.nome;
    if (!funcionario.funcao.empty()) nome += " (" + funcionario.funcao + ")";
    FNome->setText(ParaQString(nome));
    FDocumento->setText(QStringLiteral("Compras na carteira (fiado do funcionário)"));
    FCartaoLegenda->setText(QStringLiteral("DEVENDO NA CARTEIRA"));
    FNota->setText(QString::fromUtf8(kNotaCarteira));
    FCartaoValor->setText(QStringLiteral("…"));
    FCartaoLinha2->clear();
    Abrir();
}

void TPainelLinhaCli::Fechar() {
    // Whether the focus is inside the panel must be read before hide(), because hiding moves the
    // focus elsewhere.
    QWidget* foco = QApplication::focusWidget();
    const bool comFoco = foco && isAncestorOf(foco);
    hide();
    if (AoMudar) AoMudar(false);
    // Hiding the focused "Voltar" lets Qt hand the focus to the next control of the window (the
    // page's search): it goes back to what opened the timeline, in the drawer.
    QPointer<QWidget> abridor = FAbridor;
    // The field is cleared so the next open records its own opener. The local QPointer becomes
    // null if that control was destroyed in the meantime.
    FAbridor = nullptr;
    // The focus is moved back only when it was inside the panel, so closing does not pull the
    // focus from a control the user is working in elsewhere.
    if (comFoco && abridor && abridor->isVisible() && abridor->isEnabled())
        abridor->setFocus(Qt::OtherFocusReason);
}

void TPainelLinhaCli::Abrir() {
    // The panel covers the whole parent.
    if (parentWidget()) setGeometry(0, 0, parentWidget()->width(), parentWidget()->height());
    // The focus on the form the timeline now covers (Space on "Linha do tempo") stays in the
    // drawer, on "Voltar", instead of leaving for the page behind it.
    QWidget* foco = QApplication::focusWidget();
    // Only a focus on another child of the parent counts. A focus already inside the panel records
    // nothing, and then a value set by DefinirAbridor stays.
    const bool focoCoberto = foco && !isAncestorOf(foco) && parentWidget() &&
                             parentWidget()->isAncestorOf(foco);
    if (focoCoberto) FAbridor = foco;
    show();
    raise();
    if (AoMudar) AoMudar(true);
    if (focoCoberto) FBotaoVoltar->setFocus(Qt::OtherFocusReason);
    // The layout is fixed before the rounded corners and the load, because the radii and the
    // column fit depend on the final sizes.
    Reajustar();
    AplicarRaio(FBotaoVoltar, FBotaoVoltar->height() / 2);
    AplicarRaio(FCartao, 14);
    AplicarRaioTopo(FLista, 14);
    MostrarResumo();
    Carregar(false);
}

void TPainelLinhaCli::resizeEvent(QResizeEvent* evento) {
    TPainel::resizeEvent(evento);
    Reajustar();
}

void TPainelLinhaCli::Reajustar() {
    // Below 300 pixels the layout is left alone; at 300 the list would already get only 300 − 266
    // = 34 pixels.
    if (height() < 300) return;
    // The drawer grows on a wide window: the lines take its width.
    const int largura = std::max(392, width() - 48);
    for (QWidget* w : {static_cast<QWidget*>(FNome), static_cast<QWidget*>(FDocumento),
                       static_cast<QWidget*>(FCartao), static_cast<QWidget*>(FMensagem)})
        w->resize(largura, w->height());
    for (QWidget* w : {FCartaoLegenda, FCartaoValor, FCartaoLinha2})
        w->resize(largura - 32, w->height());
    // The note is pinned 48 pixels from the bottom. The list ends at 212 + (height − 266) = height
    // − 54, 6 pixels above it.
    FNota->setGeometry(24, height() - 48, largura, 36);
    FLista->setGeometry(24, 212, largura, height() - 266);
    AjustarColunasLista();
    FMensagem->move(24, 252);
    AplicarRaio(FBotaoVoltar, FBotaoVoltar->height() / 2);
}

void TPainelLinhaCli::AjustarColunasLista() {
    // The value column's minimum is the widest listed value, capped at 110: a widest value of 70
    // pixels gives 70, and a wider one stops at 110.
    FLista->Columns[1]->Regra.Minima = std::min(ulinhacli::kLarguraValor, FLista->LarguraTextos(1));
    FLista->AjustarColunas(FLista->LarguraConteudo());
}

void TPainelLinhaCli::MostrarResumo() {
    TResumoLinha resumo;
    std::string mensagem;
    if (!FCarteira) {
        // The colour is reset to black because the wallet branch colours this label red or green.
        DefinirCorTexto(FCartaoValor, Qt::black);
        // On failure the card shows a dash with the client's message, and the second line is used
        // for it.
        if (!ResumirComprasCliente(FId, resumo, mensagem)) {
            FCartaoValor->setText(QStringLiteral("—"));
            FCartaoLinha2->setText(ParaQString(mensagem));
            return;
        }
        if (resumo.compras == 0) {
            FCartaoValor->setText(QStringLiteral("Nenhuma compra"));
            FCartaoLinha2->clear();
            return;
        }
        // For example, 3 sales gives "3 compras · R$ " followed by the formatted sum; exactly 1
        // takes the singular.
        FCartaoValor->setText(ParaQString(std::to_string(resumo.compras) +
                                          (resumo.compras == 1 ? " compra" : " compras") +
                                          " · R$ " + FormatarMoeda(resumo.soma)));
        std::string linha = "Última: " + FormatarDataHora(resumo.ultima, "dd/mm/yyyy") +
                            "  ·  Primeira: " + FormatarDataHora(resumo.primeira, "dd/mm/yyyy");
        if (resumo.canceladas > 0)
            linha += "  ·  " + std::to_string(resumo.canceladas) +
                     (resumo.canceladas == 1 ? " cancelada" : " canceladas");
        FCartaoLinha2->setText(ParaQString(linha));
        return;
    }
    // The amount owed is the stored FCarteiraUsado. The summary call below only feeds the second
    // line.
    FCartaoValor->setText(ParaQString("R$ " + FormatarMoeda(FCarteiraUsado)));
    DefinirCorTexto(FCartaoValor,
                    FCarteiraUsado <= 0.004 ? CorRGB(paleta::Verde) : CorRGB(paleta::Vermelho));
    std::string linha;
    // The limit is listed only when it is positive.
    if (FLimiteCarteira > 0) linha = "Limite R$ " + FormatarMoeda(FLimiteCarteira) + "  ·  ";
    if (!ResumirCarteiraFuncionario(FId, resumo, mensagem))
        linha += mensagem;
    else if (resumo.compras == 0)
        linha += "Nenhuma compra na carteira";
    else
        linha += std::to_string(resumo.compras) + (resumo.compras == 1 ? " compra" : " compras") +
                 "  ·  última " + FormatarDataHora(resumo.ultima, "dd/mm/yyyy");
    FCartaoLinha2->setText(ParaQString(linha));
}

void TPainelLinhaCli::MostrarMensagem(const QString& texto, bool erro) {
    FMensagem->setText(texto);
    DefinirCorTexto(FMensagem, erro ? CorRGB(paleta::Vermelho) : CorRGB(paleta::TextoLegenda));
    FMensagem->setVisible(!texto.isEmpty());
    FMensagem->raise();
    // Painting at once lets "Carregando o histórico…" appear before Carregar blocks on its
    // request.
    if (isVisible()) FMensagem->repaint();
}

void TPainelLinhaCli::Carregar(bool proximaPagina) {
    // Re-entrant calls are ignored. TFimCarga clears the flag on every return, including the error
    // path.
    if (FCarregando) return;
    FCarregando = true;
    TCursorEspera espera;
    struct TFimCarga {
        bool& flag;
        ~TFimCarga() { flag = false; }
    } fim{FCarregando};

    // The first page resets the rows, the events and the cursor; a next page keeps them and
    // appends.
    if (!proximaPagina) {
        FLista->Items.Clear();
        FEventos.clear();
        FCursor.clear();
        MostrarMensagem(QStringLiteral("Carregando o histórico…"), false);
    }
    TEventosCli novos;
    std::string proximo;
    std::string mensagem;
    const bool ok = FCarteira ? CarregarCarteiraFuncionario(FId, FCursor, novos, proximo, mensagem)
                              : CarregarEventosCliente(FId, FCursor, novos, proximo, mensagem);
    if (!ok) {
        MostrarMensagem(ParaQString(mensagem), true);
        return;
    }
    // desde marks where the new events begin, so only those become rows and earlier rows are not
    // duplicated.
    const size_t desde = FEventos.size();
    FEventos.insert(FEventos.end(), std::make_move_iterator(novos.begin()),
                    std::make_move_iterator(novos.end()));
    // An empty proximo ends paging, because AoRolarLista then never loads again.
    FCursor = proximo;
    FLista->Items.BeginUpdate();
    MostrarEventos(desde);
    FLista->Items.EndUpdate();
    AjustarColunasLista();
    FLista->update();
    // The empty-history message depends on all events loaded so far, not on this page alone.
    if (FEventos.empty())
        MostrarMensagem(FCarteira ? QStringLiteral("Nenhuma compra na carteira deste funcionário.")
                                  : QStringLiteral("Este cliente ainda não tem compra registrada."),
                        false);
    else
        MostrarMensagem(QString(), false);
}

void TPainelLinhaCli::MostrarEventos(size_t desde) {
    // The server's date is read once per batch, and every row's "Hoje" or "Ontem" is judged
    // against it.
    const TDateTime hoje = ObterHojeServidor();
    for (size_t i = desde; i < FEventos.size(); ++i) {
        const TEventoCli& ev = FEventos[i];
        std::string legenda = DiaDe(ev.quando, hoje) + " · " +
                              FormatarDataHora(ev.quando, "hh:nn") + " · " + ev.rotulo;
        std::string valor = "R$ " + FormatarMoeda(ev.valor);
        QColor cor = Qt::black;
        // The type picks the colour. Payments also get a "+" sign, and cancelled sales get a
        // suffix on the caption.
        if (ev.tipo == "carteira_aberta") {
            cor = CorRGB(paleta::Vermelho);
        } else if (ev.tipo == "carteira_paga") {
            cor = CorRGB(paleta::Verde);
        } else if (ev.tipo == "pagamento") {
            valor = "+ " + valor;
            cor = CorRGB(paleta::Verde);
        } else if (ev.tipo == "cancelada") {
            cor = CorRGB(paleta::TextoInativo);
            legenda += " · cancelada";
        }
        TListItem* item = FLista->Items.Add();
        item->Caption = ParaQString(legenda);
        item->Subtitulo = ParaQString(ev.detalhe);
        item->SubItems << ParaQString(valor);
        item->ColunaCor = 1;
        item->CorTexto = cor;
    }
}

void TPainelLinhaCli::AoRolarLista() {
    // A next page is loaded only while a cursor remains, no load is running, and EstaPertoDoFim(6)
    // holds.
    if (!FCursor.empty() && !FCarregando && FLista->EstaPertoDoFim(6)) Carregar(true);
}

}  // namespace ov
