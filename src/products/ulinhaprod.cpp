/*
 * Loads a product's stock movements from the site API one page at a time, or from demo data when
 * LinhaProdutoDemo answers for it, and turns each event into a row's caption, dated detail, signed
 * quantity and colour. TPainelLinhaProd is the drawer that shows them under the product's name,
 * code and current stock. Abrir records the product id and loads the first page. Scrolling near
 * the end loads the next page while the server's cursor is non-empty. FOcupado keeps loads from
 * overlapping, and FCursor carries the paging position between calls.
 */
#include "products/ulinhaprod.h"

#include "core/uacaosite.h"
#include "core/uapi.h"
#include "core/unumeros.h"
#include "core/uprod.h"
#include "products/ulinhaprod_demo.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace ov {

namespace ulinhaprod {

// Within this many rows of the list's end, a scroll asks for the next page.
constexpr int kLinhasPertoDoFim = 6;

QString Q(const std::string& texto) {
    return QString::fromStdString(texto);
}

QLabel* CriarTexto(QWidget* pai, const QRect& r, const QFont& fonte, const QColor& cor) {
    QLabel* rotulo = CriarTextoLivre(pai, r, 0, false, cor, false);
    rotulo->setFont(fonte);
    return rotulo;
}

}  // namespace ulinhaprod

// --- data --------------------------------------------------------------------------------------

bool ChamarAcaoLinhaProduto(const std::string& corpo, TDocumentoJson& resposta, std::string& erro) {
    // Every history request is a POST to this endpoint with a 60000 timeout; failures come back in
    // erro.
    return ChamarAcaoSite("POST", "/api/pdv/produto-linha", corpo, 60000, kSemInternetLinhaProd,
                          resposta, erro);
}

// The "antes" key is sent only with a cursor, so the first page's body carries the product id
// alone.
std::string CorpoLinhaProduto(const std::string& id, const std::string& cursor) {
    std::string corpo = "{\"produtoId\":" + FormatarTextoJson(id);
    if (!cursor.empty()) corpo += ",\"antes\":" + FormatarTextoJson(cursor);
    corpo += '}';
    return corpo;
}

bool CarregarLinhaProduto(const std::string& id, const std::string& cursor, TEventosProd& eventos,
                          std::string& erro, std::string& proximo) {
    // Outputs are cleared first, so a failed call leaves no stale events or cursor behind.
    eventos.clear();
    erro.clear();
    proximo.clear();
    // Demo data takes precedence and never reaches the network.
    if (LinhaProdutoDemo(id, cursor, eventos, proximo)) return true;
    TDocumentoJson resposta;
    if (!ChamarAcaoLinhaProduto(CorpoLinhaProduto(id, cursor), resposta, erro)) return false;
    const TElementoJson raiz = resposta.Raiz();
    TListaElementosJson lista;
    // A response without an "eventos" list still succeeds, with zero events. An empty "proximo"
    // means there is no further page.
    if (LerListaJson(raiz, "eventos", lista)) {
        for (TElementoJson el : lista) {
            TEventoProd e;
            e.chave = LerTextoJson(el, "chave");
            e.tipo = LerTextoJson(el, "tipo");
            e.titulo = LerTextoJson(el, "titulo");
            e.detalhe = LerTextoJson(el, "detalhe");
            e.quando = LerDataHoraIso(LerTextoJson(el, "quando"));
            e.quantidade = LerNumeroJson(el, "quantidade");
            // A number the rest of the program cannot hold is no quantity.
            if (!ValorNoLimite(e.quantidade)) e.quantidade = 0;
            eventos.push_back(std::move(e));
        }
    }
    proximo = LerTextoJson(raiz, "proximo");
    return true;
}

TDateTime LerDataHoraIso(std::string_view texto) {
    return LerDataHoraUtc(texto);
}

std::string ulinhaprod::FormatarQuantidade(double valor) {
    return FormatarNumero(valor, "#,##0.###", FormatoVirgula);
}

QString DetalheEventoProd(const TEventoProd& evento, TDateTime hoje) {
    const QString detalhe = ulinhaprod::Q(evento.detalhe);
    // Events without a valid date, or with a zero one, show only their detail text.
    if (!DataHoraValida(evento.quando) || evento.quando == 0) return detalhe;
    // Days are compared by the whole part of the date value. For example, quando 45000.75 with
    // hoje 45001.2 gives day 45000, one before today's 45001, so the text becomes "Ontem · "
    // followed by the time and any detail.
    const double dia = std::floor(evento.quando);
    QString texto;
    if (dia == std::floor(hoje))
        texto = QStringLiteral("Hoje");
    else if (dia == std::floor(hoje) - 1)
        texto = QStringLiteral("Ontem");
    else
        texto = ulinhaprod::Q(FormatarDataHora(evento.quando, "dd/mm/yyyy"));
    texto += QStringLiteral(" · ") + ulinhaprod::Q(FormatarDataHora(evento.quando, "hh:nn"));
    if (!detalhe.isEmpty()) texto += QStringLiteral(" · ") + detalhe;
    return texto;
}

