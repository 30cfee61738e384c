// The notes radar in demo mode, derived from the sample shop: "Entradas" are the NF-e its
// suppliers issued for its purchases, "Saídas" the notes it issued for its own sales (the same
// notes the notes history lists), and the Simples Nacional estimate is computed from those.
#include "core/uapi.h"
#include "core/ulojaexemplo.h"
#include "core/utexto.h"
#include "fiscal/unotas_demo.h"
#include "fiscal/uradar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace ov {

namespace uradar_demo {

constexpr const char* kMeses[12] = {"janeiro",  "fevereiro", "março",    "abril",
                                    "maio",     "junho",     "julho",    "agosto",
                                    "setembro", "outubro",   "novembro", "dezembro"};

// Simples Nacional, annex I (trade): the top of each band's revenue over 12 months, its
// nominal rate and the deduction.
struct TFaixaSimples {
    double teto;
    double nominal;
    double deducao;
};
constexpr TFaixaSimples kFaixas[6] = {{180000, 0.04, 0},       {360000, 0.073, 5940},
                                      {720000, 0.095, 13860},  {1800000, 0.107, 22500},
                                      {3600000, 0.143, 87300}, {4800000, 0.19, 378000}};

int Faixa(double receita12) {
    int f = 0;
    while (f < 5 && receita12 > kFaixas[f].teto)
        ++f;
    return f;
}

double AliquotaEfetiva(double receita12) {
    const TFaixaSimples& f = kFaixas[Faixa(receita12)];
    if (receita12 <= 0) return f.nominal;
    return (receita12 * f.nominal - f.deducao) / receita12;
}

std::string RotuloMes(int ano, int mes) {
    return std::string(kMeses[mes - 1]) + " de " + std::to_string(ano);
}

// The tax of a month falls due on the 20th of the next one.
std::string VencimentoMes(int ano, int mes) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "20/%02d/%04d", mes == 12 ? 1 : mes + 1,
                  mes == 12 ? ano + 1 : ano);
    return texto;
}

TDateTime InicioMes(int ano, int mes) {
    TDateTime d = 0;
    CodificarData(ano, mes, 1, d);
    return d;
}

}  // namespace uradar_demo

void PreencherNotasRadarDemo(int documento, TDateTime de, TDateTime ate, TNotasRadar& notas) {
    notas.clear();
    LerLojaExemplo([&](const TLojaExemplo& loja) {
        if (documento == 1) {
            // Each note shows its own customer's document (none for a walk-in consumer).
            std::map<std::string, std::string> documentos;
            for (const TVendaExemplo& v : loja.vendas) {
                const TCli* c = v.cliente_id.empty() ? nullptr : loja.Cliente(v.cliente_id);
                if (!c || c->cpf_cnpj.empty()) continue;
                if (v.nfce != 0) documentos[ChaveNotaExemplo(loja, v, 65)] = c->cpf_cnpj;
                if (v.nfe != 0) documentos[ChaveNotaExemplo(loja, v, 55)] = c->cpf_cnpj;
            }
            for (const TNotaHist& h : HistoricoNotasDemo(loja, de, ate)) {
                TNotaRadar n;
                n.chave = h.chave;
                n.numero = h.numero;
                const auto doc = documentos.find(h.chave);
                if (doc != documentos.end()) n.cnpjEmissor = FormatarCpfCnpj(doc->second);
                n.nomeEmissor = h.cliente.empty() ? "Consumidor" : h.cliente;
                n.modelo = h.modelo;
                n.status = 1;
                n.valor = h.total;
                n.dataEmissao = h.criadoEm;
                n.temXml = true;
                n.temPdf = h.modelo == 55;  // an NFC-e has no DANFE: it goes out on the receipt
                notas.push_back(std::move(n));
            }
            return;
        }
        const TDateTime inicio = SoData(de), fim = SoData(ate) + 1;
        for (auto c = loja.compras.rbegin(); c != loja.compras.rend(); ++c) {
            if (c->chave.empty() || c->emitida < inicio || c->emitida >= fim) continue;
            const TFornecedorExemplo* f = loja.Fornecedor(c->fornecedor_id);
            TNotaRadar n;
            n.chave = c->chave;
            n.numero = std::to_string(c->numero_nota);
            n.cnpjEmissor = f ? FormatarCpfCnpj(f->cnpj) : std::string();
            n.nomeEmissor = f ? f->nome : std::string();
            n.modelo = 55;
            n.status = 1;
            n.valor = c->Total();
            n.dataEmissao = c->emitida;
            // Until the goods are entered the authority has handed over only the summary.
            n.temXml = c->entrada != 0;
            n.temPdf = n.temXml;
            notas.push_back(std::move(n));
        }
    });
}

