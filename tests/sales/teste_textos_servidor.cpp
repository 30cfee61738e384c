// Texts the server sends (a name, a role, a payment method, a sale's code) on the sales,
// credit-book and staff pages: a text that looks like markup shows as the characters it is,
// never as a picture read from a local file or a table that says "PAGO". Each page is loaded
// over the stand-in backend and every label that shows such a text is looked at, as is the
// question the sales page asks before issuing a receipt.
#include "backend_teste.h"
#include "core/udatahora.h"
#include "core/ufila.h"
#include "core/ujson.h"
#include "sales/ucadernetapessoa.h"
#include "sales/ucadernetapg.h"
#include "sales/ucadernetavenda.h"
#include "sales/ufuncionarios.h"
#include "sales/ufuncionariospg.h"
#include "sales/uvendaspg.h"
#include "widgets/ulistamod.h"
#include "widgets/upainellateral.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace teste_textos_servidor {

using namespace ov;
using namespace ov::teste;

// A picture from a local file and a fake green "PAGO" table, as a server may send them.
const std::string kImagem = "<img src=/etc/hostname>";
const std::string kTabela = "<table><tr><td bgcolor=green><b>PAGO</b></td></tr></table>";

// What Qt does with the label's text: true when it paints the characters as they are.
bool MostraOsCaracteres(Qt::TextFormat formato, const QString& texto) {
    return formato == Qt::PlainText || (formato == Qt::AutoText && !Qt::mightBeRichText(texto));
}

// Every label under raiz whose text holds one of the hostile texts shows it as characters;
// at least one label does show it (else the page never put it on screen and nothing was seen).
void ConferirRotulos(QWidget* raiz, const char* pagina) {
    int vistos = 0;
    for (const QLabel* r : raiz->findChildren<QLabel*>()) {
        const QString texto = r->text();
        if (!texto.contains(QStringLiteral("<img")) && !texto.contains(QStringLiteral("<table")))
            continue;
        ++vistos;
        EXPECT_TRUE(MostraOsCaracteres(r->textFormat(), texto))
            << pagina << ": " << texto.toStdString();
    }
    EXPECT_GT(vistos, 0) << pagina;
}

class TextosServidor : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        EntrarSessaoTeste();
        CadastroFuncionarios().Limpar();
    }
    void TearDown() override {
        EncerrarFila();
        CadastroFuncionarios().Limpar();
        TTesteBackend::TearDown();
    }
};

TEST_F(TextosServidor, SalesPageLabelsAndItsQuestion) {
    // The backend's clock reads 10/03/2025 at noon; the sale is of that day.
    TDateTime meioDia = 0;
    ASSERT_TRUE(CodificarDataHora(2025, 3, 10, 12, 0, 0, 0, meioDia));
    DiferencaRelogioServidor = meioDia - AgoraLocal();
    const std::string venda =
        TObjetoJson()
            .Texto("id", "<b>x</b>9999")  // its first eight bytes are the code shown
            .Valor("total", 10)
            .Texto("status", "concluido")
            .Texto("canal", "")
            .Texto("criado_em", "2025-03-10T15:30:00Z")
            .Texto("forma_pagamento", kImagem)
            .Texto("cliente_nome", kTabela)
            .Objeto("vendedores", TObjetoJson().Texto("nome", kTabela))
            .Json();
    Api->Responder("GET", "/rest/v1/pedidos", 200, "[" + venda + "]");
    auto pagina = std::make_unique<TPaginaVendas>();
    pagina->resize(1280, 800);
    pagina->Dispor();
    pagina->Periodo = 0;
    pagina->Carregar();
    ASSERT_EQ(pagina->Lista->Items.Count(), 1);
    pagina->Lista->SetItemIndex(0);
    ASSERT_TRUE(pagina->PainelVisivel());
    ConferirRotulos(pagina.get(), "vendas");

    // The question before a receipt names the sale's code; it is answered "Não".
    bool perguntou = false, caracteres = false;
    int tentativas = 0;
    QTimer olhar;
    olhar.setInterval(10);
    QObject::connect(&olhar, &QTimer::timeout, [&] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa) {
            if (++tentativas > 1000) olhar.stop();  // ten seconds at most
            return;
        }
        olhar.stop();
        perguntou = caixa->text().contains(QStringLiteral("venda <b>x</b>?"));
        caracteres = MostraOsCaracteres(caixa->textFormat(), caixa->text());
        for (QAbstractButton* b : caixa->buttons())
            if (b->text() == QStringLiteral("Não")) b->click();
    });
    olhar.start();
    pagina->EmitirCupom();
    olhar.stop();
    EXPECT_TRUE(perguntou);
    EXPECT_TRUE(caracteres);
}

