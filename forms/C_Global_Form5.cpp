#include "forms/C_Global_Form5.h"

#include "platform/ui/Guard.h"
#include "platform/ui/WindowLook.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QFrame* whitePanel(const QString& name, QWidget* parent)
{
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setFrameShape(QFrame::NoFrame);
    p->setAutoFillBackground(true);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, Qt::white);
    p->setPalette(pal);
    return p;
}

} // namespace

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    // Single-line border: the window keeps its size (fixed when it is shown).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The face colour of buttons; texts keep the palette's own colour for that face
    // (a fixed white would vanish on a light face).
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::ButtonText));
    setPalette(pal);

    // The strip keeps its proportions (5 above, the bar 4 taller than its buttons, the
    // bevel below) around buttons tall enough for their captions in this font.
    QFont captionFont = font();
    captionFont.setBold(true);
    const int buttonHeight = ui::captionUnderIconHeight(captionFont, QSize(16, 16), 26);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel_ToolBar = whitePanel(QStringLiteral("Panel_ToolBar"), this);
    Panel_ToolBar->setFixedHeight(5 + buttonHeight + 4 + 2);
    auto* strip = new QVBoxLayout(Panel_ToolBar);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);

    Panel_TopToolBar = whitePanel(QStringLiteral("Panel_TopToolBar"), Panel_ToolBar);
    Panel_TopToolBar->setFixedHeight(5);
    strip->addWidget(Panel_TopToolBar);

    ToolBar1 = new QToolBar(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(buttonHeight + 4);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; spacing: 0px; padding: 0px; }"));
    Panel_Separator_1 = whitePanel(QStringLiteral("Panel_Separator_1"), ToolBar1);
    Panel_Separator_1->setFixedSize(1, buttonHeight);
    ToolBar1->addWidget(Panel_Separator_1);
    strip->addWidget(ToolBar1);

    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(2);
    strip->addStretch();
    strip->addWidget(Bevel_Panel);

    layout->addWidget(Panel_ToolBar);
    clientArea_ = new QWidget(this);
    clientArea_->setObjectName(QStringLiteral("clientArea"));
    layout->addWidget(clientArea_, 1);

    resize(398, 210); // shown centred (QDialog places a window it has not been told where to put)
    retranslateUi();
}

QToolButton* TF_Global_Form5::addToolButton(const QString& name) { return forms::addToolButton(ToolBar1, name); }

void TF_Global_Form5::setToolWidgetVisible(QWidget* widget, bool visible)
{
    // A toolbar shows and hides its widgets through the actions that hold them.
    for (QAction* a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == widget) a->setVisible(visible);
}

void TF_Global_Form5::setFixedBorder(bool fixed)
{
    fixedBorder_ = fixed;
    if (!fixed) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void TF_Global_Form5::setVisible(bool visible)
{
    // Before the window manager sees the window, so that it offers no resizing.
    if (visible && fixedBorder_) ui::fixWindowSize(this);
    QDialog::setVisible(visible);
}

void TF_Global_Form5::retranslateUi() { setWindowTitle(tr("<Inserir um Título>")); }

void TF_Global_Form5::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) ui::guard([this] {
            retranslateUi();
            // Captions of another language may need more room.
            if (fixedBorder_ && isVisible()) ui::fixWindowSize(this);
        });
    QDialog::changeEvent(event);
}

namespace forms {

QToolButton* addToolButton(QToolBar* bar, const QString& name, QSize size)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFocusPolicy(Qt::NoFocus);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    // The given size is the least: a caption wider than the button widens it, and the
    // height is what glyph and caption need in this font.
    b->setIconSize(bar->iconSize());
    b->setMinimumWidth(size.width());
    b->setFixedHeight(ui::captionUnderIconHeight(f, bar->iconSize(), size.height()));
    QPalette pal = b->palette();
    pal.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    b->setPalette(pal);
    bar->addWidget(b);
    return b;
}

} // namespace forms
