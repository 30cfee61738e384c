// The Food page's menu editing: item and option switches, the in-place option price, the list's
// actions that open the item and category editors of the drawer, and the results of those
// actions.
#include "core/uapi.h"
#include "core/ubase64.h"
#include "core/ujson.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "food/ucontrolesfood.h"
#include "food/ufoodextra.h"
#include "food/uifoodpg.h"
#include "widgets/ubarrarolagem.h"
#include "widgets/ucombo.h"
#include "widgets/uconferelayout.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/uescedicao.h"
#include "widgets/uinterruptor.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/upintores.h"

#include <QBuffer>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace ov {

namespace uifoodpg_edicao {

// "0,00": the number as the shop types it.
QString TextoPrecoEdicao(double valor) {
    // Two decimals with a comma, so 12.9 shows as "12,90", the form the price field's error
    // message asks the shop to type.
    return ParaQString(FormatarNumero(valor, "0.00", FormatoVirgula));
}

// Enter saves, leaving the field saves while it is still shown (Esc: FEscPreco).
class TFiltroPrecoOpcao : public QObject {
public:
    // Parented to its owner so Qt frees it with that object; it keeps a reference to the page, and
    // MontarEditores passes the page as both.
    TFiltroPrecoOpcao(QObject* dono, TPaginaIfood& pagina) : QObject(dono), FPagina(pagina) {}

protected:
    // Enter or Return saves and is consumed, so the field never sees it. Focus-out saves only
    // while the field's parent frame is still visible. SalvarPrecoOpcao hides that frame first,
    // through CancelarPrecoOpcao, so the focus-out it causes does not save a second time.
    // Focus-out is passed on either way.
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                FPagina.SalvarPrecoOpcao();
                return true;
            }
        } else if (evento->type() == QEvent::FocusOut) {
            // Only EditorPreco gets this filter, so the object is always that field.
            QWidget* campo = static_cast<QWidget*>(objeto);
            if (campo->parentWidget() && campo->parentWidget()->isVisible())
                FPagina.SalvarPrecoOpcao();
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    TPaginaIfood& FPagina;
};

}  // namespace uifoodpg_edicao

using namespace uifoodpg_edicao;

// --- pure helpers
// ---------------------------------------------------------------------------------

