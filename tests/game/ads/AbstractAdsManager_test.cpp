/*
 * Sets touches and keys on the engine's input and checks what a plain AbstractAdsManager makes of
 * them, by its mobile rule and by its PC rule. Touches can satisfy both rules, while the held key
 * satisfies the PC one alone. The last test sends show requests to the base and expects no answer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "game/ads/AbstractAdsManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::TouchPhase;

class AbstractAdsManagerTest : public EngineTest {
protected:
    std::shared_ptr<AbstractAdsManager> ads_ = std::make_shared<AbstractAdsManager>(nullptr);
};

TEST_F(AbstractAdsManagerTest, OnlyAFingerThatIsStillDownCountsAsActive) {
    struct Case {
        TouchPhase phase;
        bool mobile;
    };
    // Ended and Canceled touches are still in the list, which is enough for the PC rule; the
    // mobile rule wants a touch in one of the other three phases.
    for (const Case c : {Case{TouchPhase::Began, true}, Case{TouchPhase::Moved, true},
                         Case{TouchPhase::Stationary, true}, Case{TouchPhase::Ended, false},
                         Case{TouchPhase::Canceled, false}}) {
        Engine().input().SetTouches({engine::Touch(0, {10, 10}, c.phase)});
        EXPECT_EQ(ads_->IsUserActiveMobile(), c.mobile) << static_cast<int>(c.phase);
        EXPECT_TRUE(ads_->IsUserActivePC()) << "any touch counts on a PC";
    }
    // A lifted finger beside one that is down still counts.
    Engine().input().SetTouches({engine::Touch(0, {0, 0}, TouchPhase::Ended), engine::Touch(1, {5, 5}, TouchPhase::Moved)});
    EXPECT_TRUE(ads_->IsUserActiveMobile());
    Engine().input().SetTouches({});
    EXPECT_FALSE(ads_->IsUserActiveMobile());
    EXPECT_FALSE(ads_->IsUserActivePC());
}

TEST_F(AbstractAdsManagerTest, AHeldKeyOrAMovingMouseIsActiveOnAPc) {
    // A queued event needs a frame to take effect, unlike SetTouches, whose result is read at
    // once.
    Engine().input().QueueEvent(engine::InputEvent::Key(engine::KeyCode::W, true));
    Frames(1);
    EXPECT_TRUE(ads_->IsUserActivePC());
    EXPECT_FALSE(ads_->IsUserActiveMobile());
    Engine().input().QueueEvent(engine::InputEvent::Key(engine::KeyCode::W, false));
    Frames(1);
    EXPECT_FALSE(ads_->IsUserActivePC());
}

TEST_F(AbstractAdsManagerTest, TheBaseShowsNothing) {
    bool answered = false;
    // Even a false answer would set the flag, so three frames without it mean that nothing was
    // answered.
    ads_->ShowRewarded("revive_hero", [&](bool) { answered = true; });
    ads_->ShowInterstitial("coffee_time");
    Frames(3);
    EXPECT_FALSE(answered);
    EXPECT_EQ(ads_->adsSettings().minLevelToShowInter, 2);
}

}  // namespace
