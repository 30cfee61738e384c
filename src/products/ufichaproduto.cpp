// The product form's behaviour: loading a product into it, the masks, price and margin
// handlers and key filters, reading and validating it, saving (online or into the offline
// queue, with the scale file when it needs rebuilding), the label button and the company's
// price-ending option. The controls themselves are made by upaginaprodutos.cpp.

#include "core/uapi.h"
#include "core/ujson.h"
#include "core/unumeros.h"
#include "core/uprod.h"
#include "core/utexto.h"
#include "food/ucomplementos.h"
#include "products/ubalancaenv.h"
#include "products/ucontrolesficha.h"
#include "products/uestoquepainel.h"
#include "products/uetiquetapainel.h"
#include "products/ufotoprod.h"
#include "products/ugtin.h"
#include "products/upaginaprodutos.h"
#include "products/urotinasficha.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/ufolhalateral.h"
#include "widgets/uinterruptor.h"
#include "widgets/ulistamod.h"
#include "widgets/umarcar.h"
#include "widgets/upainellateral.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>

namespace ov {

namespace ufichaproduto {

QString Q(const std::string& texto) {
    return QString::fromStdString(texto);
}

std::string S(const QString& texto) {
    return texto.toStdString();
}

// Writes a field's text from code: the user-edit handlers never see it.
void EscreverCampo(QLineEdit* campo, const QString& texto) {
    if (campo->text() != texto) campo->setText(texto);
}

bool UnidadeDePeso(const QString& unidade) {
    const QString u = unidade.trimmed().toUpper();
    return u == QLatin1String("KG") || u == QLatin1String("G") || u == QLatin1String("KGM");
}

// The whole number of a digits-only field, or padrao when it holds none.
int LerInteiroCampo(const QLineEdit* campo, int padrao) {
    bool ok = false;
    const int v = campo->text().trimmed().toInt(&ok);
    return ok ? v : padrao;
}

// Sets a flag for the lifetime of the guard and puts its former value back.
class TGuardaFlag {
public:
    explicit TGuardaFlag(bool& flag) : FFlag(flag), FAntes(flag) { FFlag = true; }
    ~TGuardaFlag() { FFlag = FAntes; }
    TGuardaFlag(const TGuardaFlag&) = delete;
    TGuardaFlag& operator=(const TGuardaFlag&) = delete;

private:
    bool& FFlag;
    bool FAntes;
};

void PintarFundoCampo(QLineEdit* campo, const QColor& cor) {
    QPalette pal = campo->palette();
    pal.setColor(QPalette::Base, cor);
    campo->setPalette(pal);
}

}  // namespace ufichaproduto

void TPaginaProdutos::LigarFicha() {
    LerCategorias = [](TCats& lista, std::string& erro) { return CarregarCategorias(lista, erro); };

    ProcurarGtin = [](const std::string& digitos, TProd& produto) {
        return ProcurarNaBaseGtin(digitos, produto);
    };
    TemComplementos = [] { return TemOpcaoComplementos(); };
    TimerFicha->setSingleShot(true);
    TimerCodigo->setSingleShot(true);
    connect(TimerCodigo, &QTimer::timeout, this, [this] { ProcurarCodigo(); });
    connect(CampoCodigo, &QLineEdit::textEdited, this, [this] { AoMudarCodigo(); });
    for (QLineEdit* campo :
         {CampoCodigo, CampoNome, CampoEstoque, CampoNcm, CampoCopias, CampoDiasValidade,
          CampoCusto, CampoMargem, CampoPreco, CampoPromocional, CampoValidade})
        campo->installEventFilter(this);

    for (QLineEdit* campo : {CampoNome, CampoEstoque, CampoNcm, CampoCopias, CampoDiasValidade})
        connect(campo, &QLineEdit::textEdited, this, [this, campo] { AoMudarFicha(campo); });
    connect(CampoCusto, &QLineEdit::textEdited, this, [this] { AoMudarCusto(); });
    connect(CampoMargem, &QLineEdit::textEdited, this, [this] { AoMudarMargem(); });
    connect(CampoPreco, &QLineEdit::textEdited, this, [this] { AoMudarPreco(); });
    connect(CampoPromocional, &QLineEdit::textEdited, this, [this] { AoMudarPromocional(); });
    connect(CampoValidade, &QLineEdit::textEdited, this, [this] { AoMudarValidade(); });

    ComboCategoria->AoMudar = [this](TComboModerno* c) { AoMudarFicha(c); };
    ComboUnidade->AoMudar = [this](TComboModerno* c) { AoMudarFicha(c); };
    for (TCheckBox* marca : {MarcaPeso, MarcaBalanca, MarcaPrecoNoCaixa})
        marca->AoClicar = [this](TCheckBox* m) { AoMudarFicha(m); };

    LinkLimparPromocao->installEventFilter(this);
    BotaoEtiqueta->AoClicar = [this](TPainel*) { ImprimirEtiquetaFicha(); };
}

bool TPaginaProdutos::FiltrarTeclaFicha(QLineEdit* campo, QKeyEvent* evento) {
    if (campo->window() != window() || !ConteudoFicha->isAncestorOf(campo)) return false;
    const int tecla = evento->key();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) return AoTeclarCampoFicha(campo, tecla);
    // Shortcuts (Ctrl+C, Ctrl+V, Ctrl+X...) and keys without a character always pass.
    if (evento->modifiers() & Qt::ControlModifier) return false;
    const QString texto = evento->text();
    if (texto.isEmpty()) return false;
    const char32_t c = texto.at(0).unicode();
    if (campo == CampoCusto || campo == CampoMargem || campo == CampoPreco ||
        campo == CampoPromocional || campo == CampoEstoque)
        return !TeclaNumeroAceita(c);
    if (campo == CampoCopias || campo == CampoDiasValidade || campo == CampoValidade)
        return !TeclaDigitoAceita(c);
    return false;
}

