#include "shell/uprincipal.h"

#include "core/uaparelho.h"
#include "core/uapi.h"
#include "core/uatualiza.h"
#include "core/ucomandos.h"
#include "core/uconfig.h"
#include "core/udatahora.h"
#include "core/ufila.h"
#include "platform/uleiturabloqueante.h"
#include "products/upaginaprodutos.h"
#include "shell/uavisos.h"
#include "shell/ucargascadastros.h"
#include "shell/uenviosjanela.h"
#include "shell/uinicio.h"
#include "shell/upopatualiza.h"
#include "shell/usidebar.h"
#include "widgets/uavisotela.h"
#include "widgets/ubarrajanela.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/udialogo.h"
#include "widgets/umarcafoco.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QProcess>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>
#include <chrono>

namespace ov {

namespace {

// The page rules' sequences, read once from the table.
const std::vector<int>& OrdemCriacao() {
    static const std::vector<int> ordem = PaginasNaOrdem(&TRegrasPagina::OrdemCriacao);
    return ordem;
}
const std::vector<int>& OrdemSaida() {
    static const std::vector<int> ordem = PaginasNaOrdem(&TRegrasPagina::OrdemSaida);
    return ordem;
}
const std::vector<int>& OrdemEsc() {
    static const std::vector<int> ordem = PaginasNaOrdem(&TRegrasPagina::OrdemEsc);
    return ordem;
}

// The rules of a page index (the empty rules outside the pages).
const TRegrasPagina& RegrasDe(int indice) {
    static const TRegrasPagina nenhuma{};
    const TDescricaoPagina* d = DescricaoPagina(indice);
    return d ? d->Regras : nenhuma;
}

// Sheets closed when another page is shown, in this order.
constexpr int kFolhasNaSaida[] = {fpEtiquetas,  fpEstoque,    fpImportar, fpEntrada, fpVencimento,
                                  fpTabelaFood, fpCategorias, fpNcm,      fpFicha};
// Sheets Esc closes, the first open one only.
constexpr int kFolhasNoEsc[] = {fpFicha, fpEtiquetas,  fpEstoque,    fpImportar,  fpEntrada,
                                fpNcm,   fpCategorias, fpTabelaFood, fpVencimento};

// A picture beside the executable; false when it is missing or unreadable.
bool CarregarImagemArquivo(QLabel* imagem, const QString& nome) {
    QPixmap figura;
    if (!figura.load(QCoreApplication::applicationDirPath() + QLatin1Char('/') + nome))
        return false;
    imagem->setPixmap(figura);
    return true;
}

// The logo and the name: a label that takes the press, so its release comes back to it and
// makes a click (the title bar's drag filter still sees the press first). Declared a Tab stop,
// it takes Space and Enter as the click.
class TMarcaClicavel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> AoClicar;

protected:
    void mousePressEvent(QMouseEvent* evento) override {
        if (evento->button() == Qt::LeftButton)
            evento->accept();
        else
            QLabel::mousePressEvent(evento);
    }
    void mouseReleaseEvent(QMouseEvent* evento) override {
        if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) &&
            AoClicar)
            AoClicar();
    }
    void keyPressEvent(QKeyEvent* evento) override {
        if (hasFocus() && AoClicar && TeclaDeClique(evento)) {
            evento->accept();
            AoClicar();
            return;
        }
        QLabel::keyPressEvent(evento);
    }
};

TMarcaClicavel* CriarImagem(QWidget* pai, int x, int y, int l, int a) {
    auto* imagem = new TMarcaClicavel(pai);
    imagem->setGeometry(x, y, l, a);
    imagem->setScaledContents(false);
    imagem->setAlignment(Qt::AlignCenter);
    imagem->setAttribute(Qt::WA_TranslucentBackground, true);
    imagem->setCursor(Qt::PointingHandCursor);
    return imagem;
}

