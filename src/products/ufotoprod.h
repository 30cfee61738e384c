#pragma once

// The product's catalogue photo. The backend keeps it in the product's "icone" column as a
// data URL holding a JPEG; here a picture chosen by the user becomes that data URL (white
// background, at most 1000 pixels on its longest side, JPEG quality 88), a stored data URL
// becomes a picture again, the column is read and written, and TFotoProd is the 58 x 58 photo
// box of the product form. The form decides when to load, choose, send and remove the photo.

#include <QImage>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

namespace ov {

// Limits of what is decoded at all: a file above 40 MB, or a picture above 50 million pixels
// (read from its header before decoding), is refused.
inline constexpr int64_t kMaximoBytesFoto = 40LL * 1024 * 1024;
inline constexpr int64_t kMaximoPixelsFoto = 50000000;
inline constexpr int kLadoMiniaturaFoto = 58;
inline constexpr const char* kPrefixoFotoJpeg = "data:image/jpeg;base64,";

// The size a picture is stored at: the longest side brought down to 1000 pixels (each side
// truncated, at least 1); 1000 or less is kept.
QSize TamanhoFotoProduto(int largura, int altura);

// Turns the picture file into the data URL and fills the thumbnail. False with the Portuguese
// reason when the file is no picture this computer reads, is empty, is too big, or could not be
// encoded.
bool PrepararFotoProduto(const std::string& arquivo, std::string& dataUrl, QImage& miniatura,
                         std::string& erro);
// The thumbnail of a stored photo: a JPEG or PNG data URL (prefix "data:" in that case). False
// for anything else (a web address, a GIF, broken Base64 or image data, a picture above the
// pixel limit).
bool DecodificarFotoProduto(const std::string& icone, QImage& miniatura);
// alvo becomes the 58 x 58 thumbnail: the central square of the source scaled smoothly onto
// white (white only, when the source is empty).
void DesenharMiniatura(const QImage& fonte, QImage& alvo);

// The product's stored photo; true when it has a non-empty one. Demo mode: false, no request.
bool BaixarIconeProduto(const std::string& id, std::string& icone);
// Writes the photo (empty data URL: removes it) through AtualizarCamposProduto, with its
// messages and its demo behaviour.
bool SalvarIconeProduto(const std::string& id, const std::string& dataUrl, std::string& mensagem);

// The photo box: the thumbnail, or a camera placeholder ("Foto", or "Foto ok" when a photo
// exists that could not be shown), and a round remove badge at the top right while a photo
// exists. A left click on the badge calls AoTirar, anywhere else AoEscolher.
class TFotoProd : public QWidget {
    Q_OBJECT
public:
    explicit TFotoProd(QWidget* pai = nullptr);

    // Shows the picture (copied) as the photo.
    void MostrarFoto(const QImage& imagem);
    // A photo exists but no picture could be made from it.
    void MarcarFotoSemImagem();
    // No photo.
    void Limpar();

    bool TemFoto() const { return FTemFoto; }
    bool SemImagem() const { return FSemImagem; }
    const QImage& Miniatura() const { return FMiniatura; }

    std::function<void(TFotoProd*)> AoEscolher;
    std::function<void(TFotoProd*)> AoTirar;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    QImage FMiniatura;
    bool FTemFoto = false;
    bool FSemImagem = false;
    bool FSobre = false;
};

}  // namespace ov
