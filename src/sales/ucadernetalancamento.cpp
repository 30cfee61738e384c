/*
 * Runs the settlement and entry dialog. Abrir accepts mode 1 or 2, fills the shared labels and
 * fields through PrepararBaixa or PrepararEntrada, takes the focus with TFocoDaVista and shows the
 * dialog. Confirmar reads the amount and passes it to ConfirmarEntrada or ConfirmarBaixa. Each of
 * these calls the server under a wait cursor, then either hands a notice to AoLancar or leaves the
 * error on the dialog. The description field and the payment combo share one spot, and each mode
 * shows one of them. Modo 0 means closed, and Confirmar does nothing then.
 */
#include "sales/ucadernetalancamento.h"

#include "core/utexto.h"
#include "sales/ucadernetacomum.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/umascara.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <vector>

namespace ov {

namespace ucadernetalancamento {

// Where the dialog starts in the body: below the person's card.
constexpr int kTopo = 176;
// The starting width only; Dispor resizes the dialog to the body's width once it opens.
constexpr int kLargura = 460;

// A settlement or an entry whose request went out without an answer may have been recorded
// all the same: the error says so, so that nobody sends it twice unnoticed. Nothing went out
// when working offline, without an address, or when no connection was made.
QString TextoFalhaEnvio(const std::string& erro, int status) {
    QString texto = ParaQString(erro);
    // A non-zero status means an answer came back, so the error is shown as it is. An empty error
    // is also returned unchanged.
    if (status != 0 || erro.empty()) return texto;
    // rfind(prefix, 0) == 0 tests whether the error starts with the prefix. Any error starting
    // with one of these, with status 0, gets no warning. Any other error with status 0 gets the
    // "Pode ter entrado" sentence appended.
    for (const char* semEnvio : {"Modo sem internet.", "EDemo:", "EInvalidAddress:",
                                 "EHostNotFound:", "EConnectionFailed:"})
        if (erro.rfind(semEnvio, 0) == 0) return texto;
    return texto + QStringLiteral(" Pode ter entrado: confira as compras antes de tentar de novo.");
}

}  // namespace ucadernetalancamento

TLancamentoCaderneta::TLancamentoCaderneta(QWidget* corpo) : TPainel(corpo) {
    DefinirCor(CorRGB(paleta::FundoAzul));
    // The height of 400 lasts only until Abrir calls Dispor with the body's size.
    setGeometry(0, ucadernetalancamento::kTopo, ucadernetalancamento::kLargura, 400);

    Titulo = CriarTextoLivre(this, 18, true, CorRGB(0x000000), false);
    Titulo->setGeometry(24, 0, 412, 28);
    Subtitulo = CriarTextoLivre(this, 13, false, CorRGB(paleta::Texto), false);
    Subtitulo->setWordWrap(true);
    Subtitulo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Subtitulo->setGeometry(24, 34, 412, 40);
    RotuloValor = CriarRotulo(this, 24, 86, 412, QString());
    CampoValor = CriarCampo(this, 24, 106, 412, true);
    // The amount field gets both the money mask and the key filter.
    new TMascarador(this, tmMoeda, CampoValor);
    caderneta::FiltrarTeclasValor(CampoValor);
    RotuloSegundo = CriarRotulo(this, 24, 162, 412, QString());
    // The description field and the combo have the same geometry. Each mode shows one and hides
    // the other. The field is shown and hidden through its parent widget.
    CampoDescricao = CriarCampo(this, 24, 182, 412, false);
    ComboForma = new TComboModerno(this);
    ComboForma->setGeometry(24, 182, 412, 38);
    DefinirRaio(ComboForma, 19);
    ComboForma->Items.Assign(
        {QStringLiteral("Dinheiro"), QStringLiteral("Pix"), QStringLiteral("Cartão de débito"),
         QStringLiteral("Cartão de crédito"), QStringLiteral("Transferência")});
    // The index is set only here. A payment form chosen in one settlement therefore stays chosen
    // for the next one.
    ComboForma->DefinirIndice(0);
    Erro = CriarTextoLivre(this, 13, true, CorRGB(paleta::Vermelho), false);
    Erro->setWordWrap(true);
    Erro->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Erro->setGeometry(24, 236, 412, 40);
    BotaoConfirmar = CriarBotao(this, 24, 290, 202, 44, QString(), CorRGB(paleta::Azul), Qt::white,
                                [this](TPainel*) { Confirmar(); });
    BotaoCancelar = CriarBotao(this, 234, 290, 202, 44, QStringLiteral("Cancelar"),
                               CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { Fechar(); });
    hide();
}

void TLancamentoCaderneta::Dispor(int largura, int altura) {
    setGeometry(0, ucadernetalancamento::kTopo, largura,
                std::max(0, altura - ucadernetalancamento::kTopo));
}

// The error line also carries progress texts, such as "Lançando…" in the plain text colour, so its
// colour is set on every call.
void TLancamentoCaderneta::MostrarErro(const QString& texto, unsigned cor) {
    DefinirCorTexto(Erro, CorRGB(cor));
    Erro->setText(texto);
}

// ---- opening ---------------------------------------------------------------------------------

bool TLancamentoCaderneta::Abrir(int modo, const TDevedor& pessoa) {
    // Any other mode is refused before anything is changed.
    if (modo != 1 && modo != 2) return false;
    Erro->clear();
    Pessoa = pessoa;
    if (modo == 1) {
        // A settlement with nothing open returns here. Pessoa has already been replaced, but Modo
        // keeps its old value and the dialog is not shown.
        if (!PrepararBaixa()) return false;
    } else {
        PrepararEntrada();
    }
    // Modo is set only after the preparation succeeded, so a refused opening cannot enable
    // Confirmar.
    Modo = modo;
    // The body may have been resized while the dialog was hidden.
    if (QWidget* corpo = parentWidget()) Dispor(corpo->width(), corpo->height());
    // Tomar runs before show, while the focus still sits on the control the dialog will cover. Its
    // result is not needed, because the caret goes to CampoValor in any case.
    FFoco.Tomar(this);
    show();
    raise();
    CampoValor->setFocus();
    return true;
}

bool TLancamentoCaderneta::PrepararBaixa() {
    const bool funcionario = Pessoa.tipo == "funcionario";
    double soma = 0;
    // Without a ComprasDaBaixa callback the list is empty, which is treated as nothing open.
    const TCompras cobertas = ComprasDaBaixa ? ComprasDaBaixa(soma) : TCompras();
    if (cobertas.empty()) {
        if (AoAvisar) AoAvisar(QStringLiteral("Nada em aberto para dar baixa."));
        return false;
    }
    Titulo->setText(QStringLiteral("Dar baixa"));
    Subtitulo->setText(QString::number(cobertas.size()) + QStringLiteral(" compra(s) · saldo R$ ") +
                       ParaQString(FormatarMoeda(soma)) + QStringLiteral(".") +
                       (funcionario
                            ? QStringLiteral(" O vale é quitado por inteiro.")
                            : QStringLiteral(" Pode receber só uma parte: entra da compra mais "
                                             "antiga para a mais nova.")));
    RotuloValor->setText(QStringLiteral("Valor recebido (R$)"));
    // The field starts at the whole balance. For example, open balances of 30 and 20.5 give soma
    // 50.5, which shows formatted as money.
    CampoValor->setText(ParaQString(FormatarMoeda(soma)));
    // For staff the amount cannot be edited, because their vale is settled whole.
    CampoValor->setReadOnly(funcionario);
    RotuloSegundo->setText(QStringLiteral("Forma de pagamento"));
    RotuloSegundo->setVisible(!funcionario);
    ComboForma->setVisible(!funcionario);
    // A settlement has no description, so its box is hidden.
    CampoDescricao->parentWidget()->hide();
    BotaoConfirmar->DefinirLegenda(QStringLiteral("Confirmar baixa"));
    return true;
}

void TLancamentoCaderneta::PrepararEntrada() {
    const bool funcionario = Pessoa.tipo == "funcionario";
    const QString nome = ParaQString(Pessoa.nome);
    Titulo->setText(funcionario ? QStringLiteral("Lançar vale")
                                : QStringLiteral("Lançar débito no fiado"));
    Subtitulo->setText(nome + (funcionario ? QStringLiteral(": o valor entra na carteira dele.")
                                           : QStringLiteral(": o valor entra na caderneta dele.")));
    RotuloValor->setText(QStringLiteral("Valor (R$)"));
    CampoValor->setReadOnly(false);
    CampoValor->clear();
    RotuloSegundo->setText(funcionario
                               ? QStringLiteral("Descrição (obrigatória: ex. adiantamento, vale "
                                                "gasolina)")
                               : QStringLiteral("Descrição (opcional)"));
    RotuloSegundo->show();
    ComboForma->hide();
    CampoDescricao->clear();
    CampoDescricao->parentWidget()->show();
    BotaoConfirmar->DefinirLegenda(QStringLiteral("Lançar"));
}

void TLancamentoCaderneta::Fechar() {
    // Modo is reset first, so a Confirmar arriving after closing does nothing.
    Modo = 0;
    // The check happens before hide, because once hidden Qt would already have moved the focus
    // along its chain.
    const bool comFoco = TFocoDaVista::Soltar(this);
    hide();
    FFoco.Devolver(comFoco);
}

// ---- confirming ------------------------------------------------------------------------------

void TLancamentoCaderneta::Confirmar() {
    if (Modo == 0) return;
    double valor = 0;
    // Rejects an amount LerNumero cannot read, as well as zero, negative values and NaN: the
    // negated comparison is true for each of them.
    if (!LerNumero(ParaUtf8(CampoValor->text()), valor) || !(valor > 0)) {
        MostrarErro(QStringLiteral("Digite o valor, por exemplo 50,00."), paleta::Vermelho);
        return;
    }
    if (Modo == 2)
        ConfirmarEntrada(valor);
    else
        ConfirmarBaixa(valor);
}

void TLancamentoCaderneta::ConfirmarEntrada(double valor) {
    const bool funcionario = Pessoa.tipo == "funcionario";
    const std::string descricao = ParaUtf8(CampoDescricao->text().trimmed());
    // Only staff must describe an entry; a customer's description may be empty.
    if (funcionario && descricao.empty()) {
        MostrarErro(QStringLiteral("Descreva o vale (ex.: adiantamento, vale gasolina)."),
                    paleta::Vermelho);
        return;
    }
    MostrarErro(QStringLiteral("Lançando…"), paleta::Texto);
    // The progress text is painted now, because the call below runs before control returns to the
    // event loop.
    Erro->repaint();
    std::string erro;
    int status = 0;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = LancarNaCaderneta(Pessoa.tipo, Pessoa.id, valor, descricao, erro, &status);
    }
    // On success the dialog does not close itself; what follows is left to AoLancar.
    if (ok) {
        if (AoLancar)
            AoLancar(QStringLiteral("Lançado: R$ ") + ParaQString(FormatarMoeda(valor)) +
                     QStringLiteral(" para ") + ParaQString(Pessoa.nome) + QStringLiteral("."));
        return;
    }
    MostrarErro(
        QStringLiteral("Não lançou: ") + ucadernetalancamento::TextoFalhaEnvio(erro, status),
        paleta::Vermelho);
}

