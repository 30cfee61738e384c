#pragma once

// The A4 report engine and the three reports built on it: the cash report of one session, the
// credit-book statement of one person and the non-fiscal receipt of one sale. A composition
// only appends drawing orders (millimetres, top-left origin, y downwards) to one order list;
// one QPainter routine then draws that list onto a PDF file or onto a printer, with the same
// placement, so paper and PDF look alike.

#include "core/ucaderneta.h"
#include "core/ucaixa.h"
#include "sales/uvendas.h"
#include "widgets/upaleta.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QPainter;
class QPrinter;

namespace ov {

// One drawing order.
struct TItem {
    int32_t Tipo = 0;    // 0 text, 1 horizontal rule, 2 logo
    int32_t Pagina = 0;  // from 0
    double X = 0;        // text: anchor (see Alinhamento); rule: left end; logo: left edge
    double Y = 0;        // text: top of the line; rule: its height; logo: top edge
    double X2 = 0;       // rule: right end
    std::string Texto;
    int32_t Tamanho = 0;  // points
    bool Negrito = false;
    int32_t Alinhamento = 0;  // 0 left (starts at X), 1 right (ends at X), 2 centred on X
    uint32_t Cor = 0;         // $00BBGGRR; 0 is black
    double Largura = 0;       // rule: thickness; logo: side of the square
};
using TItens = std::vector<TItem>;

// An order colour from RRGGBB.
constexpr uint32_t CorRel(uint32_t rrggbb) {
    return ((rrggbb & 0xFF) << 16) | (rrggbb & 0xFF00) | ((rrggbb >> 16) & 0xFF);
}
// The blue of headings and rules, as an order colour.
inline constexpr uint32_t kCorAzulRel = CorRel(paleta::Azul);

// One report being composed: the order list, the cursor and the page new orders go to.
class TRelatorio {
public:
    TItens ItensRelatorio;
    double PosicaoY = 16;
    int32_t PaginaAtual = 0;

    void IniciarRelatorio();
    // A block of h mm that would end below y 270 moves to a new page (y 20).
    void GarantirEspaco(double h);
    void AdicionarTexto(const std::string& texto, int32_t tamanho, bool negrito, double x,
                        int32_t alinhamento, uint32_t cor);
    void AdicionarLinha(uint32_t cor, double y, double espessura);
    void AdicionarLogo(double x, double y, double lado);

    void TituloBloco(const std::string& texto);
    void TituloSecao(const std::string& texto);
    void CabecalhoColuna(const std::string& texto, int32_t alinhamento, double x);
    void FioTabela();
    void FioLinha();
    void LinhaRotuloValor(const std::string& rotulo, const std::string& valor, bool negrito);
};

// The estimated width in mm of a text of the given size (points); right and centred texts are
// placed by it on paper and in the PDF alike.
double EstimarLarguraTexto(std::string_view texto, int32_t tamanho, bool negrito);
// "+" + FormatarMoeda(v) when v >= 0, else "-" + FormatarMoeda(-v).
std::string FormatarComSinal(double valor);
// The first n characters of a UTF-8 text (never cut inside a character).
std::string CortarCaracteres(std::string_view texto, size_t n);
// The folder of the running program followed by "icone.png".
std::string CaminhoLogo();
// Only the letters, digits, "-" and "_" of a file-name part.
std::string LimparNomeArquivo(std::string_view nome);

// Draws the orders onto a painter that is already active on a paged device; a new sheet starts
// whenever an order's page differs from the one being drawn (novaPagina gives false when the
// device refused it). Millimetres become device units by the device's resolution.
bool DesenharItens(QPainter& pintor, const TItens& itens, const std::function<bool()>& novaPagina);

// Renders the orders into a new PDF file in the folder, named nome + "-" + yyyymmdd-hhnnss of
// the server's clock + ".pdf" ("-2", "-3"... when that name is taken). The file is created
// exclusively with mode 0600. On failure: false and "Não consegui gerar o PDF: " + reason.
bool GerarPdfEm(const TItens& itens, const std::string& pasta, const std::string& titulo,
                const std::string& nome, std::string& caminho, std::string& erro);
// The same in the temporary folder.
bool GerarPdf(const TItens& itens, const std::string& titulo, const std::string& nome,
              std::string& caminho, std::string& erro);

// Replaceable for tests. The print dialog: true when the user accepted (the printer is set
// up); the default shows QPrintDialog. The opener: true when some program took the file; the
// default is QDesktopServices::openUrl of the file URL.
extern std::function<bool(QPrinter&)> DialogoImpressaoRel;
extern std::function<bool(const std::string& caminho)> AbrirArquivoRel;

// Shows the print dialog and prints the orders as one job named titulo. Cancelled: false with
// an empty error; a failed job: false and "Não consegui imprimir: " + reason.
bool ImprimirRelatorio(const TItens& itens, const std::string& titulo, std::string& erro);

// Compositions.
// The web address the footers print.
inline constexpr const char* kSiteRelatorio = "orvalis.com.br";
double SomarVendasForma(const TTurno& turno, std::string_view palavra);
bool SomarFechamentoForma(const TTurno& turno, int indice, double& informado, double& esperado);
// The cash report from the session and its movements (already loaded).
void ComporRelatorioCaixaMovs(TRelatorio& rel, const TTurno& turno, const TMovs& movs);
// Loads the session's movements and composes; false with "Não consegui carregar as
// movimentações: " + the loader's text when they do not load.
bool ComporRelatorioCaixa(TRelatorio& rel, const TTurno& turno, std::string& erro);
void ComporExtrato(TRelatorio& rel, const TDevedor& conta, const TCompras& compras);
void ComporComprovante(TRelatorio& rel, const TVenda& venda, const std::string& cliente);

// Entry points: the PDF ones write the file to the temporary folder and open it ("Este
// computador não tem leitor de PDF." when no program took it); the print ones print.
bool AbrirPdfCaixa(const TTurno& turno, std::string& erro);
bool ImprimirRelatorioCaixa(const TTurno& turno, std::string& erro);
bool AbrirPdfExtrato(const TDevedor& conta, const TCompras& compras, std::string& erro);
bool ImprimirExtrato(const TDevedor& conta, const TCompras& compras, std::string& erro);
bool AbrirPdfComprovante(const TVenda& venda, const std::string& cliente, std::string& erro);
bool ImprimirComprovante(const TVenda& venda, const std::string& cliente, std::string& erro);

// The path of the last PDF an entry point wrote (tests and callers that offer printing).
const std::string& UltimoPdfGerado();

}  // namespace ov
