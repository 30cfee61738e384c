// Price labels: texts, the PPLA, EPL and thermal compositions, copies, Code 128, and batches
// printed here or forwarded through the site.
#include "products/uetiqueta.h"

#include "backend_teste.h"
#include "core/uaparelho.h"
#include "core/ubase64.h"

#include <QImage>
#include <QPainter>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace teste_uetiqueta {

using namespace ov;
using namespace ov::teste;

TProd Produto(const std::string& nome, const std::string& codigo, double preco,
              const std::string& unidade = "UN", const std::string& id = "p1") {
    TProd p;
    p.id = id;
    p.nome = nome;
    p.codigo = codigo;
    p.preco = preco;
    p.unidade_comercial = unidade;
    return p;
}

TEST(TextosEtiqueta, AccentsQuotesPricesAndUnits) {
    struct {
        const char* entrada;
        const char* esperado;
    } limpos[] = {
        {"Pão de Açúcar", "Pao de Acucar"},
        {"  Maçã \"Fuji\"  Ë\\x ", "Maca Fuji x"},
        {"ÁÀÂÃÄ ÉÈÊ Í ÓÔÕ ÚÜ Ç Ñ ñ", "AAAAA EEE I OOO UU C N n"},
        {"é\tè", "ee"},
        {"Ë", ""},
    };
    for (const auto& c : limpos)
        EXPECT_EQ(LimparTextoEtiqueta(c.entrada), c.esperado) << c.entrada;
    EXPECT_EQ(RemoverAcentos("áàâãäéèêëíìîïóòôõöúùûüçñ"), "aaaaaeeeeiiiiooooouuuucn");

    struct {
        double preco;
        const char* texto;
    } precos[] = {{1234.5, "1.234,50"},
                  {0.125, "0,12"},
                  {0.135, "0,14"},
                  {-3, "3,00"},
                  {1234567.891, "1.234.567,89"},
                  {0, "0,00"},
                  {999.999, "1.000,00"},
                  {1.015, "1,02"},
                  {2.675, "2,68"}};
    for (const auto& c : precos)
        EXPECT_EQ(FormatarPrecoEtiqueta(c.preco), c.texto) << c.preco;

    EXPECT_EQ(UnidadeEtiqueta("caixa12x"), "CAIXA1");
    EXPECT_EQ(UnidadeEtiqueta(""), "UN");
    EXPECT_EQ(UnidadeEtiqueta("  kg "), "KG");
}

TEST(TextosEtiqueta, Code128SetB) {
    EXPECT_EQ(SimbolosCode128("ABC"), (std::vector<int>{104, 33, 34, 35, 1, 106}));
    EXPECT_EQ(BarrasCode128("ABC"),
              (std::vector<int>{2, 1, 1, 2, 1, 4, 1, 1, 1, 3, 2, 3, 1, 3, 1, 1, 2, 3, 1,
                                3, 1, 3, 2, 1, 2, 2, 2, 1, 2, 2, 2, 3, 3, 1, 1, 1, 2}));
    // Every symbol is 11 modules (the stop 13), so the table has no slip.
    const std::vector<int> larguras = BarrasCode128("0123456789 !~:;abcXYZ");
    int soma = 0;
    for (int l : larguras)
        soma += l;
    EXPECT_EQ(soma,
              (static_cast<int>(SimbolosCode128("0123456789 !~:;abcXYZ").size()) - 1) * 11 + 13);
    EXPECT_EQ(SimbolosCode128(std::string(50, 'x')).size(), 40u + 3u);  // cut to 40
}

TEST(TextosEtiqueta, Code128RunsOfDigitsInSetC) {
    const struct {
        const char* Texto;
        std::vector<int> Simbolos;  // without the check symbol and the stop
    } casos[] = {
        {"12", {105, 12}},
        {"123", {104, 17, 18, 19}},
        {"1234", {105, 12, 34}},
        {"12345", {105, 12, 34, 100, 21}},  // the odd digit left to set B at the end
        {"7891234567895", {105, 78, 91, 23, 45, 67, 89, 100, 21}},
        {"78912345678951", {105, 78, 91, 23, 45, 67, 89, 51}},
        {"AB1234", {104, 33, 34, 99, 12, 34}},       // four digits at the end
        {"AB12345", {104, 33, 34, 17, 99, 23, 45}},  // an odd run: its first digit in B
        {"A1234B", {104, 33, 17, 18, 19, 20, 34}},   // four in the middle stay in B
        {"A123456B", {104, 33, 99, 12, 34, 56, 100, 34}},
        {"ABC", {104, 33, 34, 35}},
    };
    for (const auto& c : casos) {
        std::vector<int> s = SimbolosCode128(c.Texto);
        ASSERT_GE(s.size(), 2u);
        EXPECT_EQ(s.back(), 106) << c.Texto;
        int soma = s[0];
        for (size_t k = 1; k + 2 < s.size(); ++k)
            soma += static_cast<int>(k) * s[k];
        EXPECT_EQ(s[s.size() - 2], soma % 103) << c.Texto;
        s.resize(s.size() - 2);
        EXPECT_EQ(s, c.Simbolos) << c.Texto;
    }
}

