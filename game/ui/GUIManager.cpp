/*
 * Runs the interface: a queue of windows, the canvases for the loaded scene, and the menu buttons
 * that lead to plates, the weapon shop and scene loads. Init wires windows and buttons at
 * construction; Inject later brings in the save, the collections and the shared events, and
 * ConstructEvents passes these to the windows and subscribes. A window's OnHidden moves the queue
 * on through ShowNextWindow, where _activeWindow decides whose hiding counts. Scene changes arrive
 * by a shared event and are requested through the container's scene loader.
 */
#include "game/ui/GUIManager.h"

#include <algorithm>
#include <any>

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/log/Log.h"
#include "engine/sdk/PlatformServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "game/ads/AbstractAdsManager.h"
#include "game/items/RecipeCollection.h"
#include "game/presets/CompanyLevelCollection.h"
#include "game/presets/FarmLevelCollection.h"
#include "game/presets/RewardCollection.h"
#include "game/shooter/PlayerInputActions.h"
#include "game/tutorial/ITutorialManager.h"
#include "game/tutorial/MenuTutorials.h"
#include "game/tutorial/TutorialPreset.h"
#include "game/presets/WeaponPresetCollection.h"
#include "game/ui/GUIView.h"
#include "game/ui/ISceneLoader.h"
#include "game/ui/LoadingAnimation.h"
#include "game/ui/controls/BasicButton.h"
#include "game/ui/hud/TestDropDownView.h"
#include "game/ui/plates/CurrencyPlateView.h"
#include "game/ui/plates/MissionPlateView.h"
#include "game/ui/plates/TutorProgressView.h"
#include "game/ui/shop/UpgradeWeaponWindow.h"
#include "game/ui/windows/BaseWindow.h"
#include "game/ui/windows/LevelSelectionWindow.h"
#include "game/ui/windows/LoseWindow.h"
#include "game/ui/windows/SettingsWindow.h"
#include "game/ui/windows/TutorBlockWindow.h"
#include "game/ui/windows/WinWindow.h"
#include "game/userdata/UserData.h"

GUIManager::GUIManager(Ctx ctx) : _ctx(std::move(ctx)) { Init(); }

GUIManager::~GUIManager() = default;

// --- The queue ---

bool GUIManager::IsAnyActiveWindow() const { return static_cast<bool>(_activeWindow); }

// Returns the first live window, in the view's order, that passes the test; without a view or a
// match the reference is empty.
engine::Ref<BaseWindow> GUIManager::GetWindowOf(WindowTypeTest isA) {
    auto* view = _ctx.view.get();
    if (!view) return {};
    for (const auto& window : view->windows)
        if (auto* w = window.get(); w && isA(*w)) return window;
    return {};
}

// Windows destroyed while queued are skipped here and stay in the list until ShowNextWindow
// reaches them.
bool GUIManager::WindowInStackOf(WindowTypeTest isA) const {
    return std::any_of(_stackWindows.begin(), _stackWindows.end(), [&](const engine::Ref<BaseWindow>& w) {
        return w && isA(*w);
    });
}

// Queues the window that matches, unless one like it is already queued or active, so repeated
// requests show it once. With no active window the queue starts at once; otherwise the window
// waits its turn, or interrupts when forceShow is set.
void GUIManager::ShowWindowOf(WindowTypeTest isA, bool insert, bool forceShow) {
    if (WindowInStackOf(isA)) return;
    if (auto* active = _activeWindow.get(); active && isA(*active)) return;

    if (auto window = GetWindowOf(isA)) {
        if (insert) _stackWindows.insert(_stackWindows.begin(), window);
        else _stackWindows.push_back(window);
    }

    if (!_activeWindow) {
        ShowNextWindow(nullptr);
        return;
    }
    // With insert and forceShow both set, active X and queue [A], a request for B first gives [B,
    // A], then [B, X, A]. Hiding X makes ShowNextWindow take B, and X returns when B is hidden,
    // ahead of A.
    if (forceShow) {
        // Back right after the window that interrupts it; with nothing queued it comes back first.
        const auto at = std::min<std::size_t>(1, _stackWindows.size());
        // A copy of the reference, because the hide can lead to ShowNextWindow, which reassigns
        // _activeWindow.
        auto active = _activeWindow;
        _stackWindows.insert(_stackWindows.begin() + static_cast<std::ptrdiff_t>(at), active);
        active->Hide();
    }
}

