/*
 * Shows and saves a product's fiscal data (CFOP, CFOP of the NF-e, CST/CSOSN, CST PIS/COFINS,
 * CEST, the goods' origin, the IBS/CBS class and the own-production switch) in a panel laid over
 * its parent. Some free functions are pure rules. ConferirCodigosFiscais checks the typed codes
 * and names the first field that fails. The item/legend/code functions map a combo's item to the
 * stored value: item 0 means none, and item i is table element i - 1. Carregar fills the panel for
 * one product with CarregarProdExtra and turns saving on only for users allowed by
 * PodeMexerNoCadastro. Salvar checks the fields, builds a TProdExtra and calls
 * SalvarFiscalProduto. Reajustar places the lower controls to fit the panel's height, and Fechar
 * hides the panel and tells AoFechar.
 */
#include "products/ufiscalprod.h"

#include "core/uapi.h"
#include "core/uprod.h"
#include "core/utexto.h"
#include "products/uprodextra.h"
#include "products/urotinasficha.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/uinterruptor.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace ov {

namespace ufiscalprod {

// The least height at which the status line and the save button still fit at the foot, below
// the production switch.
constexpr int kAlturaColuna = 626;

// A tax class: the code that is stored, the combo's caption and the hint shown under the combo.
struct TClasseTrib {
    const char* Codigo;
    const char* Legenda;
    const char* Dica;
};

// Element i is combo item i + 1. Item 0 stands for the automatic class by NCM, which is stored as
// an empty code.
constexpr TClasseTrib kClassesTrib[kQtdClassesTrib] = {
    {"000001", "000001 · Tributação integral",
     "Regra geral: bebidas, doces, limpeza, higiene, utilidades."},
    {"200014", "200014 · Hortícolas, frutas e ovos — alíquota zero",
     "Art. 148 da LC 214/2025. Vale cortado, lavado, embalado ou congelado, sem açúcar nem "
     "molho. Cogumelos e trufas ficam de fora."},
    {"200003", "200003 · Cesta básica nacional — alíquota zero",
     "Art. 125 da LC 214/2025: arroz, feijão, leite, café, açúcar, óleo de soja, farinhas, "
     "macarrão, carnes, sal, manteiga, margarina, queijos de mesa."},
    {"200034", "200034 · Alimentos com redução de 60%",
     "Art. 135 da LC 214/2025: sucos e polpas sem açúcar, iogurte, mel, outros óleos "
     "vegetais."},
};

// Element i is the origin digit i and combo item i + 1. Item 0 is "Não informado".
constexpr const char* kOrigens[kQtdOrigensMercadoria] = {
    "0 - Nacional",
    "1 - Estrangeira - importação direta",
    "2 - Estrangeira - mercado interno",
    "3 - Nacional - importação acima de 40%",
    "4 - Nacional - processos básicos",
    "5 - Nacional - importação até 40%",
    "6 - Estrangeira - direta, sem similar",
    "7 - Estrangeira - interna, sem similar",
    "8 - Nacional - importação acima de 70%",
};

// Also true for empty text, so callers test emptiness themselves. Only the ASCII digits 0 to 9
// count.
bool SoComDigitos(std::string_view texto) {
    for (char c : texto)
        if (c < '0' || c > '9') return false;
    return true;
}

// A free label with its text aligned top-left, placed at a fixed rectangle.
QLabel* CriarTextoFiscal(QWidget* pai, const QRect& r, int tamanho, bool negrito, const QColor& cor,
                         const QString& texto) {
    QLabel* rotulo = CriarTextoLivre(pai, tamanho, negrito, cor);
    rotulo->setText(texto);
    rotulo->setGeometry(r);
    rotulo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return rotulo;
}

}  // namespace ufiscalprod

// --- pure rules --------------------------------------------------------------------------------

