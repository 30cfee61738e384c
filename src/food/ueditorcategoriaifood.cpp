/*
 * Edits one category of the iFood menu. Nova or Editar load the state and ask the host to open the
 * drawer. Salvar checks the name and either keeps the category locally in the demo or builds a
 * "categoria_salvar" JSON body and starts a ttCategoria job. The job's extra is IdEmEdicao, so
 * when the answer comes back Tratar can tell the host whether the category was created (empty
 * extra) or updated.
 */
#include "food/ueditorcategoriaifood.h"

#include "core/ujson.h"
#include "food/ufoodextra.h"
#include "food/uregrasifood.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/uinterruptor.h"
#include "widgets/upainel.h"
#include "widgets/upaleta.h"
#include "widgets/upintores.h"

#include <QLineEdit>

namespace ov {

TEditorCategoriaIfood::TEditorCategoriaIfood(QObject* dono, QWidget* corpo,
                                             IHospedeEditorCategoriaIfood& hospede)
    : FHospede(hospede) {
    // The panel stays hidden until the host opens the drawer on it.
    Painel = CriarPainelFoodExtra(dono, corpo, CorRGB(paleta::FundoAzul));
    CriarRotulo(Painel, 24, 16, 412, QStringLiteral("Nome da categoria"));
    CampoNome = CriarCampo(Painel, 24, 40, 412, false);
    // Caps the name at 100 characters.
    CampoNome->setMaxLength(100);
    DefinirDica(CampoNome, QStringLiteral("Ex.: Lanches, Bebidas, Frutas"));
    Chave = new TInterruptor(Painel);
    Chave->setGeometry(24, 94, 412, 48);
    Chave->DefinirTitulo(QStringLiteral("Disponível"));
    Chave->DefinirDica(QStringLiteral("Pausada, a categoria inteira some para o cliente."));
    BotaoSalvar = CriarBotao(Painel, 24, 160, 412, 44, QStringLiteral("Salvar no iFood"),
                             CorRGB(paleta::Azul), Qt::white, [this](TPainel*) { Salvar(); });
    BotaoSalvar->Tag = 22;
    Painel->hide();
}

void TEditorCategoriaIfood::Arrumar(int largura, int altura) {
    Painel->setGeometry(0, 0, largura, altura);
}

void TEditorCategoriaIfood::Nova(int indice) {
    // Clearing the id and external code makes Salvar send an empty id, which marks a new category.
    // The new category starts available.
    IdEmEdicao.clear();
    CodigoExterno.clear();
    Indice = indice;
    CampoNome->clear();
    Chave->DefinirLigado(true);
    FHospede.MostrarMensagemEditor(QString(), false);
    FHospede.AbrirEditorCategoria(QStringLiteral("Nova categoria no iFood"));
    CampoNome->setFocus();
}

void TEditorCategoriaIfood::Editar(const TCategoriaIf& c) {
    // Keeps the id, external code and position, so a save sends them back unchanged and only the
    // name and status change.
    IdEmEdicao = c.Id;
    CodigoExterno = c.CodigoExterno;
    Indice = c.Indice;
    CampoNome->setText(ParaQString(c.Nome));
    Chave->DefinirLigado(c.Disponivel);
    FHospede.MostrarMensagemEditor(QString(), false);
    FHospede.AbrirEditorCategoria(QStringLiteral("Editar categoria"));
    CampoNome->setFocus();
}

void TEditorCategoriaIfood::Salvar() {
    // Nothing happens while the main slot is busy. The host reports that itself.
    if (FHospede.Ocupado()) return;
    const std::string nome = LerTextoCampo(CampoNome);
    if (nome.empty()) {
        FHospede.MostrarMensagemEditor(QStringLiteral("Dê um nome à categoria."), true);
        return;
    }
    const bool disponivel = Chave->Ligado();
    if (!IfoodEnviaAcoes()) {
        FHospede.GuardarCategoriaLocal(IdEmEdicao, nome, disponivel);
        return;
    }
    // For example, id "c1", name "Lanches", available, at index 3 gives
    // {"acao":"categoria_salvar","id":"c1","nome":"Lanches","status":"AVAILABLE","index":3}.
    // FormatarTextoJson supplies the quotes around text values.
    std::string corpo = R"({"acao":"categoria_salvar","id":)" + FormatarTextoJson(IdEmEdicao) +
                        R"(,"nome":)" + FormatarTextoJson(nome) + R"(,"status":")" +
                        (disponivel ? "AVAILABLE" : "UNAVAILABLE") + R"(","index":)" +
                        std::to_string(Indice);
    // externalCode is added only when the category already has one.
    if (!CodigoExterno.empty()) corpo += R"(,"externalCode":)" + FormatarTextoJson(CodigoExterno);
    corpo += "}";
    if (!FHospede.IniciarTrabalho(ttCategoria, corpo, IdEmEdicao)) return;
    // "Enviando" is shown only once the job has really started. If it was refused, the host's
    // message stays.
    FHospede.MostrarMensagemEditor(QStringLiteral("Enviando ao iFood…"), false);
}

void TEditorCategoriaIfood::Tratar(TTrabIfood& t) {
    if (!t.Ok) {
        FHospede.MostrarMensagemEditor(ParaQString(t.Erro), true);
        return;
    }
    std::string id;
    TDocumentoJson documento;
    // The reply's id is read only from a JSON object. Any other reply leaves id empty.
    if (documento.Analisar(t.Resposta) && documento.EhObjeto())
        id = LerTextoJsonIfood(documento.Raiz(), "id");
    // The name is read again from the field. A job with an empty extra was started for a new
    // category.
    FHospede.CategoriaSalva(id, LerTextoCampo(CampoNome), t.Extra.empty());
}

}  // namespace ov
