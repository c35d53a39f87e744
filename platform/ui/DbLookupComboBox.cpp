/*
 * Fills a combo box from a query's rows and keeps the chosen key apart from the selected item.
 * Setting the source, or an open, close or destroy event from the query, leads to reload, which
 * rebuilds the items and keys_ in step and then has selectKey look for the kept key again. Index
 * changes made under updating_ leave key_ alone.
 */
#include "platform/ui/DbLookupComboBox.h"

#include "platform/ui/Guard.h"

namespace ui {

namespace {

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
    }
}

// Whether two key values are the same key: numbers by their value, anything else by
// its text.
bool sameKey(const QVariant& a, const QVariant& b)
{
    // A null key matches only another null, not an empty text or a zero.
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (isNumber(a) && isNumber(b)) return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

} // namespace

DbLookupComboBox::DbLookupComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    ui::connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index also becomes -1 when nothing is selected; the key is kept then.
        if (updating_ || index < 0 || index >= static_cast<int>(keys_.size())) return;
        key_ = keys_[static_cast<size_t>(index)];
    });
}

DbLookupComboBox::~DbLookupComboBox()
{
    if (query_) query_->removeObserver(this);
}

void DbLookupComboBox::setListSource(db::Query* query, const QString& keyField, const QString& listField)
{
    if (query_) query_->removeObserver(this);
    query_ = query;
    keyField_ = keyField;
    listField_ = listField;
    if (query_) query_->addObserver(this);
    reload();
}

void DbLookupComboBox::setKeyValue(const QVariant& key)
{
    key_ = key;
    selectKey();
}

int DbLookupComboBox::indexOfKey(const QVariant& key) const
{
    for (size_t i = 0; i < keys_.size(); ++i)
        if (sameKey(keys_[i], key)) return static_cast<int>(i);
    return -1;
}

void DbLookupComboBox::selectKey()
{
    updating_ = true;
    setCurrentIndex(indexOfKey(key_));
    updating_ = false;
}

void DbLookupComboBox::reload()
{
    // Clearing the box and adding the first item both change the current index; without the flag,
    // the first row's key would replace the kept one.
    updating_ = true;
    clear();
    keys_.clear();
    if (query_ && query_->isActive()) {
        const db::Field& key = query_->fieldByName(keyField_);
        const db::Field& text = query_->fieldByName(listField_);
        // Read every row without moving the query from its current row.
        const int current = query_->recNo();
        for (query_->first(); !query_->eof(); query_->next()) {
            keys_.push_back(key.asVariant());
            addItem(text.asString());
        }
        // An empty result has no row to go back to.
        if (!query_->isEmpty()) query_->moveTo(current);
    }
    updating_ = false;
    selectKey();
}

void DbLookupComboBox::queryEvent(db::Query&, Event event)
{
    switch (event) {
    case Event::Opened:
    case Event::Closed: reload(); break;
    case Event::Destroyed:
        // Dropped before reload, so that neither it nor the destructor touches the destroyed
        // query.
        query_ = nullptr;
        reload();
        break;
    case Event::Scrolled: break;
    }
}

} // namespace ui
