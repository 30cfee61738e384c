// The cash shifts page on the offscreen platform, over the backend stand-ins: periods, typed
// dates, rows, cards, the falling-ticket panel, the drawer and the cash report buttons.
#include "backend_teste.h"
#include "colunas_teste.h"
#include "core/ulojaexemplo.h"
#include "marca_foco_teste.h"
#include "modo_demo_teste.h"
#include "sales/ucaixapg.h"
#include "sales/ucaixarel.h"
#include "widgets/ubarraperiodo.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ucalendario.h"
#include "widgets/uconferelayout.h"
#include "widgets/ucontroles.h"
#include "widgets/ulistamod.h"
#include "widgets/umarcafoco.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace teste_ucaixapg {

using namespace ov;
using namespace ov::teste;

const std::string kSessoes = "/rest/v1/caixa_sessoes";
const std::string kPedidos = "/rest/v1/pedidos";
const std::string kMovimentos = "/rest/v1/caixa_movimentacoes";
const std::string kAlertas = "/api/pdv/caixa-alertas";
const std::string kDetalhe = "/api/pdv/caixa-detalhe";

struct TTurnoJson {
    std::string id;
    std::string caixa;
    std::string nome;
    std::string aberto = "2025-03-10T11:00:00Z";
    std::string fechado;              // empty: open
    std::optional<double> informado;  // counted amount
    double esperado = 100;
};

std::string Json(const std::vector<TTurnoJson>& turnos) {
    std::string s = "[";
    for (const TTurnoJson& t : turnos) {
        if (s.size() > 1) s += ',';
        s += R"({"id":")" + t.id + R"(","vendedor_id":"v-)" + t.id + R"(","caixa_numero":")" +
             t.caixa + R"(","vendedores":{"nome":")" + t.nome + R"("},"aberto_em":")" + t.aberto +
             R"(","fechado_em":)" + (t.fechado.empty() ? "null" : "\"" + t.fechado + "\"") +
             R"(,"valor_abertura":50,"valor_fechamento_esperado":)" + std::to_string(t.esperado) +
             R"(,"valor_fechamento_informado":)" +
             (t.informado ? std::to_string(*t.informado) : "null") + "}";
    }
    return s + "]";
}

std::string Alertas(int n, int quedaTicket = 24, int quedaCartao = 30) {
    std::string s = R"({"ok":true,"alertas":[)";
    for (int i = 0; i < n; ++i) {
        if (i) s += ',';
        s += R"({"vendedorNome":"Op)" + std::to_string(i) +
             R"(","caixa":"1","ticketAntes":50,"ticketAgora":38,"cartaoTicketAntes":60,)"
             R"("cartaoTicketAgora":42,"quedaTicketPct":)" +
             std::to_string(quedaTicket) + R"(,"quedaCartaoPct":)" + std::to_string(quedaCartao) +
             "}";
    }
    return s + "]}";
}

const std::vector<TTurnoJson> kDois = {
    {"s1", "1", "Juliana", "2025-03-10T13:00:00Z", "", {}, 100},
    {"s2", "2", "Marcos", "2025-03-10T10:00:00Z", "2025-03-10T15:30:00Z", 90, 100},
};

class PaginaCaixa : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste();
        // The backend's clock reads 10/03/2025 at noon.
        DiferencaRelogioServidor = DataHoraTeste(2025, 3, 10, 12) - AgoraLocal();
        Api->Responder("GET", kPedidos, 200, "[]");
        Api->Responder("GET", kMovimentos, 200, "[]");
        DialogoAntigo = DialogoImpressaoRel;
        AbridorAntigo = AbrirArquivoRel;
        DialogoImpressaoRel = [this](QPrinter&) {
            ++Dialogos;
            return false;
        };
        AbrirArquivoRel = [this](const std::string& c) {
            Abertos.push_back(c);
            return true;
        };
        Pagina = std::make_unique<TPaginaCaixa>();
        Pagina->RelogioMs = [this] { return Agora; };
        Pagina->resize(1280, 800);
        Pagina->show();
        Pagina->Reajustar();
    }
    void TearDown() override {
        Pagina.reset();
        DialogoImpressaoRel = DialogoAntigo;
        AbrirArquivoRel = AbridorAntigo;
        TTesteBackend::TearDown();
    }
    void Servir(const std::vector<TTurnoJson>& turnos) {
        Api->Responder("GET", kSessoes, 200, Json(turnos));
    }
    std::string UltimoCaminhoSessoes() const {
        std::string c;
        for (const auto& r : Api->Requisicoes())
            if (r.CaminhoSemConsulta() == kSessoes) c = r.Caminho;
        return c;
    }
    QString Celula(int linha, int coluna) const {
        return Pagina->Lista->TextoCelula(linha, coluna);
    }
    QStringList Cartoes() const {
        return {Pagina->CartaoValor[0]->text(), Pagina->CartaoValor[1]->text(),
                Pagina->CartaoValor[2]->text()};
    }
    QColor CorLinha(int linha) {
        QColor cor(1, 2, 3);
        bool padrao = true;
        Pagina->Lista->OnCustomDrawItem(Pagina->Lista, Pagina->Lista->Items[linha], 0, padrao, cor);
        return cor;
    }
    void Digitar(const char* de, const char* ate) {
        Pagina->Barra->CampoDe()->Edicao()->setText(QString::fromUtf8(de));
        Pagina->Barra->CampoAte()->Edicao()->setText(QString::fromUtf8(ate));
    }
    QString Aviso() const { return Pagina->Aviso->isHidden() ? QString() : Pagina->Aviso->Texto(); }

    std::unique_ptr<TPaginaCaixa> Pagina;
    int64_t Agora = 0;
    int Dialogos = 0;
    std::vector<std::string> Abertos;
    std::function<bool(QPrinter&)> DialogoAntigo;
    std::function<bool(const std::string&)> AbridorAntigo;
};

