#include "platform/ui/Progress.h"

#include "platform/ui/Guard.h"
#include "platform/ui/WaitCursor.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>

#include <libpq-fe.h>

namespace ui {

namespace {

Progress* g_current = nullptr;
int g_showDelay = 500;

QString tr(const char* text) { return QCoreApplication::translate("ui::Progress", text); }

} // namespace

void Progress::setShowDelay(int milliseconds) { g_showDelay = std::max(0, milliseconds); }

Progress::Progress(QWidget* parent, const QString& text)
    : parent_(parent),
      text_(text.isEmpty() ? tr("Consultando o banco de dados...") : text),
      cursor_(std::make_unique<WaitCursor>(CursorShape::SqlWait)),
      previous_(std::exchange(g_current, this)),
      waiter_(this),
      pages_([this](int pageNo) { layingOut(pageNo); }),
      output_([this](int pageNo, int pageCount) { printing(pageNo, pageCount); })
{
    started_.start();
    lastEvents_.start();
}

Progress::~Progress()
{
    g_current = previous_;
    if (dialog_) delete dialog_.data();
}

Progress* Progress::current() { return g_current; }

Progress::Scope Progress::scope(QWidget* parent, const QString& text)
{
    return [parent = QPointer<QWidget>(parent), text](const std::function<void()>& work) {
        Progress progress(parent, text);
        work();
    };
}

void Progress::setText(const QString& text)
{
    text_ = text;
    if (label_) label_->setText(text_);
}

QString Progress::layingOutText(int pageNo) { return tr("Montando a página %1...").arg(pageNo); }

void Progress::layingOut(int pageNo)
{
    setText(layingOutText(pageNo));
    setShare(0, 0);
    keepAlive();
}

void Progress::setShare(int done, int total)
{
    done_ = done;
    total_ = total;
    if (!bar_) return;
    // Busy while the length of the work is not known (a statement, a layout).
    bar_->setRange(0, total_);
    bar_->setValue(done_);
}

QString Progress::printingText(int pageNo, int pageCount)
{
    return tr("Imprimindo a página %1 de %2...").arg(pageNo).arg(pageCount);
}

void Progress::printing(int pageNo, int pageCount)
{
    setText(printingText(pageNo, pageCount));
    setShare(pageNo - 1, pageCount);
    keepAlive();
}

void Progress::keepAlive()
{
    if (!cancelled_ && lastEvents_.elapsed() >= 50) processEvents(false);
    if (cancelled_) throw db::Cancelled();
}

void Progress::cancel()
{
    if (cancelled_) return;
    cancelled_ = true;
    setText(tr("Cancelando..."));
    if (running_) db::cancelRunning(running_);
}

void Progress::showWhenDue()
{
    if (dialog_ || (!due_ && started_.elapsed() < g_showDelay)) return;
    auto* d = new QDialog(parent_, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    d->setObjectName(QStringLiteral("F_Progresso"));
    // Its title is the report window's: the window system tells the two apart by the role.
    d->setWindowRole(QStringLiteral("F_Progresso"));
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    d->setWindowTitle(parent_ ? parent_->window()->windowTitle() : QString());
    d->setWindowModality(parent_ ? Qt::WindowModal : Qt::ApplicationModal);
    auto* box = new QVBoxLayout(d);
    auto* label = new QLabel(text_, d);
    label->setObjectName(QStringLiteral("L_Progresso"));
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(printingText(99999, 99999)) + 40);
    auto* bar = new QProgressBar(d);
    bar->setTextVisible(false);
    auto* button = new QPushButton(tr("Cancelar"), d);
    button->setObjectName(QStringLiteral("B_Cancelar"));
    box->addWidget(label);
    box->addWidget(bar);
    box->addWidget(button, 0, Qt::AlignHCenter);
    // Esc and the close box cancel as the button does.
    QObject::connect(d, &QDialog::rejected, d, guarded([this] { cancel(); }));
    QObject::connect(button, &QPushButton::clicked, d, guarded([this] { cancel(); }));
    // As big as its contents, never resized nor maximised.
    box->setSizeConstraint(QLayout::SetFixedSize);
    dialog_ = d;
    label_ = label;
    bar_ = bar;
    setShare(done_, total_);
    d->show();
}

void Progress::processEvents(bool waitForMore)
{
    showWhenDue();
    // Before the window shows, the user's clicks and keys wait for the end of the work.
    QEventLoop::ProcessEventsFlags flags = dialog_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
    if (waitForMore) flags |= QEventLoop::WaitForMoreEvents;
    QCoreApplication::processEvents(flags);
    lastEvents_.restart();
}

bool Progress::waitForAnswer(PGconn* conn)
{
    if (cancelled_) db::cancelRunning(conn); // cancelled between two statements
    running_ = conn;
    const auto done = qScopeGuard([this] { running_ = nullptr; });
    // A long answer is waited for part by part while its rows arrive: events run between
    // the parts too, not only while the server is silent.
    if (lastEvents_.elapsed() >= 50) processEvents(false);
    const int socket = PQsocket(conn);
    if (socket < 0) return cancelled_;
    // The socket and a timer for the window's delay wake the loop; nothing else is needed.
    // The timer's firing itself makes the window due: a timer may fire a little before its
    // time, and the loop, woken by nothing else while the server waits (on a lock, say),
    // would otherwise go back to sleep without the window until the answer came.
    QSocketNotifier readable(static_cast<qintptr>(socket), QSocketNotifier::Read);
    QTimer due;
    due.setSingleShot(true);
    due.setTimerType(Qt::PreciseTimer);
    QObject::connect(&due, &QTimer::timeout, [this] { due_ = true; });
    due.start(std::max<qint64>(0, g_showDelay - started_.elapsed()));
    for (;;) {
        if (!PQconsumeInput(conn)) break; // a broken connection: the result tells why
        if (!PQisBusy(conn)) break;
        processEvents(true);
    }
    return cancelled_;
}

} // namespace ui
