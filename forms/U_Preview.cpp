/*
 * Shows a report in a modal window and lets the user page, zoom, scroll and print it. Execute
 * binds the report to the viewer and runs the window; showing it resets the state and queues
 * Generate, which starts the layout from the event loop. The viewer reports back by signals: a
 * page change rewrites the page field, a status change the bottom label, and the end of layout
 * sets Executed. Buttons, keys, menu items and the typed number send commands the other way. A
 * cancelled wait for a page sets Cancelled and closes the window, and Execute then throws to its
 * caller.
 */
#include "forms/U_Preview.h"

#include "forms/C_Global_Form5.h"
#include "forms/C_NumEdit.h"
#include "forms/PreviewLogic.h"
#include "platform/format/FormatSettings.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Progress.h"
#include "platform/ui/WindowLook.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The size is fixed at once rather than by a layout, because the callers read the panel's width
// straight after creating it: groupTitle for its label and buildToolBar to place the next panel.
QFrame* loweredPanel(const QString& name, QWidget* parent, QSize size)
{
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setFixedSize(size);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Sunken);
    return p;
}

// Leaves 7 pixels free on both sides, so a panel 155 wide gets a title of 141. The height is 15 or
// the font's line height, whichever is larger, so a big font is not cut off.
QLabel* groupTitle(const QString& name, QWidget* panel)
{
    auto* l = new QLabel(panel);
    l->setObjectName(name);
    l->setGeometry(7, 3, panel->width() - 14, std::max(15, l->fontMetrics().height()));
    return l;
}

// The button takes no focus: a click leaves it in the page field, so NumEdit1Exit does not run on
// the way and the field's scrolling keys go on working. The caller gives only x; the row and the
// 25-pixel square are shared.
QToolButton* speedButton(const QString& name, QWidget* parent, int x, QStyle::StandardPixmap glyph)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(x, 20, 25, 25);
    b->setIcon(parent->style()->standardIcon(glyph));
    return b;
}

} // namespace

