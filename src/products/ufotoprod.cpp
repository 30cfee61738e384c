/*
 * Turns a picture file chosen by the user into the JPEG data URL stored for a product and a 58 x
 * 58 thumbnail, turns a stored data URL back into a thumbnail, reads and writes the product's
 * icone column, and draws the photo box. PrepararFotoProduto does the work in order: a byte-size
 * check, a header pixel check, the decode, a decoded pixel check, flattening onto white, scaling
 * through TamanhoFotoProduto, JPEG encoding, the Base64 data URL, and DesenharMiniatura last.
 * TFotoProd keeps its thumbnail and the two flags FTemFoto and FSemImagem. MostrarFoto,
 * MarcarFotoSemImagem and Limpar set them, paintEvent draws from them, and clicks and keys hand
 * over to the AoEscolher and AoTirar callbacks.
 */
#include "products/ufotoprod.h"

#include "core/uapi.h"
#include "core/ubase64.h"
#include "products/uprodextra.h"
#include "products/uprodutos_demo.h"
#include "widgets/udesenho.h"
#include "widgets/umarcafoco.h"
#include "widgets/umarcar.h"
#include "widgets/upainel.h"
#include "widgets/upaleta.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace ov {

namespace ufotoprod {

// The Portuguese texts returned in erro. kErroGrande serves both the byte limit and the pixel
// limit.
constexpr const char* kErroAbrir = "Não consegui abrir essa imagem. Use uma foto JPG, PNG ou BMP.";
constexpr const char* kErroGrande = "Essa foto é grande demais. Use uma foto menor.";
// The longest side a stored photo keeps; TamanhoFotoProduto scales down to it.
constexpr int kLadoMaximo = 1000;
// The quality given to QImageWriter::setQuality, on its 0 to 100 scale.
constexpr int kQualidadeJpeg = 88;

// Multiplies in 64 bits, so a header claiming 50000 x 50000 (2.5 billion pixels) cannot overflow
// int. An invalid size, which the reader gives when the header does not tell, passes, so the
// actual decode decides.
bool PixelsDemais(const QSize& tamanho) {
    return tamanho.isValid() &&
           static_cast<int64_t>(tamanho.width()) * tamanho.height() > kMaximoPixelsFoto;
}

// The picture over white: transparent parts become white.
QImage SobreBranco(const QImage& imagem) {
    // JPEG has no alpha. A picture without alpha is only converted; one with alpha is painted over
    // a white-filled canvas, so its transparent parts come out white.
    if (!imagem.hasAlphaChannel()) return imagem.convertToFormat(QImage::Format_RGB32);
    QImage branca(imagem.size(), QImage::Format_RGB32);
    branca.fill(Qt::white);
    QPainter p(&branca);
    p.drawImage(0, 0, imagem);
    return branca;
}

// Reads a picture after checking its size from the header; a null image when it cannot be
// read or is too big.
QImage LerComLimite(QImageReader& leitor) {
    // The header size is checked first, so an oversized picture is refused before any decoding.
    // The decoded size is checked again in case the header gave no size.
    if (PixelsDemais(leitor.size())) return QImage();
    QImage imagem = leitor.read();
    if (PixelsDemais(imagem.size())) return QImage();
    return imagem;
}

// The corner of a rounded shape given as the size of its corner ellipse: the radius is half.
constexpr qreal RaioDoCanto(int canto) {
    // Corners are written as ellipse sizes, so RaioDoCanto(16) gives QPainter an 8.0-pixel radius
    // and RaioDoCanto(6) gives 3.0.
    return canto / 2.0;
}

}  // namespace ufotoprod

// Example: 4000 x 3000 gives m = 4000 and sides 4000*1000/4000 = 1000 and 3000*1000/4000 = 750. A
// 5000 x 3 strip gives 1000 and 3*1000/5000 = 0, which is raised to 1. The products are done in
// int64_t so large sides cannot overflow.
QSize TamanhoFotoProduto(int largura, int altura) {
    const int64_t m = std::max(largura, altura);
    if (m <= ufotoprod::kLadoMaximo) return QSize(largura, altura);
    const auto lado = [m](int64_t v) {
        return static_cast<int>(std::max<int64_t>(1, v * ufotoprod::kLadoMaximo / m));
    };
    return QSize(lado(largura), lado(altura));
}

