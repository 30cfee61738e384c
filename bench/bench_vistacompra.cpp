// The purchase view at 1000 x 700: a paint scrolled to the middle and a mouse move across the
// rows (hit test and hover), for a purchase of 2 000 lines against one of 20, and for a restock
// suggestion of 50 suppliers x 40 products against one of 2 x 40. "razao" is each large case's
// time over the small one of the same run: painting and hit-testing should cost what the
// visible rows cost, whatever the content's length.
#include "purchasing/uvistacompra.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

// The view's owner, with callbacks that do nothing and no edit ever open, so the view only paints
// and tracks the hover.
class TPaginaBenchCompra : public ov::TDonoVistaCompra {
public:
    void TratarCliqueVista(int, int) override {}
    bool EdicaoAberta() const override { return false; }
    void ConfirmarEdicao(bool) override {}
};

// The fields vary with i so that the rows mix cases: every fourth line (i % 4 == 0) has price 0,
// every third has no packaging, and even lines have a previous purchase.
void MontarCompra(TPaginaBenchCompra& pagina, int linhas) {
    pagina.Modo = 1;
    pagina.Compra.Resumo.Status = "aberta";
    pagina.Compra.Resumo.FornecedorNome = "Ceasa box 12";
    for (int i = 0; i < linhas; ++i) {
        ov::TItemCompra item;
        item.Id = "i" + std::to_string(i);
        item.ProdutoId = "p" + std::to_string(i);
        item.Nome = "Produto de hortifrúti número " + std::to_string(i);
        item.Unidade = i % 2 ? "KG" : "UN";
        item.EmbalagemNome = i % 3 ? "Caixa 18 kg" : "";
        item.Conteudo = i % 3 ? 18 : 1;
        item.Quantidade = 1 + i % 5;
        item.Preco = i % 4 ? 10.5 + i % 17 : 0;
        item.Ultima.Tem = i % 2 == 0;
        item.Ultima.Preco = 9.9 + i % 13;
        item.Ultima.Conteudo = item.Conteudo;
        item.Ultima.Embalagem = item.EmbalagemNome;
        item.Ultima.Fornecedor = "Distribuidora";
        item.Ultima.Quando = 45000 + i % 30;
        pagina.Compra.Itens.push_back(item);
    }
}

// Gives grupos × itens products: 50 × 40 is 2000, the same count as the large purchase, and the
// small case 2 × 40 is 80.
void MontarSugestao(TPaginaBenchCompra& pagina, int grupos, int itens) {
    pagina.Modo = 2;
    pagina.DiasSugestao = 2;
    pagina.Sugestao.EstoqueConfiavel = true;
    for (int g = 0; g < grupos; ++g) {
        ov::TGrupoSug grupo;
        grupo.FornecedorId = "f" + std::to_string(g);
        grupo.FornecedorNome = "Fornecedor " + std::to_string(g);
        grupo.Contato = "(11) 98765-4321";
        for (int i = 0; i < itens; ++i) {
            ov::TItemSug item;
            item.Nome = "Produto " + std::to_string(g * 1000 + i);
            item.Unidade = "KG";
            item.EmbalagemNome = i % 2 ? "Caixa" : "";
            item.Conteudo = i % 2 ? 18 : 1;
            item.PorDia = 3 + i % 7;
            item.TemEstoque = true;
            item.Estoque = i % 5;
            item.Preco = 20 + i;
            item.Quantidade = 2;
            grupo.Itens.push_back(item);
        }
        pagina.Sugestao.Grupos.push_back(grupo);
    }
}

// Pagina is declared before Vista, so it is destroyed after Vista. Vista holds a pointer to Pagina
// for its whole life, so this order has to stay.
struct TMontagemVista {
    TPaginaBenchCompra Pagina;
    std::unique_ptr<ov::TVistaCompra> Vista;
    QImage Imagem{1000, 700, QImage::Format_ARGB32_Premultiplied};
    int Passo = 0;

