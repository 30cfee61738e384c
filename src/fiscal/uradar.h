#pragma once

// The notes radar's client: the backend follows the fiscal documents the tax authority holds
// for the shop - the NF-e suppliers issue against its CNPJ ("Entradas"), those it issued
// itself ("Saídas"), their DANFE and XML files, and an estimate of the month's Simples
// Nacional tax. Three actions on "/api/pdv/radar"; the client keeps no state. Every call
// blocks its caller (at most 120 s per request); in demo mode none makes a request.

#include "core/udatahora.h"
#include "core/ujson.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace ov {

// A text of a note kept inside the record itself when it has at most N bytes, as the access
// key, the number, the CNPJ and nearly every name have: a list of thousands of notes then makes
// no heap block per text, and a text is copied in a few fixed-size moves. A longer text (a
// server may send anything) is kept whole on the heap, its address in the record's bytes. A new
// text's bytes are left as they are; only its length is set.
template <std::size_t N>
class TTextoNota {
public:
    TTextoNota() noexcept {}
    TTextoNota(std::string_view texto) { Iniciar(texto); }
    TTextoNota(const TTextoNota& outro) { Iniciar(outro.view()); }
    TTextoNota(TTextoNota&& outro) noexcept { Tomar(outro); }
    ~TTextoNota() { delete Longo(); }

    TTextoNota& operator=(std::string_view texto) {
        assign(texto);
        return *this;
    }
    TTextoNota& operator=(const TTextoNota& outro) {
        if (this != &outro) assign(outro.view());
        return *this;
    }
    TTextoNota& operator=(TTextoNota&& outro) noexcept {
        if (this != &outro) {
            delete Longo();
            Tomar(outro);
        }
        return *this;
    }

    void assign(std::string_view texto) {
        if (texto.size() <= N) [[likely]] {
            // The text may lie in the long block it replaces: that goes only after the copy.
            std::string* antigo = Longo();
            CopiarCurto(FCurto, texto.data(), texto.size());
            FTamanho = static_cast<std::uint8_t>(texto.size());
            delete antigo;
        } else if (std::string* longo = Longo()) {
            longo->assign(texto);
        } else {
            longo = new std::string(texto);
            std::memcpy(FCurto, &longo, sizeof longo);
            FTamanho = kLongo;
        }
    }
    void clear() { assign({}); }
    bool empty() const { return size() == 0; }
    std::size_t size() const { return FTamanho == kLongo ? Longo()->size() : FTamanho; }
    const char* data() const { return FTamanho == kLongo ? Longo()->data() : FCurto; }
    std::string_view view() const { return {data(), size()}; }
    operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(view()); }

    friend bool operator==(const TTextoNota& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const TTextoNota& a, const char* b) {
        return a.view() == std::string_view(b);
    }
    friend bool operator==(const TTextoNota& a, const TTextoNota& b) {
        return a.view() == b.view();
    }
    friend std::ostream& operator<<(std::ostream& saida, const TTextoNota& t) {
        return saida << t.view();
    }

private:
    static_assert(N >= sizeof(std::string*) && N <= 64);
    static constexpr std::uint8_t kLongo = 255;

    std::string* Longo() const {
        if (FTamanho != kLongo) return nullptr;
        std::string* longo;
        std::memcpy(&longo, FCurto, sizeof longo);
        return longo;
    }
    void Iniciar(std::string_view texto) {
        FTamanho = 0;
        assign(texto);
    }
    // The other's bytes as they are (a long text's address with them); the other left empty.
    void Tomar(TTextoNota& outro) {
        std::memcpy(FCurto, outro.FCurto, N);
        FTamanho = outro.FTamanho;
        outro.FTamanho = 0;
    }
    // n (at most N) bytes as two fixed-size moves that may overlap: both read before either
    // is written, so a source inside the destination is copied right too.
    static void CopiarCurto(char* destino, const char* origem, std::size_t n) {
        const auto dois = [&]<std::size_t K>() {
            char a[K], b[K];
            std::memcpy(a, origem, K);
            std::memcpy(b, origem + n - K, K);
            std::memcpy(destino, a, K);
            std::memcpy(destino + n - K, b, K);
        };
        if constexpr (N >= 32)
            if (n >= 32) return dois.template operator()<32>();
        if constexpr (N >= 16)
            if (n >= 16) return dois.template operator()<16>();
        if (n >= 8) return dois.template operator()<8>();
        if (n >= 4) return dois.template operator()<4>();
        if (n == 0) return;
        const char a = origem[0], b = origem[n / 2], c = origem[n - 1];
        destino[0] = a;
        destino[n / 2] = b;
        destino[n - 1] = c;
    }

    char FCurto[N];
    std::uint8_t FTamanho = 0;
};

