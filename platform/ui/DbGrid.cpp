/*
 * Shows a query's rows in a table and keeps the grid's current row and the query's current record
 * together. The model observes the query, caches its shape and turns query events into resets or
 * scroll signals; the grid answers these by sizing columns and moving its current cell. Choosing
 * another row goes the opposite way, into the query, and the shared moving_ flag stops either
 * direction from echoing back. An optional footer strip takes its horizontal placement from the
 * header and its room from the viewport's bottom margin.
 */
#include "platform/ui/DbGrid.h"

#include "platform/ui/Guard.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <map>

namespace ui {

// The footer row of a grid: a strip under the rows, in the grid's bottom viewport
// margin, that draws each column's text in that column's place and follows column
// widths and horizontal scrolling.
class GridFooter : public QWidget {
public:
    explicit GridFooter(QTableView* grid) : QWidget(grid), grid_(grid)
    {
        setObjectName(QStringLiteral("footer"));
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Button);
        // Hidden until asked for; updateGeometries reserves no room for the strip while it is
        // hidden.
        hide();
    }

    int rowHeight() const { return fontMetrics().height() + 6; }

    void setText(int column, const QString& text)
    {
        // Empty text removes the entry, so the map holds just what there is to draw.
        if (text.isEmpty())
            texts_.erase(column);
        else
            texts_[column] = text;
        update();
    }
    QString text(int column) const
    {
        const auto it = texts_.find(column);
        return it == texts_.end() ? QString() : it->second;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        p.setPen(palette().color(QPalette::ButtonText));
        const QHeaderView* header = grid_->horizontalHeader();
        // The strip starts where the viewport starts; sections are placed in viewport terms.
        const int origin = grid_->viewport()->geometry().left() - geometry().left();
        for (const auto& [column, text] : texts_) {
            // Texts stay in the map when the columns change, so an entry may name a column that is
            // now gone or hidden.
            if (column >= header->count() || header->isSectionHidden(column)) continue;
            // Three pixels are left free on both sides: with origin 20, a section at 100 that is
            // 80 wide gives a cell starting at 123 and 74 wide.
            const QRect cell(origin + header->sectionViewportPosition(column) + 3, 1,
                             header->sectionSize(column) - 6, height() - 1);
            p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, text);
        }
    }

private:
    QTableView* grid_;
    std::map<int, QString> texts_;
};

// --- QueryModel ------------------------------------------------------------------

QueryModel::QueryModel(QObject* parent) : QAbstractTableModel(parent) {}

// The query may outlive the model and must not notify an observer that is gone.
QueryModel::~QueryModel()
{
    if (query_) query_->removeObserver(this);
}

// Null detaches the grid. The shape is read before endResetModel because views ask for counts, and
// afterReset runs, as soon as the reset ends.
void QueryModel::setQuery(db::Query* query)
{
    beginResetModel();
    if (query_) query_->removeObserver(this);
    query_ = query;
    if (query_) query_->addObserver(this);
    readShape();
    endResetModel();
}

void QueryModel::setColumns(const std::vector<GridColumn>& columns)
{
    beginResetModel();
    columns_ = columns;
    readShape();
    endResetModel();
}

// Caches row count, current row and the column-to-field mapping, so it has to run inside a model
// reset. Configured columns remain when the query is closed, with no rows. A configured field the
// query lacks is mapped to -1: its column keeps its caption and shows blank cells.
void QueryModel::readShape()
{
    const bool active = query_ && query_->isActive();
    rows_ = active ? query_->recordCount() : 0;
    currentRow_ = active ? query_->recNo() : -1;
    fieldOf_.clear();
    if (columns_.empty()) {
        columnCount_ = active ? query_->fieldCount() : 0;
        return;
    }
    columnCount_ = static_cast<int>(columns_.size());
    for (const GridColumn& c : columns_) {
        const db::Field* f = active ? query_->findField(c.field) : nullptr;
        fieldOf_.push_back(f ? f->index() : -1);
    }
}

// Returns -1 for a closed query, a column out of range or a configured field that was not found.
// Without configured columns, fieldOf_ is empty and the column number is itself the field index.
int QueryModel::fieldIndex(int column) const
{
    if (!query_ || !query_->isActive() || column < 0 || column >= columnCount_) return -1;
    return columns_.empty() ? column : fieldOf_[static_cast<size_t>(column)];
}

void QueryModel::queryEvent(db::Query&, Event event)
{
    switch (event) {
    case Event::Opened:
    case Event::Closed:
        beginResetModel();
        readShape();
        endResetModel();
        break;
    case Event::Scrolled: {
        const int before = currentRow_;
        currentRow_ = query_->recNo();
        // The arrow is drawn from currentRow_, so both the row it left and the row it reached need
        // their headers refreshed. The old row can be -1 or outside the range and is then skipped.
        if (before != currentRow_ && rows_ > 0) {
            if (before >= 0 && before < rows_) emit headerDataChanged(Qt::Vertical, before, before);
            emit headerDataChanged(Qt::Vertical, currentRow_, currentRow_);
        }
        emit queryScrolled(currentRow_);
        break;
    }
    case Event::Destroyed:
        beginResetModel();
        // Cleared before readShape, which would otherwise call into the query being destroyed;
        // with null it yields no rows and no current row.
        query_ = nullptr;
        readShape();
        endResetModel();
        break;
    }
}

int QueryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int QueryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columnCount_; }

// Reads the value at the given row directly, without moving the query, so painting does not
// disturb its current record.
QVariant QueryModel::data(const QModelIndex& index, int role) const
{
    if (!query_ || !index.isValid() || index.row() >= rows_) return {};
    const int fi = fieldIndex(index.column());
    if (fi < 0) return {};
    const db::Field& f = query_->field(fi);
    switch (role) {
    case Qt::DisplayRole: return f.asStringAt(index.row());
    case Qt::TextAlignmentRole:
        if (f.type() == db::FieldType::Float || f.type() == db::FieldType::Integer)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default: return {};
    }
}

// Configured captions take precedence over field names. The vertical header carries the row arrow
// in place of row numbers.
QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount_) return {};
        if (!columns_.empty()) return columns_[static_cast<size_t>(section)].caption;
        return query_ ? query_->field(section).name() : QVariant();
    }
    // The row cursor: an arrow at the query's current row.
    return query_ && section == currentRow_ ? QStringLiteral("\u25B6") : QString();
}

Qt::ItemFlags QueryModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// --- DbGrid ----------------------------------------------------------------------

DbGrid::DbGrid(QWidget* parent) : QTableView(parent), model_(new QueryModel(this)), footer_(new GridFooter(this))
{
    // Must come before the connection to selectionModel() below: setModel installs a new selection
    // model, and a connection made to the earlier one would no longer hear row changes.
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
                    // While set, followQuery ignores the scroll event that moveTo may raise. The
                    // guard object clears the flag even when moveTo throws; a flag left set would
                    // cut the grid and query apart for good.
                    moving_ = true;
                    struct Reset {
                        bool& flag;
                        ~Reset() { flag = false; }
                    } reset{moving_};
                    q->moveTo(current.row());
                });
    connect(model_, &QueryModel::queryScrolled, this, &DbGrid::followQuery);
    connect(model_, &QAbstractItemModel::modelReset, this, &DbGrid::afterReset);
    connect(horizontalHeader(), &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));
}

void DbGrid::setQuery(db::Query* query) { model_->setQuery(query); }

void DbGrid::setColumns(const std::vector<GridColumn>& columns)
{
    model_->setColumns(columns);
}

// A zero width on the last column means it takes the remaining space; on an earlier column it
// means fit to contents. Widths 120, 0, 0 give 120, contents, rest.
void DbGrid::applyColumnWidths()
{
    const auto& columns = model_->columns();
    QHeaderView* header = horizontalHeader();
    if (columns.empty()) {
        fitFieldColumns();
        return;
    }
    const bool restToLast = columns.back().width == 0;
    header->setStretchLastSection(restToLast);
    for (size_t i = 0; i < columns.size(); ++i) {
        const int column = static_cast<int>(i);
        if (columns[i].width > 0)
            setColumnWidth(column, columns[i].width);
        else if (!(restToLast && i + 1 == columns.size()))
            resizeColumnToContents(column);
    }
}

// Narrows the widest columns to a common cap and leaves narrower ones alone. Wanted 50, 200, 300
// with 400 available and least 40 totals 550, so the cap becomes 175 and the result 50, 175, 175.
// The cap never goes below least, so with many columns the result can exceed the available width
// and the grid scrolls.
std::vector<int> fitColumnWidths(const std::vector<int>& wanted, int available, int least)
{
    auto total = [&](int cap) {
        long sum = 0;
        for (const int w : wanted) sum += std::min(w, std::max(cap, least));
        return sum;
    };
    const int widest = wanted.empty() ? 0 : *std::max_element(wanted.begin(), wanted.end());
    if (total(widest) <= available) return wanted;
    // The largest common cap that still fits (total() grows with the cap).
    int low = least;
    int high = widest;
    while (low < high) {
        // Rounded up so the range shrinks at every step: with low 5 and high 6, rounding down
        // would give 5 again and the loop would not end.
        const int mid = low + (high - low + 1) / 2;
        if (total(mid) <= available)
            low = mid;
        else
            high = mid - 1;
    }
    std::vector<int> widths;
    widths.reserve(wanted.size());
    for (const int w : wanted) widths.push_back(std::min(w, std::max(low, least)));
    return widths;
}

