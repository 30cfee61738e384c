/*
 * Adds an iFood section to the settings page and shows the shop's link to iFood as a background
 * colour, a state text, an optional store-code field with its button, and a result card. What is
 * shown comes from three flags: IfoodPodeEditar, IfoodConectado and IfoodAutorizado.
 * GeometriaBotaoIfood and TopoCartaoIfood turn those flags into positions, and the section's
 * height follows from them, so the button, the card and AlturaSecao stay consistent. ConectarIfood
 * either sends the typed code through ConectarLojaIfood or, once the shop is linked, reads the
 * summary again to check authorisation. After the flags change, MostrarEstadoIfood must run again
 * so the texts, the layout and the reported height match the new state.
 */
#include "food/uconfigifood.h"

#include "core/uajustesdemo.h"
#include "core/utexto.h"
#include "food/uifood.h"
#include "widgets/ucartaoaviso.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/uraio.h"

#include <QLabel>
#include <QLineEdit>

#include <optional>

namespace ov {

void RegistrarSecaoIfood() {
    // Each call of the factory builds a new section under pai with the title the page passes in.
    RegistrarSecaoConfig(
        {30, QStringLiteral("iFood"), [](QWidget* pai, const QString& titulo) -> TSecaoConfig* {
             return new TSecaoIfood(pai, titulo);
         }});
}

int TSecaoIfood::AlturaSecao() const {
    // The section ends 20 px below the result card. With the card at 96 and 110 px tall, the
    // height is 96 + 110 + 20 = 226.
    return FCartaoIfood->y() + FCartaoIfood->height() + 20;
}

TBotaoIfoodGeo GeometriaBotaoIfood(bool conectado, int autorizado) {
    // When the shop is linked but not authorised, the field row is hidden. The wider recheck
    // button then takes the field's top (120). In every other state the 150 px button sits at 170,
    // under the field.
    if (conectado && autorizado == 0) return {220, 120};
    return {150, 170};
}

int TopoCartaoIfood(bool podeEditar, bool conectado, int autorizado) {
    // comBotao must use the same condition as the button's visibility in MostrarEstadoIfood, or
    // the card would leave room for a button that is hidden.
    const bool comBotao = (podeEditar && !conectado) || (conectado && autorizado == 0);
    if (!comBotao) return 96;
    // The card goes 40 px (the button's height) plus a 16 px gap below the button. For an editor
    // who is not linked that is 170 + 56 = 226. For a shop linked but not authorised it is 120 +
    // 56 = 176.
    return GeometriaBotaoIfood(conectado, autorizado).Topo + 40 + 16;
}

TSecaoIfood::TSecaoIfood(QWidget* pai, const QString& titulo)
    : TSecaoConfig(pai, titulo, QColor(0xFF, 0xF1, 0xF1)) {
    // The state text starts empty. MostrarEstadoIfood fills it once the flags are known.
    FEstadoIfood = NovaDescricao(QString(), 44, 40);
    FRotIfood = CriarRotulo(
        this, 20, 96, 320,
        QStringLiteral(
            "Código da loja no iFood (ID da loja · Portal do Parceiro › Perfil da loja)"));
    FCampoIfood = CriarCampo(this, 20, 120, 320, false);
    FCampoIfood->setPlaceholderText(QStringLiteral("ex: 12345678-aaaa-bbbb-cccc-1234567890ab"));
    // Pressing Enter in the field runs the same action as clicking the button.
    connect(FCampoIfood, &QLineEdit::returnPressed, this, [this] { ConectarIfood(); });
    FBotaoIfood =
        NovoBotao(105, 170, 150, 40, QStringLiteral("Conectar"), [this] { ConectarIfood(); });
    // The card starts where it belongs for an editor who is not linked (226). The -1 is ignored
    // because the shop is not connected. Ativar moves the card again from the real flags.
    FCartaoIfood = NovoCartao(TopoCartaoIfood(true, false, -1), 110);
}

void TSecaoIfood::Ativar() {
    // The demo scenes of the settings show the sections of a user who may edit.
    if (AjustesDemo().ConfigIfood || AjustesDemo().ConfigCartoes) IfoodPodeEditar = true;
    // In the showcase the card says what every other page says of the sample shop: linked to
    // iFood when it has iFood orders (nothing here otherwise: the summary of a real shop is
    // read where the menu's poll reads it).
    bool vendeNoFood = false;
    FoodDaLojaDeExemplo(vendeNoFood);
    // Redraws the texts, colours and positions from the flags as they stand after the demo
    // override above.
    MostrarEstadoIfood();
}

void TSecaoIfood::Reajustar(int c, int d) {
    // The base class resizes the section first. PosicionarBotaoIfood centres the button on
    // width(), so it has to run after that resize.
    TSecaoConfig::Reajustar(c, d);
    // d is used as the content width for the label, the field and the card.
    FRotIfood->resize(d, FRotIfood->height());
    LarguraCampoConfig(FCampoIfood, d);
    FCartaoIfood->resize(d, 110);
    PosicionarBotaoIfood();
    PosicionarCartaoIfood();
}

void TSecaoIfood::AplicarRaios() {
    // Gives the field's frame and the button a full pill shape: the radius is half their height.
    TSecaoConfig::AplicarRaios();
    for (QWidget* w : std::initializer_list<QWidget*>{FCampoIfood->parentWidget(), FBotaoIfood})
        AplicarRaio(w, w->height() / 2);
}

void TSecaoIfood::PosicionarBotaoIfood() {
    const TBotaoIfoodGeo g = GeometriaBotaoIfood(IfoodConectado, IfoodAutorizado);
    // The button is centred horizontally. On a 360 px section a 150 px button lands at x 105,
    // which is the position the constructor gives it.
    FBotaoIfood->setGeometry((width() - g.Largura) / 2, g.Topo, g.Largura, 40);
}

void TSecaoIfood::PosicionarCartaoIfood() {
    // Left edge 20 matches the label and the field, so the card lines up with them.
    FCartaoIfood->move(20, TopoCartaoIfood(IfoodPodeEditar, IfoodConectado, IfoodAutorizado));
}

void TSecaoIfood::MostrarEstadoIfood() {
    // The card is painted with the page: a paint of its own here would paint the window
    // under it on every show.
    const bool podeLigar = IfoodPodeEditar && !IfoodConectado;
    // Any non-zero value counts as authorised.
    const bool autorizado = IfoodAutorizado != 0;
    // Three background colours: linked and authorised, linked but waiting for authorisation, and
    // not linked. The last is the same colour the constructor uses.
    const QColor cor = IfoodConectado
                           ? (autorizado ? QColor(0xE9, 0xF8, 0xF1) : QColor(0xFF, 0xF6, 0xE0))
                           : QColor(0xFF, 0xF1, 0xF1);
    DefinirFundo(cor);
    // The card is moved before any branch calls Definir, so the new text appears already in its
    // final place.
    PosicionarCartaoIfood();
    FCartaoIfood->DefinirCorEntorno(cor);
    FRotIfood->setVisible(podeLigar);
    // The frame and the edit are hidden together; hiding only the edit would leave an empty frame
    // behind.
    FCampoIfood->parentWidget()->setVisible(podeLigar);
    FCampoIfood->setVisible(podeLigar);
    // This condition must stay equal to comBotao in TopoCartaoIfood.
    FBotaoIfood->setVisible(podeLigar || (IfoodConectado && IfoodAutorizado == 0));
    // In the linked-but-unauthorised state the button becomes a recheck. ConectarIfood sees
    // IfoodConectado and reads the summary instead of sending a code.
    if (IfoodConectado && IfoodAutorizado == 0) {
        FEstadoIfood->setText(
            QStringLiteral("O código da loja já está salvo. Falta a loja clicar em "
                           "Autorizar no orvalis, no Portal do Parceiro do iFood "
                           "› Integrações."));
        FBotaoIfood->DefinirLegenda(QStringLiteral("Já autorizei, conferir"));
        // The new caption comes with a new width (220), so the button is placed again.
        PosicionarBotaoIfood();
        FCartaoIfood->Definir(tcInformacao, QStringLiteral("Falta autorizar no iFood"),
                              QStringLiteral("Depois do clique em Autorizar, pode levar alguns "
                                             "minutos. Pedidos e cardápio ficam no menu Food."));
    } else if (IfoodConectado) {
        FEstadoIfood->setText(
            QStringLiteral("Os pedidos do iFood entram sozinhos. Cardápio, preços "
                           "e a loja ficam no menu Food."));
        FCartaoIfood->Definir(tcSucesso, QStringLiteral("iFood conectado"),
                              QStringLiteral("A loja está ligada ao iFood e autorizou o orvalis."));
    } else if (!IfoodPodeEditar) {
        FEstadoIfood->setText(QStringLiteral("Esta loja ainda não está ligada ao iFood."));
        FCartaoIfood->Definir(tcCompacto, QString(),
                              QStringLiteral("Quem conecta é o dono ou o gerente, aqui mesmo em "
                                             "Configurar."));
    } else {
        FEstadoIfood->setText(
            QStringLiteral("Ligue a loja ao iFood: os pedidos entram sozinhos e "
                           "o cardápio fica no menu Food."));
        FBotaoIfood->DefinirLegenda(QStringLiteral("Conectar"));
        PosicionarBotaoIfood();
        FCartaoIfood->Definir(
            tcCompacto, QStringLiteral("Como conectar"),
            QStringLiteral("1. Cole o ID da loja e clique em Conectar.  2. A gente manda o pedido "
                           "de autorização ao iFood.  3. A loja clica em Autorizar no Portal do "
                           "Parceiro › Integrações."));
    }
    // Runs last, so the page reads the height only after the card has reached its final top.
    AvisarAltura();
}

void TSecaoIfood::ConectarIfood() {
    // In the demo nothing leaves the program. The card says so and the flags stay as they are.
    if (!IfoodEnviaAcoes()) {
        FCartaoIfood->Mostrar(tcInformacao, QStringLiteral("Modo de exemplo"),
                              QStringLiteral("No modo de exemplo nada é enviado ao iFood."));
        return;
    }
    // When already linked, the button only checks again. The three values it reads are not used
    // here. The outcome depends on IfoodAutorizado as it stands after the read.
    if (IfoodConectado) {
        // The wait cursor is held in an optional so reset() can drop it right after the call,
        // before any card is shown, rather than at the end of the scope.
        std::optional<TCursorEspera> espera(std::in_place);
        bool conectado = false, podeEditar = false, tabela = false;
        const bool ok = LerResumoIfood(conectado, podeEditar, tabela);
        espera.reset();
        if (!ok)
            FCartaoIfood->Mostrar(tcErro, QStringLiteral("Não consegui falar com o servidor"),
                                  QStringLiteral("Confira a internet e tente de novo."));
        else if (IfoodAutorizado != 0)
            MostrarEstadoIfood();
        else
            FCartaoIfood->Mostrar(tcErro, QStringLiteral("Ainda não autorizado"),
                                  QStringLiteral("O iFood ainda não mostra a autorização. Ela pode "
                                                 "levar alguns minutos depois do clique em "
                                                 "Autorizar."));
        return;
    }
    // The code is trimmed, so a field with only spaces counts as empty.
    const std::string codigo = CopiarAparado(FCampoIfood->text().toStdString());
    if (codigo.empty()) {
        FCartaoIfood->Mostrar(tcErro, QStringLiteral("Falta o código"),
                              QStringLiteral("Cole o ID da loja (Portal do Parceiro do iFood › "
                                             "Perfil da loja)."));
        return;
    }
    FCartaoIfood->Mostrar(tcInformacao, QStringLiteral("Conectando…"),
                          QStringLiteral("Falando com o iFood."));
    // repaint() paints the "Conectando…" card now. ConectarLojaIfood runs synchronously on this
    // thread, so without it the message would not show before the call returns.
    repaint();
    bool autorizado = false;
    std::string aviso, erro;
    std::optional<TCursorEspera> espera(std::in_place);
    const bool ok = ConectarLojaIfood(codigo, autorizado, aviso, erro);
    espera.reset();
    if (!ok) {
        // On failure the field keeps the typed code, so the user can correct it and try again.
        FCartaoIfood->Mostrar(tcErro, QStringLiteral("Não deu para conectar"), ParaQString(erro));
        return;
    }
    // After success the field is cleared and the flags are set. An unauthorised reply leaves
    // IfoodAutorizado at 0, which switches the section to the recheck state.
    FCampoIfood->clear();
    IfoodConectado = true;
    IfoodAutorizado = autorizado ? 1 : 0;
    MostrarEstadoIfood();
    // This must come after MostrarEstadoIfood. That call sets the card through Definir, and this
    // message then replaces that text.
    FCartaoIfood->Mostrar(tcSucesso, QStringLiteral("Código salvo"), ParaQString(aviso));
}
}  // namespace ov
