#include "sales/ulinhacli.h"

#include "core/uapi.h"
#include "core/uclientes.h"
#include "core/utexto.h"
#include "sales/ufuncionarios.h"
#include "sales/ulinhacli_demo.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/upaleta.h"
#include "widgets/uraio.h"

#include <QGuiApplication>
#include <QLabel>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace ov {

namespace ulinhacli {

constexpr const char* kSemInternetLinha =
    "Sem internet. A linha do tempo só funciona com internet.";
constexpr const char* kNotaCliente =
    "Compras do caixa, do site e do celular. Cinza = cancelada; verde = pagamento do fiado.";
constexpr const char* kNotaCarteira =
    "Compras lançadas na carteira dele. Vermelho = em aberto; verde = já pago; cinza = cancelada.";
constexpr const char* kCaminhoPedidosCliente =
    "/rest/v1/pedidos?select=id,numero,criado_em,total,status,forma_pagamento,tipo_cartao,"
    "vendedores(nome),pedido_itens(nome,quantidade)";
constexpr const char* kCaminhoPagamentosCliente =
    "/rest/v1/caderneta_recebimentos?select=id,valor,forma,observacao,criado_em";
constexpr const char* kCaminhoCarteira =
    "/rest/v1/pedidos?select=id,numero,criado_em,total,status,pago_em,caixa,"
    "vendedor:vendedores!pedidos_vendedor_id_fkey(nome),pedido_itens(nome,quantidade)";
constexpr const char* kCaminhoResumo = "/rest/v1/pedidos?select=criado_em,total,status";

std::string FiltroCliente(const std::string& id) {
    return "&empresa_id=eq." + CodificarUrl(EmpresaId()) + "&cliente_id=eq." + CodificarUrl(id);
}

std::string FiltroCarteira(const std::string& id) {
    return "&empresa_id=eq." + CodificarUrl(EmpresaId()) + "&carteira_vendedor_id=eq." +
           CodificarUrl(id) + "&forma_pagamento=eq.Carteira";
}

std::string ParteCursor(const std::string& cursor) {
    return cursor.empty() ? std::string() : "&criado_em=lt." + CodificarCursor(cursor);
}

std::string TextoItens(const TElementoJson& pedido) {
    TListaElementosJson itens;
    std::string texto;
    if (LerListaJson(pedido, "pedido_itens", itens)) {
        for (TElementoJson item : itens) {
            if (!item.is_object()) continue;
            if (!texto.empty()) texto += ", ";
            texto += FormatarQuantidade(LerNumeroOuTextoJson(item, "quantidade")) + "x " +
                     LerTextoJson(item, "nome");
        }
    }
    return texto.empty() ? std::string("sem itens registrados") : texto;
}

// A member that is a text or a number, as text ("" when absent or null).
std::string TextoOuNumero(const TElementoJson& objeto, const char* nome) {
    TElementoJson valor;
    if (!objeto.is_object() || objeto.at_key(nome).get(valor) != simdjson::SUCCESS) return {};
    if (valor.is_string()) return TextoJson(valor);
    if (EhNumeroJson(valor)) return FormatarNumeroPonto(NumeroJson(valor));
    return {};
}

std::string DiaDe(TDateTime quando, TDateTime hoje) {
    const double dia = std::trunc(quando);
    if (dia == std::trunc(hoje)) return "Hoje";
    if (dia == std::trunc(hoje) - 1) return "Ontem";
    return FormatarDataHora(quando, "dd/mm/yyyy");
}

// Keeps the first page's events and the ones after them that share the last one's time, so
// that "lt." on the next page never skips the rest of one transaction.
size_t CorteDaPagina(const TEventosCli& ordenados) {
    size_t fim = std::min<size_t>(kEventosPorPagina, ordenados.size());
    while (fim < ordenados.size() && ordenados[fim].criadoEm == ordenados[fim - 1].criadoEm)
        ++fim;
    return fim;
}

bool Resumir(const std::string& filtro, TResumoLinha& resumo, std::string& mensagem) {
    resumo = TResumoLinha{};
    std::string cursor;
    for (int pagina = 0; pagina < 10; ++pagina) {
        TDocumentoJson doc;
        const std::string caminho = std::string(kCaminhoResumo) + filtro +
                                    "&order=criado_em.desc&limit=1000" + ParteCursor(cursor);
        if (!BuscarHistoricoJson(caminho, doc, mensagem)) return false;
        TListaElementosJson lista;
        if (doc.Raiz().get(lista) != simdjson::SUCCESS) {
            mensagem = "Resposta inesperada do servidor.";
            return false;
        }
        size_t linhas = 0;
        for (TElementoJson e : lista) {
            ++linhas;
            if (!e.is_object()) continue;
            const std::string criado = LerTextoJson(e, "criado_em");
            if (!criado.empty()) cursor = criado;
            if (LerTextoJson(e, "status") == "cancelado") {
                ++resumo.canceladas;
                continue;
            }
            ++resumo.compras;
            resumo.soma += LerNumeroOuTextoJson(e, "total");
            const TDateTime quando = LerDataHoraUtc(criado);
            if (resumo.ultima == 0) resumo.ultima = quando;
            resumo.primeira = quando;
        }
        if (linhas < 1000 || cursor.empty()) break;
    }
    mensagem.clear();
    return true;
}

}  // namespace ulinhacli

