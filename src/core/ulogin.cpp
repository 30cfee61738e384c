/*
 * Signs in online through up to three backend calls in a fixed order: a CPF is turned into an
 * e-mail, the password grant stores the tokens and user in the shared session through
 * AlterarSessao, and the first company row stores the role and shop. Until the grant has
 * succeeded, a request that gets no answer hands over to EntrarSemInternet. After it, every
 * refusal goes through RecusaSemTokens. Only after all three steps and the role check are the last
 * login, the saved session and the renewal hook written.
 */
#include "core/ulogin.h"

#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/ujson.h"
#include "core/usessaolocal.h"
#include "core/utexto.h"

#include <string_view>

namespace ov {

namespace {

// Every refusal is Recusado with Erro set; callers pass the constant texts from the header.
TResultadoLogin Recusa(const char* mensagem) {
    TResultadoLogin r;
    r.Desfecho = TDesfechoLogin::Recusado;
    r.Mensagem = mensagem;
    r.Erro = true;
    return r;
}

// A refusal after the password grant: the tokens of that grant must not stay in the process,
// where a background renewal could bring a refused session back to life.
// No request left this computer because the server's address was refused (an http://
// address to another computer): say so, since no connection and no saved login can mend it.
bool EnderecoRecusado(const TRespostaHttp& r) {
    // rfind at position 0 is a starts-with test, and it applies only when no reply came at all.
    return !r.Respondeu && r.Erro.rfind("EInvalidAddress: ", 0) == 0;
}

TResultadoLogin RecusaEndereco(const TRespostaHttp& r) {
    // The message is what follows the prefix: "EInvalidAddress: x" gives "O endereço do servidor
    // foi recusado. x".
    TResultadoLogin l = Recusa("");
    l.Mensagem = "O endereço do servidor foi recusado. " +
                 r.Erro.substr(std::string_view("EInvalidAddress: ").size());
    return l;
}

TResultadoLogin RecusaSemTokens(const char* mensagem) {
    // Only the two tokens are cleared; the user id, e-mail, role and company set earlier stay in
    // the session.
    AlterarSessao([](TSessao& s) {
        s.TokenAcesso.clear();
        s.TokenRenovacao.clear();
    });
    return Recusa(mensagem);
}

}  // namespace

TResultadoLogin EntrarComLogin(const std::string& loginDigitado, const std::string& senha) {
    if (FaltamDadosLogin(loginDigitado, senha)) return Recusa(kMsgDigiteLoginSenha);
    const std::string login = CopiarAparado(loginDigitado);

    std::string email = login;
    // Emptied before any request, so a refusal before the grant also leaves the access token
    // empty.
    DefinirTokenAcesso("");
    // Every request of the sign-in reaches the backend even in offline mode.

    if (login.find('@') == std::string::npos) {
        const std::string digitos = SoDigitos(login);
        // Refused without a request: "123.456.789-0" has 10 digits.
        if (digitos.size() < 11) return Recusa(kMsgCpfIncorreto);
        const TRespostaHttp r = ChamarApiComRede("POST", "/rest/v1/rpc/email_por_cpf",
                                                 TObjetoJson().Texto("p_digitos", digitos).Json());
        if (EnderecoRecusado(r)) return RecusaEndereco(r);
        if (RequisicaoCancelada(r)) return Recusa(kMsgEntradaCancelada);
        // The fallback gets the trimmed login, not the e-mail found.
        if (!r.Respondeu) return EntrarSemInternet(login, senha);
        TDocumentoJson doc;
        // The reply must be a bare JSON string at the top; an object or an array is refused as a
        // wrong CPF.
        if (!ConferirResposta(r) || !doc.Analisar(r.Corpo) || !doc.Raiz().is_string())
            return Recusa(kMsgCpfIncorreto);
        email = TextoJson(doc.Raiz());
        if (email.empty()) return Recusa(kMsgCpfIncorreto);
    }

    {
        const TRespostaHttp r =
            ChamarApiComRede("POST", "/auth/v1/token?grant_type=password",
                             TObjetoJson().Texto("email", email).Texto("password", senha).Json());
        if (EnderecoRecusado(r)) return RecusaEndereco(r);
        if (RequisicaoCancelada(r)) return Recusa(kMsgEntradaCancelada);
        if (!r.Respondeu) return EntrarSemInternet(login, senha);
        if (!ConferirResposta(r)) return Recusa(kMsgSenhaIncorreta);
        TDocumentoJson doc;
        if (!doc.Analisar(r.Corpo) || !doc.EhObjeto()) return Recusa(kMsgRespostaInesperadaLogin);
        const std::string acesso = LerTextoJson(doc.Raiz(), "access_token");
        const std::string renovacao = LerTextoJson(doc.Raiz(), "refresh_token");
        // Starts as the null element, so a missing "user" gives an empty id and a refusal below.
        TElementoJson usuario = ElementoNuloJson();
        LerObjetoJson(doc.Raiz(), "user", usuario);
        const std::string usuarioId = LerTextoJson(usuario, "id");
        if (acesso.empty() || usuarioId.empty()) return Recusa(kMsgRespostaInesperadaLogin);
        AlterarSessao([&](TSessao& s) {
            s.TokenAcesso = acesso;
            // An empty refresh token keeps whatever renewal token the session already held.
            if (!renovacao.empty()) s.TokenRenovacao = renovacao;
            s.UsuarioId = usuarioId;
            s.UsuarioEmail = email;
        });
    }

    {
        const TRespostaHttp r = ChamarApiComRede(
            "GET",
            "/rest/v1/usuarios_empresa?select=papel,empresa_id,empresas(nome,nome_fantasia)"
            "&user_id=eq." +
                CodificarUrl(UsuarioId()));
        // A failure here, after the grant, gives no offline fallback; the tokens just stored are
        // dropped instead.
        if (RequisicaoCancelada(r)) return RecusaSemTokens(kMsgEntradaCancelada);
        if (!r.Respondeu) return RecusaSemTokens(kMsgSemConexaoServidor);
        TDocumentoJson doc;
        if (!ConferirResposta(r) || !doc.Analisar(r.Corpo) || !doc.EhLista())
            return RecusaSemTokens(kMsgSemLoja);
        // EhLista was checked above, so get_array cannot fail here; at(0) comes only after the
        // size test.
        const TListaElementosJson linhas = doc.Raiz().get_array().value_unsafe();
        if (linhas.size() == 0) return RecusaSemTokens(kMsgSemLoja);
        const TElementoJson linha = linhas.at(0).value_unsafe();
        const std::string papel = LerTextoJson(linha, "papel");
        const std::string empresaId = LerTextoJson(linha, "empresa_id");
        if (papel.empty() || empresaId.empty()) return RecusaSemTokens(kMsgSemLoja);
        std::string empresaNome;
        TElementoJson empresa = ElementoNuloJson();
        if (LerObjetoJson(linha, "empresas", empresa)) {
            // The trade name comes first and the legal name is used when it is empty; without
            // "empresas" the name stays empty.
            empresaNome = LerTextoJson(empresa, "nome_fantasia");
            if (empresaNome.empty()) empresaNome = LerTextoJson(empresa, "nome");
        }
        AlterarSessao([&](TSessao& s) {
            s.PapelUsuario = papel;
            s.EmpresaId = empresaId;
            s.EmpresaNome = empresaNome;
        });
    }

    // This check runs after the role is stored, so PodeMexerNoCadastro sees this sign-in's role.
    if (!PodeMexerNoCadastro()) return RecusaSemTokens(kMsgOperadorCaixa);

    GravarUltimoLogin(login);
    SalvarSessaoLocal(login, senha);
    DefinirAoRenovarToken(AtualizarSessaoLocal);
    ModoSemInternet = false;
    SemConexao = false;

    TResultadoLogin r;
    r.Desfecho = TDesfechoLogin::Entrou;
    r.Erro = false;
    return r;
}

bool FaltamDadosLogin(const std::string& login, const std::string& senha) {
    return senha.empty() || CopiarAparado(login).empty();
}

TResultadoLogin EntrarSemInternet(const std::string& login, const std::string& senha) {
    DefinirTokenAcesso("");
    std::string mensagem;
    // On failure the result stays Recusado with Erro set and carries VerificarLoginLocal's
    // message.
    if (!VerificarLoginLocal(login, senha, mensagem)) {
        TResultadoLogin r;
        r.Mensagem = mensagem;
        return r;
    }
    // A point-of-sale role is refused offline too, and the tokens are cleared as well.
    if (!PodeMexerNoCadastro()) return RecusaSemTokens(kMsgOperadorCaixaSemInternet);
    ModoSemInternet = true;
    SemConexao = true;
    TResultadoLogin r;
    r.Desfecho = TDesfechoLogin::EntrouSemInternet;
    r.Mensagem = kMsgEntrandoSemInternet;
    r.Erro = false;
    return r;
}

std::string CaminhoUltimoLogin() {
    return CaminhoNaPastaDados("ultimo-login.txt");
}

std::string LerUltimoLogin() {
    const std::string texto = LerArquivoTexto(CaminhoUltimoLogin(), kLimiteArquivoPequeno);
    const size_t fim = texto.find_first_of("\r\n");
    return CopiarAparado(std::string_view(texto).substr(0, fim));
}

bool GravarUltimoLogin(const std::string& login) {
    // The trailing newline is cut off again by LerUltimoLogin.
    return GravarArquivoAtomico(CaminhoUltimoLogin(), login + "\n");
}

}  // namespace ov
