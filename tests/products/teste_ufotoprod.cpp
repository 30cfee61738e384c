// The product photo: preparing a chosen file, decoding a stored data URL, the thumbnail, the
// column's read and write over the REST stand-in, and the photo box on the offscreen platform.
#include "products/ufotoprod.h"

#include "backend_teste.h"
#include "core/uarquivos.h"
#include "core/ubase64.h"
#include "modo_demo_teste.h"
#include "widgets/udesenho.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace teste_ufotoprod {

using namespace ov;
using namespace ov::teste;

// The two refusal messages PrepararFotoProduto reports: one for anything it cannot open or decode,
// the other for files or pictures past its size limits.
const std::string kErroAbrir = "Não consegui abrir essa imagem. Use uma foto JPG, PNG ou BMP.";
const std::string kErroGrande = "Essa foto é grande demais. Use uma foto menor.";

// The picture's bytes in a format.
std::string Codificar(const QImage& imagem, const char* formato) {
    // Encodes through QImageWriter into an in-memory QBuffer. A failed write is flagged as a test
    // failure, but whatever bytes were gathered are still returned.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter escritor(&buffer, formato);
    EXPECT_TRUE(escritor.write(imagem)) << formato;
    return bytes.toStdString();
}

QImage Decodificar(const std::string& bytes) {
    // QImage::fromData gives a null image, of size 0 x 0, when the bytes are not a readable
    // picture.
    return QImage::fromData(QByteArray::fromStdString(bytes));
}

// A picture of three vertical bands: the outer quarters red and blue, the middle half green.
QImage Faixas(int largura, int altura) {
    // Band widths use integer division. For 100 x 50, red covers x 0–24, green 25–74 and blue
    // 75–99, so the central 50 x 50 square is exactly the green band.
    QImage imagem(largura, altura, QImage::Format_RGB32);
    QPainter p(&imagem);
    p.fillRect(0, 0, largura, altura, Qt::green);
    p.fillRect(0, 0, largura / 4, altura, Qt::red);
    p.fillRect(largura - largura / 4, 0, largura / 4, altura, Qt::blue);
    return imagem;
}

// A real JPEG whose frame header claims another size (nothing else is read before the check).
std::string JpegQueDiz(int largura, int altura) {
    // In a JPEG baseline frame header (FF C0), two length bytes and one precision byte come first.
    // So offsets 5–6 hold the height and 7–8 the width, each big-endian. Only these four bytes are
    // rewritten; the real 16 x 16 image data stays.
    std::string jpeg = Codificar(Faixas(16, 16), "jpeg");
    const size_t sof = jpeg.find("\xFF\xC0");
    EXPECT_NE(sof, std::string::npos);
    jpeg[sof + 5] = static_cast<char>(altura >> 8);
    jpeg[sof + 6] = static_cast<char>(altura & 0xFF);
    jpeg[sof + 7] = static_cast<char>(largura >> 8);
    jpeg[sof + 8] = static_cast<char>(largura & 0xFF);
    return jpeg;
}

// Compares channel by channel within tolerancia, ignoring alpha; the default of 24 absorbs JPEG
// colour loss.
bool Perto(const QColor& a, const QColor& b, int tolerancia = 24) {
    return std::abs(a.red() - b.red()) <= tolerancia &&
           std::abs(a.green() - b.green()) <= tolerancia &&
           std::abs(a.blue() - b.blue()) <= tolerancia;
}

