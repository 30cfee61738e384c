/*
 * Edits a product's complement groups (name, kind, minimum, maximum, and options with prices) in a
 * side panel, and reads and saves them as JSON through a background job slot. Abrir resets the
 * state, builds the editor and starts a read. Each answer comes back through AoVerificarTrabalho,
 * which checks that it still belongs to the open product before applying it. The editor is always
 * rebuilt from Grupos by MontarEditor. Each edit therefore copies the fields into Grupos with
 * ColetarEdicao, changes the list, and queues a rebuild to run after the click, optionally with a
 * control to focus afterwards. GruposLidos marks a list that has been loaded, and saving waits for
 * it.
 */
#include "food/ucomplementos.h"

#include "core/uajustesdemo.h"
#include "core/uapi.h"
#include "core/uentregatrabalho.h"
#include "core/ujson.h"
#include "core/uprograma.h"
#include "core/utexto.h"
#include "food/uifood.h"
#include "widgets/ubarrarolagem.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/umarcafoco.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QScrollArea>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace ov {

namespace ucomplementos {

// A label that runs a function when clicked ("Remover", "+ Opção", "×"); a Tab stop that
// takes Space and Enter as the click, so that groups and options are edited by keyboard too.
class TRotuloAcaoComp : public QLabel {
public:
    TRotuloAcaoComp(QWidget* pai, std::function<void()> acao)
        : QLabel(pai), FAcao(std::move(acao)) {
        setCursor(Qt::PointingHandCursor);
        DeclararParadaTab(this);
    }

protected:
    // Acts only while the label has focus and has a function; other keys, such as Tab, go on to
    // QLabel so that focus moves as usual.
    void keyPressEvent(QKeyEvent* evento) override {
        if (hasFocus() && FAcao && TeclaDeClique(evento)) {
            evento->accept();
            FAcao();
            return;
        }
        QLabel::keyPressEvent(evento);
    }
    // Fires only when the left button is released inside the label, so a press dragged out of it
    // does nothing.
    void mouseReleaseEvent(QMouseEvent* evento) override {
        QLabel::mouseReleaseEvent(evento);
        if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) &&
            FAcao)
            FAcao();
    }

private:
    std::function<void()> FAcao;
};

// Gives r the panel's common label look and returns it, so a label can be created, styled and
// stored in one expression. Plain-text format keeps names from being read as rich text.
QLabel* RotuloComp(QLabel* r, int x, int y, int largura, int altura, int px, bool negrito,
                   const QColor& cor) {
    r->setTextFormat(Qt::PlainText);
    r->setGeometry(x, y, largura, altura);
    r->setFont(FonteKit(px, negrito ? 2 : 0));
    r->setAttribute(Qt::WA_TranslucentBackground);
    DefinirCorTexto(r, cor);
    return r;
}

// A maximo of 0 or less leaves QLineEdit's own length limit in place; the price fields pass 0.
QLineEdit* CampoComp(QWidget* pai, int x, int y, int largura, bool direita, int maximo) {
    QLineEdit* e = CriarCampo(pai, x, y, largura, direita);
    if (maximo > 0) e->setMaxLength(maximo);
    return e;
}

// An id containing a hyphen counts as one stored on the server. Without one, reads and saves stop
// at kSalveProdutoComplementos.
bool IdSalvoComp(const std::string& id) {
    return id.find('-') != std::string::npos;
}

// Either the offline mode or a lost connection blocks reads and saves.
bool SemInternetComp() {
    return ModoSemInternet.load() || SemConexao.load();
}

}  // namespace ucomplementos

using namespace ucomplementos;

// ---- rules ----

bool TipoMostraPreco(const std::string& tipo) {
    // Looks the kind up by code in kTiposComp.
    for (const TTipoComp& t : kTiposComp)
        if (tipo == t.Codigo) return t.MostraPreco;
    return true;  // an unknown kind is edited as "adicional"
}

std::string FormatarNumeroJsonComplementos(double valor) {
    return FormatarValorJson(valor);
}

// Produces {"acao":"ler","produtoId":...}, with the id written as JSON text by FormatarTextoJson.
std::string CorpoLerComplementos(const std::string& produtoId) {
    return "{\"acao\":\"ler\",\"produtoId\":" + FormatarTextoJson(produtoId) + "}";
}