bool PrepararFotoProduto(const std::string& arquivo, std::string& dataUrl, QImage& miniatura,
                         std::string& erro) {
    using namespace ufotoprod;
    // Both outputs are emptied first, so every failure returns with dataUrl empty. miniatura is
    // only touched on success.
    dataUrl.clear();
    erro.clear();
    const QString caminho = QString::fromStdString(arquivo);
    const QFileInfo info(caminho);
    // The byte limit is applied only to a regular file, before any of it is decoded.
    if (info.isFile() && info.size() > kMaximoBytesFoto) {
        erro = kErroGrande;
        return false;
    }
    QImageReader leitor(caminho);
    // The format is taken from the bytes and not the extension, so a JPEG named .png still reads.
    leitor.setDecideFormatFromContent(true);
    if (PixelsDemais(leitor.size())) {
        erro = kErroGrande;
        return false;
    }
    const QImage lida = leitor.read();
    if (lida.isNull()) {
        erro = kErroAbrir;
        return false;
    }
    if (PixelsDemais(lida.size())) {
        erro = kErroGrande;
        return false;
    }
    if (lida.width() < 1 || lida.height() < 1) {
        erro = "Essa imagem está vazia.";
        return false;
    }

    // The picture is flattened before scaling, so the smooth scaling never mixes transparent
    // pixels into the edges.
    QImage foto = SobreBranco(lida);
    const QSize tamanho = TamanhoFotoProduto(foto.width(), foto.height());
    // The picture is scaled only when TamanhoFotoProduto changed the size; an 800 x 600 picture is
    // encoded as it is.
    if (tamanho != foto.size())
        foto = foto.scaled(tamanho, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter escritor(&buffer, "jpeg");
        escritor.setQuality(kQualidadeJpeg);
        // A failed write empties jpeg, so the size check below rejects it.
        if (!escritor.write(foto)) jpeg.clear();
    }
    // Anything under 100 bytes counts as no usable JPEG, whether the write failed or produced next
    // to nothing.
    if (jpeg.size() < 100) {
        erro = "Não consegui preparar essa foto.";
        return false;
    }
    dataUrl = kPrefixoFotoJpeg +
              CodificarBase64(std::string_view(jpeg.constData(), static_cast<size_t>(jpeg.size())));
    // The thumbnail comes from the same scaled, white-backed picture that was encoded.
    DesenharMiniatura(foto, miniatura);
    return true;
}

