/*
 * Drives a real grid window over a live query on public.amostra and checks what the user would see
 * and do there. The query and the grid share one current row, so the tests move it from either
 * side, and they close, reopen, replace or destroy the query while the grid is showing it. Column
 * widths, titles and the footer are checked by geometry and painted pixels, which is why the
 * window is shown before a test starts. The sharing out of column widths is also tested alone, as
 * a plain function without a database.
 */
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "tests/platform/ui/DbFixture.h"
#include "tests/support/Widgets.h"

#include <QHeaderView>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

class DbGridTest : public DbFixture {
protected:
    void SetUp() override
    {
        // The base class comes first: it creates the session whose database the query is built on.
        DbFixture::SetUp();
        query = std::make_unique<db::Query>(session_->database());
        query->setSql(QStringLiteral("select codigo, nome, valor from public.amostra order by codigo"));
        query->open();
        grid = std::make_unique<ui::DbGrid>();
        grid->setQuery(query.get());
        grid->resize(400, 300);
        // Shown and active, so that the widths are those of a laid-out window and key presses find
        // the focus.
        ASSERT_NO_FATAL_FAILURE(testsupport::showActive(*grid));
    }
    void TearDown() override
    {
        // The reverse of SetUp: the grid before its query, and the query before the session it
        // reads through.
        grid.reset();
        query.reset();
        DbFixture::TearDown();
    }
    // Reads what the model displays, so a null field gives an empty string.
    QString cell(int row, int column) const { return grid->model()->index(row, column).data().toString(); }

    std::unique_ptr<db::Query> query;
    std::unique_ptr<ui::DbGrid> grid;
};

TEST_F(DbGridTest, ShowsTheQueryReadOnlyWithBoldTitles)
{
    QAbstractItemModel* m = grid->model();
    ASSERT_EQ(m->rowCount(), 4);
    ASSERT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("nome"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("Carla"));
    // The displayed number uses a decimal comma.
    EXPECT_EQ(cell(0, 2), QStringLiteral("30,5"));
    EXPECT_EQ(cell(2, 2), QString()); // null
    EXPECT_TRUE(m->index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_TRUE(m->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);
    EXPECT_TRUE(grid->horizontalHeader()->font().bold());

    // Nothing opens an editor.
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    grid->setCurrentIndex(m->index(0, 1));
    // F2 and typing are the usual ways to start editing in a Qt view, so both are tried.
    QTest::keyClick(grid.get(), Qt::Key_F2);
    QTest::keyClicks(grid.get(), QStringLiteral("x"));
    EXPECT_EQ(QApplication::focusWidget(), grid.get()); // an editor would have taken the focus
    EXPECT_EQ(cell(0, 1), QStringLiteral("Carla"));
}

TEST_F(DbGridTest, TitleClicksAreReportedWithoutSortingOrSelecting)
{
    QSignalSpy clicks(grid.get(), &ui::DbGrid::titleClicked);
    // Row 1 is made current first, so a click that selected or moved something would show.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QHeaderView* h = grid->horizontalHeader();
    // The click falls 5 pixels inside the third title; the section's viewport position allows for
    // any horizontal scrolling.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(2) + 5, h->height() / 2));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 2);
    EXPECT_EQ(cell(0, 1), QStringLiteral("Carla")); // not sorted by the view
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->fieldName(2), QStringLiteral("valor"));
    // An index past the last column gives an empty name.
    EXPECT_EQ(grid->fieldName(3), QString());
}

TEST_F(DbGridTest, TheCurrentRowIsTheQuerysBothWays)
{
    EXPECT_EQ(grid->currentIndex().row(), 0);
    // Rows count from 0 on both sides: moving to 2 marks the third line, and Up then takes the
    // query to record 1, Dora.
    query->moveTo(2);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(grid->model()->headerData(2, Qt::Vertical).toString(), QStringLiteral("\u25B6"));
    EXPECT_EQ(grid->model()->headerData(0, Qt::Vertical).toString(), QString());
    grid->setFocus();
    QTest::keyClick(grid.get(), Qt::Key_Up);
    EXPECT_EQ(query->recNo(), 1);
    EXPECT_EQ(query->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("Dora"));
    // Setting the selected index does not move the query, which stays on record 1.
    grid->setSelectedIndex(2);
    EXPECT_EQ(grid->selectedIndex(), 2);
    EXPECT_EQ(query->recNo(), 1);
}

