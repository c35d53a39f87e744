#pragma once

#include "forms/NumEditLogic.h"

#include <QLineEdit>

// The single-line entry field for numbers. The text is the only store of the number:
// Value reads it and writes it. Typed keys are filtered so that only a number with at
// most Decimals fraction digits gets in. Without the focus the field shows the value
// formatted (thousands grouped when ShowSeparator), aligned as set; with the focus it
// shows the plain text being edited; Ctrl+A selects it all. Leaving runs the range
// check first: a value out of [MinValue, MaxValue] keeps the focus and OnExit is not
// fired.
class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    numedit::Number Value() const;
    void setValue(numedit::Number value);

    int Decimals() const { return decimals_; }
    // Rewrites the text with the new number of fraction digits (rounding it).
    void setDecimals(int decimals);

    bool ShowSeparator() const { return showSeparator_; }
    void setShowSeparator(bool show);

    numedit::Number MinValue() const { return minValue_; }
    void setMinValue(numedit::Number v) { minValue_ = v; }
    numedit::Number MaxValue() const { return maxValue_; }
    void setMaxValue(numedit::Number v) { maxValue_ = v; }

    // The text painted while the field has no focus.
    QString formattedText() const;

    // The range check run when the field is left; on failure OnOutOfRange is fired
    // (or, with nothing connected to it, the system beeps), the text is selected and
    // the focus is given back to the field.
    bool CheckRange();

signals:
    void OnEnter();
    void OnExit();
    void OnOutOfRange(TNumEdit* sender);
    // Every key pressed, before the field handles it; the key is not consumed.
    void OnKeyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QChar decimalSeparator() const;
    QChar thousandSeparator() const;
    void selectAllIfFocused();

    int decimals_ = 2;
    bool showSeparator_ = true;
    numedit::Number minValue_ = 0;
    numedit::Number maxValue_ = 0;
    bool entered_ = false;      // between the field's own enter and exit handling
    bool selectOnPress_ = false; // the focus came with a mouse press: select all after it
};
