// Page switches of the main window, as the user feels them: from MostrarPagina until the window
// has painted the page, offscreen at 1366 x 768 with the demo's data. For every row of the page
// table: its first show (a fresh window, each page not visited yet), a later show (coming from
// the start page after a first visit) and a click on the page already shown. Every figure is
// also given as a multiple of the start page's own show measured at the start of the same run
// ("xInicio"); the aim is the slowest page within 3 times the start page. The window runs the
// status polls the program registers at start-up, and every figure is taken in the window as a
// user meets it a moment after the sign-in: the polls have run and the start page shows its
// tiles.
//
// OV_BENCH_COMO_ANTES=1 puts back, in the same program, the work the switches did before the
// statistics and ABC sheets kept one screen and the settings page read the printers on a
// worker: both sheets paint their whole height into one image and lay it out again on every
// show, and the settings page asks the printing system for the list and the printer's state on
// the interface thread during its show. It gives the figures to hold the current ones against.
#include "analytics/ucurvaabcpg.h"
#include "analytics/uestatpg.h"
#include "analytics/usondalojas.h"
#include "app/uplanoinicio.h"
#include "core/uapi.h"
#include "core/uinicializacao.h"
#include "food/usondasfood.h"
#include "products/uimpressao.h"
#include "shell/uinicio.h"
#include "shell/uprincipal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bench_trocapaginas {

using namespace ov;
using TRelogio = std::chrono::steady_clock;

bool ComoAntes() {
    static const bool antes = [] {
        const char* v = std::getenv("OV_BENCH_COMO_ANTES");
        return v && *v && *v != '0';
    }();
    return antes;
}

TFolha* FolhaDaPagina(TFormPrincipal& janela, int indice) {
    if (auto* estat = dynamic_cast<TPaginaEstat*>(janela.Pagina(indice))) return estat->Folha();
    if (auto* abc = dynamic_cast<TPaginaCurvaAbc*>(janela.Pagina(indice))) return abc->Folha();
    return nullptr;
}

// The work a show did before (see the top of the file), after the show's own.
void TrabalhoDeAntes(TFormPrincipal& janela, int indice) {
    if (TFolha* folha = FolhaDaPagina(janela, indice)) folha->RefazerLayout();
    if (indice == pgConfigurar) {
        std::vector<std::string> nomes;
        ListarImpressoras(nomes);
        bool pronta = false;
        std::string mensagem;
        SituacaoImpressora(pronta, mensagem);
    }
}

// Counts the paint events a widget receives.
class TContadorPintura : public QObject {
public:
    int Pinturas = 0;

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::Paint) ++Pinturas;
        return false;
    }
};