TEST_F(DbGridTest, FollowsTheQueryThroughCloseReopenAndDestruction)
{
    query->close();
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(grid->model()->columnCount(), 0);
    // Another statement with other columns: the grid must rebuild its titles and not keep the
    // three of the first one.
    query->setSql(QStringLiteral("select nome as \"Razão Social\" from public.amostra where codigo > :c order by nome"));
    query->param(QStringLiteral("c")).setInteger(2);
    query->open();
    EXPECT_EQ(grid->model()->columnCount(), 1);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Razão Social"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("Bruno"));
    EXPECT_EQ(grid->currentIndex().row(), 0);
    // Here the query goes before the grid, which must drop its pointer and show no rows.
    query.reset();
    EXPECT_EQ(grid->query(), nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 0);
}

TEST_F(DbGridTest, FixedColumnsShowTheirFieldsTitlesAndWidths)
{
    // Field names match whatever their case: VALOR finds valor. A name the query lacks keeps its
    // column, with blank cells and an empty field name.
    grid->setColumns({{QStringLiteral("VALOR"), QStringLiteral("Valor"), 90},
                      {QStringLiteral("falta"), QStringLiteral("Falta"), 50},
                      {QStringLiteral("nome"), QStringLiteral("Nome"), 0}});
    QAbstractItemModel* m = grid->model();
    ASSERT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Valor"));
    EXPECT_EQ(cell(0, 0), QStringLiteral("30,5"));
    EXPECT_EQ(cell(0, 1), QString()); // a field the query lacks
    EXPECT_EQ(cell(0, 2), QStringLiteral("Carla"));
    EXPECT_EQ(grid->fieldName(0), QStringLiteral("valor"));
    EXPECT_EQ(grid->fieldName(1), QString());
    EXPECT_EQ(grid->columnWidth(0), 90);
    EXPECT_EQ(grid->columnWidth(1), 50);
    // The last column takes the rest of the width.
    QHeaderView* h = grid->horizontalHeader();
    EXPECT_EQ(h->sectionViewportPosition(2) + h->sectionSize(2), grid->viewport()->width());

    // Widths and titles survive a reopen; the titles stay while the query is closed.
    grid->setColumnWidth(0, 120);
    query->close();
    // Fixed columns stay while the query is closed, unlike columns taken from the query, which go
    // with it.
    EXPECT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    query->open();
    // The reopen puts back the declared 90, so the 120 set above is gone.
    EXPECT_EQ(grid->columnWidth(0), 90);
    EXPECT_EQ(cell(3, 2), QStringLiteral("Ana"));
}

