/*
 * Checks the interface root that BuildGUIView makes, first at rest and then in use. The tests at
 * rest turn widget rectangles back into 1920x1080 reference units and compare their edges, compare
 * canvas sorting orders, and look for empty links and missing texts. The tests in use put a
 * GUIManager over the same view, raise notices through a shared set of events, click with a
 * simulated pointer and read which windows and plates are up. Order matters there: until the first
 * scene notice the loading background takes the clicks meant for the menu.
 */
#include "game/ui/GUIViewPrefab.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "engine/di/Container.h"
#include "engine/localization/Localization.h"
#include "engine/localization/LocalizedText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/presets/CompanyLevelCollection.h"
#include "game/ui/GUIManager.h"
#include "game/ui/ISceneLoader.h"
#include "game/ui/shop/UpgradeWeaponWindow.h"
#include "game/ui/GUIView.h"
#include "game/ui/LoadingAnimation.h"
#include "game/ui/controls/BasicButton.h"
#include "game/ui/controls/ButtonTrigger.h"
#include "game/ui/hud/AmmoUI.h"
#include "game/ui/hud/DebugInfo.h"
#include "game/ui/hud/TestDropDownView.h"
#include "game/units/BossHealthBar.h"
#include "game/ui/plates/CurrencyPlateView.h"
#include "game/ui/plates/TutorProgressView.h"
#include "game/ui/plates/MissionPlateView.h"
#include "game/ui/windows/BaseWindow.h"
#include "game/ui/windows/LevelSelectionWindow.h"
#include "game/ui/windows/LoseWindow.h"
#include "game/ui/windows/SettingsWindow.h"
#include "game/ui/windows/StartShoutoutWindow.h"
#include "game/ui/windows/TutorBlockWindow.h"
#include "game/ui/windows/WinWindow.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingSceneLoader.h"

using engine::GameObject;
using engine::RectTransform;

namespace {

// GoogleTest builds a new fixture object for each test, so what one test opens, moves or hides in
// the view does not carry over to the next.
class GUIViewPrefabTest : public EngineTest {
protected:
    // The engine fixture is the base class, so it is complete before this initializer runs.
    // Members and constructor bodies of derived fixtures come later still, which lets them use the
    // view freely.
    GUIView& view = BuildGUIView();

    // The rectangle of a widget on the 1920x1080 reference canvas.
    engine::Rect OnReference(const GameObject& go) {
        // Neither lookup is checked: the object needs a RectTransform of its own and a Canvas for
        // GetComponentInParent to find, or the helper dereferences null.
        const auto* rect = go.GetComponent<RectTransform>();
        const auto screen = rect->screenRect();
        // Screen pixels divided by the canvas scale give reference units, so the tests hold at any
        // window size. At a scale of 0.5, a widget 100 pixels wide at x 480 comes out 200 units
        // wide at x 960.
        const float scale = go.GetComponentInParent<engine::Canvas>()->scaleFactor();
        return {screen.x / scale, screen.y / scale, screen.width / scale, screen.height / scale};
    }
    // The order here gives the index printed when a reference is empty. A button added to the menu
    // has to be added to this list too, or the overlap test does not look at it.
    std::vector<engine::Ref<BasicButton>> MenuButtons() const {
        return {view.shootOutBtn, view.companyBtn, view.toolBtn, view.revengeBtn, view.farmBtn, view.bossBtn,
                view.sniperBtn, view.testWeaponSceneBtn, view.openUpgradeWindow, view.settingBtn};
    }
};

TEST_F(GUIViewPrefabTest, EveryMenuButtonSitsOnTheReferenceCanvasWithoutOverlappingAnother) {
    const engine::Rect canvas(0.0f, 0.0f, 1920.0f, 1080.0f);
    const auto buttons = MenuButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // ASSERT leaves the test here, because the next lines dereference this entry. An empty
        // reference has no name to print, hence the index.
        ASSERT_TRUE(buttons[i]) << "menu button " << i;
        const auto r = OnReference(buttons[i]->gameObject());
        const auto& name = buttons[i]->gameObject().name();
        EXPECT_TRUE(r.xMin() >= canvas.xMin() && r.xMax() <= canvas.xMax() && r.yMin() >= canvas.yMin() &&
                    r.yMax() <= canvas.yMax())
            << name;
        // Starting at i + 1 compares each pair once and keeps a button from being compared with
        // itself, which would count as an overlap.
        for (std::size_t j = i + 1; j < buttons.size(); ++j) {
            const auto o = OnReference(buttons[j]->gameObject());
            // Two rectangles overlap when their spans cross on both axes. The comparisons are
            // strict, so buttons that share an edge pass: with spans 0 to 100 and 100 to 200, the
            // test 100 < 100 is false.
            const bool overlap = r.xMin() < o.xMax() && o.xMin() < r.xMax() && r.yMin() < o.yMax() && o.yMin() < r.yMax();
            EXPECT_FALSE(overlap) << name << " and " << buttons[j]->gameObject().name();
        }
    }
}