int ConferirCodigosFiscais(const TCodigosFiscais& c, std::string& mensagem) {
    // Returns -1 when every code passes. Otherwise it returns the cf* value of the first failing
    // field and sets the message, checking in the order CFOP, CFOP NF-e, CST/CSOSN, PIS/COFINS,
    // CEST.
    mensagem.clear();
    // After trimming, a code passes when it is empty or holds only digits with a length from
    // minimo to maximo. For example " 5102 " passes, "510" and "51a2" fail, and "" passes.
    auto codigo = [](const std::string& texto, size_t minimo, size_t maximo) {
        const std::string_view t = Aparar(texto);
        return t.empty() ||
               (t.size() >= minimo && t.size() <= maximo && ufiscalprod::SoComDigitos(t));
    };
    if (!codigo(c.cfop, 4, 4)) {
        mensagem = "O CFOP tem 4 números (ex.: 5102).";
        return cfCfop;
    }
    if (!codigo(c.cfop_nfe, 4, 4)) {
        mensagem = "O CFOP da NF-e tem 4 números (ex.: 5102).";
        return cfCfopNfe;
    }
    if (!codigo(c.cst_csosn, 2, 3)) {
        mensagem = "O CST/CSOSN tem 2 ou 3 números (ex.: 102 ou 60).";
        return cfCstCsosn;
    }
    if (!codigo(c.pis_cofins_cst, 2, 2)) {
        mensagem = "O CST PIS/COFINS tem 2 números (ex.: 01).";
        return cfPisCofins;
    }
    // The CEST is judged by its digits alone, so "28.038.00" counts as 7 digits and passes. Any
    // nonzero count other than 7 fails.
    const std::string digitos = SoDigitos(c.cest);
    if (!digitos.empty() && digitos.size() != 7) {
        mensagem = "O CEST tem 7 números (ex.: 28.038.00).";
        return cfCest;
    }
    return -1;
}

// Item 0 or an out-of-range item gives "Não informado". Item 1 gives "0 - Nacional".
QString LegendaOrigemMercadoria(int item) {
    if (item <= 0 || item > kQtdOrigensMercadoria) return QStringLiteral("Não informado");
    return QString::fromUtf8(ufiscalprod::kOrigens[item - 1]);
}

int ItemOrigemMercadoria(const std::string& origem) {
    const std::string_view o = Aparar(origem);
    // A single trimmed digit '0' to '8' maps to item digit + 1, so "3" becomes item 4. Anything
    // else, including empty text, gives 0.
    if (o.size() == 1 && o[0] >= '0' && o[0] <= '8') return o[0] - '0' + 1;
    return 0;
}

QString LegendaClasseTrib(int item) {
    // Item 0 and any item outside the table read as the automatic class.
    if (item <= 0 || item > kQtdClassesTrib) return QStringLiteral("Automática pelo NCM");
    return QString::fromUtf8(ufiscalprod::kClassesTrib[item - 1].Legenda);
}

QString DicaClasseTrib(int item) {
    if (item <= 0 || item > kQtdClassesTrib)
        return QStringLiteral(
            "Vazio = o sistema classifica pelo NCM: fruta, verdura e ovo com "
            "alíquota zero, cesta básica zero, o resto integral. Só muda a nota "
            "quando a loja está no piloto da reforma.");
    return QString::fromUtf8(ufiscalprod::kClassesTrib[item - 1].Dica);
}

// Item 0 gives an empty code, which is how the automatic class is saved.
std::string CodigoClasseTrib(int item) {
    if (item <= 0 || item > kQtdClassesTrib) return {};
    return ufiscalprod::kClassesTrib[item - 1].Codigo;
}

// The comparison is exact with no trimming, so " 200014" yields item 0.
int ItemClasseTrib(const std::string& codigo) {
    for (int i = 0; i < kQtdClassesTrib; ++i)
        if (codigo == ufiscalprod::kClassesTrib[i].Codigo) return i + 1;
    return 0;
}

// --- the panel ---------------------------------------------------------------------------------

