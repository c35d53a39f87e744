// The error window on the real server: translation of raw messages, the copy command,
// the accounting path and the failures on the way.
#include "errors/U_Erro.h"
#include "platform/db/DbError.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "reports/inconsistency/U_ProcessarContabilizacaoInconsistencia.h"
#include "tests/errors/ErroFixture.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Puts the error window in charge of handler errors for each test, with the inconsistency window
// connected to it, and restores the earlier handler afterwards.
class ErroTest : public ErroFixture {
protected:
    void SetUp() override
    {
        ErroFixture::SetUp();
        F_Erro = new TF_Erro();
        F_Erro->setMostraInconsistencias(MostraInconsistencias);
        // setErrorHandler returns the handler it replaces, which is kept for TearDown. Clearing
        // comes before InstalaTranslate, since afterwards the returned handler would be the one
        // under test.
        previous_ = ui::setErrorHandler({});
        InstalaTranslate();
    }
    void TearDown() override
    {
        // Taken down in reverse: the handler goes first, so that no error can be sent to a deleted
        // window, and the connection goes last.
        ui::setErrorHandler(previous_);
        delete F_Erro;
        F_Erro = nullptr;
        ErroFixture::TearDown();
    }

    // Runs an action in a window's handler, as a click on a button does.
    void inHandler(std::function<void()> action)
    {
        QWidget window;
        auto* button = new QPushButton(QStringLiteral("Ir"), &window);
        ui::connect(button, &QPushButton::clicked, &window, [&] { action(); });
        // click() runs the handler before it returns, including a modal window opened in it. The
        // caller can therefore capture locals by reference and check the results on the next line.
        button->click();
    }

    // The ERP's posting on the library's connection, failing with the server's
    // CTB_ONLINE error after staging the sample inconsistencies.
    void postingFails() { exec("CALL korva_gen.simula_falha_contabil()"); }

    ui::ErrorHandler previous_;
};

// Values copied while the window is open, because by the time the test body checks them the window
// is closed.
struct Shown {
    QString text;
    bool focused = false;
    bool frameless = false;
};

TEST_F(ErroTest, AnErrorInAHandlerShowsTheServersTextUntilEnter)
{
    ui::MessageRecorder boxes;
    Shown shown;
    OnModal modal([&](QWidget* w) {
        // A failed ASSERT leaves just this lambda, not the test. OnModal then closes the window,
        // so the test goes on instead of hanging.
        ASSERT_EQ(w, F_Erro);
        shown.text = F_Erro->textoMensagem->toPlainText();
        shown.focused = F_Erro->textoMensagem->hasFocus();
        shown.frameless = F_Erro->windowFlags().testFlag(Qt::FramelessWindowHint);
        QTest::keyClick(F_Erro->textoMensagem, Qt::Key_Return);
    });
    // The server refuses an unknown company; its message is translated by the server.
    inHandler([&] {
        db::Query q(*database_);
        q.setSql(QStringLiteral("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;"));
        q.param(QStringLiteral("empresa")).setFloat(77);
        q.execSql();
    });
    // Checked first: if no window had appeared, the values below would be mere defaults.
    ASSERT_EQ(modal.calls(), 1);
    EXPECT_EQ(shown.text, QStringLiteral("Empresa 77 não cadastrada."));
    EXPECT_TRUE(shown.focused);
    EXPECT_TRUE(shown.frameless);
    EXPECT_TRUE(F_Erro->sMensagemTecnica.contains(QStringLiteral("Empresa 77 não cadastrada")))
        << F_Erro->sMensagemTecnica.toStdString();
    EXPECT_FALSE(F_Erro->isVisible()); // Enter closed it
    EXPECT_EQ(F_Erro->result(), QDialog::Accepted);
    // The error must appear once: nothing may also reach the plain message boxes.
    EXPECT_TRUE(boxes.messages().empty());
}

