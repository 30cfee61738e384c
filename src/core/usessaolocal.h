#pragma once

// The saved session: after every online sign-in the session is kept in "sessao-local.json" of
// the data folder, so that the next start can open without a sign-in (RetomarSessao), the
// user can sign in without internet (VerificarLoginLocal), and every token renewal reaches
// the file (AtualizarSessaoLocal, the session's renewal hook).
//
// The file is one JSON object, members in this order:
//   "lembrar" (boolean)  the session may be resumed at start; false after sign-out
//   "usuario" (string)   NormalizarLogin of the login typed at the online sign-in
//   "sal"     (string)   16 random bytes, 32 lower-case hexadecimal digits
//   "hash"    (string)   PBKDF2-HMAC-SHA-512 of the password, 100000 rounds, 32 bytes in hex
//   "dados"   (string)   MontarDadosSessao protected for this user account (ProtegerTexto)
// The password itself and the access token are never stored anywhere.
//
// Writing, reading, protecting and unprotecting never throw: a failure leaves the file as it
// was, or reads as "no saved session". A damaged or unsafe key file is replaced by a new key
// (ProtegerParaUsuario): the saved session then reads as none, and the next online sign-in
// saves one that opens. The routines that change the file run one at a time
// (AtualizarSessaoLocal runs on whichever thread renewed the token).

#include <string>
#include <string_view>

namespace ov {

inline constexpr int kIteracoesSenha = 100000;
inline constexpr int kTamanhoHashSenha = 32;

// The data folder + "sessao-local.json"; empty when the data folder cannot be used.
std::string CaminhoSessaoLocal();

// Each byte as two lower-case hexadecimal digits.
std::string BytesParaHex(std::string_view bytes);
// The reverse: two digits (either case) per byte. Empty when the text has an odd length or a
// character that is no hexadecimal digit.
std::string HexParaBytes(std::string_view hex);

// The login trimmed; an e-mail (it has "@") lower-cased, anything else reduced to its digits
// (a CPF typed with dots and dash is its 11 digits).
std::string NormalizarLogin(std::string_view login);

// 16 bytes from the cryptographic random source, as hex; empty when the source fails.
std::string GerarSal();

// PBKDF2 with HMAC-SHA-512 (the first output block: tamanho is clamped to 1..64 bytes,
// iteracoes to at least 1) of the password's bytes as typed, as lower-case hex. Empty when
// the computation fails.
std::string Pbkdf2Sha512(std::string_view senha, std::string_view sal, int iteracoes, int tamanho);

// The text sealed for this user account (ProtegerParaUsuario), as hex; empty on failure.
std::string ProtegerTexto(std::string_view texto);
// The reverse; empty when the hex is broken or the bytes do not open for this account.
std::string DesprotegerTexto(std::string_view hex);

// The plain session text kept in "dados": {"userId","email","empresaId","empresaNome",
// "papel","refresh"} from the current session, in this order.
std::string MontarDadosSessao();

// After an online sign-in: a new salt and hash of the password, "lembrar" true and the current
// session. Nothing is saved when the normalised login, the password or EmpresaId is empty;
// any failure leaves the file as it was.
void SalvarSessaoLocal(const std::string& login, const std::string& senha);

// Writes the whole file with "dados" made from the current session. False (file unchanged)
// when the session cannot be protected or the file cannot be written.
bool GravarSessaoLocal(const std::string& usuario, const std::string& sal, const std::string& hash,
                       bool lembrar);

// The renewal hook: rewrites "dados" with the current session (the new refresh token),
// keeping "usuario", "sal", "hash" and "lembrar". A missing or broken file is left alone.
void AtualizarSessaoLocal();

// At sign-out, after both tokens were emptied: the same with "lembrar" false, so the session
// is no longer resumed while the offline sign-in stays possible.
void EsquecerSessao();

// Restores the session values from the file (TokenAcesso empty). True when the file opened
// and holds both a company and a refresh token; lembrar receives "lembrar" (true when
// missing).
bool LerSessaoLocal(bool& lembrar);

// At start: renews the saved refresh token. True when the main window may open without a
// sign-in: online with a fresh access token (the file then holds the new refresh token and
// the renewal hook is set), or offline when the backend did not answer (abriuSemInternet,
// ModoSemInternet and SemConexao set). False leaves both tokens empty and the file unchanged.
// A saved session of a point-of-sale operator ("vendedor") is never resumed.
bool RetomarSessao(bool& abriuSemInternet);

// The offline sign-in: the login and password against the saved ones. True restores the
// saved session (without access token) and empties mensagem; false leaves the session as it
// was and gives the Portuguese reason in mensagem: one of the three below, or - when the file
// is there but cannot be read - that, with the file's error.
bool VerificarLoginLocal(const std::string& login, const std::string& senha, std::string& mensagem);

// The three reasons VerificarLoginLocal gives.
inline constexpr const char* kMsgSemLoginGuardado =
    "Sem conexão com o servidor e este computador ainda não guardou o seu login. Entre uma vez "
    "com internet.";
inline constexpr const char* kMsgLoginNaoConfere =
    "Sem conexão com o servidor: o CPF/e-mail ou a senha não conferem com o que este computador "
    "guardou.";
inline constexpr const char* kMsgLoginNaoAbre =
    "Sem conexão com o servidor e o login guardado não abre nesta conta do computador. Entre "
    "uma vez com internet.";

}  // namespace ov