TEST(EtiquetaPpla, BothLayoutsWithAndWithoutCode) {
    const std::string cabeca =
        "\x02"
        "e\x02"
        "n\x02"
        "L\rD11\r";
    // Long price and 13-digit code: the unit goes under the price.
    EXPECT_EQ(EtiquetaPpla(Produto("Pão de Açúcar", "7891234567895", 1234.5, "kg"), meArgox),
              cabeca +
                  "14110000002"
                  "0016PAO DE ACUCAR\r"
                  "15220000034"
                  "0016R$ 1.234,50\r"
                  "15110000076"
                  "0016KG\r"
                  "1e220340032"
                  "02357891234567895\r"
                  "15110000070"
                  "02357891234567895\rE\r");
    // Short price and code: the unit beside the price.
    EXPECT_EQ(EtiquetaPpla(Produto("Leite", "12", 2.5, "un"), meArgox), cabeca +
                                                                            "14110000002"
                                                                            "0016LEITE\r"
                                                                            "15220000034"
                                                                            "0016R$ 2,50\r"
                                                                            "15110000054"
                                                                            "0173UN\r"
                                                                            "1e220340032"
                                                                            "035612\r"
                                                                            "15110000070"
                                                                            "035612\rE\r");
    // Without a code there are no barcode records.
    EXPECT_EQ(EtiquetaPpla(Produto("Leite", "  ", 2.5, ""), meArgox), cabeca +
                                                                          "14110000002"
                                                                          "0016LEITE\r"
                                                                          "15220000034"
                                                                          "0016R$ 2,50\r"
                                                                          "15110000054"
                                                                          "0173UN\rE\r");
    EXPECT_EQ(EtiquetaPpla(Produto("Leite", "12", 2.5, "un"), meArgox110), cabeca +
                                                                               "14110000018"
                                                                               "0016LEITE\r"
                                                                               "15220000044"
                                                                               "0016R$ 2,50\r"
                                                                               "15110000064"
                                                                               "0196UN\r"
                                                                               "1e220500032"
                                                                               "037612\r"
                                                                               "15110000088"
                                                                               "037612\rE\r");
    EXPECT_EQ(EtiquetaPpla(Produto("Leite", "7891234567895", 1234.5, "un"), meArgox110),
              cabeca +
                  "14110000018"
                  "0016LEITE\r"
                  "15220000044"
                  "0016R$ 1.234,50\r"
                  "15110000106"
                  "0016UN\r"
                  "1e220500032"
                  "02557891234567895\r"
                  "15110000088"
                  "02557891234567895\rE\r");
    // The name is cut to 44 characters, the code to 24.
    const std::string ppla =
        EtiquetaPpla(Produto(std::string(60, 'a'), std::string(30, '9'), 1), meArgox);
    EXPECT_NE(ppla.find("0016" + std::string(44, 'A') + "\r"), std::string::npos);
    EXPECT_NE(ppla.find("0226" + std::string(24, '9') + "\r"), std::string::npos);  // X clamped
}

