// The notes radar page and its tax tab: texts, periods, totals, file names, radar.ini, and the
// page over the loopback stand-in with a fixed server day, on the offscreen platform.
#include "backend_teste.h"
#include "core/uapi.h"
#include "core/utexto.h"
#include "fiscal/uradarpg.h"
#include "widgets/ubarraperiodo.h"
#include "widgets/ucombo.h"
#include "widgets/uconferelayout.h"
#include "widgets/ucontroles.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace teste_uradarpg {

using namespace ov;
using namespace ov::teste;

const std::string kCaminhoRadarPg = "/api/pdv/radar";

TEST(TextosRadar, ModelsStatesDatesAndPeriods) {
    const std::pair<int, const char*> modelos[] = {{55, "NF-e"},   {57, "CT-e"}, {59, "CF-e"},
                                                   {65, "NFC-e"},  {0, "—"},     {-3, "—"},
                                                   {99, "Mod. 99"}};
    for (const auto& [m, t] : modelos)
        EXPECT_EQ(TextoModelo(m), QString::fromUtf8(t)) << m;
    EXPECT_EQ(TextoSituacao(1), QStringLiteral("Autorizada"));
    EXPECT_EQ(TextoSituacao(3), QStringLiteral("Denegada"));
    EXPECT_EQ(TextoSituacao(0), QStringLiteral("—"));

    const struct {
        const char *De, *Ate, *Mensagem;
    } periodos[] = {
        {"01/01/2025", "02/01/2026", ""},
        {"01/01/2025", "03/01/2026", "Escolha no máximo um ano por busca."},
        {"05/03/2026", "04/03/2026", "A data final não pode ser antes da inicial."},
        {"5/03/2026", "06/03/2026", "Digite as duas datas no formato dd/mm/aaaa."},
        {"05/03/1999", "06/03/2026", "Digite as duas datas no formato dd/mm/aaaa."},
    };
    for (const auto& p : periodos) {
        TDateTime i = 0, f = 0;
        EXPECT_EQ(ValidarPeriodoRadar(QString::fromUtf8(p.De), QString::fromUtf8(p.Ate), i, f),
                  QString::fromUtf8(p.Mensagem))
            << p.De;
    }
    TDateTime i = 0, f = 0;
    ASSERT_TRUE(
        ValidarPeriodoRadar(QStringLiteral("01/03/2026"), QStringLiteral("05/03/2026"), i, f)
            .isEmpty());
    EXPECT_EQ(f, DataHoraTeste(2026, 3, 5));  // the end is inclusive: no day added

    const TDateTime hoje = DataHoraTeste(2026, 3, 10, 9);
    const std::pair<int, int> inicios[] = {{0, 10}, {1, 4}, {2, -1}, {3, 1}, {7, 1}};
    for (const auto& [periodo, dia] : inicios) {
        LimitesPeriodoRadar(periodo, hoje, i, f);
        EXPECT_EQ(f, DataHoraTeste(2026, 3, 10)) << periodo;
        EXPECT_EQ(i, dia > 0 ? DataHoraTeste(2026, 3, dia) : DataHoraTeste(2026, 2, 9)) << periodo;
    }
}

TEST(TextosRadar, TheThirtyFirstOfAShortMonthIsRefused) {
    TDateTime data = 0;
    for (const char* texto : {"31/04/2026", "31/06/2026", "31/09/2026", "31/11/2026"})
        EXPECT_FALSE(LerDataRadar(QString::fromUtf8(texto), data)) << texto;
    for (const char* texto : {"30/04/2026", "30/11/2026", "31/12/2026"})
        EXPECT_TRUE(LerDataRadar(QString::fromUtf8(texto), data)) << texto;
}

