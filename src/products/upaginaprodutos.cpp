#include "products/upaginaprodutos.h"

#include "core/uajustesdemo.h"
#include "core/uapi.h"
#include "food/ucomplementos.h"
#include "food/utabelafood.h"
#include "products/uavisoflutuante.h"
#include "products/ubalancaenv.h"
#include "products/ucategorias.h"
#include "products/ucontrolesficha.h"
#include "products/uentradapainel.h"
#include "products/uestoquepainel.h"
#include "products/uetiquetapainel.h"
#include "products/ufotoprod.h"
#include "products/uimportarpainel.h"
#include "products/uncm.h"
#include "products/uvencimentopainel.h"
#include "widgets/uavisotela.h"
#include "widgets/ubarrarolagem.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/udialogo.h"
#include "widgets/ufolhalateral.h"
#include "widgets/uinterruptor.h"
#include "widgets/ulistamod.h"
#include "widgets/umarcar.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace ov {

namespace upaginaprodutos {

const char* const kTitulosFolhas[kQtdFolhasProduto] = {
    "Produto",     "Etiquetas",      "Estoque",    "Importar produtos", "Entrada de nota (XML)",
    "Vencimentos", "Tabela do Food", "Categorias", "Sem NCM",
};

// The order the sheets are created in (later ones lie above earlier ones).
constexpr int kOrdemCriacao[] = {fpEtiquetas,  fpEstoque, fpImportar, fpEntrada,   fpVencimento,
                                 fpTabelaFood, fpNcm,     fpFicha,    fpCategorias};
// The order the sheets dock again at the end of a layout; -1 is the notices drawer.
constexpr int kOrdemRedoque[] = {fpEtiquetas, fpEstoque, fpImportar,   fpEntrada,   fpVencimento,
                                 -1,          fpNcm,     fpTabelaFood, fpCategorias};

// The window's redraw lock for the lifetime of the guard.
class TTravaDesenho {
public:
    explicit TTravaDesenho(const TPaginaProdutos& pagina) : FPagina(pagina) {
        if (FPagina.TravarDesenho) FPagina.TravarDesenho();
    }
    ~TTravaDesenho() {
        if (FPagina.LiberarDesenho) FPagina.LiberarDesenho();
    }
    TTravaDesenho(const TTravaDesenho&) = delete;
    TTravaDesenho& operator=(const TTravaDesenho&) = delete;

private:
    const TPaginaProdutos& FPagina;
};

// The form's label: (left, top, largura x 18), 13-pixel bold, RGB(51, 51, 51).
// The form's field: a 38-high rounded frame with the edit inside; numbers right-aligned.
QLineEdit* CriarCampoFicha(QWidget* pai, int esquerda, int topo, int largura, bool numerico) {
    QLineEdit* edit = CriarCampo(pai, esquerda, topo, largura, numerico);
    LigarAnelFoco(edit);
    return edit;
}

// A push button that shows its caption as given: no icon, no shortening.
class TBotaoFicha : public TBotaoHover {
public:
    using TBotaoHover::TBotaoHover;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        PintarPainel(p);
    }
};

TBotaoHover* CriarBotaoFicha(QWidget* pai, int esquerda, int topo, int largura, int altura,
                             const QString& legenda, const QColor& fundo, const QColor& corFonte,
                             std::function<void(TPainel*)> aoClicar) {
    auto* botao = new TBotaoFicha(pai);
    botao->DefinirCor(fundo == CorRGB(paleta::AzulPalido) ? CorRGB(paleta::AzulSelecao) : fundo);
    botao->setGeometry(esquerda, topo, largura, altura);
    botao->DefinirLegenda(legenda);
    botao->setFont(FonteKit(16, 2));
    botao->DefinirCorFonte(corFonte);
    botao->setCursor(Qt::PointingHandCursor);
    botao->AoClicar = std::move(aoClicar);
    DefinirRaio(botao, altura / 2);
    return botao;
}

// A field's frame gets a new left and width (at least 40); its edit follows.
void AjustarLarguraCampo(QLineEdit* campo, int esquerda, int largura) {
    QWidget* anel = campo->parentWidget();
    if (!anel) return;
    largura = std::max(40, largura);
    anel->setGeometry(esquerda, anel->y(), largura, anel->height());
    campo->setGeometry(campo->x(), campo->y(), largura - 24, campo->height());
    if (auto* painel = qobject_cast<TPainel*>(anel);
        painel && painel->Tag >= 1 && painel->Tag <= 99)
        AplicarRaio(painel, painel->Tag);
}

QLabel* CriarTextoAjuda(QWidget* pai, int x, int y, int l, int a, const QString& texto, int tamanho,
                        const QColor& cor) {
    QLabel* rotulo = CriarTextoLivre(pai, QRect(x, y, l, a), tamanho, false, cor);
    rotulo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rotulo->setText(texto);
    return rotulo;
}

TComboModerno* CriarComboFicha(QWidget* pai, int x, int y, int l, const QStringList& itens) {
    auto* combo = new TComboModerno(pai);
    combo->setGeometry(x, y, l, 38);
    combo->Items.Assign(itens);
    return combo;
}

TCheckBox* CriarMarcaFicha(QWidget* pai, int x, int y, int l, const QString& texto) {
    auto* marca = new TCheckBox(pai);
    marca->setGeometry(x, y, l, 24);
    marca->SetCaption(texto);
    marca->setFont(FonteKit(15));
    return marca;
}

TBotaoEstoque* CriarBotaoCabecalho(QWidget* pai, const QString& legenda, int icone,
                                   std::function<void()> aoClicar) {
    auto* botao = new TBotaoEstoque(pai);
    botao->DefinirLegenda(legenda);
    botao->Icone = icone;
    botao->AoClicar = [aoClicar = std::move(aoClicar)](TPainel*) {
        if (aoClicar) aoClicar();
    };
    return botao;
}

QTimer* CriarTimer(QObject* dono, int intervalo) {
    auto* timer = new QTimer(dono);
    timer->setInterval(intervalo);
    return timer;
}

}  // namespace upaginaprodutos

// --- the page -----------------------------------------------------------------------------------