TEST_F(GUIViewPrefabTest, EveryPlateAndHudControlLiesOnTheReferenceCanvas) {
    // These widgets are reached through the view's own fields, so a broken link shows up here as
    // well as a bad position. The loop after it adds objects that are found by name.
    std::vector<const GameObject*> widgets{
        &view.missionPlateView->gameObject(), &view.farmPlateView->gameObject(),
        &view.revengePlateView->gameObject(), &view.toolPlateView->gameObject(),
        &view.softCurrency->gameObject(),     &view.companyProgressBar->gameObject(),
        &view.fireButton->gameObject(),       &view.reloadButton->gameObject(),
        &view.mobileGrenadeButton->gameObject(), &view.pcGrenadeButton->gameObject(),
        &view.medKitBtn->gameObject(),        &view.pauseButton->gameObject(),
        &view.sniperFireButton->gameObject(), &view.scopeButton->gameObject(),
        &view.scopeSlider->gameObject(),      &view.healthSlider->gameObject(),
        &view.tutorProgressView->gameObject()};
    for (const char* name : {"AmmoCounter", "SniperAmmoCounter", "PlayerHealthBar", "BossHealthBar", "NextStepButton",
                             "ScopeSlider", "CrosshairTransition", "DebugInfo", "ChangeAI", "TestDropDown"}) {
        // Reset for each name, so a missing object cannot inherit the match of the name before it.
        const GameObject* found = nullptr;
        // The search does not stop at a match: if several objects carry the name, the last one
        // found is the one measured.
        for (auto* rect : view.gameObject().GetComponentsInChildren<RectTransform>(true))
            if (rect->gameObject().name() == name) found = &rect->gameObject();
        // A renamed or removed object ends the test with its name, before a null pointer can get
        // into the list that the next loop dereferences.
        ASSERT_NE(found, nullptr) << name;
        widgets.push_back(found);
    }
    for (const auto* go : widgets) {
        const auto r = OnReference(*go);
        // The limits are inclusive, so a widget flush with the border passes: a right edge at
        // exactly 1920 is still on the canvas. This test does not look at overlaps, which
        // HudLayoutTest covers for the controls it lists.
        EXPECT_TRUE(r.xMin() >= 0.0f && r.xMax() <= 1920.0f && r.yMin() >= 0.0f && r.yMax() <= 1080.0f)
            << go->name() << " at " << r.x << ", " << r.y;
    }
}

// The controls a thumb reaches for during a level, and the counters beside them, keep apart.
struct HudLayout {
    // Becomes the last part of the test's name through the lambda in the instantiation, so it must
    // be unique and made of letters, digits or underscores.
    std::string name;
    // Each name has to match one object under the view, since the test compares the number of
    // matches with the number of names.
    std::vector<std::string> widgets;  // object names
};
// GoogleTest uses this to print the parameter in its messages; without it a struct is dumped as
// raw bytes.
std::ostream& operator<<(std::ostream& os, const HudLayout& c) { return os << c.name; }

// A class of its own, so that the plain TEST_F tests of the base fixture can run without a
// parameter.
class HudLayoutTest : public GUIViewPrefabTest, public ::testing::WithParamInterface<HudLayout> {};

