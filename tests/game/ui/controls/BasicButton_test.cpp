/*
 * Covers BasicButton in its two forms: the standard widget, whose clicks go through an engine
 * button, and the bare one, which fires its own click on release. Tests press, move and release a
 * simulated pointer, let frames run, then read click and sound counters, flags, opacity, scale or
 * colour. Tables of cases hold the releases that must not click, the lock flags and the
 * double-click timing. The highlighted button is static state shared by all buttons, so those
 * tests look at it through the class and not through one object.
 */
#include "game/ui/controls/BasicButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/sound/SoundManager.h"
#include "game/ui/controls/ControlPrefabs.h"
#include "game/ui/controls/RXBasicButtonExtension.h"
#include "tests/game/ui/controls/ControlsFixture.h"

using engine::GameObject;
using engine::Vector2;

namespace {

// Defined here because standard C++ before C++20 has no constant for it; the fade tests need it
// for the sine curve.
constexpr double kPi = 3.14159265358979323846;

class BasicButtonTest : public ControlsTest {
protected:
    // A standard button widget, as the windows build it.
    BasicButton& Standard(const std::string& name = "PlayButton", Vector2 position = {}) {
        return BuildBasicButton(*canvas_, name, position, {200.0f, 80.0f});
    }
    // Counts the click sounds the button plays.
    void CountSounds(BasicButton& button) {
        // Replaces the button's sound with a counter, so no audio is needed. The lambda keeps a
        // pointer to the fixture, which therefore has to outlive the button's last click.
        button.SetSound([this] { ++sounds_; });
    }
    int sounds_ = 0;
};

TEST_F(BasicButtonTest, AClickRunsTheStandardButtonsListenerAndPlaysTheSound) {
    auto& button = Standard();
    CountSounds(button);
    int clicks = 0;
    button.SetOnClick([&clicks] { ++clicks; });

    pointer_.Click(button.gameObject());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sounds_, 1);
    // The addresses are compared, so a copy of the event would fail even if it held the same
    // listeners.
    EXPECT_EQ(&button.onClick(), &button.Button()->onClick) << "the standard button's own click event";
}

TEST_F(BasicButtonTest, SetOnClickReplacesEveryListener) {
    auto& button = BareButton("Bare");
    int first = 0, second = 0;
    button.SetOnClick([&first] { ++first; });
    button.SetOnClick([&second] { ++second; });

    pointer_.Click(button.gameObject());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1) << "without a standard button its own click fires on the release";
}

TEST_F(BasicButtonTest, ListenersSetBeforeTheButtonWakesReachTheStandardButton) {
    auto& window = GameObject::Create("Window", &canvas_->transform());
    window.AddComponent<engine::RectTransform>().SetSize({600, 400});
    // Switched off before the button is built, so the button does not wake yet and the listener
    // below is set on a sleeping one. On waking, it must hand that listener over to the standard
    // button, or the click would be lost.
    window.SetActive(false);
    auto& button = BuildBasicButton(*window.GetComponent<engine::RectTransform>(), "CloseButton", {}, {200, 80});
    int clicks = 0;
    button.SetOnClick([&clicks] { ++clicks; });

    window.SetActive(true);
    pointer_.Click(button.gameObject());
    EXPECT_EQ(clicks, 1);
}

TEST_F(BasicButtonTest, WithoutASoundManagerTheClickIsSilentAndWithOneItPlaysItsButtonSound) {
    auto& button = Standard();
    pointer_.Click(button.gameObject());  // no sound manager: nothing to play, nothing thrown
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);

    // A sound manager that never starts (its mixer and save are not needed here).
    auto& holder = GameObject::Create("SoundManager");
    holder.SetActive(false);
    auto& manager = holder.AddComponent<SoundManager>();
    // Disabled while its object is still inactive, so that switching the holder on wakes the
    // component without starting it. Waking is enough to set Instance, which the assertion below
    // confirms.
    manager.SetEnabled(false);
    auto& source = GameObject::Create("ButtonClick", &holder.transform()).AddComponent<engine::AudioSource>();
    source.SetClip(std::make_shared<engine::AudioClip>("ButtonClick", 0.15f));
    manager._simpleButton = source;
    holder.SetActive(true);
    ASSERT_EQ(SoundManager::Instance.get(), &manager);

    // Clears what was recorded before, so the count of one belongs to the click that follows.
    Engine().audio().ClearRecords();
    pointer_.Click(button.gameObject());
    EXPECT_EQ(Engine().audio().plays().size(), 1u);
}

