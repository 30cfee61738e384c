// The sample shop of demo mode (see the header): its catalogue, people and the sixty days of
// trade every demo answer is derived from.

#include "core/ulojaexemplo.h"

#include "core/uapi.h"
#include "core/ubusca.h"
#include "core/uinicializacao.h"
#include "core/unumeros.h"
#include "core/utexto.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>

namespace ov {

namespace ulojaexemplo {

TPrecoPlataformaExemplo& PrecoPlataforma() {
    static TPrecoPlataformaExemplo preco;
    return preco;
}

// A small deterministic generator (splitmix64): the same seed tells the same story.
class TSorteio {
public:
    explicit TSorteio(uint64_t semente) : FEstado(semente) {}
    uint64_t Proximo() {
        uint64_t z = (FEstado += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= x < 1.
    double Fracao() { return static_cast<double>(Proximo() >> 11) / 9007199254740992.0; }
    // a <= n <= b.
    int Entre(int a, int b) {
        return a + static_cast<int>(Proximo() % static_cast<uint64_t>(b - a + 1));
    }
    bool Chance(double p) { return Fracao() < p; }

private:
    uint64_t FEstado;
};

std::string Uuid(TSorteio& s) {
    const uint64_t a = s.Proximo(), b = s.Proximo();
    char texto[40];
    std::snprintf(texto, sizeof texto, "%08x-%04x-4%03x-%04x-%012llx",
                  static_cast<unsigned>(a >> 32), static_cast<unsigned>((a >> 16) & 0xFFFF),
                  static_cast<unsigned>(a & 0xFFF),
                  static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3FFF)),
                  static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
    return texto;
}

// The two check digits of a CPF (9 digits given) or a CNPJ (12 digits given).
std::string ComDigitos(std::string base) {
    const bool cpf = base.size() == 9;
    for (int passo = 0; passo < 2; ++passo) {
        int soma = 0;
        const size_t n = base.size();
        for (size_t i = 0; i < n; ++i) {
            // A CPF weighs its digits n+1 down to 2; a CNPJ 2 to 9 from the right, again and again.
            const int peso =
                cpf ? static_cast<int>(n + 1 - i) : static_cast<int>((n - 1 - i) % 8) + 2;
            soma += (base[i] - '0') * peso;
        }
        const int resto = soma % 11;
        base.push_back(static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto)));
    }
    return base;
}

// 1 for Sunday to 7 for Saturday (day 1 of the count, 31/12/1899, was a Sunday).
int DiaDaSemana(TDateTime dia) {
    return static_cast<int>((static_cast<int64_t>(std::floor(dia)) - 1) % 7) + 1;
}

struct TProdutoBase {
    const char* nome;
    const char* categoria;
    const char* codigo;
    const char* ncm;
    double preco;
    double estoque;
    bool peso;
    // The tax class its kind takes: 200014 fresh produce, 200003 the national basic basket
    // (rice, beans, milk, coffee, sugar, soybean oil, flours, pasta, salt, butter, cheeses,
    // plain bread), 200034 the foods with the 60% cut (juices without sugar, yoghurt), 000001
    // the rest.
    const char* classe;
};

// The catalogue: groceries, produce and bakery by weight, dairy, drinks and cleaning.
constexpr TProdutoBase kProdutos[] = {
    {"Arroz Agulhinha Tipo 1 5kg", "c2", "7896006711117", "10063021", 27.90, 48, false, "200003"},
    {"Feijão Carioca 1kg", "c2", "7896006711124", "07133399", 8.49, 62, false, "200003"},
    {"Açúcar Refinado 1kg", "c2", "7896006711131", "17019900", 4.79, 75, false, "200003"},
    {"Café Torrado e Moído 500g", "c2", "7896006711148", "09012100", 18.90, 0, false, "200003"},
    {"Pão Francês", "c4", "2010", "19059090", 16.90, 8.5, true, "200003"},
    {"Macarrão Espaguete 500g", "c2", "7896006711162", "19021900", 4.59, 80, false, "200003"},
    {"Farinha de Trigo 1kg", "c2", "7896006711179", "11010010", 5.29, -2, false, "200003"},
    {"Sal Refinado 1kg", "c2", "7896006711186", "25010020", 2.49, 40, false, "200003"},
    {"Molho de Tomate 340g", "c2", "7896006711193", "21032010", 3.29, 2, false, "000001"},
    {"Biscoito Cream Cracker 200g", "c2", "7896006711209", "19053100", 4.99, 36, false, "000001"},
    {"Achocolatado em Pó 400g", "c2", "7896006711216", "18069000", 9.90, 24, false, "000001"},
    {"Biscoito Maisena 400g", "c2", "7896006711223", "", 5.49, 30, false, "000001"},
    {"Farinha de Mandioca 1kg", "c2", "7896006711230", "", 7.90, 18, false, "200003"},
    // A hand-typed NCM of chapter 00 (2102.30.00 with its digits shifted): the product the
    // "Sem NCM" sheet shows with its invalid code, as one of a real shop's would be.
    {"Fermento em Pó 100g", "c2", "7896006711247", "00210030", 4.29, 15, false, "000001"},
    {"Banana Prata", "c1", "2001", "08039000", 6.99, 35.4, true, "200014"},
    {"Tomate Italiano", "c1", "2002", "07020000", 8.49, 22.8, true, "200014"},
    {"Batata Inglesa", "c1", "2003", "07019000", 5.49, 41.2, true, "200014"},
    {"Alface Crespa", "c1", "2101", "07051900", 3.99, 14, false, "200014"},
    {"Refrigerante Cola 2L", "c3", "7894900011517", "22021000", 9.99, 60, false, "000001"},
    {"Água Mineral 500ml", "c3", "7894900011524", "22011000", 2.50, 96, false, "000001"},
    {"Suco de Uva Integral 1L", "c3", "7894900011531", "20096100", 14.90, 20, false, "200034"},
    {"Cerveja Pilsen Lata 350ml", "c3", "7894900011548", "22030000", 4.29, 120, false, "000001"},
    {"Óleo de Soja 900ml", "c2", "7896006711155", "15079011", 7.49, 54, false, "200003"},
    {"Pão de Forma 500g", "c4", "7891910000197", "19059010", 8.99, 16, false, "000001"},
    {"Bolo de Fubá", "c4", "2011", "19059090", 15.00, 6, false, "000001"},
    {"Leite Integral 1L", "c5", "7891000100011", "04012010", 5.49, 84, false, "200003"},
    {"Iogurte Natural 170g", "c5", "7891000100103", "04032000", 2.79, 3, false, "200034"},
    {"Queijo Minas Frescal 500g", "c5", "7891000100141", "04061010", 21.90, 9, false, "200003"},
    {"Queijo Muçarela", "c5", "2020", "04069030", 49.90, 6.2, true, "200003"},
    {"Manteiga com Sal 200g", "c5", "7891000100127", "04051000", 11.90, 21, false, "200003"},
    {"Detergente Líquido 500ml", "c6", "7891024134702", "34022000", 2.79, 70, false, "000001"},
    {"Sabão em Pó 1kg", "c6", "7891024134719", "34022000", 14.50, 25, false, "000001"},
    {"Papel Higiênico 12 Rolos", "c6", "7891024134726", "48181000", 21.90, 19, false, "000001"},
};
constexpr int kQtdProdutos = static_cast<int>(std::size(kProdutos));

// How often each product sells, by position in kProdutos (bread, milk and bananas lead).
constexpr int kPesoVenda[kQtdProdutos] = {6, 7, 6, 5, 12, 5, 4, 3, 4,  4, 3, 2, 2, 1, 8, 6, 5,
                                          3, 6, 7, 2, 6,  5, 5, 2, 10, 4, 2, 4, 3, 4, 2, 3};

TProds Catalogo(TDateTime hoje) {
    TProds lista;
    for (int i = 0; i < kQtdProdutos; ++i) {
        const TProdutoBase& b = kProdutos[i];
        TProd p;
        char id[16];
        std::snprintf(id, sizeof id, "prod-%02d", i + 1);
        p.id = id;
        p.codigo = b.codigo;
        p.nome = b.nome;
        p.categoria_id = b.categoria;
        p.ncm = b.ncm;
        p.preco = b.preco;
        p.tem_custo = true;
        p.custo = ArredondarAoCentavo(b.preco * 0.62);
        p.estoque = b.estoque;
        p.vendido_por_peso = b.peso;
        p.enviar_balanca = b.peso;
        p.unidade_comercial = b.peso ? "KG" : "UN";
        p.validade = "";
        p.preco_no_caixa = 0;
        p.preco_original = 0;
        p.visivel_catalogo = 1;
        lista.push_back(std::move(p));
    }
    auto porNome = [&](std::string_view nome) -> TProd& {
        for (TProd& p : lista)
            if (p.nome == nome) return p;
        return lista.front();
    };
    // What the expiry sheet shows: produce and dairy close to (or past) their dates.
    auto validade = [&](std::string_view nome, int dias, int prazo) {
        TProd& p = porNome(nome);
        p.validade = FormatarDataHora(hoje + dias, "yyyy-mm-dd");
        p.validade_dias = prazo;
    };
    validade("Alface Crespa", -2, 5);
    validade("Iogurte Natural 170g", 0, 30);
    validade("Queijo Minas Frescal 500g", 2, 20);
    validade("Pão de Forma 500g", 6, 10);
    validade("Leite Integral 1L", 45, 120);
    validade("Manteiga com Sal 200g", 60, 90);
    porNome("Óleo de Soja 900ml").preco_original = 9.49;  // on sale
    // The bread of the day on sale too: the 5th row, which the form's promotion scene opens.
    porNome("Pão Francês").preco_original = 18.90;
    for (const char* nome : {"Sal Refinado 1kg", "Fermento em Pó 100g", "Papel Higiênico 12 Rolos"})
        porNome(nome).visivel_catalogo = 0;
    // A price typed at the till that the owner still has to approve (the 4th row, which the
    // approval scene opens).
    porNome("Café Torrado e Moído 500g").aguardando_aprovacao = true;
    porNome("Bolo de Fubá").preco_no_caixa = 1;
    porNome("Bolo de Fubá").tem_custo = false;
    porNome("Bolo de Fubá").custo = 0;
    return lista;
}

TCli Cliente(const char* id, const char* nome, const char* fantasia, const char* contato,
             std::string documento, const char* cidade, const char* bairro, double limite,
             bool ativo, const char* criado) {
    TCli c;
    c.id = id;
    c.nome = nome;
    c.nome_fantasia = fantasia;
    c.contato = contato;
    c.cpf_cnpj = std::move(documento);
    c.cidade = cidade;
    c.bairro = bairro;
    c.uf = "SP";
    c.limite_credito = limite;
    c.ativo = ativo;
    c.criado_em = criado;
    return c;
}

TClis Clientes() {
    TClis lista = {
        Cliente("cli-01", "Ana Paula Ribeiro", "", "11987654321", ComDigitos("529982247"),
                "São Paulo", "Vila Mariana", 300, true, "2026-01-05T13:00:00+00:00"),
        Cliente("cli-02", "Carlos Eduardo Lima", "", "11976543210", ComDigitos("153509460"),
                "São Paulo", "Saúde", 250, true, "2026-02-11T15:20:00+00:00"),
        Cliente("cli-03", "Mercearia Boa Vista Ltda", "Mercadinho Boa Vista", "1134567890",
                ComDigitos("112223330001"), "São Paulo", "Jabaquara", 1500, true,
                "2026-03-02T12:40:00+00:00"),
        Cliente("cli-04", "Juliana Souza Martins", "", "11965432109", "", "Santo André", "Centro",
                0, true, "2026-04-18T18:05:00+00:00"),
        Cliente("cli-05", "Padaria Pão Quente ME", "Pão Quente", "1145678901",
                ComDigitos("457231740001"), "Osasco", "Centro", 800, true,
                "2026-05-07T11:30:00+00:00"),
        Cliente("cli-06", "Gustavo Henrique Nunes", "", "11943218765", ComDigitos("390533447"),
                "São Paulo", "Vila Mariana", 200, true, "2026-06-21T14:10:00+00:00"),
        Cliente("cli-07", "Helena Duarte Campos", "", "11932107654", ComDigitos("274159368"),
                "São Paulo", "Ipiranga", 150, true, "2026-08-09T16:45:00+00:00"),
        Cliente("cli-08", "Roberto Alves Pereira", "", "11954321098", "", "Guarulhos", "Centro",
                100, false, "2026-01-20T10:00:00+00:00"),
    };
    lista[0].email = "ana.ribeiro@exemplo.com.br";
    lista[2].email = "compras@boavista.exemplo.com.br";
    lista[2].inscricao_estadual = "110042490114";
    lista[0].cep = "04117091";
    lista[0].logradouro = "Rua Domingos de Morais";
    lista[0].numero = "1520";
    return lista;
}

TEquipeExemplo Membro(const char* id, const char* nome, const char* funcao, const char* contato,
                      bool login, bool externo, bool ativo) {
    TEquipeExemplo m;
    m.id = id;
    m.nome = nome;
    m.funcao = funcao;
    m.contato = contato;
    m.tem_login = login;
    m.externo = externo;
    m.ativo = ativo;
    m.limite_carteira = 250;
    m.criado_em = "2026-01-05";
    return m;
}

std::vector<TEquipeExemplo> Equipe() {
    std::vector<TEquipeExemplo> lista = {
        Membro("func-01", "Beatriz Santos", "Caixa", "11988887777", true, false, true),
        Membro("func-02", "Diego Ferreira", "Caixa", "11977776666", true, false, true),
        Membro("func-03", "Fernanda Costa", "Gerente", "11966665555", true, false, true),
        Membro("func-04", "Marcos Oliveira", "Entregador", "11955554444", false, false, true),
        Membro("func-05", "Renato Gomes", "Vendedor", "11944443333", false, true, false),
    };
    lista[0].cpf = ComDigitos("317608492");
    lista[1].cpf = ComDigitos("628403175");
    lista[2].cpf = ComDigitos("845120396");
    lista[2].limite_desconto_pct = 15;
    lista[2].autoriza_cancelamento = true;
    lista[2].limite_carteira = 400;
    lista[4].comissao_pct = 5;
    lista[4].meta_mensal = 12000;
    lista[0].email = "beatriz@exemplo.com.br";
    lista[2].email = "fernanda@exemplo.com.br";
    return lista;
}

TFornecedorExemplo Fornecedor(const char* id, const char* nome, const char* cnpj12,
                              const char* contato) {
    return {id, nome, ComDigitos(cnpj12), contato};
}

// Which categories each supplier delivers.
struct TLinhaFornecedor {
    const char* id;
    const char* categorias;
};
constexpr TLinhaFornecedor kLinhasFornecedor[] = {
    {"forn-01", "c2c6"}, {"forn-02", "c5"}, {"forn-03", "c1c4"}, {"forn-04", "c3"}};

constexpr const char* kMotivosCancelamento[] = {
    "Cliente desistiu da compra", "Produto registrado em dobro", "Cliente sem dinheiro suficiente"};

// The parts of the shop that draw from a stream of their own (see TGerador::Fluxo).
enum class TParte : uint64_t { Dia = 1, Turno, Recebimento, Abono, Compras, Orcamentos, Reservas };

// A number for a text (FNV-1a), to seed the stream of a row named by it.
uint64_t NumeroDoTexto(std::string_view texto) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : texto)
        h = (h ^ c) * 0x100000001b3ull;
    return h;
}

