// The Food page's demo menu and store (no request is made in demo mode).

#include "food/uifood.h"

#include "core/uapi.h"

namespace ov {

bool IfoodEnviaAcoes() {
    return !EmModoDemo();
}

bool CardapioDeExemploIfood(TCategoriasIf& categorias, TProdutosIf& produtos) {
    if (!EmModoDemo()) return false;
    MontarCardapioDemoIfood(categorias, produtos);
    return true;
}

bool LojaDeExemploIfood(TLojaIf& loja) {
    if (!EmModoDemo()) return false;
    MontarLojaDemoIfood(loja);
    return true;
}

void PreencherItemDemoIfood(TItemIf& item, const std::string& id, const std::string& nome,
                            const std::string& codigo, double preco, bool disponivel) {
    item = TItemIf{};
    item.Id = id;
    item.Nome = nome;
    item.CodigoExterno = codigo;
    item.Preco = preco;
    item.PrecoOriginal = preco;
    item.Disponivel = disponivel;
}

void PreencherOpcaoDemoIfood(TOpcaoIf& opcao, const std::string& id, const std::string& nome,
                             double preco, bool disponivel) {
    opcao.Id = id;
    opcao.Nome = nome;
    opcao.Preco = preco;
    opcao.Disponivel = disponivel;
}

void MontarCardapioDemoIfood(TCategoriasIf& categorias, TProdutosIf& produtos) {
    categorias.assign(3, TCategoriaIf{});
    produtos.assign(3, TProdutoIf{});

    TCategoriaIf& lanches = categorias[0];
    lanches.Id = "demo-cat-1";
    lanches.Nome = "Lanches";
    lanches.CodigoExterno = "LANCHES";
    lanches.Indice = 0;
    lanches.Disponivel = true;
    lanches.Itens.resize(3);
    PreencherItemDemoIfood(lanches.Itens[0], "demo-item-1", "X-Burguer da casa", "101", 28.9, true);
    lanches.Itens[0].Descricao = "Pão brioche, hambúrguer de 160 g, queijo e salada.";
    lanches.Itens[0].CaminhoImagem = "demo/x-burguer.jpg";
    TGrupoIf adicionais;
    adicionais.Id = "demo-grupo-1";
    adicionais.Nome = "Adicionais";
    adicionais.Minimo = 0;
    adicionais.Maximo = 3;
    adicionais.Opcoes.resize(3);
    PreencherOpcaoDemoIfood(adicionais.Opcoes[0], "demo-op-1", "Bacon", 5.0, true);
    PreencherOpcaoDemoIfood(adicionais.Opcoes[1], "demo-op-2", "Queijo extra", 4.0, true);
    PreencherOpcaoDemoIfood(adicionais.Opcoes[2], "demo-op-3", "Ovo", 3.0, false);
    lanches.Itens[0].Grupos.push_back(adicionais);
    PreencherItemDemoIfood(lanches.Itens[1], "demo-item-2", "X-Salada", "102", 24.5, true);
    PreencherItemDemoIfood(lanches.Itens[2], "demo-item-3", "Misto quente", "", 14.0, false);

    TCategoriaIf& bebidas = categorias[1];
    bebidas.Id = "demo-cat-2";
    bebidas.Nome = "Bebidas";
    bebidas.CodigoExterno = "BEBIDAS";
    bebidas.Indice = 1;
    bebidas.Disponivel = true;
    bebidas.Itens.resize(3);
    PreencherItemDemoIfood(bebidas.Itens[0], "demo-item-4", "Refrigerante lata 350 ml", "201", 6.5,
                           true);
    PreencherItemDemoIfood(bebidas.Itens[1], "demo-item-5", "Suco natural 500 ml", "202", 9.9,
                           true);
    bebidas.Itens[1].TemHorario = true;
    PreencherItemDemoIfood(bebidas.Itens[2], "demo-item-6", "Água mineral 500 ml", "203", 4.0,
                           true);

    TCategoriaIf& sobremesas = categorias[2];
    sobremesas.Id = "demo-cat-3";
    sobremesas.Nome = "Sobremesas";
    sobremesas.CodigoExterno = "SOBREMESAS";
    sobremesas.Indice = 2;
    sobremesas.Disponivel = false;
    sobremesas.Itens.resize(1);
    PreencherItemDemoIfood(sobremesas.Itens[0], "demo-item-7", "Pudim de leite", "301", 11.0, true);

    produtos[0].Id = "demo-prod-1";
    produtos[0].Codigo = "101";
    produtos[0].Nome = "X-Burguer da casa";
    produtos[0].Descricao = "Pão brioche, hambúrguer de 160 g, queijo e salada.";
    produtos[0].PrecoIfood = 28.9;
    produtos[0].TemPrecoIfood = true;
    produtos[0].QtdGrupos = 1;
    produtos[0].GruposJson =
        R"([{"nome":"Adicionais","minimo":0,"maximo":3,"opcoes":[{"nome":"Bacon","preco":5},)"
        R"({"nome":"Queijo extra","preco":4}]}])";
    produtos[1].Id = "demo-prod-2";
    produtos[1].Codigo = "102";
    produtos[1].Nome = "X-Salada";
    produtos[1].PrecoIfood = 24.5;
    produtos[1].TemPrecoIfood = true;
    produtos[2].Id = "demo-prod-3";
    produtos[2].Codigo = "150";
    produtos[2].Nome = "Batata frita média";
}

void MontarLojaDemoIfood(TLojaIf& loja) {
    loja = TLojaIf{};
    loja.Nome = "Lanchonete Demonstração";
    loja.Endereco = "Rua das Flores, 120 - Centro";
    TStatusIf status;
    status.Operacao = "delivery";
    status.Estado = "OK";
    status.Titulo = "Loja aberta";
    status.Validacoes = {{true, "Loja conectada", "Recebendo pedidos normalmente."},
                         {true, "Horário de funcionamento", "Dentro do horário cadastrado."}};
    loja.Status.push_back(status);
    static const char* const kDiasDemoIfood[] = {"MONDAY", "TUESDAY",  "WEDNESDAY", "THURSDAY",
                                                 "FRIDAY", "SATURDAY", "SUNDAY"};
    for (const char* dia : kDiasDemoIfood) {
        loja.Turnos.push_back({dia, "11:00", "15:00", 15 * 60});
        if (std::string(dia) == "FRIDAY") loja.Turnos.push_back({dia, "18:00", "23:00", 23 * 60});
    }
}

}  // namespace ov
