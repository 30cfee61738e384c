#pragma once

// A test with its own data folder and two backend stand-ins on loopback, one for the REST
// interface and one for the site, configured as the program's backend. The session, the
// connection flags and the clock offset start empty for every test.

#include "ambiente.h"
#include "core/uapi.h"
#include "core/uavisossite.h"
#include "core/uconfig.h"
#include "core/ucopias.h"
#include "core/ufila.h"
#include "servidor_simulado.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace ov::teste {

// 46 characters, as the backend's publishable keys are.
inline const std::string kChaveTeste = "sb_publishable_AbCdEfGhIjKlMnOpQrStUvWxYz01234";

// A local date-time of the tests' calendar (the case fails when it is no real date).
inline TDateTime DataHoraTeste(int ano, int mes, int dia, int hora = 0, int minuto = 0) {
    TDateTime d = 0;
    EXPECT_TRUE(CodificarDataHora(ano, mes, dia, hora, minuto, 0, 0, d))
        << ano << "-" << mes << "-" << dia << " " << hora << ":" << minuto;
    return d;
}

inline void ZerarSessao() {
    AlterarSessao([](TSessao& s) { s = TSessao{}; });
    ModoSemInternet = false;
    SemConexao = false;
    ForcarRede = false;
    DefinirModoDemo(false);
    DiferencaRelogioServidor = 0.0;
    DefinirAoRenovarToken(nullptr);
}

// The signed-in session most cases start from: access token "tok", renewal token "ren",
// company "emp-1". A case names only what differs; a field set to std::nullopt is left as the
// session has it (a case without a renewal token, say, to see that none is tried).
struct TSessaoTeste {
    std::optional<std::string> Empresa = "emp-1";
    std::optional<std::string> Renovacao = "ren";
    std::optional<std::string> Nome;
    std::optional<std::string> Papel;
};

inline void EntrarSessaoTeste(const TSessaoTeste& dados = {}) {
    AlterarSessao([&dados](TSessao& s) {
        s.TokenAcesso = "tok";
        if (dados.Renovacao) s.TokenRenovacao = *dados.Renovacao;
        if (dados.Empresa) s.EmpresaId = *dados.Empresa;
        if (dados.Nome) s.EmpresaNome = *dados.Nome;
        if (dados.Papel) s.PapelUsuario = *dados.Papel;
    });
}

class TTesteBackend : public TTesteComPasta {
protected:
    void SetUp() override {
        TTesteComPasta::SetUp();
        Api = std::make_unique<TServidorSimulado>();
        Site = std::make_unique<TServidorSimulado>();
        ::setenv("ORVALIS_API_URL", Api->Endereco().c_str(), 1);
        ::setenv("ORVALIS_SITE_URL", Site->Endereco().c_str(), 1);
        ::setenv("ORVALIS_API_KEY", kChaveTeste.c_str(), 1);
        RecarregarConfiguracao();
        IniciarClienteHttp();
        ZerarSessao();
    }

    void TearDown() override {
        AguardarAvisos();
        // A sender pass a case started ends with it: the next case's own pass must not find
        // one still running (it would return at once and send nothing).
        EncerrarFila();
        Api.reset();
        Site.reset();
        ::unsetenv("ORVALIS_API_URL");
        ::unsetenv("ORVALIS_SITE_URL");
        ::unsetenv("ORVALIS_API_KEY");
        RecarregarConfiguracao();
        ZerarSessao();
        TTesteComPasta::TearDown();
    }

    // The REST outcome of one call, for short assertions.
    struct TResultado {
        bool Respondeu = false;
        int Status = -1;
        std::string Resposta;
        std::string Erro;
    };

    static TResultado Resultado(TRespostaHttp r) {
        return {r.Respondeu, r.Status, std::move(r.Corpo), std::move(r.Erro)};
    }

    static TResultado Api_(const std::string& metodo, const std::string& caminho,
                           const std::string& corpo = {}, const std::string& prefer = {},
                           int tempoMs = 30000) {
        return Resultado(RequisitarApi(metodo, caminho, corpo, prefer, tempoMs));
    }

    static TResultado Site_(const std::string& metodo, const std::string& caminho,
                            const std::string& corpo = {}, int tempoMs = 45000) {
        return Resultado(RequisitarSite(metodo, caminho, corpo, tempoMs));
    }

    std::unique_ptr<TServidorSimulado> Api;
    std::unique_ptr<TServidorSimulado> Site;
};

}  // namespace ov::teste