// Writes the groups in list order, each with its options in order; a negative Maximo becomes null,
// the no-limit value. For example, a group named Bordas, kind adicional, min 0, max -1 gives
// {"nome":"Bordas","tipo":"adicional","min":0,"max":null,"opcoes":[...]}.
std::string CorpoSalvarComplementos(const std::string& produtoId, const TGruposComp& grupos) {
    std::string corpo =
        "{\"acao\":\"salvar\",\"produtoId\":" + FormatarTextoJson(produtoId) + ",\"grupos\":[";
    for (size_t i = 0; i < grupos.size(); ++i) {
        const TGrupoComp& g = grupos[i];
        if (i > 0) corpo += ",";
        corpo += "{\"nome\":" + FormatarTextoJson(g.Nome) +
                 ",\"tipo\":" + FormatarTextoJson(g.Tipo) + ",\"min\":" + std::to_string(g.Minimo) +
                 ",\"max\":" + (g.Maximo < 0 ? std::string("null") : std::to_string(g.Maximo)) +
                 ",\"opcoes\":[";
        for (size_t j = 0; j < g.Opcoes.size(); ++j) {
            if (j > 0) corpo += ",";
            corpo += "{\"nome\":" + FormatarTextoJson(g.Opcoes[j].Nome) +
                     ",\"preco\":" + FormatarNumeroJsonComplementos(g.Opcoes[j].Preco) + "}";
        }
        corpo += "]}";
    }
    corpo += "]}";
    return corpo;
}

// Clears grupos first, so a parse failure leaves it empty and returns false. Fields that are
// absent take defaults: kind "adicional", min 0, max -1 (no limit).
bool LerGruposComplementos(const std::string& resposta, TGruposComp& grupos) {
    grupos.clear();
    TDocumentoJson documento;
    if (!documento.Analisar(resposta) || !documento.EhObjeto()) return false;
    TListaElementosJson lista;
    LerListaJson(documento.Raiz(), "grupos", lista);
    for (TElementoJson e : lista) {
        TGrupoComp g;
        g.Nome = LerTextoJson(e, "nome");
        // TemMembroJson separates a missing kind from an empty one; only a missing kind becomes
        // "adicional".
        g.Tipo = TemMembroJson(e, "tipo") ? LerTextoJson(e, "tipo") : std::string("adicional");
        g.Minimo = static_cast<int>(LerInteiroJson(e, "min", 0));
        g.Maximo = static_cast<int>(LerInteiroJson(e, "max", -1));
        TListaElementosJson opcoes;
        LerListaJson(e, "opcoes", opcoes);
        for (TElementoJson o : opcoes)
            g.Opcoes.push_back({LerTextoJson(o, "nome"), LerNumeroJson(o, "preco")});
        grupos.push_back(std::move(g));
    }
    return true;
}

// Refuses only a group whose trimmed name is blank while its first option has a name; a group
// blank in both passes. Groups are numbered from 1 in the message, so the third group gives "Dê um
// nome ao grupo 3 …". On success erro is cleared.
bool ConferirNomesComplementos(const TGruposComp& grupos, std::string& erro) {
    for (size_t i = 0; i < grupos.size(); ++i) {
        const TGrupoComp& g = grupos[i];
        if (Aparar(g.Nome).empty() && !g.Opcoes.empty() && !Aparar(g.Opcoes[0].Nome).empty()) {
            erro = "Dê um nome ao grupo " + std::to_string(i + 1) +
                   " (ex.: Bordas). Grupo sem nome não é salvo.";
            return false;
        }
    }
    erro.clear();
    return true;
}

// Treats the typed text as cents: non-digits are dropped, leading zeros stripped, at most 9 digits
// kept, and the number divided by 100. Typing 5 after digits 012 gives 125, so 1.25 is passed to
// FormatarMoeda. "00" gives 0, and text with no digits gives an empty string. The 9-digit cap
// keeps stoll within range.
QString ReformatarPrecoComplementos(const QString& texto) {
    std::string d = SoDigitos(ParaUtf8(texto));
    const size_t primeiro = d.find_first_not_of('0');
    d = primeiro == std::string::npos ? (d.empty() ? d : std::string("0")) : d.substr(primeiro);
    if (d.empty()) return {};
    if (d.size() > 9) d.resize(9);
    return ParaQString(FormatarMoeda(static_cast<double>(std::stoll(d)) / 100.0));
}

// ---- the request and its worker ----

bool ChamarAcaoComplementos(const std::string& corpo, std::string& resposta, std::string& erro) {
    // Every complement read and save goes to this one path; the "acao" in the body tells them
    // apart.
    return ChamarAcaoFood("/api/pdv/complementos", corpo, 45000, kSemInternetComplementos, resposta,
                          erro);
}

