#include "fiscal/uradarpg.h"

#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/utexto.h"
#include "platform/uini.h"
#include "widgets/ubarraperiodo.h"
#include "widgets/ucabecalhopg.h"
#include "widgets/ucalendario.h"
#include "widgets/ucombo.h"
#include "widgets/uconferelayout.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/ulistamod.h"
#include "widgets/umascara.h"
#include "widgets/upaginaperiodo.h"
#include "widgets/upainellateral.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace ov {

namespace uradarpg {

constexpr unsigned kVerdeCartao = paleta::VerdeForte;
constexpr unsigned kAmbarNota = 0x8A5A00;
constexpr int kAlturaCabecalhoRadar = 236;
// The cards' top, from their bottom to the info line, and the line's room above the list.
constexpr int kTopoCartoesRadar = 132;
constexpr int kEspacoAposCartoesRadar = 26;
constexpr int kAlturaInfoRadar = 24;
constexpr int kEspacoAposCartoesSemInfo = 16;
// A row holds the name and the document under it; a short page gives the rows one line each
// when the list would otherwise show fewer than kLinhasAntesDeFechar of them.
constexpr int kLinhaRadar = 56;
constexpr int kLinhaRadarCompacta = 40;
constexpr int kLinhasAntesDeFechar = 6;
constexpr int kLarguraPainelRadar = 440;
// Narrower than this beside an open drawer, the page keeps its width under the drawer.
constexpr int kLarguraMinimaRadar = 700;
// When the title leaves the tabs no room on its row they take a row of their own below it;
// the rest of the page moves down by that row.
constexpr int kTopoSegundaLinhaRadar = 76;
constexpr int kAlturaSegundaLinhaRadar = 56;

const char* const kArquivoRadar = "radar.ini";

// Where the tax view's parts stand, down from the view's top: the reference places, and the
// compact ones of a page too short for them and the table's three rows (a 600-px window),
// where the parts close up, the figures take smaller faces and the table's rows share what
// is left. Nothing leaves.
struct TLugaresImposto {
    int Combo;  // the annex combo (its caption 10 px lower)
    int Verde, AlturaVerde;
    std::array<int, 4> Linhas, AlturasLinhas;  // the green card's lines
    int FonteEstimativa;                       // its second line, the estimate
    int Cartoes, AlturaCartao;
    std::array<int, 3> NoCartao, AlturasNoCartao;  // a card's title, value and second line
    int FonteValor;
    int AlturaNota;
    int Espaco;  // the room above the note and above the table
};
constexpr TLugaresImposto kLugaresImposto{8,  58,  124, {14, 34, 76, 98}, {22, 40, 22, 22},
                                          30, 196, 84,  {10, 28, 58},     {22, 30, 22},
                                          22, 36,  10};
constexpr TLugaresImposto kLugaresImpostoCompactos{4,  48,  100, {8, 26, 58, 76}, {18, 32, 18, 18},
                                                   24, 154, 62,  {4, 20, 44},     {16, 24, 16},
                                                   18, 34,  6};
constexpr int kRodapeImposto = 24;  // under the table
constexpr int kLinhaImposto = 44;
constexpr int kLinhaImpostoMinima = 30;

QString ReaisRadar(double v) {
    return ParaQString("R$ " + FormatarMoeda(v));
}

// The texts of the list's columns, each made once per distinct value while the list is
// filled and shared by every row that shows it: a supplier's name and CNPJ, a day, an amount
// repeat over many notes. The names are looked up by views of the notes' own texts (never of
// a copy), which outlive the filling.
class TTextosListaRadar {
public:
    // Room for the distinct values of that many notes made at once, not grown step by step.
    explicit TTextosListaRadar(std::size_t notas) {
        FTextos.reserve(notas / 2);
        FDatas.reserve(std::min<std::size_t>(notas, 400));
        FReais.reserve(notas);
    }

    const QString& Texto(std::string_view valor) {
        if (valor.empty()) return FNenhum;
        auto [posicao, novo] = FTextos.try_emplace(valor);
        if (novo) posicao->second = ParaQString(valor);
        return posicao->second;
    }
    const QString& Data(TDateTime valor) {
        if (valor == 0) return FNenhum;
        // A day's notes mostly come one after another: a time inside the day of the row before
        // takes its text without decoding the date again.
        if (valor >= FDiaDe && valor < FDiaAte) return *FTextoDia;
        const TDataHoraCivil c = DecodificarDataHora(valor);
        const int64_t dia = (static_cast<int64_t>(c.Ano) * 16 + c.Mes) * 32 + c.Dia;
        auto [posicao, nova] = FDatas.try_emplace(dia);
        if (nova) posicao->second = ParaQString(FormatarDataHora(valor, "dd/mm/yyyy"));
        // The times surely on that day: from its midnight to a millisecond before the next
        // (the last half millisecond rounds into the next day). Before 1899 the day runs the
        // other way from its whole part: such a date keeps no run.
        if (valor > 0) {
            FDiaDe = std::trunc(valor);
            FDiaAte = FDiaDe + 1 - 1.0 / (24 * 60 * 60 * 1000);
        } else {
            FDiaDe = FDiaAte = 0;
        }
        FTextoDia = &posicao->second;  // the map's elements stay in place as it grows
        return posicao->second;
    }
    const QString& Reais(double valor) {
        auto [posicao, novo] = FReais.try_emplace(valor);
        if (novo) posicao->second = ReaisRadar(valor);
        return posicao->second;
    }

private:
    const QString FNenhum = QStringLiteral("—");
    std::unordered_map<std::string_view, QString> FTextos;
    std::unordered_map<int64_t, QString> FDatas;
    TDateTime FDiaDe = 0, FDiaAte = 0;  // the day of the last date made, empty at first
    const QString* FTextoDia = nullptr;
    std::unordered_map<double, QString> FReais;
};

TPainel* NovoPainelRadar(QWidget* pai, unsigned cor) {
    auto* p = new TPainel(pai);
    p->DefinirCor(CorRGB(cor));
    return p;
}

TBotaoHover* NovoBotaoRadar(QWidget* pai, const QString& legenda, int largura, int altura,
                            int tag) {
    auto* b = new TBotaoHover(pai);
    b->resize(largura, altura);
    b->setFont(FonteKit(15, 2));
    b->DefinirLegenda(legenda);
    b->setCursor(Qt::PointingHandCursor);
    b->Tag = tag;
    return b;
}

std::string SoLetrasEDigitos(const std::string& texto) {
    std::string r;
    r.reserve(texto.size());
    for (char c : texto)
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            r.push_back(c);
    return r;
}

}  // namespace uradarpg

