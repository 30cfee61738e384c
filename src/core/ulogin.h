#pragma once

// The sign-in's requests and rules, apart from its window: the window collects the login and
// the password, shows "Entrando…", calls EntrarComLogin, shows the message it returns, and
// opens the main window when it says so.
//
// Online: a CPF login (no "@") is first turned into the account's e-mail by the backend
// function "email_por_cpf"; the password grant gives the tokens; the first row of
// "usuarios_empresa" gives the company and the role; point-of-sale operators ("vendedor") are
// refused; the login is kept in "ultimo-login.txt" and the session in the saved session
// (usessaolocal.h). When the backend does not answer the CPF lookup or the password grant,
// the offline sign-in against the saved session runs instead.

#include <string>

namespace ov {

enum class TDesfechoLogin {
    Entrou,             // online: the main window opens
    EntrouSemInternet,  // offline, with the saved session: the main window opens offline
    Recusado,           // the window stays; Mensagem says why
};

struct TResultadoLogin {
    TDesfechoLogin Desfecho = TDesfechoLogin::Recusado;
    std::string Mensagem;  // the line to show: red when Erro, grey otherwise; may be empty
    bool Erro = true;

    bool Entrou() const { return Desfecho != TDesfechoLogin::Recusado; }
};

// The online sign-in with the login as typed (trimmed here) and the password as typed. Runs
// its requests on the calling thread (at most three, each up to 30 s; 5 s while SemConexao).
// Signing in is always an attempt to reach the backend: the requests go out even while
// offline mode is set. Every refusal leaves both tokens empty.
TResultadoLogin EntrarComLogin(const std::string& login, const std::string& senha);

// True when the login (trimmed) or the password is empty: EntrarComLogin then refuses with
// kMsgDigiteLoginSenha without a request. The window asks first, so that it says "Entrando…"
// only for a sign-in that will be tried.
bool FaltamDadosLogin(const std::string& login, const std::string& senha);

// The offline sign-in alone: the saved session opened with the login and password. Success
// sets ModoSemInternet and SemConexao and leaves the renewal hook as it is.
TResultadoLogin EntrarSemInternet(const std::string& login, const std::string& senha);

// The data folder + "ultimo-login.txt": the login typed at the last successful online
// sign-in, one line. Empty when the data folder cannot be used.
std::string CaminhoUltimoLogin();
// Its first line, trimmed; empty when there is none.
std::string LerUltimoLogin();
// Replaces the file with the login as its only line. False when it cannot be written.
bool GravarUltimoLogin(const std::string& login);

// Texts of the sign-in.
inline constexpr const char* kMsgDigiteLoginSenha = "Digite o login e a senha.";
inline constexpr const char* kMsgEntrando = "Entrando…";
inline constexpr const char* kMsgEntrandoSemInternet = "Entrando sem internet…";
inline constexpr const char* kMsgCpfIncorreto = "CPF ou senha incorretos.";
inline constexpr const char* kMsgSenhaIncorreta = "CPF/e-mail ou senha incorretos.";
inline constexpr const char* kMsgSemConexaoServidor = "Sem conexão com o servidor.";
// The sign-in was cut off by this program (its window closed meanwhile): neither a refusal nor
// a reason to sign in offline.
inline constexpr const char* kMsgEntradaCancelada = "Entrada cancelada.";
// The password was accepted but the answer could not be read: not the user's mistake.
inline constexpr const char* kMsgRespostaInesperadaLogin =
    "O servidor deu uma resposta inesperada ao login. Tente de novo em instantes.";
inline constexpr const char* kMsgSemLoja = "Este login não está ligado a nenhuma loja.";
inline constexpr const char* kMsgOperadorCaixa =
    "Este login é de operador de caixa e não pode mexer no cadastro. Use a conta do dono ou do "
    "gerente.";
inline constexpr const char* kMsgOperadorCaixaSemInternet =
    "Este login é de operador de caixa e não pode mexer no cadastro.";

}  // namespace ov
