// The "Entrada de nota (XML)" sheet over the site stand-in, on real widgets: clicking the zone
// checks the note on a worker and shows its summary, the bills box and the button; clicking
// "Dar entrada" gives the entry with the box's state, refuses to close while it runs and reads
// the product list again. The pricing settings are read on every opening, with their fields
// off until that read ends, and saved on each change; a change during a save is saved after it.
#include "backend_teste.h"
#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/ubase64.h"
#include "core/ulojaexemplo.h"
#include "core/utexto.h"
#include "products/ubuscaprodutos.h"
#include "products/uentrada.h"
#include "products/uentradapainel.h"
#include "products/uestoquepainel.h"
#include "products/ufichaproduto.h"
#include "products/uimportarpainel.h"
#include "products/upaginaprodutos.h"
#include "widgets/ucontroles.h"
#include "widgets/umarcar.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace teste_uentradapainel {

using namespace ov;
using namespace ov::teste;

// The stand-in's answers of the goods-entry action, by "acao"; they can be held back until
// the test lets them go.
class TRespostasEntrada {
public:
    // The answer is stored by action name, and any other name is ignored. "nota" covers both the
    // conferir body and the entrada body.
    void Definir(const std::string& acao, std::string corpo) {
        std::lock_guard trava(FTrava);
        if (acao == "config") FConfig = std::move(corpo);
        if (acao == "salvar") FSalvar = std::move(corpo);
        if (acao == "nota") FNota = std::move(corpo);
    }
    void Segurar() {
        std::lock_guard trava(FTrava);
        FSegurar = true;
    }
    // The flag is cleared under the lock, and the notify happens after the lock is released.
    // Waiters check the flag again after waking, so none of them misses the change.
    void Soltar() {
        {
            std::lock_guard trava(FTrava);
            FSegurar = false;
        }
        FSinal.notify_all();
    }
    TRespostaSimulada Responder(const TRequisicaoRecebida& r) {
        std::unique_lock trava(FTrava);
        const bool config = r.Corpo == R"({"acao":"config"})";
        const bool salvar = r.Corpo.rfind(R"({"acao":"salvar")", 0) == 0;
        // The answer is the one set when the request came, even when it is held.
        std::string corpo = config ? FConfig : salvar ? FSalvar : FNota;
        // The wait releases the lock while the answer is held. Definir can therefore change the
        // answers for later requests without changing this one.
        FSinal.wait(trava, [this] { return !FSegurar; });
        return Resposta(200, std::move(corpo));
    }

private:
    std::mutex FTrava;
    std::condition_variable FSinal;
    // Shared by the test thread and the request thread, and read or written only under FTrava.
    bool FSegurar = false;
    // With the defaults, every opening reads a margin of 35.5 with terminar9 on, and every save
    // succeeds.
    std::string FConfig = R"({"ok":true,"margemPct":35.5,"terminar9":true})";
    std::string FSalvar = R"({"ok":true})";
    std::string FNota = R"({"ok":true})";
};