TEST_F(ErroTest, CopyPutsSixLinesEachEndedByCrLfAndTheWindowStaysOpen)
{
    // A message no pattern knows: the server answers with two lines, a sentence and the
    // raw message.
    const QString raw = QStringLiteral("Falha ao gravar o arquivo de remessa.");
    QString clipboard;
    bool openAfterCopy = false;
    bool menuShown = false;
    OnModal modal([&](QWidget*) {
        QWidget* vp = F_Erro->textoMensagem->viewport();
        // The event goes to the viewport, the widget that gets the mouse input of a text edit,
        // with the position both in its own and in screen coordinates.
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 5), vp->mapToGlobal(QPoint(10, 5)));
        QApplication::sendEvent(vp, &click);
        menuShown = F_Erro->menuMensagem->isVisible();
        // The menu is put away and its actions are triggered directly, so the test does not depend
        // on where the menu's items are drawn.
        F_Erro->menuMensagem->hide();
        F_Erro->itemCopiarInformacoes->trigger();
        clipboard = QGuiApplication::clipboard()->text();
        openAfterCopy = F_Erro->isVisible();
        F_Erro->itemFechar->trigger();
    });
    inHandler([&] { throw std::runtime_error(raw.toStdString()); });
    ASSERT_EQ(modal.calls(), 1);
    EXPECT_TRUE(menuShown);
    EXPECT_TRUE(openAfterCopy);
    // The displayed message has two lines, and each is ended by CR LF like the others: heading,
    // two lines, blank line, heading, raw message make six.
    EXPECT_EQ(clipboard, QStringLiteral("****** Mensagem Exibida ******\r\n"
                                        "Ocorreu um erro não previsto.\r\n"
                                        "Falha ao gravar o arquivo de remessa.\r\n"
                                        "\r\n"
                                        "****** Mensagem Técnica ******\r\n"
                                        "Falha ao gravar o arquivo de remessa.\r\n"));
    EXPECT_FALSE(F_Erro->isVisible()); // "Fechar"
}

TEST_F(ErroTest, TheOkButtonClosesTheWindow)
{
    OnModal modal([&](QWidget*) { QTest::mouseClick(F_Erro->botaoOk, Qt::LeftButton); });
    // Translate returns once the modal window is closed, so the checks after it see the final
    // state.
    F_Erro->Translate(nullptr, std::runtime_error("qualquer"));
    ASSERT_EQ(modal.calls(), 1);
    EXPECT_FALSE(F_Erro->isVisible());
    EXPECT_EQ(F_Erro->result(), QDialog::Accepted);
}

TEST_F(ErroTest, TheMarkerInSmallLettersTakesTheTranslationPath)
{
    QString text;
    OnModal modal([&](QWidget* w) {
        text = F_Erro->textoMensagem->toPlainText();
        EXPECT_EQ(w, F_Erro);
        F_Erro->botaoOk->click();
    });
    // The accounting path is taken for the marker in capitals. In small letters the message goes
    // to the error window like others, yet the server still recognises it and answers with its
    // accounting text.
    F_Erro->Translate(nullptr, std::runtime_error("ctb_online: lote recusado"));
    ASSERT_EQ(modal.calls(), 1);
    EXPECT_EQ(text, QStringLiteral("A contabilização on-line encontrou inconsistências contábeis."));
    EXPECT_EQ(F_Erro->sMensagemTecnica, QStringLiteral("ctb_online: lote recusado"));
}

TEST_F(ErroTest, AccountingErrorWithNothingRecordedShowsNothing)
{
    // A recognisable old value, so that the check at the end can show that this path leaves the
    // field untouched.
    F_Erro->sMensagemTecnica = QStringLiteral("a anterior");
    ui::MessageRecorder boxes;
    // No window is expected; should one appear, it is closed so that the test fails on the count
    // instead of waiting for a user.
    OnModal modal([](QWidget* w) { w->close(); });
    inHandler([] { throw db::DbError(QStringLiteral("ERRO: CTB_ONLINE: nada a contabilizar")); });
    EXPECT_EQ(modal.calls(), 0);
    EXPECT_TRUE(boxes.messages().empty());
    EXPECT_EQ(F_Erro->sMensagemTecnica, QStringLiteral("a anterior"));
    // The package ran on the library's connection (its staging area exists now) and
    // left nothing behind.
    EXPECT_TRUE(hasStagingArea());
    EXPECT_EQ(rowsInTable(), 0);
    // A window that was merely hidden would still be listed here, so this checks that it was
    // freed.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
}