bool TPaginaProdutos::AoTeclarCampoFicha(QLineEdit* campo, int tecla) {
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return false;
    if (campo == CampoCodigo) {
        if (AbrirEncontradoNoEnter) {
            TimerCodigo->stop();
            AbrirEncontradoNoEnter = false;
            const TProd encontrado = ProdutoEncontrado;
            AbrirFichaProduto(encontrado, false);
            FichaAlterada = false;
            MostrarAviso(QStringLiteral("Produto já cadastrado: aberto para editar."), false);
            return true;
        }
        ProcurarCodigo();
        if (AbrirEncontradoNoEnter) return true;
    }
    if (campo == CampoNcm) {
        SalvarFichaProduto();
        return true;
    }
    // The next control in tab order that can take the focus.
    for (QWidget* w = campo->nextInFocusChain(); w && w != campo; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() &&
            ConteudoFicha->isAncestorOf(w)) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return true;
}

// --- code lookup -------------------------------------------------------------------------------

void TPaginaProdutos::AoMudarCodigo() {
    AoMudarFicha(CampoCodigo);
    TimerCodigo->stop();
    TimerCodigo->start();
}

void TPaginaProdutos::ProcurarCodigo() {
    TimerCodigo->stop();
    AbrirEncontradoNoEnter = false;
    if (Preenchendo || !GavetaFicha->EstaAberto()) return;
    const std::string codigo = LerCampoAparado(CampoCodigo);
    if (QString::fromStdString(codigo).size() < 4) return;

    TProd achado;
    if (BuscarProdutoPorCodigo(codigo, achado) && achado.id != ProdutoFicha.id) {
        const QString cabeca = QStringLiteral("JÁ CADASTRADO: \"") + ufichaproduto::Q(achado.nome) +
                               QStringLiteral("\" (R$ ") +
                               ufichaproduto::Q(FormatarMoeda(achado.preco)) +
                               QStringLiteral("). ");
        if (FichaNova) {
            AbrirFichaProduto(achado, false);
            FichaAlterada = false;
            MostrarAviso(cabeca + QStringLiteral("Carreguei o cadastro: confira e salve se "
                                                 "mudar algo."),
                         false);
        } else {
            ProdutoEncontrado = achado;
            AbrirEncontradoNoEnter = true;
            MostrarAviso(cabeca + QStringLiteral("Pressione Enter para abrir esse produto."), true);
        }
        return;
    }
    if (!FichaNova || codigo.empty()) return;

    bool soDigitos = true;
    for (char c : codigo)
        soDigitos = soDigitos && c >= '0' && c <= '9';
    const size_t n = codigo.size();
    TProd base;
    bool achou = false;
    if (soDigitos && (n == 8 || n == 12 || n == 13 || n == 14) && !EmModoDemo() &&
        !SemConexao.load() && !ModoSemInternet.load() && ProcurarGtin) {
        MostrarAviso(QStringLiteral("Procurando este código na base…"), false);
        repaint();
        TCursorEspera ampulheta;
        achou = ProcurarGtin(codigo, base);
    }
    if (achou) {
        AtualizarProdutoLocal(base);
        AbrirFichaProduto(base, false);
        FichaAlterada = false;
        MostrarAviso(
            QStringLiteral("ENCONTRADO: \"") + ufichaproduto::Q(base.nome) + QStringLiteral("\"") +
                (base.preco > 0
                     ? QStringLiteral(" (R$ ") + ufichaproduto::Q(FormatarMoeda(base.preco)) +
                           QStringLiteral(")")
                     : QStringLiteral(" (sem preço: digite o preço)")) +
                QStringLiteral(". Confira, ajuste e salve."),
            false);
        return;
    }
    MostrarAviso(QStringLiteral("Código ainda sem cadastro: pode cadastrar."), false);
}

