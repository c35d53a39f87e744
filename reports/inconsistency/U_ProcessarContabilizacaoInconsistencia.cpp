/*
 * Shows the accounting inconsistencies in a grid and prints them. A single query feeds the grid
 * and, through the pipeline, the report, so both work on the same rows. The constructor wires
 * grid, report and signals first and opens the query last; later resets of the grid's model
 * refresh the count in the footer. The header texts are fetched once at creation and copied into
 * the report when a print starts.
 */
#include "reports/inconsistency/U_ProcessarContabilizacaoInconsistencia.h"

#include "data/RotinasBanco.h"
#include "platform/db/Query.h"
#include "platform/report/QueryPipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Progress.h"
#include "reports/inconsistency/RelatorioInconsistencia.h"

#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    // An empty widget of fixed width, used as the gap before the print button.
    auto* divisor = new QWidget(ToolBar1);
    divisor->setObjectName(QStringLiteral("ToolButton1"));
    divisor->setFixedSize(8, 26);
    ToolBar1->addWidget(divisor);
    B_Imprime = addToolButton(QStringLiteral("B_Imprime"));
    B_Imprime->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    // ui::connect hands an exception thrown in the handler to the application's error handler;
    // with a plain connect it would escape into Qt's event loop.
    ui::connect(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(B_Imprime); });

    Q_Inconsistencia = std::make_unique<db::Query>(rotinas::kDataBase);
    Q_Inconsistencia->setSql(inconsistencia::sqlInconsistencia());

    cxGrid1 = new ui::DbGrid(clientArea());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setColumns(inconsistencia::colunasGrade());
    cxGrid1->setFooterVisible(true);
    cxGrid1->setQuery(Q_Inconsistencia.get());
    // Connected before the query is opened, so that the first load already sets the total.
    connect(cxGrid1->queryModel(), &QAbstractItemModel::modelReset, this, [this] { atualizaTotal(); });
    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid1);

    // The pipeline keeps working on Q_Inconsistencia, which must therefore outlive it. The order
    // of the members in the class ensures this, as they are destroyed in reverse.
    Q_Relatorio = std::make_unique<report::QueryPipeline>(*Q_Inconsistencia);
    Relatorio = std::make_unique<report::Report>();
    inconsistencia::defineRelatorio(*Relatorio);
    Relatorio->pipeline = Q_Relatorio.get();
    Relatorio->beforePrint = [this] { RelatorioBeforePrint(); };

    resize(885, 560);
    // Called here because a virtual call made while the base is being built does not reach this
    // class's override.
    retranslateUi();

    Q_Inconsistencia->open();
    FormCreate(this);
}

// Defined here, where the types held by the unique_ptr members are complete; the header only
// declares them.
TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Inconsistências Contábeis"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
}

// The company and the date are read once, so a window left open prints the values from its
// creation.
void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject*)
{
    // The base's create step ran when the base was built.
    sEmpresaContabil = rotinas::RetornaNomeEmpresa(rotinas::RetornaEmpresaAtual());
    const QDateTime inicio = rotinas::RetornaDataServidor();
    const QDateTime fim = rotinas::RetornaDataServidor();
    sPeriodoContabil = inconsistencia::textoPeriodo(inicio, fim);
}

void TF_ProcessarContabilizacaoInconsistencia::atualizaTotal()
{
    // A closed query gives an empty footer, which tells it apart from an open list without rows,
    // where the count is 0.
    const bool aberta = Q_Inconsistencia && Q_Inconsistencia->isActive();
    cxGrid1->setFooterText(0, aberta ? inconsistencia::textoTotal(Q_Inconsistencia->recordCount()) : QString());
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject*)
{
    Relatorio->deviceType = report::DeviceType::Printer;
    Relatorio->print(this, ui::Progress::scope(this, ui::Progress::layingOutText(1)));
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    Relatorio->item(inconsistencia::kEmpresa).setText(sEmpresaContabil);
    Relatorio->item(inconsistencia::kPeriodo).setText(sPeriodoContabil);
}

void MostraInconsistencias()
{
    // The unique_ptr frees the window on each way out: after it was closed, when there is nothing
    // to show, and when reading the list again throws.
    auto janela = std::make_unique<TF_ProcessarContabilizacaoInconsistencia>();
    janela->Q_Inconsistencia->close();
    janela->Q_Inconsistencia->open();
    if (!janela->Q_Inconsistencia->isEmpty()) janela->exec();
}