struct TGerador {
    TLojaExemplo& Loja;
    // The stream being drawn from. Each part of the shop (a day's shift counts, a shift, a
    // payment on the credit book, the purchases, the quotes, the reservations) starts a stream
    // of its own (Fluxo), so how much one part draws never moves what another draws: today's
    // sales, which stop at the current minute, leave every other row as it was earlier that day.
    TSorteio Sorte{0};
    TDateTime Agora;
    TDateTime Hoje;
    int NumeroVenda = 3841;
    int NumeroNfce = 2207;
    std::vector<int> Roleta;  // product positions, each repeated by its selling weight
    // What each product has on the shelf as today's sales go (the catalogue's figures are what
    // the shop opened the day with): today sells no more than that.
    std::map<std::string, double> Prateleira;

    TGerador(TLojaExemplo& loja, TDateTime agora) : Loja(loja), Agora(agora), Hoje(SoData(agora)) {
        for (int i = 0; i < kQtdProdutos; ++i)
            for (int k = 0; k < kPesoVenda[i]; ++k)
                Roleta.push_back(i);
        for (const TProd& p : Loja.produtos)
            Prateleira[std::string(p.id)] = p.estoque;
    }

    // Whether today's sale can take that much of the product off the shelf (taking it).
    bool TirarDaPrateleira(const TProd& p, double quantidade, TDateTime quando) {
        if (quando < Hoje) return true;
        double& resta = Prateleira[std::string(p.id)];
        if (resta + 1e-9 < quantidade) return false;
        resta -= quantidade;
        return true;
    }