TPaginaProdutos::TPaginaProdutos(QWidget* pai) : TPagina(pai) {
    DefinirTitulo(QStringLiteral("Produtos"));
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    Perguntar = [](const QString& titulo, const QString& mensagem, const QString& ok,
                   const QString& cancelar) { return Confirmar(titulo, mensagem, ok, cancelar); };

    PainelInterno = new TPainel(this);
    PainelInterno->DefinirCor(Qt::white);
    MontarCabecalho();
    // The sheets sit over the window (the food table also shows over the Food page).
    MontarFolhas(pai ? pai : this);
    MontarFicha();

    TimerCodigo = upaginaprodutos::CriarTimer(this, 350);
    TimerFicha = upaginaprodutos::CriarTimer(this, 200);
    TimerBusca = upaginaprodutos::CriarTimer(this, 350);
    TimerAviso = upaginaprodutos::CriarTimer(this, 7000);
    connect(TimerBusca, &QTimer::timeout, this, [this] { AoTimerBusca(); });
    connect(TimerAviso, &QTimer::timeout, this, [this] { AoTimerAviso(); });

    Buscar = [](const std::string& texto, int inicio, TProds& lista, bool& temMais,
                std::string& erro) { return BuscarProdutos(texto, inicio, lista, temMais, erro); };
    ContarAguardando = [] { return ContarAguardandoAprovacao(); };
    connect(FBusca, &QLineEdit::textChanged, this, [this] { AoMudarBusca(); });
    FBusca->installEventFilter(this);
    ListaProdutos->OnSelectItem = [this](TCustomListView*, TListItem* item, bool selecionado) {
        AoMudarSelecaoProduto(item, selecionado);
    };
    BotaoPraAprovar->AoClicar = [this](TPainel*) { AlternarFiltroAprovacao(); };
    LigarFicha();
    LigarEdicaoNaLista();
    LigarAcoesFicha();
}

TPaginaProdutos::~TPaginaProdutos() {
    // The drawers and what they hold belong to the window's widget tree and may outlive the
    // page: they stop calling it. The sheet objects are ours.
    if (TFolhaLateral* ficha = FFolhasLaterais[fpFicha]; ficha && ficha->Gaveta()) {
        ficha->Gaveta()->PodeFechar = nullptr;
        PainelLinhaProd->AoFechar = nullptr;
        PainelFiscalProd->AoFechar = nullptr;
        PainelComplementos->AoFechar = nullptr;
    }
    if (TFolhaLateral* cats = FFolhasLaterais[fpCategorias]; cats && cats->Gaveta()) {
        cats->Gaveta()->Corpo->removeEventFilter(this);
        PainelCategorias->AoVoltar = nullptr;
        PainelCategorias->AoEscolher = nullptr;
        PainelCategorias->AoMudar = nullptr;
    }
    if (FEtiquetas) FEtiquetas->AoMudarContagem = nullptr;
    for (TFolhaLateral*& folha : FFolhasLaterais) {
        if (folha) folha->AoMudar = nullptr;
        delete folha;
        folha = nullptr;
    }
}

void TPaginaProdutos::MontarCabecalho() {
    QWidget* p = PainelInterno;
    RotuloTitulo = CriarTextoLivre(p, QRect(32, 22, 240, 36), 26, true, QColor(), false);
    RotuloTitulo->setText(Titulo());

    RotuloContagem =
        CriarTextoLivre(p, QRect(190, 30, 320, 22), 15, false, CorRGB(paleta::TextoLegenda), false);

    FBusca = upaginaprodutos::CriarCampoFicha(p, 32, 76, 600, false);
    AjustarFonteCampo(FBusca, 14);
    DefinirDicaBusca(FBusca, QStringLiteral("Buscar por nome ou código"));

    BotaoNovoProduto = CriarBotaoNovo(p, 700, 76, 38, QStringLiteral("Novo produto"),
                                      [this](TPainel*) { NovoProduto(); });

    ListaProdutos = new TListView(p);
    ListaProdutos->setGeometry(32, 132, 800, 500);
    ListaProdutos->setFont(FonteKit(17));
    ListaProdutos->Columns.Adicionar(ColunasListaProdutos());
    ListaProdutos->AlturaCabecalho = 50;
    ListaProdutos->AlturaLinha = 60;
    ListaProdutos->EstiloCartao = true;
    ListaProdutos->ColunaPrincipal = 1;
    ListaProdutos->ColunaDestaque = 4;
    ListaProdutos->ColunaCatalogo = 2;
    ListaProdutos->ColunaAcao = 5;
    ListaProdutos->AcaoComLapis = true;
    ListaProdutos->ColunaLink = 4;
    ListaProdutos->ColunaLink2 = 3;
    ListaProdutos->AoRolar = [this](TCustomListView*) { AoRolarListaProdutos(); };
    ListaProdutos->AoClicarAcao = [this](TCustomListView*, int linha) {
        AoSelecionarProduto(linha);
    };

    EditorLista = CriarCampo(ListaProdutos, 0, 0, 120, true);
    if (auto* anel = qobject_cast<TPainel*>(EditorLista->parentWidget())) {
        anel->DefinirCor(CorRGB(paleta::AzulPalido));
        anel->hide();
    }
    DefinirCorEdit(EditorLista, CorRGB(paleta::AzulPalido));
    EditorLista->setFont(FonteKit(16, 2));
    EditorLista->hide();

    FAviso = new TAvisoFlutuante(p);

    BotaoMostrarMais = upaginaprodutos::CriarBotaoFicha(
        p, 32, 600, 174, 34, QStringLiteral("Mostrar mais"), CorRGB(paleta::Azul), Qt::white,
        [this](TPainel*) { AtualizarListaProdutos(true); });
    BotaoMostrarMais->setFont(FonteKit(14, 2));
    BotaoMostrarMais->hide();

    BotaoPraAprovar =
        upaginaprodutos::CriarBotaoFicha(p, 700, 132, 124, 40, QStringLiteral("Pra aprovar"),
                                         CorRGB(0xD1FAE5), CorRGB(0x007A55), nullptr);
    BotaoPraAprovar->setFont(FonteKit(13, 2));
    DefinirRaio(BotaoPraAprovar, 20);
    BotaoPraAprovar->hide();

    IconeEtiquetas = new TIconeEtiquetas(p);
    IconeEtiquetas->AoClicar = [this](TPainel*) { AlternarPainelEtiquetas(); };
    BotaoEstoque = upaginaprodutos::CriarBotaoCabecalho(p, QStringLiteral("Estoque"), 0,
                                                        [this] { AlternarPainelEstoque(); });
    BotaoImportar = upaginaprodutos::CriarBotaoCabecalho(p, QStringLiteral("Importar"), 1,
                                                         [this] { AlternarPainelImportar(); });
    BotaoNotaXml = upaginaprodutos::CriarBotaoCabecalho(p, QStringLiteral("Nota (XML)"), 2,
                                                        [this] { AlternarPainelEntrada(); });
    BotaoVencimento = upaginaprodutos::CriarBotaoCabecalho(p, QStringLiteral("Vencendo"), 3,
                                                           [this] { AlternarPainelVencimento(); });
    BotaoVencimento->Aviso = true;
    BotaoVencimento->Urgente = true;
    BotaoVencimento->hide();
    BotaoSemNcm = upaginaprodutos::CriarBotaoCabecalho(p, QStringLiteral("Sem NCM"), 4,
                                                       [this] { AlternarPainelNcm(); });
    BotaoSemNcm->Aviso = true;
    BotaoSemNcm->hide();
    BotaoTabelaFood = upaginaprodutos::CriarBotaoCabecalho(p, QStringLiteral("Vovoru Ridi"), 5,
                                                           [this] { AlternarTabelaFood(); });
    BotaoTabelaFood->hide();
    BotaoCategorias = upaginaprodutos::CriarBotaoCabecalho(p, QStringLiteral("Categorias"), 6,
                                                           [this] { AlternarPainelCategorias(); });
}

