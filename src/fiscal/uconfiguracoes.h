#pragma once

// The settings client: the one site action through which the backend keeps the shop's fiscal
// certificate and CSC and the card machines linked to its cash registers (Stone terminals,
// Mercado Pago devices, Pix through a Santander account). It builds the request bodies, reads
// certificate files into base64, checks the reply envelope and reads the two summaries the
// settings page shows. Calls block until the answer comes (the page shows the wait cursor).
//
// Passwords, keys, tokens and secrets travel only inside request bodies: no error text here
// ever carries a body.

#include "core/ujson.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

// The shop's fiscal readiness (reply member "fiscal").
struct TFiscalResumo {
    bool temCertificado = false;
    bool cscConfigurado = false;
    std::string certificadoExpiraEm;  // as sent ("yyyy-mm-dd..."), only a JSON string
    std::string ambiente;
    int serie = -1;          // only a JSON number
    int proximoNumero = -1;  // only a JSON number
};

// The card machines of the shop (reply member "maquininha").
struct TMaqResumo {
    bool StoneTemChave = false;
    bool StoneAtiva = false;
    std::string StoneTerminais;  // "Caixa <caixa> · <serial>", joined by ", "
    int StoneQtdTerminais = 0;
    bool MpTemToken = false;
    bool MpAtivo = false;
    int MpQtdCaixas = 0;  // members of "porCaixa"
    bool SantTemCredenciais = false;
    bool SantAtivo = false;
    std::string SantCertificado;  // "nenhum" when absent
    std::string Caixas;           // the shop's registers, joined by ", "
};

inline constexpr const char* kCaminhoConfiguracoes = "/api/pdv/configuracoes";
inline constexpr int kTempoConfiguracoesMs = 60000;
inline constexpr const char* kSemInternetConfiguracoes =
    "Sem internet. Confira a conexão e tente de novo.";
inline constexpr const char* kDemoConfiguracoes = "No modo de exemplo nada é enviado ao servidor.";
inline constexpr const char* kCertificadoGrande = "Arquivo grande demais pra um certificado.";
// The largest shop certificate and bank certificate sent, in bytes.
inline constexpr size_t kLimiteCertificado = 5242880;
inline constexpr size_t kLimiteCertificadoBanco = 3145728;

// Whether the settings actions reach the server in this run. In demo mode they do not: the
// settings cards show their samples and open no dialog.
bool ConfiguracoesEnviam();

// Why nothing is sent to the settings action: kDemoConfiguracoes in demo mode
// (uconfiguracoes_demo.cpp), empty when requests go out.
std::string ConfiguracoesSemEnvio();

// In demo mode: true, with the sample shop's fiscal summary (a certificate valid for months and,
// once it has authorised NFC-e, which none is issued without, its CSC); false otherwise.
bool ResumoFiscalDeExemplo(TFiscalResumo& resumo);

// POST of the body to the settings action (60000 ms), with the site-action envelope: one
// renewal and repeat after a 401; no answer gives kSemInternetConfiguracoes. On success objeto
// holds the parsed reply. In demo mode nothing is sent: false and kDemoConfiguracoes.
bool ChamarAcaoConfiguracoes(const std::string& corpo, TDocumentoJson& objeto, std::string& erro);

// The summaries of a reply object. aviso, when given, receives the reply's "aviso" text;
// dispositivos, when given, is cleared and filled with the texts of the top-level
// "dispositivos" array.
TFiscalResumo LerResumoFiscal(const TElementoJson& resposta, std::string* aviso = nullptr);
TMaqResumo LerResumoMaquininhas(const TElementoJson& resposta,
                                std::vector<std::string>* dispositivos = nullptr);

// {"acao":"fiscal"}.
bool CarregarResumoFiscal(TFiscalResumo& resumo, std::string& erro);
// Uploads the shop's certificate file (".pfx"/".p12", at most kLimiteCertificado bytes) with
// its password. On failure the summary's texts are emptied and its other fields kept.
bool EnviarCertificado(const std::string& caminho, const std::string& senha, TFiscalResumo& resumo,
                       std::string& erro, std::string& aviso);
// Stores the CSC and its id, both trimmed of surrounding blanks and control characters.
bool SalvarCsc(const std::string& csc, const std::string& id, TFiscalResumo& resumo,
               std::string& erro, std::string& aviso);
// One card-machine action: {"acao":<acao>[,<extra>]}. extra is a fragment of JSON members
// built with the Extra... functions below. The summary is cleared first, so a failure leaves
// it empty.
bool AcaoMaquininha(const std::string& acao, const std::string& extra, TMaqResumo& resumo,
                    std::string& erro, std::string& aviso,
                    std::vector<std::string>* dispositivos = nullptr);

// The extra members of the card-machine actions ("maq", "mp_dispositivos", "sant_ligar" and
// "sant_desligar" have none).
std::string ExtraStoneChave(const std::string& secretKey, const std::string& referer);
std::string ExtraStoneTerminal(const std::string& caixa, const std::string& serial);
std::string ExtraLigar(bool ligar);  // "stone_ligar", "mp_ligar"
std::string ExtraMpToken(const std::string& token);
std::string ExtraMpCaixa(const std::string& deviceId, const std::string& caixa);
std::string ExtraSantSalvar(const std::string& clientId, const std::string& clientSecret,
                            const std::string& chavePix);
std::string ExtraSantCert(const std::string& pfxBase64, const std::string& senha);

// Reads a bank certificate (at most kLimiteCertificadoBanco bytes) into standard base64.
// Returns the error text, empty on success; an empty file gives an empty base64 and no error.
std::string LerArquivoBase64(const std::string& caminho, std::string& base64);

// Reads a regular file of at most limite bytes (never more than limite + 1 are read, so a
// device or a pipe cannot fill memory). Returns the error text, empty on success.
std::string LerArquivoCertificado(const std::string& caminho, size_t limite, std::string& bytes);

// "yyyy-mm-dd..." to "dd/mm/yyyy"; a text shorter than 10 characters gives "".
std::string DataIsoParaBr(std::string_view texto);

}  // namespace ov
