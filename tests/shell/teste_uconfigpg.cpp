// The settings page: its layout rules, the printer and scale sections over scripted printers
// and the backend stand-in, the iFood states, the fiscal lines and the card-machine flows with
// scripted dialogs.
#include "shell/uconfigpg.h"

#include "backend_teste.h"
#include "core/uajustesdemo.h"
#include "core/uapi.h"
#include "fiscal/uconfigfiscal.h"
#include "food/uconfigifood.h"
#include "food/uifood.h"
#include "products/ubalancaenv.h"
#include "products/uconfigbalanca.h"
#include "products/uconfigimpressora.h"
#include "products/uetiqueta.h"
#include "products/uimpressao.h"
#include "sales/uconfigmaquininhas.h"
#include "widgets/ubarrarolagem.h"
#include "widgets/ucartaoaviso.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/umarcafoco.h"
#include "widgets/umarcar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace teste_uconfigpg {

using namespace ov;
using namespace ov::teste;

const std::string kAcao = "/api/pdv/configuracoes";

// ---------------------------------------------------------------------------------------------
// Pure rules

TEST(ConfigurarLayout, ColumnWidthColumnsAndButtons) {
    const struct {
        int Largura, Barra, Secoes;
        int C, Colunas, TesteL, TesteX, ListaL, ListaX;
        std::vector<QPoint> Pos;
    } casos[] = {
        // narrow: c clamped to 360, one column centred (less than the title's left edge)
        {300, 10, 3, 360, 1, 232, 20, 76, 264, {{-35, 12}, {-35, 642}, {-35, 1272}}},
        // c = 400, one column
        {442, 10, 2, 400, 1, 232, 20, 116, 264, {{18, 12}, {18, 642}}},
        // c clamped to 540, still below 2(w + 16) + 16: one column, under the title
        {778, 10, 3, 540, 1, 250, 39, 200, 301, {{32, 12}, {32, 642}, {32, 1272}}},
        // wide: two columns, never three, from the title's left edge
        {1800,
         10,
         5,
         540,
         2,
         250,
         39,
         200,
         301,
         {{32, 12}, {588, 12}, {32, 642}, {588, 642}, {32, 1272}}},
    };
    for (const auto& c : casos) {
        const TLayoutConfigurar l = CalcularLayoutConfigurar(
            c.Largura, c.Barra, std::vector<int>(static_cast<size_t>(c.Secoes), 614));
        EXPECT_EQ(l.C, c.C) << c.Largura;
        EXPECT_EQ(l.D, c.C - 40);
        EXPECT_EQ(l.Colunas, c.Colunas) << c.Largura;
        // The printer card's two buttons in a card of that width.
        const TBotoesImpressoraGeo b = GeometriaBotoesImpressora(l.C);
        EXPECT_EQ(b.LarguraTeste, c.TesteL);
        EXPECT_EQ(b.EsquerdaTeste, c.TesteX);
        EXPECT_EQ(b.LarguraLista, c.ListaL);
        EXPECT_EQ(b.EsquerdaLista, c.ListaX);
        EXPECT_EQ(l.Posicoes, c.Pos) << c.Largura;
    }
    // Exactly 2(w + 16) + 16 gives two columns, one pixel less gives one.
    int colunas = 0, altura = 0;
    OrganizarSecoes(768, 360, {614, 614}, colunas, altura);
    EXPECT_EQ(colunas, 2);
    EXPECT_EQ(altura, 12 + 630 + 24);
    OrganizarSecoes(767, 360, {614, 614}, colunas, altura);
    EXPECT_EQ(colunas, 1);
    // A shorter section takes its own height alone in a row, its row's tallest beside another.
    EXPECT_EQ(OrganizarSecoes(767, 360, {614, 356, 614}, colunas, altura),
              (std::vector<QPoint>{{32, 12}, {32, 642}, {32, 1014}}));
    EXPECT_EQ(altura, 1014 + 630 + 24);
    EXPECT_EQ(OrganizarSecoes(1200, 360, {614, 614, 356, 614}, colunas, altura),
              (std::vector<QPoint>{{32, 12}, {408, 12}, {32, 642}, {408, 642}}));
    EXPECT_EQ(altura, 642 + 630 + 24);
    // Cards of their own heights: each goes under the column that ends highest, so that a
    // short card beside a tall one leaves no empty block under it, and the tops follow the
    // cards' order.
    const std::vector<QPoint> pos =
        OrganizarSecoes(1200, 360, {614, 432, 183, 319, 352}, colunas, altura);
    EXPECT_EQ(pos, (std::vector<QPoint>{{32, 12}, {408, 12}, {408, 460}, {32, 642}, {408, 659}}));
    EXPECT_EQ(altura, 659 + 352 + 16 + 24);
    for (size_t i = 1; i < pos.size(); ++i)
        EXPECT_GE(pos[i].y(), pos[i - 1].y()) << i;
}

TEST(ConfigurarLayout, IfoodButton) {
    EXPECT_EQ(GeometriaBotaoIfood(false, -1).Largura, 150);
    EXPECT_EQ(GeometriaBotaoIfood(false, 0).Topo, 170);
    EXPECT_EQ(GeometriaBotaoIfood(true, 1).Largura, 150);
    EXPECT_EQ(GeometriaBotaoIfood(true, -1).Largura, 150);
    EXPECT_EQ(GeometriaBotaoIfood(true, 0).Largura, 220);
    EXPECT_EQ(GeometriaBotaoIfood(true, 0).Topo, 120);
}

