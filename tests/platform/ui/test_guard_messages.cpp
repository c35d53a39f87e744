#include "platform/db/DbError.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Language.h"
#include "platform/ui/Messages.h"
#include "tests/support/Widgets.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// A window with one button whose handler does what the test tells it.
struct Janela {
    Janela()
    {
        auto* layout = new QVBoxLayout(&window);
        button = new QPushButton(QStringLiteral("Ir"), &window);
        layout->addWidget(button);
        ui::connect(button, &QPushButton::clicked, &window, [this] {
            ++runs;
            if (action) action();
        });
    }
    void click() { QTest::mouseClick(button, Qt::LeftButton); }

    QWidget window;
    QPushButton* button;
    std::function<void()> action;
    int runs = 0;
};

TEST(HandlerWrapper, AnErrorReachesTheApplicationHandlerAndTheWindowKeepsWorking)
{
    std::vector<std::string> errors;
    const ui::ErrorHandler previous =
        ui::setErrorHandler([&](const std::exception& e) { errors.push_back(e.what()); });
    Janela j;
    j.action = [] { throw std::runtime_error("Falha no servidor"); };
    j.click();
    EXPECT_EQ(errors, std::vector<std::string>{"Falha no servidor"});
    j.action = nullptr;
    j.click();
    EXPECT_EQ(j.runs, 2);
    EXPECT_EQ(errors.size(), 1U);

    j.action = [] { throw 42; }; // not even an exception class
    j.click();
    ASSERT_EQ(errors.size(), 2U);
    EXPECT_EQ(errors.back(), "Erro desconhecido.");
    ui::setErrorHandler(previous);
}

TEST(HandlerWrapper, TheSilentAbortShowsNothing)
{
    ui::MessageRecorder messages;
    int handled = 0;
    const ui::ErrorHandler previous = ui::setErrorHandler([&](const std::exception&) { ++handled; });
    Janela j;
    bool after = false;
    j.action = [&] {
        ui::silentAbort();
        after = true;
    };
    j.click();
    EXPECT_EQ(j.runs, 1);
    EXPECT_FALSE(after);
    EXPECT_EQ(handled, 0);
    ui::setErrorHandler(previous);
    j.click(); // with the default handler too
    EXPECT_TRUE(messages.messages().empty());
}

TEST(HandlerWrapper, TheDefaultHandlerShowsAnErrorBoxAndSoDoesAFailingHandler)
{
    ui::MessageRecorder messages;
    Janela j;
    j.action = [] { throw std::runtime_error("ORA-00942: tabela não existe"); };
    j.click();
    ASSERT_EQ(messages.messages().size(), 1U);
    EXPECT_EQ(messages.messages()[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral("ORA-00942: tabela não existe"));
    EXPECT_EQ(messages.messages()[0].title, QStringLiteral("Erro"));

    // The handler itself fails (the error window cannot reach the server): the new error
    // is shown with the default box, and nothing crosses the event loop.
    const ui::ErrorHandler previous =
        ui::setErrorHandler([](const std::exception&) { throw std::runtime_error("conexão perdida"); });
    j.click();
    ASSERT_EQ(messages.messages().size(), 2U);
    EXPECT_EQ(messages.messages()[1].text, QStringLiteral("conexão perdida"));
    ui::setErrorHandler(previous);
}

TEST(Messages, TheSeamRecordsAndAnswers)
{
    ui::MessageRecorder messages;
    ui::information(QStringLiteral("Não há dados para a Impressão do Relatório! "));
    ui::warning(QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique!"),
                QStringLiteral(".:: Advertência ::."));
    messages.queueAnswer(ui::MessageButton::No);
    EXPECT_FALSE(ui::question(QStringLiteral("Deseja visualizar a planilha?"), QStringLiteral(".:: Processo Concluído ::.")));
    EXPECT_TRUE(ui::question(QStringLiteral("De novo?")));

    const auto& m = messages.messages();
    ASSERT_EQ(m.size(), 4U);
    EXPECT_EQ(m[0].kind, ui::MessageKind::Information);
    EXPECT_EQ(m[0].title, QStringLiteral("Informação"));
    EXPECT_EQ(m[0].text, QStringLiteral("Não há dados para a Impressão do Relatório! "));
    EXPECT_EQ(m[0].buttons, ui::MessageButtons(ui::MessageButton::Ok));
    EXPECT_EQ(m[1].kind, ui::MessageKind::Warning);
    EXPECT_EQ(m[1].title, QStringLiteral(".:: Advertência ::."));
    EXPECT_EQ(m[2].kind, ui::MessageKind::Question);
    EXPECT_EQ(m[2].buttons, ui::MessageButton::Yes | ui::MessageButton::No);
    EXPECT_EQ(m[3].title, QStringLiteral("Confirmação"));
}

TEST(Messages, StandardTitlesFollowTheLanguage)
{
    ui::MessageRecorder messages;
    const struct {
        int language;
        const char* information;
        const char* warning;
        const char* question;
    } cases[] = {
        {2, "Información", "Advertencia", "Confirmar"},
        {3, "Information", "Warning", "Confirm"},
        {1, "Informação", "Aviso", "Confirmação"},
    };
    for (const auto& c : cases) {
        ui::setLanguage(c.language);
        messages.clear();
        ui::information(QStringLiteral("x"));
        ui::warning(QStringLiteral("x"));
        ui::question(QStringLiteral("x"));
        EXPECT_EQ(messages.messages()[0].title.toStdString(), c.information);
        EXPECT_EQ(messages.messages()[1].title.toStdString(), c.warning);
        EXPECT_EQ(messages.messages()[2].title.toStdString(), c.question);
    }
}

// The session's language reaches Qt's own texts (the fields' right-click menu, the file
// dialogs) and the words for a lost connection.
TEST(Language, QtsOwnTextsAndTheLostConnectionFollowTheLanguage)
{
    const struct {
        int language;
        const char* undo;
        const char* saveAs;
        const char* noConnection;
    } cases[] = {
        {1, "&Desfazer", "Salvar como", "Sem conexão com o banco de dados."},
        {2, "&Deshacer", "Guardar como", "Sin conexión con la base de datos."},
        {3, "&Undo", "Save As", "No connection to the database."},
    };
    for (const auto& c : cases) {
        ui::setLanguage(c.language);
        QLineEdit field;
        const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        EXPECT_EQ(menu->actions().value(0)->text().section(u'\t', 0, 0).toStdString(), c.undo) << c.language;
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As").toStdString(), c.saveAs) << c.language;
        const QString message = db::noConnectionMessage(QStringLiteral("server closed the connection unexpectedly"));
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.noConnection))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral(": server closed the connection unexpectedly"))) << message.toStdString();
    }
    ui::setLanguage(1);
}

} // namespace
