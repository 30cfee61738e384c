// The print system layer against a real IPP printer (ippeveprinter on loopback).
#include "platform/uimpressoras.h"

#include "impressora_ipp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace teste_uimpressoras {

using namespace ov;
using namespace ov::teste;

#define OV_EXIGIR_IMPRESSORA(impressora) \
    if (!(impressora).Pronta()) GTEST_SKIP() << (impressora).Motivo()

TEST(ImpressorasCups, AnAddedPrinterIsListedAsDefaultAndReportsItsState) {
    TImpressoraIpp ipp;
    OV_EXIGIR_IMPRESSORA(ipp);
    TImpressorasCups cups;
    cups.AcrescentarDestino("Etiquetas", ipp.Uri(), true);
    const std::vector<std::string> nomes = cups.Listar();
    EXPECT_NE(std::find(nomes.begin(), nomes.end(), "Etiquetas"), nomes.end());
    EXPECT_EQ(cups.Padrao(), "Etiquetas");

    const TEstadoImpressoraSistema estado = cups.Estado("Etiquetas");
    EXPECT_TRUE(estado.Encontrada);
    EXPECT_TRUE(estado.TemEstado);
    EXPECT_EQ(estado.Estado, 3);  // idle

    EXPECT_FALSE(cups.Estado("Nao Existe").Encontrada);
}

TEST(ImpressorasCups, ARawJobHoldsExactlyTheBytesAndAnEmptyJobIsOneEmptyDocument) {
    TImpressoraIpp ipp;
    OV_EXIGIR_IMPRESSORA(ipp);
    TImpressorasCups cups;
    cups.AcrescentarDestino("Etiquetas", ipp.Uri());

    std::string todos;
    for (int i = 0; i < 256; ++i)
        todos += static_cast<char>(i);
    todos += std::string("\x02L\r\nE\r\0fim", 10);
    ASSERT_EQ(cups.EnviarBruto("Etiquetas", todos, "Orvalis"), TResultadoJobBruto::Enviado);
    // The test printer takes one job at a time and may still refuse a new one for a moment
    // after it reports idle: try again, bounded, while it refuses.
    TResultadoJobBruto vazio = TResultadoJobBruto::Recusou;
    for (int i = 0; i < 100 && vazio == TResultadoJobBruto::Recusou; ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (cups.Estado("Etiquetas").Estado != 3) continue;
        vazio = cups.EnviarBruto("Etiquetas", "", "Orvalis");
    }
    ASSERT_EQ(vazio, TResultadoJobBruto::Enviado);

    // The printer keeps a file for a document with bytes; the empty one shows in its job list.
    const std::vector<std::string> documentos = ipp.Documentos();
    ASSERT_EQ(documentos.size(), 1u);
    EXPECT_EQ(documentos[0], todos);
    const std::vector<TTrabalhoIpp> trabalhos = ipp.Trabalhos();
    EXPECT_EQ(trabalhos.size(), 2u);
}

TEST(ImpressorasCups, AMissingOrUnreachablePrinterIsNotOpened) {
    TImpressorasCups cups;
    cups.TempoConexaoMs = 2000;
    // A loopback port where nothing listens.
    cups.AcrescentarDestino("Desligada", "ipp://127.0.0.1:9/ipp/print");
    EXPECT_EQ(cups.EnviarBruto("Nao Existe", "x", "Orvalis"), TResultadoJobBruto::NaoAbriu);
    EXPECT_EQ(cups.EnviarBruto("", "x", "Orvalis"), TResultadoJobBruto::NaoAbriu);
    EXPECT_EQ(cups.EnviarBruto("Desligada", "x", "Orvalis"), TResultadoJobBruto::NaoAbriu);
    const TEstadoImpressoraSistema estado = cups.Estado("Desligada");
    EXPECT_TRUE(estado.Encontrada);
    EXPECT_FALSE(estado.TemEstado);
}

}  // namespace teste_uimpressoras