// Scales the label's picture into its box, keeping the proportions.
void AjustarImagem(QLabel* imagem) {
    const QPixmap figura = imagem->pixmap();
    if (figura.isNull()) return;
    imagem->setPixmap(figura.scaled(imagem->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}  // namespace

QString ObterVersao() {
    return QStringLiteral("0.1.119");
}

int PaginaDaPosicaoMenu(int posicao) {
    const TDescricaoPagina* d = DescricaoNaPosicaoMenu(posicao);
    return d && d->Destino == TDestino::Pagina ? d->Indice : posicao;
}

int PosicaoMenuDaPagina(int pagina) {
    const TDescricaoPagina* d = DescricaoPagina(pagina);
    return d && d->PosicaoMenu >= 0 ? d->PosicaoMenu : pagina;
}

const std::vector<int>& PosicoesMenuOpcional() {
    static const std::vector<int> posicoes = [] {
        std::vector<int> p;
        for (const TDescricaoPagina& d : TabelaPaginas())
            if (d.Regra == TRegraPapel::Opcional && d.PosicaoMenu >= 0) p.push_back(d.PosicaoMenu);
        std::sort(p.begin(), p.end());
        return p;
    }();
    return posicoes;
}

QRect CalcularGeometriaInicial(const QRect& tela, const QRect& areaTrabalho) {
    int largura = 1340, altura = 740;
    int esquerda = tela.x() + (tela.width() - largura) / 2;
    int topo = tela.y() + (tela.height() - altura) / 2;
    if (tela.width() < 1360) {
        esquerda = tela.x();
        largura = tela.width();
    }
    if (tela.height() < 780) {
        topo = areaTrabalho.y();
        altura = areaTrabalho.height();
    }
    return QRect(esquerda, topo, largura, altura);
}

std::string MontarEnderecoPortal(const std::string& site, const std::string& tokenAcesso,
                                 const std::string& tokenRenovacao, const std::string& caminho) {
    std::string endereco = site + "/entrar-app#at=" + CodificarUrl(tokenAcesso) +
                           "&rt=" + CodificarUrl(tokenRenovacao);
    if (!caminho.empty()) endereco += "&vai=" + CodificarUrl(caminho);
    return endereco;
}

// ---------------------------------------------------------------------------------------------

TFormPrincipal::TFormPrincipal(TFabricaPaginas fabrica, QRect tela, QRect areaTrabalho)
    : QWidget(nullptr) {
    setWindowTitle(QStringLiteral("Orvalis"));
    setWindowFlag(Qt::FramelessWindowHint, true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Qt::white);
    setPalette(paleta);
    setAutoFillBackground(true);
    FCargas = new TCargasCadastros(this);
    AbrirEndereco = [](const QUrl& endereco) { return QDesktopServices::openUrl(endereco); };
    RenovarSessao = [] { return RenovarToken(); };
    AoEnviarFila = [] { IniciarEnvioFila(); };
    Relogio = [] { return static_cast<std::uint64_t>(TiquesMs()); };
    JanelaAtiva = [this] { return isActiveWindow(); };
    AplicacaoAtiva = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
    IniciarServicos = [] {
        // The update checker not while working offline.
        if (!ModoSemInternet) IniciarConferidor(ObterVersao().toStdString());
        IniciarConfComandos(LerIdAparelho());
    };
    EstadoAtualizacao = [] { return static_cast<int>(ObterEstadoAtualizacao()); };
    VersaoBaixada = [] { return ObterVersaoBaixada(); };
    PedidoReiniciar = [] { return PegarPedidoReiniciar(); };
    AplicarAtualizacao = [] { return AplicarAtualizacaoAgora(ObterVersao().toStdString()); };
    ReiniciarPrograma = [] {
        QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
        QCoreApplication::quit();
    };
    Terminar = [] { QCoreApplication::quit(); };
    Avisar = [](const QString& titulo, const QString& mensagem) {
        Confirmar(titulo, mensagem, QStringLiteral("Entendi"), QStringLiteral("Fechar"));
    };
    PedirCamposDemo = [](const QString& titulo, const QString& ok,
                         const std::vector<QString>& rotulos, const std::vector<bool>& senhas) {
        std::vector<QString> valores(rotulos.size());
        PedirCampos(titulo, ok, rotulos, valores, senhas);
    };
    PedirTextoDemo = [](const QString& titulo, const QString& rotulo) {
        QString texto;
        PedirTexto(titulo, rotulo, texto);
    };

    if (tela.isEmpty() || areaTrabalho.isEmpty()) {
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            if (tela.isEmpty()) tela = s->geometry();
            if (areaTrabalho.isEmpty()) areaTrabalho = s->availableGeometry();
        }
    }
    FGeometriaInicial = CalcularGeometriaInicial(tela, areaTrabalho);
    setGeometry(FGeometriaInicial);
    // Key preview: the window sees every key of its controls first.
    qApp->installEventFilter(this);

    MontarTela(fabrica ? fabrica : TFabricaPaginas(CriarPagina));

    if (!areaTrabalho.isEmpty()) {
        const QRect area = areaTrabalho;
        FBarraJanela->ObterAreaTrabalho = [area](QWidget*) { return area; };
    }
    FBarraJanela->AlternarMaximizar();
    AoRedimensionar();
    CriarTimers();
}

TFormPrincipal::~TFormPrincipal() {
    qApp->removeEventFilter(this);
    PararServicos();
}

void TFormPrincipal::MontarTopo() {
    FTopo = new TPainel(this);
    FTopo->DefinirCor(CorRGB(paleta::Azul));

    FLogo = CriarImagem(FTopo, 14, 10, 36, 36);
    CarregarImagemArquivo(FLogo, QStringLiteral("logo-barra.png"));
    if (EpocaDeNatal() && CarregarImagemRecurso(FLogo, QStringLiteral("NATAL_BARRA")))
        FLogo->setGeometry(13, 3, 42, 49);
    AjustarImagem(FLogo);

    auto* rotuloNome = new TMarcaClicavel(QStringLiteral("Orvalis"), FTopo);
    FRotuloNome = rotuloNome;
    FRotuloNome->setGeometry(60, 14, 180, 28);
    FRotuloNome->setFont(FonteKit(22, 1));
    FRotuloNome->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    FRotuloNome->setCursor(Qt::PointingHandCursor);
    FRotuloNome->hide();

    FImagemNome = CriarImagem(FTopo, 60, 18, 166, 20);
    if (CarregarImagemArquivo(FImagemNome, QStringLiteral("nome-branco.png"))) {
        AjustarImagem(FImagemNome);
    } else {
        FImagemNome->hide();
        FRotuloNome->show();
    }

    FSaudacao = CriarTextoLivre(FTopo, QRect(240, 19, 500, 22), 15, false,
                                ClarearCor(CorRGB(paleta::Azul), 0.25), false);

    FBotaoAtualizar = CriarBotao(
        FTopo, 640, 12, 330, 32, QStringLiteral("Nova versão pronta  ·  Atualizar agora"),
        CorRGB(0xDCFCE7), CorRGB(0x166534), [this](TPainel*) { AoClicarAtualizar(); });
    FBotaoAtualizar->setFont(FonteKit(14));
    FBotaoAtualizar->Tag = 16;
    DefinirRaio(FBotaoAtualizar, 16);
    FBotaoAtualizar->setToolTip(QStringLiteral("Fecha e abre o Orvalis já na versão nova"));
    FBotaoAtualizar->hide();

    FBotaoFila = CriarBotao(FTopo, 640, 12, 420, 32, QString(), CorRGB(0xC62828), Qt::white,
                            [this](TPainel*) { AoClicarEnviarFila(); });
    FBotaoFila->setFont(FonteKit(14, 1));
    FBotaoFila->hide();

    FPopAtualiza = new TPopAtualiza(this);
    FPopAtualiza->AoAtualizar = [this](TPopAtualiza*) { AoClicarAtualizar(); };

    FBarraJanela = new TBarraJanela(this, true, FTopo);
    FBarraJanela->DefinirTopoBotoes((kAlturaTopo - 30) / 2);

    FAvisos = new TPainelAvisos(this, FTopo);
    FAvisos->AoAbrirDestino = [this](const std::string& destino) { AoIrParaDestino(destino); };
    FAvisos->AoMudar = [this](TPainelAvisos*) {
        Alinhar();
        ReorganizarPaginaProdutos();
    };
    for (QWidget* superficie :
         {static_cast<QWidget*>(FTopo), static_cast<QWidget*>(FLogo),
          static_cast<QWidget*>(FRotuloNome), static_cast<QWidget*>(FImagemNome),
          static_cast<QWidget*>(FSaudacao)})
        FBarraJanela->RegistrarArrasto(superficie);
    // The logo and the name go to the start page.
    for (QLabel* marca : {FLogo, FRotuloNome, FImagemNome})
        static_cast<TMarcaClicavel*>(marca)->AoClicar = [this] { AoClicarLogo(); };
    // One stop for the three: the logo (the name beside it does the same).
    DeclararParadaTab(FLogo);
}

void TFormPrincipal::MontarRodape() {
    FRodape = new TPainel(this);
    FRodape->DefinirCor(CorRGB(paleta::AzulPalido));
    FVersao =
        CriarTextoLivre(FRodape, QRect(16, 16, 400, 20), 13, false, QColor(128, 128, 128), false);
    FVersao->setText(QStringLiteral("Orvalis  ·  versão ") + ObterVersao());
    FAvisoRede = new TAvisoRede(FRodape);
    FAvisoRede->setGeometry(250, 12, 900, 28);
    FAvisoRede->setCursor(Qt::PointingHandCursor);
    // Hidden until the status check has something to say (an empty pill still shows the
    // offline sign).
    FAvisoRede->hide();
    // Only the pill of changes waiting to go sends them; the offline pill only tells.
    FAvisoRede->AoClicar = [this](TAvisoRede* pilula) {
        if (pilula->Modo() == 1) AoClicarEnviarFila();
    };
    FRodape->installEventFilter(this);
}

void TFormPrincipal::MontarTela(const TFabricaPaginas& fabrica) {
    MontarTopo();
    MontarRodape();

    FMenu = new TBarraLateral(this);
    const bool cadastro = PodeMexerNoCadastro();
    for (int i = 0; i < QuantidadeItensMenu(); ++i) {
        const TDescricaoPagina* d = DescricaoNaPosicaoMenu(i);
        FMenu->AdicionarItem(QString::fromUtf8(d->Nome), d->Icone, d->GrupoMenu);
        if (!VisivelNoMenu(*d, cadastro)) FMenu->DefinirOculto(i, true);
    }
    FMenu->AoEscolher = [this](TBarraLateral*, int posicao) { AoEscolherItemMenu(posicao); };
    // The collapse button changes the menu's width: the pages follow.
    FMenu->installEventFilter(this);

    TServicosPagina servicos;
    servicos.AbrirPortal = [this] { AoClicarPortal(); };
    servicos.AbrirCadernetaDe = [this](const std::string& id, const std::string& tipo) {
        return AbrirCadernetaDe(id, tipo);
    };
    servicos.AlternarTabelaFood = [this] { FProdutos->AlternarTabelaFood(); };
    servicos.FecharTabelaFood = [this] {
        if (FProdutos->FolhaAberta(fpTabelaFood)) {
            FProdutos->FecharFolha(fpTabelaFood);
            ReorganizarPaginaProdutos();
        }
    };
    servicos.MudouPlataformaFood = [this] {
        const TGanchosPagina& ganchos = Ganchos(PaginaDaTabelaFood());
        FProdutos->AoMudarPlataformaFood(ganchos.Plataforma ? ganchos.Plataforma() : 0);
    };

    auto criar = [&](int indice) {
        TPagina* pagina = fabrica(indice, this, servicos);
        if (!pagina) pagina = CriarPagina(indice, this, servicos);
        pagina->setParent(this);
        pagina->hide();
        FPaginas[indice] = pagina;
        if (const TLigarPagina ligar = DescricaoPagina(indice)->Regras.Ligar)
            ligar(pagina, FGanchos[indice]);
    };

    for (int indice : OrdemCriacao()) {
        if (indice == pgProdutos) {
            // The product page is the window's partner for sheets and keys: whatever the
            // factory gives must be one.
            TPagina* produtos = fabrica(pgProdutos, this, servicos);
            FProdutos = dynamic_cast<TPaginaProdutos*>(produtos);
            if (!FProdutos) {
                delete produtos;
                FProdutos = new TPaginaProdutos(this);
            }
            FProdutos->hide();
            FPaginas[pgProdutos] = FProdutos;
            LigarPaginaProdutos();
        } else if (indice == pgInicio) {
            FInicio = new TPaginaInicio(this);
            FInicio->DefinirMenu(FMenu);
            FInicio->AoClicarBloco = [this](TPaginaInicio*, int valor) { AoClicarBloco(valor); };
            // The greeting of the hour follows the server's clock, like every "now".
            FInicio->HoraLocal = [] { return ParaQDateTime(ObterAgoraServidor()).time(); };
            FInicio->hide();
            FPaginas[pgInicio] = FInicio;
        } else {
            criar(indice);
        }
    }

    FAvisoJanela = new TAvisoTela(this);
    Alinhar();

    // The optional entries start hidden (their rule), then show as this computer remembers
    // them for the company (see DefinirItemOpcional).
    AplicarMenuSalvo();
}

// What the product page reaches back for: the redraw lock and the Food page's room for the
// price table.
void TFormPrincipal::LigarPaginaProdutos() {
    FProdutos->TravarDesenho = [this] { TravarDesenho(); };
    FProdutos->LiberarDesenho = [this] { LiberarDesenho(); };
    // Every re-layout of the page (its own included) re-docks the notices drawer at its step.
    FProdutos->ReposicionarAvisos = [this] {
        if (FAvisos) FAvisos->Reposicionar();
    };
    FProdutos->AoMudarTabelaFood = [this] {
        TPagina* abrigo = PaginaProtocolo(FPaginaAtual);
        if (!abrigo || !abrigo->isVisible() || !RegrasDe(FPaginaAtual).AbrigaTabelaFood) return;
        abrigo->DefinirMargemDireita(FProdutos->FolhaAberta(fpTabelaFood) ? kMargemTabelaFood : 0);
        abrigo->Reajustar();
    };
    // The price table opens in the Food page's platform while that page shows, else both.
    FProdutos->PrepararTabelaFood = [this] {
        const int indice = PaginaDaTabelaFood();
        TPagina* abrigo = PaginaProtocolo(indice);
        if (!abrigo) return 0;
        abrigo->FecharPainel();
        const TGanchosPagina& ganchos = Ganchos(indice);
        return abrigo->isVisible() && ganchos.Plataforma ? ganchos.Plataforma() : 0;
    };
}

QWidget* TFormPrincipal::Pagina(int indice) const {
    if (indice < 0 || indice >= kQtdPaginas) return nullptr;
    return FPaginas[indice];
}

TPagina* TFormPrincipal::PaginaProtocolo(int indice) const {
    if (indice < 0 || indice >= kQtdPaginas) return nullptr;
    return FPaginas[indice];
}

TGanchosPagina& TFormPrincipal::Ganchos(int indice) {
    if (indice < 0 || indice >= kQtdPaginas) {
        FSemGanchos = {};
        return FSemGanchos;
    }
    return FGanchos[static_cast<std::size_t>(indice)];
}

bool TFormPrincipal::PaginaVisitada(int indice) const {
    return indice >= 0 && indice < kQtdPaginas && FVisitadas[indice];
}

bool TFormPrincipal::FichaAlterada() const {
    return FProdutos && FProdutos->FichaAlterada;
}

bool TFormPrincipal::ConfirmarDescartarAlteracoes() {
    return FProdutos->ConfirmarDescartarAlteracoes();
}

bool TFormPrincipal::ConfirmarDescartarTudo() {
    if (!ConfirmarDescartarAlteracoes()) return false;
    // Drawers dock on the window when they open. The product form's own drawer asks nothing
    // more: its changes were kept or dropped above.
    for (TPainelLateral* g : findChildren<TPainelLateral*>())
        if (g->EstaAberto() && g->PodeFechar && !g->PodeFechar(g)) return false;
    return true;
}

// --- switching ---------------------------------------------------------------------------------

void TFormPrincipal::MostrarPagina(int p) {
    // 1. Leaving a product form with unsaved changes needs the user's word.
    if (FPaginaAtual == pgProdutos && p != pgProdutos && !ConfirmarDescartarAlteracoes()) {
        FMenu->DefinirSelecionado(PosicaoMenuDaPagina(pgProdutos));
        return;
    }
    // From here until the page is up, a blocking read on this thread is a fault (debug builds).
    const TDescricaoPagina* descricao = DescricaoPagina(p);
    TMostraPagina mostra(descricao ? descricao->Nome : "?");
    const TRegrasPagina& regras = RegrasDe(p);
    // The keyboard's place, before the switch hides what may hold it.
    const bool focoNumaPagina = FocoNumaPagina(p);
    // 2. The product page's sheets; the food table stays for a page that shelters it.
    if (p != pgProdutos) {
        for (int folha : kFolhasNaSaida) {
            if (folha == fpTabelaFood && regras.AbrigaTabelaFood) continue;
            FProdutos->FecharFolha(folha);
        }
    }
    // 3. Leave hooks, for shown and hidden pages alike.
    for (int i : OrdemSaida()) {
        if (i == p) continue;
        FPaginas[i]->FecharPainel();
        if (RegrasDe(i).PararAoSair) FPaginas[i]->PararAtualizacoes();
    }
    // 4. Visibility. A hidden page stands in the room it will have beside the menu before it
    // shows (Alinhar keeps it there), so that it lays itself out once, at that size: shown at
    // the room of the start page, it would lay out there and again when the menu comes back.
    if (p != pgInicio && p >= 0 && p < kQtdPaginas && FPaginas[p]->isHidden()) {
        const QRect r = AreaDasPaginas(true);
        if (FPaginas[p]->geometry() != r) FPaginas[p]->setGeometry(r);
    }
    FProdutos->setVisible(p == pgProdutos);
    if (p == pgProdutos) {
        FProdutos->AtualizarContagemEtiquetas();
        FProdutos->AtualizarSeCatalogoMudou();
    }
    for (int i = 1; i < kQtdPaginas; ++i)
        FPaginas[i]->setVisible(i == p);
    FMenu->setVisible(p != pgInicio);
    Alinhar();
    // 5. The start page greets the shop.
    if (p == pgInicio) {
        FInicio->DefinirNomeEmpresa(ParaQString(EmpresaNome()));
        FInicio->update();
    }
    // 6. Shown hooks; the reload only on a later visit.
    if (regras.Ativacao == TAtivacao::AntesDaVisita) {
        const bool jaVisitada = FVisitadas[p];
        FPaginas[p]->Ativar();
        if (jaVisitada && descricao->RecarregaNaVolta) FPaginas[p]->Recarregar();
    }
    // 7 and 8. A page activated after its visit always finds itself visited.
    if (p >= 0 && p != pgInicio) FVisitadas[p] = true;
    if (regras.Ativacao == TAtivacao::DepoisDaVisita) FPaginas[p]->Ativar();
    // 9 and 10.
    FPaginaAtual = p;
    FMenu->DefinirSelecionado(p == pgInicio ? -1 : PosicaoMenuDaPagina(p));
    // A notice of the page left behind stays only where it was shown.
    if (p == pgProdutos) FAvisoJanela->Mostrar(QString(), false);
    // 11.
    if (p == pgProdutos && FProdutos->isVisible()) {
        QLineEdit* busca = FProdutos->CampoBusca();
        if (busca && busca->isVisibleTo(this) && busca->isEnabled()) busca->setFocus();
    } else if (p != pgInicio && p >= 0 && p < kQtdPaginas &&
               (focoNumaPagina || FocoNumaPagina(p))) {
        // Any other page starts the keyboard on its entry of the side menu, as when it is chosen
        // there by the keyboard, so that the first Tab enters the page at its first stop in
        // reading order. Left alone, the focus was wherever Qt put it: the control after the one
        // the switch hid, in creation order, or the page's first field when the window was
        // activated after the switch, or nothing (the first Tab then went to the logo).
        FMenu->setFocus(Qt::OtherFocusReason);
    }
}

bool TFormPrincipal::FocoNumaPagina(int p) const {
    // Nothing, a control no longer shown, or one of a page other than p: the focus is no
    // one's. The top bar, the side menu, an open drawer or a dialog keep theirs.
    QWidget* foco = QApplication::focusWidget();
    if (!foco || foco == this) return true;
    if (!isAncestorOf(foco)) return false;
    if (!foco->isVisible()) return true;
    for (int i = 0; i < kQtdPaginas; ++i)
        if (i != p && FPaginas[i] && FPaginas[i]->isAncestorOf(foco)) return true;
    return false;
}

void TFormPrincipal::AoEscolherItemMenu(int posicao) {
    const TDescricaoPagina* d = DescricaoNaPosicaoMenu(posicao);
    if (!d) return;
    switch (d->Destino) {
        case TDestino::Pagina:
            MostrarPagina(d->Indice);
            break;
        case TDestino::Portal:
            AoClicarPortal();
            break;
        case TDestino::Sair:
            Sair();
            break;
        case TDestino::Loja:
            AbrirPortal("/orvalis-loja");
            break;
    }
}

void TFormPrincipal::AoClicarBloco(int valor) {
    const TDescricaoPagina* d = DescricaoDoBloco(valor);
    if (d && d->Destino == TDestino::Loja)
        AbrirPortal("/orvalis-loja");
    else
        AoEscolherItemMenu(valor);
}

void TFormPrincipal::AoIrParaDestino(const std::string& destino) {
    const int pagina = PaginaDoDestino(destino);
    if (pagina < 0) return;
    MostrarPagina(pagina);
    // A refused switch (unsaved product changes) opens nothing.
    const TGanchosPagina& ganchos = Ganchos(pagina);
    if (FPaginaAtual == pagina && ganchos.AbrirDestino) ganchos.AbrirDestino(destino);
    // A notice's button pressed by the keyboard: the focus left with the closed drawer, and
    // the page takes it as one opened from the menu (the menu keeps it, on the page's entry,
    // the next Tab going into the page), unless the page gave it a place of its own.
    const QWidget* foco = QApplication::focusWidget();
    if (FPaginaAtual == pagina && FAvisos && FAvisos->DestinoPeloTeclado() && FMenu->isVisible() &&
        (!foco || !foco->isVisible() || CobertoPorGaveta(foco) ||
         !FPaginas[pagina]->isAncestorOf(foco)))
        FMenu->setFocus(Qt::TabFocusReason);
}

void TFormPrincipal::AoClicarLogo() {
    if (FPaginaAtual != pgInicio) MostrarPagina(pgInicio);
}

bool TFormPrincipal::AbrirCadernetaDe(const std::string& id, const std::string& tipo) {
    MostrarPagina(pgCaderneta);
    const TGanchosPagina& ganchos = Ganchos(pgCaderneta);
    return ganchos.AbrirPessoa && ganchos.AbrirPessoa(id, tipo);
}

// --- keys ---------------------------------------------------------------------------------------

bool TFormPrincipal::AoTeclar(int tecla, Qt::KeyboardModifiers shift) {
    if (tecla == Qt::Key_Escape) {
        // The notices drawer stands over every page and its drawers: it closes first.
        if (FAvisos->EstaAberto()) {
            FAvisos->Fechar();
            return true;
        }
        for (int folha : kFolhasNoEsc) {
            if (!FProdutos->FolhaAberta(folha)) continue;
            if (!FProdutos->FecharFolha(folha)) continue;
            if (folha == fpNcm) ReorganizarPaginaProdutos();
            return true;
        }
        for (int i : OrdemEsc())
            if (FPaginas[i]->isVisible() && FPaginas[i]->FecharPainel()) return true;
        return false;
    }
    if (!(shift & Qt::ControlModifier)) return false;
    switch (tecla) {
        case Qt::Key_S:
            FProdutos->SalvarFichaProduto();
            return true;
        case Qt::Key_N:
            FProdutos->NovoProduto();
            return true;
        case Qt::Key_F: {
            QLineEdit* busca = FProdutos->CampoBusca();
            if (busca && busca->isVisible() && busca->isEnabled()) {
                busca->setFocus(Qt::ShortcutFocusReason);
                busca->selectAll();
            }
            return true;
        }
        default:
            return false;
    }
}

// --- portal and leaving -------------------------------------------------------------------------

void TFormPrincipal::MostrarAviso(const QString& texto, bool erro) {
    if (FProdutos->isVisible()) {
        FAvisoJanela->Mostrar(QString(), false);
        FProdutos->MostrarAviso(texto, erro);
        return;
    }
    FAvisoJanela->Mostrar(texto, erro);
    PosicionarAvisoJanela();
}

void TFormPrincipal::AbrirPortal(const std::string& caminho) {
    if (const std::string semEnvio = PortalSemEnvio(); !semEnvio.empty()) {
        MostrarAviso(ParaQString(semEnvio), false);
        return;
    }
    if (RenovarSessao) RenovarSessao();
    const std::string acesso = TokenAcesso();
    const std::string renovacao = TokenRenovacao();
    if (acesso.empty() || renovacao.empty()) {
        MostrarAviso(QStringLiteral("Não consegui abrir o Portal: entre de novo."), true);
        return;
    }
    const std::string site = ObterConfiguracao().UrlSite;
    if (site.empty()) {
        MostrarAviso(QStringLiteral("Não consegui abrir o Portal: o endereço do site não está "
                                    "configurado."),
                     true);
        return;
    }
    const QUrl endereco = QUrl::fromEncoded(
        QByteArray::fromStdString(MontarEnderecoPortal(site, acesso, renovacao, caminho)),
        QUrl::StrictMode);
    if (!endereco.isValid() || !AbrirEndereco || !AbrirEndereco(endereco)) {
        MostrarAviso(QStringLiteral("Não achei um navegador neste computador para abrir o Portal."),
                     true);
        return;
    }
    MostrarAviso(caminho == "/orvalis-loja"
                     ? QStringLiteral("Abrindo a loja de compras no navegador…")
                     : QStringLiteral("Abrindo o Portal no navegador…"),
                 false);
}

void TFormPrincipal::Sair() {
    if (!ConfirmarDescartarTudo()) return;
    if (AoSair)
        AoSair(this);
    else
        close();
}

void TFormPrincipal::AoClicarAtualizar() {
    if (const std::string semEnvio = AtualizacaoSemEnvio(); !semEnvio.empty()) {
        MostrarAviso(ParaQString(semEnvio), false);
        return;
    }
    // The form's changes are still on screen when the swap fails: they stay unsaved then.
    const bool estavaAlterada = FProdutos->FichaAlterada;
    if (!ConfirmarDescartarTudo()) return;
    FProdutos->FichaAlterada = false;
    if (AplicarAtualizacao && AplicarAtualizacao()) {
        if (Terminar) Terminar();
        return;
    }
    // The program goes on with the form as it was: its changes are still there to save.
    FProdutos->FichaAlterada = estavaAlterada;
    if (Avisar)
        Avisar(QStringLiteral("Atualização"),
               QStringLiteral("Não consegui trocar o programa agora. Feche e abra o Orvalis, ou "
                              "instale o instalador novo."));
}

void TFormPrincipal::closeEvent(QCloseEvent* evento) {
    if (!ConfirmarDescartarTudo()) {
        evento->ignore();
        return;
    }
    evento->accept();
    if (AoFechar) AoFechar(this);
}

// --- layout -------------------------------------------------------------------------------------

void TFormPrincipal::Alinhar() {
    if (!FTopo) return;
    const int l = width(), a = height();
    FTopo->setGeometry(0, 0, l, kAlturaTopo);
    FRodape->setGeometry(0, std::max(kAlturaTopo, a - kAlturaRodape), l, kAlturaRodape);
    const bool comMenu = FMenu && !FMenu->isHidden();
    if (comMenu)
        FMenu->setGeometry(0, kAlturaTopo, FMenu->width(),
                           std::max(0, a - kAlturaTopo - kAlturaRodape));
    const QRect cliente = AreaDasPaginas(comMenu);
    // The start page draws itself whole, so it stands beside the open notices drawer rather
    // than under it. The notices ask nothing of the menu: the start page goes without it.
    QRect inicio = cliente;
    if (FAvisos && FAvisos->Gaveta->EstaAberto() &&
        cliente.width() - FAvisos->Gaveta->Largura >= kLarguraMinimaInicio)
        inicio.setWidth(cliente.width() - FAvisos->Gaveta->Largura);
    // A hidden page keeps the room it will show in, beside the menu (every page but the start
    // page shows with it): given the start page's whole width while that shows, it would lay
    // itself out there and again on its next show, for nothing.
    const QRect comMenuAoMostrar = AreaDasPaginas(true);
    for (TPagina* pagina : FPaginas) {
        if (FInicioFixo && pagina == FInicio) continue;
        const QRect& r = pagina == FInicio              ? inicio
                         : pagina && pagina->isHidden() ? comMenuAoMostrar
                                                        : cliente;
        if (pagina && pagina->geometry() != r) pagina->setGeometry(r);
    }
    PosicionarAvisoJanela();
}

QRect TFormPrincipal::AreaDasPaginas(bool comMenu) const {
    const int l = width(), a = height();
    const int esquerda = comMenu && FMenu ? FMenu->width() : 0;
    return QRect(esquerda, kAlturaTopo, std::max(0, l - esquerda),
                 std::max(0, a - kAlturaTopo - kAlturaRodape));
}

void TFormPrincipal::PosicionarAvisoJanela() {
    if (!FAvisoJanela) return;
    const QRect cliente = FPaginas[pgInicio] ? FPaginas[pgInicio]->geometry() : rect();
    const int largura = std::min(FAvisoJanela->LarguraIdeal(), std::max(0, width() - 96));
    FAvisoJanela->setGeometry(cliente.x() + (cliente.width() - largura) / 2,
                              cliente.bottom() + 1 - kAlturaAvisoTela - 24, largura,
                              kAlturaAvisoTela);
    if (FAvisoJanela->isVisible()) FAvisoJanela->raise();
}

void TFormPrincipal::PosicionarAvisoRede() {
    if (!FAvisoRede) return;
    constexpr int kEsquerda = 250;
    int direita = FRodape->width() - 16;
    // Drawers dock onto the window, over the footer too.
    for (const TPainelLateral* gaveta :
         findChildren<const TPainelLateral*>(Qt::FindDirectChildrenOnly))
        if (!gaveta->isHidden()) direita = std::min(direita, width() - gaveta->Largura - 8);
    FAvisoRede->setGeometry(kEsquerda, 12,
                            std::clamp(direita - kEsquerda, 0, FAvisoRede->LarguraIdeal()), 28);
}

void TFormPrincipal::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    AjustarMenuAsGavetas();
    Alinhar();
    AoRedimensionar();
}