// The order of the steps counts: the toolbar, viewer, status line and menu are created first,
// because the connections at the end read their pointers. Widgets and actions get Qt parents, so
// the window frees them and needs no clean-up of its own.
TF_Preview::TF_Preview(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    resize(979, 692);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    buildToolBar();
    layout->addWidget(ToolBar1);

    ppViewer1 = new report::ReportViewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setBackgroundColor(palette().color(QPalette::Dark));
    ppViewer1->setPageColor(palette().color(QPalette::Base));
    ppViewer1->setDeadSpace(30);
    // This sets the zoom the window opens with. FormShow moves the list to its first entry with
    // signals blocked, so the list itself does not apply a zoom then.
    ppViewer1->setZoomSetting(report::ReportViewer::ZoomSetting::PageWidth);
    // The stretch factor of 1 gives the viewer all the spare height; the toolbar and the status
    // line have fixed heights.
    layout->addWidget(ppViewer1, 1);

    statusPanel = new QFrame(this);
    statusPanel->setObjectName(QStringLiteral("Panel1"));
    statusPanel->setFixedHeight(15);
    auto* statusLayout = new QHBoxLayout(statusPanel);
    statusLayout->setContentsMargins(2, 0, 2, 0);
    L_Status = new QLabel(QStringLiteral("..."), statusPanel);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont bold = L_Status->font();
    bold.setBold(true);
    L_Status->setFont(bold);
    QPalette black = L_Status->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    L_Status->setPalette(black);
    statusLayout->addWidget(L_Status);
    layout->addWidget(statusPanel);

    buildMenu();

    // These three signals are the way back from the viewer to the window. The handlers take
    // everything from the viewer itself, so they can also be called directly, as NumEdit1Exit does
    // with ppViewer1PageChange.
    ui::connect(ppViewer1, &report::ReportViewer::pageChanged, this, [this] { ppViewer1PageChange(ppViewer1); });
    ui::connect(ppViewer1, &report::ReportViewer::statusChanged, this, [this] { ppViewer1StatusChange(ppViewer1); });
    ui::connect(ppViewer1, &report::ReportViewer::layoutEnded, this, [this] { ppViewer1LayoutEnded(ppViewer1); });
    // A page not laid out yet is waited for with the progress window; "Cancelar" there
    // closes the preview, as a cancelled report shows nothing.
    ppViewer1->setWaitScope([this](const std::function<void()>& wait) {
        try {
            // The text gets the number after the last page laid out: with 4 pages ready it is
            // given 5. The object lives inside the try block, so on a cancel it is destroyed
            // before the handler below closes the preview.
            ui::Progress progress(this, ui::Progress::layingOutText(ppViewer1->pageCount() + 1));
            wait();
        } catch (const db::Cancelled&) {
            // The flag is set before reject() so that Execute finds it once exec() returns. The
            // exception is thrown on, because the code that was waiting for the page must not
            // carry on without it.
            Cancelled = true;
            reject();
            throw;
        }
    });
    // Printing shows its pages in the progress window; "Cancelar" there drops the print
    // and leaves the preview open.
    ppViewer1->setPrintScope([this](const std::function<void()>& print) {
        // An exception from print() passes through without touching Cancelled, so giving up a
        // print does not make Execute throw later.
        ui::Progress progress(this, ui::Progress::printingText(1, ppViewer1->pageCount()));
        print();
    });
    ui::connect(pageNumberEdit, &TNumEdit::OnEnter, this, [this] { NumEdit1Enter(pageNumberEdit); });
    ui::connect(pageNumberEdit, &TNumEdit::OnExit, this, [this] { NumEdit1Exit(pageNumberEdit); });
    ui::connect(pageNumberEdit, &TNumEdit::OnKeyDown, this,
                [this](int key, Qt::KeyboardModifiers shift) { NumEdit1KeyDown(pageNumberEdit, key, shift); });
    // This signal also comes when the program changes the index, not just the user, which is why
    // FormShow blocks it while resetting the list.
    ui::connect(zoomChooser, &QComboBox::currentIndexChanged, this,
                [this] { AdrockComboBox1Change(zoomChooser); });
    ui::connect(firstPageButton, &QToolButton::clicked, this, [this] { SpeedButton3Click(firstPageButton); });
    ui::connect(previousPageButton, &QToolButton::clicked, this, [this] { SpeedButton4Click(previousPageButton); });
    ui::connect(nextPageButton, &QToolButton::clicked, this, [this] { SpeedButton5Click(nextPageButton); });
    ui::connect(lastPageButton, &QToolButton::clicked, this, [this] { SpeedButton6Click(lastPageButton); });
    ui::connect(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(B_Imprime); });
    ui::connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });
    ui::connect(printItem, &QAction::triggered, this, [this] { Imprime1Click(printItem); });
    ui::connect(goToPageItem, &QAction::triggered, this, [this] { Irparapgina1Click(goToPageItem); });
    ui::connect(zoomItem, &QAction::triggered, this, [this] { Zoom1Click(zoomItem); });
    ui::connect(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });
}

TF_Preview::~TF_Preview() = default;

