// The NFC-e receipt: reading "nfcePrint" and its XML, the text helpers, the whole ESC/POS job
// on both roll widths, and the QR raster read back by a barcode reader.
#include "ambiente.h"
#include "core/uarquivos.h"
#include "core/uconfig.h"
#include "core/ujson.h"
#include "fiscal/ucupomfiscal.h"
#include "fiscal/uqrcode.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace teste_ucupomfiscal {

using namespace ov;
using namespace ov::teste;

// Holds the serie, nNF, tpEmis and tpAmb values that the tests below rewrite. The infCpl text
// carries an escaped ampersand that must print as a plain "&". The qrCode sits in CDATA and is
// expected back verbatim as kQr. The 44 digits after "NFe" in the Id are what TDanfe::chave must
// hold.
const std::string kXml =
    R"(<NFe><infNFe Id="NFe43251212345678000195650010000001231000001234" versao="4.00">)"
    R"(<ide><serie>1</serie><nNF>123</nNF><tpEmis>1</tpEmis><tpAmb>1</tpAmb></ide>)"
    R"(<infAdic><infCpl>Tributos aprox. R$ 1,23 &amp; obrigado pela preferencia, volte sempre!</infCpl></infAdic>)"
    R"(</infNFe><infNFeSupl><qrCode><![CDATA[https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx?p=43251212345678000195650010000001231000001234|2|1|1|0A1B2C3D]]></qrCode>)"
    R"(<urlChave>www.sefaz.rs.gov.br/nfce/consulta</urlChave></infNFeSupl>)"
    R"(<protNFe><infProt><nProt>143250000012345</nProt><dhRecbto>2025-12-14T10:30:45-03:00</dhRecbto></infProt></protNFe></NFe>)";

// Builds the "nfcePrint" document the reader consumes. The items mix a numeric and a string
// quantity, a non-object element 7 and a null consumidorDoc, so one call covers the reader's
// fallbacks. The expected receipts show that element as item "05 " with quantity 0.
std::string ImpressaoJson(const std::string& xml) {
    return TObjetoJson()
        .Texto("empresaNome", "Padaria São João Ltda")
        .Texto("empresaCnpj", "12.345.678/0001-95")
        .Texto("empresaEndereco", "Rua das Flores, 123 - Centro - Porto Alegre/RS")
        .Bruto(
            "itens",
            R"([{"nome":"Pão francês","quantidade":0.5,"valorUnitario":0.25},)"
            R"({"nome":"Café torrado moído 500g extra forte","quantidade":2,"valorUnitario":1234.5},)"
            R"({"nome":"Água","quantidade":"3","valorUnitario":1.5},)"
            // Weighed: 6,99678 rounds to R$ 7,00.
            R"({"nome":"Queijo","quantidade":1.234,"valorUnitario":5.67},7])")
        .Numero("total", 2473.62)
        .Texto("formaPagamento", "Cartão de crédito")
        .Nulo("consumidorDoc")
        .Texto("xml", xml)
        .Json();
}

// Gives each test its data folder through the base class. It also fixes the site URL and the cupom
// printer hooks so a job's output does not depend on the machine.
class Cupom : public TTesteComPasta {
protected:
    void SetUp() override {
        // The expected footer's site line is the host of this URL, so the variable is set before
        // the configuration is reloaded.
        TTesteComPasta::SetUp();
        ::setenv("ORVALIS_SITE_URL", "https://www.orvalis.com.br/app", 1);
        RecarregarConfiguracao();
    }
    void TearDown() override {
        // Clears both printer hooks, which TrabalhoInteiroNasDuasLarguras replaces, before the
        // environment is restored. Later tests then see the default roll again.
        DefinirImpressoraCupom(nullptr, nullptr);
        ::unsetenv("ORVALIS_SITE_URL");
        // Reloads so the unset variable is no longer seen by the configuration once this test
        // ends.
        RecarregarConfiguracao();
        TTesteComPasta::TearDown();
    }
    TDanfe Danfe(const std::string& xml = kXml) {
        TDocumentoJson doc;
        // EXPECT rather than ASSERT, because this helper returns a value; a parse failure is still
        // reported and the test goes on with whatever LerDanfe reads.
        EXPECT_TRUE(doc.Analisar(ImpressaoJson(xml)));
        return LerDanfe(doc.Raiz());
    }
};

const std::string kQr =
    "https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx?p=43251212345678000195650010000001231000001234"
    "|2|1|1|0A1B2C3D";

// Turns a list of byte values into a string, so expected command sequences can be written byte by
// byte; each value is truncated to a char.
std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes)
        s.push_back(static_cast<char>(b));
    return s;
}

// Lines, each followed by LF.
std::string L(std::initializer_list<const char*> linhas) {
    // Every line ends in LF, including the last, because the job separates its printed lines that
    // way.
    std::string s;
    for (const char* l : linhas)
        s.append(l).push_back('\n');
    return s;
}

// Opening bytes of every job as the expected receipts begin, up to the point where the company
// name is printed in the large header style.
const std::string kInicio = B({0x1B, 0x40, 0x1B, 0x4D, 0x00, 0x1D, 0x21, 0x00}) +
                            B({0x1B, 0x61, 0x01, 0x1B, 0x45, 0x01, 0x1D, 0x21, 0x11});