using namespace ulinhacli;

// ---------------------------------------------------------------------------------------------
// Data

std::string FormatarQuantidade(double valor) {
    const double milesimos = std::nearbyint(std::fabs(valor) * 1000);
    const auto inteiro = static_cast<unsigned long long>(milesimos / 1000);
    const auto fracao = static_cast<unsigned long long>(milesimos - inteiro * 1000.0);
    std::string digitos = std::to_string(inteiro);
    std::string r;
    for (size_t i = 0; i < digitos.size(); ++i) {
        if (i > 0 && (digitos.size() - i) % 3 == 0) r += '.';
        r += digitos[i];
    }
    if (fracao > 0) {
        std::string f = std::to_string(fracao);
        f.insert(0, 3 - f.size(), '0');
        while (f.back() == '0')
            f.pop_back();
        r += "," + f;
    }
    if (valor < 0 && milesimos > 0) r.insert(0, "-");
    return r;
}

std::string CodificarCursor(const std::string& cursor) {
    return CodificarUrl(cursor);
}

std::string NomearForma(const std::string& forma, const std::string& tipoCartao) {
    if (forma == "Caderneta") return "Fiado";
    if (forma == "Cartao") {
        const std::string tipo = ParaUtf8(ParaQString(tipoCartao).toLower());
        if (tipo == "credito") return "Crédito";
        if (tipo == "debito") return "Débito";
        return "Cartão";
    }
    return forma;
}

bool BuscarHistoricoJson(const std::string& caminho, TDocumentoJson& lista, std::string& mensagem) {
    const TRespostaHttp r = ChamarApiComRenovacao("GET", caminho);
    if (!ConferirResposta(r, {200}, mensagem, kSemInternetLinha, [](int status) {
            return "Não consegui buscar o histórico (" + std::to_string(status) +
                   "). Tente de novo.";
        }))
        return false;
    if (!lista.Analisar(r.Corpo) || !lista.EhLista()) {
        mensagem = "Resposta inesperada do servidor.";
        return false;
    }
    mensagem.clear();
    return true;
}