    explicit TMontagemVista(const std::function<void(TPaginaBenchCompra&)>& montar) {
        montar(Pagina);
        Vista = std::make_unique<ov::TVistaCompra>();
        Vista->resize(1000, 700);
        Vista->Pagina = &Pagina;
        // This asks for a scroll far beyond any content, then halves what Rolagem() reads back.
        // That lands mid-content when the view holds the scroll to its largest allowed value.
        Vista->DefinirRolagem(1 << 30);
        Vista->DefinirRolagem(Vista->Rolagem() / 2);
        // One paint in the constructor, so the first timed paint is not the view's first ever.
        Pintar();
    }
    // Renders into the same 1000 × 700 image on every call, so no image is allocated while timing.
    void Pintar() {
        Vista->render(&Imagem);
        benchmark::DoNotOptimize(Imagem.constBits());
    }
    // One mouse move down the view, wrapping at the bottom.
    void Mover() {
        // Steps of 7 modulo 700 give 100 positions (7, 14, …, 693, 0) before repeating, while x =
        // 100 + Passo % 300 sweeps across 100 to 399.
        Passo = (Passo + 7) % 700;
        const QPointF p(100 + Passo % 300, Passo);
        QMouseEvent e(QEvent::MouseMove, p, Vista->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(Vista.get(), &e);
        // Reads the hover result so that the hit test counts as used.
        benchmark::DoNotOptimize(Vista->SobreTipo);
    }
};

// Makes 20 untimed calls to warm up, then returns the mean of 200 timed calls.
double SegundosPorVez(const std::function<void()>& f) {
    for (int i = 0; i < 20; ++i)
        f();
    const int vezes = 200;
    const auto inicio = std::chrono::steady_clock::now();
    for (int i = 0; i < vezes; ++i)
        f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count() / vezes;
}

// The small case is timed first, outside the loop. Then the large case runs in the benchmark loop,
// and razao is the large mean over the small one: 30 µs against 20 µs gives 1.5. max(n, 1) keeps a
// run with no iterations from dividing by zero.
void Medir(benchmark::State& estado, TMontagemVista& grande, TMontagemVista& pequena,
           void (TMontagemVista::*passo)()) {
    const double base = SegundosPorVez([&] { (pequena.*passo)(); });
    const auto inicio = std::chrono::steady_clock::now();
    int64_t n = 0;
    for (auto _ : estado) {
        (grande.*passo)();
        ++n;
    }
    const double cada =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count() /
        std::max<int64_t>(n, 1);
    estado.counters["razao"] = cada / base;
}

// Both views are built anew on each call the library makes to this function, so the baseline is
// measured again on every call.
void BM_PintarCompra2000(benchmark::State& estado) {
    TMontagemVista grande([](TPaginaBenchCompra& p) { MontarCompra(p, 2000); });
    TMontagemVista pequena([](TPaginaBenchCompra& p) { MontarCompra(p, 20); });
    Medir(estado, grande, pequena, &TMontagemVista::Pintar);
}
BENCHMARK(BM_PintarCompra2000)->Unit(benchmark::kMicrosecond);

void BM_MoverCompra2000(benchmark::State& estado) {
    TMontagemVista grande([](TPaginaBenchCompra& p) { MontarCompra(p, 2000); });
    TMontagemVista pequena([](TPaginaBenchCompra& p) { MontarCompra(p, 20); });
    Medir(estado, grande, pequena, &TMontagemVista::Mover);
}
BENCHMARK(BM_MoverCompra2000)->Unit(benchmark::kMicrosecond);

void BM_PintarSugestao50x40(benchmark::State& estado) {
    TMontagemVista grande([](TPaginaBenchCompra& p) { MontarSugestao(p, 50, 40); });
    TMontagemVista pequena([](TPaginaBenchCompra& p) { MontarSugestao(p, 2, 40); });
    Medir(estado, grande, pequena, &TMontagemVista::Pintar);
}
BENCHMARK(BM_PintarSugestao50x40)->Unit(benchmark::kMicrosecond);

void BM_MoverSugestao50x40(benchmark::State& estado) {
    TMontagemVista grande([](TPaginaBenchCompra& p) { MontarSugestao(p, 50, 40); });
    TMontagemVista pequena([](TPaginaBenchCompra& p) { MontarSugestao(p, 2, 40); });
    Medir(estado, grande, pequena, &TMontagemVista::Mover);
}
BENCHMARK(BM_MoverSugestao50x40)->Unit(benchmark::kMicrosecond);

}  // namespace

// Same start as the sales benchmark: offscreen platform first, then QApplication before any widget
// exists.
int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication aplicacao(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