    // Each product's stock now: what it opened the day with, plus the goods that came in
    // today, less what today's sales took (a cancelled sale or item gave it back).
    void AcertarEstoques() {
        std::map<std::string, double> mudou;
        for (const TVendaExemplo& v : Loja.vendas) {
            if (v.quando < Hoje || v.cancelada) continue;
            for (const TItemExemplo& i : v.itens)
                if (!i.cancelado) mudou[i.produto_id] -= i.quantidade;
        }
        for (const TCompraExemplo& c : Loja.compras)
            if (c.entrada >= Hoje)
                for (const TItemCompraExemplo& i : c.itens)
                    mudou[i.produto_id] += i.Unidades();
        for (TProd& p : Loja.produtos)
            if (auto m = mudou.find(std::string(p.id)); m != mudou.end())
                p.estoque = Arredondar((p.estoque + m->second) * 1000) / 1000;
    }

    // The stream of one part of the shop, by its number within the part (a day, a shift...).
    static TSorteio Fluxo(TParte parte, uint64_t numero = 0) {
        TSorteio mistura(0x0B5E55ED2026ull ^ (static_cast<uint64_t>(parte) << 56) ^ numero);
        mistura.Proximo();
        return TSorteio(mistura.Proximo());
    }
    static uint64_t NumeroDoDia(TDateTime dia) {
        return static_cast<uint64_t>(static_cast<int64_t>(std::floor(dia)));
    }

    const TProd& ProdutoSorteado() {
        return Loja.produtos[static_cast<size_t>(Roleta[Sorte.Proximo() % Roleta.size()])];
    }

    TVendaExemplo NovaVenda(const TTurnoExemplo& turno, TDateTime quando, int maisItens) {
        TVendaExemplo v;
        v.id = Uuid(Sorte);
        v.numero = std::to_string(NumeroVenda++);
        v.quando = quando;
        v.turno_id = turno.id;
        v.vendedor_id = turno.vendedor_id;
        const int itens = Sorte.Entre(1, maisItens);
        for (int k = 0; k < itens; ++k) {
            const TProd& p = ProdutoSorteado();
            auto igual = std::find_if(v.itens.begin(), v.itens.end(),
                                      [&](const TItemExemplo& i) { return i.produto_id == p.id; });
            if (igual != v.itens.end()) continue;
            TItemExemplo item;
            item.produto_id = p.id;
            item.nome = p.nome;
            item.preco = p.preco;
            item.quantidade = p.vendido_por_peso ? Sorte.Entre(180, 1650) / 1000.0
                                                 : (Sorte.Chance(0.75) ? 1 : Sorte.Entre(2, 4));
            if (!TirarDaPrateleira(p, item.quantidade, quando)) continue;
            v.itens.push_back(std::move(item));
        }
        if (v.itens.size() > 1 && Sorte.Chance(0.03)) {  // an item taken off the cart
            v.itens.back().cancelado = true;
            v.itens.back().cancelado_em = quando - 1.0 / 1440;
        }
        return v;
    }

    // Whether every product of the sale is on the online menus: the delivery platforms' and
    // the online catalogue offer only what the catalogue shows.
    bool NoCardapioOnline(const TVendaExemplo& v) const {
        return std::all_of(v.itens.begin(), v.itens.end(), [&](const TItemExemplo& i) {
            const TProd* p = Loja.Produto(i.produto_id);
            return p && p->visivel_catalogo != 0;
        });
    }

