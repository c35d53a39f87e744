/*
 * Collects the filters of the bonus report, checks them and runs the report in the chosen mode.
 * Construction builds the controls, attaches the searches to the code fields and then writes the
 * captions. On printing, the filters are read twice: as values, which the statement is bound to,
 * and as texts, which the header labels show. The statements and layouts themselves belong to
 * Relatorios. The index of the mode buttons is passed on unchanged, so their order must match
 * Analitico and Sintetico.
 */
#include "reports/bonus/U_RFaturamentoBrutoGratificacaoMotorista.h"

#include "data/RotinasBanco.h"
#include "forms/CodeField.h"
#include "forms/C_NumEdit.h"
#include "forms/U_Preview.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/ui/Abort.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Progress.h"
#include "platform/ui/RadioGroup.h"
#include "reports/bonus/PesquisasBonus.h"
#include "reports/bonus/RelatorioBonus.h"
#include "reports/commission/CamposApuracao.h"
#include "reports/commission/ConferenciaFiltros.h"
#include "reports/commission/PesquisasComissao.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>

#include <optional>

TF_RFaturamentoBrutoGratificacaoMotorista* F_RFaturamentoBrutoGratificacaoMotorista = nullptr;

namespace {

const auto valor = &forms::codeValue;

} // namespace

TF_RFaturamentoBrutoGratificacaoMotorista::TF_RFaturamentoBrutoGratificacaoMotorista(QWidget* parent)
    : TF_Print_Form5(parent), qryEmpresa(std::make_unique<db::Query>(rotinas::kDataBase)),
      Relatorios(std::make_unique<bonus::RelatorioBonus>(rotinas::kDataBase))
{
    setObjectName(QStringLiteral("F_RFaturamentoBrutoGratificacaoMotorista"));
    qryEmpresa->setSql(comissao::textoEmpresas());
    // The order matters: ligaCampos and retranslateUi both use controls that montaFiltros creates.
    montaFiltros();
    ligaCampos();
    retranslateUi();
    clientArea()->setMinimumSize(625, 247);
}

// Defined here, where the types held by the unique_ptr members are complete.
TF_RFaturamentoBrutoGratificacaoMotorista::~TF_RFaturamentoBrutoGratificacaoMotorista() = default;

// Lays the filters out on a grid of four columns: caption, field, search button and description.
// The company and the period span the last three, and the last column takes the spare width.
void TF_RFaturamentoBrutoGratificacaoMotorista::montaFiltros()
{
    QWidget* area = clientArea();
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);

    lblEmpresa_ = new QLabel(area);
    cmbEmpresa = new ui::DbLookupComboBox(area);
    cmbEmpresa->setObjectName(QStringLiteral("cmbEmpresa"));
    // The query is only attached here; its rows arrive when FormShow opens it.
    cmbEmpresa->setListSource(qryEmpresa.get(), QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("EMPRESA"));
    grid->addWidget(lblEmpresa_, 0, 0);
    grid->addWidget(cmbEmpresa, 0, 1, 1, 3);

    lblPeriodo_ = new QLabel(area);
    edtDataInicial = new ui::DateEdit(area);
    edtDataInicial->setObjectName(QStringLiteral("edtDataInicial"));
    edtDataFinal = new ui::DateEdit(area);
    edtDataFinal->setObjectName(QStringLiteral("edtDataFinal"));
    edtDataInicial->setFixedWidth(90);
    edtDataFinal->setFixedWidth(90);
    lblA_ = new QLabel(area);
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(edtDataInicial);
    periodo->addWidget(lblA_);
    periodo->addWidget(edtDataFinal);
    periodo->addStretch();
    grid->addWidget(lblPeriodo_, 1, 0);
    grid->addLayout(periodo, 1, 1, 1, 3);

    // Builds one row for a code field. The controls come in as references to pointers, so the
    // window's own members are set by the call.
    auto codigo = [&](int row, QLabel*& caption, TNumEdit*& campo, QToolButton*& botao, QLabel*& rotulo,
                      const char* nomeCampo, const char* nomeBotao, const char* nomeRotulo) {
        caption = new QLabel(area);
        // The description labels are 350 pixels wide.
        const forms::CodeFieldControls c = forms::makeCodeFieldControls(
            area, {QString::fromLatin1(nomeCampo), QString::fromLatin1(nomeBotao), QString::fromLatin1(nomeRotulo)}, 350);
        campo = c.field;
        botao = c.button;
        rotulo = c.label;
        grid->addWidget(caption, row, 0);
        grid->addWidget(campo, row, 1);
        grid->addWidget(botao, row, 2);
        grid->addWidget(rotulo, row, 3);
    };
    codigo(2, lblApuracaoCaption_, EdtApuracao, BtnApuracao, lblApuracao, "EdtApuracao", "BtnApuracao", "lblApuracao");
    codigo(3, lblMotoristaCaption_, edtMotorista, btnMotorista, lblMotorista, "edtMotorista", "btnMotorista",
           "lblMotorista");

    rdgTipoRelatorio = new ui::RadioGroup(area);
    rdgTipoRelatorio->setObjectName(QStringLiteral("rdgTipoRelatorio"));
    // The two empty items create the buttons; retranslateUi gives them their captions by index, so
    // a language change can write them again.
    rdgTipoRelatorio->setItems({QString(), QString()});
    rdgTipoRelatorio->setItemIndex(0);
    grid->addWidget(rdgTipoRelatorio, 4, 0, 1, 4);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(3, 1);

    // Tab order: company, period, assessment, driver, mode.
    std::vector<QWidget*> ordem{cmbEmpresa, edtDataInicial, edtDataFinal, EdtApuracao, edtMotorista};
    for (int i = 0; i < rdgTipoRelatorio->count(); ++i) ordem.push_back(rdgTipoRelatorio->button(i));
    // Qt takes the tab order in pairs, so each widget is chained to the one before it: five fields
    // and two mode buttons make seven widgets and six calls.
    for (size_t i = 1; i < ordem.size(); ++i) QWidget::setTabOrder(ordem[i - 1], ordem[i]);
}