TEST_P(HudLayoutTest, TheLevelControlsDoNotOverlap) {
    std::vector<const GameObject*> controls;
    // Unlike the search in the canvas test, this one keeps all matches, so a duplicated name makes
    // the list longer instead of hiding behind the last match.
    for (const auto& name : GetParam().widgets)
        for (auto* rect : view.gameObject().GetComponentsInChildren<RectTransform>(true))
            if (rect->gameObject().name() == name) controls.push_back(&rect->gameObject());
    // Catches an absent control and a duplicated one: Campaign lists 12 names and needs 12
    // matches, Sniper lists 7 and needs 7. Without it a missing control would drop out of the
    // comparison unnoticed.
    ASSERT_EQ(controls.size(), GetParam().widgets.size());
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const auto r = OnReference(*controls[i]), o = OnReference(*controls[j]);
            // The same strict edge test as for the menu buttons, so controls may touch. Campaign's
            // 12 controls make 66 pairs, Sniper's 7 make 21.
            const bool overlap = r.xMin() < o.xMax() && o.xMin() < r.xMax() && r.yMin() < o.yMax() && o.yMin() < r.yMax();
            EXPECT_FALSE(overlap) << controls[i]->name() << " and " << controls[j]->name();
        }
}

// Controls are compared inside one list and not across the two, so a sniper control may stand
// where a campaign one does. PauseButton, DebugInfo and ChangeAI appear in both lists and must
// stay clear of both sets.
INSTANTIATE_TEST_SUITE_P(
    Levels, HudLayoutTest,
    ::testing::Values(HudLayout{"Campaign",
                                {"FireButton", "ReloadButton", "GrenadeButton", "PcGrenadeButton", "MedKitButton",
                                 "PauseButton", "AmmoCounter", "PlayerHealthBar", "NextStepButton", "DebugInfo",
                                 "ChangeAI", "BossHealthBar"}},
                      HudLayout{"Sniper",
                                {"SniperFireButton", "ScopeButton", "ScopeSlider", "SniperAmmoCounter", "PauseButton",
                                 "DebugInfo", "ChangeAI"}}),
    [](const ::testing::TestParamInfo<HudLayout>& info) { return info.param.name; });

TEST_F(GUIViewPrefabTest, WindowsSitAboveTheHudAndTheLoadingBackgroundAboveAll) {
    auto order = [](const engine::Ref<GameObject>& go) { return go->GetComponent<engine::Canvas>()->sortingOrder; };
    // The first window stands for the rest: its canvas gives the order that the others are
    // measured against. The window list must not be empty, as front() on an empty vector is
    // undefined.
    const int windows = view.windows.front()->gameObject().GetComponentInParent<engine::Canvas>()->sortingOrder;
    const int loading = view.background->gameObject().GetComponentInParent<engine::Canvas>()->sortingOrder;
    for (auto* canvas : {&view.metaCanvas, &view.gameplayCanvas, &view.sniperGameplayCanvas, &view.uiCanvas,
                         &view.testWeaponSelectionCanvas}) {
        ASSERT_TRUE(*canvas);
        // Strictly less, because an equal order would not settle which canvas is on top. Together
        // with the last check this gives HUD below windows below loading background.
        EXPECT_LT(order(*canvas), windows) << (*canvas)->name();
    }
    EXPECT_GT(loading, windows);
}