// Closes the large style; it follows both the header name and the total block.
const std::string kCabecalhoFim = B({0x1D, 0x21, 0x00, 0x1B, 0x45, 0x00});
const std::string kNegritoLiga = B({0x1B, 0x45, 0x01});
const std::string kNegritoDesliga = B({0x1B, 0x45, 0x00});
const std::string kEsquerda = B({0x1B, 0x61, 0x00});
const std::string kDuplo = B({0x1B, 0x45, 0x01, 0x1D, 0x21, 0x11});
// Footer shared by every expected job: centred credits, a return to left alignment, six blank
// lines to feed the paper, then the cut sequence.
const std::string kRodape = "\n" + B({0x1B, 0x61, 0x01}) +
                            "Emitido pelo Fiscora\nwww.orvalis.com.br\n" + kEsquerda +
                            std::string(6, '\n') + B({0x1D, 0x56, 0x01});

// Expected 32-column job for the shared document. With variante set it is the contingency,
// homologation and identified-consumer form that the second half of TrabalhoInteiroNasDuasLarguras
// builds.
std::string Esperado32(bool variante) {
    // The name folds to ASCII and is upper-cased. In the large style 32 columns hold 16
    // characters, so "PADARIA SAO JOAO LTDA" (21) wraps after "JOAO". The address wraps at 32 and
    // each piece is centred; " Rua das Flores, 123 - Centro -" is 31 long and gets 1 leading
    // blank.
    std::string e = kInicio + L({"PADARIA SAO JOAO", "LTDA"}) + kCabecalhoFim +
                    L({"    CNPJ 12.345.678/0001-95", " Rua das Flores, 123 - Centro -",
                       "        Porto Alegre/RS", "          DANFE NFC-e",
                       "   Documento Auxiliar da Nota", "Fiscal de Consumidor Eletronica"});
    // The contingency notice appears twice in this form, here under the header and again in place
    // of the protocol lines.
    if (variante) e += kNegritoLiga + L({"    EMITIDA EM CONTINGENCIA"}) + kNegritoDesliga;
    e += kEsquerda;
    // Each item is its folded name, then an indented "quantity x unit price" line with the line
    // total pushed to the right edge. Pão: 0.5 × 0.25 = 0.125, printed R$ 0,12. Queijo: 1.234 ×
    // 5.67 = 6.99678, printed R$ 7,00. The item count adds the quantities: 0.5 + 2 + 3 + 1.234 + 0
    // = 6,734.
    e += L({"--------------------------------", "DESCRICAO                  TOTAL",
            "01 Pao frances", "  0,5 x R$ 0,25          R$ 0,12",
            "02 Cafe torrado moido 500g extra", "  2 x R$ 1.234,50    R$ 2.469,00", "03 Agua",
            "  3 x R$ 1,50            R$ 4,50", "04 Queijo", "  1,234 x R$ 5,67        R$ 7,00",
            "05 ", "  0 x R$ 0,00            R$ 0,00", "--------------------------------",
            "Qtd. total de itens        6,734"});
    // In the large style 2.473,62 (8 characters) cannot share 16 characters with "TOTAL R$" (8 + 1
    // + 8 = 17). So the amount takes its own line, right-aligned with 8 blanks.
    e += kDuplo + L({"TOTAL R$", "        2.473,62"}) + kCabecalhoFim;
    // "Cartao de credito" is 17 characters, leaving 32 − 17 − 1 = 14 for the caption, cut to
    // "Forma de pagam". The infCpl text is decoded and wrapped at 32.
    e += L({"Forma de pagam Cartao de credito", "Tributos aprox. R$ 1,23 &",
            "obrigado pela preferencia, volte", "sempre!", "--------------------------------"});
    // The identified consumer line is cut at 32 columns: "Consumidor: " (12) plus the document and
    // a blank (15) plus "Joao " (5) is exactly 32.
    e += variante ? L({"Consumidor: 123.456.789-09 Joao "}) : L({"  CONSUMIDOR NAO IDENTIFICADO"});
    e += L({"--------------------------------", "Numero: 123             Serie: 1"});
    if (variante)
        e += kNegritoLiga + L({"    EMITIDA EM CONTINGENCIA", "    Pendente de autorizacao"}) +
             kNegritoDesliga;
    else
        e += L({"Protocolo: 143250000012345", "Autorizada: 14/12/2025 10:30"});
    // The key prints in groups of four, six groups per line and centred. The first line is 29 wide
    // with 1 blank, the second 24 wide with 4 blanks. The lookup URL is 33 characters, so it is
    // cut at 32 and its last letter is centred alone with (32 − 1) / 2 = 15 blanks.
    e += L({"        Chave de acesso", " 4325 1212 3456 7800 0195 6500",
            "    1000 0001 2310 0000 1234",
            "    Consulte pela chave em:", "www.sefaz.rs.gov.br/nfce/consult", "               a"});
    // The QR block is built by the same RasterQrCupom the job uses, so this expectation pins where
    // it goes, not its bits; GeometriaDaVersao3 checks those.
    e += "\n" + RasterQrCupom(kQr, 32) + kEsquerda;
    if (variante)
        e += L({"--------------------------------"}) + kNegritoLiga +
             L({"     EMITIDA EM HOMOLOGACAO", "        SEM VALOR FISCAL"}) + kNegritoDesliga;
    return e + kRodape;
}