// Company and dates are handed over as functions, so each check or search reads what the controls
// hold at that moment, not what they held at construction.
void TF_RFaturamentoBrutoGratificacaoMotorista::ligaCampos()
{
    // Unlike the commission window's, the driver's lookup lists the drivers of the
    // period's assessments, so it checks the period first.
    const comissao::CamposApuracao campos = comissao::ligaCamposApuracao(
        {EdtApuracao, BtnApuracao, lblApuracao, edtMotorista, btnMotorista, lblMotorista},
        {[this] { return empresa(); }, [this] { return edtDataInicial->date(); }, [this] { return edtDataFinal->date(); },
         [this] { ValidaPeriodo(); },
         [this] {
             // An assessment already entered narrows the list to its own drivers; 0 leaves the
             // drivers of the whole period.
             return comissao::abrePesquisa(bonus::pesquisaMotoristaApuracoes(
                 edtDataInicial->date(), edtDataFinal->date(), valor(*EdtApuracao), empresa()));
         },
         /*periodoAntesDaPesquisaMotorista*/ true});
    apuracao_ = campos.apuracao;
    motorista_ = campos.motorista;
}

// The base class writes its captions first, then this window its own. The controls must exist by
// now, as nothing is tested for null.
void TF_RFaturamentoBrutoGratificacaoMotorista::retranslateUi()
{
    TF_Print_Form5::retranslateUi();
    setWindowTitle(tr("Relatório de Faturamento Bruto para Gratificação"));
    lblEmpresa_->setText(tr("Empresa"));
    lblPeriodo_->setText(tr("Período"));
    lblA_->setText(tr("à"));
    lblApuracaoCaption_->setText(tr("Apuração"));
    lblMotoristaCaption_->setText(tr("Motorista"));
    rdgTipoRelatorio->setTitle(tr("Modo"));
    rdgTipoRelatorio->button(0)->setText(tr("Analítico"));
    rdgTipoRelatorio->button(1)->setText(tr("Sintético"));
}

void TF_RFaturamentoBrutoGratificacaoMotorista::FormShow(QObject* sender)
{
    TF_Print_Form5::FormShow(sender);
    // Closing before opening makes the statement run again, so a window shown a second time gets a
    // fresh company list.
    qryEmpresa->close();
    qryEmpresa->open();
    // Set after the list is open, so that the key has a row to be matched with.
    cmbEmpresa->setKeyValue(rotinas::RetornaEmpresaAtual());
}

