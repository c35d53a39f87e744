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
        DbFixture::SetUp();
        query = std::make_unique<db::Query>(*database_);
        query->setSql(QStringLiteral("select codigo, nome, valor from public.amostra order by codigo"));
        query->open();
        grid = std::make_unique<ui::DbGrid>();
        grid->setQuery(query.get());
        grid->resize(400, 300);
        ASSERT_NO_FATAL_FAILURE(testsupport::showActive(*grid));
    }
    void TearDown() override
    {
        grid.reset();
        query.reset();
        DbFixture::TearDown();
    }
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
    EXPECT_EQ(cell(0, 2), QStringLiteral("30,5"));
    EXPECT_EQ(cell(2, 2), QString()); // null
    EXPECT_TRUE(m->index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    EXPECT_TRUE(m->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);
    EXPECT_TRUE(grid->horizontalHeader()->font().bold());

    // Nothing opens an editor.
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    grid->setCurrentIndex(m->index(0, 1));
    QTest::keyClick(grid.get(), Qt::Key_F2);
    QTest::keyClicks(grid.get(), QStringLiteral("x"));
    EXPECT_EQ(QApplication::focusWidget(), grid.get()); // an editor would have taken the focus
    EXPECT_EQ(cell(0, 1), QStringLiteral("Carla"));
}

TEST_F(DbGridTest, TitleClicksAreReportedWithoutSortingOrSelecting)
{
    QSignalSpy clicks(grid.get(), &ui::DbGrid::titleClicked);
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QHeaderView* h = grid->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(2) + 5, h->height() / 2));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 2);
    EXPECT_EQ(cell(0, 1), QStringLiteral("Carla")); // not sorted by the view
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->fieldName(2), QStringLiteral("valor"));
    EXPECT_EQ(grid->fieldName(3), QString());
}

TEST_F(DbGridTest, TheCurrentRowIsTheQuerysBothWays)
{
    EXPECT_EQ(grid->currentIndex().row(), 0);
    query->moveTo(2);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(grid->model()->headerData(2, Qt::Vertical).toString(), QStringLiteral("\u25B6"));
    EXPECT_EQ(grid->model()->headerData(0, Qt::Vertical).toString(), QString());
    grid->setFocus();
    QTest::keyClick(grid.get(), Qt::Key_Up);
    EXPECT_EQ(query->recNo(), 1);
    EXPECT_EQ(query->fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("Dora"));
    grid->setSelectedIndex(2);
    EXPECT_EQ(grid->selectedIndex(), 2);
    EXPECT_EQ(query->recNo(), 1);
}

TEST_F(DbGridTest, FollowsTheQueryThroughCloseReopenAndDestruction)
{
    query->close();
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(grid->model()->columnCount(), 0);
    query->setSql(QStringLiteral("select nome as \"Razão Social\" from public.amostra where codigo > :c order by nome"));
    query->param(QStringLiteral("c")).setInteger(2);
    query->open();
    EXPECT_EQ(grid->model()->columnCount(), 1);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Razão Social"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("Bruno"));
    EXPECT_EQ(grid->currentIndex().row(), 0);
    query.reset();
    EXPECT_EQ(grid->query(), nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 0);
}

} // namespace