// Expected 48-column job: the whole name fits in 24 large characters, the address fits on one
// line, and the full lookup URL fits.
std::string Esperado48() {
    std::string e =
        kInicio + L({"PADARIA SAO JOAO LTDA"}) + kCabecalhoFim +
        L({"            CNPJ 12.345.678/0001-95", " Rua das Flores, 123 - Centro - Porto Alegre/RS",
           "                  DANFE NFC-e", "           Documento Auxiliar da Nota",
           "        Fiscal de Consumidor Eletronica"});
    e += kEsquerda;
    e += L({"------------------------------------------------",
            "DESCRICAO                                  TOTAL", "01 Pao frances",
            "  0,5 x R$ 0,25                          R$ 0,12",
            "02 Cafe torrado moido 500g extra forte",
            "  2 x R$ 1.234,50                    R$ 2.469,00", "03 Agua",
            "  3 x R$ 1,50                            R$ 4,50", "04 Queijo",
            "  1,234 x R$ 5,67                        R$ 7,00", "05 ",
            "  0 x R$ 0,00                            R$ 0,00",
            "------------------------------------------------",
            "Qtd. total de itens                        6,734"});
    // 48 columns give 24 large characters, and "TOTAL R$" + 8 blanks + "2.473,62" is exactly 24,
    // so caption and amount share a line here.
    e += kDuplo + L({"TOTAL R$        2.473,62"}) + kCabecalhoFim;
    // Here "Forma de pagamento" fits whole, and the form is pushed to the right edge of the 48
    // columns.
    e += L({"Forma de pagamento             Cartao de credito",
            "Tributos aprox. R$ 1,23 & obrigado pela", "preferencia, volte sempre!",
            "------------------------------------------------",
            "          CONSUMIDOR NAO IDENTIFICADO",
            "------------------------------------------------",
            "Numero: 123                             Serie: 1", "Protocolo: 143250000012345",
            "Autorizada: 14/12/2025 10:30", "                Chave de acesso",
            "         4325 1212 3456 7800 0195 6500", "            1000 0001 2310 0000 1234",
            "            Consulte pela chave em:", "       www.sefaz.rs.gov.br/nfce/consulta"});
    e += "\n" + RasterQrCupom(kQr, 48) + kEsquerda;
    return e + kRodape;
}

// Covers the whole job on both widths, the contingency and homologation variant, and the choice of
// width from the configured roll.
TEST_F(Cupom, TrabalhoInteiroNasDuasLarguras) {
    const TDanfe d = Danfe();
    EXPECT_EQ(d.qrCode, kQr);
    EXPECT_EQ(d.chave, "43251212345678000195650010000001231000001234");
    // Calls with an explicit column count, which bypasses the roll hook.
    EXPECT_EQ(MontarCupomNfce(d, 32), Esperado32(false));
    EXPECT_EQ(MontarCupomNfce(d, 48), Esperado48());

    // Contingency, homologation and an identified consumer.
    std::string xml = kXml;
    // Rewriting tpEmis to 9 and tpAmb to 2 is what turns on the contingency and homologation
    // notices in Esperado32(true).
    xml.replace(xml.find("<tpEmis>1"), 9, "<tpEmis>9");
    xml.replace(xml.find("<tpAmb>1"), 8, "<tpAmb>2");
    TDanfe v = Danfe(xml);
    // Set after reading, as the consumer document comes from the JSON, which holds null here.
    v.consumidorDoc = "123.456.789-09 João da Silva";
    EXPECT_EQ(MontarCupomNfce(v, 32), Esperado32(true));

    // The configured roll decides the width: above 58 mm, 48 columns.
    struct TRolo {
        int mm;
        std::string esperado;
    };
    // 80 mm picks 48 columns, while 58 mm and 0 (no roll configured) both fall back to 32.
    for (const TRolo& r :
         {TRolo{80, Esperado48()}, TRolo{58, Esperado32(false)}, TRolo{0, Esperado32(false)}}) {
        // The second hook supplies the roll width in millimetres. MontarCupomNfce without a column
        // count asks it each time, so each pass sees its own value.
        DefinirImpressoraCupom(nullptr, [mm = r.mm] { return mm; });
        EXPECT_EQ(MontarCupomNfce(d), r.esperado) << r.mm;
    }
    // Cleared here too so a failing expectation above does not leave the hook for the rest of this
    // test.
    DefinirImpressoraCupom(nullptr, nullptr);
}