bool PrepararFotoIfood(const QString& arquivo, QImage& imagem, std::string& dataUri,
                       std::string& erro, size_t limite) {
    // The same message covers a file that cannot be read and a JPEG that cannot be written.
    const std::string ilegivel = "Não consegui ler essa foto. Tente outra, em JPG ou PNG.";
    dataUri.clear();
    QImageReader leitor(arquivo);
    const QImage original = leitor.read();
    // dataUri was cleared above, so a failed read leaves it empty and leaves imagem untouched.
    if (original.isNull() || original.width() <= 0 || original.height() <= 0) {
        erro = ilegivel;
        return false;
    }
    // Shrinks so the longer side is at most 1200 px and never enlarges. A 2400x1800 photo gets 0.5
    // and becomes 1200x900; an 800x600 photo keeps 1.0.
    const double escala =
        std::min(1.0, 1200.0 / static_cast<double>(std::max(original.width(), original.height())));
    // Rounding and the minimum of 1 keep a very thin image drawable. For 5000x2 the scale is 0.24,
    // the height 0.48 rounds to 0, and it becomes 1.
    const int largura = std::max(1, static_cast<int>(std::lround(original.width() * escala)));
    const int altura = std::max(1, static_cast<int>(std::lround(original.height() * escala)));
    // RGB888 has no alpha. Filling it white before painting makes transparent parts of a PNG come
    // out white in the JPEG.
    QImage quadro(largura, altura, QImage::Format_RGB888);
    quadro.fill(Qt::white);
    {
        QPainter p(&quadro);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRect(0, 0, largura, altura), original);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter escritor(&buffer, "jpeg");
    escritor.setQuality(86);
    if (!escritor.write(quadro)) {
        erro = ilegivel;
        return false;
    }
    // The limit applies to the whole URI, prefix included, counted in bytes of the base64 text.
    std::string uri = "data:image/jpeg;base64,";
    uri += CodificarBase64(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    if (uri.size() > limite) {
        erro = "A foto ficou grande demais. Escolha uma menor.";
        return false;
    }
    // The outputs are written only on success.
    imagem = quadro;
    dataUri = std::move(uri);
    return true;
}

// Returns the indices of at most 8 products whose name or code search key contains the typed key,
// in the products' order. A key of one character or less after trimming returns nothing.
std::vector<int> BuscarProdutosIfood(const TProdutosIf& produtos, std::string_view texto) {
    std::vector<int> r;
    const std::string chave = MontarChaveBusca(Aparar(texto));
    if (chave.size() <= 1) return r;
    for (size_t i = 0; i < produtos.size() && r.size() < 8; ++i) {
        const TProdutoIf& p = produtos[i];
        if (MontarChaveBusca(p.Nome).find(chave) != std::string::npos ||
            MontarChaveBusca(p.Codigo).find(chave) != std::string::npos)
            r.push_back(static_cast<int>(i));
    }
    return r;
}

// Zero is accepted as a price; only unreadable text or a negative value is refused, each with its
// own message.
bool LerPrecoOpcaoIfood(std::string_view texto, double& valor, std::string& erro) {
    if (!LerNumero(texto, valor)) {
        erro = "Preço inválido. Use só números, ex.: 12,90.";
        return false;
    }
    if (valor < 0) {
        erro = "Preço do complemento inválido.";
        return false;
    }
    return true;
}

// --- building
// -------------------------------------------------------------------------------------

void TPaginaIfood::MontarEditores() {
    // Needs the drawer, the list and the toolbar buttons already built. EdicaoCardapio is set
    // last, so PodeEditar turns on only once both editors and the price field exist.
    QWidget* corpo = Gaveta->Corpo;
    // Item editor.
    EditorItem = std::make_unique<TEditorItemIfood>(this, corpo, *this);

    // Category editor.
    EditorCategoria = std::make_unique<TEditorCategoriaIfood>(this, corpo, *this);

    // The in-place option price, inside the list.
    EditorPreco = CriarCampo(Lista, 0, 0, 110, true);
    AjustarFonteCampo(EditorPreco, 15);
    static_cast<TAnelCampo*>(EditorPreco->parentWidget())->DefinirCor(Qt::white);
    DefinirCorEdit(EditorPreco, Qt::white);
    // The filter is owned by the page.
    EditorPreco->installEventFilter(new TFiltroPrecoOpcao(this, *this));
    // Esc gives the price up and leaves the page's drawer and the page as they are.
    FEscPreco = new TGuardaEscEdicao(this, {EditorPreco}, [this] { CancelarPrecoOpcao(); });
    // Hidden until AbrirEditorPreco places it over a row.
    EditorPreco->parentWidget()->hide();

    BotaoNovoItem->AoClicar = [this](TPainel*) { NovoItem(); };
    BotaoNovaCategoria->AoClicar = [this](TPainel*) { NovaCategoria(); };
    EdicaoCardapio = true;
}

void TPaginaIfood::ArrumarEditores() {
    QWidget* corpo = Gaveta->Corpo;
    // The message line takes the body's last 60 px only while it has something to say.
    const int mensagem = MensagemEditor->text().isEmpty() ? 0 : 60;
    EditorItem->Arrumar(corpo->width(), std::max(0, corpo->height() - mensagem));
    EditorCategoria->Arrumar(corpo->width(), corpo->height());
}

// Whichever editor opens hides the settings panel. item true shows the item editor and hides the
// category one; false does the reverse. The message line is raised above both before the layout
// runs.
void TPaginaIfood::AbrirEditor(const QString& titulo, bool item) {
    PainelConfig->hide();
    EditorItem->Mostrar(item);
    EditorCategoria->Painel->setVisible(!item);
    Gaveta->Abrir(titulo);
    MensagemEditor->raise();
    Arrumar();
}

// --- list clicks
// ------------------------------------------------------------------------------------

void TPaginaIfood::RemontarLista() {
    // Rows are indexed by position, so an open price editor would point at a different row after
    // the rebuild. It is closed without saving first.
    CancelarPrecoOpcao();
    Lista->MontarLinhas();
}

// The row index and its category are bounds-checked first. The row is copied, not referenced, into
// Lista's rows.
void TPaginaIfood::ClicarZona(int linha, int zona) {
    const std::vector<TLinhaIf>& linhas = Lista->Linhas();
    if (linha < 0 || linha >= static_cast<int>(linhas.size())) return;
    const TLinhaIf l = linhas[static_cast<size_t>(linha)];
    if (l.Categoria < 0 || l.Categoria >= static_cast<int>(FCategorias.size())) return;
    const TCategoriaIf& c = FCategorias[static_cast<size_t>(l.Categoria)];
    const bool temItem = l.Item >= 0 && l.Item < static_cast<int>(c.Itens.size());
    switch (zona) {
        // Zone 2 toggles an item's availability.
        case 2:
            if (temItem) MudarStatus(linha, false);
            return;
        // Zone 3 opens the item editor, only when the list is editable.
        case 3:
            if (temItem && PodeEditar()) EditarItem(l.Categoria, l.Item);
            return;
        // Zone 4 starts a new item and preselects the row's category, only if the editor actually
        // opened. NovoItem refuses when there are no categories.
        case 4:
            NovoItem();
            if (EditorItem->Visivel()) EditorItem->ComboCategoriaItem->DefinirIndice(l.Categoria);
            return;
        case 5:
            EditarCategoria(l.Categoria);
            return;
        // Zone 6 opens or closes an item's details. It is kept by item id, so the choice survives
        // rebuilds and reloads.
        case 6: {
            if (!temItem) return;
            const std::string& id = c.Itens[static_cast<size_t>(l.Item)].Id;
            auto it = std::find(ItensAbertos.begin(), ItensAbertos.end(), id);
            if (it == ItensAbertos.end())
                ItensAbertos.push_back(id);
            else
                ItensAbertos.erase(it);
            RemontarLista();
            return;
        }
        // Zones 7 and 9 open the in-place price editor unless the main job slot is busy.
        case 7:
        case 9:
            if (!Ocupado()) AbrirEditorPreco(linha);
            return;
        // Zone 8 toggles an option's availability; MudarStatus does the bounds checks.
        case 8:
            MudarStatus(linha, true);
            return;
        default:
            return;
    }
}

void TPaginaIfood::MudarStatus(int linha, bool opcao) {
    // When busy, Ocupado already says so on the tab's message line.
    if (Ocupado()) return;
    const TLinhaIf l = Lista->Linhas()[static_cast<size_t>(linha)];
    TItemIf* item = nullptr;
    TOpcaoIf* op = nullptr;
    if (l.Categoria < 0 || l.Categoria >= static_cast<int>(FCategorias.size())) return;
    TCategoriaIf& c = FCategorias[static_cast<size_t>(l.Categoria)];
    if (l.Item < 0 || l.Item >= static_cast<int>(c.Itens.size())) return;
    item = &c.Itens[static_cast<size_t>(l.Item)];
    if (opcao) {
        if (l.Grupo < 0 || l.Grupo >= static_cast<int>(item->Grupos.size())) return;
        TGrupoIf& g = item->Grupos[static_cast<size_t>(l.Grupo)];
        if (l.Opcao < 0 || l.Opcao >= static_cast<int>(g.Opcoes.size())) return;
        op = &g.Opcoes[static_cast<size_t>(l.Opcao)];
    }
    const bool disponivel = opcao ? op->Disponivel : item->Disponivel;
    // The status sent is the opposite of the current one: an available entry gets "UNAVAILABLE".
    const std::string status = disponivel ? "UNAVAILABLE" : "AVAILABLE";
    // Without sending actions, the change is applied locally at once. Only an item's toggle shows
    // a message, marked "(exemplo)".
    if (!IfoodEnviaAcoes()) {
        if (opcao) {
            op->Disponivel = !op->Disponivel;
        } else {
            item->Disponivel = !item->Disponivel;
            MostrarMensagem(
                AspasFood(item->Nome) +
                    (item->Disponivel ? QStringLiteral(" reativado no iFood em 0,4 s. (exemplo)")
                                      : QStringLiteral(" pausado no iFood em 0,4 s. (exemplo)")),
                false);
        }
        Lista->update();
        return;
    }
    const std::string id = opcao ? op->Id : item->Id;
    // For example: {"acao":"status","itemId":"abc","status":"UNAVAILABLE"}. The extra
    // "abc|UNAVAILABLE" is what TratarStatus reads back. The local flag changes only when that
    // result arrives.
    const std::string corpo = opcao ? R"({"acao":"opcao","optionId":)" + FormatarTextoJson(id) +
                                          R"(,"status":")" + status + "\"}"
                                    : R"({"acao":"status","itemId":)" + FormatarTextoJson(id) +
                                          R"(,"status":")" + status + "\"}";
    // A busy slot leaves everything as it was; FIdEmEnvio is set only once the job has started.
    if (!IniciarTrabalho(opcao ? ttStatusOpcao : ttStatusItem, corpo, id + "|" + status)) return;
    FIdEmEnvio = id;
    MostrarMensagem(QStringLiteral("Enviando ao iFood…"), false);
    Lista->update();
}

