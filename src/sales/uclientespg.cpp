/*
 * Runs the customers page on top of the shared register page: it builds the side form, turns each
 * fetched page of customers into list rows, loads one customer into the form and reads it back for
 * saving. ConsultarPagina leaves a fetched page in FPendentes, and AnexarPendentes then appends it
 * to Resultados, so the two must run in that order. Atual keeps the customer as last loaded and
 * Novo says whether it is unsaved. Ocupado is raised whenever the page itself writes the fields,
 * so the CNPJ and CEP handlers, which the masks call on each change, skip their lookups. Sujo
 * tracks unsaved edits.
 */
#include "sales/uclientespg.h"

#include "core/uapi.h"
#include "core/utexto.h"
#include "sales/ulinhacli.h"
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
#include <iterator>

namespace ov {

namespace uclientespg {

// Changes only the WindowText role, on a copy of the label's palette that is then set back, so the
// label's other colors stay as they were.
void PintarTexto(QLabel* r, unsigned cor) {
    QPalette pal = r->palette();
    pal.setColor(QPalette::WindowText, CorRGB(cor));
    r->setPalette(pal);
}

// Only leading and trailing white space goes: "  Ana Lima " gives "Ana Lima".
QString TextoAparado(const QLineEdit* e) {
    return e->text().trimmed();
}

// Gives an edit a value while the page fills it (the page is busy then).
void PorTexto(QLineEdit* e, const std::string& valor) {
    e->setText(ParaQString(valor));
}

// The six columns here line up with the six strings each row gets in AnexarPendentes, so adding or
// moving a column means changing both in the same order.
TModeloCadastro ModeloClientes() {
    TModeloCadastro m;
    m.Titulo = QStringLiteral("Clientes");
    m.EsquerdaContagem = 150;
    m.TopoMensagem = 118;
    m.AlturaMensagem = 20;
    m.LegendaNovo = QStringLiteral("Novo cliente");
    m.DicaBusca = QStringLiteral("Buscar por nome, CPF/CNPJ ou celular");
    m.PerguntaDescartar =
        QStringLiteral("Você alterou este cliente e não salvou. Descartar as alterações?");
    // Starting width, share of the spare width and least width. A CNPJ or a phone number
    // longer than its column takes the room the columns beside it leave over their texts; on
    // a narrow list "Cadastro" and "Situação" leave first, and beside the drawer of a small
    // window the two leave whole. "Em aberto" keeps its caption on one line over the amounts,
    // a name cut short beside it taking only what the caption leaves.
    m.Colunas = {{"Nome", 240, 60, 170},           {"CPF / CNPJ", 140, 20, 130},
                 {"Celular", 120, 20, 110},        {"Situação", 110},
                 {"Em aberto", 100, 0, 120, true}, {"Cadastro", 110}};
    return m;
}

}  // namespace uclientespg

// The base is built with the model first, since MontarFormulario places its widgets on the base's
// Formulario.
TPaginaClientes::TPaginaClientes(QWidget* pai)
    : TPaginaCadastro(pai, uclientespg::ModeloClientes()) {
    MontarFormulario();
}

TPaginaClientes::~TPaginaClientes() = default;

void TPaginaClientes::MontarFormulario() {
    QWidget* corpo = Formulario;
    // Each field is a caption at topo with its edit 20 below it. The rows start 66 apart (16, 82,
    // 148, ...), so a new row goes 66 below the last one.
    auto campo = [&](int esquerda, int topo, int largura, const QString& legenda,
                     bool direita = false) {
        CriarRotulo(corpo, esquerda, topo, largura, legenda);
        QLineEdit* e = CriarCampo(corpo, esquerda, topo + 20, largura, direita);
        return e;
    };
    CampoCpfCnpj = campo(24, 16, 236, QStringLiteral("CPF / CNPJ"));
    // Every masked change of the document runs AoMudarCnpj, which marks the form dirty and may
    // query the registry.
    auto* mascaraDoc = new TMascarador(this, tmCpfCnpj, CampoCpfCnpj);
    mascaraDoc->AoMudar = [this](QLineEdit*) { AoMudarCnpj(); };
    DefinirDica(CampoCpfCnpj, QStringLiteral("CNPJ preenche sozinho"));
    CampoCelular = campo(268, 16, 148, QStringLiteral("Celular"));
    // The phone mask gets no callback; its edits mark the form dirty through the loop below.
    new TMascarador(this, tmTelefone, CampoCelular);
    CampoNome = campo(24, 82, 392, QStringLiteral("Nome"));
    CampoFantasia = campo(24, 148, 392, QStringLiteral("Nome fantasia (como é conhecido)"));
    CampoEmail = campo(24, 214, 392, QStringLiteral("E-mail"));
    CampoCep = campo(24, 280, 120, QStringLiteral("CEP"));
    auto* mascaraCep = new TMascarador(this, tmCep, CampoCep);
    // Same pattern as the document: each masked CEP change runs AoMudarCep.
    mascaraCep->AoMudar = [this](QLineEdit*) { AoMudarCep(); };
    CampoCidade = campo(160, 280, 176, QStringLiteral("Cidade"));
    CampoUf = campo(352, 280, 64, QStringLiteral("UF"));
    // Kept to two characters; LerFormulario upper-cases whatever is typed.
    CampoUf->setMaxLength(2);
    CampoRua = campo(24, 346, 308, QStringLiteral("Rua"));
    CampoNumero = campo(348, 346, 68, QStringLiteral("Nº"));
    CampoBairro = campo(24, 412, 188, QStringLiteral("Bairro"));
    CampoComplemento = campo(228, 412, 188, QStringLiteral("Complemento"));
    CampoLimite = campo(24, 478, 188, QStringLiteral("Limite de crédito (R$)"), true);
    // The limit is wired through LigarCampoCentavos and is the one field the LigarSujo loop below
    // leaves out.
    LigarCampoCentavos(CampoLimite);

    CriarRotulo(corpo, 228, 478, 188, QStringLiteral("Em aberto na caderneta"));
    // A read-only text, not an edit: LerFormulario never reads it, and the open amount carries
    // over from Atual instead.
    RotuloEmAberto = CriarTextoLivre(corpo, QRect(228, 498, 188, 38), 18, true, QColor(), false);
    RotuloEmAberto->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    MarcaAtivo = new TCheckBox(corpo);
    MarcaAtivo->SetCaption(QStringLiteral("Cliente ativo (aparece na venda)"));
    MarcaAtivo->setGeometry(24, 548, 392, 24);
    MarcaAtivo->setFont(FonteKit(14));
    // The check box is outside the edit loop, so its click marks the form dirty here.
    MarcaAtivo->AoClicar = [this](TCheckBox*) { MarcarSujo(); };

    BotaoLinhaTempo =
        CriarBotao(corpo, 24, 584, 392, 38, QStringLiteral("Linha do tempo  ›"),
                   CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { AbrirLinhaDoTempo(); });
    BotaoLinhaTempo->setFont(FonteKit(15, 2));

    // The same list sets both the dirty hooks and the tab order; CampoLimite is also passed to
    // DefinirOrdemFormulario as its own argument.
    const std::vector<QWidget*> ordem = {CampoCpfCnpj, CampoCelular, CampoNome,   CampoFantasia,
                                         CampoEmail,   CampoCep,     CampoCidade, CampoUf,
                                         CampoRua,     CampoNumero,  CampoBairro, CampoComplemento,
                                         CampoLimite};
    for (QWidget* w : ordem)
        if (w != CampoLimite) LigarSujo(static_cast<QLineEdit*>(w));
    DefinirOrdemFormulario(ordem, CampoLimite);
}

// A page that already has rows and an open form keeps them, so coming back does not reload the
// list under an edit in progress. Otherwise it searches again.
void TPaginaClientes::Ativar() {
    if (!Ativada) AtivarPrimeiraVez();
    if (!Resultados.empty() && Painel->EstaAberto()) return;
    Buscar(false);
}

// Scene 12 goes as far as the customer's timeline; every other scene only selects a customer.
void TPaginaClientes::MostrarCenaDemo(int cena) {
    if (cena == 12) {
        DemoAbrirCliente();
    } else {
        DemoSelecionarCliente();
    }
}

// The page buffer is emptied first so a fetched page never carries rows from the previous one.
// BuscarClientes fills it, and AnexarPendentes later appends it to Resultados.
bool TPaginaClientes::ConsultarPagina(const std::string& consulta, int inicio, bool& temMais,
                                      std::string& erro) {
    FPendentes.clear();
    return BuscarClientes(consulta, inicio, FPendentes, temMais, erro);
}

std::string TPaginaClientes::AvisoCarga() const {
    return CadastroClientes().AvisoCarga();
}

int TPaginaClientes::AnexarPendentes() {
    // Row texts follow column order. A name with a trade name reads "Ana Lima  (Loja da Ana)",
    // documents and phones are reformatted from their digits, and the open amount is left blank at
    // zero or below.
    return AnexarRegistros(FPendentes, Resultados, [](const TCli& c) {
        return QStringList{
            ParaQString(c.nome_fantasia.empty() ? c.nome : c.nome + "  (" + c.nome_fantasia + ")"),
            ParaQString(FormatarCpfCnpj(SoDocumento(c.cpf_cnpj))),
            ParaQString(FormatarTelefone(SoDigitos(c.contato))),
            c.ativo ? QStringLiteral("Ativo") : QStringLiteral("Inativo"),
            c.credito_usado > 0 ? ParaQString(FormatarMoeda(c.credito_usado)) : QString(),
            DataCadastroBr(c.criado_em)};
    });
}

QString TPaginaClientes::TextoContagem(int linhas, bool temMais) const {
    // Zero gives "nenhum cliente"; 25 rows with more to fetch give "25 clientes (tem mais)"; 3
    // rows and no more give "3 cliente(s)".
    if (linhas == 0) return QStringLiteral("nenhum cliente");
    return QString::number(linhas) +
           (temMais ? QStringLiteral(" clientes (tem mais)") : QStringLiteral(" cliente(s)"));
}

void TPaginaClientes::AbrirLinha(int linha, bool porClique) {
    const TCli cliente = Resultados[static_cast<size_t>(linha)];
    MostrarCliente(cliente, false);
    // A click titles the form with the legal name. Otherwise the trade name is used when there is
    // one, falling back to the legal name.
    const std::string& titulo =
        porClique || cliente.nome_fantasia.empty() ? cliente.nome : cliente.nome_fantasia;
    AbrirFormulario(ParaQString(titulo));
}

bool TPaginaClientes::CorDaLinha(int indice, QColor& cor) const {
    // Indices outside the results report no color, and so do active customers within their limit.
    if (indice < 0 || indice >= static_cast<int>(Resultados.size())) return false;
    const TCli& c = Resultados[static_cast<size_t>(indice)];
    // Inactive is checked first, so an inactive customer over the limit still shows the inactive
    // color, not red.
    if (!c.ativo) {
        cor = CorRGB(paleta::TextoInativo);
        return true;
    }
    // A limit of 0 counts as a limit: any debt is above it.
    if (c.credito_usado > c.limite_credito) {
        cor = CorRGB(paleta::Vermelho);
        return true;
    }
    return false;
}

void TPaginaClientes::MostrarCliente(const TCli& cliente, bool novo) {
    // Ocupado stays up across all the field writes, so the mask callbacks return before any CNPJ
    // or CEP lookup.
    Ocupado = true;
    Atual = cliente;
    Novo = novo;
    // The timeline button shows only for a stored customer, one that is not new and has an id.
    BotaoLinhaTempo->setVisible(!novo && !cliente.id.empty());
    PainelLinha->Fechar();
    uclientespg::PorTexto(CampoNome, cliente.nome);
    uclientespg::PorTexto(CampoFantasia, cliente.nome_fantasia);
    uclientespg::PorTexto(CampoCpfCnpj, cliente.cpf_cnpj);
    uclientespg::PorTexto(CampoCelular, cliente.contato);
    uclientespg::PorTexto(CampoEmail, cliente.email);
    uclientespg::PorTexto(CampoCep, cliente.cep);
    uclientespg::PorTexto(CampoCidade, cliente.cidade);
    uclientespg::PorTexto(CampoUf, cliente.uf);
    uclientespg::PorTexto(CampoRua, cliente.logradouro);
    uclientespg::PorTexto(CampoNumero, cliente.numero);
    uclientespg::PorTexto(CampoBairro, cliente.bairro);
    uclientespg::PorTexto(CampoComplemento, cliente.complemento);
    // Remembering the loaded document means AoMudarCnpj does not query the registry again when the
    // field comes back to the CNPJ that was loaded.
    UltimoCnpj = SoDocumento(cliente.cpf_cnpj);
    // Shown without the currency prefix, so LerNumero can read the same text back on save.
    uclientespg::PorTexto(CampoLimite, ReaisSemPrefixo(FormatarReais(cliente.limite_credito)));
    MarcaAtivo->SetChecked(cliente.ativo);
    LimparMensagemFormulario();
    // A new customer shows a zero open amount. A stored one shows its debt, in red when it is
    // above the limit, the same rule CorDaLinha uses for the row.
    if (novo) {
        RotuloEmAberto->setText(QStringLiteral("R$ 0,00"));
        uclientespg::PintarTexto(RotuloEmAberto, 0x000000);
    } else {
        RotuloEmAberto->setText(QStringLiteral("R$ ") +
                                ParaQString(FormatarMoeda(cliente.credito_usado)));
        uclientespg::PintarTexto(RotuloEmAberto, cliente.credito_usado > cliente.limite_credito
                                                     ? paleta::Vermelho
                                                     : 0x000000);
    }
    // Cleared last, after every field write, because those writes may have marked the form dirty.
    Sujo = false;
    Ocupado = false;
}

void TPaginaClientes::NovoCliente() {
    // Stops when unsaved edits are not to be discarded.
    if (!PodeDescartar()) return;
    Ocupado = true;
    // Ocupado is raised around clearing the list selection, so handlers that check it treat the
    // change as the page's own.
    Lista->SetItemIndex(-1);
    Ocupado = false;
    TCli vazio;
    // New customers start active.
    vazio.ativo = true;
    MostrarCliente(vazio, true);
    AbrirFormulario(QStringLiteral("Novo cliente"));
    CampoCpfCnpj->setFocus();
}

bool TPaginaClientes::LerFormulario(TCli& cliente) {
    // Starting from Atual keeps what the form does not show, such as the id and the open amount.
    cliente = Atual;
    cliente.nome = LerCampoAparado(CampoNome);
    cliente.nome_fantasia = LerCampoAparado(CampoFantasia);
    cliente.cidade = LerCampoAparado(CampoCidade);
    cliente.numero = LerCampoAparado(CampoNumero);
    cliente.bairro = LerCampoAparado(CampoBairro);
    cliente.complemento = LerCampoAparado(CampoComplemento);
    cliente.logradouro = LerCampoAparado(CampoRua);
    // The document check runs before the other fields are read. On a bad document the function
    // returns false with cliente only partly filled.
    cliente.cpf_cnpj = SoDocumento(ParaUtf8(CampoCpfCnpj->text()));
    const std::string erroDocumento = ConferirDocumentoNovo(cliente.cpf_cnpj, Atual.cpf_cnpj);
    if (!erroDocumento.empty()) {
        MostrarMensagem(ParaQString(erroDocumento), true);
        CampoCpfCnpj->setFocus();
        return false;
    }
    cliente.contato = SoDigitos(ParaUtf8(CampoCelular->text()));
    cliente.cep = SoDigitos(ParaUtf8(CampoCep->text()));
    cliente.email =
        ParaUtf8(uclientespg::TextoAparado(CampoEmail).replace(QLatin1Char(','), QLatin1Char('.')));
    cliente.uf = ParaUtf8(uclientespg::TextoAparado(CampoUf).toUpper());
    cliente.ativo = MarcaAtivo->Checked();
    double limite = 0;
    // The limit is read last. Text that LerNumero rejects stops the save with a message and puts
    // the focus on the field.
    if (!LerNumero(ParaUtf8(CampoLimite->text()), limite)) {
        MostrarMensagem(
            QStringLiteral("O limite está em formato inválido. Use números, por exemplo 500,00."),
            true);
        CampoLimite->setFocus();
        return false;
    }
    cliente.limite_credito = limite;
    return true;
}

void TPaginaClientes::Salvar() {
    TCli cliente;
    if (!LerFormulario(cliente)) return;
    MostrarMensagem(QStringLiteral("Salvando…"), false);
    bool ok = false;
    std::string erro;
    {
        // The wait cursor lives only for the SalvarCliente call, so any error message shows with
        // the normal cursor.
        TCursorEspera ampulheta;
        ok = SalvarCliente(cliente, Novo, erro);
    }
    if (!ok) {
        MostrarMensagem(QStringLiteral("Não salvou: ") + ParaQString(erro), true);
        return;
    }
    const QString nome = ParaQString(cliente.nome);
    // On success the form reloads from what was sent, the drawer closes and the list searches
    // again. AvisarSalvo is told whether the save stayed in the queue.
    MostrarCliente(cliente, false);
    Sujo = false;
    Painel->Fechar();
    Buscar(false);
    AvisarSalvo(nome, ClienteFicouNaFila());
}

void TPaginaClientes::AoMudarCnpj() {
    MarcarSujo();
    // The form is marked dirty even while the page fills it; only the lookup is skipped.
    if (Ocupado) return;
    const std::string digitos = SoDocumento(ParaUtf8(CampoCpfCnpj->text()));
    // Only 14 digits start a lookup. An 11-digit CPF or a partial number clears the memory, so
    // retyping the same CNPJ later queries again.
    if (digitos.size() != 14) {
        UltimoCnpj.clear();
        return;
    }
    if (digitos == UltimoCnpj) return;
    // Kept before the call: a number that failed is not asked again until the field first
    // holds another digit count.
    UltimoCnpj = digitos;
    MostrarMensagem(QStringLiteral("Buscando o CNPJ na Receita…"), false);
    TCnpjDados dados;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = ConsultarCnpj(digitos, dados, erro);
    }
    if (!ok) {
        MostrarMensagem(erro.empty()
                            ? QStringLiteral("Não consegui consultar o CNPJ agora. Preencha à mão.")
                            : ParaQString(erro),
                        true);
        return;
    }
    // Ocupado guards the fills, so a CEP written here does not start a CEP lookup. preencher
    // writes only empty fields, so what the user typed stays.
    Ocupado = true;
    auto preencher = [](QLineEdit* e, const std::string& valor) {
        if (uclientespg::TextoAparado(e).isEmpty()) uclientespg::PorTexto(e, valor);
    };
    preencher(CampoNome, CapitalizarNome(dados.nome));
    preencher(CampoFantasia, CapitalizarNome(dados.fantasia));
    preencher(CampoRua, CapitalizarNome(dados.logradouro));
    preencher(CampoNumero, dados.numero);
    preencher(CampoBairro, CapitalizarNome(dados.bairro));
    preencher(CampoComplemento, CapitalizarNome(dados.complemento));
    preencher(CampoCidade, CapitalizarNome(dados.cidade));
    preencher(CampoUf, dados.uf);
    preencher(CampoCep, dados.cep);
    Ocupado = false;
    // Set here so the filled form counts as unsaved.
    Sujo = true;
    // An inactive company still fills the form, but the message shows as an error.
    if (dados.ativa) {
        MostrarMensagem(
            QStringLiteral(
                "Dados da Receita preenchidos. Confira e complete o celular e o e-mail."),
            false);
    } else {
        MostrarMensagem(QStringLiteral("Atenção: este CNPJ consta como ") +
                            ParaQString(dados.situacao) +
                            QStringLiteral(" na Receita. Dados preenchidos mesmo assim."),
                        true);
    }
    // The focus goes to the phone, which the registry data does not fill.
    CampoCelular->setFocus();
}