// LerNfcePrint takes the number from the XML, builds the 32-column job, and fills the key from the
// XML only when the result has none.
TEST_F(Cupom, LerNfcePrintPreencheOResultado) {
    TDocumentoJson doc;
    ASSERT_TRUE(doc.Analisar(ImpressaoJson(kXml)));
    TResultadoNota r;
    // A key already present must survive, so it is preset to a value unlike the XML's.
    r.Chave = "do servidor";
    LerNfcePrint(doc.Raiz(), r);
    EXPECT_EQ(r.Numero, "123");
    EXPECT_EQ(r.Chave, "do servidor");
    EXPECT_TRUE(r.TemCupom);
    EXPECT_EQ(r.Cupom, Esperado32(false));
    TResultadoNota vazio;
    LerNfcePrint(doc.Raiz(), vazio);
    EXPECT_EQ(vazio.Chave, "43251212345678000195650010000001231000001234");

    // Members of the wrong kind: texts take the value's text form, numbers 0.
    ASSERT_TRUE(doc.Analisar(
        R"({"empresaNome":123,"total":"abc","itens":{"nome":"x"},"formaPagamento":true,"xml":null})"));
    const TDanfe d = LerDanfe(doc.Raiz());
    EXPECT_EQ(d.empresaNome, "123");
    EXPECT_EQ(d.formaPagamento, "true");
    EXPECT_EQ(d.total, 0.0);
    // An object where an array is expected yields no items rather than one.
    EXPECT_TRUE(d.itens.empty());
    EXPECT_TRUE(d.nNF.empty());
}

TEST(TextoCupom, DobrarCentralizarJustificar) {
    // Lower-case accented letters and ç/ñ fold to their plain ASCII letter, one character each.
    EXPECT_EQ(DobrarTextoCupom("àáâãä èéêë ìíîï òóôõö ùúûü çñ"), "aaaaa eeee iiii ooooo uuuu cn");
    // Upper-case letters fold the same way; only those shown here are listed, so Ë in the next
    // case is dropped.
    EXPECT_EQ(DobrarTextoCupom("ÁÀÂÃÄ ÉÈÊ Í ÓÔÕ ÚÜ ÇÑ"), "AAAAA EEE I OOO UU CN");
    // Letters off the list, line breaks and control bytes disappear; the no-break space is a
    // blank.
    EXPECT_EQ(DobrarTextoCupom("Ëº\tA\r\nB\xC2\xA0"
                               "C\x7F€"),
              "AB C");

    struct TCaso {
        std::string texto;
        int largura;
        std::string esperado;
    };
    // Centring pads on the left only, with (width − length) / 2 blanks, and text longer than the
    // width is cut. Worked cases: "abc" in 8 gets 2, "Acao" in 7 gets 1, "" in 6 gets 3.
    for (const TCaso& c : std::vector<TCaso>{{"abc", 8, "  abc"},
                                             {"abcd", 8, "  abcd"},
                                             {"Ação", 7, " Acao"},
                                             {"123456789", 4, "1234"},
                                             {"", 6, "   "}})
        EXPECT_EQ(CentralizarCupom(c.texto, c.largura), c.esperado) << c.texto;

    struct TJust {
        std::string esquerda, direita;
        int largura;
        std::string esperado;
    };
    // The right part keeps every character, and the left part is cut to width − right − 1:
    // "Descricao longa demais" in 20 with "R$ 10,00" keeps 11 characters. A right part wider than
    // the line still prints whole after one blank, and the left part vanishes.
    for (const TJust& c : std::vector<TJust>{
             {"Total", "R$ 1,00", 20, "Total        R$ 1,00"},
             {"Descrição longa demais", "R$ 10,00", 20, "Descricao l R$ 10,00"},
             {"abc", "uma direita maior que tudo", 10, " uma direita maior que tudo"},
             {"", "", 4, "    "}})
        EXPECT_EQ(JustificarCupom(c.esquerda, c.direita, c.largura), c.esperado) << c.esquerda;
    EXPECT_EQ(LinhaTracejadaCupom(5), "-----");
}

// The total in double width keeps both "TOTAL R$" and every digit of the amount: on one line
// while both fit in half the columns, else the amount on its own line; an amount wider than
// that even alone goes in normal width (double height only) beside the caption.
TEST(TextoCupom, TheTotalKeepsCaptionAndAmountWhole) {
    // Same as kDuplo.
    const std::string duplo = B({0x1B, 0x45, 0x01, 0x1D, 0x21, 0x11});
    // Differs from duplo only in the size argument; LinhasImpressas counts one column per
    // character after it.
    const std::string alto = B({0x1B, 0x45, 0x01, 0x1D, 0x21, 0x01});
    struct TCaso {
        double total;
        int colunas;
        std::string esperado;
    };
    const TCaso casos[] = {
        {999.99, 32, duplo + L({"TOTAL R$  999,99"})},
        {-999.99, 32, duplo + L({"TOTAL R$ -999,99"})},
        {1358.05, 32, duplo + L({"TOTAL R$", "        1.358,05"})},
        {10000, 32, duplo + L({"TOTAL R$", "       10.000,00"})},
        {1234567.89, 32, duplo + L({"TOTAL R$", "    1.234.567,89"})},
        {1234567890.12, 32, duplo + L({"TOTAL R$", "1.234.567.890,12"})},
        {12345678901.23, 32, alto + L({"TOTAL R$       12.345.678.901,23"})},
        {1234567.89, 48, duplo + L({"TOTAL R$    1.234.567,89"})},
        {123456789012.34, 48, duplo + L({"TOTAL R$", "      123.456.789.012,34"})},
    };
    for (const TCaso& c : casos) {
        const std::string linhas = LinhasTotalCupom(FormatarValorCupom(c.total), c.colunas);
        EXPECT_EQ(linhas, c.esperado + kCabecalhoFim) << c.total << " em " << c.colunas;
    }
}

