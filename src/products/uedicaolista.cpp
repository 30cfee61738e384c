// The product list's in-place editor: a click on a row's price or stock cell puts a small
// rounded field over it; Enter (or leaving the field) saves the new price like any product
// change, or records the typed quantity as a stock entry on the backend; Esc gives up. Also
// the product page's demo scenes of the editor and of the categories drawer.

#include "core/uapi.h"
#include "core/unumeros.h"
#include "core/uprod.h"
#include "core/utexto.h"
#include "food/utabelafood.h"
#include "products/ubalancaenv.h"
#include "products/ucategorias.h"
#include "products/uestoquepainel.h"
#include "products/upaginaprodutos.h"
#include "products/urotinasficha.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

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

constexpr int kColunaEstoque = 3;
constexpr int kColunaPreco = 4;

}  // namespace uedicaolista

void TPaginaProdutos::LigarEdicaoNaLista() {
    ListaProdutos->AoClicarLink = [this](TCustomListView*, int linha, int coluna) {
        IniciarEdicaoNaLista(linha, coluna);
    };
    EditorLista->installEventFilter(this);
    connect(EditorLista, &QLineEdit::textChanged, this, [this] {
        if (FColunaEditada == uedicaolista::kColunaPreco && !AjustandoTexto && FLinhaEditada >= 0)
            AjustarCampoDinheiro(EditorLista);
    });
    TimerDemoProdutos = new QTimer(this);
    TimerDemoProdutos->setSingleShot(true);
    TimerDemoProdutos->setInterval(2500);
    connect(TimerDemoProdutos, &QTimer::timeout, this, [this] { DemoEdicaoLista(); });
}

void TPaginaProdutos::IniciarEdicaoNaLista(int linha, int coluna) {
    using namespace uedicaolista;
    if (Preenchendo || linha < 0 || linha >= static_cast<int>(ResultadosBusca.size())) return;
    if (coluna != kColunaPreco && coluna != kColunaEstoque) return;
    if (FLinhaEditada >= 0) SalvarEdicaoNaLista();
    if (linha >= static_cast<int>(ResultadosBusca.size())) return;
    if (GavetaFicha->EstaAberto()) {
        FecharFolha(fpFicha);
        if (GavetaFicha->EstaAberto()) return;
    }
    const TProd produto = ResultadosBusca[static_cast<size_t>(linha)];
    if (!PodeMexerNoCadastro() || produto.aguardando_aprovacao ||
        (coluna == kColunaPreco && produto.preco_original > 0)) {
        AbrirLinhaNaFicha(linha);
        return;
    }
    if (coluna == kColunaEstoque && !EmModoDemo()) {
        bool tem = false;
        std::string erro;
        bool respondeu = false;
        {
            TCursorEspera ampulheta;
            respondeu = TemVariacoes(produto.id, tem, erro);
        }
        if (respondeu && tem) {
            MostrarAvisoFlutuante(
                Aspas(produto.nome) +
                    QStringLiteral(" tem variações: o estoque dele é por variação."),
                true);
            AbrirLinhaNaFicha(linha);
            return;
        }
    }

    FLinhaEditada = linha;
    FColunaEditada = coluna;
    const TRetangulo r = ListaProdutos->CalcularRetanguloCelula(linha, coluna);
    int largura = 0, esquerda = 0;
    if (coluna == kColunaPreco) {
        largura = std::min(r.Largura() - 16, 120);
        esquerda = r.Esquerda + (r.Largura() - largura) / 2;
    } else {
        largura = std::min(r.Largura() - 12, 104);
        esquerda = r.Direita - 4 - largura;
    }
    largura = std::max(largura, 40);
    QWidget* anel = EditorLista->parentWidget();
    anel->setGeometry(esquerda, r.Topo + (r.Altura() - 38) / 2, largura, 38);
    EditorLista->setGeometry(12, EditorLista->y(), largura - 24, EditorLista->height());
    EditorLista->setAlignment(coluna == kColunaPreco ? Qt::AlignCenter
                                                     : (Qt::AlignRight | Qt::AlignVCenter));
    {
        const bool antes = AjustandoTexto;
        AjustandoTexto = true;
        if (coluna == kColunaPreco) {
            EditorLista->setText(Moeda(produto.preco));
            EditorLista->setPlaceholderText(QStringLiteral("0,00"));
            ListaProdutos->TextoAviso = QStringLiteral("Novo preço (agora ") +
                                        Moeda(produto.preco) +
                                        QStringLiteral(")  ·  Enter salva  ·  Esc desiste");
        } else {
            EditorLista->clear();
            EditorLista->setPlaceholderText(QStringLiteral("+ chegou"));
            ListaProdutos->TextoAviso =
                QStringLiteral("Quanto chegou (soma no estoque)  ·  Enter lança  ·  Esc desiste");
        }
        AjustandoTexto = antes;
    }
    MostrarAvisoFlutuante(QString(), false);
    ListaProdutos->LinhaAviso = linha;
    DefinirRaio(anel, 19);
    anel->show();
    anel->raise();
    EditorLista->show();
    EditorLista->setFocus();
    EditorLista->selectAll();
    ListaProdutos->update();
}

