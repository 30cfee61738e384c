#include "shell/uconfigpg.h"

#include "core/uajustesdemo.h"
#include "core/uapi.h"
#include "core/udatahora.h"
#include "core/uprod.h"
#include "core/utexto.h"
#include "food/uifood.h"
#include "products/ubalancaenv.h"
#include "products/uetiqueta.h"
#include "products/uimpressao.h"
#include "widgets/ubarrarolagem.h"
#include "widgets/ucartaoaviso.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/udialogo.h"
#include "widgets/umarcar.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <optional>

namespace ov {

namespace uconfigpg {

constexpr int kAlturaSecao = 614;
const QColor kAmarelo(0xFF, 0xB9, 0x00);
const QColor kCinza(0xB9, 0xC4, 0xCC);

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string S(const QString& s) {
    return s.toStdString();
}

// A filled round dot in a colour.
class TPontoCor : public QWidget {
public:
    explicit TPontoCor(QWidget* pai, bool simbolo) : QWidget(pai), FSimbolo(simbolo) {}
    void DefinirCor(const QColor& cor) {
        FCor = cor;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(FCor);
        p.drawEllipse(rect());
        if (!FSimbolo || FCor == kCinza) return;
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (FCor == CorRGB(paleta::VerdeDestaque)) {
            const QPoint pts[] = {{5, 10}, {9, 14}, {15, 6}};
            p.drawPolyline(pts, 3);
        } else {
            p.drawLine(10, 5, 10, 11);
            p.drawLine(10, 14, 10, 15);
        }
    }

private:
    QColor FCor{kAmarelo};
    bool FSimbolo;
};

QLabel* NovoRotulo(QWidget* pai, int tamanho, bool negrito, const QColor& cor) {
    return CriarTextoLivre(pai, tamanho, negrito, cor, false);
}

QWidget* NovaSecao(QWidget* pai, const QColor& cor) {
    auto* s = new QWidget(pai);
    s->setAutoFillBackground(true);
    QPalette pal = s->palette();
    pal.setColor(QPalette::Window, cor);
    s->setPalette(pal);
    s->resize(360, kAlturaSecao);
    return s;
}

void CorDeSecao(QWidget* s, const QColor& cor) {
    QPalette pal = s->palette();
    pal.setColor(QPalette::Window, cor);
    s->setPalette(pal);
    s->update();
}

TCheckBox* NovaCaixa(QWidget* pai, const QString& texto) {
    auto* c = new TCheckBox(pai);
    c->setFont(FonteKit(15));
    c->SetCaption(texto);
    return c;
}

// The width of a kit field: its ring and the edit inside.
void LarguraCampo(QLineEdit* campo, int largura) {
    campo->parentWidget()->resize(largura, 38);
    campo->resize(largura - 24, campo->height());
}

// Sets a check box from code (its click handler does not run).
void MarcarSemAviso(TCheckBox* c, bool marcado) {
    c->SetChecked(marcado);
}

}  // namespace uconfigpg

// ---------------------------------------------------------------------------------------------
// Dialogs

namespace uconfigpg {
TDialogosConfigurar DialogosPadraoConfigurar() {
    TDialogosConfigurar d;
    d.Confirmar = [](const QString& t, const QString& m, const QString& ok, const QString& c) {
        return ov::Confirmar(t, m, ok, c);
    };
    d.PedirSenha = [](const QString& t, const QString& r, const QString& ok, QString& texto) {
        return ov::PedirSenha(t, r, ok, texto);
    };
    d.PedirTexto = [](const QString& t, const QString& r, QString& texto) {
        return ov::PedirTexto(t, r, texto);
    };
    d.PedirCampos = [](const QString& t, const QString& ok, const std::vector<QString>& rotulos,
                       std::vector<QString>& valores, const std::vector<bool>& senhas) {
        return ov::PedirCampos(t, ok, rotulos, valores, senhas);
    };
    d.EscolherArquivo = [](const QString& t, const QString& filtro) {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), t, QString(), filtro);
    };
    d.EscolherPasta = [](const QString& t, const QString& inicio) {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), t, inicio);
    };
    return d;
}
}  // namespace uconfigpg

TDialogosConfigurar& DialogosConfigurar() {
    static TDialogosConfigurar dialogos = uconfigpg::DialogosPadraoConfigurar();
    return dialogos;
}

void RestaurarDialogosConfigurar() {
    DialogosConfigurar() = uconfigpg::DialogosPadraoConfigurar();
}

// ---------------------------------------------------------------------------------------------
// Pure rules

std::vector<QPoint> OrganizarSecoes(int larguraDisponivel, int w, int qtdSecoes, int& colunas,
                                    int& alturaConteudo) {
    std::vector<QPoint> pos;
    colunas = std::clamp((larguraDisponivel - 16) / (w + 16), 1, 2);
    int y = 12;
    for (int i = 0; i < qtdSecoes; i += colunas) {
        int x = (larguraDisponivel - colunas * (w + 16) + 16) / 2;
        for (int k = i; k < std::min(qtdSecoes, i + colunas); ++k) {
            pos.emplace_back(x, y);
            x += w + 16;
        }
        y += uconfigpg::kAlturaSecao + 16;
    }
    alturaConteudo = y + 24;
    return pos;
}

TLayoutConfigurar CalcularLayoutConfigurar(int larguraRolagem, int barra, int qtdSecoes) {
    TLayoutConfigurar l;
    l.C = std::clamp(larguraRolagem - barra - 32, 360, 540);
    l.D = l.C - 40;
    l.Posicoes =
        OrganizarSecoes(larguraRolagem - barra, l.C, qtdSecoes, l.Colunas, l.AlturaConteudo);
    l.LarguraTeste = l.C >= 540 ? 250 : 232;
    l.LarguraLista = std::min(l.D - l.LarguraTeste - 12, 200);
    l.EsquerdaTeste = (l.C - l.LarguraTeste - l.LarguraLista - 12) / 2;
    l.EsquerdaLista = l.EsquerdaTeste + l.LarguraTeste + 12;
    return l;
}

TBotaoIfoodGeo GeometriaBotaoIfood(bool conectado, int autorizado) {
    if (conectado && autorizado == 0) return {220, 120};
    return {150, 170};
}

