/*
 * Works against the backend's REST tables for the dining room. It reads the shop's number of
 * tables and one day's reservations, creates reservations, changes their status and seats a party
 * by opening a table bill. Each public call first checks EmModoDemo; in demo mode it works only on
 * the sample shop through the demo functions and sends nothing. Online, each request goes through
 * ChamarRestReservas and is checked by ConferirResposta, which fills erro from
 * kSemInternetReservas or from a refusal text built with the status. SentarReserva chains, in this
 * order, a read of open bills, a bill insert and AtualizarSituacaoReserva.
 */
#include "food/ureservas.h"

#include "core/uapi.h"
#include "core/ujson.h"
#include "core/utexto.h"
#include "food/ureservas_demo.h"

#include <initializer_list>
#include <string>

namespace ov {

namespace ureservas {

// Refusal text for the reservation writes, built from the status ConferirResposta rejected: a 409
// reads "O servidor recusou (409).".
std::string RecusaReservas(int status) {
    return "O servidor recusou (" + std::to_string(status) + ").";
}

// The same kind of text for the two bill requests of SentarReserva: the read of open bills and the
// insert.
std::string RecusaMesa(int status) {
    return "Não consegui abrir a mesa (" + std::to_string(status) + ").";
}

// Every write of the tables and bills takes any success status.
constexpr std::initializer_list<int> kAceitasReservas = {200, 201, 204};

// Only the date part is formatted here. Each request appends its own time and the fixed -03:00
// offset to it.
std::string DiaIsoReservas(TDateTime dia) {
    return FormatarDataHora(dia, "yyyy-mm-dd");
}

}  // namespace ureservas

using namespace ureservas;

std::string TextoSituacaoReserva(const std::string& status) {
    if (status == "pendente") return "a confirmar";
    if (status == "confirmada") return "confirmada";
    if (status == "chegou") return "na mesa";
    if (status == "nao_veio") return "não veio";
    if (status == "cancelada") return "cancelada";
    return status;
}

bool ReservaEmAberto(const TReserva& reserva) {
    return reserva.Status == "pendente" || reserva.Status == "confirmada";
}

TDateTime LerDataIsoLocalReservas(const std::string& texto) {
    return LerDataHoraUtc(texto);
}

std::string SoDigitosReservas(const std::string& texto) {
    return SoDigitos(texto);
}

// Only the digit count matters, so punctuation in the input is ignored. "11912345678" gives "(11)
// 91234-5678", and "(11) 3210-4567" has 10 digits and gives "(11) 3210-4567".
std::string FormatarTelefoneReservas(const std::string& texto) {
    const std::string d = SoDigitos(texto);
    if (d.size() == 11) return "(" + d.substr(0, 2) + ") " + d.substr(2, 5) + "-" + d.substr(7, 4);
    if (d.size() == 10) return "(" + d.substr(0, 2) + ") " + d.substr(2, 4) + "-" + d.substr(6, 4);
    return texto;
}

std::string FormatarAgoraUtcReservas(TDateTime utc) {
    return FormatarDataHora(utc, "yyyy-mm-dd'T'hh:nn:ss'Z'");
}

TRespostaHttp ChamarRestReservas(const std::string& metodo, const std::string& caminho,
                                 const std::string& corpo, const std::string& prefer) {
    // Reservations and bills must be the backend's own answer: a kept copy of an earlier read
    // could seat a party at a table that is taken now.
    return ChamarApiComRenovacao(metodo, caminho, corpo, prefer, TCopiaResposta::SemCopia);
}

bool CarregarQtdMesas(int& qtd) {
    // Reset first, so every false return leaves qtd at 0.
    qtd = 0;
    if (EmModoDemo()) {
        qtd = 12;
        return true;
    }
    const std::string empresa = EmpresaId();
    // Without a company id, no request is sent and the call fails.
    if (empresa.empty()) return false;
    const TRespostaHttp r =
        ChamarRestReservas("GET", "/rest/v1/empresa_salao_config?select=qtd_mesas&empresa_id=eq." +
                                      CodificarUrl(empresa));
    if (!ConferirResposta(r)) return false;
    TDocumentoJson documento;
    if (!documento.Analisar(r.Corpo)) return false;
    TElementoJson primeiro;
    // A reply that parses but is not a list, or an empty list, still returns true with qtd 0. The
    // page then reports that no tables are configured.
    if (documento.EhLista()) {
        simdjson::dom::array lista = documento.Raiz().get_array().value();
        if (lista.size() > 0 && lista.at(0).get(primeiro) == simdjson::SUCCESS &&
            primeiro.is_object())
            qtd = static_cast<int>(LerInteiroJson(primeiro, "qtd_mesas"));
    }
    return true;
}

bool CarregarReservas(TReservas& lista, std::string& erro, TDateTime dia) {
    lista.clear();
    erro.clear();
    if (EmModoDemo()) {
        lista = ReservasDemo(dia);
        return true;
    }
    // The window covers the whole day at -03:00 with both ends included. The server's order by
    // quando is kept by OrdenarReservas within each of its groups.
    const std::string d = DiaIsoReservas(dia);
    const std::string caminho =
        "/rest/v1/salao_reservas?select=id,nome,telefone,pessoas,quando,observacao,status,"
        "conta_id,origem&empresa_id=eq." +
        CodificarUrl(EmpresaId()) + "&quando=gte." + d + "T00:00:00-03:00&quando=lte." + d +
        "T23:59:59-03:00&order=quando.asc";
    const TRespostaHttp r = ChamarRestReservas("GET", caminho);
    // Only 200 counts as success for this read. Any other status builds "Não consegui carregar as
    // reservas (status).".
    if (!ConferirResposta(r, {200}, erro, kSemInternetReservas, [](int status) {
            return "Não consegui carregar as reservas (" + std::to_string(status) + ").";
        }))
        return false;
    TDocumentoJson documento;
    // A body that is not a JSON list gets its own text and leaves lista empty.
    if (!documento.Analisar(r.Corpo) || !documento.EhLista()) {
        erro = "Resposta inesperada do servidor.";
        return false;
    }
    const simdjson::dom::array elementos = documento.Raiz().get_array().value();
    for (TElementoJson e : elementos) {
        TReserva r;
        r.Id = LerTextoJson(e, "id");
        r.Nome = LerTextoJson(e, "nome");
        r.Telefone = LerTextoJson(e, "telefone");
        r.Observacao = LerTextoJson(e, "observacao");
        r.Status = LerTextoJson(e, "status");
        r.Origem = LerTextoJson(e, "origem");
        r.ContaId = LerTextoJson(e, "conta_id");
        r.Pessoas = static_cast<int>(LerInteiroJson(e, "pessoas"));
        // quando comes back through LerDataIsoLocalReservas, so a short or invalid text becomes 0.
        r.Quando = LerDataIsoLocalReservas(LerTextoJson(e, "quando"));
        lista.push_back(std::move(r));
    }
    return true;
}

bool CriarReserva(const std::string& nome, const std::string& telefone, int pessoas,
                  std::string& erro, const std::string& observacao, const std::string& hora,
                  TDateTime dia) {
    erro.clear();
    if (EmModoDemo()) {
        CriarReservaDemo(nome, telefone, pessoas, observacao, hora, dia);
        return true;
    }
    // Only the phone's digits are stored, and a phone with no digits is sent as JSON null.
    const std::string digitos = SoDigitosReservas(telefone);
    // The observation is trimmed, and one that is blank after trimming is sent as null.
    const std::string obs(Aparar(observacao));
    // With hora "20:30", quando is the day followed by "T20:30:00-03:00". Reservations made here
    // are always "confirmada" with origem "balcao".
    const std::string corpo =
        "{\"empresa_id\":" + FormatarTextoJson(EmpresaId()) +
        ",\"nome\":" + FormatarTextoJson(nome) +
        ",\"telefone\":" + (digitos.empty() ? std::string("null") : FormatarTextoJson(digitos)) +
        ",\"pessoas\":" + std::to_string(pessoas) +
        ",\"quando\":" + FormatarTextoJson(DiaIsoReservas(dia) + "T" + hora + ":00-03:00") +
        ",\"observacao\":" + (obs.empty() ? std::string("null") : FormatarTextoJson(obs)) +
        ",\"status\":\"confirmada\",\"origem\":\"balcao\"}";
    // return=minimal asks for no body, and any of 200, 201 or 204 counts as saved.
    return ConferirResposta(
        ChamarRestReservas("POST", "/rest/v1/salao_reservas", corpo, "return=minimal"),
        kAceitasReservas, erro, kSemInternetReservas, RecusaReservas);
}

bool AtualizarSituacaoReserva(const std::string& id, const std::string& status,
                              const std::string& contaId, std::string& erro) {
    erro.clear();
    if (EmModoDemo()) {
        // Like the backend's update, an id it does not have changes nothing and is no error.
        AtualizarSituacaoReservaDemo(id, status);
        return true;
    }
    // atualizado_em takes the server's clock, not the machine's, as UTC text ending in Z.
    std::string corpo = "{\"status\":" + FormatarTextoJson(status) + ",\"atualizado_em\":" +
                        FormatarTextoJson(FormatarAgoraUtcReservas(ObterAgoraServidorUtc()));
    // conta_id is sent only when given. A plain status change therefore leaves the reservation's
    // bill as it was.
    if (!contaId.empty()) corpo += ",\"conta_id\":" + FormatarTextoJson(contaId);
    corpo += "}";
    // The filter pairs the id with the company, so only the shop's own reservation can match.
    return ConferirResposta(ChamarRestReservas("PATCH",
                                               "/rest/v1/salao_reservas?id=eq." + CodificarUrl(id) +
                                                   "&empresa_id=eq." + CodificarUrl(EmpresaId()),
                                               corpo, "return=minimal"),
                            kAceitasReservas, erro, kSemInternetReservas, RecusaReservas);
}

bool SentarReserva(const TReserva& reserva, int mesa, std::string& erro) {
    erro.clear();
    if (EmModoDemo()) {
        SentarReservaDemo(reserva.Id, mesa);
        return true;
    }
    // The table number travels as text because it is the bill's referencia: table 5 is referencia
    // "5".
    const std::string numero = std::to_string(mesa);
    const std::string empresa = CodificarUrl(EmpresaId());
    // Only a fresh, readable "no open bill" lets a new bill be opened: anything else could put
    // a second bill on a table that is taken.
    const TRespostaHttp abertas =
        ChamarRestReservas("GET", "/rest/v1/contas?select=id&empresa_id=eq." + empresa +
                                      "&tipo=eq.mesa&referencia=eq." + CodificarUrl(numero) +
                                      "&status=eq.aberta&limit=1");
    // Any answer other than a 200 stops here, before a bill is opened.
    if (!ConferirResposta(abertas, {200}, erro, kSemInternetReservas, RecusaMesa)) return false;
    {
        TDocumentoJson documento;
        if (!documento.Analisar(abertas.Corpo) || !documento.EhLista()) {
            erro = "Resposta inesperada do servidor.";
            return false;
        }
        const simdjson::dom::array contas = documento.Raiz().get_array().value();
        // limit=1 is enough, because one open bill already means the table is taken.
        if (contas.size() > 0) {
            erro = "A mesa " + numero + " já está ocupada. Escolha outra.";
            return false;
        }
    }
    const std::string conta = "{\"empresa_id\":" + FormatarTextoJson(EmpresaId()) +
                              ",\"tipo\":\"mesa\",\"referencia\":" + FormatarTextoJson(numero) +
                              ",\"qtd_pessoas\":" + std::to_string(reserva.Pessoas) +
                              ",\"status\":\"aberta\"}";
    // return=representation makes the insert send back the new row, which is where the bill's id
    // comes from.
    const TRespostaHttp aberta =
        ChamarRestReservas("POST", "/rest/v1/contas", conta, "return=representation");
    // After this check the bill exists, and every later step returns true.
    if (!ConferirResposta(aberta, kAceitasReservas, erro, kSemInternetReservas, RecusaMesa))
        return false;
    std::string contaId;
    {
        TDocumentoJson documento;
        TElementoJson primeiro;
        // If the id cannot be read, contaId stays empty and the reservation is marked "chegou"
        // without a bill.
        if (documento.Analisar(aberta.Corpo) && documento.EhLista()) {
            simdjson::dom::array lista = documento.Raiz().get_array().value();
            if (lista.size() > 0 && lista.at(0).get(primeiro) == simdjson::SUCCESS &&
                primeiro.is_object())
                contaId = LerTextoJson(primeiro, "id");
        }
    }
    // Marking has its own error text, and the call still returns true because the bill is already
    // open. An empty erroMarcar falls back to the no-internet text, so on a failed mark erro is
    // never empty.
    std::string erroMarcar;
    if (!AtualizarSituacaoReserva(reserva.Id, "chegou", contaId, erroMarcar))
        erro = erroMarcar.empty() ? std::string(kSemInternetReservas) : erroMarcar;
    return true;
}

}  // namespace ov
