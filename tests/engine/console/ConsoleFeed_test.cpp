/*
 * Checks that text read from a pipe on a background thread becomes console commands on the
 * engine's own thread. A test writes to the pipe, the feed's reader splits the bytes into lines,
 * and QueueInto hands finished lines over to run in the next frame, reporting each result through
 * a callback. Reading is asynchronous, so tests poll with WaitFor where they need a line to have
 * arrived.
 */
#include "engine/console/ConsoleFeed.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A pipe whose write end the test holds; closed at the end of the test, not before.
struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(fds), 0); }
    ~Pipe() {
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
    }
    void Write(const std::string& text) const { EXPECT_EQ(::write(fds[1], text.data(), text.size()), ssize_t(text.size())); }
    int readEnd() const { return fds[0]; }
};

template <class Pred>
bool WaitFor(Pred pred) {
    // Sleeps for up to 400 * 5 ms, about two seconds. A predicate that succeeds is called once
    // more for the return value, so it must stay true once it has been true, and a frame it runs
    // is run again.
    for (int i = 0; i < 400 && !pred(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return pred();
}

struct UpdateNote : Component {
    std::vector<std::string>* journal;
    explicit UpdateNote(std::vector<std::string>& j) : journal(&j) {}
    void Update() override { journal->push_back("Update"); }
};

class ConsoleFeedTest : public EngineTest {};

TEST_F(ConsoleFeedTest, LinesRunInTheFirstStepOfTheNextFrameOnTheLoopsThread) {
    std::vector<std::string> journal;
    const auto loopThread = std::this_thread::get_id();
    auto handle = Engine().console().Register("Note", "", [&] {
        EXPECT_TRUE(Engine().inFrame()) << "inside a frame, not between frames";
        EXPECT_EQ(std::this_thread::get_id(), loopThread) << "not on the reader thread";
        journal.push_back("Note");
    });
    GameObject::Create("a").AddComponent<UpdateNote>(journal);
    // Gets the component's first frame over with, so the journal starts with the frames in which
    // the feed takes part.
    Frames(1);
    journal.clear();

    Pipe pipe;
    ConsoleFeed feed(pipe.readEnd());
    feed.Start();
    // Two whole lines and the start of a third, which must wait for its newline.
    pipe.Write("Note\nNote 5\nNo");
    std::vector<std::string> answers;
    auto answer = [&](const std::string& line, const std::string& result) { answers.push_back(line + " -> " + result); };
    ASSERT_TRUE(WaitFor([&] {
        feed.QueueInto(Engine().input(), Engine().console(), answer);
        Frames(1);
        return answers.size() >= 2;
    }));
    // Everything read so far has run by now; the last part has no newline yet.
    EXPECT_EQ(answers, (std::vector<std::string>{"Note -> ok", "Note 5 -> Note takes no arguments"}));
    ASSERT_GE(journal.size(), 2u);
    const auto note = std::find(journal.begin(), journal.end(), "Note");
    ASSERT_NE(note, journal.end());
    EXPECT_NE(note + 1, journal.end());
    EXPECT_EQ(*(note + 1), "Update") << "before the frame's Update hooks";

    // Completes the held "No" to "Note"; the single answer shows that the pieces were joined and
    // not run apart.
    pipe.Write("te\n");
    answers.clear();
    ASSERT_TRUE(WaitFor([&] {
        feed.QueueInto(Engine().input(), Engine().console(), answer);
        Frames(1);
        return !answers.empty();
    }));
    EXPECT_EQ(answers, (std::vector<std::string>{"Note -> ok"}));
}

TEST_F(ConsoleFeedTest, StoppingDoesNotWaitForAPipeThatNeverCloses) {
    Pipe pipe;
    ConsoleFeed feed(pipe.readEnd());
    feed.Start();
    pipe.Write("half a li");
    feed.Stop();  // the write end is still open: a blocking read would never return, and this would hang
    EXPECT_TRUE(feed.Take().empty()) << "an unfinished line is not run";
}

TEST_F(ConsoleFeedTest, TheEndOfInputEndsTheReaderAndKeepsTheLastLine) {
    Pipe pipe;
    ConsoleFeed feed(pipe.readEnd());
    feed.Start();
    pipe.Write("help\nlast");
    ::close(pipe.fds[1]);
    // Marks this end as closed, so the destructor does not close the same descriptor number a
    // second time.
    pipe.fds[1] = -1;
    ASSERT_TRUE(WaitFor([&] { return feed.ended(); }));
    // Unlike Stop, the end of input completes an unfinished line, so "last" counts although it has
    // no newline.
    EXPECT_EQ(feed.Take(), (std::deque<std::string>{"help", "last"}));
}

}  // namespace