// --- loading -----------------------------------------------------------------------------------

void TPaginaProdutos::AbrirFichaProduto(const TProd& produto, bool nova) {
    CarregarFicha(produto, nova);
}

void TPaginaProdutos::CarregarFicha(const TProd& produto, bool nova) {
    {
        ufichaproduto::TGuardaFlag preenchendo(Preenchendo);
        ProdutoFicha = produto;
        ProdutoAnterior = produto;
        FichaNova = nova;
        TituloFicha = nova ? QStringLiteral("Novo produto") : QStringLiteral("Editar produto");

        CampoCodigo->setText(ufichaproduto::Q(produto.codigo));
        CampoNome->setText(ufichaproduto::Q(produto.nome));
        if (produto.preco_original > 0) {
            CampoPreco->setText(ufichaproduto::Q(FormatarMoeda(produto.preco_original)));
            CampoPromocional->setText(ufichaproduto::Q(FormatarMoeda(produto.preco)));
        } else {
            CampoPreco->setText(ufichaproduto::Q(FormatarMoeda(produto.preco)));
            CampoPromocional->clear();
        }
        LinkLimparPromocao->setVisible(!CampoPromocional->text().trimmed().isEmpty());
        CampoCusto->setText(produto.tem_custo ? ufichaproduto::Q(FormatarMoeda(produto.custo))
                                              : QString());
        RecalcularMargem();

        CampoEstoque->setText(
            ufichaproduto::Q(FormatarNumero(produto.estoque, "0.###", FormatoVirgula)));
        CampoEstoque->setReadOnly(!nova);
        ufichaproduto::PintarFundoCampo(CampoEstoque,
                                        nova ? QColor(Qt::white) : QColor(211, 222, 232));
        RotuloAjudaEstoque->setText(
            nova ? QStringLiteral("Estoque inicial do produto novo.")
                 : QStringLiteral("Para dar entrada de estoque, use o botão Estoque."));

        // What an existing, stored product offers; the layout reads these states.
        const bool comId = !nova && !produto.id.empty();
        const bool cadastro = comId && PodeMexerNoCadastro();
        BotaoAprovar->setVisible(!nova && produto.aguardando_aprovacao);
        BotaoLinhaDoTempo->setVisible(comId);
        BotaoFiscal->setVisible(comId);
        BotaoDuplicar->setVisible(cadastro);
        BotaoExcluir->Tag = cadastro ? 1 : 0;
        BotaoComplementos->setVisible(comId && TemComplementos && TemComplementos());

        // The panels over the form belong to the product that was there before.
        PainelLinhaProd->hide();
        PainelFiscalProd->hide();
        PainelComplementos->hide();
        RolagemFicha->show();

        CampoValidade->setText(produto.validade == "?" || produto.validade.empty()
                                   ? QString()
                                   : ufichaproduto::Q(FormatarDataValidade(produto.validade)));

        ChaveCatalogo->DefinirLigado(false);
        ChaveCatalogo->DefinirHabilitado(false);
        ComboPasso->DefinirIndice(0);
        ComboPasso->hide();
        IndicePassoVenda = 0;
        FotoProduto->hide();
        FotoCarregada = false;
        // The switch, the step and the photo of a stored product load a moment later.
        TimerFicha->stop();
        if (comId) TimerFicha->start();

        CampoNcm->setText(ufichaproduto::Q(produto.ncm));
        MarcaPeso->SetChecked(produto.vendido_por_peso);
        MarcaBalanca->SetChecked(produto.enviar_balanca);
        CampoDiasValidade->setText(
            produto.validade_dias > 0 ? QString::number(produto.validade_dias) : QString());
        MarcaPrecoNoCaixa->SetChecked(produto.preco_no_caixa == 1);

        const QString unidade = ufichaproduto::Q(produto.unidade_comercial).trimmed().toUpper();
        int indice = ComboUnidade->Items.Textos().indexOf(unidade);
        if (indice < 0 && !unidade.isEmpty() && unidade != QLatin1String("UN")) {
            ComboUnidade->Items.Add(unidade);
            indice = ComboUnidade->Items.Count() - 1;
        }
        ComboUnidade->DefinirIndice(std::max(indice, 0));

        // The strip is emptied before the categories load, so that a failed load's notice
        // stays in sight.
        LimparFaixaAviso();
        CarregarCategoriasFicha(produto.categoria_id);
        FichaAlterada = false;
    }
    if (GavetaFicha->EstaAberto()) ReorganizarPaginaProdutos();
}