void TFormPrincipal::AoRedimensionar() {
    if (!FTopo) return;
    const int larguraTopo = FTopo->width();
    FBotaoAtualizar->move((larguraTopo - FBotaoAtualizar->width()) / 2, FBotaoAtualizar->y());
    FBotaoFila->move((larguraTopo - FBotaoFila->width()) / 2, FBotaoFila->y());
    if (FAvisos && FBarraJanela)
        FAvisos->PosicionarSino(larguraTopo - FBarraJanela->LarguraBotoes());
    if (FPopAtualiza->isVisible()) FPopAtualiza->Centralizar();
    ReorganizarPaginaProdutos();
    for (int i = 0; i < kQtdPaginas; ++i) {
        const TRegrasPagina& regras = RegrasDe(i);
        TPagina* pagina = FPaginas[i];
        if (!regras.Reajusta || !pagina->isVisible()) continue;
        if (regras.AbrigaTabelaFood)
            pagina->DefinirMargemDireita(FProdutos->FolhaAberta(fpTabelaFood) ? kMargemTabelaFood
                                                                              : 0);
        pagina->Reajustar();
    }
}

void TFormPrincipal::AjustarMenuAsGavetas() {
    if (!FMenu) return;
    // Drawers dock onto the window when they open: its direct children are all there are.
    const int aoLadoDoMenu = width() - kLarguraMenu;
    bool pedir = false;
    for (const QWidget* filho : findChildren<const QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (filho->isHidden()) continue;
        const auto* gaveta = qobject_cast<const TPainelLateral*>(filho);
        const int minima = gaveta ? gaveta->LarguraMinimaPagina : MinimaPaginaDeclarada(filho);
        const int largura = gaveta ? gaveta->LarguraAtual() : filho->width();
        if (minima > 0 && aoLadoDoMenu - largura < minima) pedir = true;
    }
    FMenu->RecolherParaGaveta(pedir);
}

