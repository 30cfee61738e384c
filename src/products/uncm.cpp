/*
 * Drives the "Sem NCM" drawer sheet. Carregar fills the list from the local products without a
 * valid NCM; Conferir asks how many the server can complete, either from an immediate answer or
 * through the FContagem worker; Completar starts the FTrabalho worker. Both workers report through
 * EntregarNaInterface to ConferirTrabalho, which hands a finished count to ConcluirContagem and a
 * finished completion to Concluir. FCompletaveis feeds the button's legend and the hint, and
 * FOcupado keeps a second completion from starting while one runs.
 */
#include "products/uncm.h"

#include "core/uacaosite.h"
#include "core/uapi.h"
#include "core/uentregatrabalho.h"
#include "products/upecasprodutos.h"
#include "products/uprodutos_demo.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QEvent>
#include <QLabel>

#include <algorithm>
#include <cctype>
#include <exception>

namespace ov {

namespace uncm {

constexpr int kTempoContarMs = 60000;
// Completing gets five times the count's timeout.
constexpr int kTempoCompletarMs = 300000;
constexpr int kAlturaLinhaNcm = 52;

const QColor kAmbarNcm = QColor(138, 90, 18);

QLabel* CriarRotuloNcm(QWidget* pai, int tamanho, bool negrito, const QColor& cor,
                       Qt::Alignment alinhamento) {
    QLabel* rotulo = CriarTextoLivre(pai, tamanho, negrito, cor);
    rotulo->setAlignment(alinhamento);
    return rotulo;
}

// A missing or non-integer field reads as 0.
int InteiroNcm(const TDocumentoJson& doc, std::string_view nome) {
    return static_cast<int>(LerInteiroJson(doc.Raiz(), nome, 0));
}

// Singular only for exactly 1; 0 gives "0 produtos".
QString Produtos(int n) {
    return QString::number(n) + (n == 1 ? QStringLiteral(" produto") : QStringLiteral(" produtos"));
}

// Run on a worker: the site call only (no widget, no local store).
TContagemNcm ContarNoServidor() {
    TContagemNcm r;
    TDocumentoJson resposta;
    r.Ok = ChamarAcaoNcm("contar", kTempoContarMs, resposta, r.Erro);
    if (r.Ok) r.Completaveis = InteiroNcm(resposta, "completaveis");
    return r;
}

TResultadoNcm CompletarNoServidor() {
    TResultadoNcm r;
    TDocumentoJson resposta;
    r.Ok = ChamarAcaoNcm("completar", kTempoCompletarMs, resposta, r.Erro);
    if (r.Ok) {
        r.ComEan = InteiroNcm(resposta, "comEan");
        r.Atualizados = InteiroNcm(resposta, "atualizados");
        r.NaoEncontrados = InteiroNcm(resposta, "naoEncontrados");
    }
    return r;
}

}  // namespace uncm

bool ChamarAcaoNcm(const std::string& acao, int tempoMs, TDocumentoJson& resposta,
                   std::string& erro) {
    return ChamarAcaoSite("POST", "/api/pdv/ncm", TObjetoJson().Texto("acao", acao).Json(), tempoMs,
                          "Sem internet. Completar o NCM só funciona com internet.", resposta,
                          erro);
}

// Only digits count: "7891234567890" has 13 and passes, and "12-34-5678" has 8 and passes too.
bool TemCodigoDeBarras(const std::string& codigo) {
    int digitos = 0;
    for (unsigned char c : codigo)
        if (std::isdigit(c)) ++digitos;
    return digitos == 8 || digitos == 12 || digitos == 13 || digitos == 14;
}

// (1, 1, 0) gives "1 NCM completado de 1 verificados."
QString TextoResultadoNcm(int atualizados, int comEan, int naoEncontrados) {
    QString texto = QString::number(atualizados) +
                    (atualizados == 1 ? QStringLiteral(" NCM completado")
                                      : QStringLiteral(" NCM completados")) +
                    QStringLiteral(" de ") + QString::number(comEan) +
                    QStringLiteral(" verificados");
    if (naoEncontrados >= 1)
        texto += QStringLiteral("; ") + QString::number(naoEncontrados) +
                 QStringLiteral(" a base ainda não conhece (preencha na ficha).");
    else
        texto += QStringLiteral(".");
    return texto;
}

TPainelNcm::TPainelNcm(QWidget* dono) : TFolhaGaveta(dono, 440, QStringLiteral("Sem NCM")) {
    using namespace uncm;
    TPainel* corpo = Gaveta()->Corpo;
    // Watching the body's resizes lets eventFilter lay the sheet out again.
    corpo->installEventFilter(this);

    Resumo = CriarRotuloNcm(corpo, 15, true, kAmbarNcm, Qt::AlignLeft | Qt::AlignTop);
    Resumo->setGeometry(16, 14, 408, 22);
    Dica =
        CriarRotuloNcm(corpo, 13, false, CorRGB(paleta::TextoSuave), Qt::AlignLeft | Qt::AlignTop);
    Dica->setGeometry(16, 40, 408, 56);

    Lista = CriarListaEmCaixa(corpo, CaixaLista);
    Lista->AlturaLinha = kAlturaLinhaNcm;
    Lista->Columns.Adicionar({{"Produto", 300}, {"NCM", 108, TAlinhamento::Direita}});
    Lista->OnClick = [this](TCustomListView*) {
        const int linha = Lista->ItemIndex();
        // Rows match FProdutos one to one, because Carregar adds one item per product in the same
        // order.
        if (linha < 0 || linha >= static_cast<int>(FProdutos.size())) return;
        if (AoAbrirProduto) AoAbrirProduto(FProdutos[static_cast<size_t>(linha)].id);
    };

    Status = CriarRotuloNcm(corpo, 13, true, CorRGB(paleta::Verde), Qt::AlignCenter);
    Status->setGeometry(16, 510, 408, 40);
    BotaoCompletar =
        CriarBotao(corpo, 16, 556, 408, 42, QStringLiteral("Completar NCM pelo código de barras"),
                   CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { Completar(); });
    BotaoCompletar->setFont(FonteKit(15, 2));
    // Stays hidden until a count says how many can be completed.
    BotaoCompletar->hide();

    // Both workers call the same handler, which checks each of them.
    EntregarNaInterface(FContagem, this, [this] { ConferirTrabalho(); });
    EntregarNaInterface(FTrabalho, this, [this] { ConferirTrabalho(); });
}

TPainelNcm::~TPainelNcm() {
    // The drawer belongs to its window and may outlive the sheet: it stops calling us.
    if (TPainelLateral* gaveta = Gaveta()) {
        gaveta->Corpo->removeEventFilter(this);
        Lista->OnClick = nullptr;
        BotaoCompletar->AoClicar = nullptr;
    }
    FTrabalho.Descartar();
    FContagem.Descartar();
}

void TPainelNcm::Abrir() {
    TFolhaGaveta::Abrir();
    Arrumar();
    // A completion still running keeps its status line.
    if (!FOcupado) MostrarStatus(QString(), false);
    Carregar();
    // Repaints so the opened sheet is drawn before the count is asked for.
    if (QWidget* janela = Gaveta()->window()) janela->repaint();
    // While a completion runs no count starts here; Concluir asks for one itself when the
    // completion ends.
    if (!FOcupado) Conferir();
}

void TPainelNcm::Arrumar() {
    using namespace uncm;
    const int h = Gaveta()->Corpo->height();
    // Below 320 px the previous geometry is kept.
    if (h < 320) return;
    // The box ends under its last row, up to the room above the status line.
    Lista->Columns[0]->SetWidth(408 - 2 * kMargemCaixaLista - Lista->Columns[1]->Width());
    // The box starts at y 100 and is h - 208 tall, leaving room for the status line at h - 104 and
    // the button at h - 54.
    DisporListaEmCaixa(CaixaLista, Lista, 16, 100, 408, h - 208);
    CaixaLista->setVisible(Lista->Items.Count() > 0);
    Status->setGeometry(16, h - 104, 408, 44);
    BotaoCompletar->setGeometry(16, h - 54, 408, 42);
}

void TPainelNcm::Carregar() {
    using namespace uncm;
    // ListarProdutosSemNcm fills FProdutos from the local list.
    ListarProdutosSemNcm(FProdutos);
    int comCodigo = 0;
    Lista->Items.BeginUpdate();
    Lista->Items.Clear();
    for (const TProd& p : FProdutos) {
        TListItem* item = Lista->Items.Add();
        item->Caption = ParaQString(p.nome);
        QString detalhe = p.codigo.empty() ? QStringLiteral("Sem código")
                                           : QStringLiteral("Código ") + ParaQString(p.codigo);
        if (TemCodigoDeBarras(p.codigo))
            ++comCodigo;
        else
            detalhe += QStringLiteral(" · sem código de barras: preencher na mão");
        item->Subtitulo = detalhe;
        const QString ncm = ParaQString(p.ncm).trimmed();
        // A blank NCM shows "vazio"; an invalid one is shown with a cross, drawn in red in the NCM
        // column.
        item->SubItems << (ncm.isEmpty() ? QStringLiteral("vazio") : ncm + QStringLiteral(" ✕"));
        item->ColunaCor = 1;
        item->CorTexto = CorRGB(paleta::Vermelho);
    }
    Lista->Items.EndUpdate();
    Arrumar();
    const int n = static_cast<int>(FProdutos.size());
    if (n > 0) {
        Resumo->setText(QString::number(n) + (n == 1 ? QStringLiteral(" produto sem NCM válido")
                                                     : QStringLiteral(" produtos sem NCM válido")));
        DefinirCorTexto(Resumo, kAmbarNcm);
    } else {
        Resumo->setText(QStringLiteral("Todos os produtos estão com NCM."));
        DefinirCorTexto(Resumo, CorRGB(paleta::Verde));
    }
    FComCodigo = comCodigo;
    // The list was rebuilt, so the last count no longer applies and the hint goes back to its
    // general text.
    FCompletaveisSabidos = false;
    MostrarDica();
}

void TPainelNcm::MostrarDica() {
    if (FProdutos.empty()) {
        Dica->clear();
        return;
    }
    const QString comCodigo = QString::number(FComCodigo) + QStringLiteral(" com código de barras");
    // Not every barcode is in the lookup base (nor is a hand-typed NCM replaced): once the
    // count is in, the figure said to come from the barcode is the one the button completes.
    if (FCompletaveisSabidos && FCompletaveis == 0 && FComCodigo > 0) {
        Dica->setText(comCodigo + QStringLiteral(", mas nenhum NCM vem dele agora: clique no "
                                                 "produto e preencha na ficha."));
        return;
    }
    // Only some can: with 5 barcodes and 3 completable the hint says "o NCM de 3 pode vir do
    // código de barras".
    if (FCompletaveisSabidos && FCompletaveis > 0 && FCompletaveis < FComCodigo) {
        Dica->setText(comCodigo + QStringLiteral("; o NCM de ") + QString::number(FCompletaveis) +
                      QStringLiteral(" pode vir do código de barras. Os outros: clique no "
                                     "produto e preencha na ficha."));
        return;
    }
    Dica->setText(comCodigo + QStringLiteral(": o NCM pode vir do código de barras. Sem código "
                                             "de barras: clique no produto e preencha na ficha."));
}

void TPainelNcm::Conferir(bool calado) {
    if (FContagem.EmAndamento()) {
        // A visible call made during a silent count turns that count visible, so its result is
        // shown.
        if (!calado && FContagemCalada) {
            FContagemCalada = false;
            MostrarStatus(QStringLiteral("Conferindo quantos dá pra completar…"), false);
        }
        return;
    }
    // The old figure is dropped and the button hidden until the new answer arrives.
    FCompletaveis = 0;
    BotaoCompletar->hide();
    if (int imediatos = 0; ContagemNcmImediata(imediatos)) {
        FCompletaveis = imediatos;
        FCompletaveisSabidos = true;
        MostrarDica();
        BotaoCompletar->DefinirLegenda(QStringLiteral("Completar NCM de ") +
                                       uncm::Produtos(FCompletaveis) +
                                       QStringLiteral(" pelo código de barras"));
        BotaoCompletar->show();
        return;
    }
    // With nothing listed there is nothing to count, and the button stays hidden.
    if (FProdutos.empty()) return;
    if (!FContagem.Iniciar([] { return uncm::ContarNoServidor(); })) return;
    FContagemCalada = calado;
    if (!calado) MostrarStatus(QStringLiteral("Conferindo quantos dá pra completar…"), false);
}

void TPainelNcm::ConcluirContagem(const TContagemNcm& r) {
    // A silent count leaves the status line alone, so the completion's result line stays.
    const bool calado = FContagemCalada;
    if (!r.Ok) {
        if (!calado) MostrarStatus(ParaQString(r.Erro), true);
        return;
    }
    // A negative reply counts as zero.
    FCompletaveis = std::max(0, r.Completaveis);
    FCompletaveisSabidos = true;
    MostrarDica();
    if (!calado) MostrarStatus(QString(), false);
    if (FCompletaveis < 1) {
        if (!calado)
            MostrarStatus(QStringLiteral("Nenhum dá pra completar pelo código de barras agora: "
                                         "preencha o NCM na ficha de cada produto."),
                          false);
        return;
    }
    BotaoCompletar->DefinirLegenda(QStringLiteral("Completar NCM de ") +
                                   uncm::Produtos(FCompletaveis) +
                                   QStringLiteral(" pelo código de barras"));
    BotaoCompletar->show();
}

void TPainelNcm::Completar() {
    if (FOcupado || FCompletaveis < 1) return;
    // An immediate conclusion shows its message and starts no worker.
    if (std::string aviso; ConclusaoNcmImediata(aviso)) {
        MostrarStatus(ParaQString(aviso), false);
        return;
    }
    if (!FTrabalho.Iniciar([] { return uncm::CompletarNoServidor(); })) return;
    // Busy only once the worker has really started.
    FOcupado = true;
    BotaoCompletar->setEnabled(false);
    MostrarStatus(QStringLiteral("Buscando o NCM de ") + uncm::Produtos(FCompletaveis) +
                      QStringLiteral("… (pode levar um minuto)"),
                  false);
}

void TPainelNcm::ConferirTrabalho() {
    // Each call checks both workers, since either one may be the one that finished.
    if (FContagem.Pronto()) {
        TContagemNcm r;
        try {
            r = FContagem.Pegar();
        } catch (const std::exception&) {
            r = TContagemNcm{};
            r.Erro = "Não foi possível conferir o NCM.";
        }
        ConcluirContagem(r);
    }
    if (FTrabalho.Pronto()) {
        TResultadoNcm r;
        try {
            r = FTrabalho.Pegar();
        } catch (const std::exception&) {
            r = TResultadoNcm{};
            r.Erro = "Não foi possível completar o NCM.";
        }
        Concluir(r);
    }
}

void TPainelNcm::Concluir(const TResultadoNcm& r) {
    if (r.Ok) {
        // The products are read again and AoAtualizarProdutos is called only when something was
        // written.
        if (r.Atualizados >= 1) {
            std::string erro;
            RecarregarProdutos(erro);
            if (AoAtualizarProdutos) AoAtualizarProdutos();
        }
        Carregar();
        // The result line stays; the count only brings the button back.
        Conferir(true);
        // Written after Carregar and Conferir(true) so this line is the one left; it is coloured
        // as an error when nothing was updated.
        MostrarStatus(TextoResultadoNcm(r.Atualizados, r.ComEan, r.NaoEncontrados),
                      r.Atualizados == 0);
    } else {
        MostrarStatus(ParaQString(r.Erro), true);
    }
    // Reached on success and on failure alike, so the button always comes back.
    BotaoCompletar->setEnabled(true);
    FOcupado = false;
}

void TPainelNcm::MostrarStatus(const QString& texto, bool erro) {
    FStatusErro = erro;
    Status->setText(texto);
    DefinirCorTexto(Status, erro ? CorRGB(paleta::Vermelho) : CorRGB(paleta::Verde));
    // Repaints at once rather than waiting for the next paint event.
    Status->repaint();
}

bool TPainelNcm::eventFilter(QObject* objeto, QEvent* evento) {
    if (TPainelLateral* gaveta = Gaveta();
        gaveta && objeto == gaveta->Corpo && evento->type() == QEvent::Resize)
        Arrumar();
    return QObject::eventFilter(objeto, evento);
}

}  // namespace ov
