#pragma once

// The fiscal-notes sub-page the sales page hosts ("Notas fiscais"): the notes of a period with
// their state, filtered by model; a note's drawer (its data and key, the PDF, sending it to the
// customer, cancelling it with a reason); and the drawer that issues one NF-e for several
// sales of one customer. Also the "Notas" pill button with its document icon.
//
// The sub-page reaches its host only through AoVoltar and AoMudarPainel. Its drawers dock at
// the right edge of the window that holds the host. Every request runs on the interface thread
// under the wait cursor, as the shop expects of these calls.

#include "core/uclientes.h"
#include "fiscal/unotas.h"
#include "widgets/ucontroles.h"
#include "widgets/upainel.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QScrollArea;
class QLineEdit;

namespace ov {

class TCabecalhoPagina;
class TCampoData;
class TComboModerno;
class TListView;
class TPainelLateral;
class TBarraRolagem;

// A pill button with a white document icon (a plus inside it when mais is set) and the caption.
// dono, when given and not the parent, takes the button with it when it goes.
class TBotaoNota : public TBotaoHover {
    Q_OBJECT
public:
    TBotaoNota(QObject* dono, QWidget* pai, int esquerda, int topo, int largura, int altura,
               const QString& legenda, bool mais, const QColor& fundo,
               std::function<void(TPainel*)> aoClicar);
    const QString& Texto() const { return FTexto; }
    bool Mais() const { return FMais; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString FTexto;
    bool FMais = false;
};

// The rounded status chip of the note drawer.
class TChipNota : public QWidget {
    Q_OBJECT
public:
    explicit TChipNota(QWidget* pai);
    // Text and colours; the width follows the text (text width + 32), the height is 30.
    void Definir(const QString& texto, const QColor& fundo, const QColor& corTexto);
    const QString& Texto() const { return FTexto; }
    const QColor& Fundo() const { return FFundo; }
    const QColor& CorTexto() const { return FCorTexto; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString FTexto;
    QColor FFundo;
    QColor FCorTexto;
};

class TPaginaNotas : public TPainel {
    Q_OBJECT
public:
    explicit TPaginaNotas(QWidget* pai = nullptr);
    ~TPaginaNotas() override;

    // Shows the sub-page in front, lays it out and loads the period's notes.
    void CarregarNotas();
    // Opens the note drawer on that position of the loaded notes (ignored out of range).
    void AbrirNota(int indice);
    // Closes the wizard and the note drawer; true when either was open.
    bool FecharPainel();
    // Width of the open wizard, else of the open note drawer, else 0.
    int ObterLarguraPainel() const;
    // Docks the open drawers again and lays the whole sub-page out.
    void Reajustar();

    // The user went back to the sales ("‹  Vendas"): the sub-page has hidden itself.
    std::function<void()> AoVoltar;
    // A drawer of the sub-page opened or closed.
    std::function<void()> AoMudarPainel;
    // The confirmation dialog (Confirmar); replaceable so tests can answer it.
    std::function<bool(const QString& titulo, const QString& mensagem, const QString& ok,
                       const QString& cancelar)>
        Perguntar;

    // What "‹  Vendas" does.
    void Voltar();
    // The load of the period (also "Buscar" and a date field's change).
    void Carregar();
    // Refills the list from the loaded notes by the model filter.
    void PreencherLista();

    // --- data
    TNotasHist Notas;
    std::vector<int> Linhas;  // for each list row, its note's position in Notas
    int NotaAberta = -1;      // the note the drawer shows
    bool ModoCancelar = false;
    std::string ClienteId;  // the wizard's chosen customer (empty: none)
    std::string ClienteNome;
    TClis ClientesAchados;
    TPedsNota Pedidos;

    // --- header and list
    QLabel* Titulo() const { return FTitulo; }
    TBotaoHover* BotaoVoltar() const { return FVoltar; }
    TPainel* Cabecalho = nullptr;
    QLabel* FTitulo = nullptr;
    QLabel* LblSubtitulo = nullptr;
    TBotaoHover* FVoltar = nullptr;
    TBotaoNota* BtnNovaNota = nullptr;
    TComboModerno* CbModelo = nullptr;
    QLabel* LblMensagem = nullptr;
    QLabel* LblDe = nullptr;
    QLabel* LblAte = nullptr;
    TCampoData* DataInicio = nullptr;
    TCampoData* DataFim = nullptr;
    TBotaoHover* BtnBuscar = nullptr;
    // Title and dates; the dates go below the title when the width runs short.
    TCabecalhoPagina* Titulos = nullptr;
    int AlturaCabecalho = 136;
    // The rows the list keeps in view: beside a covering drawer the dates leave rather than
    // take them.
    static constexpr int kLinhasMinimasNotas = 3;
    // The part of the sub-page a covering drawer leaves (its whole width otherwise).
    int LarguraVisivel = 0;
    TPainel* PainelLista = nullptr;
    TListView* Lista = nullptr;

