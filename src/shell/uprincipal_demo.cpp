// The demo showcase: each demo switch of the command line opens one screen with sample
// content. Scenes reach pages only through the page protocol (MostrarCenaDemo with the page's
// own scene number where it has numbered scenes, else the showcase's number, which the page
// maps to its own demo call), so a page that is not built yet simply shows itself.

#include "core/uajustesdemo.h"
#include "core/uapi.h"
#include "core/uinicializacao.h"
#include "food/uifood.h"
#include "products/ufichaproduto.h"
#include "products/upaginaprodutos.h"
#include "shell/uinicio.h"
#include "shell/upopatualiza.h"
#include "shell/uprincipal.h"
#include "shell/usidebar.h"
#include "widgets/uavisotela.h"
#include "widgets/ucombo.h"
#include "widgets/ulistamod.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>

#include <string>

namespace ov {

namespace uprincipal_demo {

// How long the product page's demo notice stays.
constexpr int kPrazoAvisoDemo = 60000;

// The update the demo offers: the release after the running one ("0.1.119" gives "0.1.120").
QString VersaoSeguinte(const QString& versao) {
    QStringList partes = versao.split(QLatin1Char('.'));
    bool numero = false;
    const int ultima = partes.isEmpty() ? 0 : partes.last().toInt(&numero);
    if (!numero) return versao;
    partes.last() = QString::number(ultima + 1);
    return partes.join(QLatin1Char('.'));
}

}  // namespace uprincipal_demo

void TFormPrincipal::MostrarItemDemo(int posicao) {
    // Shown for the scene only: nothing is remembered.
    FMenu->DefinirOculto(posicao, false);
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
    const QString aviso = QString::fromStdString(AjustesDemo().AvisoFicha.value_or(std::string()));
    if (aviso.isEmpty()) return;
    QString texto = aviso;
    bool erro = false;
    if (aviso == QStringLiteral("catalogo")) {
        texto = QStringLiteral("Pão francês saiu do catálogo online.");
    } else if (aviso == QStringLiteral("salvo")) {
        texto = QStringLiteral("Pão francês salvo  ·  1 etiqueta na fila para imprimir.");
    } else if (aviso == QStringLiteral("ncm")) {
        // An NCM typed one digit short: the form's own check finds it and says so in the form,
        // where its other errors show.
        if (FProdutos->RolagemFicha) FProdutos->RolagemFicha->verticalScrollBar()->setValue(0);
        TFichaProduto& ficha = FProdutos->Ficha();
        QString ncm = ficha.CampoNcm->text();
        ncm = ncm.size() == 8 ? ncm.left(7) : QStringLiteral("1905909");
        ficha.CampoNcm->setText(ncm);
        TProd lido;
        ficha.LerFichaProduto(lido);
        ReorganizarPaginaProdutos();
        return;
    } else if (aviso == QStringLiteral("erro")) {
        texto = QStringLiteral("Não consegui salvar: sem internet. Tente de novo.");
        erro = true;
    }
    FProdutos->Aviso()->Mostrar(texto, erro, uprincipal_demo::kPrazoAvisoDemo);
    ReorganizarPaginaProdutos();
}

void TFormPrincipal::ExecutarDemonstracao(int cena) {
    const TCenaDemo* linha = ProcurarCenaDemo(cena);
    if (!linha) return;
    if (linha->MostrarItem) MostrarItemDemo(DescricaoPagina(linha->Pagina)->PosicaoMenu);
    // The Food state goes to the scene's page, which offers it.
    const TGanchosPagina& ganchos = Ganchos(linha->Pagina);
    if (ganchos.DefinirEstadoFood) {
        switch (linha->Food) {
            case TFoodCena::Nenhum:
                break;
            case TFoodCena::Conectado:
                ganchos.DefinirEstadoFood(true, IfoodConectado99, IfoodPodeEditar, IfoodAutorizado);
                break;
            case TFoodCena::Conectando:
                ganchos.DefinirEstadoFood(false, IfoodConectado99, true, -1);
                break;
            case TFoodCena::Autorizando:
                ganchos.DefinirEstadoFood(true, IfoodConectado99, true, 0);
                break;
        }
    }
    if (linha->Pagina >= 0) MostrarPagina(linha->Pagina);
    if (linha->Pagina >= 0 && linha->CenaPagina != kSemCenaPagina)
        FPaginas[linha->Pagina]->MostrarCenaDemo(linha->CenaPagina);
    switch (linha->Extra) {
        case TExtraCena::Nenhum:
            break;
        case TExtraCena::AmostraProdutos:
            FProdutos->ListaProdutos->SetItemIndex(2);
            break;
        case TExtraCena::InicioPequeno:
            // A fixed small-screen view, whatever the window's size.
            FInicioFixo = true;
            FInicio->setGeometry(0, kAlturaTopo, 1024, 600 - kAlturaTopo - 52);
            break;
        case TExtraCena::CamposPix:
            if (PedirCamposDemo)
                PedirCamposDemo(QStringLiteral("Pix Santander"), QStringLiteral("Guardar"),
                                {QStringLiteral("Client ID do aplicativo no Santander"),
                                 QStringLiteral("Client Secret"),
                                 QStringLiteral("Chave Pix da conta que recebe")},
                                {false, true, false});
            break;
        case TExtraCena::Atualizacao:
            FPopAtualiza->Mostrar(uprincipal_demo::VersaoSeguinte(ObterVersao()));
            break;
        case TExtraCena::Produtos:
            DemoProdutos(cena);
            break;
        case TExtraCena::TabelaFood:
            if (!FProdutos->FolhaAberta(fpTabelaFood)) FProdutos->AlternarTabelaFood();
            // The table's in-row editor is the product page's (the table's host) scene.
            FProdutos->MostrarCenaDemo(cena);
            break;
        case TExtraCena::RolarIfood:
            if (AjustesDemo().Rolar) FPaginas[pgIfood]->MostrarCenaDemo(9);
            break;
    }
}

void TFormPrincipal::DemoAbrirListaCategorias() {
    // The empty form first, so that the list hangs under its combo.
    if (!FProdutos->FolhaAberta(fpFicha)) FProdutos->NovoProduto();
    FProdutos->ComboCategoria->DefinirIndice(1);
    if (!FProdutos->ComboCategoria->ListaAberta()) FProdutos->ComboCategoria->MostrarLista();
}

}  // namespace ov