// Moves the queue on after baseWindow was hidden; null means no window was hidden and the queue is
// just being started.
void GUIManager::ShowNextWindow(BaseWindow* baseWindow) {
    // A window shown over the active one also reports its hiding here; as it is not the active
    // window, the queue stays where it is.
    if (auto* active = _activeWindow.get(); active && active != baseWindow) return;

    // Windows destroyed while they waited are dropped.
    while (!_stackWindows.empty() && !_stackWindows.front()) _stackWindows.erase(_stackWindows.begin());
    if (_stackWindows.empty()) {
        _activeWindow.reset();
        return;
    }
    // Active before it shows, so a request made while it shows queues behind it.
    auto next = _stackWindows.front();
    // Taken out of the queue before it shows, so a window is never both queued and active through
    // this path.
    _stackWindows.erase(_stackWindows.begin());
    _activeWindow = next;
    next->Show();
}

// Shows the window outside the queue: neither the queue nor _activeWindow changes, so the active
// window stays current underneath.
void GUIManager::ShowWindowOverOf(WindowTypeTest isA) {
    if (auto* active = _activeWindow.get(); active && isA(*active)) return;
    if (auto window = GetWindowOf(isA)) window->Show();
}

// Shows a matching window outside the queue, with the promise attached before it appears. The
// result is empty when no window matches, and also when the match is not a TutorBlockWindow; in
// the second case the window is still shown, without the promise.
engine::Ref<TutorBlockWindow> GUIManager::ShowTutorialOverOf(WindowTypeTest isA,
                                                             std::shared_ptr<engine::Promise<>> callback) {
    auto window = GetWindowOf(isA);
    if (!window) return {};
    auto overlay = window.As<TutorBlockWindow>();
    if (overlay) overlay->AddHidePromise(callback);
    window->Show();
    return overlay;
}

void GUIManager::ClearStackWindows() {
    // Emptied before the active window hides, so its OnHidden finds nothing to show next and
    // leaves no window active. A window already on its way out is not hidden a second time.
    _stackWindows.clear();
    if (auto* active = _activeWindow.get(); active && !active->HideStarted()) active->Hide();
}

void GUIManager::ForceWindowOf(WindowTypeTest isA) {
    ClearStackWindows();
    auto* view = _ctx.view.get();
    if (!view) return;
    for (const auto& window : view->windows)
        if (auto* w = window.get(); w && isA(*w)) {
            w->Show();
            // Made active directly, past the queue. If the previous window finishes hiding later,
            // ShowNextWindow sees a different active window and returns, so the forced one stays.
            _activeWindow = window;
        }
}

// --- Construction ---

