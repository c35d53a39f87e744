#include "platform/ui/DateEdit.h"

#include <QApplication>
#include <QFocusEvent>

namespace ui {

namespace {
const QString kFormat = QStringLiteral("dd/MM/yyyy");
}

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999;_"));
    setText(QString());
}

QDate DateEdit::parse(const QString& text) { return QDate::fromString(text, kFormat); }

bool DateEdit::blank() const
{
    for (QChar c : text())
        if (c.isDigit()) return false;
    return true;
}

QDate DateEdit::date() const { return blank() ? QDate() : parse(text()); }

bool DateEdit::isEmpty() const { return !date().isValid(); }

void DateEdit::setDate(const QDate& date)
{
    const QDate before = accepted_;
    accepted_ = date.isValid() ? date : QDate();
    setText(accepted_.isValid() ? accepted_.toString(kFormat) : QString());
    if (before != accepted_) emit dateChanged(accepted_);
}

void DateEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
    if (blank()) {
        setDate(QDate());
    } else if (const QDate typed = parse(text()); typed.isValid()) {
        setDate(typed);
    } else {
        QApplication::beep();
        setDate(accepted_);
    }
}

} // namespace ui