TEST(TextosRadar, TotalsFileNamesAndTaxTexts) {
    TNotasRadar notas(4);
    const int status[4] = {1, 2, 3, 0};
    const double valores[4] = {10.1, 50, 70, 0.2};
    for (int k = 0; k < 4; ++k) {
        notas[static_cast<std::size_t>(k)].status = status[k];
        notas[static_cast<std::size_t>(k)].valor = valores[k];
    }
    const TTotaisRadar t = SomarNotasRadar(notas);
    EXPECT_EQ(t.Notas, 4);
    EXPECT_EQ(t.Canceladas, 2);
    EXPECT_DOUBLE_EQ(t.Total, 10.3);

    const std::string chave50(50, '7');
    EXPECT_EQ(NomeArquivoDanfe(chave50), "danfe-" + std::string(44, '7') + ".html");
    EXPECT_EQ(NomeArquivoXml(chave50),
              QStringLiteral("nota-") + QString(50, QLatin1Char('7')) + QStringLiteral(".xml"));
    EXPECT_EQ(NomeArquivoDanfe("../../etc/x"), "danfe-etcx.html");
    EXPECT_EQ(NomeArquivoXml("a/b\\c"), QStringLiteral("nota-abc.xml"));

    EXPECT_EQ(FormatarPercentual(0.0534), QStringLiteral("5,34%"));
    EXPECT_EQ(FormatarPercentual(0.073), QStringLiteral("7,30%"));
    TImpostoRadar imp;
    imp.ehSimples = true;
    imp.rotulo = "março de 2026";
    imp.vence = "20/04/2026";
    imp.faixa = 3;
    imp.aliquota = 0.0534;
    imp.aliquotaNominal = 0.073;
    imp.imposto = 1234.5;
    TTextosImposto tx = MontarTextosImposto(imp);
    EXPECT_EQ(tx.Verde[0], QStringLiteral("IMPOSTO DE MARÇO DE 2026  ·  vence em 20/04/2026"));
    EXPECT_EQ(tx.Verde[1], QStringLiteral("R$ 1.234,50   (estimativa)"));
    EXPECT_TRUE(tx.Verde[3].isEmpty());
    EXPECT_EQ(tx.Faixa, QStringLiteral("3ª"));
    EXPECT_EQ(tx.Nominal, QStringLiteral("nominal 7,30%"));
    EXPECT_TRUE(tx.Nota.isEmpty());

    const struct {
        bool Simples, Teto, Falta, Informou;
        const char* Primeira;
        const char* Comeco;  // how the note starts; empty for none
    } notasImposto[] = {
        {false, true, true, false, "", "Esta conta é do Simples Nacional."},
        {true, true, true, false, "", "A receita dos meses anteriores passou"},
        {true, false, true, false, "05/01/2026", "O sistema só tem nota a partir de 05/01/2026."},
        {true, false, true, false, "", "O sistema ainda não tem notas. Se a empresa"},
        {true, false, true, true, "", ""},
    };
    for (const auto& n : notasImposto) {
        imp.ehSimples = n.Simples;
        imp.acimaDoTeto = n.Teto;
        imp.faltaHistorico = n.Falta;
        imp.informou = n.Informou;
        imp.primeiraNota = n.Primeira;
        tx = MontarTextosImposto(imp);
        if (*n.Comeco)
            EXPECT_TRUE(tx.Nota.startsWith(QString::fromUtf8(n.Comeco))) << tx.Nota.toStdString();
        else
            EXPECT_TRUE(tx.Nota.isEmpty()) << tx.Nota.toStdString();
    }
    TLinhaImposto l;
    l.rotulo = "março";
    l.atual = l.informado = true;
    EXPECT_EQ(TextoMesImposto(l), QStringLiteral("março   (atual)"));
    l.atual = false;
    EXPECT_EQ(TextoMesImposto(l), QStringLiteral("março   (informado)"));
}

class AnexoRadar : public TTesteComPasta {};

TEST_F(AnexoRadar, StoredAnnex) {
    EXPECT_EQ(LerAnexoRadar(), 1);
    { std::ofstream(PastaDados() + "radar.ini") << "[imposto]\nanexo=9\n"; }
    EXPECT_EQ(LerAnexoRadar(), 1);
    EXPECT_TRUE(GravarAnexoRadar(4));
    EXPECT_EQ(LerAnexoRadar(), 4);
    std::ifstream f(PastaDados() + "radar.ini");
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_NE(s.str().find("anexo=4"), std::string::npos);
}

// The stand-in answers each action from what the test set and keeps the bodies.
class PaginaRadar : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        DefinirTokenAcesso("t1");
        if (const char* tmp = std::getenv("TMPDIR")) TmpAntigo = tmp;
        ::setenv("TMPDIR", Home().c_str(), 1);
        DiferencaRelogioServidor = DataHoraTeste(2026, 3, 10, 12) - AgoraLocal();
        Site->ResponderCom("POST", kCaminhoRadarPg, [this](const TRequisicaoRecebida& r) {
            std::lock_guard<std::mutex> trava(FTrava);
            std::string acao;
            for (const char* a : {"listar", "arquivo", "imposto"})
                if (r.Corpo.find(std::string(R"("acao":")") + a + "\"") != std::string::npos)
                    acao = a;
            Corpos[acao].push_back(r.Corpo);
            const auto& [status, corpo] = Respostas[acao];
            return Resposta(status, corpo);
        });
        Definir("listar", 200, R"({"ok":true,"info":"Última consulta às 10:00","notas":[
            {"chave":"35260300000000000000550010000000011000000001","numero":"1",
             "nomeEmissor":"Fornecedor A","cnpjEmissor":"12.345.678/0001-90","modelo":55,
             "status":1,"valor":100,"dataEmissao":"2026-03-05","temPdf":true,"temXml":true},
            {"chave":"35260300000000000000550010000000021000000002","numero":"2",
             "modelo":55,"status":2,"valor":50,"temPdf":true,"temXml":false},
            {"chave":"","numero":"3","modelo":57,"status":1,"valor":25.5,"temPdf":false}]})");
        Definir("arquivo", 200, R"({"ok":true,"html":"<html>DANFE</html>","base64":"PHhtbC8+"})");
        Definir("imposto", 200, R"({"ok":true,"imposto":{"ehSimples":true,
            "atual":{"rotulo":"março de 2026","vence":"20/04/2026","faixa":3,"aliquota":0.0534},
            "linhas":[{"rotulo":"março de 2026","atual":true,"imposto":12}]}})");
    }
    void TearDown() override {
        if (TmpAntigo)
            ::setenv("TMPDIR", TmpAntigo->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        DiferencaRelogioServidor = 0;
        TTesteBackend::TearDown();
    }
    void Definir(const std::string& acao, int status, const std::string& corpo) {
        std::lock_guard<std::mutex> trava(FTrava);
        Respostas[acao] = {status, corpo};
    }
    std::vector<std::string> CorposDe(const std::string& acao) {
        std::lock_guard<std::mutex> trava(FTrava);
        return Corpos[acao];
    }

    std::map<std::string, std::pair<int, std::string>> Respostas;
    std::map<std::string, std::vector<std::string>> Corpos;

private:
    std::mutex FTrava;
    std::optional<std::string> TmpAntigo;
};

