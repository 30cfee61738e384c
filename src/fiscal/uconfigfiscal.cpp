/*
 * Builds the fiscal card of the settings page. It holds a status line with a coloured dot for the
 * shop's digital certificate and one for its CSC, a button that sends each, and a result card
 * under them. RegistrarSecaoFiscal gives the page a factory that creates TSecaoFiscal with the
 * permission predicate. The overrides answer the TSecaoConfig base for showing, width, height and
 * corners. Ativar reads the summary from the backend or, in demo, shows sample texts; the two
 * actions send and keep the summary that comes back. MostrarResumoFiscal turns the kept summary
 * into labels, dot colours and the card.
 */
#include "fiscal/uconfigfiscal.h"

#include "core/uajustesdemo.h"
#include "core/udatahora.h"
#include "widgets/ucartaoaviso.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QDate>
#include <QLabel>

#include <optional>

namespace ov {

namespace {
// The result card stands under the buttons (176 + 40), and the card ends below it.
constexpr int kTopoCartaoFiscal = 232;
}  // namespace

// Order 40 places the card among the settings sections. Each card the factory creates gets its own
// copy of podeEditar.
void RegistrarSecaoFiscal(std::function<bool()> podeEditar) {
    RegistrarSecaoConfig({40, QStringLiteral("Fiscal (NFC-e)"),
                          [podeEditar = std::move(podeEditar)](
                              QWidget* pai, const QString& titulo) -> TSecaoConfig* {
                              return new TSecaoFiscal(pai, titulo, podeEditar);
                          }});
}

QString FiltroCertificado() {
    return QStringLiteral("Certificado digital (*.pfx *.p12);;Todos os arquivos (*)");
}

// dias starts at 999, so a missing or unreadable expiry date counts as far off and shows green.
// Counting from today: a negative count is red with VENCEU, 0 to 29 days is amber, and 30 or more
// is green. For example, 19 days left shows amber.
TLinhaFiscal LinhaCertificado(const TFiscalResumo& r, int anoHoje, int mesHoje, int diaHoje) {
    if (!r.temCertificado)
        return {QStringLiteral("Certificado digital: falta subir"), kAmareloConfig};
    // Empty when the expiry text has fewer than 10 characters, which leaves the line ending in
    // "vence em ".
    const QString data = ParaQString(DataIsoParaBr(r.certificadoExpiraEm));
    int dias = 999;
    if (r.certificadoExpiraEm.size() >= 10) {
        const QDate vence =
            QDate::fromString(ParaQString(r.certificadoExpiraEm.substr(0, 10)), "yyyy-MM-dd");
        if (vence.isValid())
            dias = static_cast<int>(QDate(anoHoje, mesHoje, diaHoje).daysTo(vence));
    }
    if (dias < 0)
        return {QStringLiteral("Certificado digital: VENCEU em ") + data, CorRGB(paleta::Vermelho)};
    return {QStringLiteral("Certificado digital: vence em ") + data,
            dias >= 30 ? CorRGB(paleta::VerdeDestaque) : kAmareloConfig};
}

TLinhaFiscal LinhaCsc(const TFiscalResumo& r) {
    if (r.cscConfigurado)
        return {QStringLiteral("CSC da Sefaz: configurado"), CorRGB(paleta::VerdeDestaque)};
    return {QStringLiteral("CSC da Sefaz: falta colocar"), kAmareloConfig};
}

// Rows sit at fixed heights (dots at 100 and 134, buttons at 176); their x positions and widths
// come from Reajustar. The card stays hidden until Ativar decides.
TSecaoFiscal::TSecaoFiscal(QWidget* pai, const QString& titulo, std::function<bool()> podeEditar)
    : TSecaoConfig(pai, titulo, CorRGB(paleta::AzulSelecao)), FPodeEditar(std::move(podeEditar)) {
    NovaDescricao(QStringLiteral("O certificado digital da loja (o do pendrive) e o CSC da "
                                 "Sefaz. A nota fiscal só sai com os dois."),
                  44, 40);
    FPontoCert = new TPontoSituacao(this, true);
    FPontoCert->setGeometry(20, 100, 20, 20);
    FPontoCsc = new TPontoSituacao(this, true);
    FPontoCsc->setGeometry(20, 134, 20, 20);
    FRotuloCert = NovoTexto(15, true, Qt::black);
    FRotuloCsc = NovoTexto(15, true, Qt::black);
    FBotaoCert = NovoBotao(0, 176, 210, 40, QStringLiteral("Subir certificado"),
                           [this] { SubirCertificado(); });
    FBotaoCsc = NovoBotao(0, 176, 170, 40, QStringLiteral("Colocar CSC"), [this] { ColocarCsc(); });
    FCartaoFiscal = NovoCartao(kTopoCartaoFiscal, 100);
    hide();
}

void TSecaoFiscal::Ativar() {
    const bool cartoes = AjustesDemo().ConfigCartoes;
    const bool podeEditar = FPodeEditar && FPodeEditar();
    // Visible in the cards scene or to a user who may edit; no one else sees it.
    setVisible(cartoes || podeEditar);
    // Demo mode never sends: the card shows the sample texts instead.
    const bool exemplo = SoExemplo();
    if (!exemplo && podeEditar) {
        std::string erro;
        // A failed read keeps what the labels showed.
        TFiscalResumo fiscal = FResumoFiscal;
        if (CarregarResumoFiscal(fiscal, erro)) {
            FResumoFiscal = fiscal;
            FFiscalCarregado = true;
        } else {
            FCartaoFiscal->Mostrar(tcErro, QStringLiteral("Não consegui ler a situação fiscal"),
                                   ParaQString(erro));
        }
        // After a failed read with nothing loaded before, this only sets the dashes and leaves the
        // card alone, so the error stays in view.
        MostrarResumoFiscal();
    } else if (exemplo && (cartoes || podeEditar)) {
        // The card scene shows its fixed texts; otherwise the demo shows the sample shop's
        // own summary, which agrees with the notes it issued.
        TFiscalResumo doExemplo;
        // Falls back to the fixed texts when the sample shop has no summary.
        if (!cartoes && ResumoFiscalDeExemplo(doExemplo)) {
            FResumoFiscal = doExemplo;
            FFiscalCarregado = true;
            MostrarResumoFiscal();
        } else {
            MostrarExemplo();
        }
    }
}

void TSecaoFiscal::MostrarExemplo() {
    FRotuloCert->setText(QStringLiteral("Certificado digital: vence em 12/03/2027"));
    FRotuloCsc->setText(QStringLiteral("CSC da Sefaz: falta colocar"));
    // The colour fields are set along with the dots, so CorCertificado and CorCsc agree with what
    // shows.
    FCorCert = CorRGB(paleta::VerdeDestaque);
    FCorCsc = kAmareloConfig;
    FPontoCert->DefinirCor(FCorCert);
    FPontoCsc->DefinirCor(FCorCsc);
    FCartaoFiscal->Mostrar(
        tcCompacto, QStringLiteral("Como fazer"),
        QStringLiteral("Ponha o pendrive no computador, clique em Subir certificado e escolha o "
                       "arquivo .pfx. O CSC vem do site da Sefaz (Gerenciar Cód. Segurança)."));
}

bool TSecaoFiscal::SoExemplo() const {
    return AjustesDemo().ConfigCartoes || !ConfiguracoesEnviam();
}

void TSecaoFiscal::Reajustar(int c, int d) {
    TSecaoConfig::Reajustar(c, d);
    FRotuloCert->setGeometry(48, 98, c - 62, 24);
    FRotuloCsc->setGeometry(48, 132, c - 62, 24);
    // The buttons are 210 and 170 wide with a 12 gap, 392 together, and are centred: at c = 600
    // they start at 104 and 326.
    FBotaoCert->move((c - 392) / 2, 176);
    FBotaoCsc->move((c - 392) / 2 + 222, 176);
    FCartaoFiscal->setGeometry(20, kTopoCartaoFiscal, d, 100);
}

int TSecaoFiscal::AlturaSecao() const {
    // Qt's bottom() is top + height − 1, hence the + 1. With the card showing, 232 + 100 ends at
    // 332, giving 352; with it hidden, 216 + 20 = 236.
    const int fim = FCartaoFiscal->isHidden() ? 176 + 40 : FCartaoFiscal->geometry().bottom() + 1;
    return fim + 20;
}

void TSecaoFiscal::AplicarRaios() {
    TSecaoConfig::AplicarRaios();
    // Radius 20 is half the 40 button height.
    AplicarRaio(FBotaoCert, 20);
    AplicarRaio(FBotaoCsc, 20);
}

void TSecaoFiscal::MostrarResumoFiscal() {
    // Nothing loaded yet: dashes and grey dots, and the card keeps whatever it showed.
    if (!FFiscalCarregado) {
        FRotuloCert->setText(QStringLiteral("Certificado digital: —"));
        FRotuloCsc->setText(QStringLiteral("CSC da Sefaz: —"));
        FCorCert = FCorCsc = kCinzaConfig;
    } else {
        const QDate hoje = QDate::currentDate();
        const TLinhaFiscal cert =
            LinhaCertificado(FResumoFiscal, hoje.year(), hoje.month(), hoje.day());
        const TLinhaFiscal csc = LinhaCsc(FResumoFiscal);
        FRotuloCert->setText(cert.Texto);
        FRotuloCsc->setText(csc.Texto);
        FCorCert = cert.Cor;
        FCorCsc = csc.Cor;
        // The success card shows only when both are in; either one missing shows the how-to text.
        if (FResumoFiscal.temCertificado && FResumoFiscal.cscConfigurado)
            FCartaoFiscal->Mostrar(tcSucesso, QStringLiteral("Fiscal pronto"),
                                   QStringLiteral("Certificado e CSC guardados. A nota fiscal sai "
                                                  "com eles."));
        else
            FCartaoFiscal->Mostrar(
                tcCompacto, QStringLiteral("Como fazer"),
                QStringLiteral("Ponha o pendrive, clique em Subir certificado e escolha o arquivo "
                               ".pfx. O CSC vem do site da Sefaz (Gerenciar Cód. Segurança)."));
    }
    FPontoCert->DefinirCor(FCorCert);
    FPontoCsc->DefinirCor(FCorCsc);
}

void TSecaoFiscal::SubirCertificado() {
    // Nothing is sent in demo. Cancelling the file choice or the password stops with no change.
    if (SoExemplo()) return;
    const QString arquivo = DialogosConfigurar().EscolherArquivo(
        QStringLiteral("Escolha o certificado digital (.pfx)"), FiltroCertificado());
    if (arquivo.isEmpty()) return;
    QString senha;
    if (!DialogosConfigurar().PedirSenha(
            QStringLiteral("Senha do certificado"),
            QStringLiteral("A senha que veio com o certificado digital"), QStringLiteral("Guardar"),
            senha))
        return;
    // Held in an optional so the wait cursor is gone before the result card shows.
    std::optional<TCursorEspera> espera(std::in_place);
    FCartaoFiscal->Mostrar(tcInformacao, QStringLiteral("Guardando o certificado…"),
                           QStringLiteral("Conferindo se é o certificado desta loja."));
    // The send blocks this thread, so the card is painted now rather than on the next event-loop
    // pass.
    FCartaoFiscal->repaint();
    std::string erro, aviso;
    const bool ok =
        EnviarCertificado(arquivo.toStdString(), senha.toStdString(), FResumoFiscal, erro, aviso);
    espera.reset();
    if (ok) {
        FFiscalCarregado = true;
        MostrarResumoFiscal();
        // Replaces the card MostrarResumoFiscal just showed with the server's notice.
        FCartaoFiscal->Mostrar(tcSucesso, QStringLiteral("Certificado guardado"),
                               ParaQString(aviso));
    } else {
        FCartaoFiscal->Mostrar(tcErro, QStringLiteral("Não deu para guardar"), ParaQString(erro));
    }
}

void TSecaoFiscal::ColocarCsc() {
    // Same flow as SubirCertificado, with two fields; SalvarCsc trims them.
    if (SoExemplo()) return;
    std::vector<QString> valores(2);
    if (!DialogosConfigurar().PedirCampos(
            QStringLiteral("CSC da Sefaz"), QStringLiteral("Guardar"),
            {QStringLiteral("CSC (o código grande que a Sefaz mostra)"),
             QStringLiteral("ID do CSC (ex.: 1 ou 000001)")},
            valores, {false, false}))
        return;
    std::optional<TCursorEspera> espera(std::in_place);
    std::string erro, aviso;
    const bool ok =
        SalvarCsc(valores[0].toStdString(), valores[1].toStdString(), FResumoFiscal, erro, aviso);
    espera.reset();
    if (ok) {
        FFiscalCarregado = true;
        MostrarResumoFiscal();
        FCartaoFiscal->Mostrar(tcSucesso, QStringLiteral("CSC guardado"), ParaQString(aviso));
    } else {
        FCartaoFiscal->Mostrar(tcErro, QStringLiteral("Não deu para guardar"), ParaQString(erro));
    }
}
}  // namespace ov