// The session is entered with the "dono" role and no renewal. The product list route answers an
// empty list. The note route is handed to Respostas, so each test controls the answer for each
// action. The panel is a child of a shown 1200×756 window, and the file chooser is replaced by a
// lambda.
class PainelEntrada : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste({.Renovacao = std::nullopt, .Papel = "dono"});
        DefinirModoDemo(false);
        Nota = PastaDados() + "nota.xml";
        ASSERT_TRUE(GravarArquivoAtomico(Nota, kConteudo));
        Api->Responder("GET", "/rest/v1/produtos", 200, "[]");
        Site->ResponderCom("POST", "/api/pdv/entrada-nota",
                           [this](const TRequisicaoRecebida& r) { return Respostas.Responder(r); });
        FJanela = std::make_unique<QWidget>();
        FJanela->resize(1200, 756);
        FJanela->show();
        Painel = std::make_unique<TPainelEntrada>(FJanela.get());
        // Nota is read at the moment of the click, so a test can point it at another file before
        // clicking the zone.
        Painel->EscolherArquivoXml = [this] { return QString::fromStdString(Nota); };
        // Counts the finished entries the panel reports.
        Painel->AoConcluir = [this] { ++Concluidas; };
    }
    void TearDown() override {
        // The held answers are released first. That way a request thread blocked in Responder can
        // end before the panel and its worker are destroyed.
        Respostas.Soltar();
        Painel.reset();
        FJanela.reset();
        TTesteBackend::TearDown();
    }
    // Lets the jobs' end events come until the condition holds (the jobs are real requests).
    static void EsperarAte(const std::function<bool()>& pronto) {
        // qWaitFor processes events while it waits, which lets the panel's job-end events arrive.
        // The test fails after 10 seconds.
        ASSERT_TRUE(QTest::qWaitFor(pronto, 10000));
    }
    void EsperarTudo() {
        // Waits until both the note job and the settings job are idle.
        EsperarAte([this] { return !Painel->Ocupado() && !Painel->ConfigEmAndamento(); });
    }
    void AbrirEsperando() {
        Painel->Abrir();
        EsperarTudo();
    }
    void ClicarZona() { QTest::mouseClick(Painel->Zona, Qt::LeftButton); }
    static void ClicarCaixa(TCheckBox* caixa) {
        // Clicks near the box's left edge, at half its height.
        QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(8, caixa->height() / 2));
    }
    // Types into the margin field and leaves it.
    void DigitarMargem(const QString& texto) {
        Painel->CampoMargem->clear();
        QTest::keyClicks(Painel->CampoMargem, texto);
        // Really left when the drawer gave it the focus (the window is active): a later click
        // elsewhere would otherwise take the focus from it and save once more.
        if (Painel->CampoMargem->hasFocus()) {
            Painel->CampoMargem->clearFocus();
            return;
        }
        // When the field never had focus, a FocusOut event with the Tab reason stands in for
        // leaving it by Tab.
        QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(Painel->CampoMargem, &saida);
    }
    // Returns the bodies of the site requests that start with the given prefix, in the order they
    // were sent.
    std::vector<std::string> Corpos(const std::string& inicio) const {
        std::vector<std::string> r;
        for (const auto& req : Site->Requisicoes())
            if (req.Corpo.rfind(inicio, 0) == 0) r.push_back(req.Corpo);
        return r;
    }
    static std::string CorpoNota(const char* acao, bool contas) {
        return std::string(R"({"acao":")") + acao + R"(","contas":)" + (contas ? "true" : "false") +
               R"(,"dados":")" + CodificarBase64(kConteudo) + "\"}";
    }
    // Visibility is measured relative to the drawer, so the answer does not depend on whether the
    // drawer itself is shown.
    bool Visivel(QWidget* w) const { return w->isVisibleTo(Painel->Gaveta()); }

    static constexpr const char* kConteudo = "<?xml version=\"1.0\"?><nfeProc/>\n";
    // A check reply with every line filled in and two bills.
    static constexpr const char* kCheckCompleta =
        R"({"ok":true,"fornecedor":"Atacado Sol","numero":"4521","total":1840.5,"itens":18,)"
        R"("existentes":14,"novos":4,"semCodigo":2,"embalagens":3,"duplicatas":2})";
    std::string Nota;
    TRespostasEntrada Respostas;
    std::unique_ptr<QWidget> FJanela;
    std::unique_ptr<TPainelEntrada> Painel;
    int Concluidas = 0;
};