void TPaginaProdutos::MostrarFichaProduto() {
    for (int i = 0; i < kQtdFolhasProduto; ++i)
        if (i != fpFicha) FecharFolha(i);
    GavetaFicha->Abrir(TituloFicha);
    ReorganizarPaginaProdutos();
}

void TPaginaProdutos::NovoProduto() {
    if (!ConfirmarDescartarAlteracoes()) return;
    TProd vazio;
    vazio.unidade_comercial = "UN";
    // 9000 or more reads as "no stock control" until an initial stock is typed.
    vazio.estoque = 99999;
    vazio.validade.clear();
    vazio.preco_no_caixa = 0;
    vazio.preco_original = 0;
    vazio.visivel_catalogo = 0;
    ListaProdutos->SetItemIndex(-1);
    CarregarFicha(vazio, true);
    FichaAlterada = false;
    MostrarFichaProduto();
    CampoCodigo->setFocus();
}

void TPaginaProdutos::CarregarCategoriasFicha(const std::string& categoriaId) {
    TCats lista;
    std::string erro;
    // Without a signed-in company there are no categories to ask for.
    const bool semEmpresa = !EmModoDemo() && EmpresaId().empty();
    if (!semEmpresa && (!LerCategorias || !LerCategorias(lista, erro))) {
        MostrarAviso(
            QStringLiteral("Não consegui carregar as categorias: ") + ufichaproduto::Q(erro), true);
        return;
    }
    CategoriasFicha = std::move(lista);
    ufichaproduto::TGuardaFlag preenchendo(Preenchendo);
    QStringList itens{QStringLiteral("(sem categoria)")};
    int escolhido = 0;
    for (size_t i = 0; i < CategoriasFicha.size(); ++i) {
        itens << ufichaproduto::Q(CategoriasFicha[i].nome);
        if (!categoriaId.empty() && CategoriasFicha[i].id == categoriaId)
            escolhido = static_cast<int>(i) + 1;
    }
    ComboCategoria->Items.Assign(itens);
    ComboCategoria->DefinirIndice(escolhido);
}

// --- change handlers ---------------------------------------------------------------------------

void TPaginaProdutos::AoMudarFicha(QObject* origem) {
    if (!Preenchendo) FichaAlterada = true;
    if (origem == MarcaPeso)
        ComboPasso->setVisible(MarcaPeso->Checked() && !FichaNova && !ProdutoFicha.id.empty());
    if (Preenchendo) return;
    const QString u = ComboUnidade->ObterTexto().trimmed().toUpper();
    if (origem == ComboUnidade) {
        MarcaPeso->SetChecked(ufichaproduto::UnidadeDePeso(u));
    } else if (origem == MarcaPeso) {
        if (MarcaPeso->Checked() && !ufichaproduto::UnidadeDePeso(u))
            ComboUnidade->DefinirIndice(1);
        else if (!MarcaPeso->Checked() && ufichaproduto::UnidadeDePeso(u))
            ComboUnidade->DefinirIndice(0);
    }
}