bool DecodificarFotoProduto(const std::string& icone, QImage& miniatura) {
    using namespace ufotoprod;
    // The header is the text before the first comma, e.g. "data:image/png;base64". It must begin
    // with "data:".
    const size_t virgula = icone.find(',');
    if (virgula == std::string::npos || icone.rfind("data:", 0) != 0) return false;
    std::string cabecalho = icone.substr(0, virgula);
    // Lowercased, so "PNG", "JPEG" or "JPG" in the header also match.
    std::transform(cabecalho.begin(), cabecalho.end(), cabecalho.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A header that mentions png is read as PNG. Any other header must mention jpeg or jpg.
    const bool png = cabecalho.find("png") != std::string::npos;
    if (!png && cabecalho.find("jpeg") == std::string::npos &&
        cabecalho.find("jpg") == std::string::npos)
        return false;
    std::string dados;
    if (!DecodificarBase64(std::string_view(icone).substr(virgula + 1), dados)) return false;

    QByteArray bytes = QByteArray::fromStdString(dados);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Content sniffing is off, so the reader uses only the format the header named.
    QImageReader leitor(&buffer, png ? "png" : "jpeg");
    leitor.setDecideFormatFromContent(false);
    // LerComLimite applies the same pixel limit as a newly chosen file.
    const QImage imagem = LerComLimite(leitor);
    if (imagem.isNull() || imagem.width() < 1 || imagem.height() < 1) return false;
    // A PNG may carry alpha, so it is flattened on white. A JPEG is only converted to RGB32.
    DesenharMiniatura(png ? SobreBranco(imagem) : imagem.convertToFormat(QImage::Format_RGB32),
                      miniatura);
    return true;
}

void DesenharMiniatura(const QImage& fonte, QImage& alvo) {
    // alvo is always replaced by a white 58 x 58 image, so an empty source still leaves a valid
    // blank thumbnail.
    alvo = QImage(kLadoMiniaturaFoto, kLadoMiniaturaFoto, QImage::Format_RGB32);
    alvo.fill(Qt::white);
    if (fonte.width() < 1 || fonte.height() < 1) return;
    // The central square, so nothing is distorted: wide pictures lose their sides, tall ones
    // their top and bottom.
    const int lado = std::min(fonte.width(), fonte.height());
    // Example: 200 x 100 gives lado 100 and copies the 100 x 100 square starting at x 50, y 0,
    // which is then scaled to 58 x 58.
    const QImage quadrado =
        fonte.copy((fonte.width() - lado) / 2, (fonte.height() - lado) / 2, lado, lado)
            .scaled(kLadoMiniaturaFoto, kLadoMiniaturaFoto, Qt::IgnoreAspectRatio,
                    Qt::SmoothTransformation);
    QPainter p(&alvo);
    p.drawImage(0, 0, quadrado);
}

bool BaixarIconeProduto(const std::string& id, std::string& icone) {
    icone.clear();
    // No request is made when photos are kept off the server or the id is empty; icone stays
    // empty.
    if (FotosSemServidor() || id.empty()) return false;
    // Asks only for the icone column of the row with this id in the current company, with both
    // values URL-encoded.
    const TRespostaHttp resposta =
        ChamarApiComRenovacao("GET", "/rest/v1/produtos?select=icone&id=eq." + CodificarUrl(id) +
                                         "&empresa_id=eq." + CodificarUrl(EmpresaId()));
    if (!ConferirResposta(resposta)) return false;
    TDocumentoJson documento;
    TListaElementosJson linhas;
    // The get calls return an error code, so a true value means the root is not an array. An empty
    // array means no such product.
    if (!documento.Analisar(resposta.Corpo) || documento.Raiz().get_array().get(linhas) ||
        linhas.size() == 0)
        return false;
    TElementoJson linha, valor;
    // Only the first row is read. A null icone is not a string, so a product without a photo
    // returns false.
    if (linhas.at(0).get(linha) || !linha.is_object() ||
        linha["icone"].get(valor) != simdjson::SUCCESS || !valor.is_string())
        return false;
    icone = TextoJson(valor);
    // A stored empty string also counts as no photo.
    return !icone.empty();
}

bool SalvarIconeProduto(const std::string& id, const std::string& dataUrl, std::string& mensagem) {
    // An empty data URL sends JSON null, which clears the column. Otherwise the text is escaped by
    // FormatarTextoJson.
    const std::string corpo =
        dataUrl.empty() ? R"({"icone":null})" : "{\"icone\":" + FormatarTextoJson(dataUrl) + "}";
    return AtualizarCamposProduto(id, corpo, mensagem);
}

// ---------------------------------------------------------------------------------------------
// The photo box

TFotoProd::TFotoProd(QWidget* pai) : QWidget(pai) {
    // A fixed 58 x 58 box; paintEvent's shapes and the badge hit area are sized for it.
    resize(kLadoMiniaturaFoto, kLadoMiniaturaFoto);
    setCursor(Qt::PointingHandCursor);
    // A keyboard user chooses the photo too: Tab stops here, Space or Enter chooses, Delete
    // takes the photo off as the badge does.
    DeclararParadaTab(this);
    // The 1 x 1 white image marks "no thumbnail": paintEvent shows the placeholder for any
    // thumbnail narrower than 2 pixels.
    FMiniatura = QImage(1, 1, QImage::Format_RGB32);
    FMiniatura.fill(Qt::white);
}

void TFotoProd::keyPressEvent(QKeyEvent* evento) {
    // Acts only while the box has the focus and a callback is set. Otherwise the key goes on to
    // QWidget.
    if (hasFocus() && TeclaDeClique(evento) && AoEscolher) {
        evento->accept();
        AoEscolher(this);
        return;
    }
    // Delete works only with no modifiers and only while a photo exists, the same condition as the
    // badge.
    if (hasFocus() && FTemFoto && evento->key() == Qt::Key_Delete &&
        evento->modifiers() == Qt::NoModifier && AoTirar) {
        evento->accept();
        AoTirar(this);
        return;
    }
    QWidget::keyPressEvent(evento);
}

void TFotoProd::MostrarFoto(const QImage& imagem) {
    // A deep copy, so later changes to the caller's image do not change the box.
    FMiniatura = imagem.copy();
    FTemFoto = true;
    FSemImagem = false;
    update();
}

// The old thumbnail is kept, but FSemImagem makes paintEvent draw the placeholder captioned "Foto
// ok".
void TFotoProd::MarcarFotoSemImagem() {
    FTemFoto = true;
    FSemImagem = true;
    update();
}

void TFotoProd::Limpar() {
    FTemFoto = false;
    FSemImagem = false;
    FMiniatura = QImage(1, 1, QImage::Format_RGB32);
    FMiniatura.fill(Qt::white);
    update();
}

void TFotoProd::paintEvent(QPaintEvent*) {
    using ufotoprod::RaioDoCanto;
    const int w = width();
    const int h = height();
    const QColor azul = CorRGB(paleta::Azul);
    const QColor azulClaro = CorRGB(0xABD7F1);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Filled with the parent's background, so the area outside the rounded corners blends in.
    p.fillRect(rect(), CorFundoDoPai(*this, Qt::white));

    // Three cases draw the placeholder: no photo, a photo that could not be decoded, and the 1 x 1
    // reset image.
    if (!FTemFoto || FSemImagem || FMiniatura.width() < 2) {
        // The placeholder: a dashed tile with a camera and its caption.
        QPen tracejado(FSobre ? azul : azulClaro, 1, Qt::DashLine);
        p.setPen(tracejado);
        p.setBrush(CorRGB(paleta::AzulPalido));
        p.drawRoundedRect(RetanguloGdi({0, 0, w, h}, 1), RaioDoCanto(16), RaioDoCanto(16));
        const int cx = w / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(azul);
        // The camera shapes are fixed offsets from the horizontal centre cx and from the top,
        // sized for the 58-pixel box.
        p.drawRoundedRect(RetanguloGdi({cx - 13, 17, cx + 13, 33}), RaioDoCanto(6), RaioDoCanto(6));
        p.drawRect(RetanguloGdi({cx - 6, 13, cx + 5, 18}));
        p.setBrush(Qt::white);
        p.drawEllipse(RetanguloGdi({cx - 6, 20, cx + 6, 31}));
        p.setBrush(azul);
        p.drawEllipse(RetanguloGdi({cx - 3, 23, cx + 3, 29}));
        UsarFonte(p, 11, 0, azul);
        // Reaching here with FTemFoto set means a photo exists but cannot be shown, hence "Foto
        // ok".
        const QString legenda = FTemFoto ? QStringLiteral("Foto ok") : QStringLiteral("Foto");
        const int largura = LarguraTexto(p, legenda);
        // The caption is centred horizontally, 18 pixels above the bottom edge.
        p.drawText(QRect((w - largura) / 2, h - 18, largura, AlturaTexto(p, legenda)),
                   Qt::AlignLeft | Qt::AlignTop, legenda);
    } else {
        QPainterPath recorte;
        // The clip is one pixel larger than the box on each side, so the thumbnail reaches the
        // right and bottom edges.
        recorte.addRoundedRect(QRectF(0, 0, w + 1, h + 1), RaioDoCanto(16), RaioDoCanto(16));
        p.save();
        p.setClipPath(recorte);
        p.drawImage(0, 0, FMiniatura);
        p.restore();
        p.setPen(QPen(azulClaro, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(RetanguloGdi({0, 0, w, h}, 1), RaioDoCanto(16), RaioDoCanto(16));
    }

    // The badge is drawn whenever a photo exists, over the thumbnail or over the placeholder
    // alike.
    if (FTemFoto) {
        // The remove badge.
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(CorRGB(0x444444));
        // The drawn badge spans about x from w-20 to w-3; mousePressEvent accepts the wider 22 x
        // 22 corner.
        p.drawEllipse(RetanguloGdi({w - 20, 2, w - 3, 19}, 2));
        p.drawLine(QPointF(w - 15, 7), QPointF(w - 8, 14));
        p.drawLine(QPointF(w - 8, 7), QPointF(w - 15, 14));
    }
}

void TFotoProd::mousePressEvent(QMouseEvent* evento) {
    // Only the left button acts.
    if (evento->button() != Qt::LeftButton) return;
    const QPoint ponto = evento->position().toPoint();
    // With w = 58 the badge area is x >= 36 and y <= 22. Without a photo there is no badge, so a
    // click anywhere chooses.
    if (FTemFoto && ponto.x() >= width() - 22 && ponto.y() <= 22) {
        if (AoTirar) AoTirar(this);
    } else if (AoEscolher) {
        AoEscolher(this);
    }
}

void TFotoProd::enterEvent(QEnterEvent*) {
    // FSobre only changes the placeholder border's colour.
    FSobre = true;
    update();
}

void TFotoProd::leaveEvent(QEvent*) {
    FSobre = false;
    update();
}

}  // namespace ov
