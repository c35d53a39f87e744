// Every statement text of the system, taken from the functions that send it, translated
// and run on the business schema with the generator's data, through db::Query in the
// Oracle dialect.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "data/RotinasBanco.h"
#include "errors/U_Erro.h"
#include "lookup/LookupStatements.h"
#include "reports/bonus/ConsultasBonus.h"
#include "reports/commission/ConferenciaFiltros.h"
#include "reports/commission/ConsultasComissao.h"
#include "reports/commission/PesquisasComissao.h"
#include "reports/inconsistency/RelatorioInconsistencia.h"
#include "tests/support/Session.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QDate>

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
    // Each entry is a function because the setter differs with the type: setFloat, setDate or
    // setString. The lookup is an exact, case-sensitive match, so the names have to arrive in
    // upper case: a statement written with :WordSearch gets its value from the WORDSEARCH entry.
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
    // Goes by the names the statement really has, so entries it doesn't use are simply left out
    // and one table serves all the texts.
    for (const QString& name : q.paramNames()) {
        const auto it = values.find(name);
        // A parameter without an entry stops the run here instead of being sent unbound.
        // TranslateAndRun catches the exception and reports the name, so a statement with a new
        // parameter needs a new entry above.
        if (it == values.end()) throw std::runtime_error("no test value for :" + name.toStdString());
        it->second(q.param(name));
    }
}

// GoogleTest builds a new fixture object for each test, so every case gets its own session_, and
// nothing set in one session, such as a role, is carried into the next case through this object.
class OnBusinessSchema : public ::testing::Test {
protected:
    void SetUp() override
    {
        session_ = std::make_unique<testsupport::Session>(
            testsupport::database("comissao_template"), db::Dialect::Oracle, QStringLiteral("Sistema"));
    }
    void TearDown() override
    {
        // The queries that use the session's database are locals of run() or of the test body, so
        // they are already gone when the session is released here.
        session_.reset();
    }

    // Runs the statement; the number of rows for a query, -1 for anything else.
    int run(const QString& text)
    {
        Query q(session_->database());
        q.setSql(text);
        bindByName(q);
        // The first word decides how the text is sent. Leading blanks and letter case don't
        // matter, so "  select ..." is opened as a query. Any other beginning, even WITH or an SQL
        // comment, goes to execSql and gives -1, which would fail a case marked as returning rows.
        if (!text.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) {
            q.execSql();
            return -1;
        }
        q.open();
        return q.recordCount();
    }

    std::unique_ptr<testsupport::Session> session_;
};

// A statement of the system as the production code writes it.
struct SystemStatement {
    const char* name;
    // Kept as a function so that the text is built while its case runs, not when the table is
    // initialised. An exception thrown by the builder then fails that case alone.
    std::function<QString()> text;
    // False asks only that the statement runs without an exception; its row count is not checked.
    bool rows; // the generated data gives at least one row (each case runs on a new
               // session, so without a current company)
};

QString lines(const QStringList& l)
{
    return l.join(QLatin1Char('\n'));
}

// A lookup's statement as the word-search window sends it: wrapped, with a criterion on a
// column and sorted by another.
QString lookupStatement(const comissao::Pesquisa& p, const QString& column, const QString& typed, const QString& order)
{
    // The order matters: the list is wrapped first, replaceCriterion then changes that same list
    // in place, and only the finished list is joined into one text.
    QStringList l = lookup::wrappedStatement(p.sql, order);
    lookup::replaceCriterion(l, lookup::criterionLine(column, lookup::kContendo, typed, lookup::LetterCase::Maiusculas));
    return lines(l);
}

// These builders take the period as arguments, not as bound parameters. The two dates repeat the
// ones in bindByName, so both must move together if the generator's year changes.
const QDate kInicio(2024, 1, 1);
const QDate kFim(2024, 12, 31);

