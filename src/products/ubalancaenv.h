#pragma once

// The scale item file: the products marked for the shop's scale written as a text file its
// own software reads from a folder, in one of three line formats, with the PLU checks and the
// products left out named. The folder, file name and format live in section "balanca" of
// "impressora.ini"; the company's automatic mode lives in the backend, and the main window's
// minute timer calls SincronizarBalanca to rewrite the file when the server has news.
// Everything here runs on the interface thread.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

// One product for the scale.
struct TItemBal {
    std::string codigo;  // the digits of the product's code
    std::string nome;
    int64_t plu = 0;  // the code as a number; 0 when empty or not a number
    double preco = 0;
    bool porPeso = false;
    int validade = 0;     // days
    bool aceito = false;  // set by the PLU check
};
using TItensBal = std::vector<TItemBal>;

// The line formats.
enum class TFormatoBalanca { Simples, Completo, Itensmgv };

// The folder and file name of the item file (defaults: ~/Balanca/ and "TXITENS.txt").
std::string PastaBalanca();
std::string ArquivoBalanca();
void DefinirPastaBalanca(const std::string& pasta);
void DefinirArquivoBalanca(const std::string& arquivo);
// The defaults.
std::string PastaBalancaPadrao();
// Reads "pasta" and "arquivo" (a blank file name counts as the default). Silent.
void CarregarConfigBalanca();
// Writes "pasta" and "arquivo"; the other keys of the file stay. Silent.
void SalvarConfigBalanca();
// The key "pasta" is present and not blank in the file.
bool BalancaConfigurada();

// The company's automatic flag, when the last send from the server happened (display text),
// how many products wait for the scale.
bool CarregarEstadoBalanca(bool& automatico, std::string& ultimoEnvio, int& aguardando,
                           std::string& erro);
bool SalvarBalancaAuto(bool automatico, std::string& erro);
// The flag was read or written at least once and is on.
bool BalancaAutomatica();

// The item file from the server's products (products then marked sent).
bool EnviarBalancaDoServidor(int& linhas, std::vector<std::string>& avisos, std::string& caminho,
                             std::string& erro);
// The item file from the local product list (nothing is marked).
bool GravarBalancaDaListaLocal(int& linhas, std::vector<std::string>& avisos, std::string& caminho,
                               std::string& erro);
// The product page's short account of a local write: "12 produto(s)", ", 2 de fora".
std::string ResumoBalancaLocal(int linhas, size_t avisos);
// The common writer: PLU check, lines, the file, and (marcar) products marked sent.
bool GravarArquivoBalanca(TItensBal& itens, bool marcar, int& linhas,
                          std::vector<std::string>& avisos, std::string& caminho,
                          std::string& erro);

// The minute timer's check: rewrites the file from the server when the automatic mode is on
// and products wait or the server's change stamp is newer than the last send's. With the mode
// known to be off the server is asked at most every 5 minutes. Never fails, never re-enters.
void SincronizarBalanca();

// Helpers, public for the tests.
std::string LimparNomeBalanca(std::string_view nome);
// Why an item cannot be a line of the item file, starting with its name ("Uva: ..."); empty
// when it can. Left out: no code, a code of more than 6 digits, a price the six-digit field of
// cents cannot hold (above R$ 9.999,99, or below zero).
std::string ConferirItemBalanca(const TItemBal& item);
// One line of the item, without CR LF. An item ConferirItemBalanca leaves out gives no line:
// false, with its reason in aviso.
bool LinhaBalanca(const TItemBal& item, TFormatoBalanca formato, std::string& linha,
                  std::string& aviso);
// "2026-11-08T12:40:00..." (UTC) as local "08/11/2026 09:40"; empty when not a date.
std::string FormatarDataServidor(std::string_view texto);
// Whether the lines are of 100 characters or more (formato, else detection from an existing
// file, which is then remembered as formato=completo).
bool UsarFormatoCompleto(const std::string& pasta);
// The server's stamp of the last change that concerns the scale. True when it answered 200.
bool ConsultarBalancaAlteradoEm(std::string& carimbo);
// The clock of the automatic check in milliseconds (steady unless a test sets one) and its
// state back to the start.
void DefinirRelogioBalanca(std::function<int64_t()> relogio);
void ZerarEstadoBalanca();

}  // namespace ov