void TFormPrincipal::ReorganizarPaginaProdutos() {
    if (FProdutos) FProdutos->ReorganizarPaginaProdutos();
    if (FAvisos) FAvisos->Reposicionar();
}

void TFormPrincipal::TravarDesenho() {
    if (!windowHandle()) return;
    if (FTravas == 0) setUpdatesEnabled(false);
    ++FTravas;
}

void TFormPrincipal::LiberarDesenho() {
    if (FTravas <= 0) return;
    --FTravas;
    if (FTravas == 0) {
        setUpdatesEnabled(true);
        repaint();
    }
}

void TFormPrincipal::ArredondarControle(QWidget* controle, int raio) {
    AplicarRaio(controle, raio);
}

// --- events -------------------------------------------------------------------------------------

bool TFormPrincipal::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    switch (tipo) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            if (objeto->isWidgetType()) RegistrarAtividade();
            break;
        default:
            break;
    }
    if (tipo == QEvent::KeyPress) {
        // Only the first delivery of a key (to the focused control, or to the window when no
        // control of it has the focus); a key a control ignored comes back for its parents.
        auto* w = qobject_cast<QWidget*>(objeto);
        QWidget* foco = QApplication::focusWidget();
        const bool primeira = w == foco || !foco || foco->window() != this;
        if (w && w->window() == this && primeira) {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            if (AoTeclar(tecla->key(), tecla->modifiers())) {
                tecla->accept();
                return true;
            }
        }
        return false;
    }
    if ((tipo == QEvent::Show || tipo == QEvent::Hide) && objeto->parent() == this &&
        (qobject_cast<TPainelLateral*>(objeto) || MinimaPaginaDeclarada(objeto) > 0)) {
        // A drawer opened or closed: the menu makes room for the page beside it, or gives it
        // back (the menu's resize then lays the pages out again).
        AjustarMenuAsGavetas();
        PosicionarAvisoRede();
        return false;
    }
    if (objeto == FMenu &&
        (tipo == QEvent::Resize || tipo == QEvent::Show || tipo == QEvent::Hide)) {
        // Only a change of width (collapsing the menu) moves the pages; the window's own
        // resizes already re-laid them out.
        if (tipo == QEvent::Resize &&
            static_cast<QResizeEvent*>(evento)->oldSize().width() != FMenu->width()) {
            Alinhar();
            AoRedimensionar();
        }
        return false;
    }
    if (objeto == FRodape && tipo == QEvent::Resize) {
        PosicionarAvisoRede();
        return false;
    }
    return QWidget::eventFilter(objeto, evento);
}

}  // namespace ov