TEST(FitColumnWidths, NarrowColumnsStayWholeAndLongTextsGiveWay)
{
    // Columns that want less than an even share keep their width, and the wider ones split the
    // rest. In the third case 700 - 60 - 150 = 490 is left for two, 245 each. In the fourth, 300 -
    // 60 = 240 for three gives 80 each, which is also the least allowed; the first column stays at
    // 60, since it never wanted more.
    struct Case {
        std::vector<int> wanted;
        int available;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {{60, 150, 150, 300}, 700, {60, 150, 150, 300}}, // fits: as wanted
        {{60, 150, 150, 400}, 700, {60, 150, 150, 340}}, // one long text narrowed
        {{60, 150, 400, 400}, 700, {60, 150, 245, 245}}, // two alike, the dates whole
        {{60, 150, 150, 400}, 300, {60, 80, 80, 80}},    // nothing below the least: the grid scrolls
        {{}, 500, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::fitColumnWidths(c.wanted, c.available, 80), c.widths);
}

TEST_F(DbGridTest, ColumnsGrowToTheRowsThatComeAndStayWithinTheGrid)
{
    // A first search without rows sizes the columns to their titles; the rows of the next
    // search on the same statement widen them (a date is not cut to its title's width).
    db::Query q(session_->database());
    // Each date text is 19 characters under a short title, and each name is padded to 300
    // characters, far more than the grid can show. The parameter alone decides the rows: above 99
    // there are none, above 0 all four.
    q.setSql(QStringLiteral("select codigo \"Código\", '31/03/2024 10:00:0' || codigo "
                            "\"Data\", rpad(nome, 300, '.') \"Nome\" from public.amostra where codigo > :acima order by codigo"));
    q.param(QStringLiteral("acima")).setInteger(99);
    q.open();
    grid->setQuery(&q);
    // The width with no rows, which the rows must later exceed.
    const int titleWide = grid->columnWidth(1);
    q.close();
    q.param(QStringLiteral("acima")).setInteger(0);
    q.open();
    ASSERT_EQ(grid->model()->rowCount(), 4);
    const QString date = grid->model()->index(0, 1).data().toString();
    EXPECT_GE(grid->columnWidth(1), grid->fontMetrics().horizontalAdvance(date));
    EXPECT_GT(grid->columnWidth(1), titleWide);
    // The long names give way: every column ends within the grid.
    QHeaderView* h = grid->horizontalHeader();
    EXPECT_EQ(h->sectionViewportPosition(2) + h->sectionSize(2), grid->viewport()->width());
    // q ends with this test, before TearDown, so the grid goes back to the fixture's query.
    grid->setQuery(query.get());
}

TEST_F(DbGridTest, TheFooterRowSitsUnderTheRowsAndFollowsItsColumn)
{
    EXPECT_FALSE(grid->isFooterVisible());
    // Taken before the footer appears, so that the height it takes from the rows can be measured.
    const int viewportHeight = grid->viewport()->height();
    grid->setFooterVisible(true);
    grid->setFooterText(1, QStringLiteral("Total: 4"));
    EXPECT_EQ(grid->footerText(1), QStringLiteral("Total: 4"));
    EXPECT_EQ(grid->footerText(0), QString());
    QWidget* footer = grid->footer();
    ASSERT_TRUE(footer->isVisible());
    // Under the rows: the viewport gave up the footer's height, and the footer starts
    // where the viewport ends.
    EXPECT_EQ(grid->viewport()->height(), viewportHeight - footer->height());
    // QRect::bottom() is the last row of pixels inside the rectangle, so the next one is 1 further
    // down.
    EXPECT_EQ(footer->geometry().top(), grid->viewport()->geometry().bottom() + 1);

    // The text is painted under its column: dark pixels there, none under column 0.
    auto inkIn = [&](int column) {
        const QImage shot = footer->grab().toImage();
        QHeaderView* h = grid->horizontalHeader();
        // Section positions are relative to the viewport, but the picture is of the footer; this
        // offset turns one into the other.
        const int origin = grid->viewport()->geometry().left() - footer->geometry().left();
        const int from = origin + h->sectionViewportPosition(column);
        int dark = 0;
        // Limited to the picture, since a column may reach past its edges. The top two pixel rows
        // are left out, and only grays below 100 of 255 count as text.
        for (int x = std::max(from, 0); x < std::min(from + h->sectionSize(column), shot.width()); ++x)
            for (int y = 2; y < shot.height(); ++y)
                if (qGray(shot.pixel(x, y)) < 100) ++dark;
        return dark;
    };
    EXPECT_GT(inkIn(1), 0);
    EXPECT_EQ(inkIn(0), 0);
    grid->setColumnWidth(0, grid->columnWidth(0) + 40); // column 1 moves; its text follows
    EXPECT_GT(inkIn(1), 0);
    // Column 0 now covers the first 40 pixels of where column 1 was, so text left at its old place
    // would show up here.
    EXPECT_EQ(inkIn(0), 0);
}

} // namespace
