/*
 * Follows the floating damage text through its whole animation, frame by frame: a rise of 5 units
 * in 0.5 s, a wait of 0.25 s, a shrink of 0.25 s, then deactivation. The object is switched off
 * and not destroyed, so it can be activated and played again. Two tests destroy it halfway and
 * check that no tween and no error is left.
 */
#include "game/gameplay/FloatingDamageText.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

class FloatingDamageTextTest : public EngineTest {
protected:
    FloatingDamageTextTest() {
        GameObject& root = GameObject::Create("damageText");
        GameObject& label = GameObject::Create("label", &root.transform());
        text_ = &label.AddComponent<Text>();
        fdt_ = &root.AddComponent<FloatingDamageText>();
        fdt_->_text = text_;
        // This reference turns false once the object is destroyed, which separates destroyed from
        // merely inactive.
        object_ = root;
    }

    // The first frame (from 1) after which `done` holds; 0 if it never does within `limit` frames.
    int FrameWhen(const std::function<bool()>& done, int limit = 200) {
        // A frame is stepped before the first check, and the count starts at the call. Results of
        // successive calls therefore add up: 30 + 16 + 14 = 60.
        for (int frame = 1; frame <= limit; ++frame) {
            Frames(1);  // 60 fps
            if (done()) return frame;
        }
        return 0;
    }

    Transform& T() { return fdt_->transform(); }

    Text* text_ = nullptr;
    FloatingDamageText* fdt_ = nullptr;
    Ref<GameObject> object_;
};

TEST_F(FloatingDamageTextTest, RisesThenShrinksAfterAPauseThenSwitchesOffWithoutBeingDestroyed) {
    // The odd starting scale shows that ExecuteAnimation resets it to one, as a reused object
    // needs after shrinking to zero.
    T().SetLocalScale({3, 3, 3});
    fdt_->ExecuteAnimation({1, 2, 3}, "<color=#FF4040>25</color>");
    EXPECT_EQ(text_->text(), "<color=#FF4040>25</color>");
    EXPECT_EQ(T().position(), Vector3(1, 2, 3));
    EXPECT_EQ(T().localScale(), Vector3::one);

    // 0.5 s up by 5 at 60 fps: the top on frame 30, exactly.
    EXPECT_EQ(FrameWhen([&] { return T().position().y == 7.0f; }), 30);
    EXPECT_EQ(T().position().x, 1.0f);
    EXPECT_EQ(T().position().z, 3.0f);
    EXPECT_EQ(T().localScale(), Vector3::one);

    // The shrink is made on frame 30 and moves from frame 31: 0.25 s of waiting, then 0.25 s down.
    EXPECT_EQ(FrameWhen([&] { return T().localScale().x < 1.0f; }), 16) << "frame 46";
    EXPECT_TRUE(object_->activeSelf());
    EXPECT_EQ(FrameWhen([&] { return !object_->activeSelf(); }), 14) << "frame 60";
    EXPECT_EQ(T().localScale().x, 0.0f);
    EXPECT_EQ(T().position().y, 7.0f);

    Frames(10);
    EXPECT_TRUE(object_) << "deactivated, not destroyed";
    EXPECT_EQ(Engine().tweens().ActiveCount(), 0u);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(FloatingDamageTextTest, DefaultEaseRisesFastThenSlows) {
    fdt_->ExecuteAnimation({0, 0, 0}, "9");
    Frames(15);  // half the time
    // Halfway through the rise a quadratic ease-out has covered 1 - 0.5 * 0.5 = 0.75 of the way,
    // 3.75 units. A linear rise would be at 2.5.
    EXPECT_NEAR(T().position().y, 5.0f * 0.75f, 1e-3f);
}

TEST_F(FloatingDamageTextTest, PlaysAgainWhenReusedAfterSwitchingOff) {
    fdt_->ExecuteAnimation({0, 0, 0}, "1");
    Frames(60);
    ASSERT_FALSE(object_->activeSelf());
    // The caller reactivates the object before playing it again.
    object_->SetActive(true);
    fdt_->ExecuteAnimation({0, 10, 0}, "2");
    EXPECT_EQ(text_->text(), "2");
    EXPECT_EQ(FrameWhen([&] { return T().position().y == 15.0f; }), 30);
    EXPECT_EQ(FrameWhen([&] { return !object_->activeSelf(); }), 30);
}

TEST_F(FloatingDamageTextTest, DestroyedMidAnimationNothingRunsOnIt) {
    fdt_->ExecuteAnimation({0, 0, 0}, "5");
    Frames(10);
    Destroy(*object_);
    // The wait runs past frame 60, where the animation would have ended.
    Frames(80);
    EXPECT_FALSE(object_);
    EXPECT_EQ(Engine().tweens().ActiveCount(), 0u);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(FloatingDamageTextTest, DestroyedWhileWaitingToShrinkNothingRunsOnIt) {
    fdt_->ExecuteAnimation({0, 0, 0}, "5");
    // Frame 35 lies within the wait from frame 30 to 45, so a different pending tween has to be
    // dropped than in the test before.
    Frames(35);  // risen, shrink pending
    Destroy(*object_);
    Frames(40);
    EXPECT_FALSE(object_);
    EXPECT_EQ(Engine().tweens().ActiveCount(), 0u);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}
