/*
 * Drives the handler with scripted key presses on exact frames and compares the signals it raises,
 * each logged with its frame number. The fixture owns the level's signals, hands them over in a
 * Ctx and subscribes its own log to them once, so they and the log outlive the handlers a test
 * builds. Presses are scheduled first, then Run() steps the engine to a given frame, and only then
 * is the log read. Fire is also kept as frame and value pairs, because its false is repeated on
 * every idle frame and is easier to check as a string with one character per frame.
 */
#include "game/player/InputHandler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "game/core/GameSetup.h"
#include "tests/engine/input/InputTestSupport.h"

using Lines = std::vector<std::string>;

namespace {

constexpr const char* kMouse = "<Mouse>/leftButton";
constexpr const char* kReload = "<Keyboard>/r";
constexpr const char* kGrenade = "<Keyboard>/g";
constexpr const char* kMedKit = "<Keyboard>/f";
constexpr const char* kTab = "<Keyboard>/tab";
constexpr const char* kEscape = "<Keyboard>/escape";
// One test presses all of these in a single frame and expects the resulting signals in this order,
// so reordering the list changes what that test should see.
constexpr const char* kEveryButton[] = {kMouse, kReload, kGrenade, kMedKit, kTab, kEscape};

// Frames of 1/16 s: game time is exact in binary, so a press 8 frames back is exactly 0.5 s old and
// the "more than 0.5 s" tie is asserted on purpose, not left to rounding.
constexpr double kDt = 1.0 / 16.0;

class InputHandlerTest : public inputtest::InputTest {
protected:
    // The level's side of the record: every signal given.
    InputHandler::Ctx FullCtx() const {
        // The record holds shared pointers, so every handler built from it talks to the same
        // signals and their current values carry over from one table row to the next. Tests that
        // loop set the values again for each row.
        InputHandler::Ctx ctx;
        ctx.onTouch = onTouch_;
        ctx.onCanFire = onCanFire_;
        ctx.onCanGrenadeInput = onCanGrenadeInput_;
        ctx.onGrenade = std::make_shared<ReactiveEvent<bool>>();
        ctx.onAimGrenade = onAimGrenade_;
        ctx.onReloading = onReloading_;
        ctx.onReload = onReload_;
        ctx.onEndGame = onEndGame_;
        ctx.winLevel = winLevel_;
        ctx.loseLevel = loseLevel_;
        ctx.onMedKit = onMedKit_;
        ctx.onTab = onTab_;
        ctx.onEscape = onEscape_;
        return ctx;
    }

    std::shared_ptr<InputHandler> Make() { return Make(FullCtx()); }
    std::shared_ptr<InputHandler> Make(InputHandler::Ctx ctx) {
        // The handler is built before the log subscribes on the first call. Later calls find the
        // log already in place, because it hangs on the signals and not on the handler.
        auto handler = std::make_shared<InputHandler>(std::move(ctx));
        Watch();
        return handler;
    }

    // Every raised signal as "frame name [value]"; the fire signal's values also go to `touches_`.
    void Watch() {
        // Without this guard a test that builds several handlers would subscribe again each time
        // and see every signal logged twice.
        if (watching_) return;
        watching_ = true;
        // The engine is looked up when a signal arrives, not when the log subscribes, so the frame
        // number stays right after FreshEngine() has replaced the engine.
        auto frame = [] { return engine::Engine::Current().time().frameCount(); };
        keep_.push_back(onTouch_->SubscribeWithSkip([this, frame](const bool& v) {
            touches_.push_back({frame(), v});
            // A true always goes into the lines; a false only when the test asks for it. Both are
            // recorded in touches_ regardless.
            if (v || logTouchFalse_) lines_.push_back(fmt::format("{} onTouch {}", frame(), v ? 1 : 0));
        }));
        keep_.push_back(onAimGrenade_->SubscribeWithSkip(
            [this, frame](const bool& v) { lines_.push_back(fmt::format("{} onAimGrenade {}", frame(), v ? 1 : 0)); }));
        const std::pair<const char*, std::shared_ptr<ReactiveEvent<>>> plain[] = {
            {"onReload", onReload_}, {"onMedKit", onMedKit_}, {"onTab", onTab_}, {"onEscape", onEscape_}};
        for (const auto& [name, signal] : plain)
            keep_.push_back(signal->SubscribeWithSkip(
                [this, frame, name = std::string(name)] { lines_.push_back(fmt::format("{} {}", frame(), name)); }));
    }