TPainelFiscalProd::TPainelFiscalProd(QWidget* pai) : TPainel(pai) {
    // The panel starts hidden; Carregar shows it over its parent.
    DefinirCor(CorRGB(paleta::FundoAzul));
    hide();
    const QColor cinza = CorRGB(paleta::TextoLegenda);
    const QColor cinzaClaro(119, 119, 119);

    BotaoVoltar = CriarBotao(this, 24, 14, 110, 34, QStringLiteral("‹  Voltar"),
                             CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { Fechar(); });
    BotaoVoltar->setFont(FonteKit(14));
    RotuloTitulo = ufiscalprod::CriarTextoFiscal(this, {24, 58, 392, 24}, 17, true, Qt::black,
                                                 QStringLiteral("Fiscal do produto"));
    RotuloNome = ufiscalprod::CriarTextoFiscal(this, {24, 83, 392, 18}, 13, false, cinza, {});

    // Each field is a caption with an edit 20 pixels below it, 188 pixels wide, capped at maximo
    // characters.
    auto campo = [this](int x, int y, const QString& legenda, int maximo) {
        CriarRotulo(this, x, y, 188, legenda);
        QLineEdit* edit = CriarCampo(this, x, y + 20, 188, false);
        edit->setMaxLength(maximo);
        return edit;
    };
    CampoCfop = campo(24, 112, QStringLiteral("CFOP"), 4);
    CampoCfopNfe = campo(228, 112, QStringLiteral("CFOP da NF-e"), 4);
    CampoCst = campo(24, 176, QStringLiteral("CST / CSOSN"), 3);
    CampoPisCofins = campo(228, 176, QStringLiteral("CST PIS/COFINS"), 2);
    // Nine characters leave room for the dotted form of the seven CEST digits.
    CampoCest = campo(24, 240, QStringLiteral("CEST"), 9);
    // Only these four codes get the digit-key filter; the CEST is left unfiltered so its dots can
    // be typed.
    for (QLineEdit* edit : {CampoCfop, CampoCfopNfe, CampoCst, CampoPisCofins})
        edit->installEventFilter(this);
    RotuloDicaSt = ufiscalprod::CriarTextoFiscal(
        this, {228, 262, 188, 36}, 12, false, cinzaClaro,
        QStringLiteral("Só para produto com substituição tributária (ST)."));

    CriarRotulo(this, 24, 304, 392, QStringLiteral("Origem da mercadoria"));
    ComboOrigem = new TComboModerno(this);
    ComboOrigem->setGeometry(24, 324, 392, 38);
    {
        QStringList itens;
        // Starting at 0 puts "Não informado" first, so a combo index equals the item number used
        // by ItemOrigemMercadoria.
        for (int i = 0; i <= kQtdOrigensMercadoria; ++i)
            itens << LegendaOrigemMercadoria(i);
        ComboOrigem->Items.Assign(itens);
    }
    ComboOrigem->DefinirIndice(0);
    DefinirRaio(ComboOrigem, 19);

    CriarRotulo(this, 24, 368, 392, QStringLiteral("Classificação IBS/CBS (reforma tributária)"));
    ComboClasse = new TComboModerno(this);
    ComboClasse->setGeometry(24, 388, 392, 38);
    {
        QStringList itens;
        for (int i = 0; i <= kQtdClassesTrib; ++i)
            itens << LegendaClasseTrib(i);
        ComboClasse->Items.Assign(itens);
    }
    ComboClasse->DefinirIndice(0);
    DefinirRaio(ComboClasse, 19);
    RotuloDicaClasse = ufiscalprod::CriarTextoFiscal(this, {24, 430, 392, 48}, 12, false,
                                                     cinzaClaro, DicaClasseTrib(0));
    // The class combo's hint follows its item.
    ComboClasse->AoMudar = [this](TComboModerno* c) {
        RotuloDicaClasse->setText(DicaClasseTrib(c->ItemIndex()));
        Reajustar();  // a hint of another length
    };

    ChaveProducao = new TInterruptor(this);
    ChaveProducao->setGeometry(24, 484, 392, 44);
    ChaveProducao->DefinirTitulo(QStringLiteral("Produção própria"));
    ChaveProducao->DefinirDica(
        QStringLiteral("Ligado: a loja fabrica este item. Desligado: revenda."));

    RotuloNota = ufiscalprod::CriarTextoFiscal(
        this, {24, 534, 392, 36}, 12, false, cinzaClaro,
        QStringLiteral("CFOP da NF-e e CST PIS/COFINS: só na exceção (vazio = o padrão do "
                       "regime). CFOP 5xxx vira 6xxx interestadual sozinho."));
    // The status starts empty; MostrarStatus sets both its text and its colour.
    RotuloStatus = ufiscalprod::CriarTextoFiscal(this, {24, 576, 392, 40}, 13, true,
                                                 CorRGB(paleta::Verde), {});
    // This spot at y 620 holds only until Reajustar moves the button to the foot or beside
    // "Voltar".
    BotaoSalvar = CriarBotao(this, 24, 620, 392, 40, QStringLiteral("Salvar fiscal"),
                             CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { Salvar(); });
}

bool TPainelFiscalProd::eventFilter(QObject* objeto, QEvent* evento) {
    // Only key presses in the four filtered code fields are checked here.
    if (evento->type() == QEvent::KeyPress && (objeto == CampoCfop || objeto == CampoCfopNfe ||
                                               objeto == CampoCst || objeto == CampoPisCofins)) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Shortcuts (Ctrl+C, Ctrl+V, Ctrl+X) and keys without a character pass.
        if (tecla->modifiers() & Qt::ControlModifier) return false;
        const QString texto = tecla->text();
        if (texto.isEmpty()) return false;
        // Returning true swallows the key. That happens when its first character is not accepted
        // by TeclaDigitoAceita.
        return !TeclaDigitoAceita(texto.at(0).unicode());
    }
    return TPainel::eventFilter(objeto, evento);
}