TEST(EtiquetaEpl, MultiplierCodeWidthAndCopies) {
    EXPECT_EQ(LarguraCode128Epl("123456"), ((3 + 3) * 11 + 2) * 2);
    EXPECT_EQ(LarguraCode128Epl("12345"), ((4 + 3) * 11 + 2) * 2);
    EXPECT_EQ(LarguraCode128Epl("A1234"), ((5 + 3) * 11 + 2) * 2);
    EXPECT_EQ(LarguraCode128Epl("123"), ((3 + 3) * 11 + 2) * 2);

    EXPECT_EQ(EtiquetaEpl(Produto("Pão de Açúcar", "123 456", 2.5)),
              "\nN\nA24,32,0,4,1,1,N,\"PAO DE ACUCAR\"\nA24,72,0,4,3,3,N,\"R$ 2,50\"\n"
              "A368,120,0,4,1,1,N,\"UN\"\nB672,72,0,1,2,2,80,B,\"123456\"\n");
    // A wide code leaves no room for a bigger price.
    EXPECT_EQ(EtiquetaEpl(Produto("X", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1234.5)),
              "\nN\nA24,32,0,4,1,1,N,\"X\"\nA24,72,0,4,1,1,N,\"R$ 1.234,50\"\n"
              "A208,72,0,4,1,1,N,\"UN\"\nB210,72,0,1,2,2,80,B,\"ABCDEFGHIJKLMNOPQRSTUVWX\"\n");
    // No code: the barcode x is 832 and the price may triple.
    EXPECT_EQ(EtiquetaEpl(Produto("X", "", 1234.5)),
              "\nN\nA24,32,0,4,1,1,N,\"X\"\nA24,72,0,4,3,3,N,\"R$ 1.234,50\"\n"
              "A560,120,0,4,1,1,N,\"UN\"\n");

    const TProd p = Produto("X", "", 1);
    struct {
        int copias;
        int efetivas;
    } casos[] = {{0, 1}, {-5, 1}, {1, 1}, {7, 7}, {150, 99}};
    for (const auto& c : casos) {
        EXPECT_EQ(MontarEtiqueta(p, c.copias, meZebra),
                  EtiquetaEpl(p) + "P" + std::to_string(c.efetivas) + "\n");
        std::string ppla;
        for (int i = 0; i < c.efetivas; ++i)
            ppla += EtiquetaPpla(p, meArgox);
        EXPECT_EQ(MontarEtiqueta(p, c.copias, meArgox), ppla) << c.copias;
    }
}

class Termica : public TTesteComAplicacao {};

// Where a code's bars stand in an image: the first row whose runs of black and white are the
// code's widths times one whole module. Modulo 0 when no row holds them.
struct TBarrasAchadas {
    int Modulo = 0;
    int X = 0;
    int Y = 0;
};

TBarrasAchadas AcharBarras(const QImage& imagem, const std::vector<int>& larguras) {
    for (int y = 0; y < imagem.height(); ++y) {
        std::vector<int> inicios;  // start of every run, black or white
        bool anterior = false;
        for (int x = 0; x < imagem.width(); ++x) {
            const bool preto = qGray(imagem.pixel(x, y)) < 128;
            if (x == 0 || preto != anterior) inicios.push_back(x);
            anterior = preto;
        }
        inicios.push_back(imagem.width());
        for (size_t i = 0; i + larguras.size() < inicios.size(); ++i) {
            if (qGray(imagem.pixel(inicios[i], y)) >= 128) continue;
            const int m = (inicios[i + 1] - inicios[i]) / larguras[0];
            bool confere = m > 0;
            for (size_t k = 0; k < larguras.size() && confere; ++k)
                confere = inicios[i + k + 1] - inicios[i + k] == larguras[k] * m;
            if (confere) return {m, inicios[i], y};
        }
    }
    return {};
}

int SomaLarguras(const std::vector<int>& larguras) {
    int s = 0;
    for (int l : larguras)
        s += l;
    return s;
}

// The blank paper either side of what the head prints: 5 mm on 58 mm, 4 mm on 80 mm.
int BordaRolo(int rolo) {
    return rolo == 58 ? 40 : 32;
}

// What stands in the bars' 52 rows outside the bars: whether ten modules either side are
// blank (the roll's blank edge counting beyond the printed width), and whether anything is
// printed there at all.
struct TLadoBarras {
    bool Quieta = true;
    bool AlgoAoLado = false;
};

TLadoBarras OlharLadoBarras(const QImage& imagem, const TBarrasAchadas& b, int z, int rolo) {
    TLadoBarras r;
    const int zona = 10 * b.Modulo;
    r.Quieta = b.X + BordaRolo(rolo) >= zona && imagem.width() - b.X - z + BordaRolo(rolo) >= zona;
    for (int y = b.Y; y < b.Y + 52 && y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x) {
            if (x >= b.X && x < b.X + z) continue;
            if (qGray(imagem.pixel(x, y)) >= 128) continue;
            r.AlgoAoLado = true;
            if (x >= b.X - zona && x < b.X + z + zona) r.Quieta = false;
        }
    return r;
}

