/*
 * Lays out three printable documents (a cash session report, a credit-account statement and a sale
 * receipt) as a flat list of text, rule and logo items placed in millimetres on A4 pages. It then
 * draws that same list either into a new PDF in the temp folder, handed to the desktop viewer, or
 * onto a printer picked in a dialog. TRelatorio keeps a page index and a vertical cursor,
 * PosicaoY, that every Adicionar* call stamps onto its item; GarantirEspaco moves the cursor to a
 * new page when a block would pass 270 mm. Each entry point composes first, then calls GerarPdf
 * plus AbrirComLeitor, or ImprimirRelatorio. DesenharItens walks the items in order and turns a
 * page whenever an item's page index grows. The print dialog and the file-opening step are
 * std::function hooks that can be replaced.
 */
#include "sales/ucaixarel.h"

#include "core/uapi.h"
#include "core/utexto.h"
#include "widgets/udesenho.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace ov {

namespace ucaixarel {

// Millimetres per typographic point (25.4 / 72). It turns a font size into millimetres for the
// width estimate and the text baseline.
constexpr double kMmPorPonto = 0.3528;
// Every rule runs from this left edge to kMargemDireita. Right-aligned text is anchored at
// kMargemDireita.
constexpr double kMargemEsquerda = 20;
constexpr double kMargemDireita = 190;
constexpr uint32_t kCorVermelhoDif = CorRel(0xC62828);

// The low byte is red, the next is green and the third is blue, so 0x0000FF comes out as pure red.
QColor CorDoItem(uint32_t cor) {
    return QColor(static_cast<int>(cor & 0xFF), static_cast<int>((cor >> 8) & 0xFF),
                  static_cast<int>((cor >> 16) & 0xFF));
}

std::string Reais(double valor) {
    return "R$ " + FormatarMoeda(valor);
}

// The lower-cased text (Unicode aware), for the word searches of the payment forms.
std::string Minusculas(const std::string& texto) {
    // Lower-casing first lets an upper-case or accented form name such as "Débito" still contain
    // the search word.
    return ParaUtf8(ParaQString(texto).toLower());
}

// A quantity with at most `casas` decimals, "," as separator and no trailing zeros ("0.###").
std::string FormatarDecimais(double valor, int casas) {
    // Example: valor 2.05, casas 3 gives escala 1000 and arredondado 2050, so inteiro is 2 and
    // fracao is 50; the padding then turns "50" into "050", and trimming leaves "2,05".
    double escala = 1;
    for (int i = 0; i < casas; ++i)
        escala *= 10;
    const double arredondado = std::nearbyint(std::fabs(valor) * escala);
    auto inteiro = static_cast<unsigned long long>(arredondado / escala);
    auto fracao =
        static_cast<unsigned long long>(arredondado - static_cast<double>(inteiro) * escala);
    std::string r = std::to_string(inteiro);
    if (fracao > 0) {
        std::string f = std::to_string(fracao);
        // Left-pads the fraction to `casas` digits so leading zeros survive; without it 2.05 would
        // print as "2,5".
        f.insert(0, static_cast<size_t>(casas) - f.size(), '0');
        while (!f.empty() && f.back() == '0')
            f.pop_back();
        r += "," + f;
    }
    // The sign depends on the rounded magnitude, so -0.0001 with 3 places prints "0" and not "-0".
    if (valor < 0 && arredondado > 0) r.insert(0, "-");
    return r;
}

// Only ASCII a..z change; accented letters keep their case.
std::string Maiusculas(std::string texto) {
    for (char& c : texto)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return texto;
}

// A function-local static holding the path of the last PDF given to the viewer; UltimoPdfGerado
// exposes it.
std::string& UltimoPdf() {
    static std::string caminho;
    return caminho;
}

bool AbrirComLeitor(const std::string& caminho, std::string& erro) {
    // The path is recorded before the open attempt, so it is kept even when no viewer opens it.
    UltimoPdf() = caminho;
    // An unset hook and a refused open both yield the same message.
    if (!AbrirArquivoRel || !AbrirArquivoRel(caminho)) {
        erro = "Este computador não tem leitor de PDF.";
        return false;
    }
    erro.clear();
    return true;
}

// Creates the file exclusively (no existing file, no link followed), mode 0600; a taken name
// gets "-2", "-3"... before ".pdf". -1 with errno on failure.
int CriarArquivoExclusivo(const std::string& base, std::string& caminho) {
    // Tries base.pdf, then base-2.pdf up to base-1000.pdf. Only EEXIST moves on to the next name;
    // any other error stops at once, with errno left from open.
    for (int n = 1; n <= 1000; ++n) {
        caminho = base + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".pdf";
        const int fd =
            ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) return fd;
        if (errno != EEXIST) return -1;
    }
    // All 1000 names were taken, so the failure is reported as EEXIST.
    errno = EEXIST;
    return -1;
}

// Starts a fresh report on page 0, then places the shared title band at fixed spots: a 13 mm logo
// at (20,12), the company name and report name at x 37, and a small label above a large blue
// value, both right-aligned at the right margin.
void CabecalhoComum(TRelatorio& rel, const std::string& nomeRelatorio, const std::string& rotulo,
                    const std::string& valorGrande, int32_t tamanhoGrande) {
    rel.IniciarRelatorio();
    rel.AdicionarLogo(20, 12, 13);
    rel.PosicaoY = 16;
    rel.AdicionarTexto(EmpresaNome(), 16, true, 37, 0, 0);
    rel.PosicaoY = 24;
    rel.AdicionarTexto(nomeRelatorio, 10, false, 37, 0, 0);
    rel.PosicaoY = 12;
    rel.AdicionarTexto(rotulo, 8, true, kMargemDireita, 1, 0);
    rel.PosicaoY = 16;
    rel.AdicionarTexto(valorGrande, tamanhoGrande, true, kMargemDireita, 1, kCorAzulRel);
}

