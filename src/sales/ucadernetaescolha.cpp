/*
 * Runs the person picker. Each change to the field's text restarts a 300 ms single-shot timer, and
 * its timeout runs BuscarPessoas. That looks up customers and then staff with the trimmed text,
 * keeps only active records in Escolhas, and lists them in the same order, so a clicked row's
 * index is also the record's index in Escolhas. Abrir empties the field with FLimpando set, so the
 * clearing starts no search. EscolherPessoa hands a copy of the chosen record to AoEscolher.
 */
#include "sales/ucadernetaescolha.h"

#include "core/uclientes.h"
#include "sales/ufuncionarios.h"
#include "widgets/ucontroles.h"
#include "widgets/udesenho.h"
#include "widgets/ulistamod.h"
#include "widgets/upaleta.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace ov {

namespace ucadernetaescolha {

// The active records of a customer or staff search as picker rows of the kind tipo, with the
// record's limit and what it owes (a customer's credit, a member's wallet) and a member's role.
template <class TRegistro>
void AnexarAtivos(const std::vector<TRegistro>& registros, const char* tipo,
                  double TRegistro::*limite, double TRegistro::*usado, TDevedores& escolhas) {
    // The limit and the amount owed are read through pointers to members, so the same loop fills
    // rows from customer records and from staff records, whatever those fields are called.
    for (const TRegistro& r : registros) {
        if (!r.ativo) continue;
        TDevedor d;
        d.tipo = tipo;
        d.id = r.id;
        d.nome = r.nome;
        d.contato = r.contato;
        // The requires-expression is checked at compile time: only a record type with a funcao
        // member copies it. For any other type the statement is dropped, and d.funcao keeps its
        // default.
        if constexpr (requires { r.funcao; }) d.funcao = r.funcao;
        d.limite = r.*limite;
        d.total = r.*usado;
        escolhas.push_back(std::move(d));
    }
}

}  // namespace ucadernetaescolha

// Built hidden; Abrir shows it.
TEscolhaPessoaCaderneta::TEscolhaPessoaCaderneta(QWidget* corpo) : TPainel(corpo) {
    DefinirCor(CorRGB(paleta::FundoAzul));
    CriarRotulo(this, 24, 16, 412, QStringLiteral("Para quem? (cliente ou funcionário)"));
    CampoEscolha = CriarCampo(this, 24, 36, 412, false);
    AjudaEscolha = CriarTextoLivre(this, 12, false, CorRGB(paleta::TextoLegenda), false);
    AjudaEscolha->setWordWrap(true);
    AjudaEscolha->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    AjudaEscolha->setGeometry(24, 84, 412, 34);
    AjudaEscolha->setText(
        QStringLiteral("Digite o nome e clique na pessoa. Cliente: débito no "
                       "fiado. Funcionário: vale."));
    ListaEscolha = new TListView(this);
    ListaEscolha->setFont(FonteKit(15));
    ListaEscolha->Moldura = true;
    ListaEscolha->PermiteMarcar = false;
    ListaEscolha->Columns.Adicionar({{"Nome", 290}, {"Tipo", 110}});
    ListaEscolha->OnClick = [this](TCustomListView* l) { EscolherPessoa(l->ItemIndex()); };

    TimerEscolha = new QTimer(this);
    TimerEscolha->setSingleShot(true);
    TimerEscolha->setInterval(300);
    QObject::connect(TimerEscolha, &QTimer::timeout, this, [this] { BuscarPessoas(); });
    // Clearing the field in Abrir also emits textChanged. Without the FLimpando check, each
    // opening would start the timer and run a search on an empty text.
    QObject::connect(CampoEscolha, &QLineEdit::textChanged, this, [this] {
        if (!FLimpando) TimerEscolha->start();
    });
    hide();
}

void TEscolhaPessoaCaderneta::Abrir() {
    FLimpando = true;
    CampoEscolha->clear();
    FLimpando = false;
    // Drops a search still pending from typing done before the previous closing.
    TimerEscolha->stop();
    ListaEscolha->Items.Clear();
    Escolhas.clear();
    show();
    raise();
    CampoEscolha->setFocus();
}

void TEscolhaPessoaCaderneta::Fechar() {
    hide();
    // With the timer stopped, no search runs and refills the list while the picker is hidden.
    TimerEscolha->stop();
}

void TEscolhaPessoaCaderneta::Dispor(int largura, int altura) {
    setGeometry(0, 0, largura, altura);
    // The list runs from y 124 down to 24 px above the bottom. On a body shorter than 148 px its
    // height is clamped to 0 instead of going negative.
    ListaEscolha->setGeometry(24, 124, 412, std::max(0, altura - 148));
}

void TEscolhaPessoaCaderneta::BuscarPessoas() {
    // The stop matters when this is called directly rather than by the timer: a pending timeout
    // would otherwise run the same search a second time.
    TimerEscolha->stop();
    const std::string consulta = ParaUtf8(CampoEscolha->text().trimmed());
    ListaEscolha->Items.Clear();
    Escolhas.clear();
    // An empty or blank query leaves the list and the results empty, with no lookup at all.
    if (!consulta.empty()) {
        // The stores show a wait for their load themselves, only once it lasts.
        TClis clientes;
        // temMais and erro are shared by both lookups and read by neither. A failed lookup only
        // leaves its kind out of the results, with no message.
        bool temMais = false;
        std::string erro;
        if (BuscarClientes(consulta, 0, clientes, temMais, erro))
            ucadernetaescolha::AnexarAtivos(clientes, "cliente", &TCli::limite_credito,
                                            &TCli::credito_usado, Escolhas);
        TFuncs funcionarios;
        if (BuscarFuncionarios(consulta, 0, funcionarios, temMais, erro))
            ucadernetaescolha::AnexarAtivos(funcionarios, "funcionario", &TFunc::limite_carteira,
                                            &TFunc::carteira_usado, Escolhas);
    }
    ListaEscolha->Items.BeginUpdate();
    for (const TDevedor& d : Escolhas) {
        TListItem* item = ListaEscolha->Items.Add();
        item->Caption = ParaQString(d.nome);
        // Any tipo other than "funcionario" is labelled as a customer.
        item->SubItems << (d.tipo == "funcionario" ? QStringLiteral("Funcionário")
                                                   : QStringLiteral("Cliente"));
    }
    ListaEscolha->Items.EndUpdate();
}

void TEscolhaPessoaCaderneta::EscolherPessoa(int linha) {
    if (linha < 0 || linha >= static_cast<int>(Escolhas.size())) return;
    // The record is copied, so what AoEscolher receives stays valid even if the handler changes
    // Escolhas.
    const TDevedor pessoa = Escolhas[static_cast<size_t>(linha)];
    if (AoEscolher) AoEscolher(pessoa);
}

}  // namespace ov
