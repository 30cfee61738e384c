#pragma once

// Demo mode against stand-ins that must never be reached: the REST and site stand-ins of
// TTesteBackend and a postcode stand-in, all configured as the program's addresses. Every case
// ends by checking that not one request left the program.

#include "backend_teste.h"
#include "core/uinicializacao.h"
#include "core/ulojaexemplo.h"
#include "core/uprod.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace ov::teste {

template <class TLista>
std::vector<std::string> Ids(const TLista& lista) {
    std::vector<std::string> ids;
    for (const auto& item : lista)
        ids.push_back(item.id);
    return ids;
}

// For a case that turns demo mode on by itself: leaves it off and the sample shop as
// generated when the case ends, however it ends.
struct TSaidaDoDemo {
    TSaidaDoDemo() = default;
    TSaidaDoDemo(const TSaidaDoDemo&) = delete;
    TSaidaDoDemo& operator=(const TSaidaDoDemo&) = delete;
    ~TSaidaDoDemo() {
        DefinirModoDemo(false);
        ReiniciarLojaExemplo();
    }
};

class TTesteModoDemo : public TTesteBackend {
protected:
    void SetUp() override {
        Cep = std::make_unique<TServidorSimulado>();
        ::setenv("ORVALIS_CEP_URL", Cep->Endereco().c_str(), 1);
        TTesteBackend::SetUp();  // reloads the configuration with all three addresses
        // What a demo switch sets at start ("--demo-subir" also names the company "demo").
        DefinirModoDemo(true);
        // Every case starts from the sample shop as generated: an edit another case made in
        // demo stays out of this one.
        ReiniciarLojaExemplo();
        AlterarSessao([](TSessao& s) {
            s.EmpresaId = "demo";
            s.EmpresaNome = kEmpresaNomeDemo;
            s.PapelUsuario = "dono";
            s.TokenAcesso = "t1";
            s.TokenRenovacao = "r1";
        });
    }

    void TearDown() override {
        // The heart of every case here: not one request left the program.
        EXPECT_EQ(Api->ContarRequisicoes(), 0u);
        EXPECT_EQ(Site->ContarRequisicoes(), 0u);
        EXPECT_EQ(Cep->ContarRequisicoes(), 0u);
        FiltroAguardandoAprovacao = false;
        TTesteBackend::TearDown();
        Cep.reset();
        ::unsetenv("ORVALIS_CEP_URL");
        RecarregarConfiguracao();
    }

    std::unique_ptr<TServidorSimulado> Cep;
    std::string erro;
};

}  // namespace ov::teste
