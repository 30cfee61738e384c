/*
 * Edits price and stock directly in the product list. A click on a link cell places one line
 * editor over that cell; Enter or losing focus saves, and Esc gives up. Montar creates the editor
 * once, inside a rounded ring panel. FLinhaEditada and FColunaEditada mark the open edit, with -1
 * meaning none. Saving always closes the editor first. SalvarPreco then saves through
 * SalvarProduto and may rewrite the scale file, while SalvarEstoque adds the typed amount on the
 * backend or only on screen. Outcomes show in the page's floating notice.
 */
#include "products/uedicaolista.h"

#include "core/uapi.h"
#include "core/unumeros.h"
#include "core/uprod.h"
#include "core/utexto.h"
#include "products/ubalancaenv.h"
#include "products/ubuscaprodutos.h"
#include "products/uestoquepainel.h"
#include "products/ufichaproduto.h"
#include "products/upecasprodutos.h"
#include "products/uprodutos_demo.h"
#include "products/urotinasficha.h"
#include "products/uservicosprodutos.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace ov {

namespace uedicaolista {

QString Aspas(const std::string& nome) {
    return QStringLiteral("\"") + ParaQString(nome) + QStringLiteral("\"");
}

QString Moeda(double valor) {
    return ParaQString(FormatarMoeda(valor));
}

QString Quantidade(double valor) {
    return ParaQString(FormatarNumero(valor, "0.###", FormatoVirgula));
}

}  // namespace uedicaolista

// Its Qt parent is the page's widget. The page, search and form are held by reference, so they
// must outlive this object.
TEdicaoLista::TEdicaoLista(TServicosProdutos& pagina, TBuscaProdutos& busca, TFichaProduto& ficha)
    : QObject(pagina.WidgetPagina()), FPagina(pagina), FBusca(busca), FFicha(ficha) {}

void TEdicaoLista::Montar() {
    TListView* lista = FBusca.ListaProdutos;
    EditorLista = CriarCampo(lista, 0, 0, 120, true);
    // The editor may sit inside a TPainel ring; that ring is tinted to match and stays hidden
    // until an edit opens.
    if (auto* anel = qobject_cast<TPainel*>(EditorLista->parentWidget())) {
        anel->DefinirCor(CorRGB(paleta::AzulPalido));
        anel->hide();
    }
    DefinirCorEdit(EditorLista, CorRGB(paleta::AzulPalido));
    EditorLista->setFont(FonteKit(16, 2));
    EditorLista->hide();

    lista->AoClicarLink = [this](TCustomListView*, int linha, int coluna) {
        IniciarEdicaoNaLista(linha, coluna);
    };
    // Gives FiltrarEdicaoLista the editor's key presses and focus-out.
    EditorLista->installEventFilter(this);
    connect(EditorLista, &QLineEdit::textChanged, this, [this] {
        // Only an open price edit is masked; AjustandoTexto skips the mask while code fills in the
        // text.
        if (FColunaEditada == kColunaPreco && !AjustandoTexto && FLinhaEditada >= 0) {
            // The money mask, as in the form's price fields.
            const QString novo = ParaQString(MascararDinheiro(ParaUtf8(EditorLista->text())));
            // Stops here when the text is already masked, so the setText below does not loop.
            if (novo == EditorLista->text()) return;
            TGuardaFlag ajustando(AjustandoTexto);
            EditorLista->setText(novo);
            // The cursor goes to the end, since the mask can change the length.
            EditorLista->setCursorPosition(static_cast<int>(novo.size()));
        }
    });
}

bool TEdicaoLista::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == EditorLista && FiltrarEdicaoLista(evento)) return true;
    return QObject::eventFilter(objeto, evento);
}

void TEdicaoLista::CancelarEdicaoNaLista() {
    // No row first: hiding the editor moves the focus, and that focus-out saves nothing.
    FLinhaEditada = -1;
    // Clears the row hint that IniciarEdicaoNaLista put under the row, and gives back the columns
    // it covered.
    FBusca.ListaProdutos->LinhaAviso = -1;
    FBusca.ListaProdutos->TextoAviso.clear();
    FBusca.ListaProdutos->ColunasSobAviso = 0;
    // The ring is hidden only when it is a separate panel, never the list itself.
    if (QWidget* anel = EditorLista->parentWidget(); anel && anel != FBusca.ListaProdutos)
        anel->hide();
    EditorLista->hide();
    FBusca.ListaProdutos->update();
}