TEST(ConfigurarResumos, ScaleSendSummary) {
    const struct {
        std::vector<std::string> Avisos;
        std::string Esperado;
    } casos[] = {
        {{}, "Gravado às 10:15 na pasta da balança."},
        {{"A: mesmo número de balança de \"B\"", "C: mesmo número de balança de \"D\"",
          "E: mesmo número de balança de \"F\"", "G: outro motivo",
          "H: mesmo número de balança de I", "1234567890123: código com 13 dígitos",
          "X: sem código"},
         "Gravado às 10:15 na pasta da balança.\r\nFicaram de fora 7:\r\n"
         "•  1 com código de barras (normal: produto de pacote)\r\n•  1 sem código\r\n"
         "•  A: mesmo número de B\r\n•  C: mesmo número de D\r\n•  e mais 3"},
        {{"P: código com 8 dígitos", "Q: código com 13 dígitos", "R: sem código"},
         "Gravado às 10:15 na pasta da balança.\r\nFicaram de fora 3:\r\n"
         "•  2 com código de barras (normal: produto de pacote)\r\n•  1 sem código"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ResumoEnvioBalanca(c.Avisos, "10:15"), c.Esperado);
}

TEST(ConfigurarResumos, FiscalLines) {
    const QColor verde(0x00, 0xBC, 0x7D), amarelo(0xFF, 0xB9, 0x00), vermelho(0xE7, 0x00, 0x0B);
    const struct {
        bool Tem;
        std::string Expira;
        QString Texto;
        QColor Cor;
    } casos[] = {
        {true, "2026-12-14", "Certificado digital: vence em 14/12/2026", amarelo},
        {true, "2026-12-13T23:00:00", "Certificado digital: VENCEU em 13/12/2026", vermelho},
        {true, "2027-01-13", "Certificado digital: vence em 13/01/2027", verde},
        {true, "2027-01-12", "Certificado digital: vence em 12/01/2027", amarelo},
        {true, "2027-01", "Certificado digital: vence em ", verde},
        {true, "2027-99-99", "Certificado digital: vence em 99/99/2027", verde},
        {false, "2020-01-01", "Certificado digital: falta subir", amarelo},
    };
    for (const auto& c : casos) {
        TFiscalResumo r;
        r.temCertificado = c.Tem;
        r.certificadoExpiraEm = c.Expira;
        const TLinhaFiscal l = LinhaCertificado(r, 2026, 12, 14);
        EXPECT_EQ(l.Texto, c.Texto) << c.Expira;
        EXPECT_EQ(l.Cor, c.Cor) << c.Expira;
    }
    TFiscalResumo r;
    EXPECT_EQ(LinhaCsc(r).Texto, "CSC da Sefaz: falta colocar");
    r.cscConfigurado = true;
    EXPECT_EQ(LinhaCsc(r).Cor, verde);
}

// ---------------------------------------------------------------------------------------------
// The page

class TImpressorasConfig : public TImpressorasSistema {
public:
    std::vector<std::string> Nomes;
    std::vector<std::string> Jobs;
    std::vector<std::string> Listar() override { return Nomes; }
    std::string Padrao() override { return Nomes.empty() ? "" : Nomes[0]; }
    TEstadoImpressoraSistema Estado(const std::string& nome) override {
        TEstadoImpressoraSistema e;
        for (const auto& n : Nomes)
            if (n == nome) e = {true, true, 3, {}};
        return e;
    }
    TResultadoJobBruto EnviarBruto(const std::string&, std::string_view bytes,
                                   const std::string&) override {
        Jobs.emplace_back(bytes);
        return TResultadoJobBruto::Enviado;
    }
};

// Scripted dialog answers, in order; every question asked is recorded by its title.
struct TRoteiroDialogos {
    std::deque<bool> Confirmacoes;
    std::deque<std::vector<QString>> Campos;  // empty vector: cancel
    std::deque<QString> Textos;               // "<cancel>": cancel
    std::deque<QString> Arquivos;
    std::vector<QString> Perguntas;
};

class PaginaConfigurar : public TTesteBackend {
protected:
    // The page at a window's room, laid out again; the size's name, for the messages.
    std::string Dimensionar(const QSize& t) {
        Pagina->resize(t);
        Pagina->Reajustar();
        return std::to_string(t.width()) + "x" + std::to_string(t.height());
    }

    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        AlterarSessao([](TSessao& s) {
            s.TokenAcesso = "t";
            s.TokenRenovacao = "r";
            s.EmpresaId = "emp-1";
        });
        DefinirConfigImpressora({});
        Impressoras = std::make_shared<TImpressorasConfig>();
        DefinirImpressorasSistema(Impressoras);
        LimparEstadoIfood();
        // The sections the program registers at start-up.
        RegistrarSecaoImpressora();
        RegistrarSecaoBalanca();
        RegistrarSecaoIfood();
        RegistrarSecaoFiscal([] { return IfoodPodeEditar.load(); });
        RegistrarSecaoMaquininhas([] { return IfoodPodeEditar.load(); });
        TDialogosConfigurar& d = DialogosConfigurar();
        d.Confirmar = [this](const QString& t, const QString&, const QString&, const QString&) {
            R.Perguntas.push_back(t);
            if (R.Confirmacoes.empty()) return false;
            const bool v = R.Confirmacoes.front();
            R.Confirmacoes.pop_front();
            return v;
        };
        d.PedirCampos = [this](const QString& t, const QString&, const std::vector<QString>&,
                               std::vector<QString>& valores, const std::vector<bool>&) {
            R.Perguntas.push_back(t);
            if (R.Campos.empty() || R.Campos.front().empty()) return false;
            valores = R.Campos.front();
            R.Campos.pop_front();
            return true;
        };
        auto texto = [this](const QString& t, QString& v) {
            R.Perguntas.push_back(t);
            if (R.Textos.empty() || R.Textos.front() == "<cancel>") return false;
            v = R.Textos.front();
            R.Textos.pop_front();
            return true;
        };
        d.PedirTexto = [texto](const QString& t, const QString&, QString& v) {
            return texto(t, v);
        };
        d.PedirSenha = [texto](const QString& t, const QString&, const QString&, QString& v) {
            return texto(t, v);
        };
        d.EscolherArquivo = [this](const QString& t, const QString&) {
            R.Perguntas.push_back(t);
            if (R.Arquivos.empty()) return QString();
            const QString a = R.Arquivos.front();
            R.Arquivos.pop_front();
            return a;
        };
        d.EscolherPasta = [this](const QString& t, const QString&) {
            R.Perguntas.push_back(t);
            return QString::fromStdString(PastaDados() + "bal");
        };
    }
    void TearDown() override {
        Pagina.reset();
        LimparSecoesConfig();
        RestaurarDialogosConfigurar();
        DefinirImpressorasSistema(nullptr);
        DefinirConfigImpressora({});
        LimparEstadoIfood();
        TTesteBackend::TearDown();
    }
    // The site answers each settings action with its scripted reply ("{}" when not scripted).
    void Acoes(std::map<std::string, std::string> respostas) {
        Site->ResponderCom("POST", kAcao, [respostas](const TRequisicaoRecebida& r) {
            for (const auto& [acao, corpo] : respostas)
                if (r.Corpo.find("\"acao\":\"" + acao + "\"") != std::string::npos)
                    return Resposta(200, corpo);
            return Resposta(200, R"({"ok":true})");
        });
    }
    std::vector<std::string> Corpos() const {
        std::vector<std::string> c;
        for (const auto& r : Site->Requisicoes())
            if (r.CaminhoSemConsulta() == kAcao) c.push_back(r.Corpo);
        return c;
    }
    void Abrir() {
        Pagina = std::make_unique<TPaginaConfigurar>();
        Pagina->resize(1200, 800);
        Pagina->show();
        Pagina->Ativar();
    }
    // Waits for the printer reads in flight to be put on the page.
    bool EsperarImpressoras() {
        return QTest::qWaitFor([this] { return !Imp()->LendoImpressoras(); }, 10000);
    }
    std::string Ini() const {
        std::ifstream f(PastaDados() + "impressora.ini");
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    // The page's sections.
    TSecaoImpressora* Imp() const { return Pagina->SecaoDo<TSecaoImpressora>(); }
    TSecaoBalanca* Bal() const { return Pagina->SecaoDo<TSecaoBalanca>(); }
    TSecaoIfood* Ifd() const { return Pagina->SecaoDo<TSecaoIfood>(); }
    TSecaoFiscal* Fis() const { return Pagina->SecaoDo<TSecaoFiscal>(); }
    TSecaoMaquininhas* Maq() const { return Pagina->SecaoDo<TSecaoMaquininhas>(); }
    std::shared_ptr<TImpressorasConfig> Impressoras;
    std::unique_ptr<TPaginaConfigurar> Pagina;
    TRoteiroDialogos R;
};

// Where the rows that show in a section end.
int FimDasLinhas(const QWidget* secao) {
    int fim = 0;
    for (const QWidget* w : secao->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden()) fim = std::max(fim, w->geometry().bottom() + 1);
    return fim;
}

// The visible sections in their order.
std::vector<QWidget*> Visiveis(const TPaginaConfigurar& p) {
    std::vector<QWidget*> v;
    for (int i = 0; i < p.QtdSecoes(); ++i)
        if (!p.Secao(i)->isHidden()) v.push_back(p.Secao(i));
    return v;
}

// One column: each visible section stands 16 px under the one before.
void EsperarFluxo(const TPaginaConfigurar& p) {
    const std::vector<QWidget*> v = Visiveis(p);
    for (size_t i = 1; i < v.size(); ++i)
        EXPECT_EQ(v[i]->y(), v[i - 1]->y() + v[i - 1]->height() + 16) << i;
}

// Every card ends under the rows it shows: no empty block between its last row and its foot,
// in any iFood state, with or without a result card; the printer keeps its note at the foot.
TEST_F(PaginaConfigurar, EachCardEndsUnderWhatItShows) {
    IfoodPodeEditar = true;
    Abrir();
    ASSERT_TRUE(EsperarImpressoras());
    Pagina->resize(760, 800);  // one column
    Pagina->Reajustar();
    // Under the title, not centred away from it.
    EXPECT_EQ(Pagina->Secao(0)->x(), Pagina->Titulo()->x());
    auto conferir = [this](const char* quando) {
        SCOPED_TRACE(quando);
        for (QWidget* s : Visiveis(*Pagina)) {
            const int vao = s->height() - FimDasLinhas(s);
            EXPECT_GE(vao, 18) << s->metaObject()->className();
            EXPECT_LE(vao, 20) << s->metaObject()->className();
        }
        EsperarFluxo(*Pagina);
    };
    conferir("may link");
    EXPECT_EQ(Imp()->height(), kAlturaSecaoConfig);

    const struct {
        bool PodeEditar, Conectado;
        int Autorizado;
        int TopoCartao;
    } casos[] = {
        {true, false, -1, 226},  // field and button
        {true, true, 0, 176},    // the button alone, higher
        {true, true, 1, 96},     // text and card: the card where the field's row would be
        {false, false, -1, 96}, {false, true, -1, 96},
    };
    for (const auto& c : casos) {
        IfoodPodeEditar = c.PodeEditar;
        IfoodConectado = c.Conectado;
        IfoodAutorizado = c.Autorizado;
        Ifd()->MostrarEstadoIfood();
        EXPECT_EQ(Ifd()->CartaoIfood()->y(), c.TopoCartao);
        EXPECT_EQ(TopoCartaoIfood(c.PodeEditar, c.Conectado, c.Autorizado), c.TopoCartao);
        // The result card ends under its texts, the card 20 px under it.
        TCartaoAviso* cartao = Ifd()->CartaoIfood();
        EXPECT_EQ(cartao->height(), cartao->AlturaParaTextos(cartao->width()));
        EXPECT_LT(cartao->height(), 110);
        EXPECT_EQ(Ifd()->height(), c.TopoCartao + cartao->height() + 20);
        conferir("iFood state");
    }

    // A result card that appears under the scale's rows lengthens the card and moves the cards
    // below it, where the user is; gone, it takes its room back.
    QScrollBar* barra = Pagina->Rolagem()->verticalScrollBar();
    barra->setValue(300);
    const int semCartao = Bal()->height();
    EXPECT_EQ(semCartao, 364 + 48 + 20);
    Bal()->CartaoBalanca()->Mostrar(tcSucesso, QStringLiteral("Pronto"), QString());
    EXPECT_EQ(Bal()->height(), Bal()->CartaoBalanca()->geometry().bottom() + 1 + 20);
    EXPECT_EQ(barra->value(), 300);
    conferir("scale result");
    Bal()->CartaoBalanca()->Esconder();
    EXPECT_EQ(Bal()->height(), semCartao);
    conferir("scale result gone");
}

// Scrolled anywhere on a short page, the box never shows a card's strip that holds none of
// its rows (the end of a card past its result card under the title, the top of one over the
// box's foot): the box leaves it out with the controls it cuts.
TEST_F(PaginaConfigurar, NoCardShowsAsAnEmptyStrip) {
    IfoodPodeEditar = true;
    Abrir();
    ASSERT_TRUE(EsperarImpressoras());
    Pagina->resize(814, 492);
    Pagina->Reajustar();
    QScrollBar* barra = Pagina->Rolagem()->verticalScrollBar();
    QWidget* viewport = Pagina->Rolagem()->viewport();
    for (int valor = 0; valor <= barra->maximum() + 40; valor += 40) {
        barra->setValue(std::min(valor, barra->maximum()));
        const TRecorteRolagem r = RecorteRolagem(viewport, Pagina->Rolagem()->widget());
        for (QWidget* s : Visiveis(*Pagina)) {
            const int topo = s->mapTo(viewport, QPoint(0, 0)).y();
            const int de = std::max(topo, r.Topo), ate = std::min(topo + s->height(), r.Fundo);
            if (ate <= de) continue;
            bool alguma = false;
            for (const QWidget* w : s->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (w->isHidden()) continue;
                const int y = topo + w->y();
                if (y < ate && y + w->height() > de) alguma = true;
            }
            EXPECT_TRUE(alguma) << s->metaObject()->className() << " at " << barra->value()
                                << ": rows " << de << ".." << ate << " show nothing";
        }
    }
}

// What the box leaves out now: the rows its viewport's mask does not show.
QRegion Deixado(const QWidget* viewport) {
    const QRegion mascara = viewport->mask();
    return mascara.isEmpty() ? QRegion() : QRegion(viewport->rect()).subtracted(mascara);
}

// The rows of a card the box leaves out in view, counted from the top edge and from the bottom
// edge (down its middle column of pixels).
std::pair<int, int> FaixasDeixadas(const QWidget* cartao, const QWidget* viewport) {
    const QRect noViewport(cartao->mapTo(viewport, QPoint(0, 0)), cartao->size());
    const QRect visivel = noViewport & viewport->rect();
    if (visivel.isEmpty()) return {0, 0};
    const QRegion fora = Deixado(viewport);
    const int x = visivel.center().x();
    int cima = 0, baixo = 0;
    for (int y = 0; y < viewport->height() && fora.contains(QPoint(x, y)); ++y)
        if (y >= visivel.top() && y <= visivel.bottom()) ++cima;
    for (int y = viewport->height() - 1; y >= 0 && fora.contains(QPoint(x, y)); --y)
        if (y >= visivel.top() && y <= visivel.bottom()) ++baixo;
    return {cima, baixo};
}

// Cards side by side keep their own cuts: where an edge cuts a row of one card, the other
// column shows down to its own last whole row, so that no card loses more than the row an edge
// cuts (the tallest a result card) at the top of the page, a wheel notch at a time, anywhere
// the bar is dragged to, or at the end, at the three window sizes; at the top, the first
// column shows every row down to the printer's note. One band across the width took, row by
// row, the other column's controls with it, and emptied the lower quarter of a 1366×768 page.
TEST_F(PaginaConfigurar, EachColumnShowsDownToItsOwnLastWholeRow) {
    IfoodPodeEditar = true;
    Abrir();
    ASSERT_TRUE(EsperarImpressoras());
    constexpr int kMaiorLinha = 130;  // a result card and the room above it
    const QSize tamanhos[] = {{814, 492}, {1156, 660}, {1710, 972}};
    for (const QSize& t : tamanhos) {
        const std::string nome = Dimensionar(t);
        QScrollBar* sb = Pagina->Rolagem()->verticalScrollBar();
        QWidget* vp = Pagina->Rolagem()->viewport();
        const auto conferir = [&](const char* como) {
            for (QWidget* s : Visiveis(*Pagina)) {
                const auto [cima, baixo] = FaixasDeixadas(s, vp);
                EXPECT_LE(cima, kMaiorLinha) << nome << " " << como << " at " << sb->value() << ": "
                                             << s->metaObject()->className();
                EXPECT_LE(baixo, kMaiorLinha) << nome << " " << como << " at " << sb->value()
                                              << ": " << s->metaObject()->className();
            }
        };
        sb->setValue(0);
        conferir("top");
        if (Pagina->Secao(1)->y() == Pagina->Secao(0)->y()) {
            for (QWidget* w : {static_cast<QWidget*>(Imp()->CaixaCelular()),
                               static_cast<QWidget*>(Imp()->CartaoDica())}) {
                const QRect q(w->mapTo(vp, QPoint(0, 0)), w->size());
                EXPECT_TRUE(vp->rect().contains(q) && !Deixado(vp).intersects(q)) << nome;
            }
        }
        for (int i = 0; i < 60 && sb->value() < sb->maximum(); ++i) {
            const QPointF p(vp->width() / 2.0, vp->height() / 2.0);
            QWheelEvent e(p, vp->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(vp, &e);
            conferir("wheel");
        }
        EXPECT_EQ(sb->value(), sb->maximum()) << nome;
        for (int v = 0; v <= sb->maximum(); v += 23) {
            sb->setValue(v);
            conferir("bar");
        }
        sb->setValue(sb->maximum());
        conferir("end");
    }
}

// Notch by notch down the cards and back up, at the three window sizes, and at the top: the
// box rests where it leaves out at most a row at an edge (three notches at 1024×600 left the
// scale card's title and text out over a 78-px band under the printer's card, read as the end of
// the page), and a card whose row is left out runs on to the edge in its own fill (at 1366×768
// the iFood card ended flat 40 px over the box's foot, beside a card that ran to it). A notch
// over the bar's thumb moves the box as over the cards.
TEST_F(PaginaConfigurar, NotchesLeaveAtMostARowOutAndCardsRunOnToTheEdge) {
    IfoodPodeEditar = true;
    Abrir();
    ASSERT_TRUE(EsperarImpressoras());
    const QSize tamanhos[] = {{814, 492}, {1156, 660}, {1710, 972}};
    for (const QSize& t : tamanhos) {
        const std::string nome = Dimensionar(t);
        QScrollBar* sb = Pagina->Rolagem()->verticalScrollBar();
        QWidget* vp = Pagina->Rolagem()->viewport();
        // Each card's fill, where no control stands: its left margin.
        std::vector<std::pair<QWidget*, QRgb>> cartoes;
        for (QWidget* s : Visiveis(*Pagina))
            cartoes.emplace_back(s, s->grab().toImage().pixel(8, s->height() / 2));
        const auto conferir = [&](const std::string& onde) {
            const TRecorteRolagem r = RecorteRolagem(vp, Pagina->Rolagem()->widget());
            if (sb->value() > 0 && sb->value() < sb->maximum()) {
                EXPECT_LE(std::max(r.Topo, vp->height() - r.Fundo), kLinhaRolagem)
                    << nome << " " << onde << " at " << sb->value();
            }
            if (r.Fora.isEmpty()) return;
            const QImage vista = Pagina->grab().toImage();
            for (const auto& [s, cor] : cartoes) {
                const QRect q(s->mapTo(vp, QPoint(0, 0)), s->size());
                // Rows clear of the card's rounded ends.
                const int de = std::max(0, q.top() + 18),
                          ate = std::min(vp->height(), q.bottom() - 18);
                for (int y = de; y < ate; ++y) {
                    const QPoint ponto(q.x() + 8, y);
                    if (!r.Fora.contains(ponto)) continue;
                    const QPoint naPagina = vp->mapTo(Pagina.get(), ponto);
                    ASSERT_EQ(vista.pixel(naPagina), cor)
                        << nome << " " << onde << " at " << sb->value() << ": "
                        << s->metaObject()->className() << " row " << y;
                }
            }
        };
        sb->setValue(0);
        conferir("top");
        for (const int sentido : {1, -1})
            for (int i = 0; i < 60 && sb->value() != (sentido > 0 ? sb->maximum() : 0); ++i) {
                const QPointF p(vp->width() / 2.0, vp->height() / 2.0);
                QWheelEvent e(p, vp->mapToGlobal(p), QPoint(), QPoint(0, -120 * sentido),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(vp, &e);
                conferir(sentido > 0 ? "down" : "up");
            }
        EXPECT_EQ(sb->value(), 0) << nome;
        if (sb->maximum() <= 0) continue;
        // The same notch over the bar's thumb.
        const QPointF p(vp->width() / 2.0, vp->height() / 2.0);
        QWheelEvent sobreCartoes(p, vp->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton,
                                 Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp, &sobreCartoes);
        const int esperada = sb->value();
        ASSERT_GT(esperada, 0) << nome;
        sb->setValue(0);
        const QPointF polegar(Pagina->Barra()->width() / 2.0, 20);
        QWheelEvent sobreBarra(polegar, Pagina->Barra()->mapToGlobal(polegar), QPoint(),
                               QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                               false);
        QApplication::sendEvent(Pagina->Barra(), &sobreBarra);
        EXPECT_EQ(sb->value(), esperada) << nome;
        sb->setValue(0);
    }
}

// Tab reads the cards one after another, each top to bottom, in their order on the screen:
// with two columns it no longer zigzags from a row of one card to the row beside it.
TEST_F(PaginaConfigurar, TabReadsEachCardThroughBeforeTheNext) {
    IfoodPodeEditar = true;
    Abrir();
    ASSERT_TRUE(EsperarImpressoras());
    for (const QSize& t : {QSize(814, 492), QSize(1156, 660), QSize(1710, 972)}) {
        Dimensionar(t);
        const std::vector<QWidget*> cartoes = Visiveis(*Pagina);
        const auto cartaoDe = [&cartoes](const QWidget* w) {
            for (size_t i = 0; i < cartoes.size(); ++i)
                if (cartoes[i]->isAncestorOf(w)) return static_cast<int>(i);
            return -1;
        };
        std::vector<int> ordem;
        QWidget* primeiro = ProximoNaLeitura(Pagina->Titulo(), true);
        ASSERT_NE(primeiro, nullptr);
        QWidget* w = primeiro;
        for (int i = 0; i < 200; ++i) {
            ordem.push_back(cartaoDe(w));
            w = ProximoNaLeitura(w, true);
            if (w == primeiro) break;
        }
        ASSERT_EQ(w, primeiro) << t.width();
        EXPECT_TRUE(std::is_sorted(ordem.begin(), ordem.end())) << t.width();
        // Every card with a stop is reached.
        EXPECT_EQ(ordem.front(), 0) << t.width();
        EXPECT_GE(ordem.back(), 2) << t.width();
    }
}

// Tab, stop by stop down the page and back, brings each control in with a margin between it
// and the box's edge (12 px, as a register form's field comes in, where a resting place allows
// it), never flush with the edge where its ring would touch it ("Enviar à balança" on a
// 1024×600 window), and on a resting place.
TEST_F(PaginaConfigurar, TabBringsEachControlInWithAMargin) {
    constexpr int kFolgaAnel = 4;  // the ring stands 2 px outside the control
    IfoodPodeEditar = true;
    Abrir();
    ASSERT_TRUE(EsperarImpressoras());
    LigarMarcaFoco();
    Pagina->resize(814, 492);
    Pagina->Reajustar();
    Pagina->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Pagina.get()));
    QWidget* vp = Pagina->Rolagem()->viewport();
    QWidget* primeiro = ProximoNaLeitura(Pagina->Titulo(), true);
    ASSERT_NE(primeiro, nullptr);
    primeiro->setFocus(Qt::MouseFocusReason);
    int vistos = 0;
    for (const bool adiante : {true, false})
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(QApplication::focusWidget(), adiante ? Qt::Key_Tab : Qt::Key_Backtab,
                            adiante ? Qt::NoModifier : Qt::ShiftModifier);
            QWidget* w = QApplication::focusWidget();
            if (w == primeiro) {
                // Round from the last stop to the first: the page reads from its top again,
                // with the first card's title, not from just above the first control.
                if (adiante) {
                    EXPECT_EQ(Pagina->Rolagem()->verticalScrollBar()->value(), 0);
                }
                break;
            }
            if (!Pagina->Rolagem()->widget()->isAncestorOf(w)) continue;
            ++vistos;
            // A field's frame is what shows it.
            const QWidget* caixa = qobject_cast<QLineEdit*>(w) ? w->parentWidget() : w;
            const QRect q(caixa->mapTo(vp, QPoint(0, 0)), caixa->size());
            const std::string nome = w->metaObject()->className() + std::string(" ") +
                                     std::to_string(i) + (adiante ? " down" : " up");
            EXPECT_GE(q.top(), kFolgaAnel) << nome;
            EXPECT_LE(q.bottom() + 1, vp->height() - kFolgaAnel) << nome;
            EXPECT_TRUE(vp->mask().isEmpty()) << nome;
        }
    EXPECT_GT(vistos, 10);
    DesligarMarcaFoco();
}

