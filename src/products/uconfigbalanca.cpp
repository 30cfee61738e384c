/*
 * Builds the settings section for the scale. It shows the server's sync state, the folder the
 * scale's program reads, an automatic-send box and a send-now button, and puts every result on one
 * card. FPreenchendo is set while the code itself fills the controls, so their handlers neither
 * save nor post at those times. The folder is saved locally on each edit, while the automatic
 * switch is saved on the server and reverted on failure. ResumoEnvioBalanca turns a send's list of
 * skipped products into the card's summary text.
 */
#include "products/uconfigbalanca.h"

#include "core/uajustesdemo.h"
#include "core/udatahora.h"
#include "core/utexto.h"
#include "products/ubalancaenv.h"
#include "widgets/ucartaoaviso.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/umarcar.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <optional>

namespace ov {

// Registers a factory, so the settings screen builds the section only when it needs it.
void RegistrarSecaoBalanca() {
    RegistrarSecaoConfig(
        {20, QStringLiteral("Balança"), [](QWidget* pai, const QString& titulo) -> TSecaoConfig* {
             return new TSecaoBalanca(pai, titulo);
         }});
}

// Groups the warnings by text: lines with ": código com" are counted as long barcodes and lines
// with ": sem código" as lacking a code. Only the first two other lines are listed. For example, 5
// warnings (2 long, 3 other) give "Ficaram de fora 5:", "2 com código…", two listed lines and "e
// mais 1". With no warnings, only the first sentence is returned.
std::string ResumoEnvioBalanca(const std::vector<std::string>& avisos, const std::string& hora) {
    std::string r = "Gravado às " + hora + " na pasta da balança.";
    if (avisos.empty()) return r;
    int longos = 0, semCodigo = 0, outros = 0;
    std::vector<std::string> mantidos;
    for (const std::string& linha : avisos) {
        if (linha.find(": código com") != std::string::npos) {
            ++longos;
        } else if (linha.find(": sem código") != std::string::npos) {
            ++semCodigo;
        } else {
            ++outros;
            // Lines past the second are still counted for the "e mais" line.
            if (outros > 2) continue;
            std::string l = linha;
            const std::string frase = ": mesmo número de balança de ";
            const size_t p = l.find(frase);
            // The same-scale-number phrase is shortened and its quotes are removed.
            if (p != std::string::npos) {
                std::string resto = l.substr(p + frase.size());
                std::erase(resto, '"');
                l = l.substr(0, p) + ": mesmo número de " + resto;
            }
            mantidos.push_back("•  " + l);
        }
    }
    r += "\r\nFicaram de fora " + std::to_string(avisos.size()) + ":";
    if (longos > 0)
        r += "\r\n•  " + std::to_string(longos) +
             " com código de barras (normal: produto de pacote)";
    if (semCodigo > 0) r += "\r\n•  " + std::to_string(semCodigo) + " sem código";
    for (const std::string& m : mantidos)
        r += "\r\n" + m;
    if (outros > 2) r += "\r\n•  e mais " + std::to_string(outros - 2);
    return r;
}

TSecaoBalanca::TSecaoBalanca(QWidget* pai, const QString& titulo)
    : TSecaoConfig(pai, titulo, CorRGB(paleta::AzulSelecao)) {
    // The config is loaded first, so PastaBalanca has a value for the field.
    CarregarConfigBalanca();
    NovaDescricao(QStringLiteral("Manda para a balança os produtos marcados \"Enviar para a "
                                 "balança\" no cadastro, na pasta que o programa dela lê."),
                  44, 36);
    FEstadoBalanca = NovoTexto(14, true, Qt::black);
    FEstadoBalanca->setWordWrap(true);
    FEstadoBalanca->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CriarRotulo(this, 20, 128, 300, QStringLiteral("Modelo da balança"));
    FComboModelo = NovoCombo(150, {QStringLiteral("Toledo / Urano (Prix, MGV)")});
    FComboModelo->DefinirIndice(0);
    CriarRotulo(this, 20, 204, 320,
                QStringLiteral("Pasta onde o programa da balança lê o arquivo"));
    FCampoPasta = CriarCampo(this, 20, 226, 216, false);
    FCampoPasta->setText(ParaQString(PastaBalanca()));
    // Connected after the field is filled, so the initial text is not saved back. Each later edit
    // saves the trimmed folder.
    connect(FCampoPasta, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (FPreenchendo) return;
        DefinirPastaBalanca(CopiarAparado(t.toStdString()));
        SalvarConfigBalanca();
    });
    FBotaoPasta = NovoBotao(244, 226, 96, 38, QStringLiteral("Escolher…"),
                            [this] { EscolherPastaBalanca(); });
    FCaixaAuto = NovaCaixa(this, QStringLiteral("Enviar automático quando o preço mudar"));
    // Clicks made while filling are ignored.
    FCaixaAuto->AoClicar = [this](TCheckBox* c) {
        if (!FPreenchendo) AoMudarAuto(c->Checked());
    };
    FBotaoEnviar = NovoBotao(30, 364, 300, 48, QStringLiteral("Enviar para a balança agora"),
                             [this] { EnviarBalancaAgora(); });
    FCartaoBalanca = NovoCartao(424, 118);
}

