#pragma once

// The data client of the shopping list and purchases: the site action "/api/pdv/compras", the
// records its replies fill, the answers of every operation in demo mode from the sample shop
// (ucompras_demo.cpp), and the small unit and price rules the pages show a purchase line with.
// Nothing is kept on disk and nothing works offline. Every operation runs on the interface
// thread, clears its outputs first and returns true, or false with a Portuguese message.

#include "core/udatahora.h"

#include <string>
#include <vector>

namespace ov {

// The last purchase of a product (or of one of its packagings).
struct TUltimaCompra {
    bool Tem = false;     // the reply held a last-purchase object
    double Preco = 0;     // one packaging (one unit when bought loose)
    double Conteudo = 0;  // product units in one packaging; read as 1 when not above 0
    std::string Embalagem;
    std::string Fornecedor;
    TDateTime Quando = 0;
};

struct TEmbalagem {
    std::string Id;
    std::string Nome;
    double Conteudo = 0;  // taken as it comes
};
using TEmbalagens = std::vector<TEmbalagem>;

// One line of a purchase.
struct TItemCompra {
    std::string Id;
    std::string ProdutoId;
    std::string Nome;
    std::string Unidade;      // as registered: "KG", "UN"...
    std::string EmbalagemId;  // empty when bought loose
    std::string EmbalagemNome;
    double Conteudo = 1;    // read as 1 when not above 0
    double Quantidade = 0;  // packagings (units when loose)
    double Preco = 0;       // one packaging (or unit)
    TUltimaCompra Ultima;
};
using TItensCompra = std::vector<TItemCompra>;

// A purchase as the list shows it.
struct TCompraResumo {
    std::string Id;
    std::string FornecedorId;    // empty: no supplier
    std::string FornecedorNome;  // "Sem fornecedor" when the reply has none
    std::string Status;          // "aberta", "finalizada", "cancelada"
    std::string Forma;           // "dinheiro", "credito", "debito", "pix", "fiado"
    std::string Vencimento;      // "yyyy-mm-dd" of a purchase on credit
    double Total = 0;
    int QtdItens = 0;
    TDateTime CriadoEm = 0;
    TDateTime FinalizadaEm = 0;
    int Quitada = -1;  // 1 true, 0 false, -1 missing or not a boolean
};
using TComprasResumo = std::vector<TCompraResumo>;

struct TCompraDetalhe {
    TCompraResumo Resumo;
    std::string Observacao;
    TItensCompra Itens;
};

// The last purchase in one packaging; Chave is the packaging name in lower case.
struct TUltimaEmb {
    std::string Chave;
    TUltimaCompra Ultima;
};

// A product found for a purchase.
struct TProdBusca {
    std::string Id;
    std::string Nome;
    std::string Codigo;
    std::string Unidade;
    TUltimaCompra Ultima;  // in any packaging
    std::vector<TUltimaEmb> UltimaPorEmbalagem;
    TEmbalagens Embalagens;
};
using TProdsBusca = std::vector<TProdBusca>;

struct TFornecedorC {
    std::string Id;
    std::string Nome;
    std::string CpfCnpj;
    std::string Contato;
};
using TFornecedoresC = std::vector<TFornecedorC>;

// One earlier purchase of a product: a point of its price timeline.
struct TPontoHist {
    std::string CompraId;
    std::string Fornecedor;
    std::string Unidade;
    std::string Embalagem;
    TDateTime Quando = 0;
    double Quantidade = 0;
    double Preco = 0;
    double Conteudo = 1;  // read as 1 when not above 0
};
using TPontosHist = std::vector<TPontoHist>;

// One product of the restock suggestion.
struct TItemSug {
    std::string ProdutoId;
    std::string Nome;
    std::string Unidade;
    std::string EmbalagemId;    // packaging of the last purchase
    std::string EmbalagemNome;  // empty: bought loose
    bool PorPeso = false;
    bool TemEstoque = false;  // "estoque" was a JSON number
    double PorDia = 0;        // average sold per day over the window
    double Estoque = 0;       // 0 when TemEstoque is false
    double Conteudo = 1;      // read as 1 when not above 0
    double Preco = 0;         // last cost of one packaging
    double Quantidade = 0;    // what the user will buy; 0 when read
};
using TItensSug = std::vector<TItemSug>;

struct TGrupoSug {
    std::string FornecedorId;
    std::string FornecedorNome;
    std::string Contato;  // the supplier's phone
    TItensSug Itens;
};

struct TSugestao {
    bool EstoqueConfiavel = false;  // stock is lowered by sales, so its figures can be trusted
    int JanelaDias = 14;            // below 1 read as 14
    std::vector<TGrupoSug> Grupos;
};

// Passed for a number of AtualizarItemCompra that is to stay as it is.
inline constexpr double SemMudancaCompra = -1e300;

bool ListarCompras(TComprasResumo& compras, std::string& erro);
bool ListarFornecedoresCompra(TFornecedoresC& lista, std::string& erro);
bool CriarFornecedorCompra(const std::string& nome, const std::string& cpfCnpj,
                           const std::string& contato, const std::string& observacao,
                           TFornecedorC& fornecedor, std::string& erro);
bool IniciarCompra(const std::string& fornecedorId, const std::string& fornecedorNome,
                   std::string& compraId, std::string& erro);
bool CarregarCompra(const std::string& id, TCompraDetalhe& compra, std::string& erro);
// An empty (trimmed) term finds nothing without asking the server.
bool BuscarProdutosCompra(const std::string& termo, TProdsBusca& produtos, std::string& erro);
bool CriarEmbalagem(const std::string& produtoId, const std::string& nome, double conteudo,
                    TEmbalagem& embalagem, std::string& erro);
bool DesativarEmbalagem(const std::string& id, std::string& erro);
bool AdicionarItemCompra(const std::string& compraId, const TProdBusca& produto,
                         const TEmbalagem& embalagem, double quantidade, double preco,
                         std::string& itemId, std::string& erro);
// Each number equal to SemMudancaCompra is left out of the request.
bool AtualizarItemCompra(const std::string& itemId, double quantidade, double preco,
                         double conteudo, std::string& erro);
bool TirarItemCompra(const std::string& itemId, std::string& erro);
bool TrocarFornecedorCompra(const std::string& compraId, const std::string& fornecedorId,
                            const std::string& fornecedorNome, std::string& erro);
// como is "finalizada" or "cancelada"; forma and vencimento ("yyyy-mm-dd") are sent only when
// not empty.
bool FecharCompra(const std::string& compraId, const std::string& como, const std::string& forma,
                  const std::string& vencimento, std::string& erro);
bool HistoricoProdutoCompra(const std::string& produtoId, TPontosHist& pontos, std::string& erro);
bool CarregarSugestao(TSugestao& sugestao, std::string& erro);
// Sends only the group's lines whose Quantidade is above 0.
bool IniciarCompraSugestao(const TGrupoSug& grupo, std::string& compraId, std::string& erro);
// The printed shopping list (a PDF on the shop's site) into memory; false when there is no site
// or the download fails. Demo mode downloads nothing and answers false.
bool BaixarListaCompraImpressa(std::string& corpo);

// The server's dates: "yyyy-mm-dd" as that midnight; with a time of day ("...Thh:nn:ss") the
// UTC moment taken back exactly 3 hours, the shop's clock whatever this computer's zone.
// Impossible dates and unreadable texts give 0.
TDateTime LerDataIsoCompras(const std::string& texto);

// Unit and price rules of a purchase line.
// Trimmed and in lower case; "kg", "g" and "kgm" all give "kg"; empty gives "un".
std::string NormalizarUnidadeCompra(const std::string& unidade);
// preco / conteudo when conteudo is above 0, else preco.
double CalcularPrecoPorConteudo(double preco, double conteudo);
// 'Caixa 18 kg R$ 72,00 (R$ 4,00/kg)' with a packaging name, 'R$ 4,00/kg' without one.
std::string FormatarUltimaCompra(const TUltimaCompra& ultima, const std::string& unidade);
// The last purchase in the named packaging (trimmed, any case), else the product's last one.
TUltimaCompra UltimaCompraDaEmbalagem(const TProdBusca& produto, const std::string& embalagemNome);
// "Dinheiro", "Crédito", "Débito", "Pix", "Fiado"; any other code gives "".
std::string NomeFormaPagamento(const std::string& forma);

}  // namespace ov