class FotoProduto : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        // The company id "emp 1" contains a space, which is why the request paths below carry
        // emp%201.
        AlterarSessao([](TSessao& s) {
            s.TokenAcesso = "tk";
            s.EmpresaId = "emp 1";
            s.PapelUsuario = "dono";
        });
    }
    void TearDown() override {
        // Qt scales big pictures on its shared thread pool: its idle threads end here, not
        // while the leak checker stops the process at exit.
        QThreadPool::globalInstance()->waitForDone();
        TTesteBackend::TearDown();
    }
    // Writes the bytes under PastaDados with GravarArquivoAtomico and returns the full path for
    // PrepararFotoProduto.
    std::string Gravar(const std::string& nome, const std::string& bytes) {
        const std::string caminho = PastaDados() + nome;
        EXPECT_TRUE(GravarArquivoAtomico(caminho, bytes));
        return caminho;
    }
    std::string dataUrl, erro;
    QImage miniatura;
};

// TamanhoFotoProduto scales so the longer side is at most 1000, keeping the ratio. 4000 x 3000
// scales by 0.25 to 1000 x 750. 1001 x 999 gives 999 × 1000 / 1001 ≈ 998.0, so 998. 5000 x 2 gives
// 0.4, held at 1 px, as is 50000000 x 1. Sizes already within 1000, even 1 x 1, are not enlarged.
TEST_F(FotoProduto, TheLongestSideComesDownTo1000) {
    struct TCaso {
        QSize Entrada, Saida;
    };
    const std::vector<TCaso> casos = {
        {{4000, 3000}, {1000, 750}},
        {{3000, 4000}, {750, 1000}},
        {{1000, 10}, {1000, 10}},
        {{5000, 2}, {1000, 1}},
        {{1000, 1000}, {1000, 1000}},
        {{1001, 999}, {1000, 998}},
        {{1, 1}, {1, 1}},
        {{50000000, 1}, {1000, 1}},
    };
    for (const TCaso& caso : casos)
        EXPECT_EQ(TamanhoFotoProduto(caso.Entrada.width(), caso.Entrada.height()), caso.Saida)
            << caso.Entrada.width() << "x" << caso.Entrada.height();
}

// JPEG, PNG and BMP sources all come out as a JPEG data URL at the capped size, plus a 58 x 58
// thumbnail.
TEST_F(FotoProduto, AChosenFileBecomesAJpegDataUrlAndAThumbnail) {
    struct TCaso {
        QSize Tamanho;
        const char* Formato;
        QSize Guardado;
    };
    const std::vector<TCaso> casos = {
        {{4000, 3000}, "jpeg", {1000, 750}},
        {{1000, 10}, "png", {1000, 10}},
        {{5000, 2}, "bmp", {1000, 1}},
    };
    for (const TCaso& caso : casos) {
        const std::string arquivo =
            Gravar("foto." + std::string(caso.Formato),
                   Codificar(Faixas(caso.Tamanho.width(), caso.Tamanho.height()), caso.Formato));
        ASSERT_TRUE(PrepararFotoProduto(arquivo, dataUrl, miniatura, erro)) << erro;
        EXPECT_EQ(erro, "");
        // rfind with position 0 tests that the URL starts with the prefix; its 23 characters are
        // then cut off to decode the Base64 payload.
        ASSERT_EQ(dataUrl.rfind("data:image/jpeg;base64,", 0), 0u);
        std::string jpeg;
        ASSERT_TRUE(DecodificarBase64(dataUrl.substr(23), jpeg));
        // FF D8 is the JPEG start-of-image marker, and the FF after it opens the next marker.
        EXPECT_EQ(jpeg.substr(0, 3), "\xFF\xD8\xFF");
        EXPECT_EQ(Decodificar(jpeg).size(), caso.Guardado) << caso.Formato;
        EXPECT_EQ(miniatura.size(), QSize(58, 58));
    }
}

