/*
 * The staff page: the list of the shared register page, with its columns, count and row colours,
 * plus a side form that either edits a member or creates one. ModoNovo switches the form between
 * its two layouts, which share the same screen area. MostrarFuncionario fills the form from a row
 * and NovoFuncionario clears it. Salvar reads the form through LerFormulario, calls
 * CriarFuncionario or SalvarFuncionario, then searches again. While code fills the fields, Ocupado
 * is raised, and Sujo is set back to false at the end. The demo scenes drive these same steps and
 * set the opener each panel gives focus back to.
 */
#include "sales/ufuncionariospg.h"

#include "core/uapi.h"
#include "core/utexto.h"
#include "sales/ulinhacli.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/umarcafoco.h"
#include "widgets/umarcar.h"
#include "widgets/umascara.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ov {

namespace ufuncionariospg {

// The combo's choices, in order. Index 0, "Caixa", is the default for a new member, and the first
// six are the roles that the note says get a login.
const char* const kFuncoes[] = {"Caixa",      "Vendedor", "Gerente",    "Garçom",
                                "Cozinha",    "Delivery", "Balconista", "Repositor",
                                "Estoquista", "Auxiliar", "Outro"};

QLabel* TextoFuncionario(QWidget* pai, int esquerda, int topo, int largura, int altura, int px,
                         bool negrito, unsigned cor) {
    return CriarTextoLivre(pai, QRect(esquerda, topo, largura, altura), px, negrito, CorRGB(cor),
                           false);
}

// Empty values show as an em dash on the card.
QString OuTraco(const std::string& texto) {
    return texto.empty() ? QStringLiteral("—") : ParaQString(texto);
}

// The settings of the list page: its title, the positions of its texts, its prompts and its
// columns.
TModeloCadastro ModeloFuncionarios() {
    TModeloCadastro m;
    m.Titulo = QStringLiteral("Funcionários");
    m.EsquerdaContagem = 225;
    m.TopoMensagem = 120;
    m.AlturaMensagem = 22;
    m.AlturaMensagemFormulario = 40;
    m.LegendaNovo = QStringLiteral("Novo funcionário");
    m.DicaBusca = QStringLiteral("Buscar por nome ou função");
    m.PerguntaDescartar =
        QStringLiteral("Você alterou este funcionário e não salvou. Descartar as alterações?");
    // Starting width, share of the spare width and least width.
    m.Colunas = {{"Nome", 200, 60, 170}, {"Função", 110, 25, 100}, {"WhatsApp", 130, 15, 120},
                 {"Situação", 90},       {"Carteira", 100},        {"Cadastro", 110}};
    return m;
}

}  // namespace ufuncionariospg

// Rounds to cents and writes a comma as the decimal mark. With casasMinimas under 2, trailing
// zeros are trimmed down to that many decimals: 12.5 with 0 gives "12,5", 10 with 0 gives "10",
// and 10 with 2 gives "10,00".
QString FormatarNumeroFuncionario(double valor, int casasMinimas) {
    const std::int64_t centavos = ArredondarCentavos(valor);
    // The sign is handled separately, so the division and the remainder always work on a
    // non-negative value: -0.05 becomes 5 cents, written "0,05", then "-0,05".
    const std::int64_t absoluto = centavos < 0 ? -centavos : centavos;
    QString texto = QString::number(absoluto / 100);
    QString decimais = QStringLiteral("%1").arg(absoluto % 100, 2, 10, QLatin1Char('0'));
    if (casasMinimas < 2) {
        while (decimais.size() > casasMinimas && decimais.endsWith(QLatin1Char('0')))
            decimais.chop(1);
    }
    if (!decimais.isEmpty()) texto += QLatin1Char(',') + decimais;
    return centavos < 0 ? QLatin1Char('-') + texto : texto;
}

TPaginaFuncionarios::TPaginaFuncionarios(QWidget* pai)
    : TPaginaCadastro(pai, ufuncionariospg::ModeloFuncionarios()) {
    // The whole form is built once, here, and then only shown, hidden and refilled.
    MontarFormulario();
}

