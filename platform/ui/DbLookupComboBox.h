#pragma once

#include "platform/db/Query.h"

#include <QComboBox>
#include <QVariant>

#include <vector>

namespace ui {

// A drop-down list over the rows of a query (its list source): each row is one item,
// shown by its list field and identified by its key field. The combo's value is the
// key value, not the item: setting a key that no row carries leaves the combo blank but
// keeps the key. The list follows its query: it is read again whenever the query opens
// and emptied when it closes, the key staying as it is.
class DbLookupComboBox : public QComboBox, private db::QueryObserver {
    Q_OBJECT
public:
    explicit DbLookupComboBox(QWidget* parent = nullptr);
    ~DbLookupComboBox() override;

    // The query (not owned; nullptr for none) and its two fields, by name (letter case
    // ignored).
    void setListSource(db::Query* query, const QString& keyField, const QString& listField);
    db::Query* listSource() const { return query_; }

    // The chosen key; a null variant when none was ever set or chosen.
    QVariant keyValue() const { return key_; }
    // Selects the row with this key, or no row when none carries it.
    void setKeyValue(const QVariant& key);

private:
    void queryEvent(db::Query& query, Event event) override;
    // Reads the items again from the open query and selects the key.
    void reload();
    void selectKey();
    int indexOfKey(const QVariant& key) const;

    db::Query* query_ = nullptr;
    QString keyField_;
    QString listField_;
    QVariant key_;
    std::vector<QVariant> keys_; // the key of each item
    bool updating_ = false;      // items or selection being changed by the program
};

} // namespace ui
