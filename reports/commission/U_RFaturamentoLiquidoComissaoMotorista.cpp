/*
 * Builds the filter window of the commission report and turns its fields into a preview, a
 * printout or an export. Construction has a fixed order: montaFiltros creates the widgets,
 * ligaCampos attaches the code checks and lookups to them, and retranslateUi fills in the texts. A
 * command then validates the period, copies the widgets into one EscolhasComissao, opens the
 * statement of the chosen mode on Relatorios, prepares the analytic total and hands the layout on.
 * With the bonus option, printing also loads a hidden window into janelaBonus_ before the
 * commission report goes out and prints from it afterwards. Commands can end early by a silent
 * abort, so closing and freeing rest on scope guards.
 */
#include "reports/commission/U_RFaturamentoLiquidoComissaoMotorista.h"

#include "data/Relogio.h"
#include "data/RotinasBanco.h"
#include "forms/CodeField.h"
#include "forms/C_NumEdit.h"
#include "forms/ExportLogic.h"
#include "forms/FormKeys.h"
#include "forms/U_Preview.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Progress.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "platform/ui/RadioGroup.h"
#include "reports/bonus/RelatorioBonus.h"
#include "reports/bonus/U_RFaturamentoBrutoGratificacaoMotorista.h"
#include "reports/commission/CamposApuracao.h"
#include "reports/commission/ConferenciaFiltros.h"
#include "reports/commission/EstadoFiltros.h"
#include "reports/commission/PesquisasComissao.h"
#include "reports/commission/RelatorioComissao.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>

#include <optional>

TF_RFaturamentoLiquidoComissaoMotorista* F_RFaturamentoLiquidoComissaoMotorista = nullptr;

namespace {

// Short name for the function that reads a code field's number. The auto type works only while
// forms::codeValue has a single overload.
const auto valor = &forms::codeValue;

// Creates the label without text: retranslateUi sets the captions, so a new caption needs a line
// there too.
QLabel* legenda(QWidget* parent) { return new QLabel(parent); }

} // namespace

// The base constructor has finished when this body runs, so the widgets it made (B_Exportar, the
// client area) can be used. The three set-up calls cannot be swapped: ligaCampos and retranslateUi
// both dereference pointers that montaFiltros assigns.
TF_RFaturamentoLiquidoComissaoMotorista::TF_RFaturamentoLiquidoComissaoMotorista(QWidget* parent)
    : TF_Print_Form5(parent), qryEmpresa(std::make_unique<db::Query>(rotinas::kDataBase)),
      Relatorios(std::make_unique<comissao::RelatorioComissao>(rotinas::kDataBase))
{
    setObjectName(QStringLiteral("F_RFaturamentoLiquidoComissaoMotorista"));
    // Only the text is set here; FormShow opens the statement, so building the window does not yet
    // read the company list.
    qryEmpresa->setSql(comissao::textoEmpresas());
    montaFiltros();
    ligaCampos();
    // The base's export button, hidden elsewhere, exports this report's rows or pages.
    setToolWidgetVisible(B_Exportar, true);
    ui::connect(B_Exportar, &QToolButton::clicked, this, [this] { B_ExportarClick(B_Exportar); });
    // The call has to come from this constructor: while the base constructor runs, a virtual call
    // does not reach this class's override.
    retranslateUi();
    resize(634, 415);
}

// Defined here because the header only forward-declares the types held by the unique_ptr members,
// and destroying them needs the complete types included above.
TF_RFaturamentoLiquidoComissaoMotorista::~TF_RFaturamentoLiquidoComissaoMotorista() = default;

