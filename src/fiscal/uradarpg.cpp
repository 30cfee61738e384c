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
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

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

// The list's totals added one note at a time, in whole cents (the filling adds each note as it
// makes its row, without a second walk over the notes).
class TSomaRadar {
public:
    void Somar(const TNotaRadar& n) {
        ++FTotais.Notas;
        if (n.status == 2 || n.status == 3)
            ++FTotais.Canceladas;
        else
            FCentavos += ArredondarCentavos(n.valor);
    }
    TTotaisRadar Totais() const {
        TTotaisRadar t = FTotais;
        t.Total = static_cast<double>(FCentavos) / 100.0;
        return t;
    }

private:
    TTotaisRadar FTotais;
    std::int64_t FCentavos = 0;
};

// A key's bits spread over the whole word (the tables take their places from the low bits).
inline std::uint64_t Espalhar(std::uint64_t x) {
    x ^= x >> 31;
    x *= 0x9E3779B97F4A7C15ULL;
    return x ^ (x >> 29);
}
inline std::uint64_t Espalhar(std::string_view texto) {
    std::uint64_t h = texto.size();
    std::size_t i = 0;
    for (; i + 8 <= texto.size(); i += 8) {
        std::uint64_t palavra;
        std::memcpy(&palavra, texto.data() + i, 8);
        h = Espalhar(h ^ palavra);
    }
    if (i < texto.size()) {
        std::uint64_t palavra = 0;
        std::memcpy(&palavra, texto.data() + i, texto.size() - i);
        h = Espalhar(h ^ palavra);
    }
    return h;
}

// The list's repeated texts kept for the rest of the run, in blocks that are never changed
// or freed: a row holds such a text as a view of its characters (QString::fromRawData), which
// is copied and dropped without counting references, as Qt's own literal texts are. Thousands
// of rows each taking a name, a CNPJ, a day and an amount then cost no shared count's atomic
// step when they are made nor when they go. At most kMaximoGuardados characters in all; past
// that the texts are made as any other.
constexpr std::size_t kMaximoGuardados = std::size_t{1} << 18;
constexpr std::size_t kBlocoGuardados = std::size_t{1} << 14;

// The kept blocks: never destroyed, a view may be anywhere (a copy of a row's text) until the
// process ends.
struct TBlocosGuardados {
    std::vector<std::unique_ptr<char16_t[]>> Blocos;
    char16_t* Livre = nullptr;
    std::size_t Sobra = 0;  // characters left after Livre in the last block
    std::size_t Total = 0;
};
TBlocosGuardados& Guardados() {
    static TBlocosGuardados& guardados = *new TBlocosGuardados;
    return guardados;
}

// Room for n more characters in the kept blocks (n > 0), or null when they are full.
char16_t* ReservarGuardado(std::size_t n) {
    TBlocosGuardados& guardados = Guardados();
    if (guardados.Total + n > kMaximoGuardados) return nullptr;
    if (guardados.Sobra < n) {
        const std::size_t tamanho = std::max(kBlocoGuardados, n);
        // Left uninitialised: every character handed out is written before it is read.
        guardados.Blocos.emplace_back(new char16_t[tamanho]);
        guardados.Livre = guardados.Blocos.back().get();
        guardados.Sobra = tamanho;
    }
    char16_t* inicio = guardados.Livre;
    guardados.Livre += n;
    guardados.Sobra -= n;
    guardados.Total += n;
    return inicio;
}

QString VistaGuardada(const char16_t* inicio, std::size_t n) {
    return QString::fromRawData(reinterpret_cast<const QChar*>(inicio), static_cast<qsizetype>(n));
}

// A view of texto's characters copied into the kept blocks; a null text when they are full.
QString GuardarTexto(const QString& texto) {
    const auto n = static_cast<std::size_t>(texto.size());
    if (n == 0) return texto;
    char16_t* inicio = ReservarGuardado(n);
    if (!inicio) return {};
    std::memcpy(inicio, texto.utf16(), n * sizeof(char16_t));
    return VistaGuardada(inicio, n);
}

bool SoAscii(std::string_view bytes) {
    unsigned char alto = 0;
    for (const char c : bytes)
        alto |= static_cast<unsigned char>(c);
    return alto < 0x80;
}