TPaginaFuncionarios::~TPaginaFuncionarios() = default;

void TPaginaFuncionarios::MontarFormulario() {
    QWidget* corpo = Formulario;

    // The view-mode card holds four read-only lines about the member.
    Cartao = new TPainel(corpo);
    Cartao->setGeometry(24, 16, 392, 100);
    Cartao->DefinirCor(CorRGB(paleta::AzulPalido));
    DefinirRaio(Cartao, 14);
    // The four lines stand in the middle of the card, as much room above them as below.
    for (int i = 0; i < 4; ++i)
        LinhasCartao[i] = ufuncionariospg::TextoFuncionario(
            Cartao, 16, 6 + 22 * i, 360, 22, 14, i == 0, i == 0 ? 0x000000 : paleta::Texto);

    // The role and CPF controls share the card's area, starting at (24,16). ModoNovo shows only
    // one of the two groups at a time.
    RotuloFuncao = CriarRotulo(corpo, 24, 16, 188, QStringLiteral("Função"));
    ComboFuncao = new TComboModerno(corpo);
    ComboFuncao->setGeometry(24, 36, 188, 38);
    DefinirRaio(ComboFuncao, 19);
    for (const char* f : ufuncionariospg::kFuncoes)
        ComboFuncao->Items.Add(QString::fromUtf8(f));
    ComboFuncao->DefinirIndice(0);
    ComboFuncao->AoMudar = [this](TComboModerno*) { MarcarSujo(); };
    RotuloCpf = CriarRotulo(corpo, 228, 16, 188, QStringLiteral("CPF"));
    CampoCpf = CriarCampo(corpo, 228, 36, 188, false);
    new TMascarador(this, tmCpfCnpj, CampoCpf);
    Nota =
        ufuncionariospg::TextoFuncionario(corpo, 24, 82, 392, 48, 12, false, paleta::TextoLegenda);
    Nota->setWordWrap(true);
    Nota->setText(
        QStringLiteral("Caixa, Vendedor, Gerente, Garçom, Cozinha e Delivery já ganham "
                       "login: CPF (ou e-mail) e WhatsApp são obrigatórios, e a senha "
                       "vai pro WhatsApp dele."));

    // Each field gets its caption above it, with the field itself 20 px lower.
    auto campo = [&](int esquerda, int topo, int largura, const QString& legenda, bool direita) {
        CriarRotulo(corpo, esquerda, topo, largura, legenda);
        return CriarCampo(corpo, esquerda, topo + 20, largura, direita);
    };
    CampoNome = campo(24, 134, 392, QStringLiteral("Nome"), false);
    CampoWhatsApp = campo(24, 200, 188, QStringLiteral("WhatsApp"), false);
    new TMascarador(this, tmTelefone, CampoWhatsApp);
    CampoMeta = campo(228, 200, 188, QStringLiteral("Meta mensal (R$)"), true);
    CampoComissao = campo(24, 266, 188, QStringLiteral("Comissão (%)"), true);
    CampoDesconto = campo(228, 266, 188, QStringLiteral("Limite de desconto (%)"), true);
    CampoLimiteCarteira = campo(24, 332, 188, QStringLiteral("Limite da carteira (R$)"), true);
    // The goal and the two percentages take decimals. The wallet limit is wired separately,
    // through LigarCampoCentavos.
    for (QLineEdit* e : {CampoMeta, CampoComissao, CampoDesconto})
        LigarCampoDecimal(e);
    LigarCampoCentavos(CampoLimiteCarteira);
    RotuloEmAbertoTitulo =
        CriarRotulo(corpo, 228, 332, 188, QStringLiteral("Em aberto na carteira"));
    // A read-only value showing the used wallet, not an edit field.
    RotuloEmAberto = ufuncionariospg::TextoFuncionario(corpo, 228, 352, 188, 38, 18, true, 0);
    RotuloEmAberto->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    MarcaCancelamento = new TCheckBox(corpo);
    MarcaCancelamento->SetCaption(QStringLiteral("Pode liberar cancelamento (com a senha dele)"));
    MarcaCancelamento->setGeometry(24, 402, 392, 24);
    MarcaExterno = new TCheckBox(corpo);
    MarcaExterno->SetCaption(QStringLiteral("Vendedor externo (a venda nasce a receber)"));
    MarcaExterno->setGeometry(24, 430, 392, 24);
    for (TCheckBox* c : {MarcaCancelamento, MarcaExterno}) {
        c->setFont(FonteKit(14));
        // Ticking either box marks the form as changed.
        c->AoClicar = [this](TCheckBox*) { MarcarSujo(); };
    }
    // The e-mail row, from 460 down, overlaps the Portal button at 474. The two belong to
    // different modes, so only one is ever visible.
    RotuloEmail =
        CriarRotulo(corpo, 24, 460, 392, QStringLiteral("E-mail (opcional se tiver CPF)"));
    CampoEmail = CriarCampo(corpo, 24, 480, 392, false);

    BotaoPortal = CriarBotao(corpo, 24, 474, 392, 38,
                             QStringLiteral("Função, acesso e situação: no Portal  ↗"),
                             CorRGB(paleta::Azul), Qt::white, [this](TPainel*) {
                                 if (AoAbrirPortal) AoAbrirPortal();
                             });
    BotaoPortal->setFont(FonteKit(14, 2));
    BotaoPortal->DefinirCor(CorRGB(paleta::AzulPalido));
    // White on the pale fill would not read: the caption takes the brand blue.
    BotaoPortal->DefinirCorFonte(CorRGB(paleta::Azul));

    BotaoCarteira =
        CriarBotao(corpo, 24, 522, 392, 38, QStringLiteral("Linha do tempo da carteira  ›"),
                   CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { AbrirCarteira(); });
    BotaoCarteira->setFont(FonteKit(15, 2));

    for (QLineEdit* e :
         {CampoCpf, CampoNome, CampoWhatsApp, CampoMeta, CampoComissao, CampoDesconto, CampoEmail})
        LigarSujo(e);
    // Tab order runs down the form, starting with the fields only a new member shows.
    DefinirOrdemFormulario(
        {ComboFuncao, CampoCpf, CampoNome, CampoWhatsApp, CampoMeta, CampoComissao, CampoDesconto,
         CampoLimiteCarteira, MarcaCancelamento, MarcaExterno, CampoEmail},
        CampoLimiteCarteira);
    // The form starts in the view layout.
    ModoNovo(false);
}

