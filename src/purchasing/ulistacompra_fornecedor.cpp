/*
 * Builds and runs the two supplier pages: a searchable list of the loaded suppliers with a button
 * for buying without one, and a new-supplier form. Carregar fills Fornecedores, then
 * FiltrarFornecedores rebuilds the list rows and the FornecedoresFiltrados index map that the
 * list's click handler uses to find the chosen supplier. Typing a 14-character CNPJ starts a
 * blocking lookup that fills only the empty name and address fields, and CadastrarFornecedor
 * creates the supplier, appends it and reports it through AoUsar. FSilenciar mutes the
 * text-changed handlers while the sheet sets fields itself, and AoMostrar switches between the two
 * pages.
 */
#include "purchasing/ulistacompra_fornecedor.h"

#include "core/uclientes.h"
#include "core/utexto.h"
#include "purchasing/ulistacompra_regras.h"
#include "widgets/ucontroles.h"
#include "widgets/ucursorespera.h"
#include "widgets/ulistamod.h"
#include "widgets/upainel.h"
#include "widgets/upaleta.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace ov {

TFolhaFornecedorLc::TFolhaFornecedorLc(QObject* dono, QWidget* corpo) : QObject(dono) {
    using namespace ulistacomprapg;
    const QColor azul = CorRGB(paleta::Azul);
    PaginaFornecedores = CriarPaginaLateral(corpo);
    CampoBuscaFornecedor = CriarCampo(PaginaFornecedores, 24, 20, 412, false);
    // Skipped under FSilenciar so that Carregar can empty the search without filtering twice; it
    // runs the filter once itself afterwards.
    QObject::connect(CampoBuscaFornecedor, &QLineEdit::textChanged, this, [this] {
        if (!FSilenciar) FiltrarFornecedores();
    });
    BotaoCadastrarFornecedor = CriarBotao(PaginaFornecedores, 24, 70, 412, 44,
                                          QStringLiteral("+  Cadastrar fornecedor novo"), azul,
                                          Qt::white, [this](TPainel*) { MostrarNovoFornecedor(); });
    ListaFornecedores = new TListView(PaginaFornecedores);
    ListaFornecedores->setGeometry(24, 126, 412, 300);
    ListaFornecedores->AlturaCabecalho = 0;
    ListaFornecedores->AlturaLinha = 56;
    ListaFornecedores->PermiteMarcar = false;
    ListaFornecedores->Columns.Adicionar({{QString(), 400}});
    // The clicked row is a position in the filtered list, so it maps through FornecedoresFiltrados
    // back into Fornecedores. The bounds check also drops the "Nenhum fornecedor" placeholder row,
    // which has no entry in FornecedoresFiltrados.
    ListaFornecedores->OnClick = [this](TCustomListView* l) {
        const int linha = l->ItemIndex();
        if (linha < 0 || linha >= static_cast<int>(FornecedoresFiltrados.size())) return;
        const TFornecedorC f = Fornecedores[static_cast<std::size_t>(
            FornecedoresFiltrados[static_cast<std::size_t>(linha)])];
        if (AoUsar) AoUsar(f.Id, f.Nome);
    };
    BotaoSemFornecedor =
        CriarBotao(PaginaFornecedores, 24, 440, 412, 40, QStringLiteral("Comprar sem fornecedor"),
                   CorRGB(paleta::FundoAzul), CorRGB(paleta::TextoSuave), [this](TPainel*) {
                       // An empty id and name stand for buying without a supplier.
                       if (AoUsar) AoUsar("", "");
                   });

    PaginaNovoFornecedor = CriarPaginaLateral(corpo);
    CriarRotulo(PaginaNovoFornecedor, 24, 16, 300, QStringLiteral("CNPJ ou CPF"));
    DicaCnpj =
        CriarRotuloListaCompra(PaginaNovoFornecedor, 140, paleta::TextoSuave, false, 12, 280, 17);
    CampoCnpj = CriarCampo(PaginaNovoFornecedor, 24, 38, 412, false);
    // Every edit runs the check; ConsultarCnpjFornecedor returns early unless the text qualifies,
    // the sheet is not muted and no lookup is running.
    QObject::connect(CampoCnpj, &QLineEdit::textChanged, this,
                     [this] { ConsultarCnpjFornecedor(); });
    CriarRotulo(PaginaNovoFornecedor, 24, 90, 412, QStringLiteral("Nome do fornecedor"));
    CampoNomeFornecedor = CriarCampo(PaginaNovoFornecedor, 24, 112, 412, false);
    CriarRotulo(PaginaNovoFornecedor, 24, 164, 412, QStringLiteral("Contato (opcional)"));
    CampoContato = CriarCampo(PaginaNovoFornecedor, 24, 186, 412, false);
    CriarRotulo(PaginaNovoFornecedor, 24, 238, 412, QStringLiteral("Endereço (opcional)"));
    CampoEndereco = CriarCampo(PaginaNovoFornecedor, 24, 260, 412, false);
    AvisoFornecedor =
        CriarRotuloListaCompra(PaginaNovoFornecedor, 24, 0xB45309, true, 13, 412, 308);
    AvisoFornecedor->setWordWrap(true);
    AvisoFornecedor->resize(412, 36);
    ErroFornecedor =
        CriarRotuloListaCompra(PaginaNovoFornecedor, 24, paleta::Vermelho, true, 13, 412, 346);
    ErroFornecedor->setWordWrap(true);
    ErroFornecedor->resize(412, 36);
    BotaoVoltarFornecedor = CriarBotao(PaginaNovoFornecedor, 24, 392, 130, 44,
                                       QStringLiteral("Voltar"), azul, Qt::white, [this](TPainel*) {
                                           if (AoMostrar) AoMostrar(PaginaFornecedores);
                                       });
    BotaoCadastrarEUsar =
        CriarBotao(PaginaNovoFornecedor, 166, 392, 270, 44, QStringLiteral("Cadastrar e usar"),
                   azul, Qt::white, [this](TPainel*) { CadastrarFornecedor(); });
}

