#pragma once

#include "platform/db/StatementWait.h"
#include "platform/report/Devices.h"
#include "platform/report/Layout.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <functional>

#include <memory>

class QDialog;
class QLabel;
class QProgressBar;
class QWidget;

namespace ui {

class WaitCursor;

// What the user sees while a report is made: the wait cursor at once and, past half a
// second, a small window over the report window that says what is happening
// ("Consultando o banco de dados...", "Montando a página N...", "Imprimindo a página N de
// M...") with "Cancelar".
//
// For its lifetime it is the statement waiter (statements run while the event loop goes
// on, so windows keep painting), the layout's page hook and the output hook of printers and
// PDF files. "Cancelar" stops the running statement on the server (the connection stays
// open and usable), the layout at the next page, or the printing at the next page (a file
// is not written, a printer's job is aborted); the action then ends with db::Cancelled,
// which the handler wrapper drops.
// Until the window shows, the user's input waits: the action cannot be started twice.
class Progress : public db::StatementWaiter {
public:
    explicit Progress(QWidget* parent, const QString& text = {});
    ~Progress() override;
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // The one at work, or nullptr.
    static Progress* current();
    // Runs work with a progress window over parent (text: its first words): the shape of
    // the work scopes of Report::print and of the preview.
    using Scope = std::function<void(const std::function<void()>& work)>;
    static Scope scope(QWidget* parent, const QString& text = {});

    void setText(const QString& text);
    QString text() const { return text_; }
    // "Montando a página N..."
    static QString layingOutText(int pageNo);
    // Shows "Montando a página N...", lets events run and stops when cancelled.
    void layingOut(int pageNo);
    // "Imprimindo a página N de M..."
    static QString printingText(int pageNo, int pageCount);
    // Shows "Imprimindo a página N de M...", lets events run and stops when cancelled.
    void printing(int pageNo, int pageCount);
    // Lets pending events run (at most every 50 ms, showing the window once half a
    // second has passed); throws db::Cancelled once the user cancelled.
    void keepAlive();

    // As the "Cancelar" button: stops the running statement, or the work at its next step.
    void cancel();
    bool cancelled() const { return cancelled_; }

    // The window, once shown (tests press its button).
    QDialog* dialog() const { return dialog_; }

    bool waitForAnswer(PGconn* conn) override;

    // The delay before the window shows (tests shorten it).
    static void setShowDelay(int milliseconds);

private:
    void processEvents(bool waitForMore);
    void showWhenDue();
    // The bar: done of total, or busy when total is 0.
    void setShare(int done, int total);

    QPointer<QWidget> parent_;
    QString text_;
    QElapsedTimer started_;
    QElapsedTimer lastEvents_;
    std::unique_ptr<WaitCursor> cursor_;
    QPointer<QDialog> dialog_;
    QPointer<QLabel> label_;
    QPointer<QProgressBar> bar_;
    // The pages printed so far and their count while pages are printed; 0 otherwise.
    int done_ = 0, total_ = 0;
    PGconn* running_ = nullptr;
    bool cancelled_ = false;
    bool due_ = false; // the delay's timer has fired: the window shows at the next turn
    Progress* previous_ = nullptr;
    db::ScopedStatementWaiter waiter_;
    report::ScopedPageHook pages_;
    report::ScopedOutputHook output_;
};

} // namespace ui
