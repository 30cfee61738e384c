#pragma once

// The category editor in the Food page's drawer: a category's name and whether it is available,
// sent as one "categoria_salvar" action. It owns its fields and the category it edits; the page
// lends it the job slot, the drawer and the messages through IHospedeEditorCategoriaIfood and
// hears what was saved.

#include "food/uifood.h"

#include <QString>

#include <string>

class QLineEdit;
class QObject;
class QWidget;

namespace ov {

class TBotaoHover;
class TInterruptor;
class TPainel;

class IHospedeEditorCategoriaIfood {
public:
    // Starts a job on the main slot; false, with nothing started, when it is busy or nothing is
    // sent (demo).
    virtual bool IniciarTrabalho(int tipo, const std::string& corpo, const std::string& extra) = 0;
    // The main slot is busy: says so on the tab's message line.
    virtual bool Ocupado() = 0;
    virtual void MostrarMensagemEditor(const QString& texto, bool erro) = 0;
    // Opens the drawer on the category editor with that title.
    virtual void AbrirEditorCategoria(const QString& titulo) = 0;
    // Nothing is sent (demo): the category is kept on screen, a new one when id is empty or
    // not in the menu.
    virtual void GuardarCategoriaLocal(const std::string& id, const std::string& nome,
                                       bool disponivel) = 0;
    // The server saved it: idResposta is its reply's id (empty when none), criada that it was
    // new.
    virtual void CategoriaSalva(const std::string& idResposta, const std::string& nome,
                                bool criada) = 0;

protected:
    ~IHospedeEditorCategoriaIfood() = default;
};

class TEditorCategoriaIfood {
public:
    // Builds its panel, hidden, in the drawer's body corpo; dono owns the helper objects.
    TEditorCategoriaIfood(QObject* dono, QWidget* corpo, IHospedeEditorCategoriaIfood& hospede);

    // Empty, for a category that will be the menu's last (indice).
    void Nova(int indice);
    void Editar(const TCategoriaIf& categoria);
    void Salvar();
    // The answer of a ttCategoria job.
    void Tratar(TTrabIfood& trabalho);
    void Arrumar(int largura, int altura);

    TPainel* Painel = nullptr;
    QLineEdit* CampoNome = nullptr;
    TInterruptor* Chave = nullptr;
    TBotaoHover* BotaoSalvar = nullptr;
    // The category edited: its id (empty for a new one), its external code and its position.
    std::string IdEmEdicao;
    std::string CodigoExterno;
    int Indice = 0;

private:
    IHospedeEditorCategoriaIfood& FHospede;
};

}  // namespace ov