using namespace uradarpg;

// ---- pure functions ----

QString TextoModelo(int32_t modelo) {
    switch (modelo) {
        case 55:
            return QStringLiteral("NF-e");
        case 57:
            return QStringLiteral("CT-e");
        case 59:
            return QStringLiteral("CF-e");
        case 65:
            return QStringLiteral("NFC-e");
        default:
            break;
    }
    if (modelo < 1) return QStringLiteral("—");
    return QStringLiteral("Mod. ") + QString::number(modelo);
}

QString TextoSituacao(int32_t status) {
    switch (status) {
        case 1:
            return QStringLiteral("Autorizada");
        case 2:
            return QStringLiteral("Cancelada");
        case 3:
            return QStringLiteral("Denegada");
        default:
            return QStringLiteral("—");
    }
}

bool LerDataRadar(const QString& texto, TDateTime& data) {
    double d = 0;
    if (!LerTextoData(texto, d)) return false;
    data = d;
    return true;
}

QLabel* CriarRotuloRadar(QWidget* pai, int esquerda, int topo, int largura, int tamanho,
                         bool negrito, const QColor& cor) {
    return CriarTextoLivre(pai, QRect(esquerda, topo, largura, 22), tamanho, negrito, cor, false);
}

QString FormatarPercentual(double fracao) {
    return QString::number(std::round(fracao * 100.0 * 100.0) / 100.0, 'f', 2)
               .replace(QLatin1Char('.'), QLatin1Char(',')) +
           QStringLiteral("%");
}

void LimitesPeriodoRadar(int periodo, TDateTime hoje, TDateTime& inicio, TDateTime& fim) {
    const TDateTime d = SoData(hoje);
    fim = d;
    switch (periodo) {
        case 0:
            inicio = d;
            break;
        case 1:
            inicio = d - 6;
            break;
        case 2:
            inicio = d - 29;
            break;
        default: {
            const TDataHoraCivil c = DecodificarDataHora(d);
            TDateTime primeiro = d;
            CodificarData(c.Ano, c.Mes, 1, primeiro);
            inicio = primeiro;
            break;
        }
    }
}

QString ValidarPeriodoRadar(const QString& de, const QString& ate, TDateTime& inicio,
                            TDateTime& fim) {
    TDateTime d1 = 0, d2 = 0;
    if (!LerDataRadar(de, d1) || !LerDataRadar(ate, d2))
        return QStringLiteral("Digite as duas datas no formato dd/mm/aaaa.");
    if (d1 > d2) return QStringLiteral("A data final não pode ser antes da inicial.");
    if (std::lround(d2 - d1) > 366) return QStringLiteral("Escolha no máximo um ano por busca.");
    inicio = d1;
    fim = d2;
    return {};
}

TTotaisRadar SomarNotasRadar(const TNotasRadar& notas) {
    TTotaisRadar t;
    std::int64_t centavos = 0;
    for (const TNotaRadar& n : notas) {
        ++t.Notas;
        if (n.status == 2 || n.status == 3)
            ++t.Canceladas;
        else
            centavos += ArredondarCentavos(n.valor);
    }
    t.Total = static_cast<double>(centavos) / 100.0;
    return t;
}

std::string NomeArquivoDanfe(const std::string& chave) {
    return "danfe-" + SoLetrasEDigitos(chave).substr(0, 44) + ".html";
}

QString NomeArquivoXml(const std::string& chave) {
    return QStringLiteral("nota-") + ParaQString(SoLetrasEDigitos(chave)) + QStringLiteral(".xml");
}

TTextosImposto MontarTextosImposto(const TImpostoRadar& imp) {
    TTextosImposto t;
    t.Verde[0] = QStringLiteral("IMPOSTO DE ") + ParaQString(imp.rotulo).toUpper() +
                 QStringLiteral("  ·  vence em ") + ParaQString(imp.vence);
    t.Verde[1] = ReaisRadar(imp.imposto) + QStringLiteral("   (estimativa)");
    t.Verde[2] = ReaisRadar(imp.notas) + QStringLiteral(" em notas até agora × ") +
                 FormatarPercentual(imp.aliquota) + QStringLiteral(" (alíquota efetiva)");
    if (imp.temVenceAgora)
        t.Verde[3] = QStringLiteral("Vence agora, em ") + ParaQString(imp.venceAgoraVence) +
                     QStringLiteral(": o de ") + ParaQString(imp.venceAgoraRotulo) +
                     QStringLiteral(", ") + ReaisRadar(imp.venceAgoraImposto);
    t.Receita = ReaisRadar(imp.receitaAnterior);
    t.ComoFoi = ParaQString(imp.comoFoi);
    t.Faixa = QString::number(imp.faixa) + QStringLiteral("ª");
    t.Nominal = QStringLiteral("nominal ") + FormatarPercentual(imp.aliquotaNominal);
    t.Aliquota = FormatarPercentual(imp.aliquota);
    if (!imp.ehSimples) {
        t.Nota = QStringLiteral(
            "Esta conta é do Simples Nacional. O regime da loja no cadastro "
            "fiscal não é Simples: confira com o contador.");
    } else if (imp.acimaDoTeto) {
        t.Nota = QStringLiteral(
            "A receita dos meses anteriores passou de R$ 4.800.000,00, acima "
            "do teto do Simples. Fale com o contador.");
    } else if (imp.faltaHistorico && !imp.informou) {
        t.Nota = imp.primeiraNota.empty() ? QStringLiteral("O sistema ainda não tem notas.")
                                          : QStringLiteral("O sistema só tem nota a partir de ") +
                                                ParaQString(imp.primeiraNota) + QStringLiteral(".");
        t.Nota += QStringLiteral(
            " Se a empresa já faturava antes, informe os meses anteriores no "
            "site (Radar de NF-e, aba Imposto) para a alíquota bater com a do "
            "contador.");
    }
    return t;
}

QString TextoMesImposto(const TLinhaImposto& linha) {
    QString t = ParaQString(linha.rotulo);
    if (linha.atual)
        t += QStringLiteral("   (atual)");
    else if (linha.informado)
        t += QStringLiteral("   (informado)");
    return t;
}

int LerAnexoRadar() {
    const std::string caminho = CaminhoNaPastaDados(kArquivoRadar);
    if (caminho.empty()) return 1;
    const TArquivoIni ini(LerArquivoTexto(caminho, 64 * 1024));
    const long long v = ini.LerInteiro("imposto", "anexo", 1);
    return v >= 1 && v <= 5 ? static_cast<int>(v) : 1;
}

