// The report preview window under the offscreen platform, driven through its keys,
// buttons and menu while it runs modally.
#include "forms/C_NumEdit.h"
#include "forms/PreviewLogic.h"
#include "forms/U_Preview.h"
#include "platform/report/Devices.h"
#include "platform/report/ParallelPdf.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Progress.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/PdfText.h"
#include "tests/support/Widgets.h"

#include <QAction>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace report;

// Five A4 portrait pages of numbered lines, with "Página X de Y" at the top of each.
class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<QVariantList> rows;
        for (int i = 1; i <= 250; ++i) rows.push_back({i});
        data.setRows(rows);
        r.pipeline = &data;
        r.beforePrint = [this] { ++generated; };
        r.pageHeader.define(10, {{System(SystemValue::PageSetDesc), {}, Arial(10, Bold), Align::Left, 0, 0, 80}});
        r.detail.define(5, {{Field("N"), "0000", Arial(9), Align::Left, 10, 0, 30}});
        previousErrors = ui::setErrorHandler([this](const std::exception& e) { errors.emplace_back(e.what()); });
    }
    void TearDown() override { ui::setErrorHandler(previousErrors); }

    // Runs the window with Execute, as a report window does, and runs the body once
    // the window is up; the window is closed afterwards unless the body closed it.
    void execute(const std::function<void()>& body, bool waitForLayout = true)
    {
        bool ran = false;
        QTimer::singleShot(0, &window, [&] {
            const auto close = qScopeGuard([&] { window.close(); });
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            if (waitForLayout) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return window.executed(); }));
            }
            ran = true;
            body();
        });
        window.Execute(&r);
        EXPECT_TRUE(ran);
        EXPECT_FALSE(window.isVisible());
    }

    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window.pageNumberEdit, static_cast<Qt::Key>(k), modifiers);
    }

    ReportViewer& viewer() { return *window.ppViewer1; }

    MemoryPipeline data{{"N"}, {}};
    Report r;
    TF_Preview window;
    int generated = 0;
    std::vector<std::string> errors;
    ui::ErrorHandler previousErrors;
};

