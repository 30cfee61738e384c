#include "uaplicacao.h"

#include "ambiente.h"
#include "uapi.h"
#include "ulogincad.h"
#include "uprincipal.h"
#include "usessaolocal.h"

#include <gtest/gtest.h>

using namespace ov;

using Aplicacao = ov::teste::TTesteComAplicacao;

TEST_F(Aplicacao, SignInAndSignOutMoveBetweenTheWindowsReusingTheMainWindow) {
    TAplicacao aplicacao;
    ASSERT_NE(aplicacao.JanelaLogin, nullptr);
    EXPECT_EQ(aplicacao.JanelaPrincipal, nullptr);
    aplicacao.JanelaLogin->show();

    // A sign-in fires the window's event, which opens the main window.
    aplicacao.JanelaLogin->OnEntrou(aplicacao.JanelaLogin);
    TFormPrincipal* principal = aplicacao.JanelaPrincipal;
    ASSERT_NE(principal, nullptr);
    EXPECT_TRUE(principal->isVisible());
    EXPECT_FALSE(aplicacao.JanelaLogin->isVisible());

    // "Sair": tokens gone, back to the sign-in window, the main window kept.
    DefinirTokenAcesso("acesso");
    DefinirTokenRenovacao("renovacao");
    principal->AoSair(principal);
    EXPECT_EQ(LerSessao().TokenAcesso, "");
    EXPECT_EQ(LerSessao().TokenRenovacao, "");
    EXPECT_FALSE(principal->isVisible());
    EXPECT_TRUE(aplicacao.JanelaLogin->isVisible());

    aplicacao.AbrirPrincipal();
    EXPECT_EQ(aplicacao.JanelaPrincipal, principal);
    EXPECT_TRUE(principal->isVisible());
    EXPECT_FALSE(aplicacao.JanelaLogin->isVisible());

    aplicacao.TrazerParaFrente();
    EXPECT_TRUE(principal->isVisible());
}

TEST_F(Aplicacao, SignOutKeepsTheOfflineSignInButStopsTheResume) {
    TAplicacao aplicacao;
    DefinirEmpresaId("emp-1");
    DefinirTokenRenovacao("renovacao");
    SalvarSessaoLocal("Dono@Loja.com", "segredo");
    bool lembrar = false;
    ASSERT_TRUE(LerSessaoLocal(lembrar));
    EXPECT_TRUE(lembrar);

    aplicacao.AbrirPrincipal();
    aplicacao.Sair();
    EXPECT_FALSE(LerSessaoLocal(lembrar));  // no refresh token left to resume with
    EXPECT_FALSE(lembrar);
    std::string mensagem;
    EXPECT_TRUE(VerificarLoginLocal("dono@loja.com", "segredo", mensagem)) << mensagem;
}