    // One engine per table row, so each row's frames start at 1.
    void FreshEngine() {
        engine_.reset();  // the old engine goes before the new one is current
        engine_ = std::make_unique<engine::Engine>(GameEngineOptions());
        script_ = std::make_shared<engine::ScriptedInputSource>();
        Engine().input().AddSource(script_);
    }

    // Takes an absolute frame number, not a count: at frame 4, Run(6) steps twice, and a frame
    // already reached steps not at all.
    void Run(int64_t toFrame) {
        while (Engine().time().frameCount() < toFrame) Frames(1, kDt);
    }
    int64_t NextFrame() { return Engine().time().frameCount() + 1; }
    // Down in the next frame, up in the one after.
    void Tap(const char* path) {
        // The script takes absolute frames as well, so two calls without a Run between them land
        // in the same frame.
        const int64_t at = NextFrame();
        script_->Press(at, path).Release(at + 1, path);
    }
    // Each to the value that would change a fresh handler's state.
    void RaiseEveryListenedSignal() {
        onCanFire_->Notify(false);
        onCanGrenadeInput_->Notify(false);
        onReloading_->Notify(true);
        winLevel_->Notify();
        loseLevel_->Notify();
        onEndGame_->Notify();
    }

    // The fire signal as one character per frame from frame 1: T true, F false, . nothing, ? more
    // than one notice in a frame.
    std::string TouchTrace(std::size_t frames) const {
        std::string trace(frames, '.');
        for (const auto& [frame, value] : touches_) {
            // Frames count from 1 and the string from 0; notices outside the requested range are
            // dropped so they can't write past the string.
            if (frame < 1 || frame > static_cast<int64_t>(frames)) continue;
            char& c = trace[static_cast<std::size_t>(frame - 1)];
            // A second notice in a frame turns the character into '?', which no expected string
            // contains, so a double notice fails the comparison.
            c = c == '.' ? (value ? 'T' : 'F') : '?';
        }
        return trace;
    }

    std::shared_ptr<ReactiveEvent<bool>> onTouch_ = std::make_shared<ReactiveEvent<bool>>();
    std::shared_ptr<ReactiveEvent<bool>> onCanFire_ = std::make_shared<ReactiveEvent<bool>>();
    std::shared_ptr<ReactiveEvent<bool>> onCanGrenadeInput_ = std::make_shared<ReactiveEvent<bool>>();
    std::shared_ptr<ReactiveEvent<bool>> onAimGrenade_ = std::make_shared<ReactiveEvent<bool>>();
    std::shared_ptr<ReactiveEvent<bool>> onReloading_ = std::make_shared<ReactiveEvent<bool>>();
    std::shared_ptr<ReactiveEvent<>> onReload_ = std::make_shared<ReactiveEvent<>>();
    std::shared_ptr<ReactiveEvent<>> onEndGame_ = std::make_shared<ReactiveEvent<>>();
    std::shared_ptr<ReactiveEvent<>> winLevel_ = std::make_shared<ReactiveEvent<>>();
    std::shared_ptr<ReactiveEvent<>> loseLevel_ = std::make_shared<ReactiveEvent<>>();
    std::shared_ptr<ReactiveEvent<>> onMedKit_ = std::make_shared<ReactiveEvent<>>();
    std::shared_ptr<ReactiveEvent<>> onTab_ = std::make_shared<ReactiveEvent<>>();
    std::shared_ptr<ReactiveEvent<>> onEscape_ = std::make_shared<ReactiveEvent<>>();

