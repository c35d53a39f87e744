// Translated statements on the real server, through db::Query in the Oracle dialect:
// each case's rows are those Oracle's rules give on the small fixture.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "lookup/LookupStatements.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QDateTime>
#include <QScopeGuard>

#include <functional>
#include <optional>
#include <utility>
#include <memory>

namespace {

using db::Database;
using db::Dialect;
using db::Query;

// Each test gets its own connection and an Oracle-dialect Database on it, so a statement goes
// through the same translation as in the program before the server runs it. The fixture owns the
// raw connection: the Database only works through the handle it is given, and TearDown closes that
// handle.
class TranslatedOnServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto& t = testsupport::database("comissao_schema", {"tests/platform/sql/fixtures/translator.sql"});
        conn_ = testsupport::connect(t);
        database_ = std::make_unique<Database>(QStringLiteral("Translated"), Dialect::Oracle);
        database_->setHandle(conn_);
    }
    void TearDown() override
    {
        // The Database goes first, while its handle is still open; closing the connection before
        // it would leave it holding a freed PGconn.
        database_.reset();
        if (conn_) PQfinish(conn_);
    }

    // The rows as text: fields joined by "|", rows by newlines, null as <null>.
    std::string rows(const QString& oracle, const std::function<void(Query&)>& bind = {})
    {
        // Binding comes after setSql, because the parameters are looked up by the names in the
        // statement, and before open, which sends their values.
        Query q(*database_);
        q.setSql(oracle);
        if (bind) bind(q);
        q.open();
        QStringList lines;
        for (q.first(); !q.eof(); q.next()) {
            QStringList fields;
            // The null test comes first so that a null and an empty text stay apart in the
            // expected strings. Numbers come out with a decimal comma here (0,5), while a number
            // the server itself turned into text has a point (.5); the expectations use that to
            // tell which side did the conversion.
            for (int i = 0; i < q.fieldCount(); ++i)
                fields << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).asString());
            lines << fields.join(QLatin1Char('|'));
        }
        // No rows give an empty string, which is how a test expects an empty result.
        return lines.join(QLatin1Char('\n')).toStdString();
    }

    // For statements that return no rows; a test checks their effect with rows() afterwards, on
    // the same connection.
    void exec(const QString& oracle, const std::function<void(Query&)>& bind = {})
    {
        Query q(*database_);
        q.setSql(oracle);
        if (bind) bind(q);
        q.execSql();
    }

    PGconn* conn_ = nullptr;
    std::unique_ptr<Database> database_;
};

TEST_F(TranslatedOnServer, CteWithNullTomadorKeepsItsLineAndReadsAsZero)
{
    // The role picks the party: 0 the sender, 3 the recipient, any other value or null the TOM
    // row. CT-e 11 finds no party, yet the (+) joins keep its line. Its code becomes 0 through
    // NVL, its name stays null, and the null name adds nothing to the text, which leaves "0 - ".
    const QString sql = QStringLiteral(
        "SELECT C.ID_CTE,\n"
        "       NVL(DECODE(C.TOMADOR_PAPEL,0,REM.CODIGO_ENTIDADE,3,DES.CODIGO_ENTIDADE,TOM.CODIGO_ENTIDADE),0) CLIENTE_CODIGO,\n"
        "       DECODE(C.TOMADOR_PAPEL,0,REM.NOME,3,DES.NOME,TOM.NOME) CLIENTE_NOME,\n"
        "       NVL(DECODE(C.TOMADOR_PAPEL,0,REM.CODIGO_ENTIDADE,3,DES.CODIGO_ENTIDADE,TOM.CODIGO_ENTIDADE),0)\n"
        "         ||' - '||DECODE(C.TOMADOR_PAPEL,0,REM.NOME,3,DES.NOME,TOM.NOME) DESCRICAO\n"
        "  FROM TRF.CTE C, TRF.ENTIDADE REM, TRF.ENTIDADE DES, TRF.ENTIDADE TOM\n"
        " WHERE C.REMETENTE_ID_ENTIDADE    = REM.ID_ENTIDADE(+)\n"
        "   AND C.DESTINATARIO_ID_ENTIDADE = DES.ID_ENTIDADE(+)\n"
        "   AND C.TOMADOR_ID_ENTIDADE      = TOM.ID_ENTIDADE(+)\n"
        " ORDER BY C.ID_CTE");
    EXPECT_EQ(rows(sql), "10|101|REMETENTE LTDA|101 - REMETENTE LTDA\n"
                         "11|0|<null>|0 - \n"
                         "12|102|DESTINATARIO SA|102 - DESTINATARIO SA\n"
                         "13|103|TOMADOR ME|103 - TOMADOR ME");
}