// The codes zbarimg reads in the given images (written to pasta), one run for all, one line
// per code.
std::string LerComZbar(const std::vector<QImage>& imagens, const std::string& pasta) {
    QStringList argumentos = {"--raw", "-q", "-Sdisable", "-Scode128.enable"};
    for (size_t i = 0; i < imagens.size(); ++i) {
        const QString arquivo =
            QString::fromStdString(pasta + "zbar" + std::to_string(i) + ".png");
        if (!imagens[i].save(arquivo, "PNG")) return "(não gravou)";
        argumentos << arquivo;
    }
    QProcess zbar;
    zbar.start("zbarimg", argumentos);
    // Generous: a stack of labels takes zbar a few seconds on a loaded machine.
    if (!zbar.waitForFinished(60000)) {
        zbar.kill();
        zbar.waitForFinished(2000);
        return "(tempo esgotado)";
    }
    return zbar.readAllStandardOutput().toStdString();
}

std::vector<std::string> LinhasOrdenadas(const std::string& texto) {
    std::vector<std::string> linhas;
    size_t inicio = 0;
    for (size_t fim; (fim = texto.find('\n', inicio)) != std::string::npos; inicio = fim + 1)
        linhas.push_back(texto.substr(inicio, fim - inicio));
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

// Labels one under the other as the roll carries them (the roll's blank edges either side,
// 40 dots of paper between them), then enlarged escala times, as a scanner sees printed
// bars, and with tinta pixels of ink added to each edge of every black run across. The
// stack is cut into images under 16000 pixels tall: zbarimg reads through ImageMagick, whose
// usual limit refuses taller images with no more than an empty warning.
std::vector<QImage> Empilhar(const std::vector<QImage>& etiquetas, int rolo, int escala = 1,
                             int tinta = 0) {
    const int w = rolo == 58 ? 384 : 576;
    const int limite = 16000 / escala;
    std::vector<std::vector<QImage>> grupos(1);
    int altura = 40;
    for (const QImage& i : etiquetas) {
        if (!grupos.back().empty() && altura + i.height() + 40 > limite) {
            grupos.emplace_back();
            altura = 40;
        }
        grupos.back().push_back(i);
        altura += i.height() + 40;
    }
    std::vector<QImage> pilhas;
    for (const auto& grupo : grupos) {
        int h = 40;
        for (const QImage& i : grupo)
            h += i.height() + 40;
        QImage pilha(w + 2 * BordaRolo(rolo), h, QImage::Format_RGB32);
        pilha.fill(Qt::white);
        QPainter pintor(&pilha);
        int y = 40;
        for (const QImage& i : grupo) {
            pintor.drawImage(BordaRolo(rolo), y, i);
            y += i.height() + 40;
        }
        pintor.end();
        const QImage grande = pilha
                                  .scaled(pilha.width() * escala, pilha.height() * escala,
                                          Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                  .convertToFormat(QImage::Format_RGB32);
        QImage borrada = grande.copy();
        for (int y = 0; y < grande.height() && tinta > 0; ++y) {
            const QRgb* de = reinterpret_cast<const QRgb*>(grande.constScanLine(y));
            QRgb* para = reinterpret_cast<QRgb*>(borrada.scanLine(y));
            for (int x = 0; x < grande.width(); ++x) {
                if (qGray(de[x]) >= 128) continue;
                for (int d = -tinta; d <= tinta; ++d)
                    if (x + d >= 0 && x + d < grande.width()) para[x + d] = qRgb(0, 0, 0);
            }
        }
        pilhas.push_back(borrada);
    }
    return pilhas;
}

// Set C writes EAN-13 in 123 modules and GTIN-14 in 112: one dot each in the usual 46% of the
// label. On 80 mm they get two dots beside the price; on 58 mm, where two do not fit beside
// it, a row of their own at three dots (369 and 336 of 384). A code that already had two
// dots or more keeps its place. Every code has ten modules of blank either side.
TEST_F(Termica, ImageGeometryRasterBytesAndTheBarcodeReadsBack) {
    const bool temZbar = QProcess::execute("zbarimg", {"--version"}) == 0;
    struct {
        int rolo;
        const char* codigo;
        int modulo;
        bool linhaPropria;
        bool lugarDeSempre;  // already two dots or more in 46% of the usable width
    } casos[] = {{58, "12", 2, false, true},
                 {58, "123", 2, false, false},
                 {58, "7891234567895", 3, true, false},
                 {58, "17891234567892", 3, true, false},
                 {80, "1", 3, false, true},
                 {80, "7891234567895", 2, false, false},
                 {80, "17891234567892", 2, false, false},
                 {80, "ABC-12/xyz", 2, false, false},
                 {58, "", 0, false, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.rolo) + " mm " + c.codigo);
        const TProd p = Produto("Pão de queijo (60 g)", c.codigo, 12.9, "kg");
        const QImage imagem = ImagemEtiquetaTermica(p, c.rolo);
        const int w = c.rolo == 58 ? 384 : 576;  // what the print head prints
        EXPECT_EQ(imagem.width(), w);
        EXPECT_EQ(imagem.height() % 8, 0);
        EXPECT_EQ(ConferirEtiquetaTermica(p, c.rolo), "");

        const std::string bytes = EtiquetaTermica(p, c.rolo);
        const int porLinha = (w + 7) / 8;
        ASSERT_EQ(bytes.size(), 10u + static_cast<size_t>(porLinha * imagem.height()) + 5u);
        EXPECT_EQ(bytes.substr(0, 8),
                  std::string("\x1b@\x1dv0\0", 6) + static_cast<char>(porLinha) + '\0');
        EXPECT_EQ(
            static_cast<unsigned char>(bytes[8]) | (static_cast<unsigned char>(bytes[9]) << 8),
            imagem.height());
        EXPECT_EQ(bytes.substr(bytes.size() - 5), "\n\n\x1dV\x01");
        EXPECT_EQ(MontarEtiqueta(p, 2, meTermica, c.rolo), bytes + bytes);

        if (*c.codigo == 0) continue;
        const std::vector<int> larguras = BarrasCode128(c.codigo);
        const TBarrasAchadas b = AcharBarras(imagem, larguras);
        ASSERT_EQ(b.Modulo, c.modulo);
        const int z = b.Modulo * SomaLarguras(larguras);
        const TLadoBarras lado = OlharLadoBarras(imagem, b, z, c.rolo);
        EXPECT_TRUE(lado.Quieta);
        // Beside the bars stands the price, or nothing when they have a row of their own.
        EXPECT_EQ(lado.AlgoAoLado, !c.linhaPropria);
        if (c.linhaPropria) {
            EXPECT_EQ(b.X, (w - z) / 2);
        } else if (c.lugarDeSempre) {
            const int area = static_cast<int>(std::nearbyint((w - 32) * 0.46));
            EXPECT_EQ(b.X, (area - z) / 2 + 16);
        } else {
            EXPECT_EQ(b.X, 16 + 10 * b.Modulo);  // an area of just the bars and their blank
        }
        if (temZbar) {
            EXPECT_EQ(LerComZbar(Empilhar({imagem}, c.rolo), PastaDados()), std::string(c.codigo) + "\n");
        }
    }
}

// Every length of code up to the 40 characters a label takes, on both rolls: only a code
// whose bars do not fit the printed width at one dot per module is refused, and says why; a
// code gets two dots or more wherever two fit the printed width with their blank; what prints
// reads back as the code. Each roll's labels are stacked in one image, read by one run of
// zbarimg, at twice the print head's resolution as a scanner sees the printed bars (zbar
// samples an image of one pixel per module poorly).
TEST_F(Termica, EveryCodeLengthReadsBackOrIsRefused) {
    ASSERT_EQ(QProcess::execute("zbarimg", {"--version"}), 0)
        << "zbarimg (tools/setup instala zbar-tools)";
    const std::string digitos = "7891234567895123456789012345678901234567";
    const std::string letras = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    const std::string misto = "AB12345678CD90123456EF7890123456GH789012";
    struct {
        int rolo;
        const std::string& fonte;
        size_t maior;  // the longest code printed
    } casos[] = {
        // 40 digits are 20 symbols of set C: 255 modules. 31 letters of set B are 376 modules
        // (32 are 387, past 384 dots).
        {58, digitos, 40}, {58, letras, 31}, {58, misto, 40},
        {80, digitos, 40}, {80, letras, 40}, {80, misto, 40}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.rolo) + " mm " + c.fonte);
        const int w = c.rolo == 58 ? 384 : 576;
        std::vector<QImage> impressas;
        std::vector<std::string> esperados;
        size_t maiorImpresso = 0;
        for (size_t n = 1; n <= c.fonte.size(); ++n) {
            const std::string codigo = c.fonte.substr(0, n);
            SCOPED_TRACE(codigo);
            const TProd p = Produto("Biscoito Recheado", codigo, 12.79);
            const std::string recusa = ConferirEtiquetaTermica(p, c.rolo);
            const QImage imagem = ImagemEtiquetaTermica(p, c.rolo);
            EXPECT_EQ(imagem.width(), w);
            const std::vector<int> larguras = BarrasCode128(codigo);
            const int s = SomaLarguras(larguras);
            EXPECT_EQ(recusa.empty(), s <= w);
            if (!recusa.empty()) {
                EXPECT_NE(recusa.find("Biscoito Recheado"), std::string::npos) << recusa;
                EXPECT_NE(recusa.find(codigo), std::string::npos) << recusa;
                EXPECT_EQ(AcharBarras(imagem, larguras).Modulo, 0);
                continue;
            }
            const TBarrasAchadas b = AcharBarras(imagem, larguras);
            const bool doisCabem = 2 * s <= w && (w - 2 * s) / 2 + BordaRolo(c.rolo) >= 20;
            EXPECT_EQ(b.Modulo >= 2, doisCabem);
            EXPECT_GE(b.Modulo, 1);
            EXPECT_TRUE(OlharLadoBarras(imagem, b, b.Modulo * s, c.rolo).Quieta);
            maiorImpresso = n;
            impressas.push_back(imagem);
            esperados.push_back(codigo);
        }
        EXPECT_EQ(maiorImpresso, c.maior);
        EXPECT_EQ(impressas.size(), c.maior);

        const std::string lido = LerComZbar(Empilhar(impressas, c.rolo, 2), PastaDados());
        std::sort(esperados.begin(), esperados.end());
        EXPECT_EQ(LinhasOrdenadas(lido), esperados);
    }
}

