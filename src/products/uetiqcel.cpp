#include "products/uetiqcel.h"

#include "core/uapi.h"
#include "core/ubase64.h"
#include "core/uprod.h"
#include "products/uetiqueta.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace ov {

namespace uetiqcel {

constexpr const char* kAcaoEtiquetas = "/api/pdv/etiquetas";
constexpr int kTempoSiteMs = 20000;
constexpr const char* kSelectProdutos =
    "/rest/v1/produtos?select=id,codigo,nome,categoria_id,preco,custo,estoque,"
    "unidade_comercial,ncm,vendido_por_peso,enviar_balanca,validade_dias,aguardando_aprovacao,"
    "validade,preco_no_caixa&empresa_id=eq.";

// An id goes into the "in.(...)" list only when it cannot change the filter around it.
bool IdUtilizavel(const std::string& id) {
    if (id.empty()) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-';
    });
}

// A product id as the phone sent it: a string, or a number written as JSON.
std::string TextoIdJson(const TElementoJson& valor) {
    if (valor.is_string()) return TextoJson(valor);
    if (EhNumeroJson(valor)) return EscreverJson(valor);
    return {};
}

bool ModoDeEtiquetadora(TModoEtiqueta modo) {
    return modo == meArgox || modo == meZebra || modo == meArgox110;
}

}  // namespace uetiqcel

int EsperaBuscadorMs(TDesfechoBusca desfecho) {
    switch (desfecho) {
        case TDesfechoBusca::Normal:
            return 4000;
        case TDesfechoBusca::ComTrabalhos:
            return 3000;
        case TDesfechoBusca::Devolvidos:
            return 30000;
        case TDesfechoBusca::SemResposta:
        case TDesfechoBusca::Falha:
            return 20000;
        case TDesfechoBusca::RenovacaoFalhou:
            return 60000;
    }
    return 4000;
}

std::string MontarTrabalhoCelular(const TElementoJson& trabalho, TModoEtiqueta modo) {
    if (!uetiqcel::ModoDeEtiquetadora(modo)) return {};
    TListaElementosJson lista;
    if (!LerListaJson(trabalho, "produto_ids", lista)) return {};
    const int64_t quantos = static_cast<int64_t>(lista.size());
    if (quantos < 1) return {};
    std::string ids;
    for (const TElementoJson valor : lista) {
        const std::string id = uetiqcel::TextoIdJson(valor);
        if (!uetiqcel::IdUtilizavel(id)) continue;
        if (!ids.empty()) ids += ',';
        ids += id;
    }
    if (ids.empty()) return {};
    const int64_t porProduto =
        std::max<int64_t>(1, LerInteiroJson(trabalho, "etiquetas", quantos) / quantos);

    const TRespostaHttp resposta =
        ChamarApi("GET", std::string(uetiqcel::kSelectProdutos) + CodificarUrl(EmpresaId()) +
                             "&id=in.(" + ids + ")");
    if (!ConferirResposta(resposta)) return {};
    TDocumentoJson documento;
    if (!documento.Analisar(resposta.Corpo) || !documento.EhLista()) return {};
    const int copias = static_cast<int>(std::min<int64_t>(porProduto, 99));
    std::string bytes;
    TListaElementosJson produtos;
    if (documento.Raiz().get_array().get(produtos)) return {};
    for (const TElementoJson elemento : produtos) {
        if (!elemento.is_object()) continue;
        bytes += MontarEtiqueta(LerProdutoJson(elemento), copias, modo);
    }
    return bytes;
}

std::string MontarTrabalhoCelular(const TElementoJson& trabalho) {
    return MontarTrabalhoCelular(trabalho, ModoEtiquetaConfigurado());
}