// What the printer puts on paper: the text lines of a job, each with the columns it takes (a
// character in double width takes two); commands and the QR image take none.
struct TLinhaImpressa {
    std::string texto;
    int colunas = 0;
};

// Replays a job the way the tests model the printer, splitting text at LF and charging each
// character the width set by the last size command. It returns one entry per line, so the trailing
// LF of a job leaves a final empty entry.
std::vector<TLinhaImpressa> LinhasImpressas(const std::string& job) {
    // at() throws on a command that runs past the end of the job instead of reading beyond it.
    auto byte = [&job](size_t i) { return static_cast<unsigned char>(job.at(i)); };
    std::vector<TLinhaImpressa> linhas(1);
    int largura = 1;
    for (size_t i = 0; i < job.size();) {
        if (byte(i) == 0x1B) {  // ESC @; ESC M, ESC a, ESC E with their argument
            // ESC @ has no argument, and every other ESC sequence in these jobs has exactly one.
            i += byte(i + 1) == 0x40 ? 2 : 3;
        } else if (byte(i) == 0x1D && byte(i + 1) == 0x76) {  // GS v 0: the image
            // Skips the 8-byte image header plus bytes-per-row × rows. Both are little-endian
            // 16-bit values at offsets 4–5 and 6–7, matching the header RasterQr checks at
            // b[7]..b[10].
            i += 8 + (byte(i + 4) | byte(i + 5) << 8) *
                         static_cast<size_t>(byte(i + 6) | byte(i + 7) << 8);
        } else if (byte(i) == 0x1D) {  // GS ! (size), GS V (cut)
            // The low three bits of the argument's high nibble, plus one, give the columns each
            // character takes. After the large style each character counts 2, so "TOTAL R$
            // 999,99" fills all 32 columns.
            if (byte(i + 1) == '!') largura = ((byte(i + 2) >> 4) & 7) + 1;
            i += 3;
        } else if (byte(i) == '\n') {
            linhas.emplace_back();
            ++i;
        } else {
            linhas.back().texto += job[i++];
            linhas.back().colunas += largura;
        }
    }
    return linhas;
}

// Amounts from a cent to R$ 99.999.999,99 and weighed quantities on both rolls: every printed
// line within the roll and every figure whole on one line. An item line whose figures do not
// fit together gives the line total a line of its own (and, past that, the unit price too).
TEST_F(Cupom, EveryFigureWholeWithinTheRoll) {
    struct TCaso {
        double quantidade, valorUnitario;
        std::string qtd, unitario, total;     // as printed
        std::vector<std::string> em32, em48;  // the item's lines, when checked
    };
    const std::string d21(21, ' '), d20(20, ' '), d19(19, ' '), d36(36, ' ');
    // Worked splits on 32 columns. "  1,234 x R$ 1.234,56" is 21 long and the 11-character total
    // would need 33, so the total moves down, right-aligned after 21 blanks. The 20-digit quantity
    // makes a 41-character line. The unit price joins the total below: 2 + 16 + 2 + 12 = 32. On 48
    // only the total moves, after 36 blanks.
    const TCaso casos[] = {
        {1, 0.01, "1", "R$ 0,01", "R$ 0,01", {"  1 x R$ 0,01            R$ 0,01"}, {}},
        {0.001, 10, "0,001", "R$ 10,00", "R$ 0,01", {}, {}},
        {2, 1234.5, "2", "R$ 1.234,50", "R$ 2.469,00", {"  2 x R$ 1.234,50    R$ 2.469,00"}, {}},
        {1.234,
         1234.56,
         "1,234",
         "R$ 1.234,56",
         "R$ 1.523,45",
         {"  1,234 x R$ 1.234,56", d21 + "R$ 1.523,45"},
         {"  1,234 x R$ 1.234,56                R$ 1.523,45"}},
        {12.345,
         999.99,
         "12,345",
         "R$ 999,99",
         "R$ 12.344,88",
         {"  12,345 x R$ 999,99", d20 + "R$ 12.344,88"},
         {}},
        {1,
         100000,
         "1",
         "R$ 100.000,00",
         "R$ 100.000,00",
         {"  1 x R$ 100.000,00", d19 + "R$ 100.000,00"},
         {}},
        {1, 99999999.99, "1", "R$ 99.999.999,99", "R$ 99.999.999,99", {}, {}},
        {1.5, 66666666.66, "1,5", "R$ 66.666.666,66", "R$ 99.999.999,99", {}, {}},
        {0.5, 199999999.98, "0,5", "R$ 199.999.999,98", "R$ 99.999.999,99", {}, {}},
        {99.999, 999999.99, "99,999", "R$ 999.999,99", "R$ 99.998.999,00", {}, {}},
        {12345.6789012345, 8100, "12345,6789012345", "R$ 8.100,00", "R$ 99.999.999,10", {}, {}},
        {0.000123456789012345,
         99999999.99,
         "0,000123456789012345",
         "R$ 99.999.999,99",
         "R$ 12.345,68",
         {"  0,000123456789012345 x", "  R$ 99.999.999,99  R$ 12.345,68"},
         {"  0,000123456789012345 x R$ 99.999.999,99", d36 + "R$ 12.345,68"}},
    };
    for (const TCaso& c : casos)
        for (int colunas : {32, 48}) {
            SCOPED_TRACE(c.qtd + " x " + c.unitario + " em " + std::to_string(colunas));
            TDanfe d = Danfe();
            d.itens = {{"Queijo minas", c.quantidade, c.valorUnitario}};
            // The expected total in each case is this product rounded to cents, e.g. 1.5 ×
            // 66666666.66 = 99999999.99.
            d.total = c.quantidade * c.valorUnitario;
            d.formaPagamento = "Cartão de crédito parcelado em 12 vezes sem juros";
            const std::vector<TLinhaImpressa> linhas = LinhasImpressas(MontarCupomNfce(d, colunas));
            for (const TLinhaImpressa& l : linhas)
                EXPECT_LE(l.colunas, colunas) << l.texto;
            auto impressa = [&linhas](const std::string& figura) {
                for (const TLinhaImpressa& l : linhas)
                    if (l.texto.find(figura) != std::string::npos) return true;
                return false;
            };
            for (const std::string& figura : std::vector<std::string>{
                     "  " + c.qtd + " x", c.unitario, c.total, "TOTAL R$", c.total.substr(3)})
                EXPECT_TRUE(impressa(figura)) << figura;

            // An empty list means only the width and figure checks apply for that roll.
            const std::vector<std::string>& esperadas = colunas == 32 ? c.em32 : c.em48;
            if (esperadas.empty()) continue;
            std::vector<std::string> item;
            size_t i = 0;
            while (i < linhas.size() && linhas[i].texto != "01 Queijo minas")
                ++i;
            // Collects the lines after the item's name up to the dashed separator that closes the
            // item list.
            for (++i; i < linhas.size() && linhas[i].texto[0] != '-'; ++i)
                item.push_back(linhas[i].texto);
            EXPECT_EQ(item, esperadas);
        }
}