TEST_F(PaginaConfigurar, PrinterWithoutPrinters) {
    Abrir();
    ASSERT_TRUE(EsperarImpressoras());
    EXPECT_EQ(Imp()->ComboImpressora()->Items.Textos(), QStringList{"Padrão do sistema"});
    EXPECT_EQ(Imp()->ComboImpressora()->ItemIndex(), 0);
    bool pronta = true;
    std::string msg;
    SituacaoImpressora(pronta, msg);
    EXPECT_FALSE(pronta);
    EXPECT_EQ(Imp()->SituacaoImpressoraRotulo()->text().toStdString(), msg);
    EXPECT_EQ(Imp()->CorPonto(), QColor(0xE7, 0x00, 0x0B));
    Imp()->AtualizarLista();
    ASSERT_TRUE(EsperarImpressoras());
    EXPECT_EQ(Imp()->CartaoImpressora()->TipoCartao(), tcInformacao);
    EXPECT_EQ(Imp()->CartaoImpressora()->TextoCartao(),
              "0 impressoras encontradas neste computador.");
    // Only the three sections of a user who may not edit, with the iFood explanation.
    EXPECT_FALSE(Pagina->Secao(3)->isVisibleTo(Pagina.get()));
    EXPECT_EQ(Ifd()->CartaoIfood()->TextoCartao(),
              "Quem conecta é o dono ou o gerente, aqui mesmo em Configurar.");
    EXPECT_TRUE(Corpos().empty());
}