QString QuantidadeEventoProd(const TEventoProd& evento) {
    // Registration events show no quantity. Types outside the listed ones show the number with no
    // sign.
    if (evento.tipo == "cadastro") return {};
    QString sinal;
    // Sales and manual exits use the Unicode minus sign rather than a hyphen.
    if (evento.tipo == "venda" || evento.tipo == "saida_manual")
        sinal = QStringLiteral("\u2212");
    else if (evento.tipo == "entrada_nota" || evento.tipo == "entrada_manual")
        sinal = QStringLiteral("+");
    return sinal + ulinhaprod::Q(ulinhaprod::FormatarQuantidade(evento.quantidade));
}

QColor CorEventoProd(const std::string& tipo) {
    if (tipo == "venda" || tipo == "saida_manual") return CorRGB(paleta::Vermelho);
    if (tipo == "entrada_nota" || tipo == "entrada_manual") return CorRGB(paleta::Verde);
    if (tipo == "devolucao") return QColor(183, 121, 31);
    if (tipo == "cadastro") return QColor(3, 105, 161);
    return CorRGB(paleta::TextoInativo);
}

// --- the panel ---------------------------------------------------------------------------------

TPainelLinhaProd::TPainelLinhaProd(QWidget* pai) : TPainel(pai) {
    DefinirCor(CorRGB(paleta::FundoAzul));
    hide();
    // The default loader; CarregarPagina calls through this member, so it can be replaced, and an
    // empty one counts as a failed load.
    LerPagina = [](const std::string& id, const std::string& cursor, TEventosProd& eventos,
                   std::string& erro, std::string& proximo) {
        return CarregarLinhaProduto(id, cursor, eventos, erro, proximo);
    };

    BotaoVoltar = CriarBotao(this, 24, 14, 110, 34, QStringLiteral("‹  Voltar"),
                             CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { Fechar(); });
    BotaoVoltar->setFont(FonteKit(14));

    const QColor cinza = CorRGB(paleta::TextoLegenda);
    RotuloTitulo = ulinhaprod::CriarTexto(this, {24, 60, 392, 24}, FonteKit(17, 2), Qt::black);
    RotuloCodigo = ulinhaprod::CriarTexto(this, {24, 86, 392, 18}, FonteKit(13), cinza);

    CartaoEstoque = new TPainel(this);
    CartaoEstoque->DefinirCor(CorRGB(paleta::AzulPalido));
    CartaoEstoque->setGeometry(24, 116, 392, 66);
    DefinirRaio(CartaoEstoque, 14);
    RotuloEstoque =
        ulinhaprod::CriarTexto(CartaoEstoque, {16, 10, 200, 18}, FonteKit(13, 2), cinza);
    RotuloEstoque->setText(QStringLiteral("ESTOQUE ATUAL"));
    ValorEstoque =
        ulinhaprod::CriarTexto(CartaoEstoque, {16, 28, 360, 32}, FonteKit(26, 2), Qt::black);

    Lista = new TListView(this);
    Lista->setGeometry(24, 192, 392, 300);
    Lista->setFont(FonteKit(14));
    Lista->AlturaCabecalho = 0;
    Lista->AlturaLinha = 56;
    Lista->PermiteMarcar = false;
    // The movement is free text (a sale's number and customer, a supplier's note): it takes
    // what the quantity leaves, also the room the quantity has over its figures, and is
    // shortened only then.
    Lista->Columns.Adicionar({{"Movimento", 290, TAlinhamento::Esquerda, 1, 0, 200},
                              {"Qtd", 102, TAlinhamento::Direita}});
    Lista->ColunaPrincipal = 0;
    // Each scroll of the list may trigger loading the next page.
    Lista->AoRolar = [this](TCustomListView*) { AoRolarLista(); };

    // The status label sits over the list and shows only while it has text.
    RotuloStatus = ulinhaprod::CriarTexto(this, {24, 300, 392, 40}, FonteKit(13, 2), cinza);
    RotuloStatus->setAlignment(Qt::AlignCenter);
    RotuloStatus->setWordWrap(true);
    RotuloStatus->hide();

    RotuloRodape =
        ulinhaprod::CriarTexto(this, {24, 540, 392, 36}, FonteKit(12), QColor(119, 119, 119));
    RotuloRodape->setAlignment(Qt::AlignCenter);
    RotuloRodape->setWordWrap(true);
    RotuloRodape->setText(
        QStringLiteral("Mostra vendas, cancelamentos, devoluções e entradas. "
                       "Estoque diminuído na mão não aparece aqui."));
}

void TPainelLinhaProd::resizeEvent(QResizeEvent* evento) {
    TPainel::resizeEvent(evento);
    Reajustar();
}

