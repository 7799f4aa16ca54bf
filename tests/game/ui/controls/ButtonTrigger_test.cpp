/*
 * Plays timed presses on a button and checks when its trigger components raise true and false.
 * TriggerTest subscribes to the press signal and stamps each value with game time; Play turns a
 * list of taps into pointer steps on a fixed frame grid. ButtonTrigger runs in press mode or touch
 * mode, depending on the type of signal given to SetLink, and in press mode a half-second timeout
 * is checked on each frame. FireButtonTrigger is tested on the same base, with the platform flag
 * as a further input.
 */
#include "game/ui/controls/ButtonTrigger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/log/Log.h"
#include "game/core/ReactiveEvent.h"
#include "game/ui/controls/ControlPrefabs.h"
#include "game/ui/controls/FireButtonTrigger.h"
#include "tests/game/ui/controls/ControlsFixture.h"

namespace {

// A press at `at` seconds, released `hold` seconds later.
struct Tap {
    double at;
    double hold;
};

// One value the signal raised, with its game time from the start of the case.
struct Raised {
    bool value;
    double at;
};

std::ostream& operator<<(std::ostream& os, const Raised& r) {
    return os << (r.value ? "true" : "false") << "@" << r.at;
}

class TriggerTest : public ControlsTest {
protected:
    TriggerTest() {
        // 0.5 / 0.04 is 12.5, so a timeout started at 0 falls between the frames at 0.48 and 0.52
        // and shows on the latter.
        frame_ = 0.04;  // 0.5 s is no whole number of frames: no tie with the threshold
        button_ = &BuildBasicButton(*canvas_, "GrenadeButton", {}, {160, 160});
        // The time is taken inside the callback. Until Play sets start_ it counts from engine time
        // zero, so tests that do not call Play look only at the values.
        onPress_->SubscribeWithSkip([this](const bool& v) { raised_.push_back({v, Now()}); });
    }

    double Now() const { return engine_->time().frameTimeExact() - start_; }

    // Plays the taps, then runs until `until` seconds from the start. The next frame is at 0 s.
    void Play(const std::vector<Tap>& taps, double until) {
        // One frame ahead, because Press itself runs a frame: a tap at 0 then lands exactly on 0.
        start_ = engine_->time().frameTimeExact() + frame_;
        const engine::Vector2 at = uitest::Pointer::At(button_->gameObject());
        // Stops one frame short of t, since the press or release that follows runs the last one.
        // For t = 0.1 it stops at 0.08 and the release lands on 0.12. The small margin keeps
        // rounding from adding a frame when t lies on the grid.
        auto stepTo = [this](double t) {
            // The next frame is the first that reaches t.
            while (Now() + frame_ < t - 1e-9) Frames(1, frame_);
        };
        for (const Tap& tap : taps) {
            stepTo(tap.at);
            pointer_.Press(at);
            stepTo(tap.at + tap.hold);
            pointer_.Release();
        }
        stepTo(until);
        // stepTo stops one frame early and no pointer step follows here, so the last frame is run
        // by hand.
        Frames(1, frame_);
    }

    // The values raised at `from` seconds and later.
    std::vector<Raised> RaisedFrom(double from) const {
        std::vector<Raised> out;
        for (const Raised& r : raised_)
            if (r.at >= from - 1e-9) out.push_back(r);
        return out;
    }