// Printed bars spread: half a dot of ink on each edge of every bar, the image read at four
// times the head's resolution. Gaps of one dot close up entirely; with bars and gaps of two
// dots or more the shop's EAN-8, EAN-13 and GTIN-14 codes, and a few other lengths of digits,
// still read on both rolls.
TEST_F(Termica, BarsStillReadWhenTheInkSpreads) {
    ASSERT_EQ(QProcess::execute("zbarimg", {"--version"}), 0)
        << "zbarimg (tools/setup instala zbar-tools)";
    const std::vector<std::string> codigos = {"78912345",      "789123456789",   "7891234567895",
                                              "7898765432106", "17891234567892", "27898765432109"};
    for (int rolo : {58, 80}) {
        SCOPED_TRACE(std::to_string(rolo) + " mm");
        std::vector<QImage> etiquetas;
        for (const std::string& codigo : codigos)
            etiquetas.push_back(ImagemEtiquetaTermica(Produto("Leite", codigo, 5.49), rolo));
        std::vector<std::string> esperados = codigos;
        std::sort(esperados.begin(), esperados.end());
        EXPECT_EQ(LinhasOrdenadas(LerComZbar(Empilhar(etiquetas, rolo, 4, 2), PastaDados())), esperados);
    }
}

TEST_F(Termica, ThePriceEndsInsideThePrintedWidth) {
    for (int rolo : {58, 80}) {
        const int w = rolo == 58 ? 384 : 576;
        const QImage imagem = ImagemEtiquetaTermica(Produto("Café", "7891234567895", 12.79), rolo);
        ASSERT_EQ(imagem.width(), w);
        const std::vector<int> larguras = BarrasCode128("7891234567895");
        const TBarrasAchadas b = AcharBarras(imagem, larguras);
        ASSERT_GT(b.Modulo, 0);
        // The price stands right-aligned 16 dots inside the printed width: its last mark is
        // there, not past the edge. The bars and the digits under them are not looked at.
        int direita = 0;
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = w / 2; x < w; ++x) {
                if (y >= b.Y && x >= b.X && x < b.X + b.Modulo * SomaLarguras(larguras)) continue;
                if (qGray(imagem.pixel(x, y)) < 128) direita = std::max(direita, x);
            }
        EXPECT_LE(direita, w - 17) << rolo;
        EXPECT_GE(direita, w - 24) << rolo;
    }
}

