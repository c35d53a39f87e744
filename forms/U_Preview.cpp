#include "forms/U_Preview.h"

#include "forms/C_Global_Form5.h"
#include "forms/C_NumEdit.h"
#include "forms/PreviewLogic.h"
#include "platform/format/FormatSettings.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/Guard.h"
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

QFrame* loweredPanel(const QString& name, QWidget* parent, QSize size)
{
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setFixedSize(size);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Sunken);
    return p;
}

QLabel* groupTitle(const QString& name, QWidget* panel)
{
    auto* l = new QLabel(panel);
    l->setObjectName(name);
    l->setGeometry(7, 3, panel->width() - 14, std::max(15, l->fontMetrics().height()));
    return l;
}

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
    ppViewer1->setZoomSetting(report::ReportViewer::ZoomSetting::PageWidth);
    layout->addWidget(ppViewer1, 1);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    auto* statusLayout = new QHBoxLayout(Panel1);
    statusLayout->setContentsMargins(2, 0, 2, 0);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont bold = L_Status->font();
    bold.setBold(true);
    L_Status->setFont(bold);
    QPalette black = L_Status->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    L_Status->setPalette(black);
    statusLayout->addWidget(L_Status);
    layout->addWidget(Panel1);

    buildMenu();

    ui::connect(ppViewer1, &report::ReportViewer::pageChanged, this, [this] { ppViewer1PageChange(ppViewer1); });
    ui::connect(ppViewer1, &report::ReportViewer::statusChanged, this, [this] { ppViewer1StatusChange(ppViewer1); });
    ui::connect(ppViewer1, &report::ReportViewer::layoutEnded, this, [this] { ppViewer1LayoutEnded(ppViewer1); });
    // A page not laid out yet is waited for with the progress window; "Cancelar" there
    // closes the preview, as a cancelled report shows nothing.
    ppViewer1->setWaitScope([this](const std::function<void()>& wait) {
        try {
            ui::Progress progress(this, ui::Progress::layingOutText(ppViewer1->pageCount() + 1));
            wait();
        } catch (const db::Cancelled&) {
            Cancelled = true;
            reject();
            throw;
        }
    });
    ui::connect(NumEdit1, &TNumEdit::OnEnter, this, [this] { NumEdit1Enter(NumEdit1); });
    ui::connect(NumEdit1, &TNumEdit::OnExit, this, [this] { NumEdit1Exit(NumEdit1); });
    ui::connect(NumEdit1, &TNumEdit::OnKeyDown, this,
                [this](int key, Qt::KeyboardModifiers shift) { NumEdit1KeyDown(NumEdit1, key, shift); });
    ui::connect(AdrockComboBox1, &QComboBox::currentIndexChanged, this,
                [this] { AdrockComboBox1Change(AdrockComboBox1); });
    ui::connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(SpeedButton3); });
    ui::connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(SpeedButton4); });
    ui::connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(SpeedButton5); });
    ui::connect(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(SpeedButton6); });
    ui::connect(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(B_Imprime); });
    ui::connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });
    ui::connect(Imprime1, &QAction::triggered, this, [this] { Imprime1Click(Imprime1); });
    ui::connect(Irparapgina1, &QAction::triggered, this, [this] { Irparapgina1Click(Irparapgina1); });
    ui::connect(Zoom1, &QAction::triggered, this, [this] { Zoom1Click(Zoom1); });
    ui::connect(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });
}

TF_Preview::~TF_Preview() = default;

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

    Panel4 = new QFrame(ToolBar1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedSize(543, 50);
    ToolBar1->addWidget(Panel4);

    Panel2 = loweredPanel(QStringLiteral("Panel2"), Panel4, QSize(155, 49));
    Panel2->move(0, 0);
    Label2 = groupTitle(QStringLiteral("Label2"), Panel2);
    Label2->setText(QStringLiteral("Paginação"));
    SpeedButton3 = speedButton(QStringLiteral("SpeedButton3"), Panel2, 7, QStyle::SP_MediaSkipBackward);
    SpeedButton3->setToolTip(QStringLiteral("Primeira página"));
    SpeedButton4 = speedButton(QStringLiteral("SpeedButton4"), Panel2, 34, QStyle::SP_MediaSeekBackward);
    SpeedButton4->setToolTip(QStringLiteral("Página anterior"));
    // The page-number field is the window's first control in tab order: it takes the
    // focus when the window opens, which generates the report.
    NumEdit1 = new TNumEdit(Panel2);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setGeometry(61, 20, 34, 25);
    NumEdit1->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setValue(1);
    QFont pageFont = NumEdit1->font();
    pageFont.setBold(true);
    pageFont.setPixelSize(13);
    NumEdit1->setFont(pageFont);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->installEventFilter(this);
    SpeedButton5 = speedButton(QStringLiteral("SpeedButton5"), Panel2, 98, QStyle::SP_MediaSeekForward);
    SpeedButton5->setToolTip(QStringLiteral("Próxima página"));
    SpeedButton6 = speedButton(QStringLiteral("SpeedButton6"), Panel2, 125, QStyle::SP_MediaSkipForward);
    SpeedButton6->setToolTip(QStringLiteral("Última página"));

    AdrockComboBox1 = new QComboBox;
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setEditable(false);
    AdrockComboBox1->addItems(preview::zoomItems());
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    // At least 124 wide, and as wide as the longest entry needs in this font.
    AdrockComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const int zoomWidth = std::max(124, AdrockComboBox1->sizeHint().width());
    Panel3 = loweredPanel(QStringLiteral("Panel3"), Panel4, QSize(zoomWidth + 14, 49));
    Panel3->move(Panel2->width() + 2, 0);
    Label3 = groupTitle(QStringLiteral("Label3"), Panel3);
    Label3->setText(QStringLiteral("Zoom"));
    AdrockComboBox1->setParent(Panel3);
    AdrockComboBox1->setGeometry(7, 20, zoomWidth, 25);
    Panel4->setFixedWidth(543 + zoomWidth - 124);
}

