#pragma once
// Debug-console lines read from a file descriptor (standard input under --console) on a thread of
// their own. The loop's thread takes them between frames and queues each as an input event, so a
// command runs inside the first step of a frame, never on the reader thread. Stop (or the destructor)
// joins the reader within one poll interval, even when the other end of a pipe never closes.
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class DebugConsole;
class Input;

class ConsoleFeed {
public:
    static constexpr int kPollMilliseconds = 50;

    explicit ConsoleFeed(int fd = 0) : fd_(fd) {}
    ~ConsoleFeed() { Stop(); }
    ConsoleFeed(const ConsoleFeed&) = delete;
    ConsoleFeed& operator=(const ConsoleFeed&) = delete;

    void Start();
    void Stop();
    // True once the input has ended (end of file or a read error); the lines read stay to be taken.
    bool ended() const { return ended_; }

    // The complete lines read so far, oldest first.
    std::deque<std::string> Take();

    // Queues every line read so far on the input queue; each runs the console in the next frame's
    // first step and hands its line and result to `answer`.
    using Answer = std::function<void(const std::string& line, const std::string& result)>;
    void QueueInto(Input& input, DebugConsole& console, Answer answer);

private:
    void Read();

    int fd_;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> ended_{false};
    std::mutex mutex_;
    std::deque<std::string> lines_;
};

}  // namespace engine