TEST_F(PainelEntrada, CheckShowsSummaryBillsBoxAndButton) {
    // Before any check, neither the button nor the bills box is visible, and the box starts
    // checked.
    AbrirEsperando();
    EXPECT_EQ(Painel->Gaveta()->Titulo->text(), QStringLiteral("Entrada de nota (XML)"));
    EXPECT_FALSE(Visivel(Painel->BotaoDarEntrada));
    EXPECT_FALSE(Visivel(Painel->CaixaContas));
    EXPECT_TRUE(Painel->CaixaContas->Checked());
    EXPECT_EQ(Painel->Zona->Titulo, QStringLiteral("Clique para escolher o XML"));
    EXPECT_EQ(Painel->Zona->Subtitulo, QStringLiteral("Arquivo .xml da nota do fornecedor"));

    Respostas.Definir("nota", kCheckCompleta);
    Site->EsquecerRequisicoes();
    // The click starts the check at once: the panel is busy, shows the file name and the reading
    // message, and the result arrives later from the worker.
    ClicarZona();
    EXPECT_TRUE(Painel->Ocupado());
    EXPECT_EQ(Painel->NomeArquivo->text(), QStringLiteral("nota.xml"));
    EXPECT_EQ(Painel->Mensagem->text(), QStringLiteral("Lendo a nota…"));
    EXPECT_FALSE(Painel->MensagemErro());
    EsperarTudo();
    // The sheet's check sends contas false, the same as ConferirNota.
    EXPECT_EQ(Corpos(R"({"acao":"conferir")"),
              std::vector<std::string>{CorpoNota("conferir", false)});
    // The lines are joined with \r\n, and the total is in Brazilian format (1840.5 becomes
    // 1.840,50). The embalagem and sem-código lines appear because their counts are not zero.
    EXPECT_EQ(Painel->Resumo->text(),
              QStringLiteral("Atacado Sol · nota 4521\r\nTotal 1.840,50\r\n18 itens: 14 já "
                             "cadastrados e 4 novos\r\n3 com embalagem dividida pela nota\r\n2 sem "
                             "código de barras ficam de fora"));
    EXPECT_TRUE(Visivel(Painel->CaixaContas));
    EXPECT_EQ(Painel->CaixaContas->Caption(),
              QStringLiteral("Lançar as contas a pagar (2 parcela(s))"));
    EXPECT_TRUE(Visivel(Painel->BotaoDarEntrada));
    EXPECT_TRUE(Painel->Mensagem->text().isEmpty());

    // The other lines and controls only show when there is something for them.
    struct TCaso {
        const char* Resposta;
        const char* Resumo;
        bool Contas;
        bool Botao;
    };
    // Bills are shown only when duplicatas is above 0, and the button only when itens is above 0.
    // The embalagem and sem-código lines appear only when their counts are above 0. A missing
    // total shows as 0,00.
    const TCaso casos[] = {
        {R"({"ok":true,"fornecedor":"F","numero":"1","total":10,"itens":2,"existentes":2})",
         "F · nota 1\r\nTotal 10,00\r\n2 itens: 2 já cadastrados e 0 novos", false, true},
        {R"({"ok":true,"fornecedor":"F","numero":"2","itens":1,"novos":1,"semCodigo":1,)"
         R"("duplicatas":1})",
         "F · nota 2\r\nTotal 0,00\r\n1 itens: 0 já cadastrados e 1 novos\r\n1 sem código de "
         "barras ficam de fora",
         true, true},
        {R"({"ok":true,"fornecedor":"F","numero":"3","embalagens":1,"duplicatas":3})",
         "F · nota 3\r\nTotal 0,00\r\n0 itens: 0 já cadastrados e 0 novos\r\n1 com embalagem "
         "dividida pela nota",
         true, false},
    };
    for (const TCaso& c : casos) {
        Respostas.Definir("nota", c.Resposta);
        ClicarZona();
        EsperarTudo();
        EXPECT_EQ(Painel->Resumo->text(), QString::fromUtf8(c.Resumo)) << c.Resposta;
        EXPECT_EQ(Visivel(Painel->CaixaContas), c.Contas) << c.Resposta;
        EXPECT_EQ(Visivel(Painel->BotaoDarEntrada), c.Botao) << c.Resposta;
    }
    // The caption follows the duplicatas of the last check (3).
    EXPECT_EQ(Painel->CaixaContas->Caption(),
              QStringLiteral("Lançar as contas a pagar (3 parcela(s))"));

    // Failures come back in red with the zone shown and no button.
    Respostas.Definir("nota", R"({"ok":false,"erro":"Não é uma NF-e"})");
    ClicarZona();
    EsperarTudo();
    EXPECT_EQ(Painel->Mensagem->text(), QStringLiteral("Não é uma NF-e"));
    EXPECT_TRUE(Painel->MensagemErro());
    EXPECT_TRUE(Visivel(Painel->Zona));
    EXPECT_FALSE(Visivel(Painel->BotaoDarEntrada));
    // The chooser now returns a file that does not exist, so the file-check message shows in red.
    Nota = PastaDados() + "sumiu.xml";
    ClicarZona();
    EsperarTudo();
    EXPECT_EQ(Painel->Mensagem->text(), QStringLiteral("Não achei o arquivo."));
    EXPECT_TRUE(Painel->MensagemErro());
}