// A text for the list made from UTF-8 bytes, and whether it went into the kept blocks. An ASCII
// text (CNPJs, days, amounts, most names) is widened straight into its place there, with no
// text of its own made first and dropped.
struct TTextoFeito {
    QString Texto;
    bool Guardado = false;
};
TTextoFeito FazerTexto(std::string_view bytes) {
    if (!bytes.empty() && SoAscii(bytes)) {
        if (char16_t* inicio = ReservarGuardado(bytes.size())) {
            for (std::size_t i = 0; i < bytes.size(); ++i)
                inicio[i] = static_cast<unsigned char>(bytes[i]);
            return {VistaGuardada(inicio, bytes.size()), true};
        }
        return {QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())), false};
    }
    QString texto = ParaQString(bytes);
    QString guardado = GuardarTexto(texto);
    if (guardado.isNull()) return {std::move(texto), false};
    return {std::move(guardado), true};
}

// The rows' numbers, which seldom repeat: made for each filling in one shared block, each a
// slice of it (its characters, then a zero as any text's), rather than one allocation each. A
// slice holds a reference to the block as any copy of a text does, so a number copied out of
// its row keeps the block, and the last one to go frees it.
class TBlocoNumeros {
public:
    // Room for numbers of caracteres characters in all (with their zeros).
    explicit TBlocoNumeros(std::size_t caracteres)
        : FBloco(QTypedArrayData<char16_t>::allocate(static_cast<qsizetype>(caracteres))),
          FLivre(FBloco.data()),
          FFim(FBloco.d_ptr() ? FBloco.data() + caracteres : FBloco.data()) {}

    // The number as a slice of the block when it is ASCII and fits, else a text of its own.
    QString Texto(std::string_view numero) {
        if (!SoAscii(numero) || static_cast<std::size_t>(FFim - FLivre) < numero.size() + 1)
            return ParaQString(numero);
        char16_t* inicio = FLivre;
        for (std::size_t i = 0; i < numero.size(); ++i)
            inicio[i] = static_cast<unsigned char>(numero[i]);
        inicio[numero.size()] = 0;
        FLivre += numero.size() + 1;
        FBloco.d_ptr()->ref();
        return QString(QArrayDataPointer<char16_t>(FBloco.d_ptr(), inicio,
                                                   static_cast<qsizetype>(numero.size())));
    }

private:
    QArrayDataPointer<char16_t> FBloco;  // this filling's own reference, let go at its end
    char16_t* FLivre;
    char16_t* FFim;
};

// The keys of a table of texts, in the order they came. A number is kept as it is; a text's
// bytes are copied into one block, so that comparing a key reads memory the table keeps
// close rather than the note it came from.
class TChavesNumero {
public:
    bool Igual(std::size_t i, std::uint64_t chave) const { return FChaves[i] == chave; }
    void Guardar(std::uint64_t chave) { FChaves.push_back(chave); }
    void Esvaziar() { FChaves.clear(); }

private:
    std::vector<std::uint64_t> FChaves;
};
class TChavesTexto {
public:
    bool Igual(std::size_t i, std::string_view chave) const {
        const auto [inicio, tamanho] = FPartes[i];
        return tamanho == chave.size() &&
               std::memcmp(FBytes.data() + inicio, chave.data(), tamanho) == 0;
    }
    void Guardar(std::string_view chave) {
        FPartes.emplace_back(FBytes.size(), chave.size());
        FBytes.append(chave);
    }
    void Esvaziar() {
        FBytes.clear();
        FPartes.clear();
    }

private:
    std::string FBytes;
    std::vector<std::pair<std::size_t, std::size_t>> FPartes;
};

