#pragma once

#include "platform/db/StatementWait.h"
#include "platform/ui/Abort.h"

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace ui {

// The application's error handler: receives every error that escapes a handler run
// through guard(). The default shows a plain error box; the error window replaces it
// once the library is attached to its host.
using ErrorHandler = std::function<void(const std::exception& error)>;

// Installs a handler and returns the one it replaces; an empty handler restores the
// default error box.
ErrorHandler setErrorHandler(ErrorHandler handler);
// The default: an error message box with the error's text.
void showErrorBox(const std::exception& error);
// The text of an error as the user reads it (UTF-8 of what()).
QString errorText(const std::exception& error);

namespace detail {
// Hands the exception in flight to the application's error handler; never throws.
void reportCurrentException() noexcept;
} // namespace detail

// Runs one handler that Qt called. Nothing escapes: the silent abort and a statement
// the user cancelled are discarded, any other error goes to the application's error
// handler. Returns true when the handler ran to its end.
template <typename F>
bool guard(F&& handler) noexcept
{
    try {
        std::forward<F>(handler)();
        return true;
    } catch (const Abort&) {
        return false;
    } catch (const db::Cancelled&) {
        return false;
    } catch (...) {
        detail::reportCurrentException();
        return false;
    }
}

// A slot that runs the handler inside guard(). The handler takes the signal's
// arguments or none.
template <typename F>
auto guarded(F handler)
{
    return [handler = std::move(handler)](auto&&... args) mutable {
        guard([&] {
            if constexpr (std::is_invocable_v<F&, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        });
    };
}

// QObject::connect with the handler run inside guard(); the connection ends with
// the context object.
template <typename Sender, typename Signal, typename F>
QMetaObject::Connection connect(const Sender* sender, Signal signal, const QObject* context, F handler)
{
    return QObject::connect(sender, signal, context, guarded(std::move(handler)));
}

} // namespace ui