// --- in-place option price
// ---------------------------------------------------------------------------

void TPaginaIfood::AbrirEditorPreco(int linha) {
    const TLinhaIf& l = Lista->Linhas()[static_cast<size_t>(linha)];
    // Rows whose Tipo is not 3 are ignored. The group and option indices must also fall inside the
    // item.
    if (l.Tipo != 3) return;
    const TItemIf& item =
        FCategorias[static_cast<size_t>(l.Categoria)].Itens[static_cast<size_t>(l.Item)];
    if (l.Grupo < 0 || l.Grupo >= static_cast<int>(item.Grupos.size())) return;
    const TGrupoIf& g = item.Grupos[static_cast<size_t>(l.Grupo)];
    if (l.Opcao < 0 || l.Opcao >= static_cast<int>(g.Opcoes.size())) return;
    const TOpcaoIf& op = g.Opcoes[static_cast<size_t>(l.Opcao)];
    // Keeps both the row and the option's id, so SalvarPrecoOpcao can tell when the rows have
    // shifted under the editor.
    LinhaEmEdicao = linha;
    OpcaoEmEdicao = op.Id;
    EditorPreco->setText(TextoPrecoEdicao(op.Preco));
    // A white field with its ring on the group's band, as tall as the row, its figure ending
    // where the price's did (the ring reaches up to the pencil).
    const TRetangulo r = Lista->RetanguloPreco(linha);
    auto* quadro = static_cast<TAnelCampo*>(EditorPreco->parentWidget());
    // At least 40 px wide, 3 px wider than the price's rectangle, and 30 px tall, centered on the
    // row. A row at top 100 that is 50 tall puts the frame at y 110.
    const int largura = std::max(40, r.Largura() + 3);
    quadro->setGeometry(r.Esquerda, r.Topo + (r.Altura() - 30) / 2, largura, 30);
    quadro->Focado = true;
    // The field starts 10 px in and is 14 px narrower than the frame, centered vertically in the
    // 30 px frame.
    EditorPreco->setGeometry(10, (30 - EditorPreco->height()) / 2, largura - 14,
                             EditorPreco->height());
    quadro->show();
    quadro->raise();
    // Esc is armed so it calls CancelarPrecoOpcao. Selecting all lets the first keystroke replace
    // the old price.
    FEscPreco->Armar();
    EditorPreco->setFocus();
    EditorPreco->selectAll();
}