TEST_F(PaginaConfigurar, PrinterChoicesAreStoredAtOnce) {
    Impressoras->Nomes = {"Argox", "Termica"};
    {
        std::ofstream f(PastaDados() + "impressora.ini");
        f << "[etiqueta]\nimpressora=Sumiu\n";
    }
    Abrir();
    ASSERT_TRUE(EsperarImpressoras());
    // A configured printer that is gone: the default is selected, the name kept.
    EXPECT_EQ(Imp()->ComboImpressora()->ItemIndex(), 0);
    EXPECT_EQ(ImpressoraConfigurada(), "Sumiu");
    EXPECT_EQ(Imp()->ComboImpressora()->Items.Count(), 3);
    // Thermal shows the roll row, the others hide it.
    EXPECT_FALSE(Imp()->RotuloRolo()->isHidden());
    Imp()->ComboModo()->DefinirIndice(1);
    Imp()->ComboModo()->AoMudar(Imp()->ComboModo());
    EXPECT_TRUE(Imp()->RotuloRolo()->isHidden());
    EXPECT_TRUE(Imp()->ComboRolo()->isHidden());
    EXPECT_NE(Ini().find("modo=1"), std::string::npos) << Ini();
    Imp()->ComboImpressora()->DefinirIndice(2);
    Imp()->ComboImpressora()->AoMudar(Imp()->ComboImpressora());
    EXPECT_EQ(ImpressoraConfigurada(), "Termica");
    EXPECT_NE(Ini().find("impressora=Termica"), std::string::npos) << Ini();
    EXPECT_EQ(Imp()->CorPonto(), QColor(0x00, 0xBC, 0x7D));
    // PPLA test label of the test product.
    Imp()->ImprimirEtiquetaTeste();
    ASSERT_EQ(Impressoras->Jobs.size(), 1u);
    TProd p;
    p.codigo = "123456";
    p.nome = "TESTE ORVALIS";
    p.preco = 9.99;
    EXPECT_EQ(Impressoras->Jobs[0], MontarEtiqueta(p, 1, meArgox));
    EXPECT_EQ(Imp()->CartaoImpressora()->TituloCartao(), "Etiqueta de teste enviada");
    // Back to thermal: the roll row returns, 80 mm is stored, the test job is the thermal one.
    Imp()->ComboModo()->DefinirIndice(0);
    Imp()->ComboModo()->AoMudar(Imp()->ComboModo());
    EXPECT_FALSE(Imp()->RotuloRolo()->isHidden());
    Imp()->ComboRolo()->DefinirIndice(1);
    Imp()->ComboRolo()->AoMudar(Imp()->ComboRolo());
    EXPECT_NE(Ini().find("largura=80"), std::string::npos) << Ini();
    Imp()->ImprimirEtiquetaTeste();
    ASSERT_EQ(Impressoras->Jobs.size(), 2u);
    EXPECT_EQ(Impressoras->Jobs[1], TextoTeste(meTermica));
    // Phone printing switch writes and removes the marker.
    ASSERT_TRUE(Imp()->CaixaCelular()->Checked());
    QTest::mouseClick(Imp()->CaixaCelular(), Qt::LeftButton, {}, QPoint(10, 12));
    EXPECT_FALSE(ImprimirDoCelularLigado());
    QTest::mouseClick(Imp()->CaixaCelular(), Qt::LeftButton, {}, QPoint(10, 12));
    EXPECT_TRUE(ImprimirDoCelularLigado());
}

