#pragma once

#include "platform/db/Query.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <vector>

namespace ui {

// One column of a grid with a fixed set of columns: the field it shows (by name,
// letter case ignored), its title, and its width in pixels (0: as wide as its
// contents, or the rest of the grid when it is the last column).
struct GridColumn {
    QString field;
    QString caption;
    int width = 0;
};

// A read-only table model over the rows of a query: one column per field in result
// order, titled by the field name (or the columns set with setColumns), texts as the
// database layer shows them (numbers right-aligned), and an arrow in the row header at
// the query's current row. It follows the query: opening, closing and reopening reset it.
class QueryModel : public QAbstractTableModel, private db::QueryObserver {
    Q_OBJECT
public:
    explicit QueryModel(QObject* parent = nullptr);
    ~QueryModel() override;

    // The query shown (not owned; nullptr for none).
    void setQuery(db::Query* query);
    db::Query* query() const { return query_; }

    // Shows these columns instead of every field; a field the query lacks shows empty
    // cells. An empty list goes back to every field.
    void setColumns(const std::vector<GridColumn>& columns);
    const std::vector<GridColumn>& columns() const { return columns_; }
    // Index in the query of the field a column shows; -1 when there is none.
    int fieldIndex(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The query moved to another row by itself (not through the view).
    void queryScrolled(int row);

private:
    void queryEvent(db::Query& query, Event event) override;
    // Re-reads the shape of the query's result.
    void readShape();

    db::Query* query_ = nullptr;
    std::vector<GridColumn> columns_;
    std::vector<int> fieldOf_; // query field index of each defined column
    int rows_ = 0;
    int columnCount_ = 0;
    int currentRow_ = -1;
};

// Widths for columns that each want `wanted` pixels within `available`: all as wanted when
// they fit; otherwise the widest are narrowed to one common width, never below `least`
// (nor below what they want), until they fit. Narrow columns (codes, dates) stay whole and
// long texts give way; when even that is too wide, the grid scrolls.
std::vector<int> fitColumnWidths(const std::vector<int>& wanted, int available, int least);

class GridFooter;

// The data-aware grid: shows a query through a QueryModel, read-only, with bold
// column titles. The current row is the query's current row both ways; the current
// column is the grid's selected index. A click on a column title is reported, not
// acted on. Without a fixed set of columns, each column is as wide as the widest contents
// it has shown for the same fields, within the grid's width (fitColumnWidths), and the
// last one fills the rest of the grid. An optional footer row under the rows shows a text under any column
// (summaries that the window computes).
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);

    void setQuery(db::Query* query);
    db::Query* query() const { return model_->query(); }
    QueryModel* queryModel() const { return model_; }

    // A fixed set of columns with their titles and widths (see GridColumn).
    void setColumns(const std::vector<GridColumn>& columns);

    // The footer row: hidden until shown; its texts stay until changed.
    void setFooterVisible(bool visible);
    bool isFooterVisible() const;
    void setFooterText(int column, const QString& text);
    QString footerText(int column) const;
    // The footer's strip, for tests and painting.
    QWidget* footer() const;

    // The current column (0 when there is none).
    int selectedIndex() const;
    void setSelectedIndex(int column);
    // Name of the field a column shows; empty for a column that does not exist.
    QString fieldName(int column) const;

signals:
    void titleClicked(int column);

protected:
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followQuery(int row);
    void afterReset();
    void applyColumnWidths();
    void fitFieldColumns();
    void fitWantedWidths();

    QueryModel* model_;
    GridFooter* footer_;
    bool moving_ = false;
    QStringList sizedFields_; // the fields the column widths were last fitted to
    std::vector<int> wantedWidths_; // per column: the widest its contents have been for these fields
};

} // namespace ui