TEST_F(PaginaRadar, FirstShowSearchesThisMonthAndFillsListAndCards) {
    TPaginaRadar p;
    p.resize(1280, 800);
    p.Ativar();
    ASSERT_EQ(CorposDe("listar").size(), 1u);
    EXPECT_EQ(CorposDe("listar")[0],
              R"({"acao":"listar","documento":0,"de":"2026-03-01","ate":"2026-03-10"})");
    p.Ativar();  // a search succeeded: showing the page again asks nothing
    EXPECT_EQ(CorposDe("listar").size(), 1u);
    EXPECT_EQ(p.Barra->EdicaoDe()->text(), QStringLiteral("01/03/2026"));
    EXPECT_EQ(p.RotuloStatus->text(), QStringLiteral("3 nota(s)"));
    EXPECT_EQ(p.RotuloInfo->text(), QStringLiteral("Última consulta às 10:00"));
    ASSERT_EQ(p.Lista->Items.Count(), 3);
    EXPECT_EQ(p.Lista->Items[0]->Subtitulo, QStringLiteral("12.345.678/0001-90"));
    EXPECT_EQ(p.Lista->Items[0]->SubItems,
              (QStringList{"1", "NF-e", "05/03/2026", "Autorizada", "R$ 100,00"}));
    EXPECT_EQ(p.Lista->Items[1]->CorTexto, CorRGB(0xE7000B));
    EXPECT_EQ(p.Lista->Items[2]->Caption, QStringLiteral("—"));
    EXPECT_EQ(p.ValoresCartao[1]->text(), QStringLiteral("R$ 125,50"));
    EXPECT_EQ(p.ValoresCartao[2]->text(), QStringLiteral("1"));
    EXPECT_TRUE(p.RotuloVazio->isHidden());
    // Layout at 1280: tabs from the right, the date row at W - 482, the first column I - 534.
    EXPECT_EQ(p.Abas[0]->x(), 920);
    EXPECT_EQ(p.Barra->EdicaoDe()->parentWidget()->x(), 798 + 28);
    EXPECT_EQ(p.Lista->Columns[0]->Width(), 1216 - 534);
    // Narrower, the pills give way: the dates still end 38 px short of the right edge.
    p.resize(900, 800);
    p.Reajustar();
    EXPECT_EQ(p.Barra->EdicaoDe()->parentWidget()->x(), 900 - 38 - p.Barra->LarguraDatas() + 28);
    EXPECT_LE(p.Barra->Pilula(3)->geometry().right() + 24, p.Barra->XDatas());
    EXPECT_EQ(p.Lista->Columns[0]->Width(), 302);

    // "Saídas": the first column names the customer, no info line.
    p.EscolherAba(1);
    EXPECT_NE(CorposDe("listar").back().find(R"("documento":1)"), std::string::npos);
    EXPECT_EQ(p.Lista->Columns[0]->Caption, QStringLiteral("Cliente"));
    EXPECT_TRUE(p.RotuloInfo->text().isEmpty());
    // Chips: "Hoje", "7 dias".
    p.EscolherPeriodo(0);
    EXPECT_NE(CorposDe("listar").back().find(R"("de":"2026-03-10","ate":"2026-03-10")"),
              std::string::npos);
    p.EscolherPeriodo(1);
    EXPECT_NE(CorposDe("listar").back().find(R"("de":"2026-03-04","ate":"2026-03-10")"),
              std::string::npos);
}