bool GravarAnexoRadar(int anexo) {
    std::string erro;
    if (ObterPastaDados(&erro).empty()) return false;
    const std::string caminho = CaminhoNaPastaDados(kArquivoRadar);
    if (caminho.empty()) return false;
    TArquivoIni ini(LerArquivoTexto(caminho, 64 * 1024));
    ini.GravarInteiro("imposto", "anexo", anexo);
    return GravarArquivoAtomico(caminho, ini.Texto());
}

// ---- the tax view ----

TVistaImposto::TVistaImposto(QWidget* pai) : TPainel(pai) {
    DefinirCor(CorRGB(paleta::Branco));
    anexo = LerAnexoRadar();
    RotuloAtividade = CriarRotuloRadar(this, 32, 18, 84, 14, true, CorRGB(paleta::TextoSuave));
    RotuloAtividade->setText(QStringLiteral("Atividade:"));
    ComboAnexo = new TComboModerno(this);
    ComboAnexo->setGeometry(116, 8, 420, 38);
    ComboAnexo->Items.Assign({QStringLiteral("Anexo I — Comércio (mercado, hortifruti, loja)"),
                              QStringLiteral("Anexo II — Indústria / fábrica"),
                              QStringLiteral("Anexo III — Serviços (instalação, reparo, alguns)"),
                              QStringLiteral("Anexo IV — Serviços (limpeza, vigilância, obra)"),
                              QStringLiteral("Anexo V — Serviços (intelectuais/técnicos)")});
    ComboAnexo->DefinirIndice(anexo - 1);
    ComboAnexo->AoMudar = [this](TComboModerno*) { AoMudarAnexo(); };

    CartaoVerde = NovoPainelRadar(this, kVerdeCartao);
    CartaoVerde->setGeometry(32, 58, 600, 124);
    const int topos[4] = {14, 34, 76, 98};
    const int tamanhos[4] = {13, 30, 13, 13};
    const bool negritos[4] = {true, true, false, true};
    for (std::size_t i = 0; i < 4; ++i)
        LinhasVerde[i] =
            CriarRotuloRadar(CartaoVerde, 20, topos[i], 560, tamanhos[i], negritos[i], Qt::white);
    const QString titulos[3] = {QStringLiteral("Receita dos meses anteriores"),
                                QStringLiteral("Faixa"), QStringLiteral("Alíquota efetiva")};
    for (std::size_t i = 0; i < 3; ++i) {
        Cartoes[i] = NovoPainelRadar(this, paleta::AzulPalido);
        Cartoes[i]->setGeometry(32, 196, 200, 84);
        TitulosCartao[i] =
            CriarRotuloRadar(Cartoes[i], 16, 10, 168, 12, true, CorRGB(paleta::TextoLegenda));
        TitulosCartao[i]->setText(titulos[i]);
        ValoresCartao[i] = CriarRotuloRadar(Cartoes[i], 16, 28, 168, 22, true, Qt::black);
        SegundasCartao[i] =
            CriarRotuloRadar(Cartoes[i], 16, 58, 168, 12, false, CorRGB(paleta::TextoLegenda));
        for (QLabel* l : {TitulosCartao[i], ValoresCartao[i], SegundasCartao[i]})
            l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    DefinirCorTexto(ValoresCartao[2], CorRGB(paleta::Verde));
    RotuloNota = CriarRotuloRadar(this, 32, 290, 600, 13, false, CorRGB(kAmbarNota));
    RotuloNota->setWordWrap(true);
    Tabela = new TListView(this);
    Tabela->setFont(FonteKit(14));
    Tabela->AlturaLinha = kLinhaImposto;
    Tabela->PermiteMarcar = false;
    DeclararListaPrincipal(Tabela);
    // The month keeps room for "dezembro de 2026   (atual)"; on a narrow page the figures,
    // which need far less than their columns, give way instead.
    constexpr auto kEsq = TAlinhamento::Esquerda;
    Tabela->Columns.Adicionar({{"Mês", 200, kEsq, 1},
                               {"Notas fiscais", 170, kEsq, 0, 0, -1, true},
                               {"Alíquota", 120, kEsq, 0, 0, -1, true},
                               {"Imposto", 150, kEsq, 0, 0, -1, true},
                               {"Vence em", 130, kEsq, 0, 0, -1, true}});
    Tabela->setGeometry(32, 332, 770, 200);
}

void TVistaImposto::AoMudarAnexo() {
    const int i = ComboAnexo->ItemIndex() + 1;
    anexo = i >= 1 && i <= 5 ? i : 1;
    // A file that cannot be written only loses the choice for the next run.
    (void)GravarAnexoRadar(anexo);
    CalcularImposto();
}

void TVistaImposto::CalcularImposto() {
    DefinirNota(QStringLiteral("Calculando…"), CorRGB(paleta::TextoLegenda));
    RotuloNota->repaint();
    TImpostoRadar novo;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera espera;
        ok = CarregarImpostoRadar(anexo, novo, erro);
    }
    if (!ok) {
        DefinirNota(ParaQString(erro), CorRGB(paleta::Vermelho));
        return;
    }
    imposto = std::move(novo);
    const TTextosImposto t = MontarTextosImposto(imposto);
    for (std::size_t i = 0; i < 4; ++i)
        LinhasVerde[i]->setText(t.Verde[i]);
    ValoresCartao[0]->setText(t.Receita);
    SegundasCartao[0]->setText(t.ComoFoi);
    ValoresCartao[1]->setText(t.Faixa);
    SegundasCartao[1]->setText(t.Nominal);
    ValoresCartao[2]->setText(t.Aliquota);
    SegundasCartao[2]->clear();
    DefinirNota(t.Nota, CorRGB(kAmbarNota));
    Tabela->Items.BeginUpdate();
    Tabela->Items.Clear();
    for (const TLinhaImposto& l : imposto.linhas) {
        TListItem* item = Tabela->Items.Add();
        item->Caption = TextoMesImposto(l);
        item->SubItems << ReaisRadar(l.notas) << FormatarPercentual(l.aliquota)
                       << ReaisRadar(l.imposto) << ParaQString(l.vence);
        item->ColunaCor = 3;
        item->CorTexto = CorRGB(paleta::Verde);
    }
    Tabela->Items.EndUpdate();
}

