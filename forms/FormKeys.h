#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QKeyEvent;
class QWidget;

namespace forms {

// Key preview: the window sees every typed character of its controls before they do.
// The handler receives the character (see ui::keyChar) and may replace it by a null
// character, which consumes the key. Handlers run inside the handler wrapper.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(QWidget* focused, QChar& key)>;
    KeyPreview(QWidget* window, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    Handler handler_;
};

// What Enter does in a window of the library, by the kind of the focused control.
enum class EnterAction {
    NextControl,    // the key is consumed and the focus moves on as with Tab
    NextGridColumn, // the data grid selects its next column (the last wraps to the first)
    ToControl       // a multi-line text receives the key (a new line)
};

EnterAction enterActionFor(const QWidget* focused);

// The Enter rule of the library's windows for one typed character: anything but Enter
// (13) passes untouched.
void applyEnterRule(QWidget* window, QWidget* focused, QChar& key);

// Takes the focus away from the window's focused control, so that its exit handling
// runs now; the window is left without a focused control.
void takeFocusAway(QWidget* window);

} // namespace forms