void TEdicaoLista::IniciarEdicaoNaLista(int linha, int coluna) {
    if (FBusca.Preenchendo || linha < 0 || linha >= static_cast<int>(FBusca.ResultadosBusca.size()))
        return;
    if (coluna != kColunaPreco && coluna != kColunaEstoque) return;
    // An edit already open in another cell is saved before this one opens.
    if (FLinhaEditada >= 0) SalvarEdicaoNaLista();
    if (linha >= static_cast<int>(FBusca.ResultadosBusca.size())) return;
    // The form drawer must close first; if it stays open (the close did not happen), no edit
    // starts.
    if (FFicha.GavetaFicha->EstaAberto()) {
        FPagina.FecharFolha(fpFicha);
        if (FFicha.GavetaFicha->EstaAberto()) return;
    }
    // Copied by value, so saving the earlier edit or later changes to the results do not alter it.
    const TProd produto = FBusca.ResultadosBusca[static_cast<size_t>(linha)];
    // Without the right to change products, while the product awaits approval, or for the price of
    // a product with a preco_original above zero, the form opens instead.
    if (!PodeMexerNoCadastro() || produto.aguardando_aprovacao ||
        (coluna == kColunaPreco && produto.preco_original > 0)) {
        AbrirLinhaNaFicha(linha);
        return;
    }
    if (coluna == kColunaEstoque) {
        bool tem = false;
        std::string erro;
        bool respondeu = false;
        {
            TCursorEspera ampulheta;
            // A synchronous backend call under the wait cursor. If it gets no answer, the inline
            // stock edit goes ahead.
            respondeu = TemVariacoes(produto.id, tem, erro);
        }
        if (respondeu && tem) {
            FPagina.MostrarAvisoFlutuante(
                uedicaolista::Aspas(produto.nome) +
                    QStringLiteral(" tem variações: o estoque dele é por variação."),
                true);
            AbrirLinhaNaFicha(linha);
            return;
        }
    }

    FLinhaEditada = linha;
    FColunaEditada = coluna;
    const TRetangulo r = FBusca.ListaProdutos->CalcularRetanguloCelula(linha, coluna);
    int largura = 0, esquerda = 0;
    if (coluna == kColunaPreco) {
        // Example: a 200 px price cell gives min(184, 120) = 120 wide, placed 40 px in; a 100 px
        // stock cell gives min(88, 104) = 88, right-aligned 4 px from the edge; neither goes below
        // 40.
        largura = std::min(r.Largura() - 16, 120);
        esquerda = r.Esquerda + (r.Largura() - largura) / 2;
    } else {
        largura = std::min(r.Largura() - 12, 104);
        esquerda = r.Direita - 4 - largura;
    }
    largura = std::max(largura, 40);
    QWidget* anel = EditorLista->parentWidget();
    // The ring is 38 px high, centred vertically in the cell; radius 19 below is half of that,
    // which makes it a pill.
    anel->setGeometry(esquerda, r.Topo + (r.Altura() - 38) / 2, largura, 38);
    // The editor is inset 12 px on each side of the ring.
    EditorLista->setGeometry(12, EditorLista->y(), largura - 24, EditorLista->height());
    EditorLista->setAlignment(coluna == kColunaPreco ? Qt::AlignCenter
                                                     : (Qt::AlignRight | Qt::AlignVCenter));
    {
        const bool antes = AjustandoTexto;
        // Set so that the text placed below is not masked again; the earlier value is restored
        // afterwards.
        AjustandoTexto = true;
        if (coluna == kColunaPreco) {
            EditorLista->setText(uedicaolista::Moeda(produto.preco));
            EditorLista->setPlaceholderText(QStringLiteral("0,00"));
            FBusca.ListaProdutos->TextoAviso = QStringLiteral("Novo preço (agora ") +
                                               uedicaolista::Moeda(produto.preco) +
                                               QStringLiteral(")  ·  Enter salva  ·  Esc desiste");
        } else {
            // Stock starts empty because the typed amount is added to the stock, not used to
            // replace it.
            EditorLista->clear();
            EditorLista->setPlaceholderText(QStringLiteral("+ chegou"));
            FBusca.ListaProdutos->TextoAviso =
                QStringLiteral("Quanto chegou (soma no estoque)  ·  Enter lança  ·  Esc desiste");
        }
        AjustandoTexto = antes;
    }
    FPagina.MostrarAvisoFlutuante(QString(), false);
    FBusca.ListaProdutos->LinhaAviso = linha;
    // While the value is typed, the row's pill (and, for the price, its stock) give their
    // room to the hint when it has to go under the name: the keys to save and to give up
    // stay in sight on a small window.
    FBusca.ListaProdutos->ColunasSobAviso = coluna - 2;
    DefinirRaio(anel, 19);
    anel->show();
    anel->raise();
    EditorLista->show();
    EditorLista->setFocus();
    // Selecting all makes the first key typed replace the prefilled price.
    EditorLista->selectAll();
    FBusca.ListaProdutos->update();
}