// Catches every exception, so a failure reaches AoVerificarTrabalho as Ok false with a message in
// Erro rather than escaping Executar.
void TTrabComp::Executar() {
    Ok = false;
    Resposta.clear();
    Erro.clear();
    try {
        Ok = ChamarAcaoComplementos(Corpo, Resposta, Erro);
    } catch (const std::exception& e) {
        Ok = false;
        Erro = e.what();
    } catch (...) {
        Ok = false;
        Erro = "Erro inesperado.";
    }
}

// The comparison ignores case, so "--COMPLEMENTOS" also counts; only the whole option matches, not
// a prefix.
bool TemOpcaoComplementos(const std::vector<std::string>& parametros) {
    for (const std::string& parametro : parametros) {
        const QString p = QString::fromStdString(parametro).toLower();
        if (p == QLatin1String("--complementos")) return true;
    }
    return false;
}

bool TemOpcaoComplementos() {
    // The feature is on when either the demo settings flag or the command-line option is set.
    return AjustesDemo().FichaComplementos || TemOpcaoComplementos(ObterParametrosPrograma());
}

// ---- the panel ----

TPainelComplementos::TPainelComplementos(QWidget* pai) : TPainel(pai) {
    // Controls get fixed x positions here; resizeEvent and DisporRolagem then place the save
    // button, the status line and the scroll box from the panel's height.
    DefinirCor(CorRGB(paleta::FundoAzul));
    const QColor azul = CorRGB(paleta::Azul);
    BotaoVoltar = CriarBotao(this, 24, 14, 110, 34, QStringLiteral("‹  Voltar"), azul, Qt::white,
                             [this](TPainel*) { Fechar(); });
    BotaoVoltar->setFont(FonteKit(14, 2));
    RotuloTitulo = RotuloComp(new QLabel(this), 24, 58, 392, 24, 17, true, Qt::black);
    RotuloAjuda =
        RotuloComp(new QLabel(this), 24, 84, 392, 60, 12, false, CorRGB(paleta::TextoSuave));
    RotuloAjuda->setWordWrap(true);
    RotuloAjuda->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    RotuloAjuda->setText(QStringLiteral(
        "Opções que o cliente escolhe na venda. Adicional soma no preço (ex.: Bordas: Catupiry "
        "+8,00). Ingrediente já vem incluso e dá pra tirar sem custo (sai \"sem cebola\" no "
        "pedido). Meio a meio: o cliente escolhe as metades e paga a mais cara."));
    CaixaRolagem = new QScrollArea(this);
    CaixaRolagem->setFrameShape(QFrame::NoFrame);
    CaixaRolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The kit's bar at the right, beside the 424 of the groups.
    CaixaRolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CaixaRolagem->setWidgetResizable(false);
    QPalette pal = CaixaRolagem->palette();
    pal.setColor(QPalette::Window, CorRGB(paleta::FundoAzul));
    CaixaRolagem->setPalette(pal);
    CaixaRolagem->viewport()->setPalette(pal);
    CaixaRolagem->viewport()->setAutoFillBackground(true);
    // The groups panel keeps width 424 because the scroll area does not resize it
    // (setWidgetResizable(false)); AjustarAlturaGrupos sets its height.
    PainelGrupos = new TPainel();
    PainelGrupos->DefinirCor(CorRGB(paleta::FundoAzul));
    PainelGrupos->resize(424, 60);
    CaixaRolagem->setWidget(PainelGrupos);
    // TBarraRolagem stands in for the area's own vertical bar, which is turned off above.
    BarraGrupos = new TBarraRolagem(this, CaixaRolagem);
    RotuloStatus = RotuloComp(new QLabel(this), 24, 0, 392, 40, 13, true, CorRGB(paleta::Verde));
    RotuloStatus->setWordWrap(true);
    BotaoSalvar = CriarBotao(this, 24, 0, 392, 42, QStringLiteral("Salvar complementos"), azul,
                             Qt::white, [this](TPainel*) { SalvarComplementos(); });
    BotaoSalvar->setFont(FonteKit(15, 2));
    EntregarNaInterface(Vaga, this, [this] { AoVerificarTrabalho(); });
    // Starts hidden; Abrir shows it over the whole parent.
    hide();
}

TPainelComplementos::~TPainelComplementos() {
    // A request still running ends before the panel's fields go.
    Vaga.Esperar();
}

void TPainelComplementos::resizeEvent(QResizeEvent* evento) {
    TPainel::resizeEvent(evento);
    // The save button sits 52 px above the bottom edge.
    BotaoSalvar->move(24, height() - 52);
    AplicarRaio(BotaoSalvar, 21);
    DisporRolagem();
}

