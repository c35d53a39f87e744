#pragma once

#include "forms/C_Global_Form5.h"

class QAction;
class QMenu;
class QToolButton;

namespace forms {
class KeyPreview;
}

// A window with a close button ("&Sair"), Esc to close, and Enter moving to the next
// field. Esc runs through the window's pop-up menu item Sair1, which clicks B_Sair:
// whatever handler a descendant gives B_Sair (by overriding B_SairClick) runs for Esc
// too. The window sees every key before its controls (key preview).
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);
    ~TF_Single_Form5() override;

    QToolButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

    // Closes the window (a modal one ends with the cancel result).
    virtual void B_SairClick(QObject* sender);
    // Clicks B_Sair, so that Esc does exactly what the button does.
    void Sair1Click(QObject* sender);

protected:
    // Lets pending window events be processed (the screen repaints before the new
    // window builds up); run when the base is built.
    void FormCreate(QObject* sender);
    // Hook run each time the window is shown; descendants call the inherited one first.
    virtual void FormShow(QObject* sender);
    void FormDestroy(QObject* sender);
    // The Enter rule; every other key passes unchanged. Setting key to a null
    // character consumes it.
    virtual void FormKeyPress(QObject* sender, QChar& key);

    void retranslateUi() override;
    void showEvent(QShowEvent* event) override;

private:
    forms::KeyPreview* keyPreview_;
};