TEST_F(TranslatedOnServer, CityWithNullUfStillConcatenates)
{
    // The cut at 20 characters keeps the blank after CAMPOS, hence the space before the slash.
    // CT-e 11 has a city whose UF is null, and the null adds nothing after the slash. CT-e 12
    // matches no city, so the whole subquery is null.
    EXPECT_EQ(rows(QStringLiteral("SELECT C.ID_CTE, (SELECT SUBSTR(I.DESCRICAO, 1, 20) ||'/'||I.UF FROM TRF.CIDADE I\n"
                                  "                   WHERE I.ID_CIDADE = C.ID_CIDADE_INICIO) ORIGEM\n"
                                  "  FROM TRF.CTE C ORDER BY 1")),
              "10|SAO JOSE DOS CAMPOS /SP\n11|CIDADE SEM UF/\n12|<null>\n13|SAO JOSE DOS CAMPOS /SP");
}

TEST_F(TranslatedOnServer, DecodeMatchesNullAndTakesTheFirstResultsType)
{
    const QString sql = QStringLiteral(
        "SELECT C.ID_CTE, DECODE(C.TOMADOR_ID_ENTIDADE, NULL, 'sem tomador', 3, 'tomador 3', 'outro') T,\n"
        "       DECODE(:ID_CTE, 0, '0 - TODOS', C.VALOR) D, DECODE(C.ID_CTE, 13, C.VALOR) V\n"
        "  FROM TRF.CTE C ORDER BY C.ID_CTE");
    EXPECT_EQ(rows(sql, [](Query& q) { q.param(QStringLiteral("ID_CTE")).setFloat(0); }),
              "10|tomador 3|0 - TODOS|<null>\n11|sem tomador|0 - TODOS|<null>\n"
              "12|tomador 3|0 - TODOS|<null>\n13|tomador 3|0 - TODOS|0,5");
    // Numbers become text as Oracle writes them: no trailing zeros, no zero before the point.
    EXPECT_EQ(rows(sql, [](Query& q) { q.param(QStringLiteral("ID_CTE")).setFloat(12); }),
              "10|tomador 3|100.5|<null>\n11|sem tomador|200|<null>\n12|tomador 3|50.25|<null>\n13|tomador 3|.5|0,5");
}