void TPainelFiscalProd::resizeEvent(QResizeEvent* evento) {
    TPainel::resizeEvent(evento);
    Reajustar();
}

void TPainelFiscalProd::Reajustar() {
    // Below 500 pixels nothing is moved, and the controls keep their last places.
    if (height() < 500) return;
    // Shorter than that (a 600-pixel screen), the two hints give way and the save button goes
    // up beside "Voltar", so that nothing overlaps.
    const bool curto = height() < ufiscalprod::kAlturaColuna;
    if (curto) {
        // The save button stands beside "Voltar", in its font; under the class combo the hints
        // close up on their lines and keep them while they fit, the class's first; the status
        // line, while it has something to say, takes the last hint's place.
        BotaoSalvar->setGeometry(236, 14, 180, 34);
        BotaoSalvar->setFont(BotaoVoltar->font());
        const int h = height();
        const int alturaDica = RotuloDicaClasse->heightForWidth(392);
        // The class hint shows only if it still leaves room for the switch. For example, at h =
        // 600 with a 48-pixel hint, 428 + 48 + 2 + 44 = 522 ≤ 600, so the hint shows and the
        // switch goes to 478.
        const bool dica = 428 + alturaDica + 2 + ChaveProducao->height() <= h;
        RotuloDicaClasse->setVisible(dica);
        int y = 432;
        if (dica) {
            RotuloDicaClasse->setGeometry(24, 428, 392, alturaDica);
            y = 428 + alturaDica + 2;
        }
        ChaveProducao->move(24, y);
        y += ChaveProducao->height() + 2;
        const bool comStatus = !RotuloStatus->text().isEmpty();
        const int alturaNota = RotuloNota->heightForWidth(392);
        // While there is a status it takes the note's place, so the note hides. The note also
        // hides when it would run past the bottom.
        RotuloNota->setVisible(!comStatus && y + alturaNota <= h);
        RotuloNota->setGeometry(24, y, 392, alturaNota);
        RotuloStatus->setVisible(comStatus);
        // The status line is kept at least 32 pixels above the bottom and at least 28 tall. For
        // example, with h = 600 and y = 524 it sits at 524 and is 72 pixels tall.
        RotuloStatus->setGeometry(24, std::min(y, h - 32), 392, std::max(28, h - y - 4));
    } else {
        RotuloDicaClasse->setGeometry(24, 430, 392, 48);
        RotuloDicaClasse->show();
        RotuloNota->setGeometry(24, 534, 392, 36);
        RotuloNota->show();
        BotaoSalvar->setFont(FonteKit(16, 2));
        RotuloStatus->show();
        ChaveProducao->move(24, 484);
        // In the tall layout the status and the button are anchored to the bottom. At a height of
        // 700 the status sits at 602 and the button at 648.
        RotuloStatus->setGeometry(24, height() - 98, 392, 40);
        BotaoSalvar->setGeometry(24, height() - 52, 392, 40);
    }
    // A radius of half the height gives the buttons rounded ends. It is recomputed because the
    // save button's height changes between 34 and 40.
    DefinirRaio(BotaoVoltar, BotaoVoltar->height() / 2);
    DefinirRaio(BotaoSalvar, BotaoSalvar->height() / 2);
}

// Reajustar runs again because, in the short layout, whether a status exists changes where things
// go. The repaint draws the text at once, before any blocking call that follows.
void TPainelFiscalProd::MostrarStatus(const QString& texto, bool erro) {
    RotuloStatus->setText(texto);
    QPalette pal = RotuloStatus->palette();
    pal.setColor(QPalette::WindowText, erro ? CorRGB(paleta::Vermelho) : CorRGB(paleta::Verde));
    RotuloStatus->setPalette(pal);
    Reajustar();
    repaint();
}

QLineEdit* TPainelFiscalProd::CampoDe(int campo) const {
    switch (campo) {
        case cfCfop:
            return CampoCfop;
        case cfCfopNfe:
            return CampoCfopNfe;
        case cfCstCsosn:
            return CampoCst;
        case cfPisCofins:
            return CampoPisCofins;
        default:
            // Any value other than the four code ids, including an unknown one, focuses the CEST
            // field.
            return CampoCest;
    }
}

