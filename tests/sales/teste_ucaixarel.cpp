// The report engine and its three compositions: order lists, real PDF files read back with
// poppler's tools, paper jobs printed to a PDF-format printer, and the failures.
#include "backend_teste.h"
#include "sales/ucaixarel.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <unistd.h>
#include <csignal>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace teste_ucaixarel {

using namespace ov;
using namespace ov::teste;

// Seconds and milliseconds are always zero here. A date that fails to encode is recorded as a test
// failure, but the function still returns 0, so the test carries on with a zero stamp.
TDateTime Local(int ano, int mes, int dia, int hora = 0, int minuto = 0) {
    TDateTime t = 0;
    EXPECT_TRUE(CodificarDataHora(ano, mes, dia, hora, minuto, 0, 0, t));
    return t;
}

// Every order whose text is exactly this.
std::vector<TItem> Textos(const TItens& itens, const std::string& texto) {
    // The list keeps composition order, so the earliest matching text order comes first.
    std::vector<TItem> r;
    for (const TItem& i : itens)
        if (i.Tipo == 0 && i.Texto == texto) r.push_back(i);
    return r;
}

// Returns the first text order (Tipo 0) with exactly this text, so with duplicates the earliest in
// composition order wins. Returns nullptr when none matches, which the tests also use as a plain
// true/false presence check.
const TItem* Texto(const TItens& itens, const std::string& texto) {
    for (const TItem& i : itens)
        if (i.Tipo == 0 && i.Texto == texto) return &i;
    return nullptr;
}

// The text order that follows the one with this text on the same line (the value of a row).
const TItem* ValorDe(const TItens& itens, const std::string& rotulo) {
    // Only the label is checked to be a text order; the next item is returned whatever its type. A
    // label found at index 5 yields index 6. The k + 1 bound gives nullptr when the label is the
    // last item.
    for (size_t k = 0; k + 1 < itens.size(); ++k)
        if (itens[k].Tipo == 0 && itens[k].Texto == rotulo) return &itens[k + 1];
    return nullptr;
}

// Runs a poppler tool at its fixed path; nullopt when it did not run.
std::optional<std::string> Rodar(const QString& programa, const QStringList& argumentos) {
    // The tool is started from /usr/bin and not looked up through PATH.
    QProcess p;
    p.start(QStringLiteral("/usr/bin/") + programa, argumentos);
    // A tool that fails to start, runs past 30 seconds or exits non-zero all give nullopt. Only
    // standard output is returned.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return std::nullopt;
    return p.readAllStandardOutput().toStdString();
}

// The value of a "Campo:   valor" line of pdfinfo.
std::string Campo(const std::string& info, const std::string& nome) {
    // Takes the first "nome:" anywhere in the text. For "Pages:          2\n", i starts after the
    // colon, skips the spaces and stops at '2'. The value then runs to the newline, giving "2". An
    // absent field gives an empty string.
    const size_t p = info.find(nome + ":");
    if (p == std::string::npos) return {};
    size_t i = p + nome.size() + 1;
    while (i < info.size() && info[i] == ' ')
        ++i;
    const size_t f = info.find('\n', i);
    return info.substr(i, f == std::string::npos ? std::string::npos : f - i);
}

// Every font line of pdffonts says "yes" in its emb column.
bool TodasEmbutidas(const std::string& fontes) {
    size_t linhas = 0;
    // pdffonts prints fixed-width columns. The header's " emb " is found, and the +1 moves past
    // its leading space, so coluna is where the word emb and each row's yes/no value start.
    const size_t coluna = fontes.find(" emb ") + 1;
    // Skips the header and the dashed separator: p ends on the newline that closes the dashed
    // line.
    size_t p = fontes.find("---");
    p = fontes.find('\n', p);
    // Each pass takes the text between this newline and the next. On a last line without a
    // newline, f is npos, so the substring runs to the end and the loop stops.
    while (p != std::string::npos && p + 1 < fontes.size()) {
        const size_t f = fontes.find('\n', p + 1);
        const std::string linha = fontes.substr(p + 1, f - p - 1);
        p = f;
        // Blank lines are neither counted nor checked.
        if (linha.empty()) continue;
        ++linhas;
        // A single row that is too short to reach the column, or that lacks "yes" there, fails the
        // whole check.
        if (linha.size() < coluna + 3 || linha.substr(coluna, 3) != "yes") return false;
    }
    // At least one font row is required, so a listing without fonts does not count as all
    // embedded.
    return linhas > 0;
}

// xMin (pt) of each word of a page's bbox listing that is exactly this word.
std::vector<double> PosicoesPalavra(const std::string& html, const std::string& palavra) {
    // pdftotext -bbox writes one word element per word, with xMin in PDF points. The match
    // includes ">" and "</word>", so "R$" does not match inside "R$10".
    std::vector<double> r;
    const std::string fim = ">" + palavra + "</word>";
    size_t p = 0;
    while ((p = html.find(fim, p)) != std::string::npos) {
        // Searches backwards from the word's text for the nearest xMin attribute, which belongs to
        // that same word element. stod then reads the number right after the opening quote, so
        // xMin="498.79" gives 498.79.
        const size_t inicio = html.rfind("xMin=\"", p);
        if (inicio != std::string::npos) r.push_back(std::stod(html.substr(inicio + 6)));
        p += fim.size();
    }
    return r;
}

