#include "platform/ui/DbGrid.h"

#include "platform/ui/Guard.h"

#include <QHeaderView>

namespace ui {

// --- QueryModel ------------------------------------------------------------------

QueryModel::QueryModel(QObject* parent) : QAbstractTableModel(parent) {}

QueryModel::~QueryModel()
{
    if (query_) query_->removeObserver(this);
}

void QueryModel::setQuery(db::Query* query)
{
    beginResetModel();
    if (query_) query_->removeObserver(this);
    query_ = query;
    if (query_) query_->addObserver(this);
    rows_ = query_ && query_->isActive() ? query_->recordCount() : 0;
    columns_ = query_ && query_->isActive() ? query_->fieldCount() : 0;
    currentRow_ = query_ && query_->isActive() ? query_->recNo() : -1;
    endResetModel();
}

void QueryModel::queryEvent(db::Query& query, Event event)
{
    switch (event) {
    case Event::Opened:
    case Event::Closed:
        beginResetModel();
        rows_ = query.isActive() ? query.recordCount() : 0;
        columns_ = query.isActive() ? query.fieldCount() : 0;
        currentRow_ = query.isActive() ? query.recNo() : -1;
        endResetModel();
        break;
    case Event::Scrolled: {
        const int before = currentRow_;
        currentRow_ = query.recNo();
        if (before != currentRow_ && rows_ > 0) {
            if (before >= 0 && before < rows_) emit headerDataChanged(Qt::Vertical, before, before);
            emit headerDataChanged(Qt::Vertical, currentRow_, currentRow_);
        }
        emit queryScrolled(currentRow_);
        break;
    }
    case Event::Destroyed:
        beginResetModel();
        query_ = nullptr;
        rows_ = columns_ = 0;
        currentRow_ = -1;
        endResetModel();
        break;
    }
}

int QueryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int QueryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    if (!query_ || !index.isValid() || index.row() >= rows_ || index.column() >= columns_) return {};
    const db::Field& f = query_->field(index.column());
    switch (role) {
    case Qt::DisplayRole: return f.asStringAt(index.row());
    case Qt::TextAlignmentRole:
        if (f.type() == db::FieldType::Float || f.type() == db::FieldType::Integer)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default: return {};
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !query_) return {};
    if (orientation == Qt::Horizontal) return section < columns_ ? query_->field(section).name() : QVariant();
    // The row cursor: an arrow at the query's current row.
    return section == currentRow_ ? QStringLiteral("\u25B6") : QString();
}

Qt::ItemFlags QueryModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// --- DbGrid ----------------------------------------------------------------------

DbGrid::DbGrid(QWidget* parent) : QTableView(parent), model_(new QueryModel(this))
{
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSortingEnabled(false);
    setTabKeyNavigation(false);
    QFont bold = horizontalHeader()->font();
    bold.setBold(true);
    horizontalHeader()->setFont(bold);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DbGrid::titleClicked);
    // Choosing a row in the grid moves the query to it.
    ui::connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current, const QModelIndex&) {
                    db::Query* q = query();
                    if (moving_ || !current.isValid() || !q || !q->isActive()) return;
                    moving_ = true;
                    struct Reset {
                        bool& flag;
                        ~Reset() { flag = false; }
                    } reset{moving_};
                    q->moveTo(current.row());
                });
    connect(model_, &QueryModel::queryScrolled, this, &DbGrid::followQuery);
    connect(model_, &QAbstractItemModel::modelReset, this, &DbGrid::afterReset);
}

void DbGrid::setQuery(db::Query* query) { model_->setQuery(query); }

void DbGrid::afterReset()
{
    resizeColumnsToContents();
    db::Query* q = query();
    if (q && q->isActive() && model_->rowCount() > 0) followQuery(q->recNo());
}

void DbGrid::followQuery(int row)
{
    if (moving_ || row < 0 || row >= model_->rowCount() || model_->columnCount() == 0) return;
    moving_ = true;
    const int column = std::clamp(currentIndex().isValid() ? currentIndex().column() : 0, 0, model_->columnCount() - 1);
    setCurrentIndex(model_->index(row, column));
    moving_ = false;
}

int DbGrid::selectedIndex() const { return currentIndex().isValid() ? currentIndex().column() : 0; }

void DbGrid::setSelectedIndex(int column)
{
    if (column < 0 || column >= model_->columnCount()) return;
    const int row = currentIndex().isValid() ? currentIndex().row() : (query() ? query()->recNo() : 0);
    if (row >= model_->rowCount()) return;
    setCurrentIndex(model_->index(row, column));
}

QString DbGrid::fieldName(int column) const
{
    db::Query* q = query();
    if (!q || !q->isActive() || column < 0 || column >= q->fieldCount()) return {};
    return q->field(column).name();
}

} // namespace ui