// In the page of a 1024×600 window beside the folded menu the note's drawer covers the page's
// right part: the cards fold, the dates leave the header while it is open, and the list keeps
// three rows with the issuer, the state and the value left of the drawer.
TEST_F(PaginaRadar, BesideTheDrawerOfA1024WindowTheListKeepsRowsAndMainColumns) {
    TPaginaRadar p;
    p.resize(946, 492);
    p.show();
    p.Ativar();
    ASSERT_EQ(p.Lista->Items.Count(), 3);
    p.MostrarCenaDemo(1);
    ASSERT_TRUE(p.Painel->EstaAberto());
    const TListView* l = p.Lista;
    EXPECT_TRUE(p.Faixa->Dobrada());
    EXPECT_GE(l->height(), l->AlturaCabecalho + 3 * l->AlturaLinha);
    EXPECT_LE(l->geometry().bottom(), 492 - 24);
    const int borda = 946 - p.Painel->Largura;
    for (const int c : {0, 4, 5}) {
        int x = 0, largura = 0;
        l->PosicaoColuna(c, x, largura);
        EXPECT_GT(largura, 0) << c;
        EXPECT_LE(l->x() + x + largura, borda) << c;
    }
    // The period the dates held still reads beside the count, whole and left of the drawer.
    ASSERT_FALSE(p.Barra->DatasVisiveis());
    const QLabel* periodo = p.Barra->RotuloPeriodo();
    EXPECT_TRUE(periodo->isVisible());
    EXPECT_EQ(periodo->text(), p.Barra->TextoDatas());
    EXPECT_FALSE(periodo->text().isEmpty());
    EXPECT_GE(periodo->width(), periodo->sizeHint().width());
    EXPECT_LE(periodo->geometry().right(), borda);
    EXPECT_GT(periodo->x(),
              p.RotuloStatus->geometry().x() +
                  QFontMetrics(p.RotuloStatus->font()).horizontalAdvance(p.RotuloStatus->text()));
    p.FecharPainel();
    EXPECT_TRUE(p.Barra->DatasVisiveis());
    EXPECT_FALSE(periodo->isVisible());
}

// The shop's own notes: a named client reads name over document even without one, and the
// anonymous consumer keeps one line; no info line, so the list follows the cards. On a short
// page every row keeps one line (the drawer shows the document) and more of them show.
TEST_F(PaginaRadar, RowsReadAlikeAndAShortPageGivesThemOneLine) {
    Definir("listar", 200, R"({"ok":true,"notas":[
        {"numero":"10","nomeEmissor":"Juliana Souza","modelo":65,"status":1,"valor":5},
        {"numero":"11","nomeEmissor":"Consumidor","modelo":65,"status":1,"valor":6},
        {"numero":"12","nomeEmissor":"Ana Ribeiro","cnpjEmissor":"529.982.247-25","modelo":65,
         "status":1,"valor":7}]})");
    TPaginaRadar p;
    p.resize(1280, 800);
    p.Ativar();
    p.EscolherAba(1);
    ASSERT_EQ(p.Lista->Items.Count(), 3);
    const auto subtitulos = [&p] {
        QStringList r;
        for (int i = 0; i < p.Lista->Items.Count(); ++i)
            r << p.Lista->Items[i]->Subtitulo;
        return r;
    };
    const QStringList inteiros{QStringLiteral("sem CPF/CNPJ na nota"), QString(),
                               QStringLiteral("529.982.247-25")};
    EXPECT_EQ(subtitulos(), inteiros);
    EXPECT_EQ(p.Lista->AlturaLinha, 56);
    EXPECT_TRUE(p.RotuloInfo->text().isEmpty());
    EXPECT_EQ(p.Lista->y(), p.Faixa->Topo() + p.Faixa->AlturaAtual() + 16);

    p.resize(946, 492);
    p.Reajustar();
    EXPECT_EQ(p.Lista->AlturaLinha, 40);
    EXPECT_EQ(subtitulos(), (QStringList{QString(), QString(), QString()}));
    EXPECT_GE(p.Lista->height(), p.Lista->AlturaCabecalho + 4 * p.Lista->AlturaLinha);
    EXPECT_LE(p.Lista->geometry().bottom(), 492 - 24);

    p.resize(1280, 800);
    p.Reajustar();
    EXPECT_EQ(p.Lista->AlturaLinha, 56);
    EXPECT_EQ(subtitulos(), inteiros);
    // With the server's info line on "Entradas" the list starts under it.
    Definir("listar", 200, R"({"ok":true,"info":"Última consulta às 10:00","notas":[]})");
    p.EscolherAba(0);
    EXPECT_GE(p.Lista->y(), p.RotuloInfo->geometry().bottom());
}

// The list shares one text per distinct supplier and CNPJ: every row still shows its own,
// also when many differ (each made and looked up while the others are being made).
TEST_F(PaginaRadar, EveryRowShowsItsOwnSupplierAndCnpj) {
    TPaginaRadar p;
    p.resize(1280, 800);
    for (int i = 0; i < 400; ++i) {
        TNotaRadar& n = p.notas.emplace_back();
        char cnpj[32];
        std::snprintf(cnpj, sizeof cnpj, "12.345.%03d/0001-%02d", i % 150, i % 97);
        n.cnpjEmissor = cnpj;
        n.nomeEmissor = "Fornecedor com nome comprido " + std::to_string(i % 150);
        n.numero = std::to_string(i);
        n.status = 1;
    }
    p.PreencherNotas();
    ASSERT_EQ(p.Lista->Items.Count(), 400);
    for (int i = 0; i < 400; ++i) {
        const TNotaRadar& n = p.notas[static_cast<std::size_t>(i)];
        EXPECT_EQ(p.Lista->Items[i]->Subtitulo, ParaQString(n.cnpjEmissor.view())) << i;
        EXPECT_EQ(p.Lista->Items[i]->Caption, ParaQString(n.nomeEmissor)) << i;
    }
}

