// The print-form base under the offscreen platform: a report window over
// public.amostra with one code filter, previewing and printing through the base.
#include "forms/C_NumEdit.h"
#include "forms/C_Print_Form5.h"
#include "forms/CodeField.h"
#include "forms/U_Preview.h"
#include "platform/db/Query.h"
#include "platform/report/Devices.h"
#include "platform/report/QueryPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Language.h"
#include "platform/ui/Messages.h"
#include "tests/support/QtPrinters.h"
#include "tests/platform/ui/DbFixture.h"
#include "tests/support/PdfText.h"
#include "tests/support/Widgets.h"

#include <QPrintDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// A report window: the customer filter, a note field, and a report of the customers
// from the code typed on (all when 0). Its one handler previews or prints the report.
class RelatorioClientes : public TF_Print_Form5 {
public:
    // Widgets created here are children of clientArea(), which owns them through Qt. The
    // recorder's callback keeps a plain this, so no message may reach the recorder once this
    // window is gone.
    explicit RelatorioClientes(ui::MessageRecorder& messages) : query(QStringLiteral("Data_Base")), lines(query)
    {
        auto* layout = new QVBoxLayout(clientArea());
        edtCliente = new TNumEdit(clientArea());
        edtCliente->setDecimals(0);
        btnCliente = new QToolButton(clientArea());
        // Without focus the button stays out of the tab chain, so Enter in edtCliente leads
        // straight to edtOutro, the next widget created.
        btnCliente->setFocusPolicy(Qt::NoFocus);
        lblCliente = new QLabel(clientArea());
        edtOutro = new TNumEdit(clientArea());
        edtObservacao = new QPlainTextEdit(clientArea());
        edtData = new ui::DateEdit(clientArea());
        // The casts give the braced list one element type; with mixed pointer types the loop would
        // not compile.
        for (QWidget* w : {static_cast<QWidget*>(edtCliente), static_cast<QWidget*>(btnCliente),
                           static_cast<QWidget*>(lblCliente), static_cast<QWidget*>(edtOutro),
                           static_cast<QWidget*>(edtObservacao), static_cast<QWidget*>(edtData)})
            layout->addWidget(w);

        forms::CodeField::Settings s;
        s.invalidMessage = QStringLiteral("Cliente inválido ou não cadastrado.");
        // Each call leaves "check" in events, so the tests see whether the check ran and at what
        // point. Code 3 ends with Bruno in lblCliente, code 99 with the invalidMessage warning.
        s.describe = [this](const TNumEdit& field) -> std::optional<QString> {
            events << QStringLiteral("check");
            return amostraNome(static_cast<double>(field.Value()));
        };
        new forms::CodeField(edtCliente, btnCliente, lblCliente, std::move(s));
        // Messages go into the same list as checks and runs, so one comparison proves the order of
        // all three.
        messages.onMessage([this](const ui::Message& m) { events << QStringLiteral("message: ") + m.text; });

        // The comparison is >=, so code 0 lets every code from zero up through, while 3 starts the
        // list at Bruno.
        query.setSql(QStringList{QStringLiteral("select codigo, nome from public.amostra"),
                                 QStringLiteral(" where codigo >= :codigo order by codigo")});
        report.pipeline = &lines;
        report.page = report::PageSetup::a4Portrait();
        // The "000" format pads the code to three digits: 1 prints as 001, which the PDF test
        // looks for.
        report.detail.define(5, {{report::Field("CODIGO"), "000", report::Arial(9), report::Align::Left, 0, 0, 20},
                                 {report::Field("NOME"), {}, report::Arial(9), report::Align::Left, 25, 0, 60}});
    }

    // Serves both buttons: B_Visualiza as sender means preview, and any other sender means print.
    // The base handler goes first, then the run is recorded.
    void B_ImprimeClick(QObject* sender) override
    {
        TF_Print_Form5::B_ImprimeClick(sender);
        const bool preview = sender == B_Visualiza;
        // Recorded ahead of the running test, so that a click wrongly let through during a run
        // shows up as an extra event instead of vanishing.
        events << (preview ? QStringLiteral("preview ") : QStringLiteral("print ")) + edtCliente->text();
        if (running) return; // re-entered: recorded, and nothing more
        running = true;
        // Clears the flag on a throw too, so a failed run does not block the next. It is set up
        // after the early return; otherwise a re-entered call would clear the flag of the run
        // still going on.
        const auto done = qScopeGuard([this] { running = false; });
        if (whileRunning) whileRunning();
        // The flag is dropped before the throw, so it fails one run only and a test must set it
        // again for the next. The query and the report are not reached.
        if (failNext) {
            failNext = false;
            throw std::runtime_error("o relatório falhou");
        }
        // The query is closed and opened again on each run, so the rows follow the code now in the
        // field and not the one of the run before.
        query.close();
        query.param(QStringLiteral("codigo")).setFloat(static_cast<double>(edtCliente->Value()));
        query.open();
        if (preview) {
            // Both branches set the device because they share one report object: a print that
            // follows a preview would otherwise still find Screen there.
            report.deviceType = report::DeviceType::Screen;
            Preview(sender, &report);
        } else {
            report.deviceType = report::DeviceType::Printer;
            report.print(this);
        }
    }