// The footer sits at 281–284 mm, below the 270 mm limit that GarantirEspaco keeps, so it never
// collides with body text. It lands on whatever page is current, which is the last one, centred
// (alignment 2) at x 105, the middle of a 210 mm A4 sheet.
void FimComum(TRelatorio& rel, const std::string& rodape) {
    rel.PosicaoY = 281;
    rel.AdicionarLinha(kCorAzulRel, 281, 0.4);
    rel.PosicaoY = 284;
    rel.AdicionarTexto(rodape + FormatarDataHora(ObterAgoraServidor(), "dd/mm/yyyy hh:nn") +
                           "  ·  " + kSiteRelatorio,
                       8, false, 105, 2, 0);
}

// tipo is matched against TMovCaixa::tipo, sinal prefixes each amount and the total, nenhum is
// printed when the kind has no movements, and sempre decides whether an empty kind still gets its
// block.
struct TTipoMovimento {
    const char* tipo;
    const char* titulo;
    const char* sinal;
    const char* nenhum;
    const char* rotuloTotal;
    bool sempre;
};

// Blocks print in this order. Withdrawals and expenses always appear; top-ups and refunds appear
// only when present.
constexpr TTipoMovimento kTiposMovimento[] = {
    {"sangria", "RETIRADAS (SANGRIAS)", "-", "Nenhuma retirada", "TOTAL RETIRADAS", true},
    {"despesa", "DESPESAS (PAGAS DO CAIXA)", "-", "Nenhuma despesa", "TOTAL DESPESAS", true},
    {"reforco", "REFORÇOS (TROCO)", "+", "Nenhum reforço", "TOTAL REFORÇOS", false},
    {"estorno", "ESTORNOS (DEVOLUÇÕES)", "-", "Nenhum estorno", "TOTAL ESTORNOS", false},
};

struct TFormaFechamento {
    const char* nome;
    const char* palavra;
};

// palavra is a lower-case substring searched inside each form's name. "bito" and "dito" match
// "débito" and "crédito" without depending on the accented letter.
constexpr TFormaFechamento kFormasFechamento[] = {
    {"Dinheiro", "dinheiro"}, {"Débito", "bito"}, {"Crédito", "dito"},
    {"Voucher", "voucher"},   {"Pix", "pix"},
};

}  // namespace ucaixarel

using namespace ucaixarel;

// ---------------------------------------------------------------------------------------------
// Composition primitives

void TRelatorio::IniciarRelatorio() {
    // Drops earlier items and returns to page 0, so a TRelatorio can be composed again from
    // scratch.
    ItensRelatorio.clear();
    PaginaAtual = 0;
    PosicaoY = 16;
}

void TRelatorio::GarantirEspaco(double h) {
    // Past 270 mm the block moves to a new page starting at 20 mm; the space below 270 stays free
    // for the footer.
    if (PosicaoY + h > 270) {
        ++PaginaAtual;
        PosicaoY = 20;
    }
}

void TRelatorio::AdicionarTexto(const std::string& texto, int32_t tamanho, bool negrito, double x,
                                int32_t alinhamento, uint32_t cor) {
    TItem item;
    // Tipo 0 is text, 1 is a horizontal rule and 2 is the logo; DesenharItens draws any unknown
    // Tipo as text.
    item.Tipo = 0;
    item.Pagina = PaginaAtual;
    item.X = x;
    // Y is the top of the text; DesenharItens adds one font size in millimetres to find the
    // baseline.
    item.Y = PosicaoY;
    item.Texto = texto;
    item.Tamanho = tamanho;
    item.Negrito = negrito;
    item.Alinhamento = alinhamento;
    item.Cor = cor;
    ItensRelatorio.push_back(std::move(item));
}

void TRelatorio::AdicionarLinha(uint32_t cor, double y, double espessura) {
    TItem item;
    item.Tipo = 1;
    item.Pagina = PaginaAtual;
    // Rules always span the full margins; only their height and weight vary.
    item.X = kMargemEsquerda;
    item.Y = y;
    item.X2 = kMargemDireita;
    item.Cor = cor;
    item.Largura = espessura;
    ItensRelatorio.push_back(std::move(item));
}

void TRelatorio::AdicionarLogo(double x, double y, double lado) {
    TItem item;
    item.Tipo = 2;
    item.Pagina = PaginaAtual;
    item.X = x;
    item.Y = y;
    // Largura is used as the side of a square logo.
    item.Largura = lado;
    ItensRelatorio.push_back(std::move(item));
}

void TRelatorio::TituloBloco(const std::string& texto) {
    // Reserving 16 mm keeps a title from being stranded at the bottom of a page without a row
    // below it. The block itself advances 3 + 5 + 1.5 = 9.5 mm.
    GarantirEspaco(16);
    PosicaoY += 3;
    AdicionarTexto(texto, 9, true, kMargemEsquerda, 0, 0);
    PosicaoY += 5;
    AdicionarLinha(kCorAzulRel, PosicaoY, 0.5);
    PosicaoY += 1.5;
}

void TRelatorio::TituloSecao(const std::string& texto) {
    // Like TituloBloco but with more air above, advancing 5 + 5.5 + 2 = 12.5 mm.
    GarantirEspaco(18);
    PosicaoY += 5;
    AdicionarTexto(texto, 9, true, kMargemEsquerda, 0, 0);
    PosicaoY += 5.5;
    AdicionarLinha(kCorAzulRel, PosicaoY, 0.5);
    PosicaoY += 2;
}

void TRelatorio::CabecalhoColuna(const std::string& texto, int32_t alinhamento, double x) {
    // Column headers leave PosicaoY alone; the caller advances once after writing all of them.
    AdicionarTexto(texto, 8, true, x, alinhamento, 0);
}

void TRelatorio::FioTabela() {
    // A table row advances 5.2 + 1.6 = 6.8 mm, a little taller than a label/value row.
    PosicaoY += 5.2;
    AdicionarLinha(kCorAzulRel, PosicaoY, 0.12);
    PosicaoY += 1.6;
}