// Lays everything out on a four-column grid: company in row 0, period in row 1, the six code
// fields in rows 2 to 7, the radio groups in row 8 and the check boxes in row 9. No texts are set
// and no handlers connected here.
void TF_RFaturamentoLiquidoComissaoMotorista::montaFiltros()
{
    QWidget* area = clientArea();
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);

    lblEmpresa_ = legenda(area);
    cmbEmpresa = new ui::DbLookupComboBox(area);
    cmbEmpresa->setObjectName(QStringLiteral("cmbEmpresa"));
    // The combo works on the window's own qryEmpresa: CODIGO_EMPRESA is the key that empresa()
    // reads back, EMPRESA the text shown.
    cmbEmpresa->setListSource(qryEmpresa.get(), QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("EMPRESA"));
    grid->addWidget(lblEmpresa_, 0, 0);
    grid->addWidget(cmbEmpresa, 0, 1, 1, 3);

    lblPeriodo_ = legenda(area);
    edtDataInicial = new ui::DateEdit(area);
    edtDataInicial->setObjectName(QStringLiteral("edtDataInicial"));
    edtDataFinal = new ui::DateEdit(area);
    edtDataFinal->setObjectName(QStringLiteral("edtDataFinal"));
    lblA_ = legenda(area);
    auto* periodo = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(edtDataInicial), static_cast<QWidget*>(lblA_),
                       static_cast<QWidget*>(edtDataFinal)})
        periodo->addWidget(w);
    edtDataInicial->setFixedWidth(90);
    edtDataFinal->setFixedWidth(90);
    periodo->addStretch();
    grid->addWidget(lblPeriodo_, 1, 0);
    grid->addLayout(periodo, 1, 1, 1, 3);

    // One code field's row. The pointer members are references to the window's own pointers, so
    // assigning through a Linha sets edtCliente, btnCliente and the rest, even though the table
    // itself is const.
    struct Linha {
        QLabel*& caption;
        TNumEdit*& campo;
        QToolButton*& botao;
        QLabel*& rotulo;
        const char* nomeCampo;
        const char* nomeBotao;
        const char* nomeRotulo;
    };
    // The table order decides both the grid row and the position on screen. The tab order is a
    // separate list further down and has to be changed along with it.
    const Linha linhas[] = {
        {lblClienteCaption_, edtCliente, btnCliente, lblCliente, "edtCliente", "btnCliente", "lblCliente"},
        {lblViagemCaption_, edtViagem, btnViagem, txtViagem, "edtViagem", "btnViagem", "txtViagem"},
        {lblCTeCaption_, edtCTe, btnCTe, txtCTe, "edtCTe", "btnCTe", "txtCTe"},
        {lblApuracaoCaption_, EdtApuracao, BtnApuracao, lblApuracao, "EdtApuracao", "BtnApuracao", "lblApuracao"},
        {lblMotoristaCaption_, edtMotorista, btnMotorista, lblMotorista, "edtMotorista", "btnMotorista",
         "lblMotorista"},
        {lblVeiculoCaption_, edtVeiculo, btnVeiculo, txtVeiculo, "edtVeiculo", "btnVeiculo", "txtVeiculo"},
    };
    // Rows 0 and 1 are taken by the company and the period. After six passes row is 8, which is
    // where the radio groups go.
    int row = 2;
    for (const Linha& l : linhas) {
        l.caption = legenda(area);
        // The description labels are 379 pixels wide.
        const forms::CodeFieldControls c = forms::makeCodeFieldControls(
            area, {QString::fromLatin1(l.nomeCampo), QString::fromLatin1(l.nomeBotao), QString::fromLatin1(l.nomeRotulo)},
            379);
        // These assignments give the window's members their first value; until this loop has run,
        // the code field pointers must not be read.
        l.campo = c.field;
        l.botao = c.button;
        l.rotulo = c.label;
        grid->addWidget(l.caption, row, 0);
        grid->addWidget(l.campo, row, 1);
        grid->addWidget(l.botao, row, 2);
        grid->addWidget(l.rotulo, row, 3);
        ++row;
    }

    rdgFiltroCTE = new ui::RadioGroup(area);
    rdgFiltroCTE->setObjectName(QStringLiteral("rdgFiltroCTE"));
    rdgFiltroData = new ui::RadioGroup(area);
    rdgFiltroData->setObjectName(QStringLiteral("rdgFiltroData"));
    rdgTipoRelatorio = new ui::RadioGroup(area);
    rdgTipoRelatorio->setObjectName(QStringLiteral("rdgTipoRelatorio"));
    auto* escolhas = new QHBoxLayout;
    escolhas->addWidget(rdgFiltroCTE);
    escolhas->addWidget(rdgFiltroData);
    escolhas->addWidget(rdgTipoRelatorio);
    grid->addLayout(escolhas, row++, 0, 1, 4);

    ckbImprimirBonus = new QCheckBox(area);
    ckbImprimirBonus->setObjectName(QStringLiteral("ckbImprimirBonus"));
    ckbImprimirMotoristaPagina = new QCheckBox(area);
    ckbImprimirMotoristaPagina->setObjectName(QStringLiteral("ckbImprimirMotoristaPagina"));
    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(ckbImprimirBonus);
    opcoes->addWidget(ckbImprimirMotoristaPagina);
    opcoes->addStretch();
    grid->addLayout(opcoes, row++, 0, 1, 4);
    // By now row is 10, one past the last used row, so spare height collects below the options
    // instead of spreading the fields apart. Column 3, with the descriptions, takes the spare
    // width.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(3, 1);

    // The items exist from here on; their texts are set with the others.
    rdgFiltroCTE->setItems({QString(), QString()});
    // The number of items must match the button indexes that retranslateUi labels, 0 to 3 for this
    // group.
    rdgFiltroData->setItems({QString(), QString(), QString(), QString()}, 2);
    rdgTipoRelatorio->setItems({QString(), QString()});
    // The initial choices are made before ligaCampos connects the mode group, so setting them does
    // not run rdgTipoRelatorioClick.
    rdgFiltroCTE->setItemIndex(0);
    rdgFiltroData->setItemIndex(0);
    rdgTipoRelatorio->setItemIndex(0);

    // Tab order: company, period, the six codes, the three choices, the two options.
    std::vector<QWidget*> ordem{cmbEmpresa, edtDataInicial, edtDataFinal, edtCliente,  edtViagem,
                                edtCTe,     EdtApuracao,    edtMotorista, edtVeiculo};
    // Every radio button enters the chain by itself, which gives 2 + 4 + 2 = 8 entries between the
    // nine fields and the two check boxes.
    for (ui::RadioGroup* g : {rdgFiltroCTE, rdgFiltroData, rdgTipoRelatorio})
        for (int i = 0; i < g->count(); ++i) ordem.push_back(g->button(i));
    ordem.push_back(ckbImprimirBonus);
    ordem.push_back(ckbImprimirMotoristaPagina);
    // Qt links tab stops in pairs, so the pairs must be given in sequence, each starting with the
    // widget that ended the one before. The 19 widgets make 18 calls.
    for (size_t i = 1; i < ordem.size(); ++i) QWidget::setTabOrder(ordem[i - 1], ordem[i]);
}