// The payment form beside its caption while at least the caption's first word fits beside it;
// else the caption alone and the form wrapped under it within the width, right-aligned.
TEST(TextoCupom, PaymentFormWithinTheRoll) {
    struct TCaso {
        std::string forma;
        int colunas;
        std::vector<std::string> linhas;
    };
    const std::string longa = "Cartão de crédito parcelado em 12 vezes sem juros";
    const std::string palavra = "Transferencia-bancaria-agendada-pelo-aplicativo-do-banco";
    // The caption shrinks to leave the form one blank. "Credito a vista + dinheiro" (26) leaves 32
    // − 26 − 1 = 5, exactly "Forma". "Cartao de debito + dinheiro" (27) leaves 4, too short for
    // that word, so the form drops below, right-aligned. An empty form leaves the full caption
    // padded to 32.
    const TCaso casos[] = {
        {"Cartão de crédito", 32, {"Forma de pagam Cartao de credito"}},
        {"Cartão de crédito", 48, {"Forma de pagamento             Cartao de credito"}},
        {"", 32, {"Forma de pagamento              "}},
        {"Crédito à vista + dinheiro", 32, {"Forma Credito a vista + dinheiro"}},
        {"Cartão de débito + dinheiro",
         32,
         {"Forma de pagamento", "     Cartao de debito + dinheiro"}},
        {"Cartão de débito + dinheiro", 48, {"Forma de pagamento   Cartao de debito + dinheiro"}},
        {longa,
         32,
         {"Forma de pagamento", "  Cartao de credito parcelado em",
          "              12 vezes sem juros"}},
        {longa,
         48,
         {"Forma de pagamento", "     Cartao de credito parcelado em 12 vezes sem",
          std::string(43, ' ') + "juros"}},
        {palavra,
         32,
         {"Forma de pagamento", "Transferencia-bancaria-agendada-",
          "        pelo-aplicativo-do-banco"}},
    };
    for (const TCaso& c : casos)
        EXPECT_EQ(LinhasPagamentoCupom(c.forma, c.colunas), c.linhas)
            << c.forma << " em " << c.colunas;
}

