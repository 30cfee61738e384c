/*
 * Reads and writes the staff record as JSON, runs the paged staff search, and checks and saves
 * both the edit and the creation of a staff member. LerFuncionarioJson and EscreverFuncionarioJson
 * are the pair that the local register template reaches through TTracosFuncionario, for server
 * rows and for the copy file, and CaminhoPagina gives that template its page query. In demo mode
 * the search, the edit and the creation go to the sample shop instead, after the same checks. An
 * edit either joins the register's write queue, when the list is in memory and the record has an
 * id, or goes to "vendedores" as a PATCH; gFuncionarioFicouNaFila records which of the two
 * happened, so FuncionarioFicouNaFila can report it after SalvarFuncionario. A creation always
 * goes to the site action, once offline mode has been left and the access token is ensured.
 */
#include "sales/ufuncionarios.h"

#include "sales/ufuncionarios_demo.h"

#include "core/uacaosite.h"
#include "core/uclientes_demo.h"
#include "core/unumeros.h"
#include "core/utexto.h"

namespace ov {

namespace {

// The page query's columns. They are the same 16 names, in the same order, that LerFuncionarioJson
// reads.
const char kColunasFuncionario[] =
    "id,nome,funcao,contato,email,cpf_cnpj,comissao_pct,limite_desconto_pct,meta_mensal,"
    "limite_carteira,carteira_usado,autoriza_cancelamento,externo,ativo,user_id,criado_em";

// Reset at the start of every SalvarFuncionario, and set to true only when that edit was put in
// the queue.
bool gFuncionarioFicouNaFila = false;

using cadastro::Membro;

// The members of an edit, in the backend's order.
TObjetoJson CorpoEdicao(const TFunc& f) {
    // A phone with no digits is sent as null rather than as an empty string.
    const std::string contato = SoDigitos(f.contato);
    TObjetoJson corpo;
    corpo.Texto("nome", Aparar(f.nome));
    if (contato.empty())
        corpo.Nulo("contato");
    else
        corpo.Texto("contato", contato);
    // funcao, email, the CPF, ativo and carteira_usado are not part of the body, so an edit never
    // sends them.
    corpo.Valor("comissao_pct", f.comissao_pct)
        .Valor("limite_desconto_pct", f.limite_desconto_pct)
        .Valor("meta_mensal", f.meta_mensal)
        .Valor("limite_carteira", f.limite_carteira)
        .Logico("autoriza_cancelamento", f.autoriza_cancelamento)
        .Logico("externo", f.externo);
    return corpo;
}

// Both bounds count, so 0 and 100 pass. NaN fails both comparisons and is rejected.
bool Percentual(double v) {
    return v >= 0 && v <= 100;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Record

TFunc LerFuncionarioJson(const TElementoJson& o) {
    // Each name's position in this array is the index passed to m.Texto, m.Numero and m.Logico
    // below, so reordering one side means reordering the other.
    static constexpr std::array<std::string_view, 16> kNomes = {"id",
                                                                "nome",
                                                                "funcao",
                                                                "contato",
                                                                "email",
                                                                "cpf_cnpj",
                                                                "comissao_pct",
                                                                "limite_desconto_pct",
                                                                "meta_mensal",
                                                                "limite_carteira",
                                                                "carteira_usado",
                                                                "autoriza_cancelamento",
                                                                "externo",
                                                                "ativo",
                                                                "user_id",
                                                                "criado_em"};
    const TMembrosJson<16> m(o, kNomes);
    TFunc f;
    f.id = m.Texto(0);
    f.nome = m.Texto(1);
    f.funcao = m.Texto(2);
    f.contato = m.Texto(3);
    f.email = m.Texto(4);
    f.cpf_cnpj = m.Texto(5);
    f.comissao_pct = m.Numero(6);
    f.limite_desconto_pct = m.Numero(7);
    f.meta_mensal = m.Numero(8);
    f.limite_carteira = m.Numero(9);
    f.carteira_usado = m.Numero(10);
    // The second argument of Logico is the value used when the member is missing: false for the
    // two flags and true for ativo, so a row without "ativo" counts as active.
    f.autoriza_cancelamento = m.Logico(11, false);
    f.externo = m.Logico(12, false);
    f.ativo = m.Logico(13, true);
    // Only whether user_id is non-empty is kept; the login's id itself is not stored in the
    // record.
    f.tem_login = !m.Texto(14).empty();
    f.criado_em = m.Texto(15);
    return f;
}

// Members are written in a fixed order: the texts, then the five numbers, then the three flags,
// and user_id last. Each number and flag is followed by a comma, and user_id closes the object.
void EscreverFuncionarioJson(const TFunc& f, std::string& s) {
    s += '{';
    const std::pair<const char*, const std::string*> textos[] = {
        {"id", &f.id},
        {"criado_em", &f.criado_em},
        {"nome", &f.nome},
        {"funcao", &f.funcao},
        {"contato", &f.contato},
        {"email", &f.email},
        {"cpf_cnpj", &f.cpf_cnpj},
    };
    cadastro::MembrosTexto(s, textos);
    const std::pair<const char*, double> numeros[] = {
        {"comissao_pct", f.comissao_pct},     {"limite_desconto_pct", f.limite_desconto_pct},
        {"meta_mensal", f.meta_mensal},       {"limite_carteira", f.limite_carteira},
        {"carteira_usado", f.carteira_usado},
    };
    for (const auto& [nome, valor] : numeros) {
        Membro(s, nome);
        s += FormatarNumeroJson(valor);
        s += ',';
    }
    Membro(s, "autoriza_cancelamento");
    s += FormatarLogicoJson(f.autoriza_cancelamento);
    s += ',';
    Membro(s, "externo");
    s += FormatarLogicoJson(f.externo);
    s += ',';
    Membro(s, "ativo");
    s += FormatarLogicoJson(f.ativo);
    s += ',';
    Membro(s, "user_id");
    // The placeholder "x" survives a round trip. Read back by LerFuncionarioJson, a non-empty
    // user_id sets tem_login to true again.
    s += f.tem_login ? "\"x\"" : "null";
    s += '}';
}

std::string FuncionarioParaJson(const TFunc& funcionario) {
    std::string s;
    EscreverFuncionarioJson(funcionario, s);
    return s;
}

std::string TextoBuscaFuncionario(const TFunc& funcionario) {
    return JuntarTextoBusca({funcionario.nome, funcionario.funcao});
}

// The list is ordered active first, then by name. FuncionariosDemo sorts the sample staff the same
// way.
std::string TTracosFuncionario::CaminhoPagina(const std::string& empresaCodificada, int offset) {
    return cadastro::CaminhoPagina("vendedores", kColunasFuncionario, "ativo.desc,nome.asc",
                                   empresaCodificada, offset);
}

// A function-local static, so there is one register for the whole run, built on the first call.
TCadastroFuncionarios& CadastroFuncionarios() {
    static TCadastroFuncionarios cadastro;
    return cadastro;
}

// ---------------------------------------------------------------------------------------------
// Searching

bool BuscarFuncionarios(const std::string& consulta, int inicio, TFuncs& lista, bool& temMais,
                        std::string& erro) {
    // The outputs are cleared first, so a false return never leaves an earlier page, flag or error
    // behind.
    lista.clear();
    temMais = false;
    erro.clear();
    if (EmModoDemo()) {
        PaginaDoExemplo(FuncionariosDemo(consulta), inicio, lista, temMais);
        return true;
    }
    TCadastroFuncionarios& cadastro = CadastroFuncionarios();
    // A negative start is treated as 0.
    const size_t offset = inicio > 0 ? static_cast<size_t>(inicio) : 0;
    // When preparing fails, the function returns false with whatever erro PrepararBusca set.
    if (!cadastro.PrepararBusca(consulta, offset, erro)) return false;
    cadastro.Paginar(cadastro.BuscarIndices(consulta), offset, lista, temMais);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Edit and creation

bool FuncionarioFicouNaFila() {
    return gFuncionarioFicouNaFila;
}

bool SalvarFuncionario(const TFunc& funcionario, std::string& erro) {
    erro.clear();
    // This is reset before any check, so a rejected edit never reports a queued change left over
    // from an earlier call.
    gFuncionarioFicouNaFila = false;

    if (Aparar(funcionario.nome).empty()) {
        erro = "Digite o nome do funcionário.";
        return false;
    }
    // Only the digits are counted, so the mask does not matter: "(11) 98765-4321" has 11 digits
    // and passes. An empty phone (0 digits) is allowed, while 9 or 14 digits are refused.
    const size_t digitos = SoDigitos(funcionario.contato).size();
    if (digitos != 0 && (digitos < 10 || digitos > 13)) {
        erro = "WhatsApp inválido: use DDD + número.";
        return false;
    }
    // Only the two percentages are held to the 0 to 100 range. The goal, the wallet limit and the
    // used wallet go through ConferirLimites.
    if (!Percentual(funcionario.limite_desconto_pct) || !Percentual(funcionario.comissao_pct)) {
        erro = "Comissão e limite de desconto são percentuais entre 0 e 100.";
        return false;
    }
    if (!ConferirLimites({{"Meta mensal", funcionario.meta_mensal},
                          {"Limite da carteira", funcionario.limite_carteira},
                          {"Carteira usada", funcionario.carteira_usado}},
                         erro))
        return false;
    // Demo mode is tested after all the checks, so sample edits meet the same rules as real ones.
    if (EmModoDemo()) {
        // Checked as any edit; the sample shop keeps it for the rest of the run.
        SalvarFuncionarioDemo(funcionario);
        return true;
    }

    // The body is built once and used on both paths: queued without its braces, or sent whole.
    const std::string corpo = CorpoEdicao(funcionario).Json();
    TCadastroFuncionarios& cadastro = CadastroFuncionarios();
    // Queueing needs the list in memory and a known id. Otherwise the edit goes straight to the
    // server below.
    if (cadastro.NaMemoria() && !funcionario.id.empty()) {
        // substr(1, size - 2) drops the object's outer braces and keeps just the members. For
        // example, {"nome":"A"} is queued as "nome":"A".
        cadastro.Enfileirar(funcionario.id, "PATCH", corpo.substr(1, corpo.size() - 2));
        // The list keeps what was sent: the trimmed name and the phone's digits.
        TFunc local = funcionario;
        local.nome = std::string(Aparar(funcionario.nome));
        local.contato = SoDigitos(funcionario.contato);
        // The in-memory row shows the edit at once, before the queue is sent.
        cadastro.Atualizar(local, false);
        gFuncionarioFicouNaFila = true;
        return true;
    }

    // Filtering by both the id and the company id limits the PATCH to this company's row.
    const std::string caminho = "/rest/v1/vendedores?id=eq." + CodificarUrl(funcionario.id) +
                                "&empresa_id=eq." + CodificarUrl(EmpresaId());
    // "return=minimal" asks for no row in the reply. Both 200 and 204 count as success, and any
    // other status fills erro.
    if (!ConferirResposta(ChamarApiComRenovacao("PATCH", caminho, corpo, "return=minimal"),
                          {200, 204}, erro))
        return false;
    // After a direct write, the memory list is dropped so the next search reloads it, and this id
    // is taken out of the write queue.
    cadastro.Invalidar();
    cadastro.TirarDaFila(funcionario.id);
    return true;
}

bool CriarFuncionario(const TFunc& funcionario, std::string& aviso, std::string& erro) {
    aviso.clear();
    erro.clear();
    // The list is invalidated before any check, even when the creation is then refused.
    CadastroFuncionarios().Invalidar();

    if (Aparar(funcionario.nome).empty()) {
        erro = "Digite o nome do funcionário.";
        return false;
    }
    if (funcionario.funcao.empty()) {
        erro = "Escolha a função do funcionário.";
        return false;
    }
    // The CPF is sent once, with the creation: its length and check digits are checked here,
    // whoever calls, as a customer's are.
    erro = ConferirTamanhoDocumento(funcionario.cpf_cnpj);
    if (!erro.empty()) return false;
    erro = ConferirDocumentoNovo(funcionario.cpf_cnpj, {});
    if (!erro.empty()) return false;
    if (!ConferirLimites({{"Comissão", funcionario.comissao_pct},
                          {"Limite de desconto", funcionario.limite_desconto_pct},
                          {"Meta mensal", funcionario.meta_mensal},
                          {"Limite da carteira", funcionario.limite_carteira}},
                         erro))
        return false;
    if (EmModoDemo()) {
        // Checked as any creation; the sample shop keeps it, no login is made anywhere.
        CriarFuncionarioDemo(funcionario);
        return true;
    }

    // Unlike an edit's body, this one carries funcao, email and the document as "cpf", and an
    // empty phone goes as an empty string, not as null.
    const std::string corpo =
        TObjetoJson()
            .Texto("nome", Aparar(funcionario.nome))
            .Texto("funcao", funcionario.funcao)
            .Texto("contato", SoDigitos(funcionario.contato))
            .Texto("email", Aparar(funcionario.email))
            .Texto("cpf", SoDocumento(funcionario.cpf_cnpj))
            .Valor("comissao_pct", funcionario.comissao_pct)
            .Valor("limite_desconto_pct", funcionario.limite_desconto_pct)
            .Valor("meta_mensal", funcionario.meta_mensal)
            .Valor("limite_carteira", funcionario.limite_carteira)
            .Logico("autoriza_cancelamento", funcionario.autoriza_cancelamento)
            .Logico("externo", funcionario.externo)
            .Json();

    // The login is made by the server: offline mode is left when the session can be renewed.
    if (ModoSemInternet.load() && !VoltarAoServidor()) {
        // This is reached only when offline mode is on and could not be left; no request has been
        // made yet.
        erro =
            "Sem internet agora. Funcionário novo precisa da internet (o login e a senha "
            "são criados no servidor). Confira a internet e clique em Salvar de novo.";
        return false;
    }
    // The site call needs a valid token. If none can be had, the user is asked to sign in again.
    if (!GarantirTokenAcesso()) {
        erro = "Sua entrada venceu. Feche o app, entre de novo e clique em Salvar.";
        return false;
    }

    TDocumentoJson resposta;
    int status = 0;
    // status stays 0 when no answer came back at all, and that is what picks the connection
    // message below.
    if (!ChamarAcaoSite("POST", "/api/pdv/funcionario", corpo, 45000, {}, resposta, erro,
                        &status)) {
        // The message is rewritten in three cases. With no status it becomes the connection
        // message; the generic refusal for this status, such as "O servidor recusou (409).",
        // becomes "Não consegui criar o funcionário."; any other message from the server is kept
        // as it is.
        if (status == 0)
            erro = "Não consegui falar com o servidor (" + erro +
                   "). Confira a internet e clique em Salvar de novo.";
        else if (erro == "O servidor recusou (" + std::to_string(status) + ").")
            erro = "Não consegui criar o funcionário.";
        return false;
    }
    // Salvar shows this notice only when it is non-empty.
    aviso = LerTextoJson(resposta.Raiz(), "aviso");
    return true;
}

}  // namespace ov