void TLancamentoCaderneta::ConfirmarBaixa(double valor) {
    double soma = 0;
    // The covered purchases are asked for again rather than kept from Abrir, so the ids and the
    // balance sent are those of this moment.
    const TCompras cobertas = ComprasDaBaixa ? ComprasDaBaixa(soma) : TCompras();
    if (cobertas.empty()) {
        MostrarErro(QStringLiteral("Nada em aberto para dar baixa."), paleta::Vermelho);
        return;
    }
    // For staff any typed amount is replaced by the whole balance.
    if (Pessoa.tipo == "funcionario") valor = soma;
    // kAberto allows for rounding. With soma 50.00, a typed 50.004 is accepted and 50.01 is
    // refused.
    if (valor > soma + caderneta::kAberto) {
        MostrarErro(QStringLiteral("O valor passa do saldo (R$ ") +
                        ParaQString(FormatarMoeda(soma)) + QStringLiteral(")."),
                    paleta::Vermelho);
        return;
    }
    MostrarErro(QStringLiteral("Registrando a baixa…"), paleta::Texto);
    Erro->repaint();
    std::vector<std::string> ids;
    // The ids are sent in the order ComprasDaBaixa returned them.
    for (const TCompra& c : cobertas)
        ids.push_back(c.id);
    // A staff settlement sends no payment form: the combo box is hidden for staff, and its
    // caption is what the server maps.
    const std::string forma = ParaUtf8(ComboForma->ObterTexto());
    double aplicado = 0;
    std::string erro;
    int status = 0;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = ReceberNaCaderneta(Pessoa.tipo, Pessoa.id, ids, valor, forma, "", aplicado, erro,
                                &status);
    }
    if (ok) {
        if (AoLancar)
            AoLancar(QStringLiteral("Baixa registrada: R$ ") +
                     ParaQString(FormatarMoeda(aplicado)) + QStringLiteral(" de ") +
                     ParaQString(Pessoa.nome) + QStringLiteral("."));
        return;
    }
    MostrarErro(
        QStringLiteral("Não deu baixa: ") + ucadernetalancamento::TextoFalhaEnvio(erro, status),
        paleta::Vermelho);
}

}  // namespace ov