// A scrolling list's drag handler, above the buttons in it.
struct DragSink : engine::Component, engine::IDragHandler {
    void OnDrag(engine::PointerEventData&) override {}
};

// Releases that must not click: the bare button's own click and the sound stay silent.
struct NoClickCase {
    std::string name;
    // Called after one normal click has worked. It gets the button, the window around it and the
    // pointer, and has to carry out a whole press and release that must not count.
    std::function<void(BasicButton& button, GameObject& window, uitest::Pointer& pointer)> release;
};
// GoogleTest finds this by argument lookup and prints the case by name, since the function member
// has no readable form.
void PrintTo(const NoClickCase& c, std::ostream* os) { *os << c.name; }

class NoClickTest : public BasicButtonTest, public ::testing::WithParamInterface<NoClickCase> {};

TEST_P(NoClickTest, NeitherClickNorSound) {
    auto& window = uitest::Element("Window", {{0, 0}, {600, 400}}, &canvas_->gameObject());
    auto& button = BareButton("Bare", {}, &window);
    CountSounds(button);
    int clicks = 0;
    button.SetOnClick([&clicks] { ++clicks; });
    // One click that must work proves the listener and the sound are connected. Both counters then
    // have to stay at 1; starting from 0, a button with nothing attached would pass as well.
    pointer_.Click(button.gameObject());
    ASSERT_EQ(clicks, 1) << "clicks before the case";
    ASSERT_EQ(sounds_, 1);

    GetParam().release(button, window, pointer_);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sounds_, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoClickTest,
    ::testing::Values(
        NoClickCase{"UnderANonInteractableCanvasGroup",
                    [](BasicButton& button, GameObject& window, uitest::Pointer& pointer) {
                        // The group sits on the window and not on the button, so the button has to
                        // respect the groups above it.
                        window.AddComponent<engine::CanvasGroup>().interactable = false;
                        pointer.Click(button.gameObject());
                    }},
        NoClickCase{"NotTouchable",
                    [](BasicButton& button, GameObject&, uitest::Pointer& pointer) {
                        button.Touchable(false);
                        pointer.Click(button.gameObject());
                    }},
        NoClickCase{"ReleasedAfterADragOfTheListItIsIn",
                    [](BasicButton& button, GameObject& window, uitest::Pointer& pointer) {
                        window.AddComponent<DragSink>();
                        const Vector2 at = uitest::Pointer::At(button.gameObject());
                        // Moves 40 units to the right and back, so the release lands on the button
                        // again. What cancels the click is thus the drag and not the place of the
                        // release.
                        pointer.Press(at).MoveTo(at + Vector2(40, 0)).MoveTo(at).Release();
                    }},
        NoClickCase{"ReleasedAfterLeavingTheButton",
                    [](BasicButton& button, GameObject&, uitest::Pointer& pointer) {
                        pointer.Press(uitest::Pointer::At(button.gameObject())).MoveTo({5, 5}).Release();
                    }}),
    [](const ::testing::TestParamInfo<NoClickCase>& info) { return info.param.name; });

TEST_F(BasicButtonTest, LeavingWhileHeldAndComingBackStillClicks) {
    auto& button = BareButton("Bare");
    int clicks = 0;
    button.SetOnClick([&clicks] { ++clicks; });
    const Vector2 at = uitest::Pointer::At(button.gameObject());
    // The same way out and back as in the drag case, but with no drag handler put above the
    // button; here the return makes the click valid again.
    pointer_.Press(at).MoveTo({5, 5}).MoveTo(at).Release();
    EXPECT_EQ(clicks, 1);
}

// The lock and touch flags, from a fresh button.
struct LockCase {
    std::string name;
    std::function<void(BasicButton&)> act;
    // The expected flags after act has run. They are separate, as a button can be locked and still
    // take touches.
    bool locked, touchable;
};
void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class LockTest : public BasicButtonTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockTest, FlagsAndTheStandardButton) {
    auto& button = Standard();
    GetParam().act(button);
    EXPECT_EQ(button.Locked, GetParam().locked);
    // Enabled is the opposite of Locked and says nothing about touch, which has its own flag.
    EXPECT_EQ(button.Enabled(), !GetParam().locked);
    EXPECT_EQ(button.Touchable(), GetParam().touchable);
    EXPECT_EQ(button.Button()->interactable, GetParam().touchable) << "touchable drives the standard button";
}