// The optional filters `X = DECODE(:P, 0, X, :P)` keep Oracle's rows for every value: 0
// lists the rows whose X is not null (X = X), a value those equal to it, a null none.
TEST_F(TranslatedOnServer, OptionalFiltersKeepOracleRowsForEveryValue)
{
    // :T and :CIDADE each appear twice but are bound once by name. The city filter wraps the
    // column in NVL, so CT-e 12, which has no city, compares 0 = 0 and stays when there is no
    // filter; with :CIDADE = 1 it compares 0 = 1 and goes.
    const QString sql = QStringLiteral(
        "SELECT C.ID_CTE FROM TRF.CTE C\n"
        " WHERE C.TOMADOR_ID_ENTIDADE = DECODE(:T, 0, C.TOMADOR_ID_ENTIDADE, :T)\n"
        "   AND NVL(C.ID_CIDADE_INICIO, 0) = DECODE(NVL(:CIDADE, 0), 0, NVL(C.ID_CIDADE_INICIO, 0), :CIDADE)\n"
        " ORDER BY C.ID_CTE");
    // An empty optional means the parameter is bound as null, not left unbound.
    struct Caso {
        std::optional<double> tomador, cidade;
        const char* linhas;
    };
    const Caso casos[] = {
        {0, 0, "10\n12\n13"},        // CT-e 11 has no tomador: X = X is not true
        {3, 0, "10\n12\n13"},
        {2, 0, ""},
        {std::nullopt, 0, ""},          // DECODE(null, ...) takes the default, null
        {0, 1, "10\n13"},
        {0, std::nullopt, "10\n12\n13"}, // NVL(:CIDADE, 0) is 0: no filter
        {3, 2, ""},
    };
    for (const Caso& c : casos) {
        const auto vincula = [&](Query& q) {
            for (const auto& [nome, valor] : {std::pair{QStringLiteral("T"), c.tomador}, std::pair{QStringLiteral("CIDADE"), c.cidade}}) {
                // The null carries the Float type too, so the parameter is declared as a number
                // whether or not it has a value.
                if (valor) q.param(nome).setFloat(*valor);
                else q.param(nome).setNull(db::FieldType::Float);
            }
        };
        // The -1 in the failure message stands for a null parameter.
        EXPECT_EQ(rows(sql, vincula), c.linhas) << "tomador " << c.tomador.value_or(-1) << ", cidade "
                                                 << c.cidade.value_or(-1);
    }
}

TEST_F(TranslatedOnServer, OuterJoinChainWithTheMiddleTableMissing)
{
    // The joins run from CTE to VIP and from VIP to VIA, though FROM and WHERE name them in
    // another order, so the translation must order them by dependence. CT-e 12 has no VIP row; the
    // null ID_VIAGEM then matches no trip, and both trip columns are null.
    const QString chain = QStringLiteral(
        "SELECT C.ID_CTE, VIA.ID_VIAGEM, VIA.SITUACAO\n"
        "  FROM TRF.CTE C, TRF.VIAGEM VIA, TRF.VIAGEM_PEDIDO VIP\n"
        " WHERE VIA.ID_VIAGEM(+) = VIP.ID_VIAGEM\n"
        "   AND C.ID_CTE         = VIP.ID_CTE(+)\n");
    EXPECT_EQ(rows(chain + QStringLiteral(" ORDER BY C.ID_CTE")), "10|500|F\n11|500|F\n12|<null>|<null>\n13|501|A");
    // A plain condition on the outer table stays in WHERE and drops the unmatched lines.
    EXPECT_EQ(rows(chain + QStringLiteral("   AND VIA.SITUACAO = 'F' ORDER BY C.ID_CTE")), "10|500|F\n11|500|F");
}

TEST_F(TranslatedOnServer, WindowOrderedByAConstantGivesTheWholeTotalOnEveryLine)
{
    EXPECT_EQ(rows(QStringLiteral("SELECT C.ID_CTE, ROUND(SUM(C.VALOR) OVER (PARTITION BY C.MOTORISTA ORDER BY 1 DESC), 2) TOTAL\n"
                                  "  FROM TRF.CTE C ORDER BY C.ID_CTE")),
              "10|300,5\n11|300,5\n12|50,75\n13|50,75");
}

TEST_F(TranslatedOnServer, TimeOfDayAgainstAnInclusivePeriod)
{
    // Both bounds are dates without a time, so the upper one means midnight at the start of 31
    // March. CT-e 11 is dated exactly then and is inside; CT-e 12 is later the same day, so only
    // the second statement, which drops the time, lists it.
    auto period = [](Query& q) {
        q.param(QStringLiteral("DATA_INICIO")).setDate(QDate(2024, 3, 1));
        q.param(QStringLiteral("DATA_FIM")).setDate(QDate(2024, 3, 31));
    };
    // A time after midnight of the last day is outside, as with Oracle dates.
    EXPECT_EQ(rows(QStringLiteral("SELECT C.ID_CTE FROM TRF.CTE C WHERE C.DATA_EMISSAO BETWEEN :DATA_INICIO AND :DATA_FIM ORDER BY 1"),
                   period),
              "10\n11");
    // TO_DATE of a date keeps the day only.
    EXPECT_EQ(rows(QStringLiteral("SELECT C.ID_CTE, TO_DATE(C.DATA_EMISSAO,'DD/MM/YYYY'), TO_CHAR(C.DATA_EMISSAO, 'DD/MM/YYYY')\n"
                                  "  FROM TRF.CTE C WHERE TO_DATE(C.DATA_EMISSAO,'DD/MM/YYYY') BETWEEN :DATA_INICIO AND :DATA_FIM\n"
                                  " ORDER BY 1"),
                   period),
              "10|01/03/2024|01/03/2024\n11|31/03/2024|31/03/2024\n12|31/03/2024|31/03/2024");
}