    BasicButton* button_ = nullptr;
    std::shared_ptr<ReactiveEvent<bool>> onPress_ = std::make_shared<ReactiveEvent<bool>>();
    std::vector<Raised> raised_;
    double start_ = 0.0;
};

// Press mode: the values in order and about when they come (within a frame).
struct PressCase {
    std::string name;
    std::vector<Tap> taps;
    std::vector<Raised> expected;
    // The complete list of info messages in order; an extra message fails the case too.
    std::vector<std::string> logs;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class PressModeTest : public TriggerTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressModeTest, RaisesInOrderAndOnTime) {
    auto& trigger = button_->gameObject().AddComponent<ButtonTrigger>();
    trigger.SetLink(onPress_);
    const PressCase& c = GetParam();
    // One second after the last release is well past the half-second timeout of the last press, so
    // trailing values are caught.
    Play(c.taps, c.taps.back().at + c.taps.back().hold + 1.0);

    // Must stop the test on a mismatch, because the loop indexes both lists by the same count.
    ASSERT_EQ(raised_.size(), c.expected.size()) << ::testing::PrintToString(raised_);
    for (std::size_t i = 0; i < raised_.size(); ++i) {
        EXPECT_EQ(raised_[i].value, c.expected[i].value) << "raise " << i;
        // Events land on the first frame at or after their nominal time, such as 0.12 for 0.1, so
        // up to one frame of lateness is allowed.
        EXPECT_NEAR(raised_[i].at, c.expected[i].at, frame_ + 1e-6) << "raise " << i;
    }
    EXPECT_EQ(log_.Texts(engine::LogLevel::Info), c.logs);
}

// The second tap decides the outcome. At 0.4 it comes within 0.5 s of the first, so its release at
// 0.5 raises nothing and one false follows at 0.4 + 0.5 = 0.9. At 0.6 the first press has already
// timed out at 0.5, so the second is a new single press with its own release at 0.7 and timeout at
// 1.1. During a long hold the timeout waits for the release.
INSTANTIATE_TEST_SUITE_P(
    Cases, PressModeTest,
    ::testing::Values(
        PressCase{"TwoTapsFourTenthsApartLatchUntilHalfASecondAfterTheSecond",
                  {{0.0, 0.1}, {0.4, 0.1}},
                  {{true, 0.0}, {false, 0.1}, {true, 0.4}, {false, 0.9}},
                  {"Mobile: fire ON (single)", "Mobile: fire OFF (release)", "Mobile: fire ON (held)",
                   "Mobile: fire OFF (timeout)"}},
        PressCase{"TwoTapsSixTenthsApartAreTwoSinglePresses",
                  {{0.0, 0.1}, {0.6, 0.1}},
                  {{true, 0.0}, {false, 0.1}, {false, 0.5}, {true, 0.6}, {false, 0.7}, {false, 1.1}},
                  {"Mobile: fire ON (single)", "Mobile: fire OFF (release)", "Mobile: fire OFF (timeout)",
                   "Mobile: fire ON (single)", "Mobile: fire OFF (release)", "Mobile: fire OFF (timeout)"}},
        // The frame's check runs after the pointer, so the timeout false follows the release at once.
        PressCase{"AHoldOfTwoSecondsEndsWithTheReleaseAndTheTimeout",
                  {{0.0, 2.0}},
                  {{true, 0.0}, {false, 2.0}, {false, 2.0}},
                  {"Mobile: fire ON (single)", "Mobile: fire OFF (release)", "Mobile: fire OFF (timeout)"}}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return info.param.name; });

TEST_F(TriggerTest, TouchModeRaisesItsSignalOnEachClickAndIgnoresThePress) {
    auto& trigger = button_->gameObject().AddComponent<ButtonTrigger>();
    auto onReload = std::make_shared<ReactiveEvent<>>();
    int reloads = 0;
    onReload->SubscribeWithSkip([&reloads] { ++reloads; });
    // A signal without a value selects touch mode; a bool signal selects press mode.
    trigger.SetLink(onReload);
    trigger._onPress = onPress_;  // not linked in touch mode; pressing must not reach it

    pointer_.Click(button_->gameObject());
    pointer_.Click(button_->gameObject());
    // 60 frames of 0.04 s are 2.4 s, long enough for a press-mode timeout to show if one were
    // running.
    Frames(60, frame_);
    EXPECT_EQ(reloads, 2);
    EXPECT_TRUE(raised_.empty());
}

TEST_F(TriggerTest, PressModeAfterTouchModeSaysSoAndWorksInPressMode) {
    auto& trigger = button_->gameObject().AddComponent<ButtonTrigger>();
    trigger.SetLink(std::make_shared<ReactiveEvent<>>());
    trigger.SetLink(onPress_);
    EXPECT_EQ(log_.Texts(engine::LogLevel::Error), std::vector<std::string>{"ButtonTrigger mode changed from touch to press"});
    EXPECT_FALSE(trigger._isTouchMode);

    pointer_.Press(uitest::Pointer::At(button_->gameObject()));
    ASSERT_EQ(raised_.size(), 1u);
    EXPECT_TRUE(raised_[0].value);
}

TEST_F(TriggerTest, AnUnlinkedTriggerRaisesNothingAndLogsItsPresses) {
    auto& trigger = button_->gameObject().AddComponent<ButtonTrigger>();
    // The typed null pointer selects press mode; a bare nullptr would not say which kind of signal
    // is meant.
    trigger.SetLink(std::shared_ptr<ReactiveEvent<bool>>());
    pointer_.Click(button_->gameObject());
    // 1.2 s, so the timeout is reached and logged even though there is no signal to raise.
    Frames(30, frame_);
    EXPECT_TRUE(raised_.empty());
    EXPECT_TRUE(log_.Contains("Mobile: fire OFF (timeout)"));
}

TEST_F(TriggerTest, ADestroyedTriggerLeavesTheButtonsClicksAndTheFramesAlone) {
    auto& touch = button_->gameObject().AddComponent<ButtonTrigger>();
    auto onMedKit = std::make_shared<ReactiveEvent<>>();
    int medkits = 0;
    onMedKit->SubscribeWithSkip([&medkits] { ++medkits; });
    touch.SetLink(onMedKit);
    auto& press = button_->gameObject().AddComponent<ButtonTrigger>();
    press.SetLink(onPress_);
    pointer_.Press(uitest::Pointer::At(button_->gameObject()));  // a single press: a timeout is due later

    engine::Destroy(&touch);
    engine::Destroy(&press);
    // Lets the destruction take effect. The clear that follows drops the true from the press, so
    // whatever is recorded later could come only from a destroyed trigger.
    Frames(1, frame_);
    raised_.clear();
    pointer_.Release();
    pointer_.Click(button_->gameObject());
    Frames(60, frame_);
    EXPECT_EQ(medkits, 0) << "the click listener went with the trigger";
    EXPECT_TRUE(raised_.empty()) << "and so did the per-frame check";
    int clicks = 0;
    button_->SetOnClick([&clicks] { ++clicks; });
    pointer_.Click(button_->gameObject());
    EXPECT_EQ(clicks, 1) << "the button itself still works";
}

// The phone fire button: what is raised after a press of `hold` seconds.
struct FireCase {
    std::string name;
    bool mobile;
    double hold;
    // Falses: none, or one on every frame from `falsesFrom` seconds on.
    bool falses;
    // Read only when falses is true.
    double falsesFrom;
};
void PrintTo(const FireCase& c, std::ostream* os) { *os << c.name; }

class FireButtonTest : public TriggerTest, public ::testing::WithParamInterface<FireCase> {};

TEST_P(FireButtonTest, TrueOnThePressAndFalseOnEveryFrameOnceThePressIsOld) {
    const FireCase& c = GetParam();
    // Set before the component is added, so the trigger sees the right platform from the moment it
    // wakes.
    Engine().device().isMobilePlatform = c.mobile;
    auto& trigger = button_->gameObject().AddComponent<FireButtonTrigger>();
    trigger.SetLink(onPress_);
    // Leaves 0.9 s after the release. The 0.1 s tap then runs to 1.0 s, well past its first false.
    const double until = c.hold + 0.9;
    Play({{0.0, c.hold}}, until);

    ASSERT_FALSE(raised_.empty());
    EXPECT_TRUE(raised_.front().value);
    EXPECT_NEAR(raised_.front().at, 0.0, 1e-6) << "the press";

    // Half a frame skips the press at 0 and keeps everything from the next frame, at 0.04 s, on.
    const std::vector<Raised> after = RaisedFrom(frame_ / 2);
    if (!c.falses) {
        EXPECT_TRUE(after.empty()) << ::testing::PrintToString(after);
        return;
    }
    ASSERT_FALSE(after.empty());
    EXPECT_NEAR(after.front().at, c.falsesFrom, frame_ + 1e-6);
    // Unlike the single timeout false of ButtonTrigger, these repeat, so the gap between
    // neighbours must be exactly one frame.
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_FALSE(after[i].value);
        if (i > 0) {
            EXPECT_NEAR(after[i].at - after[i - 1].at, frame_, 1e-6) << "one per frame";
        }
    }
    EXPECT_NEAR(after.back().at, until, frame_ + 1e-6) << "and on until the end";
    EXPECT_TRUE(log_.Contains("[Input] MOBILE fire btn pressed"));
    EXPECT_TRUE(log_.Contains("[Input] MOBILE on fire"));
    EXPECT_TRUE(log_.Contains("[Input] MOBILE fire btn released"));
    // Only the prefix is compared, because the elapsed time differs from case to case.
    EXPECT_TRUE(log_.ContainsPrefix("[Input] MOBILE off fire after time: "));
}