bool CarregarEventosCliente(const std::string& clienteId, const std::string& cursorPedido,
                            TEventosCli& eventos, std::string& proximo, std::string& mensagem) {
    const std::string cursor = cursorPedido;  // the caller may pass proximo itself
    proximo.clear();
    if (EmModoDemo()) {
        const TEventosCli demo = EventosDemoCliente();
        eventos.insert(eventos.end(), demo.begin(), demo.end());
        mensagem.clear();
        return true;
    }
    const std::string filtro = FiltroCliente(clienteId) + "&order=criado_em.desc&limit=" +
                               std::to_string(kEventosPorPagina + 1) + ParteCursor(cursor);
    TEventosCli pagina;
    {
        TDocumentoJson doc;
        if (!BuscarHistoricoJson(kCaminhoPedidosCliente + filtro, doc, mensagem)) return false;
        TListaElementosJson lista;
        if (doc.Raiz().get(lista) != simdjson::SUCCESS) {
            mensagem = "Resposta inesperada do servidor.";
            return false;
        }
        for (TElementoJson e : lista) {
            if (!e.is_object()) continue;
            TEventoCli ev;
            ev.criadoEm = LerTextoJson(e, "criado_em");
            ev.quando = LerDataHoraUtc(ev.criadoEm);
            ev.valor = LerNumeroOuTextoJson(e, "total");
            ev.tipo = LerTextoJson(e, "status") == "cancelado" ? "cancelada" : "compra";
            ev.rotulo =
                NomearForma(LerTextoJson(e, "forma_pagamento"), LerTextoJson(e, "tipo_cartao"));
            TElementoJson vendedor;
            if (LerObjetoJson(e, "vendedores", vendedor)) {
                const std::string nome = LerTextoJson(vendedor, "nome");
                if (!nome.empty()) ev.rotulo += " · " + nome;
            }
            ev.detalhe = TextoItens(e);
            pagina.push_back(std::move(ev));
        }
    }
    {
        // Without the payments the orders are still worth showing.
        TDocumentoJson doc;
        std::string ignorada;
        TListaElementosJson lista;
        if (BuscarHistoricoJson(kCaminhoPagamentosCliente + filtro, doc, ignorada) &&
            doc.Raiz().get(lista) == simdjson::SUCCESS) {
            for (TElementoJson e : lista) {
                if (!e.is_object()) continue;
                TEventoCli ev;
                ev.criadoEm = LerTextoJson(e, "criado_em");
                ev.quando = LerDataHoraUtc(ev.criadoEm);
                ev.valor = LerNumeroOuTextoJson(e, "valor");
                ev.tipo = "pagamento";
                ev.rotulo = "Pagou o fiado";
                const std::string forma = LerTextoJson(e, "forma");
                if (!forma.empty()) ev.rotulo += " · " + NomearForma(forma, {});
                ev.detalhe = LerTextoJson(e, "observacao");
                if (ev.detalhe.empty()) ev.detalhe = "Abatimento da caderneta";
                pagina.push_back(std::move(ev));
            }
        }
    }
    // Newest first; equal times keep their order.
    std::stable_sort(pagina.begin(), pagina.end(),
                     [](const TEventoCli& a, const TEventoCli& b) { return a.quando > b.quando; });
    if (pagina.size() > static_cast<size_t>(kEventosPorPagina)) {
        const size_t fim = CorteDaPagina(pagina);
        proximo = pagina[fim - 1].criadoEm;
        pagina.resize(fim);
    }
    eventos.insert(eventos.end(), std::make_move_iterator(pagina.begin()),
                   std::make_move_iterator(pagina.end()));
    mensagem.clear();
    return true;
}

bool CarregarCarteiraFuncionario(const std::string& funcionarioId, const std::string& cursorPedido,
                                 TEventosCli& eventos, std::string& proximo,
                                 std::string& mensagem) {
    const std::string cursor = cursorPedido;  // the caller may pass proximo itself
    proximo.clear();
    if (EmModoDemo()) {
        const TEventosCli demo = EventosDemoCarteira();
        eventos.insert(eventos.end(), demo.begin(), demo.end());
        mensagem.clear();
        return true;
    }
    TDocumentoJson doc;
    if (!BuscarHistoricoJson(std::string(kCaminhoCarteira) + FiltroCarteira(funcionarioId) +
                                 "&order=criado_em.desc&limit=" +
                                 std::to_string(kEventosPorPagina + 1) + ParteCursor(cursor),
                             doc, mensagem))
        return false;
    TListaElementosJson lista;
    if (doc.Raiz().get(lista) != simdjson::SUCCESS) {
        mensagem = "Resposta inesperada do servidor.";
        return false;
    }
    int elementos = 0;
    std::string ultimoMantido;
    for (TElementoJson e : lista) {
        ++elementos;
        const std::string criado = e.is_object() ? LerTextoJson(e, "criado_em") : std::string();
        // The 31st row ends the page, unless it shares the time of the last row kept.
        if (elementos > kEventosPorPagina &&
            !(e.is_object() && !ultimoMantido.empty() && criado == ultimoMantido)) {
            proximo = ultimoMantido;
            break;
        }
        if (!e.is_object()) continue;
        TEventoCli ev;
        ev.criadoEm = criado;
        ev.quando = LerDataHoraUtc(criado);
        ev.valor = LerNumeroOuTextoJson(e, "total");
        const std::string pagoEm = LerTextoJson(e, "pago_em");
        if (LerTextoJson(e, "status") == "cancelado")
            ev.tipo = "cancelada";
        else
            ev.tipo = pagoEm.empty() ? "carteira_aberta" : "carteira_paga";
        const std::string caixa = TextoOuNumero(e, "caixa");
        if (!caixa.empty()) ev.rotulo = "Caixa " + caixa;
        TElementoJson vendedor;
        if (LerObjetoJson(e, "vendedor", vendedor)) {
            const std::string nome = LerTextoJson(vendedor, "nome");
            if (!nome.empty()) ev.rotulo += (ev.rotulo.empty() ? "" : " · ") + nome;
        }
        if (ev.rotulo.empty()) ev.rotulo = "Carteira";
        ev.detalhe = TextoItens(e);
        if (!pagoEm.empty())
            ev.detalhe = "Pago em " + FormatarDataHora(LerDataHoraUtc(pagoEm), "dd/mm/yyyy") +
                         " · " + ev.detalhe;
        ultimoMantido = criado;
        eventos.push_back(std::move(ev));
    }
    if (proximo.empty() && elementos > kEventosPorPagina) proximo = ultimoMantido;
    mensagem.clear();
    return true;
}

