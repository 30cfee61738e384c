#include "core/usessaolocal.h"

#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/ujson.h"
#include "core/utexto.h"
#include "platform/uprotecao.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <mutex>

namespace ov {

namespace {

// Every change of the file reads, builds and replaces it under this lock: the renewal hook
// runs on background threads while the user-interface thread may sign out or sign in.
std::mutex gTravaArquivo;

// ASCII letters only (e-mail addresses, hex digests, roles).
std::string MinusculasSessao(std::string_view texto) {
    std::string saida(texto);
    for (char& c : saida)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return saida;
}

int ValorHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The members of the file as read; Ok false when it is missing, empty or no JSON object.
// ErroLeitura: the file is there but could not be read (no permission, not a regular file,
// too large); it is left as it is.
struct TArquivoSessao {
    bool Ok = false;
    std::string ErroLeitura;
    bool Lembrar = true;
    std::string Usuario;
    std::string Sal;
    std::string Hash;
    std::string Dados;
};

TArquivoSessao LerArquivoSessao() {
    TArquivoSessao a;
    std::string texto;
    const TLeitura leitura = LerArquivoLimitado(CaminhoSessaoLocal(), kLimiteSessaoLocal, texto);
    if (leitura.Falhou()) a.ErroLeitura = leitura.Erro;
    if (texto.empty()) return a;
    TDocumentoJson doc;
    if (!doc.Analisar(texto) || !doc.EhObjeto()) return a;
    const TElementoJson raiz = doc.Raiz();
    a.Ok = true;
    a.Lembrar = LerLogicoJson(raiz, "lembrar", true);
    a.Usuario = LerTextoJson(raiz, "usuario");
    a.Sal = LerTextoJson(raiz, "sal");
    a.Hash = LerTextoJson(raiz, "hash");
    a.Dados = LerTextoJson(raiz, "dados");
    return a;
}

// GravarSessaoLocal with the lock already held.
bool GravarSemTrava(const std::string& usuario, const std::string& sal, const std::string& hash,
                    bool lembrar) {
    const std::string dados = ProtegerTexto(MontarDadosSessao());
    // A session that cannot be sealed is not written: an empty "dados" would only spoil the
    // offline sign-in the file still allows.
    if (dados.empty()) return false;
    const std::string json = TObjetoJson()
                                 .Logico("lembrar", lembrar)
                                 .Texto("usuario", usuario)
                                 .Texto("sal", sal)
                                 .Texto("hash", hash)
                                 .Texto("dados", dados)
                                 .Json();
    return GravarArquivoAtomico(CaminhoSessaoLocal(), json);
}

void RegravarMantendo(bool forcarEsquecer) {
    try {
        std::lock_guard<std::mutex> trava(gTravaArquivo);
        const TArquivoSessao a = LerArquivoSessao();
        if (!a.Ok) return;
        GravarSemTrava(a.Usuario, a.Sal, a.Hash, forcarEsquecer ? false : a.Lembrar);
    } catch (...) {
        // Keeping the session on disk is a convenience: the file stays as it was.
    }
}

enum class TAberturaDados { Restaurada, NaoAbre, Invalida };

// Opens "dados" and puts its six values in the session (TokenAcesso empty).
TAberturaDados RestaurarDados(const std::string& dadosHex) {
    const std::string texto = DesprotegerTexto(dadosHex);
    if (texto.empty()) return TAberturaDados::NaoAbre;
    TDocumentoJson doc;
    if (!doc.Analisar(texto) || !doc.EhObjeto()) return TAberturaDados::Invalida;
    const TElementoJson r = doc.Raiz();
    TSessao s;
    s.UsuarioId = LerTextoJson(r, "userId");
    s.UsuarioEmail = LerTextoJson(r, "email");
    s.EmpresaId = LerTextoJson(r, "empresaId");
    s.EmpresaNome = LerTextoJson(r, "empresaNome");
    s.PapelUsuario = LerTextoJson(r, "papel");
    s.TokenRenovacao = LerTextoJson(r, "refresh");
    AlterarSessao([&](TSessao& atual) { atual = s; });
    return TAberturaDados::Restaurada;
}

bool HashConfere(const std::string& calculado, const std::string& guardado) {
    const std::string a = MinusculasSessao(calculado);
    const std::string b = MinusculasSessao(guardado);
    if (a.empty() || a.size() != b.size()) return false;
    // Constant time: how far two hashes agree must not show in how long the check takes.
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

void EsvaziarTokens() {
    AlterarSessao([](TSessao& s) {
        s.TokenAcesso.clear();
        s.TokenRenovacao.clear();
    });
}

}  // namespace

std::string CaminhoSessaoLocal() {
    return CaminhoNaPastaDados("sessao-local.json");
}

std::string BytesParaHex(std::string_view bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string saida;
    saida.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        saida.push_back(kHex[b >> 4]);
        saida.push_back(kHex[b & 15]);
    }
    return saida;
}

std::string HexParaBytes(std::string_view hex) {
    if (hex.size() % 2 != 0) return {};
    std::string saida;
    saida.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int alto = ValorHex(hex[i]);
        const int baixo = ValorHex(hex[i + 1]);
        if (alto < 0 || baixo < 0) return {};
        saida.push_back(static_cast<char>(alto * 16 + baixo));
    }
    return saida;
}