    // Order matters: lines is built from query, and report holds a pointer to lines. Members are
    // destroyed in reverse, so each outlives the one that uses it.
    db::Query query;
    report::QueryPipeline lines;
    report::Report report;
    TNumEdit* edtCliente;
    QToolButton* btnCliente;
    QLabel* lblCliente;
    QPlainTextEdit* edtObservacao;
    TNumEdit* edtOutro;
    ui::DateEdit* edtData;
    // What happened, in order: "check", "message: ...", "preview <code>" or "print <code>". Tests
    // clear it between two clicks to compare each alone.
    QStringList events;
    // Test hook, called inside a run after it is recorded and before the failure switch and the
    // query.
    std::function<void()> whileRunning;
    bool failNext = false;
    bool running = false;
};

// Gives each test a fresh, active window, with errors from click handlers collected as text in
// errors and messages caught by the recorder.
class PrintFormTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        // The handler is process-wide, so the one it replaces is kept for TearDown to put back.
        previousErrors = ui::setErrorHandler([this](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
        window = std::make_unique<RelatorioClientes>(messages);
        // A fatal failure inside a helper only leaves the helper; the macro makes it a failure
        // here as well. The focus tests need the window active.
        ASSERT_NO_FATAL_FAILURE(testsupport::showActive(*window));
    }
    void TearDown() override
    {
        // The window goes first, while the error handler and the database are still in place. The
        // handler captures this fixture, so it must be replaced before the fixture dies; the
        // output file is cleared so that later tests do not inherit it.
        window.reset();
        ui::setErrorHandler(previousErrors);
        report::setPrinterOutputFile({});
        DbFixture::TearDown();
    }

    // Declared before window, which takes a reference to it, and so destroyed after it.
    ui::MessageRecorder messages;
    QStringList errors;
    ui::ErrorHandler previousErrors;
    std::unique_ptr<RelatorioClientes> window;
};

TEST_F(PrintFormTest, ASecondClickWhileTheHandlerRunsIsIgnored)
{
    // Counts clicked signals apart from handler runs. Three are expected: the first click and the
    // two made under the preview. This proves that those two reached the buttons and were dropped
    // afterwards.
    int delivered = 0;
    for (QToolButton* b : {window->B_Visualiza, window->B_Imprime})
        QObject::connect(b, &QToolButton::clicked, [&] { ++delivered; });
    TF_Preview* previewWindow = nullptr;
    window->whileRunning = [&] {
        window->whileRunning = nullptr;
        // Once the preview is up: both buttons clicked again, then Esc closes it.
        QTimer::singleShot(0, window.get(), [&] {
            // A failed ASSERT returns from this lambda early. Without the guard the preview would
            // stay open and the click that opened it would never return.
            const auto close = qScopeGuard([&] {
                if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
            });
            // The zero timer was started before the preview opened, so it fires in the preview's
            // own event loop, when that window is the active modal one.
            previewWindow = qobject_cast<TF_Preview*>(QApplication::activeModalWidget());
            ASSERT_NE(previewWindow, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowActive(previewWindow));
            EXPECT_TRUE(window->botaoClicado());
            // Being active does not mean the report has been run; the page count is read only
            // after executed() holds.
            ASSERT_TRUE(QTest::qWaitFor([&] { return previewWindow->executed(); }));
            EXPECT_EQ(previewWindow->ppViewer1->pageCount(), 1);
            QTest::mouseClick(window->B_Visualiza, Qt::LeftButton);
            QTest::mouseClick(window->B_Imprime, Qt::LeftButton);
            QTest::keyClick(previewWindow->pageNumberEdit, Qt::Key_Escape);
        });
    };
    // Returns only when the preview has closed, so the checks below see the state after the whole
    // run.
    QTest::mouseClick(window->B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(delivered, 3);
    EXPECT_EQ(window->events, QStringList{QStringLiteral("preview 0")});
    EXPECT_NE(previewWindow, nullptr);
    EXPECT_TRUE(window->findChildren<TF_Preview*>().isEmpty()); // released after closing
    EXPECT_FALSE(window->botaoClicado());

    // Once the handler has returned, a click works again: printing, here to a file.
    const QString file = testsupport::workFile(QStringLiteral("clientes.pdf"));
    // Sends the print to a file, so the result can be read back as text and no printer is needed.
    report::setPrinterOutputFile(file);
    QTest::mouseClick(window->B_Imprime, Qt::LeftButton);
    EXPECT_EQ(window->events.last(), QStringLiteral("print 0"));
    const QStringList pages = testsupport::pdfPages(file);
    ASSERT_EQ(pages.size(), 1);
    for (const char* name : {"001", "Carla", "Dora", "Bruno", "004", "Ana"})
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(name))) << name;
    EXPECT_TRUE(errors.isEmpty());
}

