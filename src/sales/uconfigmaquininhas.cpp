/*
 * Shows the settings section that links card machines and Pix to the registers, with one row per
 * provider: a name, a state line and a button that opens that provider's setup flow.
 * RegistrarSecaoMaquininhas adds a factory for the section to the settings registry. Ativar reads
 * the stored summary into FResumoMaq unless in example mode. MostrarMaquininhas paints the rows
 * from that summary, and each setup flow reads it to choose its steps. Every server step goes
 * through ExecutarAcaoMaquininha, which replaces the summary on success, so later steps of a flow
 * see the new state.
 */
#include "sales/uconfigmaquininhas.h"

#include "core/uajustesdemo.h"
#include "fiscal/uconfigfiscal.h"
#include "widgets/ucartaoaviso.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QLabel>

#include <optional>

namespace ov {

namespace {
// The result card stands under the three providers' rows (from 104, 58 apart), and the card
// ends below it.
constexpr int kTopoCartaoMaq = 104 + 58 * 3;
}  // namespace

// The permission check is moved into the factory, and each section it builds gets its own copy.
void RegistrarSecaoMaquininhas(std::function<bool()> podeEditar) {
    RegistrarSecaoConfig({50, QStringLiteral("Maquininha"),
                          [podeEditar = std::move(podeEditar)](
                              QWidget* pai, const QString& titulo) -> TSecaoConfig* {
                              return new TSecaoMaquininhas(pai, titulo, podeEditar);
                          }});
}

// FPodeEditar may hold no target; Ativar treats that as no permission.
TSecaoMaquininhas::TSecaoMaquininhas(QWidget* pai, const QString& titulo,
                                     std::function<bool()> podeEditar)
    : TSecaoConfig(pai, titulo, CorRGB(paleta::AzulSelecao)), FPodeEditar(std::move(podeEditar)) {
    NovaDescricao(QStringLiteral("Ligue a maquininha ao caixa: o valor vai sozinho pra ela e a "
                                 "venda só fecha quando o cartão passar."),
                  44, 40);
    // Index j stands for the provider throughout: 0 Stone, 1 Mercado Pago, 2 Pix Santander. This
    // holds in the button dispatch, the state texts and the ligado flags.
    const QString nomes[3] = {QStringLiteral("Stone"), QStringLiteral("Mercado Pago"),
                              QStringLiteral("Pix Santander (QR na tela)")};
    for (int j = 0; j < 3; ++j) {
        FNomeMaq[j] = NovoTexto(15, true, Qt::black);
        FNomeMaq[j]->setText(nomes[j]);
        FEstadoMaq[j] = NovoTexto(13, false, CorRGB(paleta::TextoLegenda));
        // Buttons start at 106, 164 and 222, two below each name line; Reajustar later moves them
        // across.
        FBotaoMaq[j] = NovoBotao(0, 106 + 58 * j, 130, 36, QStringLiteral("Conectar"), [this, j] {
            if (j == 0)
                ConfigurarStone();
            else if (j == 1)
                ConfigurarMercadoPago();
            else
                ConfigurarSantander();
        });
    }
    // The card starts at 278, under the third row, and is 50 high.
    FCartaoMaq = NovoCartao(kTopoCartaoMaq, 50);
    // Starts hidden; Ativar decides whether it shows.
    hide();
}

void TSecaoMaquininhas::Ativar() {
    const bool cartoes = AjustesDemo().ConfigCartoes;
    // An empty callback counts as no permission.
    const bool podeEditar = FPodeEditar && FPodeEditar();
    // The section shows under the demo setting or for a user who may edit, and stays hidden
    // otherwise.
    setVisible(cartoes || podeEditar);
    // Demo mode never sends: the card shows the sample texts instead.
    const bool exemplo = SoExemplo();
    // Real reads happen only for a user who may edit and outside example mode. On failure the
    // summary is left as it was and the rows are redrawn from it, showing dashes if it never
    // loaded.
    if (!exemplo && podeEditar) {
        std::string erro, aviso;
        TMaqResumo lido;
        if (AcaoMaquininha("maq", "", lido, erro, aviso)) {
            FResumoMaq = lido;
            FMaquininhasCarregadas = true;
        } else {
            FCartaoMaq->Mostrar(tcErro, QStringLiteral("Não consegui ler as maquininhas"),
                                ParaQString(erro));
        }
        MostrarMaquininhas();
    } else if (exemplo && (cartoes || podeEditar)) {
        // Sample texts are shown only when the section is visible.
        MostrarExemplo();
    }
}

void TSecaoMaquininhas::MostrarExemplo() {
    // The example marks only Stone as connected, so only its button reads "Ver".
    FEstadoMaq[0]->setText(QStringLiteral("Conectada · caixa 1 e caixa 2"));
    FEstadoMaq[1]->setText(QStringLiteral("Não conectada"));
    FEstadoMaq[2]->setText(QStringLiteral("Não conectado"));
    FBotaoMaq[0]->DefinirLegenda(QStringLiteral("Ver"));
    FCartaoMaq->Mostrar(tcCompacto, QString(),
                        QStringLiteral("Cada caixa escolhe a sua maquininha."));
}

bool TSecaoMaquininhas::SoExemplo() const {
    // Example mode covers both the demo setting and settings that are not sent, so every setup
    // flow stops at its first line in either case.
    return AjustesDemo().ConfigCartoes || !ConfiguracoesEnviam();
}

void TSecaoMaquininhas::Reajustar(int c, int d) {
    // The base layout comes first, then the rows. Text lines are 180 narrower than the first
    // argument, and each button starts 150 before it, so with its width of 130 it ends 20 short.
    TSecaoConfig::Reajustar(c, d);
    for (int j = 0; j < 3; ++j) {
        FNomeMaq[j]->setGeometry(20, 104 + 58 * j, c - 180, 22);
        FEstadoMaq[j]->setGeometry(20, 126 + 58 * j, c - 180, 20);
        FBotaoMaq[j]->move(c - 150, 106 + 58 * j);
    }
    // The card takes the second argument as its width.
    FCartaoMaq->setGeometry(20, kTopoCartaoMaq, d, 50);
}

int TSecaoMaquininhas::AlturaSecao() const {
    // The last provider's state line ends at 126 + 2 * 58 + 20.
    const int fim =
        FCartaoMaq->isHidden() ? 126 + 58 * 2 + 20 : FCartaoMaq->geometry().bottom() + 1;
    return fim + 20;
}

void TSecaoMaquininhas::AplicarRaios() {
    TSecaoConfig::AplicarRaios();
    // 18 is half of the 36-pixel height the constructor gives the buttons, which rounds their
    // ends.
    for (TBotaoHover* b : FBotaoMaq)
        AplicarRaio(b, 18);
}

void TSecaoMaquininhas::MostrarMaquininhas() {
    // Under the demo setting, the sample texts from MostrarExemplo stay untouched.
    if (AjustesDemo().ConfigCartoes) return;
    const TMaqResumo& r = FResumoMaq;
    QString textos[3];
    // Colors and captions follow these on-flags, while the texts also tell stored credentials
    // apart from none.
    bool ligado[3] = {r.StoneAtiva, r.MpAtivo, r.SantAtivo};
    // Before any successful read, every state line shows a dash.
    if (!FMaquininhasCarregadas) {
        for (QString& t : textos)
            t = QStringLiteral("—");
    } else {
        // Each text takes the first case that holds: on, then stored credentials but off, then not
        // connected. Stone lists its terminals, and Mercado Pago its count of registers, such as
        // "Ligado · 2 caixa(s)".
        textos[0] = r.StoneAtiva      ? QStringLiteral("Ligada · ") + ParaQString(r.StoneTerminais)
                    : r.StoneTemChave ? QStringLiteral("Configurada, desligada")
                                      : QStringLiteral("Não conectada");
        textos[1] = r.MpAtivo ? QStringLiteral("Ligado · ") + QString::number(r.MpQtdCaixas) +
                                    QStringLiteral(" caixa(s)")
                    : r.MpTemToken ? QStringLiteral("Conta conectada, desligado")
                                   : QStringLiteral("Não conectado");
        textos[2] = r.SantAtivo            ? QStringLiteral("Ligado (QR na tela)")
                    : r.SantTemCredenciais ? QStringLiteral("Configurado, falta testar e ligar")
                                           : QStringLiteral("Não conectado");
    }
    for (int j = 0; j < 3; ++j) {
        FEstadoMaq[j]->setText(textos[j]);
        QPalette pal = FEstadoMaq[j]->palette();
        // Rows that are on show in green and the rest in the caption color. The button reads "Ver"
        // when on and "Configurar" otherwise.
        pal.setColor(QPalette::WindowText,
                     ligado[j] ? QColor(0x00, 0x7A, 0x55) : CorRGB(paleta::TextoLegenda));
        FEstadoMaq[j]->setPalette(pal);
        FBotaoMaq[j]->DefinirLegenda(ligado[j] ? QStringLiteral("Ver")
                                               : QStringLiteral("Configurar"));
    }
    // The card names the shop's registers when the summary lists any.
    FCartaoMaq->Mostrar(tcCompacto, QString(),
                        !r.Caixas.empty()
                            ? QStringLiteral("Caixas da loja: ") + ParaQString(r.Caixas) +
                                  QStringLiteral(". Cada caixa liga a sua maquininha no F7.")
                            : QStringLiteral("Cada caixa liga a sua maquininha no F7 do Quavira."));
}

bool TSecaoMaquininhas::ExecutarAcaoMaquininha(const std::string& acao, const std::string& extra,
                                               std::vector<std::string>* dispositivos) {
    // The wait cursor is held in an optional so it can be dropped right after the call, before any
    // result is shown.
    std::optional<TCursorEspera> espera(std::in_place);
    FCartaoMaq->Mostrar(tcInformacao, QStringLiteral("Um instante…"),
                        QStringLiteral("Falando com o servidor."));
    // Repainting here gets the waiting text on screen before the blocking call.
    FCartaoMaq->repaint();
    TMaqResumo lido;
    std::string erro, aviso;
    const bool ok = AcaoMaquininha(acao, extra, lido, erro, aviso, dispositivos);
    espera.reset();
    if (!ok) {
        // The last good summary stays, so the next flow does not ask again for what is stored.
        FCartaoMaq->Mostrar(tcErro, QStringLiteral("Não deu certo"), ParaQString(erro));
        return false;
    }
    // Success replaces the summary and redraws the rows. A notice from the server then replaces
    // the compact card text.
    FResumoMaq = lido;
    FMaquininhasCarregadas = true;
    MostrarMaquininhas();
    if (!aviso.empty())
        FCartaoMaq->Mostrar(tcSucesso, QStringLiteral("Pronto"), ParaQString(aviso));
    return true;
}

void TSecaoMaquininhas::ConfigurarStone() {
    if (SoExemplo()) return;
    TDialogosConfigurar& dlg = DialogosConfigurar();
    const bool estavaLigada = FResumoMaq.StoneAtiva;
    // When Stone is on, the first dialog's first choice adds another terminal and falls through to
    // the terminal step. The second choice offers to turn Stone off and ends the flow either way.
    if (estavaLigada) {
        if (!dlg.Confirmar(
                QStringLiteral("Stone"),
                QStringLiteral("A Stone está ligada (") + ParaQString(FResumoMaq.StoneTerminais) +
                    QStringLiteral("). O que você quer fazer?"),
                QStringLiteral("Pôr outra maquininha"), QStringLiteral("Desligar a Stone"))) {
            if (dlg.Confirmar(QStringLiteral("Desligar a Stone"),
                              QStringLiteral("Os caixas param de mandar o valor pra maquininha da "
                                             "Stone. Desligar?"),
                              QStringLiteral("Desligar"), QStringLiteral("Cancelar")))
                ExecutarAcaoMaquininha("stone_ligar", ExtraLigar(false));
            return;
        }
    } else if (!FResumoMaq.StoneTemChave) {
        // With Stone off and no key stored, the key is asked for and saved first; a failed save
        // ends the flow.
        std::vector<QString> v(2);
        if (!dlg.PedirCampos(QStringLiteral("Chave da Stone"), QStringLiteral("Guardar"),
                             {QStringLiteral("SecretKey (Dashboard Pagar.me)"),
                              QStringLiteral("ServiceRefererName (Partner Hub)")},
                             v, {true, false}))
            return;
        if (!ExecutarAcaoMaquininha("stone_chave",
                                    ExtraStoneChave(v[0].toStdString(), v[1].toStdString())))
            return;
    }
    // Every path that reaches here asks for the register number and the serial, and saves them as
    // a terminal.
    std::vector<QString> t(2);
    if (!dlg.PedirCampos(QStringLiteral("Maquininha da Stone"), QStringLiteral("Guardar"),
                         {QStringLiteral("Número do caixa (ex.: 1)"),
                          QStringLiteral("Número de série (etiqueta atrás da maquininha)")},
                         t, {false, false}))
        return;
    if (!ExecutarAcaoMaquininha("stone_terminal",
                                ExtraStoneTerminal(t[0].toStdString(), t[1].toStdString())))
        return;
    // This reads the summary just refreshed by the terminal step, so turning on is offered only
    // while Stone is still off.
    if (!FResumoMaq.StoneAtiva &&
        dlg.Confirmar(QStringLiteral("Ligar a Stone"),
                      QStringLiteral("Maquininha guardada. Ligar a Stone agora?"),
                      QStringLiteral("Ligar"), QStringLiteral("Depois")))
        ExecutarAcaoMaquininha("stone_ligar", ExtraLigar(true));
}

void TSecaoMaquininhas::ConfigurarMercadoPago() {
    if (SoExemplo()) return;
    TDialogosConfigurar& dlg = DialogosConfigurar();
    // An active Mercado Pago works like Stone. The first choice goes on to set a machine for
    // another register; the second offers to turn it off and ends the flow.
    if (FResumoMaq.MpAtivo &&
        !dlg.Confirmar(QStringLiteral("Mercado Pago"),
                       QStringLiteral("O Mercado Pago está ligado (") +
                           QString::number(FResumoMaq.MpQtdCaixas) +
                           QStringLiteral(" caixa(s)). O que você quer fazer?"),
                       QStringLiteral("Pôr maquininha noutro caixa"), QStringLiteral("Desligar"))) {
        if (dlg.Confirmar(QStringLiteral("Desligar o Mercado Pago"),
                          QStringLiteral("Os caixas param de mandar o valor pra maquininha do "
                                         "Mercado Pago. Desligar?"),
                          QStringLiteral("Desligar"), QStringLiteral("Cancelar")))
            ExecutarAcaoMaquininha("mp_ligar", ExtraLigar(false));
        return;
    }
    std::vector<std::string> dispositivos;
    // Without a stored token, the token is tested and saved, and the call returns the account's
    // devices. With a token, the devices are listed directly.
    if (!FResumoMaq.MpTemToken) {
        QString token;
        if (!dlg.PedirSenha(QStringLiteral("Mercado Pago"),
                            QStringLiteral("Access Token de produção da conta (painel do Mercado "
                                           "Pago)"),
                            QStringLiteral("Testar e guardar"), token))
            return;
        if (!ExecutarAcaoMaquininha("mp_token", ExtraMpToken(token.toStdString()), &dispositivos))
            return;
    } else if (!ExecutarAcaoMaquininha("mp_dispositivos", "", &dispositivos)) {
        return;
    }
    if (dispositivos.empty()) {
        FCartaoMaq->Mostrar(
            tcErro, QStringLiteral("Nenhuma maquininha na conta"),
            QStringLiteral("Ligue a maquininha e confira se ela está na mesma conta "
                           "do Mercado Pago."));
        return;
    }
    QString caixa;
    // The register number is sent as typed.
    if (!dlg.PedirTexto(QStringLiteral("Mercado Pago"),
                        QStringLiteral("Número do caixa desta maquininha (ex.: 1)"), caixa))
        return;
    // A single device is used without asking.
    std::string escolhido = dispositivos[0];
    if (dispositivos.size() > 1) {
        // The prompt numbers devices from 1, as in "1) A   2) B   ", and an answer n picks index n
        // - 1. Text that is not a number becomes 0 and is refused, like any number outside 1 to
        // the count.
        QString rotulo = QStringLiteral("Digite o número: ");
        for (size_t i = 0; i < dispositivos.size(); ++i)
            rotulo += QString::number(i + 1) + QStringLiteral(") ") + ParaQString(dispositivos[i]) +
                      QStringLiteral("   ");
        QString resposta;
        if (!dlg.PedirTexto(QStringLiteral("Qual maquininha?"), rotulo, resposta)) return;
        bool numero = false;
        int n = resposta.trimmed().toInt(&numero);
        if (!numero) n = 0;
        const int qtd = static_cast<int>(dispositivos.size());
        if (n < 1 || n > qtd) {
            FCartaoMaq->Mostrar(tcErro, QStringLiteral("Número inválido"),
                                QStringLiteral("Digite o número da lista (1 a ") +
                                    QString::number(qtd) + QStringLiteral(")."));
            return;
        }
        escolhido = dispositivos[static_cast<size_t>(n - 1)];
    }
    // Links the chosen device to the typed register.
    ExecutarAcaoMaquininha("mp_caixa", ExtraMpCaixa(escolhido, caixa.toStdString()));
}

void TSecaoMaquininhas::ConfigurarSantander() {
    if (SoExemplo()) return;
    TDialogosConfigurar& dlg = DialogosConfigurar();
    // When it is on, the only choice offered is turning it off.
    if (FResumoMaq.SantAtivo) {
        if (dlg.Confirmar(QStringLiteral("Pix Santander"),
                          QStringLiteral("O Pix Santander está ligado (QR na tela do caixa). "
                                         "Desligar?"),
                          QStringLiteral("Desligar"), QStringLiteral("Fechar")))
            ExecutarAcaoMaquininha("sant_desligar", "");
        return;
    }
    // Credentials are asked for and saved only when none are stored.
    if (!FResumoMaq.SantTemCredenciais) {
        std::vector<QString> v(3);
        if (!dlg.PedirCampos(
                QStringLiteral("Pix Santander"), QStringLiteral("Guardar"),
                {QStringLiteral("Client ID do aplicativo no Santander"),
                 QStringLiteral("Client Secret"), QStringLiteral("Chave Pix da conta que recebe")},
                v, {false, true, false}))
            return;
        if (!ExecutarAcaoMaquininha(
                "sant_salvar",
                ExtraSantSalvar(v[0].toStdString(), v[1].toStdString(), v[2].toStdString())))
            return;
    }
    // Reads the summary as refreshed by the credentials step; the certificate is asked for only
    // when the summary reports "nenhum".
    if (FResumoMaq.SantCertificado == "nenhum") {
        if (!dlg.Confirmar(QStringLiteral("Certificado do banco"),
                           QStringLiteral("Falta o certificado cadastrado no banco (arquivo .pfx). "
                                          "Escolher agora?"),
                           QStringLiteral("Escolher"), QStringLiteral("Cancelar")))
            return;
        const QString arquivo =
            dlg.EscolherArquivo(QStringLiteral("Certificado do banco (.pfx)"), FiltroCertificado());
        if (arquivo.isEmpty()) return;
        QString senha;
        if (!dlg.PedirSenha(QStringLiteral("Senha do certificado"),
                            QStringLiteral("A senha do certificado do banco"),
                            QStringLiteral("Enviar"), senha))
            return;
        std::string base64;
        // LerArquivoBase64 returns an error text and fills base64. An empty result stops the flow,
        // showing that error text or, when there is none, an empty-file message.
        std::string erro = LerArquivoBase64(arquivo.toStdString(), base64);
        if (base64.empty()) {
            FCartaoMaq->Mostrar(
                tcErro, QStringLiteral("Não deu para ler o arquivo"),
                erro.empty() ? QStringLiteral("O arquivo está vazio.") : ParaQString(erro));
            return;
        }
        if (!ExecutarAcaoMaquininha("sant_cert", ExtraSantCert(base64, senha.toStdString())))
            return;
    }
    // The last step tests and turns on in one action, and the user may leave it for later.
    if (dlg.Confirmar(QStringLiteral("Testar e ligar"),
                      QStringLiteral("O teste cria um Pix de R$ 0,01 e cancela na hora (ninguém "
                                     "paga nada). Passou, já liga. Testar agora?"),
                      QStringLiteral("Testar e ligar"), QStringLiteral("Depois")))
        ExecutarAcaoMaquininha("sant_ligar", "");
}

}  // namespace ov