void GUIManager::Init() {
    // One set of input actions serves all the plates: they are handed the address of its Fire
    // action, so this object has to outlive their use of it.
    _inputActions = std::make_shared<PlayerInputActions>();
    _inputActions->Enable();
    // Looked up once and kept, because the plates and the menu set its filter before showing it.
    // Without a view the reference is just empty.
    _upgradeWeaponWindow = GetWindow<UpgradeWeaponWindow>();

    auto* view = _ctx.view.get();
    if (!view) {
        engine::Log::Error("GUIManager: no interface root; the interface stays empty");
        return;
    }

    for (const auto& window : view->windows) {
        auto* w = window.get();
        if (!w) continue;
        // Its start step then runs once, places the panel and deactivates it.
        w->gameObject().SetActive(true);
        // Subscriptions go to AddDispose, since the lambdas capture this manager and must not be
        // called after it is gone.
        AddDispose(w->OnHidden.Add([this](BaseWindow& hidden) { ShowNextWindow(&hidden); }));
        AddDispose(w->OnHidden.Add([this](BaseWindow& hidden) {
            if (_events.onWindowHidden) _events.onWindowHidden->Notify(engine::Ref<BaseWindow>(&hidden));
        }));
        // The shared events arrive later, with injection, so they are looked up when the window
        // shows and not when this listener is added.
        AddDispose(w->OnShow.Add([this](BaseWindow& shown) {
            if (_events.onWindowShow) _events.onWindowShow->Notify(engine::Ref<BaseWindow>(&shown));
        }));
    }

    // The run starts behind the loading background.
    if (auto* background = view->background.get()) {
        background->gameObject().SetActive(true);
        background->alpha = 1.0f;
    }
    // Set even when the view has no background, so it matches the loading state and the first
    // ToggleBackGround(false) is not taken for a repeat.
    _backgroundActive = true;

    WireMenuButtons();
}

// Fetches the services from the container. Those that are not bound stay null and are checked
// where they are used; missing shared events are the one case that stops the wiring.
void GUIManager::Inject(engine::di::Container& container) {
    _userData = container.TryResolve<UserData>();
    _tutorialPreset = container.TryResolve<TutorialPreset>();
    _tutorialManager = container.TryResolve<ITutorialManager>();
    _companyLevelCollection = container.TryResolve<CompanyLevelCollection>();
    _farmLevelCollection = container.TryResolve<FarmLevelCollection>();
    _recipeCollection = container.TryResolve<RecipeCollection>();
    _rewardCollection = container.TryResolve<RewardCollection>();
    auto events = container.TryResolve<GUIManagerEvents>();
    if (!events) {
        engine::Log::Error("GUIManager: the container holds no shared events; the interface is not wired to them");
        return;
    }
    // Comes last, so a reaction that runs while subscribing already finds the save and the
    // collections.
    ConstructEvents(*events);
}

void GUIManager::ConstructEvents(const Events& events) {
    // Subscribing twice would run every reaction twice.
    if (_eventsConstructed) {
        engine::Log::Warning("GUIManager: the shared events are already set; a second injection changes nothing");
        return;
    }
    _eventsConstructed = true;
    _events = events;
    auto* view = _ctx.view.get();
    if (!view) return;

    // The windows are injected from the global container in the context, which may differ from the
    // one passed to Inject.
    if (auto* container = _ctx.globalContainer.get()) {
        for (const auto& window : view->windows)
            if (auto* w = window.get()) {
                w->Inject(*container);
                w->InjectInnerEntities(*container);
            }
    } else {
        // Without a container the windows still hear the shared events.
        for (const auto& window : view->windows)
            if (auto* w = window.get()) w->_events = _events;
    }

    // Follows the injection of the windows, so an event that opens one finds it with its
    // dependencies in place.
    Subscribe();

    if (auto* shop = _upgradeWeaponWindow.get()) shop->SetupModels(view->renderTextureCamera, view->shop3dObjectHolder);
    if (auto* progress = view->tutorProgressView.get()) progress->Construct(_events);
    if (auto* dropDown = view->testDropDownView.get(); dropDown && _ctx.globalContainer) {
        auto& container = *_ctx.globalContainer;
        // Both bindings are checked first, so a setup without weapons or a save logs a warning and
        // leaves the picker uninjected.
        if (container.HasBinding<WeaponPresetCollection>() && container.HasBinding<UserData>())
            engine::di::Inject(*dropDown, container);
        else
            engine::Log::Warning("GUIManager: the test range's weapon picker gets no weapons or save to show");
    }
    if (auto* soft = view->softCurrency.get()) soft->SetReactiveProperty(_events.softCurrency);
}

