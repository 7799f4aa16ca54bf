/*
 * Reads text from a descriptor on a background thread and turns each line into an input event.
 * Read splits the bytes into lines and stores them under the mutex, Take empties that store in one
 * go, and QueueInto wraps each taken line in a callback that executes it.
 */
#include "engine/console/ConsoleFeed.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "engine/console/DebugConsole.h"
#include "engine/input/Input.h"

namespace engine {

void ConsoleFeed::Start() {
    // A reader that ended by itself stays joinable, so Start does nothing until Stop has joined
    // it.
    if (reader_.joinable()) return;
    stop_ = false;
    reader_ = std::thread([this] { Read(); });
}

void ConsoleFeed::Stop() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
}

void ConsoleFeed::Read() {
    std::string partial;
    char buffer[512];
    while (!stop_) {
        // Waits a short while at a time, so a stop request is seen even if no input ever comes.
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, kPollMilliseconds);
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (ready == 0) continue;
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            break;
        }
        if (n == 0) break;  // end of input
        partial.append(buffer, static_cast<std::size_t>(n));
        // A read may carry several lines or part of one: "ab\ncd" stores "ab" and keeps "cd" in
        // partial for the next read.
        std::size_t start = 0;
        for (std::size_t end; (end = partial.find('\n', start)) != std::string::npos; start = end + 1) {
            std::lock_guard lock(mutex_);
            lines_.push_back(partial.substr(start, end - start));
        }
        partial.erase(0, start);
    }
    // A last line without its newline still counts once the input has ended.
    if (!stop_ && !partial.empty()) {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(partial));
    }
    // Set after the last push, so a caller that sees ended() true and then calls Take misses no
    // line.
    ended_ = true;
}

std::deque<std::string> ConsoleFeed::Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
}

void ConsoleFeed::QueueInto(Input& input, DebugConsole& console, Answer answer) {
    // The queued events share one answer, which lives until the last of them is gone. The console
    // is held by reference and must outlive them.
    auto shared = std::make_shared<Answer>(std::move(answer));
    for (std::string& line : Take())
        input.Enqueue([&console, shared, line = std::move(line)] {
            const std::string result = console.Execute(line);
            if (*shared) (*shared)(line, result);
        });
}

}  // namespace engine
