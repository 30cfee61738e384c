// The quotes page and its editor: texts, cards and the running summary as pure functions, and
// the page over the loopback stand-in (list, print, WhatsApp, cancel, editor searches and save).
#include "backend_teste.h"
#include "colunas_teste.h"
#include "core/uapi.h"
#include "core/uclientes.h"
#include "core/ufila.h"
#include "core/uprod.h"
#include "purchasing/uorcamentopg.h"
#include "widgets/ubarraperiodo.h"
#include "widgets/uconferelayout.h"
#include "widgets/ucontroles.h"
#include "widgets/ulistamod.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace teste_uorcamentopg {

using namespace ov;
using namespace ov::teste;

const std::string kCaminhoOrc = "/api/pdv/orcamento";

// Quote number n gets the id "o" followed by n; each of its items costs 2 and has quantity 1.
TOrcamento Orc(int numero, const std::string& cliente, const std::string& doc, int itens = 0) {
    TOrcamento o;
    o.id = "o" + std::to_string(numero);
    o.numero = numero;
    o.clienteNome = cliente;
    o.clienteCpfCnpj = doc;
    for (int i = 0; i < itens; ++i)
        o.itens.push_back({"p" + std::to_string(i), "Item " + std::to_string(i), 2, 1});
    return o;
}

TEST(TextosOrcamento, SearchSecondLineNumbersAndTotals) {
    const TOrcamentos lista = {Orc(12, "Ana", "111"), Orc(7, "Bruno 12", "222"),
                               Orc(3, "Carla", "3312"), Orc(120, "Davi", "444"), Orc(5, "", "555")};
    // The trimmed text matches digits inside the number, the customer name and the document: 12
    // itself, "Bruno 12", "3312" and 120, but not "555".
    EXPECT_EQ(FiltrarOrcamentos(lista, QStringLiteral(" 12 ")), (std::vector<int>{0, 1, 2, 3}));
    // The number as shown finds its quote.
    EXPECT_EQ(FiltrarOrcamentos(lista, QStringLiteral("0012")), (std::vector<int>{0}));
    // The padded text of 120 is "0120", so only that quote answers; "0012" matched 12 and not 120.
    EXPECT_EQ(FiltrarOrcamentos(lista, QStringLiteral("0120")), (std::vector<int>{3}));
    EXPECT_EQ(FiltrarOrcamentos(lista, QStringLiteral("0007")), (std::vector<int>{1}));
    // Name search ignores case, and an empty search keeps all five quotes.
    EXPECT_EQ(FiltrarOrcamentos(lista, QStringLiteral("BRU")), (std::vector<int>{1}));
    EXPECT_EQ(FiltrarOrcamentos(lista, QString()).size(), 5u);
    // Numbers are padded to four digits, and longer ones show whole.
    EXPECT_EQ(TextoNumeroOrcamento(7), QStringLiteral("0007"));
    EXPECT_EQ(TextoNumeroOrcamento(12345), QStringLiteral("12345"));

    // The item count always shows. The first item's name follows it, and ", ..." marks that there
    // are more items.
    EXPECT_EQ(SegundaLinhaOrcamento(Orc(1, "", "", 0)), QStringLiteral("0 item(ns)"));
    EXPECT_EQ(SegundaLinhaOrcamento(Orc(1, "", "", 1)), QStringLiteral("1 item(ns) · Item 0"));
    EXPECT_EQ(SegundaLinhaOrcamento(Orc(1, "", "", 3)), QStringLiteral("3 item(ns) · Item 0, ..."));

    const std::pair<double, const char*> quantidades[] = {
        {2.5, "2,5"}, {3, "3"}, {0.1234, "0,123"}, {2.9996, "3"}, {1000, "1000"}};
    for (const auto& [x, t] : quantidades)
        EXPECT_EQ(FormatarQuantidade(x), QString::fromUtf8(t)) << x;

    TOrcamento o = Orc(1, "", "");
    o.subtotal = 100;
    o.total = 90;
    o.descontoPct = 10;
    // With a discount the line names the subtotal, discount and total; with a zero discount only
    // the total remains.
    EXPECT_EQ(TotaisOrcamento(o), QStringLiteral("Subtotal R$ 100,00   ·   desconto 10%   ·   "
                                                 "Total R$ 90,00"));
    o.descontoPct = 0;
    EXPECT_EQ(TotaisOrcamento(o), QStringLiteral("Total R$ 90,00"));

    // Today is 10 March at 15:00; the hour does not change the count of days.
    const TDateTime hoje = DataHoraTeste(2026, 3, 10, 15);
    const struct {
        int Dia;
        bool Expirado;
        const char* Texto;
    } validades[] = {{9, true, "Vencido"},
                     {9, false, "vence hoje"},
                     {10, false, "vence hoje"},
                     {11, false, "vence amanhã"},
                     {15, false, "vence em 5d"}};
    // The expired flag wins over the date. A past date without the flag still reads "vence hoje",
    // and the 15th is five days after the 10th.
    for (const auto& v : validades) {
        o.validoAte = DataHoraTeste(2026, 3, v.Dia);
        o.expirado = v.Expirado;
        EXPECT_EQ(TextoValidade(o, hoje), QString::fromUtf8(v.Texto)) << v.Dia;
    }
    EXPECT_EQ(FormatarDataBr(0), QStringLiteral("—"));

    // Only quotes not flagged as expired count as open and add to the open value, so the 99 stays
    // out.
    TOrcamentos cartoes = {Orc(1, "", ""), Orc(2, "", ""), Orc(3, "", "")};
    cartoes[0].total = 0.125;
    cartoes[1].total = 0.135;
    cartoes[2].total = 99;
    cartoes[2].expirado = true;
    const TCartoesOrcamento c = ContarOrcamentos(cartoes);
    EXPECT_EQ(c.Abertos, 2);
    EXPECT_EQ(c.Vencidos, 1);
    EXPECT_DOUBLE_EQ(c.ValorAberto, 0.26);  // 12 + 14 cents: halves to even, each in cents

    // 3 × 10 + 4 × 2.5 = 40 over 7 units. A 5% discount gives 38 and 150% takes the total to 0,
    // while -5 and unreadable text leave it at 40.
    TProds escolhidos(2);
    escolhidos[0].preco = 10;
    escolhidos[1].preco = 2.5;
    const std::vector<int> qtd = {3, 4};
    EXPECT_EQ(ResumoOrcamento(escolhidos, qtd, QStringLiteral("5")),
              QStringLiteral("2 produto(s), 7 un  ·  Total R$ 38,00"));
    EXPECT_EQ(ResumoOrcamento(escolhidos, qtd, QStringLiteral("150")),
              QStringLiteral("2 produto(s), 7 un  ·  Total R$ 0,00"));
    EXPECT_EQ(ResumoOrcamento(escolhidos, qtd, QStringLiteral("-5")),
              QStringLiteral("2 produto(s), 7 un  ·  Total R$ 40,00"));
    EXPECT_EQ(ResumoOrcamento(escolhidos, qtd, QStringLiteral("abc")),
              QStringLiteral("2 produto(s), 7 un  ·  Total R$ 40,00"));
}