    bool logTouchFalse_ = false;  // the per-frame false would drown the other lines
    Lines lines_;
    std::vector<std::pair<int64_t, bool>> touches_;

private:
    bool watching_ = false;
    // Holds the subscriptions of the log for the life of the fixture. It is declared after the
    // signals and the lines, so it is destroyed before them.
    std::vector<engine::DisposablePtr> keep_;
};

TEST_F(InputHandlerTest, FireStaysTrueForHalfASecondOfGameTimeThenFalseOnEveryFrameWhileUp) {
    struct Click {
        int64_t press, release;
    };
    struct Case {
        const char* name;
        bool canFire;
        bool reloading;
        float timeScale;
        std::vector<Click> clicks;
        std::string expected;  // from frame 1; 8 frames are 0.5 s at scale 1
    };
    // Half a second is 8 frames. With a press in frame 12, frame 20 is exactly 0.5 s later and not
    // yet more than it, so the first false comes in frame 21. A second press in frame 16 moves
    // that to frame 25. A press held until frame 44 is older than half a second when it ends, so
    // the false comes in frame 44 itself.
    const Case cases[] = {
        {"untouched: false once more than 0.5 s of the level have passed", true, false, 1, {}, "........FFFF"},
        {"a short click: true at the press, false 0.5 s after it (the tie frame 20 stays silent)", true, false, 1,
         {{12, 14}}, "........FFFT........FFFF"},
        {"press and release in one frame", true, false, 1, {{12, 12}}, "........FFFT........FF"},
        {"held 2 s: false in the frame that applies the release", true, false, 1, {{12, 44}},
         "........FFFT" + std::string(31, '.') + "FFF"},
        {"a second click restarts the half second", true, false, 1, {{12, 13}, {16, 17}},
         "........FFFT...T........FFF"},
        {"refused by the player model: no true; held still pauses the false", false, false, 1, {{12, 14}},
         "........FFF..FFF"},
        {"refused while reloading: the same", true, true, 1, {{12, 14}}, "........FFF..FFF"},
        {"half time scale: the half second is game time, 16 frames", true, false, 0.5f, {{20, 21}},
         std::string(16, '.') + "FFFT" + std::string(16, '.') + "FF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        Engine().time().SetTimeScale(c.timeScale);
        // The frame numbers start again with the new engine, so entries left from the last row
        // would fall into this row's string.
        touches_.clear();
        // Raised before the handler exists: it has to pick up the current value. The reloading
        // state follows once the handler is there to hear it.
        onCanFire_->Notify(c.canFire);
        auto handler = Make();
        onReloading_->Notify(c.reloading);
        for (const Click& k : c.clicks) script_->Press(k.press, kMouse).Release(k.release, kMouse);

        // The length of the expected string is also the number of frames to run, so a longer
        // string extends the check.
        Run(static_cast<int64_t>(c.expected.size()));
        EXPECT_EQ(TouchTrace(c.expected.size()), c.expected);
        handler->Dispose();
    }
}

TEST_F(InputHandlerTest, FireWaitsForTheCanFireSignalWhoseCurrentValueCounts) {
    struct Case {
        const char* name;
        std::optional<bool> current;  // none: the level gives no can-fire signal
        std::vector<bool> later;      // raised after construction
        bool accepted;
    };
    // "accepted" is what the last value allows: the list in "later" is raised in order, and {true,
    // false} has to end refused.
    const Case cases[] = {
        {"a fresh signal holds false, so fire waits for the player model", false, {}, false},
        {"the signal already true", true, {}, true},
        {"allowed later", false, {true}, true},
        {"allowed, then refused", false, {true, false}, false},
        {"no signal given: allowed from the start", std::nullopt, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines_.clear();
        auto signal = std::make_shared<ReactiveEvent<bool>>();
        // A fresh signal already holds false, so only the true case needs raising; the false row
        // tests the signal's untouched state.
        if (c.current && *c.current) signal->Notify(true);
        InputHandler::Ctx ctx = FullCtx();
        ctx.onCanFire = c.current ? signal : nullptr;
        auto handler = Make(ctx);
        for (bool v : c.later) signal->Notify(v);
        // Both taps fall into one frame, so fire and reload are judged under the same state and
        // their lines carry the same frame number.
        Tap(kMouse);
        Tap(kReload);
        Run(NextFrame() + 1);

        // Run stopped on the frame of the release, one after the press, hence the minus one.
        const int64_t at = Engine().time().frameCount() - 1;
        EXPECT_EQ(lines_, c.accepted ? (Lines{fmt::format("{} onTouch 1", at), fmt::format("{} onReload", at)})
                                     : Lines{})
            << "reload follows the same gate";
        handler->Dispose();
    }
}

TEST_F(InputHandlerTest, EachKeyRaisesItsSignalAsTheStateAllows) {
    struct State {
        bool canFire = true;
        bool reloading = false;
        bool grenadeInput = true;
    };
    // The values are canFire, reloading and grenadeInput, in that order. Each of the last three
    // states differs from the normal one in a single value, so a key that stays silent points to
    // the one condition that stopped it.
    const State normal{}, reloading{true, true, true}, refused{false, false, true}, noGrenade{true, false, false};
    struct Case {
        const char* name;
        State state;
        const char* key;
        Lines expected;  // the key goes down in frame 2 and up in frame 3
    };
    // The grenade key differs from the others in that its release counts: the false goes out even
    // where the true was refused, so a listener may get a false with no true before it.
    const Case cases[] = {
        {"fire", normal, kMouse, {"2 onTouch 1"}},
        {"reload", normal, kReload, {"2 onReload"}},
        {"reload while reloading", reloading, kReload, {}},
        {"reload while fire is refused", refused, kReload, {}},
        {"grenade aim: true down, false up", normal, kGrenade, {"2 onAimGrenade 1", "3 onAimGrenade 0"}},
        {"grenade aim while reloading: only the release", reloading, kGrenade, {"3 onAimGrenade 0"}},
        {"grenade aim refused: only the release", noGrenade, kGrenade, {"3 onAimGrenade 0"}},
        {"grenade aim does not wait for fire", refused, kGrenade, {"2 onAimGrenade 1", "3 onAimGrenade 0"}},
        {"medkit", normal, kMedKit, {"2 onMedKit"}},
        {"medkit while reloading", reloading, kMedKit, {"2 onMedKit"}},
        {"medkit while fire is refused", refused, kMedKit, {"2 onMedKit"}},
        {"tab", reloading, kTab, {"2 onTab"}},
        {"escape", refused, kEscape, {"2 onEscape"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        lines_.clear();
        auto handler = Make();
        // The states are raised after construction and before frame 2, so the handler has all
        // three by the time the key goes down.
        onCanFire_->Notify(c.state.canFire);
        onReloading_->Notify(c.state.reloading);
        onCanGrenadeInput_->Notify(c.state.grenadeInput);
        script_->Press(2, c.key).Release(3, c.key);
        Run(4);
        EXPECT_EQ(lines_, c.expected);
        handler->Dispose();
    }
}

TEST_F(InputHandlerTest, AfterTheEndFireAndReloadAreRefusedForGoodTheOtherKeysStillWork) {
    const std::pair<const char*, std::shared_ptr<ReactiveEvent<>>> ends[] = {
        {"win", winLevel_}, {"loss", loseLevel_}, {"the level's end signal", onEndGame_}};
    for (const auto& [name, end] : ends) {
        SCOPED_TRACE(name);
        lines_.clear();
        touches_.clear();
        // The rows share one engine, so frames go on counting and the expected lines are built
        // from the frame at hand.
        auto handler = Make();
        onCanFire_->Notify(true);
        // The last row left reloading true and the grenade input refused on these shared signals,
        // so both are set back before the level ends again.
        onReloading_->Notify(false);
        onCanGrenadeInput_->Notify(true);
        end->Notify();
        // Tries to reopen fire after the end. If the handler took it, onTouch and onReload would
        // appear in the lines below.
        onCanFire_->Notify(true);
        onReloading_->Notify(true);  // ignored after the end as well

        const int64_t at = NextFrame();
        for (const char* key : kEveryButton) script_->Press(at, key).Release(at + 1, key);
        Run(at + 1);
        EXPECT_EQ(lines_, (Lines{fmt::format("{} onAimGrenade 1", at), fmt::format("{} onMedKit", at),
                                 fmt::format("{} onTab", at), fmt::format("{} onEscape", at),
                                 fmt::format("{} onAimGrenade 0", at + 1)}));
        EXPECT_TRUE(handler->isEndGame());

        lines_.clear();
        onCanGrenadeInput_->Notify(false);  // still heard after the end
        Tap(kGrenade);
        Run(NextFrame() + 1);
        // With the grenade input refused, the press is silent and only the release is left, in the
        // frame Run stopped at.
        EXPECT_EQ(lines_, Lines{fmt::format("{} onAimGrenade 0", Engine().time().frameCount())});
        handler->Dispose();
    }
}

TEST_F(InputHandlerTest, OnAPhoneNoKeyRaisesAnythingAndThereIsNoFrameCheck) {
    engine::Device phone;
    phone.type = engine::DeviceType::Handheld;
    phone.isMobilePlatform = true;
    // The device is swapped before the handler is built, so its constructor already finds a phone.
    Engine().device() = phone;
    // The false values are logged too, as one from the per-frame check would otherwise stay out of
    // the lines.
    logTouchFalse_ = true;
    auto handler = Make();
    onCanFire_->Notify(true);
    for (const char* key : kEveryButton) script_->Press(2, key).Release(3, key);
    // 20 frames are 1.25 s, so a per-frame check would have raised false many times by then.
    Run(20);  // past the half second

    EXPECT_EQ(lines_, Lines{});
    EXPECT_TRUE(touches_.empty());
    EXPECT_TRUE(handler->canInput()) << "the signals are still followed";
    handler->SubscribeToInput();
    Tap(kMedKit);
    Run(NextFrame() + 1);
    EXPECT_EQ(lines_, Lines{}) << "hooking the keys by hand does nothing on a phone either";
    handler->Dispose();
}

TEST_F(InputHandlerTest, UnsubscribedKeysAreSilentAndHookingTwiceHooksOnce) {
    auto handler = Make();
    onCanFire_->Notify(true);
    // The taps come after the unhooking, so a key still hooked would leave its line here.
    handler->UnsubscribeFromInput();
    Tap(kReload);
    Run(NextFrame() + 1);
    EXPECT_EQ(lines_, Lines{});

    // A second set of hooks would show as two onReload lines for one tap.
    handler->SubscribeToInput();
    handler->SubscribeToInput();
    Tap(kReload);
    Run(NextFrame() + 1);
    EXPECT_EQ(lines_, Lines{fmt::format("{} onReload", Engine().time().frameCount() - 1)});
    handler->Dispose();
}

// After disposal nothing reaches the handler, whether it was disposed by its level, dropped without
// a Dispose, or disposed from inside one of its own callbacks. A subscription left behind would show
// as a changed state, a raised signal, or (once the memory is gone) an address-sanitizer error.
TEST_F(InputHandlerTest, DisposalRemovesEverySubscription) {
    logTouchFalse_ = true;
    {
        SCOPED_TRACE("disposed, still referenced");
        auto handler = Make();
        onCanFire_->Notify(true);
        // No release is scheduled, so the handler is disposed in the middle of a press. The frames
        // that follow would show a hold that was still being tracked.
        script_->Press(NextFrame(), kMouse);  // held while disposed
        Run(NextFrame());
        lines_.clear();
        touches_.clear();
        handler->Dispose();
        // The second call has to be harmless, since an owner may dispose the handler explicitly
        // and the destructor may come later.
        handler->Dispose();
        RaiseEveryListenedSignal();
        // The signals above carried the opposite of each of these values; unchanged getters mean
        // that none of them arrived.
        EXPECT_TRUE(handler->canInput());
        EXPECT_TRUE(handler->grenadeCanInput());
        EXPECT_FALSE(handler->isReloading());
        EXPECT_FALSE(handler->isEndGame());
        for (const char* key : kEveryButton) Tap(key);
        // More than half a second of frames, so that a frame check left running would reach the
        // point where it raises false.
        Run(NextFrame() + 20);
        EXPECT_EQ(lines_, Lines{});
        EXPECT_TRUE(touches_.empty()) << "no frame check after disposal";
        handler->SubscribeToInput();
        Tap(kTab);
        Run(NextFrame() + 1);
        EXPECT_EQ(lines_, Lines{}) << "a disposed handler does not hook its keys again";
    }
    const std::pair<const char*, bool> drops[] = {{"disposed and released", true}, {"dropped without Dispose", false}};
    for (const auto& [name, dispose] : drops) {
        SCOPED_TRACE(name);
        auto handler = Make();
        // The weak reference watches for the handler's end without prolonging it. If a
        // subscription held a strong reference, it would not expire.
        std::weak_ptr<InputHandler> gone = handler;
        if (dispose) handler->Dispose();
        handler.reset();
        Run(NextFrame());
        EXPECT_TRUE(gone.expired());
        gone.reset();  // the last weak reference holds the memory of a make_shared object
        lines_.clear();
        touches_.clear();
        RaiseEveryListenedSignal();
        for (const char* key : kEveryButton) Tap(key);
        Run(NextFrame() + 20);
        EXPECT_EQ(lines_, Lines{});
        EXPECT_TRUE(touches_.empty());
    }
    {
        SCOPED_TRACE("disposed by the level from its own escape callback");
        auto handler = Make();
        std::weak_ptr<InputHandler> gone = handler;
        // Disposes the handler and drops the test's reference to it while the handler is still
        // raising its escape signal. The callback captures a local variable by reference, so it is
        // unsubscribed before the block ends.
        auto quit = onEscape_->SubscribeWithSkip([&handler] {
            handler->Dispose();
            handler.reset();
        });
        lines_.clear();
        const int64_t at = NextFrame();
        // Escape is scheduled ahead of tab in the same frame. The handler is gone by the time tab
        // is processed, so only the escape line may appear.
        script_->Press(at, kEscape).Press(at, kTab).Release(at + 1, kEscape).Release(at + 1, kTab);
        Run(at + 1);
        quit->Dispose();
        EXPECT_EQ(lines_, Lines{fmt::format("{} onEscape", at)}) << "tab came after the escape in the same frame";
        EXPECT_TRUE(gone.expired());
    }
    // The log is checked last, so an error reported in any of the blocks above counts.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(InputHandlerTest, EveryLevelSignalMayBeMissing) {
    // The sniper level passes no medkit signal; an empty record is the extreme of that.
    auto handler = Make(InputHandler::Ctx{});
    for (const char* key : kEveryButton) script_->Press(2, key).Release(3, key);
    // The keys go down in frame 2, and the run goes past half a second so that the per-frame check
    // also meets its missing fire signal.
    Run(20);
    EXPECT_TRUE(handler->canInput()) << "without a can-fire signal fire starts allowed";
    handler->Dispose();
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

}  // namespace