void TVistaImposto::DefinirNota(const QString& texto, const QColor& cor) {
    const bool tinha = !RotuloNota->text().isEmpty();
    RotuloNota->setText(texto);
    DefinirCorTexto(RotuloNota, cor);
    // A compact view gives the table the note's room while there is no note.
    if (FCompacta && tinha != !texto.isEmpty()) Dispor(FLargura, FAlturaPagina, FTopo);
}

void TVistaImposto::Dispor(int W, int alturaPagina, int topo) {
    FLargura = W;
    FAlturaPagina = alturaPagina;
    FTopo = topo;
    const int altura = std::max(alturaPagina - topo, 0);
    setGeometry(0, topo, W, altura);
    const int minimaTabela = Tabela->AlturaCabecalho + 3 * kLinhaImposto;
    const auto topoTabela = [](const TLugaresImposto& l, bool nota) {
        const int fimCartoes = l.Cartoes + l.AlturaCartao;
        return nota ? fimCartoes + l.Espaco + l.AlturaNota + 6 : fimCartoes + l.Espaco;
    };
    FCompacta = altura - topoTabela(kLugaresImposto, true) - kRodapeImposto < minimaTabela;
    const TLugaresImposto& l = FCompacta ? kLugaresImpostoCompactos : kLugaresImposto;

    RotuloAtividade->move(32, l.Combo + 10);
    ComboAnexo->move(116, l.Combo);
    CartaoVerde->setGeometry(32, l.Verde, W - 64, l.AlturaVerde);
    for (std::size_t i = 0; i < 4; ++i)
        LinhasVerde[i]->setGeometry(20, l.Linhas[i], W - 104, l.AlturasLinhas[i]);
    LinhasVerde[1]->setFont(FonteKit(l.FonteEstimativa, 2));
    const int cw = (W - 96) / 3;
    for (std::size_t i = 0; i < 3; ++i) {
        const int esq = 32 + static_cast<int>(i) * (cw + 16);
        const int dir = i == 2 ? W - 32 : esq + cw;
        Cartoes[i]->setGeometry(esq, l.Cartoes, dir - esq, l.AlturaCartao);
        const std::array<QLabel*, 3> rotulos{TitulosCartao[i], ValoresCartao[i], SegundasCartao[i]};
        for (std::size_t j = 0; j < 3; ++j)
            rotulos[j]->setGeometry(16, l.NoCartao[j], dir - esq - 32, l.AlturasNoCartao[j]);
        ValoresCartao[i]->setFont(FonteKit(l.FonteValor, 2));
    }
    // The compact view gives the table the note's room while there is no note.
    const bool nota = !FCompacta || !RotuloNota->text().isEmpty();
    const int topoNota = l.Cartoes + l.AlturaCartao + l.Espaco;
    RotuloNota->setGeometry(32, topoNota, W - 64, nota ? l.AlturaNota : 0);
    RotuloNota->setVisible(nota);
    const int topoDaTabela = topoTabela(l, nota);
    const int livre = std::max(altura - topoDaTabela, 0);
    int alturaTabela = std::max(livre - kRodapeImposto,
                                std::min(Tabela->AlturaCabecalho + kLinhaImposto, livre - 8));
    // Compact, the rows share the table's room down to a least height, three of them in view.
    Tabela->AlturaLinha = FCompacta ? std::clamp((alturaTabela - Tabela->AlturaCabecalho) / 3,
                                                 kLinhaImpostoMinima, kLinhaImposto)
                                    : kLinhaImposto;
    Tabela->setGeometry(32, topoDaTabela, W - 64, std::max(alturaTabela, 0));
    Tabela->AjustarColunasAoLadoDaBarra(W - 64 - 4);
}

void TVistaImposto::AplicarRaios() {
    AplicarRaio(CartaoVerde, 14);
    for (TPainel* c : Cartoes)
        AplicarRaio(c, 14);
}

// ---- the page ----