// Each test gets a reports folder under Home(), a fixed company name, a file opener that only
// records paths, and TMPDIR pointed at that folder. TearDown puts the print-dialog hook, the
// opener and TMPDIR back as they were.
class Relatorio : public TTesteBackend {
protected:
    void SetUp() override {
        TTesteBackend::SetUp();
        GarantirAplicacao();
        Pasta = Home() + "/relatorios";
        std::filesystem::create_directories(Pasta);
        // The accented letters and the euro sign make every header go through multi-byte UTF-8 in
        // width estimation, cutting and font embedding.
        DefinirEmpresaNome("Mercadinho Ação €");
        // Tests replace these global hooks, so the originals are kept here for TearDown.
        DialogoAntigo = DialogoImpressaoRel;
        AbridorAntigo = AbrirArquivoRel;
        // Records each path and reports success, so no viewer is ever started and tests can check
        // which files were opened, in call order.
        AbrirArquivoRel = [this](const std::string& c) {
            Abertos.push_back(c);
            return true;
        };
        // The previous value is saved before it is overwritten, so files the code creates under
        // TMPDIR land in Pasta, where tests can inspect them.
        const char* tmp = std::getenv("TMPDIR");
        if (tmp) TmpAntigo = tmp;
        ::setenv("TMPDIR", Pasta.c_str(), 1);
    }
    void TearDown() override {
        DialogoImpressaoRel = DialogoAntigo;
        AbrirArquivoRel = AbridorAntigo;
        // Restores the old value, or removes the variable if it was unset before, so later tests
        // see the original environment.
        if (TmpAntigo)
            ::setenv("TMPDIR", TmpAntigo->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        TTesteBackend::TearDown();
    }

    // Only pdftotext is checked. pdfinfo and pdffonts are run from the same folder without their
    // own check.
    static bool TemPoppler() { return ::access("/usr/bin/pdftotext", X_OK) == 0; }

    std::string Pasta;
    // Paths handed to the replaced opener, in call order.
    std::vector<std::string> Abertos;
    std::function<bool(QPrinter&)> DialogoAntigo;
    std::function<bool(const std::string&)> AbridorAntigo;
    // nullopt means TMPDIR was not set when the test started.
    std::optional<std::string> TmpAntigo;
};

// ---------------------------------------------------------------------------------------------
// Engine

TEST(RelatorioMotor, EstimaLargurasPelaRegraDoPdf) {
    // An expected width in millimetres for a text at a point size and weight. One point is 0.3528
    // mm (25.4 / 72).
    struct Caso {
        const char* texto;
        int tamanho;
        bool negrito;
        double mm;
    };
    const Caso casos[] = {
        {"R$ 10,00", 10, false, 14.04},
        {"TOTAL", 9, true, 11.44},
        {"", 10, false, 0},
        // "ç" and "ã" are two bytes each: 0.68 + 4 * 0.52 + 0.52 em.
        {"Ação", 10, false, (0.68 + 1.04 + 1.04 + 0.52) * 10 * 0.3528},
        {"Mil", 12, false, (0.82 + 0.24 + 0.24) * 12 * 0.3528},
    };
    // For "Mil" at 12 pt: 1.30 em × 12 × 0.3528 gives 5.504 mm. The tolerance is 0.005 mm.
    for (const Caso& c : casos)
        EXPECT_NEAR(EstimarLarguraTexto(c.texto, c.tamanho, c.negrito), c.mm, 0.005) << c.texto;
}

// A fresh report starts at Y 16. From 263, asking for 7 mm reaches exactly 270 and stays on page
// 0. From 263.5 it would reach 270.5, so it breaks to page 1 and Y restarts at 20. Starting again
// resets the page and empties the list.
TEST(RelatorioMotor, GarantirEspacoQuebraSoAlemDe270) {
    TRelatorio rel;
    rel.IniciarRelatorio();
    EXPECT_EQ(rel.PosicaoY, 16);
    rel.PosicaoY = 263;
    rel.GarantirEspaco(7);
    EXPECT_EQ(rel.PaginaAtual, 0);
    EXPECT_EQ(rel.PosicaoY, 263);
    rel.PosicaoY = 263.5;
    rel.GarantirEspaco(7);
    EXPECT_EQ(rel.PaginaAtual, 1);
    EXPECT_EQ(rel.PosicaoY, 20);
    rel.IniciarRelatorio();
    EXPECT_EQ(rel.PaginaAtual, 0);
    EXPECT_TRUE(rel.ItensRelatorio.empty());
}

TEST(RelatorioMotor, FormatosECortes) {
    // A sign is always present, even for zero. Thousands are grouped with '.' and decimals follow
    // a ','.
    EXPECT_EQ(FormatarComSinal(0), "+0,00");
    EXPECT_EQ(FormatarComSinal(1234.5), "+1.234,50");
    EXPECT_EQ(FormatarComSinal(-0.01), "-0,01");
    // Characters, never bytes: a cut never splits "ç" or "€".
    EXPECT_EQ(CortarCaracteres("Ação", 2), "Aç");
    EXPECT_EQ(CortarCaracteres("€€€", 2), "€€");
    EXPECT_EQ(CortarCaracteres("abc", 10), "abc");
    // In this name, the dots, slashes and the space are dropped, while '-', '_' and the accented
    // letters in the next case are kept.
    EXPECT_EQ(LimparNomeArquivo("Caixa-../../x y_1"), "Caixa-xy_1");
    EXPECT_EQ(LimparNomeArquivo("Caixa-Nº3"), "Caixa-Nº3");
}

// ---------------------------------------------------------------------------------------------
// Cash report

TTurno TurnoFixo() {
    // A closed shift whose closing lines drive the table. Débito sums both lines ending in "bito":
    // expected 41 + 10 = 51, counted 40 + 10 = 50, giving -1,00. Crédito: expected 29.99, counted
    // 30, giving +0,01.
    TTurno t;
    t.id = "s1";
    t.caixa_numero = "03";
    t.vendedor_nome = "Ana Souza";
    t.aberto_em = Local(2026, 12, 10, 8, 0);
    t.fechado_em = Local(2026, 12, 10, 18, 30);
    t.valor_abertura = 100;
    t.tem_informado = true;
    t.valor_fechamento_informado = 999;  // ignored: there are closing lines
    t.valor_fechamento_esperado = 999;
    // 4 sales totalling 250 give the expected average ticket of R$ 62,50.
    t.qtd_vendas = 4;
    t.total_vendas = 250;
    t.formas = {{"Dinheiro", 120, 2}, {"Caderneta", 30, 1}, {"Pix", 100, 1}};
    t.linhas = {
        // forma, esperado, informado, diferenca
        {"Dinheiro", 220.004, 220, 0},    // under half a cent: regular +0,00
        {"Cartão de débito", 41, 40, 0},  // both "bito" lines add up under Débito
        {"Cartao de Debito", 10, 10, 0},
        {"Crédito", 29.99, 30, 0},  // one cent: +0,01 bold
        {"Pix", 100, 100, 0},
    };
    t.qtd_canceladas = 1;
    t.valor_canceladas = 15.5;
    return t;
}

// Withdrawals are 200 + 50 = 250, giving TOTAL RETIRADAS -R$ 250,00. The blank-reason one has time
// 0 and shows as "sem motivo". Cancelled items are 7.25 + 2.75 = 10 across 2 entries, giving
// "Itens cancelados (2)" -R$ 10,00.
TMovs MovsFixos() {
    return {
        {"sangria", "Depósito no banco", 200, Local(2026, 12, 10, 10, 5)},
        {"sangria", "   ", 50, 0},
        {"reforco", "Troco extra", 50, Local(2026, 12, 10, 11, 0)},
        {"cancelamento_item", "Item errado", 7.25, Local(2026, 12, 10, 12, 0)},
        {"cancelamento_item", "", 2.75, Local(2026, 12, 10, 12, 1)},
    };
}

TEST_F(Relatorio, CaixaCompletoTextosPosicoesESinais) {
    TRelatorio rel;
    ComporRelatorioCaixaMovs(rel, TurnoFixo(), MovsFixos());
    const TItens& it = rel.ItensRelatorio;

    // Header.
    ASSERT_EQ(it[0].Tipo, 2);
    EXPECT_EQ(it[0].X, 20);
    EXPECT_EQ(it[0].Y, 12);
    EXPECT_EQ(it[0].Largura, 13);
    const TItem* empresa = Texto(it, "Mercadinho Ação €");
    ASSERT_TRUE(empresa);
    EXPECT_EQ(empresa->Tamanho, 16);
    EXPECT_TRUE(empresa->Negrito);
    EXPECT_EQ(empresa->X, 37);
    EXPECT_EQ(empresa->Y, 16);
    const TItem* numero = Texto(it, "03");
    ASSERT_TRUE(numero);
    EXPECT_EQ(numero->Tamanho, 22);
    EXPECT_EQ(numero->Cor, kCorAzulRel);
    // Alignment 1 with X 190 means the text ends at 190 (right-aligned). Alignment 2 on the footer
    // means it is centred on X.
    EXPECT_EQ(numero->Alinhamento, 1);
    EXPECT_EQ(numero->X, 190);
    const TItem* abertura = Texto(it, "10/12/2026");
    ASSERT_TRUE(abertura);
    EXPECT_EQ(abertura->Y, 27);
    EXPECT_EQ(abertura->Tamanho, 9);
    ASSERT_TRUE(Texto(it, "CAIXA"));
    EXPECT_EQ(Texto(it, "CAIXA")->Y, 12);

    // Summary rows: one every 5.7 mm from 49.5.
    struct Linha {
        const char* rotulo;
        const char* valor;
    };
    const Linha resumo[] = {
        {"Operador", "Ana Souza"},
        {"Abertura", "10/12/2026 08:00"},
        {"Fechamento", "10/12/2026 18:30"},
        {"Troco inicial", "R$ 100,00"},
        {"Vendas em dinheiro", "R$ 120,00"},
        {"Itens cancelados (2)", "-R$ 10,00"},
        {"Vendas canceladas (1)", "-R$ 15,50"},
        {"Atendimentos (vendas)", "4"},
        {"Ticket médio", "R$ 62,50"},
    };
    // Nine rows 5.7 mm apart: the first at 49.5, the last at 49.5 + 8 × 5.7 = 95.1. Only the exact
    // label text is looked up, so the count inside "Itens cancelados (2)" is part of what is
    // checked.
    double y = 49.5;
    for (const Linha& l : resumo) {
        const TItem* r = Texto(it, l.rotulo);
        ASSERT_TRUE(r) << l.rotulo;
        EXPECT_NEAR(r->Y, y, 1e-9) << l.rotulo;
        EXPECT_FALSE(r->Negrito);
        const TItem* v = ValorDe(it, l.rotulo);
        EXPECT_EQ(v->Texto, l.valor);
        EXPECT_EQ(v->Alinhamento, 1);
        EXPECT_EQ(v->X, 190);
        y += 5.7;
    }

    // Movements: withdrawals listed, no expense, reinforcement present, no refund section.
    ASSERT_TRUE(Texto(it, "RETIRADAS (SANGRIAS)"));
    EXPECT_TRUE(Texto(it, "10:05   Depósito no banco"));
    EXPECT_TRUE(Texto(it, "sem motivo"));  // no time, no reason
    EXPECT_EQ(ValorDe(it, "TOTAL RETIRADAS")->Texto, "-R$ 250,00");
    EXPECT_TRUE(ValorDe(it, "TOTAL RETIRADAS")->Negrito);
    EXPECT_TRUE(Texto(it, "Nenhuma despesa"));
    EXPECT_TRUE(Texto(it, "REFORÇOS (TROCO)"));
    EXPECT_EQ(ValorDe(it, "11:00   Troco extra")->Texto, "+R$ 50,00");
    EXPECT_EQ(ValorDe(it, "TOTAL REFORÇOS")->Texto, "+R$ 50,00");
    EXPECT_FALSE(Texto(it, "ESTORNOS (DEVOLUÇÕES)"));
    EXPECT_FALSE(Texto(it, "Nenhuma retirada"));

    // Closing table: counted, expected and the signed difference per form.
    struct Forma {
        const char* nome;
        const char* maos;
        const char* caixa;
        const char* dif;
        bool negrito;
    };
    // Voucher has no closing line but still gets a zero row. Totals in hand: 220 + 50 + 30 + 0 +
    // 100 = 400. Totals in the till: 220.004 + 51 + 29.99 + 100 = 400.994, shown as 400,99.
    const Forma formas[] = {
        {"Dinheiro", "220,00", "220,00", "+0,00", false},
        {"Débito", "50,00", "51,00", "-1,00", true},
        {"Crédito", "30,00", "29,99", "+0,01", true},
        {"Voucher", "0,00", "0,00", "+0,00", false},
        {"Pix", "100,00", "100,00", "+0,00", false},
    };
    // The X 20 filter finds the table's first column, so the row label is matched rather than
    // another order with the same text. The next three orders are the counted value (X 105), the
    // expected value (X 148) and the signed difference.
    for (const Forma& f : formas) {
        size_t k = 0;
        while (k < it.size() && !(it[k].Texto == f.nome && it[k].X == 20))
            ++k;
        ASSERT_LT(k + 3, it.size()) << f.nome;
        EXPECT_EQ(it[k + 1].Texto, f.maos) << f.nome;
        EXPECT_EQ(it[k + 1].X, 105);
        EXPECT_EQ(it[k + 2].Texto, f.caixa) << f.nome;
        EXPECT_EQ(it[k + 2].X, 148);
        EXPECT_EQ(it[k + 3].Texto, f.dif) << f.nome;
        EXPECT_EQ(it[k + 3].Negrito, f.negrito) << f.nome;
    }
    // 400 counted minus 400.994 expected gives -0.994, shown as -R$ 0,99.
    const TItem* diferenca = ValorDe(it, "DIFERENÇA");
    EXPECT_EQ(diferenca->Texto, "-R$ 0,99");
    EXPECT_EQ(diferenca->Cor, CorRel(0xC62828));
    EXPECT_EQ(diferenca->Tamanho, 12);
    EXPECT_EQ(ValorDe(it, "TOTAL EM MÃOS")->Texto, "R$ 400,00");
    EXPECT_EQ(ValorDe(it, "TOTAL EM CAIXA")->Texto, "R$ 400,99");
    EXPECT_EQ(ValorDe(it, "Caderneta (fiado)")->Texto, "R$ 30,00");
    EXPECT_TRUE(Texto(it, "4 venda(s)"));
    const TItem* total = ValorDe(it, "VENDA TOTAL DO CAIXA");
    EXPECT_EQ(total->Texto, "R$ 250,00");
    EXPECT_EQ(total->Cor, kCorAzulRel);
    EXPECT_EQ(total->Tamanho, 14);

    // Footer: last order, centred on 105 at y 284 below the rule at 281.
    const TItem& rodape = it.back();
    EXPECT_EQ(rodape.Texto.rfind("Conferência de caixa - não é documento fiscal  ·  Gerado em ", 0),
              0u);
    EXPECT_EQ(rodape.Alinhamento, 2);
    EXPECT_EQ(rodape.X, 105);
    EXPECT_EQ(rodape.Y, 284);
    EXPECT_EQ(it[it.size() - 2].Tipo, 1);
    EXPECT_EQ(it[it.size() - 2].Y, 281);
    // Page numbers never decrease along the list.
    for (size_t k = 1; k < it.size(); ++k)
        EXPECT_GE(it[k].Pagina, it[k - 1].Pagina);
}

TEST_F(Relatorio, CaixaSemLinhasDeFechamentoESemContagem) {
    TTurno t = TurnoFixo();
    t.linhas.clear();
    t.valor_fechamento_informado = 300.004;
    t.valor_fechamento_esperado = 300;
    TRelatorio rel;
    ComporRelatorioCaixaMovs(rel, t, {});
    const TItens& it = rel.ItensRelatorio;
    EXPECT_TRUE(Texto(it, "Nenhuma retirada"));
    EXPECT_TRUE(Texto(it, "Nenhuma despesa"));
    EXPECT_FALSE(Texto(it, "REFORÇOS (TROCO)"));
    EXPECT_EQ(ValorDe(it, "Itens cancelados (0)")->Texto, "-R$ 0,00");
    size_t k = 0;
    while (k < it.size() && it[k].Texto != "Dinheiro")
        ++k;
    ASSERT_LT(k + 3, it.size());
    EXPECT_EQ(it[k + 1].Texto, "300,00");
    EXPECT_EQ(it[k + 2].Texto, "300,00");
    EXPECT_EQ(it[k + 3].Texto, "+0,00");
    EXPECT_FALSE(it[k + 3].Negrito);  // |dif| <= 0.005
    EXPECT_EQ(ValorDe(it, "Pix")->Texto, "0,00");
    const TItem* diferenca = ValorDe(it, "DIFERENÇA");
    EXPECT_EQ(diferenca->Texto, "R$ 0,00");
    EXPECT_EQ(diferenca->Cor, 0u);

    t.tem_informado = false;
    t.aberto = true;
    t.qtd_vendas = 0;
    // The same report is composed again. The old DIFERENÇA order being gone shows that composing
    // starts a fresh list rather than appending.
    ComporRelatorioCaixaMovs(rel, t, {});
    EXPECT_TRUE(Texto(rel.ItensRelatorio, "Caixa ainda não fechado."));
    EXPECT_FALSE(Texto(rel.ItensRelatorio, "DIFERENÇA"));
    // With zero sales, the average-ticket row is left out.
    EXPECT_FALSE(Texto(rel.ItensRelatorio, "Ticket médio"));
    EXPECT_EQ(ValorDe(rel.ItensRelatorio, "Fechamento")->Texto, "Ainda aberto");
}

TEST_F(Relatorio, CaixaCortaMotivoPorCaracteresEPositivaAzul) {
    TTurno t = TurnoFixo();
    // Counted above expected gives a positive difference, +R$ 10,00, drawn in kCorAzulRel.
    t.linhas = {{"Dinheiro", 100, 110, 0}};  // expected 100, counted 110
    std::string longo;
    for (int i = 0; i < 80; ++i)
        longo += "ã";
    TRelatorio rel;
    // 80 two-byte characters are cut to 70 characters (140 bytes), so no character is split.
    ComporRelatorioCaixaMovs(rel, t, {{"despesa", longo, 5, 0}});
    std::string esperado;
    for (int i = 0; i < 70; ++i)
        esperado += "ã";
    EXPECT_TRUE(Texto(rel.ItensRelatorio, esperado));
    const TItem* dif = ValorDe(rel.ItensRelatorio, "DIFERENÇA");
    EXPECT_EQ(dif->Texto, "+R$ 10,00");
    EXPECT_EQ(dif->Cor, kCorAzulRel);
}

TEST_F(Relatorio, CaixaSemMovimentacoesNaoCompoe) {
    // A 500 on the movements endpoint must stop every entry point before anything is composed,
    // shown or opened.
    Api->Responder("GET", "/rest/v1/caixa_movimentacoes", 500, R"({"message":"boom"})");
    TRelatorio rel;
    std::string erro;
    EXPECT_FALSE(ComporRelatorioCaixa(rel, TurnoFixo(), erro));
    EXPECT_EQ(erro.rfind("Não consegui carregar as movimentações: ", 0), 0u) << erro;
    EXPECT_TRUE(rel.ItensRelatorio.empty());
    bool dialogo = false;
    // Records whether the dialog was reached, and would accept it if it were.
    DialogoImpressaoRel = [&](QPrinter&) { return dialogo = true; };
    EXPECT_FALSE(ImprimirRelatorioCaixa(TurnoFixo(), erro));
    EXPECT_FALSE(dialogo);
    EXPECT_FALSE(AbrirPdfCaixa(TurnoFixo(), erro));
    EXPECT_TRUE(Abertos.empty());
}

// ---------------------------------------------------------------------------------------------
// Statement and receipt

TEST_F(Relatorio, ExtratoQuebraDePaginaERodapeNoFim) {
    TDevedor conta;
    conta.tipo = "funcionario";
    conta.nome = "Bruno";
    conta.contato = "(11) 98765-4321";
    TCompras compras;
    // Days cycle 1 to 28, so every date is valid. Each purchase leaves 7.5 open, and 28 × 7.5 =
    // 210 gives EM ABERTO R$ 210,00.
    for (int i = 0; i < 28; ++i) {
        TCompra c;
        c.codigo = "V" + std::to_string(i + 1);
        c.criadoEm = Local(2026, 11, 1 + i % 28);
        c.total = 10;
        c.pago = 2.5;
        c.saldo = 7.5;
        compras.push_back(c);
    }
    TRelatorio rel;
    ComporExtrato(rel, conta, compras);
    const TItens& it = rel.ItensRelatorio;
    EXPECT_TRUE(Texto(it, "Extrato da carteira"));
    EXPECT_TRUE(Texto(it, "Funcionário"));
    EXPECT_TRUE(Texto(it, "(11) 98765-4321"));
    EXPECT_TRUE(Texto(it, "sem limite cadastrado"));
    // V1 to V27 fit on page 0. V28 is the first order after the break, at the new page's top, Y
    // 20.
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(Texto(it, "V" + std::to_string(i + 1))->Pagina, 0);
    const TItem* v28 = Texto(it, "V28");
    EXPECT_EQ(v28->Pagina, 1);
    EXPECT_EQ(v28->Y, 20);
    EXPECT_EQ(ValorDe(it, "V1")->Texto, "01/11/2026");
    EXPECT_EQ(ValorDe(it, "EM ABERTO")->Texto, "R$ 210,00");
    EXPECT_TRUE(Texto(it, "28 compra(s)"));
    // The footer must appear exactly once, on the last page, not once per page.
    int rodapes = 0;
    for (const TItem& i : it)
        if (i.Texto.rfind("Extrato de caderneta - não é documento fiscal", 0) == 0) {
            ++rodapes;
            EXPECT_EQ(i.Pagina, 1);
        }
    EXPECT_EQ(rodapes, 1);
}

TEST_F(Relatorio, ExtratoVazioECliente) {
    TDevedor conta;
    conta.tipo = "cliente";
    conta.nome = "Carla";
    conta.limite = 500;
    TRelatorio rel;
    ComporExtrato(rel, conta, {});
    EXPECT_TRUE(Texto(rel.ItensRelatorio, "Extrato da caderneta"));
    EXPECT_TRUE(Texto(rel.ItensRelatorio, "Cliente"));
    // An empty contact is shown as "-".
    EXPECT_TRUE(Texto(rel.ItensRelatorio, "-"));
    EXPECT_TRUE(Texto(rel.ItensRelatorio, "R$ 500,00"));
    EXPECT_TRUE(Texto(rel.ItensRelatorio, "Nada em aberto."));
    EXPECT_TRUE(Texto(rel.ItensRelatorio, "0 compra(s)"));
    EXPECT_EQ(ValorDe(rel.ItensRelatorio, "EM ABERTO")->Texto, "R$ 0,00");
    conta.tipo = "funcionario";
    conta.funcao = "Caixa";
    // With a role set, the role is appended after " - " to the account type.
    ComporExtrato(rel, conta, {});
    EXPECT_TRUE(Texto(rel.ItensRelatorio, "Funcionário - Caixa"));
}

TVenda VendaFixa() {
    TVenda v;
    v.id = "abcdef12-3456";
    v.id_curto = "abcdef12";
    v.criado_em = Local(2026, 12, 9, 15, 42);
    v.cliente_nome = "Dona Maria";
    v.forma_pagamento = "Pix";
    v.subtotal = 100;
    v.desconto_pct = 10;
    v.total = 90;
    // Line totals: 1.5 × 20 = 30,00 and 2 × 35 = 70,00, summing to the subtotal of 100. 10% off
    // gives the total of 90. Quantities drop the decimals when whole, so 2 prints as "2".
    v.itens = {{"Café torrado 500 g", 1.5, 20}, {"Pão francês", 2, 35}};
    return v;
}

TEST_F(Relatorio, ComprovanteComEsemDesconto) {
    TRelatorio rel;
    ComporComprovante(rel, VendaFixa(), "");
    const TItens& it = rel.ItensRelatorio;
    // The short id is shown upper-cased after "VENDA ".
    EXPECT_TRUE(Texto(it, "VENDA ABCDEF12"));
    EXPECT_EQ(Texto(it, "09/12/2026")->Tamanho, 16);
    EXPECT_TRUE(Texto(it, "Dona Maria"));
    EXPECT_TRUE(Texto(it, "09/12/2026 15:42"));
    EXPECT_TRUE(Texto(it, "-"));  // no seller
    EXPECT_EQ(ValorDe(it, "Café torrado 500 g")->Texto, "1,5");
    EXPECT_EQ(ValorDe(it, "Pão francês")->Texto, "2");
    EXPECT_TRUE(Texto(it, "30,00"));
    EXPECT_TRUE(Texto(it, "70,00"));
    EXPECT_TRUE(Texto(it, "2 item(ns)"));
    TVenda longa = VendaFixa();
    std::string nome;
    for (int i = 0; i < 60; ++i)
        nome += "€";
    // A 60-character item name is cut to 52 characters, counted as characters, not bytes.
    longa.itens = {{nome, 1, 1}};
    TRelatorio outro;
    ComporComprovante(outro, longa, "");
    std::string cortado;
    for (int i = 0; i < 52; ++i)
        cortado += "€";
    EXPECT_TRUE(Texto(outro.ItensRelatorio, cortado));
    EXPECT_EQ(ValorDe(it, "SUBTOTAL")->Texto, "R$ 100,00");
    EXPECT_EQ(ValorDe(it, "DESCONTO")->Texto, "10%");
    // The DESCONTO row sits exactly 6 mm below SUBTOTAL.
    EXPECT_EQ(Texto(it, "DESCONTO")->Y - Texto(it, "SUBTOTAL")->Y, 6);
    EXPECT_EQ(ValorDe(it, "TOTAL")->Texto, "R$ 90,00");
    EXPECT_FALSE(Texto(it, "Venda sem itens registrados."));

    TVenda v = VendaFixa();
    // A zero subtotal hides both the SUBTOTAL and DESCONTO rows, even with a 12.5% discount set.
    v.subtotal = 0;
    v.desconto_pct = 12.5;
    v.itens.clear();
    v.cliente_nome.clear();
    std::string nota;
    for (int i = 0; i < 95; ++i)
        nota += i % 2 ? "é" : "x";
    v.observacao = nota;
    ComporComprovante(rel, v, "");
    EXPECT_FALSE(Texto(rel.ItensRelatorio, "SUBTOTAL"));
    EXPECT_FALSE(Texto(rel.ItensRelatorio, "DESCONTO"));
    EXPECT_TRUE(Texto(rel.ItensRelatorio, "Venda sem itens registrados."));
    EXPECT_TRUE(Texto(rel.ItensRelatorio, "0 item(ns)"));
    EXPECT_TRUE(Texto(rel.ItensRelatorio, "Observação: " + CortarCaracteres(nota, 90)));
    EXPECT_EQ(CortarCaracteres(nota, 90).size(), 135u);  // 45 "x" and 45 two-byte "é"
    // The third argument's name appears on the receipt when the sale itself carries no client
    // name.
    ComporComprovante(rel, v, "Cliente Balcão");
    EXPECT_TRUE(Texto(rel.ItensRelatorio, "Cliente Balcão"));
}

// The same renderer on a 300-dpi sheet: a 0.12-mm rule is one pixel thick, a 0.9-mm one
// round(10.63) = 11, and a right-aligned text ends near x 190.
TEST(RelatorioMotor, RegrasEmPixelsInteirosNaFolha) {
    GarantirAplicacao();
    const int dpi = 300;
    // An A4 sheet at 300 dpi: 210 / 25.4 × 300 is about 2480 px wide, and 297 mm is about 3507 px
    // tall.
    QImage folha(static_cast<int>(210 / 25.4 * dpi), static_cast<int>(297 / 25.4 * dpi),
                 QImage::Format_RGB32);
    // 300 / 0.0254 rounds to 11811 dots per metre, so the painter's logical dpi is about 300. One
    // millimetre is then k ≈ 11.81 px.
    folha.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    folha.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    folha.fill(Qt::white);
    TRelatorio rel;
    rel.IniciarRelatorio();
    // 0.12 mm × 11.81 is about 1.42 px and must come out as exactly 1 pixel. 0.9 mm is about 10.63
    // px and must come out as 11.
    rel.AdicionarLinha(kCorAzulRel, 50, 0.12);
    rel.AdicionarLinha(0, 100, 0.9);
    rel.PosicaoY = 150;
    rel.AdicionarTexto("TOTAL", 12, true, 190, 1, 0);
    QPainter p(&folha);
    // The callback refuses any new page. That is harmless here because every order is on page 0.
    ASSERT_TRUE(DesenharItens(p, rel.ItensRelatorio, [] { return false; }));
    p.end();
    const double k = folha.logicalDpiX() / 25.4;
    ASSERT_NEAR(k, dpi / 25.4, 0.01);
    // Counts pixels of exactly this colour in a 40-pixel window of the column at X 100 mm around
    // ymm. Anti-aliased edge pixels differ in colour and are not counted.
    auto espessura = [&](double ymm, QColor cor) {
        const int x = static_cast<int>(100 * k);
        int n = 0;
        for (int y = static_cast<int>(ymm * k) - 20; y < static_cast<int>(ymm * k) + 20; ++y)
            if (folha.pixelColor(x, y) == cor) ++n;
        return n;
    };
    EXPECT_EQ(espessura(50, QColor(0x2E, 0x9C, 0xDB)), 1);
    EXPECT_EQ(espessura(100, QColor(Qt::black)), 11);
    // The ink of "TOTAL" ends before x 190 and starts near 190 minus the estimate.
    int direita = -1;
    int esquerda = folha.width();
    // Any non-white pixel in the 150–157 mm band is ink of "TOTAL". The band starts at its
    // PosicaoY.
    for (int y = static_cast<int>(150 * k); y < static_cast<int>(157 * k); ++y)
        for (int x = 0; x < folha.width(); ++x)
            if (folha.pixelColor(x, y) != QColor(Qt::white)) {
                direita = std::max(direita, x);
                esquerda = std::min(esquerda, x);
            }
    // The left edge should be the right edge, 190, minus the estimated width of 12 pt bold
    // "TOTAL", within 0.8 mm.
    const double inicio = 190 - EstimarLarguraTexto("TOTAL", 12, true);
    EXPECT_NEAR(esquerda / k, inicio, 0.8);
    EXPECT_LT(direita / k, 191);
    // A page order on a device that refuses new pages fails the rendering.
    rel.GarantirEspaco(1000);
    rel.AdicionarTexto("x", 10, false, 20, 0, 0);
    QPainter p2(&folha);
    EXPECT_FALSE(DesenharItens(p2, rel.ItensRelatorio, [] { return false; }));
}

// ---------------------------------------------------------------------------------------------
// Real files

// A page with a right-aligned amount, accents and the euro sign, and a second page.
TItens ItensDeTeste() {
    TRelatorio rel;
    rel.IniciarRelatorio();
    rel.PosicaoY = 40;
    // 190 minus the 14.04 mm estimate for this text at 10 pt gives 175.96, the left edge
    // ConferirPdf expects.
    rel.AdicionarTexto("R$ 10,00", 10, false, 190, 1, 0);
    rel.PosicaoY = 60;
    rel.AdicionarTexto("Ação €", 10, true, 20, 0, kCorAzulRel);
    rel.AdicionarLinha(kCorAzulRel, 70, 0.12);
    // 300 mm never fits, so the following text goes to a second page.
    rel.GarantirEspaco(300);
    rel.AdicionarTexto("Segunda", 10, false, 20, 0, 0);
    return rel.ItensRelatorio;
}

// Checks a two-page PDF of ItensDeTeste: pages, title, embedded Liberation, placement, texts.
void ConferirPdf(const std::string& caminho, const std::string& titulo) {
    const QString arquivo = QString::fromStdString(caminho);
    const auto info = Rodar("pdfinfo", {arquivo});
    ASSERT_TRUE(info);
    EXPECT_EQ(Campo(*info, "Pages"), "2") << *info;
    EXPECT_EQ(Campo(*info, "Title"), titulo) << *info;
    const auto fontes = Rodar("pdffonts", {arquivo});
    ASSERT_TRUE(fontes);
    EXPECT_NE(fontes->find("LiberationSans"), std::string::npos) << *fontes;
    EXPECT_TRUE(TodasEmbutidas(*fontes)) << *fontes;
    EXPECT_EQ(fontes->find("Helvetica"), std::string::npos) << *fontes;
    // Writes page 1 with word boxes, as HTML, to standard output ("-").
    const auto caixa = Rodar("pdftotext", {"-bbox", "-f", "1", "-l", "1", arquivo, "-"});
    ASSERT_TRUE(caixa);
    const auto rs = PosicoesPalavra(*caixa, "R$");
    ASSERT_EQ(rs.size(), 1u) << *caixa;
    // pdftotext reports points. Multiplying by 25.4 / 72 converts to millimetres, for comparison
    // with 190 - 14.04 within 0.05 mm.
    EXPECT_NEAR(rs[0] * 25.4 / 72, 175.96, 0.05);
    EXPECT_NE(caixa->find(">Ação</word>"), std::string::npos) << *caixa;
    EXPECT_NE(caixa->find(">€</word>"), std::string::npos) << *caixa;
    // Page 2 is read as plain text, just to find its single word.
    const auto texto = Rodar("pdftotext", {"-f", "2", "-l", "2", arquivo, "-"});
    ASSERT_TRUE(texto);
    EXPECT_NE(texto->find("Segunda"), std::string::npos);
}

TEST_F(Relatorio, PdfRealComFonteEmbutidaEPosicoes) {
    ASSERT_TRUE(TemPoppler()) << "poppler-utils faltando (tools/setup)";
    std::string caminho;
    std::string erro;
    // The last two arguments are the base of the file name and the returned path. The file must be
    // Pasta/Caderneta-….pdf.
    ASSERT_TRUE(GerarPdfEm(ItensDeTeste(), Pasta, "Caderneta - João €", "Caderneta", caminho, erro))
        << erro;
    EXPECT_TRUE(erro.empty());
    EXPECT_EQ(caminho.rfind(Pasta + "/Caderneta-", 0), 0u) << caminho;
    EXPECT_EQ(caminho.substr(caminho.size() - 4), ".pdf");
    struct stat st {};
    ASSERT_EQ(::stat(caminho.c_str(), &st), 0);
    // Only the owner may read and write the file: exactly 0600.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ConferirPdf(caminho, "Caderneta - João €");
    const auto info = Rodar("pdfinfo", {QString::fromStdString(caminho)});
    EXPECT_EQ(Campo(*info, "Creator"), "Orvalis") << *info;
}

TEST_F(Relatorio, PdfVazioTemUmaPagina) {
    ASSERT_TRUE(TemPoppler());
    std::string caminho;
    std::string erro;
    // An empty item list still yields a one-page PDF.
    ASSERT_TRUE(GerarPdfEm({}, Pasta, "Vazio", "Vazio", caminho, erro)) << erro;
    const auto info = Rodar("pdfinfo", {QString::fromStdString(caminho)});
    ASSERT_TRUE(info);
    EXPECT_EQ(Campo(*info, "Pages"), "1") << *info;
}

TEST_F(Relatorio, ImpressaoEmPdfTemAsMesmasPosicoes) {
    ASSERT_TRUE(TemPoppler());
    const std::string saida = Pasta + "/papel.pdf";
    // The hook turns the printer into a PDF writer, so the paper path can be read back and checked
    // against the same positions as a generated file.
    DialogoImpressaoRel = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(saida));
        return true;
    };
    // Prefilled so the test can see that success clears the error.
    std::string erro = "x";
    ASSERT_TRUE(ImprimirRelatorio(ItensDeTeste(), "Caderneta - João €", erro)) << erro;
    EXPECT_TRUE(erro.empty());
    ConferirPdf(saida, "Caderneta - João €");
}