bool ResumirComprasCliente(const std::string& clienteId, TResumoLinha& resumo,
                           std::string& mensagem) {
    if (EmModoDemo()) {
        resumo = ResumoDemoCliente();
        mensagem.clear();
        return true;
    }
    return Resumir(FiltroCliente(clienteId), resumo, mensagem);
}

bool ResumirCarteiraFuncionario(const std::string& funcionarioId, TResumoLinha& resumo,
                                std::string& mensagem) {
    if (EmModoDemo()) {
        resumo = ResumoDemoCarteira();
        mensagem.clear();
        return true;
    }
    return Resumir(FiltroCarteira(funcionarioId), resumo, mensagem);
}

// ---------------------------------------------------------------------------------------------
// Panel

namespace ulinhacli {

QLabel* CriarTexto(QWidget* pai, int x, int y, int l, int a, int pixels, bool negrito,
                   unsigned cor) {
    return CriarTextoLivre(pai, QRect(x, y, l, a), pixels, negrito, CorRGB(cor), false);
}

}  // namespace ulinhacli

TPainelLinhaCli::TPainelLinhaCli(QWidget* dono) : TPainel(dono) {
    DefinirCor(CorRGB(paleta::FundoAzul));
    hide();
    FBotaoVoltar = CriarBotao(this, 24, 14, 110, 34, QStringLiteral("‹  Voltar"),
                              CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { Fechar(); });
    FBotaoVoltar->setFont(FonteKit(14));
    FNome = CriarTexto(this, 24, 60, 392, 24, 17, true, 0x000000);
    FDocumento = CriarTexto(this, 24, 86, 392, 18, 13, false, paleta::TextoLegenda);
    FCartao = new TPainel(this);
    FCartao->setGeometry(24, 116, 392, 86);
    FCartao->DefinirCor(CorRGB(paleta::AzulPalido));
    FCartaoLegenda = CriarTexto(FCartao, 16, 10, 360, 18, 13, true, paleta::TextoLegenda);
    FCartaoValor = CriarTexto(FCartao, 16, 28, 360, 30, 24, true, 0x000000);
    FCartaoLinha2 = CriarTexto(FCartao, 16, 60, 360, 18, 12, false, paleta::TextoLegenda);

    FLista = new TListView(this);
    FLista->setGeometry(24, 212, 392, 280);
    FLista->Moldura = true;
    FLista->setFont(FonteKit(14));
    FLista->AlturaCabecalho = 0;
    FLista->AlturaLinha = 56;
    // The purchase's items are free text: their column takes the spare width and shortens
    // them when they run long; the value is never shortened.
    FLista->Columns.Adicionar({{"Compra", 282, TAlinhamento::Esquerda, 1, 0, 160},
                               {"Valor", 110, TAlinhamento::Direita}});
    FLista->AoRolar = [this](TCustomListView*) { AoRolarLista(); };

    FMensagem = CriarTexto(this, 24, 300, 392, 40, 13, true, paleta::TextoLegenda);
    FMensagem->setWordWrap(true);
    FMensagem->setAlignment(Qt::AlignCenter);
    FMensagem->hide();
    FNota = CriarTexto(this, 24, 444, 392, 36, 12, false, 0x777777);
    FNota->setWordWrap(true);
    FNota->setAlignment(Qt::AlignCenter);
    FNota->setText(QString::fromUtf8(kNotaCliente));
}

