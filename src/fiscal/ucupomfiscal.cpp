/*
 * Lays out the DANFE NFC-e receipt as one printer job. LerNfcePrint reads the backend's print
 * object through LerDanfe, which takes the company, items and amounts from JSON members and the
 * number, series, protocol, key, QR text and flags from the embedded XML by plain tag searches.
 * MontarCupomNfce then appends every section to one string. Each text is first folded to printable
 * ASCII by DobrarTextoCupom, then cut, centred, justified or wrapped to the roll's columns. The
 * item, total and payment helpers choose between one line and several so no figure is cut, and
 * RasterQrCupom draws the QR code as a bitmap block.
 */
#include "fiscal/ucupomfiscal.h"

#include "core/uconfig.h"
#include "core/unumeros.h"
#include "core/utexto.h"
#include "fiscal/uqrcode.h"

#include <QString>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace ov {

namespace ucupomfiscal {

constexpr char LF = '\n';

// A negative width counts as zero and gives an empty text; a text within the width comes back
// unchanged.
std::string Cortar(std::string s, int largura) {
    if (largura < 0) largura = 0;
    if (s.size() > static_cast<size_t>(largura)) s.resize(static_cast<size_t>(largura));
    return s;
}

// The text preceded by blanks up to the width; a wider text as it is.
std::string ADireita(const std::string& s, int largura) {
    // A negative slack, for a text wider than the width, is clamped to zero blanks: ADireita("12",
    // 5) gives "   12".
    const int folga = largura - static_cast<int>(s.size());
    return std::string(static_cast<size_t>(std::max(0, folga)), ' ') + s;
}

// "1.234" from 1234: a dot before every group of three digits from the right.
std::string Milhares(int64_t n) {
    // Traced for 1234: k is 4, and at i = 1 the digits left (3) are a multiple of three, so a dot
    // goes before the "2", giving "1.234".
    std::string d = std::to_string(n);
    std::string s;
    const size_t k = d.size();
    for (size_t i = 0; i < k; ++i) {
        if (i > 0 && (k - i) % 3 == 0) s += '.';
        s += d[i];
    }
    return s;
}

// Each int keeps only its low byte as a char, so command sequences can be written as lists of
// numbers.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b)
        s.push_back(static_cast<char>(c));
    return s;
}

}  // namespace ucupomfiscal

// A member that is a number, boolean, array or object comes back as its serialized JSON, so a
// number 12 reads as "12"; a non-object parent gives "".
std::string LerTextoJsonCupomFiscal(const TElementoJson& objeto, std::string_view nome) {
    if (!objeto.is_object()) return {};
    auto membro = objeto.get_object().at_key(nome);
    if (membro.error()) return {};
    const TElementoJson v = membro.value_unsafe();
    if (v.is_null()) return {};
    if (v.is_string()) return TextoJson(v);
    return EscreverJson(v);
}

double LerNumeroJsonCupomFiscal(const TElementoJson& objeto, std::string_view nome) {
    // NaN or infinity from the lenient reader become 0, so no non-finite amount reaches the
    // layout.
    double v = LerNumeroOuTextoJson(objeto, nome);
    return std::isfinite(v) ? v : 0.0;
}

// ------------------------------------------------------------------------------------------
// Text helpers