TEST_F(PainelEntrada, EntrySendsTheBoxStateRefusesToCloseAndReloads) {
    AbrirEsperando();
    Respostas.Definir("nota", kCheckCompleta);
    ClicarZona();
    EsperarTudo();
    // Unchecking the box makes the entry send contas false.
    ClicarCaixa(Painel->CaixaContas);
    EXPECT_FALSE(Painel->CaixaContas->Checked());

    Respostas.Definir(
        "nota", R"({"ok":true,"atualizados":14,"criados":4,"semCodigo":2,"contasCriadas":2})");
    Site->EsquecerRequisicoes();
    QTest::mouseClick(Painel->BotaoDarEntrada, Qt::LeftButton);
    EXPECT_TRUE(Painel->Ocupado());
    EXPECT_FALSE(Visivel(Painel->Zona));
    EXPECT_FALSE(Visivel(Painel->BotaoDarEntrada));
    EXPECT_FALSE(Visivel(Painel->CaixaContas));
    EXPECT_EQ(Painel->Mensagem->text(), QStringLiteral("Dando entrada… não feche o programa."));
    // While the entry runs, closing is refused. The sheet stays open and shows a red warning
    // instead.
    EXPECT_FALSE(Painel->Fechar());
    EXPECT_TRUE(Painel->EstaAberto());
    EXPECT_EQ(Painel->Mensagem->text(),
              QStringLiteral("Gravando a nota… espere terminar para fechar."));
    EXPECT_TRUE(Painel->MensagemErro());
    // Reopening while it runs keeps the note in hand.
    Painel->Abrir();
    EXPECT_EQ(Painel->NomeArquivo->text(), QStringLiteral("nota.xml"));
    EXPECT_FALSE(Visivel(Painel->Zona));
    EsperarTudo();
    EXPECT_EQ(Corpos(R"({"acao":"entrada")"),
              std::vector<std::string>{CorpoNota("entrada", false)});
    // The sem-código and bills sentences appear because their counts are not zero.
    EXPECT_EQ(Painel->Resumo->text(),
              QStringLiteral("4 produto(s) novo(s) e 14 atualizado(s). 2 item(ns) sem código de "
                             "barras ficaram de fora (ligue pelo site). 2 conta(s) a pagar "
                             "lançada(s)."));
    EXPECT_EQ(Painel->Mensagem->text(), QStringLiteral("Entrada concluída."));
    EXPECT_FALSE(Painel->MensagemErro());
    EXPECT_TRUE(Visivel(Painel->Zona));
    // After a successful entry the path is cleared, the zone is shown again, AoConcluir runs once
    // and the product list is read again.
    EXPECT_TRUE(Painel->Caminho().empty());
    EXPECT_EQ(Concluidas, 1);
    EXPECT_GE(Api->ContarRequisicoes("GET", "/rest/v1/produtos"), 1u);
    // Without a path the button does nothing.
    Painel->AoClicarDarEntrada();
    EXPECT_FALSE(Painel->Ocupado());
    EXPECT_TRUE(Painel->Fechar());

    // A note without bills: the box stays hidden, keeps the state it had, and the entry
    // sends it.
    AbrirEsperando();
    Respostas.Definir("nota", R"({"ok":true,"fornecedor":"F","numero":"9","itens":1})");
    ClicarZona();
    EsperarTudo();
    EXPECT_FALSE(Visivel(Painel->CaixaContas));
    EXPECT_FALSE(Painel->CaixaContas->Checked());
    Respostas.Definir("nota", R"({"ok":true,"criados":1})");
    Site->EsquecerRequisicoes();
    QTest::mouseClick(Painel->BotaoDarEntrada, Qt::LeftButton);
    EsperarTudo();
    EXPECT_EQ(Corpos(R"({"acao":"entrada")"),
              std::vector<std::string>{CorpoNota("entrada", false)});
    // Only the new and updated counts are shown, because the other counts are 0.
    EXPECT_EQ(Painel->Resumo->text(), QStringLiteral("1 produto(s) novo(s) e 0 atualizado(s)."));
    EXPECT_EQ(Concluidas, 2);
}

