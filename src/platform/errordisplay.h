#pragma once

#include "platform/errors.h"

#include <QString>
#include <concepts>
#include <exception>
#include <utility>

namespace platform {

// The default error display: a modal box titled "project1" with the message,
// from which the user goes on or ends the program at once. Under a
// DialogScript the message is recorded instead.
void ShowError(const QString &message);

// Runs one event handler. An error stops the handler where it happened and is
// shown; it never reaches Qt's event dispatch.
template <typename F> void Guard(F &&handler) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (const Error &e) {
        ShowError(e.message());
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowError(QStringLiteral("Neznáma chyba."));
    }
}

// Wraps a handler so that every call of the result runs behind Guard.
template <typename F> auto Guarded(F handler) {
    // Constrained, so that Qt's connect sees how many arguments the handler takes.
    return [handler = std::move(handler)]<typename... A>(
        A && ...args) requires std::invocable<const F &, A...> {
        Guard([&] { handler(std::forward<A>(args)...); });
    };
}

} // namespace platform