TPaginaRadar::TPaginaRadar(QWidget* pai) : TPagina(pai) {
    DefinirTitulo(QStringLiteral("Radar de notas"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    CriarDialogos();
    CriarCabecalho();
    CriarBarraPeriodo();
    CriarCartoes();
    CriarLista();
    Esqueleto = new TEsqueletoPeriodo(this, Barra, *Faixa, *Lista);
    CriarPainelNota();
    Esqueleto->DefinirPartes({.Cabecalho = Cabecalho,
                              .Titulos = Titulos,
                              .Gaveta = Painel,
                              .LarguraMinima = kLarguraMinimaRadar,
                              .AlturaSegundaLinha = kAlturaSegundaLinhaRadar});
    Imposto = new TVistaImposto(this);
    Imposto->hide();
    PintarAbasEChips();
}

// The desktop's browser for the DANFE and the save dialog for the XML (tests put their own).
void TPaginaRadar::CriarDialogos() {
    AbrirArquivo = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    EscolherArquivoXml = [this](const QString& titulo, const QString& proposto) {
        QFileDialog dialogo(this, titulo, proposto, QStringLiteral("Arquivo XML (*.xml)"));
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        dialogo.setDefaultSuffix(QStringLiteral("xml"));
        dialogo.selectFile(proposto);
        if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
            return QString();
        return dialogo.selectedFiles().constFirst();
    };
}

// The title, the count beside it and the three tabs as the title's actions.
void TPaginaRadar::CriarCabecalho() {
    Cabecalho = NovoPainelRadar(this, paleta::Branco);
    Cabecalho->setGeometry(0, 0, 1000, kAlturaCabecalhoRadar);
    RotuloTitulo = CriarRotuloRadar(Cabecalho, 32, 22, 300, 26, true, Qt::black);
    RotuloTitulo->setFixedHeight(36);
    RotuloTitulo->setText(QStringLiteral("Radar de notas"));
    RotuloStatus =
        CriarRotuloRadar(Cabecalho, 250, 30, 300, 15, false, CorRGB(paleta::TextoLegenda));
    const QString abas[3] = {QStringLiteral("Entradas"), QStringLiteral("Saídas"),
                             QStringLiteral("Imposto")};
    for (int i = 0; i < 3; ++i) {
        Abas[static_cast<std::size_t>(i)] = NovoBotaoRadar(Cabecalho, abas[i], 104, 36, i);
        Abas[static_cast<std::size_t>(i)]->move(600 + 112 * i, 20);
        Abas[static_cast<std::size_t>(i)]->AoClicar = [this, i](TPainel*) { EscolherAba(i); };
    }
    Titulos = new TCabecalhoPagina(this, RotuloTitulo, RotuloStatus);
    Titulos->AlturaAcoes = 36;
    Titulos->TopoSegundaLinha = kTopoSegundaLinhaRadar;
    for (std::size_t i = 0; i < Abas.size(); ++i)
        Titulos->AdicionarAcao({.Controle = Abas[i],
                                .Largura = 104,
                                .Espaco = i + 1 < Abas.size() ? 8 : 0,
                                .DeslocamentoY = 0,
                                .Altura = 36});
}

// The period pills, the typed dates with "Buscar", and the message line under them.
void TPaginaRadar::CriarBarraPeriodo() {
    TOpcoesBarraPeriodo opcoes;
    opcoes.Pilulas = {QStringLiteral("Hoje"), QStringLiteral("7 dias"), QStringLiteral("30 dias"),
                      QStringLiteral("Este mês")};
    opcoes.TopoPilulas = 76;
    opcoes.AlturaPilula = 36;
    opcoes.TopoDatas = 76;
    opcoes.Calendario = false;
    opcoes.LarguraCampo = 132;
    opcoes.EspacoBuscar = 10;
    opcoes.BuscarNegrito = false;
    Barra = new TBarraPeriodo(this, Cabecalho, opcoes);
    Barra->AoEscolherPilula = [this](int i) { EscolherPeriodo(i); };
    Barra->AoBuscar = [this] { Buscar(); };
    for (QLineEdit* c : {Barra->EdicaoDe(), Barra->EdicaoAte()}) {
        if (auto* anel = qobject_cast<TPainel*>(c->parentWidget())) {
            anel->DefinirCor(CorRGB(paleta::AzulPalido));
            DefinirCorEdit(c, CorRGB(paleta::AzulPalido));
        }
    }
    RotuloMensagem = CriarRotuloRadar(Cabecalho, 32, 116, 600, 14, true, CorRGB(paleta::Vermelho));
    // While a covering drawer leaves no room for the dates, the period they hold stands beside
    // the count; the tabs keep off it.
    Titulos->ProtegerControle(Barra->RotuloPeriodo());
}

// The three figure cards of the list's totals.
void TPaginaRadar::CriarCartoes() {
    TOpcoesFaixaCartoes cartoes;
    cartoes.Topo = 132;
    cartoes.LegendaNegrito = false;
    cartoes.CorLegenda = CorRGB(paleta::TextoLegenda);
    Faixa = new TFaixaCartoes(this, Cabecalho,
                              {QStringLiteral("Notas"), QStringLiteral("Total (sem canceladas)"),
                               QStringLiteral("Canceladas / denegadas")},
                              cartoes);
    for (std::size_t i = 0; i < 3; ++i) {
        Cartoes[i] = Faixa->Cartao(static_cast<int>(i));
        LegendasCartao[i] = Faixa->Legenda(static_cast<int>(i));
        ValoresCartao[i] = Faixa->Valor(static_cast<int>(i));
    }
}

// The server's note, the list of documents and the text shown when it is empty.
void TPaginaRadar::CriarLista() {
    RotuloInfo = CriarRotuloRadar(this, 32, 242, 600, 13, false, CorRGB(paleta::TextoLegenda));
    Lista = new TListView(this);
    Lista->setFont(FonteKit(14));
    Lista->AlturaLinha = kLinhaRadar;
    Lista->PermiteMarcar = false;
    // A row with the CNPJ under the name starts its name where a row without one does (a
    // customer of "Saídas" without a document), and the column's caption with them.
    Lista->RecuoPrimeiraColuna = 0;
    // Beside the open drawer, which shows the chosen note whole, the model leaves first, then
    // the number and the date: the issuer, the state and the value stay.
    Lista->Columns.Adicionar({{"Emissor", 300, TAlinhamento::Esquerda, 1, 0, 140},
                              {"Número", 90, TAlinhamento::Direita, 0, 2},
                              {"Modelo", 80, TAlinhamento::Esquerda, 0, 1},
                              {"Emissão", 110, TAlinhamento::Direita, 0, 3},
                              {"Situação", 120},
                              {"Valor", 130, TAlinhamento::Direita}});
    Lista->OnSelectItem = [this](TCustomListView*, TListItem* item, bool selecionado) {
        if (selecionado && item) MostrarNota(item->GetIndex());
    };
    Lista->OnClick = [this](TCustomListView* l) {
        if (l->ItemIndex() >= 0 && !Painel->EstaAberto()) MostrarNota(l->ItemIndex());
    };
    RotuloVazio = CriarRotuloRadar(this, 72, 346, 600, 14, false, CorRGB(paleta::TextoLegenda));
    RotuloVazio->setFixedHeight(100);
    RotuloVazio->setWordWrap(true);
    RotuloVazio->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    RotuloVazio->hide();
}

// The drawer with one document: its card, the DANFE and XML buttons and their notes.
void TPaginaRadar::CriarPainelNota() {
    Painel = new TPainelLateral(this, kLarguraPainelRadar);
    Painel->AoMudar = [this](TPainelLateral*) { Reajustar(); };
    CartaoNota = NovoPainelRadar(Painel->Corpo, paleta::AzulPalido);
    CartaoNota->setGeometry(24, 16, 392, 148);
    DefinirRaio(CartaoNota, 14);
    for (std::size_t i = 0; i < 5; ++i)
        LinhasNota[i] = CriarRotuloRadar(CartaoNota, 16, 10 + 26 * static_cast<int>(i), 360, 14,
                                         i == 0, CorRGB(paleta::Texto));
    BotaoDanfe = CriarBotao(Painel->Corpo, 24, 184, 392, 44,
                            QStringLiteral("Abrir DANFE (imprimir ou salvar em PDF)"),
                            CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { AbrirDanfe(); });
    BotaoXml =
        CriarBotao(Painel->Corpo, 24, 240, 392, 44, QStringLiteral("Salvar XML…"), CorRGB(0xC6DEF3),
                   CorRGB(paleta::Azul), [this](TPainel*) { SalvarXml(); });
    RotuloDica =
        CriarRotuloRadar(Painel->Corpo, 24, 298, 392, 12, false, CorRGB(paleta::TextoLegenda));
    RotuloDica->setFixedHeight(60);
    RotuloDica->setWordWrap(true);
    RotuloDica->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    RotuloNotaPainel =
        CriarRotuloRadar(Painel->Corpo, 24, 366, 392, 13, true, CorRGB(paleta::Vermelho));
    RotuloNotaPainel->setFixedHeight(48);
    RotuloNotaPainel->setWordWrap(true);
    RotuloNotaPainel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TPaginaRadar::PintarAbasEChips() {
    const auto pintar = [](TBotaoHover* b, bool atual) {
        b->DefinirCor(CorRGB(atual ? paleta::Azul : paleta::AzulPalido));
        b->DefinirCorFonte(atual ? QColor(Qt::white) : CorRGB(paleta::Azul));
        b->update();
    };
    for (std::size_t i = 0; i < Abas.size(); ++i)
        pintar(Abas[i], static_cast<int>(i) == aba);
    Barra->MarcarPilula(periodo);
}

// The cards and the list show on the notes' tabs where the page has room for them.
void TPaginaRadar::MostrarCartoesELista() {
    const bool notas = aba != 2;
    // The cards, or their summary line on a short page; neither on the tax tab.
    for (TPainel* c : Cartoes)
        c->setVisible(notas && !Faixa->Dobrada());
    Faixa->Resumo()->setVisible(notas && Faixa->Dobrada());
    Lista->setVisible(notas && !FListaSemLugar);
}

void TPaginaRadar::MostrarVistasDaAba() {
    const bool imposto = aba == 2;
    for (int i = 0; i < Barra->QuantidadePilulas(); ++i)
        Barra->Pilula(i)->setVisible(!imposto);
    // The dates, or the period line while a covering drawer keeps them out.
    const bool datas = Barra->DatasVisiveis();
    for (QWidget* w :
         std::initializer_list<QWidget*>{Barra->RotuloDe(), Barra->RotuloAte(), Barra->MolduraDe(),
                                         Barra->MolduraAte(), Barra->BotaoBuscar()})
        w->setVisible(!imposto && datas);
    RotuloInfo->setVisible(!imposto);
    Barra->RotuloPeriodo()->setVisible(!imposto && !datas);
    MostrarCartoesELista();
    if (imposto) {
        RotuloVazio->hide();
        RotuloStatus->setText(QStringLiteral("estimativa do imposto"));
        RotuloStatus->adjustSize();
        Imposto->show();
        Imposto->raise();
        Imposto->update();
    } else {
        RotuloVazio->setVisible(FVazioVisivel);
        Imposto->hide();
    }
}

void TPaginaRadar::Ativar() {
    if (!estilizado) {
        estilizado = true;
        ReaplicarEstilos(this);
        Barra->AplicarRaios();
        Reajustar();
    }
    PintarAbasEChips();
    MostrarVistasDaAba();
    if (aba == 2) {
        Imposto->CalcularImposto();
    } else if (!pesquisou) {
        FBuscaNaMostra = true;
        Pesquisar();
        FBuscaNaMostra = false;
    }
}

bool TPaginaRadar::FecharPainel() {
    return Painel->Fechar();
}

void TPaginaRadar::EscolherAba(int indice) {
    aba = std::clamp(indice, 0, 2);
    Painel->Fechar();
    PintarAbasEChips();
    MostrarVistasDaAba();
    if (aba == 2)
        Imposto->CalcularImposto();
    else
        Pesquisar();
}

void TPaginaRadar::EscolherPeriodo(int indice) {
    periodo = indice;
    Pesquisar();
}

void TPaginaRadar::Buscar() {
    periodo = 4;
    Pesquisar();
}

void TPaginaRadar::Pesquisar() {
    if (periodo == 4) {
        TDateTime de = 0, ate = 0;
        const QString mensagem =
            ValidarPeriodoRadar(Barra->EdicaoDe()->text(), Barra->EdicaoAte()->text(), de, ate);
        if (!mensagem.isEmpty()) {
            RotuloMensagem->setText(mensagem);
            DefinirCorTexto(RotuloMensagem, CorRGB(paleta::Vermelho));
            return;
        }
        inicio = de;
        fim = ate;
    } else {
        LimitesPeriodoRadar(periodo, ObterHojeServidor(), inicio, fim);
        Barra->EdicaoDe()->setText(ParaQString(FormatarDataHora(inicio, "dd/mm/yyyy")));
        Barra->EdicaoAte()->setText(ParaQString(FormatarDataHora(fim, "dd/mm/yyyy")));
    }
    PintarAbasEChips();
    RotuloMensagem->clear();
    Painel->Fechar();
    notas.clear();
    std::string info;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera espera;
        MostrarAviso(QStringLiteral("Buscando as notas na SEFAZ…"), false);
        ok = ListarNotasRadar(aba, inicio, fim, notas, info, erro);
    }
    if (ok) {
        pesquisou = true;
        RotuloMensagem->clear();
        RotuloInfo->setText(aba == 0 ? ParaQString(info) : QString());
        PreencherNotas();
        Reajustar();
        return;
    }
    // A failed search shows the empty list with the reason.
    notas.clear();
    PreencherNotas();
    RotuloMensagem->setText(ParaQString(erro));
    DefinirCorTexto(RotuloMensagem, CorRGB(paleta::Vermelho));
}

void TPaginaRadar::PreencherNotas() {
    Lista->Columns[0]->Caption = aba == 1 ? QStringLiteral("Cliente") : QStringLiteral("Emissor");
    Lista->Items.BeginUpdate();
    Lista->Items.Clear();
    TTextosListaRadar textos(notas.size());
    for (const TNotaRadar& n : notas) {
        TListItem* item = Lista->Items.Add();
        item->Caption = textos.Texto(n.nomeEmissor);
        // The document repeats over a supplier's notes as the name does: one text for all.
        if (!FLinhasCompactas)
            item->Subtitulo =
                n.cnpjEmissor.empty() ? SubtituloNota(n) : textos.Texto(n.cnpjEmissor.view());
        item->SubItems.reserve(5);
        item->SubItems << (n.numero.empty() ? QStringLiteral("—") : ParaQString(n.numero))
                       << TextoModelo(n.modelo) << textos.Data(n.dataEmissao)
                       << TextoSituacao(n.status) << textos.Reais(n.valor);
        item->ColunaCor = 4;
        item->CorTexto = n.status == 1                      ? CorRGB(paleta::Verde)
                         : (n.status == 2 || n.status == 3) ? CorRGB(paleta::Vermelho)
                                                            : CorRGB(paleta::TextoLegenda);
    }
    Lista->Items.EndUpdate();
    const TTotaisRadar t = SomarNotasRadar(notas);
    RotuloStatus->setText(QString::number(t.Notas) + QStringLiteral(" nota(s)"));
    RotuloStatus->adjustSize();
    ValoresCartao[0]->setText(QString::number(t.Notas));
    ValoresCartao[1]->setText(ReaisRadar(t.Total));
    ValoresCartao[2]->setText(QString::number(t.Canceladas));
    DefinirCorTexto(ValoresCartao[2], t.Canceladas >= 1 ? CorRGB(paleta::Vermelho) : Qt::black);
    AjustarValores();
    FVazioVisivel = notas.empty();
    RotuloVazio->setText(
        aba == 1 ? QStringLiteral("Nenhuma nota emitida pela loja no período.")
                 : QStringLiteral(
                       "Nenhuma nota de entrada no período. As NF-e que fornecedores emitem contra "
                       "o seu CNPJ chegam direto da SEFAZ, de hora em hora. Na primeira consulta a "
                       "SEFAZ entrega só os últimos 90 dias. Cupom (NFC-e) de fornecedor não "
                       "aparece aqui."));
    RotuloVazio->setVisible(FVazioVisivel && aba != 2);
    if (FVazioVisivel) RotuloVazio->raise();
}

// The row's smaller second line: the document; a client named on a note issued without the
// client's document says so, so that every named row reads name over document (the
// anonymous consumer has no name to go with one).
QString TPaginaRadar::SubtituloNota(const TNotaRadar& n) const {
    if (!n.cnpjEmissor.empty()) {
        const std::string_view doc = n.cnpjEmissor.view();
        return QString::fromUtf8(doc.data(), static_cast<qsizetype>(doc.size()));
    }
    if (aba == 1 && !n.nomeEmissor.empty() && n.nomeEmissor.view() != "Consumidor")
        return QStringLiteral("sem CPF/CNPJ na nota");
    return {};
}

void TPaginaRadar::AplicarSubtitulos() {
    const int n = std::min(Lista->Items.Count(), static_cast<int>(notas.size()));
    for (int i = 0; i < n; ++i)
        Lista->Items[i]->Subtitulo =
            FLinhasCompactas ? QString() : SubtituloNota(notas[static_cast<std::size_t>(i)]);
    Lista->update();
}

void TPaginaRadar::AjustarValores() {
    Faixa->AjustarValores();
}

void TPaginaRadar::MostrarNota(int indice) {
    if (indice < 0 || indice >= static_cast<int>(notas.size())) return;
    selecionada = indice;
    const TNotaRadar& n = notas[static_cast<std::size_t>(indice)];
    LinhasNota[0]->setText(n.nomeEmissor.empty() ? QStringLiteral("—")
                                                 : ParaQString(n.nomeEmissor));
    LinhasNota[1]->setText(ParaQString(n.cnpjEmissor));
    LinhasNota[2]->setText(TextoModelo(n.modelo) + QStringLiteral(" nº ") + ParaQString(n.numero) +
                           QStringLiteral("  ·  ") + TextoSituacao(n.status));
    LinhasNota[3]->setText(QStringLiteral("Emissão: ") +
                           (n.dataEmissao == 0
                                ? QStringLiteral("—")
                                : ParaQString(FormatarDataHora(n.dataEmissao, "dd/mm/yyyy"))));
    LinhasNota[4]->setText(QStringLiteral("Valor: ") + ReaisRadar(n.valor));
    const bool danfe = !n.chave.empty() && n.temPdf;
    const bool xml = !n.chave.empty() && n.temXml;
    BotaoDanfe->DefinirCor(CorRGB(danfe ? paleta::Azul : 0x96CDED));
    BotaoDanfe->DefinirCorFonte(Qt::white);
    BotaoXml->DefinirCor(CorRGB(xml ? 0xC6DEF3 : 0xF3F3F3));
    BotaoXml->DefinirCorFonte(xml ? CorRGB(paleta::Azul) : QColor(170, 170, 170));
    BotaoDanfe->update();
    BotaoXml->update();
    if (!n.temXml)
        RotuloDica->setText(
            QStringLiteral("A SEFAZ só entregou o resumo desta nota. Sem o XML "
                           "completo não dá para montar a DANFE nem salvar o XML."));
    else if (n.temPdf)
        RotuloDica->setText(
            QStringLiteral("A DANFE abre no navegador, já pronta: escolha a "
                           "impressora ou \"Salvar como PDF\"."));
    else
        RotuloDica->setText(
            QStringLiteral("Esta nota não tem DANFE (NFC-e sai no cupom; CT-e tem "
                           "documento próprio). O XML pode ser salvo."));
    RotuloNotaPainel->clear();
    Painel->Abrir(QStringLiteral("Nota ") + ParaQString(n.numero));
    Reajustar();
}

void TPaginaRadar::MostrarAviso(const QString& texto, bool erro) {
    QLabel* alvo = Painel->EstaAberto() ? RotuloNotaPainel : RotuloMensagem;
    alvo->setText(texto);
    DefinirCorTexto(alvo, CorRGB(erro ? paleta::Vermelho : paleta::Verde));
    // Shown before the long request that usually follows. Not while the page is being shown:
    // painting at once would paint the whole window before the page has its rows, and the wait
    // for the answer paints the page with this text anyway.
    if (!FBuscaNaMostra) alvo->repaint();
}

void TPaginaRadar::AbrirDanfe() {
    if (selecionada < 0 || selecionada >= static_cast<int>(notas.size())) return;
    const TNotaRadar n = notas[static_cast<std::size_t>(selecionada)];
    if (n.chave.empty() || !n.temPdf || !n.temXml) {
        MostrarAviso(QStringLiteral("Esta nota não tem DANFE para abrir."), true);
        return;
    }
    std::string html;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera espera;
        MostrarAviso(QStringLiteral("Montando a DANFE…"), false);
        ok = BaixarArquivoRadar(n.chave, aba, "danfe", html, erro);
    }
    if (!ok) {
        MostrarAviso(ParaQString(erro), true);
        return;
    }
    const std::string pasta = ObterPastaTemporaria();
    const std::string caminho = pasta.empty() ? std::string() : pasta + NomeArquivoDanfe(n.chave);
    if (caminho.empty() || !GravarArquivoAtomico(caminho, html)) {
        MostrarAviso(QStringLiteral("Não consegui gravar a DANFE neste computador."), true);
        return;
    }
    if (AbrirArquivo && AbrirArquivo(QUrl::fromLocalFile(ParaQString(caminho))))
        MostrarAviso(QStringLiteral("DANFE aberta no navegador."), false);
    else
        MostrarAviso(QStringLiteral("Não achei um navegador para abrir a DANFE."), true);
}

void TPaginaRadar::SalvarXml() {
    if (selecionada < 0 || selecionada >= static_cast<int>(notas.size())) return;
    const TNotaRadar n = notas[static_cast<std::size_t>(selecionada)];
    if (n.chave.empty() || !n.temXml) {
        MostrarAviso(QStringLiteral("O XML completo desta nota ainda não chegou da SEFAZ."), true);
        return;
    }
    std::string xml;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera espera;
        MostrarAviso(QStringLiteral("Baixando o XML…"), false);
        ok = BaixarArquivoRadar(n.chave, aba, "xml", xml, erro);
    }
    if (!ok) {
        MostrarAviso(ParaQString(erro), true);
        return;
    }
    const QString destino =
        EscolherArquivoXml
            ? EscolherArquivoXml(QStringLiteral("Salvar o XML da nota"), NomeArquivoXml(n.chave))
            : QString();
    if (destino.isEmpty()) {
        MostrarAviso(QString(), false);
        return;
    }
    if (GravarArquivoAtomico(destino.toStdString(), xml))
        MostrarAviso(QStringLiteral("XML salvo."), false);
    else
        MostrarAviso(QStringLiteral("Não consegui salvar o arquivo ali. Escolha outra pasta."),
                     true);
}