const std::string kCaminhoProdutos =
    "/rest/v1/produtos?select=id,codigo,nome,categoria_id,preco,preco_original,custo,estoque,"
    "unidade_comercial,ncm,vendido_por_peso,enviar_balanca,validade_dias,aguardando_aprovacao,"
    "validade,preco_no_caixa,visivel_catalogo&empresa_id=eq.emp-1&order=nome.asc&limit=1000&"
    "offset=0";
const std::string kCaminhoClientes =
    "/rest/v1/clientes?select=id,nome,nome_fantasia,contato,email,cpf_cnpj,inscricao_estadual,"
    "cep,logradouro,numero,complemento,bairro,cidade,uf,limite_credito,credito_usado,ativo,"
    "criado_em&empresa_id=eq.emp-1&order=ativo.desc,nome.asc&limit=1000&offset=0";

// The stand-in answers each action from what the test set and keeps the bodies; the shop has
// 120 products and two customers.
class PaginaOrcamentos : public TTesteBackend {
protected:
    // The catalogs are cleared so that products and customers come only from these replies, and
    // TMPDIR points at the test home so printed files land there.
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste({.Renovacao = std::nullopt, .Papel = "dono"});
        CadastroProdutos().Limpar();
        CadastroClientes().Limpar();
        ::setenv("TMPDIR", Home().c_str(), 1);
        // The server clock offset makes the page's today 10 March 2026 at 12:00, the day the dates
        // in the replies and the validity texts are set against.
        DiferencaRelogioServidor = DataHoraTeste(2026, 3, 10, 12) - AgoraLocal();
        TListaJson produtos;
        // The 120 products carry three-digit numbers, so they sort by name, and each costs its
        // index plus 2.5, so "Produto 003" costs 5.5.
        for (int i = 0; i < 120; ++i) {
            char nome[32];
            std::snprintf(nome, sizeof nome, "Produto %03d", i);
            produtos.Objeto(TObjetoJson()
                                .Texto("id", "p" + std::to_string(i))
                                .Texto("nome", nome)
                                .Numero("preco", 2.5 + i));
        }
        Api->Responder("GET", kCaminhoProdutos, 200, produtos.Json());
        Api->Responder(
            "GET", kCaminhoClientes, 200,
            R"([{"id":"c1","nome":"Mercado Sol","cpf_cnpj":"12ABC34501DE35","ativo":true},
                           {"id":"c2","nome":"Maria Souza","cpf_cnpj":"11122233344","ativo":true}])");
        // The handler and the test both use Respostas and Corpos, so every access goes through
        // FTrava. The action is found by searching the body for its "acao" pair. A body with no
        // action is filed under the empty name, and an action never set gets a default entry with
        // status 0 and an empty body.
        Site->ResponderCom("POST", kCaminhoOrc, [this](const TRequisicaoRecebida& r) {
            std::lock_guard<std::mutex> trava(FTrava);
            std::string acao;
            for (const char* a : {"listar", "criar", "cancelar", "pagina", "zap"})
                if (r.Corpo.find(std::string(R"("acao":")") + a + "\"") != std::string::npos)
                    acao = a;
            Corpos[acao].push_back(r.Corpo);
            const auto& [status, corpo] = Respostas[acao];
            return Resposta(status, corpo);
        });
        // In the default list, a7 has a registered customer, a 10% discount and validity up to the
        // 15th; a8 has no customer id and is flagged as expired.
        Definir("listar", 200, R"({"ok":true,"orcamentos":[
            {"id":"a7","numero":7,"clienteId":"c1","clienteNome":"Mercado Sol","total":90,
             "subtotal":100,"descontoPct":10,"validoAte":"2026-03-15","criadoEm":"2026-03-10",
             "itens":[{"produtoId":"p1","nome":"Produto 001","preco":3.5,"quantidade":2}]},
            {"id":"a8","numero":8,"clienteNome":"Balcão","total":20,"expirado":true,
             "validoAte":"2026-03-01"}]})");
        Definir("pagina", 200, R"({"ok":true,"html":"<html>Orçamento 7</html>"})");
        Definir("zap", 200, R"({"ok":true})");
        Definir("cancelar", 200, R"({"ok":true})");
        Definir("criar", 200, R"({"ok":true,"numero":7})");
    }
    void TearDown() override {
        ::unsetenv("TMPDIR");
        // Puts the clock offset back so later tests see the real time.
        DiferencaRelogioServidor = 0;
        EncerrarFila();
        CadastroProdutos().Limpar();
        CadastroClientes().Limpar();
        TTesteBackend::TearDown();
    }
    void Definir(const std::string& acao, int status, const std::string& corpo) {
        std::lock_guard<std::mutex> trava(FTrava);
        Respostas[acao] = {status, corpo};
    }
    // Returns a copy taken under the lock, so the caller can read it while the handler keeps
    // appending.
    std::vector<std::string> CorposDe(const std::string& acao) {
        std::lock_guard<std::mutex> trava(FTrava);
        return Corpos[acao];
    }
    // A page shown on the list, its first quote open.
    void Abrir(TPaginaOrcamentos& p) {
        p.resize(1280, 800);
        p.show();
        p.Ativar();
        // These hooks replace the real dialogs. Each question is recorded as "title | message" and
        // answered with Responder, and each file to open is recorded and answered with AbrirOk.
        p.Perguntar = [this](const QString& t, const QString& m, const QString&, const QString&) {
            Perguntas.push_back(t + QStringLiteral(" | ") + m);
            return Responder;
        };
        p.AbrirArquivo = [this](const QUrl& u) {
            Abertos.push_back(u);
            return AbrirOk;
        };
    }

    // For each action, the status and body the handler sends back.
    std::map<std::string, std::pair<int, std::string>> Respostas;
    // For each action, every body received, in arrival order.
    std::map<std::string, std::vector<std::string>> Corpos;
    std::vector<QString> Perguntas;
    std::vector<QUrl> Abertos;
    bool Responder = true;
    bool AbrirOk = true;

