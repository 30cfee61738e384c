// The kit's labels and its dialog show a text that looks like markup (a name from the server
// such as "<img src=...>" or a fake "PAGO" table) as the characters it is: the label is drawn
// as wide as those characters, never as a picture or a table.
#include "ambiente.h"
#include "widgets/ucontroles.h"
#include "widgets/udialogo.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTextDocument>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace teste_textos_marcacao {

using namespace ov;

const QString kHostis[] = {
    QStringLiteral("<img src=/etc/hostname>"),
    QStringLiteral("<table><tr><td bgcolor=green><b>PAGO</b></td></tr></table>"),
    QStringLiteral("Ana <b>Souza</b>"),
};

// True when Qt paints the label's characters as they are.
bool MostraOsCaracteres(const QLabel* r) {
    return r->textFormat() == Qt::PlainText ||
           (r->textFormat() == Qt::AutoText && !Qt::mightBeRichText(r->text()));
}

class TextosMarcacao : public ov::teste::TTesteComAplicacao {};

TEST_F(TextosMarcacao, KitLabelsShowTheCharacters) {
    QWidget pai;
    pai.resize(800, 200);
    const struct {
        const char* Nome;
        std::function<QLabel*()> Criar;
    } fabricas[] = {
        {"CriarTextoLivre", [&] { return CriarTextoLivre(&pai, 14, false, QColor(), false); }},
        {"CriarTextoLivre com lugar",
         [&] { return CriarTextoLivre(&pai, QRect(0, 0, 700, 22), 14, true, QColor(), false); }},
        {"CriarRotulo", [&] { return CriarRotulo(&pai, 0, 0, 700, QString()); }},
    };
    for (const auto& f : fabricas) {
        for (const QString& texto : kHostis) {
            QLabel* r = f.Criar();
            r->setText(texto);
            EXPECT_TRUE(MostraOsCaracteres(r)) << f.Nome << " " << texto.toStdString();
            // Drawn as wide as its characters: the tags take room on screen.
            const int largura = QFontMetrics(r->font()).horizontalAdvance(texto);
            EXPECT_GE(r->sizeHint().width(), largura) << f.Nome << " " << texto.toStdString();
            delete r;
        }
    }
}

TEST_F(TextosMarcacao, DialogTitleMessageAndFieldLabels) {
    for (const QString& texto : kHostis) {
        TFormDialogo d(texto, {}, {}, {texto}, QStringLiteral("Cancelar"), QStringLiteral("Ok"),
                       texto);
        ASSERT_NE(d.Mensagem, nullptr);
        ASSERT_EQ(d.Rotulos.size(), 1u);
        for (const QLabel* r : {d.Titulo, d.Mensagem, d.Rotulos[0]}) {
            EXPECT_EQ(r->text(), texto);
            EXPECT_TRUE(MostraOsCaracteres(r)) << texto.toStdString();
        }
    }
}

}  // namespace teste_textos_marcacao