TEST_F(PaginaCaixa, PresetPeriodsAskForTheirDays) {
    Servir(kDois);
    Pagina->Carregar();
    EXPECT_NE(UltimoCaminhoSessoes().find(
                  "aberto_em.gte.2025-03-10T03:00:00Z,aberto_em.lt.2025-03-11T03:00:00Z"),
              std::string::npos)
        << UltimoCaminhoSessoes();
    EXPECT_EQ(Pagina->LblPeriodo->text(), QStringLiteral("10/03/2025"));
    EXPECT_EQ(Pagina->Barra->CampoDe()->Edicao()->text(), QStringLiteral("10/03/2025"));
    EXPECT_EQ(Pagina->Barra->CampoAte()->Edicao()->text(), QStringLiteral("10/03/2025"));
    EXPECT_EQ(Pagina->Barra->Pilula(0)->Cor(), CorRGB(0x2E9CDB));
    EXPECT_EQ(Pagina->Barra->Pilula(0)->CorFonte(), QColor(Qt::white));
    EXPECT_EQ(Pagina->Barra->Pilula(1)->Cor(), CorRGB(0xE6F1FA));
    EXPECT_EQ(Pagina->Barra->Pilula(1)->CorFonte(), CorRGB(0x2E9CDB));

    struct TCaso {
        int periodo;
        const char* filtro;
        const char* subtitulo;
        const char* de;
        const char* ate;
    };
    const TCaso casos[] = {
        {1, "aberto_em.gte.2025-03-09T03:00:00Z,aberto_em.lt.2025-03-10T03:00:00Z", "09/03/2025",
         "09/03/2025", "09/03/2025"},
        {2, "aberto_em.gte.2025-03-04T03:00:00Z,aberto_em.lt.2025-03-11T03:00:00Z",
         "04/03 a 10/03/2025", "04/03/2025", "10/03/2025"},
        {3, "aberto_em.gte.2025-02-09T03:00:00Z,aberto_em.lt.2025-03-11T03:00:00Z",
         "09/02 a 10/03/2025", "09/02/2025", "10/03/2025"},
    };
    for (const TCaso& c : casos) {
        QTest::mouseClick(Pagina->Barra->Pilula(c.periodo), Qt::LeftButton);
        EXPECT_EQ(Pagina->Periodo, c.periodo);
        EXPECT_NE(UltimoCaminhoSessoes().find(c.filtro), std::string::npos) << c.periodo;
        EXPECT_EQ(Pagina->LblPeriodo->text(), QString::fromUtf8(c.subtitulo));
        // The subtitle is not cut.
        EXPECT_LE(
            QFontMetrics(Pagina->LblPeriodo->font()).horizontalAdvance(Pagina->LblPeriodo->text()),
            Pagina->LblPeriodo->width());
        EXPECT_EQ(Pagina->Barra->CampoDe()->Edicao()->text(), QString::fromUtf8(c.de));
        EXPECT_EQ(Pagina->Barra->CampoAte()->Edicao()->text(), QString::fromUtf8(c.ate));
        EXPECT_EQ(Pagina->Barra->Pilula(c.periodo)->Cor(), CorRGB(0x2E9CDB));
        EXPECT_EQ(Pagina->Barra->Pilula(0)->Cor(), CorRGB(0xE6F1FA));
    }
}

TEST_F(PaginaCaixa, TypedDatesAreCheckedBeforeAnythingIsSent) {
    Servir(kDois);
    Pagina->Carregar();
    const size_t antes = Api->ContarRequisicoes("GET", kSessoes);
    struct TCaso {
        const char* de;
        const char* ate;
        const char* mensagem;   // "" accepted
        const char* subtitulo;  // when accepted
        const char* filtro;     // when accepted
    };
    const TCaso casos[] = {
        {"31/02/2025", "10/03/2025", "Digite as duas datas no formato dd/mm/aaaa.", "", ""},
        {"01/03/2025", "1/2/2025", "Digite as duas datas no formato dd/mm/aaaa.", "", ""},
        {"01/01/1999", "02/01/1999", "Digite as duas datas no formato dd/mm/aaaa.", "", ""},
        {"10/03/2025", "09/03/2025", "A data final não pode ser antes da inicial.", "", ""},
        {"01/01/2024", "02/01/2025", "Escolha no máximo um ano por busca.", "", ""},
        {"01/01/2024", "01/01/2025", "", "01/01 a 01/01/2025",
         "aberto_em.gte.2024-01-01T03:00:00Z,aberto_em.lt.2025-01-02T03:00:00Z"},
        {"01-02-2025", "01.02.2025", "", "01/02/2025",
         "aberto_em.gte.2025-02-01T03:00:00Z,aberto_em.lt.2025-02-02T03:00:00Z"},
    };
    size_t esperadas = antes;
    for (const TCaso& c : casos) {
        const QString subtitulo = Pagina->LblPeriodo->text();
        const int linhas = Pagina->Lista->Items.Count();
        Digitar(c.de, c.ate);
        QTest::mouseClick(Pagina->Barra->BotaoBuscar(), Qt::LeftButton);
        EXPECT_EQ(Pagina->Periodo, 4);
        EXPECT_EQ(Pagina->LblMensagem->text(), QString::fromUtf8(c.mensagem)) << c.de << c.ate;
        if (*c.mensagem) {
            EXPECT_EQ(Pagina->LblPeriodo->text(), subtitulo);
            EXPECT_EQ(Pagina->Lista->Items.Count(), linhas);
        } else {
            ++esperadas;
            EXPECT_EQ(Pagina->LblPeriodo->text(), QString::fromUtf8(c.subtitulo));
            EXPECT_NE(UltimoCaminhoSessoes().find(c.filtro), std::string::npos)
                << UltimoCaminhoSessoes();
            for (int i = 0; i < Pagina->Barra->QuantidadePilulas(); ++i)
                EXPECT_EQ(Pagina->Barra->Pilula(i)->Cor(), CorRGB(0xE6F1FA));
        }
        EXPECT_EQ(Api->ContarRequisicoes("GET", kSessoes), esperadas) << c.de << c.ate;
    }
    // Enter in a date field searches as well.
    Digitar("05/03/2025", "06/03/2025");
    Pagina->Barra->CampoAte()->AoMudar(Pagina->Barra->CampoAte());
    EXPECT_EQ(Pagina->LblPeriodo->text(), QStringLiteral("05/03 a 06/03/2025"));
    EXPECT_EQ(Api->ContarRequisicoes("GET", kSessoes), esperadas + 1);
}