// What a row shows for a note, column by column, and its colour, as the list must show it.
QStringList LinhaEsperada(const TNotaRadar& n) {
    return {n.nomeEmissor.empty() ? QStringLiteral("—") : ParaQString(n.nomeEmissor),
            ParaQString(n.cnpjEmissor.view()),
            n.numero.empty() ? QStringLiteral("—") : ParaQString(n.numero),
            TextoModelo(n.modelo),
            n.dataEmissao == 0 ? QStringLiteral("—")
                               : ParaQString(FormatarDataHora(n.dataEmissao, "dd/mm/yyyy")),
            TextoSituacao(n.status),
            ParaQString("R$ " + FormatarMoeda(n.valor))};
}
QStringList LinhaMostrada(const TListView& l, int i) {
    const TListItem* item = l.Items[i];
    return QStringList{item->Caption, item->Subtitulo} + item->SubItems;
}

// Odd notes: no name, no CNPJ, no number or date, amounts of zero, of both signs, rounded,
// beyond 2^53 and no number at all. Each row shows its own, in the reply's order, and the
// cards add what is not cancelled or denied.
TEST_F(PaginaRadar, OddNotesShowAsTheyAreAndAddUp) {
    TDateTime dia = 0;
    ASSERT_TRUE(CodificarData(2026, 3, 5, dia));
    const struct {
        const char* Nome;
        const char* Cnpj;
        const char* Numero;
        int Status;
        double Valor;
        TDateTime Data;
    } casos[] = {
        {"", "12.345.678/0001-90", "1", 1, 0, dia},
        {"Fornecedor", "", "2", 1, -0.0, 0},
        {"Fornecedor", "12.345.678/0001-90", "", 0, 1.015, dia + 0.5},
        {"Fornecedor", "12.345.678/0001-91", "4", 2, 9007199254740992.0, dia + 1},
        {"Fornecedor 1", "12.345.678/0001-91", "5", 1, 25.5, dia + 1},
        {"Fornecedor 10", "12.345.678/0001-90", "6", 1, -5, dia},
        {"Fornecedora", "12.345.678/0001-90", "7", 3, std::nan(""), dia},
        {"Fornecedor", "12.345.678/0001-90", "8", 1, -0.004, dia},
        {"Açougue São João", "12.345.678/0001-90", "nº 9", 1, 1234567.891, dia},
    };
    TPaginaRadar p;
    p.resize(1280, 800);
    for (const auto& c : casos) {
        TNotaRadar& n = p.notas.emplace_back();
        n.nomeEmissor = c.Nome;
        n.cnpjEmissor = c.Cnpj;
        n.numero = c.Numero;
        n.modelo = 55;
        n.status = c.Status;
        n.valor = c.Valor;
        n.dataEmissao = c.Data;
    }
    p.PreencherNotas();
    ASSERT_EQ(p.Lista->Items.Count(), static_cast<int>(std::size(casos)));
    for (int i = 0; i < p.Lista->Items.Count(); ++i)
        EXPECT_EQ(LinhaMostrada(*p.Lista, i), LinhaEsperada(p.notas[static_cast<std::size_t>(i)]))
            << i;
    EXPECT_EQ(p.Lista->Items[3]->SubItems[4], QStringLiteral("R$ 9.007.199.254.740.992,00"));
    EXPECT_EQ(p.Lista->Items[6]->SubItems[4], QStringLiteral("R$ --"));
    EXPECT_EQ(p.Lista->Items[1]->SubItems[4], QStringLiteral("R$ 0,00"));
    EXPECT_EQ(p.Lista->Items[7]->SubItems[4], QStringLiteral("R$ 0,00"));
    EXPECT_EQ(p.Lista->Items[5]->SubItems[4], QStringLiteral("R$ -5,00"));
    EXPECT_EQ(p.Lista->Items[3]->CorTexto, CorRGB(0xE7000B));
    EXPECT_EQ(p.Lista->Items[2]->CorTexto, CorRGB(0x666666));
    // 0 + 0 + 1,02 + 25,50 - 5 + 0 + 1.234.567,89, without the cancelled and the denied.
    EXPECT_EQ(p.RotuloStatus->text(), QStringLiteral("9 nota(s)"));
    EXPECT_EQ(p.ValoresCartao[1]->text(), QStringLiteral("R$ 1.234.589,41"));
    EXPECT_EQ(p.ValoresCartao[2]->text(), QStringLiteral("2"));
}