void TSecaoBalanca::Ativar() {
    // Each activation drops the old card and reloads the state from the server. In demo mode it
    // shows a sample result.
    FCartaoBalanca->Esconder();
    MostrarEstadoBalanca();
    if (AjustesDemo().ConfigAvisos)
        FCartaoBalanca->Mostrar(
            tcSucesso, QStringLiteral("12 produtos enviados para a balança"),
            ParaQString(ResumoEnvioBalanca({"PÃO DE QUEIJO: sem código"},
                                           FormatarDataHora(ObterAgoraServidor(), "hh:nn"))));
}

void TSecaoBalanca::Reajustar(int c, int d) {
    TSecaoConfig::Reajustar(c, d);
    FComboModelo->resize(d, 38);
    // Two lines of state end above "Modelo da balança" (at 128) with room to spare.
    FEstadoBalanca->setGeometry(20, 84, d, 36);
    // The folder field is c-144 wide and the choose button follows 8 px after it. The send button
    // is at most 300 wide and centred in c.
    LarguraCampoConfig(FCampoPasta, c - 144);
    FBotaoPasta->move(20 + c - 144 + 8, 226);
    FCaixaAuto->setGeometry(20, 284, d, 24);
    const int we = std::min(d, 300);
    FBotaoEnviar->setGeometry((c - we) / 2, 364, we, 48);
    FCartaoBalanca->resize(d, 118);
}

int TSecaoBalanca::AlturaSecao() const {
    // The send button is the last row (364 + 48); the result card, hidden until used, keeps no
    // empty room under it.
    const int fim = FCartaoBalanca->isHidden() ? 364 + 48 : FCartaoBalanca->geometry().bottom() + 1;
    return fim + 20;
}

void TSecaoBalanca::AplicarRaios() {
    TSecaoConfig::AplicarRaios();
    // Each of these gets a radius of half its height; for the folder, the rounded widget is the
    // field's ring.
    for (QWidget* w : std::initializer_list<QWidget*>{FComboModelo, FCampoPasta->parentWidget(),
                                                      FBotaoPasta, FBotaoEnviar})
        AplicarRaio(w, w->height() / 2);
}