TEST_F(PaginaCaixa, AFailedLoadKeepsRowsCardsAlertsAndTheOpenedShift) {
    Servir(kDois);
    Site->Responder("POST", kAlertas, 200, Alertas(1));
    Site->Responder("POST", kDetalhe, 200, R"({"ok":true,"caixa":{}})");
    Pagina->Carregar();
    Pagina->AbrirTurno(Pagina->Turnos[1]);
    Pagina->FecharPainel();
    const QStringList cartoes = Cartoes();
    ASSERT_EQ(Pagina->Lista->Items.Count(), 2);
    ASSERT_FALSE(Pagina->PainelAlertas->isHidden());

    // The sessions come, the sales of the period fail: nothing read passes for the period.
    const std::string hora = "2025-03-10T12:00:00Z";
    Servir({{"s7", "7", "Nova", hora, "", {}, 0},
            {"s8", "8", "Nova", hora, "", {}, 0},
            {"s9", "9", "Nova", hora, "", {}, 0}});
    Api->Responder("GET", kPedidos, 500, R"({"message":"falhou"})");
    Agora += 3600000;
    QTest::mouseClick(Pagina->Barra->Pilula(2), Qt::LeftButton);
    EXPECT_TRUE(
        Pagina->LblMensagem->text().startsWith(QStringLiteral("Não consegui carregar os turnos: ")))
        << Pagina->LblMensagem->text().toStdString();
    EXPECT_EQ(Pagina->Lista->Items.Count(), 2);
    EXPECT_EQ(Pagina->Turnos.size(), 2u);
    EXPECT_EQ(Celula(1, 1), QStringLiteral("Marcos"));
    EXPECT_EQ(Cartoes(), cartoes);
    EXPECT_FALSE(Pagina->PainelAlertas->isHidden());
    EXPECT_EQ(Site->ContarRequisicoes("POST", kAlertas), 1u);
    EXPECT_TRUE(Pagina->TemTurnoAtual);
    EXPECT_EQ(Pagina->TurnoAtual.id, "s2");

    Api->Responder("GET", kSessoes, SemResposta());
    Pagina->Carregar();
    EXPECT_EQ(Pagina->Lista->Items.Count(), 2);
    EXPECT_FALSE(Pagina->LblMensagem->text().isEmpty());
}

TEST_F(PaginaCaixa, RowsCardsAndTheirColours) {
    Servir({
        {"a", "1", "Juliana", "2025-03-10T13:00:00Z", "", 50, 100},
        {"b", "2", "Marcos", "2025-03-10T10:00:00Z", "2025-03-10T15:30:00Z", 99.99, 100},
        {"c", "3", "Paulo", "2025-03-10T09:00:00Z", "2025-03-10T14:00:00Z", 100.01, 100},
        {"d", "", "Rita", "2025-03-10T08:00:00Z", "2025-03-10T12:00:00Z", 100, 100},
        {"e", "5", "Téo", "2025-03-10T07:00:00Z", "2025-03-10T11:00:00Z", {}, 100},
    });
    Pagina->Carregar();
    ASSERT_EQ(Pagina->Lista->Items.Count(), 5);
    const QStringList aberto = {Celula(0, 0), Celula(0, 1), Celula(0, 2),
                                Celula(0, 3), Celula(0, 4), Celula(0, 5),
                                Celula(0, 6), Celula(0, 7), Celula(0, 8)};
    EXPECT_EQ(aberto, (QStringList{"1", "Juliana", "10/03 10:00", QStringLiteral("—"), "0",
                                   "-50,00", "Aberto", "0,00", "-"}));
    EXPECT_EQ(Celula(1, 3), QStringLiteral("10/03 12:30"));
    EXPECT_EQ(Celula(1, 5), QStringLiteral("-0,01"));
    EXPECT_EQ(Celula(1, 6), QStringLiteral("Fechado"));
    EXPECT_EQ(Celula(1, 8), QString());
    EXPECT_EQ(Celula(2, 5), QStringLiteral("0,01"));
    EXPECT_EQ(Celula(3, 5), QStringLiteral("0,00"));
    EXPECT_EQ(Celula(4, 5), QString());
    EXPECT_EQ(CorLinha(0), CorRGB(0x0A8A3C));
    EXPECT_EQ(CorLinha(1), CorRGB(0xE7000B));
    EXPECT_EQ(CorLinha(2), CorRGB(0x2E9CDB));
    EXPECT_EQ(CorLinha(3), QColor(1, 2, 3));
    EXPECT_EQ(CorLinha(4), QColor(1, 2, 3));
    // -50 of the open one, -0.01 and +0.01.
    EXPECT_EQ(Cartoes(), (QStringList{"5", "R$ -50,00", "R$ 0,00"}));
    EXPECT_EQ(Pagina->CartaoValor[1]->palette().color(QPalette::WindowText), CorRGB(0xE7000B));

    struct TCaso {
        std::optional<double> informado;
        const char* diferenca;
        bool vermelho;
    };
    for (const TCaso& c : {TCaso{99.99, "R$ -0,01", true}, TCaso{100, "R$ 0,00", false},
                           TCaso{110, "R$ 10,00", false}, TCaso{{}, "R$ 0,00", false}}) {
        Servir({{"b", "2", "Marcos", "2025-03-10T10:00:00Z", "2025-03-10T15:30:00Z", c.informado,
                 100}});
        Pagina->Carregar();
        EXPECT_EQ(Pagina->CartaoValor[1]->text(), QString::fromUtf8(c.diferenca));
        EXPECT_EQ(Pagina->CartaoValor[1]->palette().color(QPalette::WindowText),
                  c.vermelho ? CorRGB(0xE7000B) : QColor(Qt::black))
            << c.diferenca;
    }

    // An empty period.
    Servir({});
    Pagina->Carregar();
    EXPECT_EQ(Cartoes(), (QStringList{"0", "R$ 0,00", "R$ 0,00"}));
    EXPECT_EQ(Pagina->Lista->Items.Count(), 0);
    EXPECT_EQ(Aviso(), QStringLiteral("Nenhum caixa aberto neste período."));
}

