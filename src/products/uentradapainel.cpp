/*
 * Runs the goods-entry drawer: choosing an XML starts a check job, whose reply fills a summary and
 * shows the entry button, and that button starts the entry job, which then reloads the products
 * and calls AoConcluir. Jobs run in two slots: FVagaNota for the check and entry, FVagaConfig for
 * reading and saving the pricing settings. Both slots deliver to AoTerminarTrabalho, which
 * harvests each slot into its handler. While a note job runs, FOcupado blocks picking another
 * file, starting another entry and closing the drawer. Settings changes made during a running save
 * are gathered into one later save through FSalvarDepois.
 */
#include "products/uentradapainel.h"

#include "core/uentregatrabalho.h"
#include "core/unumeros.h"
#include "core/uprod.h"
#include "core/utexto.h"
#include "products/uimportarpainel.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/umarcar.h"
#include "widgets/upainel.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>

namespace ov {

namespace uentradapainel {

QLabel* RotuloEntrada(QWidget* pai, int x, int y, int w, int h, int tamanho, bool negrito) {
    QLabel* r = CriarTextoLivre(pai, tamanho, negrito);
    r->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    r->setGeometry(x, y, w, h);
    return r;
}

TCheckBox* CaixaEntrada(QWidget* pai, int x, int y, int w, int h, const QString& texto) {
    auto* c = new TCheckBox(pai);
    c->setFont(FonteKit(13));
    c->SetCaption(texto);
    c->setGeometry(x, y, w, h);
    return c;
}

}  // namespace uentradapainel

// Tarefa selects the call: 0 is the check, 1 the entry, 2 the settings read and 3 the settings
// save. Any other value leaves Ok false with an empty error.
void TTrabalhoEntrada::Executar() {
    Ok = false;
    Erro.clear();
    try {
        switch (Tarefa) {
            case 0:
                Ok = ConferirNota(Caminho, Info, Erro);
                break;
            case 1:
                Ok = DarEntradaNota(Caminho, Contas, Resultado, Erro);
                break;
            case 2:
                Ok = LerConfigEntrada(MargemPct, TemMargem, Terminar9, Erro);
                break;
            case 3:
                Ok = SalvarConfigEntrada(TemMargem, Terminar9, Erro, MargemPct);
                break;
            default:
                break;
        }
    } catch (const std::exception&) {
        // Only memory can run out here (a note near the limit): nothing was sent.
        Ok = false;
        Erro = "Não consegui abrir o arquivo (ele pode estar aberto em outro programa).";
    }
}

TPainelEntrada::TPainelEntrada(QWidget* dono)
    : TFolhaGaveta(dono, 440, QStringLiteral("Entrada de nota (XML)")) {
    using namespace uentradapainel;
    // The body is watched for Resize, so the button and checkbox follow the drawer's height; the
    // margin field is watched for focus-out, which saves.
    TPainel* corpo = Gaveta()->Corpo;
    corpo->installEventFilter(this);

    // The layout is fixed for the 440-wide drawer: a 16 margin on each side leaves 408 for the
    // content.
    Intro = RotuloEntrada(corpo, 16, 12, 408, 54, 13, false);
    DefinirCorTexto(Intro, CorRGB(paleta::TextoLegenda));
    Intro->setText(QStringLiteral(
        "Dê entrada nas compras com o XML da nota do fornecedor: soma o estoque, atualiza custo "
        "e preço e cadastra o que for novo. Item sem código de barras fica de fora (ligue pelo "
        "site)."));

    PainelConfig = new TPainel(corpo);
    PainelConfig->setGeometry(16, 72, 408, 150);
    PainelConfig->DefinirCor(CorRGB(paleta::AzulPalido));
    DefinirRaio(PainelConfig, 14);
    TituloConfig =
        CriarRotulo(PainelConfig, 14, 10, 380, QStringLiteral("Precificação automática"));
    TituloConfig->setFont(FonteKit(14, 2));
    RotuloMargem =
        CriarRotulo(PainelConfig, 14, 34, 380, QStringLiteral("Margem padrão (produto novo) %"));
    CampoMargem = CriarCampo(PainelConfig, 14, 54, 150, false);
    DefinirCorEdit(CampoMargem, Qt::white);
    CampoMargem->installEventFilter(this);
    RotuloSalvo = RotuloEntrada(PainelConfig, 176, 62, 220, 20, 12, true);
    RotuloSalvo->setWordWrap(false);
    DefinirCorTexto(RotuloSalvo, CorRGB(paleta::Verde));
    CaixaTerminar9 = CaixaEntrada(PainelConfig, 14, 100, 380, 22,
                                  QStringLiteral("Terminar o preço em 9 (ex: 2,45 → 2,49)"));
    CaixaTerminar9->AoClicar = [this](TCheckBox*) { AoMudarConfig(); };
    Dica = RotuloEntrada(PainelConfig, 14, 124, 380, 20, 12, false);
    DefinirCorTexto(Dica, CorRGB(paleta::TextoLegenda));
    Dica->setText(QStringLiteral("Produto que já existe mantém a margem que ele já tinha."));
    // Off until the first read of an opening ends: a late read would overwrite what was typed.
    HabilitarConfig(false);

    Zona = new TZonaArquivo(corpo);
    Zona->setGeometry(16, 236, 408, 124);
    Zona->Titulo = QStringLiteral("Clique para escolher o XML");
    Zona->Subtitulo = QStringLiteral("Arquivo .xml da nota do fornecedor");
    Zona->AoClicar = [this](TPainel*) { EscolherXml(); };
    NomeArquivo = RotuloEntrada(corpo, 16, 372, 408, 20, 14, true);
    Resumo = RotuloEntrada(corpo, 16, 394, 408, 96, 13, false);
    // Checked by default, and hidden until a check reports instalments.
    CaixaContas =
        CaixaEntrada(corpo, 16, 494, 408, 22, QStringLiteral("Lançar as contas a pagar da nota"));
    CaixaContas->SetChecked(true);
    CaixaContas->hide();
    BotaoDarEntrada =
        CriarBotao(corpo, 16, 524, 408, 48, QStringLiteral("Dar entrada"), CorRGB(paleta::Azul),
                   Qt::white, [this](TPainel*) { AoClicarDarEntrada(); });
    BotaoDarEntrada->hide();
    Mensagem = RotuloEntrada(corpo, 16, 580, 408, 60, 13, true);

    // Both slots end in the same handler, which harvests whichever slot has finished.
    EntregarNaInterface(FVagaNota, this, [this] { AoTerminarTrabalho(); });
    EntregarNaInterface(FVagaConfig, this, [this] { AoTerminarTrabalho(); });
    // EscolherXml calls this picker and stops when it is unset or returns an empty name. The
    // dialog's parent is the drawer's window, or none when there is no drawer.
    EscolherArquivoXml = [this] {
        return QFileDialog::getOpenFileName(
            Gaveta() ? Gaveta()->window() : nullptr, QStringLiteral("Escolher o XML da nota"),
            QString(), QStringLiteral("XML de nota fiscal (*.xml);;Todos os arquivos (*)"));
    };
}

TPainelEntrada::~TPainelEntrada() {
    // Only while the drawer exists are the filters removed and the callbacks cleared. The
    // callbacks capture this, so clearing them keeps a later click from reaching a destroyed
    // panel.
    if (TPainelLateral* gaveta = Gaveta()) {
        gaveta->Corpo->removeEventFilter(this);
        CampoMargem->removeEventFilter(this);
        Zona->AoClicar = nullptr;
        BotaoDarEntrada->AoClicar = nullptr;
    }
}

void TPainelEntrada::HabilitarConfig(bool sim) {
    CampoMargem->setEnabled(sim);
    CaixaTerminar9->setEnabled(sim);
}

void TPainelEntrada::Abrir() {
    // A running note job keeps its file, summary and messages; only an idle panel starts clean.
    if (!FOcupado) {
        FCaminho.clear();
        NomeArquivo->clear();
        Resumo->clear();
        Mensagem->clear();
        RotuloSalvo->clear();
        BotaoDarEntrada->hide();
        CaixaContas->hide();
        Zona->show();
    }
    TFolhaGaveta::Abrir();
    ArrumarConteudo();
    // The settings are read once per opening, unless a read is already running. The fields stay
    // disabled until TratarConfig gets the result.
    if (FVagaConfig.Livre() && !FCarregando) {
        FCarregando = true;
        HabilitarConfig(false);
        IniciarTrabalhoConfig(2);
    }
}

bool TPainelEntrada::Fechar() {
    // Returning false keeps the drawer open while a note is being written.
    if (FOcupado) {
        MostrarMensagem(QStringLiteral("Gravando a nota… espere terminar para fechar."), true);
        return false;
    }
    return TFolhaGaveta::Fechar();
}

void TPainelEntrada::Reposicionar() {
    if (!EstaAberto()) return;
    TFolhaGaveta::Reposicionar();
    ArrumarConteudo();
}

void TPainelEntrada::EscolherXml() {
    if (FOcupado || !EscolherArquivoXml) return;
    const QString arquivo = EscolherArquivoXml();
    if (arquivo.isEmpty()) return;
    FCaminho = arquivo.toStdString();
    NomeArquivo->setText(
        QString::fromStdString(std::filesystem::path(FCaminho).filename().string()));
    // The previous check's summary and button go away, so a stale check can never be used to enter
    // a different file.
    Resumo->clear();
    BotaoDarEntrada->hide();
    CaixaContas->hide();
    MostrarMensagem(QStringLiteral("Lendo a nota…"), false);
    IniciarTrabalhoNota(0);
}

void TPainelEntrada::AoClicarDarEntrada() {
    if (FOcupado || FCaminho.empty()) return;
    BotaoDarEntrada->hide();
    CaixaContas->hide();
    // The file zone is hidden so no other note can be picked while this one is entered.
    Zona->hide();
    MostrarMensagem(QStringLiteral("Dando entrada… não feche o programa."), false);
    IniciarTrabalhoNota(1);
}

void TPainelEntrada::IniciarTrabalhoNota(int tarefa) {
    auto trabalho = std::make_unique<TTrabalhoEntrada>();
    trabalho->Tarefa = tarefa;
    trabalho->Caminho = FCaminho;
    // The entry sends the checkbox as it is now; the check ignores it.
    trabalho->Contas = CaixaContas->Checked();
    // When the slot refuses the job, nothing is marked busy and no cursor is set. TratarResultado
    // undoes both when the job ends.
    if (!FVagaNota.Iniciar(std::move(trabalho))) return;
    FOcupado = true;
    FCursorEspera.emplace(Qt::BusyCursor);
}

void TPainelEntrada::IniciarTrabalhoConfig(int tarefa) {
    auto trabalho = std::make_unique<TTrabalhoEntrada>();
    trabalho->Tarefa = tarefa;
    if (tarefa == 3) {
        double margem = 0;
        // Text that does not read as a number, or reads as 0 or less, sends the margin as null.
        // "30" sends 30; an empty field sends null.
        const bool lida = LerNumero(CampoMargem->text().toStdString(), margem);
        trabalho->TemMargem = lida && margem > 0;
        trabalho->MargemPct = margem;
        trabalho->Terminar9 = CaixaTerminar9->Checked();
    }
    if (!FVagaConfig.Iniciar(std::move(trabalho))) return;
    // Recorded only when the job really started, so AoMudarConfig knows whether the running job is
    // a save.
    FTarefaConfig = tarefa;
}

void TPainelEntrada::AoMudarConfig() {
    // Changes made while the settings load are ignored, since the load would overwrite them.
    if (FCarregando) return;
    if (FVagaConfig.Ocupada()) {
        // Saved once the running save ends, with what the fields say then.
        if (FTarefaConfig == 3) {
            FSalvarDepois = true;
            RotuloSalvo->clear();
        }
        return;
    }
    RotuloSalvo->clear();
    IniciarTrabalhoConfig(3);
}

void TPainelEntrada::AoTerminarTrabalho() {
    // Each handler runs only for the slot it was given.
    FVagaConfig.Colher([this](TTrabalhoEntrada& t) { TratarConfig(t); });
    FVagaNota.Colher([this](TTrabalhoEntrada& t) { TratarResultado(t); });
}

void TPainelEntrada::TratarResultado(const TTrabalhoEntrada& t) {
    // Busy state and cursor are released before either outcome, so a failure also lets the user
    // choose a file again.
    FCursorEspera.reset();
    FOcupado = false;
    if (!t.Ok) {
        MostrarMensagem(QString::fromStdString(t.Erro), true);
        Zona->show();
        BotaoDarEntrada->hide();
        return;
    }
    // The check's summary. With 10 items, 7 of them known, the third line reads "10 itens: 7 já
    // cadastrados e 3 novos".
    if (t.Tarefa == 0) {
        FUltimaConferencia = t.Info;
        const TEntradaInfo& i = t.Info;
        QStringList linhas;
        linhas << QString::fromStdString(i.fornecedor) + QStringLiteral(" · nota ") +
                      QString::fromStdString(i.numero)
               << QStringLiteral("Total ") + QString::fromStdString(FormatarMoeda(i.total))
               << QStringLiteral("%1 itens: %2 já cadastrados e %3 novos")
                      .arg(i.itens)
                      .arg(i.existentes)
                      .arg(i.novos);
        if (i.embalagens > 0)
            linhas << QStringLiteral("%1 com embalagem dividida pela nota").arg(i.embalagens);
        if (i.semCodigo > 0)
            linhas << QStringLiteral("%1 sem código de barras ficam de fora").arg(i.semCodigo);
        Resumo->setText(linhas.join(QStringLiteral("\r\n")));
        if (i.duplicatas > 0) {
            CaixaContas->SetCaption(
                QStringLiteral("Lançar as contas a pagar (%1 parcela(s))").arg(i.duplicatas));
            CaixaContas->show();
        } else {
            CaixaContas->hide();
        }
        // A note with no items cannot be entered.
        BotaoDarEntrada->setVisible(i.itens > 0);
        MostrarMensagem(QString(), false);
        ArrumarConteudo();
        return;
    }
    const TEntradaResultado& r = t.Resultado;
    QString resumo = QStringLiteral("%1 produto(s) novo(s) e %2 atualizado(s).")
                         .arg(r.criados)
                         .arg(r.atualizados);
    if (r.semCodigo > 0)
        resumo +=
            QStringLiteral(" %1 item(ns) sem código de barras ficaram de fora (ligue pelo site).")
                .arg(r.semCodigo);
    if (r.contasCriadas > 0)
        resumo += QStringLiteral(" %1 conta(s) a pagar lançada(s).").arg(r.contasCriadas);
    Resumo->setText(resumo);
    MostrarMensagem(QStringLiteral("Entrada concluída."), false);
    Zona->show();
    // The path is cleared, so AoClicarDarEntrada cannot send the same note twice. The button stays
    // hidden from the click.
    FCaminho.clear();
    std::string erro;
    // A reload failure is not shown; the entry is already done.
    RecarregarProdutos(erro);
    if (AoConcluir) AoConcluir();
}

void TPainelEntrada::TratarConfig(const TTrabalhoEntrada& t) {
    using namespace uentradapainel;
    // From here on the settings slot counts as idle for AoMudarConfig.
    FTarefaConfig = -1;
    if (t.Tarefa == 2) {
        FCarregando = false;
        if (t.Ok) {
            CampoMargem->setText(t.TemMargem ? QString::fromStdString(FormatarNumero(
                                                   t.MargemPct, "0.##", FormatoVirgula))
                                             : QString());
            CaixaTerminar9->SetChecked(t.Terminar9);
        } else {
            RotuloSalvo->clear();
        }
        HabilitarConfig(true);
        return;
    }
    if (t.Tarefa != 3) return;
    // The fields are read again when the save starts, so several quick changes end in one save
    // with the latest values.
    if (FSalvarDepois) {
        // A later change is on its way: only its outcome is reported.
        FSalvarDepois = false;
        IniciarTrabalhoConfig(3);
        return;
    }
    RotuloSalvo->setText(t.Ok ? QStringLiteral("✓ salvo") : QStringLiteral("não salvou"));
    DefinirCorTexto(RotuloSalvo, t.Ok ? CorRGB(paleta::Verde) : CorRGB(paleta::Vermelho));
}

void TPainelEntrada::ArrumarConteudo() {
    TPainelLateral* gaveta = Gaveta();
    if (!gaveta) return;
    // Radii are applied again, since sizes may have changed; the button's round ends use half its
    // height.
    DefinirRaio(PainelConfig, 14);
    AplicarRaio(BotaoDarEntrada, BotaoDarEntrada->height() / 2);
    const int h = gaveta->Corpo->height();
    // Below 300 the positions set by the constructor stay. At a height of 700 the button goes to
    // 638, the checkbox to 610, and the summary gets 610 − 394 − 6 = 210 high, never less than 40.
    if (h < 300) return;
    const int topoBotao = h - 62;
    const int topoContas = topoBotao - 28;
    BotaoDarEntrada->move(16, topoBotao);
    CaixaContas->move(16, topoContas);
    Resumo->resize(408, std::max(40, topoContas - Resumo->y() - 6));
    // The message takes the button's place: it is empty whenever the button shows.
    Mensagem->setGeometry(16, topoBotao, 408, 48);
}

void TPainelEntrada::MostrarMensagem(const QString& texto, bool erro) {
    // The message colour follows the flag: red for an error, green otherwise.
    FMensagemErro = erro;
    Mensagem->setText(texto);
    DefinirCorTexto(Mensagem, erro ? CorRGB(paleta::Vermelho) : CorRGB(paleta::Verde));
}

bool TPainelEntrada::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::Resize) {
        // Only the drawer body's resizes lay the content out again.
        if (TPainelLateral* gaveta = Gaveta(); gaveta && objeto == gaveta->Corpo) ArrumarConteudo();
    } else if (objeto == CampoMargem && evento->type() == QEvent::FocusOut) {
        // Leaving the field saves; the window losing the focus (a dialog, another program)
        // is no leaving.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            AoMudarConfig();
    }
    // The base result is returned, so no event is taken here and every event still reaches its
    // widget.
    return QObject::eventFilter(objeto, evento);
}

}  // namespace ov
