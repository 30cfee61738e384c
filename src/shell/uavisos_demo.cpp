// The notices of the demo: the showcase's list stands for the site's, and nothing is fetched.

#include "shell/uavisos.h"

#include "core/uapi.h"

namespace ov {

TAvisos AvisosDemo() {
    return {
        {"fiado", "Fiado há mais de 30 dias", "4 clientes devem há mais de um mês", "R$ 1.284,50",
         "laranja", "Ver caderneta", "caderneta", 7},
        {"contas", "Contas vencendo hoje", "Energia, aluguel e um boleto de fornecedor",
         "R$ 3.910,00", "vermelho", "Ver contas", "contas", 3},
        {"acabando", "Acabando", "Produtos abaixo do estoque mínimo", "5", "azul",
         "Sugestão de compra", "sugestao", 5},
        {"notas", "Notas chegando", "Notas de fornecedores emitidas para o seu CNPJ", "R$ 2.147,30",
         "roxo", "Ver notas", "radar", 2},
        {"cancelados", "Vendas canceladas hoje", "Confira quem cancelou e por quê", "R$ 86,90",
         "cinza", "Ver vendas", "vendas", 2},
    };
}

bool AvisosDeExemplo(TAvisos& avisos) {
    if (!EmModoDemo()) return false;
    avisos = AvisosDemo();
    return true;
}

}  // namespace ov