const SystemStatement kStatements[] = {
    {"set_nls_parameters", rotinas::sql::setNlsParameters, false},
    {"set_empresa", rotinas::sql::setEmpresa, false},
    {"retorna_nome_empresa", rotinas::sql::nomeEmpresa, true},
    {"retorna_logotipo", [] { return lines(rotinas::sql::logotipoEmpresa()); }, false},
    {"retorna_empresa_atual", rotinas::sql::empresaAtual, true},
    {"retorna_data_servidor", rotinas::sql::dataServidor, true},
    {"retorna_parametros_sessao", rotinas::sql::parametrosSessao, false},
    {"apaga_parametros_sessao", rotinas::sql::apagaParametrosSessao, false},
    {"valor_campo_cliente",
     [] {
         // The fourth argument is an empty QString here, while valor_campo_viagem passes
         // kViagemNaoCancelada, so the builder runs both ways.
         return lines(rotinas::sql::valorCampo(QStringLiteral("KORVA_VEN.ENTIDADE"), QStringLiteral("NOME"),
                                               QStringLiteral("CODIGO_ENTIDADE"), QString()));
     },
     true},
    {"valor_campo_viagem",
     [] {
         return lines(rotinas::sql::valorCampo(QStringLiteral("KORVA_FIS.CTE_VIAGEM"), comissao::kDatasViagem,
                                               QStringLiteral("ID_CTE_VIAGEM"), comissao::kViagemNaoCancelada));
     },
     false},
    {"mensagem_erro", erros::sql::mensagemErro, true},
    {"grava_inconsistencia", erros::sql::gravaInconsistencia, false},
    {"zera_inconsistencia", erros::sql::zeraInconsistencia, false},
    {"lista_inconsistencias", [] { return lines(inconsistencia::sqlInconsistencia()); }, false},
    {"lista_empresas", [] { return lines(comissao::textoEmpresas()); }, true},
    {"confere_cte", [] { return lines(comissao::textoConfereCTe(false)); }, false},
    {"confere_cte_empresa", [] { return lines(comissao::textoConfereCTe(true)); }, false},
    {"confere_apuracao", [] { return lines(comissao::textoConfereApuracao(false)); }, false},
    {"confere_apuracao_empresa", [] { return lines(comissao::textoConfereApuracao(true)); }, false},
    {"confere_motorista", [] { return lines(comissao::textoConfereMotorista(false)); }, true},
    {"confere_motorista_apuracao", [] { return lines(comissao::textoConfereMotorista(true)); }, false},
    {"confere_veiculo", [] { return lines(comissao::textoConfereVeiculo()); }, true},
    {"pesquisa_cliente",
     [] {
         // The typed text holds an apostrophe, which ends an SQL literal unless it is doubled:
         // left single, the literal would stop after "pau d" and the rest would break the syntax.
         // The case also expects a row, so the name has to be found, not just parsed.
         return lookupStatement(comissao::pesquisaCliente(), QStringLiteral("Razão Social"), QStringLiteral("pau d'arco"),
                                QStringLiteral("Código"));
     },
     true},
    {"pesquisa_cliente_todos",
     [] { return lookupStatement(comissao::pesquisaCliente(), QStringLiteral("Razão Social"), {}, QStringLiteral("Código")); },
     true},
    {"pesquisa_viagem", [] { return lines(lookup::wrappedStatement(comissao::pesquisaViagem().sql)); }, true},
    {"pesquisa_cte",
     [] {
         // Company 1 is given to the builder here; the next case gives 0, so both forms of the
         // text are run.
         return lookupStatement(comissao::pesquisaCTe(kInicio, kFim, 1), QStringLiteral("Número"), QStringLiteral("1"),
                                QStringLiteral("Tomador"));
     },
     true},
    {"pesquisa_cte_todas_empresas",
     [] { return lines(lookup::wrappedStatement(comissao::pesquisaCTe(kInicio, kFim, 0).sql)); }, true},
    {"pesquisa_apuracao", [] { return lines(lookup::wrappedStatement(comissao::pesquisaApuracao(kInicio, kFim, 1).sql)); },
     true},
    {"pesquisa_motorista",
     [] {
         return lookupStatement(comissao::pesquisaMotorista(0), QStringLiteral("Motorista"), QStringLiteral("a"),
                                QStringLiteral("Situação"));
     },
     true},
    {"pesquisa_motorista_apuracao", [] { return lines(lookup::wrappedStatement(comissao::pesquisaMotorista(1).sql)); },
     true},
    {"pesquisa_veiculo", [] { return lines(lookup::wrappedStatement(comissao::pesquisaVeiculo().sql)); }, true},
    // The simple lookup sorts a caller's statement by the clicked column title.
    {"ordena_por_titulo",
     [] {
         // The caller's text has its own :WordSearch parameter, bound to %A%. As the column is
         // compared through UPPER, a name with an "a" in either case matches. The sort title has
         // to be one of the quoted column aliases, here "Nome".
         return lookup::toggledOrderStatement(
             lookup::joinedWithLineBreaks({QStringLiteral("SELECT E.CODIGO_ENTIDADE \"Código\", E.NOME \"Nome\" "
                                                          "FROM KORVA_VEN.ENTIDADE E "),
                                           QStringLiteral(" where UPPER(E.NOME) LIKE :WordSearch")}),
             QStringLiteral("Nome"));
     },
     true},
    {"gratificacao_viagem", [] { return lines(comissao::textoGratificacao()); }, false},
    {"commission_analytic", [] { return lines(comissao::textoRelatorioFaturamento()); }, true},
    {"commission_synthetic", [] { return lines(comissao::textoRelatorioSintetico()); }, true},
    {"commission_bonus_total", [] { return lines(comissao::textoTotalGratificacao()); }, true},
    {"bonus_analytic", [] { return lines(bonus::textoRelatorio()); }, true},
    {"bonus_synthetic", [] { return lines(bonus::textoRelatorioSintetico()); }, true},
};

