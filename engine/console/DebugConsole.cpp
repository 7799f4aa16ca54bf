/*
 * Keeps a list of named commands and runs one from a line of text. The line is split into words:
 * the first picks the command, the rest become ints for its body, and the outcome returns as text,
 * as do bad input and a body that throws. Commands are held by shared pointer, so a handle can
 * watch one registration weakly while the list changes around it.
 */
#include "engine/console/DebugConsole.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "engine/core/Errors.h"

namespace engine {
namespace {

// The views point into the given text and must not outlive it. Runs of blanks yield no empty
// tokens: " Add  5 " gives "Add" and "5".
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> out;
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && space(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !space(line[i])) ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

std::optional<int> ParseInt(std::string_view text) {
    // One sign at most: "+5" and "-5", never "+-5".
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    int value = 0;
    // from_chars accepts a minus but no plus, hence the stripping above. It stops at the first
    // character that doesn't fit, so "12x" yields 12 with end short of the text and is refused
    // below; a value too large for int sets ec.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::string ArgCountText(int n) {
    if (n == 0) return "no arguments";
    return n == 1 ? "1 argument" : fmt::format("{} arguments", n);
}

}  // namespace

DebugConsole::DebugConsole() : self_(std::make_shared<DebugConsole*>(this)) {}
DebugConsole::~DebugConsole() = default;

DisposablePtr DebugConsole::RegisterBody(std::string name, std::string help, int argCount, bool returnsValue,
                                         Body body) {
    auto command = std::make_shared<Command>(Command{{std::move(name), std::move(help), argCount, returnsValue},
                                                      std::move(body)});
    // The handle knows this registration only: once replaced, it finds nothing to remove.
    auto handle = MakeDisposable([console = std::weak_ptr<DebugConsole*>(self_),
                                  registered = std::weak_ptr<Command>(command)] {
        auto self = console.lock();
        auto target = registered.lock();
        if (self && target) (*self)->Remove(target.get());
    });
    for (auto& existing : commands_) {
        if (existing->info.name == command->info.name) {
            // A command being run holds its own reference, so replacing it from inside itself is safe.
            existing = std::move(command);
            return handle;
        }
    }
    commands_.push_back(std::move(command));
    return handle;
}

void DebugConsole::Remove(const Command* command) {
    // Matches by address, not by name, so the handle of a replaced command can't take out its
    // successor.
    std::erase_if(commands_, [&](const auto& c) { return c.get() == command; });
}

bool DebugConsole::Unregister(std::string_view name) {
    return std::erase_if(commands_, [&](const auto& c) { return c->info.name == name; }) > 0;
}

bool DebugConsole::Has(std::string_view name) const {
    return std::any_of(commands_.begin(), commands_.end(), [&](const auto& c) { return c->info.name == name; });
}

std::string DebugConsole::Execute(std::string_view line) {
    const auto tokens = Tokens(line);
    if (tokens.empty()) return "";
    const std::string_view name = tokens.front();

    std::shared_ptr<Command> command;
    for (const auto& c : commands_)
        if (c->info.name == name) command = c;
    if (!command) {
        // Built in only as a fallback: a registered command called "help" is found first and wins.
        if (name == "help") return Help();
        return fmt::format("unknown command: {}", name);
    }

    // There is at least one token here, so the count can't go below zero. Bodies made by Register
    // index their arguments unchecked, so this test is what keeps a[0] and a[1] in range. It comes
    // before parsing: for a one-int command, "AddSoft 5 x" reports the count, not the "x".
    const int given = static_cast<int>(tokens.size()) - 1;
    if (given != command->info.argCount) return fmt::format("{} takes {}", name, ArgCountText(command->info.argCount));

    std::vector<int> args;
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        auto value = ParseInt(tokens[i]);
        if (!value) return fmt::format("{}: not an integer: {}", name, tokens[i]);
        args.push_back(*value);
    }

    std::optional<int> result;
    try {
        result = command->body(args);
    } catch (...) {
        LogUnhandled("a console command");
        return fmt::format("{} failed", command->info.name);
    }
    // Tests whether a value is present, not what it is: a returned 0 prints "0", and only a body
    // without a result prints "ok".
    return result ? std::to_string(*result) : "ok";
}

std::string DebugConsole::Help() const {
    std::string out;
    for (const auto& c : commands_) {
        if (!out.empty()) out += '\n';
        out += c->info.name;
        for (int i = 0; i < c->info.argCount; ++i) out += " <int>";
        if (!c->info.help.empty()) out += " - " + c->info.help;
    }
    return out;
}

std::vector<DebugConsole::CommandInfo> DebugConsole::Commands() const {
    std::vector<CommandInfo> out;
    out.reserve(commands_.size());
    for (const auto& c : commands_) out.push_back(c->info);
    return out;
}

}  // namespace engine