// Changes count, repeats do not. Enabling a button that is not locked leaves an earlier
// Touchable(false) in place, so touch stays off. A second lock is ignored whole: after
// SetLock(true, true), SetLock(true, false) keeps touch on. Unlocking turns touch on whatever the
// second argument says, so SetLock(false, false) ends touchable.
INSTANTIATE_TEST_SUITE_P(
    Cases, LockTest,
    ::testing::Values(
        LockCase{"Fresh", [](BasicButton&) {}, false, true},
        LockCase{"TouchableOff", [](BasicButton& b) { b.Touchable(false); }, false, false},
        LockCase{"Disabled", [](BasicButton& b) { b.Enabled(false); }, true, false},
        LockCase{"EnabledAgain", [](BasicButton& b) { b.Enabled(false), b.Enabled(true); }, false, true},
        LockCase{"EnablingAnEnabledOneLeavesTouchAlone", [](BasicButton& b) { b.Touchable(false), b.Enabled(true); },
                 false, false},
        LockCase{"LockedButTouchable", [](BasicButton& b) { b.SetLock(true, true); }, true, true},
        LockCase{"LockedAndUntouchable", [](BasicButton& b) { b.SetLock(true, false); }, true, false},
        LockCase{"UnlockedIsTouchable", [](BasicButton& b) { b.SetLock(true, false), b.SetLock(false, false); }, false,
                 true},
        LockCase{"LockingALockedOneChangesNothing", [](BasicButton& b) { b.SetLock(true, true), b.SetLock(true, false); },
                 true, true}),
    [](const ::testing::TestParamInfo<LockCase>& info) { return info.param.name; });

TEST_F(BasicButtonTest, FadesOutSwitchedOffAndInAgain) {
    auto& button = Standard();
    auto& group = *button.CanvasGroup();

    button.SetVisible(false);
    EXPECT_FALSE(button.gameObject().activeSelf()) << "off at once";
    EXPECT_FALSE(button.Touchable());
    // The object is already inactive, so the fade has to go on without it. At this point the
    // opacity is cos(0.2 * pi), about 0.81.
    Frames(6);  // 0.1 s of 0.25 s, in-sine: 1 - cos(0.4 * pi / 2) of the way
    EXPECT_NEAR(group.alpha, std::cos(0.2 * kPi), 1e-4);
    // Together 18 frames or 0.3 s, past the end of the 0.25 s fade.
    Frames(12);
    EXPECT_EQ(group.alpha, 0.0f);
    EXPECT_FALSE(button.IsVisible());

    button.SetVisible(true);
    EXPECT_TRUE(button.gameObject().activeSelf()) << "on at once";
    EXPECT_TRUE(button.Touchable());
    Frames(6);
    // The same curve upwards: about 0.19 after 0.1 s, as an in-sine starts slowly.
    EXPECT_NEAR(group.alpha, 1.0 - std::cos(0.2 * kPi), 1e-4);
    Frames(12);
    EXPECT_EQ(group.alpha, 1.0f);
    EXPECT_TRUE(button.gameObject().activeSelf());
}

TEST_F(BasicButtonTest, ANewFadeFinishesTheLastOneFirst) {
    auto& button = Standard();
    auto& group = *button.CanvasGroup();
    button.SetVisible(false);
    // 0.05 s of the 0.25 s fade, so the opacity is still about 0.95 and the fade is well short of
    // its end.
    Frames(3);
    ASSERT_GT(group.alpha, 0.0f);

    button.SetVisible(true);
    EXPECT_EQ(group.alpha, 0.0f) << "the fade out jumped to its end";
    EXPECT_TRUE(button.gameObject().activeSelf()) << "and the fade in switched the button on again";
    // A third of a second, longer than a whole fade, so a fade out still running behind the new
    // one would have shown itself by now.
    Frames(20);
    EXPECT_EQ(group.alpha, 1.0f);
    EXPECT_TRUE(button.gameObject().activeSelf()) << "the finished fade out does not switch it off later";
}

// The press look on a rectangle of scale (2, 1): it shrinks to 0.95 of that while held.
class PressAnimationTest : public BasicButtonTest {
protected:
    PressAnimationTest() {
        button_ = &BareButton("Bare");
        // The scale and baseScale are set together: the first is where the rectangle stands, the
        // second is what the animation shrinks from and returns to. The uneven (2, 1) shows that
        // each axis keeps its own proportion, 1.9 by 0.95 when held.
        button_->RectTransform()->SetScale({2.0f, 1.0f});
        button_->baseScale = {2.0f, 1.0f};
    }
    Vector2 Scale() const { return button_->rectTransform->scale(); }
    Vector2 At() const { return uitest::Pointer::At(button_->gameObject()); }
    BasicButton* button_ = nullptr;
};

