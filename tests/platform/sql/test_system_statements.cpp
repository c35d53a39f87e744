// Every statement text of the system, translated and run on the business schema with the
// generator's data, through db::Query in the Oracle dialect.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "reports/commission/ConsultasComissao.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QDate>
#include <QFile>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

namespace {

using db::Database;
using db::Dialect;
using db::Query;

// Values for every parameter name the statements use: the whole year the generator
// fills, company 1 where one is needed, and 0 ("all") for the filters.
void bindByName(Query& q)
{
    // The map holds setters and not plain values because numbers, dates and texts go in through
    // different ParamValue calls. Its keys are compared with case, so a name has to be listed in
    // upper case, the way the Oracle translation reports parameters (:empresa arrives as EMPRESA).
    const std::map<QString, std::function<void(db::ParamValue&)>> values = {
        {QStringLiteral("EMPRESA"), [](db::ParamValue& p) { p.setFloat(1); }},
        {QStringLiteral("CODIGO_EMPRESA"), [](db::ParamValue& p) { p.setFloat(0); }},
        {QStringLiteral("DATA_INICIO"), [](db::ParamValue& p) { p.setDate(QDate(2024, 1, 1)); }},
        {QStringLiteral("DATA_INICIAL"), [](db::ParamValue& p) { p.setDate(QDate(2024, 1, 1)); }},
        {QStringLiteral("DATA_FIM"), [](db::ParamValue& p) { p.setDate(QDate(2024, 12, 31)); }},
        {QStringLiteral("DATA_FINAL"), [](db::ParamValue& p) { p.setDate(QDate(2024, 12, 31)); }},
        {QStringLiteral("CODIGO_CLIENTE"), [](db::ParamValue& p) { p.setFloat(0); }},
        {QStringLiteral("CODIGO_MOTORISTA"), [](db::ParamValue& p) { p.setFloat(0); }},
        {QStringLiteral("CODIGO_VEICULO"), [](db::ParamValue& p) { p.setFloat(0); }},
        {QStringLiteral("ID_CTE"), [](db::ParamValue& p) { p.setFloat(0); }},
        {QStringLiteral("ID_CTE_VIAGEM"), [](db::ParamValue& p) { p.setFloat(1001); }},
        {QStringLiteral("APURACAO_GRATIFICACAO"), [](db::ParamValue& p) { p.setFloat(0); }},
        {QStringLiteral("FILTRO_DATA_EMISSAO"), [](db::ParamValue& p) { p.setFloat(0); }},
        {QStringLiteral("FILTRO_DATA_CTE"), [](db::ParamValue& p) { p.setFloat(0); }},
        {QStringLiteral("CODIGO_FUNCIONARIO"), [](db::ParamValue& p) { p.setFloat(5); }},
        {QStringLiteral("CODIGO_EQUIPAMENTO"), [](db::ParamValue& p) { p.setFloat(1); }},
        {QStringLiteral("1"), [](db::ParamValue& p) { p.setString(QStringLiteral("1")); }},
        {QStringLiteral("WORDSEARCH"), [](db::ParamValue& p) { p.setString(QStringLiteral("%A%")); }},
    };
    for (const QString& name : q.paramNames()) {
        // A parameter without an entry stops the run with its name in the message, instead of
        // going to the server unbound. A new statement file that brings a new parameter name
        // therefore needs an entry in the map above.
        const auto it = values.find(name);
        if (it == values.end()) throw std::runtime_error("no test value for :" + name.toStdString());
        it->second(q.param(name));
    }
}

// Gives each test its own connection and an Oracle-dialect Database on top of it. The fixture owns
// the connection and the Database merely uses it, which is why a test may put a second Database on
// the same conn_.
class OnBusinessSchema : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn_ = testsupport::connect(testsupport::database("comissao_template"));
        database_ = std::make_unique<Database>(QStringLiteral("Sistema"), Dialect::Oracle);
        database_->setHandle(conn_);
    }
    void TearDown() override
    {
        // The Database goes before the connection it uses is closed. TearDown also runs after a
        // failed SetUp, hence the null test on conn_.
        database_.reset();
        if (conn_) PQfinish(conn_);
    }

    // Runs the statement; the number of rows for a query, -1 for anything else.
    int run(const QString& text)
    {
        Query q(*database_);
        // The text has to be set before the binding, which walks the parameter names found in it.
        q.setSql(text);
        bindByName(q);
        // The choice rests on the first word alone, after leading blanks and in any case. A query
        // that began with a comment would be executed as a command and return -1, and so fail a
        // case that expects rows.
        if (!text.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) {
            q.execSql();
            return -1;
        }
        q.open();
        return q.recordCount();
    }

    PGconn* conn_ = nullptr;
    std::unique_ptr<Database> database_;
};

struct SystemStatement {
    // Without the .sql ending. It also serves as the test's name, so it must be unique and made of
    // letters, digits and underscores.
    const char* file; // in tests/platform/sql/statements/
    bool rows;        // the generated data gives at least one row (each case runs on a new
                      // session, so without a current company)
};