TEST_F(Relatorio, FalhasDeArquivoNuncaSaoSucesso) {
    std::string caminho;
    std::string erro;
    // A folder that does not exist, and a "folder" that is a file.
    EXPECT_FALSE(GerarPdfEm(ItensDeTeste(), Pasta + "/nao-existe", "T", "T", caminho, erro));
    EXPECT_EQ(erro.rfind("Não consegui gerar o PDF: ", 0), 0u) << erro;
    EXPECT_GT(erro.size(), std::string("Não consegui gerar o PDF: ").size());
    EXPECT_TRUE(caminho.empty());
    // A folder without write permission (root writes anywhere, so only for other users).
    if (::geteuid() != 0) {
        const std::string fechada = Pasta + "/fechada";
        std::filesystem::create_directories(fechada);
        ::chmod(fechada.c_str(), 0500);
        EXPECT_FALSE(GerarPdfEm(ItensDeTeste(), fechada, "T", "T", caminho, erro));
        EXPECT_EQ(erro.rfind("Não consegui gerar o PDF: ", 0), 0u) << erro;
        ::chmod(fechada.c_str(), 0700);
    }
    // A regular file named "arquivo" stands where the target folder should be.
    std::ofstream(Pasta + "/arquivo") << "x";
    EXPECT_FALSE(GerarPdfEm(ItensDeTeste(), Pasta + "/arquivo", "T", "T", caminho, erro));
    EXPECT_EQ(erro.rfind("Não consegui gerar o PDF: ", 0), 0u) << erro;
}