TEST_F(ErroTest, AccountingErrorShowsTheInconsistenciesAndClearsThemAfterwards)
{
    struct {
        QString name;
        int rows = 0;
        QString total;
        QString description;
    } seen;
    OnModal modal([&](QWidget* w) {
        auto* janela = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(w);
        ASSERT_NE(janela, nullptr) << w->objectName().toStdString() << ": " << F_Erro->textoMensagem->toPlainText().toStdString();
        seen.name = janela->objectName();
        seen.rows = janela->cxGrid1->model()->rowCount();
        seen.total = janela->cxGrid1->footerText(0);
        // Row 3, column 5 is the description in the fourth row. Its message is longer than the
        // limit, so the grid's copy has exactly 250 characters.
        seen.description = janela->cxGrid1->model()->index(3, 5).data().toString();
        janela->B_Sair->click();
    });
    inHandler([&] { postingFails(); });
    ASSERT_EQ(modal.calls(), 1);
    EXPECT_EQ(seen.name, QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    EXPECT_EQ(seen.rows, 5);
    EXPECT_EQ(seen.total, QStringLiteral("Total:5"));
    EXPECT_EQ(seen.description.size(), 250);
    EXPECT_FALSE(F_Erro->isVisible());
    // The field is still empty: the accounting path does not record the message as a technical
    // one.
    EXPECT_EQ(F_Erro->sMensagemTecnica, QString());
    EXPECT_EQ(rowsInTable(), 0);
    // Must come after the count above: rowsStaged moves what is staged into the table and then
    // empties it, which would hide rows left there.
    EXPECT_EQ(rowsStaged(), 0);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
}

TEST_F(ErroTest, WhenTheInconsistencyWindowFailsTheStateIsClearedAndTheErrorLeaves)
{
    try {
        // The posting has to fail for real, since that is what leaves rows staged on the
        // connection for the cleanup to remove.
        postingFails();
        FAIL() << "the posting did not fail";
    } catch (const std::runtime_error& posting) {
        // The window cannot read the current company: its creation fails.
        exec("SELECT set_config('korva.empresa', 'x', false)");
        OnModal modal([](QWidget* w) { w->close(); });
        // The failure of the window replaces the posting error and reaches the caller; the checks
        // further down show that the rows were cleared all the same.
        EXPECT_THROW(F_Erro->Translate(nullptr, posting), db::DbError);
        EXPECT_EQ(modal.calls(), 0);
    }
    // A valid company is set again before the counts, which run on the same connection.
    exec("CALL korva.pkg_korva__set_empresa(1)");
    EXPECT_EQ(rowsInTable(), 0);
    EXPECT_EQ(rowsStaged(), 0);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
}

TEST_F(ErroTest, AFailingTranslationLeavesWithTheNewErrorAndNoWindow)
{
    // The connection is lost: the translation query itself fails.
    PGconn* other = testsupport::connect(testsupport::database("comissao_template"));
    // A second connection ends the server process of the first, so the library finds out when it
    // next uses its connection.
    testsupport::exec(other, "SELECT pg_terminate_backend(" + std::to_string(PQbackendPID(conn_)) + ")");
    PQfinish(other);

    OnModal modal([](QWidget* w) { w->close(); });
    EXPECT_THROW(F_Erro->Translate(nullptr, std::runtime_error("Falha qualquer")), db::DbError);
    // The raw message was stored before the query for its translation failed, so it survives the
    // failure.
    EXPECT_EQ(F_Erro->sMensagemTecnica, QStringLiteral("Falha qualquer"));

    // Through a handler: the new error reaches the default error box.
    ui::MessageRecorder boxes;
    // Two errors are in play: the one thrown here, which ends up in sMensagemTecnica, and the
    // database error raised while translating it, which is what the box shows.
    inHandler([] { throw std::runtime_error("Outra falha"); });
    EXPECT_EQ(modal.calls(), 0);
    // An ASSERT, because the next lines index the first message and would read past the end of an
    // empty list.
    ASSERT_EQ(boxes.messages().size(), 1U);
    EXPECT_EQ(boxes.messages()[0].kind, ui::MessageKind::Error);
    EXPECT_FALSE(boxes.messages()[0].text.contains(QStringLiteral("Outra falha")));
    EXPECT_EQ(F_Erro->sMensagemTecnica, QStringLiteral("Outra falha"));
}

} // namespace