void TRelatorio::FioLinha() {
    // A label/value row advances 4.5 + 1.2 = 5.7 mm, with a thin rule under it.
    PosicaoY += 4.5;
    AdicionarLinha(kCorAzulRel, PosicaoY, 0.12);
    PosicaoY += 1.2;
}

void TRelatorio::LinhaRotuloValor(const std::string& rotulo, const std::string& valor,
                                  bool negrito) {
    // The 7 mm reserve covers the row and its rule, so the pair never splits across pages.
    GarantirEspaco(7);
    AdicionarTexto(rotulo, 10, negrito, kMargemEsquerda, 0, 0);
    AdicionarTexto(valor, 10, negrito, kMargemDireita, 1, 0);
    FioLinha();
}

// ---------------------------------------------------------------------------------------------
// Helpers

double EstimarLarguraTexto(std::string_view texto, int32_t tamanho, bool negrito) {
    // Sums rough per-character widths in em units, because right and centre alignment need a width
    // before drawing. Example: "10,00" at size 10 gives 4 × 0.556 + 0.278 = 2.502 em, and 10 ×
    // 2.502 × 0.3528 ≈ 8.83 mm.
    double soma = 0;
    for (const char ch : texto) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= '0' && c <= '9')
            soma += 0.556;
        else if (c == ' ' || c == ',' || c == '.' || c == ':' || c == ';')
            soma += 0.278;
        else if (c == 'I' || c == 'i' || c == 'j' || c == 'l')
            soma += 0.24;
        else if (c == 'M' || c == 'W' || c == 'm' || c == 'w')
            soma += 0.82;
        else if (c >= 'A' && c <= 'Z')
            soma += 0.68;
        else
            soma += 0.52;
    }
    // Bold text is taken as 6% wider.
    if (negrito) soma *= 1.06;
    // Em units × point size × mm per point gives millimetres.
    return tamanho * soma * kMmPorPonto;
}

std::string FormatarComSinal(double valor) {
    // Zero counts as positive and prints with "+".
    return valor >= 0 ? "+" + FormatarMoeda(valor) : "-" + FormatarMoeda(-valor);
}

// Counts n characters rather than bytes, so the cut never splits a multi-byte UTF-8 character.
std::string CortarCaracteres(std::string_view texto, size_t n) {
    size_t i = 0;
    size_t contados = 0;
    while (i < texto.size() && contados < n) {
        const auto c = static_cast<unsigned char>(texto[i]);
        size_t tam = 1;
        // The lead byte gives the character's length: 0xF0 and up is 4 bytes, 0xE0 is 3, 0xC0 is
        // 2, anything else is 1.
        if (c >= 0xF0)
            tam = 4;
        else if (c >= 0xE0)
            tam = 3;
        else if (c >= 0xC0)
            tam = 2;
        ++i;
        // Continuation bytes of this character (stops at a byte that starts a new one).
        for (size_t k = 1;
             k < tam && i < texto.size() && (static_cast<unsigned char>(texto[i]) & 0xC0) == 0x80;
             ++k)
            ++i;
        ++contados;
    }
    // Returns the prefix that covers the first n characters, or the whole text when it is shorter.
    return std::string(texto.substr(0, i));
}

std::string CaminhoLogo() {
    // The logo is icone.png in the executable's folder.
    return ParaUtf8(QCoreApplication::applicationDirPath()) + "/icone.png";
}

// Keeps only letters, digits, '-' and '_'. Slashes, dots and spaces vanish, so "Caixa 01/2"
// becomes "Caixa012" and cannot name another folder.
std::string LimparNomeArquivo(std::string_view nome) {
    QString limpo;
    for (const QChar c : ParaQString(nome))
        if (c.isLetterOrNumber() || c == u'-' || c == u'_') limpo += c;
    return ParaUtf8(limpo);
}

const std::string& UltimoPdfGerado() {
    return UltimoPdf();
}

// ---------------------------------------------------------------------------------------------
// Rendering

bool DesenharItens(QPainter& pintor, const TItens& itens, const std::function<bool()>& novaPagina) {
    QPaintDevice* dispositivo = pintor.device();
    // Device units per millimetre; at 300 dpi that is 300 / 25.4 ≈ 11.81, and every mm coordinate
    // is multiplied by it.
    const double kx = dispositivo->logicalDpiX() / 25.4;
    const double ky = dispositivo->logicalDpiY() / 25.4;

    // The logo is read once per rendering; a missing file just leaves logo null and skips it.
    QImage logo;
    const QString arquivoLogo = ParaQString(CaminhoLogo());
    if (QFileInfo::exists(arquivoLogo)) {
        // An unreadable picture leaves the report without its logo.
        if (!logo.load(arquivoLogo)) logo = QImage();
    }

    int32_t pagina = 0;
    for (const TItem& item : itens) {
        // Turns one page at a time, so an item on page 2 right after page 0 calls novaPagina
        // twice. Items appear in non-decreasing page order because PaginaAtual only grows between
        // resets.
        while (item.Pagina > pagina) {
            // A refused page stops the drawing and reports failure to the caller.
            if (!novaPagina()) return false;
            ++pagina;
        }
        switch (item.Tipo) {
            case 1: {
                QPen caneta(CorDoItem(item.Cor));
                // Whole device pixels, never thinner than one.
                caneta.setWidthF(std::max(std::round(item.Largura * ky), 1.0));
                // A flat cap ends the rule exactly at its x coordinates instead of past them.
                caneta.setCapStyle(Qt::FlatCap);
                pintor.setPen(caneta);
                pintor.drawLine(QPointF(item.X * kx, item.Y * ky),
                                QPointF(item.X2 * kx, item.Y * ky));
                break;
            }
            case 2:
                if (!logo.isNull())
                    pintor.drawImage(
                        QRectF(item.X * kx, item.Y * ky, item.Largura * kx, item.Largura * ky),
                        logo);
                break;
            default: {
                QFont fonte(QString::fromLatin1(kFontePadrao));
                fonte.setPointSizeF(item.Tamanho);
                fonte.setBold(item.Negrito);
                fonte.setKerning(false);
                pintor.setFont(fonte);
                pintor.setPen(CorDoItem(item.Cor));
                double x = item.X;
                const double largura = EstimarLarguraTexto(item.Texto, item.Tamanho, item.Negrito);
                // Alinhamento 1 treats X as the right edge and 2 as the centre; any other value
                // draws from X. The shift uses the estimated width, not real font metrics.
                if (item.Alinhamento == 1)
                    x -= largura;
                else if (item.Alinhamento == 2)
                    x -= largura / 2;
                // Example: size 10 puts the baseline 3.528 mm below Y.
                const double linhaBase = item.Y + item.Tamanho * kMmPorPonto;
                pintor.drawText(QPointF(x * kx, linhaBase * ky), ParaQString(item.Texto));
                break;
            }
        }
    }
    return true;
}

