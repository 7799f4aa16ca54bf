#pragma once
// Developer commands by name: "AddSoft 500" runs the command registered as AddSoft with one integer
// argument. A command takes 0, 1 or 2 ints and may return an int, which becomes the result text.
// Fed a line at a time from stdin (see ConsoleFeed) or the window's console; tests call Execute directly.
//
// Register returns the registration's handle: its owner keeps it and disposes it to remove exactly
// that registration. A later registration of the same name replaces the command, and the earlier
// handle then removes nothing. Dropping a handle removes nothing either.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/rx/Disposable.h"

namespace engine {

class DebugConsole {
public:
    struct CommandInfo {
        std::string name;
        std::string help;
        int argCount = 0;
        bool returnsValue = false;
    };

    // The uniform form every command is stored in: the parsed arguments in, the value (if any) out.
    using Body = std::function<std::optional<int>(std::span<const int>)>;

    // fn is any callable taking (), (int) or (int, int) and returning void or int. Registering a name
    // again replaces the command and keeps its place in Help().
    DebugConsole();
    ~DebugConsole();
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    template <class F>
    DisposablePtr Register(std::string name, std::string help, F fn);

    DisposablePtr RegisterBody(std::string name, std::string help, int argCount, bool returnsValue, Body body);
    // Removes the command of that name, whoever registered it; true when there was one.
    bool Unregister(std::string_view name);
    bool Has(std::string_view name) const;

    // "Name 1 2" -> the returned int as text, "ok", or an error text. A command that throws is
    // logged as unhandled and gives "<Name> failed".
    std::string Execute(std::string_view line);

    // One line per command, in registration order: "AddSoft <int> - adds soft currency".
    std::string Help() const;
    std::vector<CommandInfo> Commands() const;

private:
    struct Command {
        CommandInfo info;
        Body body;
    };

    template <int N, class F>
    static decltype(auto) Call(F& fn, std::span<const int> a);
    template <int N, class F>
    DisposablePtr RegisterWithArity(std::string name, std::string help, F fn);
    void Remove(const Command* command);

    std::vector<std::shared_ptr<Command>> commands_;
    // Handles reach the console through this, so one that outlives the console does nothing.
    std::shared_ptr<DebugConsole*> self_;
};

template <int N, class F>
decltype(auto) DebugConsole::Call(F& fn, std::span<const int> a) {
    if constexpr (N == 0) return fn();
    else if constexpr (N == 1) return fn(a[0]);
    else return fn(a[0], a[1]);
}

template <int N, class F>
DisposablePtr DebugConsole::RegisterWithArity(std::string name, std::string help, F fn) {
    using R = decltype(Call<N>(fn, {}));
    static_assert(std::is_void_v<R> || std::is_convertible_v<R, int>, "a console command returns void or an int");
    Body body;
    if constexpr (std::is_void_v<R>) {
        body = [fn = std::move(fn)](std::span<const int> a) mutable -> std::optional<int> {
            Call<N>(fn, a);
            return std::nullopt;
        };
    } else {
        body = [fn = std::move(fn)](std::span<const int> a) mutable -> std::optional<int> {
            return static_cast<int>(Call<N>(fn, a));
        };
    }
    return RegisterBody(std::move(name), std::move(help), N, !std::is_void_v<R>, std::move(body));
}

template <class F>
DisposablePtr DebugConsole::Register(std::string name, std::string help, F fn) {
    if constexpr (std::is_invocable_v<F&>) {
        return RegisterWithArity<0>(std::move(name), std::move(help), std::move(fn));
    } else if constexpr (std::is_invocable_v<F&, int>) {
        return RegisterWithArity<1>(std::move(name), std::move(help), std::move(fn));
    } else if constexpr (std::is_invocable_v<F&, int, int>) {
        return RegisterWithArity<2>(std::move(name), std::move(help), std::move(fn));
    } else {
        static_assert(sizeof(F) == 0, "a console command takes (), (int) or (int, int)");
    }
}

}  // namespace engine
