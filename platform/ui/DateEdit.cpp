/*
 * Keeps a masked line edit in step with an accepted date. Typing changes the text alone; leaving
 * the field parses it and passes a valid or empty result to setDate, which stores it, clears the
 * refusal and signals a change. Text that is no date leaves the accepted date as it was.
 */
#include "platform/ui/DateEdit.h"

#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QMouseEvent>

namespace ui {

namespace {
const QString kFormat = QStringLiteral("dd/MM/yyyy");
}

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999;_"));
    setText(QString());
}

QString DateEdit::invalidDateMessage(const QString& text)
{
    return QCoreApplication::translate("ui::DateEdit",
                                       "Data inválida: \"%1\". Informe dia, mês e ano de uma data que exista "
                                       "(dd/mm/aaaa), ou deixe o campo vazio.")
        .arg(text);
}

QDate DateEdit::parse(const QString& text) { return QDate::fromString(text, kFormat); }

// Looks for digits because the mask's slashes stay in text() even when nothing was typed, so an
// isEmpty test on the text would not do.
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
    // The signal goes out last, when date, refusal flag and text already agree, and not at all if
    // the date is unchanged.
    const QDate before = accepted_;
    accepted_ = date.isValid() ? date : QDate();
    refused_ = false;
    setText(accepted_.isValid() ? accepted_.toString(kFormat) : QString());
    if (before != accepted_) emit dateChanged(accepted_);
}

void DateEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // However the field was entered, typing into an empty one starts with the day.
    if (blank()) setCursorPosition(0);
}

void DateEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    // Typing into an empty field starts with the day, wherever the click fell.
    if (event->button() == Qt::LeftButton && blank()) setCursorPosition(0);
}

void DateEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Another window, a popup, or the window going away does not leave the field.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason || !isVisible())
        return;
    if (blank()) {
        setDate(QDate());
        return;
    }
    if (const QDate typed = parse(text()); typed.isValid()) {
        setDate(typed);
        return;
    }
    // Set before the warning, so code running while it is shown already sees the refusal. The
    // focus is taken back after the warning, since its window may take the focus itself.
    refused_ = true;
    const QString typed = displayText();
    guard([&] { warning(invalidDateMessage(typed)); });
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

} // namespace ui