void TPaginaFuncionarios::Ativar() {
    if (!Ativada) AtivarPrimeiraVez();
    // Only the first showing with an empty list searches; after that, the current results are
    // kept.
    if (Resultados.empty()) Buscar(false);
}

// The scene number picks the wallet, the new-member form, or, for any other value, the selection
// of the third row.
void TPaginaFuncionarios::MostrarCenaDemo(int cena) {
    switch (cena) {
        case 23:
            DemoAbrirCarteira();
            break;
        case 222:
            DemoNovoFuncionario();
            break;
        default:
            DemoSelecionarTerceiro();
            break;
    }
}

std::string TPaginaFuncionarios::AvisoCarga() const {
    return CadastroFuncionarios().AvisoCarga();
}

bool TPaginaFuncionarios::ConsultarPagina(const std::string& consulta, int inicio, bool& temMais,
                                          std::string& erro) {
    // Cleared first, so it holds only this page's rows until AnexarPendentes appends them to
    // Resultados.
    FPendentes.clear();
    return BuscarFuncionarios(consulta, inicio, FPendentes, temMais, erro);
}

int TPaginaFuncionarios::AnexarPendentes() {
    // One text per column, in the model's order. The wallet cell stays blank unless something is
    // used.
    return AnexarRegistros(FPendentes, Resultados, [](const TFunc& f) {
        return QStringList{
            ParaQString(f.nome),
            ParaQString(f.funcao),
            ParaQString(FormatarTelefone(SoDigitos(f.contato))),
            f.ativo ? QStringLiteral("Ativo") : QStringLiteral("Inativo"),
            f.carteira_usado > 0 ? ParaQString(FormatarMoeda(f.carteira_usado)) : QString(),
            DataCadastroBr(f.criado_em)};
    });
}