// The red square spans x 75–124 and y 25–74, so (100, 50) stays red while corner (2, 2) turns
// white once transparency is flattened. The thumbnail takes the central 100 x 100 square, where
// the red fills the middle half: red centre, white corner.
TEST_F(FotoProduto, TransparencyBecomesWhiteAndTheThumbnailIsTheCentralSquare) {
    // A transparent PNG with a red square in its middle.
    QImage transparente(200, 100, QImage::Format_ARGB32);
    transparente.fill(Qt::transparent);
    QPainter(&transparente).fillRect(75, 25, 50, 50, Qt::red);
    ASSERT_TRUE(PrepararFotoProduto(Gravar("t.png", Codificar(transparente, "png")), dataUrl,
                                    miniatura, erro))
        << erro;
    std::string jpeg;
    ASSERT_TRUE(DecodificarBase64(dataUrl.substr(23), jpeg));
    const QImage guardada = Decodificar(jpeg);
    EXPECT_TRUE(Perto(guardada.pixelColor(2, 2), Qt::white))
        << guardada.pixelColor(2, 2).name().toStdString();
    EXPECT_TRUE(Perto(guardada.pixelColor(100, 50), Qt::red));
    EXPECT_TRUE(Perto(miniatura.pixelColor(1, 1), Qt::white))
        << miniatura.pixelColor(1, 1).name().toStdString();
    EXPECT_TRUE(Perto(miniatura.pixelColor(29, 29), Qt::red));

    // A 100 x 50 picture: its central 50 x 50 square is all green.
    DesenharMiniatura(Faixas(100, 50), miniatura);
    // The thumbnail is read straight from the QImage, with no JPEG step, so a tolerance of 4 is
    // enough at all four corners.
    ASSERT_EQ(miniatura.size(), QSize(58, 58));
    for (const QPoint ponto : {QPoint(0, 0), QPoint(57, 0), QPoint(0, 57), QPoint(57, 57)})
        EXPECT_TRUE(Perto(miniatura.pixelColor(ponto), Qt::green, 4))
            << ponto.x() << "," << ponto.y() << " "
            << miniatura.pixelColor(ponto).name().toStdString();
    // Tall pictures lose top and bottom the same way.
    DesenharMiniatura(Faixas(100, 50).transformed(QTransform().rotate(90)), miniatura);
    // Rotated 90°, the bands run across a 50 x 100 picture. The central square keeps rows 25–74,
    // the green band, so the thumbnail's top edge is green.
    EXPECT_TRUE(Perto(miniatura.pixelColor(29, 0), Qt::green, 4));
    // An empty source leaves a white square.
    DesenharMiniatura(QImage(), miniatura);
    // Even from a null QImage, DesenharMiniatura produces a 58 x 58 image filled white.
    EXPECT_EQ(miniatura.size(), QSize(58, 58));
    EXPECT_EQ(miniatura.pixelColor(29, 29), QColor(Qt::white));
}

// Each case presets dataUrl to "antigo" to prove a refusal clears it. Text, an empty file and a
// JPEG cut to 20 bytes get kErroAbrir. A valid JPEG whose header claims 10000 x 5001 gets
// kErroGrande.
TEST_F(FotoProduto, FilesThatAreNoPictureOrTooBigAreRefused) {
    struct TCaso {
        std::string Nome;
        std::string Bytes;
        std::string Erro;
    };
    const std::vector<TCaso> casos = {
        {"texto.jpg", "isto não é uma foto", kErroAbrir},
        {"vazio.png", "", kErroAbrir},
        {"meia.jpg", Codificar(Faixas(40, 40), "jpeg").substr(0, 20), kErroAbrir},
        {"enorme.jpg", JpegQueDiz(10000, 5001), kErroGrande},
    };
    for (const TCaso& caso : casos) {
        dataUrl = "antigo";
        EXPECT_FALSE(PrepararFotoProduto(Gravar(caso.Nome, caso.Bytes), dataUrl, miniatura, erro))
            << caso.Nome;
        EXPECT_EQ(erro, caso.Erro) << caso.Nome;
        EXPECT_EQ(dataUrl, "") << caso.Nome;
    }
    // A path that does not exist gets the same message as an unreadable picture.
    EXPECT_FALSE(PrepararFotoProduto(PastaDados() + "nao-existe.jpg", dataUrl, miniatura, erro));
    EXPECT_EQ(erro, kErroAbrir);

    // A file above 40 MB is refused before it is read (a sparse file: no disk is used).
    const std::string grande = PastaDados() + "grande.jpg";
    {
        std::ofstream f(grande, std::ios::binary);
        f << Codificar(Faixas(8, 8), "jpeg");
    }
    // 40 × 1024 × 1024 + 1 = 41943041 bytes, one byte past 40 MiB.
    std::filesystem::resize_file(grande, 40LL * 1024 * 1024 + 1);
    EXPECT_FALSE(PrepararFotoProduto(grande, dataUrl, miniatura, erro));
    EXPECT_EQ(erro, kErroGrande);
}