TEST_F(PainelEntrada, SettingsReadOnEveryOpeningWithFieldsOffMeanwhile) {
    struct TCaso {
        const char* Resposta;
        const char* Margem;
        bool Terminar9;
    };
    // Margins are shown with a decimal comma and rounded to two places (12.257 becomes 12,26). A
    // null or 0 margin shows as an empty field, and a missing terminar9 reads as false.
    const TCaso casos[] = {
        {R"({"ok":true,"margemPct":35.5,"terminar9":true})", "35,5", true},
        {R"({"ok":true,"margemPct":40})", "40", false},
        {R"({"ok":true,"margemPct":12.257,"terminar9":true})", "12,26", true},
        {R"({"ok":true,"margemPct":null,"terminar9":false})", "", false},
        {R"({"ok":true,"margemPct":0,"terminar9":true})", "", true},
    };
    for (const TCaso& c : casos) {
        Respostas.Definir("config", c.Resposta);
        // Holding the config answer keeps the read pending, with both fields disabled.
        Respostas.Segurar();
        Site->EsquecerRequisicoes();
        Painel->Abrir();
        EXPECT_TRUE(Painel->Carregando());
        EXPECT_FALSE(Painel->CampoMargem->isEnabled());
        EXPECT_FALSE(Painel->CaixaTerminar9->isEnabled());
        // A second opening while the read is pending starts no second read.
        EXPECT_TRUE(Painel->Fechar());
        Painel->Abrir();
        // A click on the box meanwhile changes and saves nothing.
        const bool antes = Painel->CaixaTerminar9->Checked();
        // The disabled box ignores the click, so there is no change and no save.
        ClicarCaixa(Painel->CaixaTerminar9);
        EXPECT_EQ(Painel->CaixaTerminar9->Checked(), antes);
        Respostas.Soltar();
        EsperarTudo();
        EXPECT_FALSE(Painel->Carregando());
        EXPECT_TRUE(Painel->CampoMargem->isEnabled());
        EXPECT_TRUE(Painel->CaixaTerminar9->isEnabled());
        EXPECT_EQ(Painel->CampoMargem->text(), QString::fromUtf8(c.Margem)) << c.Resposta;
        EXPECT_EQ(Painel->CaixaTerminar9->Checked(), c.Terminar9) << c.Resposta;
        // Exactly one config request was made, despite the two openings.
        EXPECT_EQ(Corpos(R"({"acao":"config")").size(), 1u) << c.Resposta;
        EXPECT_TRUE(Corpos(R"({"acao":"salvar")").empty()) << c.Resposta;
        EXPECT_TRUE(Painel->Fechar());
    }
    // A failed read leaves the fields as they were and the saved-state line empty.
    DigitarMargem(QStringLiteral("7"));
    EsperarTudo();
    EXPECT_EQ(Painel->RotuloSalvo->text(), QStringLiteral("✓ salvo"));
    // A failed read keeps the typed 7, clears the saved label and enables the fields again.
    Respostas.Definir("config", R"({"ok":false})");
    AbrirEsperando();
    EXPECT_EQ(Painel->CampoMargem->text(), QStringLiteral("7"));
    EXPECT_TRUE(Painel->RotuloSalvo->text().isEmpty());
    EXPECT_TRUE(Painel->CampoMargem->isEnabled());
}

