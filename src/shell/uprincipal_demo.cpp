// The demo showcase: each demo switch of the command line opens one screen with sample
// content. Scenes reach pages only through the page protocol (MostrarCenaDemo with the page's
// own scene number where it has numbered scenes, else the showcase's number, which the page
// maps to its own demo call), so a page that is not built yet simply shows itself.

#include "core/uapi.h"
#include "core/uinicializacao.h"
#include "food/uifood.h"
#include "products/upaginaprodutos.h"
#include "shell/uinicio.h"
#include "shell/upopatualiza.h"
#include "shell/uprincipal.h"
#include "shell/usidebar.h"
#include "widgets/uavisotela.h"
#include "widgets/ucombo.h"
#include "widgets/ulistamod.h"

#include <QScrollArea>
#include <QScrollBar>

#include <cstdlib>

namespace ov {

namespace uprincipal_demo {

// How long the product page's demo notice stays.
constexpr int kPrazoAvisoDemo = 60000;

// The value of an "OV_DEMO_" variable, read when the scene runs; empty when unset.
QString LerVariavelDemo(const char* nome) {
    const char* valor = std::getenv(nome);
    return valor ? QString::fromUtf8(valor) : QString();
}

}  // namespace uprincipal_demo

void TFormPrincipal::MostrarItemDemo(int posicao) {
    // Shown for the scene only: nothing is remembered.
    FMenu->DefinirOculto(posicao, false);
}

void TFormPrincipal::DemoFood(int cena, bool conectado, bool podeEditar, int autorizado) {
    (void)cena;
    MostrarItemDemo(14);
    FPaginas[pgIfood]->DefinirEstadoFood(conectado, IfoodConectado99, podeEditar, autorizado);
    MostrarPagina(pgIfood);
}

// Scenes of the product page: the window opens the page and the sheets it owns the toggles of;
// what needs the page's products (a product in the form, the list's editor, the categories
// drawer) is the page's own scene.
void TFormPrincipal::DemoProdutos(int cena) {
    MostrarPagina(pgProdutos);
    auto abrir = [this](int folha) {
        if (!FProdutos->FolhaAberta(folha)) {
            switch (folha) {
                case fpEtiquetas:
                    FProdutos->AlternarPainelEtiquetas();
                    break;
                case fpEstoque:
                    FProdutos->AlternarPainelEstoque();
                    break;
                case fpImportar:
                    FProdutos->AlternarPainelImportar();
                    break;
                case fpEntrada:
                    FProdutos->AlternarPainelEntrada();
                    break;
                case fpVencimento:
                    FProdutos->AlternarPainelVencimento();
                    break;
                case fpNcm:
                    FProdutos->AlternarPainelNcm();
                    break;
                default:
                    break;
            }
        }
        ReorganizarPaginaProdutos();
    };
    switch (cena) {
        case 120:
            if (PedirTextoDemo)
                PedirTextoDemo(QStringLiteral("Nova categoria"),
                               QStringLiteral("Nome da categoria"));
            return;
        case 105:
            FProdutos->AtualizarBotaoVencimento();
            abrir(fpVencimento);
            return;
        case 106:
            FProdutos->AtualizarBotaoSemNcm();
            abrir(fpNcm);
            return;
        case 81:
            abrir(fpEntrada);
            return;
        case 80:
            abrir(fpImportar);
            return;
        case 78:
            abrir(fpEstoque);
            return;
        case 77:
            abrir(fpEtiquetas);
            return;
        default:
            break;
    }
    FProdutos->MostrarCenaDemo(cena);
    if (cena != 118 && cena != 119) return;
    const QString aviso = uprincipal_demo::LerVariavelDemo("OV_DEMO_AVISO_FICHA");
    if (aviso.isEmpty()) return;
    QString texto = aviso;
    bool erro = false;
    if (aviso == QStringLiteral("catalogo")) {
        texto = QStringLiteral("Pão francês saiu do catálogo online.");
    } else if (aviso == QStringLiteral("salvo")) {
        texto = QStringLiteral("Pão francês salvo  ·  1 etiqueta na fila para imprimir.");
    } else if (aviso == QStringLiteral("ncm")) {
        if (FProdutos->RolagemFicha) FProdutos->RolagemFicha->verticalScrollBar()->setValue(0);
        texto = QStringLiteral("O NCM tem 8 números (ou deixe em branco).");
        erro = true;
    } else if (aviso == QStringLiteral("erro")) {
        texto = QStringLiteral("Não consegui salvar: sem internet. Tente de novo.");
        erro = true;
    }
    FProdutos->Aviso()->Mostrar(texto, erro, uprincipal_demo::kPrazoAvisoDemo);
    ReorganizarPaginaProdutos();
}

void TFormPrincipal::ExecutarDemonstracao(int cena) {
    auto pagina = [this](int indice) { return FPaginas[indice]; };
    switch (cena) {
        case 183:
            MostrarPagina(pgVendas);
            pagina(pgVendas)->MostrarCenaDemo(cena);
            return;
        case 162:
            MostrarPagina(pgInicio);
            // A fixed small-screen view, whatever the window's size.
            FInicioFixo = true;
            FInicio->setGeometry(0, kAlturaTopo, 1024, 600 - kAlturaTopo - 52);
            return;
        case 161:
            MostrarPagina(pgInicio);
            return;
        case 121:
            MostrarPagina(pgConfigurar);
            if (PedirCamposDemo)
                PedirCamposDemo(QStringLiteral("Pix Santander"), QStringLiteral("Guardar"),
                                {QStringLiteral("Client ID do aplicativo no Santander"),
                                 QStringLiteral("Client Secret"),
                                 QStringLiteral("Chave Pix da conta que recebe")},
                                {false, true, false});
            return;
        case 99:
        case 100:
        case 101:
            MostrarPagina(pgOrcamentos);
            if (cena != 101) pagina(pgOrcamentos)->MostrarCenaDemo(cena - 98);
            return;
        case 96:
        case 97:
        case 98:
        case 89:
            MostrarItemDemo(11);
            MostrarPagina(pgRadar);
            if (cena != 96) pagina(pgRadar)->MostrarCenaDemo(cena == 89 ? 3 : cena - 96);
            return;
        case 93:
        case 94:
        case 95:
            MostrarPagina(pgFinanceiro);
            pagina(pgFinanceiro)->MostrarCenaDemo(cena - 92);
            return;
        case 90:
        case 91:
        case 92:
            MostrarItemDemo(12);
            MostrarPagina(pgConsolidado);
            if (cena != 90) pagina(pgConsolidado)->MostrarCenaDemo(cena - 90);
            return;
        case 140:
        case 141:
        case 142:
            MostrarPagina(pgListaCompra);
            if (cena != 140) pagina(pgListaCompra)->MostrarCenaDemo(cena);
            return;
        case 130:
        case 132: {
            // The sheet reads OV_DEMO_ROLAR and OV_DEMO_VER itself when it maps the scene.
            const int indice = cena == 130 ? pgCurvaAbc : pgEstat;
            MostrarPagina(indice);
            pagina(indice)->MostrarCenaDemo(cena);
            return;
        }
        case 88:
            MostrarPagina(pgCaixa);
            pagina(pgCaixa)->MostrarCenaDemo(cena);
            return;
        case 108:
            FPopAtualiza->Mostrar(QStringLiteral("0.1.45"));
            return;
        case 114:
            DemoFood(cena, true, IfoodPodeEditar, IfoodAutorizado);
            if (!FProdutos->FolhaAberta(fpTabelaFood)) FProdutos->AlternarTabelaFood();
            // The table's in-row editor is the product page's (the table's host) scene.
            FProdutos->MostrarCenaDemo(cena);
            return;
        case 155:
            DemoFood(cena, true, IfoodPodeEditar, IfoodAutorizado);
            pagina(pgIfood)->MostrarCenaDemo(8);
            return;
        case 153:
        case 154:
            DemoFood(cena, cena == 154, true, cena == 154 ? 0 : -1);
            return;
        case 150:
        case 151:
        case 152:
        case 156:
            DemoFood(cena, true, IfoodPodeEditar, IfoodAutorizado);
            pagina(pgIfood)->MostrarCenaDemo(cena - 145);
            return;
        case 109:
        case 110:
        case 111:
        case 112:
        case 113:
            DemoFood(cena, true, IfoodPodeEditar, IfoodAutorizado);
            if (cena != 109) pagina(pgIfood)->MostrarCenaDemo(cena - 109);
            if (std::getenv("OV_DEMO_ROLAR")) pagina(pgIfood)->MostrarCenaDemo(9);
            return;
        case 107:
            MostrarItemDemo(13);
            MostrarPagina(pgReservas);
            return;
        case 44:
            MostrarPagina(pgCaixa);
            return;
        case 55:
            MostrarPagina(pgCaderneta);
            return;
        case 56:
        case 57:
        case 58:
        case 59:
            MostrarPagina(pgCaderneta);
            pagina(pgCaderneta)->MostrarCenaDemo(cena - 55);
            return;
        case 60:
            // Its step would be 5, the credit book's page scene: it goes by its own number.
            MostrarPagina(pgCaderneta);
            pagina(pgCaderneta)->MostrarCenaDemo(cena);
            return;
        case 33:
            MostrarPagina(pgVendas);
            return;
        case 11:
        case 12:
            MostrarPagina(pgClientes);
            if (cena == 12) pagina(pgClientes)->MostrarCenaDemo(cena);
            return;
        case 22:
        case 23:
        case 222:
            MostrarPagina(pgFuncionarios);
            if (cena != 22) pagina(pgFuncionarios)->MostrarCenaDemo(cena);
            return;
        case 120:
        case 102:
        case 103:
        case 104:
        case 105:
        case 106:
        case 115:
        case 116:
        case 117:
        case 118:
        case 119:
        case 77:
        case 78:
        case 79:
        case 80:
        case 81:
        case kCenaCategorias:
            DemoProdutos(cena);
            return;
        default:
            break;
    }
    // Any other number is a page; a few pages then select a sample row.
    if (cena < 0 || cena >= kQtdPaginas) return;
    MostrarPagina(cena);
    if (cena == pgProdutos) {
        FProdutos->ListaProdutos->SetItemIndex(2);
    } else if (cena >= pgClientes && cena <= pgCaderneta) {
        pagina(cena)->MostrarCenaDemo(cena);
    }
}

void TFormPrincipal::DemoAbrirListaCategorias() {
    // The empty form first, so that the list hangs under its combo.
    if (!FProdutos->FolhaAberta(fpFicha)) FProdutos->NovoProduto();
    FProdutos->ComboCategoria->DefinirIndice(1);
    if (!FProdutos->ComboCategoria->ListaAberta()) FProdutos->ComboCategoria->MostrarLista();
}

}  // namespace ov