TEST_F(GUIViewPrefabTest, TheRootHoldsItsWindowsCanvasesAndWidgets) {
    // Takes a type test as a function, so one loop serves all the window classes, and returns at
    // the first match. It shows that a class is present and not how often. Empty entries are
    // passed over here and fail in the loop further down.
    auto holds = [&](IWindowStack::WindowTypeTest isA) {
        for (auto& w : view.windows)
            if (w && isA(*w)) return true;
        return false;
    };
    EXPECT_TRUE(holds(&IWindowStack::IsA<WinWindow>));
    EXPECT_TRUE(holds(&IWindowStack::IsA<LoseWindow>));
    EXPECT_TRUE(holds(&IWindowStack::IsA<SettingsWindow>));
    EXPECT_TRUE(holds(&IWindowStack::IsA<LevelSelectionWindow>));
    EXPECT_TRUE(holds(&IWindowStack::IsA<SniperLevelSelectionWindow>));
    EXPECT_TRUE(holds(&IWindowStack::IsA<StartShoutoutWindow>));
    EXPECT_TRUE(holds(&IWindowStack::IsA<UpgradeWeaponWindow>));
    EXPECT_TRUE(holds(&IWindowStack::IsA<TutorBlockWindow>));
    for (auto& w : view.windows) {
        ASSERT_TRUE(w);
        // A window reaches the root through this link, so each one in the list must carry it, not
        // just the classes named above.
        EXPECT_TRUE(w->_mainView) << w->gameObject().name();
    }
    EXPECT_TRUE(view.background && view.loadingAnim && view.uiCamera && view.renderTextureCamera &&
                view.shop3dObjectHolder);
    // Exact counts, so adding or removing a square or a phrase in the prefab means changing these
    // two numbers as well.
    EXPECT_EQ(view.loadingAnim->squares.size(), 5u);
    EXPECT_EQ(view.loadingAnim->_phrases.size(), 3u);
    EXPECT_TRUE(view.fireButton && view.reloadButton && view.sniperFireButton && view.scopeButton && view.exitButton);
    EXPECT_TRUE(view.mobileGrenadeButton && view.pcGrenadeButton && view.medKitBtn && view.pauseButton);
    EXPECT_TRUE(view.scope && view.sniperCrosshair && view.crosshair && view.damageIndicator && view.scopeSlider &&
                view.healthSlider);
    EXPECT_TRUE(view.companyProgressBar && view.tutorProgressView && view.softCurrency);
    EXPECT_TRUE(view.bossHealth && view.debugInfo && view.ammoUI && view.testDropDownView);
    EXPECT_TRUE(view.missionPlateView && view.toolPlateView && view.revengePlateView && view.farmPlateView);
    // The plates are stored under different types, and a braced list in a range-for needs a single
    // element type. The casts bring the farm, revenge and tool plates to the MissionPlateView base
    // that holds playBtn.
    for (auto* plate : {view.missionPlateView.get(), static_cast<MissionPlateView*>(view.farmPlateView.get()),
                        static_cast<MissionPlateView*>(view.revengePlateView.get()),
                        static_cast<MissionPlateView*>(view.toolPlateView.get())})
        EXPECT_TRUE(plate->playBtn) << plate->gameObject().name();
}

// The whole interface as a player meets it: behind the loading background until the menu scene
// has loaded, then a menu button clicked at its place on the screen opens its window, whose shade
// keeps the menu under it from taking clicks.
class WholeInterfaceTest : public GUIViewPrefabTest {
protected:
    WholeInterfaceTest() {
        // This copies the struct of events, yet the tests go on notifying through the fixture's
        // own copy. That works because the fields are handles to shared event objects; a field
        // held by value would split the two.
        container->Bind(std::make_shared<GUIManagerEvents>(events));
        levels->levels.resize(3);
        container->Bind(levels);
        // Bound under the interface, so code that asks for an ISceneLoader gets the recorder,
        // which notes the scene names in loads for the tests to read.
        container->BindAs<ISceneLoader>(loader);
        manager = std::make_shared<GUIManager>(GUIManager::Ctx{view, container, nullptr});
        Frames(1);
        // Comes after the bindings because the manager takes what it needs from the container
        // here.
        manager->Inject(*container);
    }
    ~WholeInterfaceTest() override {
        manager->Dispose();
        // The highlighted button is remembered in static state, which outlives the fixture, so it
        // is cleared before the next test builds its own buttons.
        BasicButton::ResetAllHighlights();
    }