TEST(TextoCupom, QuebrarLinhas) {
    struct TCaso {
        std::string texto;
        int largura;
        std::vector<std::string> linhas;
    };
    // Blanks collapse and words move whole to the next line when they fit there. A word longer
    // than the width is cut to fill the current line: "bcdefghijkl" after "a " gives "a bcdefghi"
    // and "jkl". But "cdefghijkl" fits alone, so it moves down.
    const std::vector<TCaso> casos = {
        {"", 10, {}},
        {"   ", 10, {}},
        {"curto", 10, {"curto"}},
        {"  um texto  com   espacos  ", 10, {"um texto", "com", "espacos"}},
        {"exatamente", 10, {"exatamente"}},
        {"palavramuitolongaquenaocabe fim", 16, {"palavramuitolong", "aquenaocabe fim"}},
        {"ab cdefghijkl", 10, {"ab", "cdefghijkl"}},
        {"a bcdefghijkl", 10, {"a bcdefghi", "jkl"}},
        {"São João", 5, {"Sao", "Joao"}},
    };
    for (const TCaso& c : casos)
        EXPECT_EQ(QuebrarLinhasCupom(c.texto, c.largura), c.linhas) << c.texto;
}

TEST(TextoCupom, DinheiroEQuantidade) {
    // Rounding follows the double's stored value, so 0.125 and 0.135 round in different
    // directions. A negative that rounds to zero prints without a sign, and the minus goes before
    // "R$".
    const std::vector<std::pair<double, std::string>> reais = {
        {0, "R$ 0,00"},     {0.125, "R$ 0,12"},      {0.135, "R$ 0,14"},
        {2.5, "R$ 2,50"},   {1234.5, "R$ 1.234,50"}, {999999.999, "R$ 1.000.000,00"},
        {-3.2, "-R$ 3,20"}, {-0.001, "R$ 0,00"},     {1234567.89, "R$ 1.234.567,89"},
    };
    for (const auto& [v, t] : reais)
        EXPECT_EQ(FormatarReaisCupom(v), t) << v;
    EXPECT_EQ(FormatarValorCupom(1234.5), "1.234,50");
    EXPECT_EQ(FormatarValorCupom(-3.2), "-3,20");
    // Three decimals of the absolute value, with no thousands separator; the sign is dropped for
    // -1.
    const std::vector<std::pair<double, std::string>> qtd = {
        {2.5, "2,500"},    {0.0005, "0,000"},    {0.0015, "0,002"},
        {0.0025, "0,002"}, {1234.5, "1234,500"}, {-1, "1,000"},
    };
    for (const auto& [v, t] : qtd)
        EXPECT_EQ(FormatarQuantidadeCupom(v), t) << v;
    // Trailing zeros go, and a value as large as 1e20 prints in exponent form.
    const std::vector<std::pair<double, std::string>> item = {
        {2, "2"}, {0.5, "0,5"}, {1.25, "1,25"}, {0.1, "0,1"}, {1e20, "1e+20"},
    };
    for (const auto& [v, t] : item)
        EXPECT_EQ(FormatarQtdItemCupom(v), t) << v;
}

TEST(XmlCupom, LerTagXml) {
    struct TCaso {
        std::string xml, nome, esperado;
    };
    // The first matching element wins, and attributes are allowed. One level of the five named
    // entities is decoded, while numeric and other entities stay. CDATA comes back verbatim.
    // Surrounding whitespace is trimmed. An unclosed or merely prefix-matching tag, like nNFx for
    // nNF, gives "".
    const std::vector<TCaso> casos = {
        {"<a><nNF>12</nNF></a>", "nNF", "12"},
        {"<nNF>1</nNF><nNF>2</nNF>", "nNF", "1"},
        {"<infCpl>A &amp; B</infCpl>", "infCpl", "A & B"},
        {"<infCpl>&amp;lt;</infCpl>", "infCpl", "&lt;"},
        {"<x>&lt;&gt;&quot;&apos;&#65;&nbsp;</x>", "x", "<>\"'&#65;&nbsp;"},
        {"<qrCode>\n  <![CDATA[http://a?b=1&amp;c=2]]>  </qrCode>", "qrCode",
         "http://a?b=1&amp;c=2"},
        {"<infProt Id=\"P1\" versao=\"4\"><nProt>9</nProt></infProt>", "infProt",
         "<nProt>9</nProt>"},
        {"<serie versao=\"1\">3</serie>", "serie", "3"},
        {"<nNF>12", "nNF", ""},
        {"<nNFx>1</nNFx>", "nNF", ""},
        {"<tpAmb>\t 2 \n</tpAmb>", "tpAmb", "2"},
        {"", "nNF", ""},
    };
    for (const TCaso& c : casos)
        EXPECT_EQ(LerTagXml(c.xml, c.nome), c.esperado) << c.xml;
    EXPECT_EQ(LerChaveIdNfe(R"(<infNFe Id="NFe123">)"), "123\">");
    EXPECT_EQ(LerChaveIdNfe("<infNFe>"), "");
}

TEST(XmlCupom, DataDeRecebimento) {
    // Only an ISO value with "T" and at least minutes becomes dd/mm/yyyy hh:mm, with seconds and
    // offset dropped. Anything shorter or in another form comes back unchanged.
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"2025-12-14T10:30:45-03:00", "14/12/2025 10:30"},
        {"2025-01-02T03:04", "02/01/2025 03:04"},
        {"2025-01-02T03:0", "2025-01-02T03:0"},
        {"2025-01-02 03:04:05", "2025-01-02 03:04:05"},
        {"14/12/2025 10:30:45", "14/12/2025 10:30:45"},
        {"", ""},
    };
    for (const auto& [t, e] : casos)
        EXPECT_EQ(FormatarDataRecebimento(t), e) << t;
}