// Adds the table entry as a parameter to the plain fixture, which stays usable with TEST_F below.
class SystemStatements : public OnBusinessSchema, public ::testing::WithParamInterface<SystemStatement> {};

TEST_P(SystemStatements, TranslateAndRun)
{
    // A start value that neither a row count nor the -1 of run() can produce.
    int rows = -2;
    try {
        // Building the text, binding and running all happen inside the try, so a failure in any of
        // them is reported with its message.
        rows = run(GetParam().text());
    } catch (const std::exception& e) {
        // FAIL returns from the test body, so the row check below is reached only after a run
        // without an exception.
        FAIL() << e.what();
    }
    if (GetParam().rows) {
        // The -1 of a statement that isn't a query fails here too, not only an empty result.
        EXPECT_GT(rows, 0);
    }
}

// The entry's name becomes the last part of the test name, so it must be unique in the table and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, SystemStatements, ::testing::ValuesIn(kStatements),
                         [](const ::testing::TestParamInfo<SystemStatement>& p) { return std::string(p.param.name); });

TEST_F(OnBusinessSchema, SetRoleChecksThePasswordWithoutShowingIt)
{
    // The null test comes before the dereference; an unset and an empty variable both lead to the
    // default.
    const char* env = std::getenv("COMISSAO_ROLE_PASSWORD");
    const QString password = QString::fromUtf8(env && *env ? env : "KORVATESTE");
    // A second Database in the PostgreSQL dialect over the session's own connection. SET ROLE acts
    // on one connection only, so a separate connection would not see the change.
    Database native(QStringLiteral("Nativo"), Dialect::PostgreSQL);
    native.setHandle(session_->conn());
    // Runs a new query at each call, so it gives the role in force at that moment.
    auto currentUser = [&] {
        Query q(native);
        q.setSql(QStringLiteral("select current_user::text as u"));
        q.open();
        return q.field(0).asString();
    };

    Query wrong(session_->database());
    wrong.setSql(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY WRONGPW123"));
    try {
        wrong.execSql();
        // Reached only if execSql doesn't throw. The handler takes DbError alone; an exception of
        // another type leaves the body and fails the test.
        FAIL() << "a wrong password was accepted";
    } catch (const db::DbError& e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("WRONGPW123"))) << e.message().toStdString();
    }
    EXPECT_FALSE(wrong.preparedText().contains(QStringLiteral("WRONGPW123")));
    // The role must still be unchanged at this point, otherwise the last check would prove nothing
    // about the correct password. The name is in lower case because PostgreSQL folds unquoted
    // identifiers.
    EXPECT_NE(currentUser(), QStringLiteral("korva_user"));

    Query right(session_->database());
    // The password is appended without quotes, so a value from the environment has to be one the
    // statement accepts in that form.
    right.setSql(QStringLiteral("SET ROLE KORVA_USER IDENTIFIED BY ") + password);
    right.execSql();
    EXPECT_FALSE(right.preparedText().contains(password));
    EXPECT_EQ(currentUser(), QStringLiteral("korva_user"));
}

} // namespace
