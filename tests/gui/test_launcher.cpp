// The report window through the launcher, as the ERP's users meet it: comissao-host on the
// X server of run-under-x with its window manager, keys sent as a person types them
// (xdotool), the screen watched through the window manager's stacking list (xprop).
#include "tests/support/TestDatabase.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace {

// One X tool run to its end; its standard output.
QString tool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " " << args.join(u' ').toStdString() << " did not end";
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString xdotool(const QStringList& args) { return tool(QStringLiteral("xdotool"), args); }

// The windows the window manager stacks, bottom to top, as they change: xprop reports every
// change of the root window's _NET_CLIENT_LIST_STACKING the moment it happens.
class StackingWatch {
public:
    StackingWatch()
    {
        QObject::connect(&spy_, &QProcess::readyReadStandardOutput, [this] {
            while (spy_.canReadLine()) {
                const QString line = QString::fromUtf8(spy_.readLine());
                static const QRegularExpression id(QStringLiteral("0x[0-9a-f]+"));
                std::vector<qulonglong> ids;
                for (auto it = id.globalMatch(line); it.hasNext();) ids.push_back(it.next().captured().toULongLong(nullptr, 16));
                windows_ = ids;
                changed_.restart();
            }
        });
        spy_.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-spy"),
                                             QStringLiteral("_NET_CLIENT_LIST_STACKING")});
        spy_.waitForStarted();
        changed_.start();
    }
    ~StackingWatch()
    {
        spy_.kill();
        spy_.waitForFinished();
    }
    qulonglong top() const { return windows_.empty() ? 0 : windows_.back(); }
    bool contains(qulonglong window) const { return std::find(windows_.begin(), windows_.end(), window) != windows_.end(); }
    // Milliseconds since the list last changed.
    qint64 sinceChange() const { return changed_.elapsed(); }

private:
    QProcess spy_;
    std::vector<qulonglong> windows_;
    QElapsedTimer changed_;
};

QString hex(qulonglong window) { return QStringLiteral("0x") + QString::number(window, 16); }

QString role(qulonglong window) { return tool(QStringLiteral("xprop"), {QStringLiteral("-id"), hex(window), QStringLiteral("WM_WINDOW_ROLE")}); }

bool viewable(qulonglong window)
{
    return tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), hex(window)}).contains(QStringLiteral("IsViewable"));
}

int number(PGconn* c, const std::string& sql)
{
    PGresult* r = PQexec(c, sql.c_str());
    const int n = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 ? std::stoi(PQgetvalue(r, 0, 0)) : -1;
    PQclear(r);
    return n;
}

// While the CT-e table is locked by another session, "Visualiza" (Alt+V) twenty times in a
// row: each time the progress window is on the screen, on top, within a second of the key,
// while the report's statement waits on the lock; its "Cancelar" (or Esc) ends the statement
// on the server within a second; the next Alt+V starts the report again.
TEST(Launcher, TheProgressWindowComesWhileTheStatementWaitsOnALock)
{
    const testsupport::TestDb& db = testsupport::database();
    PGconn* locker = testsupport::connect(db);
    PGconn* observer = testsupport::connect(db);
    QProcess host;
    const auto cleanUp = qScopeGuard([&] {
        if (host.state() != QProcess::NotRunning) {
            host.kill();
            host.waitForFinished();
        }
        PQfinish(observer);
        PQfinish(locker);
    });
    const std::string others = "datname = current_database() and pid not in (" + std::to_string(PQbackendPID(locker))
                               + ", " + std::to_string(PQbackendPID(observer)) + ")";
    StackingWatch stacking;

    host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host.start(QStringLiteral(COMISSAO_HOST_PATH), {QStringLiteral("--connection"), QString::fromStdString(db.conninfo)});
    ASSERT_TRUE(host.waitForStarted());
    const QString pid = QString::number(host.processId());
    QString found;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        found = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid,
                         QStringLiteral("--name"), QStringLiteral("Relatório de Faturamento")}).trimmed();
        return !found.isEmpty();
    }, 30000)) << "the report window did not show";
    const qulonglong window = found.split(u'\n').first().toULongLong();
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
    // The company list has the focus; Tab goes to the period.
    xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
    xdotool({QStringLiteral("type"), QStringLiteral("01012024")});
    xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
    xdotool({QStringLiteral("type"), QStringLiteral("31122024")});
    xdotool({QStringLiteral("key"), QStringLiteral("Tab")});

    testsupport::exec(locker, "begin; lock table korva_fis.cte in access exclusive mode");
    std::vector<qint64> shown, freed;
    for (int run = 1; run <= 20; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        QElapsedTimer pressed;
        pressed.start();
        xdotool({QStringLiteral("key"), QStringLiteral("alt+v")});
        qulonglong progress = 0;
        const bool came = QTest::qWaitFor([&] {
            const qulonglong top = stacking.top();
            if (top == 0 || top == window) return false;
            if (progress != top && role(top).contains(QStringLiteral("F_Progresso"))) progress = top;
            return progress == top;
        }, 15000);
        const qint64 after = pressed.elapsed() - stacking.sinceChange();
        ASSERT_TRUE(came) << "no progress window within 15 s";
        shown.push_back(after);
        EXPECT_LE(after, 1000) << "the progress window came after " << after << " ms";
        EXPECT_TRUE(viewable(progress));
        EXPECT_GE(number(observer, "select count(*) from pg_stat_activity where " + others
                                       + " and state = 'active' and wait_event_type = 'Lock'"),
                  1)
            << "the report's statement waits on the lock";

        // "Cancelar" (the button in the middle of the window's bottom), or Esc every other run.
        const QString geometry = xdotool({QStringLiteral("getwindowgeometry"), hex(progress)});
        static const QRegularExpression size(QStringLiteral("Geometry: (\\d+)x(\\d+)"));
        const auto m = size.match(geometry);
        ASSERT_TRUE(m.hasMatch()) << geometry.toStdString();
        QElapsedTimer clicked;
        clicked.start();
        if (run % 2 == 1)
            xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), hex(progress),
                     QString::number(m.captured(1).toInt() / 2), QString::number(m.captured(2).toInt() - 22),
                     QStringLiteral("click"), QStringLiteral("1")});
        else
            xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return number(observer, "select count(*) from pg_stat_activity where " + others + " and state = 'active'") == 0;
        }, 5000)) << "the statements still run 5 s after Cancelar";
        freed.push_back(clicked.elapsed());
        EXPECT_LE(freed.back(), 1000) << "the server was freed " << freed.back() << " ms after Cancelar";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !stacking.contains(progress); }, 5000)) << "the progress window stayed";
    }
    testsupport::exec(locker, "rollback");
    std::sort(shown.begin(), shown.end());
    std::sort(freed.begin(), freed.end());
    std::cerr << "progress window after Alt+V: " << shown.front() << " to " << shown.back()
              << " ms; server freed after Cancelar or Esc: " << freed.front() << " to " << freed.back() << " ms\n";

    xdotool({QStringLiteral("key"), QStringLiteral("alt+s")});
    EXPECT_TRUE(host.waitForFinished(15000)) << "the launcher did not end after Alt+S";
    EXPECT_EQ(host.exitCode(), 0);
}

} // namespace