TEST_F(TextosServidor, CreditBookPersonAndSaleLabels) {
    const std::string devedor = TObjetoJson()
                                    .Texto("id", "f1")
                                    .Texto("tipo", "funcionario")
                                    .Texto("nome", kTabela)
                                    .Texto("funcao", kImagem)
                                    .Valor("total", 64.9)
                                    .Valor("limite", 0)
                                    .Valor("qtdPedidos", 1)
                                    .Json();
    const std::string compra = TObjetoJson()
                                   .Texto("id", "v1")
                                   .Texto("codigo", "1077")
                                   .Texto("criadoEm", "2026-03-01T15:30:00+00:00")
                                   .Valor("total", 64.9)
                                   .Valor("pago", 0)
                                   .Valor("saldo", 64.9)
                                   .Json();
    Site->ResponderCom("GET", "/api/pdv/caderneta",
                       [devedor, compra](const TRequisicaoRecebida& r) {
                           if (r.Caminho.find("quitados=1") != std::string::npos)
                               return Resposta(200, R"({"ok":true,"quitados":[]})");
                           if (r.Caminho.find("id=") != std::string::npos)
                               return Resposta(200, R"({"ok":true,"compras":[)" + compra + "]}");
                           return Resposta(200, R"({"ok":true,"devedores":[)" + devedor + "]}");
                       });
    const std::string venda = TObjetoJson()
                                  .Texto("id", "v1")
                                  .Texto("status", "concluido")
                                  .Texto("criado_em", "2026-03-01T15:30:00+00:00")
                                  .Texto("forma_pagamento", kImagem)
                                  .Objeto("vendedores", TObjetoJson().Texto("nome", kTabela))
                                  .Valor("total", 64.9)
                                  .Json();
    Api->Responder("GET", "/rest/v1/pedidos", 200, "[" + venda + "]");
    auto pagina = std::make_unique<TPaginaCaderneta>();
    pagina->resize(1280, 800);
    pagina->show();
    pagina->Ativar();
    ASSERT_EQ(pagina->Devedores.size(), 1u);
    pagina->AbrirPessoa(pagina->Devedores[0]);
    ASSERT_EQ(pagina->VistaPessoa->ListaCompras->Items.Count(), 1);
    pagina->AbrirVenda(0);
    ASSERT_TRUE(pagina->VistaVenda->VendaCarregada);
    ConferirRotulos(pagina.get(), "caderneta");
}

TEST_F(TextosServidor, StaffCardLabels) {
    TListaJson lista;
    lista.Objeto(TObjetoJson()
                     .Texto("id", "f1")
                     .Texto("nome", kTabela)
                     .Texto("funcao", kImagem)
                     .Texto("email", kTabela)
                     .Logico("ativo", true)
                     .Texto("criado_em", "2025-01-02T08:00:00+00:00"));
    Api->Responder("GET", "/rest/v1/vendedores", 200, lista.Json());
    auto pagina = std::make_unique<TPaginaFuncionarios>();
    pagina->resize(1280, 800);
    pagina->show();
    pagina->Ativar();
    ASSERT_EQ(pagina->Lista->Items.Count(), 1);
    pagina->Lista->SetItemIndex(0);
    ASSERT_TRUE(pagina->Painel->EstaAberto());
    ConferirRotulos(pagina.get(), "funcionarios");
}

}  // namespace teste_textos_servidor
