// The main window's timers and status indicators, and the optional side-menu entries.
//
// Four timers keep the window and the program current: the 2-second status check (window on
// screen, device report, refused queue entries, update readiness and the automatic update,
// remote restart, network pill, queue notice), the 15-second idle check (back to the start
// page after ten minutes without input), the minute's work, which also runs whenever the
// program is activated (connectivity recovery, queue sender, menu probes, reload of the
// visible page), and the one-shot probe of the optional entries 1.2 seconds after the window
// is built. Everything runs on the interface thread; the background threads (queue sender,
// update checker, device report, command poller) only leave state that these handlers read
// through their accessors. Every duration reads the window's Relogio.

#include "core/uajustesdemo.h"
#include "core/uaparelho.h"
#include "core/uapi.h"
#include "core/uatualiza.h"
#include "core/ucomandos.h"
#include "core/udatahora.h"
#include "core/ufila.h"
#include "core/uprod.h"
#include "products/upaginaprodutos.h"
#include "shell/ucargascadastros.h"
#include "shell/uenviosjanela.h"
#include "shell/uinicio.h"
#include "shell/umenuopcional.h"
#include "shell/upopatualiza.h"
#include "shell/uprincipal.h"
#include "shell/usidebar.h"
#include "widgets/ubarrajanela.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/uesperarede.h"
#include "widgets/upainel.h"
#include "widgets/uraio.h"
#include "widgets/usondas.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace ov {

namespace uprincipal_status {

// Runs a tick unless another one is running (a modal dialog of the first lets timers fire) or
// a request of the interface waits (its page must find on its return what it left).
class TGuardaTick {
public:
    explicit TGuardaTick(bool& ocupado) : FOcupado(ocupado), FLivre(!ocupado && !RedeEmEspera()) {
        if (FLivre) FOcupado = true;
    }
    ~TGuardaTick() {
        if (FLivre) FOcupado = false;
    }
    TGuardaTick(const TGuardaTick&) = delete;
    TGuardaTick& operator=(const TGuardaTick&) = delete;
    bool Livre() const { return FLivre; }

private:
    bool& FOcupado;
    bool FLivre;
};

bool SemInternet() {
    return ModoSemInternet || SemConexao;
}

// "n" of OV_DEMO_FILA: its digits as an integer, 0 when it is not a number.
int LerInteiroAmbiente(const char* valor) {
    bool ok = false;
    const int n = QString::fromUtf8(valor).trimmed().toInt(&ok);
    return ok ? n : 0;
}

bool DecorridoMaisQue(std::uint64_t agora, std::uint64_t desde, std::uint64_t ms) {
    return agora > desde && agora - desde > ms;
}

}  // namespace uprincipal_status

using uprincipal_status::SemInternet;

QString TextoBotaoAtualizar(const QString& versao) {
    return QStringLiteral("Versão ") + versao + QStringLiteral(" pronta  ·  Atualizar agora");
}

QString TextoAvisoRede(int pendentes, bool semInternet, const std::string& ultimoErro) {
    const QString n = QString::number(pendentes);
    if (semInternet) {
        if (pendentes < 1) return QStringLiteral("Sem internet  ·  trabalhando neste computador");
        return QStringLiteral("Sem internet  ·  ") + n +
               QStringLiteral(" alteração(ões) esperando para ir ao servidor");
    }
    QString texto = n + QStringLiteral(" alteração(ões) para subir ao servidor");
    if (!ultimoErro.empty())
        texto += QStringLiteral("  ·  última tentativa: ") + QString::fromStdString(ultimoErro);
    else
        texto += QStringLiteral("  ·  clique para enviar agora");
    return texto;
}

QString TextoAvisoFila(int pendentes, bool semInternet) {
    QString texto = pendentes == 1 ? QStringLiteral("1 alteração NÃO chegou nos caixas")
                                   : QString::number(pendentes) +
                                         QStringLiteral(" alterações NÃO chegaram nos caixas");
    texto += semInternet ? QStringLiteral("  ·  computador sem internet")
                         : QStringLiteral("  ·  clique para enviar");
    return texto;
}

// --- set-up ------------------------------------------------------------------------------------

void TFormPrincipal::CriarTimers() {
    FTimerStatus = new QTimer(this);
    FTimerStatus->setInterval(2000);
    connect(FTimerStatus, &QTimer::timeout, this, [this] { AoTimerStatus(); });
    FTimerStatus->start();
    FTimerOcioso = new QTimer(this);
    FTimerOcioso->setInterval(15000);
    connect(FTimerOcioso, &QTimer::timeout, this, [this] { AoTimerOcioso(); });
    FTimerOcioso->start();
    FTimerMenuOpcional = new QTimer(this);
    FTimerMenuOpcional->setSingleShot(true);
    FTimerMenuOpcional->setInterval(1200);
    connect(FTimerMenuOpcional, &QTimer::timeout, this, [this] { AoTimerMenuOpcional(); });
    FTimerMenuOpcional->start();
    FUltimaAtividade = Agora();
}

