// The notes radar's demo fixtures: six documents of the last days, a file of each kind and a
// Simples Nacional estimate in band 3.
#include "core/uapi.h"
#include "fiscal/uradar.h"

#include <cstdio>

namespace ov {

void PreencherNotasRadarDemo(int documento, TNotasRadar& notas) {
    static const char* const kFornecedores[6] = {
        "Atacadão Vale Verde Ltda",    "Laticínios Serra Clara S/A", "Distribuidora Ponte Nova",
        "Frigorífico Campo Alto Ltda", "Bebidas Rio Claro Ltda",     "Transportes Estrela Guia"};
    static const double kValores[6] = {1843.90, 512.40, 2290.15, 388.00, 967.35, 145.80};
    const TDateTime hoje = ObterHojeServidor();
    notas.clear();
    notas.reserve(6);
    for (int i = 0; i < 6; ++i) {
        TNotaRadar n;
        char chave[64];
        std::snprintf(chave, sizeof chave, "3526031234567800019055001%07d", 4100 + i);
        std::string completa = chave;
        completa.append(44 - completa.size(), '0');
        n.chave = completa;
        n.numero = std::to_string(18452 - 7 * i);
        n.cnpjEmissor = i == 5 ? "11.222.333/0001-81" : "12.345.678/0001-" + std::to_string(10 + i);
        n.nomeEmissor =
            documento == 0 ? kFornecedores[i] : "CONSUMIDOR / CLIENTE " + std::to_string(i + 1);
        n.modelo = i == 5 ? 57 : 55;
        n.status = i == 3 ? 2 : 1;
        n.valor = kValores[i];
        n.dataEmissao = hoje - (i + 1) + (9.0 + i) / 24.0;
        n.temXml = true;
        n.temPdf = i != 5;
        notas.push_back(std::move(n));
    }
}

std::string ArquivoRadarDemo(const std::string& tipo) {
    if (tipo == "xml") return R"(<?xml version="1.0"?><nfeProc><NFe/></nfeProc>)";
    return "<html><body><h2>DANFE de exemplo</h2></body></html>";
}

void PreencherImpostoRadarDemo(TImpostoRadar& imp) {
    imp = TImpostoRadar{};
    imp.ehSimples = true;
    imp.rotulo = "dezembro de 2026";
    imp.vence = "20/01/2027";
    imp.comoFoi = "soma das notas dos últimos 12 meses";
    imp.notas = 48215.30;
    imp.aliquota = 0.0534;
    imp.imposto = 2574.70;
    imp.aliquotaNominal = 0.095;
    imp.receitaAnterior = 612480.00;
    imp.faixa = 3;
    imp.temVenceAgora = true;
    imp.venceAgoraRotulo = "novembro de 2026";
    imp.venceAgoraVence = "20/12/2026";
    imp.venceAgoraImposto = 3012.44;
    imp.linhas = {
        {"dezembro de 2026", "20/01/2027", 48215.30, 0.0534, 2574.70, true, false},
        {"novembro de 2026", "20/12/2026", 56412.10, 0.0534, 3012.44, false, false},
        {"outubro de 2026", "20/11/2026", 53980.75, 0.0531, 2866.38, false, false},
    };
}

}  // namespace ov
