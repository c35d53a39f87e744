#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/StatementWait.h"
#include "tests/support/Session.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <poll.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using db::Database;
using db::DbError;
using db::Dialect;
using db::FieldType;
using db::Query;

// A database named like the library's alias, adopting a fresh connection of the test's.
class QueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto& t = testsupport::database("comissao_schema");
        session_ = std::make_unique<testsupport::Session>(t, db::Dialect::PostgreSQL);
    }
    void TearDown() override
    {
        session_.reset();
    }
    std::unique_ptr<testsupport::Session> session_;
};

TEST_F(QueryTest, ParameterUsedThreeTimesTakesOneValue)
{
    Query q(QStringLiteral("data_base")); // the alias is matched without letter case
    q.addLine(QStringLiteral("select :v::numeric + 1 as a, :V::numeric * 2 as b,"));
    q.addLine(QStringLiteral("       :v::numeric - 1 as c, :w::text as d"));
    q.param(QStringLiteral("v")).setFloat(10.5);
    q.param(QStringLiteral("W")).setString(QStringLiteral("x"));
    EXPECT_EQ(q.paramNames(), (QStringList{QStringLiteral("V"), QStringLiteral("W")}));
    q.open();
    EXPECT_DOUBLE_EQ(q.fieldByName(QStringLiteral("a")).asFloat(), 11.5);
    EXPECT_DOUBLE_EQ(q.fieldByName(QStringLiteral("b")).asFloat(), 21.0);
    EXPECT_DOUBLE_EQ(q.fieldByName(QStringLiteral("c")).asFloat(), 9.5);
    EXPECT_TRUE(q.preparedText().contains(QStringLiteral("$1::numeric + 1")));
    EXPECT_FALSE(q.preparedText().contains(QStringLiteral("$3")));
}

TEST_F(QueryTest, EveryValueTypeRoundTrips)
{
    Query q(session_->database());
    q.setSql(QStringLiteral("select :f as f, :i as i, :d as d, :dt as dt, :s::text as s, "
                            ":n::numeric as n, :b as b, 12.3400::numeric as dec, "
                            "'2026-01-02 03:04:05'::timestamp(0) as ts"));
    q.param(QStringLiteral("f")).setFloat(1234.56);
    q.param(QStringLiteral("i")).setInteger(-42);
    q.param(QStringLiteral("d")).setDate(QDate(2026, 2, 28));
    q.param(QStringLiteral("dt")).setDateTime(QDateTime(QDate(2026, 3, 1), QTime(23, 59, 58)));
    q.param(QStringLiteral("s")).setString(QStringLiteral("PAU D'ARCO – ação"));
    q.param(QStringLiteral("n")).setNull(FieldType::Float);
    q.param(QStringLiteral("b")).setBlob(QByteArray("BM\x00\x01\xff", 5));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("f")).type(), FieldType::Float);
    EXPECT_DOUBLE_EQ(q.fieldByName(QStringLiteral("f")).asFloat(), 1234.56);
    EXPECT_EQ(q.fieldByName(QStringLiteral("f")).asString(), QStringLiteral("1234,56"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("i")).asInteger(), -42);
    EXPECT_EQ(q.fieldByName(QStringLiteral("d")).asDateTime(), QDateTime(QDate(2026, 2, 28), QTime(0, 0)));
    EXPECT_EQ(q.fieldByName(QStringLiteral("d")).asString(), QStringLiteral("28/02/2026"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("dt")).asDateTime(), QDateTime(QDate(2026, 3, 1), QTime(23, 59, 58)));
    EXPECT_EQ(q.fieldByName(QStringLiteral("dt")).asString(), QStringLiteral("01/03/2026 23:59:58"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("s")).asString(), QStringLiteral("PAU D'ARCO – ação"));
    EXPECT_TRUE(q.fieldByName(QStringLiteral("n")).isNull());
    EXPECT_FALSE(q.fieldByName(QStringLiteral("n")).asVariant().isValid());
    EXPECT_EQ(q.fieldByName(QStringLiteral("b")).asBlob(), QByteArray("BM\x00\x01\xff", 5));
    EXPECT_EQ(q.fieldByName(QStringLiteral("dec")).rawText(), QStringLiteral("12.3400"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("dec")).asString(), QStringLiteral("12,34"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("ts")).type(), FieldType::DateTime);
    EXPECT_EQ(q.fieldByName(QStringLiteral("ts")).asDateTime().time(), QTime(3, 4, 5));
}

