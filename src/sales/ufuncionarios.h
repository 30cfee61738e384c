#pragma once

// The staff register: the record, the company's staff in memory with their search texts and
// their copy in "funcionarios-<empresa>.json" (on the shared local-store template), the paged
// search, the edit through the offline write queue and the creation of a staff member with
// the login, which only the site can make. Every routine runs on the user-interface thread.

#include "core/ucadastrolocal.h"

#include <atomic>
#include <string>
#include <vector>

namespace ov {

// One staff member, fields named after the columns of the backend's "vendedores".
struct TFunc {
    std::string id;
    std::string nome;
    std::string funcao;   // cashier, manager, courier, seller...
    std::string contato;  // WhatsApp, digits only when saved
    std::string email;
    std::string cpf_cnpj;  // CPF; a creation sends it as "cpf"
    double comissao_pct = 0;
    double limite_desconto_pct = 0;
    double meta_mensal = 0;
    double limite_carteira = 0;
    double carteira_usado = 0;  // kept by the backend, never sent
    bool autoriza_cancelamento = false;
    bool externo = false;
    bool ativo = true;
    bool tem_login = false;  // "user_id" is a non-empty string
    std::string criado_em;
};
using TFuncs = std::vector<TFunc>;

// A staff member from a server row or an element of the copy file.
TFunc LerFuncionarioJson(const TElementoJson& objeto);
// The staff member as the copy file holds it: "user_id" is "x" for a login and null without
// one (the login's own id is never kept on disk).
std::string FuncionarioParaJson(const TFunc& funcionario);
void EscreverFuncionarioJson(const TFunc& funcionario, std::string& saida);
// JuntarTextoBusca of nome and funcao.
std::string TextoBuscaFuncionario(const TFunc& funcionario);

struct TTracosFuncionario {
    using TRegistro = TFunc;
    static constexpr const char* Prefixo = "funcionarios-";
    static constexpr const char* Tabela = "vendedores";
    static std::string CaminhoPagina(const std::string& empresaCodificada, int offset);
    static TFunc Ler(const TElementoJson& objeto) { return LerFuncionarioJson(objeto); }
    static void Escrever(const TFunc& f, std::string& saida) { EscreverFuncionarioJson(f, saida); }
    static std::string TextoBusca(const TFunc& f) { return TextoBuscaFuncionario(f); }
    static void AcrescentarBusca(const TFunc& f, std::string& saida) {
        AcrescentarTextoBusca(saida, {f.nome, f.funcao});
    }
    static const std::string& Id(const TFunc& f) { return f.id; }
};
using TCadastroFuncionarios = TCadastroLocal<TTracosFuncionario>;

TCadastroFuncionarios& CadastroFuncionarios();

// One page of at most 50 staff members whose name or role match the query (a forgiving second
// pass when nothing matched), loading the list first as the customer search does. True when a
// list was searched; erro may then still say why the server could not be read.
bool BuscarFuncionarios(const std::string& consulta, int inicio, TFuncs& lista, bool& temMais,
                        std::string& erro);

// Validates and saves the edit of a staff member: through the queue once the list is in
// memory, else straight to the server.
bool SalvarFuncionario(const TFunc& funcionario, std::string& erro);
// The last SalvarFuncionario left the change in the queue.
bool FuncionarioFicouNaFila();

// Creates a staff member with a login for the terminals, through the site action
// "/api/pdv/funcionario"; always online (offline mode is left when the session can be
// renewed). aviso: the server's notice for the user.
bool CriarFuncionario(const TFunc& funcionario, std::string& aviso, std::string& erro);

}  // namespace ov
