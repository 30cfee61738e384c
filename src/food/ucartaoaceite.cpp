/*
 * Builds a settings card that reads and writes one channel's automatic-accept switch through a
 * single background job slot. For channel "99" it also reads and writes an automatic ready time.
 * Each refresh or user action builds a small JSON body and starts a job tagged with one of three
 * kinds; when the job ends, Tratar picks the handler by that kind. Programmatic switch changes go
 * through DefinirChave, which raises Preenchendo so that MudarAceite sends nothing for them. The
 * card's height depends on whether the information line has text, so a change that empties or
 * fills it relays the card out and calls AoMudarAltura.
 */
#include "food/ucartaoaceite.h"

#include "core/uapi.h"
#include "core/uentregatrabalho.h"
#include "core/ujson.h"
#include "core/unumeros.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/uinterruptor.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QLabel>

#include <memory>

namespace ov {

namespace ucartaoaceite {

// Job kinds, stored in the job's Tipo and read back in Tratar to pick the handler: the settings
// read, a switch change and a ready-time change.
constexpr int kTipoResumoAceite = 11;
constexpr int kTipoAceite = 12;
constexpr int kTipoPronto = 13;

// Sets the text colour through the WindowText palette role, which QLabel uses to draw its text.
void CorRotuloAceite(QLabel* rotulo, const QColor& cor) {
    QPalette paleta = rotulo->palette();
    paleta.setColor(QPalette::WindowText, cor);
    rotulo->setPalette(paleta);
}

}  // namespace ucartaoaceite

// Every control is created at a provisional position, and Reajustar(412) at the end gives the real
// geometry. The ready-time widgets exist only for channel "99", and Reajustar and AtualizarPronto
// test the same condition before touching them.
TCartaoAceite::TCartaoAceite(QWidget* pai, const std::string& canal) : TPainel(pai), FCanal(canal) {
    DefinirCor(CorRGB(paleta::AzulPalido));
    DefinirLegenda(QString());
    Titulo = CriarRotuloFoodExtra(this, this, 20, 12, 372, 24, 16, true, Qt::black);
    Titulo->setText(QStringLiteral("Pedidos"));
    Chave = new TInterruptor(this);
    Chave->DefinirTitulo(QStringLiteral("Aceitar pedidos sozinho"));
    Chave->DefinirDica(QStringLiteral("Ligada: o pedido já entra aceito e sai na impressora."));
    // Every toggle of the switch, by the user or by code, arrives here; DefinirChave raises
    // Preenchendo around its own toggles so that they send no request.
    Chave->AoMudarChave = [this](TInterruptor*) { MudarAceite(); };
    Informacao =
        CriarRotuloFoodExtra(this, this, 20, 84, 372, 32, 12, false, CorRGB(paleta::TextoSuave));
    Resultado =
        CriarRotuloFoodExtra(this, this, 132, 14, 260, 18, 12, true, CorRGB(paleta::Vermelho));
    Resultado->setWordWrap(false);
    Resultado->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (FCanal == "99") {
        RotuloPronto = CriarRotuloFoodExtra(this, this, 20, 122, 372, 22, 15, true, Qt::black);
        RotuloPronto->setText(QStringLiteral("Marcar pronto sozinho"));
        static const char* const kLegendasPronto[5] = {"Desligado", "5 min", "10 min", "15 min",
                                                       "20 min"};
        for (int i = 0; i < 5; ++i) {
            // Each button captures its own value, so button i selects kValoresPronto[i]; labels
            // and values are matched only by index.
            const int valor = kValoresPronto[i];
            BotoesPronto[i] =
                CriarBotao(this, 20, 148, 64, 34, QString::fromUtf8(kLegendasPronto[i]),
                           CorRGB(paleta::AzulSelecao), CorRGB(paleta::Azul),
                           [this, valor](TPainel*) { EscolherProntoAuto(valor); });
            BotoesPronto[i]->setFont(FonteKit(13, 2));
            DefinirRaio(BotoesPronto[i], 17);
        }
        Explicacao = CriarRotuloFoodExtra(this, this, 20, 188, 372, 34, 12, false,
                                          CorRGB(paleta::TextoSuave));
        AtualizarPronto();
    }
    EntregarNaInterface(FTrabalho, this, [this] { AoVerificarTrabalho(); });
    Reajustar(412);
}

TCartaoAceite::~TCartaoAceite() {
    // A request already sent runs to its end; its result is dropped with the card.
    FTrabalho.Esperar();
}

void TCartaoAceite::Reajustar(int a) {
    // b is the content width inside two 20 px margins: with a = 412, b = 372.
    const int b = a - 40;
    Titulo->setGeometry(20, 12, b, 24);
    Chave->setGeometry(20, 38, b, 44);
    // The line under the switch takes room only while it says something; the rest moves up.
    const bool comInformacao = !Informacao->text().isEmpty();
    Informacao->setVisible(comInformacao);
    Informacao->setGeometry(20, 84, b, 32);
    // d moves every row below the information line up by that line's room when it is empty: the
    // "99" card is 232 tall with text and 200 without, and the other channels are 124 and 92.
    const int d = comInformacao ? 0 : kAlturaInformacao;
    Resultado->setGeometry(a - 280, 14, 260, 18);
    int altura = 124 - d;
    if (FCanal == "99") {
        RotuloPronto->setGeometry(20, 122 - d, b, 22);
        // The five buttons share a - 88 px, which leaves out two 20 px margins, four 6 px gaps and
        // 24 px extra for the first, longer label. With a = 412, largura = 64, the widths are 88,
        // 64, 64, 64 and 64, and x runs 20, 114, 184, 254, 324.
        const int largura = (a - 88) / 5;
        int x = 20;
        for (int i = 0; i < 5; ++i) {
            const int w = i == 0 ? largura + 24 : largura;
            BotoesPronto[i]->setGeometry(x, 148 - d, w, 34);
            x += w + 6;
        }
        Explicacao->setGeometry(20, 188 - d, b, 34);
        altura = 232 - d;
    }
    resize(a, altura);
}

// Relays out only when the text goes from empty to non-empty or back, since only that changes the
// height; a plain change of text keeps the geometry and sends no notice.
void TCartaoAceite::DefinirInformacao(const QString& texto) {
    const bool antes = !Informacao->text().isEmpty();
    Informacao->setText(texto);
    if (antes == !texto.isEmpty()) return;
    Reajustar(width());
    if (AoMudarAltura) AoMudarAltura();
}

void TCartaoAceite::DefinirChave(bool ligado) {
    // Preenchendo is raised only for the DefinirLigado call, so a change report made during that
    // call returns early in MudarAceite instead of sending the value back to the server.
    Preenchendo = true;
    Chave->DefinirLigado(ligado);
    Preenchendo = false;
}

void TCartaoAceite::MostrarResultado(const QString& texto, bool erro) {
    ucartaoaceite::CorRotuloAceite(Resultado,
                                   erro ? CorRGB(paleta::Vermelho) : CorRGB(paleta::Verde));
    Resultado->setText(texto);
}

// Every request goes to the same path; answers are told apart by Tipo, not by the body. The slot
// takes ownership of the job.
void TCartaoAceite::Iniciar(int tipo, const std::string& corpo) {
    auto trabalho = std::make_unique<TTrabSite>();
    trabalho->Caminho = "/api/pdv/ifood";
    trabalho->Corpo = corpo;
    trabalho->Tipo = tipo;
    FTrabalho.Iniciar(std::move(trabalho));
}

void TCartaoAceite::Atualizar() {
    // When actions are not sent, no request is made: the switch shows on for the empty channel
    // code and off for "99".
    if (!FoodExtraEnviaAcoes()) {
        DefinirChave(FCanal.empty());
        return;
    }
    // A running job is left alone; this read is not queued and happens only on a later call.
    if (FTrabalho.Ocupada()) return;
    DefinirInformacao(QStringLiteral("Vendo…"));
    Iniciar(ucartaoaceite::kTipoResumoAceite, R"({"acao":"resumo"})");
}

void TCartaoAceite::MudarAceite() {
    // Changes made by DefinirChave are not user choices and send nothing.
    if (Preenchendo) return;
    Resultado->clear();
    if (!FoodExtraEnviaAcoes()) return;
    // The user's click already flipped the switch, so while another job runs it is flipped back to
    // match the server and the user is asked to retry.
    if (FTrabalho.Ocupada()) {
        DefinirChave(!Chave->Ligado());
        MostrarResultado(QStringLiteral("Aguarde um instante e tente de novo."), true);
        return;
    }
    // With the switch on and channel "99", the body becomes
    // {"acao":"aceite","ligado":true,"canal":"99"}; the closing brace is added in the call.
    std::string corpo =
        std::string(R"({"acao":"aceite","ligado":)") + (Chave->Ligado() ? "true" : "false");
    if (FCanal == "99") corpo += R"(,"canal":"99")";
    Iniciar(ucartaoaceite::kTipoAceite, corpo + "}");
}

void TCartaoAceite::EscolherProntoAuto(int minutos) {
    // Choosing the value already selected, or working without sending actions, only updates the
    // buttons locally and makes no request.
    if (minutos == ProntoMinutos || !FoodExtraEnviaAcoes()) {
        ProntoMinutos = minutos;
        AtualizarPronto();
        return;
    }
    // The busy check comes after the local-only cases, so a repeated click never shows the wait
    // message. Nothing is undone here, because ProntoMinutos has not changed yet.
    if (FTrabalho.Ocupada()) {
        MostrarResultado(QStringLiteral("Aguarde um instante e tente de novo."), true);
        return;
    }
    Resultado->clear();
    // The new value shows before the server answers; if the request fails, Tratar reads the
    // settings again to bring back the stored value.
    ProntoMinutos = minutos;
    AtualizarPronto();
    // Off is sent as null: 10 gives {"acao":"pronto99","minutos":10}, and 0 gives
    // {"acao":"pronto99","minutos":null}.
    const std::string valor = minutos > 0 ? std::to_string(minutos) : "null";
    Iniciar(ucartaoaceite::kTipoPronto, R"({"acao":"pronto99","minutos":)" + valor + "}");
}

void TCartaoAceite::AtualizarPronto() {
    // The ready-time widgets exist only for channel "99"; on other channels this returns before
    // touching their null pointers.
    if (FCanal != "99") return;
    for (int i = 0; i < 5; ++i) {
        // A ProntoMinutos value that matches no button, such as 7 from the server, leaves every
        // button unselected while the text still names 7 minutes.
        const bool escolhido = kValoresPronto[i] == ProntoMinutos;
        BotoesPronto[i]->DefinirCor(escolhido ? CorRGB(paleta::Azul) : CorRGB(paleta::AzulSelecao));
        BotoesPronto[i]->DefinirCorFonte(escolhido ? QColor(Qt::white) : CorRGB(paleta::Azul));
    }
    if (ProntoMinutos < 1)
        Explicacao->setText(QStringLiteral(
            "Desligado: alguém da loja marca o pronto (no Corvenza ou no app do 99)."));
    else
        Explicacao->setText(QStringLiteral("Depois do aceite, em %1 minutos o sistema avisa o 99 "
                                           "que está pronto. Ninguém precisa marcar no app do 99.")
                                .arg(ProntoMinutos));
}

void TCartaoAceite::AoVerificarTrabalho() {
    // Colher hands the finished job to Tratar.
    FTrabalho.Colher([this](TTrabSite& trabalho) { Tratar(trabalho); });
}

void TCartaoAceite::Tratar(TTrabSite& t) {
    switch (t.Tipo) {
        case ucartaoaceite::kTipoResumoAceite: {
            // A failed read shows the error in the information line, which may change the card's
            // height; the switch and the ready time keep their previous values.
            if (!t.Ok) {
                DefinirInformacao(ParaQString(t.Erro));
                return;
            }
            TDocumentoJson documento;
            // When the answer cannot be parsed or is not an object, the reads below get a null
            // element instead of stopping here.
            const bool lido = documento.Analisar(t.Resposta) && documento.EhObjeto();
            const TElementoJson raiz = lido ? documento.Raiz() : ElementoNuloJson();
            DefinirChave(LerLogicoJson(raiz, FCanal == "99" ? "aceiteAuto99" : "aceiteAuto"));
            if (FCanal == "99") {
                // Reset to off first, so a missing, non-numeric or unreadable prontoAuto99 shows
                // as off.
                ProntoMinutos = 0;
                TElementoJson valor;
                if (lido && raiz.at_key("prontoAuto99").get(valor) == simdjson::SUCCESS &&
                    EhNumeroJson(valor))
                    ProntoMinutos = static_cast<int>(ArredondarInteiro(NumeroJson(valor)));
                AtualizarPronto();
            }
            // Without podeEditar the switch is disabled and the line says why; with it, the line
            // empties and its room is given back.
            const bool podeEditar = LerLogicoJson(raiz, "podeEditar");
            Chave->DefinirHabilitado(podeEditar);
            DefinirInformacao(podeEditar ? QString()
                                         : QStringLiteral("Só o dono ou o gerente muda a chave."));
            return;
        }
        case ucartaoaceite::kTipoAceite:
            if (t.Ok) {
                MostrarResultado(Chave->Ligado()
                                     ? QStringLiteral("Ligado: os pedidos entram aceitos.")
                                     : QStringLiteral("Desligado: os pedidos esperam o Aceitar."),
                                 false);
            } else {
                // The server refused the change, so the switch returns to its state before the
                // click, again through DefinirChave so that no request goes out.
                DefinirChave(!Chave->Ligado());
                MostrarResultado(ParaQString(t.Erro), true);
            }
            return;
        case ucartaoaceite::kTipoPronto:
            if (t.Ok) {
                MostrarResultado(QStringLiteral("Gravado."), false);
            } else {
                MostrarResultado(ParaQString(t.Erro), true);
                // The ready time was already changed on screen before the request, so the settings
                // are read again to put back the stored value.
                Atualizar();
            }
            return;
        default:
            return;
    }
}

}  // namespace ov