// A test label is "sent" only where a printer is: with none the card says what failed, and a
// success card goes when the printer does; the showcase's card follows the same state.
TEST_F(PaginaConfigurar, TestLabelIsNeverSentWithoutAPrinter) {
    Abrir();
    ASSERT_TRUE(EsperarImpressoras());
    Imp()->ImprimirEtiquetaTeste();
    EXPECT_TRUE(Impressoras->Jobs.empty());
    EXPECT_EQ(Imp()->CartaoImpressora()->TipoCartao(), tcErro);
    EXPECT_EQ(Imp()->CartaoImpressora()->TextoCartao(), "Nenhuma impressora encontrada.");

    Impressoras->Nomes = {"Argox"};
    Imp()->ImprimirEtiquetaTeste();
    EXPECT_EQ(Imp()->CartaoImpressora()->TituloCartao(), "Etiqueta de teste enviada");
    EXPECT_TRUE(Imp()->CartaoImpressora()->isVisible());
    Impressoras->Nomes.clear();  // unplugged: the next state read takes the claim back
    Imp()->AtualizarLista();
    ASSERT_TRUE(EsperarImpressoras());
    EXPECT_EQ(Imp()->SituacaoImpressoraRotulo()->text(),
              "Nenhuma impressora instalada neste computador.");
    EXPECT_NE(Imp()->CartaoImpressora()->TituloCartao(), "Etiqueta de teste enviada");

    struct Caso {
        std::vector<std::string> Nomes;
        int Tipo;
    } const casos[] = {{{}, tcErro}, {{"Argox"}, tcSucesso}};
    AlterarAjustesDemo([](TAjustesDemo& a) { a.ConfigAvisos = true; });
    struct TVolta {
        ~TVolta() {
            AlterarAjustesDemo([](TAjustesDemo& a) { a.ConfigAvisos = false; });
        }
    } volta;
    for (const Caso& c : casos) {
        Impressoras->Nomes = c.Nomes;
        Pagina.reset();
        Abrir();
        ASSERT_TRUE(EsperarImpressoras());
        EXPECT_TRUE(Imp()->CartaoImpressora()->isVisible()) << c.Nomes.size();
        EXPECT_EQ(Imp()->CartaoImpressora()->TipoCartao(), c.Tipo) << c.Nomes.size();
    }
}

// A printing system that answers the list only when the test lets it (or after ten seconds, so a
// broken test cannot hang), counting the questions.
class TImpressorasLentas : public TImpressorasConfig {
public:
    std::vector<std::string> Listar() override {
        std::unique_lock<std::mutex> trava(Trava);
        ++Listagens;
        Mudou.wait_for(trava, std::chrono::seconds(10), [this] { return Liberada; });
        return Nomes;
    }
    std::string Padrao() override {
        std::lock_guard<std::mutex> trava(Trava);
        return TImpressorasConfig::Padrao();
    }
    TEstadoImpressoraSistema Estado(const std::string& nome) override {
        std::lock_guard<std::mutex> trava(Trava);
        return TImpressorasConfig::Estado(nome);
    }
    void Acrescentar(const std::string& nome) {
        std::lock_guard<std::mutex> trava(Trava);
        Nomes.push_back(nome);
    }
    void Liberar() {
        std::lock_guard<std::mutex> trava(Trava);
        Liberada = true;
        Mudou.notify_all();
    }
    int QtdListagens() {
        std::lock_guard<std::mutex> trava(Trava);
        return Listagens;
    }
    std::mutex Trava;
    std::condition_variable Mudou;
    bool Liberada = false;
    int Listagens = 0;
};

TEST_F(PaginaConfigurar, KeptPrinterListShowsAtOnceAndIsReadAgainInTheBackground) {
    Impressoras->Nomes = {"Argox"};
    Abrir();
    ASSERT_TRUE(EsperarImpressoras());
    EXPECT_EQ(Imp()->ComboImpressora()->Items.Textos(),
              (QStringList{"Padrão do sistema", "Argox"}));

    // The printing system is slow now: the next show still has the kept list at once.
    auto lentas = std::make_shared<TImpressorasLentas>();
    lentas->Nomes = {"Argox", "Zebra"};
    DefinirImpressorasSistema(lentas);
    Pagina->hide();
    Pagina->show();
    Pagina->Ativar();
    EXPECT_EQ(Imp()->ComboImpressora()->Items.Textos(),
              (QStringList{"Padrão do sistema", "Argox"}));
    EXPECT_TRUE(Imp()->LendoImpressoras());
    EXPECT_TRUE(QTest::qWaitFor([&] { return lentas->QtdListagens() == 1; }, 10000));
    lentas->Liberar();
    ASSERT_TRUE(EsperarImpressoras());
    EXPECT_EQ(Imp()->ComboImpressora()->Items.Textos(),
              (QStringList{"Padrão do sistema", "Argox", "Zebra"}));
    EXPECT_EQ(Imp()->NomesImpressoras(), (std::vector<std::string>{"Argox", "Zebra"}));

    // "Atualizar lista" reads again and tells the count once the read is in.
    lentas->Acrescentar("Epson");
    QTest::mouseClick(Imp()->BotaoLista(), Qt::LeftButton);
    EXPECT_TRUE(Imp()->LendoImpressoras());
    ASSERT_TRUE(EsperarImpressoras());
    EXPECT_EQ(lentas->QtdListagens(), 2);
    EXPECT_EQ(Imp()->ComboImpressora()->Items.Count(), 4);
    EXPECT_EQ(Imp()->CartaoImpressora()->TituloCartao(), "Lista atualizada");
    EXPECT_EQ(Imp()->CartaoImpressora()->TextoCartao(),
              "3 impressoras encontradas neste computador.");
    // The configured printer stays selected when the list comes back.
    Imp()->ComboImpressora()->DefinirIndice(2);
    Imp()->ComboImpressora()->AoMudar(Imp()->ComboImpressora());
    Imp()->AtualizarLista();
    ASSERT_TRUE(EsperarImpressoras());
    EXPECT_EQ(Imp()->ComboImpressora()->ItemIndex(), 2);
    EXPECT_EQ(ImpressoraConfigurada(), "Zebra");
}