TEST_F(QueryTest, TextParameterConvertsLikeALiteral)
{
    // A value bound as text against a number converts as the server converts a literal.
    Query q(session_->database());
    q.setSql(QStringLiteral("select 1 as one where 12::numeric = :k"));
    q.param(QStringLiteral("k")).setString(QStringLiteral("12"));
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    q.param(QStringLiteral("k")).setString(QStringLiteral("doze"));
    try {
        q.open();
        FAIL() << "a text that is not a number must be refused";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("numeric"))) << e.message().toStdString();
    }
}

TEST_F(QueryTest, FieldsByNameIgnoreLetterCaseAndNavigate)
{
    Query q(session_->database());
    q.setSql(QStringLiteral("select g as \"Codigo\", 'n' || g as nome from generate_series(1, 3) g order by g"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("CODIGO")).asInteger(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("Nome")).asString(), QStringLiteral("n1"));
    EXPECT_EQ(q.findField(QStringLiteral("missing")), nullptr);
    EXPECT_THROW(q.fieldByName(QStringLiteral("missing")), DbError);
    EXPECT_TRUE(q.bof());
    EXPECT_FALSE(q.eof());

    int scrolls = 0;
    q.setAfterScroll([&](Query&) { ++scrolls; });
    QStringList seen;
    for (q.first(); !q.eof(); q.next()) seen << q.field(1).asString();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("n1"), QStringLiteral("n2"), QStringLiteral("n3")}));
    EXPECT_EQ(scrolls, 3); // first, then two moves; the step past the end is no move
    q.last();
    EXPECT_EQ(q.field(0).asInteger(), 3);
    q.prior();
    EXPECT_EQ(q.field(0).asInteger(), 2);
    EXPECT_FALSE(q.bof());
    q.prior();
    q.prior();
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.field(0).asInteger(), 1);
    EXPECT_EQ(q.recordCount(), 3);
}

TEST_F(QueryTest, EmptyResultAndUnboundParameter)
{
    Query q(session_->database());
    q.setSql(QStringLiteral("select 1 as x where false"));
    int opened = 0;
    q.setAfterOpen([&](Query&) { ++opened; });
    q.open();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.field(0).isNull());

    Query p(session_->database());
    p.setSql(QStringLiteral("select :nothing"));
    EXPECT_THROW(p.open(), DbError);
}

TEST_F(QueryTest, ServerErrorCarriesTheServersMessage)
{
    Query q(session_->database());
    q.setSql(QStringLiteral("select * from no_such_table"));
    try {
        q.open();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("relation \"no_such_table\" does not exist"));
    }
    // The connection is still usable after the failure.
    q.setSql(QStringLiteral("select 7 as n"));
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 7);
}

TEST_F(QueryTest, ExecSqlReportsRowsAffected)
{
    Query q(session_->database());
    q.setSql(QStringLiteral("create temp table tt(a int)"));
    q.execSql();
    q.setSql(QStringLiteral("insert into tt select generate_series(1, :n)"));
    q.param(QStringLiteral("n")).setInteger(4);
    q.execSql();
    EXPECT_EQ(q.rowsAffected(), 4);
    EXPECT_FALSE(q.isActive());
}