void TPaginaIfood::CancelarPrecoOpcao() {
    LinhaEmEdicao = -1;
    OpcaoEmEdicao.clear();
    // The null checks let this run before MontarEditores has built the field.
    if (FEscPreco) FEscPreco->Desarmar();
    if (EditorPreco) EditorPreco->parentWidget()->hide();
}

void TPaginaIfood::EsconderEditorPreco() {
    // Cancels only while the editor is shown, so the list can call this freely.
    if (EditorPreco && EditorPreco->parentWidget()->isVisible()) CancelarPrecoOpcao();
}

void TPaginaIfood::SalvarPrecoOpcao() {
    const std::vector<TLinhaIf>& linhas = Lista->Linhas();
    if (LinhaEmEdicao < 0 || LinhaEmEdicao >= static_cast<int>(linhas.size())) return;
    const TLinhaIf l = linhas[static_cast<size_t>(LinhaEmEdicao)];
    // The id is copied before CancelarPrecoOpcao clears it. Cancelling first hides the frame, so
    // the focus-out it causes does not save again.
    const std::string idEsperado = OpcaoEmEdicao;
    CancelarPrecoOpcao();
    int c = -1, i = -1, g = -1, o = -1;
    // The row must still show the option the editor was opened on.
    if (idEsperado.empty() || !AcharOpcao(idEsperado, c, i, g, o) || c != l.Categoria ||
        i != l.Item || g != l.Grupo || o != l.Opcao)
        return;
    TOpcaoIf& op = FCategorias[static_cast<size_t>(c)]
                       .Itens[static_cast<size_t>(i)]
                       .Grupos[static_cast<size_t>(g)]
                       .Opcoes[static_cast<size_t>(o)];
    double valor = 0;
    std::string erro;
    // The field's text is still there after hiding, so it is read here. A bad value shows the
    // error and sends nothing.
    if (!LerPrecoOpcaoIfood(ParaUtf8(EditorPreco->text()), valor, erro)) {
        MostrarMensagem(ParaQString(erro), true);
        return;
    }
    // A change under half a cent counts as none: 12.90 against a typed 12.904 sends nothing.
    if (std::fabs(valor - op.Preco) < 0.005) return;
    // The busy check comes after validation, so an invalid price is reported even while a job
    // runs.
    if (Ocupado()) return;
    if (!IfoodEnviaAcoes()) {
        op.Preco = valor;
        MostrarMensagem(QStringLiteral("Preço de ") + AspasFood(op.Nome) +
                            QStringLiteral(" alterado para ") + ParaQString(FormatarReais(valor)) +
                            QStringLiteral(" no iFood em 0,4 s. (exemplo)"),
                        false);
        Lista->update();
        return;
    }
    // For example: {"acao":"opcao","optionId":"x","valor":12.5}. The extra is "x|12.5" in dot
    // form, which TratarPrecoOpcao parses with FormatoPonto. The local price changes only on a
    // successful result.
    const std::string corpo = R"({"acao":"opcao","optionId":)" + FormatarTextoJson(op.Id) +
                              R"(,"valor":)" + FormatarValorJson(valor) + "}";
    if (!IniciarTrabalho(ttPrecoOpcao, corpo, op.Id + "|" + FormatarNumeroPonto(valor))) return;
    FIdEmEnvio = op.Id;
    MostrarMensagem(QStringLiteral("Enviando ao iFood…"), false);
    Lista->update();
}