// Inside the strip the controls are placed by coordinates, not by a layout, so a change to one
// width means moving what stands to its right and checking the width of the panel.
void TF_Preview::buildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(55);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(24, 24));

    B_Sair = forms::addToolButton(ToolBar1, QStringLiteral("B_Sair"), QSize(65, 50));
    B_Sair->setText(QStringLiteral("&Sair"));
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));
    B_Sair->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    B_Imprime = forms::addToolButton(ToolBar1, QStringLiteral("B_Imprime"), QSize(65, 50));
    B_Imprime->setText(QStringLiteral("&Imprime"));
    B_Imprime->setToolTip(QStringLiteral("Imprimir o relatório"));
    B_Imprime->setIcon(ui::printIcon());
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("ToolButton7"));

    navigationStrip = new QFrame(ToolBar1);
    navigationStrip->setObjectName(QStringLiteral("Panel4"));
    // A starting width, valid for a zoom list 124 wide; the last line of this method widens the
    // strip when the list needs more.
    navigationStrip->setFixedSize(543, 50);
    ToolBar1->addWidget(navigationStrip);

    pagePanel = loweredPanel(QStringLiteral("Panel2"), navigationStrip, QSize(155, 49));
    pagePanel->move(0, 0);
    pageTitle = groupTitle(QStringLiteral("Label2"), pagePanel);
    pageTitle->setText(QStringLiteral("Paginação"));
    // The row is filled from left to right with gaps of 2 or 3 pixels: buttons at 7 to 32 and 34
    // to 59, the field at 61 to 95, buttons at 98 to 123 and 125 to 150, all within the panel's
    // 155.
    firstPageButton = speedButton(QStringLiteral("SpeedButton3"), pagePanel, 7, QStyle::SP_MediaSkipBackward);
    firstPageButton->setToolTip(QStringLiteral("Primeira página"));
    previousPageButton = speedButton(QStringLiteral("SpeedButton4"), pagePanel, 34, QStyle::SP_MediaSeekBackward);
    previousPageButton->setToolTip(QStringLiteral("Página anterior"));
    // The page-number field is the window's first control in tab order: it takes the
    // focus when the window opens, which generates the report.
    pageNumberEdit = new TNumEdit(pagePanel);
    pageNumberEdit->setObjectName(QStringLiteral("NumEdit1"));
    pageNumberEdit->setGeometry(61, 20, 34, 25);
    pageNumberEdit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    pageNumberEdit->setDecimals(0);
    pageNumberEdit->setShowSeparator(true);
    pageNumberEdit->setValue(1);
    QFont pageFont = pageNumberEdit->font();
    pageFont.setBold(true);
    pageFont.setPixelSize(13);
    pageNumberEdit->setFont(pageFont);
    pageNumberEdit->setToolTip(QStringLiteral("Ir para a página ..."));
    // The filter sees the field's key events before the field does; eventFilter uses this to keep
    // the menu's shortcuts working while the user types.
    pageNumberEdit->installEventFilter(this);
    nextPageButton = speedButton(QStringLiteral("SpeedButton5"), pagePanel, 98, QStyle::SP_MediaSeekForward);
    nextPageButton->setToolTip(QStringLiteral("Próxima página"));
    lastPageButton = speedButton(QStringLiteral("SpeedButton6"), pagePanel, 125, QStyle::SP_MediaSkipForward);
    lastPageButton->setToolTip(QStringLiteral("Última página"));

    // Created without a parent, because the panel that will hold it is sized from the list's own
    // width. Until setParent below nothing owns it.
    zoomChooser = new QComboBox;
    zoomChooser->setObjectName(QStringLiteral("AdrockComboBox1"));
    zoomChooser->setEditable(false);
    zoomChooser->addItems(preview::zoomItems());
    zoomChooser->setToolTip(QStringLiteral("Zoom"));
    // At least 124 wide, and as wide as the longest entry needs in this font.
    zoomChooser->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The entries must be added before this, since the size hint is measured from them. A hint of
    // 140 gives a list of 140 and a panel of 154; a hint of 90 is raised to 124 and gives a panel
    // of 138.
    const int zoomWidth = std::max(124, zoomChooser->sizeHint().width());
    zoomPanel = loweredPanel(QStringLiteral("Panel3"), navigationStrip, QSize(zoomWidth + 14, 49));
    zoomPanel->move(pagePanel->width() + 2, 0);
    zoomTitle = groupTitle(QStringLiteral("Label3"), zoomPanel);
    zoomTitle->setText(QStringLiteral("Zoom"));
    zoomChooser->setParent(zoomPanel);
    zoomChooser->setGeometry(7, 20, zoomWidth, 25);
    // The strip grows by as much as the list does, which keeps the free space to the right of the
    // zoom panel. A list 140 wide gives 543 + 140 - 124 = 559.
    navigationStrip->setFixedWidth(543 + zoomWidth - 124);
}