// Ties the shared events to this manager's reactions. An event that was not supplied is skipped,
// and the feature behind it stays idle.
void GUIManager::Subscribe() {
    if (_events.toggleBackground)
        AddDispose(_events.toggleBackground->SubscribeWithSkip([this](const bool& show) { ToggleBackGround(show); }));
    if (_events.showWin)
        AddDispose(_events.showWin->SubscribeWithSkip([this] { ShowWindow<WinWindow>(false, false); }));
    if (_events.showLose)
        AddDispose(_events.showLose->SubscribeWithSkip([this] { ShowWindow<LoseWindow>(false, false); }));
    if (_events.sceneLoadedEvent)
        AddDispose(_events.sceneLoadedEvent->SubscribeWithSkip([this](const int& index) { OnSceneLoaded(index); }));
    if (_events.companyLevel) {
        AddDispose(_events.companyLevel->SubscribeWithoutReplay([this](const int& level) { SetCompanyProgress(level); }));
        AddDispose(_events.companyLevel->Subscribe([this](const int& level) { ApplyLevelLimits(level); }));
    }
}

// Takes away menu buttons as the campaign runs out: at exactly kLevelLimit the campaign button
// goes and the revenge button stays, one level later both are gone. Nothing here brings a button
// back when the level drops.
void GUIManager::ApplyLevelLimits(int level) {
    auto* view = _ctx.view.get();
    if (!view) return;
    auto hide = [](const engine::Ref<BasicButton>& button) {
        if (auto* b = button.get()) {
            b->Touchable(false);
            b->gameObject().SetActive(false);
        }
    };
    if (level >= kLevelLimit) hide(view->companyBtn);
    if (level > kLevelLimit) hide(view->revengeBtn);
}

// Shows how far the campaign is, with the first level at 0 and the last at 1. With five levels,
// level 3 gives (3 - 1) / (5 - 1) = 0.5, and level 6 gives 1.25, which is clamped to 1.
void GUIManager::SetCompanyProgress(int level) {
    auto* view = _ctx.view.get();
    auto* bar = view ? view->companyProgressBar.get() : nullptr;
    if (!bar) return;
    const int n = _companyLevelCollection ? _companyLevelCollection->Count() : 0;
    // One level or none would make the divisor zero or negative, so the bar is set to empty.
    if (n <= 1) {
        bar->SetValue(0.0f);
        return;
    }
    const float progress = static_cast<float>(level - 1) / static_cast<float>(n - 1);
    bar->SetValue(std::clamp(progress, 0.0f, 1.0f));
}

// --- Scenes and canvases ---

void GUIManager::OnSceneLoaded(int index) {
    auto* view = _ctx.view.get();
    switch (index) {
        case 1:
            // Sent through the shared event and not by calling ToggleBackGround, so other
            // listeners of the event hear it as well.
            if (_events.toggleBackground) _events.toggleBackground->Notify(false);
            if (view) {
                if (auto* plate = view->missionPlateView.get()) plate->Hide();
                if (auto* plate = view->toolPlateView.get()) plate->Hide();
            }
            ChangeCanvas(TypeCanvas::Meta);
            // Comes after the canvas switch, so a walkthrough starts on menu buttons whose canvas
            // is already active.
            TryTriggerMetaTutorial();
            break;
        case 2:
        case 4: ChangeCanvas(TypeCanvas::Gameplay); break;
        case 3: ChangeCanvas(TypeCanvas::SniperGameplay); break;
        case 5: ChangeCanvas(TypeCanvas::TestWeapon); break;
        default: break;
    }
}

// Sets all five canvases in one go, so none is left over from the previous scene. Meta turns on
// one canvas, Gameplay and SniperGameplay two, and TestWeapon three: gameplay, the shared UI and
// the weapon selection.
void GUIManager::ChangeCanvas(TypeCanvas type) {
    auto* view = _ctx.view.get();
    if (!view) return;
    auto set = [](const engine::Ref<engine::GameObject>& canvas, bool active) {
        if (auto* go = canvas.get()) go->SetActive(active);
    };
    set(view->metaCanvas, type == TypeCanvas::Meta);
    set(view->gameplayCanvas, type == TypeCanvas::Gameplay || type == TypeCanvas::TestWeapon);
    set(view->sniperGameplayCanvas, type == TypeCanvas::SniperGameplay);
    set(view->uiCanvas, type == TypeCanvas::Gameplay || type == TypeCanvas::SniperGameplay ||
                            type == TypeCanvas::TestWeapon);
    set(view->testWeaponSelectionCanvas, type == TypeCanvas::TestWeapon);
}