TEST_F(PainelEntrada, ChangesSaveTheTypedMarginAndTheBox) {
    // Without margemPct the field starts empty, and terminar9 starts off.
    Respostas.Definir("config", R"({"ok":true,"terminar9":false})");
    AbrirEsperando();
    struct TCaso {
        const char* Digitado;
        const char* Corpo;
    };
    // Empty text, 0 and text that cannot be parsed all go out as null. The decimal comma in 35,5
    // goes out as 35.5.
    const TCaso casos[] = {
        {"", R"({"acao":"salvar","margemPct":null,"terminar9":false})"},
        {"0", R"({"acao":"salvar","margemPct":null,"terminar9":false})"},
        {"35,5", R"({"acao":"salvar","margemPct":35.5,"terminar9":false})"},
        {"40", R"({"acao":"salvar","margemPct":40,"terminar9":false})"},
        {"abc", R"({"acao":"salvar","margemPct":null,"terminar9":false})"},
    };
    for (const TCaso& c : casos) {
        Site->EsquecerRequisicoes();
        DigitarMargem(QString::fromUtf8(c.Digitado));
        // The saved label is cleared as soon as a save starts, and set again when it succeeds.
        EXPECT_TRUE(Painel->RotuloSalvo->text().isEmpty());
        EsperarTudo();
        EXPECT_EQ(Corpos(R"({"acao":"salvar")"), std::vector<std::string>{c.Corpo}) << c.Digitado;
        EXPECT_EQ(Painel->RotuloSalvo->text(), QStringLiteral("✓ salvo")) << c.Digitado;
    }
    // A click on the 9-ending box saves with the field as it is.
    DigitarMargem(QStringLiteral("12,5"));
    EsperarTudo();
    Site->EsquecerRequisicoes();
    // Clicking the box saves the field as it stands (12,5) together with the box's new state.
    ClicarCaixa(Painel->CaixaTerminar9);
    EsperarTudo();
    EXPECT_EQ(Corpos(R"({"acao":"salvar")"),
              std::vector<std::string>{R"({"acao":"salvar","margemPct":12.5,"terminar9":true})"});
    // A refused save says so in red.
    Respostas.Definir("salvar", R"({"ok":false})");
    ClicarCaixa(Painel->CaixaTerminar9);
    EsperarTudo();
    EXPECT_EQ(Painel->RotuloSalvo->text(), QStringLiteral("não salvou"));
    EXPECT_EQ(Painel->RotuloSalvo->palette().color(QPalette::WindowText), CorRGB(0xE7000B));
    // The window losing the focus is no leaving of the field.
    Site->EsquecerRequisicoes();
    // A FocusOut caused by the window losing focus is not leaving the field, so no save starts.
    QFocusEvent janela(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(Painel->CampoMargem, &janela);
    EXPECT_FALSE(Painel->ConfigEmAndamento());
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
}

TEST_F(PainelEntrada, AChangeDuringASaveIsSavedAfterIt) {
    Respostas.Definir("config", R"({"ok":true,"margemPct":30,"terminar9":false})");
    AbrirEsperando();
    Site->EsquecerRequisicoes();
    Respostas.Segurar();
    DigitarMargem(QStringLiteral("10"));
    // The first save is held, so the settings job stays in progress.
    ASSERT_TRUE(Painel->ConfigEmAndamento());
    // Two more changes while the first save is held: one save follows, with the last values.
    DigitarMargem(QStringLiteral("20"));
    ClicarCaixa(Painel->CaixaTerminar9);
    EXPECT_TRUE(Painel->SalvarPendente());
    // The label stays empty until the last pending save ends.
    EXPECT_TRUE(Painel->RotuloSalvo->text().isEmpty());
    Respostas.Soltar();
    EsperarTudo();
    EXPECT_FALSE(Painel->SalvarPendente());
    EXPECT_EQ(Corpos(R"({"acao":"salvar")"),
              (std::vector<std::string>{R"({"acao":"salvar","margemPct":10,"terminar9":false})",
                                        R"({"acao":"salvar","margemPct":20,"terminar9":true})"}));
    EXPECT_EQ(Painel->RotuloSalvo->text(), QStringLiteral("✓ salvo"));

    // The first save failing does not hide the outcome of the one after it.
    Site->EsquecerRequisicoes();
    // The answer is captured when each request arrives. The first save therefore gets ok false,
    // and the second, set after it, gets ok true. The label shows the outcome of the last one.
    Respostas.Definir("salvar", R"({"ok":false})");
    Respostas.Segurar();
    DigitarMargem(QStringLiteral("21"));
    Respostas.Definir("salvar", R"({"ok":true})");
    DigitarMargem(QStringLiteral("22"));
    Respostas.Soltar();
    EsperarTudo();
    EXPECT_EQ(Corpos(R"({"acao":"salvar")").size(), 2u);
    EXPECT_EQ(Painel->RotuloSalvo->text(), QStringLiteral("✓ salvo"));
}

TEST_F(PainelEntrada, AtExitTheEntryIsAbortedNotAwaited) {
    AbrirEsperando();
    Respostas.Definir("nota", kCheckCompleta);
    ClicarZona();
    EsperarTudo();
    Respostas.Segurar();
    QTest::mouseClick(Painel->BotaoDarEntrada, Qt::LeftButton);
    ASSERT_TRUE(Painel->Ocupado());
    // A busy cursor is set while the entry runs.
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    // The program's shutdown cuts the upload off; the sheet then only joins its worker.
    EncerrarClienteHttp();
    Painel.reset();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    Respostas.Soltar();
    IniciarClienteHttp();
}

TEST_F(PainelEntrada, DemoEntersTheSamplesNextNoteAndSendsNothing) {
    DefinirModoDemo(true);
    ReiniciarLojaExemplo();
    const TLojaExemplo loja = CopiaLojaExemplo();
    // The note the client offers (a check changes nothing).
    TEntradaInfo info;
    std::string erroNota;
    // A check in demo mode changes nothing, so the sheet's check below offers the same note.
    ASSERT_TRUE(ConferirNota("/nao/existe.xml", info, erroNota)) << erroNota;

    Nota = "/nao/existe.xml";
    AbrirEsperando();
    double margem = 0;
    bool temMargem = false, terminar9 = false;
    std::string erro;
    ASSERT_TRUE(LerConfigEntrada(margem, temMargem, terminar9, erro));
    EXPECT_TRUE(temMargem);
    EXPECT_EQ(Painel->CampoMargem->text(), QString::number(margem));
    EXPECT_EQ(Painel->CaixaTerminar9->Checked(), terminar9);
    ClicarZona();
    EsperarTudo();
    const QString itens = QString::number(info.itens);
    // In demo mode every item is already registered, so the summary says 0 new.
    EXPECT_TRUE(Painel->Resumo->text().startsWith(
        QString::fromStdString(info.fornecedor) + QStringLiteral(" · nota ") +
        QString::fromStdString(info.numero) + QStringLiteral("\r\nTotal ") +
        QString::fromStdString(FormatarMoeda(info.total)) + QStringLiteral("\r\n") + itens +
        QStringLiteral(" itens: ") + itens + QStringLiteral(" já cadastrados e 0 novos")))
        << Painel->Resumo->text().toStdString();
    EXPECT_EQ(Painel->CaixaContas->Caption(),
              QStringLiteral("Lançar as contas a pagar (%1 parcela(s))").arg(info.duplicatas));
    QTest::mouseClick(Painel->BotaoDarEntrada, Qt::LeftButton);
    EsperarTudo();
    // The note is the shop's purchase now, entered, its goods in the sample's stock.
    const TLojaExemplo depois = CopiaLojaExemplo();
    const TCompraExemplo* nota = nullptr;
    // Finds the entered purchase by note number and supplier name, as CompraDaNota does in the
    // client tests.
    for (const TCompraExemplo& c : depois.compras)
        if (std::to_string(c.numero_nota) == info.numero &&
            depois.Fornecedor(c.fornecedor_id)->nome == info.fornecedor)
            nota = &c;
    ASSERT_NE(nota, nullptr);
    EXPECT_NE(nota->entrada, 0);
    EXPECT_NEAR(nota->Total(), info.total, 0.005);
    std::map<std::string, double> chegou;
    // Each product's stock must have grown by the total quantity of its lines in the note.
    for (const TItemCompraExemplo& i : nota->itens)
        chegou[i.produto_id] += i.quantidade;
    for (const auto& [id, quantidade] : chegou)
        EXPECT_NEAR(depois.Produto(id)->estoque, loja.Produto(id)->estoque + quantidade, 1e-9)
            << id;
    // Every product in the note is counted as updated and none as new, along with the number of
    // bills.
    EXPECT_EQ(Painel->Resumo->text(),
              QStringLiteral("0 produto(s) novo(s) e %1 atualizado(s). %2 conta(s) a pagar "
                             "lançada(s).")
                  .arg(chegou.size())
                  .arg(info.duplicatas));
    EXPECT_EQ(Painel->Mensagem->text(), QStringLiteral("Entrada concluída."));
    // In demo mode a save still shows as saved, without any request.
    DigitarMargem(QStringLiteral("35,5"));
    EsperarTudo();
    EXPECT_EQ(Painel->RotuloSalvo->text(), QStringLiteral("✓ salvo"));
    // Nothing was sent to the site or to the API during the demo.
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);
    EXPECT_EQ(Concluidas, 1);
    DefinirModoDemo(false);
    ReiniciarLojaExemplo();
}

