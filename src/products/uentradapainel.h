#pragma once

// The "Entrada de nota (XML)" sheet of the product page: the user picks the XML of a
// supplier's NF-e, sees what the server found in it, and gives the goods entry (stock, cost,
// price, new products and, when asked, the note's payables) while the window stays usable.
// The sheet also keeps the shop's pricing settings for those entries: the default margin of
// new products and prices ending in 9, read again on every opening and saved on each change.

#include "core/uvagatrabalho.h"
#include "products/uentrada.h"
#include "widgets/ucursorespera.h"
#include "widgets/ufolhalateral.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;

namespace ov {

class TBotaoHover;
class TCheckBox;
class TPainel;
class TZonaArquivo;

// One job of the sheet, run on its own thread; it only runs the client call and writes its
// own fields. Tarefa: 0 check the note, 1 give the entry, 2 read the settings, 3 save them;
// a negative one does nothing.
class TTrabalhoEntrada {
public:
    void Executar();

    int Tarefa = 0;
    std::string Caminho;
    bool Contas = false;  // record the note's payables
    bool TemMargem = false;
    bool Terminar9 = false;
    double MargemPct = 0;
    TEntradaInfo Info;
    TEntradaResultado Resultado;
    bool Ok = false;
    std::string Erro;
};

class TPainelEntrada : public QObject, public TFolhaGaveta {
    Q_OBJECT
public:
    explicit TPainelEntrada(QWidget* dono);
    // Waits for the jobs still running (at exit the HTTP client has aborted their transfers).
    ~TPainelEntrada() override;

    // Unless a note job runs, starts afresh; then opens, lays out and (unless a settings job
    // is in hand) reads the pricing settings again, with their fields off until it ends.
    void Abrir() override;
    // Refused while a note job runs, with the message in red.
    bool Fechar() override;
    void Reposicionar() override;

    void EscolherXml();
    void AoClicarDarEntrada();
    void IniciarTrabalhoNota(int tarefa);
    void IniciarTrabalhoConfig(int tarefa);
    // The margin field was left or the 9-ending box clicked: saves the settings. A change
    // while a save runs is saved after it, with the values of that moment.
    void AoMudarConfig();
    // A job ended (its event): hands each finished job to its handler.
    void AoTerminarTrabalho();
    void TratarResultado(const TTrabalhoEntrada& trabalho);
    void TratarConfig(const TTrabalhoEntrada& trabalho);
    void ArrumarConteudo();
    void MostrarMensagem(const QString& texto, bool erro);

    // The note to send; empty when cancelled. Replaceable for tests.
    std::function<QString()> EscolherArquivoXml;
    // An entry ended and the product list was read again.
    std::function<void()> AoConcluir;

    bool Ocupado() const { return FOcupado; }
    bool Carregando() const { return FCarregando; }
    // A settings job (read or save) is in hand.
    bool ConfigEmAndamento() const { return FVagaConfig.Ocupada(); }
    bool SalvarPendente() const { return FSalvarDepois; }
    const std::string& Caminho() const { return FCaminho; }
    bool MensagemErro() const { return FMensagemErro; }
    const TEntradaInfo& UltimaConferencia() const { return FUltimaConferencia; }

    QLabel* Intro = nullptr;
    TPainel* PainelConfig = nullptr;
    QLabel* TituloConfig = nullptr;
    QLabel* RotuloMargem = nullptr;
    QLineEdit* CampoMargem = nullptr;
    QLabel* RotuloSalvo = nullptr;
    TCheckBox* CaixaTerminar9 = nullptr;
    QLabel* Dica = nullptr;
    TZonaArquivo* Zona = nullptr;
    QLabel* NomeArquivo = nullptr;
    QLabel* Resumo = nullptr;
    TCheckBox* CaixaContas = nullptr;
    TBotaoHover* BotaoDarEntrada = nullptr;
    QLabel* Mensagem = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void HabilitarConfig(bool sim);

    std::string FCaminho;
    TEntradaInfo FUltimaConferencia;
    bool FOcupado = false;                       // a note job runs
    std::optional<TCursorEspera> FCursorEspera;  // while FOcupado
    bool FCarregando = false;                    // a settings read is pending
    bool FSalvarDepois = false;                  // a change came while a save ran
    int FTarefaConfig = -1;                      // the settings job in hand
    bool FMensagemErro = false;
    // Last: joined before the fields above go.
    TVagaTrabalho<TTrabalhoEntrada> FVagaNota;
    TVagaTrabalho<TTrabalhoEntrada> FVagaConfig;
};

}  // namespace ov
