#pragma once

// What the customers and the staff pages share: a header with the title, the count line, the
// search box and the round "+" button (the title and "+" on the kit's page header, the search
// box taking the width left of "+"); a list fed 50 rows at a time that asks for the next
// rows when scrolled within 12 rows of its end; a 350 ms search debounce (Enter searches at
// once, Down moves into the list); and a right-hand side form whose Enter key walks the fields
// and saves from the last one, guarded by the unsaved-changes question. While the form is open
// the header and the list take the room beside it (LarguraAoLadoDaGaveta), the list's columns
// giving way by their rules.
//
// The side form: the page's fields scroll (with the kit's scroll bar) above the form's message
// line and the "Salvar" button, which stay at the bottom of the drawer; the field area ends
// above the message while it shows and above the button otherwise, so neither ever covers a
// field. The record's timeline opens over the form, which hides while it shows.
//
// Every server call runs on the interface thread under the wait cursor; the register stores
// of the core answer from memory once their lists are loaded.

#include "widgets/ulistamod.h"
#include "widgets/upagina.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QScrollArea;
class QTimer;

namespace ov {

class TBarraRolagem;
class TBotaoHover;
class TBotaoNovo;
class TCabecalhoPagina;
class TCustomListView;
class TListView;
class TPainel;
class TPainelLateral;
class TPainelLinhaCli;

// The money text of a limit field: FormatarReais without its "R$" and the blank after it (a
// normal or a no-break blank); other texts come back unchanged.
std::string ReaisSemPrefixo(const std::string& texto);
// The cents mask of the limit fields: only the digits count, leading zeros are dropped while
// more than one digit remains, at most the first 11 digits are kept, and the rest is read as
// cents ("123" gives "1,23"); no digits give an empty text.
QString MascararCentavos(const QString& texto);
// "dd/mm/aaaa" from the first ten characters of a server timestamp; empty when shorter.
QString DataCadastroBr(const std::string& criadoEm);

// A register list's column as a page sizes it: caption, width at creation, share of the spare
// width and least width (-1: the width at creation).
struct TColunaCadastro {
    QString Titulo;
    int Largura = 100;
    int Peso = 0;
    int Minima = -1;
    bool TituloNumaLinha = false;
};

// The six columns of every register list, left to right. The name and the two identity
// columns take the spare width; on a narrow list the date leaves first, then the state, and
// beside the open drawer of a small window the document or role and then the phone number, so
// that the name and what the record owes always show whole (those two never leave). The money
// figure stands right-aligned, the date centred.
struct TColunasCadastro {
    TColunaCadastro Nome;
    TColunaCadastro Identidade;  // a document or a role
    TColunaCadastro Contato;     // a phone number
    TColunaCadastro Situacao;
    TColunaCadastro Valor;  // what the record owes
    TColunaCadastro Cadastro;
};
std::vector<TDefColuna> DeclararColunasCadastro(const TColunasCadastro& colunas);

// What tells one register page from the other.
struct TModeloCadastro {
    QString Titulo;
    int EsquerdaContagem = 150;
    int TopoMensagem = 118;  // the page message line before the first relayout
    int AlturaMensagem = 20;
    QString LegendaNovo;  // tool tip of "+"
    QString DicaBusca;
    QString PerguntaDescartar;
    int AlturaMensagemFormulario = 44;  // the form's message line, just above "Salvar"
    TColunasCadastro Colunas;
};

class TPaginaCadastro : public TPagina {
    Q_OBJECT
public:
    TPaginaCadastro(QWidget* pai, const TModeloCadastro& modelo);
    ~TPaginaCadastro() override;

    // --- page protocol
    bool FecharPainel() override;
    void Reajustar() override { Relayout(); }

    // The confirmation dialog (Confirmar); replaceable so tests can answer it.
    std::function<bool(const QString& titulo, const QString& mensagem, const QString& ok,
                       const QString& cancelar)>
        Perguntar;

    // --- state
    bool Ativada = false;
    bool Ocupado = false;  // the page fills controls itself: change events do nothing
    bool Novo = false;     // the side form holds a record never saved
    bool Sujo = false;     // the side form changed since it was loaded
    bool TemMais = false;
    int Deslocamento = 0;  // rows already fetched for the current search text

    // First page, or the next one of the same text.
    void Buscar(bool proximaPagina);
    // On the form line while the side form is open, else on the page line.
    void MostrarMensagem(const QString& texto, bool erro);
    // After a save, on the page line: saved, or kept on this computer until the internet
    // comes back (the record went into the offline queue while offline).
    void AvisarSalvo(const QString& nome, bool ficouNaFila);
    // True when nothing unsaved would be lost, or the user chose to discard it.
    bool PodeDescartar();
    // How wide the timeline's drawer may grow: up to its widest, less what the list beside it
    // needs to show its texts whole.
    int LarguraMaximaLinha() const;
    void Relayout();
    // Loads the next page when the list is near its end and more rows exist.
    void ConferirProximaPagina();
    // What a change in a control of the form does (nothing while the page fills it).
    void MarcarSujo() {
        if (!Ocupado) Sujo = true;
    }

