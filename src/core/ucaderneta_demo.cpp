// The credit book of demo mode, read from the sample shop: who owes, who paid it all, each
// person's purchases on credit with the payments under them, and the payments received.

#include "core/ucaderneta_demo.h"

#include "core/uapi.h"
#include "core/ubusca.h"
#include "core/ulojaexemplo.h"
#include "core/utexto.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>

namespace ov {

namespace ucaderneta_demo {

constexpr double kCentavo = 0.005;
// The longest amount a Pix payload's field 54 carries ("9999999999.99").
constexpr size_t kMaxQuantiaPix = 13;

// A person of the shop as the credit book lists them; false for an unknown id.
bool Pessoa(const TLojaExemplo& loja, const std::string& id, TDevedor& d) {
    d = TDevedor{};
    d.id = id;
    if (const TCli* c = loja.Cliente(id)) {
        d.tipo = "cliente";
        d.nome = c->nome;
        d.contato = c->contato;
        d.limite = c->limite_credito;
        return true;
    }
    if (const TEquipeExemplo* m = loja.Membro(id)) {
        d.tipo = "funcionario";
        d.nome = m->nome;
        d.contato = m->contato;
        d.funcao = m->funcao;
        d.limite = m->limite_carteira;
        return true;
    }
    return false;
}

// Everyone who can buy on credit: the customers, then the staff.
std::vector<std::string> Pessoas(const TLojaExemplo& loja) {
    std::vector<std::string> ids;
    for (const TCli& c : loja.clientes)
        ids.push_back(c.id);
    for (const TEquipeExemplo& m : loja.equipe)
        ids.push_back(m.id);
    return ids;
}

// A fresh id in the shape of the shop's (a UUID), different on every call of the run.
// Who takes a payment at the counter: the shop's manager.
std::string QuemRecebe(const TLojaExemplo& loja) {
    for (const TEquipeExemplo& m : loja.equipe)
        if (m.ativo && m.funcao == "Gerente") return m.nome;
    return loja.equipe.empty() ? std::string() : loja.equipe.front().nome;
}

// A list worked out from the whole shop, kept while the shop stays as it was: each one walks
// every person's credit book, and the page asks for it on every show.
TDevedores ListaGuardada(TGuardadoExemplo<TDevedores>& guardada,
                         TDevedores (*montar)(const TLojaExemplo& loja)) {
    const TDateTime hoje = ObterHojeServidor();
    TDevedores lista;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        lista = guardada.Obter(loja, hoje,
                               [montar](const TLojaExemplo& l, TDateTime) { return montar(l); });
    });
    return lista;
}

TDevedores MontarDevedores(const TLojaExemplo& loja) {
    TDevedores lista;
    for (const std::string& id : Pessoas(loja)) {
        TDevedor d;
        Pessoa(loja, id, d);
        double aberto = 0;
        for (const TLojaExemplo::TDividaExemplo& divida : loja.Caderneta(id)) {
            if (divida.Saldo() < kCentavo) continue;
            aberto += divida.Saldo();
            ++d.qtdPedidos;
            if (d.maisAntigo == 0) d.maisAntigo = divida.venda->quando;
        }
        if (d.qtdPedidos == 0) continue;
        d.total = ArredondarAoCentavo(aberto);
        lista.push_back(std::move(d));
    }
    std::stable_sort(lista.begin(), lista.end(),
                     [](const TDevedor& a, const TDevedor& b) { return a.total > b.total; });
    return lista;
}

TDevedores MontarQuitados(const TLojaExemplo& loja) {
    TDevedores lista;
    for (const std::string& id : Pessoas(loja)) {
        const auto dividas = loja.Caderneta(id);
        if (dividas.empty()) continue;
        if (std::any_of(dividas.begin(), dividas.end(),
                        [](const auto& divida) { return divida.Saldo() >= kCentavo; }))
            continue;
        TDevedor d;
        Pessoa(loja, id, d);
        d.quitado = true;
        double comprado = 0;
        for (const TLojaExemplo::TDividaExemplo& divida : dividas) {
            comprado += divida.valor;
            d.maisAntigo = std::max(d.maisAntigo, divida.venda->quando);
            d.ultimoPagamento = std::max(d.ultimoPagamento, divida.pago_em);
        }
        d.total = ArredondarAoCentavo(comprado);
        d.qtdPedidos = static_cast<int32_t>(dividas.size());
        lista.push_back(std::move(d));
    }
    std::stable_sort(lista.begin(), lista.end(), [](const TDevedor& a, const TDevedor& b) {
        return a.ultimoPagamento > b.ultimoPagamento;
    });
    return lista;
}

}  // namespace ucaderneta_demo