void TPaginaProdutos::AjustarCampoDinheiro(QLineEdit* campo) {
    const QString novo = ufichaproduto::Q(MascararDinheiro(ufichaproduto::S(campo->text())));
    if (novo == campo->text()) return;
    ufichaproduto::TGuardaFlag ajustando(AjustandoTexto);
    campo->setText(novo);
    campo->setCursorPosition(static_cast<int>(novo.size()));
}

void TPaginaProdutos::RecalcularMargem() {
    ufichaproduto::TGuardaFlag recalculando(Recalculando);
    ufichaproduto::EscreverCampo(
        CampoMargem, ufichaproduto::Q(TextoMargem(ufichaproduto::S(CampoCusto->text()),
                                                  ufichaproduto::S(CampoPreco->text()))));
}

void TPaginaProdutos::AoMudarCusto() {
    if (AjustandoTexto) return;
    const bool livre = !Preenchendo && !Recalculando;
    if (livre) AjustarCampoDinheiro(CampoCusto);
    AoMudarFicha(CampoCusto);
    if (!livre) return;
    double custo = 0, margem = 0;
    if (!LerNumero(ufichaproduto::S(CampoCusto->text()), custo) || custo <= 0) return;
    const std::string textoMargem = LerCampoAparado(CampoMargem);
    if (!textoMargem.empty() && LerNumero(textoMargem, margem)) {
        ufichaproduto::TGuardaFlag recalculando(Recalculando);
        ufichaproduto::EscreverCampo(
            CampoPreco,
            ufichaproduto::Q(FormatarMoeda(CalcularPreco(margem, custo, PrecoTerminar9))));
    } else {
        RecalcularMargem();
    }
}

void TPaginaProdutos::AoMudarMargem() {
    AoMudarFicha(CampoMargem);
    if (Preenchendo || Recalculando) return;
    double custo = 0, margem = 0;
    if (!LerNumero(ufichaproduto::S(CampoCusto->text()), custo) || custo <= 0) return;
    const std::string textoMargem = LerCampoAparado(CampoMargem);
    if (textoMargem.empty() || !LerNumero(textoMargem, margem)) return;
    ufichaproduto::TGuardaFlag recalculando(Recalculando);
    ufichaproduto::EscreverCampo(
        CampoPreco, ufichaproduto::Q(FormatarMoeda(CalcularPreco(margem, custo, PrecoTerminar9))));
}

void TPaginaProdutos::AoMudarPreco() {
    if (AjustandoTexto) return;
    const bool livre = !Preenchendo && !Recalculando;
    if (livre) AjustarCampoDinheiro(CampoPreco);
    AoMudarFicha(CampoPreco);
    if (livre) RecalcularMargem();
}

void TPaginaProdutos::AoMudarPromocional() {
    if (AjustandoTexto) return;
    if (!Preenchendo && !Recalculando) AjustarCampoDinheiro(CampoPromocional);
    AoMudarFicha(CampoPromocional);
    LinkLimparPromocao->setVisible(!CampoPromocional->text().trimmed().isEmpty());
}

void TPaginaProdutos::LimparPromocao() {
    CampoPromocional->clear();
    LinkLimparPromocao->hide();
    AoMudarFicha(CampoPromocional);
}

void TPaginaProdutos::AoMudarValidade() {
    const QString novo =
        ufichaproduto::Q(MascararValidade(ufichaproduto::S(CampoValidade->text())));
    if (novo != CampoValidade->text()) {
        ufichaproduto::TGuardaFlag ajustando(AjustandoTexto);
        CampoValidade->setText(novo);
        CampoValidade->setCursorPosition(static_cast<int>(novo.size()));
    }
    AoMudarFicha(CampoValidade);
}

// --- reading and saving -----------------------------------------------------------------------