// The raster block's header and rows, checked against the QR matrix.
TEST(RasterQr, GeometriaDaVersao3) {
    // linhas is sized beyond the symbol; GerarQrCode reports the side in lado, and only the first
    // lado rows are read.
    const std::string texto(30, 'k');  // 30 bytes: version 3, 29 modules
    std::vector<std::string> linhas(80);
    int lado = 0;
    ASSERT_TRUE(GerarQrCode(texto, lado, linhas));
    ASSERT_EQ(lado, 29);
    struct TCaso {
        int colunas, deslocamento, porLinha;
    };
    // Each module becomes 6 × 6 dots, 174 in all, centred in the row's dots. 64 bytes hold 512
    // dots, so (512 − 174) / 2 = 169 blank dots come first. 48 bytes hold 384, so 105 come first.
    for (const TCaso& c : {TCaso{48, 169, 64}, TCaso{32, 105, 48}}) {
        const std::string b = RasterQrCupom(texto, c.colunas);
        const int m = 6, s = 174;
        // 7 bytes of alignment and image command, 4 bytes of dimensions, the rows, then a 4-byte
        // tail that re-centres and feeds a line.
        ASSERT_EQ(b.size(), 7u + 4u + static_cast<size_t>(c.porLinha * s) + 4u) << c.colunas;
        EXPECT_EQ(b.substr(0, 7), std::string("\x1B\x61\x00\x1D\x76\x30\x00", 7));
        EXPECT_EQ(static_cast<unsigned char>(b[7]), c.porLinha);
        EXPECT_EQ(b[8], 0);
        EXPECT_EQ(static_cast<unsigned char>(b[9]), s);
        EXPECT_EQ(b[10], 0);
        EXPECT_EQ(b.substr(b.size() - 4), "\x1B\x61\x01\n");
        for (int y = 0; y < s; ++y)
            for (int d = 0; d < c.porLinha * 8; ++d) {
                const auto byte = static_cast<unsigned char>(b[11 + y * c.porLinha + d / 8]);
                // Bits are read most significant first, so dot d of a row is bit 7 − d % 8 of byte
                // d / 8.
                const bool ponto = (byte >> (7 - d % 8)) & 1;
                const int x = d - c.deslocamento;
                const bool esperado =
                    x >= 0 && x < s &&
                    linhas[static_cast<size_t>(y / m)][static_cast<size_t>(x / m)] == '1';
                ASSERT_EQ(ponto, esperado) << c.colunas << " linha " << y << " ponto " << d;
            }
    }
    // For a 363-byte text no block is produced at all.
    EXPECT_EQ(RasterQrCupom(std::string(363, 'a'), 48), "");
}

class RasterLido : public TTesteComPasta {};

// The raster block drawn back into an image (with a white margin) and read by zbarimg.
TEST_F(RasterLido, ZbarimgLeOTexto) {
    for (int colunas : {32, 48})
        for (const std::string& texto :
             {kQr, std::string("https://exemplo.com.br/nfce?x=1"), std::string(300, '9')}) {
            // Builds each block on both widths, including a 300-digit text, so the largest symbols
            // are also read back.
            const std::string b = RasterQrCupom(texto, colunas);
            ASSERT_GT(b.size(), 11u);
            const int porLinha = static_cast<unsigned char>(b[7]) | static_cast<unsigned char>(b[8])
                                                                        << 8;
            const int altura = static_cast<unsigned char>(b[9]) | static_cast<unsigned char>(b[10])
                                                                      << 8;
            // The raster has no quiet zone of its own beyond its centring, so a white border is
            // added for the reader.
            const int margem = 40;
            QImage img(porLinha * 8 + 2 * margem, altura + 2 * margem, QImage::Format_Grayscale8);
            img.fill(255);
            for (int y = 0; y < altura; ++y)
                for (int d = 0; d < porLinha * 8; ++d)
                    if ((static_cast<unsigned char>(b[11 + y * porLinha + d / 8]) >> (7 - d % 8)) &
                        1)
                        img.setPixel(margem + d, margem + y, qRgb(0, 0, 0));
            const std::string arquivo = PastaDados() + "qr.png";
            ASSERT_TRUE(img.save(QString::fromStdString(arquivo)));
            // zbarimg's own complaints (no D-Bus on test machines) go to a file, shown on failure.
            const std::string erros = PastaDados() + "zbarimg.err";
            // stderr goes to a file inside the test folder so its text can be attached to a failed
            // exit check.
            FILE* p =
                ::popen(("zbarimg --raw -q '" + arquivo + "' 2>'" + erros + "'").c_str(), "r");
            ASSERT_NE(p, nullptr);
            std::string saida;
            char buf[1024];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
                saida.append(buf, n);
            EXPECT_EQ(::pclose(p), 0)
                << "zbarimg (tools/setup instala zbar-tools): " << LerArquivoTexto(erros);
            // With --raw, zbarimg prints only the decoded text, followed by a newline.
            EXPECT_EQ(saida, texto + "\n") << colunas;
        }
}

}  // namespace teste_ucupomfiscal
