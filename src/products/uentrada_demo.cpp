#include "products/uentrada_demo.h"

#include "core/uapi.h"
#include "core/udatahora.h"
#include "core/ulojaexemplo.h"
#include "core/utexto.h"
#include "products/uentrada.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

namespace ov {

namespace uentrada_demo {

// A UUID-shaped id made from the note's access key (the same note gives the same id).
std::string IdDaChave(const std::string& chave) {
    const size_t a = std::hash<std::string>{}(chave);
    const size_t b = std::hash<std::string>{}(chave + "#");
    char texto[40];
    std::snprintf(texto, sizeof texto, "%08x-%04x-4%03x-%04x-%012llx",
                  static_cast<unsigned>(a >> 32), static_cast<unsigned>((a >> 16) & 0xFFFF),
                  static_cast<unsigned>(a & 0xFFF), static_cast<unsigned>(0x8000 | (b & 0x3FFF)),
                  static_cast<unsigned long long>((b >> 16) & 0xFFFFFFFFFFFFull));
    return texto;
}

// The note to enter: the shop's oldest purchase not entered yet (naLoja); when every one was
// entered, the note the next supplier in turn sends today, with the same goods as its last
// delivery and its next note number. False when the shop has no purchase to go by.
bool NotaAEntrar(const TLojaExemplo& loja, TCompraExemplo& nota, bool& naLoja) {
    for (const TCompraExemplo& c : loja.compras) {
        if (c.entrada != 0) continue;
        nota = c;
        naLoja = true;
        return true;
    }
    naLoja = false;
    if (loja.compras.empty() || loja.fornecedores.empty()) return false;
    size_t f = 0;
    while (f < loja.fornecedores.size() &&
           loja.fornecedores[f].id != loja.compras.back().fornecedor_id)
        ++f;
    const TFornecedorExemplo& fornecedor = loja.fornecedores[(f + 1) % loja.fornecedores.size()];
    const TCompraExemplo* ultima = nullptr;
    for (const TCompraExemplo& c : loja.compras)
        if (c.fornecedor_id == fornecedor.id) ultima = &c;
    if (!ultima) return false;
    const TDateTime agora = ObterAgoraServidor();
    nota = TCompraExemplo{};
    nota.fornecedor_id = fornecedor.id;
    nota.numero_nota = ultima->numero_nota + 1;
    nota.serie = ultima->serie;
    nota.emitida = std::min(SoData(agora) + 8.0 / 24, agora - 1.0 / 24 / 60);
    nota.itens = ultima->itens;
    const TDataHoraCivil e = DecodificarDataHora(nota.emitida);
    char chave[48];
    std::snprintf(chave, sizeof chave, "35%02d%02d%s55%03d%09d1%08d", e.Ano % 100, e.Mes,
                  fornecedor.cnpj.c_str(), nota.serie, nota.numero_nota,
                  static_cast<int>(std::hash<std::string>{}(ultima->chave) % 100000000));
    nota.chave = chave;
    nota.chave.push_back(DigitoChaveAcesso(nota.chave));
    nota.id = IdDaChave(nota.chave);
    return true;
}

int ContasDaCompra(const TLojaExemplo& loja, const std::string& compraId) {
    int n = 0;
    for (const TContaExemplo& b : loja.contas)
        if (b.compra_id == compraId) ++n;
    return n;
}

constexpr char kSemNota[] = "O exemplo não tem nota de compra para dar entrada.";

}  // namespace uentrada_demo

bool PreencherNotaDemo(TEntradaInfo& info, std::string& erro) {
    info = TEntradaInfo{};
    bool achou = false;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        TCompraExemplo c;
        bool naLoja = false;
        if (!uentrada_demo::NotaAEntrar(loja, c, naLoja)) return;
        achou = true;
        const TFornecedorExemplo* f = loja.Fornecedor(c.fornecedor_id);
        info.fornecedor = f ? f->nome : std::string();
        info.numero = std::to_string(c.numero_nota);
        info.total = c.Total();
        info.itens = static_cast<int>(c.itens.size());
        for (const TItemCompraExemplo& i : c.itens) {
            const TProd* p = loja.Produto(i.produto_id);
            if (!p) {
                ++info.novos;
                continue;
            }
            ++info.existentes;
            if (p->codigo.empty()) ++info.semCodigo;
            // Sold by the unit, bought by the dozen: the note's box is split into units.
            if (!p->vendido_por_peso && std::fmod(i.quantidade, 12) == 0) ++info.embalagens;
        }
        // A new note comes with its one slip; the shop's own purchases have their bills.
        info.duplicatas = naLoja ? uentrada_demo::ContasDaCompra(loja, c.id) : 1;
    });
    if (!achou) erro = uentrada_demo::kSemNota;
    return achou;
}

bool PreencherEntradaDemo(bool contas, TEntradaResultado& resultado, std::string& erro) {
    resultado = TEntradaResultado{};
    bool achou = false;
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        TCompraExemplo nota;
        bool naLoja = false;
        if (!uentrada_demo::NotaAEntrar(loja, nota, naLoja)) return;
        achou = true;
        std::set<std::string> atualizados;
        for (const TItemCompraExemplo& i : nota.itens) {
            for (TProd& p : loja.produtos) {
                if (p.id != i.produto_id) continue;
                p.estoque = std::round((p.estoque + i.Unidades()) * 1000) / 1000;
                atualizados.insert(p.id);
            }
        }
        resultado.atualizados = static_cast<int>(atualizados.size());
        const TDateTime agora = ObterAgoraServidor();
        if (naLoja) {
            for (TCompraExemplo& c : loja.compras)
                if (c.id == nota.id) c.entrada = agora;
            // The supplier's bills are the shop's already; the entry records them as payables.
            if (contas) resultado.contasCriadas = uentrada_demo::ContasDaCompra(loja, nota.id);
            return;
        }
        nota.entrada = agora;
        if (contas) {
            const TFornecedorExemplo* f = loja.Fornecedor(nota.fornecedor_id);
            TContaExemplo b;
            b.id = uentrada_demo::IdDaChave(nota.chave + "/conta");
            b.descricao = "NF " + std::to_string(nota.numero_nota) + " · " + (f ? f->nome : "");
            b.categoria = "Fornecedores";
            b.fornecedor_id = nota.fornecedor_id;
            b.compra_id = nota.id;
            b.vencimento = SoData(nota.emitida) + 21;
            b.valor = nota.Total();
            loja.contas.push_back(std::move(b));
            resultado.contasCriadas = 1;
        }
        loja.compras.push_back(std::move(nota));
    });
    if (!achou) erro = uentrada_demo::kSemNota;
    return achou;
}

void PreencherConfigEntradaDemo(double& margemPct, bool& temMargem, bool& terminar9) {
    // The margin the catalogue's costs show, and whether most prices end in 9.
    double soma = 0;
    int comCusto = 0, em9 = 0, total = 0;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        for (const TProd& p : loja.produtos) {
            ++total;
            if (ArredondarCentavos(p.preco) % 10 == 9) ++em9;
            if (!p.tem_custo || !(p.custo > 0)) continue;
            soma += (p.preco - p.custo) / p.custo * 100;
            ++comCusto;
        }
    });
    margemPct = comCusto > 0 ? std::round(soma / comCusto) : 0;
    temMargem = margemPct > 0;
    terminar9 = em9 * 2 > total;
}

}  // namespace ov