TLinhaFiscal LinhaCertificado(const TFiscalResumo& r, int anoHoje, int mesHoje, int diaHoje) {
    if (!r.temCertificado)
        return {QStringLiteral("Certificado digital: falta subir"), uconfigpg::kAmarelo};
    const QString data = uconfigpg::Q(DataIsoParaBr(r.certificadoExpiraEm));
    int dias = 999;
    if (r.certificadoExpiraEm.size() >= 10) {
        const QDate vence =
            QDate::fromString(uconfigpg::Q(r.certificadoExpiraEm.substr(0, 10)), "yyyy-MM-dd");
        if (vence.isValid())
            dias = static_cast<int>(QDate(anoHoje, mesHoje, diaHoje).daysTo(vence));
    }
    if (dias < 0)
        return {QStringLiteral("Certificado digital: VENCEU em ") + data, CorRGB(paleta::Vermelho)};
    return {QStringLiteral("Certificado digital: vence em ") + data,
            dias >= 30 ? CorRGB(paleta::VerdeDestaque) : uconfigpg::kAmarelo};
}

TLinhaFiscal LinhaCsc(const TFiscalResumo& r) {
    if (r.cscConfigurado)
        return {QStringLiteral("CSC da Sefaz: configurado"), CorRGB(paleta::VerdeDestaque)};
    return {QStringLiteral("CSC da Sefaz: falta colocar"), uconfigpg::kAmarelo};
}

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
            if (outros > 2) continue;
            std::string l = linha;
            const std::string frase = ": mesmo número de balança de ";
            const size_t p = l.find(frase);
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

// ---------------------------------------------------------------------------------------------
// The page