TEST_F(QueryTest, TerminatedConnectionRaisesAndTheProcessGoesOn)
{
    Query pid(session_->database());
    pid.setSql(QStringLiteral("select pg_backend_pid() as pid"));
    pid.open();
    const qint64 backend = pid.field(0).asInteger();

    PGconn* other = testsupport::connect(testsupport::database("comissao_schema"));
    testsupport::exec(other, "select pg_terminate_backend(" + std::to_string(backend) + ")");
    PQfinish(other);

    Query q(session_->database());
    q.setSql(QStringLiteral("select 1"));
    try {
        q.open();
        FAIL() << "a terminated connection must raise";
    } catch (const DbError& e) {
        // Said in the user's language, libpq's words as the detail.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Sem conexão com o banco de dados."))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("Detalhe: "))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("terminat"), Qt::CaseInsensitive)
                    || e.message().contains(QStringLiteral("closed"), Qt::CaseInsensitive))
            << e.message().toStdString();
    }
    // And every statement after it, also the one that asks nothing of a connection that is gone.
    try {
        q.open();
        FAIL() << "a closed connection must raise";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), db::noConnectionMessage(QStringLiteral("no connection to the server")));
    }
}

// Waits for the answer as a window does (the socket, not a blocking read) and presses
// "Cancelar" after a while; counts the statements it waited for.
class CancellingWaiter : public db::StatementWaiter {
public:
    explicit CancellingWaiter(int cancelAfterMs) : cancelAfterMs_(cancelAfterMs) {}
    bool waitForAnswer(PGconn* conn) override
    {
        ++waits;
        const auto start = std::chrono::steady_clock::now();
        bool cancelled = false;
        while (PQconsumeInput(conn) && PQisBusy(conn)) {
            pollfd fd{PQsocket(conn), POLLIN, 0};
            poll(&fd, 1, 20);
            if (!cancelled && cancelAfterMs_ >= 0
                && std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(cancelAfterMs_)) {
                EXPECT_TRUE(db::cancelRunning(conn));
                cancelled = true;
            }
        }
        return cancelled;
    }
    int waits = 0;

private:
    int cancelAfterMs_;
};

// Whether a statement containing `text` runs on the server, seen from another session.
bool runsOnServer(const std::string& text)
{
    PGconn* other = testsupport::connect(testsupport::database("comissao_schema"));
    const std::string sql = "select count(*) from pg_stat_activity where state = 'active' and query like '%"
                            + text + "%' and pid <> pg_backend_pid()";
    PGresult* r = PQexec(other, sql.c_str());
    const bool runs = PQresultStatus(r) == PGRES_TUPLES_OK && std::string(PQgetvalue(r, 0, 0)) != "0";
    PQclear(r);
    PQfinish(other);
    return runs;
}

TEST_F(QueryTest, CancelledStatementStopsOnTheServerAndTheConnectionGoesOn)
{
    Query q(session_->database());
    {
        // Answers arrive through the waiter, rows and errors alike.
        CancellingWaiter patient(-1);
        const db::ScopedStatementWaiter installed(&patient);
        // (a long answer is waited for in parts, as its rows arrive)
        q.setSql(QStringLiteral("select generate_series(1, 3) as n"));
        q.open();
        EXPECT_EQ(q.recordCount(), 3);
        const int waitsForRows = patient.waits;
        EXPECT_GE(waitsForRows, 1);
        q.setSql(QStringLiteral("select 1/0"));
        EXPECT_THROW(q.open(), DbError);
        EXPECT_GT(patient.waits, waitsForRows);
    }
    CancellingWaiter impatient(200);
    const db::ScopedStatementWaiter installed(&impatient);
    q.setSql(QStringLiteral("select pg_sleep(30), 'slow statement 7731' as marker"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(q.open(), db::Cancelled);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(2));
    EXPECT_FALSE(q.isActive());
    EXPECT_FALSE(runsOnServer("slow statement 7731"));
    // The same connection, not a new one, runs the next statement.
    EXPECT_EQ(PQstatus(session_->conn()), CONNECTION_OK);
    q.setSql(QStringLiteral("select 42 as n"));
    impatient = CancellingWaiter(-1);
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 42);
}