// One fiscal document. A new record's fields are set one by one (its texts empty, its
// numbers 0), never cleared as a block first: a list reader fills thousands in a row.
struct TNotaRadar {
    TNotaRadar() noexcept {}
    TTextoNota<44> chave;  // the 44-digit access key
    TTextoNota<15> numero;
    TTextoNota<18> cnpjEmissor;  // "12.345.678/0001-90"
    TTextoNota<63> nomeEmissor;  // for documents the shop issued: the customer's
    bool temPdf = false;         // the server can build a DANFE
    bool temXml = false;         // the server holds the full XML, not only the summary
    int32_t modelo = 0;          // 55 NF-e, 65 NFC-e, 57 CT-e, 59 CF-e; 0 unknown
    int32_t status = 0;          // 1 authorised, 2 cancelled, 3 denied
    double valor = 0;
    TDateTime dataEmissao = 0;  // local time; 0 when missing or unreadable
};
using TNotasRadar = std::vector<TNotaRadar>;

// One month of the tax estimate.
struct TLinhaImposto {
    std::string rotulo;
    std::string vence;
    double notas = 0;
    double aliquota = 0;  // a fraction: 0.0534 is 5,34 %
    double imposto = 0;
    bool atual = false;
    bool informado = false;  // revenue typed in by the shop rather than taken from documents
};

// The tax estimate of the current month.
struct TImpostoRadar {
    bool ehSimples = false;
    std::string rotulo;
    std::string vence;
    std::string comoFoi;
    double notas = 0;
    double imposto = 0;
    double aliquota = 0;
    double aliquotaNominal = 0;
    double receitaAnterior = 0;
    int32_t faixa = 0;
    bool acimaDoTeto = false;
    bool temVenceAgora = false;  // a tax of an earlier month is due now
    std::string venceAgoraRotulo;
    std::string venceAgoraVence;
    double venceAgoraImposto = 0;
    std::vector<TLinhaImposto> linhas;
    bool faltaHistorico = false;
    bool informou = false;
    std::string primeiraNota;  // empty when none
};

// The site action: POST of corpo to "/api/pdv/radar", 120000 ms, one renewal and repeat after
// a 401, the envelope check.
bool ChamarAcaoRadar(const std::string& corpo, TDocumentoJson& resposta, std::string& erro);

// The documents of one side (0 issued against the shop, 1 issued by it) from de to ate, both
// inclusive; info: a free text the server may send.
bool ListarNotasRadar(int documento, TDateTime de, TDateTime ate, TNotasRadar& notas,
                      std::string& info, std::string& erro);
// A document's file: tipo "danfe" gives its HTML, "xml" its decoded bytes. Empty content, or a
// base64 that cannot be decoded, is a failure.
bool BaixarArquivoRadar(const std::string& chave, int documento, const std::string& tipo,
                        std::string& conteudo, std::string& erro);
// The estimate for a Simples Nacional annex (1 to 5; any other number is asked as 1).
bool CarregarImpostoRadar(int anexo, TImpostoRadar& imposto, std::string& erro);