    // An order through a delivery platform is charged the platform's prices; its payment
    // follows the new total (the cash part of a split payment stays as handed over).
    void CobrarPrecoDaPlataforma(TVendaExemplo& v) {
        const TPrecoPlataformaExemplo& preco = PrecoPlataforma();
        if (!preco || (v.canal != "ifood" && v.canal != "99")) return;
        for (TItemExemplo& i : v.itens)
            if (const TProd* p = Loja.Produto(i.produto_id))
                if (const double x = preco(*p, v.canal); x > 0) i.preco = x;
        const double total = v.Total();
        if (v.pagamentos.size() == 1)
            v.pagamentos[0].valor = total;
        else if (v.pagamentos.size() == 2)
            v.pagamentos[1].valor = ArredondarAoCentavo(total - v.pagamentos[0].valor);
        if (v.recebido > 0 && v.recebido < v.PagoCom("Dinheiro"))
            v.recebido = v.PagoCom("Dinheiro");
    }

    void Pagar(TVendaExemplo& v, bool comPessoa) {
        const double total = v.Total();
        const double r = Sorte.Fracao();
        std::string forma;
        if (comPessoa && r < 0.16)
            forma = std::string(kFormaCaderneta);
        else if (r < 0.46)
            forma = "Dinheiro";
        else if (r < 0.74)
            forma = "Pix";
        else if (r < 0.89)
            forma = "Cartão de débito";
        else
            forma = "Cartão de crédito";
        if (forma == "Dinheiro" && total > 20 && Sorte.Chance(0.12)) {
            // Part in cash, the rest by Pix.
            const double dinheiro = std::floor(total / 2);
            v.pagamentos = {{"Dinheiro", dinheiro}, {"Pix", ArredondarAoCentavo(total - dinheiro)}};
            v.recebido = dinheiro;
            return;
        }
        v.pagamentos = {{forma, total}};
        if (forma == "Dinheiro") {
            static constexpr double kNotas[] = {5, 10, 20, 50, 100};
            v.recebido = total;
            if (Sorte.Chance(0.7))
                for (double nota : kNotas)
                    if (nota >= total) {
                        v.recebido = nota;
                        break;
                    }
        }
    }

    // A whole shift as it runs from its opening to its close, whatever the hour: Cortar then
    // keeps what has happened by now.
    void Turno(TDateTime dia, int parte, const TEquipeExemplo& quem, const char* caixa,
               double horaAbre, double horaFecha, int vendas) {
        Sorte = Fluxo(TParte::Turno, NumeroDoDia(dia) * 2 + static_cast<uint64_t>(parte));
        TTurnoExemplo t;
        t.id = Uuid(Sorte);
        t.vendedor_id = quem.id;
        t.caixa = caixa;
        t.aberto_em = dia + horaAbre / 24 + Sorte.Entre(0, 9) / 1440.0;
        t.fechado_em = dia + horaFecha / 24 + Sorte.Entre(0, 14) / 1440.0;
        t.abertura = parte == 0 ? 150 : 100;
        std::vector<TDateTime> horas;
        for (int k = 0; k < vendas; ++k)
            horas.push_back(t.aberto_em +
                            (t.fechado_em - t.aberto_em - 5.0 / 1440) * Sorte.Fracao() +
                            2.0 / 1440);
        std::sort(horas.begin(), horas.end());
        // The shift's own movements and the count at its close, drawn before its sales.
        if (Sorte.Chance(0.15))
            Loja.movimentos.push_back(
                {t.id, "reforco", "Troco para o caixa", 50, t.aberto_em + 1.0 / 24});
        if (Sorte.Chance(0.2)) {
            const bool gelo = Sorte.Chance(0.6);
            Loja.movimentos.push_back({t.id, "despesa", gelo ? "Compra de gelo" : "Gás de cozinha",
                                       gelo ? 18.0 : 125.0, t.aberto_em + 2.5 / 24});
        }
        if (Sorte.Chance(0.25)) {
            // A small difference in the cash counted at the close.
            const double diferenca =
                Sorte.Chance(0.6) ? -Sorte.Entre(50, 1500) / 100.0 : Sorte.Entre(50, 1500) / 100.0;
            t.diferencas.push_back({"Dinheiro", ArredondarAoCentavo(diferenca)});
        }
        // This week the cashier who opens the first checkout today sells smaller baskets: her
        // ticket is falling, what the cash page's alert tells of someone its lists show.
        const int maisItens = quem.id == "func-01" && dia >= Hoje - 6 ? 3 : 5;
        double dinheiro = t.abertura;
        bool sangrou = false;
        for (TDateTime quando : horas) {
            quando = std::floor(quando * 86400) / 86400;
            const bool comCliente = Sorte.Chance(0.3);
            const bool carteira = !comCliente && Sorte.Chance(0.02);
            TVendaExemplo v = NovaVenda(t, quando, maisItens);
            if (v.itens.empty()) {  // nothing it wanted was left on the shelf
                --NumeroVenda;
                continue;
            }
            if (comCliente) {
                const TCli& c = Loja.clientes[Sorte.Proximo() % (Loja.clientes.size() - 1)];
                v.cliente_id = c.id;
            } else if (carteira) {
                const TEquipeExemplo& m = Loja.equipe[Sorte.Proximo() % 4];
                v.cliente_id = m.id;
            }
            // Only a customer with a credit limit may leave a purchase on the credit book.
            const TCli* cliente = comCliente ? Loja.Cliente(v.cliente_id) : nullptr;
            Pagar(v, cliente && cliente->limite_credito > 0);
            if (carteira) {
                v.pagamentos = {{std::string(kFormaCaderneta), v.Total()}};
                v.recebido = 0;
            }
            const double r = Sorte.Fracao();
            if (r < 0.03)
                v.canal = "ifood";
            else if (r < 0.045)
                v.canal = "99";
            else if (r < 0.07)
                v.canal = "whatsapp";
            else if (r < 0.085)
                v.origem = "catalogo";
            // An order placed online holds only what the menus offer there: a basket with
            // anything else was bought at the counter.
            if ((v.canal == "ifood" || v.canal == "99" || v.origem == "catalogo") &&
                !NoCardapioOnline(v)) {
                v.canal.clear();
                v.origem.clear();
            }
            CobrarPrecoDaPlataforma(v);
            if (Sorte.Chance(0.02) && !v.NaCaderneta()) {
                v.cancelada = true;
                v.motivo_cancelamento = kMotivosCancelamento[Sorte.Proximo() % 3];
                v.cancelada_em = quando + Sorte.Entre(2, 12) / 1440.0;
            } else if (v.FormaPrincipal() != "Dinheiro" && !v.NaCaderneta() && Sorte.Chance(0.35)) {
                v.nfce = NumeroNfce++;
            }
            if (!v.cancelada) dinheiro += v.PagoCom("Dinheiro");
            Loja.vendas.push_back(std::move(v));
            if (!sangrou && dinheiro > 600) {
                sangrou = true;
                const double valor = dinheiro > 900 ? 500 : 300;
                dinheiro -= valor;
                Loja.movimentos.push_back(
                    {t.id, "sangria", "Depósito no banco", valor, quando + 3.0 / 1440});
            }
        }
        Loja.turnos.push_back(std::move(t));
    }