void TPainelLinhaCli::AbrirCliente(const TCli& cliente) {
    FCarteira = false;
    FCartaoLegenda->setText(QStringLiteral("COMPRAS"));
    FNota->setText(QString::fromUtf8(kNotaCliente));
    FId = cliente.id;
    std::string nome = cliente.nome;
    if (!cliente.nome_fantasia.empty()) nome += " (" + cliente.nome_fantasia + ")";
    FNome->setText(ParaQString(nome));
    std::string documento = cliente.cpf_cnpj.empty() ? std::string("Sem CPF/CNPJ cadastrado")
                                                     : "CPF/CNPJ " + cliente.cpf_cnpj;
    if (!cliente.contato.empty()) documento += " · " + cliente.contato;
    FDocumento->setText(ParaQString(documento));
    FCartaoValor->setText(QStringLiteral("…"));
    FCartaoLinha2->clear();
    Abrir();
}

void TPainelLinhaCli::AbrirFuncionario(const TFunc& funcionario) {
    FCarteira = true;
    FId = funcionario.id;
    FCarteiraUsado = funcionario.carteira_usado;
    FLimiteCarteira = funcionario.limite_carteira;
    std::string nome = funcionario.nome;
    if (!funcionario.funcao.empty()) nome += " (" + funcionario.funcao + ")";
    FNome->setText(ParaQString(nome));
    FDocumento->setText(QStringLiteral("Compras na carteira (fiado do funcionário)"));
    FCartaoLegenda->setText(QStringLiteral("DEVENDO NA CARTEIRA"));
    FNota->setText(QString::fromUtf8(kNotaCarteira));
    FCartaoValor->setText(QStringLiteral("…"));
    FCartaoLinha2->clear();
    Abrir();
}

void TPainelLinhaCli::Fechar() {
    hide();
    if (AoMudar) AoMudar(false);
}

void TPainelLinhaCli::Abrir() {
    if (parentWidget()) setGeometry(0, 0, parentWidget()->width(), parentWidget()->height());
    show();
    raise();
    if (AoMudar) AoMudar(true);
    Reajustar();
    AplicarRaio(FBotaoVoltar, FBotaoVoltar->height() / 2);
    AplicarRaio(FCartao, 14);
    AplicarRaioTopo(FLista, 14);
    MostrarResumo();
    Carregar(false);
}

void TPainelLinhaCli::resizeEvent(QResizeEvent* evento) {
    TPainel::resizeEvent(evento);
    Reajustar();
}

void TPainelLinhaCli::Reajustar() {
    if (height() < 300) return;
    FNota->setGeometry(24, height() - 48, 392, 36);
    FLista->setGeometry(24, 212, 392, height() - 266);
    FLista->AjustarColunas(FLista->width());
    FMensagem->move(24, 252);
    AplicarRaio(FBotaoVoltar, FBotaoVoltar->height() / 2);
}

void TPainelLinhaCli::MostrarResumo() {
    TResumoLinha resumo;
    std::string mensagem;
    if (!FCarteira) {
        DefinirCorTexto(FCartaoValor, Qt::black);
        if (!ResumirComprasCliente(FId, resumo, mensagem)) {
            FCartaoValor->setText(QStringLiteral("—"));
            FCartaoLinha2->setText(ParaQString(mensagem));
            return;
        }
        if (resumo.compras == 0) {
            FCartaoValor->setText(QStringLiteral("Nenhuma compra"));
            FCartaoLinha2->clear();
            return;
        }
        FCartaoValor->setText(ParaQString(std::to_string(resumo.compras) +
                                          (resumo.compras == 1 ? " compra" : " compras") +
                                          " · R$ " + FormatarMoeda(resumo.soma)));
        std::string linha = "Última: " + FormatarDataHora(resumo.ultima, "dd/mm/yyyy") +
                            "  ·  Primeira: " + FormatarDataHora(resumo.primeira, "dd/mm/yyyy");
        if (resumo.canceladas > 0)
            linha += "  ·  " + std::to_string(resumo.canceladas) +
                     (resumo.canceladas == 1 ? " cancelada" : " canceladas");
        FCartaoLinha2->setText(ParaQString(linha));
        return;
    }
    FCartaoValor->setText(ParaQString("R$ " + FormatarMoeda(FCarteiraUsado)));
    DefinirCorTexto(FCartaoValor,
                    FCarteiraUsado <= 0.004 ? CorRGB(paleta::Verde) : CorRGB(paleta::Vermelho));
    std::string linha;
    if (FLimiteCarteira > 0) linha = "Limite R$ " + FormatarMoeda(FLimiteCarteira) + "  ·  ";
    if (!ResumirCarteiraFuncionario(FId, resumo, mensagem))
        linha += mensagem;
    else if (resumo.compras == 0)
        linha += "Nenhuma compra na carteira";
    else
        linha += std::to_string(resumo.compras) + (resumo.compras == 1 ? " compra" : " compras") +
                 "  ·  última " + FormatarDataHora(resumo.ultima, "dd/mm/yyyy");
    FCartaoLinha2->setText(ParaQString(linha));
}