// Printers scripted by the test.
class TImpressorasRoteiro : public TImpressorasSistema {
public:
    TEstadoImpressoraSistema EstadoPadrao{true, true, 3, {}};
    std::vector<std::string> Jobs;
    std::vector<std::string> Listar() override { return {"Local"}; }
    std::string Padrao() override { return "Local"; }
    TEstadoImpressoraSistema Estado(const std::string&) override { return EstadoPadrao; }
    TResultadoJobBruto EnviarBruto(const std::string&, std::string_view bytes,
                                   const std::string&) override {
        Jobs.emplace_back(bytes);
        return TResultadoJobBruto::Enviado;
    }
};

class Lote : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        DefinirConfigImpressora({});
        EsquecerDestinoEtiquetas();
        DefinirRelogioEtiquetas([this] { return Agora; });
        Roteiro = std::make_shared<TImpressorasRoteiro>();
        DefinirImpressorasSistema(Roteiro);
        DefinirTokenAcesso("tok");
    }
    void TearDown() override {
        DefinirImpressorasSistema(nullptr);
        DefinirRelogioEtiquetas(nullptr);
        EsquecerDestinoEtiquetas();
        DefinirConfigImpressora({});
        TTesteBackend::TearDown();
    }
    // "onde" answers onde; "enviar" answers enviar.
    void Roteirizar(TRespostaSimulada onde, TRespostaSimulada enviar) {
        Site->ResponderCom("POST", "/api/pdv/etiquetas", [=](const TRequisicaoRecebida& r) {
            return r.Corpo.find("\"acao\":\"onde\"") != std::string::npos ? onde : enviar;
        });
    }
    size_t Pedidos(const std::string& acao) {
        size_t n = 0;
        for (const TRequisicaoRecebida& r : Site->Requisicoes())
            if (r.Corpo.find("\"acao\":\"" + acao + "\"") != std::string::npos) ++n;
        return n;
    }
    static TRespostaSimulada Json(std::string corpo, int status = 200) {
        TRespostaSimulada r;
        r.Status = status;
        r.Corpo = std::move(corpo);
        return r;
    }
    int64_t Agora = 1000;
    std::shared_ptr<TImpressorasRoteiro> Roteiro;
};

