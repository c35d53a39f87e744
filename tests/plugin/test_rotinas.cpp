// The shared routines on the real server, through the library's Data_Base.
#include "data/RotinasBanco.h"
#include "platform/db/Database.h"
#include "tests/support/Session.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>

namespace {

class RotinasTest : public ::testing::Test {
protected:
    void SetUp() override { session_ = std::make_unique<testsupport::Session>(testsupport::database()); }
    void TearDown() override { session_.reset(); }
    void exec(const std::string& sql) { session_->exec(sql); }
    std::unique_ptr<testsupport::Session> session_;
};

TEST(Rotinas, UpperCaseChangesOnlyPlainLetters)
{
    EXPECT_EQ(rotinas::upperAscii(QStringLiteral("transportes são joão ltda")), QStringLiteral("TRANSPORTES SãO JOãO LTDA"));
    EXPECT_EQ(rotinas::upperAscii(QStringLiteral("ÁÉ aé 1-z")), QStringLiteral("ÁÉ Aé 1-Z"));
}

TEST(Rotinas, NoCompanyNeedsNoDatabase)
{
    // No Data_Base exists here: any statement would fail.
    EXPECT_EQ(rotinas::RetornaNomeEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(rotinas::RetornaNomeEmpresa(-1), QStringLiteral("<Todas>"));
}

TEST_F(RotinasTest, CompanyNameCurrentCompanyAndServerClock)
{
    exec("update korva_fis.empresa set razao_social = 'Transportes São João Ltda' where codigo_empresa = 2");
    EXPECT_EQ(rotinas::RetornaNomeEmpresa(2), QStringLiteral("TRANSPORTES SãO JOãO LTDA"));
    EXPECT_EQ(rotinas::RetornaNomeEmpresa(999), QString()); // no row: empty, no error

    EXPECT_EQ(rotinas::RetornaEmpresaAtual(), 0); // never set on this session
    exec("call korva.pkg_korva__set_empresa(12)");
    EXPECT_EQ(rotinas::RetornaEmpresaAtual(), 12); // asked anew each time

    const QDateTime server = rotinas::RetornaDataServidor();
    EXPECT_TRUE(server.isValid());
    EXPECT_EQ(server.time().msec(), 0); // whole seconds
    EXPECT_LE(qAbs(server.secsTo(QDateTime::currentDateTime())), 5);
}

TEST_F(RotinasTest, OneValueByKeyWithAndWithoutCondition)
{
    // Client check: one line, the key bound as text.
    const QVariant nome = rotinas::RetornaValorCampo(QStringLiteral("KORVA_VEN.ENTIDADE"), QStringLiteral("NOME"),
                                                     QStringLiteral("CODIGO_ENTIDADE"), QString(), QStringLiteral("1"));
    EXPECT_FALSE(nome.isNull());
    EXPECT_TRUE(rotinas::RetornaValorCampo(QStringLiteral("KORVA_VEN.ENTIDADE"), QStringLiteral("NOME"),
                                           QStringLiteral("CODIGO_ENTIDADE"), QString(), QStringLiteral("987654"))
                    .isNull());

    // Trip check: a second line "AND (...)"; a cancelled trip is not found although it exists.
    exec("insert into korva_fis.cte_viagem(id_cte_viagem, situacao, data_emissao, data_entrega) "
         "values (900001, 'C', '2024-03-01 10:00', '2024-03-05 18:30'), (900002, 'F', '2024-03-01 10:00', null)");
    const QString campo = QStringLiteral("'Emissão: '||TO_CHAR(DATA_EMISSAO, 'DD/MM/YYYY') ||' - Entrega: '|| "
                                         "TO_CHAR(DATA_ENTREGA, 'DD/MM/YYYY')");
    const QString semCancelada = QStringLiteral("SITUACAO <> 'C'");
    EXPECT_TRUE(rotinas::RetornaValorCampo(QStringLiteral("KORVA_FIS.CTE_VIAGEM"), campo, QStringLiteral("ID_CTE_VIAGEM"),
                                           semCancelada, QStringLiteral("900001"))
                    .isNull());
    EXPECT_EQ(rotinas::RetornaValorCampo(QStringLiteral("KORVA_FIS.CTE_VIAGEM"), campo, QStringLiteral("ID_CTE_VIAGEM"),
                                         semCancelada, QStringLiteral("900002"))
                  .toString(),
              QStringLiteral("Emissão: 01/03/2024 - Entrega: ")); // a null part concatenates as nothing

    // A key that exists but whose field is null counts as not found.
    EXPECT_TRUE(rotinas::RetornaValorCampo(QStringLiteral("KORVA_FIS.CTE_VIAGEM"), QStringLiteral("DATA_ENTREGA"),
                                           QStringLiteral("ID_CTE_VIAGEM"), QString(), QStringLiteral("900002"))
                    .isNull());
    // A key that is not a number is refused by the server's conversion, as a literal would be.
    EXPECT_ANY_THROW(rotinas::RetornaValorCampo(QStringLiteral("KORVA_FIS.CTE_VIAGEM"), QStringLiteral("SITUACAO"),
                                                QStringLiteral("ID_CTE_VIAGEM"), QString(), QStringLiteral("12a")));
}

TEST_F(RotinasTest, LogoOfTheCurrentCompanyOrNothing)
{
    exec("call korva.pkg_korva__set_empresa(1)");
    const auto logo = rotinas::RetornaLogotipoEmpresa();
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->size(), QSize(48, 16));

    exec("call korva.pkg_korva__set_empresa(3)"); // a company without a logo
    EXPECT_FALSE(rotinas::RetornaLogotipoEmpresa().has_value());

    exec("update korva_fis.empresa set logotipo = 'not a bitmap'::bytea where codigo_empresa = 1");
    exec("call korva.pkg_korva__set_empresa(1)");
    EXPECT_FALSE(rotinas::RetornaLogotipoEmpresa().has_value()); // unreadable: nothing, no error

    session_->database().setHandle(nullptr); // no connection at all: still nothing, no error
    session_->database().setParams({QStringLiteral("SERVER NAME=dbname=no_such_database_anywhere")});
    EXPECT_FALSE(rotinas::RetornaLogotipoEmpresa().has_value());
}

TEST_F(RotinasTest, SessionParametersWithNoRowsStillDelete)
{
    EXPECT_EQ(rotinas::RetornaParametrosSessao(), QString());
    exec("insert into korva.korva_session(name, c_value, n_value) values ('*BDE*USER NAME', 'ana', 2), "
         "('*BDE*SERVER NAME', 'erp', 1)");
    EXPECT_EQ(rotinas::RetornaParametrosSessao(), QStringLiteral("SERVER NAME=erp\r\nUSER NAME=ana\r\n"));
    EXPECT_EQ(rotinas::RetornaParametrosSessao(), QString()); // handed over once
}

} // namespace