void TPainelLinhaCli::MostrarMensagem(const QString& texto, bool erro) {
    FMensagem->setText(texto);
    DefinirCorTexto(FMensagem, erro ? CorRGB(paleta::Vermelho) : CorRGB(paleta::TextoLegenda));
    FMensagem->setVisible(!texto.isEmpty());
    FMensagem->raise();
    if (isVisible()) FMensagem->repaint();
}

void TPainelLinhaCli::Carregar(bool proximaPagina) {
    if (FCarregando) return;
    FCarregando = true;
    TCursorEspera espera;
    struct TFimCarga {
        bool& flag;
        ~TFimCarga() { flag = false; }
    } fim{FCarregando};

    if (!proximaPagina) {
        FLista->Items.Clear();
        FEventos.clear();
        FCursor.clear();
        MostrarMensagem(QStringLiteral("Carregando o histórico…"), false);
    }
    TEventosCli novos;
    std::string proximo;
    std::string mensagem;
    const bool ok = FCarteira ? CarregarCarteiraFuncionario(FId, FCursor, novos, proximo, mensagem)
                              : CarregarEventosCliente(FId, FCursor, novos, proximo, mensagem);
    if (!ok) {
        MostrarMensagem(ParaQString(mensagem), true);
        return;
    }
    const size_t desde = FEventos.size();
    FEventos.insert(FEventos.end(), std::make_move_iterator(novos.begin()),
                    std::make_move_iterator(novos.end()));
    FCursor = proximo;
    FLista->Items.BeginUpdate();
    MostrarEventos(desde);
    FLista->Items.EndUpdate();
    FLista->update();
    if (FEventos.empty())
        MostrarMensagem(FCarteira ? QStringLiteral("Nenhuma compra na carteira deste funcionário.")
                                  : QStringLiteral("Este cliente ainda não tem compra registrada."),
                        false);
    else
        MostrarMensagem(QString(), false);
}

void TPainelLinhaCli::MostrarEventos(size_t desde) {
    const TDateTime hoje = ObterHojeServidor();
    for (size_t i = desde; i < FEventos.size(); ++i) {
        const TEventoCli& ev = FEventos[i];
        std::string legenda = DiaDe(ev.quando, hoje) + " · " +
                              FormatarDataHora(ev.quando, "hh:nn") + " · " + ev.rotulo;
        std::string valor = "R$ " + FormatarMoeda(ev.valor);
        QColor cor = Qt::black;
        if (ev.tipo == "carteira_aberta") {
            cor = CorRGB(paleta::Vermelho);
        } else if (ev.tipo == "carteira_paga") {
            cor = CorRGB(paleta::Verde);
        } else if (ev.tipo == "pagamento") {
            valor = "+ " + valor;
            cor = CorRGB(paleta::Verde);
        } else if (ev.tipo == "cancelada") {
            cor = CorRGB(paleta::TextoInativo);
            legenda += " · cancelada";
        }
        TListItem* item = FLista->Items.Add();
        item->Caption = ParaQString(legenda);
        item->Subtitulo = ParaQString(ev.detalhe);
        item->SubItems << ParaQString(valor);
        item->ColunaCor = 1;
        item->CorTexto = cor;
    }
}

void TPainelLinhaCli::AoRolarLista() {
    if (!FCursor.empty() && !FCarregando && FLista->EstaPertoDoFim(6)) Carregar(true);
}

}  // namespace ov