// A write that fails midway (the file-size limit stands in for a full disk): false, the reason,
// and no half-written file left behind.
TEST_F(Relatorio, EscritaQueFalhaNaoDeixaMeioArquivo) {
    rlimit antigo{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antigo), 0);
    // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which would end the process. With the signal ignored,
    // the oversized write fails with an error instead.
    const auto sinalAntigo = std::signal(SIGXFSZ, SIG_IGN);
    rlimit pequeno = antigo;
    pequeno.rlim_cur = 3000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &pequeno), 0);
    std::string caminho;
    std::string erro;
    TRelatorio rel;
    // The test relies on this empty statement producing a PDF larger than 3000 bytes.
    ComporExtrato(rel, TDevedor{}, {});
    // The limit and the signal handler are restored right after the call, before any check, so a
    // failing check never leaves them changed for later tests.
    const bool ok = GerarPdfEm(rel.ItensRelatorio, Pasta, "T", "Cheio", caminho, erro);
    ::setrlimit(RLIMIT_FSIZE, &antigo);
    std::signal(SIGXFSZ, sinalAntigo);
    EXPECT_FALSE(ok);
    EXPECT_EQ(erro.rfind("Não consegui gerar o PDF: ", 0), 0u) << erro;
    EXPECT_GT(erro.size(), std::string("Não consegui gerar o PDF: ").size());
    EXPECT_TRUE(caminho.empty());
    // No file whose name starts with the "Cheio" base may remain in the folder.
    for (const auto& e : std::filesystem::directory_iterator(Pasta))
        EXPECT_EQ(e.path().filename().string().rfind("Cheio", 0), std::string::npos) << e.path();
}