bool GerarPdfEm(const TItens& itens, const std::string& pasta, const std::string& titulo,
                const std::string& nome, std::string& caminho, std::string& erro) {
    caminho.clear();
    const std::string prefixo = "Não consegui gerar o PDF: ";
    std::string base = pasta;
    // Adds a trailing slash when the folder path has none.
    if (base.empty() || base.back() != '/') base += '/';
    // The file name is the cleaned name, a dash and the server time as yyyymmdd-hhnnss;
    // CriarArquivoExclusivo adds a suffix only if that name is already taken.
    base +=
        LimparNomeArquivo(nome) + "-" + FormatarDataHora(ObterAgoraServidor(), "yyyymmdd-hhnnss");

    std::string destino;
    const int fd = CriarArquivoExclusivo(base, destino);
    if (fd < 0) {
        erro = prefixo + std::strerror(errno);
        return false;
    }
    QFile arquivo;
    // AutoCloseHandle gives the descriptor to QFile, which closes it on close(). If open fails,
    // the descriptor is closed here and the empty file removed.
    if (!arquivo.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(destino.c_str());
        erro = prefixo + ParaUtf8(arquivo.errorString());
        return false;
    }

    // Holds the first failure; each later check runs only while it is empty, so the earliest
    // reason is the one reported.
    std::string motivo;
    {
        QPdfWriter escritor(&arquivo);
        escritor.setTitle(ParaQString(titulo));
        escritor.setCreator(QStringLiteral("Orvalis"));
        // Zero margins make the items' millimetre coordinates absolute on the sheet.
        escritor.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                           QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        QPainter pintor;
        if (!pintor.begin(&escritor)) {
            motivo = "o gerador de PDF não começou";
        } else {
            if (!DesenharItens(pintor, itens, [&escritor] { return escritor.newPage(); }))
                motivo = "o gerador de PDF recusou uma página";
            // end() runs even after a refused page, and its failure is recorded only if nothing
            // failed earlier.
            if (!pintor.end() && motivo.empty()) motivo = "o gerador de PDF não terminou";
        }
    }
    if (motivo.empty() && arquivo.error() != QFileDevice::NoError)
        motivo = ParaUtf8(arquivo.errorString());
    if (motivo.empty() && !arquivo.flush()) motivo = ParaUtf8(arquivo.errorString());
    // fsync pushes the bytes to disk before success is reported.
    if (motivo.empty() && ::fsync(arquivo.handle()) != 0) motivo = std::strerror(errno);
    arquivo.close();
    if (motivo.empty() && arquivo.error() != QFileDevice::NoError)
        motivo = ParaUtf8(arquivo.errorString());
    // On any failure the partial file is deleted and caminho stays empty.
    if (!motivo.empty()) {
        ::unlink(destino.c_str());
        erro = prefixo + motivo;
        return false;
    }
    caminho = destino;
    erro.clear();
    return true;
}

bool GerarPdf(const TItens& itens, const std::string& titulo, const std::string& nome,
              std::string& caminho, std::string& erro) {
    // PDFs always go to the system temp folder.
    return GerarPdfEm(itens, ParaUtf8(QDir::tempPath()), titulo, nome, caminho, erro);
}

// The default shows the standard print dialog; true only when the user accepts. Tests can replace
// it.
std::function<bool(QPrinter&)> DialogoImpressaoRel = [](QPrinter& impressora) {
    QPrintDialog dialogo(&impressora);
    return dialogo.exec() == QDialog::Accepted;
};

// The default opens the file with the desktop's associated application.
std::function<bool(const std::string&)> AbrirArquivoRel = [](const std::string& caminho) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(ParaQString(caminho)));
};

