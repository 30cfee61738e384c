#pragma once

// The dashed zone the user clicks to choose a file (product-file import, goods entry from a
// supplier's note), and the pure geometry of its dashed outline.

#include "core/utrabalho.h"
#include "products/uimportar.h"
#include "widgets/ucursorespera.h"
#include "widgets/ufolhalateral.h"
#include "widgets/upainel.h"

#include <QObject>

#include <QLineF>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QTimer;

namespace ov {

class TBotaoHover;
class TListView;

// One outline point, in control pixels.
struct TPto {
    double X = 0;
    double Y = 0;
};

// The zone's outline for a w x h control: the four edges 1.5 px inside, joined by arcs of
// radius 16 (13 points each); a straight piece adds round(length) + 1 points, at least two.
std::vector<TPto> ContornoZonaArquivo(int w, int h);
// The dashes of that outline: 8 px drawn, 6 px left out, walking the point pairs; each drawn
// pair is one segment between the points rounded to whole pixels.
std::vector<QLineF> TracosZonaArquivo(int w, int h);

class TZonaArquivo : public TPainel {
    Q_OBJECT
public:
    // 408 x 150, the two default texts, hand cursor, opaque.
    explicit TZonaArquivo(QWidget* pai = nullptr);

    bool Sobre = false;
    QString Titulo;     // bold first line
    QString Subtitulo;  // grey second line

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
};

// One import job (0 check, 1 import) on its own thread: it only runs the client call.
struct TSaidaImportar {
    int Tarefa = 0;
    bool Ok = false;
    std::string Erro;
    TImportInfo Info;
    TImportResultado Resultado;
};

class TTrabalhoImportar {
public:
    // False while a job is in hand.
    bool Iniciar(int tarefa, const std::string& caminho);
    bool EmAndamento() const { return FTrabalho.EmAndamento(); }
    bool Pronto() const { return FTrabalho.Pronto(); }
    // The notice of each job's end, on the job's thread (see TTrabalho::AoTerminar).
    void AoTerminar(std::function<void()> aviso) { FTrabalho.AoTerminar(std::move(aviso)); }
    // The finished job's outcome (waits for it when it is still running).
    TSaidaImportar Pegar();

private:
    TTrabalho<TSaidaImportar> FTrabalho;
};

// The "Importar produtos" sheet: choose a file, see what the server found in it, import it
// while the window stays usable, and the product list is read again.
class TPainelImportar : public QObject, public TFolhaGaveta {
    Q_OBJECT
public:
    explicit TPainelImportar(QWidget* dono);
    // Waits for a job still running (at exit the HTTP client has aborted its transfer).
    ~TPainelImportar() override;

    // While busy only shows the drawer with the progress; otherwise starts afresh.
    void Abrir() override;
    // Refused while busy, with the message in red.
    bool Fechar() override;

    void EscolherArquivo();
    void AoClicarImportar();
    void IniciarTrabalho(int tarefa);
    // The import's clock: every third tick of Timer shows the seconds it has taken.
    void AoContarSegundos();
    // The job ended (its event): its result is shown.
    void AoTerminarTrabalho();
    void TratarResultado(const TSaidaImportar& saida);
    void MostrarMensagem(const QString& texto, bool erro);
    // The rows a check read (when it lists them), one per line of the list; empty hides it.
    void MostrarLinhas(const std::vector<TLinhaImportada>& linhas);
    // Without the rows: the message goes under the button; on a drawer too short for both it
    // takes the place of the hidden button, and it always ends inside the body. With them, the
    // rows' list fills the room between the summary and the button, the button and the
    // message going to the bottom of the body; on a drawer too short for a few rows the intro
    // gives its room to them.
    void ArrumarMensagem();

    // The file to send; empty when cancelled. Replaceable for tests.
    std::function<QString()> EscolherArquivoImportacao;
    // An import ended and the product list was read again.
    std::function<void()> AoConcluir;

    bool Ocupado() const { return FOcupado; }
    const std::string& Caminho() const { return FCaminho; }
    bool MensagemErro() const { return FMensagemErro; }

    QLabel* Intro = nullptr;
    TZonaArquivo* Zona = nullptr;
    QLabel* NomeArquivo = nullptr;
    QLabel* Resumo = nullptr;
    TBotaoHover* BotaoImportar = nullptr;
    QLabel* Mensagem = nullptr;
    TListView* Linhas = nullptr;  // the rows read, hidden unless the check listed them
    QTimer* Timer = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    std::string FCaminho;
    TImportInfo FUltimaConferencia;
    bool FOcupado = false;
    std::optional<TCursorEspera> FCursorEspera;  // while FOcupado
    bool FMensagemErro = false;
    int FTiques = 0;
    int FTarefa = 0;
    TTrabalhoImportar FTrabalho;  // last: joined before the fields above go
};

}  // namespace ov
