// Search and the lists of the product page: paging through the store, lookup by code, the
// products without a valid NCM, about to expire or waiting for approval, pending labels.

#include "core/uprod.h"

#include "core/uprod_demo.h"
#include "core/uprod_interno.h"
#include "core/utexto.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

namespace ov {

bool FiltroAguardandoAprovacao = false;

namespace {

// A part of a date read as a decimal number; 0 when it is not one.
int ParteData(std::string_view parte) {
    int valor = 0;
    for (char c : parte) {
        if (c < '0' || c > '9') return 0;
        valor = valor * 10 + (c - '0');
    }
    return valor;
}

// The expiry date of a product as a day number (CodificarData's whole part); false when its
// validade is not a real date "yyyy-mm-dd" from 2000 on.
bool DiaDaValidade(const TProd& produto, int& dia) {
    dia = 0;
    const std::string_view v = produto.validade;
    if (v.size() < 10 || v[4] != '-' || v[7] != '-') return false;
    const int ano = ParteData(v.substr(0, 4));
    const int mes = ParteData(v.substr(5, 2));
    const int diaDoMes = ParteData(v.substr(8, 2));
    if (ano < 2000 || mes < 1 || mes > 12 || diaDoMes < 1 || diaDoMes > 31) return false;
    TDateTime data = 0;
    if (!CodificarData(ano, mes, diaDoMes, data)) return false;
    dia = static_cast<int>(std::trunc(data));
    return true;
}

int DiaDeHoje() {
    return static_cast<int>(std::trunc(ObterHojeServidor()));
}

// The figures the product page's header shows, worked out in one walk over a list: the
// products without a valid NCM, those waiting for approval and the expiry days of those with
// a date, in order (the expiry counts depend on today, so the days are kept rather than the
// counts).
struct TContagens {
    int SemNcm = 0;
    int Aguardando = 0;
    std::vector<int> DiasValidade;
};

TContagens ContarEm(const TProds& registros) {
    TContagens c;
    for (const TProd& p : registros) {
        if (!NcmValido(p.ncm)) ++c.SemNcm;
        if (p.aguardando_aprovacao) ++c.Aguardando;
        int dia = 0;
        if (DiaDaValidade(p, dia)) c.DiasValidade.push_back(dia);
    }
    std::sort(c.DiasValidade.begin(), c.DiasValidade.end());
    return c;
}

// The figures of the catalogue in hand (the sample one in demo mode, which is small), null
// when there is no list. The store's are worked out again only once its list changed, so
// that a search or a page of rows does not walk the whole catalogue.
const TContagens* ContagensAtuais() {
    if (EmModoDemo()) {
        static TContagens demo;
        demo = ContarEm(ProdutosBuscaDemo());
        return &demo;
    }
    TCadastroProdutos& cadastro = CadastroProdutos();
    if (!cadastro.GarantirLocal()) return nullptr;
    static TContagens contagens;
    static uint64_t versao = 0;
    static bool feitas = false;
    if (!feitas || versao != cadastro.Versao()) {
        contagens = ContarEm(cadastro.Registros());
        versao = cadastro.Versao();
        feitas = true;
    }
    return &contagens;
}

}  // namespace

// The lists over a set of rows: the store's, or the sample catalogue in demo mode.
namespace uprod_busca {
bool PorCodigoEm(const TProds& registros, std::string_view codigo, TProd& produto);
int SemNcmEm(const TProds& registros, TProds& lista);
void AVencerEm(const TProds& registros, int dias, TProds& lista, int& aVencer, int& vencidos);
}  // namespace uprod_busca

bool BuscarProdutos(const std::string& texto, int inicio, TProds& lista, bool& temMais,
                    std::string& erro) {
    lista.clear();
    temMais = false;
    erro.clear();
    if (EmModoDemo()) {
        BuscarProdutosDemo(texto, inicio > 0 ? static_cast<size_t>(inicio) : 0,
                           FiltroAguardandoAprovacao, lista, temMais);
        return true;
    }
    TCadastroProdutos& cadastro = CadastroProdutos();
    const size_t primeiro = inicio > 0 ? static_cast<size_t>(inicio) : 0;
    if (cadastro.PrecisaRecarregar(texto, primeiro)) {
        // A load already running on a worker is waited for rather than started again.
        bool ok = false;
        if (!cadastro.TerminarCargaFundo(ok, erro)) ok = CarregarProdutos(erro);
        if (!ok && !cadastro.NaMemoria()) return false;
    }

    const std::string_view q = Aparar(texto);
    const bool soAguardando = FiltroAguardandoAprovacao;
    // The matches of the last search are kept while the list stays the same, so that the next
    // page of rows costs a page, not a new scan of the whole catalogue.
    static struct {
        std::string Consulta;
        bool SoAguardando = false;
        uint64_t Versao = 0;
        bool Feita = false;
        std::vector<size_t> Achados;
    } ultima;
    const uint64_t versao = cadastro.Versao();
    if (!ultima.Feita || ultima.Versao != versao || ultima.SoAguardando != soAguardando ||
        ultima.Consulta != q) {
        ultima.Feita = false;
        ultima.Achados = cadastro.BuscarIndices(
            q, [soAguardando](const TProd& p) { return !soAguardando || p.aguardando_aprovacao; });
        uprod_interno::CodigoIgualPrimeiro(ultima.Achados, cadastro.Registros(), cadastro.Indice(),
                                           q);
        ultima.Consulta.assign(q);
        ultima.SoAguardando = soAguardando;
        ultima.Versao = versao;
        ultima.Feita = true;
    }
    cadastro.Paginar(ultima.Achados, primeiro, lista, temMais);
    return true;
}

std::string SoDigitosSemZeros(std::string_view texto) {
    std::string digitos = SoDigitos(texto);
    const size_t primeiro = digitos.find_first_not_of('0');
    if (primeiro == std::string::npos) return digitos.empty() ? std::string() : std::string("0");
    return digitos.substr(primeiro);
}

bool BuscarProdutoPorCodigo(const std::string& codigo, TProd& produto) {
    produto = TProd();
    const std::string_view c = Aparar(codigo);
    if (c.empty()) return false;
    if (EmModoDemo()) return uprod_busca::PorCodigoEm(ProdutosBuscaDemo(), c, produto);
    TCadastroProdutos& cadastro = CadastroProdutos();
    if (!cadastro.GarantirLocal()) return false;
    return uprod_busca::PorCodigoEm(cadastro.Registros(), c, produto);
}

namespace uprod_busca {

bool PorCodigoEm(const TProds& registros, std::string_view c, TProd& produto) {
    const std::string d = SoDigitosSemZeros(c);
    const bool porDigitos = d.size() >= 6;
    for (const TProd& p : registros) {
        if (uprod_interno::IguaisSemCaixa(Aparar(p.codigo), c) ||
            (porDigitos && SoDigitosSemZeros(p.codigo) == d)) {
            produto = p;
            return true;
        }
    }
    return false;
}

int SemNcmEm(const TProds& registros, TProds& lista) {
    for (const TProd& p : registros)
        if (!NcmValido(p.ncm)) lista.push_back(p);
    return static_cast<int>(lista.size());
}

void AVencerEm(const TProds& registros, int dias, TProds& lista, int& aVencer, int& vencidos) {
    // "validade|0000012": the index keeps products of one date in list order.
    std::vector<std::pair<std::string, int>> chaves;
    for (size_t i = 0; i < registros.size(); ++i) {
        int d = 0;
        if (!CalcularDiasParaVencer(registros[i], d) || d > dias) continue;
        char indice[32];
        std::snprintf(indice, sizeof indice, "|%07zu", i);
        chaves.emplace_back(registros[i].validade + indice, d);
    }
    std::sort(chaves.begin(), chaves.end());
    lista.reserve(chaves.size());
    for (const auto& [chave, d] : chaves) {
        const size_t i = std::stoul(chave.substr(chave.rfind('|') + 1));
        lista.push_back(registros[i]);
        (d >= 0 ? aVencer : vencidos)++;
    }
}

}  // namespace uprod_busca

bool NcmValido(std::string_view ncm) {
    const std::string digitos = SoDigitos(ncm);
    if (digitos.size() != 8) return false;
    const int capitulo = (digitos[0] - '0') * 10 + (digitos[1] - '0');
    return capitulo >= 1 && capitulo <= 97;
}

int ListarProdutosSemNcm(TProds& lista) {
    lista.clear();
    if (EmModoDemo()) return uprod_busca::SemNcmEm(ProdutosBuscaDemo(), lista);
    TCadastroProdutos& cadastro = CadastroProdutos();
    if (!cadastro.GarantirLocal()) return 0;
    return uprod_busca::SemNcmEm(cadastro.Registros(), lista);
}

bool CalcularDiasParaVencer(const TProd& produto, int& dias) {
    dias = 0;
    int dia = 0;
    if (!DiaDaValidade(produto, dia)) return false;
    dias = dia - DiaDeHoje();
    return true;
}

bool ListarProdutosAVencer(int dias, TProds& lista, int& aVencer, int& vencidos) {
    lista.clear();
    aVencer = 0;
    vencidos = 0;
    if (EmModoDemo()) {
        uprod_busca::AVencerEm(ProdutosBuscaDemo(), dias, lista, aVencer, vencidos);
        return true;
    }
    TCadastroProdutos& cadastro = CadastroProdutos();
    if (!cadastro.GarantirLocal()) return false;
    uprod_busca::AVencerEm(cadastro.Registros(), dias, lista, aVencer, vencidos);
    return true;
}

int ContarAguardandoAprovacao() {
    const TContagens* c = ContagensAtuais();
    return c ? c->Aguardando : 0;
}

int ContarProdutosSemNcm() {
    const TContagens* c = ContagensAtuais();
    return c ? c->SemNcm : 0;
}

bool ContarProdutosAVencer(int dias, int& aVencer, int& vencidos) {
    aVencer = 0;
    vencidos = 0;
    const TContagens* c = ContagensAtuais();
    if (!c) return false;
    const int hoje = DiaDeHoje();
    const auto& d = c->DiasValidade;
    const auto inicioHoje = std::lower_bound(d.begin(), d.end(), hoje);
    const auto depoisDoPrazo = std::upper_bound(inicioHoje, d.end(), hoje + dias);
    vencidos = static_cast<int>(inicioHoje - d.begin());
    aVencer = static_cast<int>(depoisDoPrazo - inicioHoje);
    return true;
}

bool CarregarEtiquetasPendentes(TProds& lista, std::string& erro) {
    lista.clear();
    erro.clear();
    if (EmModoDemo()) {
        lista = EtiquetasDemo();
        return true;
    }
    const std::string caminho = std::string("/rest/v1/produtos?select=") +
                                uprod_interno::kColunasProduto + "&empresa_id=eq." +
                                CodificarUrl(EmpresaId()) +
                                "&etiqueta_pendente=eq.true&order=nome.asc&limit=300";
    const TRespostaHttp r = ChamarApiComRenovacao("GET", caminho);
    if (!ConferirResposta(r, {200}, erro)) return false;
    if (!uprod_interno::LerListaResposta(r.Corpo, [&](const TElementoJson& el) {
            if (lista.size() < 300) lista.push_back(LerProdutoJson(el));
        })) {
        lista.clear();
        erro = "Resposta inesperada do servidor.";
        return false;
    }
    return true;
}

}  // namespace ov
