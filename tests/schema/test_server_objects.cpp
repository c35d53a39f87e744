// The server objects the library calls, on a real server: the session's company, the date
// settings, the company permission, the error messages, the role password, the
// session-private tables and the accounting inconsistencies.
#include "tests/schema/PgSession.h"

#include <gtest/gtest.h>

using schematest::Cell;
using schematest::Session;
using schematest::TestRole;

namespace {

const testsupport::TestDb& contractDb()
{
    return testsupport::database("comissao_schema", {"tests/schema/fixtures/servidor.sql"});
}

const char* const kGetEmpresa = "SELECT korva.pkg_korva__get_empresa()";

} // namespace

TEST(EmpresaDaSessao, IsKeptPerSessionAndOnlyForKnownCompanies)
{
    Session a(contractDb());
    Session b(contractDb());
    EXPECT_EQ(a.value(kGetEmpresa), std::nullopt);

    a.exec("CALL korva.pkg_korva__set_empresa($1)", {"12"});
    EXPECT_EQ(a.value(kGetEmpresa), Cell("12"));
    EXPECT_EQ(b.value(kGetEmpresa), std::nullopt) << "another session keeps its own company";

    // An unknown company is refused and the current one stays.
    const auto err = a.failure("CALL korva.pkg_korva__set_empresa($1)", {"99"});
    EXPECT_EQ(err.what(), std::string("Empresa 99 não cadastrada."));
    EXPECT_EQ(a.value(kGetEmpresa), Cell("12"));

    a.exec("CALL korva.pkg_korva__set_empresa(0)");  // all companies
    EXPECT_EQ(a.value(kGetEmpresa), Cell("0"));
    a.exec("CALL korva.pkg_korva__set_empresa(NULL)");
    EXPECT_EQ(a.value(kGetEmpresa), std::nullopt);

    // A change inside a transaction that is rolled back is undone, like any setting.
    a.exec("CALL korva.pkg_korva__set_empresa(2)");
    a.exec("BEGIN");
    a.exec("CALL korva.pkg_korva__set_empresa(1)");
    a.exec("ROLLBACK");
    EXPECT_EQ(a.value(kGetEmpresa), Cell("2"));
}

TEST(SetNlsParameters, ReadsDayMonthYearAndKeepsIsoOutput)
{
    Session s(contractDb());
    s.exec("CALL korva.set_nls_parameters()");
    EXPECT_EQ(s.value("SELECT '05/03/2024 14:30:15'::timestamp(0)"), Cell("2024-03-05 14:30:15"));
    EXPECT_EQ(s.value("SELECT '31/12/2024'::date"), Cell("2024-12-31"));
}

TEST(DescricaoEquipamento, GivesTheDescriptionOrNull)
{
    Session s(contractDb());
    EXPECT_EQ(s.value("SELECT korva_fro.descricao_equipamento(7)"),
              Cell("SCANIA R 450 A6X2 CAVALO MECÂNICO"));
    EXPECT_EQ(s.value("SELECT korva_fro.descricao_equipamento(8)"), std::nullopt);
    EXPECT_EQ(s.value("SELECT korva_fro.descricao_equipamento(NULL)"), std::nullopt);
}

TEST(PermissaoEmpresa, FollowsTheUsersRows)
{
    Session admin(contractDb());
    TestRole role(admin, "perm", false);
    Session s(contractDb());
    s.exec("SET SESSION AUTHORIZATION " + role.name());

    struct Case {
        const char* rows;   // companies granted to the user, "" for none
        const char* company;
        const char* expected;
    };
    const Case cases[] = {
        {"", "1", "0"},          // a user without rows sees nothing
        {"1,12", "1", "1"},
        {"1,12", "12", "1"},
        {"1,12", "2", "0"},
        {"0", "2", "1"},         // 0 grants every company
        {"0", "77", "1"},
        {"0", nullptr, "0"},     // no company, no permission
    };
    for (const auto& c : cases) {
        admin.exec("DELETE FROM korva.usuario_empresa WHERE usuario = $1", {role.name()});
        admin.exec("INSERT INTO korva.usuario_empresa (usuario, codigo_empresa) "
                   "SELECT $1, x::numeric FROM unnest(string_to_array($2, ',')) x",
                   {role.name(), std::string(c.rows)});
        const Cell company = c.company ? Cell(c.company) : Cell();
        EXPECT_EQ(s.value("SELECT korva.permissao_empresa($1::numeric)", {company}), Cell(c.expected))
            << "rows {" << c.rows << "}, company " << (c.company ? c.company : "null");
    }
    // The table itself is out of the user's reach.
    EXPECT_EQ(s.failure("SELECT * FROM korva.usuario_empresa").sqlstate, "42501");

    // A superuser sees every company.
    Session super(contractDb());
    EXPECT_EQ(super.value("SELECT korva.permissao_empresa(2)"), Cell("1"));
}