    void Vendas() {
        for (int d = 59; d >= 0; --d) {
            const TDateTime dia = Hoje - d;
            const int semana = DiaDaSemana(dia);
            const bool domingo = semana == 1;
            const bool fimDeSemana = domingo || semana == 7;
            const int base = fimDeSemana ? 20 : 14;
            Sorte = Fluxo(TParte::Dia, NumeroDoDia(dia));
            const int manha = base + Sorte.Entre(0, 6);
            const int tarde = base + Sorte.Entre(2, 9);
            if (domingo) {
                Turno(dia, 0, Loja.equipe[2], "1", 8, 13, manha);
                continue;
            }
            const int a = d % 2 == 0 ? 0 : 1;
            Turno(dia, 0, Loja.equipe[a], "1", 7, 13, manha);
            Turno(dia, 1, Loja.equipe[1 - a], "2", 13, 21, tarde);
        }
        CancelarUmaDeHoje();
        Cortar();
    }

    // Today has its cancelled sale once the shop has been open a while: the first sale after
    // the day's first two paid at once and without a note, taken back a few minutes after
    // (unless one was cancelled before it).
    void CancelarUmaDeHoje() {
        int vistas = 0;
        for (TVendaExemplo& venda : Loja.vendas) {
            if (venda.quando < Hoje) continue;
            if (venda.cancelada) return;
            if (++vistas <= 2) continue;
            if (venda.nfce != 0 || venda.NaCaderneta() || !venda.canal.empty()) continue;
            venda.cancelada = true;
            venda.motivo_cancelamento = kMotivosCancelamento[0];
            venda.cancelada_em = venda.quando + 4.0 / 1440;
            return;
        }
    }

    // Keeps of the whole days what has happened by now: the shifts opened, the sales made, the
    // movements done; a shift not closed yet is open (its count at the close still to come),
    // and a sale cancelled later is still a sale.
    void Cortar() {
        std::erase_if(Loja.turnos, [&](const TTurnoExemplo& t) { return t.aberto_em > Agora; });
        for (TTurnoExemplo& t : Loja.turnos)
            if (t.fechado_em > Agora) {
                t.fechado_em = 0;
                t.diferencas.clear();
            }
        std::erase_if(Loja.vendas, [&](const TVendaExemplo& v) { return v.quando > Agora; });
        for (TVendaExemplo& v : Loja.vendas)
            if (v.cancelada && v.cancelada_em > Agora) {
                v.cancelada = false;
                v.motivo_cancelamento.clear();
                v.cancelada_em = 0;
            }
        std::erase_if(Loja.movimentos, [&](const TMovExemplo& m) { return m.quando > Agora; });
    }

    // Who takes a payment at the counter: the operator of the shift open then, the manager
    // while the till is closed.
    std::string QuemNoCaixa(TDateTime quando) const {
        if (const TTurnoExemplo* t = Loja.TurnoAbertoEm(quando))
            if (const TEquipeExemplo* m = Loja.Membro(t->vendedor_id)) return m->nome;
        return Loja.equipe[2].nome;
    }

    // The credit book's payments: most people pay their oldest purchases within a few weeks;
    // Gustavo and Helena settled everything; the shop's best customers still owe some.
    void Recebimentos() {
        auto quitou = [](const std::string& pessoa) {
            return pessoa == "cli-06" || pessoa == "cli-07" || pessoa == "func-04";
        };
        // Who settled everything stopped buying on credit ten days ago.
        for (TVendaExemplo& v : Loja.vendas)
            if (v.NaCaderneta() && quitou(v.cliente_id) && v.quando > Hoje - 10)
                v.pagamentos = {{"Pix", v.Total()}};
        std::map<std::string, std::vector<const TVendaExemplo*>> porPessoa;
        for (const TVendaExemplo& v : Loja.vendas)
            if (v.NaCaderneta() && !v.cancelada) porPessoa[v.cliente_id].push_back(&v);
        static const char* const kFormas[] = {"Dinheiro", "Pix", "Pix (cobrança do sistema)",
                                              "Cartão de débito"};
        for (auto& [pessoa, compras] : porPessoa) {
            const bool quita = quitou(pessoa);
            // Each purchase older than the person's habit is paid in full, a few days later.
            const int prazo = quita ? 3 : 18 + static_cast<int>(pessoa.back() - '0') * 2;
            // The bakery let its latest purchase of more than a month ago go unpaid.
            const TVendaExemplo* esquecida = nullptr;
            if (pessoa == "cli-05")
                for (const TVendaExemplo* v : compras)
                    if (SoData(v->quando) < Hoje - 31) esquecida = v;
            for (const TVendaExemplo* v : compras) {
                const TDateTime quando = SoData(v->quando) + prazo + 10.5 / 24;
                if (quando > Agora || v == esquecida) continue;
                // Its own stream: a payment due later today does not move the others' draws.
                Sorte = Fluxo(TParte::Recebimento, NumeroDoTexto(v->id));
                TRecebimentoExemplo r;
                r.id = Uuid(Sorte);
                r.pessoa_id = pessoa;
                r.quando = quando;
                r.forma = kFormas[Sorte.Proximo() % 4];
                r.valor = v->PagoCom(kFormaCaderneta);
                r.quem = QuemNoCaixa(quando);
                r.vendas = {v->id};
                Loja.recebimentos.push_back(std::move(r));
            }
        }
        // One partial payment on account, yesterday afternoon: part of what was owed then.
        const TDateTime abono = Hoje - 1 + 16.0 / 24;
        for (auto& [pessoa, compras] : porPessoa) {
            if (pessoa != "cli-01" && pessoa != "cli-03") continue;
            // What was owed at that moment: the purchases before it less the payments before it
            // (each of which paid a purchase before it), whatever was bought or paid since.
            double saldo = 0;
            for (const TVendaExemplo* v : compras)
                if (v->quando < abono) saldo += v->PagoCom(kFormaCaderneta);
            for (const TRecebimentoExemplo& r : Loja.recebimentos)
                if (r.pessoa_id == pessoa && r.quando < abono) saldo -= r.valor;
            saldo = ArredondarAoCentavo(saldo);
            if (saldo < 60) continue;
            Sorte = Fluxo(TParte::Abono, NumeroDoTexto(pessoa));
            TRecebimentoExemplo r;
            r.id = Uuid(Sorte);
            r.pessoa_id = pessoa;
            r.quando = abono;
            r.forma = "Dinheiro";
            r.valor = std::floor(saldo / 3 / 10) * 10;
            r.quem = QuemNoCaixa(abono);
            r.obs = "Pagou no balcão";
            Loja.recebimentos.push_back(std::move(r));
        }
        // Oldest first, the partial payment among the others, and payments of one moment in one
        // order whatever else the hour added: the credit book spends them in this order, so a
        // payment made this morning never changes which purchases yesterday's paid.
        std::sort(Loja.recebimentos.begin(), Loja.recebimentos.end(),
                  [](const TRecebimentoExemplo& a, const TRecebimentoExemplo& b) {
                      return a.quando != b.quando ? a.quando < b.quando : a.id < b.id;
                  });
        for (const TRecebimentoExemplo& r : Loja.recebimentos)
            Loja.LevarAoCaixa(r);
    }

