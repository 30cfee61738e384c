#pragma once

// The data folder and whole-file helpers every local file of the program goes through.

#include "platform/upastas.h"  // DescreverErroArquivo

#include <cstddef>
#include <string>
#include <string_view>

namespace ov {

// The per-user data folder ($XDG_DATA_HOME/Orvalis, by default ~/.local/share/Orvalis), with a
// trailing slash. Made ready on every call (CriarPastasPrivadas: created with mode 0700 and any
// missing parent, an existing one of this user narrowed to 0700): nothing is cached, so a
// folder deleted while the program runs comes back at the next use. Empty, with the Portuguese
// reason in erro, when there is no home folder or the folder is not this user's own (a link,
// someone else's): nothing is then read or written anywhere else.
std::string ObterPastaDados(std::string* erro = nullptr);

// The data folder + nome; empty when the data folder cannot be used (see ObterPastaDados), so
// that an empty path reads as a missing file and GravarArquivoAtomico refuses it with the
// folder's reason.
std::string CaminhoNaPastaDados(std::string_view nome);

// A sub-folder of the data folder (nome without slashes), made ready the same way, with a
// trailing slash; empty with the reason in erro when it cannot be used.
std::string ObterSubpastaDados(std::string_view nome, std::string* erro = nullptr);

// How much each kind of file of ours may hold when read back. A file over its limit is an
// error ("too large"), never cut short: a half-read file would pass for a whole one.
inline constexpr size_t kMiB = size_t{1} << 20;
// The offline queue and the copies of products, customers and staff: 100 000 records of a
// few hundred bytes each fit many times over.
inline constexpr size_t kLimiteArquivoFila = 256 * kMiB;
inline constexpr size_t kLimiteCopiaCadastro = 256 * kMiB;
// config.ini, the saved session: a few lines.
inline constexpr size_t kLimiteConfiguracao = 1 * kMiB;
inline constexpr size_t kLimiteSessaoLocal = 1 * kMiB;
// Markers and one-line texts (last login, device id, start-up entry, update notes).
inline constexpr size_t kLimiteArquivoPequeno = 64 * 1024;

// Why a file could or could not be read.
enum class TResultadoLeitura {
    Lido,          // read whole, within its limit
    Ausente,       // there is no file at the path (nothing to read, not an error)
    SemPermissao,  // the file is there but this user may not read it
    NaoComum,      // a folder, a FIFO, a device or a symbolic link stands at the path
    Grande,        // more than the limit
    Falhou,        // any other error of the system (out of file descriptors, disk error...)
};

struct TLeitura {
    TResultadoLeitura Resultado = TResultadoLeitura::Lido;
    int Codigo = 0;      // errno of the failed call, when there was one
    std::string Motivo;  // Portuguese, short: "sem permissão de leitura"; empty when read
    std::string Erro;    // "Não foi possível ler o arquivo <caminho>: <motivo>."; empty when
                         // read or missing
    bool Lido() const { return Resultado == TResultadoLeitura::Lido; }
    bool Ausente() const { return Resultado == TResultadoLeitura::Ausente; }
    // There is something at the path that could not be read.
    bool Falhou() const { return !Lido() && !Ausente(); }
};

// Reads a regular file whole into conteudo, at most limite bytes: it is opened without
// following a symbolic link and without waiting (a FIFO never blocks), checked to be a regular
// file, and read up to limite + 1 bytes, so a file that grows past the limit, or a device,
// never fills the memory. conteudo is empty unless the result is Lido. folga: room kept free
// past the end of the buffer (for a parser that reads past the text, without a copy).
TLeitura LerArquivoLimitado(const std::string& caminho, size_t limite, std::string& conteudo,
                            size_t folga = 0);

// The same file read in pieces, for a reader that must not hold a whole large file at once:
// Abrir makes the checks LerArquivoLimitado makes (no link followed, never waiting, a regular
// file within the limit by its size); Ler reads on in order and fails once more than the limit
// came (a file that grows while it is read); LerEm reads a range already read once again, from
// any thread. The file is closed by the destructor.
class TArquivoLeitura {
public:
    TArquivoLeitura() = default;
    TArquivoLeitura(const TArquivoLeitura&) = delete;
    TArquivoLeitura& operator=(const TArquivoLeitura&) = delete;
    ~TArquivoLeitura();

    // Lido when the file is open; otherwise why not (Ausente when there is none).
    TLeitura Abrir(const std::string& caminho, size_t limite);
    // The size the file had when opened.
    size_t Tamanho() const { return FTamanho; }
    // Up to n bytes from where the last call ended into destino; lidos 0 at the end. Lido, or
    // the failure (Grande past the limit; the bytes read so far are then no use).
    TLeitura Ler(char* destino, size_t n, size_t& lidos);
    // Exactly n bytes from posicao on; false when they could not all be read.
    bool LerEm(size_t posicao, char* destino, size_t n) const;

private:
    int FDescritor = -1;
    std::string FCaminho;
    size_t FLimite = 0;
    size_t FTamanho = 0;
    size_t FLido = 0;
};

// The same when the reason does not matter: the bytes, or empty when the file is missing or
// cannot be read within its limit (by default the largest file of ours).
std::string LerArquivoTexto(const std::string& caminho, size_t limite = kLimiteCopiaCadastro);

// Replaces the file by rename: writes caminho + ".tmp", flushes it to disk, renames it over
// caminho and flushes the folder. The old file stays whole until the rename, so a reader or a
// crash sees either the old or the new content. New files get mode 0600. The temporary file is
// always a new one (never through a link planted at its name); a leftover of an interrupted
// write is removed first when it is a regular file of this user, and anything else there makes
// the write fail. A path that is not absolute (the data folder could not be used) is refused
// with the data folder's reason. Returns false with a Portuguese message in erro when any step
// fails; the temporary file is then removed and the old file is untouched, except when only
// the folder's flush failed: the new content stands then but may not survive a power cut, so
// the write still counts as failed and the caller keeps what it wrote.
bool GravarArquivoAtomico(const std::string& caminho, std::string_view bytes,
                          std::string* erro = nullptr);

// A new random id for a record created on this computer: 36 lower-case characters,
// 8-4-4-4-12 hexadecimal digits, no braces.
std::string NovoIdLocal();

}  // namespace ov
