#pragma once

#include <QGroupBox>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QRadioButton;

namespace ui {

// A framed choice of one item out of a fixed list, one radio button per item, laid
// out in columns. Its value is the index of the chosen item (-1: none).
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget* parent = nullptr);

    // Replaces the items (none chosen afterwards), laid out in that many columns.
    void setItems(const QStringList& items, int columns = 1);
    int count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* button(int index) const;

    int itemIndex() const;
    // Chooses an item (an index out of range changes nothing).
    void setItemIndex(int index);

signals:
    // The chosen item changed, by the user or by the program.
    void itemIndexChanged(int index);

private:
    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
};

} // namespace ui