// The texts a filling made are found again by the next one, whatever notes it brings: each
// row of every filling shows its own note, a copy of a row's text (its name, its number)
// outlives the rows and the page, a changed copy changes no row, and thousands of distinct
// values (names, CNPJs, days and amounts) fill and refill.
TEST_F(PaginaRadar, EveryFillingShowsItsOwnNotes) {
    QString copia, numero;
    {
        TPaginaRadar p;
        p.resize(1280, 800);
        TDateTime dia = 0;
        ASSERT_TRUE(CodificarData(2026, 1, 1, dia));
        for (const int rodada : {0, 1, 2}) {
            p.notas.clear();
            const int quantas = rodada == 1 ? 3000 : 700;
            for (int i = 0; i < quantas; ++i) {
                // Each round moves the values over the rows: a row's value was another's before.
                const int k = i * 7 + rodada * 13;
                TNotaRadar& n = p.notas.emplace_back();
                n.nomeEmissor = "Fornecedor " + std::to_string(k % 211);
                char cnpj[32];
                std::snprintf(cnpj, sizeof cnpj, "12.345.%03d/0001-%02d", k % 173, k % 89);
                n.cnpjEmissor = cnpj;
                n.numero = std::to_string(k);
                n.modelo = 55;
                n.status = 1 + k % 3;
                n.valor = (k % 2503) / 100.0 + k % 5 * 1000;
                n.dataEmissao = dia + (k % 97) + 0.25;
            }
            p.PreencherNotas();
            ASSERT_EQ(p.Lista->Items.Count(), quantas);
            for (int i = 0; i < quantas; ++i)
                ASSERT_EQ(LinhaMostrada(*p.Lista, i),
                          LinhaEsperada(p.notas[static_cast<std::size_t>(i)]))
                    << rodada << " " << i;
            if (rodada == 0) {
                copia = p.Lista->Items[1]->Caption;
                numero = p.Lista->Items[1]->SubItems[0];
                QString mudado = p.Lista->Items[2]->SubItems[0];
                mudado += QStringLiteral("9");
                EXPECT_EQ(mudado, QStringLiteral("149"));
                EXPECT_EQ(p.Lista->Items[2]->SubItems[0], QStringLiteral("14"));
                EXPECT_EQ(p.Lista->Items[3]->SubItems[0], QStringLiteral("21"));
            }
        }
    }
    EXPECT_EQ(copia, QStringLiteral("Fornecedor 7"));
    EXPECT_EQ(numero, QStringLiteral("7"));
    numero += QStringLiteral("0");  // the last holder of its filling's numbers
    EXPECT_EQ(numero, QStringLiteral("70"));
}

// The day column shares one text per day and reuses the day of the row before: each row still
// shows the day its own time falls on, whatever the order, next to midnight too.
TEST_F(PaginaRadar, EveryRowShowsTheDayOfItsOwnIssue) {
    TDateTime dia = 0;
    ASSERT_TRUE(CodificarData(2026, 3, 5, dia));
    const double ms = 1.0 / (24 * 60 * 60 * 1000);
    const std::vector<TDateTime> horas = {
        dia + 0.5,
        dia + 0.99,
        dia + 1 - 0.4 * ms,  // rounds into the next day
        dia + 1 - 0.6 * ms,
        dia + 1,
        dia + 1.2,
        dia + 0.3,
        0,
        dia + 2 - 1e-12,
        dia + 1.9,
        dia - 1 + 0.1,
        -1.25,  // 29/12/1899 06:00
        -1.75,
        -0.5,
        dia + 0.01,
    };
    TPaginaRadar p;
    p.resize(1280, 800);
    for (TDateTime h : horas) {
        TNotaRadar& n = p.notas.emplace_back();
        n.nomeEmissor = "Fornecedor";
        n.numero = "1";
        n.status = 1;
        n.dataEmissao = h;
    }
    p.PreencherNotas();
    ASSERT_EQ(p.Lista->Items.Count(), static_cast<int>(horas.size()));
    for (std::size_t i = 0; i < horas.size(); ++i)
        EXPECT_EQ(p.Lista->Items[static_cast<int>(i)]->SubItems[2],
                  horas[i] == 0 ? QStringLiteral("—")
                                : ParaQString(FormatarDataHora(horas[i], "dd/mm/yyyy")))
            << i;
    EXPECT_EQ(p.Lista->Items[2]->SubItems[2], QStringLiteral("06/03/2026"));
    EXPECT_EQ(p.Lista->Items[3]->SubItems[2], QStringLiteral("05/03/2026"));
}

TEST_F(PaginaRadar, FailedSearchShowsTheReasonAndTheEmptyStateTogether) {
    Definir("listar", 500, R"({"ok":false,"erro":"SEFAZ fora do ar."})");
    TPaginaRadar p;
    p.resize(1280, 800);
    p.Ativar();
    EXPECT_EQ(p.RotuloMensagem->text(), QStringLiteral("SEFAZ fora do ar."));
    // The whole line shows above the cards, and below the period's pills, at every width.
    for (const int largura : {790, 1160, 1280, 1710}) {
        SCOPED_TRACE(largura);
        p.resize(largura, 800);
        const QRect linha = p.RotuloMensagem->geometry();
        EXPECT_GE(linha.height(), p.RotuloMensagem->fontMetrics().height());
        EXPECT_LE(linha.bottom() + 1, p.Faixa->Topo());
        EXPECT_GE(linha.top(), p.Barra->FundoBarra());
    }
    p.resize(1280, 800);
    EXPECT_FALSE(p.RotuloVazio->isHidden());
    EXPECT_TRUE(p.RotuloVazio->text().startsWith(QStringLiteral("Nenhuma nota de entrada")));
    EXPECT_EQ(p.Lista->Items.Count(), 0);
    EXPECT_FALSE(p.pesquisou);

    // A typed period that cannot be used asks nothing.
    const auto antes = CorposDe("listar").size();
    p.Barra->EdicaoDe()->setText(QStringLiteral("01/01/2025"));
    p.Barra->EdicaoAte()->setText(QStringLiteral("03/01/2026"));
    p.Buscar();
    EXPECT_EQ(p.RotuloMensagem->text(), QStringLiteral("Escolha no máximo um ano por busca."));
    EXPECT_EQ(CorposDe("listar").size(), antes);
}

