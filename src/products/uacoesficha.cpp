/*
 * Carries out the actions of the product form and of the catalogue column in the search list:
 * approving, deleting and duplicating a product, switching it in or out of the online catalogue,
 * choosing or removing its photo, and changing its sale step. The constructor connects each
 * button, switch, combo and the form's timer to one method here, and the photo chooser is kept in
 * a replaceable function member. Each action checks the form's state, runs its call inside a
 * TCursorEspera scope, and on success updates the form, the search results and the loaded product
 * list. On failure it shows the error, and for the switch and the combo it also puts the control
 * back.
 */
#include "products/uacoesficha.h"

#include "core/uapi.h"
#include "core/uprod.h"
#include "products/ubuscaprodutos.h"
#include "products/uestoquepainel.h"
#include "products/uetiquetapainel.h"
#include "products/ufichaproduto.h"
#include "products/ufotoprod.h"
#include "products/uprodextra.h"
#include "products/urotinasficha.h"
#include "products/uservicosprodutos.h"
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

// QString::fromStdString reads the bytes as UTF-8.
QString Q(const std::string& texto) {
    return QString::fromStdString(texto);
}

// The product's name between straight double quotation marks, as every notice names it.
QString NomeEntreAspas(const TProd& produto) {
    return QStringLiteral("\"") + Q(produto.nome) + QStringLiteral("\"");
}

// The catalogue state of a product also in the loaded list, so that the next search shows it.
void GravarCatalogoNaMemoria(const std::string& id, bool visivel) {
    // Does nothing when the product list is not loaded in memory. Otherwise every loaded record
    // with this id is changed through Alterar, because the loop does not stop at the first match.
    TCadastroProdutos& cadastro = CadastroProdutos();
    if (!cadastro.NaMemoria()) return;
    const TProds& registros = cadastro.Registros();
    for (size_t i = 0; i < registros.size(); ++i)
        if (registros[i].id == id)
            cadastro.Alterar(i, [visivel](TProd& p) { p.visivel_catalogo = visivel ? 1 : 0; });
}

}  // namespace uacoesficha

// The page's widget becomes the QObject parent, so Qt destroys this object with that widget. Every
// callback stored below captures this, so none of these controls may call its callback after this
// object is gone.
TAcoesFicha::TAcoesFicha(TServicosProdutos& pagina, TFichaProduto& ficha, TBuscaProdutos& busca)
    : QObject(pagina.WidgetPagina()), FPagina(pagina), FFicha(ficha), FBusca(busca) {
    // By default this opens Qt's file dialog over the page. Because it is a std::function member
    // it can be replaced, and when it is empty EscolherFotoFicha does nothing.
    EscolherArquivoFoto = [this] {
        return QFileDialog::getOpenFileName(
            FPagina.WidgetPagina(), QStringLiteral("Escolher a foto do produto"), QString(),
            QStringLiteral("Fotos (*.jpg *.jpeg *.png *.bmp);;Todos os arquivos (*)"));
    };
    // Each timeout runs the load of the catalogue state, photo and sale step. CarregarExtrasFicha
    // stops the timer first, so each start of the timer gives one load.
    connect(FFicha.TimerFicha, &QTimer::timeout, this, [this] { CarregarExtrasFicha(); });
    FFicha.BotaoAprovar->AoClicar = [this](TPainel*) { AprovarFicha(); };
    // The trash button and the delete button run the same action.
    FFicha.BotaoLixeira->AoClicar = [this](TPainel*) { ExcluirFicha(); };
    FFicha.BotaoExcluir->AoClicar = [this](TPainel*) { ExcluirFicha(); };
    FFicha.BotaoDuplicar->AoClicar = [this](TPainel*) { DuplicarFicha(); };
    FFicha.ChaveCatalogo->AoMudarChave = [this](TInterruptor*) { AoMudarCatalogoFicha(); };
    FFicha.ComboPasso->AoMudar = [this](TComboModerno*) { AoMudarPassoVenda(); };
    FFicha.FotoProduto->AoEscolher = [this](TFotoProd*) { EscolherFotoFicha(); };
    FFicha.FotoProduto->AoTirar = [this](TFotoProd*) { TirarFotoFicha(); };
    FBusca.ListaProdutos->AoClicarCatalogo = [this](TCustomListView*, int linha) {
        AoClicarCatalogoLista(linha);
    };
}

