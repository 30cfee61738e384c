#include "shell/upaginas.h"

#include "widgets/udesenho.h"

#include <QPainter>

namespace ov {

QString NomePagina(int indice) {
    static const char* const kNomes[kQtdPaginas] = {
        "Produtos",   "Clientes",     "Funcionários",   "Vendas",         "Caixa",      "Caderneta",
        "Configurar", "Consolidado",  "Contas a pagar", "Radar de notas", "Orçamentos", "Reservas",
        "Food",       "Estatísticas", "Curva ABC",      "Lista compra",   "Início",
    };
    if (indice < 0 || indice >= kQtdPaginas) return QString();
    return QString::fromUtf8(kNomes[indice]);
}

TPaginaProvisoria::TPaginaProvisoria(int indice, const TServicosPagina& servicos, QWidget* pai)
    : TPagina(pai), FIndice(indice), FServicos(servicos) {
    DefinirTitulo(NomePagina(indice));
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void TPaginaProvisoria::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    UsarFonte(p, 24, 1, CorRGB(0x1F2937));
    p.drawText(QRect(32, 24, width() - 64, 34), Qt::AlignLeft | Qt::AlignVCenter, Titulo());
    UsarFonte(p, 14, 0, CorRGB(0x808080));
    p.drawText(QRect(32, 62, width() - 64, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Esta tela chega numa próxima versão do Orvalis."));
}

TPagina* CriarPagina(int indice, QWidget* pai, const TServicosPagina& servicos) {
    return new TPaginaProvisoria(indice, servicos, pai);
}

}  // namespace ov
