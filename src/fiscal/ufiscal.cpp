#include "fiscal/ufiscal.h"

namespace ov {

bool EmitirNotaFiscal(const std::string&, const std::string&, TResultadoNota& resultado) {
    resultado = {};
    resultado.Mensagem = kNotasEmBreve;
    return false;
}

bool BuscarCupomFiscal(const std::string&, TResultadoNota& resultado) {
    resultado = {};
    resultado.Mensagem = kNotasEmBreve;
    return false;
}

bool ImprimirCupomFiscal(const std::string&, std::string& erro) {
    erro = kNotasEmBreve;
    return false;
}

bool BaixarPdfNotaPedido(const std::string&, std::string& caminho, std::string& erro) {
    caminho.clear();
    erro = kNotasEmBreve;
    return false;
}

}  // namespace ov