std::uint64_t TFormPrincipal::Agora() const {
    return Relogio ? Relogio() : 0;
}

bool TFormPrincipal::Ativa() const {
    return JanelaAtiva ? JanelaAtiva() : isActiveWindow();
}

void TFormPrincipal::PararServicos() {
    FServicosParados = true;
    for (QTimer* timer : {FTimerStatus, FTimerOcioso, FTimerMinuto, FTimerMenuOpcional})
        if (timer) timer->stop();
}

void TFormPrincipal::RegistrarAtividade() {
    FUltimaAtividade = Agora();
}

// --- sign-in -------------------------------------------------------------------------------------

// Another company signed in: what the probes learnt belongs to the one before.
void TFormPrincipal::EsquecerEmpresaAnterior() {
    FSondas.clear();
    FOpcionaisDecididos.clear();
    for (int posicao : PosicoesMenuOpcional())
        FMenu->DefinirOculto(posicao, true);
    for (const TSondaStatus& sonda : SondasStatus())
        if (sonda.Esquecer) sonda.Esquecer();
    AplicarMenuSalvo();
    AplicarPapelNoMenu();
}

void TFormPrincipal::AoEntrar() {
    if (FEntrou && EmpresaId() != FEmpresaMenu) EsquecerEmpresaAnterior();
    FEntrou = true;
    // The side menu is decided before the window's first frame (the entry's first request
    // below lets it paint): what this computer remembers, answers that came after the last
    // sign-in included, and the polls that send nothing in this run (the demo's answer from the
    // sample shop) asked now rather than a moment after the window shows.
    AplicarMenuSalvo();
    if (!FServicosParados && !ServicosJanelaEnviam()) SondarTodas();
    // 1. The company's price option.
    FProdutos->CarregarPrecoTerminar9();
    // A close held during that request: the rest (services, the stores' loads) only once the
    // close went through and left the window open.
    if (AdiarParaDepoisDosFechamentos(this, [this] {
            if (isVisible() && !FechamentoDoPrograma()) ContinuarEntrada();
        }))
        return;
    ContinuarEntrada();
}

void TFormPrincipal::ContinuarEntrada() {
    // 2 and 4. The update checker and the remote-command poller (each starts once per run).
    if (!FServicosParados && FEscolhas.IniciarServicos && IniciarServicos) IniciarServicos();
    // 3. Input counts from now.
    FUltimaAtividade = Agora();
    // 5. The minute's work, also on every activation of the program.
    if (!FTimerMinuto) {
        FTimerMinuto = new QTimer(this);
        FTimerMinuto->setInterval(60000);
        connect(FTimerMinuto, &QTimer::timeout, this, [this] { AoTimerMinuto(); });
        if (!FServicosParados) FTimerMinuto->start();
        connect(qApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState estado) {
                    if (estado == Qt::ApplicationActive && !FServicosParados) AoTimerMinuto();
                });
    }
    // 6. The greeting, right of the name picture (or of the name written in its font).
    int esquerda;
    if (!FImagemNome->isHidden()) {
        esquerda = FImagemNome->x() + FImagemNome->width() + 18;
    } else {
        esquerda = FRotuloNome->x() +
                   QFontMetrics(FRotuloNome->font()).horizontalAdvance(QStringLiteral("Orvalis")) +
                   18;
    }
    FSaudacao->move(esquerda, FSaudacao->y());
    FSaudacao->setText(QStringLiteral("·   ") + ParaQString(EmpresaNome()));
    // The stores load on workers from here on, so that each page's first search finds its
    // store in memory (the product list below waits for its own).
    FCargas->Iniciar();
    // 7. A fresh product list and an empty form.
    if (QLineEdit* busca = FProdutos->CampoBusca()) busca->clear();
    FProdutos->AtualizarListaProdutos(false);
    TProd vazio;
    vazio.unidade_comercial = "UN";
    FProdutos->AbrirFichaProduto(vazio, true);
    FProdutos->FichaAlterada = false;
    FProdutos->AtualizarContagemEtiquetas();
    // 8. The page the way in chose: the start page after a sign-in; the demo shows the product
    // page with its search in focus (its switch then opens its scene).
    if (FInicio && !FServicosParados && !SondasStatus().empty() && MenuOpcionalPorDecidir())
        FInicio->AguardarMenu(true);
    MostrarPagina(FEscolhas.PaginaInicial);
    if (FEscolhas.FocoNaBusca)
        if (QLineEdit* busca = FProdutos->CampoBusca()) busca->setFocus();
}