TEST(MensagemErro, TranslatesKnownMessagesAndKeepsUnknownOnes)
{
    Session admin(contractDb());
    TestRole role(admin, "msg", true);
    Session s(contractDb());
    // A login that never enabled its role (for example after a wrong role password) still
    // gets its messages translated.
    s.exec("SET SESSION AUTHORIZATION " + role.name());

    struct Case {
        const char* raw;
        const char* expected;
    };
    const Case cases[] = {
        {"ERROR:  duplicate key value violates unique constraint \"cte_pk\"", "Registro já cadastrado."},
        {"ERROR:  PERMISSION DENIED for table cte",
         "Usuário sem permissão para executar esta operação no banco de dados."},
        {"ERROR:  value too long for type character varying(3)",
         "Texto maior que o tamanho permitido pelo campo (3 caracteres)."},
        {"null value in column \"nome\" of relation \"entidade\" violates not-null constraint",
         "Campo obrigatório não informado (nome)."},
        {"ERROR:  Empresa 99 não cadastrada.", "Empresa 99 não cadastrada."},
        {"ERROR:  Senha inválida para o papel korva_user.",
         "Senha do papel de acesso ao banco de dados inválida. Verifique a configuração da instalação."},
        {"server closed the connection unexpectedly",
         "A conexão com o banco de dados foi perdida. Feche a tela e tente novamente."},
        {"Access violation at address 0040A1B2", "Ocorreu um erro não previsto.\nAccess violation at address 0040A1B2"},
        {"   ", "Ocorreu um erro não identificado."},
        {nullptr, "Ocorreu um erro não identificado."},
    };
    for (const auto& c : cases) {
        const Cell raw = c.raw ? Cell(c.raw) : Cell();
        EXPECT_EQ(s.value("SELECT korva.pkg_erro__mensagem_erro($1) mensagem", {raw}), Cell(c.expected))
            << (c.raw ? c.raw : "null");
    }

    // The lowest pattern number wins when several patterns match.
    admin.exec("INSERT INTO korva.erro_mensagem VALUES (1, 'duplicate key.*\"cte_pk\"', 'CT-e já cadastrado.')");
    EXPECT_EQ(s.value("SELECT korva.pkg_erro__mensagem_erro($1)",
                      {"duplicate key value violates unique constraint \"cte_pk\""}),
              Cell("CT-e já cadastrado."));
    // A pattern that is not a regular expression never enters the table.
    EXPECT_EQ(admin.failure("INSERT INTO korva.erro_mensagem VALUES (2, 'a(b', 'x')").sqlstate, "23514");
}

TEST(SetRoleIdentified, EnablesTheRoleOnlyWithItsPassword)
{
    Session admin(contractDb());
    admin.exec("CALL korva.definir_senha_papel('korva_user', $1)", {"SEGREDO42"});
    TestRole member(admin, "membro", true);
    TestRole outsider(admin, "fora", false);

    Session s(contractDb());
    s.exec("SET SESSION AUTHORIZATION " + member.name());
    EXPECT_EQ(s.failure("SELECT count(*) FROM korva_fis.empresa").sqlstate, "42501")
        << "without the role the login reaches no business table";

    for (const char* wrong : {"segredo42", "OUTRASENHA", ""}) {
        const auto err = s.failure("CALL korva.set_role_identified($1, $2)", {"KORVA_USER", wrong});
        EXPECT_EQ(err.sqlstate, "28P01");
        EXPECT_EQ(err.what(), std::string("Senha inválida para o papel korva_user."));
    }
    EXPECT_EQ(s.value("SELECT current_user"), Cell(member.name()));

    // The role name is matched as an unquoted identifier.
    s.exec("CALL korva.set_role_identified($1, $2)", {"KORVA_USER", "SEGREDO42"});
    EXPECT_EQ(s.value("SELECT current_user"), Cell("korva_user"));
    EXPECT_EQ(s.value("SELECT session_user"), Cell(member.name()));
    EXPECT_EQ(s.value("SELECT count(*) FROM korva_fis.empresa"), Cell("3"));

    // The right password does not let a login that is no member take the role.
    Session o(contractDb());
    o.exec("SET SESSION AUTHORIZATION " + outsider.name());
    const auto denied = o.failure("CALL korva.set_role_identified('korva_user', $1)", {"SEGREDO42"});
    EXPECT_EQ(denied.sqlstate, "42501");
    EXPECT_EQ(std::string(denied.what()).find("SEGREDO42"), std::string::npos);

    // Only a superuser sets a password, and nobody else reads the stored hash.
    EXPECT_EQ(o.failure("CALL korva.definir_senha_papel('korva_user', 'X')").sqlstate, "42501");
    EXPECT_EQ(o.failure("SELECT * FROM korva_seg.senha_papel").sqlstate, "42501");
    const Cell hash = admin.value("SELECT hash FROM korva_seg.senha_papel WHERE papel = 'korva_user'");
    ASSERT_TRUE(hash);
    EXPECT_EQ(hash->find("SEGREDO42"), std::string::npos);
    EXPECT_EQ(admin.failure("CALL korva.definir_senha_papel('papel_que_nao_existe', 'X')").sqlstate, "42704");
}