// Fails three runs in a row, switching buttons, to show that no failure leaves the clicked state
// set. Each mouseClick returns normally because the exception ends in the error handler, which
// adds one text to errors.
TEST_F(PrintFormTest, AnErrorInTheHandlerGoesOnAndLeavesTheButtonsUsable)
{
    window->failNext = true;
    window->whileRunning = [&] { EXPECT_TRUE(window->botaoClicado()); };
    QTest::mouseClick(window->B_Imprime, Qt::LeftButton);
    EXPECT_EQ(errors, QStringList{QStringLiteral("o relatório falhou")});
    EXPECT_FALSE(window->botaoClicado());

    window->failNext = true;
    QTest::mouseClick(window->B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(errors.size(), 2);
    window->failNext = true;
    QTest::mouseClick(window->B_Imprime, Qt::LeftButton);
    EXPECT_EQ(window->events, (QStringList{QStringLiteral("print 0"), QStringLiteral("preview 0"),
                                           QStringLiteral("print 0")}));
    EXPECT_EQ(errors.size(), 3);
}

TEST_F(PrintFormTest, TheFocusedFieldsFailingCheckWarnsAndTheReportStillRuns)
{
    report::setPrinterOutputFile(testsupport::workFile(QStringLiteral("rejeitado.pdf")));
    // The field still has the focus when the button is clicked, so its check has not run yet; the
    // single "check" in the events comes from the click.
    window->edtCliente->setFocus();
    QTest::keyClicks(window->edtCliente, QStringLiteral("99"));
    QTest::mouseClick(window->B_Imprime, Qt::LeftButton);
    EXPECT_EQ(window->events, (QStringList{QStringLiteral("check"),
                                           QStringLiteral("message: Cliente inválido ou não cadastrado."),
                                           QStringLiteral("print 99")}));
    ASSERT_EQ(messages.messages().size(), 1U);
    EXPECT_EQ(messages.messages()[0].kind, ui::MessageKind::Warning);
    EXPECT_EQ(window->lblCliente->text(), QString());
    EXPECT_TRUE(errors.isEmpty());

    // A code that passes its check is checked first too, and no field is left focused.
    window->events.clear();
    window->edtCliente->setFocus();
    // The new digit replaces the old code: the event reads "print 3", not "print 993".
    QTest::keyClicks(window->edtCliente, QStringLiteral("3"));
    QTest::mouseClick(window->B_Imprime, Qt::LeftButton);
    EXPECT_EQ(window->events, (QStringList{QStringLiteral("check"), QStringLiteral("print 3")}));
    EXPECT_EQ(window->lblCliente->text(), QStringLiteral("Bruno"));
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

// A date the field refuses ends the click with the field's warning alone; mended, the
// report runs.
TEST_F(PrintFormTest, ARefusedDateEndsTheClick)
{
    report::setPrinterOutputFile(testsupport::workFile(QStringLiteral("data.pdf")));
    window->edtData->setFocus();
    // Four digits fill only day and month, giving 31/02/____, a day that February does not have.
    QTest::keyClicks(window->edtData, QStringLiteral("3102"));
    QTest::mouseClick(window->B_Imprime, Qt::LeftButton);
    EXPECT_EQ(window->events,
              QStringList{QStringLiteral("message: ") + ui::DateEdit::invalidDateMessage(QStringLiteral("31/02/____"))});
    // The focus stays on the refused field, so the user can mend the date at once.
    EXPECT_TRUE(window->edtData->hasFocus());

    window->events.clear();
    // Back to the start, so the eight digits run over the whole mask: 01032024 becomes 1 March
    // 2024.
    window->edtData->setCursorPosition(0);
    QTest::keyClicks(window->edtData, QStringLiteral("01032024"));
    QTest::mouseClick(window->B_Imprime, Qt::LeftButton);
    EXPECT_EQ(window->events, QStringList{QStringLiteral("print 0")});
    EXPECT_EQ(window->edtData->date(), QDate(2024, 3, 1));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PrintFormTest, EnterMovesToTheNextFieldAndEscDoesNotClose)
{
    window->edtCliente->setFocus();
    QTest::keyClicks(window->edtCliente, QStringLiteral("2"));
    // Return is the main key and Enter, used below, the keypad one; both must move on. Leaving the
    // field also runs its check, which puts Dora in the label.
    QTest::keyClick(window->edtCliente, Qt::Key_Return);
    EXPECT_EQ(window->edtCliente->text(), QStringLiteral("2"));
    EXPECT_EQ(window->lblCliente->text(), QStringLiteral("Dora"));
    EXPECT_TRUE(window->edtOutro->hasFocus());
    QTest::keyClick(window->edtOutro, Qt::Key_Enter);
    ASSERT_TRUE(window->edtObservacao->hasFocus());

    QTest::keyClicks(window->edtObservacao, QStringLiteral("linha"));
    // In the multi-line field Return must stay a line break and not move the focus.
    QTest::keyClick(window->edtObservacao, Qt::Key_Return);
    QTest::keyClicks(window->edtObservacao, QStringLiteral("outra"));
    EXPECT_EQ(window->edtObservacao->toPlainText(), QStringLiteral("linha\noutra"));

    window->edtOutro->setFocus();
    QTest::keyClick(window->edtOutro, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    QTest::mouseClick(window->B_Sair, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PrintFormTest, PrinterSetUpShowsThePrintDialogWithAPageRange)
{
    bool pageRange = false;
    QString dialogName;
    // Set up beforehand because the dialog call blocks. The lambda only notes what it sees and
    // rejects the dialog, which lets the call return; the checks follow after it.
    QTimer::singleShot(0, window.get(), [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialogName = dialog->objectName();
        pageRange = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
        dialog->reject();
    });
    window->B_ConfiguraClick(window.get());
    EXPECT_EQ(dialogName, QStringLiteral("PrintDialog1"));
    EXPECT_TRUE(pageRange);
    EXPECT_TRUE(window->events.isEmpty());
}

TEST(PrintFormLanguage, TheTextsFollowTheLanguage)
{
    struct Texts {
        int language;
        const char* caption;
        const char* visualiza;
        const char* imprime;
        const char* envia;
        const char* sair;
        const char* visualizaHint;
        const char* imprimeHint;
        const char* enviaHint;
        const char* sairHint;
    };
    // Language 1 stands last so that its texts are checked after a real change, not just as the
    // texts the window may have started with.
    const Texts table[] = {
        {2, "Reporte", "&Ver", "&Imprime", "&Envia", "&Salir", "Vea el informe en video", "Imprimir el informe",
         "Enviar correo", "Cierre la ventana"},
        {3, "Report", "&View", "&Print", "&Send", "E&xit", "View the report on video", "Print the report", "Send E-mail",
         "Close the window"},
        {1, "Relatorio", "&Visualiza", "&Imprime", "&Envia", "&Sair", "Exibir o relatório em vídeo",
         "Imprimir o relatório", "Enviar E-mail", "Fechar a janela"},
    };
    // Made once, before the loop, so each pass checks that a window already built changes its
    // texts.
    TF_Print_Form5 window;
    // The language is process-wide; the guard sets it back to 1 for the tests that follow, however
    // this one ends.
    const auto portuguese = qScopeGuard([] { ui::setLanguage(1); });
    for (const Texts& t : table) {
        ui::setLanguage(t.language);
        SCOPED_TRACE(t.language);
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(t.caption));
        EXPECT_EQ(window.B_Visualiza->text(), QString::fromUtf8(t.visualiza));
        EXPECT_EQ(window.B_Imprime->text(), QString::fromUtf8(t.imprime));
        EXPECT_EQ(window.B_Envia->text(), QString::fromUtf8(t.envia));
        EXPECT_EQ(window.B_Sair->text(), QString::fromUtf8(t.sair));
        EXPECT_EQ(window.B_Visualiza->toolTip(), QString::fromUtf8(t.visualizaHint));
        EXPECT_EQ(window.B_Imprime->toolTip(), QString::fromUtf8(t.imprimeHint));
        EXPECT_EQ(window.B_Envia->toolTip(), QString::fromUtf8(t.enviaHint));
        EXPECT_EQ(window.B_Sair->toolTip(), QString::fromUtf8(t.sairHint));
        // A window made while the language is in force starts with its texts.
        TF_Print_Form5 fresh;
        EXPECT_EQ(fresh.B_Visualiza->text(), QString::fromUtf8(t.visualiza));
    }
}

} // namespace