private:
    std::mutex FTrava;
};

TEST_F(PaginaOrcamentos, ListCardsAndAFailedReloadKeepingTheRows) {
    TPaginaOrcamentos p;
    Abrir(p);
    // Each row shows the padded number, the creation and validity dates, the validity text and the
    // total.
    ASSERT_EQ(p.Lista->Items.Count(), 2);
    EXPECT_EQ(p.Lista->Items[0]->SubItems,
              (QStringList{"0007", "10/03/2026", "15/03/2026", "vence em 5d", "R$ 90,00"}));
    EXPECT_EQ(p.Lista->Items[1]->SubItems.at(3), QStringLiteral("Vencido"));
    // Only a7 is open, so the open count is 1 and the open value is 90; the third card counts the
    // one expired quote.
    EXPECT_EQ(p.ValoresCartao[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(p.ValoresCartao[1]->text(), QStringLiteral("R$ 90,00"));
    EXPECT_EQ(p.ValoresCartao[2]->text(), QStringLiteral("1"));
    EXPECT_EQ(p.RotuloSubtitulo->text(), QStringLiteral("2 orçamento(s)"));
    // Layout at 1280: cards (1216 - 32) / 3 wide, the "Cliente" column 1216 - 534.
    EXPECT_EQ(p.Cartoes[0]->width(), 394);
    // (1216 - 32) / 3 ≈ 394.7, so the first card is 394 wide and the last takes the leftover
    // pixels at 396.
    EXPECT_EQ(p.Cartoes[2]->width(), 396);
    EXPECT_EQ(p.Lista->Columns[0]->Width(), 682);

    p.CampoBusca->setText(QStringLiteral("sol"));
    EXPECT_EQ(p.Lista->Items.Count(), 1);
    EXPECT_EQ(p.RotuloSubtitulo->text(), QStringLiteral("1 orçamento(s)"));
    p.CampoBusca->clear();

    // A failed reload shows the reply's error but keeps the rows loaded before it.
    Definir("listar", 500, R"({"ok":false,"erro":"fora"})");
    p.Recarregar();
    EXPECT_EQ(p.RotuloMensagem->text(),
              QStringLiteral("Não consegui carregar os orçamentos: fora"));
    EXPECT_EQ(p.Lista->Items.Count(), 2);
    p.Lista->SetItemIndex(1);
    EXPECT_EQ(p.Selecionado, 1);  // the rows still open their quotes
    EXPECT_TRUE(p.Painel->EstaAberto());
}

// "Situação" keeps its left alignment after the right-aligned "Válido até", a wider gap apart
// than two cell margins, in the header and in the rows.
TEST_F(PaginaOrcamentos, ValidityAndStateStandApart) {
    TPaginaOrcamentos p;
    Abrir(p);
    TListView* l = p.Lista;
    ASSERT_GT(l->Items.Count(), 0);
    // The column must be left-aligned, with a gap of at least 24 px between the texts of columns 3
    // and 4, measured both in the header band and in the first row's band.
    EXPECT_EQ(l->Columns[4]->Alignment, TAlinhamento::Esquerda);
    EXPECT_GE(teste::VaoEntreTextos(*l, 3, 4, 0, l->AlturaCabecalho - 1), 24);
    const int topo = l->AlturaCabecalho;
    EXPECT_GE(teste::VaoEntreTextos(*l, 3, 4, topo, topo + l->AlturaLinha), 24);
}

TEST_F(PaginaOrcamentos, DetailPrintWhatsAppAndCancel) {
    TPaginaOrcamentos p;
    Abrir(p);
    // After this call a7 is open in the drawer, as the texts below show.
    p.MostrarCenaDemo(1);
    ASSERT_TRUE(p.Painel->EstaAberto());
    EXPECT_EQ(p.LinhasInfo[2]->text(),
              QStringLiteral("Orçamento nº 0007  ·  criado em 10/03/2026"));
    EXPECT_EQ(p.RotuloTotais->text(),
              QStringLiteral("Subtotal R$ 100,00   ·   desconto 10%   ·   Total R$ 90,00"));
    // The row shows quantity 2 and the line total 3.5 × 2 = 7,00.
    EXPECT_EQ(p.ListaItens->Items[0]->SubItems, (QStringList{"2", "7,00"}));
    // This is the button's colour when there is a registered customer; a8, which has none, shows
    // another colour below.
    EXPECT_EQ(p.BotaoZap->Cor(), CorRGB(0xC6DFF3));

    // Printing writes the page's html to a file named after the padded number in the temporary
    // folder and passes its URL to AbrirArquivo. The file holds the reply's bytes unchanged.
    p.ImprimirOrcamento();
    ASSERT_EQ(Abertos.size(), 1u);
    const std::string arquivo = Abertos[0].toLocalFile().toStdString();
    EXPECT_NE(arquivo.find("/orcamento-0007.html"), std::string::npos);
    std::ifstream f(arquivo, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_EQ(s.str(), "<html>Orçamento 7</html>");
    EXPECT_EQ(p.MensagemDetalhe->text(),
              QStringLiteral("Orçamento aberto no navegador: escolha a impressora ou \"Salvar como "
                             "PDF\"."));
    AbrirOk = false;
    p.ImprimirOrcamento();
    EXPECT_EQ(p.MensagemDetalhe->text(),
              QStringLiteral("Não achei um navegador para abrir o orçamento."));
    // A temporary folder that cannot be made: nothing is opened.
    const std::string arquivoNoCaminho = Home() + "/bloqueio";
    // A plain file takes the place of the temporary folder, so no folder can be made under it.
    std::ofstream(arquivoNoCaminho) << "x";
    ::setenv("TMPDIR", arquivoNoCaminho.c_str(), 1);
    const auto abertosAntes = Abertos.size();
    p.ImprimirOrcamento();
    EXPECT_EQ(p.MensagemDetalhe->text(),
              QStringLiteral("Não consegui gravar o orçamento neste computador."));
    EXPECT_EQ(Abertos.size(), abertosAntes);

    // Sending asks first and then posts a7's id. The list was fetched once, on opening, and not
    // again.
    p.MandarZap();
    ASSERT_EQ(Perguntas.size(), 1u);
    EXPECT_EQ(Perguntas[0], QStringLiteral("Mandar no WhatsApp | Mandar o orçamento nº 0007 para "
                                           "Mercado Sol pelo WhatsApp da loja?"));
    EXPECT_EQ(CorposDe("zap"), (std::vector<std::string>{R"({"acao":"zap","id":"a7"})"}));
    EXPECT_EQ(p.MensagemDetalhe->text(), QStringLiteral("Orçamento enviado pelo WhatsApp."));
    EXPECT_EQ(CorposDe("listar").size(), 1u);  // printing and sending reload nothing

    // Without a registered customer: no question, no request.
    p.Lista->SetItemIndex(1);
    EXPECT_EQ(p.BotaoZap->Cor(), CorRGB(0xF3F3F3));
    p.MandarZap();
    EXPECT_EQ(Perguntas.size(), 1u);
    EXPECT_EQ(CorposDe("zap").size(), 1u);
    EXPECT_EQ(p.MensagemDetalhe->text(),
              QStringLiteral("Este orçamento não tem cliente cadastrado: "
                             "sem telefone para enviar."));

    // A declined question sends nothing. Once accepted, the selected a8 is cancelled, the list
    // reloads and the drawer closes.
    Responder = false;
    p.CancelarSelecionado();
    EXPECT_TRUE(CorposDe("cancelar").empty());
    Responder = true;
    p.CancelarSelecionado();
    EXPECT_EQ(CorposDe("cancelar"), (std::vector<std::string>{R"({"acao":"cancelar","id":"a8"})"}));
    EXPECT_EQ(CorposDe("listar").size(), 2u);
    EXPECT_FALSE(p.Painel->EstaAberto());
}

TEST_F(PaginaOrcamentos, EditorSearchesStepsPagesAndSaves) {
    TPaginaOrcamentos p;
    Abrir(p);
    // The editor opens on the first page of 50 of the 120 products, and the validity field starts
    // at 5.
    p.NovoOrcamento();
    ASSERT_FALSE(p.Editor->isHidden());
    EXPECT_EQ(p.ListaProdutos->Items.Count(), 50);
    EXPECT_TRUE(p.TemMaisProdutos);
    EXPECT_EQ(p.CampoValidade->text(), QStringLiteral("5"));

    // One letter never searches; two do after the pause.
    p.CampoCliente->setText(QStringLiteral("M"));
    // Typing starts a 250 ms timer; the test calls the search itself instead of waiting for it.
    EXPECT_TRUE(p.TimerCliente->isActive());
    EXPECT_EQ(p.TimerCliente->interval(), 250);
    p.BuscarClientesEditor();
    EXPECT_TRUE(p.Sugestoes->isHidden());
    p.CampoCliente->setText(QStringLiteral("Ma"));
    p.BuscarClientesEditor();
    ASSERT_FALSE(p.Sugestoes->isHidden());
    ASSERT_EQ(p.Sugestoes->Items.Count(), 1);
    // The document shows as everywhere else, in the suggestion and the field: a CPF, and a
    // CNPJ with letters.
    EXPECT_EQ(p.Sugestoes->Items[0]->SubItems[0], QStringLiteral("111.222.333-44"));
    p.CampoCliente->setText(QStringLiteral("Mercado"));
    p.BuscarClientesEditor();
    ASSERT_EQ(p.Sugestoes->Items.Count(), 1);
    EXPECT_EQ(p.Sugestoes->Items[0]->SubItems[0], QStringLiteral("12.ABC.345/01DE-35"));
    // Choosing a suggestion fills the customer id and the formatted document field.
    p.EscolherCliente(0);
    EXPECT_EQ(p.ClienteIdEscolhido, "c1");
    EXPECT_EQ(p.CampoDocumento->text(), QStringLiteral("12.ABC.345/01DE-35"));
    p.CampoCliente->setText(QStringLiteral("Ma"));
    p.BuscarClientesEditor();
    p.EscolherCliente(0);
    EXPECT_EQ(p.ClienteIdEscolhido, "c2");
    EXPECT_EQ(p.CampoDocumento->text(), QStringLiteral("111.222.333-44"));
    EXPECT_FALSE(p.TimerCliente->isActive());
    p.CampoCliente->setText(QStringLiteral("Maria S."));
    EXPECT_TRUE(p.ClienteIdEscolhido.empty());  // edited: a walk-in name again
    // Picking the suggestion again brings back c2, which the saved body below carries.
    p.EscolherCliente(0);

    // Near the end the next page comes with the offset of the rows so far.
    const auto rolarAteOFim = [&p] {
        p.ListaProdutos->DefinirRolagem(p.ListaProdutos->RolagemMaxima());
        p.ListaProdutos->AoRolar(p.ListaProdutos);  // as the wheel would report it
    };
    p.ListaProdutos->DefinirRolagem(0);
    p.ListaProdutos->AoRolar(p.ListaProdutos);
    EXPECT_EQ(p.ListaProdutos->Items.Count(), 50);  // far from the end: nothing more
    rolarAteOFim();
    // Each page adds 50 rows, fetched at the offset of the rows already loaded. The third page
    // brings the last 20 and clears TemMaisProdutos, after which scrolling loads nothing.
    EXPECT_EQ(p.ListaProdutos->Items.Count(), 100);
    EXPECT_EQ(p.ListaProdutos->Items[50]->Caption, QStringLiteral("Produto 050"));
    rolarAteOFim();
    EXPECT_EQ(p.ListaProdutos->Items.Count(), 120);
    EXPECT_FALSE(p.TemMaisProdutos);
    rolarAteOFim();
    EXPECT_EQ(p.ListaProdutos->Items.Count(), 120);

    // The stepper: limits, choice order, leaving at 0.
    p.DefinirQuantidade(3, 2);
    // The first argument is the product row. 10000 is held to 9999, a negative quantity adds
    // nothing, and Escolhidos keeps the order of choosing, so p3 comes before p1.
    p.DefinirQuantidade(1, 10000);
    p.DefinirQuantidade(5, -1);
    EXPECT_EQ(p.Quantidades, (std::vector<int>{2, 9999}));
    EXPECT_EQ(p.Escolhidos[0].id, "p3");
    EXPECT_EQ(p.ListaProdutos->Items[1]->Unidades, 9999);
    // Setting 0 drops p1 from the choice, and p0 then joins at the end.
    p.DefinirQuantidade(1, 1);
    p.DefinirQuantidade(1, 0);
    EXPECT_EQ(p.Escolhidos.size(), 1u);
    p.DefinirQuantidade(0, 1);
    EXPECT_EQ(p.Escolhidos[1].id, "p0");

    // Saving: the checks in order, then the exact body.
    p.CampoDesconto->setText(QStringLiteral("abc"));
    // An unreadable discount is refused before the range check, and neither failure sends a
    // request.
    p.SalvarOrcamento();
    EXPECT_EQ(p.MensagemEditor->text(), QStringLiteral("Desconto inválido."));
    p.CampoDesconto->setText(QStringLiteral("150"));
    p.SalvarOrcamento();
    EXPECT_EQ(p.MensagemEditor->text(), QStringLiteral("O desconto fica entre 0 e 100%."));
    EXPECT_TRUE(CorposDe("criar").empty());
    // "10,5" is sent as 10.5, a validity of 0 goes out as the default 5, and the note is trimmed.
    p.CampoDesconto->setText(QStringLiteral("10,5"));
    p.CampoValidade->setText(QStringLiteral("0"));
    p.CampoObs->setText(QStringLiteral("  entrega sábado "));
    p.SalvarOrcamento();
    ASSERT_EQ(CorposDe("criar").size(), 1u);
    EXPECT_EQ(CorposDe("criar")[0],
              R"({"acao":"criar","clienteId":"c2","clienteNome":"Maria Souza",)"
              R"("clienteCpfCnpj":"111.222.333-44","descontoPct":10.5,"diasValidade":5,)"
              R"("observacao":"entrega sábado","itens":[)"
              R"({"produtoId":"p3","nome":"Produto 003","preco":5.5,"quantidade":2},)"
              R"({"produtoId":"p0","nome":"Produto 000","preco":2.5,"quantidade":1}]})");
    // The reloaded quote with that number opens with the message.
    EXPECT_FALSE(p.Detalhe->isHidden());
    EXPECT_EQ(p.Selecionado, 0);
    EXPECT_EQ(p.MensagemDetalhe->text(), QStringLiteral("Orçamento nº 0007 salvo."));

    // A number the reload does not have: the panel closes.
    p.NovoOrcamento();
    p.DefinirQuantidade(0, 1);
    // The reply's number 99 is not in the reloaded list, so no quote is selected.
    Definir("criar", 200, R"({"ok":true,"numero":99})");
    p.SalvarOrcamento();
    EXPECT_FALSE(p.Painel->EstaAberto());

    // Nothing chosen.
    p.NovoOrcamento();
    // NovoOrcamento starts with no products chosen, so saving stops at the first check.
    p.SalvarOrcamento();
    EXPECT_EQ(p.MensagemEditor->text(),
              QStringLiteral("Escolha pelo menos um produto (use o + ao lado dele)."));
}

// In a 1024×600 window (the drawer's body 544 px tall) a quote's drawer shows several of its
// items above the total and the buttons; the editor keeps four products in view, with the
// note beside the discount and the validity, and its document field holds a whole CNPJ. In a
// taller window the note has its row back.
TEST_F(PaginaOrcamentos, ASmallWindowShowsSeveralItemsAndAWholeCnpj) {
    // One quote with six items, more than the small drawer can show.
    Definir("listar", 200, R"({"ok":true,"orcamentos":[
        {"id":"a7","numero":7,"clienteNome":"Mercado Sol","total":12,"validoAte":"2026-03-15",
         "itens":[{"nome":"A","preco":2,"quantidade":1},{"nome":"B","preco":2,"quantidade":1},
                  {"nome":"C","preco":2,"quantidade":1},{"nome":"D","preco":2,"quantidade":1},
                  {"nome":"E","preco":2,"quantidade":1},{"nome":"F","preco":2,"quantidade":1}]}]})");
    TPaginaOrcamentos p;
    Abrir(p);
    p.resize(814, 600);
    p.MostrarCenaDemo(1);
    ASSERT_TRUE(p.Painel->EstaAberto());
    ASSERT_EQ(p.ListaItens->Items.Count(), 6);
    // The buttons stand at the foot and the items take whole rows of the room above them.
    EXPECT_EQ(p.ListaItens->height(),
              p.ListaItens->AlturaCabecalho + 5 * p.ListaItens->AlturaLinha);
    EXPECT_LE(p.RotuloTotais->geometry().bottom(), p.BotaoImprimir->y());
    // The last button ends 16 px above the foot of the drawer's body.
    EXPECT_EQ(p.BotaoCancelar->geometry().bottom() + 1, p.Painel->Corpo->height() - 16);
    // A message lifts the buttons and stands under them; the items give up a row for it.
    p.MostrarMensagem(QStringLiteral("Não consegui cancelar o orçamento."), true);
    EXPECT_LE(p.BotaoCancelar->geometry().bottom(), p.MensagemDetalhe->y());
    EXPECT_LE(p.MensagemDetalhe->geometry().bottom(), p.Painel->Corpo->height());
    // With the message shown, the item list keeps three rows.
    EXPECT_EQ(p.ListaItens->height(),
              p.ListaItens->AlturaCabecalho + 3 * p.ListaItens->AlturaLinha);
    EXPECT_LE(p.RotuloTotais->geometry().bottom(), p.BotaoImprimir->y());

    p.NovoOrcamento();
    const int corpo = p.Painel->Corpo->height();
    ASSERT_EQ(corpo, 544);
    // The product list shows exactly four whole rows.
    EXPECT_EQ(p.ListaProdutos->height(), 4 * p.ListaProdutos->AlturaLinha);
    const auto moldura = [](const QLineEdit* campo) { return campo->parentWidget()->geometry(); };
    const QRect desconto = moldura(p.CampoDesconto), validade = moldura(p.CampoValidade),
                obs = moldura(p.CampoObs);
    EXPECT_EQ(obs.top(), desconto.top());
    EXPECT_LT(desconto.right(), validade.left());
    EXPECT_LT(validade.right(), obs.left());
    EXPECT_GT(desconto.top(), p.ListaProdutos->geometry().bottom() + 18);  // their captions
    EXPECT_GT(p.RotuloResumo->y(), obs.bottom());
    EXPECT_GT(p.BotaoSalvar->y(), p.RotuloResumo->geometry().bottom());
    EXPECT_LE(p.BotaoSalvar->geometry().bottom(), corpo);
    // ConferirLayoutTextos returns the layout problems it finds; they are joined into the failure
    // message.
    EXPECT_TRUE(ConferirLayoutTextos(&p).isEmpty())
        << ConferirLayoutTextos(&p).join('\n').toStdString();
    p.resize(1280, 800);
    // At 1280×800 the note moves to its own row below the discount, 392 px wide.
    EXPECT_EQ(moldura(p.CampoObs).width(), 392);
    EXPECT_GT(moldura(p.CampoObs).top(), moldura(p.CampoDesconto).bottom());
    EXPECT_GE(p.ListaProdutos->height(), 4 * p.ListaProdutos->AlturaLinha);
    EXPECT_LE(p.BotaoSalvar->geometry().bottom(), p.Painel->Corpo->height());
    p.resize(814, 600);
    // The product list draws whole rows only: at every size it is as tall as the rows it shows,
    // with no white strip under the last.
    for (const QSize tamanho : {QSize(814, 600), QSize(1280, 800), QSize(1400, 1000)}) {
        p.resize(tamanho);
        EXPECT_EQ(p.ListaProdutos->height() % p.ListaProdutos->AlturaLinha, 0) << tamanho.height();
    }
    p.resize(814, 600);

    for (const QString& doc :
         {QStringLiteral("45723174000110"), QStringLiteral("45.723.174/0001-10")}) {
        p.CampoDocumento->setText(doc);
        const QRect dentro =
            p.CampoDocumento->contentsRect().marginsRemoved(p.CampoDocumento->textMargins());
        // Both the bare and the punctuated CNPJ must fit with 4 px to spare.
        EXPECT_LE(p.CampoDocumento->fontMetrics().horizontalAdvance(doc) + 4, dentro.width())
            << doc.toStdString();
        // Its end stays clear of the frame's rounded right end (radius 19).
        const int fim = p.CampoDocumento->x() + dentro.left() + 2 +
                        p.CampoDocumento->fontMetrics().horizontalAdvance(doc);
        EXPECT_LE(fim, moldura(p.CampoDocumento).width() - 19) << doc.toStdString();
    }
    // A shop's name of the usual length shows whole beside it.
    const QString nome = QStringLiteral("Padaria Pão Quente ME");
    // The customer field's contents must hold the name with 4 px to spare.
    EXPECT_LE(p.CampoCliente->fontMetrics().horizontalAdvance(nome) + 4,
              p.CampoCliente->contentsRect().width());
}

// In the page of a 1024×600 window beside the folded menu (946×492) the quote's drawer covers
// the page's right part: the list keeps three rows in view, its customer, state and total, the
// search with "+" and the cards (or their summary) stay left of the drawer. In the page of a
// 1366×768 window the list lays out beside the drawer, where the creation date leaves first.
TEST_F(PaginaOrcamentos, BesideTheDrawerTheListKeepsRowsAndMainColumns) {
    TPaginaOrcamentos p;
    Abrir(p);
    p.resize(946, 492);
    p.MostrarOrcamento(0);
    ASSERT_TRUE(p.Painel->EstaAberto());
    // This is the drawer's left edge in page coordinates.
    const int borda = 946 - p.Painel->Largura;
    const TListView* l = p.Lista;
    // At least three rows stay in view, and the list ends at least 32 px above the page's foot.
    EXPECT_GE(l->height(), l->AlturaCabecalho + 3 * l->AlturaLinha);
    EXPECT_LE(l->geometry().bottom(), 492 - 32);
    EXPECT_LE(l->geometry().right(), borda);
    // The customer, state and total columns still have a width.
    for (const int c : {0, 4, 5}) {
        int x = 0, largura = 0;
        l->PosicaoColuna(c, x, largura);
        EXPECT_GT(largura, 0) << c;
    }
    EXPECT_LE(p.BotaoNovo->geometry().right(), borda);
    EXPECT_LT(p.CampoBusca->parentWidget()->geometry().right(), p.BotaoNovo->x());
    // When the strip is folded its summary stands in for the cards, and whichever widget shows
    // must stay left of the drawer.
    const QWidget* ultimo =
        p.Faixa->Dobrada() ? static_cast<QWidget*>(p.Faixa->Resumo()) : p.Cartoes[2];
    EXPECT_LE(ultimo->geometry().right(), borda);
    p.FecharPainel();

    p.resize(1156, 660);
    p.MostrarOrcamento(0);
    ASSERT_TRUE(p.Painel->EstaAberto());
    // The list loses the drawer's width and the margins: 1156 - 440 - 64 = 652. Only the creation
    // date column drops to 0.
    EXPECT_EQ(l->width(), 1156 - 440 - 64);
    EXPECT_EQ(l->Columns[2]->Width(), 0);
    for (const int c : {0, 1, 3, 4, 5})
        EXPECT_GT(l->Columns[c]->Width(), 0) << c;
    EXPECT_FALSE(p.Faixa->Dobrada());
    p.FecharPainel();
    // Closing gives the width back, and the creation date column returns.
    EXPECT_EQ(l->width(), 1156 - 64);
    EXPECT_GT(l->Columns[2]->Width(), 0);
}

}  // namespace teste_uorcamentopg
