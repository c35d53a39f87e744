/*
 * Turns the plain toolbar dialog into a resizable window that can be closed by button or Esc and
 * that filters keys. The constructor builds the controls, sets their texts and then runs
 * FormCreate. Typed characters go from the key preview to FormKeyPress, and a show requested by
 * the program goes from showEvent to FormShow.
 */
#include "forms/C_Form5.h"

#include "forms/FormKeys.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QShowEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_Single_Form5"));
    // Resizable, with the system menu and minimise only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Lifts the base's size limits; setVisible reads this setting, so it has to be made before the
    // window is first shown.
    setFixedBorder(false);

    B_Sair = addToolButton(QStringLiteral("B_Sair"));
    B_Sair->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    ui::connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QString());
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    addAction(Sair1); // the window's own menu: its shortcut works anywhere in the window
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives a position within the window, while popup needs screen coordinates.
    ui::connect(this, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& pos) { PopupMenu3->popup(mapToGlobal(pos)); });
    ui::connect(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });

    // With no focused control the window itself is passed as sender; FormKeyPress turns that back
    // into null for the Enter rule.
    keyPreview_ = new forms::KeyPreview(this, [this](QWidget* focused, QChar& key) {
        FormKeyPress(focused ? static_cast<QObject*>(focused) : this, key);
    });

    retranslateUi();
    FormCreate(this);
}

TF_Single_Form5::~TF_Single_Form5() { FormDestroy(this); }

void TF_Single_Form5::retranslateUi()
{
    TF_Global_Form5::retranslateUi();
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a tela"));
    Sair1->setText(tr("&Sair"));
}

void TF_Single_Form5::FormCreate(QObject*)
{
    // User input stays queued meanwhile, so no click or key reaches a window that is still being
    // built.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TF_Single_Form5::FormShow(QObject*) {}

void TF_Single_Form5::FormDestroy(QObject*) {}

void TF_Single_Form5::showEvent(QShowEvent* event)
{
    TF_Global_Form5::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window, and do not run the hook.
    if (!event->spontaneous()) ui::guard([this] { FormShow(this); });
}

void TF_Single_Form5::B_SairClick(QObject*) { close(); }

// A disabled button ignores click(), so disabling B_Sair stops Esc as well.
void TF_Single_Form5::Sair1Click(QObject*) { B_Sair->click(); }

void TF_Single_Form5::FormKeyPress(QObject* sender, QChar& key)
{
    forms::applyEnterRule(this, qobject_cast<QWidget*>(sender) == this ? nullptr : qobject_cast<QWidget*>(sender),
                          key);
}