TEST_F(PaginaCaixa, TheActionCellOfAClosedShiftOpensItsReport) {
    Servir(kDois);
    Pagina->show();
    Pagina->Carregar();
    auto clicarAcao = [this](int linha) {
        const TRetangulo r = Pagina->Lista->CalcularRetanguloCelula(linha, 8);
        QTest::mouseClick(Pagina->Lista, Qt::LeftButton, {},
                          QPoint((r.Esquerda + r.Direita) / 2, (r.Topo + r.Baixo) / 2));
    };
    clicarAcao(0);
    EXPECT_TRUE(Abertos.empty());
    EXPECT_EQ(Api->ContarRequisicoes("GET", kMovimentos), 0u);
    clicarAcao(1);
    ASSERT_EQ(Abertos.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(Abertos[0]));
    EXPECT_EQ(Aviso(), QStringLiteral("PDF aberto. Escolha a impressora no leitor de PDF."));
    EXPECT_EQ(Api->ContarRequisicoes("GET", kMovimentos), 1u);
}

TEST_F(PaginaCaixa, ReportButtonsAndTheFallBackToPrinting) {
    Servir(kDois);
    Site->Responder("POST", kDetalhe, 200, R"({"ok":true,"caixa":{}})");
    Pagina->Carregar();

    // Before any shift was opened the two buttons do nothing.
    QTest::mouseClick(Pagina->BtnPdf, Qt::LeftButton);
    QTest::mouseClick(Pagina->BtnImprimir, Qt::LeftButton);
    EXPECT_TRUE(Abertos.empty());
    EXPECT_EQ(Dialogos, 0);

    Pagina->AbrirTurno(Pagina->Turnos[1]);
    QTest::mouseClick(Pagina->BtnPdf, Qt::LeftButton);
    ASSERT_EQ(Abertos.size(), 1u);
    EXPECT_EQ(Aviso(), QStringLiteral("PDF aberto. Escolha a impressora no leitor de PDF."));

    // No PDF reader: the printer is offered, with each of its outcomes.
    AbrirArquivoRel = [](const std::string&) { return false; };
    const std::string saida = PastaDados() + "impresso.pdf";
    DialogoImpressaoRel = [&](QPrinter& p) {
        ++Dialogos;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(saida));
        return true;
    };
    QTest::mouseClick(Pagina->BtnPdf, Qt::LeftButton);
    EXPECT_EQ(Dialogos, 1);
    EXPECT_EQ(Aviso(), QStringLiteral("Relatório enviado para a impressora."));
    EXPECT_TRUE(std::filesystem::exists(saida));
    EXPECT_TRUE(Pagina->LblMensagem->text().isEmpty());

    DialogoImpressaoRel = [&](QPrinter& p) {
        ++Dialogos;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(PastaDados() + "nao-existe/x.pdf"));
        return true;
    };
    Pagina->AbrirRelatorioPdf(Pagina->TurnoAtual);
    EXPECT_EQ(Aviso(), QString());
    EXPECT_TRUE(Pagina->LblMensagem->text().startsWith(QStringLiteral("Não consegui imprimir")))
        << Pagina->LblMensagem->text().toStdString();

    Pagina->LblMensagem->clear();
    DialogoImpressaoRel = [&](QPrinter&) {
        ++Dialogos;
        return false;
    };
    Pagina->AbrirRelatorioPdf(Pagina->TurnoAtual);
    EXPECT_EQ(Aviso(), QString());
    EXPECT_TRUE(Pagina->LblMensagem->text().isEmpty());
    EXPECT_EQ(Dialogos, 3);

    // A report that cannot be composed says why and offers nothing.
    Api->Responder("GET", kMovimentos, 500, R"({"message":"x"})");
    Pagina->AbrirRelatorioPdf(Pagina->TurnoAtual);
    EXPECT_EQ(Dialogos, 3);
    EXPECT_EQ(Aviso(), QString());
    EXPECT_TRUE(Pagina->LblMensagem->text().startsWith(
        QStringLiteral("Não consegui carregar as movimentações: ")));

    // "Imprimir…" prints the last shift opened, also after the drawer closed.
    Api->Responder("GET", kMovimentos, 200, "[]");
    Pagina->FecharPainel();
    Pagina->LblMensagem->clear();
    std::vector<std::string> titulos;
    DialogoImpressaoRel = [&](QPrinter& p) {
        ++Dialogos;
        titulos.push_back(p.docName().toStdString());
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(saida));
        return true;
    };
    QTest::mouseClick(Pagina->BtnImprimir, Qt::LeftButton);
    EXPECT_EQ(Dialogos, 4);
    EXPECT_EQ(Aviso(), QStringLiteral("Relatório enviado para a impressora."));
    DialogoImpressaoRel = [&](QPrinter&) {
        ++Dialogos;
        return false;
    };
    Pagina->Aviso->hide();
    QTest::mouseClick(Pagina->BtnImprimir, Qt::LeftButton);
    EXPECT_EQ(Dialogos, 5);
    EXPECT_EQ(Aviso(), QString());
    EXPECT_TRUE(Pagina->LblMensagem->text().isEmpty());
}

