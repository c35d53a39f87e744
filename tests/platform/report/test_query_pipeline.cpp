// The engine over db::Query pipelines on a real server: a detail query that follows
// the main one through its after-scroll hook, printed by a sub-report in a group footer.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Document.h"
#include "platform/report/QueryPipeline.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Session.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>

namespace {

using namespace report;

// Builds temporary tables of trips and bonuses in a PostgreSQL session, then runs reports over
// queries on them and compares the texts of the resulting pages. One test moves through the trips
// while a hook runs a second select for the current trip, so the sub-report finds that trip's
// bonuses when its footer is laid out. The other takes a query with no rows through lookup,
// printing and closing. Temporary tables belong to their connection, so the queries must use the
// session that created them.
class QueryPipelineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session_ = std::make_unique<testsupport::Session>(
            testsupport::database("comissao_schema"), db::Dialect::PostgreSQL);
        testsupport::exec(session_->conn(), R"(
            create temporary table viagem (motorista text, id_viagem integer, emissao date, valor numeric(12,2));
            insert into viagem values ('ANA', 10, '2026-01-05', 1000.50), ('ANA', 10, '2026-01-06', 250),
                                      ('ANA', 11, '2026-01-07', 99.99), ('BIA', 20, '2026-02-01', 1234567.8);
            create temporary table gratificacao (id_viagem integer, valor numeric(12,2));
            insert into gratificacao values (10, 15.5), (20, 40), (20, 2.25);)");
    }
    void TearDown() override
    {
        session_.reset();
    }
    std::unique_ptr<testsupport::Session> session_;
};

TEST_F(QueryPipelineTest, FollowerQueryPrintsTheBonusOfEachTripInItsFooter)
{
    db::Query lines(session_->database());
    lines.setSql(QStringLiteral("select motorista, id_viagem, emissao, valor from viagem order by motorista, id_viagem, emissao"));
    db::Query bonus(session_->database());
    bonus.setSql(QStringLiteral("select valor from gratificacao where id_viagem = :id_viagem order by valor"));
    int reopened = 0;
    // As the window does: the bonus query is re-opened for the current trip whenever
    // the main query moves.
    lines.setAfterScroll([&](db::Query& q) {
        // The old result is closed before the parameter changes; the open below then runs the
        // select for the new trip.
        bonus.close();
        bonus.param(QStringLiteral("id_viagem")).setFloat(q.fieldByName(QStringLiteral("ID_VIAGEM")).asFloat());
        bonus.open();
        ++reopened;
    });
    // Opened only after the hook is set, so that the first trip can have its bonuses too.
    lines.open();

    QueryPipeline main(lines);
    QueryPipeline follower(bonus);
    Report r;
    r.page = PageSetup{120, 200, 5, 5, 5, 5};
    r.pipeline = &main;
    Group& driver = r.addGroup("motorista", "MOTORISTA");
    driver.header.define(5, {{Field("MOTORISTA"), {}, Arial(8, Bold), Align::Left, 0, 0, 30}});
    // The sum restarts with each driver: ANA's is 1000.50 + 250 + 99.99 = 1350.49, and BIA's holds
    // her one trip alone.
    driver.footer.define(5, {{Sum("VALOR", "motorista"), "#,0.00;-#,0.00", Arial(8, Bold), Align::Right, 60, 0, 30}});
    Group& trip = r.addGroup("viagem", "ID_VIAGEM");
    auto sub = std::make_shared<Report>();
    sub->pipeline = &follower;
    sub->detail.define(4, {{Field("VALOR"), "#,0.00", Arial(7), Align::Right, 0, 0, 20}});
    trip.footer.define(0, {{SubReport("ppSub", sub), {}, {}, Align::Left, 30, 0, 80}}, true);
    r.detail.define(4, {{Field("ID_VIAGEM"), {}, Arial(8), Align::Right, 0, 0, 10},
                        {Field("EMISSAO"), {}, Arial(8), Align::Left, 12, 0, 20},
                        {Field("VALOR"), {}, Arial(8), Align::Left, 35, 0, 20},
                        {Field("VALOR"), "#,0.00;-#,0.00", Arial(8), Align::Right, 60, 0, 30}});

    const Document d = r.generate();
    ASSERT_EQ(d.pageCount(), 1);
    // VALOR is printed twice: without a format 1000.50 gives 1000,5, with one it gives 1.000,50.
    // Trip 20's bonuses were inserted as 40 and 2.25, and come out in the order of the select.
    EXPECT_EQ(d.texts(0), (QStringList{
        "ANA",
        "10 | 05/01/2026 | 1000,5 | 1.000,50",
        "10 | 06/01/2026 | 250 | 250,00",
        "15,50",                      // trip 10's bonus, under trip 10
        "11 | 07/01/2026 | 99,99 | 99,99",
        "1.350,49",                   // trip 11 has none; the driver's sum
        "BIA",
        "20 | 01/02/2026 | 1234567,8 | 1.234.567,80",
        "2,25", "40,00",
        "1.234.567,80"}));
    // More than the four rows of viagem, so the hook must run at least once beyond one call a row.
    EXPECT_GT(reopened, 4);
}

TEST_F(QueryPipelineTest, EmptyQueryAndUnknownFields)
{
    db::Query q(session_->database());
    q.setSql(QStringLiteral("select valor from gratificacao where id_viagem = -1"));
    q.open();
    QueryPipeline p(q);
    EXPECT_TRUE(p.isEmpty());
    // The columns are known even without rows, and the name is matched whatever its case.
    EXPECT_EQ(p.fieldIndex(QStringLiteral("Valor")), 0);
    EXPECT_EQ(p.fieldIndex(QStringLiteral("nada")), -1);
    Report r;
    r.pipeline = &p;
    r.summary.define(5, {{Label("vazio"), {}, Arial(8), Align::Left, 0, 0, 30}});
    EXPECT_EQ(r.generate().texts(0), (QStringList{"vazio"}));
    q.close();
    // The same name gives -1 once the query is closed, so an index must not be kept across a
    // close.
    EXPECT_EQ(p.fieldIndex(QStringLiteral("valor")), -1);
    EXPECT_TRUE(p.eof());
}

} // namespace