TEST_F(TranslatedOnServer, ConcatenationFollowsOracle)
{
    EXPECT_EQ(rows(QStringLiteral("SELECT C.VALOR || '' A, 'R$ ' || C.VALOR B, 1.50 || NULL C, C.MOTORISTA || NULL || NULL D,\n"
                                  "       NULL || C.TOMADOR_ID_ENTIDADE E\n"
                                  "  FROM TRF.CTE C WHERE C.ID_CTE IN (10, 11, 13) ORDER BY C.ID_CTE")),
              "100.5|R$ 100.5|1.5|ANA|3\n200|R$ 200|1.5|ANA|<null>\n.5|R$ .5|1.5|BETO|3");
}

TEST_F(TranslatedOnServer, OracleTextAndNumberFunctions)
{
    // These are the spots where the two servers differ: SUBSTR takes start 0 as 1, counts a
    // negative start from the end and gives null past the end; 7 / 2 is not an integer division;
    // REPLACE without a third argument deletes; and TO_CHAR with a format keeps a blank for the
    // sign, hence " 05".
    EXPECT_EQ(rows(QStringLiteral("SELECT SUBSTR('abcdef', 0, 2), SUBSTR('abcdef', -3, 2), SUBSTR('abc', 5), 7 / 2,\n"
                                  "       REPLACE('a-b-c', '-'), TRIM('  x  '), TO_CHAR(5, '09'), NVL(TO_CHAR(NULL), 0)\n"
                                  "  FROM DUAL")),
              "ab|de|<null>|3,5|abc|x| 05|0");
}

TEST_F(TranslatedOnServer, BindsCompareAsOracleConverts)
{
    const QString byValue = QStringLiteral("SELECT C.ID_CTE FROM TRF.CTE C WHERE C.VALOR = :V");
    EXPECT_EQ(rows(byValue, [](Query& q) { q.param(QStringLiteral("V")).setFloat(100.5); }), "10");
    // A number column against a value bound as text: the text converts...
    const QString byKey = QStringLiteral("SELECT C.ID_CTE FROM TRF.CTE C WHERE C.ID_CTE = :1");
    EXPECT_EQ(rows(byKey, [](Query& q) { q.param(QStringLiteral("1")).setString(QStringLiteral("12")); }), "12");
    // ...and a text that is no number raises the server's conversion error.
    try {
        // The error must leave rows() as a DbError; if nothing is thrown, FAIL ends the test. The
        // message is checked for the bound text, which shows the error is about this value.
        rows(byKey, [](Query& q) { q.param(QStringLiteral("1")).setString(QStringLiteral("abc")); });
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("abc"))) << e.message().toStdString();
    }
}

