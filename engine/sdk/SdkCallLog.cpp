/*
 * Records SDK traffic as JSON objects, in memory and, when a folder was given, as lines appended
 * to a file. Call and Callback both go through Append, which stores the line first and then tries
 * the file. The first file failure turns writing off for the rest of the log's life. The counting
 * methods read only the lines in memory, so earlier runs in the same file do not affect them.
 */
#include "engine/sdk/SdkCallLog.h"

#include <cmath>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine::sdk {

namespace fs = std::filesystem;

SdkCallLog::SdkCallLog(std::string sdk, std::optional<fs::path> folder, std::string_view fileName, const Time* time)
    : sdk_(std::move(sdk)), time_(time) {
    // file_ stays empty, which Append takes to mean memory only.
    if (!folder) return;
    file_ = *folder / fs::path(std::string(fileName));
    std::error_code ec;
    // The error check comes after the comparison because a failed file_size returns the largest
    // possible number, which would pass as too big. A file of exactly 1048576 bytes is not moved
    // yet.
    if (fs::is_regular_file(file_, ec) && fs::file_size(file_, ec) > kRotateBytes && !ec) {
        fs::path old = file_;
        old += ".1";
        fs::rename(file_, old, ec);  // if this fails the file just keeps growing
    }
}

void SdkCallLog::Call(std::string_view call, Json args) { Append("call", call, std::move(args)); }

void SdkCallLog::Callback(std::string_view callback, Json args) { Append("callback", callback, std::move(args)); }

std::vector<std::string> SdkCallLog::CallNames() const {
    std::vector<std::string> out;
    for (const Json& line : lines_)
        if (line.contains("call")) out.push_back(line["call"].get<std::string>());
    return out;
}

std::size_t SdkCallLog::CountCalls(std::string_view call) const {
    std::size_t n = 0;
    for (const Json& line : lines_)
        if (line.contains("call") && line["call"].get<std::string>() == call) ++n;
    return n;
}

std::size_t SdkCallLog::CountCallbacks(std::string_view callback) const {
    std::size_t n = 0;
    for (const Json& line : lines_)
        if (line.contains("callback") && line["callback"].get<std::string>() == callback) ++n;
    return n;
}

void SdkCallLog::Append(const char* kind, std::string_view name, Json args) {
    // Json is the ordered kind, so members are written in the order they are set below.
    Json line = Json::object();
    // Milliseconds are plenty, and keep the lines short.
    line["time"] = time_ ? std::round(time_->unscaledTimeExact() * 1000.0) / 1000.0 : 0.0;
    line["frame"] = time_ ? time_->frameCount() : 0;
    line["sdk"] = sdk_;
    // The kind is itself the member name, "call" or "callback"; CallNames and the two counters
    // tell lines apart by which one is present.
    line[kind] = std::string(name);
    line["args"] = args.is_null() ? Json::object() : std::move(args);
    // Stored before any file work, so a line whose write fails is still counted.
    lines_.push_back(line);

    if (file_.empty() || !writable_) return;
    std::error_code ec;
    // An existing folder makes this return false without an error, so ec is what decides, not the
    // result.
    fs::create_directories(file_.parent_path(), ec);
    if (ec) return Fail(ec.message());
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    if (!out) return Fail("cannot open the file for appending");
    // Text the game passed in (event names, placements) may not be valid UTF-8: replace, never throw.
    out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    // Forces the buffered line out now; otherwise a full disk might show only when the stream
    // closes, after the check below.
    out.flush();
    if (!out) Fail("write failed");
}

void SdkCallLog::Fail(const std::string& reason) {
    writable_ = false;
    Log::Error("[SDK] cannot write the {} call log {}: {}; its calls are kept in memory only", sdk_, file_.string(),
               reason);
}

std::vector<Json> SdkCallLog::ReadLines(const fs::path& file, std::vector<std::string>* errors) {
    std::vector<Json> out;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (errors) errors->push_back("cannot open " + file.string());
        return out;
    }
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        if (text.empty()) continue;
        // The last argument turns exceptions off: bad text comes back as a discarded value, which
        // the next test catches.
        Json line = Json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object()) {
            if (errors) errors->push_back("line " + std::to_string(number) + ": not a JSON object");
            continue;
        }
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace engine::sdk
