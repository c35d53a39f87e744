#pragma once

#include <QDialog>
#include <QSize>

class QFrame;
class QToolBar;
class QToolButton;

// The base of the library's ordinary windows: the white toolbar strip at the top and
// the client area below it, where descendants place their controls. Layout only.
class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QToolBar* ToolBar1;
    QFrame* Panel_Separator_1;
    QFrame* Bevel_Panel;

    // The area below the toolbar strip.
    QWidget* clientArea() const { return clientArea_; }

    void setVisible(bool visible) override;

protected:
    // Whether the window keeps the size it is shown with (the default), grown to what
    // its contents need; with false the user may resize it.
    void setFixedBorder(bool fixed);

    // Makes a flat toolbar button with the caption under its glyph and the navy bold
    // font of the library's toolbars, at the right end of ToolBar1.
    QToolButton* addToolButton(const QString& name);
    // Shows or hides a widget placed on ToolBar1.
    void setToolWidgetVisible(QWidget* widget, bool visible);

    // Sets the texts of the window in the current language; descendants that carry
    // texts of their own extend it (calling the inherited one first).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    QWidget* clientArea_;
    bool fixedBorder_ = true;
};

namespace forms {

// Adds a flat toolbar button with the caption under its glyph and the navy bold font
// of the library's toolbars, at the right end of the bar. Toolbar buttons take no
// focus, so clicking one leaves the focused field where it is. `size` is the least
// size: the button grows to show its caption whole.
QToolButton* addToolButton(QToolBar* bar, const QString& name, QSize size = QSize(65, 26));

} // namespace forms
