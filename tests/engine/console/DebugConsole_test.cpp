/*
 * Checks a console that maps command names to callables taking integers. Execute splits a line
 * into a name and arguments, checks their number and form, runs the callable and answers with
 * text: its value, "ok" when it returns nothing, or an error. The fixture registers the same small
 * set of commands anew for every test that uses it. Registering also gives back a handle whose
 * Dispose removes that one registration.
 */
#include "engine/console/DebugConsole.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/log/Log.h"

using namespace engine;

class DebugConsoleTest : public ::testing::Test {
protected:
    DebugConsoleTest() {
        // This log setting is shared by the whole process, so the destructor turns it back on.
        Log::SetConsoleEnabled(false);
        // The order of these calls counts: the help text and the indexes into Commands() in the
        // tests depend on it.
        console_.Register("Reset", "clears the counter", [this] { counter_ = 0; });
        console_.Register("AddSoft", "adds soft currency", [this](int n) { counter_ += n; });
        console_.Register("Double", "doubles", [](int n) { return n * 2; });
        console_.Register("Sum", "adds two numbers", [](int a, int b) { return a + b; });
        console_.Register("InfoSoft", "shows the counter", [this] { return counter_; });
    }
    ~DebugConsoleTest() override { Log::SetConsoleEnabled(true); }

    DebugConsole console_;
    int counter_ = 10;
    LogCapture log_;
};