void GUIManager::ToggleBackGround(bool show) {
    // A repeated request changes nothing, so the loading animation is not restarted while the
    // background is already up.
    if (show == _backgroundActive) return;
    auto* view = _ctx.view.get();
    auto* background = view ? view->background.get() : nullptr;
    // A fade still running would go on changing the alpha set below, so it is stopped first.
    if (_backgroundFadeTween) _backgroundFadeTween->Kill();
    _backgroundFadeTween.reset();
    _backgroundActive = show;
    if (show) {
        if (background) background->gameObject().SetActive(true);
        if (auto* anim = view ? view->loadingAnim.get() : nullptr) anim->StartAnimation(_events.onLanguageInited);
        if (background) background->alpha = 1.0f;
    } else if (background) {
        background->alpha = 0.0f;
        background->gameObject().SetActive(false);
    }
}

// Decides what the player meets on entering the menu. The requests run in a fixed order and the
// first tutorial handed out ends the search, so at most one walkthrough starts per visit.
void GUIManager::TryTriggerMetaTutorial() {
    std::any finger;
    if (_tutorialPreset) finger = _tutorialPreset->fingerPrefab;
    auto* manager = _tutorialManager.get();

    // Just the presence of this tutorial matters: while its type is not passed, the menu is
    // skipped and the current campaign level loads. The object itself is dropped at once.
    if (manager && manager->GetTutorial<FirstStartTutorial>(finger)) {
        LoadCompany();
        return;
    }
    // Reached when the player stays in the menu, with or without a tutorial manager; the
    // first-levels path above returns before it.
    if (auto* platform = engine::sdk::PlatformServices::TryCurrent()) platform->GameReady();
    if (!manager) return;

    auto* view = _ctx.view.get();
    if (!view) return;
    // A missing plate gives an empty button reference, so the walkthrough can still be started on
    // the menu button.
    auto playOf = [](const auto& plate) { return plate ? plate->playBtn : engine::Ref<BasicButton>(); };
    if (auto tutorial = manager->GetTutorial<CompanyBtnTutorial>(finger)) {
        if (auto* plate = view->missionPlateView.get()) plate->SetTutor();
        tutorial->StartTutorial(view->companyBtn, playOf(view->missionPlateView));
        return;
    }
    if (auto tutorial = manager->GetTutorial<FarmBtnTutorial>(finger)) {
        tutorial->StartTutorial(view->farmBtn, playOf(view->farmPlateView));
        return;
    }
    if (auto tutorial = manager->GetTutorial<FarmBtnTutorialSecond>(finger))
        tutorial->StartTutorial(view->farmBtn, playOf(view->farmPlateView));
}

// Levels count from 1, so without the shared level the player is taken to be on the first one.
int GUIManager::CompanyLevel() const { return _events.companyLevel ? _events.companyLevel->Value() : 1; }

ISceneLoader* GUIManager::SceneLoader() const {
    std::shared_ptr<ISceneLoader> loader;
    if (_ctx.globalContainer) loader = _ctx.globalContainer->TryResolve<ISceneLoader>();
    if (!loader) engine::Log::Warning("GUIManager: no scene loader is bound; the scene stays as it is");
    return loader.get();  // the container keeps it alive
}

void GUIManager::LoadGameplay() {
    if (auto* loader = SceneLoader()) loader->LoadGameplay(true);
}
void GUIManager::LoadSniper() {
    if (auto* loader = SceneLoader()) loader->LoadSniper(true);
}
void GUIManager::LoadBossFight() {
    if (auto* loader = SceneLoader()) loader->LoadBossFight(true);
}
void GUIManager::LoadTestWeaponScene() {
    if (auto* loader = SceneLoader()) loader->TestWeaponScene(true);
}