TEST_F(PaginaConfigurar, ScaleStateOfflineAndFolder) {
    // No scripted answer: the state read fails, the automatic box goes back with its card.
    Abrir();
    EXPECT_TRUE(
        Bal()->EstadoBalancaRotulo()->text().startsWith("Não consegui consultar o servidor: "));
    ASSERT_FALSE(Bal()->CaixaAuto()->Checked());
    QTest::mouseClick(Bal()->CaixaAuto(), Qt::LeftButton, {}, QPoint(10, 12));
    EXPECT_FALSE(Bal()->CaixaAuto()->Checked());
    EXPECT_EQ(Bal()->CartaoBalanca()->TipoCartao(), tcErro);
    EXPECT_EQ(Bal()->CartaoBalanca()->TituloCartao(), "Não consegui mudar o envio automático");
    Bal()->EscolherPastaBalanca();
    EXPECT_EQ(Bal()->CampoPasta()->text().toStdString(), PastaDados() + "bal/");
    EXPECT_EQ(PastaBalanca(), PastaDados() + "bal/");
    EXPECT_NE(Ini().find("pasta=" + PastaDados() + "bal/"), std::string::npos) << Ini();
    Bal()->CampoPasta()->setText("  /srv/balanca/ \t");
    EXPECT_EQ(PastaBalanca(), "/srv/balanca/");
}

