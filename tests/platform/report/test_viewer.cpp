// The page viewer under the offscreen platform.
#include "platform/report/Devices.h"
#include "platform/report/PagePainter.h"
#include "platform/report/TextMetrics.h"
#include "platform/report/ReportViewer.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace report;

// Five A4 pages of numbered lines.
struct ViewerFixture : ::testing::Test {
    MemoryPipeline data{{"N"}, {}};
    Report r;
    ReportViewer viewer;

    void SetUp() override
    {
        std::vector<QVariantList> rows;
        for (int i = 1; i <= 250; ++i) rows.push_back({i});
        data.setRows(rows);
        r.pipeline = &data;
        r.pageHeader.define(10, {{System(SystemValue::PageSetDesc), {}, Arial(10, Bold), Align::Left, 0, 0, 80}});
        r.detail.define(5, {{Field("N"), "0000", Arial(9), Align::Left, 10, 0, 30}});
        viewer.resize(800, 600);
        viewer.setReport(&r);
        viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    }
};

TEST_F(ViewerFixture, GeneratesAndPaintsOnlyThePageInView)
{
    QSignalSpy pages(&viewer, &ReportViewer::pageChanged);
    QSignalSpy status(&viewer, &ReportViewer::statusChanged);
    viewer.printToDevices();
    // Back as soon as page 1 is laid out; the count so far, still growing.
    EXPECT_EQ(viewer.pageCount(), 1);
    EXPECT_FALSE(viewer.layoutComplete());
    ASSERT_EQ(status.count(), 1);
    EXPECT_EQ(status.at(0).at(0).toString(), QStringLiteral("Página 1 de 1..."));
    viewer.completeLayout();
    ASSERT_EQ(viewer.pageCount(), 5);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_EQ(viewer.statusText(), QStringLiteral("Página 1 de 5"));
    EXPECT_EQ(status.count(), 2);
    EXPECT_EQ(pages.count(), 1);

    const QImage shot = viewer.viewport()->grab().toImage();
    EXPECT_GE(viewer.paintCount(1), 1);
    EXPECT_EQ(viewer.paintedPages(), 1);
    // Background around the page, white paper, and dark text on it.
    EXPECT_EQ(shot.pixel(5, 5), viewer.palette().color(QPalette::Dark).rgb());
    int dark = 0;
    for (int y = 30; y < shot.height(); ++y)
        for (int x = 30; x < shot.width() - 30; ++x)
            if (qGray(shot.pixel(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 200);
}

TEST_F(ViewerFixture, NavigatesPagesAndReportsTheChange)
{
    viewer.printToDevices();
    viewer.completeLayout();
    QSignalSpy pages(&viewer, &ReportViewer::pageChanged);
    viewer.gotoPage(3);
    EXPECT_EQ(viewer.absolutePageNo(), 3);
    EXPECT_EQ(viewer.statusText(), QStringLiteral("Página 3 de 5"));
    viewer.nextPage();
    EXPECT_EQ(viewer.absolutePageNo(), 4);
    viewer.priorPage();
    viewer.priorPage();
    EXPECT_EQ(viewer.absolutePageNo(), 2);
    viewer.lastPage();
    EXPECT_EQ(viewer.absolutePageNo(), 5);
    viewer.nextPage(); // nothing beyond the last page
    EXPECT_EQ(viewer.absolutePageNo(), 5);
    viewer.firstPage();
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    viewer.gotoPage(99);
    EXPECT_EQ(viewer.absolutePageNo(), 5);
    viewer.gotoPage(-4);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    QList<int> seen;
    for (const auto& args : pages) seen << args.at(0).toInt();
    EXPECT_EQ(seen, (QList<int>{3, 4, 3, 2, 5, 1, 5, 1}));
    viewer.viewport()->grab();
    EXPECT_EQ(viewer.paintedPages(), 1); // only the page finally in view was painted
}

TEST_F(ViewerFixture, ZoomsByPageWidthWholePageAndPercentage)
{
    viewer.printToDevices();
    const int roomW = viewer.viewport()->width() - 2 * viewer.deadSpace();
    const int roomH = viewer.viewport()->height() - 2 * viewer.deadSpace();

    EXPECT_EQ(viewer.zoomSetting(), ReportViewer::ZoomSetting::PageWidth);
    EXPECT_NEAR(viewer.pixelsPerMm() * 210, roomW, 0.5);
    EXPECT_GT(viewer.verticalMaximum(), 0); // a page at full width is taller than the viewer

    viewer.setZoomSetting(ReportViewer::ZoomSetting::WholePage);
    EXPECT_NEAR(viewer.pixelsPerMm() * 297, roomH, 0.5);
    EXPECT_LE(viewer.pixelsPerMm() * 210, roomW);
    EXPECT_EQ(viewer.verticalMaximum(), 0);

    viewer.setZoomPercentage(100);
    EXPECT_EQ(viewer.zoomSetting(), ReportViewer::ZoomSetting::Percentage);
    EXPECT_NEAR(viewer.pixelsPerMm(), viewer.logicalDpiX() / 25.4, 1e-9);
    viewer.setZoomPercentage(50);
    EXPECT_NEAR(viewer.pixelsPerMm(), viewer.logicalDpiX() / 50.8, 1e-9);
}

TEST_F(ViewerFixture, PageDownAtTheBottomShowsTheTopOfTheNextPageAndPageUpComesBack)
{
    viewer.printToDevices();
    ASSERT_GT(viewer.verticalMaximum(), 10 * viewer.lineIncrement());
    viewer.scrollPageDown();
    EXPECT_EQ(viewer.verticalPosition(), 10 * viewer.lineIncrement());
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    while (viewer.verticalPosition() != viewer.verticalMaximum()) viewer.scrollPageDown();
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    viewer.scrollPageDown();
    EXPECT_EQ(viewer.absolutePageNo(), 2);
    EXPECT_EQ(viewer.verticalPosition(), 0);
    viewer.scrollPageUp();
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_EQ(viewer.verticalPosition(), viewer.verticalMaximum());
    // Positions stay within the range.
    viewer.setVerticalPosition(-50);
    EXPECT_EQ(viewer.verticalPosition(), 0);
    viewer.setVerticalPosition(1 << 20);
    EXPECT_EQ(viewer.verticalPosition(), viewer.verticalMaximum());
}

TEST_F(ViewerFixture, PrintsThePagesShown)
{
    viewer.printToDevices();
    const QString file = QString::fromStdString(testsupport::workDir()) + QStringLiteral("/visualizador.pdf");
    setPrinterOutputFile(file);
    EXPECT_TRUE(viewer.print());
    setPrinterOutputFile({});
    // The pages the file holds, as a PDF reader counts them (whichever writer wrote it).
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {file});
    ASSERT_TRUE(info.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+5\n"))));
}

} // namespace

namespace {

// Left and right ends of the ink in a band of rows of an image (-1 when blank).
std::pair<int, int> inkRange(const QImage& img, int top, int bottom, int from = 0, int to = -1)
{
    if (to < 0) to = img.width();
    int left = -1, right = -1;
    for (int x = from; x < to; ++x)
        for (int y = std::max(0, top); y < std::min(bottom, img.height()); ++y)
            if (qGray(img.pixel(x, y)) < 160) {
                if (left < 0) left = x;
                right = x;
                break;
            }
    return {left, right};
}

// On a screen, small texts start and end where the layout measured them, at every zoom:
// a right-aligned text ends at its box's right edge and a left-aligned one where its
// measured width says (glyph advances rounded to pixels put the end of a 35-letter text
// up to 7 px off, and cut texts of touching boxes ran together). The ink ends a little
// before the advance (side bearing, antialiased edge): 2.5 px are allowed.
TEST(ScreenText, TextsLandWhereTheLayoutMeasuredThemAtEveryZoom)
{
    Document doc;
    doc.paperWidth = mm(210);
    doc.paperHeight = mm(30);
    doc.fonts.push_back(Arial(7));
    const int font = TextMetrics::instance().fontId(Arial(7));
    const QString left = QStringLiteral("CNH: 27778925500 Motorista de teste");
    const QString right = QStringLiteral("1.234.567,89");
    Page page;
    Primitive a;
    a.text = left;
    a.x = mm(10);
    a.y = mm(5);
    a.w = mm(120);
    a.h = mm(4);
    page.primitives.push_back(a);
    Primitive b = a;
    b.text = right;
    b.align = Align::Right;
    b.x = mm(140);
    b.w = mm(50);
    b.y = mm(15);
    page.primitives.push_back(b);
    doc.pages.push_back(page);
    const double leftWidthMm = toMm(TextMetrics::instance().width(font, left));

    for (const double pxPerMm : {2.3, 3.05, 3.78, 4.4, 5.7}) {
        QImage img(static_cast<int>(210 * pxPerMm) + 1, static_cast<int>(30 * pxPerMm) + 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(3780); // a 96 dpi screen
        img.setDotsPerMeterY(3780);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            PagePainter(doc, p, pxPerMm).paint(0);
        }
        const auto [l0, l1] = inkRange(img, static_cast<int>(5 * pxPerMm), static_cast<int>(9 * pxPerMm));
        EXPECT_NEAR(l0, 10 * pxPerMm, 2.0) << pxPerMm;
        EXPECT_NEAR(l1, (10 + leftWidthMm) * pxPerMm, 2.5) << pxPerMm;
        const auto [r0, r1] = inkRange(img, static_cast<int>(15 * pxPerMm), static_cast<int>(19 * pxPerMm));
        EXPECT_NEAR(r1, 190 * pxPerMm, 2.5) << pxPerMm;
        EXPECT_GT(r0, 140 * pxPerMm) << pxPerMm;
    }
}

} // namespace