TEST_F(PreviewTest, GeneratesOnceWhenOpenedAndAgainOnlyAtTheNextShow)
{
    execute([&] {
        EXPECT_TRUE(window.pageNumberEdit->hasFocus());
        EXPECT_TRUE(window.executed());
        EXPECT_EQ(generated, 1);
        EXPECT_EQ(viewer().pageCount(), 5);
        EXPECT_EQ(window.L_Status->text(), QStringLiteral("Página 1 de 5"));
        EXPECT_EQ(window.zoomChooser->currentIndex(), 0);
        // Leaving the field and entering it again generates nothing.
        QTest::keyClick(window.pageNumberEdit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(window.zoomChooser->hasFocus());
        QTest::keyClick(window.zoomChooser, Qt::Key_G, Qt::ControlModifier);
        EXPECT_TRUE(window.pageNumberEdit->hasFocus());
        EXPECT_EQ(generated, 1);
    });
    execute([&] {
        EXPECT_EQ(generated, 2);
        EXPECT_EQ(viewer().absolutePageNo(), 1);
    });
}

TEST_F(PreviewTest, FirstPageShowsWhileTheRestIsLaidOutAndAFarPageIsWaitedFor)
{
    std::vector<QVariantList> rows;
    // Long enough that laying it all out takes longer than showing the window.
    for (int i = 1; i <= 100000; ++i) rows.push_back({i});
    data.setRows(rows);
    const int total = r.generate().pageCount(); // laid out in one go, for comparison
    generated = 0;
    QStringList statuses;
    QObject::connect(&viewer(), &ReportViewer::statusChanged, &window, [&](const QString& t) { statuses << t; });
    execute(
        [&] {
            ASSERT_TRUE(QTest::qWaitFor([&] { return viewer().paintCount(1) > 0; }));
            // Painted before every page was laid out; the count grows in the status line.
            EXPECT_GE(viewer().pagesDoneAtFirstPaint(), 1);
            EXPECT_LT(viewer().pagesDoneAtFirstPaint(), total);
            ASSERT_FALSE(statuses.isEmpty());
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^Página 1 de [0-9]+\\.\\.\\.$")).match(statuses.first()).hasMatch())
                << statuses.first().toStdString();
            // A page not laid out yet: the viewer waits for it and shows it.
            viewer().gotoPage(450);
            EXPECT_EQ(viewer().absolutePageNo(), 450);
            EXPECT_GE(viewer().pageCount(), 450);
            EXPECT_EQ(window.pageNumberEdit->Value(), 450);
            ASSERT_TRUE(QTest::qWaitFor([&] { return window.executed(); }, 30000));
            EXPECT_EQ(viewer().pageCount(), total);
            EXPECT_EQ(window.L_Status->text(), QStringLiteral("Página 450 de %1").arg(total));
            EXPECT_EQ(viewer().document()->texts(449).first(), QStringLiteral("Página 450 de %1").arg(total));
            EXPECT_EQ(generated, 1);
        },
        false);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PreviewTest, TypedPageAndButtonsMoveThroughThePagesAndTheFieldFollows)
{
    execute([&] {
        QTest::keyClick(window.pageNumberEdit, Qt::Key_3);
        key(Qt::Key_Return);
        EXPECT_EQ(viewer().absolutePageNo(), 3);
        EXPECT_EQ(window.pageNumberEdit->text(), QStringLiteral("3"));
        EXPECT_EQ(window.L_Status->text(), QStringLiteral("Página 3 de 5"));

        const std::vector<std::pair<QToolButton*, int>> clicks{
            {window.lastPageButton, 5}, {window.previousPageButton, 4}, {window.firstPageButton, 1}, {window.nextPageButton, 2}};
        for (const auto& [button, page] : clicks) {
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(viewer().absolutePageNo(), page) << button->objectName().toStdString();
            EXPECT_EQ(window.pageNumberEdit->Value(), page) << button->objectName().toStdString();
        }
        EXPECT_TRUE(errors.empty());

        // A page the report does not have is refused with a warning: the page shown
        // stays and the field shows it again, selected for the next number.
        for (const char* typed : {"99", "6", "0"}) {
            ui::MessageRecorder messages;
            QTest::keyClick(window.pageNumberEdit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(window.pageNumberEdit, QString::fromUtf8(typed));
            key(Qt::Key_Return);
            EXPECT_EQ(viewer().absolutePageNo(), 2) << typed;
            EXPECT_EQ(window.pageNumberEdit->text(), QStringLiteral("2")) << typed;
            EXPECT_EQ(window.pageNumberEdit->selectedText(), QStringLiteral("2")) << typed;
            ASSERT_EQ(messages.messages().size(), 1U) << typed;
            EXPECT_EQ(messages.messages()[0].text,
                      QStringLiteral("A página %1 não existe: o relatório tem 5 páginas.").arg(QString::fromUtf8(typed)));
        }
        // Ctrl+A then a number replaces the one shown ("3" does not become "36").
        QTest::keyClick(window.pageNumberEdit, Qt::Key_End);
        QTest::keyClick(window.pageNumberEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(window.pageNumberEdit, QStringLiteral("5"));
        key(Qt::Key_Return);
        EXPECT_EQ(viewer().absolutePageNo(), 5);
        window.previousPageButton->click();
        window.previousPageButton->click();
        window.previousPageButton->click();

        // A pasted fraction is no page number: a conversion error, and the window
        // stays as it was.
        window.pageNumberEdit->setText(QStringLiteral("1,5"));
        key(Qt::Key_Enter);
        ASSERT_EQ(errors.size(), 1U);
        EXPECT_EQ(errors[0], "'1,5' não é um valor inteiro válido.");
        EXPECT_EQ(viewer().absolutePageNo(), 2);
        EXPECT_TRUE(window.isVisible());
    });
}

TEST_F(PreviewTest, PageDownAtTheBottomGoesToTheNextPagesTopAndPageUpBack)
{
    execute([&] {
        const int line = viewer().lineIncrement();
        ASSERT_GT(viewer().verticalMaximum(), 10 * line) << "the page must be taller than the view";
        key(Qt::Key_PageDown);
        EXPECT_EQ(viewer().verticalPosition(), 10 * line);
        while (viewer().verticalPosition() != viewer().verticalMaximum()) {
            key(Qt::Key_PageDown);
            ASSERT_EQ(viewer().absolutePageNo(), 1);
        }
        key(Qt::Key_PageDown);
        EXPECT_EQ(viewer().absolutePageNo(), 2);
        EXPECT_EQ(viewer().verticalPosition(), 0);
        EXPECT_EQ(window.pageNumberEdit->Value(), 2);

        key(Qt::Key_PageUp);
        EXPECT_EQ(viewer().absolutePageNo(), 1);
        EXPECT_EQ(viewer().verticalPosition(), viewer().verticalMaximum());
        key(Qt::Key_PageUp);
        EXPECT_EQ(viewer().absolutePageNo(), 1);
        EXPECT_EQ(viewer().verticalPosition(), viewer().verticalMaximum() - 10 * line);
    });
}

TEST_F(PreviewTest, HomeEndAndArrowsScrollAndOnlyCtrlAloneChangesThePage)
{
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        int page;
        std::function<int(int middle, int line, int bottom)> position;
    };
    const std::vector<Case> cases{
        {"End", Qt::Key_End, Qt::NoModifier, 2, [](int, int, int b) { return b; }},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, 5, [](int, int, int) { return 0; }},
        {"Ctrl+Shift+End", Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, 2, [](int, int, int b) { return b; }},
        {"Home", Qt::Key_Home, Qt::NoModifier, 2, [](int, int, int) { return 0; }},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 1, [](int, int, int) { return 0; }},
        {"Ctrl+Alt+Home", Qt::Key_Home, Qt::ControlModifier | Qt::AltModifier, 2, [](int, int, int) { return 0; }},
        {"keypad Ctrl+End", Qt::Key_End, Qt::ControlModifier | Qt::KeypadModifier, 5, [](int, int, int) { return 0; }},
        {"Down", Qt::Key_Down, Qt::NoModifier, 2, [](int m, int l, int) { return m + l; }},
        {"Up", Qt::Key_Up, Qt::NoModifier, 2, [](int m, int l, int) { return m - l; }},
    };
    execute([&] {
        for (const Case& c : cases) {
            viewer().gotoPage(2);
            const int middle = viewer().verticalMaximum() / 2;
            viewer().setVerticalPosition(middle);
            key(c.key, c.modifiers);
            EXPECT_EQ(viewer().absolutePageNo(), c.page) << c.name;
            EXPECT_EQ(viewer().verticalPosition(), c.position(middle, viewer().lineIncrement(), viewer().verticalMaximum()))
                << c.name;
            EXPECT_TRUE(window.pageNumberEdit->hasFocus()) << c.name;
        }
        // Left and right scroll sideways when the page is wider than the view.
        window.zoomChooser->setCurrentText(QStringLiteral("150%"));
        ASSERT_GT(viewer().horizontalMaximum(), viewer().lineIncrement());
        key(Qt::Key_Right);
        key(Qt::Key_Right);
        key(Qt::Key_Left);
        EXPECT_EQ(viewer().horizontalPosition(), viewer().lineIncrement());
    });
}