    // Members are initialized from top to bottom before the constructor body runs, so the
    // container, levels and loader exist when they are bound. The manager stays null until the
    // body creates it.
    GUIManagerEvents events = GUIManagerEvents::Create();
    std::shared_ptr<engine::di::Container> container = std::make_shared<engine::di::Container>();
    std::shared_ptr<CompanyLevelCollection> levels = std::make_shared<CompanyLevelCollection>();
    std::shared_ptr<RecordingSceneLoader> loader = std::make_shared<RecordingSceneLoader>();
    std::shared_ptr<GUIManager> manager;
    // The callback lets the pointer run a frame by itself, so clicking moves game time on as well
    // as delivering input.
    uitest::Pointer pointer{Engine(), [this] { Frames(1); }};
};

TEST_F(WholeInterfaceTest, AMenuButtonClickedAtItsScreenPointOpensItsWindow) {
    // This local is the window and hides the fixture's level collection of the same name.
    auto levels = manager->GetWindow<LevelSelectionWindow>();
    ASSERT_TRUE(levels);
    // Taken once and used for both clicks, so the difference between the two results comes from
    // the background and not from the position.
    const auto at = uitest::Pointer::At(view.shootOutBtn->gameObject());

    pointer.Click(at);
    EXPECT_FALSE(levels->IsShown()) << "the loading background is over the menu";

    events.sceneLoadedEvent->Notify(1);  // the menu scene
    EXPECT_TRUE(view.metaCanvas->activeSelf());
    EXPECT_FALSE(view.background->gameObject().activeSelf());
    pointer.Click(at);
    EXPECT_TRUE(levels->IsShown());
    // Half a second at sixty frames a second, time for the window to finish opening before the
    // manager is asked which one is active.
    Frames(30);
    EXPECT_EQ(manager->activeWindow().get(), levels.get());

    // The window's shade covers the menu: the campaign button under it takes no click.
    pointer.Click(view.companyBtn->gameObject());
    EXPECT_FALSE(view.missionPlateView->gameObject().activeSelf());

    pointer.Click(levels->CloseBtn()->gameObject());
    Frames(30);
    EXPECT_FALSE(levels->IsShown());
    EXPECT_FALSE(manager->IsAnyActiveWindow());
    // The same click that did nothing under the shade now opens the plate, which shows that the
    // shade stopped the earlier one and not a dead button.
    pointer.Click(view.companyBtn->gameObject());
    EXPECT_TRUE(view.missionPlateView->gameObject().activeSelf()) << "with the window gone the menu answers again";
}

// The campaign button opens the mission plate with the level's soft reward; its play button opens
// the shop on the shoot-out weapons, and the shop's play loads the level.
TEST_F(WholeInterfaceTest, TheCampaignButtonLeadsThroughThePlateAndTheShopIntoTheLevel) {
    levels->levels.resize(3);
    // The level has two rewards but the plate is expected to list one item with a count of 120, so
    // the three Ammo are left out. Levels are counted from one: number 2 reads index 1.
    levels->levels[1].rewardItems = {{ItemIds::Ammo, 3}, {ItemIds::SoftCurrency, 120}};
    // Set before the scene notice, so the menu already comes up with level 2 current.
    events.companyLevel->SetValue(2);
    events.sceneLoadedEvent->Notify(1);

    pointer.Click(view.companyBtn->gameObject());
    ASSERT_TRUE(view.missionPlateView->gameObject().activeSelf());
    EXPECT_EQ(view.missionPlateView->_currentLvl, 2);
    ASSERT_EQ(view.missionPlateView->_items.size(), 1u);
    EXPECT_EQ(view.missionPlateView->_items[0].Count, 120);

    Frames(1);
    pointer.Click(view.missionPlateView->playBtn->gameObject());
    EXPECT_FALSE(view.missionPlateView->gameObject().activeSelf());
    auto shop = manager->GetWindow<UpgradeWeaponWindow>();
    ASSERT_TRUE(shop);
    EXPECT_TRUE(shop->IsShown());
    EXPECT_TRUE(shop->_enablePlayBtn);
    EXPECT_EQ(shop->_currentFilter, TypeLevel::Shootout);
    // Opening the shop must not start the level yet; the load belongs to the step after it.
    EXPECT_TRUE(loader->loads.empty());

    // Called directly instead of through a click, so this step covers what the shop's play does
    // and not where its button lies.
    shop->HidePlay();
    // Comparing the whole list also fails on a second load or a load of another scene.
    EXPECT_EQ(loader->loads, std::vector<std::string>{"Gameplay"});
}