// --- the status check ------------------------------------------------------------------------

bool TFormPrincipal::PodeAtualizarAgora() {
    if (!Ativa()) return false;
    if (FPaginaAtual == pgInicio) return true;
    return FPaginaAtual == pgProdutos && !FProdutos->FolhaAberta(fpFicha) &&
           !FProdutos->FichaAlterada;
}

void TFormPrincipal::InstalarAtualizacao() {
    if (!AtualizacaoSemEnvio().empty()) return;
    if (EstadoAtualizacao && EstadoAtualizacao() == 2 && AplicarAtualizacao &&
        AplicarAtualizacao()) {
        if (Terminar) Terminar();
        return;
    }
    if (ReiniciarPrograma) ReiniciarPrograma();
}

void TFormPrincipal::AoTimerStatus() {
    uprincipal_status::TGuardaTick guarda(FEmTick);
    if (!guarda.Livre() || FServicosParados) return;
    const bool envia = ServicosJanelaEnviam();
    // 1. The window stays on screen.
    if (isVisible()) FBarraJanela->ManterNaTela();
    // 2. The device report, once a company is signed in.
    if (envia && !EmpresaId().empty() && !TokenAcesso().empty())
        IniciarFioAparelho(ObterVersao().toStdString());
    // 3. Creations the server refused go to their tables' owners (a refused product leaves
    // the local list).
    EntregarCriacoesRecusadas();
    // 4. The refusal messages.
    const std::string avisos = PegarAvisosFila();
    if (!avisos.empty() && Avisar)
        Avisar(
            QStringLiteral("Atenção"),
            QString::fromStdString(avisos) + QStringLiteral("Confira o cadastro e salve de novo."));
    // 5. A downloaded update: announced once, then the top-bar button; installed at a quiet
    // moment.
    if (envia && EstadoAtualizacao && EstadoAtualizacao() == 2) {
        const QString versao =
            QString::fromStdString(VersaoBaixada ? VersaoBaixada() : std::string());
        FBotaoAtualizar->DefinirLegenda(TextoBotaoAtualizar(versao));
        const bool popVisivel = FPopAtualiza->isVisible();
        if (!popVisivel && FVersaoAvisada == versao) {
            if (FBotaoAtualizar->isHidden()) {
                FBotaoAtualizar->move((FTopo->width() - FBotaoAtualizar->width()) / 2,
                                      FBotaoAtualizar->y());
                FBotaoAtualizar->show();
                FBotaoAtualizar->raise();
            }
        } else {
            FBotaoAtualizar->hide();
        }
        if (uprincipal_status::DecorridoMaisQue(Agora(), FUltimaAtividade, kOciosoMs) &&
            PodeAtualizarAgora()) {
            InstalarAtualizacao();
            return;
        }
        if (FVersaoAvisada != versao) {
            FVersaoAvisada = versao;
            FBotaoAtualizar->hide();
            FPopAtualiza->Mostrar(versao);
        }
    } else {
        FBotaoAtualizar->hide();
    }
    // 6. A remote restart waits for a quiet moment.
    if (envia && PedidoReiniciar && PedidoReiniciar()) FReiniciarPendente = true;
    if (FReiniciarPendente && (PodeAtualizarAgora() || (uprincipal_status::DecorridoMaisQue(
                                                            Agora(), FUltimaAtividade, 60000) &&
                                                        !FProdutos->FichaAlterada))) {
        FReiniciarPendente = false;
        InstalarAtualizacao();
        return;
    }
    // 7. The network pill.
    const int pendentes = ContarPendentesFila();
    const bool semInternet = SemInternet();
    if (semInternet) {
        FAvisoRede->DefinirClicavel(0);
        FAvisoRede->DefinirTexto(TextoAvisoRede(pendentes, true, {}));
        PosicionarAvisoRede();
        if (FAvisoRede->isHidden()) {
            FAvisoRede->show();
            FAvisoRede->raise();
        }
    } else if (pendentes < 1) {
        FAvisoRede->hide();
    } else {
        FAvisoRede->DefinirClicavel(1);
        FAvisoRede->DefinirTexto(TextoAvisoRede(pendentes, false, ObterUltimoErroFila()));
        PosicionarAvisoRede();
        if (FAvisoRede->isHidden()) FAvisoRede->show();
    }
    // 8. The queue notice.
    AtualizarAvisoFila(pendentes, semInternet);
}