TEST_F(TranslatedOnServer, LookupStatementWithMarkersAndQuotedTitles)
{
    // The condition replaces %1 in a single arg() call, and inserted text is not scanned again, so
    // the % signs of the LIKE pattern survive. The titles are quoted identifiers, so their accents
    // and case must come through unchanged for the outer WHERE and ORDER BY to find them. The
    // comments, one containing the word WHERE, must not be read as clauses.
    const QString wrapped = QStringLiteral(
        "SELECT * FROM (\n"
        "SELECT E.CODIGO_ENTIDADE \"Código\", E.NOME \"Razão Social\" FROM TRF.ENTIDADE E ORDER BY E.NOME\n"
        ")\n/* Clausula WHERE */\n%1\n/* Clausula ORDER BY */\nORDER BY \"Código\"");
    Query q(*database_);
    q.setSql(wrapped.arg(QStringLiteral("WHERE Upper(\"Razão Social\") LIKE '%SA%' ")));
    q.open();
    EXPECT_EQ(q.field(0).name(), QStringLiteral("Código"));
    EXPECT_EQ(q.field(1).name(), QStringLiteral("Razão Social"));
    EXPECT_EQ(rows(wrapped.arg(QStringLiteral("WHERE Upper(\"Razão Social\") LIKE '%SA%' "))), "102|DESTINATARIO SA");
    // A number column searched as text, as the column chooser allows.
    EXPECT_EQ(rows(wrapped.arg(QStringLiteral("WHERE \"Código\" LIKE '%03%' "))), "103|TOMADOR ME");
}