// The mime type and the base64 label match in any case, and "jpg" counts as jpeg. But "data:" must
// be lowercase and a comma must follow. A gif, a plain URL, bad or empty Base64, and a picture
// claiming 8000 x 8000 are refused. A JPEG labelled png is refused too.
TEST_F(FotoProduto, OnlyJpegAndPngDataUrlsAreDecoded) {
    const std::string jpeg = CodificarBase64(Codificar(Faixas(80, 40), "jpeg"));
    const std::string png = CodificarBase64(Codificar(Faixas(80, 40), "png"));
    const std::string gif = CodificarBase64("GIF89a");
    struct TCaso {
        std::string Icone;
        bool Decodifica;
    };
    const std::vector<TCaso> casos = {
        {"data:image/jpeg;base64," + jpeg, true},
        {"data:image/jpg;base64," + jpeg, true},
        {"data:image/png;base64," + png, true},
        {"data:IMAGE/PNG;BASE64," + png, true},
        {"DATA:image/jpeg;base64," + jpeg, false},
        {"data:image/jpeg;base64" + jpeg, false},  // no comma
        {"data:image/gif;base64," + gif, false},
        {"https://cdn.exemplo.com/foto.jpg", false},
        {"data:image/png;base64," + jpeg, false},  // the header decides the format
        {"data:image/jpeg;base64,!!!!", false},
        {"data:image/jpeg;base64,", false},
        {"data:image/jpeg;base64," + CodificarBase64(JpegQueDiz(8000, 8000)), false},
        {"", false},
    };
    for (const TCaso& caso : casos) {
        miniatura = QImage();
        EXPECT_EQ(DecodificarFotoProduto(caso.Icone, miniatura), caso.Decodifica)
            << caso.Icone.substr(0, 30);
        if (caso.Decodifica) {
            EXPECT_EQ(miniatura.size(), QSize(58, 58));
            // For Faixas(80, 40) the green band spans x 20–59, exactly the central 40 x 40 square,
            // so the thumbnail's centre is green.
            EXPECT_TRUE(Perto(miniatura.pixelColor(29, 29), Qt::green));
        }
    }
}

