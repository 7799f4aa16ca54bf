// The builders: what each makes is wired and placed on the reference canvas, and the pointer
// reaches the HUD's buttons through the real input path.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/ReactiveEvent.h"
#include "game/ui/hud/AmmoController.h"
#include "game/ui/hud/AmmoUI.h"
#include "game/ui/hud/ChangeAI.h"
#include "game/ui/hud/CrosshairTransition.h"
#include "game/ui/hud/DebugInfo.h"
#include "game/ui/hud/HudPrefabs.h"
#include "game/ui/hud/NextStepButton.h"
#include "game/ui/hud/ScopeSlider.h"
#include "game/ui/hud/TestDropDownView.h"
#include "game/units/BossHealthBar.h"
#include "game/units/PointBarController.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Rect;
using engine::Vector2;

// Sets up a landscape canvas on a 1920 by 1080 screen, with an event system, so that positions can
// be checked in screen pixels and clicks take the same route as a player's.
class HudPrefabsTest : public EngineTest {
protected:
    HudPrefabsTest() {
        Engine().screen().SetResolution(1920, 1080);
        auto& root = engine::GameObject::Create("GameplayCanvas");
        hud_ = &root.AddComponent<engine::RectTransform>();
        root.AddComponent<engine::Canvas>().referenceResolution = engine::Canvas::kLandscapeReference;
        // Pointer input is passed on to the widgets by an event system; the clicks below depend on
        // one being in the scene.
        uitest::MakeEventSystem();
    }
    // Takes the base component type so that unrelated widgets share one check. The widget's object
    // must carry a RectTransform itself, since the result is used without a test for null.
    static Rect ScreenRect(const engine::Component& c) {
        return c.gameObject().GetComponent<engine::RectTransform>()->screenRect();
    }

    engine::RectTransform* hud_ = nullptr;
    // The pointer is handed a way to run a frame, so its presses are processed by the engine's
    // update.
    uitest::Pointer pointer_{Engine(), [this] { Frames(1); }};
};

TEST_F(HudPrefabsTest, EveryWidgetComesWiredAndOnScreen) {
    const Rect screen{0, 0, 1920, 1080};
    AmmoController& ammo = BuildAmmoCounter(*hud_);
    EXPECT_TRUE(ammo.ammoView && ammo.ammoView->ammoText);
    AmmoUI& sniperAmmo = BuildSniperAmmoCounter(*hud_);
    EXPECT_TRUE(sniperAmmo._ammoTMP);
    PointBarController& health = BuildPlayerHealthBar(*hud_);
    // An assertion and not an expectation, because the next lines go through this view.
    ASSERT_TRUE(health._pointBarView);
    EXPECT_TRUE(health._pointBarView->_image && health._pointBarView->_text);
    EXPECT_EQ(health._pointBarView->_image->type, engine::Image::Type::Filled);
    BossHealthBar& boss = BuildBossHealthBar(*hud_);
    EXPECT_TRUE(boss._slider);
    NextStepButton& next = BuildNextStepButton(*hud_);
    EXPECT_TRUE(next._button);
    ScopeSlider& scope = BuildScopeSlider(*hud_);
    EXPECT_TRUE(scope._slider && scope._zoomTmp);
    CrosshairTransition& crosshair = BuildCrosshair(*hud_);
    EXPECT_NE(crosshair.transform().Find("Crosshair"), nullptr);
    DebugInfo& debug = BuildDebugPanel(*hud_);
    EXPECT_TRUE(debug.panel && debug.difficultView && debug.totalDpsTtk && debug.deltaPower && debug.currentLvl);
    ChangeAI& ai = BuildChangeAIButton(*hud_);
    EXPECT_TRUE(ai._button);
    TestDropDownView& picker = BuildTestDropDown(*hud_);
    EXPECT_TRUE(picker._dropdown && picker.testStatsParent && picker.testStatViewPrefab.build);

    // The widgets all stand on one canvas at the same time. The damage overlay is not among them;
    // it is checked with the button it covers.
    const std::vector<const engine::Component*> widgets = {&ammo, &sniperAmmo, &health, &boss,  &next,
                                                           &scope, &crosshair, &debug,  &ai,   &picker};
    for (const engine::Component* w : widgets) {
        const Rect r = ScreenRect(*w);
        // An empty rect inside the screen would pass the edge checks, so the size is tested as
        // well.
        EXPECT_TRUE(r.width > 0 && r.height > 0 && r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= 1920 &&
                    r.yMax() <= 1080)
            << w->gameObject().name() << " lies on the screen";
    }
    EXPECT_LT(ScreenRect(health).center().x, 960.0f) << "health on the left";
    // Screen y grows upwards, so the top of the 1080-high screen has the large values.
    EXPECT_GT(ScreenRect(health).center().y, 900.0f) << "at the top";
    EXPECT_GT(ScreenRect(ammo).center().x, 1500.0f) << "ammunition on the right";
    EXPECT_NEAR(ScreenRect(crosshair).center().x, 960.0f, 1e-3f);
    EXPECT_NEAR(ScreenRect(crosshair).center().y, 540.0f, 1e-3f);
    EXPECT_FALSE(debug.panel->gameObject().activeSelf()) << "the developer's panel starts hidden";
}