// Gives each code field its invalid-code message, its description query and its lookup. The
// lambdas read the widgets when they are called, not now, so a company or period changed later is
// taken into account.
void TF_RFaturamentoLiquidoComissaoMotorista::ligaCampos()
{
    using forms::CodeField;
    using forms::Gender;

    CodeField::Settings s;
    s.invalidMessage = comissao::kClienteInvalido;
    s.describe = [](const TNumEdit& f) { return comissao::descricaoCliente(valor(f)); };
    s.lookup = [] { return comissao::abrePesquisa(comissao::pesquisaCliente()); };
    cliente_ = new CodeField(edtCliente, btnCliente, lblCliente, std::move(s));

    // Assigning a fresh Settings clears what the move left behind and returns options such as
    // exitAfterLookup and beforeLookup to their defaults. Without it, one field's choices could
    // leak into the next.
    s = {};
    s.invalidMessage = comissao::kViagemInvalida;
    s.describe = [](const TNumEdit& f) { return comissao::descricaoViagem(valor(f)); };
    s.lookup = [] { return comissao::abrePesquisa(comissao::pesquisaViagem()); };
    s.exitAfterLookup = CodeField::ExitAfterLookup::WhenChosen;
    viagem_ = new CodeField(edtViagem, btnViagem, txtViagem, std::move(s));

    s = {};
    s.invalidMessage = comissao::kCTeInvalido;
    // The CTe is described within the company selected at the time of the check, hence the capture
    // of this.
    s.describe = [this](const TNumEdit& f) { return comissao::descricaoCTe(valor(f), empresa()); };
    // The lookup below passes both dates to its search, so the period is validated first; a
    // missing or reversed one aborts the action.
    s.beforeLookup = [this] { ValidaPeriodo(); };
    s.lookup = [this] {
        return comissao::abrePesquisa(
            comissao::pesquisaCTe(edtDataInicial->date(), edtDataFinal->date(), empresa()));
    };
    s.exitAfterLookup = CodeField::ExitAfterLookup::WhenChosen;
    cte_ = new CodeField(edtCTe, btnCTe, txtCTe, std::move(s));

    // Assessment and driver are wired together because they depend on each other: the driver
    // search receives the current assessment code. The helper returns both CodeField objects, and
    // the exit and click handlers need them stored here.
    const comissao::CamposApuracao bonus = comissao::ligaCamposApuracao(
        {EdtApuracao, BtnApuracao, lblApuracao, edtMotorista, btnMotorista, lblMotorista},
        {[this] { return empresa(); }, [this] { return edtDataInicial->date(); }, [this] { return edtDataFinal->date(); },
         [this] { ValidaPeriodo(); },
         [this] { return comissao::abrePesquisa(comissao::pesquisaMotorista(valor(*EdtApuracao))); }});
    apuracao_ = bonus.apuracao;
    motorista_ = bonus.motorista;

    s = {};
    s.invalidMessage = comissao::kVeiculoInvalido;
    s.describe = [](const TNumEdit& f) { return comissao::descricaoVeiculo(valor(f)); };
    s.lookup = [] { return comissao::abrePesquisa(comissao::pesquisaVeiculo()); };
    veiculo_ = new CodeField(edtVeiculo, btnVeiculo, txtVeiculo, std::move(s));

    // The assessment filter starts disabled: it belongs to the bonus report.
    ckbImprimirBonusClick(ckbImprimirBonus);
    // Connected after the direct call above, which needs the CodeField pointers already set
    // because it runs an exit check. The toggled signal also fires when code changes the box, so
    // the filter area follows in that case too.
    ui::connect(ckbImprimirBonus, &QCheckBox::toggled, this, [this] { ckbImprimirBonusClick(ckbImprimirBonus); });
    ui::connect(rdgTipoRelatorio, &ui::RadioGroup::itemIndexChanged, this,
                [this] { rdgTipoRelatorioClick(rdgTipoRelatorio); });
}