TEST_F(PaginaCaixa, LayoutAsNumbers) {
    Servir(kDois);
    Pagina->Ativar();
    EXPECT_EQ(Pagina->Cartoes[0]->geometry(), QRect(32, 118, 394, 84));
    EXPECT_EQ(Pagina->Cartoes[1]->geometry(), QRect(442, 118, 394, 84));
    EXPECT_EQ(Pagina->Cartoes[2]->geometry(), QRect(852, 118, 396, 84));
    EXPECT_EQ(Pagina->CartaoRotulo[2]->geometry(), QRect(16, 13, 364, 20));
    EXPECT_EQ(Pagina->CartaoValor[2]->geometry(), QRect(16, 33, 364, 40));
    EXPECT_EQ(Pagina->Lista->geometry(), QRect(32, 218, 1216, 558));
    // The reference width: the minimums (855) and half of what they leave to "Operador", a
    // quarter each to the times.
    const int larguras[] = {64, 268, 219, 220, 60, 110, 100, 115, 56};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Pagina->Lista->Columns[i]->Width(), larguras[i]) << i;
    EXPECT_EQ(Pagina->CartaoValor[0]->font().pixelSize(), 32);

    // Three alerts: a panel 148 high above the list.
    Site->Responder("POST", kAlertas, 200, Alertas(3));
    Agora += 600000;
    Pagina->Carregar();
    EXPECT_EQ(Pagina->AlturaAlertas, 148);
    EXPECT_EQ(Pagina->PainelAlertas->geometry(), QRect(32, 218, 1216, 148));
    EXPECT_EQ(Pagina->LblAlertaTitulo->geometry(), QRect(18, 12, 1180, 22));
    EXPECT_EQ(Pagina->LblAlertaTexto->geometry(), QRect(18, 36, 1180, 68));
    EXPECT_EQ(Pagina->LblAlertaDica->geometry(), QRect(18, 106, 1180, 34));
    EXPECT_EQ(Pagina->Lista->geometry(), QRect(32, 382, 1216, 394));

    // The drawer takes 460 px of the width.
    Pagina->Gaveta->Abrir(QStringLiteral("Marcos"));
    EXPECT_EQ(Pagina->Gaveta->geometry(), QRect(820, 0, 460, 800));
    EXPECT_EQ(Pagina->Cartoes[0]->geometry(), QRect(32, 118, 241, 84));
    EXPECT_EQ(Pagina->Cartoes[2]->geometry(), QRect(546, 118, 242, 84));
    // The alert lines wrap at this width: the panel grows with them.
    EXPECT_EQ(Pagina->PainelAlertas->geometry(), QRect(32, 218, 756, 187));
    EXPECT_EQ(Pagina->Lista->geometry(), QRect(32, 421, 756, 355));
    // Too narrow for every minimum: "Situação" and "Qtd" leave, spare 57: 21, 14, 14 and 8.
    const int base[] = {64, 111, 144, 144, 0, 118, 0, 115, 56};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Pagina->Lista->Columns[i]->Width(), base[i]) << i;
    EXPECT_EQ(Pagina->BarraGaveta->height(), 76);
    EXPECT_EQ(Pagina->BtnPdf->geometry(), QRect(24, 16, 262, 44));
    EXPECT_EQ(Pagina->BtnImprimir->geometry(), QRect(298, 16, 138, 44));
    Pagina->FecharPainel();
    EXPECT_EQ(Pagina->Lista->geometry(), QRect(32, 382, 1216, 394));

    // Wider than the reference the operator and the times keep taking what the minimums
    // leave (787: 393, 196 and 198); a pixel narrower the little there is goes to every
    // column but the session and the total (356: 106, 71, 71, 35, 35 and 38).
    const struct {
        int Largura;
        std::array<int, 9> Colunas;
    } casos[] = {{1710, {64, 483, 326, 328, 60, 110, 100, 115, 56}},
                 {1279, {64, 196, 201, 201, 95, 145, 138, 115, 56}}};
    for (const auto& c : casos) {
        Pagina->resize(c.Largura, 800);
        Pagina->Reajustar();
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(Pagina->Lista->Columns[i]->Width(), c.Colunas[static_cast<size_t>(i)])
                << c.Largura << " " << i;
    }
    Pagina->resize(1280, 800);
    Pagina->Reajustar();

    // Below 700 px nothing moves.
    Pagina->resize(699, 800);
    Pagina->Reajustar();
    EXPECT_EQ(Pagina->Lista->geometry(), QRect(32, 382, 1216, 394));
    EXPECT_EQ(Pagina->Cartoes[2]->geometry(), QRect(852, 118, 396, 84));
}

// The page at the sizes the window takes on 1024×600, 1366×768 and 1920×1080 (the side menu
// takes 210 px), with the drawer closed and open: the alert lines wrap without running into
// each other or the hint (on a short page the hint, then the panel, give way to the list), the
// dates stay clear of the title and of the pills, and "Buscar" ends left of the drawer whenever
// the row of dates fits the page at all.
TEST_F(PaginaCaixa, EverySizeKeepsAlertsAndDatesClear) {
    Servir(kDois);
    Site->Responder("POST", kAlertas, 200, Alertas(3));
    Pagina->Ativar();
    ASSERT_FALSE(Pagina->PainelAlertas->isHidden());
    const struct {
        int largura, altura;
        bool gaveta;
    } casos[] = {{814, 492, false}, {814, 492, true},   {1156, 660, false},
                 {1156, 660, true}, {1710, 972, false}, {1710, 972, true}};
    for (const auto& c : casos) {
        const std::string nome = std::to_string(c.largura) + (c.gaveta ? " aberta" : " fechada");
        Pagina->FecharPainel();
        Pagina->resize(c.largura, c.altura);
        if (c.gaveta) Pagina->Gaveta->Abrir(QStringLiteral("Marcos"));
        Pagina->Reajustar();
        const int util = c.largura - (c.gaveta ? Pagina->Gaveta->Largura : 0);

        QLabel* texto = Pagina->LblAlertaTexto;
        QLabel* dica = Pagina->LblAlertaDica;
        // The list always keeps room for its header and three rows; the cards fold and the
        // alert gives way to it.
        EXPECT_GE(Pagina->Lista->height(),
                  Pagina->Lista->AlturaCabecalho + 3 * Pagina->Lista->AlturaLinha)
            << nome;
        if (!Pagina->PainelAlertas->isHidden()) {
            EXPECT_GE(texto->height(), texto->heightForWidth(texto->width())) << nome;
            if (!dica->isHidden()) {
                EXPECT_GE(dica->height(), dica->heightForWidth(dica->width())) << nome;
                EXPECT_GE(dica->y(), texto->geometry().bottom() + 1) << nome;
            }
            EXPECT_LE((dica->isHidden() ? texto : dica)->geometry().bottom(),
                      Pagina->PainelAlertas->height() - 1)
                << nome;
            EXPECT_GT(Pagina->Lista->y(), Pagina->PainelAlertas->geometry().bottom()) << nome;
        }

        EXPECT_FALSE(Pagina->Titulos->TituloCoberto()) << nome;
        const QWidget* datas[] = {
            Pagina->Barra->RotuloDe(), Pagina->Barra->CampoDe()->PainelCampo(),
            Pagina->Barra->CampoAte()->PainelCampo(), Pagina->Barra->BotaoBuscar()};
        for (int i = 0; i < Pagina->Barra->QuantidadePilulas(); ++i)
            for (const QWidget* w : datas)
                EXPECT_FALSE(Pagina->Barra->Pilula(i)->geometry().intersects(w->geometry()))
                    << nome;
        const QWidget* tira = Pagina->Faixa->Dobrada()
                                  ? static_cast<QWidget*>(Pagina->Faixa->Resumo())
                                  : Pagina->Cartoes[0];
        EXPECT_GT(tira->y(), Pagina->Barra->Pilula(0)->geometry().bottom()) << nome;
        // The dates stay clear of the drawer, also where it covers the page (they wrap there,
        // or leave the header while the drawer is open on a short window).
        for (const QWidget* w : datas)
            if (!w->isHidden()) {
                EXPECT_LE(w->geometry().right(), util - 32) << nome;
            }
        // The strip and the list keep to the part that shows too.
        EXPECT_LE(Pagina->Lista->geometry().right(), util - 32) << nome;
        EXPECT_LE(tira->geometry().right(), util - 32) << nome;
        // Below that the drawer leaves the page too little to show the columns.
        if (util < 64 + Pagina->Barra->LarguraDatas()) continue;
        ConferirColunasCabem(*Pagina->Lista, nome);
    }
}