void TPainelComplementos::DisporRolagem() {
    // The groups reach down to the save button; the status line takes its room above the
    // button only while it has something to say.
    const int H = height(), W = width();
    const bool comStatus = !RotuloStatus->text().isEmpty();
    RotuloStatus->move(24, H - 96);
    RotuloStatus->setVisible(comStatus);
    // With status text, the box ends 100 px above the bottom, leaving room for the 40 px status
    // line at H - 96; without it, the box ends 64 px above the bottom. With H = 700 the box is 452
    // tall with status and 488 without, and it is never shorter than 60.
    const int fim = comStatus ? H - 100 : H - 64;
    CaixaRolagem->setGeometry(0, 148, W, std::max(fim - 148, 60));
    BarraGrupos->setGeometry(W - kLarguraBarraRolagem, 148, kLarguraBarraRolagem,
                             CaixaRolagem->height());
    BarraGrupos->raise();
    AjustarAlturaGrupos();
}

void TPainelComplementos::Abrir(const std::string& produtoId, const std::string& nomeProduto) {
    // The groups and GruposLidos are cleared before the read, so the previous product's list is
    // neither shown nor saveable. MontarEditor shows the empty editor, and CarregarComplementos
    // then fills it.
    ProdutoId = produtoId;
    RotuloTitulo->setText(QStringLiteral("Complementos de ") + ParaQString(nomeProduto));
    Grupos.clear();
    GruposLidos = false;
    MostrarStatus(QString(), false);
    show();
    raise();
    if (parentWidget()) setGeometry(parentWidget()->rect());
    AplicarRaio(BotaoVoltar, 17);
    MontarEditor();
    CarregarComplementos();
}

void TPainelComplementos::Fechar() {
    // Hiding twice calls AoFechar only once.
    if (isHidden()) return;
    hide();
    if (AoFechar) AoFechar();
}

void TPainelComplementos::MostrarStatus(const QString& texto, bool erro) {
    // Relays out only when the line appears or disappears; repaint() draws the new text at once.
    const bool mudaLugar = texto.isEmpty() != RotuloStatus->text().isEmpty();
    RotuloStatus->setText(texto);
    if (mudaLugar) DisporRolagem();
    QPalette pal = RotuloStatus->palette();
    pal.setColor(QPalette::WindowText, CorRGB(erro ? paleta::Vermelho : paleta::Verde));
    RotuloStatus->setPalette(pal);
    RotuloStatus->repaint();
}

// The job keeps the product id it was started for, so that an answer for a product no longer open
// can be dropped. Tipo 1 is a read and 2 a save.
void TPainelComplementos::IniciarTrabalho(int tipo, const std::string& corpo) {
    auto job = std::make_unique<TTrabComp>();
    job->Tipo = tipo;
    job->Corpo = corpo;
    job->ProdutoId = ProdutoId;
    Vaga.Iniciar(std::move(job));
}

void TPainelComplementos::CarregarComplementos() {
    // When example groups are supplied, they take the place of the server read and count as read.
    if (GruposDeExemploComplementos(Grupos)) {
        GruposLidos = true;
        MontarEditor();
        return;
    }
    if (!IdSalvoComp(ProdutoId)) {
        MostrarStatus(QString::fromUtf8(kSalveProdutoComplementos), true);
        return;
    }
    if (SemInternetComp()) {
        MostrarStatus(QString::fromUtf8(kSemInternetComplementos), true);
        return;
    }
    if (Vaga.Ocupada()) return;  // the running request's handler starts this load afterwards
    MostrarStatus(QStringLiteral("Lendo os complementos…"), false);
    IniciarTrabalho(1, CorpoLerComplementos(ProdutoId));
}

void TPainelComplementos::SalvarComplementos() {
    // Copies the fields into Grupos first, since the editor's widgets, not Grupos, hold the latest
    // typing.
    ColetarEdicao();
    std::string erro;
    if (!ConferirNomesComplementos(Grupos, erro)) {
        MostrarStatus(ParaQString(erro), true);
        return;
    }
    // When complements are not sent, the save is shown as done and no request is made.
    if (!ComplementosEnviam()) {
        MostrarStatus(QStringLiteral("Complementos salvos. (exemplo)"), false);
        return;
    }
    if (!IdSalvoComp(ProdutoId)) {
        MostrarStatus(QString::fromUtf8(kSalveProdutoComplementos), true);
        return;
    }
    if (SemInternetComp()) {
        MostrarStatus(QString::fromUtf8(kSemInternetComplementos), true);
        return;
    }
    // Until this product's groups were read, the list on screen is not the stored one: sending
    // it would replace the stored groups with it.
    if (!GruposLidos) {
        MostrarStatus(QString::fromUtf8(kEspereLeituraComplementos), true);
        return;
    }
    // A running job makes this click do nothing, with no message.
    if (Vaga.Ocupada()) return;
    BotaoSalvar->DefinirLegenda(QStringLiteral("Salvando…"));
    // Clears the status line; the button's caption shows the progress and is reset when the job is
    // collected.
    MostrarStatus(QString(), false);
    IniciarTrabalho(2, CorpoSalvarComplementos(ProdutoId, Grupos));
}