TDesfechoBusca BuscarTrabalhosCelular() {
    // Demo mode sends nothing; without a session, with the switch off or a receipt printer
    // there is nothing this computer could do with a job.
    if (EmModoDemo() || TokenAcesso().empty() || !ImprimirDoCelularLigado())
        return TDesfechoBusca::Normal;
    const TModoEtiqueta modo = ModoEtiquetaConfigurado();
    if (!uetiqcel::ModoDeEtiquetadora(modo)) return TDesfechoBusca::Normal;

    // A 401 is renewed here and not on the interface thread (which may be waiting for this
    // thread to end, PararBuscador); the poll is not repeated: the next one asks again.
    bool renovacaoFalhou = false;
    const TRespostaHttp resposta = RequisitarSiteComRenovacao(
        "POST", uetiqcel::kAcaoEtiquetas, R"({"acao":"pegar"})", uetiqcel::kTempoSiteMs,
        TAposRecusa::SoRenovar, &renovacaoFalhou);
    if (!resposta.Respondeu) return TDesfechoBusca::SemResposta;
    if (renovacaoFalhou) return TDesfechoBusca::RenovacaoFalhou;
    if (!ConferirResposta(resposta)) return TDesfechoBusca::Normal;

    TDocumentoJson documento;
    if (!documento.Analisar(resposta.Corpo) || !documento.EhObjeto()) return TDesfechoBusca::Normal;
    TListaElementosJson trabalhos;
    if (!LerListaJson(documento.Raiz(), "jobs", trabalhos)) return TDesfechoBusca::Normal;

    TListaJson devolver;
    bool algum = false;
    for (const TElementoJson trabalho : trabalhos) {
        algum = true;
        if (!trabalho.is_object()) continue;
        std::string bytes = MontarTrabalhoCelular(trabalho, modo);
        if (bytes.empty()) {
            const std::string dados = LerTextoJson(trabalho, "dados");
            if (!dados.empty() && !DecodificarBase64(dados, bytes)) bytes.clear();
        }
        if (bytes.empty()) continue;  // neither usable ids nor data: nothing to report
        std::string erro;
        if (!ImprimirBruto(bytes, erro)) devolver.Texto(LerTextoJson(trabalho, "id"));
    }

    if (!devolver.Vazio()) {
        // The answer does not matter: the site offers the job again or lets it expire.
        RequisitarSite("POST", uetiqcel::kAcaoEtiquetas,
                       TObjetoJson().Texto("acao", "devolver").Lista("ids", devolver).Json(),
                       uetiqcel::kTempoSiteMs);
        return TDesfechoBusca::Devolvidos;
    }
    return algum ? TDesfechoBusca::ComTrabalhos : TDesfechoBusca::Normal;
}

// ---------------------------------------------------------------------------------------------
// The thread

TBuscador::TBuscador()
    : TBuscador(std::chrono::milliseconds(5000), [](TDesfechoBusca desfecho) {
          return std::chrono::milliseconds(EsperaBuscadorMs(desfecho));
      }) {}

TBuscador::TBuscador(std::chrono::milliseconds inicial, TFuncaoEspera espera)
    : FInicial(inicial), FEspera(std::move(espera)) {}

TBuscador::~TBuscador() {
    Parar();
}

void TBuscador::Iniciar() {
    // A poll that throws waits what an unexpected failure asks for.
    FFio.Iniciar(std::chrono::milliseconds(EsperaBuscadorMs(TDesfechoBusca::Falha)),
                 TFioPeriodico::TTarefaComEspera([this](std::stop_token) { return Buscar(); }),
                 FInicial);
}

void TBuscador::Parar() {
    FFio.Parar();
}

std::chrono::milliseconds TBuscador::Buscar() {
    TDesfechoBusca desfecho = TDesfechoBusca::Falha;
    try {
        desfecho = BuscarTrabalhosCelular();
    } catch (...) {
        desfecho = TDesfechoBusca::Falha;
    }
    FCiclos.fetch_add(1);
    return FEspera(desfecho);
}

// ---------------------------------------------------------------------------------------------
// The program's poller

namespace uetiqcel {

// Never destroyed by a static destructor: the ordered shutdown stops it (PararBuscador).
std::unique_ptr<TBuscador>& BuscadorGlobal() {
    static auto* buscador = new std::unique_ptr<TBuscador>();
    return *buscador;
}

}  // namespace uetiqcel

void IniciarBuscador() {
    std::unique_ptr<TBuscador>& buscador = uetiqcel::BuscadorGlobal();
    if (buscador) return;
    buscador = std::make_unique<TBuscador>();
    buscador->Iniciar();
}

void PararBuscador() {
    std::unique_ptr<TBuscador>& buscador = uetiqcel::BuscadorGlobal();
    if (!buscador) return;
    buscador->Parar();
    buscador.reset();
}

bool BuscadorRodando() {
    return static_cast<bool>(uetiqcel::BuscadorGlobal());
}

}  // namespace ov