// --- item editor
// ---------------------------------------------------------------------------------------

void TPaginaIfood::NovoItem() {
    // An item needs a category, so the editor is not opened without one.
    if (FCategorias.empty()) {
        MostrarMensagem(QStringLiteral("Crie uma categoria primeiro."), true);
        return;
    }
    EditorItem->NovoItem();
}

void TPaginaIfood::EditarItem(int categoria, int indice) {
    EditorItem->EditarItem(categoria, indice);
}

// The local save updates an existing item found by its id. An empty or unknown id changes nothing
// in the menu, yet the drawer still closes and the message still shows.
void TPaginaIfood::GuardarItemLocal(const std::string& idItem, const std::string& nome,
                                    double preco, bool disponivel) {
    int c = -1, i = -1;
    if (!idItem.empty() && AcharItem(idItem, c, i)) {
        TItemIf& item = FCategorias[static_cast<size_t>(c)].Itens[static_cast<size_t>(i)];
        item.Nome = nome;
        item.Preco = preco;
        item.Disponivel = disponivel;
    }
    FecharGaveta();
    MostrarMensagem(AspasFood(nome) + QStringLiteral(" salvo no iFood. (exemplo)"), false);
    RemontarLista();
}

// Each category the save touched is marked for checking, then the menu reloads silently to show
// the platform's version.
void TPaginaIfood::ItemSalvo(const std::vector<std::string>& categorias, const QString& mensagem) {
    for (const std::string& c : categorias)
        MarcarConferir(c);
    FecharGaveta();
    MostrarMensagem(mensagem, false);
    CarregarCardapio(true);
}

// --- category editor
// --------------------------------------------------------------------------------

void TPaginaIfood::NovaCategoria() {
    // The new category's index is the current count, so it goes after the last one.
    EditorCategoria->Nova(static_cast<int>(FCategorias.size()));
}

void TPaginaIfood::EditarCategoria(int categoria) {
    EditorCategoria->Editar(FCategorias[static_cast<size_t>(categoria)]);
}

void TPaginaIfood::GuardarCategoriaLocal(const std::string& id, const std::string& nome,
                                         bool disponivel) {
    // An empty id never matches, so saving a new category always appends. With 3 categories it
    // gets id "nova4" and index 3.
    auto it = std::find_if(FCategorias.begin(), FCategorias.end(),
                           [&id](const TCategoriaIf& c) { return !id.empty() && c.Id == id; });
    if (it == FCategorias.end()) {
        TCategoriaIf nova;
        nova.Id = "nova" + std::to_string(FCategorias.size() + 1);
        nova.Indice = static_cast<int>(FCategorias.size());
        FCategorias.push_back(nova);
        it = FCategorias.end() - 1;
    }
    it->Nome = nome;
    it->Disponivel = disponivel;
    FecharGaveta();
    MostrarMensagem(QStringLiteral("Categoria ") + AspasFood(nome) +
                        QStringLiteral(" salva no iFood. (exemplo)"),
                    false);
    // The price editor closes by hand here because the list is refreshed through CardapioLido, not
    // RemontarLista.
    CancelarPrecoOpcao();
    Lista->CardapioLido();
    AtualizarContagem();
    AtualizarVazio();
}