void TFormPrincipal::AtualizarAvisoFila(int pendentes, bool semInternet) {
    if (!FBotaoFila) return;
    const std::optional<std::string>& demo = AjustesDemo().Fila;
    if (demo && !demo->empty()) {
        pendentes = uprincipal_status::LerInteiroAmbiente(demo->c_str());
        semInternet = true;
        FFilaParadaDesde = 1;
    } else if (pendentes <= 0) {
        FFilaParadaDesde = 0;
    } else if (FFilaParadaDesde == 0) {
        FFilaParadaDesde = std::max<std::uint64_t>(Agora(), 2);
    }
    if (pendentes <= 0 || FFilaParadaDesde == 0 ||
        (FFilaParadaDesde > 1 && Agora() - FFilaParadaDesde < 60000)) {
        if (!FBotaoFila->isHidden()) FBotaoFila->hide();
        return;
    }
    const QString texto = TextoAvisoFila(pendentes, semInternet);
    if (texto != FBotaoFila->Legenda()) {
        FBotaoFila->DefinirLegenda(texto);
        const int largura =
            std::max(300, QFontMetrics(FBotaoFila->font()).horizontalAdvance(texto) + 48);
        FBotaoFila->resize(largura, FBotaoFila->height());
        FBotaoFila->Tag = FBotaoFila->height() / 2;
        DefinirRaio(FBotaoFila, FBotaoFila->height() / 2);
    }
    FBotaoFila->move((FTopo->width() - FBotaoFila->width()) / 2, FBotaoFila->y());
    if (FBotaoFila->isHidden()) {
        FBotaoFila->show();
        FBotaoFila->raise();
    }
    // The queue notice takes the update button's place.
    if (!FBotaoAtualizar->isHidden()) FBotaoAtualizar->hide();
}

void TFormPrincipal::AoClicarEnviarFila() {
    if (AoEnviarFila) AoEnviarFila();
}

// --- the idle return ---------------------------------------------------------------------------

bool TFormPrincipal::PodeVoltarAoInicio() {
    if (!Ativa()) return false;
    if (FPaginaAtual == pgProdutos) {
        if (FProdutos->FichaAlterada) return false;
        for (int folha : {fpFicha, fpEtiquetas, fpEstoque, fpImportar, fpEntrada, fpVencimento,
                          fpCategorias, fpNcm})
            if (FProdutos->FolhaAberta(folha)) return false;
        return true;
    }
    const TDescricaoPagina* d = DescricaoPagina(FPaginaAtual);
    return d && d->Regras.VoltaAoInicio;
}

void TFormPrincipal::AoTimerOcioso() {
    uprincipal_status::TGuardaTick guarda(FEmTick);
    if (!guarda.Livre() || FServicosParados) return;
    if (!FEscolhas.VoltaAoInicio || !isVisible() || FPaginaAtual == pgInicio) return;
    if (uprincipal_status::DecorridoMaisQue(Agora(), FUltimaAtividade, kOciosoMs) &&
        PodeVoltarAoInicio())
        MostrarPagina(pgInicio);
}

// --- the minute's work -------------------------------------------------------------------------

void TFormPrincipal::AoTimerMinuto() {
    // The minute's requests come after the one that waits now.
    if (AdiarParaDepoisDaEspera(this, [this] { AoTimerMinuto(); })) return;
    uprincipal_status::TGuardaTick guarda(FEmTick);
    if (!guarda.Livre() || FServicosParados) return;
    const bool envia = ServicosJanelaEnviam();
    // 1 and 2. Connectivity recovery (no request at all in demo mode).
    if (envia) {
        if (ModoSemInternet) {
            if (RenovarToken()) ModoSemInternet = false;
        } else if (SemConexao && !EmpresaId().empty()) {
            // An answer clears SemConexao inside the HTTP client; the body is not read.
            ChamarApiComRenovacao("GET",
                                  "/rest/v1/empresas?select=id&id=eq." + CodificarUrl(EmpresaId()));
        }
    }
    // 3. Only while the user can see the window.
    if (!isVisible() || !AplicacaoAtiva || !AplicacaoAtiva()) return;
    if (envia) IniciarEnvioFila();
    SondarTodas();
    AplicarPapelNoMenu();
    FProdutos->SincronizarBalanca();
    if (FPaginaAtual == pgProdutos) {
        if (!FProdutos->FolhaAberta(fpFicha) && !FProdutos->FolhaAberta(fpEtiquetas))
            FProdutos->AtualizarContagemEtiquetas();
        FProdutos->AtualizarBotaoVencimento();
        return;
    }
    const TDescricaoPagina* d = DescricaoPagina(FPaginaAtual);
    if (d && d->Regras.RecarregaNoMinuto) FPaginas[FPaginaAtual]->Recarregar();
}