    // --- the note drawer
    void PreencherNota();
    void DisporNota();
    void DisporAcoesNota();
    void AbrirPdfNota();
    void EntrarCancelamento();
    void SairCancelamento();
    void ConfirmarCancelamento();
    void EnviarNotaAberta(bool email);
    QPointer<TPainelLateral> GavetaNota;
    // The note's content scrolls in the drawer's body when the window is too short for it.
    QScrollArea* RolagemNota = nullptr;
    QWidget* ConteudoNota = nullptr;
    TBarraRolagem* BarraNota = nullptr;
    QLabel* LblTipoNota = nullptr;
    QLabel* LblNumeroNota = nullptr;
    TChipNota* ChipNota = nullptr;
    TPainel* CartaoNota = nullptr;
    QLabel* CapNota[4] = {};
    QLabel* ValNota[4] = {};
    QLabel* CapValor = nullptr;
    QLabel* LblValor = nullptr;
    QLabel* CapChave = nullptr;
    QLabel* LblChave = nullptr;
    QLabel* LblErroNota = nullptr;
    TBotaoHover* BtnCancelarNota = nullptr;
    TBotaoNota* BtnPdf = nullptr;
    QLabel* LblEnviada = nullptr;
    TPainel* CartaoEnvio = nullptr;
    QLabel* LblEmailTitulo = nullptr;
    QLabel* LblEmailLinha = nullptr;
    TBotaoHover* BtnEmail = nullptr;
    QLabel* LblZapTitulo = nullptr;
    QLabel* LblZapLinha = nullptr;
    TBotaoHover* BtnZap = nullptr;
    QLabel* LblMotivo = nullptr;
    QLineEdit* EdMotivo = nullptr;
    TBotaoHover* BtnConfirmarCanc = nullptr;
    TBotaoHover* BtnVoltarCanc = nullptr;
    QLabel* LblAcao = nullptr;

    // --- the grouped NF-e wizard
    void AbrirEmissao();
    void BuscarCliente();
    void EscolherCliente(int linha);
    void CarregarPedidosCliente();
    void AtualizarResumo();
    void MarcarTodosPedidos();
    void EmitirAgrupada();
    void DisporEmissao();
    QPointer<TPainelLateral> GavetaEmissao;
    QLabel* LblPasso1 = nullptr;
    QLineEdit* EdBusca = nullptr;
    TListView* ListaClientes = nullptr;
    QLabel* LblCliente = nullptr;
    QLabel* LblPasso2 = nullptr;
    TBotaoHover* BtnMarcarTodos = nullptr;
    TListView* ListaPedidos = nullptr;
    QLabel* LblResumo = nullptr;
    QLabel* LblMsgEmissao = nullptr;
    TBotaoNota* BtnEmitirAgrupada = nullptr;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CriarGavetaNota();
    void CriarGavetaEmissao();
    void DisporCabecalho();
    void DisporLista();
    // "De" and "até" with their fields on two rows from topo, "Buscar" after the second and
    // ending before direita; returns the bottom of the second row.
    int DisporDatasEmDuasLinhas(int topo, int direita);
    int AlturaMinimaLista() const;
    void MudouGaveta();
    bool Confirmacao(const QString& titulo, const QString& mensagem, const QString& ok,
                     const QString& cancelar);
    void MensagemAcao(const QString& texto, const QColor& cor);
    void MensagemEmissao(const QString& texto, const QColor& cor);
    // The row texts of each loaded note, made once per load: a filter change only copies them.
    void MontarTextosLinhas();
    struct TTextosLinha {
        QString Data;
        QStringList Demais;  // shared with every row that shows the note
    };
    std::vector<TTextosLinha> FTextos;
};

}  // namespace ov