// Rows are read from the server a few at a time into the query's own store: values of
// every shape come back as the server sent them, whatever block of the store holds them.
TEST_F(QueryTest, NullsEmptyTextsAndLargeTextsReadBackExactly)
{
    Query q(session_->database());
    // Row 2 holds a text of 3 MB, larger than a block of the store; rows 1 and 3 sit
    // before and after it; row 4 has every value null.
    q.setSql(QStringLiteral("select n, t, v from (values "
                            "(1, '', null::numeric), "
                            "(2, repeat('ab', 1500000), 0.50), "
                            "(3, null, -7), "
                            "(null, null, null)) x(n, t, v) order by n nulls last"));
    q.open();
    ASSERT_EQ(q.recordCount(), 4);
    const db::Field& n = q.field(0);
    const db::Field& t = q.field(1);
    const db::Field& v = q.field(2);
    struct Expected {
        bool nNull, tNull, vNull;
        int textLength;
        const char* value;
    };
    const Expected rows[] = {{false, false, true, 0, ""}, {false, false, false, 3000000, "0,5"},
                             {false, true, false, 0, "-7"}, {true, true, true, 0, ""}};
    for (int r = 0; r < 4; ++r, q.next()) {
        SCOPED_TRACE(r);
        EXPECT_EQ(n.isNull(), rows[r].nNull);
        EXPECT_EQ(t.isNull(), rows[r].tNull);
        EXPECT_EQ(v.isNull(), rows[r].vNull);
        EXPECT_EQ(t.rawBytes().size(), rows[r].textLength);
        EXPECT_EQ(t.asString().size(), rows[r].textLength);
        if (!t.isNull()) {
            EXPECT_EQ(t.rawBytes().data()[t.rawBytes().size()], '\0'); // C text for the parsers
        }
        EXPECT_EQ(v.asString(), QString::fromUtf8(rows[r].value));
        if (!n.isNull()) {
            EXPECT_EQ(n.asInteger(), r + 1);
        }
    }
    EXPECT_TRUE(t.asStringAt(1).startsWith(QStringLiteral("abab")));
    EXPECT_TRUE(t.asStringAt(1).endsWith(QStringLiteral("abab")));

    // Many rows over many blocks, and rows without columns.
    q.setSql(QStringLiteral("select g, repeat(chr(65 + g % 26), g % 300) as t from generate_series(1, 60000) g"));
    q.open();
    ASSERT_EQ(q.recordCount(), 60000);
    qint64 sum = 0;
    bool textsRight = true;
    for (q.first(); !q.eof(); q.next()) {
        const qint64 g = q.field(0).asInteger();
        sum += g;
        const QString text = q.field(1).asString();
        textsRight = textsRight && text.size() == g % 300
                     && (text.isEmpty() || text.front() == QChar(char16_t(65 + g % 26)));
    }
    EXPECT_EQ(sum, qint64(60000) * 60001 / 2);
    EXPECT_TRUE(textsRight);
    q.moveTo(299); // g = 300: an empty text, not a null
    EXPECT_FALSE(q.field(1).isNull());
    EXPECT_EQ(q.field(1).rawBytes().size(), 0);
    q.setSql(QStringLiteral("select from generate_series(1, 3)"));
    q.open();
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.fieldCount(), 0);
}