// --- approve, delete, duplicate ----------------------------------------------------------------

void TAcoesFicha::AprovarFicha() {
    // Only a saved product, meaning not a new form and one with an id, that is still waiting for
    // approval can be approved. Any other click is ignored.
    if (FFicha.FichaNova || FFicha.ProdutoFicha.id.empty() ||
        !FFicha.ProdutoFicha.aguardando_aprovacao)
        return;
    // With unsaved edits nothing is sent. The notice points the user to Save, which it says also
    // approves.
    if (FFicha.FichaAlterada) {
        FPagina.MostrarAviso(
            QStringLiteral("Você alterou este produto. Clique em Salvar: salvar também "
                           "aprova."),
            true);
        return;
    }
    // A copy is taken so the final notice still has the name after the drawer has closed.
    const TProd produto = FFicha.ProdutoFicha;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        // The notice is shown and painted before the blocking call, and the wait cursor lasts only
        // as long as this scope.
        FPagina.MostrarAviso(QStringLiteral("Aprovando…"), false);
        FPagina.PintarAgora();
        ok = AprovarProduto(produto.id, erro);
    }
    if (!ok) {
        FPagina.MostrarAviso(uacoesficha::Q(erro), true);
        return;
    }
    // Both the form's product and ProdutoAnterior are marked as approved, so the two copies stay
    // equal in this field.
    FFicha.ProdutoFicha.aguardando_aprovacao = false;
    FFicha.ProdutoAnterior.aguardando_aprovacao = false;
    FFicha.BotaoAprovar->hide();
    FPagina.AtualizarContagemEtiquetas();
    FFicha.FichaAlterada = false;
    FPagina.LimparBusca();
    FFicha.GavetaFicha->Fechar();
    FPagina.SairDoFiltroAprovacao();
    FPagina.AtualizarBotaoPraAprovar();
    FPagina.MostrarAviso(
        uacoesficha::NomeEntreAspas(produto) +
            QStringLiteral(" aprovado. Já está na fila de etiquetas (abra a impressora "
                           "azul para imprimir)."),
        false);
}

void TAcoesFicha::ExcluirFicha() {
    if (FFicha.FichaNova || FFicha.ProdutoFicha.id.empty()) return;
    const TProd produto = FFicha.ProdutoFicha;
    // Nothing is deleted unless the user picks "Excluir". "Manter" and any other answer return
    // with nothing sent.
    if (!FPagina.PerguntarUsuario(
            QStringLiteral("Excluir produto"),
            QStringLiteral("Excluir ") + uacoesficha::NomeEntreAspas(produto) +
                QStringLiteral(" de vez? Isso não pode ser desfeito. Se ele já teve vendas "
                               "ou entrada de nota, o sistema não deixa excluir."),
            QStringLiteral("Excluir"), QStringLiteral("Manter")))
        return;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        FPagina.MostrarAviso(QStringLiteral("Excluindo…"), false);
        FPagina.PintarAgora();
        ok = ExcluirProduto(produto.id, erro);
    }
    if (!ok) {
        FPagina.MostrarAviso(uacoesficha::Q(erro), true);
        return;
    }
    // FichaAlterada is cleared before the drawer closes, because the deleted product has nothing
    // left to save.
    FFicha.FichaAlterada = false;
    FFicha.GavetaFicha->Fechar();
    FPagina.AtualizarContagemEtiquetas();
    FPagina.AtualizarListaProdutos(false);
    FPagina.MostrarAviso(uacoesficha::NomeEntreAspas(produto) + QStringLiteral(" excluído."),
                         false);
}

