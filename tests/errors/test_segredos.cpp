// Passwords never reach the error window's texts, the clipboard or the server.
#include "errors/Segredos.h"
#include "errors/U_Erro.h"
#include "tests/errors/ErroFixture.h"

#include <QClipboard>
#include <QToolButton>
#include <QFile>
#include <QPlainTextEdit>

#include <cstdlib>
#include <stdexcept>

namespace {

TEST(RemoveSegredos, KnownSecretsAndPasswordValuesGo)
{
    const QStringList known = {QStringLiteral("S3nh4Papel"), QStringLiteral("app-pw")};
    struct Case {
        const char* message;
        const char* expected;
    };
    const Case cases[] = {
        // Known secrets, wherever they stand, also inside a word; letter case matters.
        {"SET ROLE KORVA_USER IDENTIFIED BY S3nh4Papel falhou", "SET ROLE KORVA_USER IDENTIFIED BY ****** falhou"},
        {"token xS3nh4Papelx", "token x******x"},
        {"s3nh4papel em minúsculas não é a senha", "s3nh4papel em minúsculas não é a senha"},
        {"falha com app-pw e S3nh4Papel", "falha com ****** e ******"},
        // Values written as passwords, known or not.
        {"dbname=erp user=u password=segredo host=h", "dbname=erp user=u password=****** host=h"},
        {"PASSWORD = 'dois termos' host=h", "PASSWORD = ****** host=h"},
        {"pwd:\"x y\";next", "pwd:******;next"},
        {"Senha=abc&sslmode=require", "Senha=******&sslmode=require"},
        {"PGPASSWORD=xyz psql", "PGPASSWORD=****** psql"},
        {"ALTER ROLE app PASSWORD 'it''s'", "ALTER ROLE app PASSWORD ******"},
        {"identified   by \"Outra Senha\";", "identified   by ******;"},
        {"set role r identified by abc123;", "set role r identified by ******;"},
        {"could not connect to postgresql://app:pw123@db:5432/erp", "could not connect to postgresql://app:******@db:5432/erp"},
        // URI passwords holding what a URI cannot hold, escapes, quotes inside quotes, JSON.
        {"postgresql://app:pa/ss wd@db:5432/erp", "postgresql://app:******@db:5432/erp"},
        {"password=a\\ b host=h", "password=****** host=h"},
        {"password='a\\'b c' host=h", "password=****** host=h"},
        {"password=\"a\\\"b c\" host=h", "password=****** host=h"},
        {"{\"user\": \"u\", \"password\": \"x y\"}", "{\"user\": \"u\", \"password\": ******}"},
        {"pass=abc sslmode=require", "pass=****** sslmode=require"},
        {"passphrase: frase longa", "passphrase: ****** longa"},
        {"ALTER ROLE app PASSWORD E'a\\'b c'", "ALTER ROLE app PASSWORD ******"},
        {"ALTER ROLE app PASSWORD $$a' b$$;", "ALTER ROLE app PASSWORD ******;"},
        {"ALTER ROLE app PASSWORD $q$a$$ b$q$;", "ALTER ROLE app PASSWORD ******;"},
        {"password\u00a0=\u00a0nbsp host=h", "password\u00a0=\u00a0****** host=h"},
        // A key without value does not take the next line.
        {"Password=\nUserName=u", "Password=\nUserName=u"},
        // Known secrets written in other forms, or cut.
        {"token S3nh4%50apel", "token ******"},
        {"invalid percent-encoded token: \"app%2dpw\"", "invalid percent-encoded token: \"******\""},
        {"json \"S3nh4\\u0050apel\"", "json \"******\""},
        {"valor cortado: S3nh4P…", "valor cortado: ******…"},
        {"valor cortado: S3nh4Pap...", "valor cortado: ******..."},
        {"termina em S3nh", "termina em ******"},
        {"S3n no meio não é cortado", "S3n no meio não é cortado"},
        // Texts that only talk about passwords stay as they are.
        {"Senha inválida para o papel korva_user.", "Senha inválida para o papel korva_user."},
        {"password authentication failed for user \"app\"", "password authentication failed for user \"app\""},
        {"column \"password\" does not exist", "column \"password\" does not exist"},
        {"postgresql://db:5432/erp", "postgresql://db:5432/erp"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(erros::removeSegredos(QString::fromUtf8(c.message), known), QString::fromUtf8(c.expected))
            << c.message;
    // Escaped forms that a pattern matcher would take exponential time over (a fuzz finding):
    // a secret of many backslashes written with each one escaped.
    const QString barras = QString(30, u'\\') + QStringLiteral("n\"x");
    QString escapado;
    for (const QChar c : barras) escapado += (c == u'\\' || c == u'"' ? QStringLiteral("\\") : QString()) + c;
    EXPECT_EQ(erros::removeSegredos(QStringLiteral("a ") + escapado + QStringLiteral(" b"), {barras}),
              QStringLiteral("a ****** b"));
    // A JSON \u escape right after a backslash of the message (second fuzz finding).
    EXPECT_EQ(erros::removeSegredos(QStringLiteral("\\\\u005c\\u005c%T"), {QStringLiteral("\\\\%T")}),
              QStringLiteral("\\******"));
    // A "%" of the message just before a percent-encoded secret (third fuzz finding).
    EXPECT_EQ(erros::removeSegredos(QStringLiteral("3%aED0%25c%00"), {QStringLiteral("ED0%c") + QChar(0)}),
              QStringLiteral("3%a******"));
    // Without known secrets only the written values go; an empty secret removes nothing.
    EXPECT_EQ(erros::removeSegredos(QStringLiteral("x S3nh4Papel password=p"), {QString()}),
              QStringLiteral("x S3nh4Papel password=******"));
}

// The installation settings with a role password, and Data_Base with the host's
// password among its parameters.
class SegredosTest : public ErroFixture {
protected:
    void SetUp() override
    {
        config_ = QString::fromStdString(testsupport::workDir()) + QStringLiteral("/conexao.ini");
        QFile f(config_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        f.write("[Conexao]\nServerName=erp\nUserName=app\nPassword=LoginPw9\nRolePassword=PapelPw7\n");
        f.close();
        setenv("COMISSAO_CONFIG", QFile::encodeName(config_).constData(), 1);
        ErroFixture::SetUp();
        F_Erro = new TF_Erro();
    }
    void TearDown() override
    {
        delete F_Erro;
        F_Erro = nullptr;
        unsetenv("COMISSAO_CONFIG");
        QFile::remove(config_);
        ErroFixture::TearDown();
    }
    QStringList params() const override
    {
        return {QStringLiteral("USER NAME=app"), QStringLiteral("PASSWORD=HostPw5"), QStringLiteral("LANGUAGE=1")};
    }
    QString config_;
};

TEST_F(SegredosTest, TheLibraryKnowsTheHostsTheInstallationsAndTheRolePasswords)
{
    const QStringList s = erros::segredosConhecidos();
    EXPECT_TRUE(s.contains(QStringLiteral("HostPw5")));
    EXPECT_TRUE(s.contains(QStringLiteral("LoginPw9")));
    EXPECT_TRUE(s.contains(QStringLiteral("PapelPw7")));
    EXPECT_FALSE(s.contains(QString()));

    // Settings readable by others are not read: nothing is known from them, and nothing fails.
    QFile::setPermissions(config_, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    const QStringList without = erros::segredosConhecidos();
    EXPECT_FALSE(without.contains(QStringLiteral("PapelPw7")));
    EXPECT_TRUE(without.contains(QStringLiteral("HostPw5")));
}

TEST_F(SegredosTest, NeitherTheWindowNorTheClipboardNorTheServerSeesAPassword)
{
    // A pattern that gives the password away if the server ever receives it.
    exec("INSERT INTO korva.erro_mensagem (id_erro_mensagem, padrao, mensagem) "
         "VALUES (1, 'PapelPw7|HostPw5|LoginPw9', 'O servidor recebeu uma senha.') ON CONFLICT DO NOTHING");
    const std::string raw = "Falha: SET ROLE KORVA_USER IDENTIFIED BY PapelPw7 com HostPw5 (password=LoginPw9)";
    QString shown;
    QString clipboard;
    OnModal modal([&](QWidget*) {
        shown = F_Erro->textoMensagem->toPlainText();
        F_Erro->itemCopiarInformacoes->trigger();
        clipboard = QGuiApplication::clipboard()->text();
        F_Erro->botaoOk->click();
    });
    F_Erro->Translate(nullptr, std::runtime_error(raw));
    ASSERT_EQ(modal.calls(), 1);
    // A value written as a password goes up to the next blank, ";" or "&".
    const QString clean = QStringLiteral("Falha: SET ROLE KORVA_USER IDENTIFIED BY ****** com ****** (password=******");
    EXPECT_EQ(shown, QStringLiteral("Ocorreu um erro não previsto.\n") + clean);
    EXPECT_EQ(F_Erro->sMensagemTecnica, clean);
    for (const char* pw : {"PapelPw7", "HostPw5", "LoginPw9"})
        EXPECT_FALSE(clipboard.contains(QLatin1String(pw))) << pw;
    EXPECT_TRUE(clipboard.endsWith(clean + QStringLiteral("\r\n")));
}

} // namespace
