#pragma once

#include "platform/core/errors.h"
#include "platform/widgets/dialogs.h"

#include <QString>
#include <concepts>
#include <exception>
#include <utility>

namespace platform {

// Runs one event handler. An error stops the handler where it happened and
// goes to the error display of `prompts`; it never reaches Qt's event dispatch.
template <typename F> void Guard(Prompts &prompts, F &&handler) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (const Error &e) {
        prompts.ShowError(e.message());
    } catch (const std::exception &e) {
        prompts.ShowError(QString::fromUtf8(e.what()));
    } catch (...) {
        prompts.ShowError(QStringLiteral("Neznáma chyba."));
    }
}

// Wraps a handler so that every call of the result runs behind Guard.
template <typename F> auto Guarded(Prompts &prompts, F handler) {
    // Constrained, so that Qt's connect sees how many arguments the handler takes.
    return [&prompts, handler = std::move(handler) ]<typename... A>(
        A && ...args) requires std::invocable<const F &, A...> {
        Guard(prompts, [&] { handler(std::forward<A>(args)...); });
    };
}

} // namespace platform