TEST_F(PressAnimationTest, HeldItShrinksAndOnReleaseItBouncesBack) {
    pointer_.Press(At());
    Frames(6);
    EXPECT_EQ(Scale(), Vector2(1.9f, 0.95f));

    pointer_.Release();  // the bounce: 1.025 of the base at 0.1 s, the base at 0.2 s
    // The release itself takes one frame, so five more make the 0.1 s of the peak: 2 * 1.025 =
    // 2.05. The seven after that pass the 0.2 s end.
    Frames(5);
    EXPECT_NEAR(Scale().x, 2.05f, 1e-4f);
    EXPECT_NEAR(Scale().y, 1.025f, 1e-4f);
    Frames(7);
    EXPECT_EQ(Scale(), Vector2(2.0f, 1.0f));

    pointer_.Press(At());
    Frames(6);
    EXPECT_EQ(Scale(), Vector2(1.9f, 0.95f)) << "a later press plays the same animation again";
}

TEST_F(PressAnimationTest, WithoutTheBounceTheReleaseRestoresTheBaseAtOnce) {
    button_->NeedAnimateOnUnPress = false;
    pointer_.Press(At());
    Frames(6);
    pointer_.Release();
    // Read with no further frames: without the bounce the scale must be back by the time the
    // release is done.
    EXPECT_EQ(Scale(), Vector2(2.0f, 1.0f));
}

TEST_F(PressAnimationTest, LeavingWhileHeldRestoresTheBaseAndComingBackShrinksAgain) {
    pointer_.Press(At());
    Frames(6);
    pointer_.MoveTo({5, 5});
    // Leaving restores the base without the bounce, as no frames are run between the move and this
    // check.
    EXPECT_EQ(Scale(), Vector2(2.0f, 1.0f));
    pointer_.MoveTo(At());
    Frames(6);
    EXPECT_EQ(Scale(), Vector2(1.9f, 0.95f));
}

TEST_F(PressAnimationTest, ButtonsThatDoNotAnimateKeepTheirScale) {
    button_->NeedAnimateOnClick = false;
    pointer_.Press(At());
    Frames(6);
    EXPECT_EQ(Scale(), Vector2(2.0f, 1.0f));
}

// Two clicks `gap` seconds apart (release to release) on a double-click button.
struct DoubleClickCase {
    std::string name;
    double gap;
    float timeScale;
    // How many double clicks the second click should produce, 1 or 0.
    int doubleClicks;
};
void PrintTo(const DoubleClickCase& c, std::ostream* os) { *os << c.name; }

class DoubleClickTest : public BasicButtonTest, public ::testing::WithParamInterface<DoubleClickCase> {};

TEST_P(DoubleClickTest, TheSecondClickCountsOnlyInsideTheWindow) {
    frame_ = 0.1;  // steps that never land on the 2 s edge
    auto& button = Standard();
    CountSounds(button);
    std::vector<std::string> calls;
    // Both ways of listening are attached and write to one list, so the test checks their order
    // too: the callback given to SetOnDoubleClick runs before this field.
    button.OnDoubleClickButton = [&calls] { calls.push_back("OnDoubleClickButton"); };
    button.SetOnDoubleClick([&calls] { calls.push_back("callback"); }, "unused");
    Engine().time().SetTimeScale(GetParam().timeScale);

    pointer_.Click(button.gameObject());
    EXPECT_EQ(sounds_, 2) << "the release and the first click each play the sound";
    // For a gap of 1.9 s this waits 1.7 s, and the two frames of 0.1 s used by the second click
    // make up the rest.
    Wait(GetParam().gap - 2 * frame_);  // the second click's press and release take two frames
    pointer_.Click(button.gameObject());

    if (GetParam().doubleClicks == 1) {
        EXPECT_EQ(calls, (std::vector<std::string>{"callback", "OnDoubleClickButton"}));
        // Two sounds from the first click and one from the second make 3. If the window has
        // closed, the second click sounds twice like the first, which makes 4.
        EXPECT_EQ(sounds_, 3) << "only the release sounds on the second click";
    } else {
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(sounds_, 4) << "a first click again";
    }
}