TEST_F(Lote, TheDestinationIsKept120SecondsAndTheExactBatchGoesToTheSite) {
    Roteirizar(Json(R"({"destino":{"computador":"CAIXA-2","modelo":"zebra"}})"),
               Json(R"({"ok":true})"));
    const TProds produtos{Produto("Leite", "12", 2.5, "UN", "a"), Produto("Pão", "", 1, "UN", "b"),
                          Produto("Café", "789", 15, "UN", "c")};
    std::string erro;
    ASSERT_TRUE(ImprimirEtiquetas(produtos, {2, 0}, erro)) << erro;
    EXPECT_EQ(DestinoEtiquetas(), "CAIXA-2");
    EXPECT_TRUE(Roteiro->Jobs.empty());

    const std::string aparelho = LerIdAparelho();
    const auto pedidos = Site->Requisicoes();
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[0].Corpo, R"({"acao":"onde","aparelho":")" + aparelho + R"("})");
    EXPECT_EQ(pedidos[1].Corpo, R"({"acao":"enviar","aparelho":")" + aparelho + R"(","itens":[)" +
                                    R"({"produto_id":"a","copias":2,"dados":")" +
                                    CodificarBase64(MontarEtiqueta(produtos[0], 2, meZebra)) +
                                    R"("},)" + R"({"produto_id":"c","copias":1,"dados":")" +
                                    CodificarBase64(MontarEtiqueta(produtos[2], 1, meZebra)) +
                                    R"("}]})");
    EXPECT_EQ(ModoEtiquetaConfigurado(), meTermica);  // the own setting never changed

    Agora += 120000;  // exactly 120 s: still known
    ASSERT_TRUE(ImprimirEtiquetas(produtos, {}, erro));
    EXPECT_EQ(Pedidos("onde"), 1u);
    Agora += 1;
    ASSERT_TRUE(ImprimirEtiquetas(produtos, {}, erro));
    EXPECT_EQ(Pedidos("onde"), 2u);
    EXPECT_EQ(Pedidos("enviar"), 3u);
}

