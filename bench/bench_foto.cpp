// A product photo chosen from a 4000 x 3000 JPEG (a generated picture with gradients and
// noise, so it compresses like a photo): PrepararFotoProduto (decode, white backing, smooth
// reduction to 1000 x 750, JPEG at quality 88, thumbnail) against a plain decode of the same
// file in the same run, so the cost of the preparation shows as the ratio (aim: at most 2x).
#include "products/ufotoprod.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench_foto {

std::string& ArquivoFoto() {
    static std::string arquivo;
    return arquivo;
}

void GerarFoto(const std::string& arquivo) {
    QImage imagem(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator gerador(42);
    for (int y = 0; y < imagem.height(); ++y) {
        auto* linha = reinterpret_cast<QRgb*>(imagem.scanLine(y));
        for (int x = 0; x < imagem.width(); ++x) {
            const int ruido = static_cast<int>(gerador.bounded(24));
            linha[x] = qRgb((x * 255 / 4000 + ruido) & 0xFF, (y * 255 / 3000 + ruido) & 0xFF,
                            ((x + y) * 255 / 7000 + ruido) & 0xFF);
        }
    }
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(230, 200, 40));
    p.drawEllipse(1200, 700, 1600, 1600);
    p.end();
    QImageWriter escritor(QString::fromStdString(arquivo), "jpeg");
    escritor.setQuality(90);
    if (!escritor.write(imagem)) std::abort();
}

void BM_PrepararFotoProduto(benchmark::State& estado) {
    std::string dataUrl, erro;
    QImage miniatura;
    for (auto _ : estado) {
        if (!ov::PrepararFotoProduto(ArquivoFoto(), dataUrl, miniatura, erro)) std::abort();
        benchmark::DoNotOptimize(dataUrl.data());
    }
    estado.counters["bytes_url"] = static_cast<double>(dataUrl.size());
}
BENCHMARK(BM_PrepararFotoProduto)->Unit(benchmark::kMillisecond);

void BM_DecodificarSoJpeg(benchmark::State& estado) {
    for (auto _ : estado) {
        QImageReader leitor(QString::fromStdString(ArquivoFoto()));
        const QImage imagem = leitor.read();
        if (imagem.isNull()) std::abort();
        benchmark::DoNotOptimize(imagem.constBits());
    }
}
BENCHMARK(BM_DecodificarSoJpeg)->Unit(benchmark::kMillisecond);

}  // namespace bench_foto

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char pasta[] = "/tmp/orvalis-bench-foto-XXXXXX";
    if (!::mkdtemp(pasta)) return 1;
    bench_foto::ArquivoFoto() = std::string(pasta) + "/foto.jpg";
    QGuiApplication aplicacao(argc, argv);
    bench_foto::GerarFoto(bench_foto::ArquivoFoto());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(bench_foto::ArquivoFoto().c_str());
    ::rmdir(pasta);
    return 0;
}