    void Compras() {
        Sorte = Fluxo(TParte::Compras);
        int notas[4] = {18412, 7731, 90233, 5120};
        for (int d = 57, k = 0; d >= 1; d -= Sorte.Entre(4, 7), ++k) {
            const int f = k % 4;
            const TFornecedorExemplo& forn = Loja.fornecedores[static_cast<size_t>(f)];
            TCompraExemplo c;
            c.id = Uuid(Sorte);
            c.fornecedor_id = forn.id;
            c.numero_nota = notas[f]++;
            c.emitida = Hoje - d + (8 + Sorte.Entre(0, 3)) / 24.0;
            c.entrada = d > 2 ? c.emitida + 1 + 2.0 / 24 : 0;
            const std::string categorias = kLinhasFornecedor[f].categorias;
            for (const TProd& p : Loja.produtos) {
                if (categorias.find(p.categoria_id) == std::string::npos) continue;
                if (!Sorte.Chance(0.5)) continue;
                TItemCompraExemplo i;
                i.produto_id = p.id;
                i.nome = p.nome;
                i.quantidade = p.vendido_por_peso ? Sorte.Entre(10, 30) : Sorte.Entre(1, 5) * 12;
                i.custo = p.tem_custo ? p.custo : ArredondarAoCentavo(p.preco * 0.55);
                c.itens.push_back(std::move(i));
            }
            if (c.itens.empty()) continue;
            const TDataHoraCivil e = DecodificarDataHora(c.emitida);
            char chave[48];
            std::snprintf(chave, sizeof chave, "35%02d%02d%s55%03d%09d1%08d", e.Ano % 100, e.Mes,
                          forn.cnpj.c_str(), c.serie, c.numero_nota,
                          static_cast<int>(Sorte.Proximo() % 100000000));
            c.chave = chave;
            c.chave.push_back(DigitoChaveAcesso(c.chave));
            // The supplier's bill: a slip due three weeks after the note.
            TContaExemplo b;
            b.id = Uuid(Sorte);
            b.descricao = "NF " + std::to_string(c.numero_nota) + " · " + forn.nome;
            b.categoria = "Fornecedores";
            b.fornecedor_id = forn.id;
            b.compra_id = c.id;
            b.vencimento = SoData(c.emitida) + 21;
            b.valor = c.Total();
            if (b.vencimento < Hoje - 1) b.paga_em = b.vencimento;
            Loja.contas.push_back(std::move(b));
            Loja.compras.push_back(std::move(c));
        }
        // The latest delivery waits to be entered into stock, whatever day it came.
        if (!Loja.compras.empty()) Loja.compras.back().entrada = 0;
        // One supplier's slip left overdue: a recent one when a note came in the right weeks,
        // else the latest paid, so the overdue state shows whatever day the sample is made.
        TContaExemplo* atrasada = nullptr;
        for (TContaExemplo& b : Loja.contas) {
            if (b.paga_em == 0) continue;
            if (b.vencimento >= Hoje - 12) {
                atrasada = &b;
                break;
            }
            if (atrasada == nullptr || b.vencimento > atrasada->vencimento) atrasada = &b;
        }
        if (atrasada != nullptr) atrasada->paga_em = 0;
        // The monthly bills of last month and this one.
        const TDataHoraCivil h = DecodificarDataHora(Hoje);
        struct TFixa {
            const char* descricao;
            const char* categoria;
            int dia;
            double valor;
        };
        static constexpr TFixa kFixas[] = {{"Aluguel da loja", "Aluguel", 10, 3200},
                                           {"Energia elétrica", "Energia", 15, 684.37},
                                           {"Água e esgoto", "Água", 18, 143.20},
                                           {"Internet e telefone", "Internet", 20, 129.90}};
        for (int m = -1; m <= 0; ++m) {
            int ano = h.Ano, mes = h.Mes + m;
            if (mes < 1) {
                mes += 12;
                --ano;
            }
            for (const TFixa& fixa : kFixas) {
                TDateTime vence;
                if (!CodificarData(ano, mes, std::min(fixa.dia, DiasNoMes(ano, mes)), vence))
                    continue;
                TContaExemplo b;
                b.id = Uuid(Sorte);
                b.descricao = fixa.descricao;
                b.categoria = fixa.categoria;
                b.vencimento = vence;
                b.valor = m == 0 ? fixa.valor
                                 : ArredondarAoCentavo(fixa.valor * (fixa.dia == 10 ? 1 : 0.94));
                if (vence < Hoje) b.paga_em = vence - (fixa.dia == 10 ? 1 : 0);
                b.recorrente = true;
                Loja.contas.push_back(std::move(b));
            }
        }
        std::sort(Loja.contas.begin(), Loja.contas.end(),
                  [](const TContaExemplo& a, const TContaExemplo& b) {
                      return a.vencimento < b.vencimento;
                  });
    }

    void Orcamentos() {
        struct TLinha {
            const char* cliente;
            int dias;
            const char* situacao;
            const char* obs;
        };
        static constexpr TLinha kLinhas[] = {
            {"cli-03", 24, "aprovado", "Entrega na loja do cliente"},
            {"cli-05", 16, "recusado", ""},
            {"cli-02", 12, "vencido", ""},
            {"cli-03", 3, "aberto", "Confirmar preço do café com o fornecedor"},
            {"cli-01", 1, "aberto", ""},
        };
        Sorte = Fluxo(TParte::Orcamentos);
        int numero = 118;
        for (const TLinha& l : kLinhas) {
            TOrcamentoExemplo o;
            o.id = Uuid(Sorte);
            o.numero = numero++;
            o.cliente_id = l.cliente;
            o.criado_em = Hoje - l.dias + (9 + Sorte.Entre(0, 7)) / 24.0;
            o.validade = SoData(o.criado_em) + 10;
            o.situacao = l.situacao;
            o.obs = l.obs;
            const int itens = Sorte.Entre(3, 6);
            for (int k = 0; k < itens; ++k) {
                const TProd& p = ProdutoSorteado();
                if (std::any_of(o.itens.begin(), o.itens.end(),
                                [&](const TItemExemplo& i) { return i.produto_id == p.id; }))
                    continue;
                o.itens.push_back(
                    {p.id, p.nome,
                     p.vendido_por_peso ? Sorte.Entre(2, 10) : Sorte.Entre(2, 24) * 1.0, p.preco,
                     false, 0});
            }
            Loja.orcamentos.push_back(std::move(o));
        }
    }