void TPaginaProdutos::MontarFolhas(QWidget* dono) {
    for (int i : upaginaprodutos::kOrdemCriacao) {
        const QString titulo = QString::fromUtf8(upaginaprodutos::kTitulosFolhas[i]);
        TFolhaLateral* folha = nullptr;
        if (i == fpTabelaFood) {
            FTabelaFood = new TPainelTabelaFood(dono);
            folha = FTabelaFood;
            folha->AoMudar = [this] {
                ReorganizarSobTrava();
                if (AoMudarTabelaFood) AoMudarTabelaFood();
            };
        } else if (i == fpEtiquetas) {
            FEtiquetas = new TPainelEtiquetas(dono);
            FEtiquetas->AoMudarContagem = [this](TPainelEtiquetas*) { AoMudarContagemEtiquetas(); };
            folha = FEtiquetas;
            folha->AoMudar = [this] { ReorganizarSobTrava(); };
        } else if (i == fpVencimento) {
            FVencimento = new TPainelVencimento(dono);
            FVencimento->AoAbrirProduto = [this](const std::string& id) {
                AbrirProdutoDoVencimento(id);
            };
            FVencimento->AoMudarProdutos = [this] { AoMudarProdutosDaFolha(); };
            folha = FVencimento;
            folha->AoMudar = [this] { ReorganizarSobTrava(); };
        } else if (i == fpImportar) {
            FImportar = new TPainelImportar(dono);
            FImportar->AoConcluir = [this] { AoTerminarImportacao(); };
            folha = FImportar;
            folha->AoMudar = [this] { ReorganizarSobTrava(); };
        } else if (i == fpEntrada) {
            FEntrada = new TPainelEntrada(dono);
            FEntrada->AoConcluir = [this] { AoTerminarImportacao(); };
            folha = FEntrada;
            folha->AoMudar = [this] { ReorganizarSobTrava(); };
        } else if (i == fpNcm) {
            FNcm = new TPainelNcm(dono);
            FNcm->AoAbrirProduto = [this](const std::string& id) { AbrirProdutoDoNcm(id); };
            FNcm->AoAtualizarProdutos = [this] { AoCompletarNcm(); };
            folha = FNcm;
            folha->AoMudar = [this] { ReorganizarSobTrava(); };
        } else if (i == fpEstoque) {
            FEstoque = new TPainelEstoque(dono);
            FEstoque->AoMudarEstoque = [this] { AoMudarProdutosDaFolha(); };
            folha = FEstoque;
            folha->AoMudar = [this] { ReorganizarSobTrava(); };
        } else {
            folha = new TFolhaGaveta(dono, 440, titulo);
            folha->AoMudar = [this] { ReorganizarSobTrava(); };
        }
        FFolhasLaterais[i] = folha;
        FFolhas[i].EstaAberto = [folha] { return folha->EstaAberto(); };
        FFolhas[i].Fechar = [folha] { return folha->Fechar(); };
    }
    GavetaFicha = FFolhasLaterais[fpFicha]->Gaveta();
    // The categories editor fills its drawer's body.
    TPainel* corpoCats = Gaveta(fpCategorias)->Corpo;
    PainelCategorias = new TPainelCategorias(corpoCats);
    corpoCats->installEventFilter(this);
    PainelCategorias->AoVoltar = [this](TPainelCategorias*) { FecharPainelCategorias(); };
    PainelCategorias->AoEscolher = [this](TPainelCategorias*, const std::string& id) {
        AoEscolherCategoriaPainel(id);
    };
    PainelCategorias->AoMudar = [this](TPainelCategorias*, const std::string& id) {
        AoMudarCategorias(id);
    };
    // Closing the form drawer is leaving the form: ask about unsaved changes first.
    GavetaFicha->PodeFechar = [this](TPainelLateral*) { return PodeFecharFicha(); };
}

