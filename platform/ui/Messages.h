#pragma once

#include <QFlags>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

namespace ui {

enum class MessageKind { Information, Warning, Error, Question };

enum class MessageButton { None = 0, Ok = 1, Cancel = 2, Yes = 4, No = 8 };
Q_DECLARE_FLAGS(MessageButtons, MessageButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MessageButtons)

// One message dialog: its icon, title (empty: the standard title of its kind), text
// and buttons.
struct Message {
    MessageKind kind = MessageKind::Information;
    QString title;
    QString text;
    MessageButtons buttons = MessageButton::Ok;
};

// The standard title of a kind of message in the current language
// ("Informação", "Aviso", "Erro", "Confirmação").
QString standardTitle(MessageKind kind);
// The title a message shows: its own, or the standard one of its kind.
QString titleOf(const Message& message);

// Every message dialog of the library goes through one presenter. The default shows a
// modal message box on the active window; tests install one that answers and records.
using MessagePresenter = std::function<MessageButton(const Message&)>;
// Installs a presenter and returns the one it replaces; empty restores the default.
MessagePresenter setMessagePresenter(MessagePresenter presenter);

// Whether a message shown now reaches someone: a presenter is installed, or the
// platform puts windows on a screen (not the offscreen or minimal one of batch runs,
// where a message box would wait for nobody).
bool messagesReachSomeone();

// Shows a message and returns the button that closed it.
MessageButton showMessage(const Message& message);

void information(const QString& text, const QString& title = {});
void warning(const QString& text, const QString& title = {});
void error(const QString& text, const QString& title = {});
// A question with Yes and No; true for Yes.
bool question(const QString& text, const QString& title = {});

// Answers and records the messages shown while it lives, without showing anything.
// A recorded message carries the title it would show.
// Each message takes the next queued answer; without one, Yes for questions that
// offer it and otherwise the first button offered (Ok, Cancel, Yes, No order).
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void queueAnswer(MessageButton button) { answers_.push_back(button); }
    const std::vector<Message>& messages() const { return messages_; }
    void clear() { messages_.clear(); }
    // Runs while a message is "shown" (for example to check the focus at that moment).
    void onMessage(std::function<void(const Message&)> hook) { hook_ = std::move(hook); }

private:
    MessageButton present(const Message& message);

    std::vector<Message> messages_;
    std::deque<MessageButton> answers_;
    std::function<void(const Message&)> hook_;
    MessagePresenter previous_;
};

} // namespace ui