std::string NormalizarLogin(std::string_view login) {
    const std::string_view t = Aparar(login);
    if (t.find('@') != std::string_view::npos) return MinusculasSessao(t);
    std::string digitos;
    for (char c : t)
        if (c >= '0' && c <= '9') digitos.push_back(c);
    return digitos;
}

std::string GerarSal() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    return BytesParaHex(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
}

std::string Pbkdf2Sha512(std::string_view senha, std::string_view sal, int iteracoes, int tamanho) {
    tamanho = std::clamp(tamanho, 1, 64);
    iteracoes = std::max(iteracoes, 1);
    unsigned char saida[64];
    if (PKCS5_PBKDF2_HMAC(senha.data(), static_cast<int>(senha.size()),
                          reinterpret_cast<const unsigned char*>(sal.data()),
                          static_cast<int>(sal.size()), iteracoes, EVP_sha512(), tamanho,
                          saida) != 1)
        return {};
    std::string hex = BytesParaHex(
        std::string_view(reinterpret_cast<const char*>(saida), static_cast<size_t>(tamanho)));
    OPENSSL_cleanse(saida, sizeof saida);
    return hex;
}

std::string ProtegerTexto(std::string_view texto) {
    std::string protegido;
    if (!ProtegerParaUsuario(texto, protegido)) return {};
    return BytesParaHex(protegido);
}

std::string DesprotegerTexto(std::string_view hex) {
    const std::string bytes = HexParaBytes(hex);
    if (bytes.empty()) return {};
    std::string texto;
    if (!DesprotegerParaUsuario(bytes, texto)) return {};
    return texto;
}

std::string MontarDadosSessao() {
    const TSessao s = LerSessao();
    return TObjetoJson()
        .Texto("userId", s.UsuarioId)
        .Texto("email", s.UsuarioEmail)
        .Texto("empresaId", s.EmpresaId)
        .Texto("empresaNome", s.EmpresaNome)
        .Texto("papel", s.PapelUsuario)
        .Texto("refresh", s.TokenRenovacao)
        .Json();
}

void SalvarSessaoLocal(const std::string& login, const std::string& senha) {
    try {
        const std::string usuario = NormalizarLogin(login);
        if (usuario.empty() || senha.empty() || EmpresaId().empty()) return;
        const std::string sal = GerarSal();
        if (sal.empty()) return;
        const std::string hash =
            Pbkdf2Sha512(senha, HexParaBytes(sal), kIteracoesSenha, kTamanhoHashSenha);
        if (hash.empty()) return;
        std::lock_guard<std::mutex> trava(gTravaArquivo);
        GravarSemTrava(usuario, sal, hash, true);
    } catch (...) {
        // The sign-in stands even when it could not be kept on this computer.
    }
}