TEST_F(HudPrefabsTest, NextStepButtonTakesAPressOnlyAtAWaypointThroughTheOverlay) {
    NextStepButton& next = BuildNextStepButton(*hud_);
    // Built after the button and covering the whole canvas, it lies between the pointer and the
    // button.
    engine::CanvasGroup& overlay = BuildDamageOverlay(*hud_);  // on top of everything
    EXPECT_EQ(ScreenRect(overlay), (Rect{0, 0, 1920, 1080}));
    // Plainly visible, so the press cannot get through merely because the overlay is transparent.
    overlay.alpha = 0.7f;

    auto goNext = std::make_shared<ReactiveEvent<>>();
    auto atPoint = std::make_shared<ReactiveEvent<bool>>(true);
    int went = 0;
    // The callback holds a reference to the local counter, so the handle is disposed before the
    // test ends.
    auto heard = goNext->SubscribeWithSkip([&went] { ++went; });
    next.Init(goNext, atPoint);
    EXPECT_FALSE(next._button->interactable) << "non-interactable after Init, even with the player at a point";

    pointer_.Click(next.gameObject());
    EXPECT_EQ(went, 0);
    // The signal already holds true. It is the notification after Init that enables the button, so
    // an equal value must still be delivered.
    atPoint->Notify(true);
    pointer_.Click(next.gameObject());
    EXPECT_EQ(went, 1) << "the overlay lets the press through";
    atPoint->Notify(false);
    pointer_.Click(next.gameObject());
    EXPECT_EQ(went, 1);

    // Switched off, it lets go of both the button and the signal.
    atPoint->Notify(true);
    // Switched off while the button is interactable: if the false that follows were still heard,
    // the button would be disabled.
    next.SetEnabled(false);
    atPoint->Notify(false);
    EXPECT_TRUE(next._button->interactable);
    // Called on the button directly, so the missing step comes from the dropped click listener and
    // not from where the pointer landed.
    next._button->Click();
    EXPECT_EQ(went, 1);
    heard->Dispose();
}

TEST_F(HudPrefabsTest, NextStepCaptionFollowsTheLanguage) {
    NextStepButton& next = BuildNextStepButton(*hud_);
    const engine::Text* caption = next.transform().Find("Caption")->gameObject().GetComponent<engine::Text>();
    ASSERT_NE(caption, nullptr);
    engine::Localization& l10n = Engine().localization();
    l10n.Init();  // the shipped tables
    // Loading is spread over frames. The limit of 600 makes a load that never finishes fail at the
    // next assertion instead of hanging the run.
    for (int i = 0; i < 600 && !l10n.IsInitialized(); ++i) Frames(1);
    ASSERT_TRUE(l10n.IsInitialized());
    const std::vector<std::pair<std::string, std::string>> captions = {{"en", "Next"}, {"ru", "Далее"}, {"tr", "İleri"}};
    for (const auto& [locale, text] : captions) {
        ASSERT_TRUE(l10n.SelectLocale(locale));
        // No frame runs between the switch and this check, so the caption has to change within
        // SelectLocale itself.
        EXPECT_EQ(caption->text(), text) << locale;
    }
}

TEST_F(HudPrefabsTest, DebugPanelShowsAndHidesItsViewsTogetherAndKeepsEachCaption) {
    DebugInfo& debug = BuildDebugPanel(*hud_);
    debug.ShowDebug(true);
    for (const auto& view : {debug.difficultView, debug.totalDpsTtk, debug.deltaPower, debug.currentLvl})
        EXPECT_TRUE(view->gameObject().activeSelf());
    EXPECT_TRUE(debug.panel->gameObject().activeSelf());
    debug.currentLvl->SetValue("7");
    // The second value is the point: if the caption were taken from the label each time, it would
    // now include the 7.
    debug.currentLvl->SetValue("8");
    EXPECT_EQ(debug.currentLvl->_text->text(), "Level: 8") << "the caption is remembered once";
    debug.ShowDebug(false);
    for (const auto& view : {debug.difficultView, debug.totalDpsTtk, debug.deltaPower, debug.currentLvl})
        EXPECT_FALSE(view->gameObject().activeSelf());
    EXPECT_FALSE(debug.panel->gameObject().activeSelf());
}

TEST_F(HudPrefabsTest, ChangeAIFlipsTheSwitchOnEachClick) {
    ChangeAI& ai = BuildChangeAIButton(*hud_);
    // The switch must not flip unseen here, or the first click after Init would send false.
    pointer_.Click(ai.gameObject());
    EXPECT_FALSE(ai.isToggleAI()) << "without Init the button does nothing";
    auto toggle = std::make_shared<ReactiveEvent<bool>>();
    std::vector<bool> heard;
    // The skipping subscription leaves out the value the signal holds now, so the log contains
    // what the clicks send and nothing else.
    auto handle = toggle->SubscribeWithSkip([&heard](const bool& v) { heard.push_back(v); });
    ai.Init(toggle);
    pointer_.Click(ai.gameObject());
    pointer_.Click(ai.gameObject());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    handle->Dispose();
}

}  // namespace