// A table of texts by key, made for filling a list: open addressing with linear probing over
// small places (a mark from the key's spread and the text's number) that double at half
// full, the keys and texts kept apart in the order they came. Emptying it keeps its room
// for the next filling. It remembers the last key it gave a text for, as the rows of one
// supplier or one day often come together. A text it gives stays where it is until the next
// Obter.
template <class TChave, class TChaves>
class TTabelaTextos {
public:
    // The text of chave, made by fazer (a TTextoFeito) when the key is new.
    template <class TFazer>
    const QString& Obter(TChave chave, TFazer&& fazer) {
        if (FUltimo < FTextos.size() && FChaves.Igual(FUltimo, chave)) return FTextos[FUltimo];
        if (FTextos.size() * 2 >= FLugares.size()) Crescer();
        const std::uint64_t espalhado = Espalhar(chave);
        const auto marca = static_cast<std::uint32_t>(espalhado >> 32);
        const std::size_t mascara = FLugares.size() - 1;
        for (std::size_t i = espalhado & mascara;; i = (i + 1) & mascara) {
            TLugar& l = FLugares[i];
            if (l.Texto == 0) {
                l = {marca, static_cast<std::uint32_t>(FTextos.size() + 1)};
                FChaves.Guardar(chave);
                FEspalhados.push_back(espalhado);
                TTextoFeito feito = fazer();
                if (!feito.Guardado) FComuns = true;
                FTextos.push_back(std::move(feito.Texto));
                FUltimo = FTextos.size() - 1;
                return FTextos.back();
            }
            if (l.Marca == marca && FChaves.Igual(l.Texto - 1, chave)) {
                FUltimo = l.Texto - 1;
                return FTextos[FUltimo];
            }
        }
    }
    // Whether it holds texts made as any other (the kept blocks were full).
    bool TemComuns() const { return FComuns; }
    // Lets go of every key and text, keeping the room.
    void Esvaziar() {
        FComuns = false;
        if (!FTextos.empty()) std::fill(FLugares.begin(), FLugares.end(), TLugar{});
        FTextos.clear();
        FEspalhados.clear();
        FChaves.Esvaziar();
        FUltimo = 0;
    }

private:
    struct TLugar {
        std::uint32_t Marca = 0;
        std::uint32_t Texto = 0;  // the text's number + 1; 0: free
    };
    // Twice the places, each key again where its spread puts it.
    void Crescer() {
        FLugares.assign(std::max<std::size_t>(64, FLugares.size() * 2), TLugar{});
        const std::size_t mascara = FLugares.size() - 1;
        for (std::size_t t = 0; t < FEspalhados.size(); ++t) {
            std::size_t i = FEspalhados[t] & mascara;
            while (FLugares[i].Texto != 0)
                i = (i + 1) & mascara;
            FLugares[i] = {static_cast<std::uint32_t>(FEspalhados[t] >> 32),
                           static_cast<std::uint32_t>(t + 1)};
        }
    }

    std::vector<TLugar> FLugares;
    std::vector<QString> FTextos;
    std::vector<std::uint64_t> FEspalhados;  // each text's key spread, to place it again
    TChaves FChaves;
    bool FComuns = false;
    std::size_t FUltimo = 0;
};

// The texts of the list's columns, each made once per distinct value and shared by every row
// that shows it: a supplier's name and CNPJ, a day, an amount repeat over many notes. They are
// kept texts (GuardarTexto) found by their values, so that the next filling (another period,
// the other tab and back) finds again those it showed; once the kept blocks are full, the
// texts made as any other are let go after each filling. The keys are copies, never views of
// the notes, which change with each search.
class TTextosListaRadar {
public:
    const QString& Nome(std::string_view valor) { return Texto(FNomes, valor); }
    const QString& Documento(std::string_view valor) { return Texto(FDocumentos, valor); }
    const QString& Data(TDateTime valor) {
        if (valor == 0) return FNenhum;
        // A day's notes mostly come one after another: a time inside the day of the row before
        // takes its text without decoding the date again.
        if (!(valor >= FDiaDe && valor < FDiaAte)) {
            const TDataHoraCivil c = DecodificarDataHora(valor);
            FDia =
                static_cast<std::uint64_t>((static_cast<int64_t>(c.Ano) * 16 + c.Mes) * 32 + c.Dia);
            // The times surely on that day: from its midnight to a millisecond before the next
            // (the last half millisecond rounds into the next day). Before 1899 the day runs
            // the other way from its whole part: such a date keeps no run.
            if (valor > 0) {
                FDiaDe = std::trunc(valor);
                FDiaAte = FDiaDe + 1 - 1.0 / (24 * 60 * 60 * 1000);
            } else {
                FDiaDe = FDiaAte = 0;
            }
        }
        return FDatas.Obter(FDia,
                            [valor] { return FazerTexto(FormatarDataHora(valor, "dd/mm/yyyy")); });
    }
    // "R$ " and the amount, written into one reused text and widened into its place at once.
    const QString& Reais(double valor) {
        // Equal amounts share their bits, but for the two zeros: +0 takes -0 along.
        const auto bits = std::bit_cast<std::uint64_t>(valor + 0.0);
        return FReais.Obter(bits, [this, valor] {
            FEscrita.resize(3);
            AcrescentarMoeda(valor, FEscrita);
            return FazerTexto(FEscrita);
        });
    }
    // After a filling: the tables let go of everything once one holds texts not kept (the
    // rows keep theirs), so that those never pile up from one filling to the next.
    void Terminar() {
        if (!FNomes.TemComuns() && !FDocumentos.TemComuns() && !FDatas.TemComuns() &&
            !FReais.TemComuns())
            return;
        FNomes.Esvaziar();
        FDocumentos.Esvaziar();
        FDatas.Esvaziar();
        FReais.Esvaziar();
    }

private:
    const QString& Texto(TTabelaTextos<std::string_view, TChavesTexto>& tabela,
                         std::string_view valor) {
        if (valor.empty()) return FNenhum;
        return tabela.Obter(valor, [valor] { return FazerTexto(valor); });
    }

