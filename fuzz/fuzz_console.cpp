// The debug console's command line: each line of the input goes to DebugConsole::Execute, on a
// console holding the game's user-data commands and a few of our own (every arity, one that throws,
// one that replaces itself and one that removes itself while running). Echo answers its argument,
// so the number parser is checked against the plain rule: an optional sign, then decimal digits, in
// the range of an int. Seeds: fuzz/seeds/console.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/ui/GUIManager.h"
#include "game/userdata/UserData.h"

namespace {

std::optional<int> PlainInt(std::string_view token) {
    std::string_view digits = token;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    const bool negative = token.front() == '-';
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    if (digits.size() > 10) return std::nullopt;  // beyond an int either way
    long long value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find(separator, start);
        out.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

void RegisterOwn(engine::DebugConsole& console) {
    console.Register("Nop", "does nothing", [] {});
    console.Register("Echo", "answers its argument", [](int n) { return n; });
    console.Register("Pair", "answers its first argument", [](int a, int) { return a; });
    console.Register("Throw", "fails", [](int n) -> int { throw std::runtime_error(std::to_string(n)); });
    console.Register("Replace", "registers itself again", [&console](int n) {
        console.Register("Replace", "registered again", [n](int m) { return n + (m & 0xff); });
    });
    console.Register("Drop", "removes itself", [&console] { console.Unregister("Drop"); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const PresetLibrary& presets = fuzz::ShippedPresets();
    // A fresh engine and user data per input, so that one input's items never carry into the next.
    engine::EngineOptions options;
    options.dataDir = fuzz::ShippedData();
    engine::Engine engine(options);
    GUIManager::Events events = GUIManager::Events::Create();
    auto user = UserData::Create({presets.weaponPresetCollection, events.softCurrency, events.hardCurrency,
                                  events.skipAdCurrency, events.companyLevel, events.farmIndex, events.rewardIndex});
    engine::DebugConsole& console = engine.console();
    RegisterOwn(console);

    const std::vector<std::string_view> lines = Split(fuzz::Text(data, size), '\n');
    for (std::size_t i = 0; i < lines.size() && i < 64; ++i) {
        const std::string_view line = lines[i];
        const std::string answer = console.Execute(line);
        // The checked form only: "Echo <token>" with one space and nothing else.
        if (line.starts_with("Echo ") && line.find_first_of(" \t\r", 5) == std::string_view::npos && line.size() > 5) {
            const std::string_view token = line.substr(5);
            const std::optional<int> expected = PlainInt(token);
            const std::string want =
                expected ? std::to_string(*expected) : "Echo: not an integer: " + std::string(token);
            if (answer != want)
                fuzz::Fail("Echo " + std::string(token) + " answered '" + answer + "', expected '" + want + "'");
        }
    }
    console.Help();
    user->Dispose();
    return 0;
}