void TPaginaClientes::AoMudarCep() {
    MarcarSujo();
    if (Ocupado) return;
    // A lookup needs all 8 CEP digits and an empty street, so a typed address is never
    // overwritten. A failed lookup is silent.
    if (SoDigitos(ParaUtf8(CampoCep->text())).size() != 8) return;
    if (!uclientespg::TextoAparado(CampoRua).isEmpty()) return;
    std::string rua, bairro, cidade, uf;
    if (!BuscarCep(ParaUtf8(CampoCep->text()), rua, bairro, cidade, uf)) return;
    // Street, city and state are written as returned; the district is written only when it is
    // empty.
    uclientespg::PorTexto(CampoRua, rua);
    if (uclientespg::TextoAparado(CampoBairro).isEmpty())
        uclientespg::PorTexto(CampoBairro, bairro);
    uclientespg::PorTexto(CampoCidade, cidade);
    uclientespg::PorTexto(CampoUf, uf);
    CampoNumero->setFocus();
}

void TPaginaClientes::AbrirLinhaDoTempo() {
    // Unsaved customers have no timeline.
    if (Novo || Atual.id.empty()) return;
    PainelLinha->AbrirCliente(Atual);
}

void TPaginaClientes::DemoSelecionarCliente() {
    if (Lista->Items.Count() == 0) return;
    // Selects the list's second row.
    Lista->SetItemIndex(1);
    // Opened by code, not from the list: closing it still gives the focus to the list's row.
    DefinirAbridorGaveta(Painel, Lista);
}

void TPaginaClientes::DemoAbrirCliente() {
    DemoSelecionarCliente();
    AbrirLinhaDoTempo();
    // As if opened from the form's "Linha do tempo": the focus on "Voltar", which gives it back
    // there.
    PainelLinha->DefinirAbridor(BotaoLinhaTempo);
    PainelLinha->BotaoVoltar()->setFocus(Qt::OtherFocusReason);
}

void TPaginaClientes::ReajustarFormulario(int) {
    // Half the height gives the button round ends: a height of 38 gives a radius of 19.
    AplicarRaio(BotaoLinhaTempo, BotaoLinhaTempo->height() / 2);
}

}  // namespace ov