TEST_F(PaginaCaixa, AlertsAreFetchedOnceEveryTenMinutes) {
    Servir(kDois);
    Site->Responder("POST", kAlertas, 200, Alertas(1, 14, 19));
    Pagina->Carregar();
    EXPECT_EQ(Site->ContarRequisicoes("POST", kAlertas), 1u);
    EXPECT_FALSE(Pagina->PainelAlertas->isHidden());
    EXPECT_EQ(Pagina->AlturaAlertas, 104);
    const QString linha = Pagina->LblAlertaTexto->text();
    EXPECT_EQ(linha, QStringLiteral("Op0 (caixa 1): ticket médio de R$ 50,00 para R$ 38,00;  "
                                    "compra média no cartão de R$ 60,00 para R$ 42,00"));

    Agora += 599999;
    Pagina->Carregar();
    EXPECT_EQ(Site->ContarRequisicoes("POST", kAlertas), 1u);

    // A failed fetch leaves the panel and the time of the last one.
    Agora += 1;
    Site->Responder("POST", kAlertas, 500, R"({"ok":false})");
    Pagina->Carregar();
    EXPECT_EQ(Site->ContarRequisicoes("POST", kAlertas), 2u);
    EXPECT_FALSE(Pagina->PainelAlertas->isHidden());
    EXPECT_EQ(Pagina->LblAlertaTexto->text(), linha);
    Agora += 1;
    Site->Responder("POST", kAlertas, 200, Alertas(2));
    Pagina->Carregar();
    EXPECT_EQ(Site->ContarRequisicoes("POST", kAlertas), 3u);
    EXPECT_EQ(Pagina->AlturaAlertas, 126);
    EXPECT_EQ(Pagina->LblAlertaTexto->text().count(QLatin1Char('\n')), 1);

    Agora += 600000;
    Site->Responder("POST", kAlertas, 200, Alertas(0));
    Pagina->Carregar();
    EXPECT_TRUE(Pagina->PainelAlertas->isHidden());
    EXPECT_EQ(Pagina->Lista->geometry().top(), 218);

    // The line's parts.
    struct TCaso {
        TCxAlerta alerta;
        const char* texto;
    };
    const TCaso casos[] = {
        {{"Ana", "2", 50, 40, 60, 50, 15, 20},
         "Ana (caixa 2): ticket médio de R$ 50,00 para R$ 40,00 (15% a menos);  compra média no "
         "cartão de R$ 60,00 para R$ 50,00 (20% a menos)"},
        {{"Bia", "", 1234.5, 1000, 0, 0, 14, 19},
         "Bia: ticket médio de R$ 1.234,50 para R$ 1.000,00;  compra média no cartão de R$ 0,00 "
         "para R$ 0,00"},
    };
    for (const TCaso& c : casos)
        EXPECT_EQ(TextoAlertaCaixa(c.alerta), QString::fromUtf8(c.texto));
}

TEST_F(PaginaCaixa, TheDrawerOpensFromARowAndTheQuietReloadKnowsWhenToStay) {
    Servir(kDois);
    Site->Responder("POST", kDetalhe, 200,
                    R"({"ok":true,"caixa":{"vendedorNome":"Marcos","caixaNumero":"2"}})");
    Pagina->show();
    // Nothing before the first load.
    Pagina->AtualizarSozinho();
    EXPECT_EQ(Api->ContarRequisicoes("GET", kSessoes), 0u);
    Pagina->Ativar();
    EXPECT_TRUE(Pagina->Carregado);
    EXPECT_EQ(Api->ContarRequisicoes("GET", kSessoes), 1u);
    Pagina->Ativar();
    EXPECT_EQ(Api->ContarRequisicoes("GET", kSessoes), 1u);
    Pagina->AtualizarSozinho();
    EXPECT_EQ(Api->ContarRequisicoes("GET", kSessoes), 2u);

    // A click on a row opens the drawer with the shift's title and its detail.
    const TRetangulo r = Pagina->Lista->CalcularRetanguloCelula(1, 1);
    QTest::mouseClick(Pagina->Lista, Qt::LeftButton, {},
                      QPoint((r.Esquerda + r.Direita) / 2, (r.Topo + r.Baixo) / 2));
    ASSERT_TRUE(Pagina->Gaveta->EstaAberto());
    EXPECT_EQ(Pagina->Gaveta->Titulo->text(), QStringLiteral("Marcos  ·  Caixa 2"));
    EXPECT_EQ(Pagina->Folha->Estado, 1);
    EXPECT_EQ(Pagina->Folha->Detalhe.caixaNumero, "2");
    const auto corpo = Site->Requisicoes().back().Corpo;
    EXPECT_EQ(corpo, R"({"sessaoId":"s2"})");
    EXPECT_EQ(Pagina->Lista->width(), 1280 - 460 - 64);

    // The quiet reload stays while the drawer is open.
    Pagina->AtualizarSozinho();
    EXPECT_EQ(Api->ContarRequisicoes("GET", kSessoes), 2u);
    EXPECT_TRUE(Pagina->FecharPainel());
    EXPECT_FALSE(Pagina->FecharPainel());
    EXPECT_EQ(Pagina->Lista->width(), 1280 - 64);

    // Clicking the selected row again opens the drawer again.
    const size_t detalhes = Site->ContarRequisicoes("POST", kDetalhe);
    QTest::mouseClick(Pagina->Lista, Qt::LeftButton, {},
                      QPoint((r.Esquerda + r.Direita) / 2, (r.Topo + r.Baixo) / 2));
    EXPECT_TRUE(Pagina->Gaveta->EstaAberto());
    EXPECT_EQ(Site->ContarRequisicoes("POST", kDetalhe), detalhes + 1);

    // A load closes the drawer; a shift without checkout number is titled by its name.
    Pagina->Carregar();
    EXPECT_FALSE(Pagina->Gaveta->EstaAberto());
    TTurno semCaixa = Pagina->Turnos[0];
    semCaixa.caixa_numero.clear();
    Pagina->AbrirTurno(semCaixa);
    EXPECT_EQ(Pagina->Gaveta->Titulo->text(), QStringLiteral("Juliana"));
    Pagina->FecharPainel();

    // A refused custom period keeps the period custom: the quiet reload stays.
    Digitar("31/02/2025", "01/03/2025");
    QTest::mouseClick(Pagina->Barra->BotaoBuscar(), Qt::LeftButton);
    const size_t sessoes = Api->ContarRequisicoes("GET", kSessoes);
    Pagina->AtualizarSozinho();
    EXPECT_EQ(Api->ContarRequisicoes("GET", kSessoes), sessoes);
    Pagina->Periodo = 0;
    Pagina->hide();
    Pagina->AtualizarSozinho();
    EXPECT_EQ(Api->ContarRequisicoes("GET", kSessoes), sessoes);
}

