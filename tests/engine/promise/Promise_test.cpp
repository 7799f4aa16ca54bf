/*
 * Checks a promise that settles once, as resolved or rejected, and calls the handlers attached
 * with Then and Catch. Handlers attached before settling run inside Resolve or Reject, in attach
 * order; later ones run as soon as they are attached if they match the outcome. Then and Catch can
 * be chained, and the handlers in a chain all see the same value or error. The tests record calls
 * in calls_ and compare the whole list, so a missing, extra or misplaced call fails.
 */
#include "engine/promise/Promise.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/log/Log.h"

using namespace engine;

namespace {

class PromiseTest : public ::testing::Test {
protected:
    PromiseTest() { Log::SetConsoleEnabled(false); }
    ~PromiseTest() override { Log::SetConsoleEnabled(true); }

    static std::exception_ptr Boom() { return std::make_exception_ptr(std::runtime_error("boom")); }
    // An exception_ptr cannot be inspected directly, so it is rethrown and caught to reach the
    // message.
    static std::string What(std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            return ex.what();
        }
    }

    LogCapture log_;
    std::vector<std::string> calls_;
};

TEST_F(PromiseTest, ThenHandlersRunInAttachOrderAndLateOnesRunAtOnce) {
    auto p = Promise<int>::Create();
    p->Then([&](const int& v) { calls_.push_back("a" + std::to_string(v)); })
        ->Then([&](const int& v) { calls_.push_back("b" + std::to_string(v)); })
        ->Catch([&](std::exception_ptr) { calls_.push_back("catch"); });
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(p->CurState(), PromiseState::Pending);

    p->Resolve(7);
    EXPECT_EQ(p->CurState(), PromiseState::Resolved);
    EXPECT_EQ(p->Value(), 7);
    p->Then([&](const int& v) { calls_.push_back("late" + std::to_string(v)); });
    // The promise is already resolved, so this handler is dropped and leaves no entry in the list.
    p->Catch([&](std::exception_ptr) { calls_.push_back("late catch"); });
    EXPECT_EQ(calls_, (std::vector<std::string>{"a7", "b7", "late7"}));
}

TEST_F(PromiseTest, CatchHandlersRunOnRejectionAndThenHandlersNever) {
    auto p = Promise<>::Create();
    p->Then([&] { calls_.push_back("then"); })->Catch([&](std::exception_ptr e) { calls_.push_back("a " + What(e)); });
    p->Reject(Boom());
    p->Catch([&](std::exception_ptr e) { calls_.push_back("late " + What(e)); });
    p->Then([&] { calls_.push_back("late then"); });
    EXPECT_EQ(p->CurState(), PromiseState::Rejected);
    EXPECT_EQ(calls_, (std::vector<std::string>{"a boom", "late boom"}));
    EXPECT_EQ(What(p->Error()), "boom");
}

TEST_F(PromiseTest, SettlingTwiceThrowsAndChangesNothing) {
    struct Case {
        PromiseState first;
        bool secondIsResolve;
        const char* message;
    };
    // Covers the four pairs of first and second settling. The message names the attempted action
    // and the state already reached, not the state asked for.
    const std::vector<Case> cases = {
        {PromiseState::Resolved, true, "Attempt to resolve a promise that is already in state: Resolved"},
        {PromiseState::Resolved, false, "Attempt to reject a promise that is already in state: Resolved"},
        {PromiseState::Rejected, true, "Attempt to resolve a promise that is already in state: Rejected"},
        {PromiseState::Rejected, false, "Attempt to reject a promise that is already in state: Rejected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto p = Promise<int>::Create();
        int thens = 0, catches = 0;
        p->Then([&](const int&) { ++thens; })->Catch([&](std::exception_ptr) { ++catches; });
        if (c.first == PromiseState::Resolved) p->Resolve(1);
        else p->Reject(Boom());
        try {
            if (c.secondIsResolve) p->Resolve(2);
            else p->Reject(Boom());
            ADD_FAILURE() << "no throw";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(p->CurState(), c.first);
        // The matching handler ran once on the first settling, and the refused second one called
        // nothing.
        EXPECT_EQ(thens + catches, 1);
        if (c.first == PromiseState::Resolved) {
            EXPECT_EQ(p->Value(), 1);
        }
    }
    auto v = Promise<>::Create();
    v->Resolve();
    EXPECT_THROW(v->Resolve(), std::logic_error);
}

TEST_F(PromiseTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    auto p = Promise<std::string>::Create();
    p->Then([&](const std::string& s) { calls_.push_back("a " + s); })
        ->Then([](const std::string&) { throw std::runtime_error("handler failed"); })
        ->Then([&](const std::string& s) { calls_.push_back("b " + s); });
    p->Resolve("done");
    EXPECT_EQ(calls_, (std::vector<std::string>{"a done", "b done"}));
    // The logged text carries the exception's type as well as its message, and Resolve itself does
    // not throw.
    EXPECT_EQ(log_.Texts(LogLevel::Error),
              std::vector<std::string>{"Unhandled exception in a promise callback: std::runtime_error: handler failed"});

    auto r = Promise<>::Create();
    r->Catch([](std::exception_ptr) { throw std::runtime_error("catch failed"); })->Catch([&](std::exception_ptr) {
        calls_.push_back("second catch");
    });
    r->Reject(Boom());
    EXPECT_EQ(calls_.back(), "second catch");
    // Counts both failures, the one from the Then handler above and this one from the Catch
    // handler.
    EXPECT_EQ(log_.Count(LogLevel::Error), 2);
}

TEST_F(PromiseTest, AHandlerMayDropTheLastReferenceToThePromise) {
    auto p = Promise<int>::Create();
    // After p.reset() below, this is the only owner, and the first handler lets go of it while
    // Resolve is still going through the handlers. The promise has to stay alive until the second
    // handler has run.
    std::shared_ptr<Promise<int>> holder = p;
    p->Then([&](const int&) { holder.reset(); })->Then([&](const int& v) { calls_.push_back(std::to_string(v)); });
    Promise<int>* raw = p.get();
    p.reset();
    raw->Resolve(3);
    EXPECT_EQ(calls_, std::vector<std::string>{"3"});
}

TEST_F(PromiseTest, TheValueOfAnUnresolvedPromiseIsAnError) {
    auto p = Promise<int>::Create();
    // Value throws while the promise is pending and also after a rejection; it does not rethrow
    // the "boom" error.
    EXPECT_THROW(p->Value(), std::logic_error);
    p->Reject(Boom());
    EXPECT_THROW(p->Value(), std::logic_error);
}

}  // namespace