TEST_F(DebugConsoleTest, ParsesArgumentsAndAnswersWithTheValueOrOk) {
    struct Case {
        const char* line;
        const char* result;
    };
    // The lines run in order and share the counter: 10 + 5 = 15, then Reset makes it 0. The final
    // InfoSoft still reads 0, which shows that no rejected AddSoft ran its body. The smallest
    // 32-bit integer is accepted, a number too big for int is refused rather than cut down, and at
    // most one sign may lead.
    const Case cases[] = {
        {"Double 21", "42"},
        {"Sum 2 3", "5"},
        {"  Sum\t-4   1 \n", "-3"},
        {"Sum +4 1", "5"},
        {"Sum -2147483648 0", "-2147483648"},
        {"AddSoft 5", "ok"},
        {"InfoSoft", "15"},
        {"Reset", "ok"},
        {"InfoSoft", "0"},
        {"", ""},
        // errors: nothing runs
        {"Double", "Double takes 1 argument"},
        {"Sum 1", "Sum takes 2 arguments"},
        {"Sum 1 2 3", "Sum takes 2 arguments"},
        {"Reset 1", "Reset takes no arguments"},
        {"AddSoft x", "AddSoft: not an integer: x"},
        {"AddSoft 1.5", "AddSoft: not an integer: 1.5"},
        {"AddSoft 99999999999", "AddSoft: not an integer: 99999999999"},
        {"AddSoft 5x", "AddSoft: not an integer: 5x"},
        {"AddSoft +-5", "AddSoft: not an integer: +-5"},
        {"AddSoft ++5", "AddSoft: not an integer: ++5"},
        {"AddSoft -+5", "AddSoft: not an integer: -+5"},
        {"AddSoft +", "AddSoft: not an integer: +"},
        {"Nope 1", "unknown command: Nope"},
        {"addsoft 1", "unknown command: addsoft"},
        {"InfoSoft", "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(console_.Execute(c.line), c.result) << "line: " << c.line;
}

TEST_F(DebugConsoleTest, RegisteringANameAgainReplacesItInPlace) {
    console_.Register("Double", "triples now", [](int n) { return n * 3; });
    EXPECT_EQ(console_.Execute("Double 2"), "6");
    const auto commands = console_.Commands();
    // Still five: the replacement takes the old place at index 2, and the built-in help is not
    // listed.
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[2].name, "Double");
    EXPECT_EQ(commands[2].help, "triples now");

    // The replacement may take another number of arguments.
    console_.Register("Double", "", [] {});
    EXPECT_EQ(console_.Execute("Double 2"), "Double takes no arguments");
    EXPECT_EQ(console_.Execute("Double"), "ok");
}

TEST_F(DebugConsoleTest, UnregisteredCommandsAreUnknown) {
    EXPECT_TRUE(console_.Unregister("Sum"));
    EXPECT_FALSE(console_.Unregister("Sum"));
    EXPECT_FALSE(console_.Has("Sum"));
    EXPECT_EQ(console_.Execute("Sum 1 2"), "unknown command: Sum");
}

TEST_F(DebugConsoleTest, HelpListsCommandsInRegistrationOrder) {
    const std::string expected =
        "Reset - clears the counter\n"
        "AddSoft <int> - adds soft currency\n"
        "Double <int> - doubles\n"
        "Sum <int> <int> - adds two numbers\n"
        "InfoSoft - shows the counter";
    EXPECT_EQ(console_.Help(), expected);
    EXPECT_EQ(console_.Execute("help"), expected);
    const auto commands = console_.Commands();
    EXPECT_EQ(commands[3].argCount, 2);
    EXPECT_TRUE(commands[3].returnsValue);
    EXPECT_FALSE(commands[1].returnsValue);
}

TEST_F(DebugConsoleTest, AThrowingCommandIsLoggedAndTheConsoleGoesOn) {
    // The explicit int return makes this a command with a value; a body that only throws would be
    // deduced as void.
    console_.Register("Boom", "", [](int) -> int { throw std::out_of_range("weapon index 9"); });
    EXPECT_EQ(console_.Execute("Boom 9"), "Boom failed");
    EXPECT_TRUE(log_.Contains("Unhandled exception in a console command: std::out_of_range: weapon index 9"));
    EXPECT_EQ(console_.Execute("Double 1"), "2");
}

// A manager removes or replaces its own commands; it may do so from inside one of them.
TEST_F(DebugConsoleTest, ACommandMayReplaceOrRemoveItselfWhileRunning) {
    std::string captured = "kept alive";
    // The closure holds its own copy of the string, whose length is 10. Unregistering drops the
    // console's entry while the body is still running, so Execute must keep the callable alive
    // until it returns; otherwise the read that follows would touch a destroyed string.
    console_.Register("Once", "", [this, captured] {
        console_.Unregister("Once");
        return static_cast<int>(captured.size());  // the closure is still alive here
    });
    EXPECT_EQ(console_.Execute("Once"), "10");
    EXPECT_EQ(console_.Execute("Once"), "unknown command: Once");

    console_.Register("Swap", "", [this, captured] {
        console_.Register("Swap", "", [] { return 2; });
        return static_cast<int>(captured.size());
    });
    // The run in progress still gives its own answer, and the replacement takes effect from the
    // next call.
    EXPECT_EQ(console_.Execute("Swap"), "10");
    EXPECT_EQ(console_.Execute("Swap"), "2");
}

TEST_F(DebugConsoleTest, AHandleRemovesExactlyItsOwnRegistration) {
    auto first = console_.Register("Kill", "the first owner's", [] { return 1; });
    auto second = console_.Register("Kill", "a later owner's", [] { return 2; });
    // A matching name is not enough for Dispose to act: the entry must still be the one this
    // handle was given for.
    first->Dispose();
    EXPECT_EQ(console_.Execute("Kill"), "2") << "the earlier handle leaves the later registration alone";

    auto other = console_.RegisterBody("Other", "", 0, true, [](std::span<const int>) { return 3; });
    second->Dispose();
    EXPECT_FALSE(console_.Has("Kill"));
    EXPECT_TRUE(console_.Has("Other"));
    EXPECT_TRUE(console_.Has("Double")) << "handles that are only dropped remove nothing";

    other->Dispose();
    other->Dispose();
    EXPECT_FALSE(console_.Has("Other"));
}

TEST(DebugConsoleHandle, OutlivingItsConsoleIsHarmless) {
    DisposablePtr handle;
    {
        DebugConsole console;
        // The handle outlives the console here, so Dispose must notice that the console is gone
        // and not reach into it.
        handle = console.Register("Gone", "", [] {});
    }
    EXPECT_NO_THROW(handle->Dispose());
}