void DbGrid::fitFieldColumns()
{
    // Each column takes the widest contents it has shown while the same fields come back
    // (another search on the same statement), so the columns grow to what they show and
    // never jump narrower; a first search without rows leaves them as wide as their titles
    // until rows come.
    horizontalHeader()->setStretchLastSection(true);
    QStringList fields;
    const db::Query* q = query();
    if (q && q->isActive()) fields = q->fieldNames();
    // A closed query leaves the remembered widths untouched, so reopening it with the same fields
    // continues from them.
    if (fields.isEmpty()) return;
    // The comparison covers names and their order; a different list starts the widths afresh from
    // zero.
    if (fields != sizedFields_) {
        sizedFields_ = fields;
        wantedWidths_.assign(static_cast<size_t>(fields.size()), 0);
    }
    for (int c = 0; c < fields.size(); ++c) {
        const int contents = std::max(sizeHintForColumn(c), horizontalHeader()->sectionSizeHint(c));
        wantedWidths_[static_cast<size_t>(c)] = std::max(wantedWidths_[static_cast<size_t>(c)], contents);
    }
    fitWantedWidths();
}

// Works from the unshrunk wanted widths, so a grid made narrow and then wide again regains its
// columns. Does nothing for configured columns, whose widths come from applyColumnWidths. Hidden
// columns take no share of the space.
void DbGrid::fitWantedWidths()
{
    if (wantedWidths_.empty() || !model_->columns().empty()) return;
    std::vector<int> wanted;
    std::vector<int> shown;
    for (int c = 0; c < static_cast<int>(wantedWidths_.size()); ++c)
        if (!isColumnHidden(c)) {
            wanted.push_back(wantedWidths_[static_cast<size_t>(c)]);
            shown.push_back(c);
        }
    const int least = fontMetrics().averageCharWidth() * 10;
    const std::vector<int> widths = fitColumnWidths(wanted, viewport()->width(), least);
    // The last shown column stretches over the rest; the others take their widths.
    for (size_t i = 0; i + 1 < shown.size(); ++i) setColumnWidth(shown[i], widths[i]);
}

void DbGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitWantedWidths();
}

void DbGrid::setFooterVisible(bool visible)
{
    footer_->setVisible(visible);
    updateGeometries();
}

// Tests isHidden because isVisible is also false while the grid itself is not yet shown.
bool DbGrid::isFooterVisible() const { return !footer_->isHidden(); }

void DbGrid::setFooterText(int column, const QString& text) { footer_->setText(column, text); }

QString DbGrid::footerText(int column) const { return footer_->text(column); }

QWidget* DbGrid::footer() const { return footer_; }

void DbGrid::updateGeometries()
{
    QTableView::updateGeometries(); // places the headers and sets the top and left margins
    if (footer_->isHidden()) return;
    const QMargins m = viewportMargins();
    const int tall = footer_->rowHeight();
    // The margin is set before the viewport's geometry is read, as it shortens the viewport and
    // the strip goes directly below it. The strip also reaches under the row header, which is why
    // painting adds an origin offset.
    if (m.bottom() != tall) setViewportMargins(m.left(), m.top(), m.right(), tall);
    const QRect vp = viewport()->geometry();
    footer_->setGeometry(vp.left() - m.left(), vp.bottom() + 1, vp.width() + m.left(), tall);
}

// A reset clears the view's current cell, so it is set again from the query's record, after the
// columns have their widths.
void DbGrid::afterReset()
{
    applyColumnWidths();
    db::Query* q = query();
    if (q && q->isActive() && model_->rowCount() > 0) followQuery(q->recNo());
}

void DbGrid::followQuery(int row)
{
    if (moving_ || row < 0 || row >= model_->rowCount() || model_->columnCount() == 0) return;
    // Setting the current cell fires currentRowChanged; the flag keeps that handler from moving
    // the query in answer.
    moving_ = true;
    // Keeps the user's column across row moves, clamped to what exists: column 7 in a grid of five
    // becomes 4.
    const int column = std::clamp(currentIndex().isValid() ? currentIndex().column() : 0, 0, model_->columnCount() - 1);
    setCurrentIndex(model_->index(row, column));
    moving_ = false;
}

int DbGrid::selectedIndex() const { return currentIndex().isValid() ? currentIndex().column() : 0; }

void DbGrid::setSelectedIndex(int column)
{
    if (column < 0 || column >= model_->columnCount()) return;
    // Stays on the current row if there is one, otherwise takes the query's record. With no rows
    // at all the check below leaves the selection alone.
    const int row = currentIndex().isValid() ? currentIndex().row() : (query() ? query()->recNo() : 0);
    if (row >= model_->rowCount()) return;
    setCurrentIndex(model_->index(row, column));
}

QString DbGrid::fieldName(int column) const
{
    const int f = model_->fieldIndex(column);
    // A non-negative index means the model has an active query, so query() needs no null check
    // here.
    return f < 0 ? QString() : query()->field(f).name();
}

} // namespace ui