QString TPaginaFuncionarios::TextoContagem(int linhas, bool temMais) const {
    if (linhas == 0) return QStringLiteral("nenhum funcionário");
    // With more pages still to load, the count is given as a plural "(tem mais)"; otherwise it is
    // written as "funcionário(s)".
    return QString::number(linhas) + (temMais ? QStringLiteral(" funcionários (tem mais)")
                                              : QStringLiteral(" funcionário(s)"));
}

void TPaginaFuncionarios::AbrirLinha(int linha, bool) {
    // The form is filled before it opens, and its title is the member's name.
    const TFunc funcionario = Resultados[static_cast<size_t>(linha)];
    MostrarFuncionario(funcionario);
    AbrirFormulario(ParaQString(funcionario.nome));
}

bool TPaginaFuncionarios::CorDaLinha(int indice, QColor& cor) const {
    // An index outside the list gets no colour.
    if (indice < 0 || indice >= static_cast<int>(Resultados.size())) return false;
    const TFunc& f = Resultados[static_cast<size_t>(indice)];
    // Being inactive takes precedence: an inactive member over the wallet limit shows grey, not
    // red.
    if (!f.ativo) {
        cor = CorRGB(paleta::TextoInativo);
        return true;
    }
    // A wallet without a limit (0) is never over it.
    if (f.limite_carteira > 0 && f.carteira_usado > f.limite_carteira) {
        cor = CorRGB(paleta::Vermelho);
        return true;
    }
    return false;
}

void TPaginaFuncionarios::ModoNovo(bool novo) {
    Novo = novo;
    // The CPF and e-mail fields are toggled through their parent widgets. The wallet panel is
    // closed on every switch.
    for (QWidget* w :
         {static_cast<QWidget*>(RotuloFuncao), static_cast<QWidget*>(ComboFuncao),
          static_cast<QWidget*>(RotuloCpf), CampoCpf->parentWidget(), static_cast<QWidget*>(Nota),
          static_cast<QWidget*>(RotuloEmail), CampoEmail->parentWidget()})
        w->setVisible(novo);
    for (QWidget* w : {static_cast<QWidget*>(Cartao), static_cast<QWidget*>(RotuloEmAbertoTitulo),
                       static_cast<QWidget*>(RotuloEmAberto), static_cast<QWidget*>(BotaoPortal),
                       static_cast<QWidget*>(BotaoCarteira)})
        w->setVisible(!novo);
    PainelLinha->Fechar();
}

void TPaginaFuncionarios::MostrarFuncionario(const TFunc& funcionario) {
    // Ocupado is held during the fill. Sujo ends false, so a member that has just been shown
    // counts as unchanged.
    Ocupado = true;
    ModoNovo(false);
    Atual = funcionario;
    LinhasCartao[0]->setText(QStringLiteral("Função: ") +
                             ufuncionariospg::OuTraco(funcionario.funcao) +
                             (funcionario.ativo ? QString() : QStringLiteral("   (inativo)")));
    LinhasCartao[1]->setText(QStringLiteral("E-mail: ") +
                             ufuncionariospg::OuTraco(funcionario.email));
    LinhasCartao[2]->setText(QStringLiteral("CPF: ") + ufuncionariospg::OuTraco(FormatarCpfCnpj(
                                                           SoDocumento(funcionario.cpf_cnpj))));
    LinhasCartao[3]->setText(QStringLiteral("Acesso ao sistema: ") + (funcionario.tem_login
                                                                          ? QStringLiteral("Sim")
                                                                          : QStringLiteral("Não")));
    CampoNome->setText(ParaQString(funcionario.nome));
    CampoWhatsApp->setText(ParaQString(funcionario.contato));
    // The goal always shows two decimals, while the percentages drop their trailing zeros.
    CampoMeta->setText(FormatarNumeroFuncionario(funcionario.meta_mensal, 2));
    CampoComissao->setText(FormatarNumeroFuncionario(funcionario.comissao_pct, 0));
    CampoDesconto->setText(FormatarNumeroFuncionario(funcionario.limite_desconto_pct, 0));
    CampoLimiteCarteira->setText(
        ParaQString(ReaisSemPrefixo(FormatarReais(funcionario.limite_carteira))));
    MarcaCancelamento->SetChecked(funcionario.autoriza_cancelamento);
    MarcaExterno->SetChecked(funcionario.externo);
    RotuloEmAberto->setText(QStringLiteral("R$ ") +
                            ParaQString(FormatarMoeda(funcionario.carteira_usado)));
    // Red follows the same rule as the row colour: a limit above 0 that the used wallet exceeds.
    DefinirCorTexto(RotuloEmAberto,
                    CorRGB(funcionario.limite_carteira > 0 &&
                                   funcionario.carteira_usado > funcionario.limite_carteira
                               ? paleta::Vermelho
                               : 0x000000));
    LimparMensagemFormulario();
    Sujo = false;
    Ocupado = false;
}