void TPaginaProdutos::MontarFicha() {
    TPainel* corpo = GavetaFicha->Corpo;
    corpo->installEventFilter(this);

    RolagemFicha = new QScrollArea(corpo);
    RolagemFicha->setFrameShape(QFrame::NoFrame);
    RolagemFicha->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RolagemFicha->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RolagemFicha->setWidgetResizable(false);
    RolagemFicha->verticalScrollBar()->setSingleStep(40);
    {
        QPalette pal = RolagemFicha->palette();
        pal.setColor(QPalette::Window, corpo->Cor());
        RolagemFicha->setPalette(pal);
        RolagemFicha->viewport()->setPalette(pal);
    }
    ConteudoFicha = new TPainel;
    ConteudoFicha->DefinirCor(corpo->Cor());
    ConteudoFicha->resize(1042, 440);
    RolagemFicha->setWidget(ConteudoFicha);

    BarraFicha = new TBarraRolagem(corpo, RolagemFicha);
    BarraFicha->setGeometry(0, 0, kLarguraBarraFicha, 100);

    QWidget* c = ConteudoFicha;
    const QColor cinza(128, 128, 128);
    CriarRotulo(c, 24, 16, 392, QStringLiteral("Código (código de barras)"));
    CampoCodigo = upaginaprodutos::CriarCampoFicha(c, 24, 36, 322, false);
    FotoProduto = new TFotoProd(c);
    FotoProduto->setGeometry(358, 16, 58, 58);
    FotoProduto->setToolTip(
        QStringLiteral("Foto do produto no catálogo (toque para trocar; o x tira)"));
    CriarRotulo(c, 24, 82, 392, QStringLiteral("Nome do produto"));
    CampoNome = upaginaprodutos::CriarCampoFicha(c, 24, 102, 392, false);
    CriarRotulo(c, 24, 148, 392, QStringLiteral("Categoria"));
    ComboCategoria = upaginaprodutos::CriarComboFicha(c, 24, 168, 392, {});
    DefinirRaio(ComboCategoria, 19);
    BotaoNovaCategoria = upaginaprodutos::CriarBotaoFicha(
        c, 224, 168, 192, 38, QStringLiteral("Nova categoria"), CorRGB(paleta::AzulSelecao),
        CorRGB(paleta::Azul), [this](TPainel*) { AoClicarNovaCategoria(); });
    BotaoNovaCategoria->setFont(FonteKit(14, 2));
    BotaoNovaCategoria->hide();

    // The price box.
    CaixaPreco = new TPainel(c);
    CaixaPreco->DefinirCor(QColor(221, 243, 228));
    CaixaPreco->setGeometry(24, 220, 392, 162);
    DefinirRaio(CaixaPreco, 14);
    {
        const QColor verde(20, 107, 52);
        auto rotuloVerde = [&](int x, int y, const QString& texto) {
            QLabel* r = CriarRotulo(CaixaPreco, x, y, 112, texto);
            QPalette pal = r->palette();
            pal.setColor(QPalette::WindowText, verde);
            r->setPalette(pal);
        };
        rotuloVerde(12, 8, QStringLiteral("Custo (R$)"));
        rotuloVerde(140, 8, QStringLiteral("Margem (%)"));
        rotuloVerde(268, 8, QStringLiteral("Preço normal"));
        CampoCusto = upaginaprodutos::CriarCampoFicha(CaixaPreco, 12, 28, 112, true);
        CampoMargem = upaginaprodutos::CriarCampoFicha(CaixaPreco, 140, 28, 112, true);
        CampoPreco = upaginaprodutos::CriarCampoFicha(CaixaPreco, 268, 28, 112, true);
        CampoPreco->setFont(FonteKit(16, 2));
        RotuloAjudaPreco = upaginaprodutos::CriarTextoAjuda(
            CaixaPreco, 12, 96, 240, 52,
            QStringLiteral("Promoção = preço menor que o normal. O normal sai riscado no "
                           "catálogo e na etiqueta de oferta."),
            12, verde);
        rotuloVerde(268, 82, QStringLiteral("Promocional"));
        CampoPromocional = upaginaprodutos::CriarCampoFicha(CaixaPreco, 268, 102, 112, true);
        CampoPromocional->setFont(FonteKit(16, 2));
        DefinirDica(CampoPromocional, QStringLiteral("0,00"));
        LinkLimparPromocao = upaginaprodutos::CriarTextoAjuda(CaixaPreco, 270, 142, 112, 16,
                                                              QStringLiteral("Limpar promoção"), 11,
                                                              CorRGB(paleta::Vermelho));
        LinkLimparPromocao->setFont(FonteKit(11, 2));
        LinkLimparPromocao->setCursor(Qt::PointingHandCursor);
        LinkLimparPromocao->hide();
    }

    CriarRotulo(c, 24, 402, 188, QStringLiteral("Estoque"));
    CampoEstoque = upaginaprodutos::CriarCampoFicha(c, 24, 422, 188, true);
    CriarRotulo(c, 228, 402, 188, QStringLiteral("Unidade"));
    ComboUnidade = upaginaprodutos::CriarComboFicha(
        c, 228, 422, 188,
        {QStringLiteral("UN"), QStringLiteral("KG"), QStringLiteral("G"), QStringLiteral("L"),
         QStringLiteral("ML"), QStringLiteral("CX"), QStringLiteral("PC"), QStringLiteral("PCT"),
         QStringLiteral("DZ"), QStringLiteral("M")});
    RotuloAjudaEstoque =
        upaginaprodutos::CriarTextoAjuda(c, 24, 464, 392, 32, QString(), 12, cinza);

    CriarRotulo(c, 24, 502, 188, QStringLiteral("NCM"));
    CampoNcm = upaginaprodutos::CriarCampoFicha(c, 24, 522, 188, false);
    CriarRotulo(c, 228, 502, 188, QStringLiteral("Validade (dd/mm/aaaa)"));
    CampoValidade = upaginaprodutos::CriarCampoFicha(c, 228, 522, 188, false);
    CampoValidade->setMaxLength(10);

    MarcaPeso = upaginaprodutos::CriarMarcaFicha(c, 24, 572, 226,
                                                 QStringLiteral("Vendido por peso (balança)"));
    MarcaBalanca =
        upaginaprodutos::CriarMarcaFicha(c, 24, 602, 226, QStringLiteral("Enviar para a balança"));
    MarcaPrecoNoCaixa = upaginaprodutos::CriarMarcaFicha(
        c, 24, 632, 392, QStringLiteral("Preço digitado no caixa (saco, caixa…)"));
    ChaveCatalogo = new TInterruptor(c);
    ChaveCatalogo->setGeometry(24, 660, 226, 28);
    ChaveCatalogo->DefinirTitulo(QStringLiteral("No catálogo"));
    ChaveCatalogo->DefinirHabilitado(false);

    CriarRotulo(c, 24, 696, 392,
                QStringLiteral("Vender no catálogo de quanto em quanto (produto de peso)"));
    ComboPasso = upaginaprodutos::CriarComboFicha(
        c, 24, 718, 188,
        {QStringLiteral("500 g (padrão)"), QStringLiteral("100 g"), QStringLiteral("200 g"),
         QStringLiteral("250 g"), QStringLiteral("1 kg")});
    ComboPasso->DefinirIndice(0);
    ComboPasso->setEnabled(false);

    CriarRotulo(c, 24, 766, 188, QStringLiteral("Cópias da etiqueta"));
    CampoCopias = upaginaprodutos::CriarCampoFicha(c, 24, 786, 100, true);
    CampoCopias->setText(QStringLiteral("1"));
    CampoCopias->setMaxLength(2);
    CriarRotulo(c, 228, 766, 188, QStringLiteral("Dias de validade (balança)"));
    CampoDiasValidade = upaginaprodutos::CriarCampoFicha(c, 228, 786, 100, true);
    CampoDiasValidade->setMaxLength(3);
    RotuloAjudaImpressora = upaginaprodutos::CriarTextoAjuda(
        c, 140, 784, 276, 44,
        QStringLiteral("Clique na impressora ao lado do Salvar: salva o produto e manda a "
                       "etiqueta para a fila de impressão."),
        12, cinza);
    RotuloAjudaImpressora->hide();

    // Secondary buttons, placed by the layout.
    BotaoFiscal = upaginaprodutos::CriarBotaoCabecalho(c, QStringLiteral("Fiscal…"), 9,
                                                       [this] { AbrirFiscalProduto(); });
    BotaoFiscal->hide();
    BotaoComplementos = upaginaprodutos::CriarBotaoFicha(
        c, 24, 0, 192, 36, QStringLiteral("Complementos"), CorRGB(paleta::Azul), Qt::white,
        [this](TPainel*) { AbrirComplementosProduto(); });
    BotaoComplementos->setFont(FonteKit(13, 2));
    BotaoComplementos->hide();
    BotaoLinhaDoTempo = upaginaprodutos::CriarBotaoCabecalho(c, QStringLiteral("Linha do tempo"), 7,
                                                             [this] { AbrirLinhaDoTempo(); });
    BotaoLinhaDoTempo->hide();
    BotaoDuplicar = upaginaprodutos::CriarBotaoCabecalho(c, QStringLiteral("Duplicar"), 8, nullptr);
    BotaoDuplicar->hide();
    BotaoExcluir = upaginaprodutos::CriarBotaoFicha(c, 24, 0, 192, 36, QStringLiteral("Excluir"),
                                                    CorRGB(paleta::FundoVermelho),
                                                    CorRGB(paleta::Vermelho), nullptr);
    BotaoExcluir->setFont(FonteKit(13, 2));
    BotaoExcluir->hide();

    // The bottom bar with the notice strip.
    BarraInferior = new TPainel(corpo);
    BarraInferior->DefinirCor(corpo->Cor());
    BotaoSalvar = upaginaprodutos::CriarBotaoFicha(
        BarraInferior, 24, 16, 344, 40, QStringLiteral("Salvar (Ctrl+S)"), CorRGB(paleta::Azul),
        Qt::white, [this](TPainel*) { SalvarFichaProduto(); });
    BotaoAprovar =
        upaginaprodutos::CriarBotaoFicha(BarraInferior, 24, 16, 140, 40, QStringLiteral("Aprovar"),
                                         CorRGB(paleta::VerdeDestaque), Qt::white, nullptr);
    BotaoAprovar->hide();
    BotaoEtiqueta = new TBotaoImpressora(BarraInferior);
    BotaoEtiqueta->setToolTip(
        QStringLiteral("Salva o produto e manda a etiqueta para a fila de impressão."));
    BotaoLixeira = new TBotaoImpressora(BarraInferior);
    BotaoLixeira->Lixeira = true;
    BotaoLixeira->setToolTip(QStringLiteral("Excluir este produto"));
    BotaoLixeira->hide();

    // The strip: a pale blue edge around a white panel with the icon and the text.
    FaixaAviso = new TPainel(BarraInferior);
    FaixaAviso->DefinirCor(QColor(217, 230, 242));
    DefinirRaio(FaixaAviso, 10);
    FundoFaixaAviso = new TPainel(FaixaAviso);
    FundoFaixaAviso->DefinirCor(Qt::white);
    DefinirRaio(FundoFaixaAviso, 9);
    IconeFaixaAviso = new QLabel(FundoFaixaAviso);
    IconeFaixaAviso->setFont(FonteKit(13, 2));
    IconeFaixaAviso->setAlignment(Qt::AlignCenter);
    IconeFaixaAviso->setAutoFillBackground(true);
    IconeFaixaAviso->setGeometry(14, 12, 22, 22);
    DefinirRaio(IconeFaixaAviso, 11);
    // A long notice (a refused save explains itself) wraps; the strip grows to its lines.
    TextoFaixaAviso =
        CriarTextoLivre(FundoFaixaAviso, QRect(46, 0, 330, 46), 13, false, QColor(), true);
    FaixaAviso->hide();

    // Panels that cover the form.
    PainelLinhaProd = new TPainelLinhaProd(corpo);
    PainelFiscalProd = new TPainelFiscalProd(corpo);
    PainelComplementos = new TPainelComplementos(corpo);
    const auto aoFecharSubPainel = [this] { ReorganizarSobTrava(); };
    PainelLinhaProd->AoFechar = aoFecharSubPainel;
    PainelFiscalProd->AoFechar = aoFecharSubPainel;
    PainelComplementos->AoFechar = aoFecharSubPainel;
}