void TPainelLinhaProd::Reajustar() {
    // Below 300 pixels of height nothing is rearranged. Otherwise the width is the panel's minus
    // 48, never under 392; a 600-pixel panel gives 552.
    if (height() < 300) return;
    // The drawer grows on a wide window: the texts take its width.
    const int largura = std::max(392, width() - 48);
    for (QWidget* w : {RotuloTitulo, RotuloCodigo, RotuloStatus})
        w->resize(largura, w->height());
    RotuloRodape->setGeometry(24, height() - 48, largura, 36);
    // The list stops 246 pixels above the bottom, so the footer at height minus 48 stays clear.
    Lista->setGeometry(24, 192, largura, height() - 246);
    // The quantity gives the movement what it has over its figures (AjustarColunas).
    Lista->AjustarColunas(Lista->width());
    RotuloStatus->move(24, 232);
    DefinirRaio(BotaoVoltar, BotaoVoltar->height() / 2);
}

void TPainelLinhaProd::Abrir(const TProd& produto) {
    FProdutoId = produto.id;
    RotuloTitulo->setText(ulinhaprod::Q(produto.nome));
    RotuloCodigo->setText(produto.codigo.empty()
                              ? QStringLiteral("Sem código cadastrado")
                              : QStringLiteral("Código ") + ulinhaprod::Q(produto.codigo));
    QString estoque;
    // Stock of 9000 or more shows "sem controle"; other values show with their unit, in red when
    // zero or below.
    if (produto.estoque >= 9000) {
        estoque = QStringLiteral("sem controle");
    } else {
        estoque = ulinhaprod::Q(ulinhaprod::FormatarQuantidade(produto.estoque));
        if (!produto.unidade_comercial.empty())
            estoque += QStringLiteral(" ") + ulinhaprod::Q(produto.unidade_comercial);
    }
    ValorEstoque->setText(estoque);
    DefinirCorTexto(ValorEstoque,
                    produto.estoque <= 0 ? CorRGB(paleta::Vermelho) : QColor(Qt::black));

    // The drawer covers its whole parent before it is shown.
    if (QWidget* pai = parentWidget()) setGeometry(0, 0, pai->width(), pai->height());
    show();
    raise();
    Reajustar();
    DefinirRaio(BotaoVoltar, BotaoVoltar->height() / 2);
    AplicarRaioTopo(Lista, 14);
    // A fresh load resets the list and cursor, so nothing from a product opened earlier remains.
    CarregarPagina(false);
}

void TPainelLinhaProd::MostrarStatus(const QString& texto, bool erro) {
    RotuloStatus->setText(texto);
    DefinirCorTexto(RotuloStatus, erro ? CorRGB(paleta::Vermelho) : CorRGB(paleta::TextoLegenda));
    RotuloStatus->setVisible(!texto.isEmpty());
    if (!texto.isEmpty()) RotuloStatus->raise();
    // Painting immediately lets the status appear before the synchronous load that follows blocks
    // the event loop.
    repaint();
}

void TPainelLinhaProd::CarregarPagina(bool mais) {
    // Blocks a second load, for example from a scroll event delivered while one is running.
    if (FOcupado) return;
    FOcupado = true;
    TCursorEspera ampulheta;
    // Only a first page clears rows, events and cursor; a further page appends.
    if (!mais) {
        Lista->Items.Clear();
        FEventos.clear();
        FCursor.clear();
        MostrarStatus(QStringLiteral("Carregando o histórico…"), false);
    }
    TEventosProd novos;
    std::string erro, proximo;
    const bool ok =
        LerPagina && LerPagina(FProdutoId, mais ? FCursor : std::string(), novos, erro, proximo);
    if (ok) {
        const TDateTime hoje = ObterHojeServidor();
        // The server's next cursor replaces the old one; an empty value stops AoRolarLista from
        // asking again.
        FCursor = proximo;
        Lista->Items.BeginUpdate();
        for (TEventoProd& e : novos) {
            TListItem* item = Lista->Items.Add();
            item->Caption = ulinhaprod::Q(e.titulo);
            item->Subtitulo = DetalheEventoProd(e, hoje);
            item->SubItems << QuantidadeEventoProd(e);
            item->ColunaCor = 1;
            item->CorTexto = CorEventoProd(e.tipo);
            FEventos.push_back(std::move(e));
        }
        Lista->Items.EndUpdate();
        Lista->update();
        // The empty message depends on all events loaded so far, so an empty later page simply
        // clears the status.
        if (FEventos.empty())
            MostrarStatus(
                QStringLiteral("Este produto ainda não tem venda nem entrada registrada."), false);
        else
            MostrarStatus(QString(), false);
    } else {
        // On failure the loaded rows and the cursor stay as they were, so a later scroll retries
        // the same page.
        MostrarStatus(ulinhaprod::Q(erro), true);
    }
    FOcupado = false;
}

void TPainelLinhaProd::AoRolarLista() {
    // Nothing more to fetch, or a load already running, ends the check.
    if (FCursor.empty() || FOcupado) return;
    if (!Lista->EstaPertoDoFim(ulinhaprod::kLinhasPertoDoFim)) return;
    CarregarPagina(true);
}

void TPainelLinhaProd::Fechar() {
    // Hides before notifying, so AoFechar already sees the drawer closed.
    hide();
    if (AoFechar) AoFechar();
}

}  // namespace ov