void TSecaoBalanca::MostrarEstadoBalanca() {
    FPreenchendo = true;
    bool automatico = false;
    std::string ultimo, erro;
    int aguardando = 0;
    QPalette pal = FEstadoBalanca->palette();
    // On success the box follows the server's setting and the text is black. On failure the box is
    // left untouched and the error is shown in red.
    if (CarregarEstadoBalanca(automatico, ultimo, aguardando, erro)) {
        MarcarSemAviso(FCaixaAuto, automatico);
        pal.setColor(QPalette::WindowText, Qt::black);
        FEstadoBalanca->setText(
            QStringLiteral("Última sincronização: ") +
            (ultimo.empty() ? QStringLiteral("ainda não enviou") : ParaQString(ultimo)) +
            QStringLiteral("   ·   ") + QString::number(aguardando) +
            QStringLiteral(" com preço mudado"));
    } else {
        pal.setColor(QPalette::WindowText, CorRGB(paleta::Vermelho));
        FEstadoBalanca->setText(QStringLiteral("Não consegui consultar o servidor: ") +
                                ParaQString(erro));
    }
    FEstadoBalanca->setPalette(pal);
    FPreenchendo = false;
}

void TSecaoBalanca::AoMudarAuto(bool ligado) {
    std::string erro;
    if (!SalvarBalancaAuto(ligado, erro)) {
        FCartaoBalanca->Mostrar(tcErro, QStringLiteral("Não consegui mudar o envio automático"),
                                ParaQString(erro));
        // A failed save puts the box back, so it shows the setting still in force.
        MarcarSemAviso(FCaixaAuto, !ligado);
        return;
    }
    if (ligado)
        FCartaoBalanca->Mostrar(
            tcSucesso, QStringLiteral("Envio automático ligado"),
            QStringLiteral("Com o Orvalis aberto, a cada 30 segundos ele confere e manda para a "
                           "balança os preços que mudaram. Vale também no site."));
    else
        FCartaoBalanca->Mostrar(tcInformacao, QStringLiteral("Envio automático desligado"),
                                QStringLiteral("A balança só recebe quando você clicar em \"Enviar "
                                               "para a balança agora\"."));
}

void TSecaoBalanca::EscolherPastaBalanca() {
    const QString atual = FCampoPasta->text();
    // Offers the current folder only if it exists. A cancelled dialog returns empty and changes
    // nothing.
    const QString pasta = DialogosConfigurar().EscolherPasta(
        QStringLiteral("Pasta onde o programa da balança lê o arquivo"),
        !atual.isEmpty() && QDir(atual).exists() ? atual : QString());
    if (pasta.isEmpty()) return;
    // The guard stops the textChanged handler, and the folder (with a trailing slash ensured) is
    // then saved once here.
    FPreenchendo = true;
    FCampoPasta->setText(pasta.endsWith('/') ? pasta : pasta + '/');
    FPreenchendo = false;
    DefinirPastaBalanca(FCampoPasta->text().toStdString());
    SalvarConfigBalanca();
}

void TSecaoBalanca::EnviarBalancaAgora() {
    // The wait cursor is held in an optional, so it can end as soon as the send finishes, before
    // the state is queried again.
    std::optional<TCursorEspera> espera(std::in_place);
    FCartaoBalanca->Mostrar(tcInformacao, QStringLiteral("Enviando para a balança…"),
                            QStringLiteral("Montando o arquivo com os produtos marcados."));
    // The card is repainted at once, because the send blocks and the "sending" text would
    // otherwise not appear.
    FCartaoBalanca->repaint();
    int linhas = 0;
    std::vector<std::string> avisos;
    std::string caminho, erro;
    if (EnviarBalancaDoServidor(linhas, avisos, caminho, erro)) {
        FCartaoBalanca->Mostrar(
            tcSucesso,
            linhas == 1
                ? QStringLiteral("1 produto enviado para a balança")
                : QString::number(linhas) + QStringLiteral(" produtos enviados para a balança"),
            ParaQString(
                ResumoEnvioBalanca(avisos, FormatarDataHora(ObterAgoraServidor(), "hh:nn"))));
        espera.reset();
        // After a success the state is reloaded, since the count of changed prices may now differ.
        MostrarEstadoBalanca();
    } else {
        FCartaoBalanca->Mostrar(tcErro, QStringLiteral("Não deu para enviar"), ParaQString(erro));
        espera.reset();
    }
}

}  // namespace ov