bool TPaginaProdutos::ConfirmarDescartarAlteracoes() {
    if (!FichaAlterada) return true;
    const bool descartar = Perguntar(
        QStringLiteral("Alterações não salvas"),
        QStringLiteral("Você alterou este produto e não salvou. Descartar as alterações?"),
        QStringLiteral("Descartar"), QStringLiteral("Continuar editando"));
    if (descartar) FichaAlterada = false;
    return descartar;
}

// --- notices ------------------------------------------------------------------------------------

TAvisoTela* TPaginaProdutos::Aviso() const {
    return FAviso;
}

void TPaginaProdutos::MostrarAviso(const QString& texto, bool erro) {
    TimerAviso->stop();
    const bool vazio = texto.trimmed().isEmpty();
    // A closed drawer hides its strip: the notice goes where the user sees it.
    if (!vazio && !GavetaFicha->EstaAberto()) {
        MostrarAvisoFlutuante(texto, erro);
        return;
    }
    if (vazio) {
        LimparFaixaAviso();
        if (!GavetaFicha->EstaAberto()) MostrarAvisoFlutuante(QString(), false);
        return;
    }
    const QColor circulo = erro ? CorRGB(paleta::Vermelho) : QColor(34, 160, 85);
    FaixaAviso->DefinirCor(erro ? QColor(245, 201, 201) : QColor(217, 230, 242));
    IconeFaixaAviso->setText(erro ? QStringLiteral("!") : QStringLiteral("✓"));
    {
        QPalette pal = IconeFaixaAviso->palette();
        pal.setColor(QPalette::Window, circulo);
        pal.setColor(QPalette::WindowText, Qt::white);
        IconeFaixaAviso->setPalette(pal);
    }
    {
        QPalette pal = TextoFaixaAviso->palette();
        pal.setColor(QPalette::WindowText, erro ? QColor(138, 28, 28) : CorRGB(paleta::Texto));
        TextoFaixaAviso->setPalette(pal);
    }
    TextoFaixaAviso->setText(texto);
    if (FaixaAviso->isHidden()) {
        FaixaAviso->show();
        ReorganizarPaginaProdutos();
    }
    PosicionarAviso();
    if (!erro) TimerAviso->start(kPrazoAvisoTela);
    // The notice paints before a long call that may follow (no event loop).
    FaixaAviso->repaint();
}

