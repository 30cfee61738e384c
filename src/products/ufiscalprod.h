#pragma once

// The product's fiscal panel, laid over the product form for a stored product: CFOP, CFOP of
// the NF-e, CST/CSOSN, CST of PIS/COFINS, CEST, the origin of the goods, the IBS/CBS
// classification and the own-production flag. It reads and writes them online through the
// product's extra columns; only a role that may edit registers saves.

#include "widgets/upainel.h"

#include <QString>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;

namespace ov {

struct TProd;
class TBotaoHover;
class TComboModerno;
class TInterruptor;

// The codes as typed (each trimmed before the check).
struct TCodigosFiscais {
    std::string cfop;
    std::string cfop_nfe;
    std::string cst_csosn;
    std::string pis_cofins_cst;
    std::string cest;
};
// The fields in the order of the checks.
enum TCampoFiscal : int {
    cfCfop = 0,
    cfCfopNfe,
    cfCstCsosn,
    cfPisCofins,
    cfCest,
};
// -1 when every code may be sent; else the first field that may not and its message. The four
// code fields hold digits only (a pasted letter fails with the field's message); the CEST
// needs 7 digits whatever else it holds.
int ConferirCodigosFiscais(const TCodigosFiscais& codigos, std::string& mensagem);

// The origin list: item 0 "Não informado", item d + 1 origin digit d (0..8).
inline constexpr int kQtdOrigensMercadoria = 9;
QString LegendaOrigemMercadoria(int item);
// The item a stored origin selects: a single digit 0..8, else item 0.
int ItemOrigemMercadoria(const std::string& origem);

// The classification list: item 0 "Automática pelo NCM", item k + 1 row k.
inline constexpr int kQtdClassesTrib = 4;
QString LegendaClasseTrib(int item);
QString DicaClasseTrib(int item);
// The code sent for an item; empty for item 0.
std::string CodigoClasseTrib(int item);
// The item of a stored code (exactly equal), else item 0.
int ItemClasseTrib(const std::string& codigo);

class TPainelFiscalProd : public TPainel {
    Q_OBJECT
public:
    explicit TPainelFiscalProd(QWidget* pai);

    // Shows the panel over its whole parent and reads the product's fiscal columns.
    void Carregar(const TProd& produto);
    // "Salvar fiscal": checks the codes and saves them.
    void Salvar();
    // Moves the bottom controls for the current height.
    void Reajustar();
    // The back button: hides the panel, then tells AoFechar.
    void Fechar();

    std::function<void()> AoFechar;
    const std::string& ProdutoId() const { return FProdutoId; }

    TBotaoHover* BotaoVoltar = nullptr;
    TBotaoHover* BotaoSalvar = nullptr;
    QLabel* RotuloTitulo = nullptr;
    QLabel* RotuloNome = nullptr;
    QLabel* RotuloDicaSt = nullptr;
    QLabel* RotuloDicaClasse = nullptr;
    QLabel* RotuloNota = nullptr;
    QLabel* RotuloStatus = nullptr;
    QLineEdit* CampoCfop = nullptr;
    QLineEdit* CampoCfopNfe = nullptr;
    QLineEdit* CampoCest = nullptr;
    QLineEdit* CampoCst = nullptr;
    QLineEdit* CampoPisCofins = nullptr;
    TComboModerno* ComboOrigem = nullptr;
    TComboModerno* ComboClasse = nullptr;
    TInterruptor* ChaveProducao = nullptr;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MostrarStatus(const QString& texto, bool erro);
    QLineEdit* CampoDe(int campo) const;

    std::string FProdutoId;
};

}  // namespace ov