// "yyyy-mm-dd" (midnight, no shift) or "yyyy-mm-ddThh:nn:ss" (UTC, given in local time with
// the offset in force at that date); 0 for anything else.
TDateTime LerDataIsoRadar(std::string_view texto);
TDateTime LerDataIsoRadar(std::string_view texto, TConversorUtcLocal& conversor);
// The issue times of one reply, read as LerDataIsoRadar reads them: the offset from UTC to
// local time is asked once per UTC day (through the converter) and a time of that day is then
// a sum; a day on which the offset changes asks the converter for every time.
class TLeitorDatasRadar {
public:
    TDateTime Ler(std::string_view texto) {
        // A time of the day read last (a list holds runs of the same day): its date part is
        // compared as it is and only the clock is read. The UTC day spans at most two local
        // days, whose dates are kept.
        if (FRapido && texto.size() >= 19 && MesmoTextoDia(texto.data())) {
            const int relogio = SegundosDoRelogio(texto.data() + 11);
            if (relogio >= 0) {
                const int segundo = FResto + relogio;
                return segundo < 86400 ? FData + static_cast<double>(segundo) / 86400.0
                                       : FData + 1 + static_cast<double>(segundo - 86400) / 86400.0;
            }
        }
        return LerOutroDia(texto);
    }

private:
    TDateTime LerOutroDia(std::string_view texto);
    bool MesmoTextoDia(const char* texto) const {
        std::uint64_t a, b;
        std::uint16_t c, d;
        std::memcpy(&a, texto, 8);
        std::memcpy(&b, FTextoDia, 8);
        std::memcpy(&c, texto + 8, 2);
        std::memcpy(&d, FTextoDia + 8, 2);
        return a == b && c == d;
    }
    // Two digits as a number; 0 when one is not a digit (as the date-time reader takes a part).
    static int DoisDigitos(const char* t) {
        const unsigned a = static_cast<unsigned char>(t[0]) - '0';
        const unsigned b = static_cast<unsigned char>(t[1]) - '0';
        return a <= 9 && b <= 9 ? static_cast<int>(a * 10 + b) : 0;
    }
    // The seconds of an "hh:mm:ss" clock (its separators not looked at, a part that is no two
    // digits taken as 0, as DoisDigitos takes it); -1 past 23:59:59. The usual all-digit clock
    // is read as one machine word.
    static int SegundosDoRelogio(const char* t) {
        static_assert(std::endian::native == std::endian::little);
        std::uint64_t v;
        std::memcpy(&v, t, 8);
        const std::uint64_t digitos = v & 0x0F0F000F0F000F0FULL;
        int hora, minuto, segundo;
        if ((v & 0xF0F000F0F000F0F0ULL) == 0x3030003030003030ULL &&
            ((digitos + 0x0606000606000606ULL) & 0x1010001010001010ULL) == 0) [[likely]] {
            // Every byte a digit: each pair's tens times ten plus its units, no carry between
            // bytes (at most 99).
            const std::uint64_t pares = digitos * 10 + (digitos >> 8);
            hora = static_cast<int>(pares & 0xFF);
            minuto = static_cast<int>((pares >> 24) & 0xFF);
            segundo = static_cast<int>((pares >> 48) & 0xFF);
        } else {
            hora = DoisDigitos(t);
            minuto = DoisDigitos(t + 3);
            segundo = DoisDigitos(t + 6);
        }
        if (hora > 23 || minuto > 59 || segundo > 59) return -1;
        return (hora * 60 + minuto) * 60 + segundo;
    }
    // Local seconds since 1970 (never negative here) as a date-time, as the converter gives them.
    static TDateTime DeSegundosLocais(long long local) {
        const long long dias = local / 86400;
        if (dias > 2932896) return 0;  // past 9999-12-31
        const double data = static_cast<double>(dias + 25569);
        const double hora24 =
            static_cast<double>((local - dias * 86400) * 1000) / static_cast<double>(86400000);
        return data + hora24;
    }

    TConversorUtcLocal FConversor;
    int FAno = 0;
    int FMes = 0;
    int FDia = 0;
    bool FFixo = false;
    char FTextoDia[10] = {};  // the "yyyy-mm-dd" of the first time read on that day
    long long FBase = 0;      // the local seconds (since 1970) of that UTC day's first second
    // The same as a local date and the seconds into it, when the quick way applies to that day.
    bool FRapido = false;
    int FResto = 0;
    TDateTime FData = 0;
};

// A member as text: a string as it is, a number as its text, anything else empty.
std::string LerTextoJsonRadar(const TElementoJson& objeto, std::string_view nome);
// One note of a "listar" reply.
TNotaRadar LerNotaRadar(const TElementoJson& objeto);
// The same with a converter kept for the whole list.
TNotaRadar LerNotaRadar(const TElementoJson& objeto, TConversorUtcLocal& conversor);
// The same into a note already in its place (a list's new last element), with the times read
// by one reader for the whole list.
void LerNotaRadar(const TElementoJson& objeto, TLeitorDatasRadar& datas, TNotaRadar& nota);
// Every note of a "listar" reply's list, appended to notas, the times read by one reader.
void LerNotasRadar(const TListaElementosJson& lista, TNotasRadar& notas);
// The "imposto" object of a reply.
void LerImpostoRadar(const TElementoJson& objeto, TImpostoRadar& imposto);

// Demo answers, derived from the sample shop (uradar_demo.cpp): the documents of one side
// issued from de to ate, a document's file, the estimate from the shop's own notes.
void PreencherNotasRadarDemo(int documento, TDateTime de, TDateTime ate, TNotasRadar& notas);
void PreencherImpostoRadarDemo(TImpostoRadar& imposto);
std::string ArquivoRadarDemo(const std::string& chave, const std::string& tipo);

}  // namespace ov