// The drawer's tabs, "Caixa" and "Vendas e cancelamentos", are stops of its Tab round, right
// after its sheet and before its buttons, each with the ring round it; Space or Enter shows the
// tab, and the arrow keys go from one to the other.
TEST_F(PaginaCaixa, TheDrawersTabsAreStopsOfItsRoundAndShowOnTheirKeys) {
    TMarcaFocoLigada marca;
    Servir(kDois);
    Site->Responder("POST", kDetalhe, 200,
                    R"({"ok":true,"caixa":{"vendedorNome":"Marcos","caixaNumero":"2"}})");
    Pagina->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Pagina.get()));
    Pagina->Ativar();
    Pagina->AbrirTurno(Pagina->Turnos[1]);
    ASSERT_TRUE(Pagina->Gaveta->EstaAberto());
    const auto assentar = [this] {
        QCoreApplication::processEvents();
        (void)Pagina->Folha->grab();
    };
    assentar();
    // The Tab stop standing over the tab's target, where the sheet shows it.
    const auto aba = [this](int id) -> QWidget* {
        TFolhaCaixa* f = Pagina->Folha;
        for (int i = 0; i < f->QtdAlvos(); ++i) {
            if (f->Alvo(i).Id != id) continue;
            const QRect r = f->Alvo(i).R.ParaQRect().translated(0, -f->Rolagem());
            for (QWidget* w : f->findChildren<QWidget*>())
                if (EParadaTab(w) && QRect(w->mapTo(f, QPoint(0, 0)), w->size()) == r) return w;
        }
        return nullptr;
    };
    ASSERT_NE(aba(1), nullptr);
    ASSERT_NE(aba(2), nullptr);

    // The round, from the drawer's close button.
    Pagina->Gaveta->BotaoFechar->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> caminho;
    for (int passo = 0; passo < 30; ++passo) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        assentar();
        QWidget* foco = QApplication::focusWidget();
        ASSERT_TRUE(foco && Pagina->Gaveta->isAncestorOf(foco));
        if (foco == Pagina->Gaveta->BotaoFechar) break;
        caminho.push_back(foco);
        EXPECT_EQ(ControleComMarcaFoco(), foco) << foco->metaObject()->className();
    }
    const auto folha = std::find(caminho.begin(), caminho.end(), Pagina->Folha);
    ASSERT_NE(folha, caminho.end());
    ASSERT_GE(caminho.end() - folha, 3);
    EXPECT_EQ(folha[1], aba(1));
    EXPECT_EQ(folha[2], aba(2));
    for (auto i = folha + 3; i != caminho.end(); ++i)
        EXPECT_TRUE(Pagina->BarraGaveta->isAncestorOf(*i)) << (*i)->metaObject()->className();
    aba(1)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(
        RetanguloMarcaFoco(),
        QRect(aba(1)->mapTo(Pagina.get(), QPoint(0, 0)), aba(1)->size()).adjusted(-2, -2, 2, 2));

    struct TCaso {
        int De;
        Qt::Key Tecla;
        int Foco;  // the tab focused after the key
        int Aba;   // the tab shown
    } const casos[] = {
        {1, Qt::Key_Right, 2, 0}, {2, Qt::Key_Space, 2, 1},
        {2, Qt::Key_Right, 2, 1},  // the last control: nowhere to go
        {2, Qt::Key_Left, 1, 1},  {1, Qt::Key_Return, 1, 0},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(std::to_string(c.De) + " key " + std::to_string(c.Tecla));
        aba(c.De)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(aba(c.De), c.Tecla);
        assentar();
        EXPECT_EQ(QApplication::focusWidget(), aba(c.Foco));
        EXPECT_EQ(ControleComMarcaFoco(), aba(c.Foco));
        EXPECT_EQ(Pagina->Folha->Aba, c.Aba);
    }
}