// Each action belongs to both the popup menu and the window. The popup alone would not do, as it
// is hidden most of the time.
void TF_Preview::buildMenu()
{
    contextMenu = new QMenu(this);
    contextMenu->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const QString& name, const QString& caption, const QKeySequence& shortcut) {
        QAction* a = contextMenu->addAction(caption);
        a->setObjectName(name);
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a); // the window's menu: its shortcuts work anywhere in the window
        return a;
    };
    printItem = item(QStringLiteral("Imprime1"), QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    contextMenu->addSeparator()->setObjectName(QStringLiteral("N1"));
    goToPageItem =
        item(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G));
    zoomItem = item(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    contextMenu->addSeparator()->setObjectName(QStringLiteral("N3"));
    // As a window shortcut, Esc is taken before the dialog's own key handling and goes through
    // Sair1Click, the same way out as the close button.
    Sair1 = item(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the window's coordinates, while popup() wants screen coordinates.
    // popup() returns at once and does not wait for a choice.
    ui::connect(this, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& pos) { contextMenu->popup(mapToGlobal(pos)); });
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* event)
{
    // The menu's shortcuts come before the page field's own use of the keys (Ctrl+Z
    // would otherwise be the field's undo).
    if (watched == pageNumberEdit && event->type() == QEvent::ShortcutOverride) {
        // The combination includes the modifiers, so Ctrl+G matches the menu item while a plain G
        // does not and goes on to the field. Returning true on a match withholds the event from
        // the field, which then cannot claim the key for itself.
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QAction* a : contextMenu->actions())
            if (!a->isSeparator() && a->shortcut() == pressed) return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The report is bound before exec(), because the layout is started from inside it. Cancelled is
// cleared at each call, so a cancel from an earlier run does not make this one throw.
void TF_Preview::Execute(report::Report* report)
{
    ppViewer1->setReport(report);
    setWindowState(windowState() | Qt::WindowMaximized);
    Cancelled = false;
    exec();
    // A cancelled report ends the command that showed it (nothing more is printed).
    if (Cancelled) throw db::Cancelled();
}

// A spontaneous show comes from the window system, for example when a minimised window is
// restored. Those are passed over, or the report would be laid out again each time.
void TF_Preview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) ui::guard([this] { FormShow(this); });
}

void TF_Preview::FormShow(QObject*)
{
    // Cleared before the layout is queued, so executed() stays false until ppViewer1LayoutEnded
    // reports on the new run.
    Executed = false;
    {
        // The viewer starts at page width from its own settings.
        const QSignalBlocker quiet(zoomChooser);
        zoomChooser->setCurrentIndex(0);
    }
    pageNumberEdit->setFocus(Qt::OtherFocusReason);
    // Laid out once the window is up: it paints (empty) at once, page 1 follows as soon
    // as it is laid out and the rest while the user reads.
    QTimer::singleShot(0, this, ui::guarded([this] { Generate(); }));
}

// Runs from the timer FormShow starts, by which time the window may already be closed; then
// nothing is laid out. The number is selected only if the field still has the focus, so a user who
// has moved on is not disturbed.
void TF_Preview::Generate()
{
    if (!isVisible()) return;
    ppViewer1->printToDevices();
    // The page field, entered as the window opened, now shows 1: typing replaces it.
    if (focusWidget() == pageNumberEdit) pageNumberEdit->selectAll();
}

// Executed is stored first, because rethrowLayoutError can leave by an exception and executed()
// must be right even then.
void TF_Preview::ppViewer1LayoutEnded(QObject*)
{
    Executed = ppViewer1->layoutComplete();
    ppViewer1->rethrowLayoutError();
}

// Replaces whatever the field holds, including a number not yet confirmed. Setting the value does
// not navigate, since only leaving the field or confirming the number does, so the viewer and the
// field cannot set each other off in a loop.
void TF_Preview::ppViewer1PageChange(QObject*) { pageNumberEdit->setValue(ppViewer1->absolutePageNo()); }

void TF_Preview::ppViewer1StatusChange(QObject*) { L_Status->setText(ppViewer1->statusText()); }

void TF_Preview::NumEdit1Enter(QObject*) {}

// Serves two cases: the focus leaving the field, and the key that confirms the typed page, where
// the focus stays.
void TF_Preview::NumEdit1Exit(QObject*)
{
    // Closing the window takes the focus away too, and before the report is generated
    // there are no pages: nothing to go to then.
    if (!isVisible() || !ppViewer1->document()) return;
    const int page =
        preview::pageNumberOf(pageNumberEdit->Value(), display::FormatSettings::current().decimalSeparator);
    if (!ppViewer1->hasPage(page)) {
        // A page the report does not have is refused: the page shown stays, and the field
        // says which it is, ready for another number.
        const int pages = ppViewer1->pageCount();
        ui::warning(pages == 1 ? tr("A página %1 não existe: o relatório tem 1 página.").arg(page)
                               : tr("A página %1 não existe: o relatório tem %2 páginas.").arg(page).arg(pages));
        // The field is rewritten before selectAll, so the selection covers the new number. With
        // page 2 of 4 in view and 9 typed, the message names 9 and 4, then the field shows 2
        // again, selected.
        ppViewer1PageChange(ppViewer1);
        pageNumberEdit->setFocus(Qt::OtherFocusReason);
        pageNumberEdit->selectAll();
        return;
    }
    ppViewer1->gotoPage(page);
    // The field shows the page shown, also when that page was already in view.
    if (pageNumberEdit->Value() != ppViewer1->absolutePageNo()) ppViewer1PageChange(ppViewer1);
}