// Sets every visible text of the window, so it can run again when the language changes. The button
// texts are tied to positions: escolhas passes the item indexes on as filter values, so reordering
// these labels without the statements would make a choice filter by something else.
void TF_RFaturamentoLiquidoComissaoMotorista::retranslateUi()
{
    TF_Print_Form5::retranslateUi();
    setWindowTitle(tr("Relatório de Faturamento Liquido para Comissão"));
    lblEmpresa_->setText(tr("Empresa"));
    lblPeriodo_->setText(tr("Período"));
    lblA_->setText(tr("à"));
    lblClienteCaption_->setText(tr("Cliente"));
    lblViagemCaption_->setText(tr("Viagem"));
    lblCTeCaption_->setText(tr("CTe"));
    lblApuracaoCaption_->setText(tr("Apuração"));
    lblMotoristaCaption_->setText(tr("Motorista"));
    lblVeiculoCaption_->setText(tr("Veículo"));
    rdgFiltroCTE->setTitle(tr("Documento Base"));
    rdgFiltroCTE->button(0)->setText(tr("Cte"));
    rdgFiltroCTE->button(1)->setText(tr("Viagem"));
    rdgFiltroData->setTitle(tr("Filtro Data"));
    rdgFiltroData->button(0)->setText(tr("Emissão"));
    rdgFiltroData->button(1)->setText(tr("Saída"));
    rdgFiltroData->button(2)->setText(tr("Prestação Serviço"));
    rdgFiltroData->button(3)->setText(tr("Retorno"));
    rdgTipoRelatorio->setTitle(tr("Modo"));
    rdgTipoRelatorio->button(0)->setText(tr("Analítico"));
    rdgTipoRelatorio->button(1)->setText(tr("Sintético"));
    ckbImprimirBonus->setText(tr("Imprimir Bônus"));
    ckbImprimirMotoristaPagina->setText(tr("Imprimir um Motorista por Página"));
}