TEST_F(Relatorio, NomeOcupadoOuLinkGanhaSufixo) {
    const std::string alvo = Pasta + "/alvo.txt";
    std::ofstream(alvo) << "intacto";
    for (const bool link : {false, true}) {
        // The name is taken for this second and the next (the stamp may turn meanwhile).
        const TDateTime agora = ObterAgoraServidor();
        std::vector<std::string> ocupados;
        for (int s = 0; s < 2; ++s) {
            // s / 86400.0 adds s seconds in TDateTime day units. Both the current second and the
            // next are occupied, so a stamp that turns over during generation still finds its name
            // taken.
            const std::string base =
                Pasta + "/Ocupado-" + FormatarDataHora(agora + s / 86400.0, "yyyymmdd-hhnnss");
            ocupados.push_back(base);
            // Clears what an earlier round left at the same name before placing a regular file or
            // a symlink there.
            std::filesystem::remove(base + ".pdf");
            if (link)
                std::filesystem::create_symlink(alvo, base + ".pdf");
            else
                std::ofstream(base + ".pdf") << "antigo";
        }
        std::string caminho;
        std::string erro;
        ASSERT_TRUE(GerarPdfEm(ItensDeTeste(), Pasta, "T", "Ocupado", caminho, erro)) << erro;
        // Either stamp is accepted, but the occupied name must gain the "-2" suffix. A symlink is
        // never followed, so alvo.txt keeps its content.
        EXPECT_TRUE(caminho == ocupados[0] + "-2.pdf" || caminho == ocupados[1] + "-2.pdf")
            << caminho;
        std::filesystem::remove(caminho);
    }
    std::ifstream ler(alvo);
    std::string conteudo;
    // Reads only the first whitespace-separated word, which is enough for "intacto".
    ler >> conteudo;
    EXPECT_EQ(conteudo, "intacto");
}

