/*
 * Provides the window from which a report is previewed or printed, letting one command run at a
 * time. Clicks on B_Visualiza and B_Imprime pass through guardedClick, which first makes the
 * focused field finish its checks, then marks the window busy in BotaoClicado and calls the
 * handler. By default both handlers lead to the virtual B_ImprimeClick, where a descendant
 * supplies the report. closeEvent reads the same flag, so closing during a running report cancels
 * the report instead.
 */
#include "forms/C_Print_Form5.h"

#include "forms/FormKeys.h"
#include "forms/U_Preview.h"
#include "platform/report/Devices.h"
#include "platform/report/Report.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Progress.h"
#include "platform/ui/WindowLook.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QShowEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <memory>

TF_Print_Form5::TF_Print_Form5(QWidget* parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Print_Form5"));
    Panel_Separator_1->hide();

    B_Visualiza = addToolButton(QStringLiteral("B_Visualiza"));
    B_Visualiza->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    B_Imprime = addToolButton(QStringLiteral("B_Imprime"));
    B_Imprime->setIcon(ui::printIcon());
    B_Exportar = addToolButton(QStringLiteral("B_Exportar"));
    B_Exportar->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    B_Envia = addToolButton(QStringLiteral("B_Envia"));
    B_Envia->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    B_Sair = addToolButton(QStringLiteral("B_Sair"));
    B_Sair->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    setToolWidgetVisible(B_Exportar, false);
    setToolWidgetVisible(B_Envia, false);
    ToolButton1 = new QWidget(ToolBar1);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setFixedSize(8, 26);
    ToolBar1->addWidget(ToolButton1);

    ui::connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });
    // Both report buttons run the window's one report handler; FormCreate guards them.
    EventoVisualizaFilho = [this](QObject* sender) { B_ImprimeClick(sender); };
    EventoImprimeFilho = [this](QObject* sender) { B_ImprimeClick(sender); };

    keyPreview_ = new forms::KeyPreview(this, [this](QWidget* focused, QChar& key) {
        FormKeyPress(focused ? static_cast<QObject*>(focused) : this, key);
    });

    resize(481, 199);
    retranslateUi();
    // Has to follow the assignment of the two handlers, because FormCreate copies them.
    FormCreate(this);
}

TF_Print_Form5::~TF_Print_Form5() = default;

void TF_Print_Form5::closeEvent(QCloseEvent* event)
{
    // The first close request only asks the running report to stop, and the window stays open
    // because its handler is still at work. With no progress object present the window closes
    // normally, even if the flag is set.
    if (BotaoClicado && ui::Progress::current()) {
        ui::Progress::current()->cancel();
        event->ignore();
        return;
    }
    TF_Global_Form5::closeEvent(event);
}

void TF_Print_Form5::retranslateUi()
{
    TF_Global_Form5::retranslateUi();
    setWindowTitle(tr("Relatorio"));
    B_Visualiza->setText(tr("&Visualiza"));
    B_Visualiza->setToolTip(tr("Exibir o relatório em vídeo"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    B_Exportar->setText(tr("E&xportar"));
    B_Exportar->setToolTip(tr("Exportar"));
    B_Envia->setText(tr("&Envia"));
    B_Envia->setToolTip(tr("Enviar E-mail"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a janela"));
}

void TF_Print_Form5::FormCreate(QObject*)
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The clicks use these copies, so assigning another handler to the members later does not
    // change what the buttons do.
    const ClickHandler preview = EventoVisualizaFilho;
    const ClickHandler print = EventoImprimeFilho;
    ui::connect(B_Visualiza, &QToolButton::clicked, this, [this, preview] { guardedClick(B_Visualiza, preview); });
    ui::connect(B_Imprime, &QToolButton::clicked, this, [this, print] { guardedClick(B_Imprime, print); });
    BotaoClicado = false;
}

void TF_Print_Form5::guardedClick(QObject* sender, const ClickHandler& handler)
{
    // The focused field's exit check runs before anything else, also for a click
    // that is then ignored.
    forms::takeFocusAway(this);
    // A second click can arrive while a report runs and events are being processed. It ends here,
    // before the reset guard exists, so it cannot clear the flag that belongs to the first click.
    if (BotaoClicado) ui::silentAbort();
    // A date the field refused ends the command: its warning said what to fix.
    if (const auto* date = qobject_cast<const ui::DateEdit*>(focusWidget()); date && date->refused())
        ui::silentAbort();
    BotaoClicado = true;
    // The flag is cleared on a normal return and on an exception alike; otherwise both buttons
    // would stay blocked. The QPointer becomes null if the handler destroyed the window, and then
    // nothing is written.
    const auto reset = qScopeGuard([self = QPointer<TF_Print_Form5>(this)] {
        if (self) self->BotaoClicado = false;
    });
    if (handler) handler(sender);
}

void TF_Print_Form5::FormShow(QObject*) {}

void TF_Print_Form5::showEvent(QShowEvent* event)
{
    TF_Global_Form5::showEvent(event);
    // Only shows requested by the program run the hook, not those sent by the window system.
    if (!event->spontaneous()) ui::guard([this] { FormShow(this); });
}

void TF_Print_Form5::FormKeyPress(QObject* sender, QChar& key)
{
    forms::applyEnterRule(this, qobject_cast<QWidget*>(sender) == this ? nullptr : qobject_cast<QWidget*>(sender),
                          key);
}

void TF_Print_Form5::keyPressEvent(QKeyEvent* event)
{
    // Esc does not close a report window (a dialog's own Esc would).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Returning without the base call keeps QDialog from rejecting the window; Esc with a
        // modifier still goes to the base.
        event->ignore();
        return;
    }
    TF_Global_Form5::keyPressEvent(event);
}

// Empty here: until a descendant overrides it, both report buttons run the checks and then do
// nothing.
void TF_Print_Form5::B_ImprimeClick(QObject*) {}

void TF_Print_Form5::B_SairClick(QObject*) { close(); }

void TF_Print_Form5::B_ConfiguraClick(QObject*)
{
    QPrinter printer;
    // The dialog works on the printer declared before it, so it is also destroyed before it.
    QPrintDialog PrintDialog1(&printer, this);
    PrintDialog1.setObjectName(QStringLiteral("PrintDialog1"));
    PrintDialog1.setOption(QAbstractPrintDialog::PrintPageRange, true);
    PrintDialog1.exec();
}

void TF_Print_Form5::Preview(QObject*, report::Report* report)
{
    // The preview window lives until Execute returns; deleting it then also removes it from this
    // window's children.
    const auto window = std::make_unique<TF_Preview>(this);
    window->Execute(report);
}

void TF_Print_Form5::imprimeNaImpressora(report::Report& report)
{
    // The device has to be chosen before print runs, and the caller's report keeps this setting
    // afterwards.
    report.deviceType = report::DeviceType::Printer;
    report.print(this, ui::Progress::scope(this, ui::Progress::layingOutText(1)));
}