void TEdicaoLista::AbrirLinhaNaFicha(int linha) {
    if (linha < 0 || linha >= static_cast<int>(FBusca.ResultadosBusca.size())) return;
    const TProd copia = FBusca.ResultadosBusca[static_cast<size_t>(linha)];
    {
        // Selecting the row opens nothing by itself here: the form opens once, below.
        const bool antes = FBusca.Preenchendo;
        // Preenchendo is set while the row is selected, then restored to its earlier value.
        FBusca.Preenchendo = true;
        FBusca.ListaProdutos->SetItemIndex(linha);
        FBusca.Preenchendo = antes;
    }
    FPagina.AbrirFichaProduto(copia, false);
    FPagina.MostrarFichaProduto();
}

void TEdicaoLista::SalvarEdicaoNaLista() {
    const int linha = FLinhaEditada;
    const int coluna = FColunaEditada;
    // A row that is gone just closes the editor.
    if (linha < 0 || linha >= static_cast<int>(FBusca.ResultadosBusca.size())) {
        CancelarEdicaoNaLista();
        return;
    }
    const QString texto = EditorLista->text();
    // Closed before anything is saved: the focus-out that follows saves nothing.
    CancelarEdicaoNaLista();
    if (coluna == kColunaPreco)
        SalvarPreco(linha, texto);
    else
        SalvarEstoque(linha, texto);
}

void TEdicaoLista::SalvarPreco(int linha, const QString& texto) {
    const TProd antes = FBusca.ResultadosBusca[static_cast<size_t>(linha)];
    const QString nome = uedicaolista::Aspas(antes.nome);
    TListItem* const item =
        linha < FBusca.ListaProdutos->Items.Count() ? FBusca.ListaProdutos->Items[linha] : nullptr;
    double novo = 0;
    if (!LerNumero(texto.toStdString(), novo)) {
        FPagina.MostrarAvisoFlutuante(
            QStringLiteral("O preço está em formato inválido. Use números, por exemplo 12,50."),
            true);
        return;
    }
    // A change under half a cent counts as none: nothing is saved and the notice is cleared.
    if (std::fabs(novo - antes.preco) < 0.005) {
        FPagina.MostrarAvisoFlutuante(QString(), false);
        return;
    }
    // Zero or a negative price is allowed only when preco_no_caixa is 1.
    if (novo <= 0 && antes.preco_no_caixa != 1) {
        FPagina.MostrarAvisoFlutuante(
            QStringLiteral("Produto com preço zero não pode ser salvo. Coloque o preço."), true);
        return;
    }
    TProd salvo = antes;
    salvo.preco = novo;
    std::string erro;
    {
        TCursorEspera ampulheta;
        // The save result is kept in a member and tested as a bool; its queue fields are read
        // below.
        UltimoSalvamentoLista = SalvarProduto(salvo, false, antes, erro);
    }
    if (!UltimoSalvamentoLista) {
        FPagina.MostrarAvisoFlutuante(QStringLiteral("Não salvou: ") + ParaQString(erro), true);
        return;
    }
    const bool naFila = UltimoSalvamentoLista.NaFila;
    const std::string erroFila = UltimoSalvamentoLista.ErroFila;
    // The results and the price cell are updated only after a successful save.
    FBusca.ResultadosBusca[static_cast<size_t>(linha)] = salvo;
    if (item && item->SubItems.size() > 3)
        item->SubItems[3] = QStringLiteral("R$ ") + uedicaolista::Moeda(salvo.preco);
    FBusca.ListaProdutos->update();

    const bool offline = SemConexao.load() || ModoSemInternet.load();
    QString aviso;
    bool erroAviso = false;
    // The local scale file is rewritten only when the product goes to the scale, the change was
    // queued, and the machine is offline or automatic sending is on.
    if (salvo.enviar_balanca && naFila && (offline || BalancaAutomatica())) {
        int linhas = 0;
        std::vector<std::string> avisos;
        std::string caminho, erroBalanca;
        if (GravarBalancaDaListaLocal(linhas, avisos, caminho, erroBalanca)) {
            aviso = offline ? QStringLiteral("Sem internet: preço de ") + nome +
                                  QStringLiteral(" salvo NESTE computador")
                            : QStringLiteral("Preço de ") + nome + QStringLiteral(" salvo");
            aviso += QStringLiteral(" e o arquivo da balança foi atualizado (") +
                     ParaQString(ResumoBalancaLocal(linhas, avisos.size())) + QStringLiteral(").");
        } else {
            aviso = QStringLiteral("Preço de ") + nome +
                    QStringLiteral(" salvo. Arquivo da balança: ") + ParaQString(erroBalanca);
            erroAviso = true;
        }
    } else if (offline && naFila) {
        aviso = QStringLiteral("Sem internet: preço de ") + nome +
                QStringLiteral(
                    " salvo NESTE computador; vai para o servidor quando a internet voltar.");
    } else {
        aviso = QStringLiteral("Preço de ") + nome + QStringLiteral(" salvo: de ") +
                uedicaolista::Moeda(antes.preco) + QStringLiteral(" para ") +
                uedicaolista::Moeda(salvo.preco) + QStringLiteral(".");
    }
    // The change waits in memory only (the queue file refused it): not a plain success.
    if (naFila && !erroFila.empty()) {
        aviso += QStringLiteral(" ") + ParaQString(erroFila);
        erroAviso = true;
    }
    FPagina.MostrarAvisoFlutuante(aviso, erroAviso);
    // The label count changes when a price changes, so it is refreshed.
    FPagina.AtualizarContagemEtiquetas();
}