void TF_Preview::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const QString& name, const QString& caption, const QKeySequence& shortcut) {
        QAction* a = PopupMenu1->addAction(caption);
        a->setObjectName(name);
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a); // the window's menu: its shortcuts work anywhere in the window
        return a;
    };
    Imprime1 = item(QStringLiteral("Imprime1"), QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Irparapgina1 =
        item(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = item(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N3"));
    Sair1 = item(QStringLiteral("Sair1"), QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));
    setContextMenuPolicy(Qt::CustomContextMenu);
    ui::connect(this, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& pos) { PopupMenu1->popup(mapToGlobal(pos)); });
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* event)
{
    // The menu's shortcuts come before the page field's own use of the keys (Ctrl+Z
    // would otherwise be the field's undo).
    if (watched == NumEdit1 && event->type() == QEvent::ShortcutOverride) {
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QAction* a : PopupMenu1->actions())
            if (!a->isSeparator() && a->shortcut() == pressed) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Preview::Execute(report::Report* report)
{
    ppViewer1->setReport(report);
    setWindowState(windowState() | Qt::WindowMaximized);
    Cancelled = false;
    exec();
    // A cancelled report ends the command that showed it (nothing more is printed).
    if (Cancelled) throw db::Cancelled();
}

void TF_Preview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) ui::guard([this] { FormShow(this); });
}

void TF_Preview::FormShow(QObject*)
{
    Executed = false;
    {
        // The viewer starts at page width from its own settings.
        const QSignalBlocker quiet(AdrockComboBox1);
        AdrockComboBox1->setCurrentIndex(0);
    }
    NumEdit1->setFocus(Qt::OtherFocusReason);
    // Laid out once the window is up: it paints (empty) at once, page 1 follows as soon
    // as it is laid out and the rest while the user reads.
    QTimer::singleShot(0, this, ui::guarded([this] { Generate(); }));
}

void TF_Preview::Generate()
{
    if (!isVisible()) return;
    ppViewer1->printToDevices();
    // The page field, entered as the window opened, now shows 1: typing replaces it.
    if (focusWidget() == NumEdit1) NumEdit1->selectAll();
}

void TF_Preview::ppViewer1LayoutEnded(QObject*)
{
    Executed = ppViewer1->layoutComplete();
    ppViewer1->rethrowLayoutError();
}

void TF_Preview::ppViewer1PageChange(QObject*) { NumEdit1->setValue(ppViewer1->absolutePageNo()); }

void TF_Preview::ppViewer1StatusChange(QObject*) { L_Status->setText(ppViewer1->statusText()); }

void TF_Preview::NumEdit1Enter(QObject*) {}

void TF_Preview::NumEdit1Exit(QObject*)
{
    ppViewer1->gotoPage(preview::pageNumberOf(NumEdit1->Value(), display::FormatSettings::current().decimalSeparator));
    // A number beyond the pages shows the last (or first) page; the field shows the
    // page shown, also when that page was already in view.
    if (NumEdit1->Value() != ppViewer1->absolutePageNo()) ppViewer1PageChange(ppViewer1);
}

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

void TF_Preview::AdrockComboBox1Change(QObject*)
{
    if (const auto zoom = preview::zoomForItem(AdrockComboBox1->currentText())) {
        switch (zoom->kind) {
        case preview::Zoom::Kind::PageWidth: ppViewer1->setZoomSetting(report::ReportViewer::ZoomSetting::PageWidth); break;
        case preview::Zoom::Kind::WholePage: ppViewer1->setZoomSetting(report::ReportViewer::ZoomSetting::WholePage); break;
        case preview::Zoom::Kind::Percentage: ppViewer1->setZoomPercentage(zoom->percent); break;
        }
    }
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TF_Preview::SpeedButton3Click(QObject*) { ppViewer1->firstPage(); }
void TF_Preview::SpeedButton4Click(QObject*) { ppViewer1->priorPage(); }
void TF_Preview::SpeedButton5Click(QObject*) { ppViewer1->nextPage(); }
void TF_Preview::SpeedButton6Click(QObject*) { ppViewer1->lastPage(); }
void TF_Preview::B_ImprimeClick(QObject*) { ppViewer1->print(); }
void TF_Preview::B_SairClick(QObject*) { close(); }
void TF_Preview::Imprime1Click(QObject*) { B_Imprime->click(); }
void TF_Preview::Sair1Click(QObject*) { B_Sair->click(); }
void TF_Preview::Irparapgina1Click(QObject*) { NumEdit1->setFocus(Qt::ShortcutFocusReason); }
void TF_Preview::Zoom1Click(QObject*) { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); }
