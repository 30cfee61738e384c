#include "products/uentrada_demo.h"

#include "products/uentrada.h"

namespace ov {

void PreencherNotaDemo(TEntradaInfo& info) {
    info = TEntradaInfo{};
    info.fornecedor = "Distribuidora Vale Verde Ltda";
    info.numero = "48213";
    info.total = 1840.50;
    info.itens = 18;
    info.existentes = 14;
    info.novos = 4;
    info.semCodigo = 2;
    info.embalagens = 3;
    info.duplicatas = 2;
}

void PreencherEntradaDemo(TEntradaResultado& resultado) {
    resultado = TEntradaResultado{};
    resultado.atualizados = 14;
    resultado.criados = 4;
    resultado.semCodigo = 2;
    resultado.contasCriadas = 2;
}

void PreencherConfigEntradaDemo(double& margemPct, bool& temMargem, bool& terminar9) {
    margemPct = 40;
    temMargem = true;
    terminar9 = true;
}

}  // namespace ov