int TPaginaProdutos::AlturaFaixaAviso(int largura) const {
    // One or two lines fit the 48 of the strip; each further line adds its height.
    const int texto = TextoFaixaAviso->heightForWidth(std::max(0, largura - 62));
    return std::max(48, texto + 16);
}

void TPaginaProdutos::LimparFaixaAviso() {
    TimerAviso->stop();
    TextoFaixaAviso->clear();
    if (FaixaAviso->isHidden()) return;
    FaixaAviso->hide();
    ReorganizarPaginaProdutos();
}

void TPaginaProdutos::PosicionarAviso() {
    if (FaixaAviso->isHidden()) return;
    const int largura = FaixaAviso->width();
    const int altura = AlturaFaixaAviso(largura);
    // A text of another number of lines moves the bottom bar's buttons.
    if (FaixaAviso->height() != altura && GavetaFicha->EstaAberto()) {
        FaixaAviso->resize(largura, altura);
        ArrumarFicha();
    }
    FaixaAviso->resize(largura, altura);
    FundoFaixaAviso->setGeometry(1, 1, std::max(0, largura - 2), altura - 2);
    IconeFaixaAviso->setGeometry(14, 12, 22, 22);
    TextoFaixaAviso->setGeometry(46, 0, std::max(0, largura - 62), altura - 2);
    // A shown strip rounds a little more than the one built hidden.
    if (ObterRaio(FaixaAviso) != 12) DefinirRaio(FaixaAviso, 12);
    if (ObterRaio(FundoFaixaAviso) != 11) DefinirRaio(FundoFaixaAviso, 11);
    FaixaAviso->raise();
}

void TPaginaProdutos::AoTimerAviso() {
    TimerAviso->stop();
    FaixaAviso->hide();
    ReorganizarPaginaProdutos();
}

void TPaginaProdutos::MostrarAvisoFlutuante(const QString& texto, bool erro) {
    FAviso->MostrarPilula(texto, erro);
    if (FAviso->isHidden()) return;
    PosicionarAvisoFlutuante();
    FAviso->raise();
}

void TPaginaProdutos::PosicionarAvisoFlutuante() {
    // The pill lies on the inner panel, which covers the page.
    const int w = width();
    if (FAviso->isHidden() || w < 200) return;
    const int largura = std::min(FAviso->LarguraIdeal(), w - 96);
    FAviso->setGeometry((w - largura) / 2, height() - 48 - 76, largura, 48);
}

void TPaginaProdutos::CancelarEdicaoNaLista() {
    // No row first: hiding the editor moves the focus, and that focus-out saves nothing.
    FLinhaEditada = -1;
    ListaProdutos->LinhaAviso = -1;
    ListaProdutos->TextoAviso.clear();
    if (QWidget* anel = EditorLista->parentWidget(); anel && anel != ListaProdutos) anel->hide();
    EditorLista->hide();
    ListaProdutos->update();
}

void TPaginaProdutos::AlternarFolha(int folha) {
    // Closing or opening a drawer and the re-layout that follows paint once.
    upaginaprodutos::TTravaDesenho trava(*this);
    if (FolhaAberta(folha)) {
        FecharFolha(folha);
        ReorganizarPaginaProdutos();
        return;
    }
    // The form first: the user who keeps editing opens nothing.
    if (FolhaAberta(fpFicha)) {
        FecharFolha(fpFicha);
        if (FolhaAberta(fpFicha)) return;
    }
    for (int i = 0; i < kQtdFolhasProduto; ++i) {
        if (i == fpFicha || i == folha || !FolhaAberta(i)) continue;
        if (folha == fpNcm && i == fpCategorias) continue;
        FecharFolha(i);
        // A busy sheet refused (it told the user why): what closed stays closed.
        if (FolhaAberta(i)) {
            ReorganizarPaginaProdutos();
            return;
        }
    }
    if (folha == fpTabelaFood)
        FTabelaFood->DefinirPlataforma(PrepararTabelaFood ? PrepararTabelaFood() : 0);
    if (TFolhaLateral* f = FolhaLateral(folha)) f->Abrir();
    if (folha == fpCategorias && PainelCategorias) {
        PainelCategorias->setGeometry(Gaveta(fpCategorias)->Corpo->rect());
        PainelCategorias->Abrir(std::string());
    }
    ReorganizarPaginaProdutos();
}

void TPaginaProdutos::AbrirProdutoDaFolha(int folha, const std::string& id) {
    TProds lista;
    if (!ListarProdutos(lista)) return;
    for (const TProd& p : lista) {
        if (p.id != id) continue;
        FecharFolha(folha);
        AbrirFichaProduto(p, false);
        FichaAlterada = false;
        MostrarFichaProduto();
        return;
    }
}

void TPaginaProdutos::FecharPainelCategorias() {
    upaginaprodutos::TTravaDesenho trava(*this);
    if (TPainelLateral* gaveta = Gaveta(fpCategorias)) gaveta->Fechar();
}

void TPaginaProdutos::AoMudarCategorias(const std::string& categoriaId) {
    const int indice = ComboCategoria->ItemIndex();
    std::string selecionada = indice >= 1 && indice <= static_cast<int>(CategoriasFicha.size())
                                  ? CategoriasFicha[static_cast<size_t>(indice - 1)].id
                                  : std::string();
    if (!categoriaId.empty()) {
        selecionada = categoriaId;
        // Only a form the user is in gets the change; a closed one would ask about it later.
        if (GavetaFicha->EstaAberto()) FichaAlterada = true;
    }
    CarregarCategoriasFicha(selecionada);
}