void GUIManager::LoadCompany() {
    if (!_companyLevelCollection) {
        engine::Log::Warning("GUIManager: no campaign levels to load");
        return;
    }
    const auto& levels = *_companyLevelCollection;
    // Levels count from 1 and the collection from 0, so level 4 asks for index 3; the index goes
    // through ClampedIndex because the player's level can pass the end of the list.
    switch (levels.GetLevelType(levels.ClampedIndex(CompanyLevel() - 1))) {
        case CompanyLevelCollection::LevelType::ShootOut: LoadGameplay(); break;
        case CompanyLevelCollection::LevelType::BossFight: LoadBossFight(); break;
        case CompanyLevelCollection::LevelType::Farm: LoadSniper(); break;
    }
}

// --- The menu ---

std::vector<ItemCount> GUIManager::PlateRewards(const std::vector<ItemCount>& levelRewards, int level,
                                                const std::vector<ItemCount>* pattern) {
    // The plate shows a simplified list: from the level's own rewards just the soft currency is
    // kept. If it is listed more than once, the last entry wins.
    const ItemCount* soft = nullptr;
    for (const auto& item : levelRewards)
        if (item.Id == ItemIds::SoftCurrency) soft = &item;
    std::vector<ItemCount> list;
    // Up to and including kSoftOnlyRewardLevel the plate shows the currency alone. One level
    // higher, a pattern [A, B] and 50 soft currency give [A, B, 50 soft]; without a pattern the
    // currency again stands alone.
    if (level > kSoftOnlyRewardLevel && pattern) list = *pattern;
    if (soft) list.push_back(*soft);
    return list;
}

// Adds the action to the button's click event and ties the subscription to this manager's
// disposal. A button missing from the view is skipped.
void GUIManager::OnClick(const engine::Ref<BasicButton>& button, std::function<void()> action) {
    if (auto* b = button.get()) AddDispose(b->onClick().Add(std::move(action)));
}

// Fills the campaign plate for the current level. Its play action does not load the level
// directly: it opens the weapon shop, and the shop's callbackOnHidePlay then loads it.
void GUIManager::OpenMissionPlate() {
    auto* view = _ctx.view.get();
    auto* plate = view ? view->missionPlateView.get() : nullptr;
    if (!plate) return;
    const int level = CompanyLevel();
    plate->_currentLvl = level;
    std::vector<ItemCount> rewards;
    if (_companyLevelCollection) {
        // Points into the reward collection without copying, which is fine because it is used
        // before this method returns. It stays null when the collection or the reward index is
        // missing.
        const auto* pattern =
            _rewardCollection && _events.rewardIndex ? &_rewardCollection->GetItemRewards(_events.rewardIndex->Value())
                                                     : nullptr;
        const auto& levels = *_companyLevelCollection;
        rewards = PlateRewards(levels.GetItemRewards(levels.ClampedIndex(level - 1)), level, pattern);
    }
    plate->Setup(std::move(rewards), [this] {
        if (auto* shop = _upgradeWeaponWindow.get()) {
            // The filter and the callback are set before the shop is requested. The farm plate
            // sets the same two, so the shop leads to the scene of the plate played last.
            shop->ToggleFilter(TypeLevel::Shootout, true);
            shop->callbackOnHidePlay = [this] { LoadCompany(); };
        }
        ShowWindow<UpgradeWeaponWindow>(false, false);
    }, &_inputActions->Player().Fire());
}

void GUIManager::OpenToolPlate() {
    auto* view = _ctx.view.get();
    auto* plate = view ? view->toolPlateView.get() : nullptr;
    if (!plate) return;
    // Without a recipe collection the plate is given a null recipe, and it is still opened.
    plate->Init(_userData, _recipeCollection ? _recipeCollection->GetItem(ItemIds::Helicopter) : nullptr,
                &_inputActions->Player().Fire());
}