TEST_F(FotoProduto, TheColumnIsReadAndWritten) {
    // The product id "p/1" and the company "emp 1" appear percent-encoded in the filter as p%2F1
    // and emp%201.
    const std::string caminho = "/rest/v1/produtos?select=icone&id=eq.p%2F1&empresa_id=eq.emp%201";
    struct TCaso {
        TRespostaSimulada Resposta;
        bool Tem;
        std::string Icone;
    };
    const std::vector<TCaso> casos = {
        {Resposta(200, R"([{"icone":"data:image/jpeg;base64,AAAA"}])"), true,
         "data:image/jpeg;base64,AAAA"},
        {Resposta(200, R"([{"icone":""}])"), false, ""},
        {Resposta(200, R"([{"icone":null}])"), false, ""},
        {Resposta(200, "[]"), false, ""},
        {Resposta(200, "<html>"), false, ""},
        {Resposta(500, R"([{"icone":"x"}])"), false, ""},
    };
    std::string icone;
    // icone is reset to "antigo" each time. Only a non-empty string yields true. An empty or null
    // value, an empty array, a non-JSON body or a 500 each return false and leave icone empty.
    for (const TCaso& caso : casos) {
        Api->Responder("GET", caminho, caso.Resposta);
        icone = "antigo";
        EXPECT_EQ(BaixarIconeProduto("p/1", icone), caso.Tem) << caso.Resposta.Corpo;
        EXPECT_EQ(icone, caso.Icone);
    }
    // Requisicoes keeps every GET made in the loop; the first is checked for the exact path.
    EXPECT_EQ(Api->Requisicoes().at(0).Caminho, caminho);
    Api->EsquecerRequisicoes();
    // An empty id returns false without sending a request.
    EXPECT_FALSE(BaixarIconeProduto("", icone));
    EXPECT_EQ(Api->ContarRequisicoes(), 0u);

    const std::string patch = "/rest/v1/produtos?id=eq.p%2F1&empresa_id=eq.emp%201&select=id";
    Api->Responder("PATCH", patch, 204, "");
    std::string mensagem;
    // Saving an empty icon sends null. A data URL is sent as it is, with "/" left unescaped in the
    // JSON. The PATCH asks for the row back via Prefer: return=representation and select=id.
    EXPECT_TRUE(SalvarIconeProduto("p/1", "", mensagem)) << mensagem;
    EXPECT_TRUE(SalvarIconeProduto("p/1", "data:image/jpeg;base64,AB/+", mensagem)) << mensagem;
    const auto reqs = Api->Requisicoes();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].Corpo, R"({"icone":null})");
    EXPECT_EQ(reqs[1].Corpo, R"({"icone":"data:image/jpeg;base64,AB/+"})");
    EXPECT_EQ(reqs[1].Cabecalho("Prefer"), "return=representation");
}

using FotoDemo = TTesteModoDemo;

// In demo mode BaixarIconeProduto returns false, and SalvarIconeProduto returns true both for a
// photo and for an empty icon.
TEST_F(FotoDemo, NothingIsAskedNorSent) {
    std::string icone, mensagem;
    EXPECT_FALSE(BaixarIconeProduto("p1", icone));
    EXPECT_TRUE(SalvarIconeProduto("p1", "data:image/jpeg;base64,AAAA", mensagem));
    EXPECT_TRUE(SalvarIconeProduto("p1", "", mensagem));
}

// ---------------------------------------------------------------------------------------------
// The box

class CaixaFoto : public TTesteComAplicacao {
protected:
    // Places the box at (20, 20) in a 200 x 120 window with an empty style sheet. Its two
    // callbacks only count calls. The window must be exposed before the clicks and grabs.
    void SetUp() override {
        TTesteComAplicacao::SetUp();
        Janela = std::make_unique<QWidget>();
        Janela->resize(200, 120);
        Janela->setStyleSheet({});
        Caixa = new TFotoProd(Janela.get());
        Caixa->move(20, 20);
        Caixa->AoEscolher = [this](TFotoProd*) { ++Escolheu; };
        Caixa->AoTirar = [this](TFotoProd*) { ++Tirou; };
        Janela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Janela.get()));
    }
    void TearDown() override {
        Janela.reset();
        TTesteComAplicacao::TearDown();
    }
    // grab renders the box alone, so coordinates are in the box's 58 x 58 space, not the window's.
    QColor Pixel(int x, int y) { return Caixa->grab().toImage().pixelColor(x, y); }
    std::unique_ptr<QWidget> Janela;
    TFotoProd* Caixa = nullptr;
    int Escolheu = 0;
    int Tirou = 0;
};