TEST_F(Relatorio, EntradasAbremOuImprimem) {
    std::string erro;
    // The receipt is generated under Pasta, which SetUp also made TMPDIR, named Venda-…. The same
    // path goes to the opener and to UltimoPdfGerado.
    ASSERT_TRUE(AbrirPdfComprovante(VendaFixa(), "", erro)) << erro;
    ASSERT_EQ(Abertos.size(), 1u);
    EXPECT_EQ(Abertos[0], UltimoPdfGerado());
    EXPECT_EQ(Abertos[0].rfind(Pasta + "/Venda-", 0), 0u) << Abertos[0];

    // An opener that fails is reported as the computer having no PDF reader.
    AbrirArquivoRel = [](const std::string&) { return false; };
    TDevedor conta;
    conta.nome = "Carla";
    EXPECT_FALSE(AbrirPdfExtrato(conta, {}, erro));
    EXPECT_EQ(erro, "Este computador não tem leitor de PDF.");

    // A cancelled dialog: false and no text.
    DialogoImpressaoRel = [](QPrinter&) { return false; };
    // A cancelled dialog returns false and clears the error, so the caller shows no message.
    erro = "x";
    EXPECT_FALSE(ImprimirComprovante(VendaFixa(), "", erro));
    EXPECT_TRUE(erro.empty());
    EXPECT_FALSE(ImprimirExtrato(conta, {}, erro));
    EXPECT_TRUE(erro.empty());

    // A job that cannot start.
    DialogoImpressaoRel = [this](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        // Writing into a folder that does not exist makes the job fail to start.
        p.setOutputFileName(QString::fromStdString(Pasta + "/nao-existe/x.pdf"));
        return true;
    };
    EXPECT_FALSE(ImprimirExtrato(conta, {}, erro));
    EXPECT_EQ(erro.rfind("Não consegui imprimir: ", 0), 0u) << erro;

    // A job that prints.
    DialogoImpressaoRel = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(Pasta + "/v.pdf"));
        return true;
    };
    EXPECT_TRUE(ImprimirComprovante(VendaFixa(), "", erro)) << erro;
}

TEST_F(Relatorio, CaixaPdfComNumeroDoServidorLimpo) {
    // An empty movements list lets the cash report compose. The server's number "0 3/../x" must be
    // cleaned to "03x" in the file name.
    Api->Responder("GET", "/rest/v1/caixa_movimentacoes", 200, "[]");
    TTurno t = TurnoFixo();
    t.caixa_numero = "0 3/../x";
    std::string erro;
    ASSERT_TRUE(AbrirPdfCaixa(t, erro)) << erro;
    ASSERT_EQ(Abertos.size(), 1u);
    EXPECT_EQ(Abertos[0].rfind(Pasta + "/Caixa-03x-", 0), 0u) << Abertos[0];
}

}  // namespace teste_ucaixarel
