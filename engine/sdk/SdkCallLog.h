#pragma once
// What the game asked of an outside SDK, one JSON object per line, appended to a file next to the
// save (the preference store's folder) so a player or a tester can read it:
//   {"time":12.5,"frame":750,"sdk":"ads","call":"showInterstitial","args":{}}
//   {"time":12.5,"frame":751,"sdk":"ads","callback":"interstitialShown","args":{}}
// "time" is unscaled seconds since start and "frame" the engine's frame count, so a headless run
// writes the same lines each time. Arguments never hold a key or a secret: a call that takes one
// records only whether it was given.
//
// Every line is also kept in memory. A folder that cannot be written costs one clear error line and
// nothing more: the lines stay in memory and the game goes on.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Time;
}

namespace engine::sdk {

using Json = nlohmann::ordered_json;

class SdkCallLog {
public:
    // Above this size a file is moved aside to "<name>.1" when a log opens it, so it never grows
    // without end across runs.
    static constexpr std::uintmax_t kRotateBytes = 1u << 20;

    // `folder` none: in memory only. `time` none: time and frame read 0.
    SdkCallLog(std::string sdk, std::optional<std::filesystem::path> folder, std::string_view fileName,
               const Time* time);

    void Call(std::string_view call, Json args = Json::object());
    void Callback(std::string_view callback, Json args = Json::object());

    const std::string& sdk() const { return sdk_; }
    const std::vector<Json>& lines() const { return lines_; }
    // The calls (not the callbacks) in order, by name.
    std::vector<std::string> CallNames() const;
    std::size_t CountCalls(std::string_view call) const;
    std::size_t CountCallbacks(std::string_view callback) const;

    // The file's path; empty in memory only.
    const std::filesystem::path& file() const { return file_; }
    // False once a write failed (the error has been logged).
    bool writable() const { return writable_; }

    // Reads a JSON-lines file back: one object per non-empty line. A line that is not a JSON object
    // is reported in `errors` ("line 3: ...") and skipped.
    static std::vector<Json> ReadLines(const std::filesystem::path& file, std::vector<std::string>* errors = nullptr);

private:
    void Append(const char* kind, std::string_view name, Json args);
    void Fail(const std::string& reason);

    std::string sdk_;
    const Time* time_;
    std::filesystem::path file_;
    bool writable_ = true;
    std::vector<Json> lines_;
};

}  // namespace engine::sdk