using namespace ucaderneta_demo;

TDevedores DevedoresDemo() {
    static TGuardadoExemplo<TDevedores> guardada;
    return ListaGuardada(guardada, MontarDevedores);
}

TDevedores QuitadosDemo() {
    static TGuardadoExemplo<TDevedores> guardada;
    return ListaGuardada(guardada, MontarQuitados);
}

TCompras ComprasDemo(const std::string& id, bool todas) {
    TCompras compras;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        for (const TLojaExemplo::TDividaExemplo& divida : loja.Caderneta(id)) {
            const bool aberta = divida.Saldo() >= kCentavo;
            if (!aberta && !todas) continue;
            TCompra c;
            c.id = divida.venda->id;
            c.codigo = divida.venda->numero;
            c.forma = std::string(kFormaCaderneta);
            c.criadoEm = divida.venda->quando;
            c.total = divida.valor;
            c.pago = divida.pago;
            c.saldo = aberta ? ArredondarAoCentavo(divida.Saldo()) : 0;
            c.pagoEm = divida.pago_em;
            for (const auto& [recebimento, parte] : divida.partes) {
                if (!c.recebimentos.empty()) c.recebimentos += "\n";
                c.recebimentos += LinhaRecebimento(recebimento->quando, recebimento->forma, parte);
            }
            compras.push_back(std::move(c));
        }
    });
    return compras;
}

void CobrancaDemo(const std::string& clienteId, TPagamentos& pagamentos, TCobrancaInfo& info) {
    pagamentos.clear();
    info = TCobrancaInfo{};
    info.temAsaas = true;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        if (const TCli* c = loja.Cliente(clienteId)) {
            const size_t digitos = SoDigitos(c->cpf_cnpj).size();
            info.cpfOk = digitos == 11 || digitos == 14;
            info.contato = c->contato;
        }
        // The sales each payment went to, as the purchase column names them.
        std::map<const TRecebimentoExemplo*, std::vector<std::string>> vendas;
        for (const TLojaExemplo::TDividaExemplo& divida : loja.Caderneta(clienteId))
            for (const auto& parte : divida.partes)
                vendas[parte.first].push_back(divida.venda->numero);
        for (auto r = loja.recebimentos.rbegin(); r != loja.recebimentos.rend(); ++r) {
            if (r->pessoa_id != clienteId) continue;
            std::string compra;
            const std::vector<std::string>& numeros = vendas[&*r];
            for (const std::string& numero : numeros)
                compra += (compra.empty() ? "" : ", ") + numero;
            if (!compra.empty()) compra = (numeros.size() == 1 ? "Venda " : "Vendas ") + compra;
            pagamentos.push_back({r->quando, r->valor, r->forma, r->quem, compra, r->obs});
            info.pago += r->valor;
        }
    });
    info.pago = ArredondarAoCentavo(info.pago);
}

double ReceberDemo(const std::string& id, const std::vector<std::string>& pedidoIds, double valor,
                   const std::string& forma, const std::string& observacao, std::string& erro) {
    erro.clear();
    if (!(valor >= kCentavo)) {
        erro = "Digite um valor maior que zero.";
        return 0;
    }
    double aplicado = 0;
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        std::vector<std::string> vendas;
        double aberto = 0;
        for (const TLojaExemplo::TDividaExemplo& divida : loja.Caderneta(id)) {
            if (divida.Saldo() < kCentavo) continue;
            const bool pedida =
                std::find(pedidoIds.begin(), pedidoIds.end(), divida.venda->id) != pedidoIds.end();
            if (!pedidoIds.empty() && !pedida) continue;
            vendas.push_back(divida.venda->id);
            aberto += divida.Saldo();
        }
        if (aberto < kCentavo) return;
        aplicado = ArredondarAoCentavo(std::min(valor, aberto));
        TRecebimentoExemplo r;
        // The shop's payment count differs after every payment received.
        r.id = UuidExemplo("recebimento-" + id + "-" + std::to_string(loja.recebimentos.size()));
        r.pessoa_id = id;
        r.quando = std::max(ObterAgoraServidor(),
                            loja.recebimentos.empty() ? 0 : loja.recebimentos.back().quando);
        r.forma = forma;
        r.valor = aplicado;
        r.quem = QuemRecebe(loja);
        r.obs = observacao;
        r.vendas = std::move(vendas);
        loja.LevarAoCaixa(r);
        loja.recebimentos.push_back(std::move(r));
        for (TCli& c : loja.clientes)
            if (c.id == id) c.credito_usado = loja.SaldoCaderneta(id);
    });
    if (aplicado < kCentavo) erro = "Nada em aberto para dar baixa.";
    return aplicado;
}