TEST_F(CaixaFoto, ClicksChooseOrRemove) {
    EXPECT_EQ(Caixa->size(), QSize(58, 58));
    EXPECT_EQ(Caixa->cursor().shape(), Qt::PointingHandCursor);
    struct TCaso {
        bool ComFoto;
        QPoint Ponto;
        int Escolheu, Tirou;
    };
    // With a photo, clicks at (50, 5) and (36, 22) remove it, while (35, 22), (50, 23) and (10, 5)
    // choose. So here the remove area reaches left to x 36 and down to y 22. Without a photo every
    // point chooses. MarcarFotoSemImagem counts as holding a photo.
    const std::vector<TCaso> casos = {
        {true, {50, 5}, 0, 1},  {false, {50, 5}, 1, 0}, {true, {10, 5}, 1, 0},
        {false, {10, 5}, 1, 0}, {true, {36, 22}, 0, 1}, {true, {35, 22}, 1, 0},
        {true, {50, 23}, 1, 0},
    };
    for (const TCaso& caso : casos) {
        Escolheu = Tirou = 0;
        if (caso.ComFoto)
            Caixa->MarcarFotoSemImagem();
        else
            Caixa->Limpar();
        QTest::mouseClick(Caixa, Qt::LeftButton, {}, caso.Ponto);
        EXPECT_EQ(Escolheu, caso.Escolheu) << caso.Ponto.x() << "," << caso.Ponto.y();
        EXPECT_EQ(Tirou, caso.Tirou) << caso.Ponto.x() << "," << caso.Ponto.y();
    }
    Escolheu = Tirou = 0;
    // A right click neither chooses nor removes.
    QTest::mouseClick(Caixa, Qt::RightButton, {}, QPoint(10, 5));
    EXPECT_EQ(Escolheu + Tirou, 0);
}

TEST_F(CaixaFoto, ThePlaceholderThePhotoAndTheBadge) {
    // The placeholder draws the camera in azul on fundo. The badge, cinza with a white cross,
    // appears only while the box holds a photo.
    const QColor azul = CorRGB(0x2E9CDB);
    const QColor fundo = CorRGB(0xE6F1FA);
    const QColor cinza = CorRGB(0x444444);
    // No photo: the tile with the camera, no badge.
    EXPECT_FALSE(Caixa->TemFoto());
    EXPECT_EQ(Pixel(8, 45), fundo);
    EXPECT_EQ(Pixel(20, 30), azul);               // camera body
    EXPECT_EQ(Pixel(29, 26), azul);               // pupil
    EXPECT_EQ(Pixel(25, 26), QColor(Qt::white));  // lens
    EXPECT_EQ(Pixel(29, 15), azul);               // viewfinder
    EXPECT_EQ(Pixel(40, 10), fundo);              // where the badge would be

    // A photo: the thumbnail, with the badge.
    QImage foto(58, 58, QImage::Format_RGB32);
    foto.fill(QColor(200, 40, 40));
    // MostrarFoto draws the 58 x 58 picture; the badge's grey at (42, 10) and its white cross
    // centre at (46, 10) sit over it.
    Caixa->MostrarFoto(foto);
    EXPECT_TRUE(Caixa->TemFoto());
    EXPECT_FALSE(Caixa->SemImagem());
    EXPECT_EQ(Pixel(20, 40), QColor(200, 40, 40));
    EXPECT_EQ(Pixel(42, 10), cinza);
    EXPECT_EQ(Pixel(46, 10), QColor(Qt::white));  // the cross's middle

    // A photo without a picture: the placeholder again, and the badge stays.
    Caixa->MarcarFotoSemImagem();
    EXPECT_TRUE(Caixa->SemImagem());
    EXPECT_EQ(Pixel(20, 30), azul);
    EXPECT_EQ(Pixel(42, 10), cinza);

    // Limpar drops the photo, leaving a 1 x 1 thumbnail and the background where the badge was.
    Caixa->Limpar();
    EXPECT_FALSE(Caixa->TemFoto());
    EXPECT_EQ(Caixa->Miniatura().size(), QSize(1, 1));
    EXPECT_EQ(Pixel(40, 10), fundo);
}

}  // namespace teste_ufotoprod
