/*
 * Builds the fixed-width item file that a scale's software reads, and keeps the scale settings and
 * the automatic-send state. Folder, file name and format live in the printer ini; the folder and
 * file are also cached in module globals guarded by gTrava. Items come either from the server
 * (paged 1000 at a time) or from the local catalogue. Both paths go through GravarArquivoBalanca,
 * which checks each item, settles duplicate PLUs, picks the line format and writes the file
 * atomically. SincronizarBalanca is the periodic entry: it reads the company's auto flag and
 * pending count, compares the server's change stamp with the last one sent, and sends when needed.
 */
#include "products/ubalancaenv.h"

#include "core/uapi.h"
#include "core/uarquivos.h"
#include "core/udatahora.h"
#include "core/unumeros.h"
#include "core/uprod.h"
#include "core/utexto.h"
#include "platform/uini.h"
#include "products/ubalancaenv_demo.h"
#include "products/uetiqueta.h"
#include "products/uimpressao.h"

#include <QDir>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unordered_map>

#include <sys/stat.h>

namespace ov {

namespace ubalancaenv {

constexpr const char* kSecao = "balanca";
constexpr const char* kArquivoPadrao = "TXITENS.txt";

std::mutex gTrava;
std::string gPasta;
bool gPastaDefinida = false;  // until set or loaded, the folder is the default
std::string gArquivo;
// Becomes true once the server's auto flag has been read or saved. Until then BalancaAutomatica
// reports false and SincronizarBalanca applies no wait.
bool gEstadoConhecido = false;
bool gAuto = false;
// Time in ms of the last check that SincronizarBalanca let through, used for its five-minute wait.
int64_t gUltimaVerificacao = 0;
// When set, this clock replaces the tick counter (see DefinirRelogioBalanca).
std::function<int64_t()> gRelogio;
// Set while a SincronizarBalanca runs; a second call made meanwhile returns at once.
std::atomic<bool> gOcupada{false};

int64_t AgoraMs() {
    // The clock is copied under the lock and called outside it, so a clock function that takes
    // gTrava itself cannot deadlock on the non-recursive mutex.
    std::function<int64_t()> relogio;
    {
        std::lock_guard<std::mutex> trava(gTrava);
        relogio = gRelogio;
    }
    if (relogio) return relogio();
    return TiquesMs();
}

std::string Minusculas(std::string_view texto) {
    std::string r(texto);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

std::string ComBarra(std::string pasta) {
    // An empty folder stays empty, so callers can still tell that it is unset.
    if (!pasta.empty() && pasta.back() != '/') pasta += '/';
    return pasta;
}

std::string FormatoConfigurado() {
    return Minusculas(Aparar(LerImpressoraIni().LerTexto(kSecao, "formato", "")));
}

std::string EmpresaCodificada() {
    return CodificarUrl(EmpresaId());
}

TItemBal ItemDe(std::string codigo, std::string nome, double preco, bool porPeso, int validade) {
    TItemBal item;
    item.codigo = SoDigitos(codigo);
    item.nome = std::move(nome);
    item.preco = preco;
    item.porPeso = porPeso;
    item.validade = validade;
    int64_t plu = 0;
    const char* fim = item.codigo.data() + item.codigo.size();
    // plu is the numeric value of the digits in codigo. It stays 0 when codigo is empty or does
    // not parse to its end, and on overflow from_chars leaves it at 0.
    if (item.codigo.empty() || std::from_chars(item.codigo.data(), fim, plu).ptr != fim) plu = 0;
    item.plu = plu;
    return item;
}

// The file mode other programs can read: what a new file would get under this process's umask
// (read from /proc, since umask() can only be read by changing it).
mode_t ModoArquivoComum() {
    std::ifstream status("/proc/self/status");
    std::string linha;
    while (std::getline(status, linha)) {
        if (linha.rfind("Umask:", 0) != 0) continue;
        try {
            // For example, "Umask:\t0022" gives 0666 & ~022 = 0644. A line that fails to parse
            // falls through to the 0644 default.
            return static_cast<mode_t>(0666 & ~std::stoi(linha.substr(6), nullptr, 8));
        } catch (...) {
            break;
        }
    }
    return 0644;
}

// The part of a file-helper message that the system gave ("...: sem espaço no disco").
std::string MensagemSistema(const std::string& mensagem) {
    const size_t p = mensagem.rfind(": ");
    return p == std::string::npos ? mensagem : mensagem.substr(p + 2);
}

}  // namespace ubalancaenv

std::string PastaBalancaPadrao() {
    return ubalancaenv::ComBarra(QDir::homePath().toStdString()) + "Balanca/";
}

std::string PastaBalanca() {
    std::lock_guard<std::mutex> trava(ubalancaenv::gTrava);
    // Until a folder is set or loaded, this returns the default under the home folder.
    return ubalancaenv::gPastaDefinida ? ubalancaenv::gPasta : PastaBalancaPadrao();
}

std::string ArquivoBalanca() {
    std::lock_guard<std::mutex> trava(ubalancaenv::gTrava);
    return ubalancaenv::gArquivo.empty() ? ubalancaenv::kArquivoPadrao : ubalancaenv::gArquivo;
}

void DefinirPastaBalanca(const std::string& pasta) {
    std::lock_guard<std::mutex> trava(ubalancaenv::gTrava);
    ubalancaenv::gPasta = pasta;
    ubalancaenv::gPastaDefinida = true;
}

void DefinirArquivoBalanca(const std::string& arquivo) {
    std::lock_guard<std::mutex> trava(ubalancaenv::gTrava);
    // A name made only of blanks is stored as empty, so ArquivoBalanca falls back to TXITENS.txt.
    // Any other name is stored as given, untrimmed.
    ubalancaenv::gArquivo = std::string(Aparar(arquivo)).empty() ? std::string() : arquivo;
}

void CarregarConfigBalanca() {
    // A failure while reading the ini is swallowed, and whatever was already set stays.
    try {
        const TArquivoIni ini = LerImpressoraIni();
        DefinirPastaBalanca(ini.LerTexto(ubalancaenv::kSecao, "pasta", PastaBalancaPadrao()));
        DefinirArquivoBalanca(ini.LerTexto(ubalancaenv::kSecao, "arquivo", ""));
    } catch (...) {
    }
}

void SalvarConfigBalanca() {
    // Folder and file are read through the accessors, so a folder that was never set is saved as
    // the home default.
    const std::string pasta = PastaBalanca();
    const std::string arquivo = ArquivoBalanca();
    AlterarImpressoraIni([&](TArquivoIni& ini) {
        ini.GravarTexto(ubalancaenv::kSecao, "pasta", pasta);
        ini.GravarTexto(ubalancaenv::kSecao, "arquivo", arquivo);
    });
}

bool BalancaConfigurada() {
    const TArquivoIni ini = LerImpressoraIni();
    // Only an explicit, non-blank "pasta" key counts; the in-memory default does not.
    return ini.TemChave(ubalancaenv::kSecao, "pasta") &&
           !Aparar(ini.LerTexto(ubalancaenv::kSecao, "pasta")).empty();
}

namespace ubalancaenv {

// LimparNomeBalanca into saida (cleared first), without intermediate texts.
void LimparNomeEm(std::string_view nome, std::string& saida) {
    saida.clear();
    // Each accented two-byte pair that LetraSemAcento recognises becomes one letter, and
    // lower-case ASCII becomes upper case. Bytes 33..126 are kept. Each run of other bytes
    // (spaces, controls, unmatched bytes) becomes a single space, never a leading one.
    for (size_t i = 0; i < nome.size(); ++i) {
        char c = nome[i];
        if (i + 1 < nome.size()) {
            if (const char letra = LetraSemAcento(static_cast<unsigned char>(c),
                                                  static_cast<unsigned char>(nome[i + 1]))) {
                c = letra;
                ++i;
            }
        }
        const unsigned char b = static_cast<unsigned char>(c);
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (b >= 33 && b <= 126) {
            saida += c;
        } else if (!saida.empty() && saida.back() != ' ') {
            saida += ' ';
        }
    }
    // The space left by a final run of other bytes is dropped.
    while (!saida.empty() && saida.back() == ' ')
        saida.pop_back();
}

void AcrescentarDigitos(std::string& saida, int64_t valor, int largura) {
    char texto[24];
    // Writes exactly largura digits, zero-padded, filling from the right. Higher digits of a
    // larger valor are lost: 1234567 at width 6 gives 234567. largura must stay within the 24-byte
    // buffer.
    for (int i = largura - 1; i >= 0; --i) {
        texto[i] = static_cast<char>('0' + valor % 10);
        valor /= 10;
    }
    saida.append(texto, static_cast<size_t>(largura));
}

void AcrescentarPreenchido(std::string& saida, std::string_view texto, size_t tamanho) {
    // The text is cut to tamanho or padded with spaces, so exactly tamanho bytes are appended.
    if (texto.size() > tamanho) texto = texto.substr(0, tamanho);
    saida.append(texto);
    saida.append(tamanho - texto.size(), ' ');
}

// The price field holds six digits of cents: R$ 9.999,99 at most.
constexpr int64_t kMaiorPrecoBalanca = 999999;

// One line of an item that ConferirItemBalanca accepts (without CR LF) appended to saida; nome
// is a buffer for the cleaned name, kept between lines.
void AcrescentarLinha(std::string& saida, const TItemBal& item, TFormatoBalanca formato,
                      std::string& nome) {
    const size_t inicio = saida.size();
    // The record starts with "01" for Itensmgv and "0100" for the others. Next comes '0' for a
    // weighed item or '1' otherwise.
    saida += formato == TFormatoBalanca::Itensmgv ? "01" : "0100";
    saida += item.porPeso ? '0' : '1';
    // The clamps keep each number inside its field width. ConferirItemBalanca already refuses
    // codes over six digits and prices out of range, so for accepted items only the validity can
    // actually be cut.
    const int64_t plu = std::clamp<int64_t>(item.plu, 0, 999999);
    AcrescentarDigitos(saida, plu, 6);
    AcrescentarDigitos(
        saida, std::clamp<int64_t>(ArredondarCentavos(item.preco), 0, kMaiorPrecoBalanca), 6);
    AcrescentarDigitos(saida, std::clamp(item.validade, 0, 999), 3);
    LimparNomeEm(item.nome, nome);
    if (formato == TFormatoBalanca::Simples) {
        // Simples ends the line with the name, up to 40 bytes, and no padding.
        saida.append(std::string_view(nome).substr(0, 40));
        return;
    }
    const std::string_view limpo(nome);
    AcrescentarPreenchido(saida, limpo.substr(0, 25), 25);
    // There are two 25-byte name fields: the first 25 bytes of the name, then the next 25 trimmed.
    // A name of 25 bytes or fewer is written in both fields.
    if (limpo.size() <= 25)
        AcrescentarPreenchido(saida, limpo.substr(0, 25), 25);
    else
        AcrescentarPreenchido(saida, Aparar(limpo.substr(25, 25)), 25);
    if (formato == TFormatoBalanca::Completo) {
        // Completo pads the line to 120 bytes from its own start (inicio, since saida holds
        // earlier lines). With 4 + 1 + 6 + 6 + 3 = 20 bytes plus 50 name bytes, the pad is 120 −
        // 70 = 50 spaces.
        saida.append(inicio + 120 - saida.size(), ' ');
        return;
    }
    // Itensmgv ends with a fixed tail and the PLU repeated in six digits, which makes 150 bytes in
    // all.
    saida += "0000000000000000110000000000000000";
    saida.append(11, ' ');
    saida.append(31, '0');
    AcrescentarDigitos(saida, plu, 6);
}

}  // namespace ubalancaenv

std::string LimparNomeBalanca(std::string_view nome) {
    std::string saida;
    ubalancaenv::LimparNomeEm(nome, saida);
    return std::string(Aparar(saida));
}

std::string ConferirItemBalanca(const TItemBal& item) {
    // Checks run in order: the code is present, it has at most six digits, and the rounded price
    // is 0..999999 cents. The first check that fails gives the message; an empty text accepts the
    // item.
    if (item.codigo.empty()) return item.nome + ": sem código numérico (PLU)";
    if (item.codigo.size() > 6)
        return item.nome + ": código com " + std::to_string(item.codigo.size()) +
               " dígitos (máx. 6 pra balança)";
    // Cut to fit the field the scale would charge another price: 999999 is R$ 9.999,99, and
    // 000000 would sell a product with a negative price for nothing.
    const int64_t centavos = ArredondarCentavos(item.preco);
    if (centavos > ubalancaenv::kMaiorPrecoBalanca)
        return item.nome + ": preço de " + FormatarReais(item.preco) +
               " acima do que a balança aceita (máx. R$ 9.999,99)";
    if (centavos < 0)
        return item.nome + ": preço de " + FormatarReais(item.preco) +
               " negativo (a balança aceita de R$ 0,00 a R$ 9.999,99)";
    return {};
}

bool LinhaBalanca(const TItemBal& item, TFormatoBalanca formato, std::string& linha,
                  std::string& aviso) {
    linha.clear();
    aviso = ConferirItemBalanca(item);
    // On refusal linha stays empty and aviso says why.
    if (!aviso.empty()) return false;
    std::string nome;
    ubalancaenv::AcrescentarLinha(linha, item, formato, nome);
    return true;
}

std::string FormatarDataServidor(std::string_view texto) {
    // A text of 18 characters or fewer gives an empty result, as does a value that LerDataHoraUtc
    // reads as 0.
    if (texto.size() <= 18) return {};
    const TDateTime local = LerDataHoraUtc(texto);
    if (local == 0) return {};
    return FormatarDataHora(local, "dd/mm/yyyy hh:nn");
}

bool UsarFormatoCompleto(const std::string& pasta) {
    const std::string formato = ubalancaenv::FormatoConfigurado();
    // An explicit format in the ini wins. Otherwise the first candidate file with a non-empty
    // first line decides: over 99 bytes means the long format, and that choice is saved as
    // "completo" so later calls skip reading files.
    if (formato == "completo" || formato == "itensmgv") return true;
    if (formato == "simples") return false;
    const std::string arquivo = ArquivoBalanca();
    const std::string base = std::filesystem::path(arquivo).replace_extension().string();
    // For example, ITENS.TXT gives the candidates pasta + ITENS.TXT and pasta + ITENS.BAK,
    // followed by the two default names.
    const std::string candidatos[] = {pasta + arquivo, pasta + base + ".BAK", pasta + "TXITENS.TXT",
                                      pasta + "TXITENS.BAK"};
    for (const std::string& candidato : candidatos) {
        std::ifstream entrada(candidato, std::ios::binary);
        if (!entrada) continue;
        std::string linha;
        if (!std::getline(entrada, linha)) continue;
        // A CR from a CR LF file is dropped before the line is measured.
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        if (linha.empty()) continue;
        if (linha.size() > 99) {
            AlterarImpressoraIni([](TArquivoIni& ini) {
                ini.GravarTexto(ubalancaenv::kSecao, "formato", "completo");
            });
            return true;
        }
        // A short first line ends the search, and the file is taken as Simples.
        return false;
    }
    return false;
}

bool GravarArquivoBalanca(TItensBal& itens, bool marcar, int& linhas,
                          std::vector<std::string>& avisos, std::string& caminho,
                          std::string& erro) {
    linhas = 0;
    avisos.clear();
    caminho.clear();
    erro.clear();

    // PLU check: at most one accepted item per PLU at a time, kept in the map.
    std::unordered_map<int64_t, size_t> aceitos;
    aceitos.reserve(itens.size());
    for (size_t i = 0; i < itens.size(); ++i) {
        TItemBal& item = itens[i];
        // The mark is cleared first, so marks from an earlier call on the same items don't count.
        item.aceito = false;
        if (!ConferirItemBalanca(item).empty()) continue;
        const auto achado = aceitos.find(item.plu);
        if (achado == aceitos.end()) {
            item.aceito = true;
            aceitos.emplace(item.plu, i);
            continue;
        }
        TItemBal& outro = itens[achado->second];
        // The first holder of a PLU keeps it unless it has no positive price and the newcomer has
        // one. For example, PLU 12 at 0,00 followed by PLU 12 at 5,90: the 5,90 item is written
        // and the earlier one is reported.
        if (outro.preco > 0 || !(item.preco > 0)) {
            avisos.push_back(item.nome + ": mesmo número de balança de \"" + outro.nome + "\" (" +
                             item.codigo + ")");
        } else {
            outro.aceito = false;
            item.aceito = true;
            achado->second = i;
            avisos.push_back(outro.nome + ": mesmo número de balança de \"" + item.nome + "\" (" +
                             item.codigo + ")");
        }
    }

    const std::string pastaConfig(Aparar(PastaBalanca()));
    const std::string pasta = ubalancaenv::ComBarra(pastaConfig);
    TFormatoBalanca formato = TFormatoBalanca::Simples;
    // An empty folder keeps Simples without reading any file. "itensmgv" in the ini overrides
    // whatever UsarFormatoCompleto chose.
    if (!pastaConfig.empty() && UsarFormatoCompleto(pasta)) formato = TFormatoBalanca::Completo;
    if (ubalancaenv::FormatoConfigurado() == "itensmgv") formato = TFormatoBalanca::Itensmgv;

    std::string bytes;
    // Reserved per line: 150 bytes + CR LF for Itensmgv and 120 + CR LF for Completo; Simples
    // lines are shorter.
    bytes.reserve(itens.size() * (formato == TFormatoBalanca::Itensmgv ? 152 : 122));
    std::string nome;
    for (const TItemBal& item : itens) {
        // Refused items are reported here in list order, after any duplicate-PLU messages. Items
        // that lost their PLU add no second message.
        if (std::string aviso = ConferirItemBalanca(item); !aviso.empty()) {
            avisos.push_back(std::move(aviso));
        } else if (item.aceito) {
            ubalancaenv::AcrescentarLinha(bytes, item, formato, nome);
            bytes += "\r\n";
            ++linhas;
        }
    }

    // Lines are built before the folder check, so linhas and avisos are already filled when the
    // call fails for lack of a folder.
    if (pastaConfig.empty()) {
        erro = "Escolha a pasta da balança.";
        return false;
    }
    const std::string arquivo = ArquivoBalanca();
    // With Itensmgv and the default file name, the file becomes ITENSMGV.TXT; any other configured
    // name is kept.
    caminho = pasta + ((formato == TFormatoBalanca::Itensmgv &&
                        ubalancaenv::Minusculas(arquivo) == "txitens.txt")
                           ? std::string("ITENSMGV.TXT")
                           : arquivo);
    std::error_code ec;
    // A folder that already exists leaves ec clear.
    std::filesystem::create_directories(pasta, ec);
    std::string mensagem;
    if (ec) {
        mensagem = DescreverErroArquivo(ec.value());
    } else if (!GravarArquivoAtomico(caminho, bytes, &mensagem)) {
        // Only the system's part of the message is kept, because erro adds the path itself.
        mensagem = ubalancaenv::MensagemSistema(mensagem);
        if (mensagem.empty()) mensagem = "erro desconhecido";
    } else {
        mensagem.clear();
        // The scale's software reads the file: ordinary permissions, not the private ones of
        // the program's own files.
        ::chmod(caminho.c_str(), ubalancaenv::ModoArquivoComum());
    }
    if (!mensagem.empty()) {
        erro = "Não consegui gravar em " + caminho + ": " + mensagem;
        return false;
    }

    // marcar clears the pending flag on all of the company's products and stamps the company with
    // the server's current UTC time. The responses to these two calls do not change the result.
    if (marcar) {
        const std::string empresa = ubalancaenv::EmpresaCodificada();
        ChamarApiComRenovacao(
            "PATCH", "/rest/v1/produtos?empresa_id=eq." + empresa + "&balanca_pendente=eq.true",
            R"({"balanca_pendente":false})", "return=minimal");
        const std::string carimbo =
            FormatarDataHora(ObterAgoraServidorUtc(), "yyyy-mm-dd\"T\"hh:nn:ss\"Z\"");
        ChamarApiComRenovacao("PATCH", "/rest/v1/empresas?id=eq." + empresa,
                              TObjetoJson().Texto("balanca_sincronizado_em", carimbo).Json(),
                              "return=minimal");
    }
    erro.clear();
    return true;
}

bool ConsultarBalancaAlteradoEm(std::string& carimbo) {
    carimbo.clear();
    try {
        const TRespostaHttp r =
            ChamarApiComRenovacao("POST", "/rest/v1/rpc/balanca_alterado_em", "{}");
        // A reply that fails ConferirResposta gives false. A valid reply whose body is not a JSON
        // string gives true with an empty carimbo.
        if (!ConferirResposta(r)) return false;
        TDocumentoJson documento;
        if (documento.Analisar(r.Corpo) && documento.Raiz().is_string())
            carimbo = TextoJson(documento.Raiz());
        return true;
    } catch (...) {
        return false;
    }
}

bool EnviarBalancaDoServidor(int& linhas, std::vector<std::string>& avisos, std::string& caminho,
                             std::string& erro) {
    linhas = 0;
    avisos.clear();
    caminho.clear();
    erro.clear();
    if (EmModoDemo()) {
        // What the file would hold; the scale's folder is left as it is.
        linhas = LinhasBalancaDemo();
        caminho = PastaBalanca() + ArquivoBalanca();
        return true;
    }
    std::string carimbo;
    // The stamp is read before the products are downloaded, and it is stored only after the file
    // has been written.
    const bool consultou = ConsultarBalancaAlteradoEm(carimbo);

    const std::string empresa = EmpresaId();
    TItensBal itens;
    // Pages of 1000 rows are ordered by nome and then id. A page with fewer than 1000 rows is the
    // last one, so an exact multiple of 1000 costs one extra, empty request.
    for (int offset = 0;; offset += 1000) {
        const TRespostaHttp r = ChamarApiComRenovacao(
            "GET",
            "/rest/v1/produtos?select=codigo,nome,preco,vendido_por_peso,validade_dias"
            "&empresa_id=eq." +
                CodificarUrl(empresa) +
                "&enviar_balanca=eq.true&order=nome.asc,id.asc&limit=1000&offset=" +
                std::to_string(offset));
        if (!ConferirResposta(r, {200}, erro)) return false;
        TDocumentoJson documento;
        if (!documento.Analisar(r.Corpo) || !documento.EhLista()) {
            erro = "Resposta inesperada do servidor.";
            return false;
        }
        size_t linhasPagina = 0;
        for (TElementoJson linha : TListaElementosJson(documento.Raiz())) {
            ++linhasPagina;
            itens.push_back(ubalancaenv::ItemDe(
                LerTextoJson(linha, "codigo"), LerTextoJson(linha, "nome"),
                LerNumeroJson(linha, "preco"), LerLogicoJson(linha, "vendido_por_peso"),
                static_cast<int>(LerInteiroJson(linha, "validade_dias"))));
        }
        if (linhasPagina < 1000) break;
    }
    if (!GravarArquivoBalanca(itens, true, linhas, avisos, caminho, erro)) return false;
    // The sent stamp is stored per company, and only when the query worked and returned a value.
    // SincronizarBalanca compares the server's stamp against it.
    if (consultou && !carimbo.empty() && !empresa.empty())
        AlterarImpressoraIni([&](TArquivoIni& ini) {
            ini.GravarTexto(ubalancaenv::kSecao, "enviado_" + empresa, carimbo);
        });
    return true;
}

bool GravarBalancaDaListaLocal(int& linhas, std::vector<std::string>& avisos, std::string& caminho,
                               std::string& erro) {
    linhas = 0;
    avisos.clear();
    caminho.clear();
    erro.clear();
    // The store's own list, read in place (ListarProdutos would copy the whole catalogue).
    TCadastroProdutos& cadastro = CadastroProdutos();
    if (!cadastro.GarantirLocal()) {
        erro = "Não tenho a lista de produtos guardada neste computador.";
        return false;
    }
    TItensBal itens;
    for (const TProd& p : cadastro.Registros())
        if (p.enviar_balanca)
            itens.push_back(ubalancaenv::ItemDe(p.codigo, p.nome, p.preco, p.vendido_por_peso,
                                                p.validade_dias));
    // With marcar false, the server's pending flags and sync stamp are left untouched.
    return GravarArquivoBalanca(itens, false, linhas, avisos, caminho, erro);
}

std::string ResumoBalancaLocal(int linhas, size_t avisos) {
    std::string texto = std::to_string(linhas) + " produto(s)";
    // For example, 120 lines and 3 warnings give "120 produto(s), 3 de fora".
    if (avisos > 0) texto += ", " + std::to_string(avisos) + " de fora";
    return texto;
}

bool CarregarEstadoBalanca(bool& automatico, std::string& ultimoEnvio, int& aguardando,
                           std::string& erro) {
    automatico = false;
    ultimoEnvio.clear();
    aguardando = 0;
    erro.clear();
    if (EmModoDemo()) {
        EstadoBalancaDemo(ultimoEnvio, aguardando);
        return true;
    }
    const std::string empresa = ubalancaenv::EmpresaCodificada();
    const TRespostaHttp r = ChamarApiComRenovacao(
        "GET", "/rest/v1/empresas?select=balanca_auto,balanca_sincronizado_em&id=eq." + empresa);
    if (!ConferirResposta(r, {200}, erro)) return false;
    TDocumentoJson documento;
    // Only the first row is read; a first row that is not an object leaves the defaults.
    if (documento.Analisar(r.Corpo) && documento.EhLista()) {
        for (TElementoJson linha : TListaElementosJson(documento.Raiz())) {
            if (linha.is_object()) {
                automatico = LerLogicoJson(linha, "balanca_auto");
                ultimoEnvio = FormatarDataServidor(LerTextoJson(linha, "balanca_sincronizado_em"));
            }
            break;
        }
    }
    {
        // The flag is cached before the pending count is fetched, so it holds even when that count
        // fails.
        std::lock_guard<std::mutex> trava(ubalancaenv::gTrava);
        ubalancaenv::gEstadoConhecido = true;
        ubalancaenv::gAuto = automatico;
    }
    const TRespostaHttp p = ChamarApiComRenovacao(
        "GET", "/rest/v1/produtos?select=id&empresa_id=eq." + empresa +
                   "&enviar_balanca=eq.true&balanca_pendente=eq.true&limit=1000");
    // Only a request with no reply at all fails here. An error status leaves aguardando at 0 and
    // still returns true.
    if (!p.Respondeu) {
        erro = p.Erro;
        return false;
    }
    if (ConferirResposta(p)) {
        TDocumentoJson lista;
        if (lista.Analisar(p.Corpo) && lista.EhLista())
            aguardando =
                static_cast<int>(std::min<size_t>(TListaElementosJson(lista.Raiz()).size(), 1000));
    }
    return true;
}

bool SalvarBalancaAuto(bool automatico, std::string& erro) {
    erro.clear();
    if (EmModoDemo()) return true;
    const TRespostaHttp r = ChamarApiComRenovacao(
        "PATCH", "/rest/v1/empresas?id=eq." + ubalancaenv::EmpresaCodificada(),
        TObjetoJson().Logico("balanca_auto", automatico).Json(), "return=minimal");
    // The cache changes only after the server accepts with 200 or 204.
    if (!ConferirResposta(r, {200, 204}, erro)) return false;
    std::lock_guard<std::mutex> trava(ubalancaenv::gTrava);
    ubalancaenv::gEstadoConhecido = true;
    ubalancaenv::gAuto = automatico;
    return true;
}

bool BalancaAutomatica() {
    std::lock_guard<std::mutex> trava(ubalancaenv::gTrava);
    return ubalancaenv::gEstadoConhecido && ubalancaenv::gAuto;
}

void SincronizarBalanca() {
    using namespace ubalancaenv;
    // Nothing happens in demo mode, without a folder or without a company.
    if (EmModoDemo() || Aparar(PastaBalanca()).empty() || EmpresaId().empty()) return;
    // exchange returns the previous value, so only the call that switches it from false to true
    // goes on. TLiberar resets it on every exit, including one by exception.
    if (gOcupada.exchange(true)) return;
    struct TLiberar {
        ~TLiberar() { gOcupada = false; }
    } liberar;
    try {
        const int64_t agora = AgoraMs();
        {
            std::lock_guard<std::mutex> trava(gTrava);
            // While auto is known to be off, the server is asked at most once every 300000 ms.
            // With auto on or unknown, every call checks. For example, a last check at 1000000
            // makes a call at 1200000 return.
            if (gEstadoConhecido && !gAuto && agora - gUltimaVerificacao < 300000) return;
            gUltimaVerificacao = agora;
        }
        bool automatico = false;
        std::string ultimo, erro;
        int aguardando = 0;
        if (!CarregarEstadoBalanca(automatico, ultimo, aguardando, erro) || !automatico) return;
        // Pending products cause a send at once. Otherwise, when a folder is saved in the ini, the
        // server's change stamp is compared as text with the one stored at the last send, and a
        // later stamp causes a send.
        bool enviar = aguardando > 0;
        if (!enviar && BalancaConfigurada()) {
            std::string carimbo;
            const std::string enviado =
                LerImpressoraIni().LerTexto(kSecao, "enviado_" + EmpresaId(), "");
            enviar = ConsultarBalancaAlteradoEm(carimbo) && !carimbo.empty() && carimbo > enviado;
        }
        if (!enviar) return;
        int linhas = 0;
        std::vector<std::string> avisos;
        std::string caminho;
        // The outcome is not reported to anyone; pending products will still be pending on the
        // next call.
        EnviarBalancaDoServidor(linhas, avisos, caminho, erro);
    } catch (...) {
    }
}

void DefinirRelogioBalanca(std::function<int64_t()> relogio) {
    std::lock_guard<std::mutex> trava(ubalancaenv::gTrava);
    ubalancaenv::gRelogio = std::move(relogio);
}

void ZerarEstadoBalanca() {
    // Clears the cached settings, state and wait; gRelogio is kept.
    std::lock_guard<std::mutex> trava(ubalancaenv::gTrava);
    ubalancaenv::gPasta.clear();
    ubalancaenv::gPastaDefinida = false;
    ubalancaenv::gArquivo.clear();
    ubalancaenv::gEstadoConhecido = false;
    ubalancaenv::gAuto = false;
    ubalancaenv::gUltimaVerificacao = 0;
}

}  // namespace ov