TEST_F(PreviewTest, ZoomChoicesResizeThePageAndGiveTheFocusBackToThePageField)
{
    execute([&] {
        const double pageWidth = viewer().pixelsPerMm();
        QTest::keyClick(window.pageNumberEdit, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(window.zoomChooser->hasFocus());
        QTest::keyClick(window.zoomChooser, Qt::Key_Down); // "Página Inteira"
        EXPECT_EQ(window.zoomChooser->currentText(), QStringLiteral("Página Inteira"));
        EXPECT_EQ(viewer().zoomSetting(), ReportViewer::ZoomSetting::WholePage);
        EXPECT_EQ(viewer().verticalMaximum(), 0); // the whole page fits
        EXPECT_LT(viewer().pixelsPerMm(), pageWidth);
        EXPECT_TRUE(window.pageNumberEdit->hasFocus());

        window.zoomChooser->setCurrentText(QStringLiteral("50%"));
        EXPECT_EQ(viewer().zoomSetting(), ReportViewer::ZoomSetting::Percentage);
        EXPECT_EQ(viewer().zoomPercentage(), 50);
        window.zoomChooser->setCurrentText(QStringLiteral("Tamanho Normal"));
        EXPECT_EQ(viewer().zoomPercentage(), 100);
        window.zoomChooser->setCurrentIndex(0);
        EXPECT_EQ(viewer().zoomSetting(), ReportViewer::ZoomSetting::PageWidth);
        EXPECT_DOUBLE_EQ(viewer().pixelsPerMm(), pageWidth);
        EXPECT_EQ(generated, 1);
    });
}

TEST_F(PreviewTest, CtrlPPrintsThePagesAndEscClosesThroughTheMenu)
{
    const QString file = testsupport::workFile(QStringLiteral("visualizacao.pdf"));
    setPrinterOutputFile(file);
    const auto restore = qScopeGuard([] { setPrinterOutputFile({}); });
    bool closedByEsc = false;
    QObject::connect(window.Sair1, &QAction::triggered, [&] { closedByEsc = true; });
    execute([&] {
        key(Qt::Key_P, Qt::ControlModifier);
        key(Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_TRUE(closedByEsc);
    const QStringList pages = testsupport::pdfPages(file);
    ASSERT_EQ(pages.size(), 5);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Página 1 de 5")));
    EXPECT_TRUE(pages[4].contains(QStringLiteral("Página 5 de 5")));
    EXPECT_TRUE(pages[4].contains(QStringLiteral("0250")));
}

// Printing from the preview to a file (the printer setting the windows use): the progress
// window tells the page being printed, and "Cancelar" there drops the print, in one piece
// and in parts: the old file stays, no error, the preview stays open; the next print works.
TEST_F(PreviewTest, CancelWhilePrintingKeepsTheOldFileAndThePreview)
{
    // Long enough that the painting outlasts the progress window's first events by far (they
    // run every 50 ms). The cancelled prints go through Qt's writer, in one piece and in two
    // parts: the library's own writes these pages in less than that, and it is cancelled
    // from the export window's progress (ExportTest); the last print goes through the
    // default writer.
    std::vector<QVariantList> rows;
    for (int i = 1; i <= 50000; ++i) rows.push_back({i});
    data.setRows(rows);
    const QString file = testsupport::workFile(QStringLiteral("impressao-cancelada.pdf"));
    const QByteArray old("arquivo anterior");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    const auto contents = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    setPrinterOutputFile(file);
    ui::Progress::setShowDelay(0);
    const auto restore = qScopeGuard([] {
        setPrinterOutputFile({});
        setPdfParts(std::nullopt);
        setPdfWriter(std::nullopt);
        ui::Progress::setShowDelay(500);
    });
    execute(
        [&] {
            ASSERT_TRUE(QTest::qWaitFor([&] { return window.executed(); }, 30000));
            const int total = viewer().pageCount();
            ASSERT_GE(total, 750);
            testsupport::ProgressCanceller canceller;
            setPdfWriter(PdfWriter::Qt);
            for (const int parts : {1, 2}) {
                SCOPED_TRACE(parts);
                setPdfParts(parts);
                canceller.start();
                window.B_Imprime->click();
                canceller.stop();
                EXPECT_TRUE(QRegularExpression(QStringLiteral("^Imprimindo a página [0-9]+ de %1\\.\\.\\.$").arg(total))
                                .match(canceller.text)
                                .hasMatch())
                    << canceller.text.toStdString();
                EXPECT_EQ(contents(), old);
                EXPECT_TRUE(window.isVisible());
                EXPECT_EQ(testsupport::progressWindow(), nullptr);
            }
            setPdfWriter(std::nullopt);
            setPdfParts(std::nullopt);
            window.B_Imprime->click();
            const QStringList pages = testsupport::pdfPages(file);
            ASSERT_EQ(pages.size(), total);
            EXPECT_TRUE(pages.last().contains(QStringLiteral("Página %1 de %1").arg(total)));
        },
        false);
    EXPECT_TRUE(errors.empty());
}

TEST(PreviewLogic, PageNumbersAreIntegersInRange)
{
    EXPECT_EQ(preview::pageNumberOf(3, QLatin1Char(',')), 3);
    EXPECT_EQ(preview::pageNumberOf(-2, QLatin1Char(',')), -2);
    EXPECT_EQ(preview::pageNumberOf(2147483647.0L, QLatin1Char(',')), 2147483647);
    const std::vector<std::pair<numedit::Number, std::string>> bad{
        {1.5L, "'1,5' não é um valor inteiro válido."},
        {2147483648.0L, "'2147483648' não é um valor inteiro válido."},
    };
    for (const auto& [value, message] : bad) {
        try {
            preview::pageNumberOf(value, QLatin1Char(','));
            ADD_FAILURE() << message;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

} // namespace