void TPaginaIfood::CategoriaSalva(const std::string& idResposta, const std::string& nome,
                                  bool criada) {
    // An empty id from the reply skips the marking; the menu reloads either way.
    if (!idResposta.empty()) MarcarConferir(idResposta);
    FecharGaveta();
    MostrarMensagem(QStringLiteral("Categoria ") + AspasFood(nome) +
                        (criada ? QStringLiteral(" criada no iFood.")
                                : QStringLiteral(" atualizada no iFood.")),
                    false);
    CarregarCardapio(true);
}

// --- results
// ------------------------------------------------------------------------------------------

void TPaginaIfood::TratarStatus(TTrabIfood& t) {
    if (!t.Ok) {
        MostrarMensagem(ParaQString(t.Erro), true);
        Lista->update();
        return;
    }
    // The extra splits at its last '|'. With no bar, the id is the whole text and the status
    // counts as paused.
    const size_t barra = t.Extra.rfind('|');
    const std::string id = t.Extra.substr(0, barra);
    const bool disponivel = barra != std::string::npos && t.Extra.substr(barra + 1) == "AVAILABLE";
    const QString acao = disponivel ? QStringLiteral("reativado") : QStringLiteral("pausado");
    const std::string tempo = TextoTempoResposta(t.Resposta);
    int c = -1, i = -1, g = -1, o = -1;
    // The job's kind decides whether the id names an item or an option. An id no longer in the
    // menu, after a reload for example, changes nothing but still repaints.
    if (t.Tipo == ttStatusItem) {
        if (AcharItem(id, c, i)) {
            TItemIf& item = FCategorias[static_cast<size_t>(c)].Itens[static_cast<size_t>(i)];
            item.Disponivel = disponivel;
            MarcarConferir(FCategorias[static_cast<size_t>(c)].Id);
            MostrarMensagem(AspasFood(item.Nome) + " " + acao + QStringLiteral(" no iFood em ") +
                                ParaQString(tempo) + ".",
                            false);
        }
    } else if (AcharOpcao(id, c, i, g, o)) {
        TOpcaoIf& op = FCategorias[static_cast<size_t>(c)]
                           .Itens[static_cast<size_t>(i)]
                           .Grupos[static_cast<size_t>(g)]
                           .Opcoes[static_cast<size_t>(o)];
        op.Disponivel = disponivel;
        MarcarConferir(FCategorias[static_cast<size_t>(c)].Id);
        MostrarMensagem(QStringLiteral("Complemento ") + AspasFood(op.Nome) + " " + acao +
                            QStringLiteral(" em ") + ParaQString(tempo) + ".",
                        false);
    }
    Lista->update();
}

void TPaginaIfood::TratarPrecoOpcao(TTrabIfood& t) {
    // A refused price leaves the option's price as it was.
    if (!t.Ok) {
        MostrarMensagem(ParaQString(t.Erro), true);
        Lista->update();
        return;
    }
    const size_t barra = t.Extra.rfind('|');
    // An extra with no bar or an unreadable value returns without a message or a repaint.
    if (barra == std::string::npos) return;
    const std::string id = t.Extra.substr(0, barra);
    double valor = 0;
    if (!LerNumeroTexto(t.Extra.substr(barra + 1), FormatoPonto, valor)) return;
    int c = -1, i = -1, g = -1, o = -1;
    if (AcharOpcao(id, c, i, g, o)) {
        TOpcaoIf& op = FCategorias[static_cast<size_t>(c)]
                           .Itens[static_cast<size_t>(i)]
                           .Grupos[static_cast<size_t>(g)]
                           .Opcoes[static_cast<size_t>(o)];
        op.Preco = valor;
        MarcarConferir(FCategorias[static_cast<size_t>(c)].Id);
        MostrarMensagem(QStringLiteral("Preço do complemento ") + AspasFood(op.Nome) +
                            QStringLiteral(" alterado para ") + ParaQString(FormatarReais(valor)) +
                            QStringLiteral(" no iFood em ") +
                            ParaQString(TextoTempoResposta(t.Resposta)) + ".",
                        false);
    }
    Lista->update();
}

}  // namespace ov
