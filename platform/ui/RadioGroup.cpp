/*
 * Keeps each button's id in the exclusive group equal to its index in the item list, so the group
 * itself holds the selection and its toggles become index signals.
 */
#include "platform/ui/RadioGroup.h"

#include "platform/ui/Guard.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace ui {

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this))
{
    group_->setExclusive(true);
    new QGridLayout(this);
    // A switch toggles two buttons; dropping the unchecked one leaves one signal per change.
    ui::connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) emit itemIndexChanged(id);
    });
}

void RadioGroup::setItems(const QStringList& items, int columns)
{
    for (QRadioButton* b : buttons_) {
        group_->removeButton(b);
        delete b;
    }
    buttons_.clear();
    auto* grid = static_cast<QGridLayout*>(layout());
    // Rounded up, filling downwards: 7 items in 3 columns give 3 per column, so item 5 lands in
    // row 2, column 1.
    const int perColumn = columns > 1 ? (static_cast<int>(items.size()) + columns - 1) / columns
                                      : static_cast<int>(items.size());
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        b->setObjectName(QStringLiteral("item%1").arg(i));
        group_->addButton(b, i);
        grid->addWidget(b, perColumn > 0 ? i % perColumn : i, perColumn > 0 ? i / perColumn : 0);
        buttons_.push_back(b);
    }
}

QRadioButton* RadioGroup::button(int index) const
{
    return index >= 0 && index < count() ? buttons_[static_cast<size_t>(index)] : nullptr;
}

// The group answers -1 when no button is checked.
int RadioGroup::itemIndex() const { return group_->checkedId(); }

void RadioGroup::setItemIndex(int index)
{
    if (QRadioButton* b = button(index)) b->setChecked(true);
}

} // namespace ui
