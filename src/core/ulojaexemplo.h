#pragma once

// The sample shop of demo mode: one small neighbourhood market whose catalogue, customers,
// staff, cash shifts, sales with their items and payments, credit book, supplier purchases with
// their incoming notes, bills, quotes and table reservations every demo answer is derived
// from. A figure one page shows is computed from the same rows another page lists, so the
// showcase agrees with itself: a shift's total is the sum of its sales, a credit-book balance
// the sum of what is still open on its purchases, a statistic the sum of the days behind it.
//
// It is built on first use from the server's clock: every date lies in the past of the
// server's now (today's sales stop at the current minute), codes look like real ones and differ.
// The generator is seeded with constants, and each part of the shop (a shift, a payment, the
// purchases...) draws from a stream of its own; today's shifts are drawn whole and cut at now.
// So two runs on the same day tell the same story: the past never changes with the hour, only
// what happened since is added (a sale, a payment, a shift closed or a sale cancelled).
//
// Demo edits (a product, a customer, a staff member saved) change it in memory for the rest of
// the run; nothing is ever sent. Clients may answer on worker threads, so the shop is read and
// changed under a lock: LerLojaExemplo / AlterarLojaExemplo.

#include "core/uclientes.h"
#include "core/udatahora.h"
#include "core/uprod.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

// A staff member (the backend's "vendedores").
struct TEquipeExemplo {
    std::string id;
    std::string nome;
    std::string funcao;
    std::string contato;  // digits only
    std::string email;
    std::string cpf;  // digits only
    double comissao_pct = 0;
    double limite_desconto_pct = 0;
    double meta_mensal = 0;
    double limite_carteira = 0;  // what the staff member may buy on the staff wallet
    bool autoriza_cancelamento = false;
    bool externo = false;
    bool tem_login = false;
    bool ativo = true;
    std::string criado_em;  // "yyyy-mm-dd"
};

// One line of a sale or a quote. The price is the unit price charged.
struct TItemExemplo {
    std::string produto_id;
    std::string nome;
    double quantidade = 0;
    double preco = 0;
    bool cancelado = false;  // taken off the cart before the sale closed (a sale only)
    TDateTime cancelado_em = 0;
    // quantidade × preco, to the cent.
    double Total() const;
};

// What a sale was paid with: "Dinheiro", "Pix", "Cartão de débito", "Cartão de crédito",
// "Caderneta" (bought on credit; the customer or staff member pays later).
struct TPagamentoExemplo {
    std::string forma;
    double valor = 0;
};

inline constexpr std::string_view kFormaCaderneta = "Caderneta";

struct TVendaExemplo {
    std::string id;        // a UUID, distinct for every sale
    std::string numero;    // the sale's number as the till prints it, "4127"
    TDateTime quando = 0;  // local time of the server
    std::string turno_id;
    std::string vendedor_id;
    std::string cliente_id;  // a customer's id, a staff member's id (staff wallet) or empty
    std::string canal;       // "" at the counter, "ifood", "99", "whatsapp"
    std::string origem;      // "" or "catalogo" (ordered on the online catalogue)
    std::vector<TItemExemplo> itens;
    std::vector<TPagamentoExemplo> pagamentos;  // add up to Total()
    double recebido = 0;  // cash handed over (at least the cash part); 0 without cash
    bool cancelada = false;
    std::string motivo_cancelamento;
    TDateTime cancelada_em = 0;
    int nfce = 0;  // the NFC-e number issued for it; 0 none
    int nfe = 0;   // the NF-e number that grouped it (issued later for the customer); 0 none
    TDateTime nfe_em = 0;

    // The items not cancelled, to the cent.
    double Total() const;
    // The part paid with one form.
    double PagoCom(std::string_view forma) const;
    // Change given: recebido minus the cash part, when recebido says anything.
    double Troco() const;
    bool NaCaderneta() const { return PagoCom(kFormaCaderneta) > 0; }
    // The first form (the one the till shows when there are several).
    std::string FormaPrincipal() const;
};

// A cash movement of a shift: "sangria" (taken out), "reforco" (put in), "despesa" (paid out).
struct TMovExemplo {
    std::string turno_id;
    std::string tipo;
    std::string motivo;
    double valor = 0;
    TDateTime quando = 0;
};

// A cash shift. Its sales are the sales whose turno_id is its id; what it expects in each form
// at the close follows from them, the opening float and the movements. What was counted at the
// close is the expected amount plus the difference kept here per form.
struct TTurnoExemplo {
    std::string id;
    std::string vendedor_id;
    std::string caixa;  // the till's number, "1"
    TDateTime aberto_em = 0;
    TDateTime fechado_em = 0;                   // 0 while open
    double abertura = 0;                        // the opening float (cash)
    std::vector<TPagamentoExemplo> diferencas;  // counted minus expected, per form; none: exact

    bool Aberto() const { return fechado_em == 0; }
};