// A value equal to the row before's is kept once: texts that are a prefix of the one
// before, or longer, empty after null and null after empty still read back as sent.
TEST_F(QueryTest, ValuesRepeatedFromTheRowBeforeReadBackAsSent)
{
    const std::vector<std::optional<QString>> sequence = {
        u"abc"_s, u"abc"_s, u"ab"_s, u"abc"_s, u"abcd"_s, u""_s, u""_s, std::nullopt, u""_s, std::nullopt,
        std::nullopt, u"x"_s, u"Razão Social Ltda"_s, u"Razão Social Ltda"_s, u"Razão Social"_s};
    QStringList values;
    for (const auto& v : sequence) values << (v ? u"'"_s + *v + u"'"_s : u"null"_s);
    Query q(session_->database());
    q.setSql(u"select n, v, v as w from unnest(array[%1]::text[]) with ordinality x(v, n) order by n"_s.arg(
        values.join(u',')));
    q.open();
    ASSERT_EQ(q.recordCount(), static_cast<int>(sequence.size()));
    for (int r = 0; r < q.recordCount(); ++r) {
        SCOPED_TRACE(r);
        q.moveTo(r);
        for (int f : {1, 2}) {
            EXPECT_EQ(q.field(f).isNull(), !sequence[r].has_value());
            EXPECT_EQ(q.field(f).asString(), sequence[r].value_or(QString()));
            EXPECT_EQ(q.field(f).rawBytes().size(), sequence[r].value_or(QString()).toUtf8().size());
        }
    }

    // 50 000 rows, the same 200 characters in runs of 1 000 rows, over many blocks: read
    // back whole, and held once per block rather than once per row (10 MB).
    q.setSql(QStringLiteral("select g, repeat(chr(65 + (g / 1000) % 26), 200) as t from generate_series(1, 50000) g"));
    q.open();
    ASSERT_EQ(q.recordCount(), 50000);
    int wrong = 0;
    for (q.first(); !q.eof(); q.next()) {
        const QString t = q.field(1).asString();
        const int g = static_cast<int>(q.field(0).asInteger());
        if (t != QString(200, QChar(char16_t(65 + (g / 1000) % 26)))) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_LT(q.rowBytes(), std::size_t(4) << 20);
    q.close();
    EXPECT_EQ(q.rowBytes(), 0u);
}

// A statement that fails after the server has sent part of its rows: the query reports
// the server's error and holds none of the rows it had read; the connection goes on.
TEST_F(QueryTest, StatementFailingAfterSomeRowsHoldsNothingAndReportsTheError)
{
    Query q(session_->database());
    q.setSql(QStringLiteral("select 1 as n"));
    q.open();
    // 200 000 rows of ~100 bytes: the first ones reach the client long before the last
    // row divides by zero.
    q.setSql(QStringLiteral("select g, repeat('x', 100) as t, 1 / (200000 - g) as d from generate_series(1, 200000) g"));
    try {
        q.open();
        FAIL() << "the division by zero must raise";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("division by zero"));
    }
    EXPECT_FALSE(q.isActive());
    EXPECT_EQ(q.recordCount(), 0);
    EXPECT_EQ(q.fieldCount(), 0);
    EXPECT_EQ(q.rowBytes(), 0u); // the rows read before the error are gone
    EXPECT_THROW(q.first(), DbError);
    EXPECT_EQ(PQtransactionStatus(session_->conn()), PQTRANS_IDLE);
    q.setSql(QStringLiteral("select 8 as n"));
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(0).asInteger(), 8);
}

// Waits as a window does and presses "Cancelar" once `cancelAfterMs` have passed since
// the statement was sent, however many parts of the answer have arrived meanwhile.
class CancellingDuringRows : public db::StatementWaiter {
public:
    explicit CancellingDuringRows(int cancelAfterMs) : cancelAfterMs_(cancelAfterMs) {}
    bool waitForAnswer(PGconn* conn) override
    {
        if (waits++ == 0) start_ = std::chrono::steady_clock::now();
        while (PQconsumeInput(conn) && PQisBusy(conn)) {
            pollfd fd{PQsocket(conn), POLLIN, 0};
            poll(&fd, 1, 20);
            if (!cancelled && std::chrono::steady_clock::now() - start_ >= std::chrono::milliseconds(cancelAfterMs_)) {
                EXPECT_TRUE(db::cancelRunning(conn));
                cancelled = true;
            }
        }
        return cancelled;
    }
    int waits = 0;
    bool cancelled = false;

private:
    int cancelAfterMs_;
    std::chrono::steady_clock::time_point start_;
};

