/*
 * Implements a number field that shows plain text while edited and a formatted number otherwise.
 * Each key is judged by numedit::processKey before the line edit may act on it, and paintEvent
 * draws the formatted form without touching the stored text. The flag entered_ ties the focus
 * events together: it makes one visit to the field last across window switches and popups, so that
 * OnEnter, the range check and OnExit run only on a real entry or exit.
 */
#include "forms/C_NumEdit.h"

#include "platform/format/FormatSettings.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Keys.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent)
{
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Dropped text would get in without passing the key filter in keyPressEvent.
    setAcceptDrops(false);
}

QChar TNumEdit::decimalSeparator() const { return display::FormatSettings::current().decimalSeparator; }
QChar TNumEdit::thousandSeparator() const { return display::FormatSettings::current().thousandSeparator; }

numedit::Number TNumEdit::Value() const { return numedit::textToValue(text(), decimalSeparator(), objectName()); }

void TNumEdit::setValue(numedit::Number value)
{
    setText(numedit::valueToText(value, decimals_, decimalSeparator()));
    selectAllIfFocused();
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    decimals = std::clamp(decimals, 0, 255);
    const numedit::Number v = Value();
    decimals_ = decimals;
    // Digits rounded away are lost, since the text is the only store: 12.347 becomes 12.35 with
    // two decimals, and going back to three does not restore the 7.
    setText(numedit::valueToText(v, decimals_, decimalSeparator()));
    selectAllIfFocused();
    update();
}

void TNumEdit::setShowSeparator(bool show)
{
    if (show == showSeparator_) return;
    showSeparator_ = show;
    // Grouping exists only in the painted form, so a repaint is enough and the text stays as it
    // is.
    update();
}

QString TNumEdit::formattedText() const
{
    return numedit::displayText(Value(), decimals_, showSeparator_, decimalSeparator(), thousandSeparator());
}

void TNumEdit::selectAllIfFocused()
{
    if (hasFocus()) selectAll();
}

bool TNumEdit::CheckRange()
{
    if (numedit::inRange(Value(), minValue_, maxValue_)) return true;
    if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::OnOutOfRange)))
        emit OnOutOfRange(this);
    else
        QApplication::beep();
    selectAll();
    // When called from focusOutEvent, this starts a new entry: focusInEvent runs in full and
    // OnEnter is fired again.
    setFocus(Qt::OtherFocusReason);
    return false;
}

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
    emit OnKeyDown(event->key(), event->modifiers());
    // Ctrl+A selects the whole text, so that what is typed next replaces it.
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
        return;
    }
    const QChar key = ui::keyChar(*event);
    // Keys that type nothing, and the dialog keys, are the edit's (or its window's).
    if (key.isNull() || key == QChar(9) || key == QChar(13) || key == QChar(27)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The state is the text, the start of the selection or else the caret, and the selection
    // length: with "23" selected in "12345" it is position 1, length 2.
    const numedit::EditState before{text(), hasSelectedText() ? selectionStart() : cursorPosition(),
                                    static_cast<int>(selectedText().size())};
    const numedit::KeyResult r = numedit::processKey(before, key, decimals_, decimalSeparator());
    // An unchanged state is not written back, because setText would drop the selection that insert
    // below has to replace.
    if (r.state != before) {
        setText(r.state.text);
        setCursorPosition(r.state.caret);
    }
    switch (r.outcome) {
    case numedit::KeyOutcome::Reject:
        QApplication::beep();
        event->accept();
        return;
    case numedit::KeyOutcome::Cancel:
        event->accept();
        return;
    case numedit::KeyOutcome::Pass: break;
    }
    const char16_t code = r.key.unicode();
    if (code == numedit::kCopy || code == numedit::kBackspace || code == numedit::kPaste || code == numedit::kCut) {
        QLineEdit::keyPressEvent(event); // the edit's own copy, backspace, paste and cut
    } else {
        // The character inserted is the one processKey returned, which need not be the one typed.
        insert(QString(r.key));
        event->accept();
    }
}

void TNumEdit::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // The window coming back or a popup closing does not enter the field again.
    if (entered_ && (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)) {
        QLineEdit::focusInEvent(event);
        update();
        return;
    }
    entered_ = true;
    setText(numedit::valueToText(Value(), decimals_, decimalSeparator()));
    QLineEdit::focusInEvent(event);
    emit OnEnter();
    selectAll();
    // On a mouse entry the press event is still to come and would undo the selection just made, so
    // mousePressEvent is told to repeat it.
    selectOnPress_ = reason == Qt::MouseFocusReason;
    update();
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    update();
    const Qt::FocusReason reason = event->reason();
    // Another window or a popup taking the focus does not leave the field.
    if (!entered_ || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    // Cleared before the range check, because a failed check returns the focus and focusInEvent
    // sets the flag again. Cleared afterwards, it would be false in a focused field and the next
    // exit would skip the check.
    entered_ = false;
    selectOnPress_ = false;
    if (!CheckRange()) return;
    emit OnExit();
}

void TNumEdit::mousePressEvent(QMouseEvent* event)
{
    const bool select = selectOnPress_;
    // The flag serves one press only; later clicks place the caret as usual.
    selectOnPress_ = false;
    QLineEdit::mousePressEvent(event);
    if (select && event->button() == Qt::LeftButton) selectAll();
}

void TNumEdit::paintEvent(QPaintEvent* event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
    // The same text rectangle as the edit's own: contents, text margins, and the
    // edit's inner horizontal margin.
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    r.adjust(2, 0, -2, 0);
    p.setClipRect(r);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    // Only the horizontal part of the alignment is used; the text is always centred vertically.
    p.drawText(r, static_cast<int>((alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter), formattedText());
}