// A payment received on the credit book: it pays the purchases it names, then the person's
// oldest open purchases.
struct TRecebimentoExemplo {
    std::string id;
    std::string pessoa_id;  // customer or staff member
    TDateTime quando = 0;
    std::string forma;  // "Dinheiro", "Pix", "Pix (cobrança do sistema)", ...
    double valor = 0;
    std::string quem;  // the staff member who took it
    std::string obs;
    // The purchases (sale ids) it was given for, paid oldest first before anything else; none:
    // it pays the oldest open purchases.
    std::vector<std::string> vendas;
};

struct TFornecedorExemplo {
    std::string id;
    std::string nome;
    std::string cnpj;  // digits only
    std::string contato;
};

struct TItemCompraExemplo {
    std::string produto_id;
    std::string nome;
    double quantidade = 0;
    double custo = 0;  // unit cost
    double Total() const;
    // The units that came into stock: quantidade × conteudo.
    double Unidades() const { return quantidade * conteudo; }
    // How it was bought: the line's own id (empty on a delivered note), the packaging (empty:
    // loose) and how many units one holds. With a packaging, quantidade counts packagings and
    // custo is one packaging's price: quantidade × conteudo units came in.
    std::string id;
    std::string embalagem_id;
    std::string embalagem;
    double conteudo = 1;
};

// A stock move typed by hand (goods that came in without a note, goods taken out): the day's
// movement counts it, as an entered purchase is, and the product's timeline lists what came in.
struct TMovEstoqueExemplo {
    std::string id;
    std::string produto_id;
    double quantidade = 0;  // what came in; negative: what was taken out
    TDateTime quando = 0;
};

// A purchase from a supplier and the NF-e it came with (an incoming note).
struct TCompraExemplo {
    std::string id;
    std::string fornecedor_id;
    int numero_nota = 0;
    int serie = 1;
    std::string chave;  // 44 digits, check digit right
    TDateTime emitida = 0;
    TDateTime entrada = 0;  // 0: the goods were not entered into stock yet
    std::vector<TItemCompraExemplo> itens;
    double Total() const;
    // A purchase made on the shopping list: "aberta", "finalizada" or "cancelada" (empty: a
    // delivered note, finished), how it was paid ("dinheiro", "pix", "fiado"...) and when
    // it was started.
    std::string situacao;
    std::string forma;
    TDateTime criada = 0;
};

// A bill to pay. A supplier's bill names its purchase.
struct TContaExemplo {
    std::string id;
    std::string descricao;
    std::string categoria;  // "Fornecedores", "Aluguel", "Energia", ...
    std::string fornecedor_id;
    std::string compra_id;
    TDateTime vencimento = 0;
    double valor = 0;
    TDateTime paga_em = 0;  // 0 while open
    // "pagar" (also when empty) or "receber"; whether it is reborn every month.
    std::string tipo;
    bool recorrente = false;
};

struct TOrcamentoExemplo {
    std::string id;
    int numero = 0;
    std::string cliente_id;
    TDateTime criado_em = 0;
    TDateTime validade = 0;
    std::string situacao;  // "aberto", "aprovado", "recusado", "vencido"
    std::string obs;
    std::vector<TItemExemplo> itens;
    double Total() const;
    // A walk-in customer (no cliente_id): the name and document typed on the quote; the
    // discount on Total().
    std::string cliente_nome;
    std::string cliente_documento;
    double desconto_pct = 0;
};

struct TReservaExemplo {
    std::string id;
    std::string nome;
    std::string telefone;  // digits only
    TDateTime quando = 0;
    int pessoas = 0;
    std::string mesa;
    std::string situacao;  // "confirmada", "pendente", "cancelada", "concluida", "nao_veio"
    std::string obs;
    std::string origem;  // "whatsapp" when made there; empty: at the counter
};

struct TLojaExemplo {
    std::string nome;  // the shop's trading name
    std::string razao_social;
    std::string cnpj;  // digits only
    std::string cidade;
    std::string uf;

    TCats categorias;
    TProds produtos;  // the whole catalogue
    TClis clientes;
    std::vector<TEquipeExemplo> equipe;
    std::vector<TTurnoExemplo> turnos;  // oldest first
    std::vector<TVendaExemplo> vendas;  // oldest first
    std::vector<TMovExemplo> movimentos;
    std::vector<TRecebimentoExemplo> recebimentos;  // oldest first
    std::vector<TFornecedorExemplo> fornecedores;
    std::vector<TCompraExemplo> compras;                 // oldest first
    std::vector<TMovEstoqueExemplo> movimentos_estoque;  // oldest first
    std::vector<TContaExemplo> contas;
    std::vector<TOrcamentoExemplo> orcamentos;
    std::vector<TReservaExemplo> reservas;
    // The products whose price label waits to be printed (ids, catalogue order).
    std::vector<std::string> etiquetas_pendentes;