TEST_F(QueryTest, CancelWhileTheRowsArriveStopsTheStatementAndHoldsNothing)
{
    Query q(session_->database());
    // A row every 5 ms, wide enough that the server sends them on in small batches: 10 s
    // of rows unless cancelled.
    q.setSql(QStringLiteral("select g, repeat('y', 2000) as t, pg_sleep(0.005) as s, 'rows of 5512' as marker "
                            "from generate_series(1, 2000) g"));
    CancellingDuringRows waiter(600);
    {
        const db::ScopedStatementWaiter installed(&waiter);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_THROW(q.open(), db::Cancelled);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    }
    EXPECT_TRUE(waiter.cancelled);
    EXPECT_GT(waiter.waits, 2); // rows had arrived, in several parts, before the cancel
    EXPECT_FALSE(q.isActive());
    EXPECT_EQ(q.recordCount(), 0);
    EXPECT_EQ(q.rowBytes(), 0u);
    EXPECT_FALSE(runsOnServer("rows of 5512"));
    EXPECT_EQ(PQstatus(session_->conn()), CONNECTION_OK);
    q.setSql(QStringLiteral("select 9 as n"));
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 9);
}

TEST_F(QueryTest, AdoptedHandleIsNeverClosed)
{
    {
        Database adopting(QStringLiteral("Adopting"), Dialect::PostgreSQL);
        adopting.setHandle(session_->conn());
        Query q(adopting);
        q.setSql(QStringLiteral("select 1 as x"));
        q.open();
        adopting.close();
        EXPECT_FALSE(q.isActive()); // closing the database closes its queries
        EXPECT_FALSE(adopting.connected());
    } // and the database goes
    ASSERT_EQ(PQstatus(session_->conn()), CONNECTION_OK);
    PGresult* r = PQexec(session_->conn(), "select 1");
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK);
    PQclear(r);
}

TEST(Database, OwnConnectionRunsTheAfterConnectHookOnlyForItself)
{
    const auto& t = testsupport::database("comissao_schema");
    Database own(QStringLiteral("Own_Base"), Dialect::PostgreSQL);
    own.setParams({QStringLiteral("SERVER NAME=") + QString::fromStdString(t.conninfo),
                   QStringLiteral("USER NAME=postgres"), QStringLiteral("PASSWORD="),
                   QStringLiteral("DEFAULT COMPANY=12")});
    EXPECT_EQ(own.param(QStringLiteral("default company")), QStringLiteral("12"));
    int hooks = 0;
    own.setAfterConnect([&](Database& d) {
        ++hooks;
        Query q(d); // statements of the hook run on the new connection
        q.setSql(QStringLiteral("select set_config('app.company', :c, false)"));
        q.param(QStringLiteral("c")).setString(d.param(QStringLiteral("DEFAULT COMPANY")));
        q.open();
    });
    Query q(QStringLiteral("own_base"));
    q.setSql(QStringLiteral("select current_setting('app.company') as c"));
    q.open();
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("12"));
    q.open();
    EXPECT_EQ(hooks, 1);
    EXPECT_THROW(own.setParams({}), DbError); // only while disconnected

    // An adopted handle never runs the hook.
    PGconn* host = testsupport::connect(t);
    own.setHandle(host);
    q.setSql(QStringLiteral("select 1"));
    q.open();
    EXPECT_EQ(hooks, 1);
    own.setHandle(nullptr);
    EXPECT_EQ(PQstatus(host), CONNECTION_OK);
    PQfinish(host);
}