bool GravarSessaoLocal(const std::string& usuario, const std::string& sal, const std::string& hash,
                       bool lembrar) {
    try {
        std::lock_guard<std::mutex> trava(gTravaArquivo);
        return GravarSemTrava(usuario, sal, hash, lembrar);
    } catch (...) {
        return false;
    }
}

void AtualizarSessaoLocal() {
    RegravarMantendo(false);
}

void EsquecerSessao() {
    RegravarMantendo(true);
}

bool LerSessaoLocal(bool& lembrar) {
    lembrar = true;
    try {
        const TArquivoSessao a = LerArquivoSessao();
        if (!a.Ok) return false;
        lembrar = a.Lembrar;
        if (RestaurarDados(a.Dados) != TAberturaDados::Restaurada) return false;
        const TSessao s = LerSessao();
        return !s.EmpresaId.empty() && !s.TokenRenovacao.empty();
    } catch (...) {
        return false;
    }
}

bool RetomarSessao(bool& abriuSemInternet) {
    abriuSemInternet = false;
    bool lembrar = true;
    if (!LerSessaoLocal(lembrar) || !lembrar) {
        // Nothing to resume: whatever was restored must not carry a token that a later
        // renewal could bring back to life while the sign-in window is shown.
        EsvaziarTokens();
        return false;
    }
    if (MinusculasSessao(PapelUsuario()) == "vendedor") {
        EsvaziarTokens();
        return false;
    }

    // Short time-outs: a start without network must not keep the user waiting long.
    SemConexao = true;
    const std::string corpo = TObjetoJson().Texto("refresh_token", TokenRenovacao()).Json();
    // The network is forced for this request only; other threads' requests keep obeying
    // offline mode.
    const TRespostaHttp r =
        ChamarApiComRede("POST", "/auth/v1/token?grant_type=refresh_token", corpo);
    if (!r.Respondeu) {
        abriuSemInternet = true;
        ModoSemInternet = true;
        DefinirTokenAcesso("");
        return true;
    }
    if (!ConferirResposta(r)) {
        EsvaziarTokens();
        return false;
    }

    std::string acesso, renovacao;
    TDocumentoJson doc;
    if (doc.Analisar(r.Corpo) && doc.EhObjeto()) {
        acesso = LerTextoJson(doc.Raiz(), "access_token");
        renovacao = LerTextoJson(doc.Raiz(), "refresh_token");
    }
    if (acesso.empty()) {
        EsvaziarTokens();
        return false;
    }
    AlterarSessao([&](TSessao& s) {
        s.TokenAcesso = acesso;
        if (!renovacao.empty()) s.TokenRenovacao = renovacao;
    });
    SemConexao = false;
    ModoSemInternet = false;
    DefinirAoRenovarToken(AtualizarSessaoLocal);
    AtualizarSessaoLocal();
    return true;
}

bool VerificarLoginLocal(const std::string& login, const std::string& senha,
                         std::string& mensagem) {
    mensagem = kMsgSemLoginGuardado;
    try {
        const TArquivoSessao a = LerArquivoSessao();
        if (!a.ErroLeitura.empty()) {
            mensagem =
                "Sem conexão com o servidor e o login guardado neste computador não pôde "
                "ser lido. " +
                a.ErroLeitura;
            return false;
        }
        if (!a.Ok || a.Sal.empty() || a.Hash.empty()) return false;
        const std::string usuario = NormalizarLogin(login);
        if (a.Usuario.empty() || usuario != a.Usuario) {
            mensagem = kMsgLoginNaoConfere;
            return false;
        }
        const std::string calculado =
            Pbkdf2Sha512(senha, HexParaBytes(a.Sal), kIteracoesSenha, kTamanhoHashSenha);
        if (!HashConfere(calculado, a.Hash)) {
            mensagem = kMsgLoginNaoConfere;
            return false;
        }
        switch (RestaurarDados(a.Dados)) {
            case TAberturaDados::NaoAbre:
                mensagem = kMsgLoginNaoAbre;
                return false;
            case TAberturaDados::Invalida:
                mensagem = kMsgSemLoginGuardado;
                return false;
            case TAberturaDados::Restaurada:
                break;
        }
        if (EmpresaId().empty()) return false;
        mensagem.clear();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace ov