void TFolhaFornecedorLc::DefinirDicas() {
    DefinirDicaBusca(CampoBuscaFornecedor, QStringLiteral("Buscar fornecedor"));
    DefinirDica(CampoCnpj, QStringLiteral("Digite o CNPJ que o resto vem sozinho"));
    DefinirDica(CampoNomeFornecedor, QStringLiteral("Ex.: Box 12 da Ceasa, Distribuidora Sol"));
    DefinirDica(CampoContato, QStringLiteral("Telefone ou nome de quem atende"));
}

// At heights of 300 or less only the pages are resized, and the list and bottom button keep their
// last places. At altura 600 the list spans 126 to 530 (height 404), and the button sits at 540 to
// 580, 10 px below the list and 20 px above the bottom.
void TFolhaFornecedorLc::Distribuir(int largura, int altura) {
    PaginaFornecedores->setGeometry(0, 0, largura, altura);
    PaginaNovoFornecedor->setGeometry(0, 0, largura, altura);
    if (altura <= 300) return;
    ListaFornecedores->setGeometry(24, 126, 412, altura - 196);
    ListaFornecedores->Columns[0]->SetWidth(400);
    BotaoSemFornecedor->setGeometry(24, altura - 60, 412, 40);
}

// The scope ends the wait cursor before the list is rebuilt. Fornecedores is replaced only on
// success, so a failed load keeps the previous suppliers.
bool TFolhaFornecedorLc::Carregar(std::string& erro) {
    {
        TCursorEspera ampulheta;
        TFornecedoresC lidos;
        if (!ListarFornecedoresCompra(lidos, erro)) return false;
        Fornecedores = std::move(lidos);
    }
    FSilenciar = true;
    CampoBuscaFornecedor->clear();
    FSilenciar = false;
    FiltrarFornecedores();
    return true;
}

// Keeps the suppliers whose lowercased name contains the key, or all of them when the key is
// empty. The subtitle joins the contact and the CPF/CNPJ with " · ", or shows whichever one
// exists. When both are empty it becomes a single space, which keeps the row's second line.
void TFolhaFornecedorLc::FiltrarFornecedores() {
    const QString chave = ulistacomprapg::MinusculasAparadas(LerTextoCampo(CampoBuscaFornecedor));
    FornecedoresFiltrados.clear();
    ListaFornecedores->Items.BeginUpdate();
    ListaFornecedores->Items.Clear();
    for (std::size_t i = 0; i < Fornecedores.size(); ++i) {
        const TFornecedorC& f = Fornecedores[i];
        if (!chave.isEmpty() && !ParaQString(f.Nome).toLower().contains(chave)) continue;
        FornecedoresFiltrados.push_back(static_cast<int>(i));
        std::string linha = f.Contato;
        if (!f.CpfCnpj.empty()) linha += (linha.empty() ? "" : " · ") + f.CpfCnpj;
        TListItem* item = ListaFornecedores->Items.Add();
        item->Caption = ParaQString(f.Nome);
        item->Subtitulo = linha.empty() ? QStringLiteral(" ") : ParaQString(linha);
    }
    // With nothing matched, one placeholder row is shown; FornecedoresFiltrados stays empty, so
    // clicking that row does nothing.
    if (FornecedoresFiltrados.empty()) {
        TListItem* item = ListaFornecedores->Items.Add();
        item->Caption = QStringLiteral("Nenhum fornecedor com esse nome.");
        item->Subtitulo = QStringLiteral(" ");
    }
    ListaFornecedores->Items.EndUpdate();
    ListaFornecedores->update();
}

