// What the product form does with the stored product it shows: approve, delete, duplicate,
// the catalogue switch (also from the list rows), the sale step, the catalogue photo, and the
// timeline, fiscal and add-on panels laid over the form. Every action calls the backend on the
// interface thread under the hourglass and reports in the form's strip or, from the list, in
// the floating pill.

#include "core/uapi.h"
#include "core/uprod.h"
#include "food/ucomplementos.h"
#include "products/uestoquepainel.h"
#include "products/uetiquetapainel.h"
#include "products/ufiscalprod.h"
#include "products/ufotoprod.h"
#include "products/ulinhaprod.h"
#include "products/upaginaprodutos.h"
#include "products/uprodextra.h"
#include "products/urotinasficha.h"
#include "widgets/ucombo.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/uinterruptor.h"
#include "widgets/ulistamod.h"
#include "widgets/umarcar.h"
#include "widgets/upainellateral.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

namespace ov {

namespace uacoesficha {

QString Q(const std::string& texto) {
    return QString::fromStdString(texto);
}

// The product's name between straight double quotation marks, as every notice names it.
QString NomeEntreAspas(const TProd& produto) {
    return QStringLiteral("\"") + Q(produto.nome) + QStringLiteral("\"");
}

// The catalogue state of a product also in the loaded list, so that the next search shows it.
void GravarCatalogoNaMemoria(const std::string& id, bool visivel) {
    TCadastroProdutos& cadastro = CadastroProdutos();
    if (!cadastro.NaMemoria()) return;
    const TProds& registros = cadastro.Registros();
    for (size_t i = 0; i < registros.size(); ++i)
        if (registros[i].id == id)
            cadastro.Alterar(i, [visivel](TProd& p) { p.visivel_catalogo = visivel ? 1 : 0; });
}

}  // namespace uacoesficha

void TPaginaProdutos::LigarAcoesFicha() {
    EscolherArquivoFoto = [this] {
        return QFileDialog::getOpenFileName(
            this, QStringLiteral("Escolher a foto do produto"), QString(),
            QStringLiteral("Fotos (*.jpg *.jpeg *.png *.bmp);;Todos os arquivos (*)"));
    };
    connect(TimerFicha, &QTimer::timeout, this, [this] { CarregarExtrasFicha(); });
    BotaoAprovar->AoClicar = [this](TPainel*) { AprovarFicha(); };
    BotaoLixeira->AoClicar = [this](TPainel*) { ExcluirFicha(); };
    BotaoExcluir->AoClicar = [this](TPainel*) { ExcluirFicha(); };
    BotaoDuplicar->AoClicar = [this](TPainel*) { DuplicarFicha(); };
    ChaveCatalogo->AoMudarChave = [this](TInterruptor*) { AoMudarCatalogoFicha(); };
    ComboPasso->AoMudar = [this](TComboModerno*) { AoMudarPassoVenda(); };
    FotoProduto->AoEscolher = [this](TFotoProd*) { EscolherFotoFicha(); };
    FotoProduto->AoTirar = [this](TFotoProd*) { TirarFotoFicha(); };
    ListaProdutos->AoClicarCatalogo = [this](TCustomListView*, int linha) {
        AoClicarCatalogoLista(linha);
    };
    PainelLinhaProd->AoFechar = [this] { FecharLinhaDoTempo(); };
    PainelFiscalProd->AoFechar = [this] { FecharFiscalProduto(); };
    PainelComplementos->AoFechar = [this] { FecharComplementos(); };
}

// --- approve, delete, duplicate ----------------------------------------------------------------

void TPaginaProdutos::AprovarFicha() {
    if (FichaNova || ProdutoFicha.id.empty() || !ProdutoFicha.aguardando_aprovacao) return;
    if (FichaAlterada) {
        MostrarAviso(QStringLiteral("Você alterou este produto. Clique em Salvar: salvar também "
                                    "aprova."),
                     true);
        return;
    }
    const TProd produto = ProdutoFicha;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        MostrarAviso(QStringLiteral("Aprovando…"), false);
        repaint();
        ok = AprovarProduto(produto.id, erro);
    }
    if (!ok) {
        MostrarAviso(uacoesficha::Q(erro), true);
        return;
    }
    ProdutoFicha.aguardando_aprovacao = false;
    ProdutoAnterior.aguardando_aprovacao = false;
    BotaoAprovar->hide();
    AtualizarContagemEtiquetas();
    FichaAlterada = false;
    TimerBusca->stop();
    CampoBusca()->clear();
    TimerBusca->stop();
    AtualizarListaProdutos(false);
    GavetaFicha->Fechar();
    SairDoFiltroAprovacao();
    AtualizarBotaoPraAprovar();
    MostrarAviso(uacoesficha::NomeEntreAspas(produto) +
                     QStringLiteral(" aprovado. Já está na fila de etiquetas (abra a impressora "
                                    "azul para imprimir)."),
                 false);
}