TEST_F(Lote, AFailedQuestionIsAskedAgainAndTheBatchPrintsHere) {
    Roteirizar(Json("{}", 500), Json(R"({"ok":true})"));
    const TProds produtos{Produto("Leite", "12", 2.5, "UN", "a"), Produto("Pão", "", 1, "UN", "b")};
    std::string erro;
    ASSERT_TRUE(ImprimirEtiquetas(produtos, {0}, erro)) << erro;
    ASSERT_TRUE(ImprimirEtiquetas(produtos, {0}, erro)) << erro;
    EXPECT_EQ(Pedidos("onde"), 2u);
    EXPECT_EQ(Pedidos("enviar"), 0u);
    EXPECT_EQ(DestinoEtiquetas(), "");
    ASSERT_EQ(Roteiro->Jobs.size(), 2u);
    // The 0-copy product prints once here.
    EXPECT_EQ(Roteiro->Jobs[0], MontarEtiqueta(produtos[0], 1, meTermica) +
                                    MontarEtiqueta(produtos[1], 1, meTermica));

    // An answer without a destination is kept too: no model, so the labels print here.
    Roteirizar(Json(R"({"destino":null})"), Json(R"({"ok":true})"));
    ASSERT_TRUE(ImprimirEtiquetas(produtos, {}, erro));
    ASSERT_TRUE(ImprimirEtiquetas(produtos, {}, erro));
    EXPECT_EQ(Pedidos("onde"), 3u);
    std::string computador, modelo;
    EXPECT_FALSE(ConsultarDestinoEtiquetas(computador, modelo));
    EXPECT_EQ(computador, "da Argox");
}

TEST_F(Lote, ALabelPrinterPrintsHereWithoutAskingAndANotReadyOneIsReported) {
    DefinirConfigImpressora({"", meArgox, 58});
    const TProds produtos{Produto("Leite", "12", 2.5)};
    std::string erro;
    ASSERT_TRUE(ImprimirEtiquetas(produtos, {3}, erro));
    EXPECT_EQ(Site->ContarRequisicoes(), 0u);
    ASSERT_EQ(Roteiro->Jobs.size(), 1u);
    EXPECT_EQ(Roteiro->Jobs[0], MontarEtiqueta(produtos[0], 3, meArgox));

    Roteiro->EstadoPadrao.Motivos = {"media-empty-error"};
    EXPECT_FALSE(ImprimirEtiquetas(produtos, {}, erro));
    EXPECT_EQ(erro, "a impressora não está pronta (veja a aba Configurar).");
    EXPECT_TRUE(ImprimirEtiquetas({}, {}, erro));  // nothing to print
    EXPECT_EQ(erro, "");
}

TEST_F(Lote, ACodeTooLongForTheThermalLabelStopsTheBatch) {
    Roteirizar(Json(R"({"destino":null})"), Json(R"({"ok":true})"));
    // 32 letters of set B are 387 modules: past the 384 dots a 58 mm roll prints.
    const std::string longo = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef";
    const TProds produtos{Produto("Leite", "12", 2.5, "UN", "a"),
                          Produto("Queijo Minas", longo, 30, "KG", "b")};
    std::string erro;
    EXPECT_FALSE(ImprimirEtiquetas(produtos, {}, erro));
    EXPECT_EQ(erro, "o código " + longo +
                        " de Queijo Minas não cabe como código de barras na etiqueta de 58 mm "
                        "(32 caracteres). Encurte o código do produto.");
    EXPECT_TRUE(Roteiro->Jobs.empty());
}

TEST_F(Lote, ForwardingFailuresAreWorded) {
    const TProds produtos{Produto("Leite", "12", 2.5)};
    struct {
        TRespostaSimulada resposta;
        const char* erro;
    } casos[] = {
        {SemResposta(), "sem internet pra mandar pra Argox do computador CAIXA-2."},
        {Json("<html>"), "resposta inesperada do servidor."},
        {Json("[1]"), "o servidor recusou."},
        {Json(R"({"ok":false})", 400), "o servidor recusou."},
        {Json(R"({"ok":false,"erro":"A Argox está sem papel."})"), "A Argox está sem papel."},
    };
    for (const auto& c : casos) {
        Roteirizar(Json(R"({"destino":{"computador":"CAIXA-2","modelo":"argox110"}})"), c.resposta);
        std::string erro;
        EXPECT_FALSE(ImprimirEtiquetas(produtos, {}, erro));
        EXPECT_EQ(erro, c.erro);
        EXPECT_EQ(DestinoEtiquetas(), "");
        EXPECT_TRUE(Roteiro->Jobs.empty());  // never printed here after a forward
    }
}

}  // namespace teste_uetiqueta