TEST_F(PainelEntrada, LayoutFollowsTheBodyHeight) {
    AbrirEsperando();
    TPainel* corpo = Painel->Gaveta()->Corpo;
    // The fixed geometries are in drawer-body coordinates.
    EXPECT_EQ(Painel->Intro->geometry(), QRect(16, 12, 408, 54));
    EXPECT_EQ(Painel->PainelConfig->geometry(), QRect(16, 72, 408, 150));
    EXPECT_EQ(Painel->Zona->geometry(), QRect(16, 236, 408, 124));
    EXPECT_EQ(Painel->CampoMargem->parentWidget()->geometry(), QRect(14, 54, 150, 38));
    EXPECT_EQ(Painel->CaixaTerminar9->geometry(), QRect(14, 100, 380, 22));
    const int h = corpo->height();
    ASSERT_GE(h, 300);
    // The bottom elements follow the body height h. The button and the message share the same
    // rectangle at h - 62, the box sits at h - 90, and the summary fills the space from y 394 down
    // to 6 above the box, never shorter than 40. For example, with h = 600 the button is at y 538,
    // the box at y 510, and the summary is max(40, 600 - 90 - 394 - 6) = 110 high.
    EXPECT_EQ(Painel->BotaoDarEntrada->geometry(), QRect(16, h - 62, 408, 48));
    EXPECT_EQ(Painel->CaixaContas->y(), h - 90);
    EXPECT_EQ(Painel->Resumo->height(), std::max(40, h - 90 - 394 - 6));
    EXPECT_EQ(Painel->Mensagem->geometry(), QRect(16, h - 62, 408, 48));
    const QImage img = Painel->PainelConfig->grab().toImage();
    // Samples the settings panel's background color inside its area.
    EXPECT_EQ(img.pixelColor(200, 140), CorRGB(0xE6F1FA));
}