void TEdicaoLista::SalvarEstoque(int linha, const QString& texto) {
    const TProd antes = FBusca.ResultadosBusca[static_cast<size_t>(linha)];
    const QString nome = uedicaolista::Aspas(antes.nome);
    TListItem* item =
        linha < FBusca.ListaProdutos->Items.Count() ? FBusca.ListaProdutos->Items[linha] : nullptr;
    // Stock: what arrived is added on the backend.
    QString digitado = texto.trimmed();
    if (digitado.isEmpty()) {
        FPagina.MostrarAvisoFlutuante(QString(), false);
        return;
    }
    // Dots are dropped as thousands separators, so "1.000" reads as 1000.
    digitado.remove(u'.');
    double q = 0;
    // !(q > 0) also rejects a value that is not a number.
    if (!uestoquepainel::LerQuantidadeEstoque(digitado, q) || !(q > 0)) {
        FPagina.MostrarAvisoFlutuante(QStringLiteral("Digite quanto chegou."), true);
        return;
    }
    // Products sold by unit take whole numbers only, so "2,5" is refused.
    if (!antes.vendido_por_peso && q != std::floor(q)) {
        FPagina.MostrarAvisoFlutuante(nome + QStringLiteral(" é por unidade: use número inteiro."),
                                      true);
        return;
    }
    double novo = 0;
    if (EstoqueSoNaTela()) {
        // In screen-only mode the new total is computed here; otherwise the backend returns it in
        // novo.
        novo = antes.estoque + q;
    } else {
        std::string erro;
        bool ok = false;
        {
            TCursorEspera ampulheta;
            ok = DarEntradaEstoque(antes.id, q, novo, erro);
        }
        if (!ok) {
            FPagina.MostrarAvisoFlutuante(ParaQString(erro), true);
            return;
        }
    }
    FBusca.ResultadosBusca[static_cast<size_t>(linha)].estoque = novo;
    if (item && item->SubItems.size() > 2) {
        item->SubItems[2] = uedicaolista::Quantidade(novo);
        // The stock cell is recoloured for the new total.
        FBusca.ColorirEstoqueLinha(item, novo);
    }
    FBusca.ListaProdutos->update();
    FPagina.MostrarAvisoFlutuante(nome + QStringLiteral(": +") + uedicaolista::Quantidade(q) +
                                      QStringLiteral(". Estoque agora: ") +
                                      uedicaolista::Quantidade(novo) + QStringLiteral("."),
                                  false);
}

bool TEdicaoLista::FiltrarEdicaoLista(QEvent* evento) {
    if (evento->type() == QEvent::FocusOut) {
        // Focus-out saves only with the editor shown, a row open and SegurarNaCena unset, and
        // returns false so focus still moves.
        if (EditorLista->isVisibleTo(FBusca.ListaProdutos) && FLinhaEditada >= 0 && !SegurarNaCena)
            SalvarEdicaoNaLista();
        return false;
    }
    if (evento->type() != QEvent::KeyPress) return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
        SalvarEdicaoNaLista();
        return true;
    }
    if (tecla->key() == Qt::Key_Escape) {
        CancelarEdicaoNaLista();
        FPagina.MostrarAvisoFlutuante(QString(), false);
        return true;
    }
    // Control shortcuts such as copy and paste reach the editor unfiltered.
    if (tecla->modifiers() & Qt::ControlModifier) return false;
    const QString texto = tecla->text();
    // Keys that produce no text, such as arrows or Backspace, pass through.
    if (texto.isEmpty()) return false;
    // A key whose first character TeclaNumeroAceita refuses is swallowed.
    return !TeclaNumeroAceita(texto.at(0).unicode());
}

}  // namespace ov