// The quiet reload (each minute, and on each activation of the program) refills the list with
// the drawer closed: the shift last opened stays the selected row, the list stays where it was
// scrolled, the drawer stays closed and the focus where it was.
TEST_F(PaginaCaixa, TheQuietReloadKeepsTheSelectedRowTheScrollAndTheFocus) {
    std::vector<TTurnoJson> muitos;
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        muitos.push_back({"s" + n, n, "Operador " + n, "2025-03-10T11:00:00Z",
                          "2025-03-10T11:30:00Z", 100, 100});
    }
    Servir(muitos);
    Site->Responder("POST", kDetalhe, 200,
                    R"({"ok":true,"caixa":{"vendedorNome":"Operador 30","caixaNumero":"30"}})");
    Pagina->resize(1024, 600);
    Pagina->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Pagina.get()));
    Pagina->Ativar();
    ASSERT_EQ(Pagina->Lista->Items.Count(), 40);
    ASSERT_GT(Pagina->Lista->RolagemMaxima(), 0);
    // The shift of row 30 opened and closed again, the list scrolled somewhere else.
    Pagina->Lista->SetItemIndex(30);
    ASSERT_TRUE(Pagina->Gaveta->EstaAberto());
    ASSERT_TRUE(Pagina->FecharPainel());
    Pagina->Lista->DefinirRolagem(Pagina->Lista->RolagemMaxima() / 3);
    const int rolagem = Pagina->Lista->Rolagem();
    Pagina->Lista->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(Pagina->Lista->hasFocus());
    const size_t lidas = Api->ContarRequisicoes("GET", kSessoes);
    const size_t detalhes = Site->ContarRequisicoes("POST", kDetalhe);

    Pagina->Recarregar();
    EXPECT_EQ(Api->ContarRequisicoes("GET", kSessoes), lidas + 1);
    EXPECT_EQ(Pagina->Lista->ItemIndex(), 30);
    EXPECT_EQ(Pagina->Lista->Rolagem(), rolagem);
    EXPECT_FALSE(Pagina->Gaveta->EstaAberto());
    EXPECT_EQ(Site->ContarRequisicoes("POST", kDetalhe), detalhes) << "nothing opened";
    EXPECT_TRUE(Pagina->Lista->hasFocus());

    // A shift that is gone leaves no row selected; the scroll stays within the shorter list.
    muitos.erase(muitos.begin() + 25, muitos.end());
    Servir(muitos);
    Pagina->Recarregar();
    EXPECT_EQ(Pagina->Lista->ItemIndex(), -1);
    EXPECT_EQ(Pagina->Lista->Rolagem(), std::min(rolagem, Pagina->Lista->RolagemMaxima()));
    EXPECT_TRUE(Pagina->Lista->hasFocus());
}

TEST_F(PaginaCaixa, DemoHooks) {
    Servir({kDois[0]});
    Site->Responder("POST", kDetalhe, 200, R"({"ok":true,"caixa":{}})");
    Pagina->Carregar();
    const size_t pedidos = Api->ContarRequisicoes("GET", kSessoes);
    Pagina->MostrarCenaDemo(4);
    // One shift today: the scene looks at the last 7 days, which have one shift too.
    EXPECT_EQ(Pagina->Periodo, 2);
    EXPECT_EQ(Api->ContarRequisicoes("GET", kSessoes), pedidos + 1);
    EXPECT_FALSE(Pagina->Gaveta->EstaAberto());
    Servir(kDois);
    Pagina->Carregar();
    Pagina->MostrarCenaDemo(4);
    EXPECT_TRUE(Pagina->Gaveta->EstaAberto());
    EXPECT_EQ(Pagina->TurnoAtual.id, "s2");
    Pagina->FecharPainel();
    Pagina->DemoAbrirSegundo();
    EXPECT_TRUE(Pagina->Gaveta->EstaAberto());
    // The empty scene asks for a week long before anything recorded, and says what it finds:
    // no shift there, never a notice over a list of shifts.
    Servir({});
    Pagina->MostrarCenaDemo(88);
    EXPECT_EQ(Pagina->Periodo, 4);
    EXPECT_EQ(Pagina->Lista->Items.Count(), 0);
    EXPECT_EQ(Pagina->Barra->CampoDe()->Edicao()->text().toStdString(),
              FormatarDataHora(ObterHojeServidor() - 120, "dd/mm/yyyy"));
    EXPECT_EQ(Aviso(), QStringLiteral("Nenhum caixa aberto neste período."));
}

// The shifts list scene (44) at any hour: before the day's first shift opens it shows the shop's
// last shifts, yesterday's; once a shift is open it stays on "Hoje".
TEST_F(PaginaCaixa, TheListSceneShowsTheLastShiftsAtAnyHour) {
    DefinirModoDemo(true);
    teste::TSaidaDoDemo sai;
    const struct {
        int Minuto;
        int Periodo;  // -1: either (at 07:05 the first shift may have opened or not yet)
    } casos[] = {{30, 1}, {7 * 60 + 5, -1}, {15 * 60 + 30, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Minuto);
        FixarHoraServidor(c.Minuto);
        ReiniciarLojaExemplo();
        Pagina->Periodo = 0;
        Pagina->Carregar();
        Pagina->MostrarCenaDemo(44);
        if (c.Periodo >= 0) {
            EXPECT_EQ(Pagina->Periodo, c.Periodo);
        }
        EXPECT_LE(Pagina->Periodo, 1);
        EXPECT_GT(Pagina->Lista->Items.Count(), 0);
        EXPECT_FALSE(Pagina->Gaveta->EstaAberto());
    }
}

// The falling-ticket alert of the demo tells of someone the shift scene lists: at night (the
// last days' shifts) and in the afternoon (today's, or the last days' on a day of one shift).
TEST_F(PaginaCaixa, TheDemoAlertNamesSomeoneTheShiftSceneLists) {
    DefinirModoDemo(true);
    teste::TSaidaDoDemo sai;
    for (const int minuto : {41, 15 * 60 + 30}) {
        SCOPED_TRACE(minuto);
        FixarHoraServidor(minuto);
        ReiniciarLojaExemplo();
        TPaginaCaixa pagina;
        pagina.resize(1366, 700);
        pagina.show();
        pagina.Ativar();
        pagina.MostrarCenaDemo(4);
        ASSERT_FALSE(pagina.LblAlertaTexto->text().isEmpty());
        const QStringList alertas = pagina.LblAlertaTexto->text().split(QLatin1Char('\n'));
        std::set<QString> operadores;
        for (int i = 0; i < pagina.Lista->Items.Count(); ++i)
            operadores.insert(pagina.Lista->Items[i]->SubItems.at(0));
        for (const QString& alerta : alertas) {
            const QString nome = alerta.section(QLatin1Char(':'), 0, 0)
                                     .section(QStringLiteral(" (caixa"), 0, 0);
            EXPECT_TRUE(operadores.count(nome)) << nome.toStdString();
        }
    }
}

}  // namespace teste_ucaixapg