void TAcoesFicha::DuplicarFicha() {
    if (FFicha.FichaNova || FFicha.ProdutoFicha.id.empty()) return;
    // Unsaved edits block duplication, because the copy is made from what is saved.
    if (FFicha.FichaAlterada) {
        FPagina.MostrarAviso(
            QStringLiteral("Você alterou este produto. Salve antes de duplicar: a cópia "
                           "sai do que está salvo."),
            true);
        return;
    }
    const TProd produto = FFicha.ProdutoFicha;
    if (!FPagina.PerguntarUsuario(
            QStringLiteral("Duplicar produto"),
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
        FPagina.MostrarAviso(QStringLiteral("Copiando…"), false);
        FPagina.PintarAgora();
        // On success, copia receives the new product. A non-empty aviso is appended to the success
        // notice and turns that notice into a warning.
        ok = DuplicarProduto(produto.id, copia, aviso, erro);
    }
    if (!ok) {
        FPagina.MostrarAviso(QStringLiteral("Não consegui duplicar: ") + uacoesficha::Q(erro),
                             true);
        return;
    }
    // The copy opens in the form in place of the original. FichaAlterada is cleared after the
    // opening, so the fresh copy does not start out counted as edited.
    FPagina.AbrirFichaProduto(copia, false);
    FFicha.FichaAlterada = false;
    FPagina.AtualizarContagemEtiquetas();
    QString texto = QStringLiteral("Cópia criada. Ajuste o nome e o código e salve.");
    if (!aviso.empty()) texto += QStringLiteral(" ") + uacoesficha::Q(aviso);
    FPagina.MostrarAviso(texto, !aviso.empty());
    // The list is searched or refreshed with the copy's name.
    FPagina.BuscarOuAtualizar(uacoesficha::Q(copia.nome));
    FPagina.AtualizarBotaoVencimento();
    FPagina.AtualizarBotaoSemNcm();
}

// --- extras: catalogue switch, photo, sale step ------------------------------------------------

void TAcoesFicha::CarregarExtrasFicha() {
    // The timer is stopped first, so a repeating timer gives one load per start.
    FFicha.TimerFicha->stop();
    // Whatever comes (or fails to), the room the form kept for the photo and the step goes
    // to what shows now.
    struct TArrumarNoFim {
        TFichaProduto& Ficha;
        ~TArrumarNoFim() { Ficha.ArrumarFicha(); }
    } arrumar{FFicha};
    // Nothing loads for a new form, for a product without an id or when the drawer is closed.
    if (FFicha.FichaNova || FFicha.ProdutoFicha.id.empty() || !FFicha.GavetaFicha->EstaAberto())
        return;
    TProdExtra extra;
    std::string erro;
    // A failed load drops its error and leaves the form showing what it showed, and the guard
    // still rearranges it.
    if (!CarregarProdExtra(FFicha.ProdutoFicha.id, extra, erro)) return;
    const bool cadastro = PodeMexerNoCadastro();
    FFicha.ChaveCatalogo->DefinirLigado(extra.visivel_catalogo);
    FFicha.ChaveCatalogo->DefinirHabilitado(cadastro);
    AtualizarFotoFicha();
    // Preenchendo stays set while the combo is filled, so AoMudarPassoVenda ignores the change
    // this causes. Afterwards it is restored to its previous value rather than cleared, which
    // keeps an outer fill's flag intact.
    const bool antes = FFicha.Preenchendo;
    FFicha.Preenchendo = true;
    // IndicePassoVenda holds the last saved index, which a failed save in AoMudarPassoVenda puts
    // back into the combo.
    FFicha.IndicePassoVenda = ItemDoPassoVenda(extra.passo_venda);
    FFicha.ComboPasso->DefinirIndice(FFicha.IndicePassoVenda);
    // The sale step shows and can be changed only when MarcaPeso is checked and
    // PodeMexerNoCadastro allows it.
    const bool passoVisivel = FFicha.MarcaPeso->Checked() && cadastro;
    FFicha.MostrarPassoVenda(passoVisivel);
    FFicha.ComboPasso->setEnabled(passoVisivel);
    FFicha.Preenchendo = antes;
}

void TAcoesFicha::AtualizarFotoFicha() {
    // The photo shows only when the catalogue switch is on, the product is saved,
    // PodeMexerNoCadastro allows it and the drawer is open.
    const bool visivel = FFicha.ChaveCatalogo->Ligado() && !FFicha.FichaNova &&
                         !FFicha.ProdutoFicha.id.empty() && PodeMexerNoCadastro() &&
                         FFicha.GavetaFicha->EstaAberto();
    // When isHidden equals visivel, the photo is in the opposite state to the one wanted, so only
    // then does the visibility change.
    if (visivel == FFicha.FotoProduto->isHidden()) {
        FFicha.FotoProduto->setVisible(visivel);
        // The code field gives the photo its place, or takes it back.
        FFicha.ArrumarFicha();
    }
    // FotoCarregada is set before the download, so the photo is fetched once until something else
    // clears the flag, and a failed download is not retried.
    if (!visivel || FFicha.FotoCarregada) return;
    FFicha.FotoCarregada = true;
    FFicha.FotoProduto->Limpar();
    std::string icone;
    bool tem = false;
    {
        TCursorEspera ampulheta;
        tem = BaixarIconeProduto(FFicha.ProdutoFicha.id, icone);
    }
    // Without an icon the photo stays empty after Limpar, and an icon that cannot be decoded is
    // marked as having no image.
    if (!tem) return;
    QImage miniatura;
    if (DecodificarFotoProduto(icone, miniatura))
        FFicha.FotoProduto->MostrarFoto(miniatura);
    else
        FFicha.FotoProduto->MarcarFotoSemImagem();
}

void TAcoesFicha::EscolherFotoFicha() {
    if (FFicha.FichaNova || FFicha.ProdutoFicha.id.empty()) return;
    const QString arquivo = EscolherArquivoFoto ? EscolherArquivoFoto() : QString();
    if (arquivo.isEmpty()) return;
    const TProd produto = FFicha.ProdutoFicha;
    std::string dataUrl, erro;
    QImage miniatura;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        FPagina.MostrarAviso(QStringLiteral("Preparando a foto…"), false);
        FPagina.PintarAgora();
        ok = PrepararFotoProduto(arquivo.toStdString(), dataUrl, miniatura, erro);
        // The upload runs only after the preparation worked. An upload error gets its own prefix,
        // while a preparation error is shown as it comes.
        if (ok && !SalvarIconeProduto(produto.id, dataUrl, erro)) {
            ok = false;
            erro = "Não enviei a foto: " + erro;
        }
    }
    if (!ok) {
        FPagina.MostrarAviso(uacoesficha::Q(erro), true);
        return;
    }
    FFicha.FotoProduto->MostrarFoto(miniatura);
    FPagina.MostrarAviso(QStringLiteral("Foto de ") + uacoesficha::NomeEntreAspas(produto) +
                             QStringLiteral(" enviada para o catálogo."),
                         false);
}