void TPaginaRadar::Reajustar() {
    TEsqueletoPeriodo::DisporStatus(RotuloTitulo, RotuloStatus);
    if (width() < 700) return;
    const int h = height();
    // Beside the open drawer while that leaves the page its minimum; otherwise the drawer
    // covers the page's right part, and the tabs, the period bar, the cards and the list keep
    // to the part beside it, where the tabs and the bar wrap onto more rows.
    const TLargurasPeriodo larguras = Esqueleto->Medir(width());
    const int W = larguras.Visivel;
    const int I = W - 64;
    const int visivel = W;
    int linhaAbas = 0;
    // While the drawer covers a short page the dates leave (the pills still choose the period)
    // rather than the list its rows; they come back when it closes.
    const auto cabecalho = [&] {
        QLabel* periodo = Barra->RotuloPeriodo();
        periodo->setVisible(aba != 2 && !Barra->DatasVisiveis());
        const int xPeriodo =
            RotuloStatus->x() +
            QFontMetrics(RotuloStatus->font()).horizontalAdvance(RotuloStatus->text()) + 14;
        periodo->setGeometry(
            xPeriodo, 30,
            std::max(0, std::min(periodo->sizeHint().width(), visivel - 32 - xPeriodo)),
            periodo->sizeHint().height());
        // The tabs are the title's actions; the dates have rows of their own below them.
        linhaAbas = Esqueleto->DisporTitulos(larguras, visivel - 32).LinhaDatas;
        // The dates end 38 px short of the right edge; the pills give way to them.
        Barra->DefinirTopos(76 + linhaAbas, 76 + linhaAbas);
        if (Barra->DatasVisiveis())
            Barra->DisporEmLinhas(32, visivel - 38);
        else
            Barra->Dispor(visivel - 38, visivel - 38);
        // Rows the bar took below its first (the dates stand 38 px tall there).
        const int linha = linhaAbas + Barra->FundoBarra() - (76 + linhaAbas + 38);
        RotuloMensagem->setGeometry(32, 116 + linha, visivel - 64, 22);
        return kTopoCartoesRadar + linha;
    };
    // The server's info line takes its room only while it has something to say; without it
    // the list follows the cards as on the other dated pages.
    const bool info = !RotuloInfo->text().isEmpty();
    const int espacoAposCartoes = info ? kEspacoAposCartoesRadar : kEspacoAposCartoesSemInfo;
    const int alturaInfo = info ? kAlturaInfoRadar : 0;
    Lista->AlturaLinha = kLinhaRadar;
    const int topoCartoes =
        Esqueleto->DisporCabecalho(larguras, espacoAposCartoes, h, cabecalho, alturaInfo);
    Imposto->Dispor(W, h, 64 + linhaAbas);
    // A short window folds the cards into their summary line before the list loses its first
    // rows; the line under the cards follows them.
    const int abaixoDaFaixa =
        Esqueleto->DisporCartoes(32, I, topoCartoes, espacoAposCartoes, h, alturaInfo);
    const int fundoFaixa = Faixa->Topo() + Faixa->AlturaAtual();
    // The info line is text under the summary's text: it needs little air between them.
    const int topoInfo = Faixa->Dobrada() ? fundoFaixa + (info ? 4 : 8) : abaixoDaFaixa;
    Esqueleto->DisporFundoCabecalho(W, topoInfo - 6);
    // What does not fit whole takes no height rather than reach past the page, and a list with
    // no room for a row leaves until the page has it again.
    auto altura = [h](int topo, int desejada) { return topo + desejada <= h ? desejada : 0; };
    const int topoLista = topoInfo + alturaInfo;
    const int alturaLista = std::max(h - topoLista - 24, 0);
    // On a short page the rows keep one line each (the drawer shows the chosen note's
    // document), so that the list shows more than a handful of notes.
    const bool compactas =
        (alturaLista - Lista->AlturaCabecalho) / kLinhaRadar < kLinhasAntesDeFechar;
    Lista->AlturaLinha = compactas ? kLinhaRadarCompacta : kLinhaRadar;
    if (compactas != FLinhasCompactas) {
        FLinhasCompactas = compactas;
        AplicarSubtitulos();
    }
    FListaSemLugar = alturaLista < Lista->AlturaCabecalho + Lista->AlturaLinha;
    RotuloInfo->setGeometry(32, topoInfo, I, altura(topoInfo, 18));
    Lista->setGeometry(32, topoLista, I, FListaSemLugar ? 0 : alturaLista);
    RotuloVazio->setGeometry(72, topoLista + 80, std::max(I - 80, 0), altura(topoLista + 80, 100));
    MostrarCartoesELista();
    Lista->AjustarColunasAoLadoDaBarra(I - 4);
    Esqueleto->Concluir(estilizado);
    if (estilizado) {
        Imposto->AplicarRaios();
        for (TBotaoHover* b : Abas)
            AplicarRaio(b, 18);
        AplicarRaio(BotaoDanfe, BotaoDanfe->height() / 2);
        AplicarRaio(BotaoXml, BotaoXml->height() / 2);
    }
}

void TPaginaRadar::MostrarCenaDemo(int cena) {
    if (cena == 1) {
        if (Lista->Items.Count() > 0) Lista->SetItemIndex(0);
    } else if (cena == 2) {
        aba = 1;
        Painel->Fechar();
        PintarAbasEChips();
        MostrarVistasDaAba();
        Pesquisar();
    } else if (cena == 3) {
        aba = 2;
        Painel->Fechar();
        PintarAbasEChips();
        MostrarVistasDaAba();
        Imposto->CalcularImposto();
    }
}

}  // namespace ov