bool ImprimirRelatorio(const TItens& itens, const std::string& titulo, std::string& erro) {
    erro.clear();
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageSize(QPageSize(QPageSize::A4));
    impressora.setPageOrientation(QPageLayout::Portrait);
    impressora.setFullPage(true);
    // A cancelled or missing dialog returns false with erro still empty, which lets a caller tell
    // a cancel from a failure.
    if (!DialogoImpressaoRel || !DialogoImpressaoRel(impressora)) return false;
    // Full page is set again after the dialog, since the user may change printer settings there;
    // item coordinates assume the paper's corner as origin.
    impressora.setFullPage(true);
    impressora.setDocName(ParaQString(titulo));

    std::string motivo;
    QPainter pintor;
    if (!pintor.begin(&impressora)) {
        motivo = "a impressora não aceitou o trabalho";
    } else {
        if (!DesenharItens(pintor, itens, [&impressora] { return impressora.newPage(); }))
            motivo = "a impressora recusou uma página";
        // The job ends in every case.
        if (!pintor.end() && motivo.empty()) motivo = "a impressora não terminou o trabalho";
    }
    // Even after a clean end(), a printer reporting an error state fails the job.
    if (motivo.empty() && impressora.printerState() == QPrinter::Error)
        motivo = "a impressora informou um erro";
    if (!motivo.empty()) {
        erro = "Não consegui imprimir: " + motivo;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Compositions

double SomarVendasForma(const TTurno& turno, std::string_view palavra) {
    // Adds the totals of every payment form whose lower-cased name contains palavra.
    double soma = 0;
    for (const TFormaSoma& f : turno.formas)
        if (Minusculas(f.forma).find(palavra) != std::string::npos) soma += f.total;
    return soma;
}

bool SomarFechamentoForma(const TTurno& turno, int indice, double& informado, double& esperado) {
    informado = 0;
    esperado = 0;
    // An index outside kFormasFechamento gives zero for both values and false.
    if (indice < 0 || indice >= static_cast<int>(std::size(kFormasFechamento))) return false;
    bool achou = false;
    for (const TLinhaFech& l : turno.linhas) {
        if (Minusculas(l.forma).find(kFormasFechamento[indice].palavra) == std::string::npos)
            continue;
        informado += l.informado;
        esperado += l.esperado;
        achou = true;
    }
    // True when at least one closing line matched; ComporFechamentoCaixa ignores it and uses the
    // zeros.
    return achou;
}

namespace ucaixarel {

// What every section of the cash report writes from: the report, the session and its
// movements.
struct TRelCaixa {
    // References only: a TRelCaixa must not outlive the report, session and movements it points
    // to.
    TRelatorio& rel;
    const TTurno& turno;
    const TMovs& movs;
};

// The title band: report name, the register's number and the session's date.
void ComporCabecalhoCaixa(const TRelCaixa& c) {
    TRelatorio& rel = c.rel;
    const TTurno& turno = c.turno;
    // The large value is the register number at 22 pt; the session date goes beneath it.
    CabecalhoComum(rel, "Relatório de caixa", "CAIXA", turno.caixa_numero, 22);
    rel.PosicaoY = 27;
    rel.AdicionarTexto(FormatarDataHora(turno.aberto_em, "dd/mm/yyyy"), 9, false, kMargemDireita, 1,
                       0);
    // A heavy rule at 33 mm closes the title band; the body starts at 40 mm.
    rel.AdicionarLinha(kCorAzulRel, 33, 0.9);
    rel.PosicaoY = 40;
}

// "RESUMO DO CAIXA": operator, times, opening float, sales and cancellations.
void ComporResumoCaixa(const TRelCaixa& c) {
    TRelatorio& rel = c.rel;
    const TTurno& turno = c.turno;
    const TMovs& movs = c.movs;
    rel.TituloBloco("RESUMO DO CAIXA");
    rel.LinhaRotuloValor("Operador", turno.vendedor_nome, false);
    rel.LinhaRotuloValor("Abertura", FormatarDataHora(turno.aberto_em, "dd/mm/yyyy hh:nn"), false);
    rel.LinhaRotuloValor("Fechamento",
                         turno.aberto ? std::string("Ainda aberto")
                                      : FormatarDataHora(turno.fechado_em, "dd/mm/yyyy hh:nn"),
                         false);
    rel.LinhaRotuloValor("Troco inicial", Reais(turno.valor_abertura), false);
    rel.LinhaRotuloValor("Vendas em dinheiro", Reais(SomarVendasForma(turno, "dinheiro")), false);
    // Cancelled items come from the movements of type "cancelamento_item", not from the session
    // record.
    int itensCancelados = 0;
    double valorItensCancelados = 0;
    for (const TMovCaixa& m : movs)
        if (m.tipo == "cancelamento_item") {
            ++itensCancelados;
            valorItensCancelados += m.valor;
        }
    rel.LinhaRotuloValor("Itens cancelados (" + std::to_string(itensCancelados) + ")",
                         "-R$ " + FormatarMoeda(valorItensCancelados), false);
    rel.LinhaRotuloValor("Vendas canceladas (" + std::to_string(turno.qtd_canceladas) + ")",
                         "-R$ " + FormatarMoeda(turno.valor_canceladas), false);
    rel.LinhaRotuloValor("Atendimentos (vendas)", std::to_string(turno.qtd_vendas), false);
    // The average ticket appears only with at least one sale, which avoids a division by zero.
    if (turno.qtd_vendas > 0)
        rel.LinhaRotuloValor("Ticket médio", Reais(turno.total_vendas / turno.qtd_vendas), false);
}

// One block per kind of movement: every movement with its time and reason, then the total;
// a kind that always shows says so when it has none.
void ComporBlocoMovimento(const TRelCaixa& c, const TTipoMovimento& tipo) {
    TRelatorio& rel = c.rel;
    const TMovs& movs = c.movs;
    const bool temAlgum = std::any_of(movs.begin(), movs.end(),
                                      [&](const TMovCaixa& m) { return m.tipo == tipo.tipo; });
    // A kind with sempre false and no movements gets no block at all.
    if (!tipo.sempre && !temAlgum) return;
    rel.TituloBloco(tipo.titulo);
    double soma = 0;
    // The placeholder row is followed by a total of R$ 0,00 with the kind's sign.
    if (!temAlgum) {
        rel.GarantirEspaco(7);
        rel.AdicionarTexto(tipo.nenhum, 10, false, kMargemEsquerda, 0, 0);
        rel.FioLinha();
    }
    for (const TMovCaixa& m : movs) {
        if (m.tipo != tipo.tipo) continue;
        rel.GarantirEspaco(7);
        std::string texto;
        // The time appears only when the movement has a creation instant above zero.
        if (m.criado_em > 0) texto = FormatarDataHora(m.criado_em, "hh:nn") + "   ";
        // A blank or whitespace-only reason prints "sem motivo"; a long one is cut to 70
        // characters.
        texto +=
            Aparar(m.motivo).empty() ? std::string("sem motivo") : CortarCaracteres(m.motivo, 70);
        rel.AdicionarTexto(texto, 10, false, kMargemEsquerda, 0, 0);
        rel.AdicionarTexto(std::string(tipo.sinal) + Reais(m.valor), 10, false, kMargemDireita, 1,
                           0);
        rel.FioLinha();
        soma += m.valor;
    }
    rel.LinhaRotuloValor(tipo.rotuloTotal, std::string(tipo.sinal) + Reais(soma), true);
}

// "FECHAMENTO": counted against expected per payment form, the difference and the totals,
// or the note of a session still open; then the credit sales.
void ComporFechamentoCaixa(const TRelCaixa& c) {
    TRelatorio& rel = c.rel;
    const TTurno& turno = c.turno;
    rel.TituloBloco("FECHAMENTO");
    // The per-form table prints only when tem_informado is set; otherwise a one-line note stands
    // in.
    if (turno.tem_informado) {
        rel.CabecalhoColuna("FORMA", 0, 20);
        rel.CabecalhoColuna("EM MÃOS", 1, 105);
        rel.CabecalhoColuna("EM CAIXA", 1, 148);
        rel.CabecalhoColuna("DIF", 1, 190);
        rel.PosicaoY += 5;
        double somaInformado = 0;
        double somaEsperado = 0;
        for (int i = 0; i < static_cast<int>(std::size(kFormasFechamento)); ++i) {
            double informado = 0;
            double esperado = 0;
            SomarFechamentoForma(turno, i, informado, esperado);
            // When the session has no per-form lines, the Dinheiro row takes the session's overall
            // counted and expected values; the other forms stay at zero.
            if (i == 0 && turno.linhas.empty()) {
                informado = turno.valor_fechamento_informado;
                esperado = turno.valor_fechamento_esperado;
            }
            // Rounded to the cent. The cell turns bold when the difference is over half a cent.
            const double dif = ArredondarAoCentavo(informado - esperado);
            rel.GarantirEspaco(7);
            rel.AdicionarTexto(kFormasFechamento[i].nome, 10, false, kMargemEsquerda, 0, 0);
            rel.AdicionarTexto(FormatarMoeda(informado), 10, false, 105, 1, 0);
            rel.AdicionarTexto(FormatarMoeda(esperado), 10, false, 148, 1, 0);
            rel.AdicionarTexto(FormatarComSinal(dif), 10, std::fabs(dif) > 0.005, kMargemDireita, 1,
                               0);
            rel.FioLinha();
            somaInformado += informado;
            somaEsperado += esperado;
        }
        rel.PosicaoY += 0.8;
        const double difTotal = ArredondarAoCentavo(somaInformado - somaEsperado);
        rel.GarantirEspaco(9);
        rel.AdicionarTexto("DIFERENÇA", 11, true, kMargemEsquerda, 0, 0);
        // A surplus prints blue with "+", a shortage red with "-", and anything within half a cent
        // prints "R$ 0,00" in black.
        if (difTotal > 0.005)
            rel.AdicionarTexto("+" + Reais(difTotal), 12, true, kMargemDireita, 1, kCorAzulRel);
        else if (difTotal < -0.005)
            rel.AdicionarTexto("-" + Reais(-difTotal), 12, true, kMargemDireita, 1,
                               kCorVermelhoDif);
        else
            rel.AdicionarTexto("R$ 0,00", 12, true, kMargemDireita, 1, 0);
        rel.PosicaoY += 6.2;
        rel.AdicionarLinha(kCorAzulRel, rel.PosicaoY, 0.5);
        rel.PosicaoY += 1.6;
        rel.LinhaRotuloValor("TOTAL EM MÃOS", Reais(somaInformado), true);
        rel.LinhaRotuloValor("TOTAL EM CAIXA", Reais(somaEsperado), true);
    } else {
        // The note does not reserve space; it only moves the cursor 6 mm.
        rel.AdicionarTexto("Caixa ainda não fechado.", 10, false, kMargemEsquerda, 0, 0);
        rel.PosicaoY += 6;
    }
    // Credit sales show in both branches and add the forms matching "caderneta" and "fiado".
    rel.LinhaRotuloValor(
        "Caderneta (fiado)",
        Reais(SomarVendasForma(turno, "caderneta") + SomarVendasForma(turno, "fiado")), false);
}

// The closing line: number of sales and the session's total.
void ComporTotalCaixa(const TRelCaixa& c) {
    TRelatorio& rel = c.rel;
    const TTurno& turno = c.turno;
    // Reserves 18 mm so the rule, the count and the large total stay on one page.
    rel.GarantirEspaco(18);
    rel.PosicaoY += 4;
    rel.AdicionarLinha(0, rel.PosicaoY, 0.4);
    rel.PosicaoY += 2;
    rel.AdicionarTexto(std::to_string(turno.qtd_vendas) + " venda(s)", 10, false, kMargemEsquerda,
                       0, 0);
    // The label is right-aligned at 135 mm so it ends just left of the total.
    rel.AdicionarTexto("VENDA TOTAL DO CAIXA", 9, true, 135, 1, 0);
    rel.AdicionarTexto(Reais(turno.total_vendas), 14, true, kMargemDireita, 1, kCorAzulRel);
    rel.PosicaoY += 9;
}

}  // namespace ucaixarel

void ComporRelatorioCaixaMovs(TRelatorio& rel, const TTurno& turno, const TMovs& movs) {
    // Sections run in a fixed order; each one moves the shared cursor that the next one starts
    // from.
    const TRelCaixa c{rel, turno, movs};
    ComporCabecalhoCaixa(c);
    ComporResumoCaixa(c);
    for (const TTipoMovimento& tipo : kTiposMovimento)
        ComporBlocoMovimento(c, tipo);
    ComporFechamentoCaixa(c);
    ComporTotalCaixa(c);
    FimComum(rel, "Conferência de caixa - não é documento fiscal  ·  Gerado em ");
}

bool ComporRelatorioCaixa(TRelatorio& rel, const TTurno& turno, std::string& erro) {
    TMovs movs;
    std::string erroMovs;
    // If the movements fail to load, nothing is composed and the error is returned with a prefix.
    if (!CarregarMovimentosCaixa(turno.id, movs, erroMovs)) {
        erro = "Não consegui carregar as movimentações: " + erroMovs;
        return false;
    }
    ComporRelatorioCaixaMovs(rel, turno, movs);
    erro.clear();
    return true;
}

void ComporExtrato(TRelatorio& rel, const TDevedor& conta, const TCompras& compras) {
    // A "funcionario" account changes the report name and the type line; any other type prints as
    // "Cliente".
    const bool funcionario = conta.tipo == "funcionario";
    CabecalhoComum(rel, funcionario ? "Extrato da carteira" : "Extrato da caderneta", "CADERNETA",
                   FormatarDataHora(ObterAgoraServidor(), "dd/mm/yyyy"), 16);
    rel.AdicionarLinha(kCorAzulRel, 33, 0.9);
    rel.PosicaoY = 40;

    rel.AdicionarTexto("Nome", 8, true, 20, 0, 0);
    rel.AdicionarTexto("Tipo", 8, true, 110, 0, 0);
    rel.PosicaoY += 4.5;
    rel.AdicionarTexto(conta.nome, 11, false, 20, 0, 0);
    std::string tipo = "Cliente";
    if (funcionario) {
        tipo = "Funcionário";
        if (!conta.funcao.empty()) tipo += " - " + conta.funcao;
    }
    rel.AdicionarTexto(tipo, 11, false, 110, 0, 0);
    rel.PosicaoY += 8;
    rel.AdicionarTexto("Celular", 8, true, 20, 0, 0);
    rel.AdicionarTexto("Limite", 8, true, 110, 0, 0);
    rel.PosicaoY += 4.5;
    // The phone uses only the contact's digits; with no digits it prints "-".
    const std::string digitos = SoDigitos(conta.contato);
    rel.AdicionarTexto(digitos.empty() ? std::string("-") : FormatarTelefone(digitos), 11, false,
                       20, 0, 0);
    // A limit of zero or below prints "sem limite cadastrado".
    rel.AdicionarTexto(
        conta.limite > 0 ? Reais(conta.limite) : std::string("sem limite cadastrado"), 11, false,
        110, 0, 0);
    rel.PosicaoY += 6;

    rel.TituloSecao("COMPRAS EM ABERTO");
    rel.CabecalhoColuna("VENDA", 0, 20);
    rel.CabecalhoColuna("DATA", 0, 62);
    rel.CabecalhoColuna("TOTAL (R$)", 1, 120);
    rel.CabecalhoColuna("PAGO (R$)", 1, 155);
    rel.CabecalhoColuna("SALDO (R$)", 1, 190);
    rel.PosicaoY += 5;
    double soma = 0;
    for (const TCompra& c : compras) {
        // Each purchase row reserves 8 mm before it is written.
        rel.GarantirEspaco(8);
        rel.AdicionarTexto(c.codigo, 10, false, 20, 0, 0);
        rel.AdicionarTexto(FormatarDataHora(c.criadoEm, "dd/mm/yyyy"), 10, false, 62, 0, 0);
        rel.AdicionarTexto(FormatarMoeda(c.total), 10, false, 120, 1, 0);
        rel.AdicionarTexto(FormatarMoeda(c.pago), 10, false, 155, 1, 0);
        rel.AdicionarTexto(FormatarMoeda(c.saldo), 10, true, 190, 1, 0);
        rel.FioTabela();
        soma += c.saldo;
    }
    // With no purchases a placeholder row stands in; the count and a R$ 0,00 total still follow.
    if (compras.empty()) {
        rel.AdicionarTexto("Nada em aberto.", 10, false, 20, 0, 0);
        rel.PosicaoY += 6;
    }
    rel.GarantirEspaco(16);
    rel.PosicaoY += 3;
    rel.AdicionarLinha(0, rel.PosicaoY, 0.4);
    rel.PosicaoY += 2;
    // The count is the number of open purchases; the large blue value is the sum of their
    // balances.
    rel.AdicionarTexto(std::to_string(compras.size()) + " compra(s)", 10, false, 20, 0, 0);
    rel.AdicionarTexto("EM ABERTO", 9, true, 135, 1, 0);
    rel.AdicionarTexto(Reais(soma), 14, true, 190, 1, kCorAzulRel);

    FimComum(rel, "Extrato de caderneta - não é documento fiscal  ·  Gerado em ");
}

void ComporComprovante(TRelatorio& rel, const TVenda& venda, const std::string& cliente) {
    // The short sale id is upper-cased in ASCII for the right-hand label.
    CabecalhoComum(rel, "Comprovante de venda", "VENDA " + Maiusculas(venda.id_curto),
                   FormatarDataHora(venda.criado_em, "dd/mm/yyyy"), 16);
    rel.AdicionarLinha(kCorAzulRel, 33, 0.9);
    rel.PosicaoY = 40;

    // The cliente argument wins over the sale's own customer name; with neither, "-" prints.
    const std::string mostrado =
        !cliente.empty() ? cliente : (!venda.cliente_nome.empty() ? venda.cliente_nome : "-");
    rel.AdicionarTexto("Cliente", 8, true, 20, 0, 0);
    rel.AdicionarTexto("Data e hora", 8, true, 110, 0, 0);
    rel.PosicaoY += 4.5;
    rel.AdicionarTexto(mostrado, 11, false, 20, 0, 0);
    rel.AdicionarTexto(FormatarDataHora(venda.criado_em, "dd/mm/yyyy hh:nn"), 11, false, 110, 0, 0);
    rel.PosicaoY += 8;
    rel.AdicionarTexto("Pagamento", 8, true, 20, 0, 0);
    rel.AdicionarTexto("Atendido por", 8, true, 110, 0, 0);
    rel.PosicaoY += 4.5;
    rel.AdicionarTexto(venda.forma_pagamento.empty() ? std::string("-") : venda.forma_pagamento, 11,
                       false, 20, 0, 0);
    rel.AdicionarTexto(venda.vendedor_nome.empty() ? std::string("-") : venda.vendedor_nome, 11,
                       false, 110, 0, 0);
    rel.PosicaoY += 6;

    rel.TituloSecao("ITENS");
    rel.CabecalhoColuna("PRODUTO", 0, 20);
    rel.CabecalhoColuna("QTD", 1, 130);
    rel.CabecalhoColuna("PREÇO (R$)", 1, 160);
    rel.CabecalhoColuna("TOTAL (R$)", 1, 190);
    rel.PosicaoY += 5;
    for (const TItemVenda& item : venda.itens) {
        rel.GarantirEspaco(8);
        rel.AdicionarTexto(CortarCaracteres(item.nome, 52), 10, false, 20, 0, 0);
        // Quantities show up to 3 decimals without trailing zeros, so 0.250 prints "0,25".
        rel.AdicionarTexto(FormatarDecimais(item.quantidade, 3), 10, false, 130, 1, 0);
        rel.AdicionarTexto(FormatarMoeda(item.preco), 10, false, 160, 1, 0);
        // The line total is quantity × price worked out here, not read from the sale.
        rel.AdicionarTexto(FormatarMoeda(item.quantidade * item.preco), 10, true, 190, 1, 0);
        rel.FioTabela();
    }
    if (venda.itens.empty()) {
        rel.AdicionarTexto("Venda sem itens registrados.", 10, false, 20, 0, 0);
        rel.PosicaoY += 6;
    }
    rel.GarantirEspaco(22);
    rel.PosicaoY += 3;
    rel.AdicionarLinha(0, rel.PosicaoY, 0.4);
    rel.PosicaoY += 2;
    rel.AdicionarTexto(std::to_string(venda.itens.size()) + " item(ns)", 10, false, 20, 0, 0);
    // The subtotal and discount rows appear only when both the percentage and the subtotal are
    // positive.
    if (venda.desconto_pct > 0 && venda.subtotal > 0) {
        rel.AdicionarTexto("SUBTOTAL", 9, true, 135, 1, 0);
        rel.AdicionarTexto(Reais(venda.subtotal), 10, false, 190, 1, 0);
        rel.PosicaoY += 6;
        rel.AdicionarTexto("DESCONTO", 9, true, 135, 1, 0);
        // Example: 12.5 prints "12,5%".
        rel.AdicionarTexto(FormatarDecimais(venda.desconto_pct, 2) + "%", 10, false, 190, 1, 0);
        rel.PosicaoY += 6;
    }
    rel.AdicionarTexto("TOTAL", 9, true, 135, 1, 0);
    rel.AdicionarTexto(Reais(venda.total), 14, true, 190, 1, kCorAzulRel);
    if (!venda.observacao.empty()) {
        // The note moves 10 mm below the total and then reserves its own space, so it may start
        // the next page.
        rel.PosicaoY += 10;
        rel.GarantirEspaco(10);
        rel.AdicionarTexto("Observação: " + CortarCaracteres(venda.observacao, 90), 9, false, 20, 0,
                           0);
    }

    FimComum(rel, "Comprovante de venda - não é documento fiscal  ·  Gerado em ");
}

// ---------------------------------------------------------------------------------------------
// Entry points

bool AbrirPdfCaixa(const TTurno& turno, std::string& erro) {
    TRelatorio rel;
    if (!ComporRelatorioCaixa(rel, turno, erro)) return false;
    std::string numero = turno.caixa_numero;
    // The file name drops spaces from the register number; the PDF title keeps the original.
    numero.erase(std::remove(numero.begin(), numero.end(), ' '), numero.end());
    std::string caminho;
    if (!GerarPdf(rel.ItensRelatorio, "Caixa " + turno.caixa_numero + " - " + turno.vendedor_nome,
                  "Caixa-" + numero, caminho, erro))
        return false;
    // The PDF has been written at this point; a false return here only means no viewer opened it.
    return AbrirComLeitor(caminho, erro);
}

bool ImprimirRelatorioCaixa(const TTurno& turno, std::string& erro) {
    TRelatorio rel;
    if (!ComporRelatorioCaixa(rel, turno, erro)) return false;
    // Printing shares the composition with the PDF path, so both carry the same content.
    return ImprimirRelatorio(rel.ItensRelatorio, "Caixa " + turno.caixa_numero, erro);
}

bool AbrirPdfExtrato(const TDevedor& conta, const TCompras& compras, std::string& erro) {
    TRelatorio rel;
    ComporExtrato(rel, conta, compras);
    std::string caminho;
    // The file name is the fixed "Caderneta"; the account's name appears only in the PDF title.
    if (!GerarPdf(rel.ItensRelatorio, "Caderneta - " + conta.nome, "Caderneta", caminho, erro))
        return false;
    return AbrirComLeitor(caminho, erro);
}

bool ImprimirExtrato(const TDevedor& conta, const TCompras& compras, std::string& erro) {
    TRelatorio rel;
    ComporExtrato(rel, conta, compras);
    return ImprimirRelatorio(rel.ItensRelatorio, "Caderneta - " + conta.nome, erro);
}

bool AbrirPdfComprovante(const TVenda& venda, const std::string& cliente, std::string& erro) {
    TRelatorio rel;
    ComporComprovante(rel, venda, cliente);
    std::string caminho;
    // The sale's short id goes into the title, not the file name.
    if (!GerarPdf(rel.ItensRelatorio, "Venda " + venda.id_curto, "Venda", caminho, erro))
        return false;
    return AbrirComLeitor(caminho, erro);
}

bool ImprimirComprovante(const TVenda& venda, const std::string& cliente, std::string& erro) {
    TRelatorio rel;
    ComporComprovante(rel, venda, cliente);
    // Composes the receipt exactly as AbrirPdfComprovante does, then sends it to the chosen
    // printer.
    return ImprimirRelatorio(rel.ItensRelatorio, "Venda " + venda.id_curto, erro);
}

}  // namespace ov