void TPaginaProdutos::ExcluirFicha() {
    if (FichaNova || ProdutoFicha.id.empty()) return;
    const TProd produto = ProdutoFicha;
    if (!Perguntar(QStringLiteral("Excluir produto"),
                   QStringLiteral("Excluir ") + uacoesficha::NomeEntreAspas(produto) +
                       QStringLiteral(" de vez? Isso não pode ser desfeito. Se ele já teve vendas "
                                      "ou entrada de nota, o sistema não deixa excluir."),
                   QStringLiteral("Excluir"), QStringLiteral("Manter")))
        return;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        MostrarAviso(QStringLiteral("Excluindo…"), false);
        repaint();
        ok = ExcluirProduto(produto.id, erro);
    }
    if (!ok) {
        MostrarAviso(uacoesficha::Q(erro), true);
        return;
    }
    FichaAlterada = false;
    GavetaFicha->Fechar();
    AtualizarContagemEtiquetas();
    AtualizarListaProdutos(false);
    MostrarAviso(uacoesficha::NomeEntreAspas(produto) + QStringLiteral(" excluído."), false);
}

void TPaginaProdutos::DuplicarFicha() {
    if (FichaNova || ProdutoFicha.id.empty()) return;
    if (FichaAlterada) {
        MostrarAviso(QStringLiteral("Você alterou este produto. Salve antes de duplicar: a cópia "
                                    "sai do que está salvo."),
                     true);
        return;
    }
    const TProd produto = ProdutoFicha;
    if (!Perguntar(QStringLiteral("Duplicar produto"),
                   QStringLiteral("Criar uma cópia de ") + uacoesficha::NomeEntreAspas(produto) +
                       QStringLiteral("? A cópia nasce sem código de barras e fora do catálogo "
                                      "online."),
                   QStringLiteral("Duplicar"), QStringLiteral("Cancelar")))
        return;
    TProd copia;
    std::string aviso, erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        MostrarAviso(QStringLiteral("Copiando…"), false);
        repaint();
        ok = DuplicarProduto(produto.id, copia, aviso, erro);
    }
    if (!ok) {
        MostrarAviso(QStringLiteral("Não consegui duplicar: ") + uacoesficha::Q(erro), true);
        return;
    }
    AbrirFichaProduto(copia, false);
    FichaAlterada = false;
    AtualizarContagemEtiquetas();
    QString texto = QStringLiteral("Cópia criada. Ajuste o nome e o código e salve.");
    if (!aviso.empty()) texto += QStringLiteral(" ") + uacoesficha::Q(aviso);
    MostrarAviso(texto, !aviso.empty());
    if (CampoBusca()->text().trimmed().isEmpty())
        CampoBusca()->setText(uacoesficha::Q(copia.nome));
    else
        AtualizarListaProdutos(false);
    AtualizarBotaoVencimento();
    AtualizarBotaoSemNcm();
}

// --- extras: catalogue switch, photo, sale step ------------------------------------------------

void TPaginaProdutos::CarregarExtrasFicha() {
    TimerFicha->stop();
    if (FichaNova || ProdutoFicha.id.empty() || !GavetaFicha->EstaAberto()) return;
    TProdExtra extra;
    std::string erro;
    if (!CarregarProdExtra(ProdutoFicha.id, extra, erro)) return;
    const bool cadastro = PodeMexerNoCadastro();
    ChaveCatalogo->DefinirLigado(extra.visivel_catalogo);
    ChaveCatalogo->DefinirHabilitado(cadastro);
    AtualizarFotoFicha();
    const bool antes = Preenchendo;
    Preenchendo = true;
    IndicePassoVenda = ItemDoPassoVenda(extra.passo_venda);
    ComboPasso->DefinirIndice(IndicePassoVenda);
    const bool passoVisivel = MarcaPeso->Checked() && cadastro;
    ComboPasso->setVisible(passoVisivel);
    ComboPasso->setEnabled(passoVisivel);
    Preenchendo = antes;
}

