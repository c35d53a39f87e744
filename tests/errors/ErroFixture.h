#pragma once

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "tests/support/Session.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <functional>
#include <string>
#include <memory>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The library's Data_Base, in the Oracle dialect, adopting a connection to a fresh copy
// of the template with the generated data; the current company is 1.
class ErroFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        session_ = std::make_unique<testsupport::Session>(
            testsupport::database("comissao_template"), db::Dialect::Oracle, QStringLiteral("Data_Base"), params());
        exec("CALL korva.pkg_korva__set_empresa(1)");
    }
    void TearDown() override
    {
        session_.reset();
    }
    // The parameter list of Data_Base (before it adopts the connection).
    virtual QStringList params() const { return {}; }

    // Runs SQL on the library's connection (session-private rows live there).
    void exec(const std::string& sql) { testsupport::exec(session_->conn(), sql); }
    // One number from the library's connection.
    double number(const QString& sql)
    {
        db::Query q(session_->database());
        q.setSql(sql);
        q.open();
        return q.field(0).asFloat();
    }
    // Whether the package's staging area exists in the library's session.
    bool hasStagingArea()
    {
        PGresult* r = PQexec(session_->conn(), "SELECT to_regclass('pg_temp.inconsistencia_contabil_pendente') IS NOT NULL");
        const bool yes = PQresultStatus(r) == PGRES_TUPLES_OK && std::string(PQgetvalue(r, 0, 0)) == "t";
        PQclear(r);
        return yes;
    }
    int rowsInTable() { return static_cast<int>(number(QStringLiteral("select count(*) from korva_fis.inconsistencia_contabilizacao"))); }
    // What the server still has staged for the session: moved into the table and counted
    // (the table is emptied again).
    int rowsStaged()
    {
        exec("CALL korva_fis.pkg_inconsistencia_contabil__grava_inconsistencia()");
        const int n = rowsInTable();
        exec("DELETE FROM korva_fis.inconsistencia_contabilizacao");
        return n;
    }

    std::unique_ptr<testsupport::Session> session_;
};

// Runs a check on the first modal window the code under test shows, while it is shown
// and active; the check closes it. Does nothing when no modal window appears while it lives.
class OnModal {
public:
    explicit OnModal(std::function<void(QWidget*)> check) : check_(std::move(check))
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible()) return;
            timer_.stop();
            ++calls_;
            // The offscreen platform has no window manager to activate the window.
            QApplication::setActiveWindow(w);
            check_(w);
            if (w->isVisible()) w->close(); // a check that failed half-way

        });
        timer_.start();
    }
    int calls() const { return calls_; }

private:
    QTimer timer_;
    std::function<void(QWidget*)> check_;
    int calls_ = 0;
};
