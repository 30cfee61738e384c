// Certificates are always verified: a backend whose certificate no authority signed is refused
// before any request goes out.
#include "backend_teste.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// Everything of this file lives in its own namespace, so that files compiled together
// never see each other's helpers.
namespace teste_uapi_tls {

using namespace ov;
using namespace ov::teste;

// An HTTPS server on 127.0.0.1 with a fresh self-signed certificate for that address. It
// answers every request it manages to read with 200 "[]" and counts them.
class TServidorTlsProprio {
public:
    TServidorTlsProprio() {
        FContexto = SSL_CTX_new(TLS_server_method());
        EVP_PKEY* chave = EVP_EC_gen("P-256");
        X509* cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, chave);
        X509_NAME* nome = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(cert, nome);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        if (X509_EXTENSION* ext =
                X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1")) {
            X509_add_ext(cert, ext, -1);
            X509_EXTENSION_free(ext);
        }
        X509_sign(cert, chave, EVP_sha256());
        SSL_CTX_use_certificate(FContexto, cert);
        SSL_CTX_use_PrivateKey(FContexto, chave);
        X509_free(cert);
        EVP_PKEY_free(chave);

        FSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in end{};
        end.sin_family = AF_INET;
        end.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(FSocket, reinterpret_cast<sockaddr*>(&end), sizeof end);
        ::listen(FSocket, 4);
        socklen_t t = sizeof end;
        ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&end), &t);
        FPorta = ntohs(end.sin_port);
        FFio = std::thread([this] { Atender(); });
    }

    ~TServidorTlsProprio() {
        FParar = true;
        ::shutdown(FSocket, SHUT_RDWR);
        FFio.join();
        ::close(FSocket);
        SSL_CTX_free(FContexto);
    }

    int Porta() const { return FPorta; }
    int Atendidas() const { return FAtendidas; }

private:
    void Atender() {
        while (!FParar) {
            const int cliente = ::accept(FSocket, nullptr, nullptr);
            if (cliente < 0) return;
            SSL* ssl = SSL_new(FContexto);
            SSL_set_fd(ssl, cliente);
            if (SSL_accept(ssl) == 1) {
                char buf[4096];
                if (SSL_read(ssl, buf, sizeof buf) > 0) {
                    ++FAtendidas;
                    const char resposta[] =
                        "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n[]";
                    SSL_write(ssl, resposta, sizeof resposta - 1);
                }
                SSL_shutdown(ssl);
            }
            SSL_free(ssl);
            ::close(cliente);
        }
    }

    SSL_CTX* FContexto = nullptr;
    int FSocket = -1;
    int FPorta = 0;
    std::atomic<bool> FParar{false};
    std::atomic<int> FAtendidas{0};
    std::thread FFio;
};

using CertificadosTls = TTesteBackend;

TEST_F(CertificadosTls, AnUntrustedCertificateIsRefusedBeforeTheRequest) {
    TServidorTlsProprio servidor;
    ::setenv("ORVALIS_API_URL", ("https://127.0.0.1:" + std::to_string(servidor.Porta())).c_str(),
             1);
    RecarregarConfiguracao();
    DefinirTokenAcesso("segredo");
    // A generous time-out: on a loaded machine the handshake must not turn into a time-out.
    const auto r = Api_("GET", "/rest/v1/x", {}, {}, 30000);
    EXPECT_FALSE(r.Respondeu);
    EXPECT_EQ(r.Erro.rfind("ETLSError: ", 0), 0u) << r.Erro;
    EXPECT_NE(r.Erro.find("certificate"), std::string::npos) << r.Erro;
    EXPECT_EQ(servidor.Atendidas(), 0);
    EXPECT_TRUE(SemConexao);
}

}  // namespace teste_uapi_tls