    // --- controls
    TPainel* Cabecalho = nullptr;
    TCabecalhoPagina* Titulos = nullptr;  // the title, the count line and "+"
    QLabel* RotuloTitulo = nullptr;
    QLabel* RotuloContagem = nullptr;
    QLineEdit* CampoBusca = nullptr;
    TBotaoNovo* BotaoNovo = nullptr;
    QLabel* RotuloMensagem = nullptr;
    TListView* Lista = nullptr;
    TPainelLateral* Painel = nullptr;
    QScrollArea* RolagemFormulario = nullptr;
    QWidget* Formulario = nullptr;  // the scrolling content: the pages put their fields here
    TBarraRolagem* BarraFormulario = nullptr;
    QLabel* MensagemFormulario = nullptr;
    TBotaoHover* BotaoSalvar = nullptr;
    TPainelLinhaCli* PainelLinha = nullptr;  // the record's timeline, over the form
    QTimer* Temporizador = nullptr;

    // Places the form's parts in the open drawer: the button and the message line at the
    // bottom, the field area above them, the timeline over all.
    void DisporFormulario();
    // Empties the form's message line (the field area grows back).
    void LimparMensagemFormulario();

protected:
    // One page of records into the page's pending rows; false with erro on failure.
    virtual bool ConsultarPagina(const std::string& consulta, int inicio, bool& temMais,
                                 std::string& erro) = 0;
    // The notice of the rows the server sent that the register's last load left out (no id
    // or no name), empty when none were: each new search shows it in the message line.
    virtual std::string AvisoCarga() const = 0;
    virtual void LimparResultados() = 0;
    // Appends the pending rows to the results and the list (AnexarRegistros); the number
    // appended.
    virtual int AnexarPendentes() = 0;
    virtual int QuantidadeResultados() const = 0;
    virtual QString TextoContagem(int linhas, bool temMais) const = 0;
    // The id of the record of row linha, and of the record in the side form.
    virtual const std::string& IdDaLinha(int linha) const = 0;
    virtual const std::string& IdAberto() const = 0;
    // Loads the row's record into the side form and opens it; porClique: reopened by a click
    // on the list while the side form was closed.
    virtual void AbrirLinha(int linha, bool porClique) = 0;
    virtual void Salvar() = 0;
    virtual void Criar() = 0;  // the "+" button
    // The page's own touches after the form was placed (body height given).
    virtual void ReajustarFormulario(int alturaCorpo) = 0;
    // Whether the record's row is drawn in another colour.
    virtual bool CorDaLinha(int indice, QColor& cor) const = 0;

    // The edits and controls Enter walks, in tab order; Enter in salva saves.
    void DefinirOrdemFormulario(std::vector<QWidget*> ordem, QWidget* salva);
    // A limit field: key filter of digits (and the copy, paste, cut and backspace characters)
    // and the cents mask on every change.
    void LigarCampoCentavos(QLineEdit* campo);
    // A decimal field: key filter of digits, "," and ".".
    void LigarCampoDecimal(QLineEdit* campo);
    // Every change of the edit marks the form dirty.
    void LigarSujo(QLineEdit* campo);
    // The side form opens titled; the relayout follows.
    void AbrirFormulario(const QString& titulo);
    // The first Ativar: search hint, styles, relayout.
    void AtivarPrimeiraVez();

    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    // Appends the pending records to the results and their rows to the list (a row's Tag is
    // its record's index in the results) and empties pendentes; the number appended. celulas
    // gives a record's row: its caption, then the texts of the other five columns.
    template <class TRegistro, class TCelulas>
    int AnexarRegistros(std::vector<TRegistro>& pendentes, std::vector<TRegistro>& resultados,
                        TCelulas celulas) {
        for (TRegistro& r : pendentes) {
            TListItem* it = Lista->Items.Add();
            it->Tag = static_cast<qintptr>(resultados.size());
            const QStringList textos = celulas(r);
            it->Caption = textos.value(0);
            it->SubItems = textos.mid(1);
            resultados.push_back(std::move(r));
        }
        const int n = static_cast<int>(pendentes.size());
        pendentes.clear();
        return n;
    }

private:
    // The side form holds the row's record (same id).
    bool LinhaJaAberta(int linha) const;
    // The row of the record open in the side form; -1 when none.
    int LinhaDoAberto() const;
    void AoSelecionarLinha(int linha);
    void AoClicarLista();
    bool TeclaBusca(int tecla);
    bool TeclaFormulario(QWidget* campo, int tecla);
    void AoMudarCentavos(QLineEdit* campo);
    // Hides the form while the timeline covers it, and shows it again after.
    void CobrirFormulario(bool coberto);
    // The height of what the form shows, down to its lowest shown control.
    int AlturaConteudoFormulario() const;

    TModeloCadastro FModelo;
    std::vector<QWidget*> FOrdem;
    QWidget* FCampoSalva = nullptr;
    std::vector<QLineEdit*> FCentavos;
    std::vector<QLineEdit*> FDecimais;
    bool FMascarando = false;
};

}  // namespace ov