// --- the optional entries ------------------------------------------------------------------------

void TFormPrincipal::DefinirItemOpcional(int posicao, bool oculto) {
    FMenu->DefinirOculto(posicao, oculto);
    FOpcionaisDecididos.insert(posicao);
    LembrarItemMenuOpcional(EmpresaId(), posicao, !oculto);
}

void TFormPrincipal::AplicarMenuSalvo() {
    FEmpresaMenu = EmpresaId();
    for (const auto& [posicao, mostrar] : LerMenuOpcional(FEmpresaMenu, PosicoesMenuOpcional())) {
        FMenu->DefinirOculto(posicao, !mostrar);
        FOpcionaisDecididos.insert(posicao);
    }
}

void TFormPrincipal::AplicarPapelNoMenu() {
    // The entries of the registry's rows follow the signed-in user's permission.
    const bool cadastro = PodeMexerNoCadastro();
    for (const TDescricaoPagina& d : TabelaPaginas())
        if (d.Regra == TRegraPapel::Cadastro && d.PosicaoMenu >= 0)
            FMenu->DefinirOculto(d.PosicaoMenu, !VisivelNoMenu(d, cadastro));
}

void TFormPrincipal::AoTimerMenuOpcional() {
    FTimerMenuOpcional->stop();
    if (FServicosParados) return;
    // The polls ask the server: after the request that waits now.
    if (AdiarParaDepoisDaEspera(this, [this] { AoTimerMenuOpcional(); })) return;
    SondarTodas();
}

void TFormPrincipal::SondarTodas() {
    for (const TSondaStatus& sonda : SondasStatus())
        Sondar(sonda.Nome);
    // The optional entries are as known as they will be for now: the start page lays its
    // tiles out once, instead of moving them as entries appear, and the entries keep these
    // places (a poll that answers later changes what is remembered for the next sign-in). A
    // round that could ask nothing (no internet) decides nothing.
    if (!SemInternet())
        for (int posicao : PosicoesMenuOpcional())
            FOpcionaisDecididos.insert(posicao);
    if (FInicio) FInicio->AguardarMenu(false);
}

bool TFormPrincipal::MenuOpcionalPorDecidir() const {
    return std::any_of(PosicoesMenuOpcional().begin(), PosicoesMenuOpcional().end(),
                       [this](int posicao) { return !ItemOpcionalDecidido(posicao); });
}

bool TFormPrincipal::ItemOpcionalDecidido(int posicao) const {
    return FOpcionaisDecididos.contains(posicao);
}

int TFormPrincipal::TentativasSonda(const std::string& nome) const {
    const auto sonda = FSondas.find(nome);
    return sonda == FSondas.end() ? 0 : sonda->second.Tentativas;
}

void TFormPrincipal::Sondar(const std::string& nome) {
    const std::span<const TSondaStatus> sondas = SondasStatus();
    const auto registro = std::find_if(sondas.begin(), sondas.end(),
                                       [&](const TSondaStatus& s) { return s.Nome == nome; });
    if (registro == sondas.end() || !registro->Sondar) return;
    TSonda& sonda = FSondas[nome];
    if (sonda.Feita || sonda.Tentativas >= kTentativasSonda || SemInternet()) return;
    const TRespostaSonda resposta = registro->Sondar();
    if (resposta.Estado == TEstadoSonda::Dispensada) return;
    ++sonda.Tentativas;
    if (resposta.Estado != TEstadoSonda::Respondeu) return;
    sonda.Feita = true;
    for (const auto& [chave, mostrar] : resposta.Entradas) {
        const TDescricaoPagina* d = DescricaoPagina(PaginaDaChave(chave));
        if (!d || d->PosicaoMenu < 0) continue;
        // An entry that keeps its place changes at the next sign-in: moved now, the entries
        // under it would shift under a pointer aiming at one of them.
        if (ItemOpcionalDecidido(d->PosicaoMenu))
            LembrarItemMenuOpcional(EmpresaId(), d->PosicaoMenu, mostrar);
        else
            DefinirItemOpcional(d->PosicaoMenu, !mostrar);
    }
    if (resposta.Entregar) {
        if (TPagina* pagina = PaginaProtocolo(PaginaDaChave(resposta.PaginaEntrega)))
            resposta.Entregar(*pagina);
        ReorganizarPaginaProdutos();
    }
}

}  // namespace ov
