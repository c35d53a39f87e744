#pragma once

#include <exception>

typedef struct pg_conn PGconn;

namespace db {

// The user stopped the running statement. Not a failure: the action that ran it ends
// without a message (the handler wrapper discards it), the connection stays usable.
class Cancelled : public std::exception {
public:
    const char* what() const noexcept override { return "Operação cancelada pelo usuário"; }
};

// Waits for the answer to a statement sent on a connection. Without one installed a
// statement waits blocked, as a batch run wants; a window installs one that keeps its
// event loop running (progress, "Cancelar") while the server works.
class StatementWaiter {
public:
    virtual ~StatementWaiter() = default;
    // Returns once the next part of the connection's answer has arrived (PQisBusy false:
    // the next row, or the end) or the connection broke; a query reading many rows asks
    // again for every part that has not arrived yet. True when the user cancelled the
    // statement meanwhile: the statement was stopped on the server and the caller
    // discards its answer.
    virtual bool waitForAnswer(PGconn* conn) = 0;
};

// Installs the waiter used by every statement of the calling thread from now on (nullptr:
// wait blocked) and returns the one it replaces. The caller keeps it alive while it is
// installed.
StatementWaiter* setStatementWaiter(StatementWaiter* waiter);
StatementWaiter* statementWaiter();

// Installs a waiter for its own lifetime, then puts the previous one back.
class ScopedStatementWaiter {
public:
    explicit ScopedStatementWaiter(StatementWaiter* waiter) : previous_(setStatementWaiter(waiter)) {}
    ~ScopedStatementWaiter() { setStatementWaiter(previous_); }
    ScopedStatementWaiter(const ScopedStatementWaiter&) = delete;
    ScopedStatementWaiter& operator=(const ScopedStatementWaiter&) = delete;

private:
    StatementWaiter* previous_;
};

// Asks the server to stop the statement running on the connection (a cancel request on
// a second socket; the connection itself stays open). False when the request could not
// be sent.
bool cancelRunning(PGconn* conn);

} // namespace db