std::string DobrarTextoCupom(std::string_view texto) {
    static const std::array<std::pair<const char*, char>, 40> kLetras = {{
        {"á", 'a'}, {"à", 'a'}, {"â", 'a'}, {"ã", 'a'}, {"ä", 'a'}, {"é", 'e'}, {"è", 'e'},
        {"ê", 'e'}, {"ë", 'e'}, {"í", 'i'}, {"ì", 'i'}, {"î", 'i'}, {"ï", 'i'}, {"ó", 'o'},
        {"ò", 'o'}, {"ô", 'o'}, {"õ", 'o'}, {"ö", 'o'}, {"ú", 'u'}, {"ù", 'u'}, {"û", 'u'},
        {"ü", 'u'}, {"ç", 'c'}, {"ñ", 'n'}, {"Á", 'A'}, {"À", 'A'}, {"Â", 'A'}, {"Ã", 'A'},
        {"Ä", 'A'}, {"É", 'E'}, {"È", 'E'}, {"Ê", 'E'}, {"Í", 'I'}, {"Ó", 'O'}, {"Ô", 'O'},
        {"Õ", 'O'}, {"Ú", 'U'}, {"Ü", 'U'}, {"Ç", 'C'}, {"Ñ", 'N'},
    }};
    // Every listed letter and the no-break space are two bytes starting with C2 or C3; one
    // pass replacing them equals the letter-by-letter replacement.
    std::string s;
    // Output never grows: each replaced pair becomes one char and every other byte is kept or
    // dropped.
    s.reserve(texto.size());
    for (size_t i = 0; i < texto.size(); ++i) {
        const auto b = static_cast<unsigned char>(texto[i]);
        // A lead byte at the very end has no partner and falls through to the range test, which
        // drops it.
        if ((b == 0xC2 || b == 0xC3) && i + 1 < texto.size()) {
            const std::string_view par = texto.substr(i, 2);
            char troca = 0;
            if (par == "\xC2\xA0") troca = ' ';
            // The scan does not stop at a match, but no two entries share a pair, so at most one
            // matches.
            for (const auto& [letra, ascii] : kLetras)
                if (par == letra) troca = ascii;
            if (troca) {
                s.push_back(troca);
                ++i;
                continue;
            }
        }
        // Anything outside printable ASCII is dropped, including tabs, line breaks and each byte
        // of an unlisted multibyte letter: "Ação" gives "Acao", while a three-byte symbol
        // vanishes.
        if (b >= 32 && b <= 126) s.push_back(static_cast<char>(b));
    }
    return s;
}

std::string CentralizarCupom(std::string_view texto, int largura) {
    const std::string t = ucupomfiscal::Cortar(DobrarTextoCupom(texto), largura);
    // Only left blanks are added; on 32 columns "DANFE NFC-e" (11 chars) gets (32 - 11) / 2 = 10
    // of them.
    const int folga = (largura - static_cast<int>(t.size())) / 2;
    return std::string(static_cast<size_t>(std::max(0, folga)), ' ') + t;
}

// The right text is never cut; the left one is cut to leave it plus one blank. "DESCRICAO" and
// "TOTAL" on 32 columns get 32 - 9 - 5 = 18 blanks between them. A right text as wide as the line
// still gets one blank before it, so the line overruns.
std::string JustificarCupom(std::string_view esquerda, std::string_view direita, int largura) {
    const std::string d = DobrarTextoCupom(direita);
    const int d_ = static_cast<int>(d.size());
    const std::string e =
        ucupomfiscal::Cortar(DobrarTextoCupom(esquerda), std::max(0, largura - d_ - 1));
    const int brancos = std::max(1, largura - static_cast<int>(e.size()) - d_);
    return e + std::string(static_cast<size_t>(brancos), ' ') + d;
}

std::string LinhaTracejadaCupom(int largura) {
    return std::string(static_cast<size_t>(std::max(0, largura)), '-');
}

std::vector<std::string> QuebrarLinhasCupom(std::string_view texto, int largura) {
    std::vector<std::string> linhas;
    std::string s = CopiarAparado(DobrarTextoCupom(texto));
    // A width below 1 counts as 1, so the loop always removes text and ends.
    const size_t w = static_cast<size_t>(std::max(1, largura));
    while (s.size() > w) {
        size_t corte = w;
        // The search starts at index w, since a blank there means the first w chars fit exactly.
        // For "ab cd ef" at width 5, s[5] is a blank and the line is "ab cd". With no blank
        // between indexes 2 and w, the word is cut hard at w.
        for (size_t i = w; i >= 2; --i)
            if (s[i] == ' ') {
                corte = i;
                break;
            }
        linhas.push_back(CopiarAparado(std::string_view(s).substr(0, corte)));
        size_t resto = corte;
        // Blanks after the break are skipped so the next line does not start with them.
        while (resto < s.size() && s[resto] == ' ')
            ++resto;
        s.erase(0, resto);
    }
    if (!s.empty()) linhas.push_back(s);
    return linhas;
}