TEST_F(PaginaRadar, DocumentPanelButtonsAndFiles) {
    TPaginaRadar p;
    p.resize(1280, 800);
    p.show();
    p.Ativar();
    std::vector<QUrl> abertos;
    p.AbrirArquivo = [&](const QUrl& u) {
        abertos.push_back(u);
        return true;
    };

    p.MostrarCenaDemo(1);
    ASSERT_TRUE(p.Painel->EstaAberto());
    EXPECT_EQ(p.LinhasNota[2]->text(), QStringLiteral("NF-e nº 1  ·  Autorizada"));
    EXPECT_EQ(p.BotaoDanfe->Cor(), CorRGB(0x2E9CDB));
    EXPECT_EQ(p.BotaoXml->Cor(), CorRGB(0xC6DEF3));
    EXPECT_TRUE(p.RotuloDica->text().startsWith(QStringLiteral("A DANFE abre no navegador")));
    p.AbrirDanfe();
    ASSERT_EQ(abertos.size(), 1u);
    const std::string arquivo = abertos[0].toLocalFile().toStdString();
    EXPECT_NE(arquivo.find("/orvalis-"), std::string::npos);
    EXPECT_NE(arquivo.find("danfe-35260300000000000000550010000000011000000001.html"),
              std::string::npos);
    std::ifstream f(arquivo);
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_EQ(s.str(), "<html>DANFE</html>");
    EXPECT_EQ(p.RotuloNotaPainel->text(), QStringLiteral("DANFE aberta no navegador."));
    p.AbrirArquivo = [](const QUrl&) { return false; };
    p.AbrirDanfe();
    EXPECT_EQ(p.RotuloNotaPainel->text(),
              QStringLiteral("Não achei um navegador para abrir a DANFE."));

    // The XML: cancelling clears the message, a chosen file gets the decoded bytes.
    QString proposto;
    p.EscolherArquivoXml = [&](const QString&, const QString& nome) {
        proposto = nome;
        return QString();
    };
    p.SalvarXml();
    EXPECT_EQ(proposto, QStringLiteral("nota-35260300000000000000550010000000011000000001.xml"));
    EXPECT_TRUE(p.RotuloNotaPainel->text().isEmpty());
    const QString destino = QString::fromStdString(PastaDados()) + QStringLiteral("nota.xml");
    p.EscolherArquivoXml = [&](const QString&, const QString&) { return destino; };
    p.SalvarXml();
    EXPECT_EQ(p.RotuloNotaPainel->text(), QStringLiteral("XML salvo."));
    std::ifstream x(destino.toStdString());
    std::stringstream sx;
    sx << x.rdbuf();
    EXPECT_EQ(sx.str(), "<xml/>");

    // A note with only its summary: the DANFE button keeps its colour but refuses.
    p.Lista->SetItemIndex(1);
    EXPECT_EQ(p.BotaoDanfe->Cor(), CorRGB(0x2E9CDB));
    EXPECT_EQ(p.BotaoXml->Cor(), CorRGB(0xF3F3F3));
    EXPECT_TRUE(p.RotuloDica->text().startsWith(QStringLiteral("A SEFAZ só entregou o resumo")));
    const auto arquivosAntes = CorposDe("arquivo").size();
    p.AbrirDanfe();
    EXPECT_EQ(p.RotuloNotaPainel->text(), QStringLiteral("Esta nota não tem DANFE para abrir."));
    p.SalvarXml();
    EXPECT_EQ(p.RotuloNotaPainel->text(),
              QStringLiteral("O XML completo desta nota ainda não chegou da SEFAZ."));
    EXPECT_EQ(CorposDe("arquivo").size(), arquivosAntes);

    // A CT-e without a key: pale DANFE button and its own hint.
    p.Lista->SetItemIndex(2);
    EXPECT_EQ(p.BotaoDanfe->Cor(), CorRGB(0x96CDED));
    EXPECT_TRUE(p.RotuloDica->text().startsWith(QStringLiteral("Esta nota não tem DANFE")));

    EXPECT_TRUE(p.FecharPainel());
    EXPECT_FALSE(p.FecharPainel());
}