void TF_RFaturamentoBrutoGratificacaoMotorista::FormClose(QObject*) { qryEmpresa->close(); }

void TF_RFaturamentoBrutoGratificacaoMotorista::closeEvent(QCloseEvent* event)
{
    // The company list is closed before the base class handles the event.
    ui::guard([&] { FormClose(this); });
    TF_Print_Form5::closeEvent(event);
}

void TF_RFaturamentoBrutoGratificacaoMotorista::ValidaPeriodo() { comissao::validaPeriodo(*edtDataInicial, *edtDataFinal); }

// These four handlers pass on to the code fields, whose pointers are null until ligaCampos has
// run.
void TF_RFaturamentoBrutoGratificacaoMotorista::EdtApuracaoExit(QObject*) { apuracao_->exitCheck(); }
void TF_RFaturamentoBrutoGratificacaoMotorista::BtnApuracaoClick(QObject*) { apuracao_->searchClick(); }
void TF_RFaturamentoBrutoGratificacaoMotorista::edtMotoristaExit(QObject*) { motorista_->exitCheck(); }
void TF_RFaturamentoBrutoGratificacaoMotorista::btnMotoristaClick(QObject*) { motorista_->searchClick(); }

// A key that is empty or not a number converts to 0, which the filters take as every company.
double TF_RFaturamentoBrutoGratificacaoMotorista::empresa() const { return cmbEmpresa->keyValue().toDouble(); }

// The values are matched by position: the driver comes before the assessment here, but after it in
// textosFiltros. Both are plain numbers, so the compiler would not notice a swap.
bonus::FiltrosBonus TF_RFaturamentoBrutoGratificacaoMotorista::filtros() const
{
    return {empresa(), edtDataInicial->date(), edtDataFinal->date(), valor(*edtMotorista), valor(*EdtApuracao)};
}

bonus::TextosFiltros TF_RFaturamentoBrutoGratificacaoMotorista::textosFiltros() const
{
    return {cmbEmpresa->currentText(), edtDataInicial->text(), edtDataFinal->text(),
            valor(*EdtApuracao),       EdtApuracao->text(),    valor(*edtMotorista),
            edtMotorista->text(),      lblMotorista->text()};
}

// Preview and print share this path up to the last step, where the sender decides. Each check ends
// the command before the next step starts: a bad period before any statement is opened, an empty
// result before the layout is touched.
void TF_RFaturamentoBrutoGratificacaoMotorista::B_ImprimeClick(QObject* sender)
{
    TF_Print_Form5::B_ImprimeClick(sender);
    ValidaPeriodo();
    const int modo = rdgTipoRelatorio->itemIndex();
    // Any other index must stop here, because consulta and relatorio would treat it as synthetic.
    if (modo != Analitico && modo != Sintetico) return;

    // The statement is closed at the end, after a print as well as after a preview, and
    // on any failure or cancel.
    const auto fecha = qScopeGuard([&] { Relatorios->consulta(modo).close(); });
    // The statement runs while the window goes on painting, with the wait cursor, the
    // progress window and "Cancelar".
    std::optional<ui::Progress> consultando(std::in_place, this);
    if (!Relatorios->abreConsulta(modo, filtros())) {
        // The progress window goes away before the message is shown, not at the end of the
        // function.
        consultando.reset();
        ui::information(bonus::kSemDados);
        // The abort leaves the whole command, so the lines below can count on at least one row.
        ui::silentAbort();
    }
    // Ended by hand, or it would stay up during the preview or the printing.
    consultando.reset();
    // The labels are written on every run, since the layout is reused and still holds the texts of
    // the previous one.
    Relatorios->preencheCabecalho(modo, bonus::cabecalhoProprio(textosFiltros()));
    report::Report& r = Relatorios->relatorio(modo);
    if (sender == B_Visualiza) {
        r.deviceType = report::DeviceType::Screen;
        const auto preview = std::make_unique<TF_Preview>(this);
        // The statement is still open while Execute runs; the guard closes it only when this
        // function is left.
        preview->Execute(&r);
    } else {
        imprimeNaImpressora(r);
    }
}
