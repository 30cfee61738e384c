// Frame time of the self-drawn list with 100 000 product rows scrolled to the middle: only the
// visible rows should cost anything, whatever the length of the list.
#include "gerador_dados.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// Makes a 1000 x 700 list with six columns whose widths add up to the width
// (340+150+140+140+120+110 = 1000). It fills the rows between BeginUpdate and EndUpdate, scrolls
// to half of RolagemMaxima and selects the row at y 300, so every paint starts from the middle of
// the list.
std::unique_ptr<ov::TListView> MontarLista(size_t quantidade, bool comQuebra) {
    const auto produtos = ov::bench::GerarProdutos(quantidade);
    auto l = std::make_unique<ov::TListView>();
    l->resize(1000, 700);
    const int larguras[] = {340, 150, 140, 140, 120, 110};
    const char* titulos[] = {"Produto", "Código", "Preço", "Estoque", "Catálogo", "Etiqueta"};
    for (int i = 0; i < 6; ++i) {
        auto* c = l->Columns.Add();
        c->SetWidth(larguras[i]);
        c->Caption = QString::fromUtf8(titulos[i]);
        // Only the price and stock columns (indexes 2 and 3) are right-aligned.
        if (i == 2 || i == 3) c->Alignment = ov::TAlinhamento::Direita;
    }
    l->AlturaLinha = 52;
    l->ColunaPrincipal = 0;
    l->ColunaDestaque = 2;
    l->ColunaLink = 3;
    l->ColunaCatalogo = 4;
    l->ColunaAcao = 5;
    l->LinhasComQuebra = comQuebra;
    l->AoClicarLink = [](ov::TCustomListView*, int, int) {};
    l->Items.BeginUpdate();
    for (size_t i = 0; i < produtos.size(); ++i) {
        const auto& p = produtos[i];
        ov::TListItem* it = l->Items.Add();
        it->Caption = ov::ParaQString(p.nome);
        it->Subtitulo = ov::ParaQString(p.unidade_comercial + " · NCM " + p.ncm);
        it->SubItems << ov::ParaQString(p.codigo) << QStringLiteral("R$ %1").arg(p.preco, 0, 'f', 2)
                     << QString::number(p.estoque, 'f', 0) << QString() << QString();
        // Variation and old price fall on every 7th and every 11th row (0, 7, 14… and 0, 11, 22…),
        // so the rows in view mix decorated and plain cells.
        if (i % 7 == 0) it->Variacao = QStringLiteral("+3,5%");
        if (i % 11 == 0) it->ValorAntigo = QStringLiteral("R$ 9,99");
        // EstadoCatalogo cycles through -1, 0 and 1 as i goes 0, 1, 2.
        it->EstadoCatalogo = static_cast<int>(i % 3) - 1;
        // With comQuebra, every fifth row gets two extra lines through the embedded newline, so
        // row heights are no longer all AlturaLinha.
        if (comQuebra && i % 5 == 0)
            it->DefinirLinhasExtras(QStringLiteral("Lote 12\nVence 10/05"));
    }
    l->Items.EndUpdate();
    l->DefinirRolagem(l->RolagemMaxima() / 2);
    l->SetItemIndex(l->LinhaEm(300));
    return l;
}

// The list is built before timing, and each iteration renders the whole widget into one reused
// image. "linhas" records the row count so that the runs with 1000 and 100 000 rows can be
// compared.
void PintarQuadros(benchmark::State& estado, bool comQuebra) {
    auto l = MontarLista(static_cast<size_t>(estado.range(0)), comQuebra);
    QImage imagem(l->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : estado) {
        l->render(&imagem);
        benchmark::DoNotOptimize(imagem.constBits());
    }
    estado.counters["linhas"] = static_cast<double>(l->Items.Count());
}

void BM_PintarListaNoMeio(benchmark::State& estado) {
    PintarQuadros(estado, false);
}
BENCHMARK(BM_PintarListaNoMeio)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PintarListaComQuebraNoMeio(benchmark::State& estado) {
    PintarQuadros(estado, true);
}
BENCHMARK(BM_PintarListaComQuebraNoMeio)->Arg(100000)->Unit(benchmark::kMillisecond);

// Times LinhaEm over 100 000 rows with extra lines. y cycles through 40 to 639 (40, 41, … 639,
// then 40 again).
void BM_LinhaEmComQuebra(benchmark::State& estado) {
    auto l = MontarLista(100000, true);
    int y = 0;
    for (auto _ : estado) {
        benchmark::DoNotOptimize(l->LinhaEm(40 + (y++ % 600)));
    }
}
BENCHMARK(BM_LinhaEmComQuebra);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication aplicacao(argc, argv);
    // Initialize takes the benchmark flags out of argv. Any argument left over is reported, and
    // the run ends with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
