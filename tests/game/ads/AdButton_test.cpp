/*
 * Drives an AdButton with clicks on an engine Button and with reports of finished ads, recording
 * its two callbacks in the fixture. A counted click locks the Button, and a finish report carrying
 * the AdButton's own id unlocks it. The last test covers colours and placement, then hands a
 * manager to an AdsUI and expects the same one back.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/AdButton.h"
#include "game/ads/AdsManagerMediation.h"
#include "game/ads/AdsUI.h"
#include "tests/support/EngineFixture.h"

namespace {

class AdButtonTest : public EngineTest {
protected:
    // The callbacks set in Make capture this fixture, so the engine goes first, while clicks_ and
    // finished_ still exist; left to the base destructor, it would outlive them.
    ~AdButtonTest() override { engine_.reset(); }

    AdButton& Make(bool withButton = true) {
        auto& go = engine::GameObject::Create("AdButton");
        go.AddComponent<engine::Image>();
        if (withButton) button_ = &go.AddComponent<engine::Button>();
        auto& ad = go.AddComponent<AdButton>();
        ad.OnAdClick = [this] { ++clicks_; };
        ad.OnFinishAd = [this](bool mine) { finished_.push_back(mine); };
        Frames(1);  // Start
        return ad;
    }

    engine::Button* button_ = nullptr;
    int clicks_ = 0;
    std::vector<bool> finished_;
};

TEST_F(AdButtonTest, WithoutAButtonItSaysSo) {
    AdButton& ad = Make(false);
    EXPECT_TRUE(log_.Contains("[Ad button] Please add a Button component!"));
    EXPECT_EQ(ad.Placement, "revive_hero");
}

TEST_F(AdButtonTest, AClickCountsOnlyWhenSetUpAndEnabled) {
    AdButton& ad = Make();
    // Click's result tells whether the Button took the click, not whether an ad click was counted:
    // here it is true while clicks_ stays 0.
    EXPECT_TRUE(button_->Click());
    EXPECT_EQ(clicks_, 0) << "nothing sets _inited in the game, so a click is inert";
    EXPECT_TRUE(button_->interactable);

    ad._inited = true;
    ad.SetEnabled(false);
    button_->Click();
    EXPECT_EQ(clicks_, 0);
    ad.SetEnabled(true);

    button_->Click();
    EXPECT_EQ(clicks_, 1);
    EXPECT_FALSE(button_->interactable) << "untouchable until the ad is over";
    EXPECT_FALSE(button_->Click());
    EXPECT_EQ(clicks_, 1);

    ad._id = 4;
    ad.OnFinishAds(4);
    EXPECT_TRUE(button_->interactable);
    // Both reports reach OnFinishAd: with _id at 4, report 4 passes true and report 5 passes
    // false.
    ad.OnFinishAds(5);
    EXPECT_EQ(finished_, (std::vector<bool>{true, false}));
}

TEST_F(AdButtonTest, ColoursAndTheServiceHolder) {
    AdButton& ad = Make();
    ad._activeColor = engine::Color::green;
    ad._inactiveColor = engine::Color::red;
    engine::Image* image = ad.gameObject().GetComponent<engine::Image>();
    ad.DeactivateButton();
    EXPECT_EQ(image->color, engine::Color::red);
    ad.ActivateButton();
    EXPECT_EQ(image->color, engine::Color::green);
    ad.SetPlacement("free_soft_200");
    EXPECT_EQ(ad.Placement, "free_soft_200");

    auto& holder = engine::GameObject::Create("AdsUI").AddComponent<AdsUI>();
    auto manager = std::make_shared<AdsManagerMediation>(nullptr);
    holder.Construct(manager);
    EXPECT_EQ(holder.adsManager(), manager);
    EXPECT_EQ(manager->adsSettings().coffeeTime, 45.0f) << "no preset: the defaults";
}

}  // namespace