TEST_F(PainelEntrada, TheHeaderToggleOpensTheSheet) {
    auto* pagina = new TPaginaProdutos(FJanela.get());
    pagina->setGeometry(210, 56, 990, 700);
    // These stubs stand in for the page's waiting-count and category readers while it is shown.
    pagina->Busca().ContarAguardando = [] { return 0; };
    pagina->Ficha().LerCategorias = [](TCats& lista, std::string&) {
        lista.clear();
        return true;
    };
    pagina->show();
    ASSERT_NE(pagina->PainelEntrada(), nullptr);
    QTest::mouseClick(pagina->BotaoNotaXml, Qt::LeftButton);
    // The toggle opens the sheet, and the sheet starts its settings read at once.
    ASSERT_TRUE(pagina->FolhaAberta(fpEntrada));
    EXPECT_EQ(pagina->PainelEntrada()->Gaveta()->Titulo->text(),
              QStringLiteral("Entrada de nota (XML)"));
    EXPECT_TRUE(pagina->PainelEntrada()->Carregando());
    // A second click on the same toggle closes the sheet.
    QTest::mouseClick(pagina->BotaoNotaXml, Qt::LeftButton);
    EXPECT_FALSE(pagina->FolhaAberta(fpEntrada));

    // An entry given from the page's sheet reads the list again as an import does: the
    // search is cleared.
    TPainelEntrada* folha = pagina->PainelEntrada();
    folha->EscolherArquivoXml = [this] { return QString::fromStdString(Nota); };
    Respostas.Definir("nota", kCheckCompleta);
    QTest::mouseClick(pagina->BotaoNotaXml, Qt::LeftButton);
    EsperarAte([folha] { return !folha->Carregando(); });
    // A search is typed before the entry. When the list is read again after the entry, the search
    // must be empty.
    pagina->CampoBusca()->setText(QStringLiteral("arroz"));
    QTest::mouseClick(folha->Zona, Qt::LeftButton);
    EsperarAte([folha] { return !folha->Ocupado(); });
    Respostas.Definir("nota", R"({"ok":true,"criados":1})");
    Api->EsquecerRequisicoes();
    QTest::mouseClick(folha->BotaoDarEntrada, Qt::LeftButton);
    EsperarAte([folha] { return !folha->Ocupado(); });
    EXPECT_EQ(folha->Mensagem->text(), QStringLiteral("Entrada concluída."));
    EXPECT_TRUE(pagina->CampoBusca()->text().isEmpty());
    EXPECT_GE(Api->ContarRequisicoes("GET", "/rest/v1/produtos"), 1u);
    // The page is deleted before the fixture tears down its window.
    delete pagina;
}

}  // namespace teste_uentradapainel