void TPainelFiscalProd::Carregar(const TProd& produto) {
    FProdutoId = produto.id;
    RotuloNome->setText(QString::fromStdString(produto.nome));
    // The panel covers its parent's whole area.
    if (QWidget* pai = parentWidget()) setGeometry(0, 0, pai->width(), pai->height());
    show();
    raise();
    Reajustar();

    // The save button stays hidden while loading, so nothing can be saved before the fields are
    // filled.
    MostrarStatus(QStringLiteral("Carregando…"), false);
    BotaoSalvar->hide();
    TProdExtra extra;
    std::string erro;
    bool ok = false;
    {
        // The wait cursor lives only for this scope, so it covers just the load.
        TCursorEspera ampulheta;
        ok = CarregarProdExtra(FProdutoId, extra, erro);
    }
    // On a failed load the button stays hidden and the fields keep whatever they held before.
    if (!ok) {
        MostrarStatus(
            QStringLiteral("Não consegui carregar o fiscal: ") + QString::fromStdString(erro),
            true);
        return;
    }
    CampoCfop->setText(QString::fromStdString(extra.cfop));
    CampoCfopNfe->setText(QString::fromStdString(extra.cfop_nfe));
    CampoCest->setText(QString::fromStdString(extra.cest));
    CampoCst->setText(QString::fromStdString(extra.cst_csosn));
    CampoPisCofins->setText(QString::fromStdString(extra.pis_cofins_cst));
    ComboOrigem->DefinirIndice(ItemOrigemMercadoria(extra.origem_mercadoria));
    const int classe = ItemClasseTrib(extra.cclass_trib);
    ComboClasse->DefinirIndice(classe);
    // The hint is set here for the loaded class as well.
    RotuloDicaClasse->setText(DicaClasseTrib(classe));
    ChaveProducao->DefinirLigado(extra.producao_propria);

    // Users not allowed by PodeMexerNoCadastro get a disabled switch, no save button and an error
    // status. The text fields stay editable but cannot be saved.
    const bool podeSalvar = PodeMexerNoCadastro();
    ChaveProducao->DefinirHabilitado(podeSalvar);
    BotaoSalvar->setVisible(podeSalvar);
    if (podeSalvar)
        MostrarStatus(QString(), false);
    else
        MostrarStatus(QStringLiteral("Só o dono ou o gerente altera o fiscal."), true);
}

void TPainelFiscalProd::Salvar() {
    // Field values are trimmed before they are checked and stored.
    auto texto = [](const QLineEdit* campo) { return campo->text().trimmed().toStdString(); };
    TCodigosFiscais codigos{texto(CampoCfop), texto(CampoCfopNfe), texto(CampoCst),
                            texto(CampoPisCofins), texto(CampoCest)};
    std::string mensagem;
    const int falha = ConferirCodigosFiscais(codigos, mensagem);
    if (falha >= 0) {
        MostrarStatus(QString::fromStdString(mensagem), true);
        // CampoDe maps the failing cf* value to its edit, so the focus lands on the field named in
        // the message.
        CampoDe(falha)->setFocus();
        return;
    }
    TProdExtra extra;
    extra.cfop = codigos.cfop;
    extra.cfop_nfe = codigos.cfop_nfe;
    extra.cst_csosn = codigos.cst_csosn;
    extra.pis_cofins_cst = codigos.pis_cofins_cst;
    extra.cest = codigos.cest;
    const int origem = ComboOrigem->ItemIndex();
    // Item 0 leaves origem_mercadoria as a freshly built TProdExtra has it. Item 4 stores "3".
    if (origem >= 1 && origem <= kQtdOrigensMercadoria)
        extra.origem_mercadoria = std::string(1, static_cast<char>('0' + origem - 1));
    // Class item 0 stores an empty code, which means the class is automatic by NCM.
    extra.cclass_trib = CodigoClasseTrib(ComboClasse->ItemIndex());
    extra.producao_propria = ChaveProducao->Ligado();

    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        // Because MostrarStatus repaints, "Salvando…" shows before the blocking save call.
        MostrarStatus(QStringLiteral("Salvando…"), false);
        ok = SalvarFiscalProduto(FProdutoId, extra, erro);
    }
    if (ok)
        MostrarStatus(QStringLiteral("Fiscal salvo."), false);
    else
        MostrarStatus(QStringLiteral("Não salvou: ") + QString::fromStdString(erro), true);
}

void TPainelFiscalProd::Fechar() {
    hide();
    // AoFechar is optional and is called only when it is set.
    if (AoFechar) AoFechar();
}

}  // namespace ov