TEST(Database, SiblingRunsTheSameHookAndLeavesTheParallelWorkersToTheStatementAwaited)
{
    const auto& t = testsupport::database("comissao_schema");
    Database own(QStringLiteral("Own_Sibling_Base"), Dialect::PostgreSQL);
    own.setParams({QStringLiteral("SERVER NAME=") + QString::fromStdString(t.conninfo),
                   QStringLiteral("USER NAME=postgres"), QStringLiteral("PASSWORD=")});
    int hooks = 0;
    own.setAfterConnect([&](Database&) { ++hooks; });
    const std::unique_ptr<Database> beside = own.sibling(QStringLiteral("Own_Sibling_Base_2"));
    ASSERT_TRUE(beside);
    const auto workers = [](Database& d) {
        Query q(d);
        q.setSql(QStringLiteral("select current_setting('max_parallel_workers_per_gather') as w"));
        q.open();
        return q.field(0).asString();
    };
    EXPECT_EQ(workers(*beside), QStringLiteral("0"));
    EXPECT_EQ(hooks, 1);
    // The connection the user waits on keeps the server's setting.
    EXPECT_NE(workers(own), QStringLiteral("0"));
    EXPECT_EQ(hooks, 2);
    EXPECT_NE(PQbackendPID(own.connection()), PQbackendPID(beside->connection()));

    // With no server in the settings there is no connection beside it.
    Database adopted(QStringLiteral("Adopted_Sibling_Base"), Dialect::PostgreSQL);
    EXPECT_FALSE(adopted.sibling(QStringLiteral("Adopted_Sibling_Base_2")));
}

TEST(Database, WrongServerGivesTheLibrarysErrorAndNoConnection)
{
    Database bad(QStringLiteral("Bad_Base"), Dialect::PostgreSQL);
    bad.setParams({QStringLiteral("SERVER NAME=dbname=no_such_database_here"), QStringLiteral("USER NAME=postgres")});
    Query q(bad);
    q.setSql(QStringLiteral("select 1"));
    EXPECT_THROW(q.open(), DbError);
    EXPECT_FALSE(bad.connected());
    EXPECT_EQ(Database::find(QStringLiteral("BAD_BASE")), &bad);
    EXPECT_EQ(Database::find(QStringLiteral("nothing")), nullptr);
}

// A NUL character cannot reach the server: it is refused with a message, not cut off.
TEST_F(QueryTest, NulInTextOrParameterIsRefusedClearly)
{
    Query q(session_->database());
    q.setSql(QStringLiteral("select cast(:v as text) as v"));
    q.param(QStringLiteral("v")).setString(QStringLiteral("abc") + QChar(0) + QStringLiteral("def"));
    try {
        q.open();
        ADD_FAILURE() << "a NUL in a parameter must be refused";
    } catch (const DbError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("caractere nulo"))) << e.what();
    }
    Query typed(session_->database());
    typed.setSql(QStringLiteral("select 'a") + QChar(0) + QStringLiteral("' as v"));
    try {
        typed.open();
        ADD_FAILURE() << "a NUL in the statement must be refused";
    } catch (const DbError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("caractere nulo"))) << e.what();
    }
}

// A host connection in another client encoding is refused with its name; one in UTF8
// carries accented letters both ways.
TEST(Database, AdoptedConnectionMustSpeakUtf8)
{
    const auto& t = testsupport::database("comissao_schema");
    PGconn* host = testsupport::connect(t);
    ASSERT_EQ(PQsetClientEncoding(host, "LATIN1"), 0);
    Database d(QStringLiteral("Latin_Base"), Dialect::PostgreSQL);
    try {
        d.setHandle(host);
        ADD_FAILURE() << "a LATIN1 connection must be refused";
    } catch (const DbError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("LATIN1"))) << e.what();
    }
    EXPECT_FALSE(d.connected());
    ASSERT_EQ(PQsetClientEncoding(host, "UTF8"), 0);
    d.setHandle(host);
    Query q(d);
    q.setSql(QStringLiteral("select cast(:v as text) || 'ção' as v"));
    q.param(QStringLiteral("v")).setString(QStringLiteral("Atribuição "));
    q.open();
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("Atribuição ção"));
    d.setHandle(nullptr);
    PQfinish(host);
}