// The fields are cleared under FSilenciar so that emptying CampoCnpj does not start a lookup. The
// name is prefilled with the trimmed search text, so a search with no result carries over into the
// form.
void TFolhaFornecedorLc::MostrarNovoFornecedor() {
    FSilenciar = true;
    CampoCnpj->clear();
    CampoNomeFornecedor->setText(ParaQString(Aparar(LerTextoCampo(CampoBuscaFornecedor))));
    CampoContato->clear();
    CampoEndereco->clear();
    FSilenciar = false;
    AvisoFornecedor->clear();
    ErroFornecedor->clear();
    DicaCnpj->clear();
    if (AoMostrar) AoMostrar(PaginaNovoFornecedor);
    ulistacomprapg::FocarSePuder(CampoCnpj);
}

void TFolhaFornecedorLc::ConsultarCnpjFornecedor() {
    // ConsultandoCnpj blocks a second lookup from starting while one is still running.
    if (FSilenciar || ConsultandoCnpj) return;
    const std::string texto = LerTextoCampo(CampoCnpj);
    // Fourteen letters and digits, a CNPJ's: one more typed is no CNPJ to look up.
    const auto caracteres = std::count_if(texto.begin(), texto.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    // Both counts must be exactly 14. "12.345.678/0001-90" has 14 digits once the punctuation is
    // skipped, but a 15th typed letter or digit makes the alphanumeric count 15, and the lookup is
    // not made.
    if (caracteres != 14 || SoDocumento(texto).size() != 14) return;
    ConsultandoCnpj = true;
    DicaCnpj->setText(QStringLiteral("(buscando na Receita…)"));
    AvisoFornecedor->clear();
    // The hint shows before the lookup blocks.
    PaginaNovoFornecedor->repaint();
    TCnpjDados dados;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = ConsultarCnpj(texto, dados, erro);
    }
    if (ok) {
        // What the user already typed stays.
        if (Aparar(LerTextoCampo(CampoNomeFornecedor)).empty())
            CampoNomeFornecedor->setText(ParaQString(
                CapitalizarNome(Aparar(dados.fantasia).empty() ? dados.nome : dados.fantasia)));
        // The address is built as street, number, district, city/UF, each part added only when
        // present, e.g. "Rua X, 10, Centro, Cidade/SP". The UF is appended only together with the
        // city.
        if (Aparar(LerTextoCampo(CampoEndereco)).empty()) {
            std::string endereco = CapitalizarNome(dados.logradouro);
            if (!dados.numero.empty()) endereco += ", " + dados.numero;
            if (!dados.bairro.empty()) endereco += ", " + CapitalizarNome(dados.bairro);
            if (!dados.cidade.empty())
                endereco += ", " + CapitalizarNome(dados.cidade) + "/" + dados.uf;
            CampoEndereco->setText(ParaQString(endereco));
        }
        // A successful lookup of an inactive company still fills the form, but it shows the
        // Receita's status as a warning.
        if (!dados.ativa)
            AvisoFornecedor->setText(
                ParaQString("Atenção: na Receita esta empresa está \"" + dados.situacao + "\"."));
    } else {
        AvisoFornecedor->setText(
            QStringLiteral("Não achei esse CNPJ na Receita. Pode preencher à mão."));
    }
    // The hint and the guard are reset on both the success and the failure path, so the next
    // qualifying edit can look up again.
    DicaCnpj->clear();
    ConsultandoCnpj = false;
}

// Only the name is required; the other fields go to CriarFornecedorCompra as typed. On failure its
// error message is shown and nothing is appended.
void TFolhaFornecedorLc::CadastrarFornecedor() {
    ErroFornecedor->clear();
    const std::string nome = LerTextoCampo(CampoNomeFornecedor);
    if (Aparar(nome).empty()) {
        ErroFornecedor->setText(QStringLiteral("O nome do fornecedor é obrigatório."));
        return;
    }
    TFornecedorC novo;
    std::string erro;
    bool ok = false;
    {
        TCursorEspera ampulheta;
        ok = CriarFornecedorCompra(nome, LerTextoCampo(CampoCnpj), LerTextoCampo(CampoContato),
                                   LerTextoCampo(CampoEndereco), novo, erro);
    }
    if (!ok) {
        ErroFornecedor->setText(ParaQString(erro));
        return;
    }
    // The new supplier is appended to Fornecedores, but the list rows are not rebuilt here; they
    // match again on the next FiltrarFornecedores.
    Fornecedores.push_back(novo);
    if (AoUsar) AoUsar(novo.Id, novo.Nome);
}

}  // namespace ov