void TAcoesFicha::TirarFotoFicha() {
    if (FFicha.FichaNova || FFicha.ProdutoFicha.id.empty()) return;
    const TProd produto = FFicha.ProdutoFicha;
    if (!FPagina.PerguntarUsuario(QStringLiteral("Tirar a foto"),
                                  QStringLiteral("Tirar a foto de ") +
                                      uacoesficha::NomeEntreAspas(produto) +
                                      QStringLiteral("? Ele fica sem foto no catálogo."),
                                  QStringLiteral("Tirar"), QStringLiteral("Manter")))
        return;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        // Sending an empty icon removes the photo.
        ok = SalvarIconeProduto(produto.id, std::string(), erro);
    }
    if (!ok) {
        FPagina.MostrarAviso(QStringLiteral("Não tirei a foto: ") + uacoesficha::Q(erro), true);
        return;
    }
    FFicha.FotoProduto->Limpar();
    FPagina.MostrarAviso(QStringLiteral("Foto tirada do catálogo."), false);
}

void TAcoesFicha::AoMudarCatalogoFicha() {
    // The switch has already moved when this runs, so ligado is the state the user asked for.
    const bool ligado = FFicha.ChaveCatalogo->Ligado();
    // A new or unsaved product cannot change its catalogue state, so the switch is set back.
    if (FFicha.FichaNova || FFicha.ProdutoFicha.id.empty()) {
        FFicha.ChaveCatalogo->DefinirLigado(!ligado);
        return;
    }
    const TProd produto = FFicha.ProdutoFicha;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = SalvarVisivelCatalogo(produto.id, ligado, erro);
    }
    if (!ok) {
        // On failure the switch goes back to its previous state before the error is shown.
        FFicha.ChaveCatalogo->DefinirLigado(!ligado);
        FPagina.MostrarAviso(QStringLiteral("Não mudou o catálogo: ") + uacoesficha::Q(erro), true);
        return;
    }
    // The list in memory and the product's row follow, so the next search shows the change.
    const int estado = ligado ? 1 : 0;
    FFicha.ProdutoFicha.visivel_catalogo = estado;
    FFicha.ProdutoAnterior.visivel_catalogo = estado;
    uacoesficha::GravarCatalogoNaMemoria(produto.id, ligado);
    // Every search result with this id is updated, and its row too when that row exists. The list
    // may hold fewer rows than there are results, so the index is checked against the item count.
    for (size_t i = 0; i < FBusca.ResultadosBusca.size(); ++i) {
        if (FBusca.ResultadosBusca[i].id != produto.id) continue;
        FBusca.ResultadosBusca[i].visivel_catalogo = estado;
        if (static_cast<int>(i) < FBusca.ListaProdutos->Items.Count())
            FBusca.ListaProdutos->Items[static_cast<int>(i)]->EstadoCatalogo = estado;
    }
    FBusca.ListaProdutos->update();
    // The photo follows the switch: turning it on may show and load the photo, and turning it off
    // hides it.
    AtualizarFotoFicha();
    FPagina.MostrarAviso(uacoesficha::NomeEntreAspas(produto) +
                             (ligado ? QStringLiteral(" LIGADO no catálogo online.")
                                     : QStringLiteral(" fora do catálogo online.")),
                         false);
}