TPaginaConfigurar::TPaginaConfigurar(QWidget* pai) : TPagina(pai) {
    DefinirTitulo(QStringLiteral("Configurar"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    CarregarImpressora();
    CarregarConfigBalanca();
    FTitulo = uconfigpg::NovoRotulo(this, 26, true, Qt::black);
    FTitulo->setText(QStringLiteral("Configurar"));
    FTitulo->move(32, 22);
    FTitulo->adjustSize();
    FRolagem = new QScrollArea(this);
    FRolagem->setFrameShape(QFrame::NoFrame);
    FRolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The kit's bar stands in the strip the content leaves at the right.
    FRolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FConteudo = new QWidget;
    FConteudo->setAutoFillBackground(true);
    FConteudo->setPalette(pal);
    FRolagem->setWidget(FConteudo);
    FRolagem->setWidgetResizable(false);
    FBarra = new TBarraRolagem(this, FRolagem);
    CriarSecoes();
    FTimerSituacao = new QTimer(this);
    FTimerSituacao->setInterval(4000);
    connect(FTimerSituacao, &QTimer::timeout, this, [this] {
        if (isVisible()) LerImpressorasAoFundo(false);
    });
    FTimerLeitura = new QTimer(this);
    FTimerLeitura->setInterval(150);
    connect(FTimerLeitura, &QTimer::timeout, this, [this] { AoTimerLeitura(); });
    // The first read starts with the window, so that the first show usually finds it done.
    LerImpressorasAoFundo(true);
    hide();
}

TPaginaConfigurar::~TPaginaConfigurar() = default;

void TPaginaConfigurar::CriarSecoes() {
    QWidget* s = nullptr;
    auto titulo = [&](const QString& t) {
        QLabel* r = uconfigpg::NovoRotulo(s, 19, true, Qt::black);
        r->setText(t);
        r->move(20, 16);
        r->adjustSize();
        return r;
    };
    auto descricao = [&](const QString& t, int topo, int altura) {
        QLabel* r = uconfigpg::NovoRotulo(s, 14, false, CorRGB(paleta::TextoLegenda));
        r->setText(t);
        r->setWordWrap(true);
        r->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        r->setGeometry(20, topo, 320, altura);
        FDescricoes.push_back(r);
        return r;
    };
    auto combo = [&](int topo, const QStringList& itens) {
        auto* c = new TComboModerno(s);
        c->setGeometry(20, topo, 320, 38);
        c->Items.Assign(itens);
        return c;
    };
    auto botao = [&](int x, int y, int w, int h, const QString& t, std::function<void()> f) {
        return CriarBotao(s, x, y, w, h, t, CorRGB(paleta::Azul), Qt::white,
                          [f = std::move(f)](TPainel*) { f(); });
    };
    auto cartao = [&](int topo, int altura) {
        auto* c = new TCartaoAviso(s);
        c->setGeometry(20, topo, 320, altura);
        c->DefinirCorEntorno(CorRGB(paleta::AzulSelecao));
        c->Esconder();
        return c;
    };

    // Printer
    s = FSecoes[0] = uconfigpg::NovaSecao(FConteudo, CorRGB(paleta::AzulSelecao));
    titulo(QStringLiteral("Impressora de etiquetas"));
    FDescImpressora = descricao(QString(), 44, 28);
    FPonto = new uconfigpg::TPontoCor(s, false);
    FPonto->setGeometry(20, 81, 14, 14);
    FSituacao = uconfigpg::NovoRotulo(s, 15, true, Qt::black);
    FRotImpressora = CriarRotulo(s, 20, 128, 200, QStringLiteral("Impressora"));
    FComboImpressora = combo(150, {QStringLiteral("Padrão do sistema")});
    FComboImpressora->AoMudar = [this](TComboModerno* c) {
        if (FPreenchendo) return;
        TConfigImpressora cfg = LerConfigImpressora();
        const int i = c->ItemIndex();
        cfg.Impressora = i > 0 && i - 1 < static_cast<int>(FNomesImpressoras.size())
                             ? FNomesImpressoras[static_cast<size_t>(i - 1)]
                             : std::string();
        DefinirConfigImpressora(cfg);
        SalvarImpressora();
        FCartaoImpressora->Esconder();
        AtualizarSituacaoImpressora();
    };
    FRotModo = CriarRotulo(s, 20, 204, 200, QStringLiteral("Tipo de etiqueta"));
    FComboModo =
        combo(226, {QStringLiteral("Térmica comum (rolo de cupom)"),
                    QStringLiteral("Argox ou Elgin (PPLA)"), QStringLiteral("Zebra ou Elgin (EPL)"),
                    QStringLiteral("Argox · gancho 110x35 (rasgo central)")});
    FComboModo->AoMudar = [this](TComboModerno* c) {
        if (FPreenchendo || c->ItemIndex() < 0 || c->ItemIndex() > 3) return;
        TConfigImpressora cfg = LerConfigImpressora();
        cfg.Modo = static_cast<TModoEtiqueta>(c->ItemIndex());
        DefinirConfigImpressora(cfg);
        SalvarImpressora();
        FCartaoImpressora->Esconder();
        AjustarLargura();
    };
    FRotuloRolo = CriarRotulo(s, 20, 280, 300, QStringLiteral("Largura do rolo (térmica comum)"));
    FComboRolo = combo(302, {QStringLiteral("58 mm"), QStringLiteral("80 mm")});
    FComboRolo->AoMudar = [this](TComboModerno* c) {
        if (FPreenchendo) return;
        TConfigImpressora cfg = LerConfigImpressora();
        cfg.LarguraRolo = c->ItemIndex() == 1 ? 80 : 58;
        DefinirConfigImpressora(cfg);
        SalvarImpressora();
    };
    FBotaoTeste = botao(20, 364, 232, 48, QStringLiteral("Imprimir etiqueta de teste"),
                        [this] { ImprimirEtiquetaTeste(); });
    FBotaoLista =
        botao(264, 364, 96, 48, QStringLiteral("Atualizar lista"), [this] { AtualizarLista(); });
    FCaixaBranca = uconfigpg::NovaSecao(s, Qt::white);
    FCaixaBranca->setGeometry(20, 428, 320, 44);
    FCaixaCelular =
        uconfigpg::NovaCaixa(FCaixaBranca, QStringLiteral("Imprimir as etiquetas do celular"));
    FCaixaCelular->setGeometry(16, 10, 288, 24);
    FCaixaCelular->AoClicar = [this](TCheckBox* c) {
        if (!FPreenchendo) DefinirImprimirDoCelular(c->Checked());
    };
    FCartaoImpressora = cartao(480, 60);
    FCartaoDica = cartao(546, 50);
    FCartaoDica->Mostrar(
        tcCompacto, QString(),
        QStringLiteral("Cada computador guarda a sua impressora. Argox: modo PPLA · Zebra: modo "
                       "EPL. USB sem driver: instale no computador como \"Generic / Text Only\"."));

    // Scale
    s = FSecoes[1] = uconfigpg::NovaSecao(FConteudo, CorRGB(paleta::AzulSelecao));
    titulo(QStringLiteral("Balança"));
    FDescBalanca = descricao(QStringLiteral("Manda para a balança os produtos marcados \"Enviar "
                                            "para a balança\" no cadastro, na pasta que o "
                                            "programa dela lê."),
                             44, 36);
    FEstadoBalanca = uconfigpg::NovoRotulo(s, 14, true, Qt::black);
    FEstadoBalanca->setWordWrap(true);
    FEstadoBalanca->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CriarRotulo(s, 20, 128, 300, QStringLiteral("Modelo da balança"));
    FComboModelo = combo(150, {QStringLiteral("Toledo / Urano (Prix, MGV)")});
    FComboModelo->DefinirIndice(0);
    FRotPasta = CriarRotulo(s, 20, 204, 320,
                            QStringLiteral("Pasta onde o programa da balança lê o arquivo"));
    FCampoPasta = CriarCampo(s, 20, 226, 216, false);
    FCampoPasta->setText(uconfigpg::Q(PastaBalanca()));
    connect(FCampoPasta, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (FPreenchendo) return;
        DefinirPastaBalanca(CopiarAparado(t.toStdString()));
        SalvarConfigBalanca();
    });
    FBotaoPasta =
        botao(244, 226, 96, 38, QStringLiteral("Escolher…"), [this] { EscolherPastaBalanca(); });
    FCaixaAuto = uconfigpg::NovaCaixa(s, QStringLiteral("Enviar automático quando o preço mudar"));
    FCaixaAuto->AoClicar = [this](TCheckBox* c) {
        if (!FPreenchendo) AoMudarAuto(c->Checked());
    };
    FBotaoEnviar = botao(30, 364, 300, 48, QStringLiteral("Enviar para a balança agora"),
                         [this] { EnviarBalancaAgora(); });
    FCartaoBalanca = cartao(424, 118);

    // iFood
    s = FSecoes[2] = uconfigpg::NovaSecao(FConteudo, QColor(0xFF, 0xF1, 0xF1));
    titulo(QStringLiteral("iFood"));
    FEstadoIfood = descricao(QString(), 44, 40);
    FRotIfood = CriarRotulo(
        s, 20, 96, 320,
        QStringLiteral(
            "Código da loja no iFood (ID da loja · Portal do Parceiro › Perfil da loja)"));
    FCampoIfood = CriarCampo(s, 20, 120, 320, false);
    FCampoIfood->setPlaceholderText(QStringLiteral("ex: 12345678-aaaa-bbbb-cccc-1234567890ab"));
    connect(FCampoIfood, &QLineEdit::returnPressed, this, [this] { ConectarIfood(); });
    FBotaoIfood = botao(105, 170, 150, 40, QStringLiteral("Conectar"), [this] { ConectarIfood(); });
    FCartaoIfood = cartao(484, 110);

    // Fiscal
    s = FSecoes[3] = uconfigpg::NovaSecao(FConteudo, CorRGB(paleta::AzulSelecao));
    titulo(QStringLiteral("Fiscal (NFC-e)"));
    FDescFiscal = descricao(QStringLiteral("O certificado digital da loja (o do pendrive) e o CSC "
                                           "da Sefaz. A nota fiscal só sai com os dois."),
                            44, 40);
    FPontoCert = new uconfigpg::TPontoCor(s, true);
    FPontoCert->setGeometry(20, 100, 20, 20);
    FPontoCsc = new uconfigpg::TPontoCor(s, true);
    FPontoCsc->setGeometry(20, 134, 20, 20);
    FRotuloCert = uconfigpg::NovoRotulo(s, 15, true, Qt::black);
    FRotuloCsc = uconfigpg::NovoRotulo(s, 15, true, Qt::black);
    FBotaoCert =
        botao(0, 176, 210, 40, QStringLiteral("Subir certificado"), [this] { SubirCertificado(); });
    FBotaoCsc = botao(0, 176, 170, 40, QStringLiteral("Colocar CSC"), [this] { ColocarCsc(); });
    FCartaoFiscal = cartao(494, 100);

    // Card machines
    s = FSecoes[4] = uconfigpg::NovaSecao(FConteudo, CorRGB(paleta::AzulSelecao));
    titulo(QStringLiteral("Maquininha"));
    FDescMaq = descricao(QStringLiteral("Ligue a maquininha ao caixa: o valor vai sozinho pra ela "
                                        "e a venda só fecha quando o cartão passar."),
                         44, 40);
    const QString nomes[3] = {QStringLiteral("Stone"), QStringLiteral("Mercado Pago"),
                              QStringLiteral("Pix Santander (QR na tela)")};
    for (int j = 0; j < 3; ++j) {
        FNomeMaq[j] = uconfigpg::NovoRotulo(s, 15, true, Qt::black);
        FNomeMaq[j]->setText(nomes[j]);
        FEstadoMaq[j] = uconfigpg::NovoRotulo(s, 13, false, CorRGB(paleta::TextoLegenda));
        FBotaoMaq[j] = botao(0, 106 + 58 * j, 130, 36, QStringLiteral("Conectar"), [this, j] {
            if (j == 0)
                ConfigurarStone();
            else if (j == 1)
                ConfigurarMercadoPago();
            else
                ConfigurarSantander();
        });
    }
    FCartaoMaq = cartao(544, 50);
    FSecoes[3]->hide();
    FSecoes[4]->hide();
}

void TPaginaConfigurar::Ativar() {
    Reajustar();
    if (!FEstilizado) {
        FEstilizado = true;
        AplicarRaios();
    }
    FPreenchendo = true;
    uconfigpg::MarcarSemAviso(FCaixaCelular, ImprimirDoCelularLigado());
    FPreenchendo = false;
    // The printers as the last read found them; the printing system can take long to answer
    // (network printers), so it is asked again in the background.
    MostrarListaImpressoras();
    LerImpressorasAoFundo(true);
    FComboModo->DefinirIndice(ModoEtiquetaConfigurado());
    FComboRolo->DefinirIndice(LarguraRoloConfigurada() == 80 ? 1 : 0);
    AjustarLargura();
    FCartaoImpressora->Esconder();
    FCartaoBalanca->Esconder();
    MostrarEstadoBalanca();

    // The backend sections.
    if (AjustesDemo().ConfigIfood || AjustesDemo().ConfigCartoes) IfoodPodeEditar = true;
    FDemoCartoes = AjustesDemo().ConfigCartoes;
    // Demo mode never sends: the sections show the sample texts instead.
    const bool exemplo = FDemoCartoes || EmModoDemo();
    FSecoes[3]->setVisible(FDemoCartoes || IfoodPodeEditar);
    FSecoes[4]->setVisible(FDemoCartoes || IfoodPodeEditar);
    if (!exemplo && IfoodPodeEditar) {
        std::string erro;
        // A failed read keeps what the labels showed.
        TFiscalResumo fiscal = FResumoFiscal;
        if (CarregarResumoFiscal(fiscal, erro)) {
            FResumoFiscal = fiscal;
            FFiscalCarregado = true;
        } else {
            FCartaoFiscal->Mostrar(tcErro, QStringLiteral("Não consegui ler a situação fiscal"),
                                   uconfigpg::Q(erro));
        }
        MostrarResumoFiscal();
        std::string aviso;
        TMaqResumo lido;
        if (AcaoMaquininha("maq", "", lido, erro, aviso)) {
            FResumoMaq = lido;
            FMaquininhasCarregadas = true;
        } else {
            FCartaoMaq->Mostrar(tcErro, QStringLiteral("Não consegui ler as maquininhas"),
                                uconfigpg::Q(erro));
        }
        MostrarMaquininhas();
    } else if (exemplo && (FDemoCartoes || IfoodPodeEditar)) {
        FRotuloCert->setText(QStringLiteral("Certificado digital: vence em 12/03/2027"));
        FRotuloCsc->setText(QStringLiteral("CSC da Sefaz: falta colocar"));
        FCorCert = CorRGB(paleta::VerdeDestaque);
        FCorCsc = uconfigpg::kAmarelo;
        static_cast<uconfigpg::TPontoCor*>(FPontoCert)->DefinirCor(FCorCert);
        static_cast<uconfigpg::TPontoCor*>(FPontoCsc)->DefinirCor(FCorCsc);
        FCartaoFiscal->Mostrar(
            tcCompacto, QStringLiteral("Como fazer"),
            QStringLiteral("Ponha o pendrive no computador, clique em Subir certificado e escolha "
                           "o arquivo .pfx. O CSC vem do site da Sefaz (Gerenciar Cód. "
                           "Segurança)."));
        FEstadoMaq[0]->setText(QStringLiteral("Conectada · caixa 1 e caixa 2"));
        FEstadoMaq[1]->setText(QStringLiteral("Não conectada"));
        FEstadoMaq[2]->setText(QStringLiteral("Não conectado"));
        FBotaoMaq[0]->DefinirLegenda(QStringLiteral("Ver"));
        FCartaoMaq->Mostrar(tcCompacto, QString(),
                            QStringLiteral("Cada caixa escolhe a sua maquininha."));
    }
    Reajustar();
    MostrarEstadoIfood();

    if (AjustesDemo().ConfigAvisos) {
        FCartaoImpressora->Mostrar(
            tcSucesso, QStringLiteral("Etiqueta de teste enviada"),
            QStringLiteral("Não saiu? Confira o tipo de etiqueta e o papel."));
        FCartaoBalanca->Mostrar(
            tcSucesso, QStringLiteral("12 produtos enviados para a balança"),
            uconfigpg::Q(ResumoEnvioBalanca({"PÃO DE QUEIJO: sem código"},
                                            FormatarDataHora(ObterAgoraServidor(), "hh:nn"))));
    }
    FTimerSituacao->start();
}

void TPaginaConfigurar::Reajustar() {
    if (!FSecoes[4]) return;
    FRolagem->setGeometry(0, 64, width(), std::max(100, height() - 64));
    // The strip the content leaves at the right for the bar keeps the system bar's width, so
    // that the sections stand where they always did.
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    FBarra->setGeometry(width() - barra, 64, barra, FRolagem->height());
    FBarra->raise();
    std::vector<QWidget*> visiveis;
    for (QWidget* s : FSecoes)
        if (!s->isHidden()) visiveis.push_back(s);
    const TLayoutConfigurar l =
        CalcularLayoutConfigurar(FRolagem->width(), barra, static_cast<int>(visiveis.size()));
    const int c = l.C, d = l.D;
    for (QWidget* s : FSecoes)
        s->resize(c, uconfigpg::kAlturaSecao);
    for (QLabel* r : FDescricoes)
        r->resize(d, r->height());
    // printer
    // The long description only where it fits on its one line.
    const QString descLonga = QStringLiteral(
        "Escolha a impressora deste computador para imprimir as etiquetas de preço.");
    FDescImpressora->setText(
        c >= 540 && FDescImpressora->fontMetrics().horizontalAdvance(descLonga) <= d
            ? descLonga
            : QStringLiteral("Escolha a impressora das etiquetas de preço."));
    if (c >= 540) {
        FSituacao->setWordWrap(false);
        FSituacao->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        FSituacao->setGeometry(44, 76, c - 76, 24);
    } else {
        FSituacao->setWordWrap(true);
        FSituacao->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        FSituacao->setGeometry(44, 76, c - 76, 40);
    }
    for (TComboModerno* cb : {FComboImpressora, FComboModo, FComboRolo, FComboModelo})
        cb->resize(d, 38);
    FBotaoTeste->setGeometry(l.EsquerdaTeste, 364, l.LarguraTeste, 48);
    FBotaoLista->setGeometry(l.EsquerdaLista, 364, l.LarguraLista, 48);
    FCaixaBranca->resize(d, 44);
    FCaixaCelular->resize(c - 72, 24);
    FCartaoImpressora->resize(d, 60);
    FCartaoDica->resize(d, 50);
    // scale
    // Two lines of state end above "Modelo da balança" (at 128) with room to spare.
    FEstadoBalanca->setGeometry(20, 84, d, 36);
    uconfigpg::LarguraCampo(FCampoPasta, c - 144);
    FBotaoPasta->move(20 + c - 144 + 8, 226);
    FCaixaAuto->setGeometry(20, 284, d, 24);
    const int we = std::min(d, 300);
    FBotaoEnviar->setGeometry((c - we) / 2, 364, we, 48);
    FCartaoBalanca->resize(d, 118);
    // iFood
    FRotIfood->resize(d, FRotIfood->height());
    uconfigpg::LarguraCampo(FCampoIfood, d);
    FCartaoIfood->resize(d, 110);
    PosicionarBotaoIfood();
    // fiscal
    FRotuloCert->setGeometry(48, 98, c - 62, 24);
    FRotuloCsc->setGeometry(48, 132, c - 62, 24);
    FBotaoCert->move((c - 392) / 2, 176);
    FBotaoCsc->move((c - 392) / 2 + 222, 176);
    FCartaoFiscal->resize(d, 100);
    // card machines
    for (int j = 0; j < 3; ++j) {
        FNomeMaq[j]->setGeometry(20, 104 + 58 * j, c - 180, 22);
        FEstadoMaq[j]->setGeometry(20, 126 + 58 * j, c - 180, 20);
        FBotaoMaq[j]->move(c - 150, 106 + 58 * j);
    }
    FCartaoMaq->resize(d, 50);
    // the flow of the visible sections
    if (FEstilizado) AplicarRaios();
    FRolagem->verticalScrollBar()->setValue(0);
    for (size_t i = 0; i < visiveis.size(); ++i)
        visiveis[i]->move(l.Posicoes[i]);
    FConteudo->resize(FRolagem->width() - barra, l.AlturaConteudo);
    if (AjustesDemo().Fim && !AjustesDemo().Fim->empty())
        FRolagem->verticalScrollBar()->setValue(FRolagem->verticalScrollBar()->maximum());
}

void TPaginaConfigurar::AplicarRaios() {
    ReaplicarEstilos(this);
    for (QWidget* s : FSecoes)
        AplicarRaio(s, 18);
    AplicarRaio(FPonto, 7);
    AplicarRaio(FCaixaBranca, 14);
    AplicarRaio(FBotaoCert, 20);
    AplicarRaio(FBotaoCsc, 20);
    for (TBotaoHover* b : FBotaoMaq)
        AplicarRaio(b, 18);
    for (QWidget* w : std::initializer_list<QWidget*>{
             FComboImpressora, FComboModo, FComboRolo, FComboModelo, FCampoPasta->parentWidget(),
             FBotaoPasta, FBotaoEnviar, FCampoIfood->parentWidget(), FBotaoIfood})
        AplicarRaio(w, w->height() / 2);
}

// ---------------------------------------------------------------------------------------------
// Printer

void TPaginaConfigurar::MostrarListaImpressoras() {
    FPreenchendo = true;
    QStringList itens{QStringLiteral("Padrão do sistema")};
    int indice = 0;
    const QString atual = uconfigpg::Q(ImpressoraConfigurada());
    for (size_t i = 0; i < FNomesImpressoras.size(); ++i) {
        itens << uconfigpg::Q(FNomesImpressoras[i]);
        if (!atual.isEmpty() &&
            uconfigpg::Q(FNomesImpressoras[i]).compare(atual, Qt::CaseInsensitive) == 0)
            indice = static_cast<int>(i) + 1;
    }
    if (FComboImpressora->Items.Textos() != itens) FComboImpressora->Items.Assign(itens);
    FComboImpressora->DefinirIndice(indice);
    FPreenchendo = false;
}

void TPaginaConfigurar::LerImpressorasAoFundo(bool comLista) {
    if (FLeitura.EmAndamento()) {
        FRelerPedido = true;
        FRelerComLista = FRelerComLista || comLista;
        return;
    }
    FLeitura.Iniciar([comLista, geracao = FGeracaoSituacao] {
        TLeituraImpressoras leitura;
        leitura.ComLista = comLista;
        leitura.Geracao = geracao;
        if (comLista) ListarImpressoras(leitura.Nomes);
        SituacaoImpressora(leitura.Pronta, leitura.Mensagem);
        return leitura;
    });
    FTimerLeitura->start();
}

void TPaginaConfigurar::AoTimerLeitura() {
    if (!FLeitura.Pronto()) return;
    FTimerLeitura->stop();
    try {
        AplicarLeitura(FLeitura.Pegar());
    } catch (const std::exception& e) {
        // The page keeps what it showed; the next read tries again.
        qWarning("Falha ao ler as impressoras: %s", e.what());
    }
    if (FRelerPedido) {
        const bool comLista = FRelerComLista;
        FRelerPedido = false;
        FRelerComLista = false;
        LerImpressorasAoFundo(comLista);
    }
    if (AoLerImpressoras) AoLerImpressoras();
}

void TPaginaConfigurar::AplicarLeitura(const TLeituraImpressoras& leitura) {
    if (leitura.ComLista) {
        FNomesImpressoras = leitura.Nomes;
        MostrarListaImpressoras();
    }
    // A state read on the spot since (another printer chosen, a test print) is newer.
    if (leitura.Geracao == FGeracaoSituacao) MostrarSituacao(leitura.Pronta, leitura.Mensagem);
    if (FAvisarLista && leitura.ComLista) {
        FAvisarLista = false;
        const size_t n = FNomesImpressoras.size();
        FCartaoImpressora->Mostrar(
            tcInformacao, QStringLiteral("Lista atualizada"),
            n == 1 ? QStringLiteral("1 impressora encontrada neste computador.")
                   : QString::number(n) +
                         QStringLiteral(" impressoras encontradas neste computador."));
    }
}

void TPaginaConfigurar::MostrarSituacao(bool pronta, const std::string& mensagem) {
    FSituacao->setText(uconfigpg::Q(mensagem));
    FCorPonto = pronta ? CorRGB(paleta::VerdeDestaque) : CorRGB(paleta::Vermelho);
    static_cast<uconfigpg::TPontoCor*>(FPonto)->DefinirCor(FCorPonto);
}

void TPaginaConfigurar::AtualizarSituacaoImpressora() {
    bool pronta = false;
    std::string mensagem;
    SituacaoImpressora(pronta, mensagem);
    ++FGeracaoSituacao;
    MostrarSituacao(pronta, mensagem);
}

void TPaginaConfigurar::AjustarLargura() {
    const bool termica = ModoEtiquetaConfigurado() == meTermica;
    FRotuloRolo->setVisible(termica);
    FComboRolo->setVisible(termica);
}

void TPaginaConfigurar::ImprimirEtiquetaTeste() {
    std::string erro;
    bool ok = false;
    const TModoEtiqueta modo = ModoEtiquetaConfigurado();
    if (modo == meTermica) {
        ok = ImprimirTeste(erro);
    } else {
        TProd p;
        p.codigo = "123456";
        p.nome = "TESTE ORVALIS";
        p.unidade_comercial = "UN";
        p.preco = 9.99;
        ok = ImprimirBruto(MontarEtiqueta(p, 1, modo), erro);
    }
    if (ok)
        FCartaoImpressora->Mostrar(
            tcSucesso, QStringLiteral("Etiqueta de teste enviada"),
            QStringLiteral("Não saiu? Confira o tipo de etiqueta e o papel."));
    else
        FCartaoImpressora->Mostrar(tcErro, QStringLiteral("A impressora não imprimiu"),
                                   uconfigpg::Q(erro));
    AtualizarSituacaoImpressora();
}

void TPaginaConfigurar::AtualizarLista() {
    // The count shows when the read ends; the list on screen stays usable meanwhile.
    FAvisarLista = true;
    LerImpressorasAoFundo(true);
}

// ---------------------------------------------------------------------------------------------
// Scale

void TPaginaConfigurar::MostrarEstadoBalanca() {
    FPreenchendo = true;
    bool automatico = false;
    std::string ultimo, erro;
    int aguardando = 0;
    QPalette pal = FEstadoBalanca->palette();
    if (CarregarEstadoBalanca(automatico, ultimo, aguardando, erro)) {
        uconfigpg::MarcarSemAviso(FCaixaAuto, automatico);
        pal.setColor(QPalette::WindowText, Qt::black);
        FEstadoBalanca->setText(
            QStringLiteral("Última sincronização: ") +
            (ultimo.empty() ? QStringLiteral("ainda não enviou") : uconfigpg::Q(ultimo)) +
            QStringLiteral("   ·   ") + QString::number(aguardando) +
            QStringLiteral(" com preço mudado"));
    } else {
        pal.setColor(QPalette::WindowText, CorRGB(paleta::Vermelho));
        FEstadoBalanca->setText(QStringLiteral("Não consegui consultar o servidor: ") +
                                uconfigpg::Q(erro));
    }
    FEstadoBalanca->setPalette(pal);
    FPreenchendo = false;
}

void TPaginaConfigurar::AoMudarAuto(bool ligado) {
    std::string erro;
    if (!SalvarBalancaAuto(ligado, erro)) {
        FCartaoBalanca->Mostrar(tcErro, QStringLiteral("Não consegui mudar o envio automático"),
                                uconfigpg::Q(erro));
        uconfigpg::MarcarSemAviso(FCaixaAuto, !ligado);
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

void TPaginaConfigurar::EscolherPastaBalanca() {
    const QString atual = FCampoPasta->text();
    const QString pasta = DialogosConfigurar().EscolherPasta(
        QStringLiteral("Pasta onde o programa da balança lê o arquivo"),
        !atual.isEmpty() && QDir(atual).exists() ? atual : QString());
    if (pasta.isEmpty()) return;
    FPreenchendo = true;
    FCampoPasta->setText(pasta.endsWith('/') ? pasta : pasta + '/');
    FPreenchendo = false;
    DefinirPastaBalanca(uconfigpg::S(FCampoPasta->text()));
    SalvarConfigBalanca();
}

void TPaginaConfigurar::EnviarBalancaAgora() {
    std::optional<TCursorEspera> espera(std::in_place);
    FCartaoBalanca->Mostrar(tcInformacao, QStringLiteral("Enviando para a balança…"),
                            QStringLiteral("Montando o arquivo com os produtos marcados."));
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
            uconfigpg::Q(
                ResumoEnvioBalanca(avisos, FormatarDataHora(ObterAgoraServidor(), "hh:nn"))));
        espera.reset();
        MostrarEstadoBalanca();
    } else {
        FCartaoBalanca->Mostrar(tcErro, QStringLiteral("Não deu para enviar"), uconfigpg::Q(erro));
        espera.reset();
    }
}

// ---------------------------------------------------------------------------------------------
// iFood

void TPaginaConfigurar::PosicionarBotaoIfood() {
    const TBotaoIfoodGeo g = GeometriaBotaoIfood(IfoodConectado, IfoodAutorizado);
    FBotaoIfood->setGeometry((FSecoes[2]->width() - g.Largura) / 2, g.Topo, g.Largura, 40);
}

void TPaginaConfigurar::MostrarEstadoIfood() {
    // The card is painted with the page: a paint of its own here would paint the window
    // under it on every show.
    const bool podeLigar = IfoodPodeEditar && !IfoodConectado;
    const bool autorizado = IfoodAutorizado != 0;
    const QColor cor = IfoodConectado
                           ? (autorizado ? QColor(0xE9, 0xF8, 0xF1) : QColor(0xFF, 0xF6, 0xE0))
                           : QColor(0xFF, 0xF1, 0xF1);
    uconfigpg::CorDeSecao(FSecoes[2], cor);
    FCartaoIfood->DefinirCorEntorno(cor);
    FRotIfood->setVisible(podeLigar);
    FCampoIfood->parentWidget()->setVisible(podeLigar);
    FCampoIfood->setVisible(podeLigar);
    FBotaoIfood->setVisible(podeLigar || (IfoodConectado && IfoodAutorizado == 0));
    if (IfoodConectado && IfoodAutorizado == 0) {
        FEstadoIfood->setText(
            QStringLiteral("O código da loja já está salvo. Falta a loja clicar em "
                           "Autorizar no orvalis, no Portal do Parceiro do iFood "
                           "› Integrações."));
        FBotaoIfood->DefinirLegenda(QStringLiteral("Já autorizei, conferir"));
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
}

void TPaginaConfigurar::ConectarIfood() {
    if (EmModoDemo()) {
        FCartaoIfood->Mostrar(tcInformacao, QStringLiteral("Modo de exemplo"),
                              QStringLiteral("No modo de exemplo nada é enviado ao iFood."));
        return;
    }
    if (IfoodConectado) {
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
    const std::string codigo = CopiarAparado(FCampoIfood->text().toStdString());
    if (codigo.empty()) {
        FCartaoIfood->Mostrar(tcErro, QStringLiteral("Falta o código"),
                              QStringLiteral("Cole o ID da loja (Portal do Parceiro do iFood › "
                                             "Perfil da loja)."));
        return;
    }
    FCartaoIfood->Mostrar(tcInformacao, QStringLiteral("Conectando…"),
                          QStringLiteral("Falando com o iFood."));
    repaint();
    bool autorizado = false;
    std::string aviso, erro;
    std::optional<TCursorEspera> espera(std::in_place);
    const bool ok = ConectarLojaIfood(codigo, autorizado, aviso, erro);
    espera.reset();
    if (!ok) {
        FCartaoIfood->Mostrar(tcErro, QStringLiteral("Não deu para conectar"), ParaQString(erro));
        return;
    }
    FCampoIfood->clear();
    IfoodConectado = true;
    IfoodAutorizado = autorizado ? 1 : 0;
    MostrarEstadoIfood();
    FCartaoIfood->Mostrar(tcSucesso, QStringLiteral("Código salvo"), ParaQString(aviso));
}

// ---------------------------------------------------------------------------------------------
// Fiscal

void TPaginaConfigurar::MostrarResumoFiscal() {
    if (!FFiscalCarregado) {
        FRotuloCert->setText(QStringLiteral("Certificado digital: —"));
        FRotuloCsc->setText(QStringLiteral("CSC da Sefaz: —"));
        FCorCert = FCorCsc = uconfigpg::kCinza;
    } else {
        const QDate hoje = QDate::currentDate();
        const TLinhaFiscal cert =
            LinhaCertificado(FResumoFiscal, hoje.year(), hoje.month(), hoje.day());
        const TLinhaFiscal csc = LinhaCsc(FResumoFiscal);
        FRotuloCert->setText(cert.Texto);
        FRotuloCsc->setText(csc.Texto);
        FCorCert = cert.Cor;
        FCorCsc = csc.Cor;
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
    static_cast<uconfigpg::TPontoCor*>(FPontoCert)->DefinirCor(FCorCert);
    static_cast<uconfigpg::TPontoCor*>(FPontoCsc)->DefinirCor(FCorCsc);
}

namespace uconfigpg {
const QString kFiltroCertificado =
    QStringLiteral("Certificado digital (*.pfx *.p12);;Todos os arquivos (*)");
}  // namespace uconfigpg

void TPaginaConfigurar::SubirCertificado() {
    if (FDemoCartoes || EmModoDemo()) return;
    const QString arquivo = DialogosConfigurar().EscolherArquivo(
        QStringLiteral("Escolha o certificado digital (.pfx)"), uconfigpg::kFiltroCertificado);
    if (arquivo.isEmpty()) return;
    QString senha;
    if (!DialogosConfigurar().PedirSenha(
            QStringLiteral("Senha do certificado"),
            QStringLiteral("A senha que veio com o certificado digital"), QStringLiteral("Guardar"),
            senha))
        return;
    std::optional<TCursorEspera> espera(std::in_place);
    FCartaoFiscal->Mostrar(tcInformacao, QStringLiteral("Guardando o certificado…"),
                           QStringLiteral("Conferindo se é o certificado desta loja."));
    FCartaoFiscal->repaint();
    std::string erro, aviso;
    const bool ok =
        EnviarCertificado(uconfigpg::S(arquivo), uconfigpg::S(senha), FResumoFiscal, erro, aviso);
    espera.reset();
    if (ok) {
        FFiscalCarregado = true;
        MostrarResumoFiscal();
        FCartaoFiscal->Mostrar(tcSucesso, QStringLiteral("Certificado guardado"),
                               uconfigpg::Q(aviso));
    } else {
        FCartaoFiscal->Mostrar(tcErro, QStringLiteral("Não deu para guardar"), uconfigpg::Q(erro));
    }
}

void TPaginaConfigurar::ColocarCsc() {
    if (FDemoCartoes || EmModoDemo()) return;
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
        SalvarCsc(uconfigpg::S(valores[0]), uconfigpg::S(valores[1]), FResumoFiscal, erro, aviso);
    espera.reset();
    if (ok) {
        FFiscalCarregado = true;
        MostrarResumoFiscal();
        FCartaoFiscal->Mostrar(tcSucesso, QStringLiteral("CSC guardado"), uconfigpg::Q(aviso));
    } else {
        FCartaoFiscal->Mostrar(tcErro, QStringLiteral("Não deu para guardar"), uconfigpg::Q(erro));
    }
}

// ---------------------------------------------------------------------------------------------
// Card machines

void TPaginaConfigurar::MostrarMaquininhas() {
    if (FDemoCartoes) return;
    const TMaqResumo& r = FResumoMaq;
    QString textos[3];
    bool ligado[3] = {r.StoneAtiva, r.MpAtivo, r.SantAtivo};
    if (!FMaquininhasCarregadas) {
        for (QString& t : textos)
            t = QStringLiteral("—");
    } else {
        textos[0] = r.StoneAtiva ? QStringLiteral("Ligada · ") + uconfigpg::Q(r.StoneTerminais)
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
        pal.setColor(QPalette::WindowText,
                     ligado[j] ? QColor(0x00, 0x7A, 0x55) : CorRGB(paleta::TextoLegenda));
        FEstadoMaq[j]->setPalette(pal);
        FBotaoMaq[j]->DefinirLegenda(ligado[j] ? QStringLiteral("Ver")
                                               : QStringLiteral("Configurar"));
    }
    FCartaoMaq->Mostrar(tcCompacto, QString(),
                        !r.Caixas.empty()
                            ? QStringLiteral("Caixas da loja: ") + uconfigpg::Q(r.Caixas) +
                                  QStringLiteral(". Cada caixa liga a sua maquininha no F7.")
                            : QStringLiteral("Cada caixa liga a sua maquininha no F7 do Quavira."));
}

bool TPaginaConfigurar::ExecutarAcaoMaquininha(const std::string& acao, const std::string& extra,
                                               std::vector<std::string>* dispositivos) {
    std::optional<TCursorEspera> espera(std::in_place);
    FCartaoMaq->Mostrar(tcInformacao, QStringLiteral("Um instante…"),
                        QStringLiteral("Falando com o servidor."));
    FCartaoMaq->repaint();
    TMaqResumo lido;
    std::string erro, aviso;
    const bool ok = AcaoMaquininha(acao, extra, lido, erro, aviso, dispositivos);
    espera.reset();
    if (!ok) {
        // The last good summary stays, so the next flow does not ask again for what is stored.
        FCartaoMaq->Mostrar(tcErro, QStringLiteral("Não deu certo"), uconfigpg::Q(erro));
        return false;
    }
    FResumoMaq = lido;
    FMaquininhasCarregadas = true;
    MostrarMaquininhas();
    if (!aviso.empty())
        FCartaoMaq->Mostrar(tcSucesso, QStringLiteral("Pronto"), uconfigpg::Q(aviso));
    return true;
}

void TPaginaConfigurar::ConfigurarStone() {
    if (FDemoCartoes || EmModoDemo()) return;
    TDialogosConfigurar& dlg = DialogosConfigurar();
    const bool estavaLigada = FResumoMaq.StoneAtiva;
    if (estavaLigada) {
        if (!dlg.Confirmar(
                QStringLiteral("Stone"),
                QStringLiteral("A Stone está ligada (") + uconfigpg::Q(FResumoMaq.StoneTerminais) +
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
        std::vector<QString> v(2);
        if (!dlg.PedirCampos(QStringLiteral("Chave da Stone"), QStringLiteral("Guardar"),
                             {QStringLiteral("SecretKey (Dashboard Pagar.me)"),
                              QStringLiteral("ServiceRefererName (Partner Hub)")},
                             v, {true, false}))
            return;
        if (!ExecutarAcaoMaquininha("stone_chave",
                                    ExtraStoneChave(uconfigpg::S(v[0]), uconfigpg::S(v[1]))))
            return;
    }
    std::vector<QString> t(2);
    if (!dlg.PedirCampos(QStringLiteral("Maquininha da Stone"), QStringLiteral("Guardar"),
                         {QStringLiteral("Número do caixa (ex.: 1)"),
                          QStringLiteral("Número de série (etiqueta atrás da maquininha)")},
                         t, {false, false}))
        return;
    if (!ExecutarAcaoMaquininha("stone_terminal",
                                ExtraStoneTerminal(uconfigpg::S(t[0]), uconfigpg::S(t[1]))))
        return;
    if (!FResumoMaq.StoneAtiva &&
        dlg.Confirmar(QStringLiteral("Ligar a Stone"),
                      QStringLiteral("Maquininha guardada. Ligar a Stone agora?"),
                      QStringLiteral("Ligar"), QStringLiteral("Depois")))
        ExecutarAcaoMaquininha("stone_ligar", ExtraLigar(true));
}

void TPaginaConfigurar::ConfigurarMercadoPago() {
    if (FDemoCartoes || EmModoDemo()) return;
    TDialogosConfigurar& dlg = DialogosConfigurar();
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
    if (!FResumoMaq.MpTemToken) {
        QString token;
        if (!dlg.PedirSenha(QStringLiteral("Mercado Pago"),
                            QStringLiteral("Access Token de produção da conta (painel do Mercado "
                                           "Pago)"),
                            QStringLiteral("Testar e guardar"), token))
            return;
        if (!ExecutarAcaoMaquininha("mp_token", ExtraMpToken(uconfigpg::S(token)), &dispositivos))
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
    if (!dlg.PedirTexto(QStringLiteral("Mercado Pago"),
                        QStringLiteral("Número do caixa desta maquininha (ex.: 1)"), caixa))
        return;
    std::string escolhido = dispositivos[0];
    if (dispositivos.size() > 1) {
        QString rotulo = QStringLiteral("Digite o número: ");
        for (size_t i = 0; i < dispositivos.size(); ++i)
            rotulo += QString::number(i + 1) + QStringLiteral(") ") +
                      uconfigpg::Q(dispositivos[i]) + QStringLiteral("   ");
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
    ExecutarAcaoMaquininha("mp_caixa", ExtraMpCaixa(escolhido, uconfigpg::S(caixa)));
}

void TPaginaConfigurar::ConfigurarSantander() {
    if (FDemoCartoes || EmModoDemo()) return;
    TDialogosConfigurar& dlg = DialogosConfigurar();
    if (FResumoMaq.SantAtivo) {
        if (dlg.Confirmar(QStringLiteral("Pix Santander"),
                          QStringLiteral("O Pix Santander está ligado (QR na tela do caixa). "
                                         "Desligar?"),
                          QStringLiteral("Desligar"), QStringLiteral("Fechar")))
            ExecutarAcaoMaquininha("sant_desligar", "");
        return;
    }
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
                ExtraSantSalvar(uconfigpg::S(v[0]), uconfigpg::S(v[1]), uconfigpg::S(v[2]))))
            return;
    }
    if (FResumoMaq.SantCertificado == "nenhum") {
        if (!dlg.Confirmar(QStringLiteral("Certificado do banco"),
                           QStringLiteral("Falta o certificado cadastrado no banco (arquivo .pfx). "
                                          "Escolher agora?"),
                           QStringLiteral("Escolher"), QStringLiteral("Cancelar")))
            return;
        const QString arquivo = dlg.EscolherArquivo(QStringLiteral("Certificado do banco (.pfx)"),
                                                    uconfigpg::kFiltroCertificado);
        if (arquivo.isEmpty()) return;
        QString senha;
        if (!dlg.PedirSenha(QStringLiteral("Senha do certificado"),
                            QStringLiteral("A senha do certificado do banco"),
                            QStringLiteral("Enviar"), senha))
            return;
        std::string base64;
        std::string erro = LerArquivoBase64(uconfigpg::S(arquivo), base64);
        if (base64.empty()) {
            FCartaoMaq->Mostrar(
                tcErro, QStringLiteral("Não deu para ler o arquivo"),
                erro.empty() ? QStringLiteral("O arquivo está vazio.") : uconfigpg::Q(erro));
            return;
        }
        if (!ExecutarAcaoMaquininha("sant_cert", ExtraSantCert(base64, uconfigpg::S(senha))))
            return;
    }
    if (dlg.Confirmar(QStringLiteral("Testar e ligar"),
                      QStringLiteral("O teste cria um Pix de R$ 0,01 e cancela na hora (ninguém "
                                     "paga nada). Passou, já liga. Testar agora?"),
                      QStringLiteral("Testar e ligar"), QStringLiteral("Depois")))
        ExecutarAcaoMaquininha("sant_ligar", "");
}

}  // namespace ov