// Keyboard scrolling lives in the page field because that is where the focus normally rests. The
// line actions move by lineIncrement() on either axis: from position 100 with an increment of 20,
// up gives 80 and down gives 120.
void TF_Preview::NumEdit1KeyDown(QObject* sender, int key, Qt::KeyboardModifiers shift)
{
    report::ReportViewer& v = *ppViewer1;
    switch (preview::keyAction(key, shift)) {
    case preview::KeyAction::None: break;
    case preview::KeyAction::GotoTypedPage: NumEdit1Exit(sender); break;
    case preview::KeyAction::PageUp: v.scrollPageUp(); break;
    case preview::KeyAction::PageDown: v.scrollPageDown(); break;
    case preview::KeyAction::FirstPage: v.firstPage(); break;
    case preview::KeyAction::LastPage: v.lastPage(); break;
    case preview::KeyAction::ScrollTop: v.setVerticalPosition(0); break;
    case preview::KeyAction::ScrollBottom: v.setVerticalPosition(v.verticalMaximum()); break;
    case preview::KeyAction::LineLeft: v.setHorizontalPosition(v.horizontalPosition() - v.lineIncrement()); break;
    case preview::KeyAction::LineUp: v.setVerticalPosition(v.verticalPosition() - v.lineIncrement()); break;
    case preview::KeyAction::LineRight: v.setHorizontalPosition(v.horizontalPosition() + v.lineIncrement()); break;
    case preview::KeyAction::LineDown: v.setVerticalPosition(v.verticalPosition() + v.lineIncrement()); break;
    }
}

// A text that zoomForItem does not know leaves the zoom as it is. The focus goes back to the page
// field in either case, so the scrolling keys work right after a choice.
void TF_Preview::AdrockComboBox1Change(QObject*)
{
    if (const auto zoom = preview::zoomForItem(zoomChooser->currentText())) {
        switch (zoom->kind) {
        case preview::Zoom::Kind::PageWidth: ppViewer1->setZoomSetting(report::ReportViewer::ZoomSetting::PageWidth); break;
        case preview::Zoom::Kind::WholePage: ppViewer1->setZoomSetting(report::ReportViewer::ZoomSetting::WholePage); break;
        case preview::Zoom::Kind::Percentage: ppViewer1->setZoomPercentage(zoom->percent); break;
        }
    }
    pageNumberEdit->setFocus(Qt::OtherFocusReason);
}

// The navigation buttons do not touch the page field; it follows through the viewer's pageChanged
// signal.
void TF_Preview::SpeedButton3Click(QObject*) { ppViewer1->firstPage(); }
void TF_Preview::SpeedButton4Click(QObject*) { ppViewer1->priorPage(); }
void TF_Preview::SpeedButton5Click(QObject*) { ppViewer1->nextPage(); }
void TF_Preview::SpeedButton6Click(QObject*) { ppViewer1->lastPage(); }
void TF_Preview::B_ImprimeClick(QObject*) { ppViewer1->print(); }
// Closing the dialog ends exec() with Cancelled still false, so Execute returns normally.
void TF_Preview::B_SairClick(QObject*) { close(); }
// Goes through the button rather than calling print() directly: click() does nothing on a disabled
// button, so disabling it also stops the menu item and Ctrl+P.
void TF_Preview::Imprime1Click(QObject*) { B_Imprime->click(); }
void TF_Preview::Sair1Click(QObject*) { B_Sair->click(); }
void TF_Preview::Irparapgina1Click(QObject*) { pageNumberEdit->setFocus(Qt::ShortcutFocusReason); }
// Taking the focus from the page field runs NumEdit1Exit first, so a number typed there is applied
// or refused on the way to the list.
void TF_Preview::Zoom1Click(QObject*) { zoomChooser->setFocus(Qt::ShortcutFocusReason); }