// Closing before opening makes each showing read the company list again. The current company is
// selected last, once the list has rows to find it in.
void TF_RFaturamentoLiquidoComissaoMotorista::FormShow(QObject* sender)
{
    TF_Print_Form5::FormShow(sender);
    qryEmpresa->close();
    qryEmpresa->open();
    cmbEmpresa->setKeyValue(rotinas::RetornaEmpresaAtual());
}

// An empty result means the window was opened, modal or not. The clock comparison only decides the
// modal path, since the modeless one returns before it.
std::optional<QString> TF_RFaturamentoLiquidoComissaoMotorista::ExibeRelatorio(bool Modal)
{
    const QDateTime servidor = rotinas::RetornaDataServidor();
    const QDateTime local = relogioLocal(servidor);
    if (!Modal) {
        show();
        return std::nullopt;
    }
    if (relogioMuitoDiferente(servidor, local)) {
        const QString recusa = QStringLiteral("Data/hora do servidor é muito diferente do computador local.");
        ui::warning(recusa);
        return recusa;
    }
    exec();
    return std::nullopt;
}

void TF_RFaturamentoLiquidoComissaoMotorista::ValidaPeriodo() { comissao::validaPeriodo(*edtDataInicial, *edtDataFinal); }

// The exit handlers ignore their argument. Besides serving the fields, they are called by
// ckbImprimirBonusClick after it sets a code to 0, so that the description follows the new value.
void TF_RFaturamentoLiquidoComissaoMotorista::edtClienteExit(QObject*) { cliente_->exitCheck(); }
void TF_RFaturamentoLiquidoComissaoMotorista::edtViagemExit(QObject*) { viagem_->exitCheck(); }
void TF_RFaturamentoLiquidoComissaoMotorista::edtCTeExit(QObject*) { cte_->exitCheck(); }
void TF_RFaturamentoLiquidoComissaoMotorista::EdtApuracaoExit(QObject*) { apuracao_->exitCheck(); }
void TF_RFaturamentoLiquidoComissaoMotorista::edtMotoristaExit(QObject*) { motorista_->exitCheck(); }
void TF_RFaturamentoLiquidoComissaoMotorista::edtVeiculoExit(QObject*) { veiculo_->exitCheck(); }

void TF_RFaturamentoLiquidoComissaoMotorista::btnClienteClick(QObject*) { cliente_->searchClick(); }
void TF_RFaturamentoLiquidoComissaoMotorista::btnViagemClick(QObject*) { viagem_->searchClick(); }
void TF_RFaturamentoLiquidoComissaoMotorista::btnCTeClick(QObject*) { cte_->searchClick(); }
void TF_RFaturamentoLiquidoComissaoMotorista::BtnApuracaoClick(QObject*) { apuracao_->searchClick(); }
void TF_RFaturamentoLiquidoComissaoMotorista::btnMotoristaClick(QObject*) { motorista_->searchClick(); }
void TF_RFaturamentoLiquidoComissaoMotorista::btnVeiculoClick(QObject*) { veiculo_->searchClick(); }