TEST_F(PaginaRadar, TaxTabShowsTheEstimateAndKeepsItOnAFailure) {
    TPaginaRadar p;
    p.resize(1280, 800);
    p.show();
    p.Ativar();
    p.EscolherAba(2);
    EXPECT_FALSE(p.Imposto->isHidden());
    EXPECT_TRUE(p.Lista->isHidden());
    EXPECT_TRUE(p.Barra->Pilula(0)->isHidden());
    EXPECT_EQ(p.RotuloStatus->text(), QStringLiteral("estimativa do imposto"));
    ASSERT_EQ(CorposDe("imposto").size(), 1u);
    EXPECT_EQ(CorposDe("imposto")[0], R"({"acao":"imposto","anexo":1})");
    EXPECT_EQ(p.Imposto->ValoresCartao[1]->text(), QStringLiteral("3ª"));
    EXPECT_EQ(p.Imposto->Tabela->Items[0]->Caption, QStringLiteral("março de 2026   (atual)"));
    EXPECT_EQ(p.Imposto->Tabela->Columns[0]->Width(), 1280 - 638);

    // A new annex is stored and asked; a failure keeps what was shown.
    Definir("imposto", 200, R"({"ok":false,"erro":"Tente mais tarde."})");
    p.Imposto->ComboAnexo->DefinirIndice(2);
    p.Imposto->CalcularImposto();
    EXPECT_EQ(p.Imposto->RotuloNota->text(), QStringLiteral("Tente mais tarde."));
    EXPECT_EQ(p.Imposto->ValoresCartao[1]->text(), QStringLiteral("3ª"));
    EXPECT_EQ(p.Imposto->Tabela->Items.Count(), 1);

    p.EscolherAba(0);
    EXPECT_TRUE(p.Imposto->isHidden());
    EXPECT_FALSE(p.Lista->isHidden());
}

// In the page of a 1024x600 window (814x492 beside the side menu) the tax view closes up: its
// table keeps three months in view and every text, the figures too, stands whole in its box;
// without a note the table takes the note's room. The page of a 768-px window keeps the
// reference places.
TEST_F(PaginaRadar, TheTaxTabOfA600PxWindowKeepsThreeMonthsInView) {
    Definir("imposto", 200, R"({"ok":true,"imposto":{"ehSimples":true,"faltaHistorico":true,
        "primeiraNota":"17/10/2026",
        "atual":{"rotulo":"dezembro de 2026","vence":"20/01/2027",
            "comoFoi":"soma das notas dos últimos 12 meses","notas":1234567.89,"imposto":49382.72,"aliquota":0.04,
            "aliquotaNominal":0.04,"receitaAnterior":11215.48,"faixa":1},
        "venceAgora":{"rotulo":"novembro de 2026","vence":"20/12/2026","imposto":295.11},
        "linhas":[{"rotulo":"dezembro de 2026","atual":true,"notas":1234567.89,"aliquota":0.04,
                   "imposto":49382.72,"vence":"20/01/2027"},
                  {"rotulo":"novembro de 2026","notas":7377.85,"aliquota":0.04,
                   "imposto":295.11,"vence":"20/12/2026"},
                  {"rotulo":"outubro de 2026","informado":true,"notas":3837.63,"aliquota":0.04,
                   "imposto":153.51,"vence":"20/11/2026"}]}})");
    TPaginaRadar p;
    p.resize(814, 492);
    p.show();
    p.Ativar();
    p.EscolherAba(2);
    const TVistaImposto& v = *p.Imposto;
    const TListView& t = *v.Tabela;
    ASSERT_EQ(t.Items.Count(), 3);
    const auto linhasVisiveis = [&t] { return (t.height() - t.AlturaCabecalho) / t.AlturaLinha; };
    EXPECT_TRUE(v.Compacta());
    EXPECT_FALSE(v.RotuloNota->text().isEmpty());
    EXPECT_GE(linhasVisiveis(), 3);
    EXPECT_LE(v.y() + t.geometry().bottom(), 492 - 24);
    EXPECT_TRUE(ConferirLayoutTextos(&p).isEmpty())
        << ConferirLayoutTextos(&p).join('\n').toStdString();

    // No note: the table moves up into its room.
    const int topoComNota = t.y();
    Definir("imposto", 200, R"({"ok":true,"imposto":{"ehSimples":true,
        "atual":{"rotulo":"dezembro de 2026","vence":"20/01/2027","faixa":1,"aliquota":0.04},
        "linhas":[{"rotulo":"dezembro de 2026","atual":true},{"rotulo":"novembro de 2026"},
                  {"rotulo":"outubro de 2026"}]}})");
    p.Imposto->CalcularImposto();
    EXPECT_TRUE(v.RotuloNota->isHidden());
    EXPECT_LT(t.y(), topoComNota);
    EXPECT_GE(linhasVisiveis(), 3);
    EXPECT_TRUE(ConferirLayoutTextos(&p).isEmpty())
        << ConferirLayoutTextos(&p).join('\n').toStdString();

    p.resize(1156, 660);
    p.Reajustar();
    EXPECT_FALSE(v.Compacta());
    EXPECT_FALSE(v.RotuloNota->isHidden());
    EXPECT_EQ(v.CartaoVerde->geometry(), QRect(32, 58, 1156 - 64, 124));
    EXPECT_EQ(v.Cartoes[0]->geometry(), QRect(32, 196, (1156 - 96) / 3, 84));
    EXPECT_EQ(t.geometry(), QRect(32, 332, 1156 - 64, 660 - 64 - 356));
    EXPECT_EQ(t.AlturaLinha, 44);
}

}  // namespace teste_uradarpg
