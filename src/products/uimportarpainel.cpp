/*
 * Draws the dashed zone clicked to choose a file, and runs the "Importar produtos" sheet around
 * it. Choosing a file starts job 0, a check, on the worker held by FTrabalho. When a job ends, the
 * callback given to EntregarNaInterface calls AoTerminarTrabalho, which passes the output to
 * TratarResultado. After a check, that fills the summary and the rows and shows the Importar
 * button. Clicking the button starts job 1, the import; Timer reports the seconds taken, and at
 * the end the products are reloaded and AoConcluir is called. FOcupado blocks a second job and
 * closing the sheet, and ArrumarMensagem redoes the layout whenever the rows, the body's size or
 * the button's visibility change.
 */
#include "products/uimportarpainel.h"

#include "core/unumeros.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/upaleta.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ov {

namespace uimportarpainel {

// Radius of the corner arcs; their centres sit 17 px in from each side.
constexpr double kRaioZona = 16;

// Appends points evenly from a to b, both ends included, about one per pixel: n = round(length) +
// 1, never below 2. A 10 px piece gives 11 points at t = 0, 0.1, …, 1. A zero-length piece still
// gives two equal points.
void Reta(std::vector<TPto>& pontos, TPto a, TPto b) {
    const double comprimento = std::hypot(b.X - a.X, b.Y - a.Y);
    const int n = std::max(2, static_cast<int>(ArredondarInteiro(comprimento)) + 1);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        pontos.push_back({a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t});
    }
}

// Appends 13 points, from deGraus to ateGraus in 12 equal steps, on the circle of radius kRaioZona
// around (cx, cy). The degrees are turned into radians. Because y grows downward, -90 is the top
// of the circle and 90 the bottom.
void Arco(std::vector<TPto>& pontos, double cx, double cy, double deGraus, double ateGraus) {
    for (int i = 0; i <= 12; ++i) {
        const double theta = (deGraus + (ateGraus - deGraus) * i / 12.0) * std::numbers::pi / 180.0;
        pontos.push_back({cx + kRaioZona * std::cos(theta), cy + kRaioZona * std::sin(theta)});
    }
}

}  // namespace uimportarpainel

// Walks the outline clockwise: top edge left to right, top-right arc, right edge down,
// bottom-right arc, bottom edge right to left, then the bottom-left and top-left arcs with the
// left edge going up between them. The reserve is one point per perimeter pixel plus 64, which
// covers the four arcs' 52 points. For 408 x 150, the top edge spans 374 px and gives 375 points.
std::vector<TPto> ContornoZonaArquivo(int w, int h) {
    using uimportarpainel::Arco;
    using uimportarpainel::Reta;
    const double W = w, H = h;
    std::vector<TPto> pontos;
    pontos.reserve(static_cast<size_t>(2 * (w + h)) + 64);
    Reta(pontos, {17, 1.5}, {W - 17, 1.5});
    Arco(pontos, W - 17, 17, -90, 0);
    Reta(pontos, {W - 1.5, 17}, {W - 1.5, H - 17});
    Arco(pontos, W - 17, H - 17, 0, 90);
    Reta(pontos, {W - 17, H - 1.5}, {17, H - 1.5});
    Arco(pontos, 17, H - 17, 90, 180);
    Reta(pontos, {1.5, H - 17}, {1.5, 17});
    Arco(pontos, 17, 17, 180, 270);
    return pontos;
}

// Dashes follow the point order, so the pattern runs on across edges and arcs without restarting.
// A pair is drawn when it starts in the drawn phase.
std::vector<QLineF> TracosZonaArquivo(int w, int h) {
    const std::vector<TPto> pontos = ContornoZonaArquivo(w, h);
    std::vector<QLineF> tracos;
    bool desenhando = true;
    double corrida = 0;
    for (size_t i = 1; i < pontos.size(); ++i) {
        const TPto a = pontos[i - 1], b = pontos[i];
        if (desenhando)
            tracos.emplace_back(Arredondar(a.X), Arredondar(a.Y), Arredondar(b.X), Arredondar(b.Y));
        // Every pair adds its length, drawn or not. The phase flips once the run reaches 8 drawn
        // or 6 skipped, and the run goes back to zero, so any excess over the threshold is
        // dropped.
        corrida += std::hypot(b.X - a.X, b.Y - a.Y);
        if (desenhando && corrida >= 8) {
            desenhando = false;
            corrida = 0;
        } else if (!desenhando && corrida >= 6) {
            desenhando = true;
            corrida = 0;
        }
    }
    return tracos;
}