// The settings button of the menu, clicked where a player sees it, opens the settings window, and
// in a level the pause button does the same.
TEST_F(WholeInterfaceTest, TheSettingsAndPauseButtonsOpenTheSettingsWindow) {
    auto settings = manager->GetWindow<SettingsWindow>();
    ASSERT_TRUE(settings);
    events.sceneLoadedEvent->Notify(1);
    pointer.Click(uitest::Pointer::At(view.settingBtn->gameObject()));
    EXPECT_TRUE(settings->IsShown());
    Frames(30);
    EXPECT_EQ(manager->activeWindow().get(), settings.get());
    pointer.Click(view.companyBtn->gameObject());
    EXPECT_FALSE(view.missionPlateView->gameObject().activeSelf()) << "the settings window's shade is over the menu";
    // Closed by a direct call; the half second after it lets the closing finish before IsShown is
    // read.
    settings->Hide();
    Frames(30);
    EXPECT_FALSE(settings->IsShown());

    // The background goes up before the scene notice and down after it. It must be down before the
    // pause click, since it would take that click as it does in the menu.
    events.toggleBackground->Notify(true);
    events.sceneLoadedEvent->Notify(2);  // a campaign level
    events.toggleBackground->Notify(false);
    EXPECT_TRUE(view.uiCanvas->activeSelf());
    pointer.Click(uitest::Pointer::At(view.pauseButton->gameObject()));
    EXPECT_TRUE(settings->IsShown());
}

// The win and lose windows open on their notices, one after the other through the queue.
TEST_F(WholeInterfaceTest, TheResultWindowsOpenOnTheirNoticesThroughTheQueue) {
    auto win = manager->GetWindow<WinWindow>();
    auto lose = manager->GetWindow<LoseWindow>();
    ASSERT_TRUE(win && lose);
    EXPECT_FALSE(win->IsShown());
    events.showWin->Notify();
    // Read without running a frame: with nothing else open, the notice makes the window active at
    // once.
    EXPECT_EQ(manager->activeWindow().get(), win.get());
    events.showLose->Notify();
    EXPECT_FALSE(lose->IsShown()) << "it waits behind the win window";
    // Both windows have been asked for, yet the stack holds one entry, so the shown window and the
    // waiting one are not both counted.
    EXPECT_EQ(manager->stackWindows().size(), 1u);
}

}  // namespace

namespace {

// Every caption the interface root shows has its text in every shipped language: a gap would show
// the raw key on a player's screen.
TEST_F(GUIViewPrefabTest, EveryCaptionHasItsTextInEveryLanguage) {
    engine::Localization& l10n = Engine().localization();
    l10n.Init();
    // Loading may take several frames. The limit of 30 turns a load that does not finish into a
    // failure at the next check instead of an endless loop.
    for (int i = 0; i < 30 && !l10n.IsInitialized(); ++i) Frames(1);
    ASSERT_TRUE(l10n.IsInitialized());
    const auto labels = view.gameObject().GetComponentsInChildren<engine::LocalizedText>(true);
    // Without this the loops below would pass on an empty list and prove nothing.
    ASSERT_FALSE(labels.empty());
    // Fixes the number of shipped languages, so a locale that fails to load is noticed; a new
    // language means raising it.
    ASSERT_EQ(l10n.AvailableLocales().size(), 3u);
    for (const engine::Locale& locale : l10n.AvailableLocales()) {
        // The lookup below takes no locale, so the language has to be switched before the labels
        // are read.
        l10n.SelectLocale(locale.code);
        for (const engine::LocalizedText* label : labels) {
            if (label->key().empty()) continue;  // a label that its widget fills at run time
            // A lookup that finds nothing gives back the key, so getting the key means a gap. For
            // the same reason a text that is spelled exactly like its key would fail too.
            EXPECT_NE(l10n.GetLocalizedString(label->table(), label->key()), label->key())
                << locale.code << " has no text for " << label->key() << " (" << label->gameObject().name() << ")";
        }
    }
}

}  // namespace
