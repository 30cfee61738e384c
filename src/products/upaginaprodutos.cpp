#include "products/upaginaprodutos.h"

#include "widgets/uavisotela.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/udialogo.h"
#include "widgets/upainellateral.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace ov {

namespace upaginaprodutos {

const char* const kTitulosFolhas[kQtdFolhasProduto] = {
    "Produto",     "Etiquetas",      "Estoque",    "Importar produtos", "Entrada de nota",
    "Vencimentos", "Tabela do Food", "Categorias", "Sem NCM",
};

}  // namespace upaginaprodutos

TPaginaProdutos::TPaginaProdutos(QWidget* pai) : TPagina(pai) {
    DefinirTitulo(QStringLiteral("Produtos"));
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    Perguntar = [](const QString& titulo, const QString& mensagem, const QString& ok,
                   const QString& cancelar) { return Confirmar(titulo, mensagem, ok, cancelar); };

    FTitulo = new QLabel(Titulo(), this);
    FTitulo->setFont(FonteKit(24, 1));
    FTitulo->setGeometry(32, 20, 400, 34);
    FBusca = CriarCampo(this, 32, 68, 480, false);
    DefinirDicaBusca(FBusca, QStringLiteral("Buscar por nome ou código"));
    FAviso = new TAvisoTela(this);

    // The sheets sit over the window (the food table also shows over the Food page).
    QWidget* dono = pai ? pai : this;
    for (int i = 0; i < kQtdFolhasProduto; ++i) {
        auto* gaveta = new TPainelLateral(dono, 440);
        gaveta->Titulo->setText(QString::fromUtf8(upaginaprodutos::kTitulosFolhas[i]));
        FGavetas[i] = gaveta;
        FFolhas[i].EstaAberto = [gaveta] { return gaveta->EstaAberto(); };
        FFolhas[i].Fechar = [gaveta] { return gaveta->Fechar(); };
    }
    // Closing the form drawer is leaving the form: ask about unsaved changes first.
    FGavetas[fpFicha]->PodeFechar = [this](TPainelLateral*) {
        return ConfirmarDescartarAlteracoes();
    };
}

bool TPaginaProdutos::ConfirmarDescartarAlteracoes() {
    if (!FichaAlterada) return true;
    const bool descartar = Perguntar(
        QStringLiteral("Alterações não salvas"),
        QStringLiteral("Você alterou este produto e não salvou. Descartar as alterações?"),
        QStringLiteral("Descartar"), QStringLiteral("Continuar editando"));
    if (descartar) FichaAlterada = false;
    return descartar;
}

void TPaginaProdutos::NovoProduto() {
    if (!ConfirmarDescartarAlteracoes()) return;
    for (int i = 0; i < kQtdFolhasProduto; ++i)
        if (i != fpFicha) FecharFolha(i);
    FichaAlterada = false;
    FGavetas[fpFicha]->Abrir(QStringLiteral("Novo produto"));
    ReorganizarPaginaProdutos();
}

void TPaginaProdutos::MostrarAviso(const QString& texto, bool erro) {
    FAviso->Mostrar(texto, erro);
    ReorganizarPaginaProdutos();
}

bool TPaginaProdutos::FolhaAberta(int folha) {
    if (folha < 0 || folha >= kQtdFolhasProduto) return false;
    const TAcessoFolha& f = FFolhas[folha];
    return f.EstaAberto && f.EstaAberto();
}

bool TPaginaProdutos::FecharFolha(int folha) {
    if (folha < 0 || folha >= kQtdFolhasProduto) return false;
    const TAcessoFolha& f = FFolhas[folha];
    return f.Fechar && f.Fechar();
}

void TPaginaProdutos::ReorganizarPaginaProdutos() {
    const int largura = std::max(0, width() - 64);
    if (auto* anel = FBusca->parentWidget(); anel && anel != this)
        anel->setGeometry(32, 68, std::min(480, largura), 38);
    const int larguraAviso = std::min(FAviso->LarguraIdeal(), std::max(0, width() - 96));
    FAviso->setGeometry((width() - larguraAviso) / 2, height() - kAlturaAvisoTela - 24,
                        larguraAviso, kAlturaAvisoTela);
    for (TPainelLateral* gaveta : FGavetas)
        if (gaveta && gaveta->EstaAberto()) gaveta->Posicionar();
}

void TPaginaProdutos::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
}

}  // namespace ov