    void Reservas() {
        // Each row says what it is before its hour and what it became once the hour passed
        // (the party came and was seated, or did not come): settled at its hour, the same at
        // every later hour.
        struct TLinha {
            const char* nome;
            const char* telefone;
            int dias;
            double hora;
            int pessoas;
            const char* mesa;
            const char* situacao;
            const char* depois;
            const char* obs;
        };
        static constexpr TLinha kLinhas[] = {
            {"Ana Paula Ribeiro", "11987654321", -1, 20, 4, "5", "confirmada", "concluida", ""},
            {"Gustavo Henrique Nunes", "11943218765", 0, 12.5, 2, "2", "confirmada", "concluida",
             ""},
            {"Família Tanaka", "11921436587", 0, 19.5, 6, "8", "confirmada", "concluida",
             "Aniversário: bolo às 21h"},
            {"Carlos Eduardo Lima", "11976543210", 0, 20.5, 3, "4", "pendente", "nao_veio", ""},
            {"Helena Duarte Campos", "11932107654", 1, 13, 2, "1", "confirmada", "concluida",
             "Cadeira de bebê"},
            {"Rafael Moreira", "11910293847", 2, 20, 8, "10", "cancelada", "cancelada",
             "Desmarcou por WhatsApp"},
        };
        Sorte = Fluxo(TParte::Reservas);
        for (const TLinha& l : kLinhas) {
            TReservaExemplo r;
            r.id = Uuid(Sorte);
            r.nome = l.nome;
            r.telefone = l.telefone;
            r.quando = Hoje + l.dias + l.hora / 24;
            r.pessoas = l.pessoas;
            r.mesa = l.mesa;
            r.situacao = r.quando <= Agora ? l.depois : l.situacao;
            r.obs = l.obs;
            // The one waiting for a confirmation came through WhatsApp.
            if (std::string_view(l.situacao) == "pendente") r.origem = "whatsapp";
            Loja.reservas.push_back(std::move(r));
        }
    }
};

struct TEstado {
    std::shared_mutex Trava;
    std::unique_ptr<TLojaExemplo> Loja;
    // Moved under the lock held alone, at every building and change.
    std::atomic<uint64_t> Versao{1};
};

TEstado& Estado() {
    static TEstado estado;
    return estado;
}

}  // namespace ulojaexemplo

// --- the rows ----------------------------------------------------------------------------------

double TItemExemplo::Total() const {
    return ArredondarAoCentavo(quantidade * preco);
}

double TVendaExemplo::Total() const {
    double soma = 0;
    for (const TItemExemplo& i : itens)
        if (!i.cancelado) soma += i.Total();
    return ArredondarAoCentavo(soma);
}

double TVendaExemplo::PagoCom(std::string_view forma) const {
    double soma = 0;
    for (const TPagamentoExemplo& p : pagamentos)
        if (p.forma == forma) soma += p.valor;
    return ArredondarAoCentavo(soma);
}

double TVendaExemplo::Troco() const {
    const double dinheiro = PagoCom("Dinheiro");
    return recebido > dinheiro ? ArredondarAoCentavo(recebido - dinheiro) : 0;
}

std::string TVendaExemplo::FormaPrincipal() const {
    return pagamentos.empty() ? std::string() : pagamentos.front().forma;
}

double TItemCompraExemplo::Total() const {
    return ArredondarAoCentavo(quantidade * custo);
}

double TCompraExemplo::Total() const {
    double soma = 0;
    for (const TItemCompraExemplo& i : itens)
        soma += i.Total();
    return ArredondarAoCentavo(soma);
}

double TOrcamentoExemplo::Total() const {
    double soma = 0;
    for (const TItemExemplo& i : itens)
        soma += i.Total();
    return ArredondarAoCentavo(soma);
}

// --- lookups -----------------------------------------------------------------------------------

namespace ulojaexemplo {

template <class T>
const T* PorId(const std::vector<T>& lista, std::string_view id) {
    for (const T& x : lista)
        if (x.id == id) return &x;
    return nullptr;
}

}  // namespace ulojaexemplo

const TProd* TLojaExemplo::Produto(std::string_view id) const {
    return ulojaexemplo::PorId(produtos, id);
}
const TCli* TLojaExemplo::Cliente(std::string_view id) const {
    return ulojaexemplo::PorId(clientes, id);
}
const TEquipeExemplo* TLojaExemplo::Membro(std::string_view id) const {
    return ulojaexemplo::PorId(equipe, id);
}
const TTurnoExemplo* TLojaExemplo::Turno(std::string_view id) const {
    return ulojaexemplo::PorId(turnos, id);
}
const TVendaExemplo* TLojaExemplo::Venda(std::string_view id) const {
    return ulojaexemplo::PorId(vendas, id);
}
const TFornecedorExemplo* TLojaExemplo::Fornecedor(std::string_view id) const {
    return ulojaexemplo::PorId(fornecedores, id);
}
const TCompraExemplo* TLojaExemplo::Compra(std::string_view id) const {
    return ulojaexemplo::PorId(compras, id);
}

std::string TLojaExemplo::NomePessoa(std::string_view id) const {
    if (const TCli* c = Cliente(id)) return c->nome;
    if (const TEquipeExemplo* m = Membro(id)) return m->nome;
    return {};
}

std::vector<const TVendaExemplo*> TLojaExemplo::VendasDoTurno(std::string_view turnoId) const {
    std::vector<const TVendaExemplo*> lista;
    for (const TVendaExemplo& v : vendas)
        if (v.turno_id == turnoId) lista.push_back(&v);
    return lista;
}

std::vector<const TVendaExemplo*> TLojaExemplo::VendasEntre(TDateTime inicio, TDateTime fim) const {
    std::vector<const TVendaExemplo*> lista;
    for (const TVendaExemplo& v : vendas)
        if (v.quando >= inicio && v.quando < fim) lista.push_back(&v);
    return lista;
}

std::vector<TLojaExemplo::TDividaExemplo> TLojaExemplo::Caderneta(std::string_view pessoaId) const {
    std::vector<TDividaExemplo> dividas;
    for (const TVendaExemplo& v : vendas)
        if (v.cliente_id == pessoaId && !v.cancelada && v.NaCaderneta())
            dividas.push_back({&v, v.PagoCom(kFormaCaderneta), 0, 0, {}});
    // Each payment pays the purchases it names, then the oldest purchases still open.
    auto pagar = [](TDividaExemplo& d, const TRecebimentoExemplo& r, double& resta) {
        const double parte = std::min(resta, ArredondarAoCentavo(d.valor - d.pago));
        if (parte < 0.005) return;
        d.pago = ArredondarAoCentavo(d.pago + parte);
        d.partes.emplace_back(&r, parte);
        resta = ArredondarAoCentavo(resta - parte);
        if (d.Saldo() < 0.005) d.pago_em = r.quando;
    };
    for (const TRecebimentoExemplo& r : recebimentos) {
        if (r.pessoa_id != pessoaId) continue;
        double resta = r.valor;
        for (TDividaExemplo& d : dividas)
            if (resta > 0.004 &&
                std::find(r.vendas.begin(), r.vendas.end(), d.venda->id) != r.vendas.end())
                pagar(d, r, resta);
        for (TDividaExemplo& d : dividas)
            if (resta > 0.004) pagar(d, r, resta);
    }
    return dividas;
}

