/*
 * Sends each message to the installed presenter or, when there is none, to a modal message box,
 * and returns the button that answered it. The information, warning, error and question helpers
 * only build a Message and pass it to showMessage. MessageRecorder takes the presenter's place for
 * its lifetime and gives back the previous one when destroyed, so nested recorders must end in
 * reverse order of creation.
 */
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

// Translations are looked up by context and text together, so this must equal the context written
// in the QT_TRANSLATE_NOOP entries below.
const char* const kContext = "ui::Messages";

QString translated(const char* text) { return QCoreApplication::translate(kContext, text); }

// A local static is built on first use, so a presenter can be installed even while other static
// objects are still being initialised.
MessagePresenter& installedPresenter()
{
    static MessagePresenter presenter;
    return presenter;
}

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

MessageButton showMessageBox(const Message& message)
{
    // Starts with no standard buttons, so that only the translated ones added below appear. The
    // parent is null when no window of the application is active.
    QMessageBox box(iconOf(message.kind), titleOf(message),
                    QString(message.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                    QMessageBox::NoButton, QApplication::activeWindow());
    struct Choice {
        MessageButton button;
        const char* text;
        QMessageBox::ButtonRole role;
    };
    // The order matters: the first entry the message asks for becomes the default button, so Yes
    // with No defaults to Yes and Ok with Cancel to Ok.
    const Choice choices[] = {
        {MessageButton::Yes, QT_TRANSLATE_NOOP("ui::Messages", "&Sim"), QMessageBox::YesRole},
        {MessageButton::No, QT_TRANSLATE_NOOP("ui::Messages", "&Não"), QMessageBox::NoRole},
        {MessageButton::Ok, QT_TRANSLATE_NOOP("ui::Messages", "OK"), QMessageBox::AcceptRole},
        {MessageButton::Cancel, QT_TRANSLATE_NOOP("ui::Messages", "Cancelar"), QMessageBox::RejectRole},
    };
    std::vector<std::pair<QAbstractButton*, MessageButton>> made;
    for (const Choice& c : choices) {
        if (!message.buttons.testFlag(c.button)) continue;
        QPushButton* b = box.addButton(translated(c.text), c.role);
        made.emplace_back(b, c.button);
        if (made.size() == 1) box.setDefaultButton(b);
    }
    // A message that asks for no button still gets an OK, which also keeps made.front() valid at
    // the end.
    if (made.empty()) made.emplace_back(box.addButton(translated("OK"), QMessageBox::AcceptRole), MessageButton::Ok);
    box.exec();
    for (const auto& [b, which] : made)
        if (box.clickedButton() == b) return which;
    // Closed without a button (Esc or the close box): Cancel, else No, else the only one.
    if (message.buttons.testFlag(MessageButton::Cancel)) return MessageButton::Cancel;
    if (message.buttons.testFlag(MessageButton::No)) return MessageButton::No;
    return made.front().second;
}

} // namespace

QString standardTitle(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QCoreApplication::translate("ui::Messages", "Informação");
    case MessageKind::Warning: return QCoreApplication::translate("ui::Messages", "Aviso");
    case MessageKind::Error: return QCoreApplication::translate("ui::Messages", "Erro");
    case MessageKind::Question: return QCoreApplication::translate("ui::Messages", "Confirmação");
    }
    return {};
}

QString titleOf(const Message& message)
{
    return message.title.isEmpty() ? standardTitle(message.kind) : message.title;
}

MessagePresenter setMessagePresenter(MessagePresenter presenter)
{
    // The moved-from function is left in an unspecified state, so the slot must be assigned right
    // after.
    MessagePresenter previous = std::move(installedPresenter());
    installedPresenter() = std::move(presenter);
    return previous;
}

bool messagesReachSomeone()
{
    if (installedPresenter()) return true;
    // The platform name is empty until a QGuiApplication exists, and no box could be shown then.
    const QString platform = QGuiApplication::platformName();
    return !platform.isEmpty() && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

MessageButton showMessage(const Message& message)
{
    // Calls a copy, so a presenter that installs another one while it runs does not destroy the
    // function being executed.
    const MessagePresenter presenter = installedPresenter();
    return presenter ? presenter(message) : showMessageBox(message);
}

void information(const QString& text, const QString& title)
{
    showMessage(Message{MessageKind::Information, title, text, MessageButton::Ok});
}

void warning(const QString& text, const QString& title)
{
    showMessage(Message{MessageKind::Warning, title, text, MessageButton::Ok});
}

void error(const QString& text, const QString& title)
{
    showMessage(Message{MessageKind::Error, title, text, MessageButton::Ok});
}

// Any answer other than Yes, including None or Cancel from a presenter, counts as false.
bool question(const QString& text, const QString& title)
{
    return showMessage(Message{MessageKind::Question, title, text, MessageButton::Yes | MessageButton::No})
           == MessageButton::Yes;
}

// previous_ is the last member declared, so the list, the queue and the hook already exist when
// the presenter is installed. The lambda holds this, which ties the presenter to this one object.
MessageRecorder::MessageRecorder()
    : previous_(setMessagePresenter([this](const Message& m) { return present(m); }))
{
}

MessageRecorder::~MessageRecorder() { setMessagePresenter(std::move(previous_)); }

MessageButton MessageRecorder::present(const Message& message)
{
    // Only the copy gets the resolved title; it is resolved now, so a later language change does
    // not alter what was recorded.
    Message shown = message;
    shown.title = titleOf(message);
    messages_.push_back(shown);
    // Runs after the message is recorded and before an answer is picked, so the hook can find it
    // in messages() and can still queue the answer to it.
    if (hook_) hook_(shown);
    // A queued answer is returned as it is, even if the message does not offer that button.
    if (!answers_.empty()) {
        const MessageButton answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    if (message.kind == MessageKind::Question && message.buttons.testFlag(MessageButton::Yes))
        return MessageButton::Yes;
    // A warning with Yes and Cancel gets Cancel, while a question with the same buttons has
    // already returned Yes above.
    for (MessageButton b : {MessageButton::Ok, MessageButton::Cancel, MessageButton::Yes, MessageButton::No})
        if (message.buttons.testFlag(b)) return b;
    // With no buttons at all the answer is Ok, as in the message box.
    return MessageButton::Ok;
}

} // namespace ui