// Applies the state that estadoBonus gives for the check box: which fields are enabled, which
// choices are forced and whether these can be changed. The driver field is left alone, because
// both the commission and the bonus statements filter by it.
void TF_RFaturamentoLiquidoComissaoMotorista::ckbImprimirBonusClick(QObject* sender)
{
    const bool bonus = ckbImprimirBonus->isChecked();
    const comissao::EstadoBonus estado = comissao::estadoBonus(bonus);
    EdtApuracao->setEnabled(estado.apuracao);
    BtnApuracao->setEnabled(estado.apuracao);
    for (QWidget* w : {static_cast<QWidget*>(edtCliente), static_cast<QWidget*>(edtViagem),
                       static_cast<QWidget*>(edtCTe), static_cast<QWidget*>(edtVeiculo),
                       static_cast<QWidget*>(btnCliente), static_cast<QWidget*>(btnViagem),
                       static_cast<QWidget*>(btnCTe), static_cast<QWidget*>(btnVeiculo)})
        w->setEnabled(estado.documentos);
    // escolhas reads the fields whether they are enabled or not, so a code left in the disabled
    // assessment field would still be passed on. It is set to zero for that reason.
    if (!bonus) {
        EdtApuracao->setValue(0);
        EdtApuracaoExit(sender);
    }
    // A negative index means the state forces no choice and the user's selection stays. Comparing
    // first avoids setting an index that is already there.
    if (estado.filtroData >= 0 && rdgFiltroData->itemIndex() != estado.filtroData)
        rdgFiltroData->setItemIndex(estado.filtroData);
    if (estado.filtroDocumento >= 0 && rdgFiltroCTE->itemIndex() != estado.filtroDocumento)
        rdgFiltroCTE->setItemIndex(estado.filtroDocumento);
    rdgFiltroData->setEnabled(estado.escolhas);
    rdgFiltroCTE->setEnabled(estado.escolhas);
    // The mirror case: client, trip, CTe and vehicle are zeroed so that no earlier code goes on
    // narrowing the commission report while the bonus option is on. Unchecking the option later
    // does not bring the old codes back.
    if (bonus) {
        edtCliente->setValue(0);
        edtClienteExit(sender);
        edtViagem->setValue(0);
        edtViagemExit(sender);
        edtCTe->setValue(0);
        edtCTeExit(sender);
        edtVeiculo->setValue(0);
        edtVeiculoExit(sender);
    }
}

// The box is cleared before it is disabled because escolhas and preparaBonus look only at whether
// it is checked. Returning to a mode that offers the option enables the box again but leaves it
// unchecked.
void TF_RFaturamentoLiquidoComissaoMotorista::rdgTipoRelatorioClick(QObject*)
{
    const bool disponivel = comissao::motoristaPorPaginaDisponivel(rdgTipoRelatorio->itemIndex());
    if (!disponivel) ckbImprimirMotoristaPagina->setChecked(false);
    ckbImprimirMotoristaPagina->setEnabled(disponivel);
}

// A key that holds no number converts to 0, the same value as the row for all companies.
double TF_RFaturamentoLiquidoComissaoMotorista::empresa() const { return cmbEmpresa->keyValue().toDouble(); }

// Takes one copy of all the filters, choices and texts, so that a command can hand identical
// filters to abreConsulta and preparaAnalitico.
comissao::EscolhasComissao TF_RFaturamentoLiquidoComissaoMotorista::escolhas() const
{
    comissao::EscolhasComissao e;
    comissao::FiltrosComissao& f = e.filtros;
    f.empresa = empresa();
    f.dataInicio = edtDataInicial->date();
    f.dataFim = edtDataFinal->date();
    f.cliente = valor(*edtCliente);
    f.motorista = valor(*edtMotorista);
    f.veiculo = valor(*edtVeiculo);
    f.cte = valor(*edtCTe);
    f.viagem = valor(*edtViagem);
    f.filtroData = rdgFiltroData->itemIndex();
    f.filtroDocumento = rdgFiltroCTE->itemIndex();
    e.apuracao = valor(*EdtApuracao);
    e.tipoRelatorio = rdgTipoRelatorio->itemIndex();
    e.imprimirBonus = ckbImprimirBonus->isChecked();
    e.motoristaPorPagina = ckbImprimirMotoristaPagina->isChecked();
    // Filled by position: the order must stay that of the fields in the textos structure.
    e.textos = {cmbEmpresa->currentText(), edtDataInicial->text(), edtDataFinal->text(),
                EdtApuracao->text(),       edtMotorista->text(),   lblMotorista->text()};
    return e;
}