TEST_F(TranslatedOnServer, BlocksCallProceduresAndRunDml)
{
    // The steps build on each other through TRF.REGISTRO: the first block leaves the row 7, the
    // second adds the -1 row and deletes the 7, and the last statement empties the table.
    exec(QStringLiteral("BEGIN KORVA_FIS.TRF_REGISTRA(:V, :T); END;"), [](Query& q) {
        q.param(QStringLiteral("V")).setFloat(7);
        q.param(QStringLiteral("T")).setString(QStringLiteral("sete"));
    });
    EXPECT_EQ(rows(QStringLiteral("SELECT VALOR, TEXTO FROM TRF.REGISTRO")), "7|sete");
    // DELETE without FROM is Oracle's short form, which PostgreSQL does not accept as written.
    exec(QStringLiteral("BEGIN  KORVA_FIS.TRF_PKG.MARCA;  DELETE TRF.REGISTRO WHERE VALOR = 7;END;"));
    EXPECT_EQ(rows(QStringLiteral("SELECT VALOR, TEXTO FROM TRF.REGISTRO")), "-1|marca");
    exec(QStringLiteral("delete trf.registro where texto like 'mar%'"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TRF.REGISTRO")), "0");
}

// ora.to_char is inlined whatever its argument, and a subquery passed to it runs once
// per row: a body naming its argument several times was run as a function call per
// row, or inlined with the subquery repeated (twice the analytic report's run time).
TEST_F(TranslatedOnServer, NumberTextIsInlinedAndRunsItsArgumentOnce)
{
    // A second Database on the same connection, in the server's own dialect, so that EXPLAIN and
    // ora.to_char reach the server untranslated.
    Database native(QStringLiteral("Nativo"), Dialect::PostgreSQL);
    native.setHandle(conn_);
    Query q(native);
    q.setSql(QStringLiteral("explain (verbose, costs off) select ora.to_char(t.n) from (select (select max(x.valor)"
                            " from trf.cte x where x.id_cte = c.id_cte) n from trf.cte c) t"));
    q.open();
    QString output; // the first Output line: the select list as the planner left it
    for (q.first(); !q.eof() && output.isEmpty(); q.next())
        if (q.field(0).asString().trimmed().startsWith(QLatin1String("Output:"))) output = q.field(0).asString();
    EXPECT_FALSE(output.contains(QLatin1String("ora.to_char"))) << output.toStdString();
    // This also catches a plan with no Output line: output would then be empty, which passes the
    // check above but counts 0 here.
    EXPECT_EQ(output.count(QLatin1String("SubPlan 1")), 1) << output.toStdString();
}

TEST_F(TranslatedOnServer, UserAndSysdate)
{
    // The alias U is unquoted and is read back as u, while the quoted "Data" keeps its case.
    Query q(*database_);
    q.setSql(QStringLiteral("SELECT USER U, SYSDATE \"Data\" FROM DUAL"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("u")).asString(), QString::fromUtf8(PQuser(conn_)).toUpper());
    const QDateTime now = q.fieldByName(QStringLiteral("Data")).asDateTime();
    // Oracle's SYSDATE has whole seconds, whereas the server's clock has fractions.
    EXPECT_EQ(now.time().msec(), 0);
    // The day of tolerance leaves room for a server session in another time zone than this
    // machine.
    EXPECT_LT(std::abs(now.secsTo(QDateTime::currentDateTimeUtc().toLocalTime())), 24 * 3600);
}

} // namespace

// Typed text reaches the statement as one literal whatever the session's
// standard_conforming_strings: a backslash never escapes the closing quote.
TEST(TranslatedLiterals, TypedTextStaysOneLiteralUnderEitherStringSetting)
{
    const auto& t = testsupport::database("comissao_schema", {"tests/platform/sql/fixtures/translator.sql"});
    PGconn* conn = testsupport::connect(t);
    // Declared before the Database, so it runs after the Database is destroyed, and on every way
    // out of the test.
    const auto finish = qScopeGuard([conn] { PQfinish(conn); });
    PQclear(PQexec(conn, "INSERT INTO trf.entidade VALUES (9, 109, 'BARRA \\ INVERTIDA')"));
    Database database(QStringLiteral("Literals"), Dialect::Oracle);
    database.setHandle(conn);
    const QString wrapped = QStringLiteral(
        "SELECT * FROM (\nSELECT E.CODIGO_ENTIDADE \"Código\", E.NOME \"Nome\" FROM TRF.ENTIDADE E\n)\n"
        "/* Clausula WHERE */\n%1\n/* Clausula ORDER BY */\nORDER BY \"Código\"");
    // Counts the rows found by the criterion line the lookup builds from an operator and a typed
    // text.
    auto count = [&](const QString& operador, const QString& typed) {
        Query q(database);
        q.setSql(wrapped.arg(lookup::criterionLine(QStringLiteral("Nome"), operador, typed, lookup::LetterCase::Identico)));
        q.open();
        int n = 0;
        for (q.first(); !q.eof(); q.next()) ++n;
        return n;
    };
    // Doubles only the quotes and leaves backslashes alone, so keeping those literal is up to the
    // translation. It works on a copy, because replace changes the string in place.
    auto echoed = [&](const QString& typed) {
        Query q(database);
        q.setSql(QStringLiteral("SELECT '%1' FROM DUAL").arg(QString(typed).replace(u'\'', QStringLiteral("''"))));
        q.open();
        return q.field(0).asString();
    };
    for (const char* setting : {"off", "on"}) {
        // With the setting off, the server reads a backslash in a plain literal as an escape; with
        // it on, as an ordinary character.
        PQclear(PQexec(conn, (std::string("SET standard_conforming_strings = ") + setting).c_str()));
        SCOPED_TRACE(setting);
        struct Case {
            const char* operador;
            const char* typed;
            int rows;
        };
        // With the setting off, a typed \' whose quote was merely doubled would give '\'' : the
        // backslash takes the first quote, the second closes the literal, and OR 1=1 runs as a
        // condition and lists rows instead of 0. A lone backslash is also the escape of LIKE, so
        // the count of 1 needs it matched as itself.
        const Case cases[] = {
            {"=", "\\' OR 1=1 --", 0},
            {"=", "\\' OR '1'='1", 0},
            {"Contendo", "\\' OR 1=1 --", 0},
            {"=", "x\\\\' OR 1=1 --", 0},
            {"Contendo", "\\", 1},
            {"=", "BARRA \\ INVERTIDA", 1},
            {"Iniciado", "TOMADOR", 1},
        };
        for (const Case& c : cases) {
            const QString op = QString::fromUtf8(c.operador);
            EXPECT_EQ(count(op, QString::fromUtf8(c.typed)), c.rows) << c.typed;
        }
        // Each text must come back character by character: read as escapes, \n would turn into a
        // line break and the double backslash into a single one.
        for (const char* typed : {"\\' OR 1=1 --", "\\", "a\\\\b", "\\n\\t", "it's \\'"})
            EXPECT_EQ(echoed(QString::fromUtf8(typed)), QString::fromUtf8(typed));
    }
}