bool TPainelComplementos::AoVerificarTrabalho() {
    // Returns whether a job was collected; every collected job resets the save caption, whatever
    // its kind.
    bool tratou = false;
    Vaga.Colher([this, &tratou](TTrabComp& job) {
        tratou = true;
        BotaoSalvar->DefinirLegenda(QStringLiteral("Salvar complementos"));
        if (job.ProdutoId != ProdutoId || (job.Tipo == 2 && !GruposLidos)) {
            // An answer for a product no longer open (or opened again meanwhile): dropped; the
            // open product's load, which could not start while this ran, starts now.
            if (!GruposLidos && isVisible()) CarregarComplementos();
            return;
        }
        if (!job.Ok) {
            MostrarStatus(ParaQString(job.Erro), true);
            return;
        }
        // A save's answer does not reload anything, because Grupos already holds what was sent.
        if (job.Tipo == 2) {
            MostrarStatus(QStringLiteral("Complementos salvos."), false);
            return;
        }
        // On an unreadable answer, LerGruposComplementos leaves Grupos empty and GruposLidos stays
        // false, so saving stays blocked while the editor shows no groups.
        if (LerGruposComplementos(job.Resposta, Grupos)) {
            GruposLidos = true;
            MostrarStatus(QString(), false);
        } else {
            MostrarStatus(QStringLiteral("Não consegui ler os complementos que o servidor mandou."),
                          true);
        }
        MontarEditor();
    });
    return tratou;
}

void TPainelComplementos::ColetarEdicao() {
    // Each level goes by the shorter of the two lists, so a group or option added to Grupos but
    // not yet rebuilt keeps its values. A min or max that is empty or not a number becomes 0 or -1
    // (no limit).
    const size_t n = std::min(Grupos.size(), CamposNome.size());
    for (size_t i = 0; i < n; ++i) {
        TGrupoComp& g = Grupos[i];
        g.Nome = ParaUtf8(CamposNome[i]->text());
        bool ok = false;
        const int minimo = CamposMin[i]->text().trimmed().toInt(&ok);
        g.Minimo = ok ? minimo : 0;
        const int maximo = CamposMax[i]->text().trimmed().toInt(&ok);
        g.Maximo = ok ? maximo : -1;
        const size_t m = std::min(g.Opcoes.size(), CamposOpcao[i].size());
        for (size_t j = 0; j < m; ++j) {
            g.Opcoes[j].Nome = ParaUtf8(CamposOpcao[i][j]->text());
            double preco = 0;
            // Kinds without prices keep the ones they had: they are sent as they were.
            if (CamposPreco[i][j] && LerNumero(ParaUtf8(CamposPreco[i][j]->text()), preco))
                g.Opcoes[j].Preco = preco;
        }
    }
}

void TPainelComplementos::AgendarMontagem() {
    // Merges repeated requests into one queued rebuild. MontarEditor lowers the flag, so a rebuild
    // that runs directly first makes the queued call do nothing.
    if (FMontagemAgendada) return;
    FMontagemAgendada = true;
    // After the click has been handled: the clicked control is among the ones rebuilt.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (FMontagemAgendada) MontarEditor();
        },
        Qt::QueuedConnection);
}

void TPainelComplementos::FocarAposMontagem(std::function<QWidget*()> alvo) {
    // The target is kept only while focus is inside the groups panel; otherwise focus is left
    // where it is.
    QWidget* foco = QApplication::focusWidget();
    if (foco && PainelGrupos->isAncestorOf(foco)) FFocoAposMontagem = std::move(alvo);
}

void TPainelComplementos::NovoGrupo() {
    // A new group starts with one empty option, so its card shows an option row at once.
    ColetarEdicao();
    TGrupoComp g;
    g.Opcoes.push_back({});
    Grupos.push_back(std::move(g));
    // Straight on to typing the new group's name.
    FocarAposMontagem(
        [this]() -> QWidget* { return CamposNome.empty() ? nullptr : CamposNome.back(); });
    AgendarMontagem();
}