// Only B_Visualiza as the sender gives a preview; any other sender, null included, goes to the
// printer.
void TF_RFaturamentoLiquidoComissaoMotorista::B_ImprimeClick(QObject* sender)
{
    TF_Print_Form5::B_ImprimeClick(sender);
    imprime(sender == B_Visualiza ? Saida::Tela : Saida::Impressora, sender);
}

// Runs the whole print command: validate, open, prepare, output, then the bonus report. The
// statements are opened under the progress window, which is gone before any message, preview or
// printing starts.
void TF_RFaturamentoLiquidoComissaoMotorista::imprime(Saida saida, QObject* sender)
{
    ValidaPeriodo();
    // The report events add up bonus values per driver in this sum, so it starts from zero even if
    // the previous run stopped halfway.
    Relatorios->v_total_gratificacao = 0;
    const comissao::EscolhasComissao e = escolhas();
    // Also covers a group with no button selected; nothing has been opened yet, so a plain return
    // is enough.
    if (e.tipoRelatorio != Analitico && e.tipoRelatorio != Sintetico) return;

    // The statements run while the window goes on painting, with the wait cursor, the
    // progress window and "Cancelar".
    std::optional<ui::Progress> consultando(std::in_place, this);
    if (!Relatorios->abreConsulta(e.tipoRelatorio, e.filtros)) {
        // The progress window is removed first so that it does not stay up behind the message.
        consultando.reset();
        ui::information(comissao::kSemDados);
        ui::silentAbort();
    }
    // Whatever happens from here on, the bonus window does not outlive the command; the
    // statements close after the preview and on any failure or cancel (the printed
    // results stay open for a spreadsheet after the report).
    const auto semBonus = qScopeGuard([this] { liberaBonus(); });
    // Guards run in reverse order of declaration: the commission statements close first, then the
    // bonus window is freed. In a preview this happens at the end of the function, after the bonus
    // report too.
    auto fecha = qScopeGuard([&] { Relatorios->fecha(); });
    if (e.imprimirBonus) CarregaQueryFaturamentoBrutoGratificacao(e.tipoRelatorio);
    // The filters must be the same ones given to abreConsulta, since the total it may have started
    // early is kept only for equal filters.
    if (e.tipoRelatorio == Analitico) Relatorios->preparaAnalitico(e.filtros, e.motoristaPorPagina);
    consultando.reset();

    report::Report& r = Relatorios->relatorio(e.tipoRelatorio);
    switch (saida) {
    case Saida::Tela: {
        r.deviceType = report::DeviceType::Screen;
        const auto preview = std::make_unique<TF_Preview>(this);
        preview->Execute(&r);
        break;
    }
    case Saida::Impressora:
        imprimeNaImpressora(r);
        // Reached only when printing succeeded. If imprimeNaImpressora throws, the guard is still
        // armed and closes the statements.
        fecha.dismiss();
        break;
    }
    if (e.imprimirBonus) ImprimeFaturamentoBrutoGratificacaoMotorista(sender);
}

// Frees any earlier bonus window first, so at most one exists. Whether the statement found rows is
// not decided here; preparaBonus checks that just before printing.
void TF_RFaturamentoLiquidoComissaoMotorista::CarregaQueryFaturamentoBrutoGratificacao(int)
{
    liberaBonus();
    janelaBonus_ = std::make_unique<TF_RFaturamentoBrutoGratificacaoMotorista>();
    // The global refers to the object owned by janelaBonus_ and is valid only until liberaBonus
    // clears it.
    F_RFaturamentoBrutoGratificacaoMotorista = janelaBonus_.get();
    const int modo = rdgTipoRelatorio->itemIndex();
    janelaBonus_->rdgTipoRelatorio->setItemIndex(modo);
    // The filters are given by position: company, start date, end date, driver, assessment.
    janelaBonus_->Relatorios->abreConsulta(
        modo, {empresa(), edtDataInicial->date(), edtDataFinal->date(), valor(*edtMotorista), valor(*EdtApuracao)});
}

