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

void dispatch(const std::exception& error) noexcept
{
    const ErrorHandler handler = installedHandler(); // a copy: the handler may replace itself
    if (!handler) {
        lastResortBox(error);
        return;
    }
    try {
        handler(error);
    } catch (const Abort&) {
    } catch (const std::exception& second) {
        // The handler failed while handling (for example the server is gone): the
        // new error is shown with the default box, never left to Qt.
        lastResortBox(second);
    } catch (...) {
        lastResortBox(std::runtime_error(
            QCoreApplication::translate("ui::Guard", "Erro desconhecido.").toStdString()));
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

void reportCurrentException() noexcept
{
    try {
        throw;
    } catch (const Abort&) {
    } catch (const std::exception& e) {
        dispatch(e);
    } catch (...) {
        dispatch(std::runtime_error(
            QCoreApplication::translate("ui::Guard", "Erro desconhecido.").toStdString()));
    }
}

} // namespace detail

} // namespace ui