// In the tap case the release at 0.1 raises nothing, and the first false comes on the frame at
// 0.52, within a frame of the expected 0.51.
INSTANTIATE_TEST_SUITE_P(
    Cases, FireButtonTest,
    ::testing::Values(
        // The hold is already past the threshold, so the falses begin with the release's own frame.
        FireCase{"PhoneHeldThreeSeconds", true, 3.0, true, 3.0},
        FireCase{"PhoneTappedTheReleaseRaisesNothingTheTimeDoes", true, 0.1, true, 0.51},
        FireCase{"DesktopOnlyEverRaisesTrue", false, 3.0, false, 0.0}),
    [](const ::testing::TestParamInfo<FireCase>& info) { return info.param.name; });

TEST_F(TriggerTest, TheFireButtonLogsTheElapsedTimeInvariantly) {
    Engine().device().isMobilePlatform = true;
    auto& trigger = button_->gameObject().AddComponent<FireButtonTrigger>();
    trigger.SetLink(onPress_);
    // Sets the press time by hand instead of using the pointer, so that one long frame gives a
    // known elapsed time of 0.75 s, past the threshold. The expected text has a point as its
    // decimal separator.
    trigger._lastClickTime = Engine().time().time();
    Frames(1, 0.75);
    EXPECT_TRUE(log_.Contains("[Input] MOBILE off fire after time: 0.75")) << ::testing::PrintToString(log_.Texts(engine::LogLevel::Info));
}

}  // namespace