// Like the campaign plate, but with the farm collection, the Sniper filter and the sniper scene
// behind the play action.
void GUIManager::OpenFarmPlate() {
    auto* view = _ctx.view.get();
    auto* plate = view ? view->farmPlateView.get() : nullptr;
    if (!plate) return;
    // The plate's services are handed over again at each opening, before Setup, so it works with
    // what this manager holds now, even if injection came after construction.
    plate->_adsManager = _ctx.adsManager;
    plate->_events = _events;
    plate->_farmLevelCollection = _farmLevelCollection;
    plate->_rewardCollection = _rewardCollection;
    plate->_userData = _userData;
    const int level = CompanyLevel();
    std::vector<ItemCount> rewards;
    if (_farmLevelCollection) {
        const auto* pattern =
            _rewardCollection && _events.rewardIndex ? &_rewardCollection->GetItemRewards(_events.rewardIndex->Value())
                                                     : nullptr;
        const auto& levels = *_farmLevelCollection;
        // The farm has no level counter of its own here: the campaign level picks the farm level
        // too.
        rewards = PlateRewards(levels.GetItemRewards(levels.ClampedIndex(level - 1)), level, pattern);
    }
    plate->Setup(std::move(rewards), [this] {
        if (auto* shop = _upgradeWeaponWindow.get()) {
            shop->ToggleFilter(TypeLevel::Sniper, true);
            shop->callbackOnHidePlay = [this] { LoadSniper(); };
        }
        ShowWindow<UpgradeWeaponWindow>(false, false);
    }, &_inputActions->Player().Fire());
}

void GUIManager::OpenRevengePlate() {
    auto* view = _ctx.view.get();
    auto* plate = view ? view->revengePlateView.get() : nullptr;
    if (!plate) return;
    std::vector<ItemCount> rewards;
    if (_companyLevelCollection) {
        const auto& levels = *_companyLevelCollection;
        // The rewards come from one fixed campaign level, whatever level the player has reached.
        rewards = levels.GetItemRewards(levels.ClampedIndex(kRevengeLevelIndex));
    }
    // Unlike the campaign and farm plates, this one goes straight to the boss fight, without the
    // weapon shop in between.
    plate->Init(_userData, ItemCount(ItemIds::Helicopter, 1), std::move(rewards), [this] { LoadBossFight(); },
                &_inputActions->Player().Fire());
}

void GUIManager::WireMenuButtons() {
    // Dereferenced without a check, so this may run only after Init has found the view.
    auto& view = *_ctx.view;
    OnClick(view.pauseButton, [this] { ShowWindow<SettingsWindow>(false, false); });
    OnClick(view.shootOutBtn, [this] { ShowWindow<LevelSelectionWindow>(false, false); });
    OnClick(view.companyBtn, [this] { OpenMissionPlate(); });
    OnClick(view.toolBtn, [this] { OpenToolPlate(); });
    OnClick(view.farmBtn, [this] { OpenFarmPlate(); });
    OnClick(view.revengeBtn, [this] { OpenRevengePlate(); });
    // This button and the test weapon one load their scene at once, with no plate or window in
    // between.
    OnClick(view.bossBtn, [this] { LoadBossFight(); });
    OnClick(view.sniperBtn, [this] { ShowWindow<SniperLevelSelectionWindow>(false, false); });
    OnClick(view.settingBtn, [this] { ShowWindow<SettingsWindow>(false, false); });
    OnClick(view.testWeaponSceneBtn, [this] { LoadTestWeaponScene(); });
    OnClick(view.openUpgradeWindow, [this] {
        if (auto* shop = _upgradeWeaponWindow.get()) shop->ToggleFilter(TypeLevel::Shootout, false);
        ShowWindow<UpgradeWeaponWindow>(false, false);
    });
}

void GUIManager::OnDispose() {
    // Cleared after disposal, so a second call finds nothing left to release.
    if (_inputActions) {
        _inputActions->Disable();
        _inputActions->Dispose();
        _inputActions.reset();
    }
}