void TPaginaFuncionarios::NovoFuncionario() {
    // Unsaved changes are asked about first; if the user declines, nothing happens.
    if (!PodeDescartar()) return;
    Ocupado = true;
    TFunc vazio;
    // A new member starts active, and the fields below show the same zeros that a blank TFunc
    // holds.
    vazio.ativo = true;
    Atual = vazio;
    ModoNovo(true);
    for (QLineEdit* e : {CampoNome, CampoWhatsApp, CampoCpf, CampoEmail})
        e->clear();
    ComboFuncao->DefinirIndice(0);
    CampoMeta->setText(QStringLiteral("0,00"));
    CampoComissao->setText(QStringLiteral("0"));
    CampoDesconto->setText(QStringLiteral("0"));
    CampoLimiteCarteira->setText(QStringLiteral("0,00"));
    MarcaCancelamento->SetChecked(false);
    MarcaExterno->SetChecked(false);
    LimparMensagemFormulario();
    // No list row stays selected while a new member is being made.
    Lista->SetItemIndex(-1);
    Ocupado = false;
    Sujo = false;
    AbrirFormulario(QStringLiteral("Novo funcionário"));
    CampoNome->setFocus();
}

bool TPaginaFuncionarios::LerValor(QLineEdit* campo, const QString& oQue, double& valor) {
    // When parsing fails, the message names the field and the focus moves to it.
    if (LerNumero(ParaUtf8(campo->text()), valor)) return true;
    MostrarMensagem(oQue + QStringLiteral(" está em formato inválido. Use números, por exemplo "
                                          "10,50."),
                    true);
    campo->setFocus();
    return false;
}

bool TPaginaFuncionarios::LerFormulario(TFunc& funcionario) {
    // The form starts from Atual, so the members it does not show keep their values: the id,
    // ativo, tem_login and the used wallet, and in edit mode also the role, the e-mail and the
    // CPF.
    funcionario = Atual;
    funcionario.nome = LerCampoAparado(CampoNome);
    funcionario.contato = SoDigitos(ParaUtf8(CampoWhatsApp->text()));
    if (Novo) {
        funcionario.funcao = ParaUtf8(ComboFuncao->ObterTexto());
        funcionario.cpf_cnpj = SoDocumento(ParaUtf8(CampoCpf->text()));
        funcionario.email = LerCampoAparado(CampoEmail);
        // The CPF is checked here, before any call, so the error can put the focus on the CPF
        // field. CriarFuncionario checks it again.
        std::string erroDocumento = ConferirTamanhoDocumento(funcionario.cpf_cnpj);
        if (erroDocumento.empty()) erroDocumento = ConferirDocumentoNovo(funcionario.cpf_cnpj, {});
        if (!erroDocumento.empty()) {
            MostrarMensagem(ParaQString(erroDocumento), true);
            CampoCpf->setFocus();
            return false;
        }
    }
    funcionario.autoriza_cancelamento = MarcaCancelamento->Checked();
    funcionario.externo = MarcaExterno->Checked();
    // The && stops at the first bad field. That field gets the message and the focus, and the
    // false return stops the save.
    return LerValor(CampoMeta, QStringLiteral("A meta"), funcionario.meta_mensal) &&
           LerValor(CampoComissao, QStringLiteral("A comissão"), funcionario.comissao_pct) &&
           LerValor(CampoDesconto, QStringLiteral("O limite de desconto"),
                    funcionario.limite_desconto_pct) &&
           LerValor(CampoLimiteCarteira, QStringLiteral("O limite da carteira"),
                    funcionario.limite_carteira);
}