std::string ArquivoRadarDemo(const std::string& chave, const std::string& tipo) {
    // The note's number sits in the key after the state, month, CNPJ, model and series.
    const std::string numero =
        chave.size() == 44 ? std::to_string(std::strtol(chave.substr(25, 9).c_str(), nullptr, 10))
                           : std::string();
    if (tipo == "xml")
        return R"(<?xml version="1.0"?><nfeProc><NFe><infNFe Id="NFe)" + chave + R"("><ide><nNF>)" +
               numero + "</nNF></ide></infNFe></NFe></nfeProc>";
    return "<html><body><h2>DANFE da nota " + numero + "</h2><p>Chave de acesso " + chave +
           "</p></body></html>";
}

void PreencherImpostoRadarDemo(TImpostoRadar& imp) {
    using namespace uradar_demo;
    imp = TImpostoRadar{};
    imp.ehSimples = true;
    imp.comoFoi = "soma das notas dos últimos 12 meses";
    const TDataHoraCivil hoje = DecodificarDataHora(ObterHojeServidor());
    // Every note the shop issued, oldest first: the months from the first one to this one.
    TNotasHist emitidas = HistoricoNotasDemo(0, ObterHojeServidor());
    std::reverse(emitidas.begin(), emitidas.end());
    if (emitidas.empty()) {
        imp.faltaHistorico = true;
        return;
    }
    imp.faltaHistorico = true;  // the shop has notes for less than 12 months
    imp.primeiraNota = FormatarDataHora(emitidas.front().criadoEm, "dd/mm/yyyy");
    const TDataHoraCivil primeira = DecodificarDataHora(emitidas.front().criadoEm);
    std::vector<TLinhaImposto> linhas;
    for (int ano = primeira.Ano, mes = primeira.Mes;
         ano < hoje.Ano || (ano == hoje.Ano && mes <= hoje.Mes);) {
        const TDateTime inicio = InicioMes(ano, mes);
        const int anoSeguinte = mes == 12 ? ano + 1 : ano, mesSeguinte = mes == 12 ? 1 : mes + 1;
        const TDateTime fim = InicioMes(anoSeguinte, mesSeguinte);
        double doMes = 0, antes = 0;
        for (const TNotaHist& n : emitidas) {
            if (n.criadoEm >= inicio && n.criadoEm < fim) doMes += n.total;
            if (n.criadoEm < inicio && n.criadoEm >= inicio - 365) antes += n.total;
        }
        TLinhaImposto l;
        l.rotulo = RotuloMes(ano, mes);
        l.vence = VencimentoMes(ano, mes);
        l.notas = ArredondarAoCentavo(doMes);
        l.aliquota = AliquotaEfetiva(ArredondarAoCentavo(antes));
        l.imposto = ArredondarAoCentavo(l.notas * l.aliquota);
        l.atual = ano == hoje.Ano && mes == hoje.Mes;
        if (l.atual) {
            imp.rotulo = l.rotulo;
            imp.vence = l.vence;
            imp.notas = l.notas;
            imp.aliquota = l.aliquota;
            imp.imposto = l.imposto;
            imp.receitaAnterior = ArredondarAoCentavo(antes);
            imp.faixa = Faixa(imp.receitaAnterior) + 1;
            imp.aliquotaNominal = kFaixas[imp.faixa - 1].nominal;
        }
        linhas.push_back(std::move(l));
        ano = anoSeguinte;
        mes = mesSeguinte;
    }
    // The month before this one is due on the 20th of this one.
    if (linhas.size() >= 2 && hoje.Dia <= 20) {
        const TLinhaImposto& anterior = linhas[linhas.size() - 2];
        imp.temVenceAgora = true;
        imp.venceAgoraRotulo = anterior.rotulo;
        imp.venceAgoraVence = anterior.vence;
        imp.venceAgoraImposto = anterior.imposto;
    }
    // Newest month first.
    imp.linhas.assign(linhas.rbegin(), linhas.rend());
}

}  // namespace ov
