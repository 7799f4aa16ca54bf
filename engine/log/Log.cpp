/*
 * Sends each log line to two places: the live LogCapture objects and a coloured spdlog logger on
 * stderr. Both hang off one LogState, which every call reaches through State(). A capture
 * registers itself on construction and unregisters on destruction, and Log::Write appends to its
 * lines_ directly. Nothing here locks and the logger is spdlog's single-threaded kind, so logging
 * and captures belong on one thread.
 */
#include "engine/log/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {
namespace {

struct LogState {
    // Not owned: each pointer stays valid because the capture removes itself in its destructor.
    std::vector<LogCapture*> captures;
    LogLevel minimum = LogLevel::Info;
    bool console = true;
    std::shared_ptr<spdlog::logger> logger;

    spdlog::logger& Logger() {
        // Created on the first printed line, so a run with the console disabled never registers
        // the logger with spdlog.
        if (!logger) {
            logger = spdlog::stderr_color_st("engine");
            logger->set_pattern("%^[%l]%$ %v");
            // Lets everything through, leaving the minimum check in Write as the level filter.
            logger->set_level(spdlog::level::trace);
        }
        return *logger;
    }
};

LogState& State() {
    // Built on first use, so logging also works from static initializers in other source files.
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    auto& state = State();
    for (LogCapture* capture : state.captures) capture->lines_.push_back({level, std::string(text)});
    // Relies on LogLevel being declared from least to most severe. The text goes in as an
    // argument, so braces inside it are not parsed as format fields.
    if (state.console && level >= state.minimum) state.Logger().log(ToSpd(level), "{}", text);
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }
void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }

LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() {
    auto& captures = State().captures;
    // Removes by value, so captures may end in any order, not just last in, first out.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& line : lines_)
        if (line.level == level) out.push_back(line.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

bool LogCapture::ContainsPrefix(std::string_view prefix) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return std::string_view(l.text).substr(0, prefix.size()) == prefix; });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace engine