double TLojaExemplo::SaldoCaderneta(std::string_view pessoaId) const {
    double saldo = 0;
    for (const TDividaExemplo& d : Caderneta(pessoaId))
        saldo += d.Saldo();
    return ArredondarAoCentavo(saldo);
}

const TTurnoExemplo* TLojaExemplo::TurnoAbertoEm(TDateTime quando) const {
    for (const TTurnoExemplo& t : turnos)
        if (t.aberto_em <= quando && (t.Aberto() || quando < t.fechado_em)) return &t;
    return nullptr;
}

void TLojaExemplo::LevarAoCaixa(const TRecebimentoExemplo& r) {
    if (r.forma != "Dinheiro" || r.valor < 0.005) return;
    if (const TTurnoExemplo* t = TurnoAbertoEm(r.quando))
        movimentos.push_back({t->id, "reforco",
                              "Recebido da caderneta · " + NomePessoa(r.pessoa_id), r.valor,
                              r.quando});
}

// --- the generator -----------------------------------------------------------------------------

TLojaExemplo GerarLojaExemplo(TDateTime agoraServidor) {
    TLojaExemplo loja;
    loja.nome = kEmpresaNomeDemo;
    loja.razao_social = "Mercadinho Bom Dia Comércio de Alimentos Ltda";
    loja.cnpj = ulojaexemplo::ComDigitos("384215670001");
    loja.cidade = "São Paulo";
    loja.uf = "SP";
    loja.categorias = {{"c1", "Hortifrúti"}, {"c2", "Mercearia"},  {"c3", "Bebidas"},
                       {"c4", "Padaria"},    {"c5", "Laticínios"}, {"c6", "Limpeza"}};
    loja.produtos = ulojaexemplo::Catalogo(SoData(agoraServidor));
    loja.clientes = ulojaexemplo::Clientes();
    loja.equipe = ulojaexemplo::Equipe();
    loja.fornecedores = {
        ulojaexemplo::Fornecedor("forn-01", "Distribuidora Alvorada Ltda", "072831450001",
                                 "1133224455"),
        ulojaexemplo::Fornecedor("forn-02", "Laticínios Serra Verde S.A.", "219874560001",
                                 "3534218877"),
        ulojaexemplo::Fornecedor("forn-03", "Hortifrúti Ceasa Central Ltda", "450127890001",
                                 "1136435566"),
        ulojaexemplo::Fornecedor("forn-04", "Bebidas Rio Claro Distribuidora", "613094520001",
                                 "1935227788"),
    };
    ulojaexemplo::TGerador gerador(loja, agoraServidor);
    gerador.Vendas();
    gerador.Recebimentos();
    gerador.Compras();
    gerador.AcertarEstoques();
    gerador.Orcamentos();
    gerador.Reservas();
    // What each person owes is what their credit book leaves open.
    for (TCli& c : loja.clientes)
        c.credito_usado = loja.SaldoCaderneta(c.id);
    // Prices that move often (sold by weight) or that just changed (on sale) wait for labels.
    for (const TProd& p : loja.produtos)
        if (p.vendido_por_peso || p.preco_original > 0) loja.etiquetas_pendentes.push_back(p.id);
    return loja;
}

void DefinirPrecoPlataformaExemplo(TPrecoPlataformaExemplo preco) {
    ulojaexemplo::PrecoPlataforma() = std::move(preco);
}

// --- the shared shop ---------------------------------------------------------------------------

namespace ulojaexemplo {

// Called with the lock held alone.
void GarantirLoja(TEstado& estado) {
    if (!estado.Loja) {
        estado.Loja = std::make_unique<TLojaExemplo>(GerarLojaExemplo(ObterAgoraServidor()));
        ++estado.Versao;
    }
}

}  // namespace ulojaexemplo

void LerLojaExemplo(const std::function<void(const TLojaExemplo&)>& leitor) {
    ulojaexemplo::TEstado& estado = ulojaexemplo::Estado();
    {
        std::shared_lock leitura(estado.Trava);
        if (estado.Loja) {
            leitor(*estado.Loja);
            return;
        }
    }
    std::unique_lock escrita(estado.Trava);
    ulojaexemplo::GarantirLoja(estado);
    leitor(*estado.Loja);
}

void AlterarLojaExemplo(const std::function<void(TLojaExemplo&)>& alteracao) {
    ulojaexemplo::TEstado& estado = ulojaexemplo::Estado();
    std::unique_lock escrita(estado.Trava);
    ulojaexemplo::GarantirLoja(estado);
    ++estado.Versao;
    alteracao(*estado.Loja);
}

TLojaExemplo CopiaLojaExemplo() {
    TLojaExemplo copia;
    LerLojaExemplo([&](const TLojaExemplo& loja) { copia = loja; });
    return copia;
}

void ReiniciarLojaExemplo() {
    ulojaexemplo::TEstado& estado = ulojaexemplo::Estado();
    std::unique_lock escrita(estado.Trava);
    estado.Loja.reset();
    ++estado.Versao;
}

uint64_t VersaoLojaExemplo() {
    return ulojaexemplo::Estado().Versao.load();
}

std::string ClasseTribExemplo(std::string_view produtoId) {
    // The catalogue's ids are its rows' places: prod-01, prod-02...
    if (produtoId.size() != 7 || produtoId.substr(0, 5) != "prod-") return {};
    const int linha = (produtoId[5] - '0') * 10 + (produtoId[6] - '0');
    if (linha < 1 || linha > ulojaexemplo::kQtdProdutos) return {};
    return ulojaexemplo::kProdutos[linha - 1].classe;
}

bool CasaBuscaExemplo(std::string_view consulta, std::initializer_list<std::string_view> campos) {
    std::string texto;
    AcrescentarTextoBusca(texto, campos);
    return CasarBusca(NormalizarBusca(consulta), texto);
}

char DigitoChaveAcesso(std::string_view chave43) {
    int soma = 0, peso = 2;
    for (size_t i = chave43.size(); i-- > 0;) {
        soma += (chave43[i] - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
}

std::string UuidExemplo(std::string_view texto) {
    // Two FNV-1a hashes of the text, salted differently, fill the 122 free bits.
    auto fnv = [&](char sal) {
        uint64_t h = (0xcbf29ce484222325ull ^ static_cast<unsigned char>(sal)) * 0x100000001b3ull;
        for (unsigned char c : texto)
            h = (h ^ c) * 0x100000001b3ull;
        return h;
    };
    const uint64_t a = fnv('a'), b = fnv('b');
    char id[40];
    std::snprintf(id, sizeof id, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFF),
                  static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3FFF)),
                  static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
    return id;
}

}  // namespace ov