TEST(KorvaSession, EachSessionSeesOnlyItsOwnRows)
{
    Session host(contractDb());
    Session other(contractDb());
    host.exec("INSERT INTO korva.korva_session (name, c_value, n_value) VALUES "
              "('*BDE*USER NAME', 'erp', 1), ('*BDE*PASSWORD', 'segredo', 2), ('LANGUAGE', '2', 3)");
    other.exec("INSERT INTO korva.korva_session (name, c_value, n_value) VALUES ('*BDE*USER NAME', 'outro', 1)");

    EXPECT_EQ(host.number("SELECT count(*) FROM korva.korva_session"), 3);
    EXPECT_EQ(other.value("SELECT c_value FROM korva.korva_session WHERE name = '*BDE*USER NAME'"),
              Cell("outro"));
    EXPECT_EQ(other.number("SELECT count(*) FROM korva.korva_session WHERE c_value = 'segredo'"), 0);

    // The library's delete removes only the calling session's rows.
    host.exec("DELETE FROM korva.korva_session WHERE name LIKE '*BDE*%'");
    EXPECT_EQ(host.number("SELECT count(*) FROM korva.korva_session"), 1);
    EXPECT_EQ(other.number("SELECT count(*) FROM korva.korva_session"), 1);
}

TEST(KorvaSession, RowsOfEndedSessionsGoAway)
{
    Session admin(contractDb());
    {
        Session gone(contractDb());
        gone.exec("INSERT INTO korva.korva_session VALUES ('*BDE*PASSWORD', 'esquecida', 1)");
    }
    // The ended backend may take a moment to leave the server's list of sessions.
    for (int i = 0; i < 50 && admin.number("SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                           "current_database()") > 1; ++i)
        admin.exec("SELECT pg_sleep(0.05)");
    Session next(contractDb());
    next.exec("INSERT INTO korva.korva_session VALUES ('*BDE*LANGUAGE', '1', 1)");
    EXPECT_EQ(admin.number("SELECT count(*) FROM korva.korva_session_dados WHERE c_value = 'esquecida'"), 0);
    EXPECT_EQ(admin.number("SELECT count(*) FROM korva.korva_session_dados"), 1);
}

TEST(InconsistenciaContabil, GravaMovesTheStagedRowsZeraDiscardsThem)
{
    Session s(contractDb());
    Session other(contractDb());
    const std::string stage =
        "CALL korva_fis.pkg_inconsistencia_contabil__adiciona_inconsistencia("
        "1, '2024-12-02 10:00:00', $1::numeric, 'CT-e', $2, $3)";
    const char* const count = "SELECT count(*) FROM korva_fis.inconsistencia_contabilizacao";

    // Nothing staged: grava records nothing.
    s.exec("CALL korva_fis.pkg_inconsistencia_contabil__grava_inconsistencia()");
    EXPECT_EQ(s.number(count), 0);

    s.exec(stage, {"100", "15001/1", "Conta contábil não parametrizada."});
    s.exec(stage, {"101", "15002/1", "Histórico padrão inexistente."});
    other.exec(stage, {"900", "1/1", "De outra sessão."});
    other.exec("CALL korva_fis.pkg_inconsistencia_contabil__grava_inconsistencia()");
    EXPECT_EQ(s.number(count), 0) << "staged rows are not recorded before grava";

    s.exec("CALL korva_fis.pkg_inconsistencia_contabil__grava_inconsistencia()");
    const auto rows = s.rows("SELECT codigo_empresa, data, chave, especie, documento, descricao_erro "
                             "FROM korva_fis.inconsistencia_contabilizacao ORDER BY chave");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (schematest::Row{Cell("1"), Cell("2024-12-02 10:00:00"), Cell("100"), Cell("CT-e"),
                                        Cell("15001/1"), Cell("Conta contábil não parametrizada.")}));

    // grava moved them: a second grava adds nothing; zera discards what is staged since.
    s.exec("CALL korva_fis.pkg_inconsistencia_contabil__grava_inconsistencia()");
    s.exec(stage, {"102", "15003/1", "Descartada."});
    s.exec("CALL korva_fis.pkg_inconsistencia_contabil__zera_inconsistencia()");
    s.exec("CALL korva_fis.pkg_inconsistencia_contabil__grava_inconsistencia()");
    EXPECT_EQ(s.number(count), 2);

    // The library empties the table with a plain delete; other sessions keep theirs.
    s.exec("DELETE FROM korva_fis.inconsistencia_contabilizacao");
    EXPECT_EQ(s.number(count), 0);
    EXPECT_EQ(other.number(count), 1);
}