void TPaginaProdutos::AbrirLinhaNaFicha(int linha) {
    if (linha < 0 || linha >= static_cast<int>(ResultadosBusca.size())) return;
    const TProd copia = ResultadosBusca[static_cast<size_t>(linha)];
    {
        // Selecting the row opens nothing by itself here: the form opens once, below.
        const bool antes = Preenchendo;
        Preenchendo = true;
        ListaProdutos->SetItemIndex(linha);
        Preenchendo = antes;
    }
    AbrirFichaProduto(copia, false);
    MostrarFichaProduto();
}

void TPaginaProdutos::SalvarEdicaoNaLista() {
    using namespace uedicaolista;
    const int linha = FLinhaEditada;
    const int coluna = FColunaEditada;
    if (linha < 0 || linha >= static_cast<int>(ResultadosBusca.size())) {
        CancelarEdicaoNaLista();
        return;
    }
    const QString texto = EditorLista->text();
    // Closed before anything is saved: the focus-out that follows saves nothing.
    CancelarEdicaoNaLista();
    const TProd antes = ResultadosBusca[static_cast<size_t>(linha)];
    const QString nome = Aspas(antes.nome);
    TListItem* item = linha < ListaProdutos->Items.Count() ? ListaProdutos->Items[linha] : nullptr;

    if (coluna == kColunaPreco) {
        double novo = 0;
        if (!LerNumero(texto.toStdString(), novo)) {
            MostrarAvisoFlutuante(
                QStringLiteral("O preço está em formato inválido. Use números, por exemplo 12,50."),
                true);
            return;
        }
        if (std::fabs(novo - antes.preco) < 0.005) {
            MostrarAvisoFlutuante(QString(), false);
            return;
        }
        if (novo <= 0 && antes.preco_no_caixa != 1) {
            MostrarAvisoFlutuante(
                QStringLiteral("Produto com preço zero não pode ser salvo. Coloque o preço."),
                true);
            return;
        }
        TProd salvo = antes;
        salvo.preco = novo;
        std::string erro;
        {
            TCursorEspera ampulheta;
            UltimoSalvamentoLista = SalvarProduto(salvo, false, antes, erro);
        }
        if (!UltimoSalvamentoLista) {
            MostrarAvisoFlutuante(QStringLiteral("Não salvou: ") + ParaQString(erro), true);
            return;
        }
        const bool naFila = UltimoSalvamentoLista.NaFila;
        const std::string erroFila = UltimoSalvamentoLista.ErroFila;
        ResultadosBusca[static_cast<size_t>(linha)] = salvo;
        if (item && item->SubItems.size() > 3)
            item->SubItems[3] = QStringLiteral("R$ ") + Moeda(salvo.preco);
        ListaProdutos->update();

        const bool offline = SemConexao.load() || ModoSemInternet.load();
        QString aviso;
        bool erroAviso = false;
        if (salvo.enviar_balanca && naFila && (offline || BalancaAutomatica())) {
            int linhas = 0;
            std::vector<std::string> avisos;
            std::string caminho, erroBalanca;
            if (GravarBalancaDaListaLocal(linhas, avisos, caminho, erroBalanca)) {
                aviso = offline ? QStringLiteral("Sem internet: preço de ") + nome +
                                      QStringLiteral(" salvo NESTE computador")
                                : QStringLiteral("Preço de ") + nome + QStringLiteral(" salvo");
                aviso += QStringLiteral(" e o arquivo da balança foi atualizado (") +
                         ParaQString(ResumoBalancaLocal(linhas, avisos.size())) +
                         QStringLiteral(").");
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
                    Moeda(antes.preco) + QStringLiteral(" para ") + Moeda(salvo.preco) +
                    QStringLiteral(".");
        }
        // The change waits in memory only (the queue file refused it): not a plain success.
        if (naFila && !erroFila.empty()) {
            aviso += QStringLiteral(" ") + ParaQString(erroFila);
            erroAviso = true;
        }
        MostrarAvisoFlutuante(aviso, erroAviso);
        AtualizarContagemEtiquetas();
        return;
    }

    // Stock: what arrived is added on the backend.
    QString digitado = texto.trimmed();
    if (digitado.isEmpty()) {
        MostrarAvisoFlutuante(QString(), false);
        return;
    }
    digitado.remove(u'.');
    double q = 0;
    if (!uestoquepainel::LerQuantidadeEstoque(digitado, q) || !(q > 0)) {
        MostrarAvisoFlutuante(QStringLiteral("Digite quanto chegou."), true);
        return;
    }
    if (!antes.vendido_por_peso && q != std::floor(q)) {
        MostrarAvisoFlutuante(nome + QStringLiteral(" é por unidade: use número inteiro."), true);
        return;
    }
    double novo = 0;
    if (EmModoDemo()) {
        novo = antes.estoque + q;
    } else {
        std::string erro;
        bool ok = false;
        {
            TCursorEspera ampulheta;
            ok = DarEntradaEstoque(antes.id, q, novo, erro);
        }
        if (!ok) {
            MostrarAvisoFlutuante(ParaQString(erro), true);
            return;
        }
    }
    ResultadosBusca[static_cast<size_t>(linha)].estoque = novo;
    if (item && item->SubItems.size() > 2) {
        item->SubItems[2] = Quantidade(novo);
        ColorirEstoqueLinha(item, novo);
    }
    ListaProdutos->update();
    MostrarAvisoFlutuante(nome + QStringLiteral(": +") + Quantidade(q) +
                              QStringLiteral(". Estoque agora: ") + Quantidade(novo) +
                              QStringLiteral("."),
                          false);
}

bool TPaginaProdutos::FiltrarEdicaoLista(QEvent* evento) {
    if (evento->type() == QEvent::FocusOut) {
        if (EditorLista->isVisibleTo(ListaProdutos) && FLinhaEditada >= 0 &&
            !(EmModoDemo() && CenaDemoProdutos != 0))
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
        MostrarAvisoFlutuante(QString(), false);
        return true;
    }
    if (tecla->modifiers() & Qt::ControlModifier) return false;
    const QString texto = tecla->text();
    if (texto.isEmpty()) return false;
    return !TeclaNumeroAceita(texto.at(0).unicode());
}

void TPaginaProdutos::MostrarCenaDemo(int cena) {
    if (cena == 114) {
        if (FTabelaFood->EstaAberto()) FTabelaFood->MostrarEdicaoDemo();
        return;
    }
    // The form scenes: the 4th product (79) or the 5th (117 to 119) in the form; 118 then
    // opens its add-on groups.
    if (cena == 79 || (cena >= 117 && cena <= 119)) {
        const int linha = cena == 79 ? 3 : 4;
        if (linha >= static_cast<int>(ResultadosBusca.size())) return;
        AbrirLinhaNaFicha(linha);
        if (cena == 118) AbrirComplementosProduto();
        return;
    }
    char letra = 0;
    if (cena == 115) letra = 's';
    if (cena == 116) letra = 't';
    if (cena == 170) letra = 'y';
    if (!letra) return;
    CenaDemoProdutos = letra;
    TimerDemoProdutos->start();
}

void TPaginaProdutos::DemoEdicaoLista() {
    TimerDemoProdutos->stop();
    if (ResultadosBusca.size() < 5) return;
    if (CenaDemoProdutos == 'y') {
        CarregarCategoriasFicha(std::string());
        if (!FolhaAberta(fpCategorias)) AlternarPainelCategorias();
        if (PainelCategorias) PainelCategorias->DemoRenomear();
        return;
    }
    if (CenaDemoProdutos != 's' && CenaDemoProdutos != 't') return;
    if (GavetaFicha->EstaAberto()) FecharFolha(fpFicha);
    IniciarEdicaoNaLista(
        2, CenaDemoProdutos == 's' ? uedicaolista::kColunaPreco : uedicaolista::kColunaEstoque);
    if (FLinhaEditada != 2) return;
    const bool antes = AjustandoTexto;
    AjustandoTexto = true;
    EditorLista->setText(CenaDemoProdutos == 's' ? QStringLiteral("7,49") : QStringLiteral("12"));
    AjustandoTexto = antes;
}

}  // namespace ov
