// The staff of demo mode.

#include "sales/ufuncionarios_demo.h"

namespace ov {

namespace ufuncionarios_demo {

TFunc FuncionarioFixo(const char* id, const char* nome, const char* funcao, const char* contato,
                      bool login, bool externo, bool ativo) {
    TFunc f;
    f.id = id;
    f.nome = nome;
    f.funcao = funcao;
    f.contato = contato;
    f.tem_login = login;
    f.externo = externo;
    f.ativo = ativo;
    f.criado_em = "2026-01-05T13:00:00+00:00";
    return f;
}

}  // namespace ufuncionarios_demo

TFuncs FuncionariosDemo() {
    TFuncs lista = {
        ufuncionarios_demo::FuncionarioFixo("demo-func-1", "Beatriz Santos", "Caixa", "11988887777",
                                            true, false, true),
        ufuncionarios_demo::FuncionarioFixo("demo-func-2", "Diego Ferreira", "Caixa", "11977776666",
                                            true, false, true),
        ufuncionarios_demo::FuncionarioFixo("demo-func-3", "Fernanda Costa", "Gerente",
                                            "11966665555", true, false, true),
        ufuncionarios_demo::FuncionarioFixo("demo-func-4", "Marcos Oliveira", "Entregador",
                                            "11955554444", false, false, true),
        ufuncionarios_demo::FuncionarioFixo("demo-func-5", "Renato Gomes", "Vendedor",
                                            "11944443333", false, true, false),
    };
    lista[2].limite_desconto_pct = 15;
    lista[2].autoriza_cancelamento = true;
    lista[4].comissao_pct = 5;
    lista[4].meta_mensal = 12000;
    return lista;
}

}  // namespace ov
