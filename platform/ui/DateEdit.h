#pragma once

#include <QDate>
#include <QLineEdit>

namespace ui {

// A date field with masked dd/mm/yyyy input that can also be empty. An empty field has
// no date (date() is invalid), so it is told apart from every real date. However an empty
// field is entered (a click anywhere in it included), the cursor goes to its start, where
// typing fills day, month and year in order. Leaving the field with a text that is neither
// empty nor a date of the calendar (half typed, or 31/02) is refused: a warning says what
// to fix, the text stays as typed and the focus stays in the field.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The date shown; an invalid QDate when the field is empty (or holds no date).
    QDate date() const;
    // An invalid date empties the field.
    void setDate(const QDate& date);
    bool isEmpty() const;
    // True from a refused exit until the field holds an empty text or a date again.
    bool refused() const { return refused_; }

    // The warning for a text that is not a date.
    static QString invalidDateMessage(const QString& text);

signals:
    void dateChanged(const QDate& date);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    static QDate parse(const QString& text);
    bool blank() const;

    QDate accepted_;
    bool refused_ = false;
};

} // namespace ui