std::string FormatarReaisCupom(double valor) {
    // The same text as every other amount of the program: an amount that rounds to zero
    // prints without a minus.
    return FormatarReais(valor);
}

std::string FormatarValorCupom(double valor) {
    // The currency prefix is removed once, leaving only the figure to stand beside a caption that
    // already says "R$".
    std::string s = FormatarReaisCupom(valor);
    const size_t p = s.find("R$ ");
    if (p != std::string::npos) s.erase(p, 3);
    return s;
}

std::string FormatarQuantidadeCupom(double valor) {
    std::string d = DigitosDecimaisArredondados(valor, 3);
    // The last three digits become the decimals after padding to four: "12500" gives "12,500" and
    // "5" gives "0,005".
    if (d.size() < 4) d.insert(0, 4 - d.size(), '0');
    return d.substr(0, d.size() - 3) + "," + d.substr(d.size() - 3);
}

std::string FormatarQtdItemCupom(double valor) {
    char buf[64];
    // %.15g drops trailing zeros, so 2 prints as "2" and 0.5 as "0,5"; very large or tiny values
    // keep an exponent.
    std::snprintf(buf, sizeof buf, "%.15g", valor);
    std::string s = buf;
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// ------------------------------------------------------------------------------------------
// XML readers

std::string LerTagXml(std::string_view xml, std::string_view nome) {
    const std::string nome_(nome);
    size_t inicio;
    // The bare tag is looked for first anywhere in the text, so it wins over an earlier occurrence
    // that has attributes.
    const size_t aberta = xml.find("<" + nome_ + ">");
    if (aberta != std::string_view::npos) {
        inicio = aberta + nome_.size() + 2;
    } else {
        const size_t comAtributos = xml.find("<" + nome_ + " ");
        if (comAtributos == std::string_view::npos) return {};
        const size_t maior = xml.find('>', comAtributos);
        if (maior == std::string_view::npos) return {};
        inicio = maior + 1;
    }
    // The first closing tag after the start ends the content, so a nested tag of the same name
    // cuts it short.
    const size_t fim = xml.find("</" + nome_ + ">", inicio);
    if (fim == std::string_view::npos) return {};
    const std::string bruto = CopiarAparado(xml.substr(inicio, fim - inicio));
    static constexpr std::string_view kCdata = "<![CDATA[";
    // CDATA content is returned raw, without its prefix and last three chars, and no entities are
    // replaced in it.
    if (bruto.starts_with(kCdata)) {
        if (bruto.size() < kCdata.size() + 3) return bruto.substr(kCdata.size());
        return bruto.substr(kCdata.size(), bruto.size() - kCdata.size() - 3);
    }
    static const std::array<std::pair<std::string_view, char>, 5> kEntidades = {{
        {"&amp;", '&'},
        {"&lt;", '<'},
        {"&gt;", '>'},
        {"&quot;", '"'},
        {"&apos;", '\''},
    }};
    std::string s;
    s.reserve(bruto.size());
    // Only the five named entities are replaced; numeric references and other ampersands are
    // copied as they are.
    for (size_t i = 0; i < bruto.size();) {
        bool trocou = false;
        if (bruto[i] == '&')
            for (const auto& [entidade, c] : kEntidades)
                if (std::string_view(bruto).substr(i).starts_with(entidade)) {
                    s.push_back(c);
                    i += entidade.size();
                    trocou = true;
                    break;
                }
        if (!trocou) s.push_back(bruto[i++]);
    }
    return s;
}

std::string LerChaveIdNfe(std::string_view xml) {
    static constexpr std::string_view kId = "Id=\"NFe";
    const size_t p = xml.find(kId);
    if (p == std::string_view::npos) return {};
    // The 44 chars after the Id prefix are the access key; substr stops at the end of the text, so
    // a cut XML gives a shorter key.
    return std::string(xml.substr(p + kId.size(), 44));
}

std::string FormatarDataRecebimento(std::string_view t) {
    // Only the separators at positions 4 and 10 are checked; any other text, empty included, is
    // returned unchanged.
    if (t.size() < 16 || t[4] != '-' || t[10] != 'T') return std::string(t);
    std::string s;
    // Positions 8, 5 and 0 give day, month and year and 11 to 15 the hours and minutes, so
    // "yyyy-mm-ddThh:mm..." becomes "dd/mm/yyyy hh:mm".
    s.append(t.substr(8, 2)).append("/").append(t.substr(5, 2)).append("/");
    s.append(t.substr(0, 4)).append(" ").append(t.substr(11, 5));
    return s;
}

std::string EnderecoWebCupom() {
    const QUrl url(QString::fromStdString(ObterConfiguracao().UrlSite));
    // Only the host is printed, without scheme or path, and folded like every other receipt text.
    return DobrarTextoCupom(url.host(QUrl::FullyEncoded).toStdString());
}

// ------------------------------------------------------------------------------------------
// Reading the receipt data

TDanfe LerDanfe(const TElementoJson& impressao) {
    TDanfe d;
    d.empresaNome = LerTextoJsonCupomFiscal(impressao, "empresaNome");
    d.empresaCnpj = LerTextoJsonCupomFiscal(impressao, "empresaCnpj");
    d.empresaEndereco = LerTextoJsonCupomFiscal(impressao, "empresaEndereco");
    TListaElementosJson itens;
    if (LerListaJson(impressao, "itens", itens)) {
        // An element that is not an object still adds an empty item, so the printed item numbers
        // keep their positions.
        for (TElementoJson e : itens) {
            TItemDanfe item;
            if (e.is_object()) {
                item.nome = LerTextoJsonCupomFiscal(e, "nome");
                item.quantidade = LerNumeroJsonCupomFiscal(e, "quantidade");
                item.valorUnitario = LerNumeroJsonCupomFiscal(e, "valorUnitario");
            }
            d.itens.push_back(std::move(item));
        }
    }
    d.total = LerNumeroJsonCupomFiscal(impressao, "total");
    d.formaPagamento = LerTextoJsonCupomFiscal(impressao, "formaPagamento");
    d.consumidorDoc = LerTextoJsonCupomFiscal(impressao, "consumidorDoc");
    // Without an "xml" member every tag below reads as empty, and the receipt prints blank number,
    // key and protocol and no QR image.
    const std::string xml = LerTextoJsonCupomFiscal(impressao, "xml");
    d.qrCode = LerTagXml(xml, "qrCode");
    d.urlChave = LerTagXml(xml, "urlChave");
    d.chave = LerChaveIdNfe(xml);
    d.nNF = LerTagXml(xml, "nNF");
    d.serie = LerTagXml(xml, "serie");
    d.nProt = LerTagXml(xml, "nProt");
    d.dhRecbto = FormatarDataRecebimento(LerTagXml(xml, "dhRecbto"));
    d.tpAmb = LerTagXml(xml, "tpAmb");
    d.tpEmis = LerTagXml(xml, "tpEmis");
    d.infCpl = LerTagXml(xml, "infCpl");
    return d;
}

void LerNfcePrint(const TElementoJson& impressao, TResultadoNota& resultado) {
    const TDanfe d = LerDanfe(impressao);
    resultado.Numero = d.nNF;
    // A key already set on the result is kept; the XML's key only fills it when empty.
    if (resultado.Chave.empty()) resultado.Chave = d.chave;
    resultado.Cupom = MontarCupomNfce(d);
    resultado.TemCupom = true;
}

// ------------------------------------------------------------------------------------------
// The job

int ColunasCupom() {
    // Rolls wider than 58 get 48 columns, all others 32.
    return LarguraRoloCupom() > 58 ? 48 : 32;
}

std::string RasterQrCupom(std::string_view texto, int colunas) {
    // Rows are sized up front for GerarQrCode to fill, one string of '0'/'1' per module row.
    std::vector<std::string> linhas(80);
    int lado = 0;
    if (!GerarQrCode(texto, lado, linhas)) return {};
    // The image width in dots: 32 columns give 384 and 48 give 576, clamped to 512.
    const int w = std::min(colunas * 12, 512);
    // The module size leaves room for four blank modules on each side: a 29-module code on 384
    // dots gives 384 / 37 = 10, clamped to 6.
    const int m = std::clamp(w / (lado + 8), 2, 6);
    const int s = lado * m;
    // Continuing 29 modules at 6 dots on 384: s = 174, the image starts (384 - 174) / 2 = 105 dots
    // in, and each row takes 48 bytes.
    const int deslocamento = std::max(0, (w - s) / 2);
    const int porLinha = (w + 7) / 8;
    std::string bloco = ucupomfiscal::Bytes({0x1B, 0x61, 0x00, 0x1D, 0x76, 0x30, 0x00});
    bloco +=
        ucupomfiscal::Bytes({porLinha & 0xFF, (porLinha >> 8) & 0xFF, s & 0xFF, (s >> 8) & 0xFF});
    std::string linha;
    for (int y = 0; y < lado; ++y) {
        linha.assign(static_cast<size_t>(porLinha), '\0');
        const std::string& modulos = linhas[static_cast<size_t>(y)];
        for (int x = 0; x < lado; ++x) {
            if (modulos[static_cast<size_t>(x)] != '1') continue;
            for (int p = x * m + deslocamento; p < (x + 1) * m + deslocamento; ++p) {
                if (p >= porLinha * 8) break;
                // Pixels are packed with the most significant bit first: dot p sets bit 0x80 >> (p
                // % 8) of byte p / 8.
                linha[static_cast<size_t>(p / 8)] |= static_cast<char>(0x80 >> (p % 8));
            }
        }
        // Each module row is repeated m times so the modules come out square.
        for (int r = 0; r < m; ++r)
            bloco += linha;
    }
    bloco += ucupomfiscal::Bytes({0x1B, 0x61, 0x01});
    bloco += ucupomfiscal::LF;
    return bloco;
}

std::string LinhasTotalCupom(std::string_view valor, int colunas) {
    // Double-size text takes two columns per character, so only half the columns are available.
    const int h = colunas / 2;
    const std::string rotulo = "TOTAL R$";
    const std::string v = DobrarTextoCupom(valor);
    const int tamanho = static_cast<int>(v.size());
    std::string j = ucupomfiscal::Bytes({0x1B, 0x45, 0x01});
    // On 32 columns (h = 16), "58,00" fits beside the 8-char caption (8 + 1 + 5 = 14), while
    // "1.358,05" needs 17 and takes the second branch.
    if (static_cast<int>(rotulo.size()) + 1 + tamanho <= h) {
        j += ucupomfiscal::Bytes({0x1D, 0x21, 0x11});
        j += JustificarCupom(rotulo, v, h);
    } else if (tamanho <= h) {
        // Cut to one double-width line, "TOTAL R 1.358,05" would lose the caption's "$" and a
        // larger amount its own digits: the amount goes on a line of its own, to the right.
        j += ucupomfiscal::Bytes({0x1D, 0x21, 0x11});
        j += rotulo;
        j += ucupomfiscal::LF;
        j += ucupomfiscal::ADireita(v, h);
    } else {
        // Not even alone in double width: the line in normal width, still double height.
        j += ucupomfiscal::Bytes({0x1D, 0x21, 0x01});
        j += JustificarCupom(rotulo, v, colunas);
    }
    j += ucupomfiscal::LF;
    j += ucupomfiscal::Bytes({0x1D, 0x21, 0x00, 0x1B, 0x45, 0x00});
    return j;
}

std::vector<std::string> LinhasItemCupom(std::string_view quantidade,
                                         std::string_view valorUnitario, std::string_view total,
                                         int colunas) {
    const std::string q = DobrarTextoCupom(quantidade);
    const std::string u = DobrarTextoCupom(valorUnitario);
    const std::string t = DobrarTextoCupom(total);
    std::vector<std::string> linhas;
    // On 32 columns, "2", "R$ 10,50" and "R$ 21,00" give "  2 x R$ 10,50" (14 chars), and 14 + 1 +
    // 8 = 23 fits, so one line comes out.
    std::string esquerda = "  " + q + " x " + u;
    if (static_cast<int>(esquerda.size()) > colunas) {
        linhas.push_back("  " + q + " x");
        esquerda = "  " + u;
    }
    // JustificarCupom would cut the unit price's last digits to make room for the total.
    if (static_cast<int>(esquerda.size() + 1 + t.size()) <= colunas) {
        linhas.push_back(JustificarCupom(esquerda, t, colunas));
    } else {
        linhas.push_back(esquerda);
        linhas.push_back(ucupomfiscal::ADireita(t, colunas));
    }
    return linhas;
}

std::vector<std::string> LinhasPagamentoCupom(std::string_view forma, int colunas) {
    static constexpr std::string_view kRotulo = "Forma de pagamento";
    static constexpr int kPrimeiraPalavra = 5;  // "Forma"
    const std::string f = DobrarTextoCupom(forma);
    // The caption is cut to make room: "Cartao de credito" (17) on 32 columns leaves 14, so the
    // line starts "Forma de pagam".
    if (colunas - static_cast<int>(f.size()) - 1 >= kPrimeiraPalavra)
        return {JustificarCupom(kRotulo, f, colunas)};
    // Beside the form the caption would be lost, and a form wider than the roll would run
    // past it.
    std::vector<std::string> linhas{std::string(kRotulo)};
    for (const std::string& l : QuebrarLinhasCupom(f, colunas))
        linhas.push_back(ucupomfiscal::ADireita(l, colunas));
    return linhas;
}

std::string MontarCupomNfce(const TDanfe& d, int colunas) {
    const int c = colunas > 0 ? colunas : ColunasCupom();
    // The company name is printed at double size, so it wraps at half the columns.
    const int h = c / 2;
    const bool contingencia = d.tpEmis == "9";
    std::string j;
    auto centrada = [&j, c](std::string_view texto) {
        j += CentralizarCupom(texto, c);
        j += ucupomfiscal::LF;
    };
    auto linha = [&j](std::string_view texto) {
        j += texto;
        j += ucupomfiscal::LF;
    };
    auto tracejado = [&] { linha(LinhaTracejadaCupom(c)); };

    j += ucupomfiscal::Bytes({0x1B, 0x40, 0x1B, 0x4D, 0x00, 0x1D, 0x21, 0x00});
    j += ucupomfiscal::Bytes({0x1B, 0x61, 0x01, 0x1B, 0x45, 0x01, 0x1D, 0x21, 0x11});
    std::string nome = DobrarTextoCupom(d.empresaNome);
    // Only ASCII letters are raised, which covers everything since the text was folded first.
    for (char& ch : nome)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    for (const std::string& l : QuebrarLinhasCupom(nome, h))
        linha(l);
    j += ucupomfiscal::Bytes({0x1D, 0x21, 0x00, 0x1B, 0x45, 0x00});
    if (!d.empresaCnpj.empty()) centrada("CNPJ " + d.empresaCnpj);
    if (!d.empresaEndereco.empty())
        for (const std::string& l : QuebrarLinhasCupom(d.empresaEndereco, c))
            centrada(l);
    centrada("DANFE NFC-e");
    centrada("Documento Auxiliar da Nota");
    centrada("Fiscal de Consumidor Eletronica");
    if (contingencia) {
        j += ucupomfiscal::Bytes({0x1B, 0x45, 0x01});
        centrada("EMITIDA EM CONTINGENCIA");
        j += ucupomfiscal::Bytes({0x1B, 0x45, 0x00});
    }
    j += ucupomfiscal::Bytes({0x1B, 0x61, 0x00});
    tracejado();
    linha(JustificarCupom("DESCRICAO", "TOTAL", c));
    double soma = 0;
    int i = 0;
    for (const TItemDanfe& item : d.itens) {
        ++i;
        char numero[16];
        // Item numbers have at least two digits and a trailing blank: "01 ", "12 ", and "100 "
        // past 99.
        std::snprintf(numero, sizeof numero, "%.2d ", i);
        linha(ucupomfiscal::Cortar(DobrarTextoCupom(numero + item.nome), c));
        const double totalLinha =
            static_cast<double>(ArredondarCentavos(item.quantidade * item.valorUnitario)) / 100;
        for (const std::string& l : LinhasItemCupom(FormatarQtdItemCupom(item.quantidade),
                                                    FormatarReaisCupom(item.valorUnitario),
                                                    FormatarReaisCupom(totalLinha), c))
            linha(l);
        // The summed figure is the quantities, not the number of lines: items of 2 and 0,5 print
        // "2,500".
        soma += item.quantidade;
    }
    tracejado();
    linha(JustificarCupom("Qtd. total de itens", FormatarQuantidadeCupom(soma), c));
    j += LinhasTotalCupom(FormatarValorCupom(d.total), c);
    for (const std::string& l : LinhasPagamentoCupom(d.formaPagamento, c))
        linha(l);
    if (!d.infCpl.empty())
        for (const std::string& l : QuebrarLinhasCupom(d.infCpl, c))
            linha(l);
    tracejado();
    if (!d.consumidorDoc.empty())
        linha(ucupomfiscal::Cortar(DobrarTextoCupom("Consumidor: " + d.consumidorDoc), c));
    else
        centrada("CONSUMIDOR NAO IDENTIFICADO");
    tracejado();
    linha(JustificarCupom("Numero: " + d.nNF, "Serie: " + d.serie, c));
    if (contingencia) {
        j += ucupomfiscal::Bytes({0x1B, 0x45, 0x01});
        centrada("EMITIDA EM CONTINGENCIA");
        centrada("Pendente de autorizacao");
        j += ucupomfiscal::Bytes({0x1B, 0x45, 0x00});
    } else {
        linha(ucupomfiscal::Cortar(DobrarTextoCupom("Protocolo: " + d.nProt), c));
        if (!d.dhRecbto.empty()) linha(DobrarTextoCupom("Autorizada: " + d.dhRecbto));
    }
    centrada("Chave de acesso");
    std::string parte1, parte2;
    // The 44-digit key splits into eleven groups of four: six groups (29 chars with blanks) on the
    // first line and five on the second, so each fits 32 columns.
    for (size_t p = 0, g = 0; p < d.chave.size(); p += 4, ++g) {
        std::string& alvo = g < 6 ? parte1 : parte2;
        if (!alvo.empty()) alvo += ' ';
        alvo += d.chave.substr(p, 4);
    }
    centrada(parte1);
    centrada(parte2);
    centrada("Consulte pela chave em:");
    const std::string url = DobrarTextoCupom(d.urlChave);
    // The address is cut hard every c chars, with no word wrapping, so a long address is split
    // mid-word.
    for (size_t p = 0; p < url.size(); p += static_cast<size_t>(c))
        centrada(url.substr(p, static_cast<size_t>(c)));
    if (!d.qrCode.empty()) {
        j += ucupomfiscal::LF;
        j += RasterQrCupom(d.qrCode, c);
        j += ucupomfiscal::Bytes({0x1B, 0x61, 0x00});
    }
    // A homologation note gets the no-fiscal-value notice after the QR image.
    if (d.tpAmb == "2") {
        tracejado();
        j += ucupomfiscal::Bytes({0x1B, 0x45, 0x01});
        centrada("EMITIDA EM HOMOLOGACAO");
        centrada("SEM VALOR FISCAL");
        j += ucupomfiscal::Bytes({0x1B, 0x45, 0x00});
    }
    j += ucupomfiscal::LF;
    j += ucupomfiscal::Bytes({0x1B, 0x61, 0x01});
    linha("Emitido pelo Fiscora");
    linha(EnderecoWebCupom());
    j += ucupomfiscal::Bytes({0x1B, 0x61, 0x00});
    // Six blank feeds advance the paper before the job's final command bytes.
    j += std::string(6, ucupomfiscal::LF);
    j += ucupomfiscal::Bytes({0x1D, 0x56, 0x01});
    return j;
}

}  // namespace ov