// A signed-in demo window on a 1366 x 768 screen, shown and painted, on the start page.
std::unique_ptr<TFormPrincipal> CriarJanela() {
    auto janela = std::make_unique<TFormPrincipal>(TFabricaPaginas{}, QRect(0, 0, 1366, 768),
                                                   QRect(0, 0, 1366, 728));
    if (ComoAntes())
        for (int indice : {pgEstat, pgCurvaAbc})
            FolhaDaPagina(*janela, indice)->DefinirPintarSoVisivel(false);
    janela->DefinirEscolhas(ov::EscolhasJanela(true));
    janela->show();
    janela->AoEntrar();
    for (int i = 0; i < 200 && !(janela->windowHandle() && janela->windowHandle()->isExposed());
         ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    janela->MostrarPagina(pgInicio);
    QCoreApplication::processEvents();
    // The start page lays its tiles out once the menu's optional entries are known, from the
    // status polls the window runs a moment after the sign-in (1.2 s); until then it shows no
    // tile. Measured before that (as every switch here was), the start page was a page without
    // its tiles that a user never works from, and the window not yet the one the user meets:
    // the polls are run now, as their timer would run them, without the wait (an idle second
    // before each figure would measure a machine gone cold instead).
    janela->AoTimerMenuOpcional();
    if (auto* inicio = dynamic_cast<TPaginaInicio*>(janela->Pagina(pgInicio))) {
        const auto limite = TRelogio::now() + std::chrono::seconds(10);
        while (inicio->AguardandoMenu() && TRelogio::now() < limite)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    QCoreApplication::processEvents();
    return janela;
}

// Switches to the page and lets the window paint it; the seconds it took. The posted events
// (the update request among them) run in the timed part; a switch that asked for no update
// gets a full repaint, so that every figure ends with the page on screen.
double MedirTroca(TFormPrincipal& janela, int indice) {
    QWidget* pagina = janela.Pagina(indice);
    TContadorPintura contador;
    pagina->installEventFilter(&contador);
    const auto inicio = TRelogio::now();
    janela.MostrarPagina(indice);
    if (ComoAntes()) TrabalhoDeAntes(janela, indice);
    QCoreApplication::sendPostedEvents();
    if (contador.Pinturas == 0) janela.repaint();
    const auto fim = TRelogio::now();
    pagina->removeEventFilter(&contador);
    return std::chrono::duration<double>(fim - inicio).count();
}

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The start page's show in this run: coming back to it from the product page.
double TempoInicio() {
    static const double tempo = [] {
        auto janela = CriarJanela();
        std::vector<double> tempos;
        for (int i = 0; i < 15; ++i) {
            janela->MostrarPagina(pgProdutos);
            QCoreApplication::processEvents();
            tempos.push_back(MedirTroca(*janela, pgInicio));
        }
        return Mediana(tempos);
    }();
    return tempo;
}

void Relatar(benchmark::State& s, const std::vector<double>& tempos) {
    const double inicio = TempoInicio();
    const double mediana = Mediana(tempos);
    s.counters["ms"] = mediana * 1e3;
    s.counters["xInicio"] = inicio > 0 ? mediana / inicio : 0;
    s.counters["inicioMs"] = inicio * 1e3;
}

// A fresh window each time: the page's very first show.
void BM_PrimeiraVez(benchmark::State& s, int indice) {
    std::vector<double> tempos;
    for (auto _ : s) {
        auto janela = CriarJanela();
        // The start page's own first show is its first show after the product page.
        if (indice == pgInicio) {
            janela->MostrarPagina(pgProdutos);
            QCoreApplication::processEvents();
        }
        const double t = MedirTroca(*janela, indice);
        s.SetIterationTime(t);
        tempos.push_back(t);
        janela.reset();
        QCoreApplication::processEvents();
    }
    Relatar(s, tempos);
}

// One window for the later shows and the repeated clicks of every page. It is freed by main
// while the application object still exists: a widget outliving QApplication crashes at exit.
std::unique_ptr<TFormPrincipal> janelaVisitada;

TFormPrincipal& JanelaVisitada() {
    if (!janelaVisitada) janelaVisitada = CriarJanela();
    return *janelaVisitada;
}

// Coming from the start page to a page visited before.
void BM_Volta(benchmark::State& s, int indice) {
    TFormPrincipal& janela = JanelaVisitada();
    const int origem = indice == pgInicio ? pgProdutos : pgInicio;
    std::vector<double> tempos;
    janela.MostrarPagina(indice);
    QCoreApplication::processEvents();
    for (auto _ : s) {
        janela.MostrarPagina(origem);
        QCoreApplication::processEvents();
        const double t = MedirTroca(janela, indice);
        s.SetIterationTime(t);
        tempos.push_back(t);
    }
    Relatar(s, tempos);
}

// A click on the menu entry of the page already shown.
void BM_MesmaPagina(benchmark::State& s, int indice) {
    TFormPrincipal& janela = JanelaVisitada();
    janela.MostrarPagina(indice);
    QCoreApplication::processEvents();
    std::vector<double> tempos;
    for (auto _ : s) {
        const double t = MedirTroca(janela, indice);
        s.SetIterationTime(t);
        tempos.push_back(t);
        QCoreApplication::processEvents();
    }
    Relatar(s, tempos);
}

std::string NomeAscii(int indice) {
    // Benchmark names stay plain ASCII for the console and the filters.
    std::string nome;
    for (QChar c : NomePagina(indice).normalized(QString::NormalizationForm_D))
        if (c.isLetterOrNumber() && c.unicode() < 128) nome += static_cast<char>(c.unicode());
    return nome;
}

void Registrar() {
    std::vector<int> paginas{pgInicio};
    for (const TDescricaoPagina& d : TabelaPaginas())
        if (d.Indice >= 0 && d.Indice != pgInicio) paginas.push_back(d.Indice);
    for (int indice : paginas) {
        const std::string nome = NomeAscii(indice);
        benchmark::RegisterBenchmark(("PrimeiraVez/" + nome).c_str(), BM_PrimeiraVez, indice)
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Volta/" + nome).c_str(), BM_Volta, indice)
            ->UseManualTime()
            ->Iterations(15)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("MesmaPagina/" + nome).c_str(), BM_MesmaPagina, indice)
            ->UseManualTime()
            ->Iterations(15)
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace bench_trocapaginas

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("TZ", "America/Sao_Paulo", 0);
    // The demo writes its settings into a data folder of its own, never the user's.
    QTemporaryDir pasta;
    ::setenv("XDG_DATA_HOME", pasta.path().toLocal8Bit().constData(), 1);
    QApplication aplicacao(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    ov::DefinirModoDemo(true);
    // The demo's hour as the program takes it (OV_DEMO_HORA=hh:mm), so that figures taken at
    // different real hours show the same day.
    if (const char* hora = std::getenv("OV_DEMO_HORA"))
        if (const std::optional<int> minuto = ov::LerHoraDemo(hora)) ov::FixarHoraServidor(*minuto);
    ov::DefinirEmpresaNome(ov::kEmpresaNomeDemo);
    ov::DefinirPapelUsuario("dono");
    // The status polls the program registers at start-up, so that the window runs what it
    // runs for a user.
    ov::RegistrarSondaLojas();
    ov::RegistrarSondasFood();
    bench_trocapaginas::Registrar();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench_trocapaginas::janelaVisitada.reset();
    return 0;
}
