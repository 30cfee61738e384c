#pragma once

// The purchases client's answers in demo mode (ucompras_demo.cpp), derived from the sample
// shop and changing it for the rest of the run.
// Each routine has the contract of the operation of the same name without "Demo" in
// ucompras.h; the client has already cleared the outputs and refused invalid input.

#include "purchasing/ucompras.h"

namespace ov {

bool ListarComprasDemo(TComprasResumo& compras, std::string& erro);
bool ListarFornecedoresCompraDemo(TFornecedoresC& lista, std::string& erro);
bool CriarFornecedorCompraDemo(const std::string& nome, const std::string& cpfCnpj,
                               const std::string& contato, TFornecedorC& fornecedor,
                               std::string& erro);
bool IniciarCompraDemo(const std::string& fornecedorId, const std::string& fornecedorNome,
                       std::string& compraId, std::string& erro);
bool CarregarCompraDemo(const std::string& id, TCompraDetalhe& compra, std::string& erro);
bool BuscarProdutosCompraDemo(const std::string& termo, TProdsBusca& produtos, std::string& erro);
bool CriarEmbalagemDemo(const std::string& produtoId, const std::string& nome, double conteudo,
                        TEmbalagem& embalagem, std::string& erro);
bool DesativarEmbalagemDemo(const std::string& id, std::string& erro);
bool AdicionarItemCompraDemo(const std::string& compraId, const TProdBusca& produto,
                             const TEmbalagem& embalagem, double quantidade, double preco,
                             std::string& itemId, std::string& erro);
bool AtualizarItemCompraDemo(const std::string& itemId, double quantidade, double preco,
                             double conteudo, std::string& erro);
bool TirarItemCompraDemo(const std::string& itemId, std::string& erro);
bool TrocarFornecedorCompraDemo(const std::string& compraId, const std::string& fornecedorId,
                                const std::string& fornecedorNome, std::string& erro);
bool FecharCompraDemo(const std::string& compraId, const std::string& como,
                      const std::string& forma, const std::string& vencimento, std::string& erro);
bool HistoricoProdutoCompraDemo(const std::string& produtoId, TPontosHist& pontos,
                                std::string& erro);
bool CarregarSugestaoDemo(TSugestao& sugestao, std::string& erro);
bool IniciarCompraSugestaoDemo(const TGrupoSug& grupo, std::string& compraId, std::string& erro);
// The demo has no site to download the printed list from.
bool BaixarListaCompraImpressaDemo(std::string& corpo);

// Forgets the demo edits: the sample shop is built again and the packagings made in the run
// are gone (a new run, for tests).
void DescartarDemoCompras();

}  // namespace ov