bool TPaginaProdutos::LerFichaProduto(TProd& p) {
    auto falhar = [this](QLineEdit* campo, const QString& texto) {
        MostrarAviso(texto, true);
        campo->setFocus();
        return false;
    };
    p = ProdutoFicha;
    p.codigo = LerCampoAparado(CampoCodigo);
    p.nome = LerCampoAparado(CampoNome);
    p.ncm = LerCampoAparado(CampoNcm);
    p.unidade_comercial = ufichaproduto::S(ComboUnidade->ObterTexto());
    p.vendido_por_peso = ufichaproduto::UnidadeDePeso(ComboUnidade->ObterTexto());
    p.enviar_balanca = MarcaBalanca->Checked();
    p.validade_dias = std::clamp(ufichaproduto::LerInteiroCampo(CampoDiasValidade, 0), 0, 999);
    if (ProdutoFicha.preco_no_caixa == -1 && !MarcaPrecoNoCaixa->Checked())
        p.preco_no_caixa = -1;
    else
        p.preco_no_caixa = MarcaPrecoNoCaixa->Checked() ? 1 : 0;
    const int cat = ComboCategoria->ItemIndex();
    p.categoria_id = cat >= 1 && cat <= static_cast<int>(CategoriasFicha.size())
                         ? CategoriasFicha[static_cast<size_t>(cat - 1)].id
                         : std::string();

    double preco = 0;
    if (!LerNumero(ufichaproduto::S(CampoPreco->text()), preco))
        return falhar(CampoPreco, QStringLiteral("O preço está em formato inválido. Use números, "
                                                 "por exemplo 12,50."));
    if (preco <= 0 && !MarcaPrecoNoCaixa->Checked())
        return falhar(CampoPreco,
                      QStringLiteral("Coloque o preço do produto. Produto com preço zero não pode "
                                     "ser salvo (só se marcar \"Preço digitado no caixa\")."));
    p.preco = preco;

    const std::string promocional = LerCampoAparado(CampoPromocional);
    if (!promocional.empty()) {
        double promo = 0;
        if (!LerNumero(promocional, promo) || promo < 0)
            return falhar(CampoPromocional, QStringLiteral("Preço promocional inválido."));
        if (promo >= preco)
            return falhar(CampoPromocional,
                          QStringLiteral("O preço promocional deve ser menor que o preço normal."));
        p.preco = promo;
        p.preco_original = preco;
    } else {
        p.preco_original = ProdutoFicha.preco_original == -1 ? -1 : 0;
    }

    double custo = 0;
    if (!LerNumero(ufichaproduto::S(CampoCusto->text()), custo))
        return falhar(CampoCusto, QStringLiteral("O custo está em formato inválido. Use números, "
                                                 "por exemplo 8,90."));
    p.custo = custo;
    p.tem_custo = !LerCampoAparado(CampoCusto).empty();

    if (FichaNova) {
        double estoque = 0;
        if (!LerNumero(ufichaproduto::S(CampoEstoque->text()), estoque))
            return falhar(CampoEstoque, QStringLiteral("O estoque está em formato inválido."));
        p.estoque = estoque;
    }

    if (!p.ncm.empty() && p.ncm.size() != 8)
        return falhar(CampoNcm, QStringLiteral("O NCM tem 8 números (ou deixe em branco)."));

    const std::string validade = LerCampoAparado(CampoValidade);
    if (!validade.empty()) {
        std::string data;
        if (!LerDataValidade(validade, data))
            return falhar(CampoValidade,
                          QStringLiteral("A validade está incompleta. Use dia/mês/ano, por "
                                         "exemplo 25/12/2026 (ou deixe em branco)."));
        p.validade = data;
    } else {
        p.validade = ProdutoFicha.validade == "?" ? "?" : "";
    }
    return true;
}

