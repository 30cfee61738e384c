// The staff of demo mode, read from and saved into the sample shop.

#include "sales/ufuncionarios_demo.h"

#include "core/uapi.h"
#include "core/ulojaexemplo.h"
#include "core/utexto.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace ufuncionarios_demo {

// Builds the record from a sample member. The used wallet is not taken from the member but from
// the shop's credit book, as what it leaves open under this id.
TFunc Funcionario(const TLojaExemplo& loja, const TEquipeExemplo& m) {
    TFunc f;
    f.id = m.id;
    f.nome = m.nome;
    f.funcao = m.funcao;
    f.contato = m.contato;
    f.email = m.email;
    f.cpf_cnpj = m.cpf;
    f.comissao_pct = m.comissao_pct;
    f.limite_desconto_pct = m.limite_desconto_pct;
    f.meta_mensal = m.meta_mensal;
    f.limite_carteira = m.limite_carteira;
    f.carteira_usado = loja.SaldoCaderneta(m.id);
    f.autoriza_cancelamento = m.autoriza_cancelamento;
    f.externo = m.externo;
    f.ativo = m.ativo;
    f.tem_login = m.tem_login;
    // The shop keeps the day; the backend sends a time stamp.
    f.criado_em = m.criado_em + "T12:00:00+00:00";
    return f;
}

// What an edit sends, as the shop keeps it: the name trimmed, the phone's digits.
void CopiarEdicao(const TFunc& f, TEquipeExemplo& m) {
    // The trimmed name and the phone's digits match what the real edit sends and keeps in its
    // list.
    m.nome = CopiarAparado(f.nome);
    m.contato = SoDigitos(f.contato);
    m.comissao_pct = f.comissao_pct;
    m.limite_desconto_pct = f.limite_desconto_pct;
    m.meta_mensal = f.meta_mensal;
    m.limite_carteira = f.limite_carteira;
    m.autoriza_cancelamento = f.autoriza_cancelamento;
    m.externo = f.externo;
}

// The roles whose staff sign in on the terminals.
bool FuncaoComLogin(const std::string& funcao) {
    // Six roles get a login; the others, such as "Balconista" or "Outro", get none. This matches
    // the note shown on the new-member form.
    for (const char* f : {"Caixa", "Vendedor", "Gerente", "Garçom", "Cozinha", "Delivery"})
        if (funcao == f) return true;
    return false;
}

}  // namespace ufuncionarios_demo

// Filters with the same matching on name and role, then mirrors the server's order.
TFuncs FuncionariosDemo(const std::string& consulta) {
    TFuncs lista;
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        for (const TEquipeExemplo& m : loja.equipe)
            if (CasaBuscaExemplo(consulta, {m.nome, m.funcao}))
                lista.push_back(ufuncionarios_demo::Funcionario(loja, m));
    });
    // Active members come first because the comparator returns a.ativo when the flags differ.
    // stable_sort keeps the shop's own order among equal names.
    std::stable_sort(lista.begin(), lista.end(), [](const TFunc& a, const TFunc& b) {
        if (a.ativo != b.ativo) return a.ativo;
        return a.nome < b.nome;
    });
    return lista;
}

// Every member with this id gets the edit; an unknown id matches none.
void SalvarFuncionarioDemo(const TFunc& f) {
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        for (TEquipeExemplo& m : loja.equipe)
            if (m.id == f.id) ufuncionarios_demo::CopiarEdicao(f, m);
    });
}

void CriarFuncionarioDemo(const TFunc& f) {
    AlterarLojaExemplo([&](TLojaExemplo& loja) {
        // Only ids starting with "func-" count. The next id is the highest number plus one, padded
        // to two digits: from func-01 and func-07 the new one is func-08, after func-09 comes
        // func-10, and with none at all it is func-01.
        int maior = 0;
        for (const TEquipeExemplo& m : loja.equipe)
            if (m.id.rfind("func-", 0) == 0) maior = std::max(maior, std::atoi(m.id.c_str() + 5));
        const std::string numero = std::to_string(maior + 1);
        TEquipeExemplo m;
        m.id = (numero.size() < 2 ? "func-0" : "func-") + numero;
        // The members an edit carries are copied first, then the ones only a creation sets.
        ufuncionarios_demo::CopiarEdicao(f, m);
        m.funcao = f.funcao;
        m.email = CopiarAparado(f.email);
        m.cpf = SoDigitos(f.cpf_cnpj);
        m.tem_login = ufuncionarios_demo::FuncaoComLogin(f.funcao);
        m.ativo = true;
        m.criado_em = FormatarDataHora(ObterHojeServidor(), "yyyy-mm-dd");
        loja.equipe.push_back(std::move(m));
    });
}

}  // namespace ov