    const QString FNenhum = QStringLiteral("—");
    TTabelaTextos<std::string_view, TChavesTexto> FNomes, FDocumentos;
    TTabelaTextos<std::uint64_t, TChavesNumero> FDatas;
    TDateTime FDiaDe = 0, FDiaAte = 0;  // the day of the last date, empty at first
    std::uint64_t FDia = 0;
    TTabelaTextos<std::uint64_t, TChavesNumero> FReais;
    std::string FEscrita = "R$ ";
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
    TSomaRadar soma;
    for (const TNotaRadar& n : notas)
        soma.Somar(n);
    return soma.Totais();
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

TPaginaRadar::~TPaginaRadar() = default;

TPaginaRadar::TPaginaRadar(QWidget* pai)
    : TPagina(pai), FTextos(std::make_unique<TTextosListaRadar>()) {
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
    TTextosListaRadar& textos = *FTextos;
    const QColor verde = CorRGB(paleta::Verde), vermelho = CorRGB(paleta::Vermelho),
                 cinza = CorRGB(paleta::TextoLegenda);
    TSomaRadar soma;
    std::size_t caracteresNumeros = 0;
    for (const TNotaRadar& n : notas)
        caracteresNumeros += n.numero.size() + 1;
    TBlocoNumeros numeros(caracteresNumeros);
    for (const TNotaRadar& n : notas) {
        soma.Somar(n);
        // Each text is taken once into its own variable and moved into the row: a shared text
        // made as any other is counted once, never again through a temporary copy.
        QString nome = textos.Nome(n.nomeEmissor.view());
        // The document repeats over a supplier's notes as the name does: one text for all.
        QString documento = FLinhasCompactas        ? QString()
                            : n.cnpjEmissor.empty() ? SubtituloNota(n)
                                                    : textos.Documento(n.cnpjEmissor.view());
        QString numero = n.numero.empty() ? QStringLiteral("—") : numeros.Texto(n.numero.view());
        QString data = textos.Data(n.dataEmissao);
        QString reais = textos.Reais(n.valor);
        TListItem* item = Lista->Items.Add();
        item->Caption = std::move(nome);
        item->Subtitulo = std::move(documento);
        item->SubItems.reserve(5);
        item->SubItems << std::move(numero) << TextoModelo(n.modelo) << std::move(data)
                       << TextoSituacao(n.status) << std::move(reais);
        item->ColunaCor = 4;
        item->CorTexto = n.status == 1                      ? verde
                         : (n.status == 2 || n.status == 3) ? vermelho
                                                            : cinza;
    }
    Lista->Items.EndUpdate();
    textos.Terminar();
    const TTotaisRadar t = soma.Totais();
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
        // The message line ends where the cards begin: they would cover its lower part.
        const int alturaMensagem = RotuloMensagem->fontMetrics().height();
        RotuloMensagem->setGeometry(32, kTopoCartoesRadar + linha - alturaMensagem, visivel - 64,
                                    alturaMensagem);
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