void TPaginaProdutos::AtualizarFotoFicha() {
    const bool visivel = ChaveCatalogo->Ligado() && !FichaNova && !ProdutoFicha.id.empty() &&
                         PodeMexerNoCadastro() && GavetaFicha->EstaAberto();
    FotoProduto->setVisible(visivel);
    if (!visivel || FotoCarregada) return;
    FotoCarregada = true;
    FotoProduto->Limpar();
    std::string icone;
    bool tem = false;
    {
        TCursorEspera ampulheta;
        tem = BaixarIconeProduto(ProdutoFicha.id, icone);
    }
    if (!tem) return;
    QImage miniatura;
    if (DecodificarFotoProduto(icone, miniatura))
        FotoProduto->MostrarFoto(miniatura);
    else
        FotoProduto->MarcarFotoSemImagem();
}

void TPaginaProdutos::EscolherFotoFicha() {
    if (FichaNova || ProdutoFicha.id.empty()) return;
    const QString arquivo = EscolherArquivoFoto ? EscolherArquivoFoto() : QString();
    if (arquivo.isEmpty()) return;
    const TProd produto = ProdutoFicha;
    std::string dataUrl, erro;
    QImage miniatura;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        MostrarAviso(QStringLiteral("Preparando a foto…"), false);
        repaint();
        ok = PrepararFotoProduto(arquivo.toStdString(), dataUrl, miniatura, erro);
        if (ok && !SalvarIconeProduto(produto.id, dataUrl, erro)) {
            ok = false;
            erro = "Não enviei a foto: " + erro;
        }
    }
    if (!ok) {
        MostrarAviso(uacoesficha::Q(erro), true);
        return;
    }
    FotoProduto->MostrarFoto(miniatura);
    MostrarAviso(QStringLiteral("Foto de ") + uacoesficha::NomeEntreAspas(produto) +
                     QStringLiteral(" enviada para o catálogo."),
                 false);
}

void TPaginaProdutos::TirarFotoFicha() {
    if (FichaNova || ProdutoFicha.id.empty()) return;
    const TProd produto = ProdutoFicha;
    if (!Perguntar(QStringLiteral("Tirar a foto"),
                   QStringLiteral("Tirar a foto de ") + uacoesficha::NomeEntreAspas(produto) +
                       QStringLiteral("? Ele fica sem foto no catálogo."),
                   QStringLiteral("Tirar"), QStringLiteral("Manter")))
        return;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = SalvarIconeProduto(produto.id, std::string(), erro);
    }
    if (!ok) {
        MostrarAviso(QStringLiteral("Não tirei a foto: ") + uacoesficha::Q(erro), true);
        return;
    }
    FotoProduto->Limpar();
    MostrarAviso(QStringLiteral("Foto tirada do catálogo."), false);
}

void TPaginaProdutos::AoMudarCatalogoFicha() {
    const bool ligado = ChaveCatalogo->Ligado();
    if (FichaNova || ProdutoFicha.id.empty()) {
        ChaveCatalogo->DefinirLigado(!ligado);
        return;
    }
    const TProd produto = ProdutoFicha;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = SalvarVisivelCatalogo(produto.id, ligado, erro);
    }
    if (!ok) {
        ChaveCatalogo->DefinirLigado(!ligado);
        MostrarAviso(QStringLiteral("Não mudou o catálogo: ") + uacoesficha::Q(erro), true);
        return;
    }
    // The list in memory and the product's row follow, so the next search shows the change.
    const int estado = ligado ? 1 : 0;
    ProdutoFicha.visivel_catalogo = estado;
    ProdutoAnterior.visivel_catalogo = estado;
    uacoesficha::GravarCatalogoNaMemoria(produto.id, ligado);
    for (size_t i = 0; i < ResultadosBusca.size(); ++i) {
        if (ResultadosBusca[i].id != produto.id) continue;
        ResultadosBusca[i].visivel_catalogo = estado;
        if (static_cast<int>(i) < ListaProdutos->Items.Count())
            ListaProdutos->Items[static_cast<int>(i)]->EstadoCatalogo = estado;
    }
    ListaProdutos->update();
    AtualizarFotoFicha();
    MostrarAviso(uacoesficha::NomeEntreAspas(produto) +
                     (ligado ? QStringLiteral(" LIGADO no catálogo online.")
                             : QStringLiteral(" fora do catálogo online.")),
                 false);
}