// Connections of the library's own ask for TCP keepalives.
TEST(Database, OwnConnectionUsesKeepalives)
{
    const auto& t = testsupport::database("comissao_schema");
    Database own(QStringLiteral("Keep_Base"), Dialect::PostgreSQL);
    own.setParams({QStringLiteral("SERVER NAME=") + QString::fromStdString(t.conninfo), QStringLiteral("USER NAME=postgres")});
    PGconn* c = own.connection();
    PQconninfoOption* options = PQconninfo(c);
    std::map<std::string, std::string> values;
    for (PQconninfoOption* o = options; o && o->keyword; ++o)
        if (o->val) values[o->keyword] = o->val;
    PQconninfoFree(options);
    EXPECT_EQ(values["keepalives"], "1");
    EXPECT_EQ(values["keepalives_idle"], "60");
}

} // namespace

namespace {

std::string sessionValue(PGconn* conn, const char* sql)
{
    PGresult* r = PQexec(conn, sql);
    const std::string v = PQresultStatus(r) == PGRES_TUPLES_OK ? PQgetvalue(r, 0, 0) : PQresultErrorMessage(r);
    PQclear(r);
    return v;
}

void run(PGconn* conn, const char* sql)
{
    PGresult* r = PQexec(conn, sql);
    ASSERT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
    PQclear(r);
}

} // namespace

// A setting of the library's statement holds during it only: the host's session keeps its
// own value afterwards, whether the statement succeeds or fails, inside a transaction or not.
TEST_F(QueryTest, SessionSettingHoldsForTheStatementAndLeavesTheSessionAsItWas)
{
    Query q(session_->database());
    q.setSessionSetting(QStringLiteral("jit"), QStringLiteral("off"));
    q.setSessionSetting(QStringLiteral("work_mem"), QStringLiteral("8MB"));
    const auto seen = [&](const char* sql) {
        q.setSql(QString::fromLatin1(sql));
        q.open();
        return q.field(0).asString().toStdString();
    };

    run(session_->conn(), "SET jit = on");
    EXPECT_EQ(seen("select current_setting('jit') || ' ' || current_setting('work_mem')"), "off 8MB");
    EXPECT_EQ(sessionValue(session_->conn(), "SHOW jit"), "on");
    EXPECT_EQ(sessionValue(session_->conn(), "SHOW work_mem"), "4MB");
    q.setSql(QStringLiteral("select 1 / 0"));
    EXPECT_THROW(q.open(), DbError);
    EXPECT_EQ(sessionValue(session_->conn(), "SHOW jit"), "on");

    // In the host's transaction, over its transaction-local value: that value comes back, and
    // the session's own value after the transaction.
    run(session_->conn(), "BEGIN");
    run(session_->conn(), "SET LOCAL jit = off");
    run(session_->conn(), "SET LOCAL work_mem = '16MB'");
    EXPECT_EQ(seen("select current_setting('work_mem')"), "8MB");
    EXPECT_EQ(sessionValue(session_->conn(), "SHOW work_mem"), "16MB");
    run(session_->conn(), "COMMIT");
    EXPECT_EQ(sessionValue(session_->conn(), "SHOW jit"), "on");
    EXPECT_EQ(sessionValue(session_->conn(), "SHOW work_mem"), "4MB");

    // A statement failing inside the transaction: the rollback leaves the session as it was.
    run(session_->conn(), "BEGIN");
    q.setSql(QStringLiteral("select 1 / 0"));
    EXPECT_THROW(q.open(), DbError);
    run(session_->conn(), "ROLLBACK");
    EXPECT_EQ(sessionValue(session_->conn(), "SHOW jit"), "on");
    EXPECT_EQ(sessionValue(session_->conn(), "SHOW work_mem"), "4MB");

    // A setting the server refuses is the statement's error, and changes nothing.
    Query bad(session_->database());
    bad.setSessionSetting(QStringLiteral("jit"), QStringLiteral("off"));
    bad.setSessionSetting(QStringLiteral("work_mem"), QStringLiteral("a lot"));
    bad.setSql(QStringLiteral("select 1"));
    EXPECT_THROW(bad.open(), DbError);
    EXPECT_EQ(sessionValue(session_->conn(), "SHOW jit"), "on");
}