void TPaginaProdutos::SalvarFichaProduto() {
    TProd p;
    if (!LerFichaProduto(p)) return;
    // The previous state as it was before the form reloads (the scale decision needs it).
    const TProd anterior = ProdutoAnterior;
    std::string erro;
    TSalvamentoProduto salvamento;
    {
        TCursorEspera ampulheta;
        MostrarAviso(QStringLiteral("Salvando…"), false);
        repaint();
        salvamento = SalvarProduto(p, FichaNova, anterior, erro);
    }
    if (!salvamento) {
        MostrarAviso(QStringLiteral("Não salvou: ") + ufichaproduto::Q(erro), true);
        return;
    }
    const bool naFila = salvamento.NaFila;
    const std::string erroFila = salvamento.ErroFila;
    AbrirFichaProduto(p, false);
    AtualizarBotaoPraAprovar();

    const bool offline = SemConexao.load() || ModoSemInternet.load();
    const QString nome = QStringLiteral("\"") + ufichaproduto::Q(p.nome) + QStringLiteral("\"");
    QString texto;
    bool erroAviso = false;
    if (naFila && (p.enviar_balanca || anterior.enviar_balanca) &&
        (offline || BalancaAutomatica())) {
        int linhas = 0;
        std::vector<std::string> avisos;
        std::string caminho, erroBalanca;
        if (GravarBalancaDaListaLocal(linhas, avisos, caminho, erroBalanca)) {
            texto = offline ? QStringLiteral("Sem internet: ") + nome +
                                  QStringLiteral(" ficou salvo NESTE computador")
                            : nome + QStringLiteral(" salvo");
            texto += QStringLiteral(" e o arquivo da balança foi atualizado (") +
                     ufichaproduto::Q(ResumoBalancaLocal(linhas, avisos.size())) +
                     QStringLiteral(").");
            if (offline) texto += QStringLiteral(" Vai para o servidor quando a internet voltar.");
        } else {
            texto = nome + QStringLiteral(" salvo. Arquivo da balança: ") +
                    ufichaproduto::Q(erroBalanca);
            erroAviso = true;
        }
    } else if (offline && naFila) {
        texto = QStringLiteral("Sem internet: ") + nome +
                QStringLiteral(
                    " ficou salvo NESTE computador e vai para o servidor quando a "
                    "internet voltar.");
    } else {
        texto = QStringLiteral("Salvo: ") + ufichaproduto::Q(p.nome);
    }
    // The change waits in memory only: not a plain success.
    if (naFila && !erroFila.empty()) {
        texto += QStringLiteral(" ") + ufichaproduto::Q(erroFila);
        erroAviso = true;
    }
    AtualizarContagemEtiquetas();

    if (SalvandoParaEtiqueta) {
        MostrarAviso(texto, erroAviso);
        if (FBusca->text().trimmed().isEmpty())
            FBusca->setText(ufichaproduto::Q(p.nome));
        else
            AtualizarListaProdutos(false);
        return;
    }
    FichaAlterada = false;
    TimerBusca->stop();
    FBusca->clear();
    TimerBusca->stop();
    AtualizarListaProdutos(false);
    GavetaFicha->Fechar();
    SairDoFiltroAprovacao();
    // Told once the drawer closed, so it shows where the user still sees it (the pill).
    MostrarAviso(texto, erroAviso);
}

void TPaginaProdutos::ImprimirEtiquetaFicha() {
    if (FichaNova || FichaAlterada || ProdutoAnterior.id.empty()) {
        {
            ufichaproduto::TGuardaFlag etiqueta(SalvandoParaEtiqueta);
            SalvarFichaProduto();
        }
        if (FichaNova || FichaAlterada || ProdutoAnterior.id.empty()) return;
    }
    const int copias = LerCopiasEtiqueta(ufichaproduto::S(CampoCopias->text()));
    std::string erro;
    if (!MarcarEtiquetaPendente(ProdutoAnterior.id, erro)) {
        MostrarAviso(
            QStringLiteral("Salvou, mas não consegui mandar a etiqueta: ") + ufichaproduto::Q(erro),
            true);
        return;
    }
    DefinirCopiasPendente(ProdutoAnterior.id, copias);
    MostrarAviso(QStringLiteral("Salvo e na fila de etiquetas: ") +
                     ufichaproduto::Q(ProdutoAnterior.nome) +
                     (copias == 1 ? QStringLiteral(" (1 cópia).")
                                  : QStringLiteral(" (%1 cópias).").arg(copias)),
                 false);
    AtualizarContagemEtiquetas();
}

void TPaginaProdutos::CarregarPrecoTerminar9() {
    PrecoTerminar9 = false;
    if (EmModoDemo()) {
        PrecoTerminar9 = true;
        return;
    }
    const TRespostaHttp r = ChamarApiComRenovacao(
        "GET", "/rest/v1/empresas?select=preco_terminar_9&id=eq." + CodificarUrl(EmpresaId()));
    if (!ConferirResposta(r)) return;
    TDocumentoJson doc;
    if (!doc.Analisar(r.Corpo)) return;
    TListaElementosJson lista;
    if (doc.Raiz().get_array().get(lista)) return;
    for (TElementoJson el : lista) {
        if (el.is_object()) PrecoTerminar9 = LerLogicoJson(el, "preco_terminar_9", false);
        break;
    }
}

}  // namespace ov