// Requires an existing bonus window; the caller checks janelaBonus_ beforehand. An empty statement
// returns before the header and the grouping are touched.
bool TF_RFaturamentoLiquidoComissaoMotorista::preparaBonus(int modo)
{
    bonus::RelatorioBonus& b = *janelaBonus_->Relatorios;
    if (b.consulta(modo).isEmpty()) return false;
    const bonus::TextosFiltros textos{cmbEmpresa->currentText(), edtDataInicial->text(), edtDataFinal->text(),
                                      valor(*EdtApuracao),       EdtApuracao->text(),    valor(*edtMotorista),
                                      edtMotorista->text(),      lblMotorista->text()};
    b.preencheCabecalho(modo, bonus::cabecalhoDaComissao(textos));
    b.ajustaGrupo(modo, ckbImprimirMotoristaPagina->isChecked());
    return true;
}

// Prints what CarregaQueryFaturamentoBrutoGratificacao loaded, using the mode still selected in
// the radio group. The guard frees the window on every way out, including the early return for an
// empty statement.
void TF_RFaturamentoLiquidoComissaoMotorista::ImprimeFaturamentoBrutoGratificacaoMotorista(QObject* Sender)
{
    if (!janelaBonus_) return;
    const auto libera = qScopeGuard([this] { liberaBonus(); });
    const int modo = rdgTipoRelatorio->itemIndex();
    if (!preparaBonus(modo)) return;
    bonus::RelatorioBonus& b = *janelaBonus_->Relatorios;
    report::Report& r = b.relatorio(modo);
    // Declared after libera so that it runs before it: b and its statement belong to the bonus
    // window and must still exist when the statement is closed.
    const auto fecha = qScopeGuard([&] { b.consulta(modo).close(); });
    if (Sender == B_Visualiza) {
        r.deviceType = report::DeviceType::Screen;
        const auto preview = std::make_unique<TF_Preview>(this);
        preview->Execute(&r);
    } else {
        imprimeNaImpressora(r);
    }
}

// Can be called repeatedly, with or without a window, as happens when the guard in imprime follows
// the bonus printing. The global is cleared before the object goes, so it does not point to a
// destroyed window.
void TF_RFaturamentoLiquidoComissaoMotorista::liberaBonus()
{
    F_RFaturamentoBrutoGratificacaoMotorista = nullptr;
    if (janelaBonus_) janelaBonus_->Relatorios->fecha();
    janelaBonus_.reset();
}

// Opens the statement as the print command does, then passes both the rows and the layout to the
// export dialog. The bonus option is not consulted here, so an export covers the commission report
// alone.
void TF_RFaturamentoLiquidoComissaoMotorista::B_ExportarClick(QObject*)
{
    // As for the report buttons: the focused field's exit check runs first.
    forms::takeFocusAway(this);
    ValidaPeriodo();
    const comissao::EscolhasComissao e = escolhas();
    if (e.tipoRelatorio != Analitico && e.tipoRelatorio != Sintetico) return;
    if (!Relatorios->abreConsulta(e.tipoRelatorio, e.filtros)) {
        ui::information(comissao::kSemDados);
        ui::silentAbort();
    }
    // Closes the chosen mode's statement however the export ends, including an exception from
    // preparaAnalitico or from the dialog.
    const auto fecha = qScopeGuard([&] { Relatorios->consulta(e.tipoRelatorio).close(); });
    if (e.tipoRelatorio == Analitico) Relatorios->preparaAnalitico(e.filtros, e.motoristaPorPagina);
    exportar_relatorio(&Relatorios->consulta(e.tipoRelatorio), &Relatorios->relatorio(e.tipoRelatorio), 0);
}
