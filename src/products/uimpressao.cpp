/*
 * Keeps this computer's printer settings (printer name, label mode, roll width) in one
 * mutex-guarded global that callers copy in and out, and loads and saves them in section
 * "etiqueta" of impressora.ini. Every change to that file is a read-modify-write under a second
 * mutex. Jobs and status checks resolve their target the same way: the configured name, or the
 * system default when that is empty. From there they go to the system print layer and come back as
 * Portuguese sentences. A marker file in the data folder switches phone label jobs off.
 */
#include "products/uimpressao.h"

#include "core/uarquivos.h"
#include "platform/uini.h"
#include "platform/uleiturabloqueante.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>

namespace ov {

namespace uimpressao {

constexpr const char* kSecao = "etiqueta";
constexpr const char* kTituloJob = "Orvalis";
constexpr const char* kArquivoMarca = "nao-imprimir-etiquetas-do-celular.txt";

// Guards gConfig; readers get a copy, so no caller holds a reference into the shared value.
std::mutex gTravaConfig;
TConfigImpressora gConfig;
// One read-modify-write of impressora.ini at a time.
std::mutex gTravaIni;

std::string Minusculas(std::string texto) {
    for (char& c : texto)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return texto;
}

// Case-insensitive substring test, so a name containing "Pdf" or "XPS" anywhere counts as virtual.
bool NomeVirtual(const std::string& nome) {
    const std::string m = Minusculas(nome);
    for (const char* palavra : {"pdf", "xps", "fax", "onenote"})
        if (m.find(palavra) != std::string::npos) return true;
    return false;
}

// An empty configured name falls back to the system default, which may itself be empty when no
// printer is installed; callers check for that.
std::string ImpressoraAlvo(TImpressorasSistema& sistema) {
    const std::string configurada = ImpressoraConfigurada();
    return configurada.empty() ? sistema.Padrao() : configurada;
}

// A state reason without its severity suffix: "media-empty-error" -> "media-empty".
std::string MotivoBase(std::string_view motivo) {
    // The size test is strict, so a bare "-error" stays as it is instead of becoming empty;
    // "media-jam-warning" becomes "media-jam".
    for (std::string_view sufixo : {"-error", "-warning", "-report"})
        if (motivo.size() > sufixo.size() && motivo.substr(motivo.size() - sufixo.size()) == sufixo)
            return std::string(motivo.substr(0, motivo.size() - sufixo.size()));
    return std::string(motivo);
}

}  // namespace uimpressao

TConfigImpressora LerConfigImpressora() {
    std::lock_guard<std::mutex> trava(uimpressao::gTravaConfig);
    return uimpressao::gConfig;
}

void DefinirConfigImpressora(const TConfigImpressora& config) {
    std::lock_guard<std::mutex> trava(uimpressao::gTravaConfig);
    uimpressao::gConfig = config;
}

std::string ImpressoraConfigurada() {
    return LerConfigImpressora().Impressora;
}

TModoEtiqueta ModoEtiquetaConfigurado() {
    return LerConfigImpressora().Modo;
}

int LarguraRoloConfigurada() {
    return LerConfigImpressora().LarguraRolo;
}

std::string CaminhoImpressoraIni() {
    // The file name is appended straight onto the data folder path.
    return ObterPastaDados() + "impressora.ini";
}

TArquivoIni LerImpressoraIni() {
    try {
        return TArquivoIni(LerArquivoTexto(CaminhoImpressoraIni()));
    } catch (...) {
        // Any exception, such as a missing or unreadable file, yields an empty document, so
        // readers see defaults.
        return {};
    }
}

bool AlterarImpressoraIni(const std::function<void(TArquivoIni&)>& alteracao, std::string* erro) {
    // The lock spans the read, the change and the write, so two concurrent callers cannot both
    // read the old text and drop each other's keys.
    std::lock_guard<std::mutex> trava(uimpressao::gTravaIni);
    try {
        const std::string caminho = CaminhoImpressoraIni();
        TArquivoIni ini(LerArquivoTexto(caminho));
        alteracao(ini);
        return GravarArquivoAtomico(caminho, ini.Texto(), erro);
    } catch (const std::exception& e) {
        if (erro) *erro = e.what();
        return false;
    }
}

void CarregarImpressora() {
    try {
        const TArquivoIni ini = LerImpressoraIni();
        // Starts from the current value and then overwrites all three fields from the file.
        TConfigImpressora config = LerConfigImpressora();
        config.Impressora = ini.LerTexto(uimpressao::kSecao, "impressora", "");
        const long long modo = ini.LerInteiro(uimpressao::kSecao, "modo", 0);
        // A stored modo of 7 or -1 falls back to meTermica; 0 to 3 map straight onto the enum.
        config.Modo = (modo < 0 || modo > 3) ? meTermica : static_cast<TModoEtiqueta>(modo);
        // Only 80 is kept; any other stored width, such as 72, reads as 58.
        config.LarguraRolo = ini.LerInteiro(uimpressao::kSecao, "largura", 58) == 80 ? 80 : 58;
        DefinirConfigImpressora(config);
    } catch (...) {
    }
}

void SalvarImpressora() {
    // Saves a snapshot, so a concurrent DefinirConfigImpressora during the write does not mix
    // values. The write's result is not passed on.
    const TConfigImpressora config = LerConfigImpressora();
    AlterarImpressoraIni([&](TArquivoIni& ini) {
        ini.GravarTexto(uimpressao::kSecao, "impressora", config.Impressora);
        ini.GravarInteiro(uimpressao::kSecao, "modo", static_cast<int>(config.Modo));
        ini.GravarInteiro(uimpressao::kSecao, "largura", config.LarguraRolo);
    });
}

void ListarImpressoras(std::vector<std::string>& lista) {
    AvisarLeituraBloqueante("a lista de impressoras");
    lista.clear();
    std::vector<std::string> virtuais;
    // Names are moved out of the returned vector into two groups, keeping each group's system
    // order. Virtual printers are appended after the physical ones.
    for (std::string& nome : ImpressorasSistema()->Listar())
        (uimpressao::NomeVirtual(nome) ? virtuais : lista).push_back(std::move(nome));
    for (std::string& nome : virtuais)
        lista.push_back(std::move(nome));
}

void TraduzirEstadoImpressora(const TEstadoImpressoraSistema& estado, bool& pronta,
                              std::string& mensagem) {
    // With no state reported, the printer counts as ready.
    pronta = true;
    if (!estado.TemEstado) {
        mensagem = "Impressora encontrada.";
        return;
    }
    // Matches on the reason with its severity suffix stripped, so "offline-report" and
    // "offline-error" both count as offline.
    auto tem = [&](std::initializer_list<std::string_view> bases) {
        for (const std::string& m : estado.Motivos) {
            const std::string base = uimpressao::MotivoBase(m);
            for (std::string_view b : bases)
                if (base == b) return true;
        }
        return false;
    };
    // Only reasons ending in "-error" mark the printer as failing; an unknown "-warning" or
    // "-report" reason leaves it ready.
    auto temErro = [&] {
        for (const std::string& m : estado.Motivos)
            if (m.size() > 6 && m.compare(m.size() - 6, 6, "-error") == 0) return true;
        return false;
    };
    pronta = false;
    // The order sets priority: a printer both offline and out of media reports offline.
    if (tem({"offline"}))
        mensagem = "Impressora desligada (offline). Ligue e confira o cabo USB.";
    else if (tem({"media-empty", "media-needed"}))
        mensagem = "Impressora sem papel ou sem etiqueta.";
    else if (tem({"media-jam"}))
        mensagem = "Papel preso na impressora.";
    else if (estado.Estado == 5 || tem({"paused"}))
        mensagem = "A fila da impressora está pausada no sistema.";
    else if (temErro())
        mensagem = "A impressora está com erro.";
    else {
        pronta = true;
        mensagem = "Impressora pronta.";
    }
}

void SituacaoImpressora(bool& pronta, std::string& mensagem) {
    AvisarLeituraBloqueante("a situação da impressora");
    pronta = false;
    const std::shared_ptr<TImpressorasSistema> sistema = ImpressorasSistema();
    const std::string alvo = uimpressao::ImpressoraAlvo(*sistema);
    if (alvo.empty()) {
        mensagem = "Nenhuma impressora instalada neste computador.";
        return;
    }
    const TEstadoImpressoraSistema estado = sistema->Estado(alvo);
    if (!estado.Encontrada) {
        mensagem = "O sistema não achou a impressora \"" + alvo + "\". Escolha outra na lista.";
        return;
    }
    TraduzirEstadoImpressora(estado, pronta, mensagem);
}

// A FalhaEnvio result, or any result not listed, falls through to the generic failure message
// after the switch.
bool ImprimirBruto(std::string_view bytes, std::string& erro) {
    erro.clear();
    const std::shared_ptr<TImpressorasSistema> sistema = ImpressorasSistema();
    const std::string alvo = uimpressao::ImpressoraAlvo(*sistema);
    if (alvo.empty()) {
        erro = "Nenhuma impressora encontrada.";
        return false;
    }
    switch (sistema->EnviarBruto(alvo, bytes, uimpressao::kTituloJob)) {
        case TResultadoJobBruto::Enviado:
            return true;
        case TResultadoJobBruto::NaoAbriu:
            erro = "O sistema não abriu a impressora \"" + alvo + "\".";
            return false;
        case TResultadoJobBruto::Recusou:
            erro = "O sistema recusou a impressão. Confira a fila de impressão.";
            return false;
        case TResultadoJobBruto::FalhaEnvio:
            break;
    }
    erro = "Falha ao enviar para a impressora " + alvo + ".";
    return false;
}

// One fixed job per mode: the Argox modes share one, Zebra has its own, and every other mode,
// meTermica included, gets the default one.
std::string TextoTeste(TModoEtiqueta modo) {
    switch (modo) {
        case meArgox:
        case meArgox110:
            return "\x02"
                   "e\x02n\x02L\rD11\r151100000300030TESTE ORVALIS\r152200000600030R$ 9,99\rE\r";
        case meZebra:
            return "\nN\nA30,32,0,3,1,1,N,\"TESTE ORVALIS\"\nA30,72,0,4,2,2,N,\"R$ 9,99\"\nP1\n";
        default:
            return "\x1b@TESTE ORVALIS\nImpressora configurada.\n\n\n\n";
    }
}

std::string TextoTeste() {
    return TextoTeste(ModoEtiquetaConfigurado());
}

bool ImprimirTeste(std::string& erro) {
    return ImprimirBruto(TextoTeste(), erro);
}

std::string CaminhoMarcaCelular() {
    return ObterPastaDados() + uimpressao::kArquivoMarca;
}

bool ImprimirDoCelularLigado() {
    try {
        std::error_code ec;
        // The error_code overload does not throw; when the check itself fails it returns false, so
        // the feature reads as on.
        return !std::filesystem::exists(CaminhoMarcaCelular(), ec);
    } catch (...) {
        return true;
    }
}

void DefinirImprimirDoCelular(bool ligado) {
    try {
        const std::string caminho = CaminhoMarcaCelular();
        if (ligado) {
            std::error_code ec;
            // Removing with an error_code means an already absent marker is no failure.
            std::filesystem::remove(caminho, ec);
        } else {
            // The write's result is ignored and any exception is swallowed, so the switch never
            // reports an error.
            GravarArquivoAtomico(caminho,
                                 "A loja desligou \"Imprimir as etiquetas do celular neste "
                                 "computador\" em Configurar.\n");
        }
    } catch (...) {
    }
}

bool EtiquetadoraConfigurada() {
    const TModoEtiqueta modo = ModoEtiquetaConfigurado();
    // True for modes 1 to 3; meTermica, the default, is the only mode that gives false.
    return modo == meArgox || modo == meZebra || modo == meArgox110;
}

}  // namespace ov