void TPainelComplementos::RemoverGrupo(int grupo) {
    // Fields are collected before the index check and the erase, so typing in the other groups
    // survives the rebuild. The index comes from the lambdas of the last rebuild, and it still
    // matches Grupos because rebuilds are queued.
    ColetarEdicao();
    if (grupo < 0 || grupo >= static_cast<int>(Grupos.size())) return;
    Grupos.erase(Grupos.begin() + grupo);
    // The group that took its place, else the new-group button under the last one.
    FocarAposMontagem([this, grupo]() -> QWidget* {
        const auto g = static_cast<size_t>(grupo);
        if (g < CamposNome.size()) return CamposNome[g];
        return BotaoNovoGrupo;
    });
    AgendarMontagem();
}

void TPainelComplementos::MudarTipo(int grupo, int tipo) {
    ColetarEdicao();
    // tipo indexes the three kinds in kTiposComp; values out of range change nothing.
    if (grupo < 0 || grupo >= static_cast<int>(Grupos.size()) || tipo < 0 || tipo > 2) return;
    Grupos[static_cast<size_t>(grupo)].Tipo = kTiposComp[tipo].Codigo;
    FocarAposMontagem([this, grupo, tipo]() -> QWidget* {
        const auto g = static_cast<size_t>(grupo);
        const auto t = static_cast<size_t>(tipo);
        return g < BotoesTipo.size() && t < BotoesTipo[g].size() ? BotoesTipo[g][t] : nullptr;
    });
    AgendarMontagem();
}

void TPainelComplementos::NovaOpcao(int grupo) {
    ColetarEdicao();
    if (grupo < 0 || grupo >= static_cast<int>(Grupos.size())) return;
    Grupos[static_cast<size_t>(grupo)].Opcoes.push_back({});
    // Straight on to typing the new option's name.
    FocarAposMontagem([this, grupo]() -> QWidget* {
        const auto g = static_cast<size_t>(grupo);
        return g < CamposOpcao.size() && !CamposOpcao[g].empty() ? CamposOpcao[g].back() : nullptr;
    });
    AgendarMontagem();
}

void TPainelComplementos::RemoverOpcao(int grupo, int opcao) {
    // Both indices come from the last rebuild; a stale or out-of-range option changes nothing but
    // still rebuilds nothing, since the return comes before scheduling.
    ColetarEdicao();
    if (grupo < 0 || grupo >= static_cast<int>(Grupos.size())) return;
    auto& opcoes = Grupos[static_cast<size_t>(grupo)].Opcoes;
    if (opcao < 0 || opcao >= static_cast<int>(opcoes.size())) return;
    opcoes.erase(opcoes.begin() + opcao);
    // The "×" of the option that took its place, else the group's "+ Opção".
    FocarAposMontagem([this, grupo, opcao]() -> QWidget* {
        const auto g = static_cast<size_t>(grupo);
        const auto o = static_cast<size_t>(opcao);
        if (g < RotulosTirar.size() && o < RotulosTirar[g].size()) return RotulosTirar[g][o];
        return g < RotulosNovaOpcao.size() ? RotulosNovaOpcao[g] : nullptr;
    });
    AgendarMontagem();
}