// False does not mean that the result must be empty: such a statement still has to translate and
// run without an error, but its row count is not looked at. Commands such as set_empresa belong
// there, since run() gives -1 for them.
const SystemStatement kStatements[] = {
    {"set_nls_parameters", false}, {"set_empresa", false}, {"retorna_nome_empresa", true},
    {"retorna_logotipo", false}, {"retorna_empresa_atual", true}, {"retorna_data_servidor", true},
    {"retorna_parametros_sessao", false}, {"apaga_parametros_sessao", false}, {"valor_campo_cliente", true},
    {"valor_campo_viagem", false}, {"mensagem_erro", true}, {"grava_inconsistencia", false},
    {"zera_inconsistencia", false}, {"lista_inconsistencias", false}, {"lista_empresas", true},
    {"confere_cte", false}, {"confere_apuracao", false}, {"confere_motorista", false}, {"confere_veiculo", true},
    {"pesquisa_cliente", true}, {"pesquisa_viagem", true}, {"pesquisa_cte", true}, {"pesquisa_apuracao", true},
    {"pesquisa_motorista", true}, {"pesquisa_veiculo", true}, {"ordena_por_titulo", true},
    {"gratificacao_viagem", false}, {"pesquisa_motorista_apuracao", true}, {"commission_analytic", true},
    {"bonus_analytic", true}, {"bonus_synthetic", true},
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SystemStatements : public OnBusinessSchema, public ::testing::WithParamInterface<SystemStatement> {};

TEST_P(SystemStatements, TranslateAndRun)
{
    QFile f(QString::fromStdString(testsupport::sourcePath(std::string("tests/platform/sql/statements/") + GetParam().file + ".sql")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Only line feeds at the very end are taken off by the loop below; breaks and blanks inside
    // the statement reach the translator as they are in the file.
    QString text = QString::fromUtf8(f.readAll());
    while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    int rows = -2;
    try {
        // A missing test value, a refused translation and a server error all arrive here as
        // exceptions. FAIL reports the message and leaves the test, so the row check is not
        // reached.
        rows = run(text);
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    if (GetParam().rows) {
        EXPECT_GT(rows, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, SystemStatements, ::testing::ValuesIn(kStatements),
                         [](const ::testing::TestParamInfo<SystemStatement>& p) { return std::string(p.param.file); });

// The commission report's synthetic and bonus-total statements are built from the
// analytic statement's blocks by the report itself.
TEST_F(OnBusinessSchema, CommissionReportStatementsRun)
{
    // The texts come as lists of lines and are joined with line feeds, so that a "--" comment ends
    // with its own line. The total must give exactly one row. The last check accepts an empty
    // result, yet still fails on -1, the answer for a text that is not a SELECT.
    EXPECT_GT(run(comissao::textoRelatorioFaturamento().join(QLatin1Char('\n'))), 0);
    EXPECT_GT(run(comissao::textoRelatorioSintetico().join(QLatin1Char('\n'))), 0);
    EXPECT_EQ(run(comissao::textoTotalGratificacao().join(QLatin1Char('\n'))), 1);
    EXPECT_GE(run(comissao::textoGratificacao().join(QLatin1Char('\n'))), 0);
}

TEST_F(OnBusinessSchema, SetRoleChecksThePasswordWithoutShowingIt)
{
    const char* env = std::getenv("COMISSAO_ROLE_PASSWORD");
    const QString password = QString::fromUtf8(env && *env ? env : "KORVATESTE");
    Database native(QStringLiteral("Nativo"), Dialect::PostgreSQL);
    native.setHandle(conn_);
    // Asks through the PostgreSQL dialect and with a new Query each time, so the answer is the
    // role the shared session has at that moment.
    auto currentUser = [&] {
        Query q(native);
        q.setSql(QStringLiteral("select current_user::text as u"));
        q.open();
        return q.field(0).asString();
    };

    // The wrong password is tried first, while the session still has its login role. After a
    // successful change the check that the user is not korva_user could not tell a refused attempt
    // from an accepted one.
    Query wrong(*database_);
    wrong.setSql(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY WRONGPW123"));
    try {
        wrong.execSql();
        FAIL() << "a wrong password was accepted";
    } catch (const db::DbError& e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("WRONGPW123"))) << e.message().toStdString();
    }
    // The Query lives outside the try block so that its prepared text can still be read after the
    // failure.
    EXPECT_FALSE(wrong.preparedText().contains(QStringLiteral("WRONGPW123")));
    EXPECT_NE(currentUser(), QStringLiteral("korva_user"));

    Query right(*database_);
    // The password is joined on without quotes, so a value from the environment must be one that
    // the statement accepts in that form.
    right.setSql(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY ") + password);
    right.execSql();
    EXPECT_FALSE(right.preparedText().contains(password));
    EXPECT_EQ(currentUser(), QStringLiteral("korva_user"));
}

} // namespace
