#include "platform/ui/Guard.h"

#include "platform/ui/Messages.h"

#include <QCoreApplication>

#include <stdexcept>

namespace ui {

namespace {

ErrorHandler& installedHandler()
{
    static ErrorHandler handler;
    return handler;
}

// Shows an error with the default box, whatever happens.
void lastResortBox(const std::exception& error) noexcept
{
    try {
        showErrorBox(error);
    } catch (...) {
    }
}

// Calls f with the exception in flight; anything that is not a std::exception becomes
// an unknown error; the silent abort and a cancelled statement are dropped.
template <typename F>
void withCurrentException(F f) noexcept
{
    try {
        throw;
    } catch (const Abort&) {
    } catch (const db::Cancelled&) {
    } catch (const std::exception& e) {
        f(e);
    } catch (...) {
        f(std::runtime_error(QCoreApplication::translate("ui::Guard", "Erro desconhecido.").toStdString()));
    }
}

void dispatch(const std::exception& error) noexcept
{
    const ErrorHandler handler = installedHandler(); // a copy: the handler may replace itself
    if (!handler) {
        lastResortBox(error);
        return;
    }
    try {
        handler(error);
    } catch (...) {
        // The handler failed while handling (for example the server is gone): the
        // new error is shown with the default box, never left to Qt.
        withCurrentException(lastResortBox);
    }
}

} // namespace

ErrorHandler setErrorHandler(ErrorHandler handler)
{
    ErrorHandler previous = std::move(installedHandler());
    installedHandler() = std::move(handler);
    return previous;
}

QString errorText(const std::exception& error) { return QString::fromUtf8(error.what()); }

void showErrorBox(const std::exception& error)
{
    showMessage(Message{MessageKind::Error, {}, errorText(error), MessageButton::Ok});
}

namespace detail {

void reportCurrentException() noexcept { withCurrentException(dispatch); }

} // namespace detail

} // namespace ui
