#pragma once

#include <QDate>
#include <QLineEdit>

namespace ui {

// A date field with masked dd/mm/yyyy input that can also be empty. An empty field has
// no date (date() is invalid), so it is told apart from every real date. Leaving the
// field with a text that is neither empty nor a valid date brings back the last valid
// content.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The date shown; an invalid QDate when the field is empty.
    QDate date() const;
    // An invalid date empties the field.
    void setDate(const QDate& date);
    bool isEmpty() const;

signals:
    void dateChanged(const QDate& date);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    static QDate parse(const QString& text);
    bool blank() const;

    QDate accepted_;
};

} // namespace ui