// The page at the sizes of a 1024, 1366 and 1920 window: every text in the kit's face, the
// kit's check boxes and scroll bar (no native one shows), the printer's description on its
// one line and the scale's state in its box, clear of the caption below it.
TEST_F(PaginaConfigurar, KitFaceCheckBoxesAndScrollBarAtEverySize) {
    Api->Responder("GET", "/rest/v1/empresas", 200,
                   R"([{"balanca_auto":false,"balanca_sincronizado_em":"2026-12-14T13:40:00Z"}])");
    Api->Responder("GET", "/rest/v1/produtos", 200, "[{},{},{}]");
    // All five cards: taller than the page at every size (the three a user who may not edit
    // sees fit a 1710 px page whole).
    IfoodPodeEditar = true;
    Abrir();
    ASSERT_TRUE(Bal()->EstadoBalancaRotulo()->text().startsWith("Última sincronização: "));
    const QString face = FonteKit(14).family();
    const QSize tamanhos[] = {{814, 536}, {1156, 704}, {1710, 1016}};
    for (const QSize& t : tamanhos) {
        const std::string nome = Dimensionar(t);
        for (const QLabel* r : Pagina->findChildren<QLabel*>())
            EXPECT_EQ(r->font().family(), face) << nome << " " << r->text().toStdString();
        for (const TCheckBox* c : {Imp()->CaixaCelular(), Bal()->CaixaAuto()})
            EXPECT_EQ(c->font().family(), face) << nome;
        for (const QScrollBar* b : Pagina->findChildren<QScrollBar*>())
            EXPECT_FALSE(b->isVisible()) << nome;
        ASSERT_TRUE(Pagina->Barra()->isVisible()) << nome;
        EXPECT_EQ(Pagina->Barra()->geometry().right() + 1, t.width()) << nome;
        EXPECT_TRUE(Pagina->Barra()->TemPolegar()) << nome;
        const QLabel* desc = Imp()->DescricaoImpressora();
        EXPECT_LE(desc->fontMetrics().horizontalAdvance(desc->text()), desc->width()) << nome;
        const QLabel* estado = Bal()->EstadoBalancaRotulo();
        EXPECT_LE(estado->heightForWidth(estado->width()), estado->height()) << nome;
        EXPECT_LE(estado->geometry().bottom() + 1, 128 - 4) << nome;
        // Wheel notches down the cards end on resting places: at most a row is left out at an
        // edge, and at the end nothing at the top.
        QScrollBar* sb = Pagina->Rolagem()->verticalScrollBar();
        QWidget* vp = Pagina->Rolagem()->viewport();
        sb->setValue(0);
        for (int i = 0; i < 60 && sb->value() < sb->maximum(); ++i) {
            const QPointF p(vp->width() / 2.0, vp->height() / 2.0);
            QWheelEvent e(p, vp->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(vp, &e);
            const TRecorteRolagem r = RecorteRolagem(vp, Pagina->Rolagem()->widget());
            EXPECT_TRUE(r.Topo <= kLinhaRolagem && vp->height() - r.Fundo <= kLinhaRolagem)
                << nome << " at " << sb->value() << ": " << r.Topo << ".." << r.Fundo;
            if (sb->value() == sb->maximum()) {
                EXPECT_EQ(r.Topo, 0) << nome;
            }
        }
        EXPECT_EQ(sb->value(), sb->maximum()) << nome;
        sb->setValue(0);
    }
    // The kit's bar scrolls the sections: a click below its thumb goes down a page.
    QScrollBar* posicao = Pagina->Rolagem()->verticalScrollBar();
    ASSERT_EQ(posicao->value(), 0);
    QTest::mouseClick(Pagina->Barra(), Qt::LeftButton, {},
                      QPoint(6, Pagina->Barra()->height() - 10));
    EXPECT_GT(posicao->value(), 0);
}

TEST_F(PaginaConfigurar, IfoodStates) {
    const struct {
        bool Conectado, PodeEditar;
        int Autorizado;
        QColor Cor;
        bool Campo, Botao;
        QString Titulo;
    } casos[] = {
        {true, true, 0, QColor(0xFF, 0xF6, 0xE0), false, true, "Falta autorizar no iFood"},
        {true, false, -1, QColor(0xE9, 0xF8, 0xF1), false, false, "iFood conectado"},
        {true, true, 1, QColor(0xE9, 0xF8, 0xF1), false, false, "iFood conectado"},
        {false, false, -1, QColor(0xFF, 0xF1, 0xF1), false, false, ""},
        {false, true, -1, QColor(0xFF, 0xF1, 0xF1), true, true, "Como conectar"},
    };
    Abrir();
    for (const auto& c : casos) {
        IfoodConectado = c.Conectado;
        IfoodPodeEditar = c.PodeEditar;
        IfoodAutorizado = c.Autorizado;
        Ifd()->MostrarEstadoIfood();
        EXPECT_EQ(Pagina->Secao(2)->palette().color(QPalette::Window), c.Cor) << c.Autorizado;
        EXPECT_EQ(Ifd()->CartaoIfood()->CorEntorno(), c.Cor);
        EXPECT_EQ(!Ifd()->CampoIfood()->isHidden(), c.Campo);
        EXPECT_EQ(!Ifd()->BotaoIfood()->isHidden(), c.Botao);
        EXPECT_EQ(Ifd()->CartaoIfood()->TituloCartao(), c.Titulo);
    }
    IfoodConectado = true;
    IfoodAutorizado = 0;
    Ifd()->MostrarEstadoIfood();
    EXPECT_EQ(Ifd()->BotaoIfood()->width(), 220);
    EXPECT_EQ(Ifd()->BotaoIfood()->Legenda(), "Já autorizei, conferir");
    // Not linked and empty field: asks for the code, sends nothing.
    IfoodConectado = false;
    IfoodPodeEditar = true;
    Ifd()->MostrarEstadoIfood();
    Ifd()->ConectarIfood();
    EXPECT_EQ(Ifd()->CartaoIfood()->TituloCartao(), "Falta o código");
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
}

TEST_F(PaginaConfigurar, LayoutFollowsTheWidth) {
    Abrir();
    const struct {
        int Largura, C, Teste, Lista;
        bool DuasColunas;
    } casos[] = {
        {400, 360, 232, 76, false}, {800, 540, 250, 200, false}, {1500, 540, 250, 200, true}};
    for (const auto& c : casos) {
        Pagina->resize(c.Largura, 800);
        Pagina->Reajustar();
        EXPECT_EQ(Pagina->Secao(0)->width(), c.C) << c.Largura;
        EXPECT_EQ(Pagina->Secao(0)->height(), 614);
        EXPECT_EQ(Imp()->BotaoTeste()->width(), c.Teste);
        EXPECT_EQ(Imp()->BotaoLista()->width(), c.Lista);
        EXPECT_EQ(Imp()->BotaoLista()->x(), Imp()->BotaoTeste()->x() + c.Teste + 12);
        EXPECT_EQ(Pagina->Secao(1)->y() == Pagina->Secao(0)->y(), c.DuasColunas) << c.Largura;
    }
}

// On a page too short for the whole card the printer hint rises into the part that shows, as
// far as the card's rows allow; there, while a result shows in its room, the result alone shows.
TEST_F(PaginaConfigurar, TheFootNoteRisesIntoAShortPage) {
    Abrir();
    ASSERT_TRUE(EsperarImpressoras());
    const struct {
        int Altura;
        int Topo;
        bool DicaComResultado;
    } casos[] = {{1000, 546, true}, {660, 512, false}, {400, 480, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Altura);
        Pagina->resize(1156, c.Altura);
        Pagina->Reajustar();
        TCartaoAviso* dica = Imp()->CartaoDica();
        EXPECT_EQ(dica->y(), c.Topo);
        EXPECT_TRUE(dica->isVisibleTo(Imp()));
        if (c.Altura >= 660) {
            EXPECT_LE(Imp()->mapTo(Pagina.get(), dica->geometry().bottomLeft()).y(),
                      Pagina->height() - 1);
        }
        Imp()->CartaoImpressora()->Mostrar(tcSucesso, QStringLiteral("Pronto"), QString());
        EXPECT_EQ(dica->isVisibleTo(Imp()), c.DicaComResultado);
        Imp()->CartaoImpressora()->Esconder();
        EXPECT_TRUE(dica->isVisibleTo(Imp()));
    }
}

TEST_F(PaginaConfigurar, ScaleSendFailsOffline) {
    Abrir();
    Bal()->EnviarBalancaAgora();
    EXPECT_EQ(Bal()->CartaoBalanca()->TipoCartao(), tcErro);
    EXPECT_EQ(Bal()->CartaoBalanca()->TituloCartao(), "Não deu para enviar");
}

TEST_F(PaginaConfigurar, IfoodCheckStillNotAuthorised) {
    IfoodConectado = true;
    IfoodAutorizado = 0;
    Site->Responder("POST", "/api/pdv/ifood", 200,
                    R"({"ok":true,"conectado":true,"podeEditar":true,"autorizado":false})");
    Abrir();
    Ifd()->ConectarIfood();
    EXPECT_EQ(Ifd()->CartaoIfood()->TituloCartao(), "Ainda não autorizado");
    Site->Responder("POST", "/api/pdv/ifood", 200,
                    R"({"ok":true,"conectado":true,"podeEditar":true,"autorizado":true})");
    Ifd()->ConectarIfood();
    EXPECT_EQ(Ifd()->CartaoIfood()->TituloCartao(), "iFood conectado");
}

TEST_F(PaginaConfigurar, IfoodLinkSavesTheCodeOrSaysWhyNot) {
    IfoodConectado = false;
    IfoodPodeEditar = true;
    IfoodAutorizado = -1;
    Abrir();
    // Refused: the server's message, nothing changes.
    Site->Responder("POST", "/api/pdv/ifood", 200, R"({"ok":false,"erro":"Loja não encontrada."})");
    Ifd()->CampoIfood()->setText(QStringLiteral("  abc-123 \t"));
    Ifd()->ConectarIfood();
    EXPECT_EQ(Ifd()->CartaoIfood()->TipoCartao(), tcErro);
    EXPECT_EQ(Ifd()->CartaoIfood()->TituloCartao(), "Não deu para conectar");
    EXPECT_FALSE(IfoodConectado);
    ASSERT_EQ(Site->ContarRequisicoes("POST", "/api/pdv/ifood"), 1u);
    for (const auto& r : Site->Requisicoes()) {
        if (r.Caminho == "/api/pdv/ifood") {
            EXPECT_EQ(r.Corpo, R"({"acao":"conectar","merchantId":"abc-123"})");
        }
    }
    // Accepted: the field empties, the store counts as linked and not yet authorised.
    Site->Responder("POST", "/api/pdv/ifood", 200,
                    R"({"ok":true,"autorizado":false,"aviso":"Agora autorize no Portal."})");
    Ifd()->ConectarIfood();
    EXPECT_EQ(Ifd()->CartaoIfood()->TipoCartao(), tcSucesso);
    EXPECT_EQ(Ifd()->CartaoIfood()->TituloCartao(), "Código salvo");
    EXPECT_TRUE(Ifd()->CampoIfood()->text().isEmpty());
    EXPECT_TRUE(IfoodConectado);
    EXPECT_EQ(IfoodAutorizado.load(), 0);
    EXPECT_EQ(Ifd()->BotaoIfood()->Legenda(), "Já autorizei, conferir");
    IfoodConectado = false;
    IfoodAutorizado = -1;
}

const char* kMaqStoneLigada =
    R"({"ok":true,"maquininha":{"stone":{"temChave":true,"ativo":true,"terminais":[)"
    R"({"caixa":"1","serial":"A1"}]},"caixas":[1,2]}})";

TEST_F(PaginaConfigurar, FiscalAndMachinesOnShow) {
    IfoodPodeEditar = true;
    Acoes({{"fiscal", R"({"ok":true,"fiscal":{"temCertificado":true,"cscConfigurado":true,)"
                      R"("certificadoExpiraEm":"2099-01-01"}})"},
           {"maq", kMaqStoneLigada}});
    Abrir();
    EXPECT_TRUE(Pagina->Secao(3)->isVisibleTo(Pagina.get()));
    EXPECT_EQ(Fis()->RotuloCertificado()->text(), "Certificado digital: vence em 01/01/2099");
    EXPECT_EQ(Fis()->CorCertificado(), QColor(0x00, 0xBC, 0x7D));
    EXPECT_EQ(Fis()->CartaoFiscal()->TituloCartao(), "Fiscal pronto");
    EXPECT_EQ(Maq()->EstadoMaquininha(0)->text(), "Ligada · Caixa 1 · A1");
    EXPECT_EQ(Maq()->BotaoMaquininha(0)->Legenda(), "Ver");
    EXPECT_EQ(Maq()->EstadoMaquininha(1)->text(), "Não conectado");
    EXPECT_EQ(Maq()->CartaoMaquininhas()->TextoCartao(),
              "Caixas da loja: 1, 2. Cada caixa liga a sua maquininha no F7.");
    EXPECT_EQ(Corpos(), (std::vector<std::string>{R"({"acao":"fiscal"})", R"({"acao":"maq"})"}));
}

TEST_F(PaginaConfigurar, StoneOnAddsAnotherTerminal) {
    IfoodPodeEditar = true;
    Acoes({{"maq", kMaqStoneLigada}, {"stone_terminal", kMaqStoneLigada}});
    Abrir();
    Site->EsquecerRequisicoes();
    R.Confirmacoes = {true};
    R.Campos = {{"2", "SN-9"}};
    Maq()->ConfigurarStone();
    EXPECT_EQ(R.Perguntas, (std::vector<QString>{"Stone", "Maquininha da Stone"}));
    EXPECT_EQ(Corpos(),
              (std::vector<std::string>{R"({"acao":"stone_terminal","caixa":"2","serial":"SN-9",)"
                                        R"("formas":["debito","credito","pix","voucher"]})"}));
    // A cancel mid-flow sends nothing more: new key asked, then the terminal prompt cancelled.
    Acoes({{"maq", R"({"ok":true,"maquininha":{}})"}});
    Pagina->Ativar();
    Site->EsquecerRequisicoes();
    R.Perguntas.clear();
    R.Campos = {{"sk", "ref"}, {}};
    Maq()->ConfigurarStone();
    EXPECT_EQ(R.Perguntas, (std::vector<QString>{"Chave da Stone", "Maquininha da Stone"}));
    EXPECT_EQ(
        Corpos(),
        (std::vector<std::string>{R"({"acao":"stone_chave","secretKey":"sk","referer":"ref"})"}));
}

TEST_F(PaginaConfigurar, MercadoPagoDevices) {
    IfoodPodeEditar = true;
    const std::string comToken = R"({"ok":true,"maquininha":{"mp":{"temToken":true}}})";
    const struct {
        std::string Dispositivos;
        std::vector<QString> Respostas;
        std::string UltimoCorpo;
        QString Titulo, Texto;
    } casos[] = {
        {R"(["PAX_1"])", {"3"}, R"({"acao":"mp_caixa","deviceId":"PAX_1","caixa":"3"})", "", ""},
        {R"(["A","B","C"])",
         {"1", "2"},
         R"({"acao":"mp_caixa","deviceId":"B","caixa":"1"})",
         "",
         ""},
        {R"(["A","B","C"])",
         {"1", "4"},
         R"({"acao":"mp_dispositivos"})",
         "Número inválido",
         "Digite o número da lista (1 a 3)."},
        {R"(["A","B","C"])",
         {"1", "x"},
         R"({"acao":"mp_dispositivos"})",
         "Número inválido",
         "Digite o número da lista (1 a 3)."},
        {R"([])", {}, R"({"acao":"mp_dispositivos"})", "Nenhuma maquininha na conta", ""},
    };
    for (const auto& c : casos) {
        Acoes({{"maq", comToken},
               {"mp_dispositivos", comToken.substr(0, comToken.size() - 1) +
                                       ",\"dispositivos\":" + c.Dispositivos + "}"}});
        Abrir();
        Site->EsquecerRequisicoes();
        R.Perguntas.clear();
        R.Textos.assign(c.Respostas.begin(), c.Respostas.end());
        Maq()->ConfigurarMercadoPago();
        ASSERT_FALSE(Corpos().empty());
        EXPECT_EQ(Corpos().back(), c.UltimoCorpo) << c.Dispositivos;
        const size_t perguntas = c.Dispositivos == R"(["PAX_1"])" ? 1u
                                 : c.Dispositivos == "[]"         ? 0u
                                                                  : 2u;
        EXPECT_EQ(R.Perguntas.size(), perguntas) << c.Dispositivos;
        if (!c.Titulo.isEmpty()) {
            EXPECT_EQ(Maq()->CartaoMaquininhas()->TituloCartao(), c.Titulo);
            if (!c.Texto.isEmpty()) {
                EXPECT_EQ(Maq()->CartaoMaquininhas()->TextoCartao(), c.Texto);
            }
        }
    }
}

TEST_F(PaginaConfigurar, SantanderFromCredentialsToSwitchOn) {
    IfoodPodeEditar = true;
    const std::string semCert =
        R"({"ok":true,"maquininha":{"santander":{"temCredenciais":true,"certificado":"nenhum"}}})";
    Acoes({{"maq", R"({"ok":true,"maquininha":{}})"}, {"sant_salvar", semCert}});
    Abrir();
    const std::string pfx = PastaDados() + "banco.pfx";
    {
        std::ofstream f(pfx, std::ios::binary);
        f << "ABC";
    }
    Site->EsquecerRequisicoes();
    R.Campos = {{"cid", "segredo", "a@b.c"}};
    R.Confirmacoes = {true, true};
    R.Arquivos = {QString::fromStdString(pfx)};
    R.Textos = {"senha"};
    Maq()->ConfigurarSantander();
    EXPECT_EQ(Corpos(), (std::vector<std::string>{
                            R"({"acao":"sant_salvar","clientId":"cid","clientSecret":"segredo",)"
                            R"("chavePix":"a@b.c"})",
                            R"({"acao":"sant_cert","pfx":"QUJD","senha":"senha"})",
                            R"({"acao":"sant_ligar"})"}));
    // An empty bank certificate: the card says so and nothing is sent.
    { std::ofstream f(pfx, std::ios::binary | std::ios::trunc); }
    Acoes({{"maq", semCert}});
    Pagina->Ativar();
    Site->EsquecerRequisicoes();
    R.Confirmacoes = {true};
    R.Arquivos = {QString::fromStdString(pfx)};
    R.Textos = {"senha"};
    Maq()->ConfigurarSantander();
    EXPECT_TRUE(Corpos().empty());
    EXPECT_EQ(Maq()->CartaoMaquininhas()->TituloCartao(), "Não deu para ler o arquivo");
    EXPECT_EQ(Maq()->CartaoMaquininhas()->TextoCartao(), "O arquivo está vazio.");
}

TEST_F(PaginaConfigurar, FailedActionKeepsTheLastSummary) {
    IfoodPodeEditar = true;
    Acoes({{"maq", R"({"ok":true,"maquininha":{"stone":{"temChave":true}}})"},
           {"stone_terminal", R"({"ok":false,"erro":"Série desconhecida"})"}});
    Abrir();
    R.Campos = {{"1", "X"}};
    Maq()->ConfigurarStone();
    EXPECT_EQ(Maq()->CartaoMaquininhas()->TituloCartao(), "Não deu certo");
    EXPECT_TRUE(Maq()->ResumoMaquininhas().StoneTemChave);
    // The next flow does not ask for the stored key again.
    R.Perguntas.clear();
    R.Campos = {{}};
    Maq()->ConfigurarStone();
    EXPECT_EQ(R.Perguntas, (std::vector<QString>{"Maquininha da Stone"}));
}

TEST_F(PaginaConfigurar, DemoSendsNothing) {
    DefinirModoDemo(true);
    IfoodPodeEditar = true;
    Abrir();
    R.Confirmacoes = {true, true, true};
    R.Campos = {{"a", "b"}, {"a", "b"}, {"a", "b", "c"}};
    R.Textos = {"1", "1"};
    Maq()->ConfigurarStone();
    Maq()->ConfigurarMercadoPago();
    Maq()->ConfigurarSantander();
    Fis()->SubirCertificado();
    Fis()->ColocarCsc();
    Ifd()->CampoIfood()->setText("123");
    Ifd()->ConectarIfood();
    EXPECT_EQ(Ifd()->CartaoIfood()->TituloCartao(), "Modo de exemplo");
    EXPECT_EQ(Ifd()->CartaoIfood()->TextoCartao(), "No modo de exemplo nada é enviado ao iFood.");
    EXPECT_TRUE(R.Perguntas.empty());
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
    EXPECT_EQ(Maq()->EstadoMaquininha(0)->text(), "Conectada · caixa 1 e caixa 2");
}

// A section registered by another subsystem: the page builds it in its order, a second
// registration of a title replaces the first, and a section that hides itself leaves no gap.
class TSecaoTeste : public TSecaoConfig {
public:
    TSecaoTeste(QWidget* pai, const QString& titulo, bool mostra)
        : TSecaoConfig(pai, titulo, Qt::white), Mostra(mostra) {}
    void Ativar() override {
        ++Ativacoes;
        setVisible(Mostra);
    }
    void Reajustar(int c, int d) override {
        TSecaoConfig::Reajustar(c, d);
        Largura = c;
    }
    bool Mostra;
    int Ativacoes = 0, Largura = 0;
};

TEST_F(PaginaConfigurar, RegisteredSectionsInTheirOrder) {
    auto teste = [](int ordem, const QString& titulo, bool mostra) {
        RegistrarSecaoConfig({ordem, titulo, [mostra](QWidget* pai, const QString& t) {
                                  return new TSecaoTeste(pai, t, mostra);
                              }});
    };
    teste(5, "Primeira", false);
    teste(15, "Entre", true);
    teste(1, "Primeira", true);  // replaces the hidden one, now first
    Abrir();
    ASSERT_EQ(Pagina->QtdSecoes(), 7);
    auto* primeira = dynamic_cast<TSecaoTeste*>(Pagina->Secao(0));
    auto* entre = dynamic_cast<TSecaoTeste*>(Pagina->Secao(2));
    ASSERT_TRUE(primeira && entre);
    EXPECT_EQ(Pagina->Secao(1), Imp());
    EXPECT_EQ(Pagina->Secao(3), Bal());
    EXPECT_EQ(primeira->Ativacoes, 1);
    EXPECT_EQ(entre->Largura, Imp()->width());
    // Two columns at 1200: the first row holds the first two, the third starts the next.
    EXPECT_EQ(primeira->y(), Imp()->y());
    EXPECT_LT(primeira->x(), Imp()->x());
    EXPECT_EQ(entre->pos(), QPoint(primeira->x(), primeira->y() + kAlturaSecaoConfig + 16));
    // A section that hides itself on show: the next one takes its place.
    entre->Mostra = false;
    Pagina->Ativar();
    EXPECT_EQ(entre->Ativacoes, 2);
    EXPECT_TRUE(entre->isHidden());
    EXPECT_EQ(Bal()->pos(), QPoint(primeira->x(), primeira->y() + kAlturaSecaoConfig + 16));
}

}  // namespace teste_uconfigpg