void TAcoesFicha::AoClicarCatalogoLista(int linha) {
    // Clicks while the list is being filled, and clicks on a row outside either the results or the
    // list items, are ignored.
    if (FBusca.Preenchendo || linha < 0 ||
        linha >= static_cast<int>(FBusca.ResultadosBusca.size()) ||
        linha >= FBusca.ListaProdutos->Items.Count())
        return;
    if (!PodeMexerNoCadastro()) {
        FPagina.MostrarAvisoFlutuante(
            QStringLiteral("Só quem cadastra produto liga ou desliga no catálogo."), true);
        return;
    }
    const TProd produto = FBusca.ResultadosBusca[static_cast<size_t>(linha)];
    // A click toggles the state. Any value other than 1 turns the product on, so a product whose
    // state is not 1 is switched on.
    const bool ligado = produto.visivel_catalogo != 1;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = SalvarVisivelCatalogo(produto.id, ligado, erro);
    }
    if (!ok) {
        FPagina.MostrarAvisoFlutuante(
            QStringLiteral("Não mudou o catálogo: ") + uacoesficha::Q(erro), true);
        return;
    }
    const int estado = ligado ? 1 : 0;
    FBusca.ResultadosBusca[static_cast<size_t>(linha)].visivel_catalogo = estado;
    // The row is known to exist here because of the check at the top.
    FBusca.ListaProdutos->Items[linha]->EstadoCatalogo = estado;
    uacoesficha::GravarCatalogoNaMemoria(produto.id, ligado);
    FBusca.ListaProdutos->update();
    FPagina.MostrarAvisoFlutuante(uacoesficha::NomeEntreAspas(produto) +
                                      (ligado ? QStringLiteral(" ligado no catálogo online.")
                                              : QStringLiteral(" fora do catálogo online.")),
                                  false);
}

void TAcoesFicha::AoMudarPassoVenda() {
    const int item = FFicha.ComboPasso->ItemIndex();
    // Changes made by the code itself while Preenchendo is set, changes on an unsaved product and
    // indices outside 0 to kQtdPassosVenda-1 are not saved.
    if (FFicha.Preenchendo || FFicha.FichaNova || FFicha.ProdutoFicha.id.empty() || item < 0 ||
        item >= kQtdPassosVenda)
        return;
    const TProd produto = FFicha.ProdutoFicha;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        // ValorDoPassoVenda turns the combo index into the value that is saved.
        ok = SalvarPassoVenda(produto.id, ValorDoPassoVenda(item), erro);
    }
    if (!ok) {
        const bool antes = FFicha.Preenchendo;
        // The combo returns to the last saved index with Preenchendo set, so resetting it does not
        // call this method to save again.
        FFicha.Preenchendo = true;
        FFicha.ComboPasso->DefinirIndice(FFicha.IndicePassoVenda);
        FFicha.Preenchendo = antes;
        FPagina.MostrarAviso(QStringLiteral("Não mudou o passo de venda: ") + uacoesficha::Q(erro),
                             true);
        return;
    }
    // Only a saved change updates IndicePassoVenda, the index that a later failure goes back to.
    FFicha.IndicePassoVenda = item;
    FPagina.MostrarAviso(uacoesficha::NomeEntreAspas(produto) + QStringLiteral(" vende de ") +
                             FFicha.ComboPasso->ObterTexto() + QStringLiteral(" no catálogo."),
                         false);
}

}  // namespace ov