    // Lookups by id; nullptr when there is none.
    const TProd* Produto(std::string_view id) const;
    const TCli* Cliente(std::string_view id) const;
    const TEquipeExemplo* Membro(std::string_view id) const;
    const TTurnoExemplo* Turno(std::string_view id) const;
    const TVendaExemplo* Venda(std::string_view id) const;
    const TFornecedorExemplo* Fornecedor(std::string_view id) const;
    const TCompraExemplo* Compra(std::string_view id) const;
    // The name of a customer or a staff member; empty for an unknown id.
    std::string NomePessoa(std::string_view id) const;
    // The shift open at that moment; nullptr when the till was closed.
    const TTurnoExemplo* TurnoAbertoEm(TDateTime quando) const;

    // The sales of one shift, oldest first.
    std::vector<const TVendaExemplo*> VendasDoTurno(std::string_view turnoId) const;
    // The sales made between inicio (included) and fim (excluded), oldest first.
    std::vector<const TVendaExemplo*> VendasEntre(TDateTime inicio, TDateTime fim) const;

    // The credit book of one person: each purchase on credit that was not cancelled, with what
    // the payments received covered of it (the purchases a payment names, then the oldest).
    struct TDividaExemplo {
        const TVendaExemplo* venda = nullptr;
        double valor = 0;  // the part bought on credit
        double pago = 0;
        TDateTime pago_em = 0;  // when it was paid off; 0 while open
        // The payments that went to it: which payment and how much of it.
        std::vector<std::pair<const TRecebimentoExemplo*, double>> partes;
        double Saldo() const { return valor - pago; }
    };
    std::vector<TDividaExemplo> Caderneta(std::string_view pessoaId) const;
    // What the person still owes on the credit book.
    double SaldoCaderneta(std::string_view pessoaId) const;
    // A credit-book payment received in cash goes into the drawer of the shift open at its
    // time, as cash put in ("reforco") naming whose payment it was; nothing for another form
    // or when no shift was open then.
    void LevarAoCaixa(const TRecebimentoExemplo& recebimento);
};

// Reads the shop under its lock (shared with other readers).
void LerLojaExemplo(const std::function<void(const TLojaExemplo&)>& leitor);
// Changes the shop under its lock (alone).
void AlterarLojaExemplo(const std::function<void(TLojaExemplo&)>& alteracao);
// A copy of the shop as it stands.
TLojaExemplo CopiaLojaExemplo();
// Builds the shop again from the server's clock, forgetting the edits (tests start from it).
void ReiniciarLojaExemplo();
// A number that moves whenever the shop may have changed (built, changed, built again): an
// answer worked out from the shop may be kept while the number stays. Read it inside
// LerLojaExemplo to pair it with what the reader sees.
uint64_t VersaoLojaExemplo();

// An answer worked out from the whole shop, kept and worked out again only for another
// VersaoLojaExemplo or another day ("today" moves at midnight with nothing edited). Ask it
// inside LerLojaExemplo, so that the version is the one of the shop read. Clients answer on
// worker threads too, and readers share the shop: they wait for one another here, and each
// gets its own copy of the answer.
template <typename T>
class TGuardadoExemplo {
public:
    // The kept answer, or montar(loja, hoje)'s when the shop or the day moved since.
    template <typename FMontar>
    T Obter(const TLojaExemplo& loja, TDateTime hoje, FMontar&& montar) {
        const uint64_t versao = VersaoLojaExemplo();
        std::lock_guard trava(FTrava);
        if (!FPronto || FVersao != versao || FHoje != hoje) {
            FValor = montar(loja, hoje);
            FPronto = true;
            FVersao = versao;
            FHoje = hoje;
        }
        return FValor;
    }

private:
    std::mutex FTrava;
    bool FPronto = false;
    uint64_t FVersao = 0;
    TDateTime FHoje = 0;
    T FValor{};
};

// The shop as the generator builds it for a given server now; pure (the tests check it).
TLojaExemplo GerarLojaExemplo(TDateTime agoraServidor);

// The price per selling unit (per kilogram for what is weighed) of a catalogue product on a
// delivery platform ("ifood", "99") by the sample shop's price table, 0 where it gives none.
// The delivery subsystem owns that table and hands the rule down at start-up; without it an
// order is charged the shelf price.
using TPrecoPlataformaExemplo = std::function<double(const TProd&, std::string_view canal)>;
void DefinirPrecoPlataformaExemplo(TPrecoPlataformaExemplo preco);

// The tax class (cClassTrib) of a catalogue product as the sample shop's rows give it; empty
// for a product the run added (automatic by its NCM).
std::string ClasseTribExemplo(std::string_view produtoId);

// Whether a sample row's text matches what the user typed, with the real search's matching
// (words in any order, accents and case ignored, numbers at word starts).
bool CasaBuscaExemplo(std::string_view consulta, std::initializer_list<std::string_view> campos);

// The check digit of a 43-digit access key (modulo 11, weights 2 to 9 from the right).
char DigitoChaveAcesso(std::string_view chave43);

// An id shaped like the backend's UUIDs for a sample row a demo answer adds or derives (a
// reservation, a quote or a bill made in demo, a derived shop, an online-menu item): the same
// text gives the same id in every run, different texts different ids.
std::string UuidExemplo(std::string_view texto);

}  // namespace ov