void TPaginaProdutos::AoClicarCatalogoLista(int linha) {
    if (Preenchendo || linha < 0 || linha >= static_cast<int>(ResultadosBusca.size()) ||
        linha >= ListaProdutos->Items.Count())
        return;
    if (!PodeMexerNoCadastro()) {
        MostrarAvisoFlutuante(
            QStringLiteral("Só quem cadastra produto liga ou desliga no catálogo."), true);
        return;
    }
    const TProd produto = ResultadosBusca[static_cast<size_t>(linha)];
    const bool ligado = produto.visivel_catalogo != 1;
    if (!EmModoDemo()) {
        std::string erro;
        bool ok = false;
        {
            TCursorEspera ampulheta;
            ok = SalvarVisivelCatalogo(produto.id, ligado, erro);
        }
        if (!ok) {
            MostrarAvisoFlutuante(QStringLiteral("Não mudou o catálogo: ") + uacoesficha::Q(erro),
                                  true);
            return;
        }
    }
    const int estado = ligado ? 1 : 0;
    ResultadosBusca[static_cast<size_t>(linha)].visivel_catalogo = estado;
    ListaProdutos->Items[linha]->EstadoCatalogo = estado;
    uacoesficha::GravarCatalogoNaMemoria(produto.id, ligado);
    ListaProdutos->update();
    MostrarAvisoFlutuante(uacoesficha::NomeEntreAspas(produto) +
                              (ligado ? QStringLiteral(" ligado no catálogo online.")
                                      : QStringLiteral(" fora do catálogo online.")),
                          false);
}

void TPaginaProdutos::AoMudarPassoVenda() {
    const int item = ComboPasso->ItemIndex();
    if (Preenchendo || FichaNova || ProdutoFicha.id.empty() || item < 0 || item >= kQtdPassosVenda)
        return;
    const TProd produto = ProdutoFicha;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = SalvarPassoVenda(produto.id, ValorDoPassoVenda(item), erro);
    }
    if (!ok) {
        const bool antes = Preenchendo;
        Preenchendo = true;
        ComboPasso->DefinirIndice(IndicePassoVenda);
        Preenchendo = antes;
        MostrarAviso(QStringLiteral("Não mudou o passo de venda: ") + uacoesficha::Q(erro), true);
        return;
    }
    IndicePassoVenda = item;
    MostrarAviso(uacoesficha::NomeEntreAspas(produto) + QStringLiteral(" vende de ") +
                     ComboPasso->ObterTexto() + QStringLiteral(" no catálogo."),
                 false);
}

// --- panels over the form ----------------------------------------------------------------------

void TPaginaProdutos::AbrirLinhaDoTempo() {
    if (FichaNova || ProdutoFicha.id.empty()) return;
    PainelLinhaProd->Abrir(ProdutoFicha);
    ReorganizarSobTrava();
}

void TPaginaProdutos::AbrirFiscalProduto() {
    if (FichaNova || ProdutoFicha.id.empty()) return;
    PainelFiscalProd->Carregar(ProdutoFicha);
    ReorganizarSobTrava();
}

void TPaginaProdutos::AbrirComplementosProduto() {
    if (FichaNova || ProdutoFicha.id.empty()) return;
    // The add-on groups editor fills the drawer body, shows itself and loads the groups.
    PainelComplementos->Abrir(ProdutoFicha.id, ProdutoFicha.nome);
    ReorganizarSobTrava();
}

void TPaginaProdutos::FecharLinhaDoTempo() {
    PainelLinhaProd->hide();
    ReorganizarSobTrava();
}

void TPaginaProdutos::FecharFiscalProduto() {
    PainelFiscalProd->hide();
    ReorganizarSobTrava();
}

void TPaginaProdutos::FecharComplementos() {
    PainelComplementos->hide();
    ReorganizarSobTrava();
}

}  // namespace ov