TZonaArquivo::TZonaArquivo(QWidget* pai)
    : TPainel(pai),
      Titulo(QStringLiteral("Clique para escolher o arquivo")),
      Subtitulo(QStringLiteral("Planilha .xls, .xlsx, .csv ou .txt de outro sistema")) {
    // 408 px fills the sheet's 440 px body between 16 px margins; the drawing's fixed y positions
    // assume the height of 150.
    resize(408, 150);
    setCursor(Qt::PointingHandCursor);
    // paintEvent fills the whole rectangle first, so Qt need not clear the background before it
    // paints.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void TZonaArquivo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor azul = CorRGB(paleta::Azul);
    // When the mouse is away, the parent's colour is used so the corners outside the rounded
    // outline blend into the body.
    if (Sobre) {
        p.fillRect(rect(), CorRGB(paleta::AzulPalido));
    } else {
        p.fillRect(rect(), parentWidget() ? ObterCorDoPai(this) : QColor(Qt::white));
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    if (Sobre) {
        p.setPen(Qt::NoPen);
        p.setBrush(CorRGB(paleta::AzulPalido));
        // Radius 16 matches kRaioZona, so the pale fill follows the dashed outline.
        p.drawRoundedRect(QRectF(1, 1, width() - 2, height() - 2), 16, 16);
    }
    // A flat cap keeps each dash at the length TracosZonaArquivo gave it, without round ends that
    // would close the gaps.
    p.setPen(QPen(Sobre ? azul : CorRGB(0xC9D1D6), 2, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const std::vector<QLineF> tracos = TracosZonaArquivo(width(), height());
    p.drawLines(tracos.data(), static_cast<int>(tracos.size()));

    // Tray and upward arrow, centred horizontally, at fixed heights inside the 150 px zone.
    const int cx = width() / 2;
    p.setPen(QPen(azul, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF bandeja[] = {QPointF(cx - 14, 44), QPointF(cx - 14, 52), QPointF(cx + 14, 52),
                               QPointF(cx + 14, 44)};
    p.drawPolyline(bandeja, 4);
    p.drawLine(QPointF(cx, 46), QPointF(cx, 24));
    const QPointF seta[] = {QPointF(cx - 7, 31), QPointF(cx, 24), QPointF(cx + 7, 31)};
    p.drawPolyline(seta, 3);

    const QFont fTitulo = FonteKit(14, 2);
    const QFontMetrics mTitulo(fTitulo);
    p.setFont(fTitulo);
    p.setPen(Qt::black);
    // 74 and 100 are the tops of the two text lines; adding the ascent turns them into baselines.
    // The x offset centres each text by its measured width.
    p.drawText(QPoint((width() - mTitulo.horizontalAdvance(Titulo)) / 2, 74 + mTitulo.ascent()),
               Titulo);
    const QFont fSub = FonteKit(12);
    const QFontMetrics mSub(fSub);
    p.setFont(fSub);
    p.setPen(CorRGB(paleta::TextoLegenda));
    p.drawText(QPoint((width() - mSub.horizontalAdvance(Subtitulo)) / 2, 100 + mSub.ascent()),
               Subtitulo);
}

// Hover only changes Sobre; update() schedules the repaint, which reads it.
void TZonaArquivo::enterEvent(QEnterEvent* evento) {
    Sobre = true;
    update();
    TPainel::enterEvent(evento);
}

void TZonaArquivo::leaveEvent(QEvent* evento) {
    Sobre = false;
    update();
    TPainel::leaveEvent(evento);
}

}  // namespace ov

// ---- the import sheet

#include "core/uapi.h"
#include "core/uentregatrabalho.h"
#include "core/uprod.h"
#include "core/utexto.h"
#include "widgets/ucontroles.h"
#include "widgets/upainellateral.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>

#include <exception>
#include <filesystem>

namespace ov {

namespace uimportarpainel {

// Places a label at a fixed geometry with top-left alignment, so text that wraps grows downward
// from y.
QLabel* RotuloImportar(QWidget* pai, int x, int y, int w, int h, int tamanho, bool negrito) {
    QLabel* r = CriarTextoLivre(pai, tamanho, negrito);
    r->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    r->setGeometry(x, y, w, h);
    return r;
}

// What the import does with a row, in the rows' list, and its colour.
QString TextoDestino(TDestinoLinhaImportada destino) {
    // Any value not listed here gives an empty text.
    switch (destino) {
        case TDestinoLinhaImportada::Novo:
            return QStringLiteral("novo");
        case TDestinoLinhaImportada::Atualiza:
            return QStringLiteral("atualiza");
        case TDestinoLinhaImportada::Variacao:
            return QStringLiteral("variação");
        case TDestinoLinhaImportada::Inativo:
            return QStringLiteral("inativo");
        case TDestinoLinhaImportada::SemDescricao:
            return QStringLiteral("sem descrição");
        case TDestinoLinhaImportada::PrecoErrado:
            return QStringLiteral("preço errado");
    }
    return {};
}

// Green for rows that go in (new or updated), red for a wrong price, and grey for variation,
// inactive and no-description rows.
QColor CorDestino(TDestinoLinhaImportada destino) {
    switch (destino) {
        case TDestinoLinhaImportada::Novo:
        case TDestinoLinhaImportada::Atualiza:
            return CorRGB(paleta::Verde);
        case TDestinoLinhaImportada::PrecoErrado:
            return CorRGB(paleta::Vermelho);
        default:
            return CorRGB(paleta::TextoLegenda);
    }
}

// The row's second line: where it is in the file, its code, its price and stock as read.
QString DetalheLinha(const TLinhaImportada& l) {
    // The price text read from the file is shown in quotes in preference to the parsed price, and
    // a negative preco means no price. For example: linha 5 · código 123 · preço "abc". Stock is
    // shown with up to three decimals.
    QString texto = QStringLiteral("linha %1").arg(l.numero);
    if (!l.codigo.empty()) texto += QStringLiteral("  ·  código ") + ParaQString(l.codigo);
    texto += QStringLiteral("  ·  ");
    if (!l.precoLido.empty())
        texto += QStringLiteral("preço \"") + ParaQString(l.precoLido) + QStringLiteral("\"");
    else if (l.preco >= 0)
        texto += ParaQString(FormatarReais(l.preco));
    else
        texto += QStringLiteral("sem preço");
    if (l.temEstoque)
        texto += QStringLiteral("  ·  estoque ") +
                 ParaQString(FormatarNumero(l.estoque, "#,##0.###", FormatoVirgula));
    return texto;
}

}  // namespace uimportarpainel

// The lambda captures tarefa and caminho by value, so the job keeps its own copy of the path. Task
// 1 imports and any other value checks. The result is whatever FTrabalho.Iniciar returns.
bool TTrabalhoImportar::Iniciar(int tarefa, const std::string& caminho) {
    return FTrabalho.Iniciar([tarefa, caminho] {
        TSaidaImportar s;
        s.Tarefa = tarefa;
        if (tarefa == 1)
            s.Ok = ImportarArquivo(caminho, s.Resultado, s.Erro);
        else
            s.Ok = ConferirArquivo(caminho, s.Info, s.Erro);
        return s;
    });
}

// If taking the result throws a std::exception, it becomes an output with Ok false and a message
// the user can read.
TSaidaImportar TTrabalhoImportar::Pegar() {
    try {
        return FTrabalho.Pegar();
    } catch (const std::exception&) {
        TSaidaImportar s;
        s.Erro = "Não consegui abrir o arquivo (ele pode estar aberto em outro programa).";
        return s;
    }
}

// Widgets sit at fixed positions in the 440 px body: x 16, width 408. The button and the row list
// stay hidden until a check succeeds.
TPainelImportar::TPainelImportar(QWidget* dono)
    : TFolhaGaveta(dono, 440, QStringLiteral("Importar produtos")) {
    using uimportarpainel::RotuloImportar;
    TPainel* corpo = Gaveta()->Corpo;
    Intro = RotuloImportar(corpo, 16, 14, 408, 84, 13, false);
    DefinirCorTexto(Intro, CorRGB(paleta::TextoLegenda));
    Intro->setText(QStringLiteral(
        "Envie a lista de produtos (.xls, .xlsx, .csv ou .txt) de qualquer sistema. Reconhece "
        "sozinho Olist e os formatos de mercado que já conhecemos; se for outro, importe pelo "
        "site (lá você aponta qual coluna é qual). Produto com o mesmo código é atualizado; o "
        "que é novo entra fora do catálogo online."));
    Zona = new TZonaArquivo(corpo);
    Zona->move(16, 108);
    Zona->AoClicar = [this](TPainel*) { EscolherArquivo(); };
    NomeArquivo = RotuloImportar(corpo, 16, 274, 408, 20, 14, true);
    Resumo = RotuloImportar(corpo, 16, 300, 408, 120, 14, false);
    BotaoImportar =
        CriarBotao(corpo, 16, 432, 408, 52, QStringLiteral("Importar"), CorRGB(paleta::Azul),
                   Qt::white, [this](TPainel*) { AoClicarImportar(); });
    BotaoImportar->hide();
    Mensagem = RotuloImportar(corpo, 16, 496, 408, 80, 13, true);
    Linhas = new TListView(corpo);
    Linhas->setFont(FonteKit(13));
    Linhas->AlturaCabecalho = 28;
    Linhas->AlturaLinha = 44;
    Linhas->Columns.Adicionar({{QStringLiteral("Linhas do arquivo"), 248, TAlinhamento::Esquerda},
                               {QStringLiteral("Na importação"), 152, TAlinhamento::Direita}});
    Linhas->ColunaPrincipal = 0;
    Linhas->hide();
    // With these filters, a body resize and the button showing or hiding both lead to
    // ArrumarMensagem.
    corpo->installEventFilter(this);
    BotaoImportar->installEventFilter(this);
    Timer = new QTimer(this);
    // Ticks every 400 ms; AoContarSegundos updates the message only on every third tick.
    Timer->setInterval(400);
    connect(Timer, &QTimer::timeout, this, [this] { AoContarSegundos(); });
    EntregarNaInterface(FTrabalho, this, [this] { AoTerminarTrabalho(); });
    EscolherArquivoImportacao = [this] {
        return QFileDialog::getOpenFileName(
            Gaveta() ? Gaveta()->window() : nullptr, QStringLiteral("Escolher a lista de produtos"),
            QString(),
            QStringLiteral("Listas de produtos (*.xls *.xlsx *.csv *.txt);;Todos os arquivos (*)"));
    };
}

// The click callbacks capture this, so they are cleared while the drawer that owns the controls
// still exists.
TPainelImportar::~TPainelImportar() {
    Timer->stop();
    if (Gaveta()) {
        Zona->AoClicar = nullptr;
        BotaoImportar->AoClicar = nullptr;
    }
}

// While busy, the state is kept, so reopening shows the running job; otherwise the sheet starts
// empty.
void TPainelImportar::Abrir() {
    if (!FOcupado) {
        FCaminho.clear();
        NomeArquivo->clear();
        Resumo->clear();
        Mensagem->clear();
        BotaoImportar->hide();
        Zona->show();
        MostrarLinhas({});
    }
    TFolhaGaveta::Abrir();
}

bool TPainelImportar::Fechar() {
    if (FOcupado) {
        MostrarMensagem(QStringLiteral("Importando… espere terminar para fechar."), true);
        return false;
    }
    return TFolhaGaveta::Fechar();
}

// Cancelling the dialog leaves the previous file and results as they were. Otherwise the old
// summary and rows are cleared and job 0 checks the new file.
void TPainelImportar::EscolherArquivo() {
    if (FOcupado || !EscolherArquivoImportacao) return;
    const QString arquivo = EscolherArquivoImportacao();
    if (arquivo.isEmpty()) return;
    FCaminho = arquivo.toStdString();
    NomeArquivo->setText(
        QString::fromStdString(std::filesystem::path(FCaminho).filename().string()));
    Resumo->clear();
    MostrarLinhas({});
    BotaoImportar->hide();
    MostrarMensagem(QStringLiteral("Lendo o arquivo…"), false);
    IniciarTrabalho(0);
}

// Hiding the button and the zone keeps a second file or import from starting. The count comes from
// the last successful check.
void TPainelImportar::AoClicarImportar() {
    if (FOcupado || FCaminho.empty()) return;
    BotaoImportar->hide();
    Zona->hide();
    MostrarMensagem(QStringLiteral("Importando %1 produtos… pode levar alguns minutos. Não feche o "
                                   "programa.")
                        .arg(FUltimaConferencia.produtos),
                    false);
    IniciarTrabalho(1);
}

// If the worker refuses because a job is already in hand, no state changes. Only the import runs
// the clock. The busy cursor lives in the optional until TratarResultado resets it.
void TPainelImportar::IniciarTrabalho(int tarefa) {
    if (!FTrabalho.Iniciar(tarefa, FCaminho)) return;
    FOcupado = true;
    FTiques = 0;
    FTarefa = tarefa;
    if (tarefa == 1) Timer->start();
    FCursorEspera.emplace(Qt::BusyCursor);
}

// A notice that arrives before a result is ready is ignored.
void TPainelImportar::AoTerminarTrabalho() {
    if (!FTrabalho.Pronto()) return;
    Timer->stop();
    TratarResultado(FTrabalho.Pegar());
}

// The seconds shown use integer division: tick 3 gives 1200/1000 = 1, tick 6 gives 2, tick 9 gives
// 3.
void TPainelImportar::AoContarSegundos() {
    ++FTiques;
    if (FTarefa == 1 && FTiques % 3 == 0)
        MostrarMensagem(QStringLiteral("Importando %1 produtos… %2 s. Não feche o programa.")
                            .arg(FUltimaConferencia.produtos)
                            .arg(FTiques * 400 / 1000),
                        false);
}

// Busy state is cleared first on every path, so a failed job lets the user choose again at once.
void TPainelImportar::TratarResultado(const TSaidaImportar& s) {
    FCursorEspera.reset();
    FOcupado = false;
    if (!s.Ok) {
        MostrarLinhas({});
        MostrarMensagem(QString::fromStdString(s.Erro), true);
        Zona->show();
        BotaoImportar->hide();
        return;
    }
    if (s.Tarefa == 0) {
        // Kept so the import's messages can show the product count of this check.
        FUltimaConferencia = s.Info;
        const TImportInfo& i = s.Info;
        QStringList linhas;
        linhas << QStringLiteral("Formato: ") + NomeFormato(i.formato)
               << QStringLiteral("%1 produtos ativos encontrados").arg(i.produtos);
        if (i.comVariacao > 0)
            linhas << QStringLiteral("%1 com variações (%2 opções no total)")
                          .arg(i.comVariacao)
                          .arg(i.totalVariacoes);
        linhas << QStringLiteral("%1 ignorados (inativos ou sem descrição)").arg(i.ignorados)
               << QStringLiteral("%1 categorias novas serão criadas").arg(i.categoriasNovas);
        if (!i.precosInvalidos.empty()) {
            QStringList onde;
            for (const std::string& p : i.precosInvalidos)
                onde << QString::fromStdString(p);
            linhas << QStringLiteral("%1 com preço errado, ficam de fora: %2")
                          .arg(i.precosInvalidos.size())
                          .arg(onde.join(QStringLiteral(", ")));
        }
        Resumo->setText(linhas.join(QStringLiteral("\r\n")));
        MostrarLinhas(i.linhas);
        BotaoImportar->DefinirLegenda(QStringLiteral("Importar %1 produtos").arg(i.produtos));
        BotaoImportar->show();
        BotaoImportar->update();
        MostrarMensagem(QStringLiteral("Confira e clique em Importar."), false);
        return;
    }
    const TImportResultado& r = s.Resultado;
    QString resumo = QStringLiteral(
                         "%1 produto(s) novo(s) e %2 atualizado(s). %3 categoria(s) "
                         "nova(s).")
                         .arg(r.criados)
                         .arg(r.atualizados)
                         .arg(r.categoriasCriadas);
    if (r.duplicadosIgnorados > 0)
        resumo += QStringLiteral(
                      " %1 código(s) repetido(s) no arquivo: ficou o mais completo de "
                      "cada.")
                      .arg(r.duplicadosIgnorados);
    Resumo->setText(resumo);
    MostrarLinhas({});
    if (!r.erros.empty())
        MostrarMensagem(
            QStringLiteral("Importou, mas com avisos: ") + QString::fromStdString(r.erros), true);
    else
        MostrarMensagem(QStringLiteral("Importação concluída."), false);
    Zona->show();
    std::string erro;
    // Errors from reloading the products are left in erro and not shown.
    RecarregarProdutos(erro);
    if (AoConcluir) AoConcluir();
}

// FMensagemErro records red or green, and MensagemErro() reports it.
void TPainelImportar::MostrarMensagem(const QString& texto, bool erro) {
    FMensagemErro = erro;
    Mensagem->setText(texto);
    QPalette pal = Mensagem->palette();
    pal.setColor(QPalette::WindowText, erro ? CorRGB(paleta::Vermelho) : CorRGB(paleta::Verde));
    Mensagem->setPalette(pal);
    // Beside the rows the message's height follows its text.
    if (!Linhas->isHidden()) ArrumarMensagem();
}

// BeginUpdate and EndUpdate batch the refill. ColunaCor 1 applies the destination colour to the
// second column only.
void TPainelImportar::MostrarLinhas(const std::vector<TLinhaImportada>& linhas) {
    using namespace uimportarpainel;
    Linhas->Items.BeginUpdate();
    Linhas->Items.Clear();
    for (const TLinhaImportada& l : linhas) {
        TListItem* item = Linhas->Items.Add();
        item->Caption = l.nome.empty() ? QStringLiteral("(sem descrição)") : ParaQString(l.nome);
        item->Subtitulo = DetalheLinha(l);
        item->SubItems << TextoDestino(l.destino);
        item->ColunaCor = 1;
        item->CorTexto = CorDestino(l.destino);
    }
    Linhas->Items.EndUpdate();
    Linhas->setVisible(!linhas.empty());
    ArrumarMensagem();
}

// With no rows, every control sits at its fixed place. The message starts at 496, but on a short
// body with the button hidden it rises, no higher than the button's 432. For h = 540: 496 + 88 >
// 540, so topo = max(432, 452) = 452 and the height is clamp(80, 20, 80) = 80.
void TPainelImportar::ArrumarMensagem() {
    TPainelLateral* gaveta = Gaveta();
    if (!gaveta) return;
    const int h = gaveta->Corpo->height();
    if (Linhas->isHidden()) {
        Intro->show();
        Zona->move(16, 108);
        NomeArquivo->move(16, 274);
        Resumo->setGeometry(16, 300, 408, 120);
        BotaoImportar->move(16, 432);
        int topo = 496;
        if (topo + 80 + 8 > h && BotaoImportar->isHidden()) topo = std::max(432, h - 8 - 80);
        Mensagem->setGeometry(16, topo, 408, std::clamp(h - 8 - topo, 20, 80));
        return;
    }
    // With rows, the layout is built from the bottom up: the message height follows its text (20
    // to 80), the button sits above it and the list ends 8 px above the button.
    const int alturaMensagem = std::clamp(Mensagem->heightForWidth(408), 20, 80);
    const int topoMensagem = h - 8 - alturaMensagem;
    const int topoBotao = topoMensagem - 8 - BotaoImportar->height();
    const int fimLista = (BotaoImportar->isHidden() ? topoMensagem : topoBotao) - 8;
    const int alturaResumo = std::clamp(Resumo->heightForWidth(408), 20, 120);
    // The header and three rows at least; else the intro (read already) gives its room, and
    // the list scrolls through what is left.
    const int minimo = Linhas->AlturaCabecalho + 3 * Linhas->AlturaLinha;
    // The minimum is 28 + 3 × 44 = 160. Below it, everything moves up 94 px and the intro is
    // hidden, so the zone takes y 14. For h = 700 with a 20 px message and a 52 px button:
    // fimLista is 604, the list starts at 428 and gets 176 px, so d = 0.
    const int d = fimLista - (300 + alturaResumo + 8) < minimo ? 94 : 0;
    Intro->setVisible(d == 0);
    Zona->move(16, 108 - d);
    NomeArquivo->move(16, 274 - d);
    Resumo->setGeometry(16, 300 - d, 408, alturaResumo);
    const int topoLista = 300 - d + alturaResumo + 8;
    Linhas->setGeometry(16, topoLista, 408, std::max(0, fimLista - topoLista));
    BotaoImportar->move(16, topoBotao);
    Mensagem->setGeometry(16, topoMensagem, 408, alturaMensagem);
}

// Only re-lays out the sheet; the event always goes on to the default handling.
bool TPainelImportar::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    TPainelLateral* gaveta = Gaveta();
    if ((gaveta && objeto == gaveta->Corpo && tipo == QEvent::Resize) ||
        (objeto == BotaoImportar && (tipo == QEvent::Show || tipo == QEvent::Hide)))
        ArrumarMensagem();
    return QObject::eventFilter(objeto, evento);
}

}  // namespace ov