void TPaginaFuncionarios::Salvar() {
    TFunc funcionario;
    if (!LerFormulario(funcionario)) return;
    const QString nome = ParaQString(funcionario.nome);
    // A new member is created through the site; otherwise the edit is saved.
    if (Novo) {
        MostrarMensagem(QStringLiteral("Criando o funcionário…"), false);
        std::string aviso, erro;
        bool ok = false;
        {
            // The wait cursor lasts only for the call and is gone before any dialog opens.
            TCursorEspera ampulheta;
            ok = CriarFuncionario(funcionario, aviso, erro);
        }
        if (!ok) {
            // A failure is shown both in a dialog and in the form's message, and the form stays
            // open with what was typed.
            Perguntar(QStringLiteral("Funcionário não foi criado"), ParaQString(erro),
                      QStringLiteral("Entendi"), QStringLiteral("Fechar"));
            MostrarMensagem(QStringLiteral("Não criou: ") + ParaQString(erro), true);
            return;
        }
        Sujo = false;
        // On success the form closes and returns to the view layout, and the search reloads so the
        // new member appears.
        Painel->Fechar();
        ModoNovo(false);
        Buscar(false);
        MostrarMensagem(QStringLiteral("Funcionário criado: ") + nome, false);
        // The server's notice, when there is one, comes after the success message.
        if (!aviso.empty())
            Perguntar(QStringLiteral("Funcionário criado"), ParaQString(aviso),
                      QStringLiteral("Entendi"), QStringLiteral("Fechar"));
        return;
    }
    MostrarMensagem(QStringLiteral("Salvando…"), false);
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = SalvarFuncionario(funcionario, erro);
    }
    if (!ok) {
        MostrarMensagem(QStringLiteral("Não salvou: ") + ParaQString(erro), true);
        return;
    }
    // The form is refilled with what was saved and the list reloads. AvisarSalvo is told whether
    // the edit went into the queue.
    MostrarFuncionario(funcionario);
    Sujo = false;
    Painel->Fechar();
    Buscar(false);
    AvisarSalvo(nome, FuncionarioFicouNaFila());
}

void TPaginaFuncionarios::AbrirCarteira() {
    // A member not yet created has no wallet to open.
    if (Novo || Atual.id.empty()) return;
    PainelLinha->AbrirFuncionario(Atual);
}

void TPaginaFuncionarios::DemoSelecionarTerceiro() {
    // The scene needs at least three rows; with fewer, nothing is selected.
    if (Lista->Items.Count() <= 2) return;
    Lista->SetItemIndex(2);
    // Opened by code, not from the list: closing it still gives the focus to the list's row.
    DefinirAbridorGaveta(Painel, Lista);
}

void TPaginaFuncionarios::DemoAbrirCarteira() {
    DemoSelecionarTerceiro();
    AbrirCarteira();
    // As if opened from the form's button: the focus on "Voltar", which gives it back there.
    PainelLinha->DefinirAbridor(BotaoCarteira);
    PainelLinha->BotaoVoltar()->setFocus(Qt::OtherFocusReason);
}

void TPaginaFuncionarios::DemoNovoFuncionario() {
    NovoFuncionario();
    // As if opened from the header's "+": closing the form gives the focus back to it.
    DefinirAbridorGaveta(Painel, BotaoNovo);
}

void TPaginaFuncionarios::ReajustarFormulario(int) {
    // The button's corner radius is half its height.
    AplicarRaio(BotaoCarteira, BotaoCarteira->height() / 2);
}

}  // namespace ov