// The cases lie 0.1 s to either side of the 2 s limit. In the paused one scaled time does not
// move, yet the window still closes after 2.1 s, so it is measured in unscaled time.
INSTANTIATE_TEST_SUITE_P(Cases, DoubleClickTest,
                         ::testing::Values(DoubleClickCase{"OneAndNineTenthsSeconds", 1.9, 1.0f, 1},
                                           DoubleClickCase{"TwoAndOneTenthSeconds", 2.1, 1.0f, 0},
                                           DoubleClickCase{"TwoAndOneTenthSecondsPaused", 2.1, 0.0f, 0}),
                         [](const ::testing::TestParamInfo<DoubleClickCase>& info) { return info.param.name; });

TEST_F(BasicButtonTest, ADoubleDownCallbackRunsOnPressesWhileTheWindowIsOpen) {
    auto& button = Standard();
    int doubleDowns = 0;
    button.SetOnDoubleClick([] {}, "");
    button.SetOnDoubleDownCallback([&doubleDowns] { ++doubleDowns; });

    // Double-down mode replaced the double-click subscription: a click plays the sound, opens nothing.
    pointer_.Click(button.gameObject());
    pointer_.Press(uitest::Pointer::At(button.gameObject()));
    // The press is still held here: the click before it opened no window, so the press has nothing
    // to count against.
    EXPECT_EQ(doubleDowns, 0);
    pointer_.Release();

    button.SetOnDoubleClick([] {}, "");  // opens the window on a first click
    // Assigned to the field directly, because SetOnDoubleDownCallback would again replace the
    // double-click subscription that opens the window.
    button.OnDoubleDownCallback = [&doubleDowns] { ++doubleDowns; };
    pointer_.Click(button.gameObject());
    pointer_.Press(uitest::Pointer::At(button.gameObject()));
    // Counted while the pointer is still down, so the callback belongs to the press and does not
    // wait for the release.
    EXPECT_EQ(doubleDowns, 1);
}

TEST_F(BasicButtonTest, TheHighlightMovesToTheLastClickedButtonAndIsForgottenWithIt) {
    auto& first = Standard("First", {-300, 0});
    auto& second = Standard("Second", {300, 0});
    const engine::Color gold(1.0f, 0.8f, 0.2f, 1.0f);
    for (BasicButton* b : {&first, &second}) {
        // Each button tints its own image, so the two colours can be read apart and show which one
        // is highlighted.
        b->imageForChangeColors = {b->GetComponent<engine::Image>()};
        b->selectedColor = gold;
    }
    auto colour = [](BasicButton& b) { return b.GetComponent<engine::Image>()->color; };

    pointer_.Click(first.gameObject());
    EXPECT_EQ(colour(first), gold);
    EXPECT_EQ(BasicButton::CurrentlySelected(), &first);
    pointer_.Click(second.gameObject());
    // The second click must whiten the button highlighted before it, which that button cannot do
    // for itself as it gets no event.
    EXPECT_EQ(colour(first), engine::Color::white);
    EXPECT_EQ(colour(second), gold);

    engine::Destroy(&second.gameObject());
    // Runs a frame so that the destruction takes effect before the static pointer is read. It must
    // be null by then, or the reset below would touch a destroyed button.
    Frames(1);
    EXPECT_EQ(BasicButton::CurrentlySelected(), nullptr);
    BasicButton::ResetAllHighlights();  // nothing left to reset
    EXPECT_EQ(colour(first), engine::Color::white);
}

TEST_F(BasicButtonTest, ResetAllHighlightsWhitensAndForgets) {
    auto& button = Standard();
    button.imageForChangeColors = {button.GetComponent<engine::Image>()};
    button.selectedColor = engine::Color::red;
    pointer_.Click(button.gameObject());
    BasicButton::ResetAllHighlights();
    EXPECT_EQ(button.GetComponent<engine::Image>()->color, engine::Color::white);
    EXPECT_EQ(BasicButton::CurrentlySelected(), nullptr);
}

TEST_F(BasicButtonTest, TheClickStreamDeliversUntilDisposed) {
    auto& button = Standard();
    int seen = 0;
    // The subscription is kept so that it can be ended by hand: the click before Dispose is
    // counted and the one after it is not, which leaves 1.
    auto subscription = RXBasicButtonExtension::OnClickAsObservable(button).Subscribe([&seen] { ++seen; });
    pointer_.Click(button.gameObject());
    subscription->Dispose();
    pointer_.Click(button.gameObject());
    EXPECT_EQ(seen, 1);
}

}  // namespace
