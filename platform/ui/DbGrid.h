#pragma once

#include "platform/db/Query.h"

#include <QAbstractTableModel>
#include <QTableView>

namespace ui {

// A read-only table model over the rows of a query: one column per field in result
// order, titled by the field name, texts as the database layer shows them (numbers
// right-aligned), and an arrow in the row header at the query's current row. It
// follows the query: opening, closing and reopening reset it.
class QueryModel : public QAbstractTableModel, private db::QueryObserver {
    Q_OBJECT
public:
    explicit QueryModel(QObject* parent = nullptr);
    ~QueryModel() override;

    // The query shown (not owned; nullptr for none).
    void setQuery(db::Query* query);
    db::Query* query() const { return query_; }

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

    db::Query* query_ = nullptr;
    int rows_ = 0;
    int columns_ = 0;
    int currentRow_ = -1;
};

// The data-aware grid: shows a query through a QueryModel, read-only, with bold
// column titles. The current row is the query's current row both ways; the current
// column is the grid's selected index. A click on a column title is reported, not
// acted on.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);

    void setQuery(db::Query* query);
    db::Query* query() const { return model_->query(); }
    QueryModel* queryModel() const { return model_; }

    // The current column (0 when there is none).
    int selectedIndex() const;
    void setSelectedIndex(int column);
    // Name of the field a column shows; empty for a column that does not exist.
    QString fieldName(int column) const;

signals:
    void titleClicked(int column);

private:
    void followQuery(int row);
    void afterReset();

    QueryModel* model_;
    bool moving_ = false;
};

} // namespace ui