void TPainelComplementos::MontarEditor() {
    // Deletes every direct child of the groups panel, then builds one card per group from Grupos
    // and refills the widget tables in the same order, so index i always matches Grupos[i].
    // Montando stays true throughout, so the price fields' handlers ignore the text set while
    // building.
    FMontagemAgendada = false;
    Montando = true;
    for (QWidget* filho : PainelGrupos->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete filho;
    const size_t n = Grupos.size();
    CamposNome.assign(n, nullptr);
    CamposMin.assign(n, nullptr);
    CamposMax.assign(n, nullptr);
    CamposOpcao.assign(n, {});
    CamposPreco.assign(n, {});
    BotoesTipo.assign(n, {});
    RotulosRemover.assign(n, nullptr);
    RotulosNovaOpcao.assign(n, nullptr);
    RotulosTirar.assign(n, {});
    int y = 0;
    for (size_t i = 0; i < n; ++i) {
        auto* painel = new TPainel(PainelGrupos);
        painel->DefinirCor(CorRGB(paleta::LinhaAzul));
        // No whole card: the box rests on the card's rows (an option row at its top edge), so
        // that a wheel notch moves a few rows; a card that had to show whole or not at all
        // left it a resting place only every card or so.
        DefinirRaio(painel, 14);
        const int gi = static_cast<int>(i);
        MontarCabecalhoGrupo(painel, gi);
        MontarLimitesGrupo(painel, gi);
        const int altura = MontarOpcoesGrupo(painel, gi);
        painel->setGeometry(24, y, 392, altura);
        // Cards stack with 12 px between them; the new-group button goes under the last one.
        y += altura + 12;
    }
    BotaoNovoGrupo =
        CriarBotao(PainelGrupos, 24, y, 392, 38, QStringLiteral("+ Grupo de complementos"),
                   CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { NovoGrupo(); });
    BotaoNovoGrupo->setFont(FonteKit(14, 2));
    DefinirRaio(BotaoNovoGrupo, 19);
    // The height covers the button's 38 px plus 16 px under it.
    AlturaGrupos = y + 54;
    // Children created inside an already visible parent stay hidden until they are shown.
    for (QWidget* filho : PainelGrupos->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        filho->show();
    AjustarAlturaGrupos();
    if (isVisible()) ReaplicarEstilos(PainelGrupos);
    Montando = false;
    // The focus target is resolved only now, from the rebuilt tables, and cleared so that it is
    // used once; the control is scrolled into view before it takes focus.
    if (FFocoAposMontagem) {
        QWidget* alvo = FFocoAposMontagem();
        FFocoAposMontagem = nullptr;
        if (alvo) {
            MostrarNaRolagemInteira(CaixaRolagem, alvo, 8);
            alvo->setFocus(Qt::OtherFocusReason);
        }
    }
}

void TPainelComplementos::AjustarAlturaGrupos() {
    // At the end of its scroll the box leaves no group's row out at its top, where the blank
    // band would stay for good.
    PainelGrupos->resize(
        424, AlturaSemCorteNoFim(PainelGrupos, AlturaGrupos, CaixaRolagem->viewport()->height()));
}

// The group's name, "Remover" and its three type buttons.
void TPainelComplementos::MontarCabecalhoGrupo(TPainel* painel, int gi) {
    // Widgets go into the tables at index gi. The lambdas capture gi, which stays right until the
    // next rebuild.
    const TGrupoComp& g = Grupos[static_cast<size_t>(gi)];
    const QColor azul = CorRGB(paleta::Azul);
    QLineEdit* nome = CampoComp(painel, 12, 12, 284, false, 60);
    DefinirDica(nome, QStringLiteral("Nome do grupo (ex.: Bordas)"));
    nome->setText(ParaQString(g.Nome));
    CamposNome[static_cast<size_t>(gi)] = nome;
    auto* remover = new TRotuloAcaoComp(painel, [this, gi] { RemoverGrupo(gi); });
    RotuloComp(remover, 304, 22, 76, 18, 12, true, CorRGB(paleta::Vermelho));
    remover->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    remover->setText(QStringLiteral("Remover"));
    // As wide as its text, at the same right edge: the focus mark goes round the word.
    const int larguraRemover = std::min(76, remover->sizeHint().width() + 4);
    remover->setGeometry(380 - larguraRemover, 22, larguraRemover, 18);
    RotulosRemover[static_cast<size_t>(gi)] = remover;
    int x = 12;
    // The three kind buttons sit side by side with kEspacoTiposComp between them, and the one
    // matching the group's kind is drawn filled. A kind code that matches none leaves all three
    // white.
    for (int t = 0; t < 3; ++t) {
        const bool este = g.Tipo == kTiposComp[t].Codigo;
        TBotaoHover* b = CriarBotao(
            painel, x, 58, kTiposComp[t].Largura, 30, QString::fromUtf8(kTiposComp[t].Legenda),
            este ? azul : QColor(Qt::white), este ? QColor(Qt::white) : azul,
            [this, gi, t](TPainel*) { MudarTipo(gi, t); });
        b->setFont(FonteKit(12, 2));
        BotoesTipo[static_cast<size_t>(gi)].push_back(b);
        x += kTiposComp[t].Largura + kEspacoTiposComp;
    }
}

// "Cliente escolhe:" with the minimum and the maximum, and the note under them.
void TPainelComplementos::MontarLimitesGrupo(TPainel* painel, int gi) {
    const TGrupoComp& g = Grupos[static_cast<size_t>(gi)];
    const QColor cinza = CorRGB(paleta::TextoSuave);
    // Allows up to two digits, which matches the length limit of 2, so min and max run from 0 to
    // 99.
    const QRegularExpression soDigitos(QStringLiteral("[0-9]{0,2}"));
    RotuloComp(new QLabel(QStringLiteral("Cliente escolhe:"), painel), 12, 106, 112, 18, 12, true,
               CorRGB(paleta::Texto));
    RotuloComp(new QLabel(QStringLiteral("mín"), painel), 124, 106, 28, 18, 12, false, cinza);
    QLineEdit* minimo = CampoComp(painel, 152, 96, 56, true, 2);
    minimo->setValidator(new QRegularExpressionValidator(soDigitos, minimo));
    minimo->setText(QString::number(g.Minimo));
    CamposMin[static_cast<size_t>(gi)] = minimo;
    RotuloComp(new QLabel(QStringLiteral("máx"), painel), 218, 106, 30, 18, 12, false, cinza);
    QLineEdit* maximo = CampoComp(painel, 248, 96, 56, true, 2);
    maximo->setValidator(new QRegularExpressionValidator(soDigitos, maximo));
    DefinirDica(maximo, QStringLiteral("—"));
    // A negative Maximo leaves the field empty with its dash hint; ColetarEdicao reads an empty
    // field back as -1.
    if (g.Maximo >= 0) maximo->setText(QString::number(g.Maximo));
    CamposMax[static_cast<size_t>(gi)] = maximo;
    RotuloComp(
        new QLabel(QStringLiteral("mínimo 0 = opcional  ·  máximo vazio = sem limite"), painel), 12,
        138, 368, 16, 11, false, cinza);
}

// One row per option (its name, its price where the type has one, "×") and "+ Opção"; returns
// the card's height.
int TPainelComplementos::MontarOpcoesGrupo(TPainel* painel, int gi) {
    // Option rows are 46 px apart, starting at 160 under the limits; the card ends 32 px after the
    // last row's step, which holds "+ Opção". With two options, the rows are at 160 and 206, "+
    // Opção" is at 254, and the height is 284.
    const size_t i = static_cast<size_t>(gi);
    const TGrupoComp& g = Grupos[i];
    const QRegularExpression precoDigitado(QStringLiteral("[0-9.,]*"));
    const bool comPreco = TipoMostraPreco(g.Tipo);
    const QString dica = g.Tipo == "ingrediente" ? QStringLiteral("Ingrediente (ex.: Cebola)")
                         : g.Tipo == "sabor"     ? QStringLiteral("Sabor (ex.: Calabresa)")
                                                 : QStringLiteral("Opção (ex.: Catupiry)");
    int y2 = 160;
    for (size_t j = 0; j < g.Opcoes.size(); ++j) {
        const int oj = static_cast<int>(j);
        // Without a price, the name field also takes the price's room: 330 wide instead of 220.
        QLineEdit* opcao = CampoComp(painel, 12, y2, comPreco ? 220 : 330, false, 60);
        DefinirDica(opcao, dica);
        opcao->setText(ParaQString(g.Opcoes[j].Nome));
        CamposOpcao[i].push_back(opcao);
        QLineEdit* preco = nullptr;
        if (comPreco) {
            RotuloComp(new QLabel(QStringLiteral("+R$"), painel), 240, y2 + 10, 30, 18, 13, true,
                       QColor(128, 128, 128));
            preco = CampoComp(painel, 270, y2, 82, true, 0);
            DefinirDica(preco, QStringLiteral("0,00"));
            preco->setValidator(new QRegularExpressionValidator(precoDigitado, preco));
            // A zero price leaves the field empty so that its 0,00 hint shows.
            if (g.Opcoes[j].Preco > 0)
                preco->setText(ParaQString(FormatarMoeda(g.Opcoes[j].Preco)));
            // Reformats the price as the user types. Montando blocks both the build's own setText
            // and the textChanged caused by writing the reformatted text. The cursor goes to the
            // end, where new digits arrive.
            connect(preco, &QLineEdit::textChanged, this, [this, preco](const QString& texto) {
                if (Montando) return;
                const QString novo = ReformatarPrecoComplementos(texto);
                if (novo == texto) return;
                Montando = true;
                preco->setText(novo);
                preco->setCursorPosition(static_cast<int>(novo.size()));
                Montando = false;
            });
        }
        // A null entry stands for a kind without a price and keeps CamposPreco aligned with
        // CamposOpcao; ColetarEdicao skips it.
        CamposPreco[i].push_back(preco);
        auto* tirar = new TRotuloAcaoComp(painel, [this, gi, oj] { RemoverOpcao(gi, oj); });
        RotuloComp(tirar, 356, y2 + 6, 24, 26, 20, true, CorRGB(paleta::Vermelho));
        tirar->setAlignment(Qt::AlignCenter);
        tirar->setText(QStringLiteral("×"));
        RotulosTirar[i].push_back(tirar);
        y2 += 46;
    }
    auto* mais = new TRotuloAcaoComp(painel, [this, gi] { NovaOpcao(gi); });
    RotuloComp(mais, 12, y2 + 2, 200, 20, 13, true, CorRGB(0x007A55));
    mais->setText(QStringLiteral("+ Opção"));
    // Narrowed to its text plus 4 px, at most 200, so that the focus mark goes round the words.
    mais->resize(std::min(200, mais->sizeHint().width() + 4), mais->height());
    RotulosNovaOpcao[i] = mais;
    return y2 + 32;
}

}  // namespace ov
