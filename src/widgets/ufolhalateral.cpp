/*
 * A side sheet that hands opening, closing, docking and width to a TPainelLateral drawer it
 * creates, and passes the drawer's change callback on to AoMudar.
 */
#include "widgets/ufolhalateral.h"

#include "widgets/upainellateral.h"

#include <QLabel>

namespace ov {

TFolhaGaveta::TFolhaGaveta(QWidget* dono, int largura, const QString& titulo)
    : FGaveta(new TPainelLateral(dono, largura)), FTitulo(titulo) {
    FGaveta->Titulo->setText(titulo);
    FGaveta->AoMudar = [this](TPainelLateral*) {
        if (AoMudar) AoMudar();
    };
}

TFolhaGaveta::~TFolhaGaveta() {
    // The QPointer is null once the drawer was destroyed with its window; otherwise the callback
    // is cleared so the drawer stops calling into this destroyed sheet.
    if (FGaveta) FGaveta->AoMudar = nullptr;
}

void TFolhaGaveta::Abrir() {
    // Passes FTitulo, so a title set through DefinirTituloFolha shows from the next opening.
    FGaveta->Abrir(FTitulo);
}

bool TFolhaGaveta::Fechar() {
    return FGaveta->Fechar();
}

bool TFolhaGaveta::EstaAberto() const {
    return FGaveta->EstaAberto();
}

void TFolhaGaveta::Reposicionar() {
    if (FGaveta->EstaAberto()) FGaveta->Posicionar();
}

TPainelLateral* TFolhaGaveta::Gaveta() const {
    return FGaveta;
}

int TFolhaGaveta::Largura() const {
    return FGaveta->LarguraAtual();
}

}  // namespace ov