void TPaginaProdutos::AtualizarContagemEtiquetas() {
    FEtiquetas->AtualizarContagem();
}

void TPaginaProdutos::AoMudarContagemEtiquetas() {
    IconeEtiquetas->DefinirContagem(FEtiquetas->ContagemPendentes);
}

void TPaginaProdutos::DefinirCopiasPendente(const std::string& produtoId, int copias) {
    FEtiquetas->DefinirCopiasPendente(produtoId, copias);
}

void TPaginaProdutos::AtualizarBotaoVencimento() {
    TProds lista;
    int aVencer = 0, vencidos = 0;
    if (!ListarProdutosAVencer(7, lista, aVencer, vencidos)) aVencer = vencidos = 0;
    if (aVencer >= 1) {
        BotaoVencimento->DefinirLegenda(QStringLiteral("Vencendo ") + QString::number(aVencer));
        BotaoVencimento->Tag = 1;
    } else if (vencidos >= 1) {
        BotaoVencimento->DefinirLegenda(QStringLiteral("Vencidos ") + QString::number(vencidos));
        BotaoVencimento->Tag = 1;
    } else {
        BotaoVencimento->Tag = 0;
    }
    BotaoVencimento->update();
    if (FVencimento && FVencimento->EstaAberto()) FVencimento->Carregar();
    AtualizarBotaoSemNcm();
    ReorganizarPaginaProdutos();
}

void TPaginaProdutos::AtualizarBotaoSemNcm() {
    TProds lista;
    int n = ListarProdutosSemNcm(lista);
    if (EmModoDemo()) {
        const QByteArray demoNcm =
            QByteArray::fromStdString(AjustesDemo().Ncm.value_or(std::string())).trimmed();
        bool ok = false;
        const int valor = demoNcm.toInt(&ok);
        if (!demoNcm.isEmpty() && ok) n = valor;
        const QString aviso = QString::fromStdString(AjustesDemo().Aviso.value_or(std::string()));
        if (!aviso.isEmpty()) MostrarAvisoFlutuante(aviso, false);
    }
    const int tagAntes = BotaoSemNcm->Tag;
    const QString legendaAntes = BotaoSemNcm->Legenda();
    if (n >= 1) {
        BotaoSemNcm->DefinirLegenda(QStringLiteral("Sem NCM ") + QString::number(n));
        BotaoSemNcm->Tag = 1;
    } else {
        BotaoSemNcm->Tag = 0;
    }
    BotaoSemNcm->update();
    if (BotaoSemNcm->Tag != tagAntes || BotaoSemNcm->Legenda() != legendaAntes)
        ReorganizarPaginaProdutos();
}

void TPaginaProdutos::AoMudarPlataformaFood(int plataforma) {
    if (FTabelaFood->EstaAberto()) FTabelaFood->DefinirPlataforma(plataforma);
}

TFolhaLateral* TPaginaProdutos::FolhaLateral(int folha) const {
    if (folha < 0 || folha >= kQtdFolhasProduto) return nullptr;
    return FFolhasLaterais[folha];
}

TPainelLateral* TPaginaProdutos::Gaveta(int folha) const {
    TFolhaLateral* f = FolhaLateral(folha);
    return f ? f->Gaveta() : nullptr;
}

bool TPaginaProdutos::FolhaAberta(int folha) {
    if (folha < 0 || folha >= kQtdFolhasProduto) return false;
    const TAcessoFolha& f = FFolhas[folha];
    return f.EstaAberto && f.EstaAberto();
}

bool TPaginaProdutos::FecharFolha(int folha) {
    if (folha < 0 || folha >= kQtdFolhasProduto) return false;
    const TAcessoFolha& f = FFolhas[folha];
    return f.Fechar && f.Fechar();
}

int TPaginaProdutos::LarguraFolhasAbertas() {
    int largura = 0;
    for (int i = 0; i < kQtdFolhasProduto; ++i)
        if (FolhaAberta(i)) largura = std::max(largura, FFolhasLaterais[i]->Largura());
    return largura;
}

// --- layout -------------------------------------------------------------------------------------

void TPaginaProdutos::ReorganizarPaginaProdutos() {
    ReorganizarSobTrava();
}

void TPaginaProdutos::ReorganizarSobTrava() {
    upaginaprodutos::TTravaDesenho trava(*this);
    ArrumarPaginaProdutos();
}

void TPaginaProdutos::ArrumarPaginaProdutos() {
    if (!PainelInterno || !GavetaFicha || !BarraInferior) return;
    // A hidden page gets its resize events late: take its size now.
    if (PainelInterno->geometry() != rect()) PainelInterno->setGeometry(rect());
    TEntradaLayoutProdutos e;
    e.Largura = PainelInterno->width();
    e.Altura = PainelInterno->height();
    e.LarguraFolhas = LarguraFolhasAbertas();
    e.LarguraIcone = IconeEtiquetas->width();
    e.AlturaIcone = IconeEtiquetas->height();
    e.LarguraEstoque = BotaoEstoque->width();
    e.AlturaEstoque = BotaoEstoque->height();
    e.TopoNovo = BotaoNovoProduto->y();
    e.PraAprovarVisivel = !BotaoPraAprovar->isHidden();
    e.VencimentoDesejado = BotaoVencimento->Tag == 1;
    e.LarguraIdealVencimento = BotaoVencimento->LarguraIdeal(0);
    e.SemNcmDesejado = BotaoSemNcm->Tag == 1;
    e.LarguraIdealSemNcm = BotaoSemNcm->LarguraIdeal(0);
    e.EditorVisivel = EditorLista->isVisibleTo(ListaProdutos);
    e.TamanhoLista = ListaProdutos->size();
    const TLayoutProdutos l = CalcularLayoutProdutos(e);

    if (l.Aplicar) {
        IconeEtiquetas->move(l.Icone.topLeft());
        BotaoEstoque->setGeometry(l.Estoque);
        upaginaprodutos::AjustarLarguraCampo(FBusca, l.BuscaEsquerda, l.BuscaLargura);
        BotaoNovoProduto->setGeometry(l.Novo);
        BotaoPraAprovar->setGeometry(l.PraAprovar);
        auto colocar = [](TBotaoEstoque* botao, const TLugarBotao& lugar) {
            botao->setGeometry(lugar.Retangulo);
            botao->setVisible(lugar.Visivel);
            botao->raise();
        };
        colocar(BotaoVencimento, l.Vencimento);
        colocar(BotaoSemNcm, l.SemNcm);
        for (TBotaoEstoque* b : {BotaoImportar, BotaoNotaXml, BotaoCategorias})
            b->DefinirCompacto(l.Compacto);
        colocar(BotaoImportar, l.Importar);
        colocar(BotaoNotaXml, l.NotaXml);
        colocar(BotaoCategorias, l.Categorias);
        BotaoEstoque->raise();
        IconeEtiquetas->raise();
        AjustarContagem();

        if (l.CancelarEdicao) CancelarEdicaoNaLista();
        ListaProdutos->setGeometry(l.Lista);
        for (int i = 0; i < ListaProdutos->Columns.Count() && i < int(l.Colunas.size()); ++i)
            ListaProdutos->Columns[i]->SetWidth(l.Colunas[i]);
        BotaoMostrarMais->setGeometry(l.MostrarMais);
        // Paging only: an edit that kept its size survives a re-layout.
        CarregarMaisSePerto();
    }
    // The notice keeps its place at the page's bottom centre at any size.
    PosicionarAvisoFlutuante();

    // The sheets follow the window even when the page is too small to lay out.
    if (GavetaFicha->EstaAberto()) GavetaFicha->Posicionar();
    ArrumarFicha();
    for (int i : upaginaprodutos::kOrdemRedoque) {
        if (i < 0) {
            if (ReposicionarAvisos) ReposicionarAvisos();
        } else if (FolhaAberta(i)) {
            FFolhasLaterais[i]->Reposicionar();
        }
    }
}