namespace ucaderneta_demo {

// One field of an EMV payload: id, two-digit length, value.
std::string CampoPix(const char* id, const std::string& valor) {
    char tamanho[4];
    std::snprintf(tamanho, sizeof tamanho, "%02zu", valor.size());
    return id + std::string(tamanho) + valor;
}

// CRC-16/CCITT-FALSE (polynomial 0x1021, start 0xFFFF), which closes a Pix payload.
uint16_t Crc16Pix(std::string_view texto) {
    uint16_t crc = 0xFFFF;
    for (unsigned char c : texto) {
        crc ^= static_cast<uint16_t>(c << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021)
                                 : static_cast<uint16_t>(crc << 1);
    }
    return crc;
}

}  // namespace ucaderneta_demo

namespace ucaderneta_demo {

// The amount field of a Pix payload: the amount rounded to the cent as every screen rounds it
// (its decimal text, halves to even), with a point and two decimals. False when it does not
// fit the field's 13 characters.
bool QuantiaPix(double valor, std::string& texto) {
    std::string digitos = DigitosDecimaisArredondados(valor, 2);
    if (digitos.empty() || valor < 0) return false;
    if (digitos.size() < 3) digitos.insert(0, 3 - digitos.size(), '0');
    texto = digitos.substr(0, digitos.size() - 2) + "." + digitos.substr(digitos.size() - 2);
    return texto.size() <= kMaxQuantiaPix;
}

// A name as a Pix payload carries it: without accents, in capitals, at most tamanho characters.
std::string NomePix(std::string_view nome, size_t tamanho) {
    std::string texto = NormalizarBusca(nome);
    for (char& c : texto)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    texto = std::string(Aparar(texto.substr(0, std::min(tamanho, texto.size()))));
    return texto;
}

}  // namespace ucaderneta_demo

bool PixDemo(double valor, int32_t quantas, TPixGerado& pix, std::string& erro) {
    pix = TPixGerado{};
    erro.clear();
    std::string quantia;
    if (!ucaderneta_demo::QuantiaPix(valor, quantia)) {
        erro = "O Pix aceita até R$ 9.999.999.999,99. Digite um valor menor.";
        return false;
    }
    using ucaderneta_demo::CampoPix;
    pix.valor = ArredondarAoCentavo(valor);
    pix.quantas = quantas;
    pix.vencimento = FormatarDataHora(ObterHojeServidor() + 1, "dd/mm/yyyy");
    std::string recebedor, cidade;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        recebedor = ucaderneta_demo::NomePix(loja.nome, 25);
        cidade = ucaderneta_demo::NomePix(loja.cidade, 15);
    });
    // A static Pix "copia e cola" a bank app reads, received by the shop, with a key of the
    // example domain and an identifier that says it is not to be paid.
    std::string payload =
        CampoPix("00", "01") +
        CampoPix("26", CampoPix("00", "br.gov.bcb.pix") + CampoPix("01", "pix@exemplo.com.br")) +
        CampoPix("52", "0000") + CampoPix("53", "986") + CampoPix("54", quantia) +
        CampoPix("58", "BR") + CampoPix("59", recebedor) + CampoPix("60", cidade) +
        CampoPix("62", CampoPix("05", "DEMONAOPAGAR")) + "6304";
    char crc[8];
    std::snprintf(crc, sizeof crc, "%04X", ucaderneta_demo::Crc16Pix(payload));
    pix.copiaECola = payload + crc;
    return true;
}

std::string AvisoCobrancaDemo() {
    return "No modo de exemplo nenhuma cobrança sai de verdade.";
}

}  // namespace ov