void TPaginaProdutos::ArrumarFicha() {
    TPainel* corpo = GavetaFicha->Corpo;
    TEntradaLayoutFicha e;
    e.Largura = corpo->width();
    e.Altura = corpo->height();
    e.AvisoVisivel = !FaixaAviso->isHidden();
    e.AlturaAviso = AlturaFaixaAviso(e.Largura - 48);
    e.SubPainelVisivel = !PainelLinhaProd->isHidden() || !PainelFiscalProd->isHidden() ||
                         !PainelComplementos->isHidden();
    e.AprovarVisivel = !BotaoAprovar->isHidden();
    e.LixeiraVisivel = BotaoExcluir->Tag == 1;
    e.LinhaDoTempoVisivel = !BotaoLinhaDoTempo->isHidden();
    e.ComplementosVisivel = !BotaoComplementos->isHidden();
    e.FiscalVisivel = !BotaoFiscal->isHidden();
    const TLayoutFicha l = CalcularLayoutFicha(e);
    if (!l.Aplicar) return;

    BarraInferior->setGeometry(l.Barra);
    BarraInferior->setVisible(l.BarraVisivel);
    RolagemFicha->setGeometry(l.Rolagem);
    RolagemFicha->setVisible(l.RolagemVisivel);
    ConteudoFicha->resize(l.Conteudo);
    BarraFicha->setGeometry(l.BarraPropria);
    BarraFicha->setVisible(l.BarraPropriaVisivel);
    BarraFicha->raise();

    if (!BotaoAprovar->isHidden()) {
        BotaoAprovar->setGeometry(l.Aprovar);
        DefinirRaio(BotaoAprovar, 20);
    }
    BotaoSalvar->setGeometry(l.Salvar);
    DefinirRaio(BotaoSalvar, 20);
    BotaoEtiqueta->setGeometry(l.Impressora);
    BotaoLixeira->setVisible(e.LixeiraVisivel);
    if (e.LixeiraVisivel) BotaoLixeira->setGeometry(l.Lixeira);
    BotaoExcluir->hide();
    if (l.BarraVisivel) BarraInferior->raise();

    if (!l.LinhaDoTempo.isNull()) {
        BotaoLinhaDoTempo->setGeometry(l.LinhaDoTempo);
        BotaoDuplicar->setGeometry(l.Duplicar);
    }
    if (!l.Fiscal.isNull()) BotaoFiscal->setGeometry(l.Fiscal);
    if (!l.Complementos.isNull()) BotaoComplementos->setGeometry(l.Complementos);

    FaixaAviso->setGeometry(l.Aviso);
    FundoFaixaAviso->setGeometry(1, 1, std::max(0, l.Aviso.width() - 2), l.Aviso.height() - 2);
    PosicionarAviso();

    for (QWidget* painel :
         {static_cast<QWidget*>(PainelLinhaProd), static_cast<QWidget*>(PainelFiscalProd),
          static_cast<QWidget*>(PainelComplementos)}) {
        if (painel->isHidden()) continue;
        painel->setGeometry(corpo->rect());
        painel->raise();
    }
}

void TPaginaProdutos::resizeEvent(QResizeEvent* evento) {
    TPagina::resizeEvent(evento);
    // The page's own resize happens inside the window's: no lock of its own.
    ArrumarPaginaProdutos();
}

bool TPaginaProdutos::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == EditorLista && FiltrarEdicaoLista(evento)) return true;
    if (objeto == FBusca && evento->type() == QEvent::KeyPress &&
        AoTeclarBusca(static_cast<QKeyEvent*>(evento)->key()))
        return true;
    if (objeto == LinkLimparPromocao && evento->type() == QEvent::MouseButtonRelease) {
        LimparPromocao();
        return true;
    }
    if (evento->type() == QEvent::KeyPress && objeto != FBusca && objeto->isWidgetType()) {
        auto* campo = qobject_cast<QLineEdit*>(objeto);
        if (campo && campo != EditorLista &&
            FiltrarTeclaFicha(campo, static_cast<QKeyEvent*>(evento)))
            return true;
    }
    if (GavetaFicha && objeto == GavetaFicha->Corpo && evento->type() == QEvent::Resize)
        ArrumarFicha();
    if (PainelCategorias && objeto == PainelCategorias->parentWidget() &&
        evento->type() == QEvent::Resize)
        PainelCategorias->setGeometry(PainelCategorias->parentWidget()->rect());
    return TPagina::eventFilter(objeto, evento);
}

void TPaginaProdutos::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
}

void TPaginaProdutos::SincronizarBalanca() {
    ::ov::SincronizarBalanca();
}

}  // namespace ov
