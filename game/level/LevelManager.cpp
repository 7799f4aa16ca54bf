/*
 * Runs one campaign attempt at a time: Init wires the signals and requests the level file,
 * StartAfterLoad stores the record, and StartRoutine builds the scenery and the player, waits for
 * the start window to close and starts the level. Play is then driven by signals shared with the
 * player and HUD objects; an arrival, a cleared wave and the last point lead back to handlers
 * here. WinLevel and LoseLevel end the attempt, and the first result blocks the other. Reload
 * removes what the attempt built and requests the file again without repeating Init.
 */
#include "game/level/LevelManager.h"

#include <fmt/format.h>

#include <any>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/console/DebugConsole.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/log/Log.h"
#include "engine/sdk/PlatformServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/analytics/EventsSender.h"
#include "game/core/ReactiveExtensions.h"
#include "game/gameplay/DamageObservable.h"
#include "game/gameplay/UnitView.h"
#include "game/enums/ItemIds.h"
#include "game/level/InteractiveObjectsSpawner.h"
#include "game/level/LevelEnvironment.h"
#include "game/level/LevelView.h"
#include "game/player/AimTargetForAnimation.h"
#include "game/player/InputHandler.h"
#include "game/player/Medkit.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerPm.h"
#include "game/pool/ObjectPoolSystem.h"
#include "game/pool/ParticlePoolSystem.h"
#include "game/presets/CompanyLevelCollection.h"
#include "game/presets/FarmCollection.h"
#include "game/presets/RewardCollection.h"
#include "game/presets/ParticleCollection.h"
#include "game/presets/StrategyPresetCollection.h"
#include "game/presets/TemplateNames.h"
#include "game/presets/UnitPresetCollection.h"
#include "game/presets/WeaponPresetCollection.h"
#include "game/shooter/AimBehaviour.h"
#include "game/shooter/AimController.h"
#include "game/shooter/BasicBehaviour.h"
#include "game/shooter/FollowTarget.h"
#include "game/shooter/RigController.h"
#include "game/shooter/ShootBehaviour.h"
#include "game/shooter/SniperCameraController.h"
#include "game/sound/EnemySoundController.h"
#include "game/tutorial/ITutorialManager.h"
#include "game/tutorial/LevelTutorials.h"
#include "game/tutorial/MenuTutorials.h"
#include "game/tutorial/TutorialPreset.h"
#include "game/ui/GUIView.h"
#include "game/ui/IWindowStack.h"
#include "game/ui/controls/BasicButton.h"
#include "game/ui/controls/ButtonTrigger.h"
#include "game/ui/hud/CrosshairTransition.h"
#include "game/ui/hud/DamageEffect.h"
#include "game/ui/hud/NextStepButton.h"
#include "game/ui/plates/TutorProgressView.h"
#include "game/ui/shop/UpgradeWeaponWindow.h"
#include "game/ui/windows/LoseWindow.h"
#include "game/ui/windows/SettingsWindow.h"
#include "game/ui/windows/StartShoutoutWindow.h"
#include "game/ui/windows/WinWindow.h"
#include "game/units/Commander.h"
#include "game/units/GrenadeSkill.h"
#include "game/units/PointBarController.h"
#include "game/units/UnitFabric.h"
#include "game/userdata/UserData.h"

namespace {

// Seconds between creating a wave's spawner and handing its units to the aim controller and the
// commander; both lists are read when the delay ends.
constexpr float kWaveListDelay = 0.2f;
constexpr float kFireHoldBack = 0.55f;
constexpr float kInputTutorialSeconds = 3.0f;
// Counted from the arrival that hands out the medkit, not from the start of the level.
constexpr float kMedKitTutorialDelay = 3.0f;
constexpr int kSubCameraFiringPriority = 11;

template <class T>
std::shared_ptr<T> MakeSignal() {
    return std::make_shared<T>();
}

}  // namespace

// The signals exist before Init because LoadPlayer copies these pointers into the contexts of the
// player and HUD objects. Replacing one of them later would leave senders and receivers on
// different signals.
LevelManager::LevelManager(Ctx ctx) : BaseLevelManager(std::move(ctx)) {
    _onFire = MakeSignal<ReactiveEvent<bool>>();
    _onCanFire = MakeSignal<ReactiveEvent<bool>>();
    _onCanInputGrenade = MakeSignal<ReactiveEvent<bool>>();
    _onCorve = MakeSignal<ReactiveEvent<bool>>();
    _onAimGrenade = MakeSignal<ReactiveEvent<bool>>();
    _useGrenade = MakeSignal<ReactiveEvent<bool>>();
    _onShot = MakeSignal<ReactiveEvent<>>();
    _onChangeWeapon = MakeSignal<ReactiveEvent<>>();
    _onLastPoint = MakeSignal<ReactiveEvent<>>();
    _onGoNextPoint = MakeSignal<ReactiveEvent<>>();
    _playerTransform = std::make_shared<engine::ReactiveProperty<engine::Ref<engine::Transform>>>();
    _enemys = std::make_shared<std::vector<engine::Ref<engine::Transform>>>();
}

// Without a current waypoint the answer is false, so LoadWave goes on and relies on its own null
// check of the wave.
bool LevelManager::IsCurrentWaypointNoEnemy() const {
    const BaseWaypoint* waypoint = CurrentWaypoint();
    return waypoint && waypoint->noEnemy;
}

// Does not look at _levelStarted, so it is also true while the level file loads or the start
// window is open.
bool LevelManager::IsLevelPlaying() const { return !isDisposed() && !_resultReached; }

// Sets up what outlasts a single attempt. Reload does not run it again, so the handlers subscribed
// here capture the manager and look up the current player, view and indices when they are called.
void LevelManager::Init() {
    // 1.
    BaseLevelManager::Init();
    // 2.
    _levelView = engine::Ref<LevelView>(dynamic_cast<LevelView*>(_ctx.view.get()));
    // A failed cast does not stop Init; LoadPlayer tests the view again and then builds no player.
    if (!_levelView) engine::Log::Error("[LevelManager] the context has no LevelView: the player cannot be built");
    // 3. The hit box the enemies aim at follows the player's point for enemy fire.
    AddDispose(_shootPointPol->Subscribe([this](const engine::Ref<engine::Transform>& point) {
        // LoadPlayer publishes a point for the player it has just built, so after a restart this
        // moves the enemies' target to the new hit box. If the view or its hit box is missing, the
        // target keeps its earlier value.
        if (!point) return;
        UnitView* view = point->gameObject().GetComponentInParent<UnitView>();
        if (view && view->BodyDamageObservable()) _targetDamageObservable->SetValue(view->BodyDamageObservable());
    }));
    // 4.
    _jsonFileName = kJsonFileName;
    // The environment and the player hang under this one transform, so Reload can clear an attempt
    // by destroying the children while the parent itself stays.
    _levelObjectsParent = &engine::GameObject::Create(kLevelObjectsHolder).transform();
    // 5.
    RequestLevelFile(_jsonFileName + std::to_string(_events.companyLevel->Value()),
                     [this](BaseLevelHolder level) { StartAfterLoad(std::move(level)); });
    // 6.
    AddDispose(_onLastPoint->SubscribeWithSkip([this] { CheckCanWinLevel(); }));
    // LoadPlayer gives this same signal to the input handler, the aim target and the PlayerPm, so
    // a defeat can be reported without any of them knowing the manager.
    AddDispose(_events.showLose->SubscribeWithSkip([this] { LoseLevel(); }));
    AddDispose(_onFire->SubscribeWithSkip([this](const bool& v) { UpdateSubCamera(v); }));
    AddDispose(_onAllUnitsDeadInWave->SubscribeWithSkip([this] { LoadNewWave(); }));
    AddDispose(_onFire->SubscribeWithSkip([this](const bool& v) { ActiveShotEnemy(v); }));
    AddDispose(_onPlayerAtPoint->SubscribeWithSkip([this](const bool& v) { ActiveEnemy(v); }));
    AddDispose(_events.onWindowShow->SubscribeWithSkip([](const engine::Ref<BaseWindow>& window) {
        if (window && dynamic_cast<SettingsWindow*>(window.get()))
            if (auto* platform = engine::sdk::PlatformServices::TryCurrent()) platform->GameplayStop();
    }));
    // 7. Kept apart: the level-4 hook replaces it.
    _inputTurorDisposable = _onPlayerAtPoint->SubscribeWithSkip([this](const bool& v) { TutorialHook(v); });
    // 8.
    AddDispose(_onPlayerAtPoint->SubscribeWithSkip([this](const bool& v) { OnArrival(v); }));
    // 9.
    AddDispose(_onGoNextPoint->SubscribeWithSkip([this] { GoNextPoint(); }));
    // 10.
    AddDispose(_events.onWindowHidden->SubscribeWithSkip([this](const engine::Ref<BaseWindow>& window) {
        if (!window) return;
        if (auto* lose = dynamic_cast<LoseWindow*>(window.get())) {
            if (lose->IsRestart)
                Reload();
            else
                LoadLevelSelection();
        } else if (dynamic_cast<WinWindow*>(window.get())) {
            LoadLevelSelection();
        } else if (dynamic_cast<UpgradeWeaponWindow*>(window.get())) {
            // The subscription below switches the main camera off while the upgrade window is
            // shown, so hiding that window has to switch it on again.
            if (_ctx.view && _ctx.view->mainCamera) _ctx.view->mainCamera->SetEnabled(true);
        }
    }));
    AddDispose(_events.onWindowShow->SubscribeWithSkip([this](const engine::Ref<BaseWindow>& window) {
        if (window && dynamic_cast<UpgradeWeaponWindow*>(window.get()) && _ctx.view && _ctx.view->mainCamera)
            _ctx.view->mainCamera->SetEnabled(false);
    }));
    // On this level the weapon is set up a second time once the start window closes; StartRoutine
    // has already armed the player before showing it.
    if (_events.companyLevel->Value() == kRearmLevel) {
        // Once: a one-shot subscription to the first start window that closes.
        auto once = std::make_shared<engine::SerialDisposable>();
        AddDispose(once);
        // The callback holds its own handle weakly. A strong copy would let the subscription own
        // the disposable that owns it, and neither would be freed without an explicit dispose.
        std::weak_ptr<engine::SerialDisposable> weakOnce = once;
        once->Set(_events.onWindowHidden->SubscribeWithSkip([this, weakOnce](const engine::Ref<BaseWindow>& window) {
            if (!window || !dynamic_cast<StartShoutoutWindow*>(window.get())) return;
            if (auto o = weakOnce.lock()) o->Dispose();
            ArmPlayer();
        }));
    }
    // 11.
    AddDispose(_events.showAd->SubscribeWithSkip([this] { AdReward(); }));
    AddDispose(_onPlayerAtPoint->SubscribeWithSkip([this](const bool& v) { StopCameraAnimation(v); }));
    // 12.
    RegisterConsoleCommands();
    // 13.
    ShowHideMobileButtons();
    // 14.
    if (_guiView && _guiView->tutorProgressView) {
        const bool firstStart = _tutorialManager && _tutorialManager->GetTutorial<FirstStartTutorial>() != nullptr;
        _guiView->tutorProgressView->ToggleOnOff(firstStart);
    }
    // 15.
    if (_ctx.view && _ctx.view->mainCamera)
        _sniperCameraController = _ctx.view->mainCamera->gameObject().GetComponent<SniperCameraController>();
}

// The console commands call the same methods as normal play, so a forced win obeys the one-result
// guard. SwitchAI flips the flag before sending it: listeners get the new state, and two calls
// restore the earlier one.
void LevelManager::RegisterConsoleCommands() {
    RegisterConsoleCommand("WinLevel", "Win level", [this] { WinLevel(); });
    RegisterConsoleCommand("Next", "Go to the next waypoint", [this] { GoNextPoint(); });
    RegisterConsoleCommand("SwitchAI", "Disables intelligence of units", [this] {
        _isActiveAI = !_isActiveAI;
        _toggleAI->Notify(_isActiveAI);
    });
}

// The file can arrive after the scene has gone, in which case the record is dropped. Otherwise it
// has to be stored before the routine starts, because the routine and the methods it calls read
// _level.
void LevelManager::StartAfterLoad(BaseLevelHolder level) {
    if (isDisposed()) return;
    _level = std::move(level);
    StartRoutine(std::static_pointer_cast<LevelManager>(shared_from_this()), lifetimeToken());
}

// The build order before the wait matters: the difficulty is chosen first because LoadPlayer
// passes its coefficients on, and the player is loaded before it is armed because ArmPlayer needs
// playerViewInstance. Particles, the cursor lock and the start of the level come after the start
// window has closed.
engine::Task<> LevelManager::StartRoutine(std::shared_ptr<LevelManager> keep, engine::CancellationToken token) {
    // Holds nothing across a wait but a weak handle: a scene that goes mid-routine frees its manager.
    std::weak_ptr<LevelManager> weak = keep;
    // The parameter lives in the coroutine's frame, so without this reset it would keep the
    // manager alive for the whole wait. From here on the members may be used after a wait only
    // once the weak handle has been tested.
    keep.reset();
    ++_startRoutineRuns;
    // 1.
    EnemySoundController::Reset();
    // 2. (the record is stored by the caller's capture)
    if (!_ctx.view) co_return;  // said in Init: without a view there is no level to play
    // 3.
    auto& view = *_ctx.view;
    if (view.subVirtualCamera) {
        view.subVirtualCamera->transform().SetPosition(_level.startPositionCamera);
        view.subVirtualCamera->transform().SetRotation(_level.startRotationCamera);
    }
    // 4.
    if (_ctx.objectPoolSystem) _ctx.objectPoolSystem->PrewarmAllPools();
    // 5.
    if (_guiView) {
        if (_guiView->gameplayCanvas) _guiView->gameplayCanvas->SetActive(false);
        if (_guiView->uiCanvas) _guiView->uiCanvas->SetActive(false);
    }
    // 6.
    ChooseDifficulty();
    // 7.
    if (view.mainVirtualCamera) {
        // On a restart, targets left from the earlier attempt are dropped before the camera is put
        // at the start pose.
        view.mainVirtualCamera->SetFollow(nullptr);
        view.mainVirtualCamera->SetLookAt(nullptr);
        view.mainVirtualCamera->transform().SetPosition(_level.startPositionCamera);
        view.mainVirtualCamera->transform().SetRotation(_level.startRotationCamera);
    }
    // 8.
    _waveIndex = 0;
    // Both indices go back to zero because a restart keeps the same manager; OnArrival uses this
    // one directly as an index into the new record's waypoints.
    _stepIndex = 0;
    // 9.
    ResetItemCounts();
    // 10.
    LoadEnvironment();
    // 11.
    LoadPlayer();
    // 12.
    ArmPlayer();
    // 13.
    if (view.subVirtualCamera && _playerController) {
        // Possible only after LoadPlayer, which supplies the controller and with it the follow
        // point.
        view.subVirtualCamera->SetFollow(_playerController->followPoint.get());
        view.subVirtualCamera->SetPriority(kSubCameraFiringPriority);
    }
    // 14.
    if (_tutorialManager && _tutorialManager->GetTutorial<FirstStartTutorial>())
        if (auto* platform = engine::sdk::PlatformServices::TryCurrent()) platform->GameReady();
    // 15.
    if (_windowStack) _windowStack->ShowWindow<StartShoutoutWindow>(false, false);
    // 16.
    SetupCamera();
    // 17.
    _events.toggleBackground->Notify(false);
    // 18. While the window is shown or still waits in the queue.
    _waitingForStartWindow = true;
    while (StartWindowPending()) {
        co_await engine::NextFrame(token);
        // The weak handle is tested first: if the manager is gone, calling isDisposed() would read
        // a destroyed object.
        if (weak.expired() || isDisposed()) co_return;
    }
    _waitingForStartWindow = false;
    // A result forced from the console behind the start window ends the attempt there.
    if (_resultReached) co_return;
    // 19.
    auto particles = std::make_shared<ParticlePoolSystem>(_levelObjectsParent.get());
    // Without a collection or a registry the particle system is still created and published, but
    // with no entries.
    if (_particleCollection && _prefabs) {
        auto entry = [&](ParticleCollection::ParticleType type, int prewarm) {
            const engine::Prefab* prefab = _prefabs->Find(_particleCollection->GetParticlePrefab(type));
            particles->AddEntry(type, prefab, prewarm, 10, 50);
        };
        entry(ParticleCollection::ParticleType::DamageEffect, 5);
        entry(ParticleCollection::ParticleType::HeadShotEffect, 3);
    }
    particlePoolSystem = particles;
    _levelDisposables.Add(particles);
    // 20.
    LockCursor();
    StartLevel();
    _levelStarted = true;
    ShowDebug(true);
    StartLevelEvent();
}

// A level equal to kLastLevelWithoutItems gives 0 of each item and the next level gives 1. The
// counts are overwritten, not added to, so unused items do not carry over into a restart.
void LevelManager::ResetItemCounts() {
    const int count = _events.companyLevel->Value() > kLastLevelWithoutItems ? 1 : 0;
    _medKitCount->SetValue(count);
    _grenadeCount->SetValue(count);
}

// The counter rises on each call, even when there is no player yet; the weapon setup itself needs
// the view that LoadPlayer sets.
void LevelManager::ArmPlayer() {
    ++_armings;
    if (playerViewInstance) SetupEquippedWeaponFirstTime(playerViewInstance);
}

// The name falls back to "Environment" in two cases: there is no collection, or the collection
// gives an empty name for this campaign entry.
void LevelManager::LoadEnvironment() {
    std::string name;
    if (_companyLevelCollection) name = _companyLevelCollection->GetEnvironmentLevel(CampaignEntryIndex());
    if (name.empty()) name = "Environment";
    // The environments' templates come with the bootstrap; for a name no template carries, an empty
    // holder of that name stands in, so a restart still finds exactly one environment. A template's
    // scenery is then shaped from this level's file.
    if (const engine::Prefab* prefab = _prefabs ? _prefabs->Find(name) : nullptr)
        _environment = &engine::Instantiate(*prefab, _levelObjectsParent.get());
    else
        _environment = &engine::GameObject::Create(name, _levelObjectsParent.get());
    if (auto* scenery = _environment->GetComponent<LevelEnvironment>()) scenery->Build(_level);
}

// The path has one point per waypoint in the record's order, so index 2 means the same stop in
// both lists. A level without waypoints gives an empty path.
std::vector<engine::Vector3> LevelManager::GetPathFromLevel(const BaseLevelHolder& level) {
    std::vector<engine::Vector3> path;
    path.reserve(level.waypoints.size());
    for (const BaseWaypoint& waypoint : level.waypoints) path.push_back(waypoint.hidePos);
    return path;
}

// The binding goes into the level's disposables because LoadPlayer makes it anew for each attempt.
// The label is captured as a Ref and tested at every change, since it may be destroyed before the
// subscription ends.
void LevelManager::BindCountLabel(engine::Component* button, const std::shared_ptr<engine::IntReactiveProperty>& count) {
    if (!button || !count) return;
    engine::Ref<engine::Text> label = button->gameObject().GetComponentInChildren<engine::Text>(true);
    if (!label) return;
    _levelDisposables.Add(count->Subscribe([label](const int& value) {
        if (label) label->SetText(std::to_string(value));
    }));
}

// Builds the player for one attempt and connects it to the shared signals. The PlayerPm has to
// exist before the damage effect and the health bar, which take their health value from it. A
// missing LevelView, PlayerController or player preset logs an error and ends the method at that
// point.
void LevelManager::LoadPlayer() {
    if (!_levelView) {
        engine::Log::Error("[LevelManager] no LevelView: the player is not built");
        return;
    }
    LevelView& view = *_levelView;
    // 1.
    InputHandler::Ctx input;
    // Field names and members differ: onTouch carries _onFire here and again in the PlayerPm
    // context below, so both work on one signal.
    input.onTouch = _onFire;
    input.onCanFire = _onCanFire;
    input.onCanGrenadeInput = _onCanInputGrenade;
    input.onGrenade = _events.onGrenade;
    input.onAimGrenade = _onAimGrenade;
    input.onReloading = _onReloading;
    input.onReload = _events.onReload;
    input.onEndGame = _ctx.onEndGame;
    input.winLevel = _events.showWin;
    input.loseLevel = _events.showLose;
    input.raycaster = view.raycaster.get();
    input.onMedKit = _events.onMedKit;
    input.onTab = _onTab;
    input.onEscape = _onEscape;
    _levelDisposables.Add(std::make_shared<InputHandler>(input));
    // 2.
    if (_guiView) {
        // The on-screen buttons send into the same signals that the input handler holds, so a
        // receiver needs no separate path for touch and keyboard.
        if (_guiView->fireButton)
            if (auto* trigger = _guiView->fireButton->gameObject().GetComponent<ButtonTrigger>()) trigger->SetLink(_onFire);
        if (_guiView->reloadButton)
            if (auto* trigger = _guiView->reloadButton->gameObject().GetComponent<ButtonTrigger>())
                trigger->SetLink(_events.onReload);
        // Both buttons are linked whatever the platform, and both labels follow the one grenade
        // count. A missing button is skipped without affecting the other.
        for (const auto& grenade : {_guiView->mobileGrenadeButton, _guiView->pcGrenadeButton}) {
            if (!grenade) continue;
            grenade->SetLink(_onAimGrenade);
            BindCountLabel(grenade.get(), _grenadeCount);
            engine::Ref<ButtonTrigger> ref = grenade;
            _levelDisposables.Add(_onCanInputGrenade->SubscribeWithSkip([ref](const bool& v) {
                if (!ref) return;
                if (auto* button = ref->gameObject().GetComponent<engine::Selectable>()) button->interactable = v;
            }));
        }
    }
    // 3.
    if (_guiView && _guiView->gameplayCanvas)
        if (auto* next = _guiView->gameplayCanvas->GetComponentInChildren<NextStepButton>(true))
            next->Init(_onGoNextPoint, _onPlayerAtPoint);
    // 4.
    engine::GameObject& player = engine::Instantiate(view.playerPrefab, _levelObjectsParent.get());
    playerViewInstance = &player.transform();
    _playerController = player.GetComponent<PlayerController>();
    if (!_playerController) {
        engine::Log::Error("[LevelManager] the player template has no PlayerController");
        return;
    }
    PlayerController& controller = *_playerController;
    // 5.
    if (controller.basicBehaviour) controller.basicBehaviour->Init(view.mainVirtualCamera.get(), view.mainCamera.get());
    // 6.
    CrosshairTransition* transition =
        view.gameController ? view.gameController->GetComponent<CrosshairTransition>() : nullptr;
    engine::RectTransform* crosshair =
        _guiView && _guiView->crosshair ? _guiView->crosshair->GetComponent<engine::RectTransform>() : nullptr;
    if (transition) transition->Init(_onFire, crosshair, _onReadyShoot);
    // 7.
    AimController* aim = _ctx.aimController.get();
    if (aim) aim->Init(_onFire, _onCanInput, _onAimGrenade, _onUnitDead, _onPlayerAtPoint, view.mainCamera.get());
    if (controller.aimBehaviour) controller.aimBehaviour->Init(_onReadyShoot, _onFire, aim);
    // 8.
    if (controller.shotBehaviour) {
        // Without a difficulty a neutral 1.0 is passed for damage dealt, while the incoming
        // coefficient further down is simply not set.
        const float dealt = _difficulty ? _difficulty->damageDealtCoef : 1.0f;
        controller.shotBehaviour->Init(_onFire, _events.onReload, _onReadyShoot, aim, _onReloading, _onChangeWeapon,
                                       _onShot, _events.particleEffect, dealt, view.subVirtualCamera.get());
        controller.shotBehaviour->InitSniperMod(_onBulletFired, _onBulletDestroyed,
                                                view.gameController ? &view.gameController->transform() : nullptr,
                                                _lastEnemyInWave);
    }
    // 9.
    if (view.followTarget) {
        engine::Transform* pivot = transition ? transition->followPoint() : nullptr;
        // The target is the first child of the transition's follow point; with no transition, no
        // follow point or no child, null is passed on.
        engine::Transform* right = pivot && pivot->childCount() > 0 ? pivot->GetChild(0) : nullptr;
        view.followTarget->Init(right, controller.followPoint.get(), _events, _onPlayerAtPoint, _onShot, false);
    }
    // 10.
    if (!_sniperCameraController && view.mainCamera)
        _sniperCameraController = view.mainCamera->gameObject().GetComponent<SniperCameraController>();
    if (_sniperCameraController) {
        // The origin is the fifth child of the player template, so reordering those children
        // changes which transform is used. With four children or fewer the test avoids the lookup
        // and null is passed.
        engine::Transform* origin = player.transform().childCount() > 4 ? player.transform().GetChild(4) : nullptr;
        _sniperCameraController->Init(_onBulletFired, _onBulletDestroyed, origin);
        _sniperCameraController->InitCameras(view.mainVirtualCamera.get(), view.bulletCamera.get());
    }
    // 11.
    if (controller.aimTarget) controller.aimTarget->Init(view.mainCamera.get(), aim, _events.showLose, _events.showWin);
    // 12.
    auto* ownHitBox = player.GetComponentInChildren<PlayerDamageObservable>(true);
    if (ownHitBox && _difficulty) ownHitBox->SetIncomingDamageCoef(_difficulty->incomingDamageCoef);
    // 13.
    if (_guiView && _guiView->medKitBtn) {
        BindCountLabel(_guiView->medKitBtn.get(), _medKitCount);
        _guiView->medKitBtn->SetLink(_events.onMedKit);
    }
    // The button just sends onMedKit. The Medkit object gets that signal, the hit box to heal and
    // the same count that the button's label shows.
    _levelDisposables.Add(std::make_shared<Medkit>(ownHitBox, kHealAmount, _events.onMedKit, _medKitCount));
    // 14.
    player.transform().SetPosition(_level.spawnPoint);
    player.transform().SetRotation(engine::Quaternion::Euler(_level.spawnRotation));
    // The spawn pose is applied and published before the PlayerPm receives the transform, so it
    // begins from the spawn point.
    _playerPos->SetValue(_level.spawnPoint);
    // 15.
    BasePlayerPm::Ctx ctx;
    ctx.onGoToNextStep = _onNextStep;
    ctx.onAllUnitsDeadInStep = _onAllUnitsDeadInStep;
    // A preset of another type makes the cast give null, which is then handled like a missing one:
    // the error below is logged and no PlayerPm is made.
    if (_unitPresetCollection)
        ctx.preset = std::dynamic_pointer_cast<const PlayerUnitPreset>(_unitPresetCollection->GetPreset(TypeUnit::Player));
    // The waypoints and the path are handed over as separate copies, so a later load that replaces
    // _level does not change what this PlayerPm reads.
    ctx.waypoints = std::make_shared<const std::vector<BaseWaypoint>>(_level.waypoints);
    ctx.pathToTarget = std::make_shared<const std::vector<engine::Vector3>>(GetPathFromLevel(_level));
    ctx.camera = view.mainVirtualCamera;
    ctx.onCorve = _onCorve;
    ctx.onTouch = _onFire;
    ctx.onReadyShoot = _onReadyShoot;
    // The field onCanInput receives _onCanFire, not the separate _onCanInput that the aim
    // controller gets. The input handler and the grenade skill hold this same _onCanFire.
    ctx.onCanInput = _onCanFire;
    ctx.onCanGrenadeInput = _onCanInputGrenade;
    // Here onGrenade carries the aiming signal, whereas the input handler's field of the same name
    // carries _events.onGrenade.
    ctx.onGrenade = _onAimGrenade;
    ctx.onUseGrenade = _useGrenade;
    ctx.onPlayerAtPoint = _onPlayerAtPoint;
    ctx.prefabInstance = &player.transform();
    ctx.onLastPoint = _onLastPoint;
    ctx.basicBehaviour = controller.basicBehaviour;
    ctx.loseLevel = _events.showLose;
    ctx.onChangeWeapon = _onChangeWeapon;
    ctx.impulseSource = view.damageImpulseSource;
    ctx.grenadeCount = _grenadeCount;
    ctx.onPowerDamage = _onPowerDamage;
    if (!ctx.preset) {
        engine::Log::Error("[LevelManager] no player unit preset: the player is not built");
        return;
    }
    auto playerPm = std::make_shared<PlayerPm>(ctx);
    // This member and _basePlayerPm share one object, so Reload has to clear both before the old
    // one can go.
    _playerPm = playerPm;
    _basePlayerPm = playerPm;
    // 16.
    if (_guiView && _guiView->damageIndicator) {
        auto damage = std::make_shared<DamageEffect>();
        damage->Init(*_guiView->damageIndicator, playerPm->HealthReactive(), ctx.preset->Health(), _onPowerDamage);
        _levelDisposables.Add(damage);
    }
    _levelDisposables.Add(playerPm);
    // 17.
    if (controller.grenadeSkill) {
        controller.grenadeSkill->Init(_onAimGrenade, _onCanInputGrenade, _onCanFire, _grenadeCount);
        // The skill may ask after the manager has gone. The weak handle is tested before any
        // member is touched, and the answer is then false.
        std::weak_ptr<BaseDisposable> weak = shared_from_this();
        controller.grenadeSkill->SetLevelPlaying([weak, this] { return !weak.expired() && IsLevelPlaying(); });
    }
    if (controller.rigController)
        controller.rigController->Init(_onReadyShoot, _onPlayerAtPoint, _onAimGrenade, _onFire, _useGrenade, _onReloading);
    // 18.
    if (_ctx.pointBarController) _ctx.pointBarController->Init(playerPm->HealthReactive(), ctx.preset->Health());
    // 19.
    _playerTransform->SetValue(playerPm->Transform());
    // Setting the point triggers the subscription from Init, which searches the point's parents
    // for the UnitView, so the player has to be instantiated by now.
    _shootPointPol->SetValue(controller.shootPointForEnemy);
    // 20.
    _spawner = std::make_shared<InteractiveObjectsSpawner>(_prefabs, _interactiveObjectCollection);
    // The spawner is new for each player build, so its list holds the objects of this attempt
    // alone.
    _spawner->SpawnLevelObjects(_level);
    _levelDisposables.Add(_spawner);
}

// Does nothing in a level without enemies, at a waypoint without enemies or when there is no
// current wave; in those cases no spawner is made and no delayed call is queued.
void LevelManager::LoadWave() {
    // 1.
    if (_level.withoutEnemy || IsCurrentWaypointNoEnemy()) return;
    const BaseWave* current = CurrentWave();
    if (!current) return;
    const BaseWave& wave = *current;
    // 2, 3: the spawner of the wave's spawn records, with no player transform; the enemies'
    // transforms go to the level's list. It is in the wave list from here on (step 5).
    auto fabric = CreateWaveSpawner(wave, {}, _enemys);
    // 4.
    for (int id : wave.idUnitPresets) {
        // Each preset id gets its own process with one delay and one unset spawned flag.
        // Duplicates are kept: ids 3, 3 and 7 make three processes.
        UnitFabric::SpawnerProcess process;
        process.unitPresetIndex = id;
        process.delays = {1.0f};
        process.spawned = {false};
        fabric->AddSpawnerProcess(std::move(process));
    }
    // 6.
    std::weak_ptr<UnitFabric> weakFabric = fabric;
    // The unit list is fetched when the delay ends, not now. The spawner is held weakly, so a wave
    // dropped within those 0.2 seconds is not kept alive by this call and nothing reaches the aim
    // controller.
    _waveDisposables.Add(ReactiveExtensions::DelayedCall(kWaveListDelay, [this, weakFabric] {
        auto f = weakFabric.lock();
        if (f && _ctx.aimController) _ctx.aimController->AddEnemy(f->GetListUnits().get());
    }));
    // A separate call, so the commander gets its units even when the spawner or the aim controller
    // is missing.
    _waveDisposables.Add(ReactiveExtensions::DelayedCall(kWaveListDelay, [this] {
        if (_commander) _commander->SetUnits(_enemyUnits);
    }));
}

// Starts the attempt over with the same manager and scene: state is reset first, then the old
// level is unloaded and its objects destroyed, and last the file of the current company level is
// requested, which leads back to StartAfterLoad.
void LevelManager::Reload() {
    // 1.
    BaseLevelManager::Reload();
    _firstShot = true;  // the first shot of the new attempt triggers the enemies again
    // If this stayed set, WinLevel and LoseLevel would return at once in the new attempt, and
    // StartRoutine would stop right after the start window.
    _resultReached = false;
    _levelStarted = false;
    // 2.
    ResetItemCounts();
    // 3.
    if (_guiView && _guiView->gameplayCanvas) _guiView->gameplayCanvas->SetActive(true);
    // 4.
    UnloadLevel();
    // Unloading comes before the objects under the parent are destroyed, and the pointers to the
    // old player and spawner are cleared in between.
    UnloadStep();
    UnloadWave();
    _playerPm = nullptr;
    _basePlayerPm = nullptr;
    _spawner = nullptr;
    // 5. Last first.
    if (_levelObjectsParent) {
        engine::Transform& parent = *_levelObjectsParent;
        // Counting down keeps the remaining indices valid whether or not a destroyed child leaves
        // the parent at once. The cast to a signed type lets the loop end at -1; with no children
        // it starts there and does nothing.
        for (int i = static_cast<int>(parent.childCount()) - 1; i >= 0; --i)
            engine::Destroy(parent.GetChild(i)->gameObject());
    }
    // The environment was one of the children just destroyed; LoadEnvironment sets the pointer
    // again.
    _environment = nullptr;
    // 6.
    RequestLevelFile(_jsonFileName + std::to_string(_events.companyLevel->Value()),
                     [this](BaseLevelHolder level) { StartAfterLoad(std::move(level)); });
}

void LevelManager::WinLevel() {
    if (_resultReached) return;  // one result per attempt
    MarkResultReached();
    // Kept in a local because the stored level is raised further down. With level 4, the rewards
    // are chosen for 4, then 5 is stored, and 5 is also what gets compared with the end of the
    // first-start tutorial.
    const int level = CompanyLevel();
    // 1.
    HideGameplayCanvases();
    // 2.
    TakeCampaignReward(true);
    const ItemCount softReward(ItemIds::SoftCurrency, _levelReward);
    // 3. and 4.
    std::vector<ItemCount> rewards;
    if (level > kSoftOnlyRewardLevel && _rewardCollection) {
        rewards = _rewardCollection->GetItemRewards(_events.rewardIndex->Value());
        // The items are paid before the soft currency joins the list. That entry is there for
        // display, and AddSoftCurrency credits the amount in step 5, so paying the full list would
        // count it twice.
        PayItems(rewards);
        rewards.push_back(softReward);
        const int farms = _farmCollection ? _farmCollection->Count() : 0;
        // The second argument is the last index, not the count: three farms give 2, and a missing
        // or empty collection gives -1.
        _events.farmIndex->SetValue(NextCyclic(_events.farmIndex->Value(), farms - 1));
        ShowWinReward(rewards);
        // The index moves on after its current pattern has been paid and shown, so this win uses
        // the old value and the next win the new one.
        _events.rewardIndex->SetValue(NextCyclic(_events.rewardIndex->Value(), kLastRewardPattern));
    } else {
        rewards.push_back(softReward);
        ShowWinReward(rewards);
    }
    // 5.
    AddSoftCurrency(_levelReward);
    // 6.
    StopPlayerInput();
    // The result is already marked here, so a listener that called WinLevel or LoseLevel in
    // response would return at once.
    _events.showWin->Notify();
    UnlockCursor();
    // 7.
    EndLevelEvent(EventsSender::kResultWin);
    // 8.
    _events.companyLevel->SetValue(level + 1);
    // 9.
    if (_events.counterAfterBuyWeapon->Value() > 0)
        _events.counterAfterBuyWeapon->SetValue(_events.counterAfterBuyWeapon->Value() - 1);
    // 10.
    if (_tutorialManager && level + 1 >= kFirstStartTutorialEnd)
        if (auto first = _tutorialManager->GetTutorial<FirstStartTutorial>()) first->Complete();
    // 11.
    ShowDebug(false);
    UnloadLevel();
    UnloadStep();
}

// Unlike a win, a loss leaves the company level and the reward and farm indices alone, so a
// restart requests the same level file. The soft currency for the attempt is still credited.
void LevelManager::LoseLevel() {
    if (_resultReached) return;  // one result per attempt
    MarkResultReached();
    // 1.
    HideGameplayCanvases();
    // 2.
    const SoftCurrencyEntry soft = TakeCampaignReward(false);
    // 3.
    if (!_levelRewards.empty()) ShowLoseReward({_levelRewards[soft.position]});
    // 4.
    EndLevelEvent(EventsSender::kResultLose);
    // 5.
    AddSoftCurrency(_levelReward);
    // 6.
    StopPlayerInput();
    UnlockCursor();
    ShowDebug(false);
    // The children of the level parent are not destroyed by this method; Reload does that when a
    // new attempt begins.
    UnloadLevel();
    UnloadStep();
}

// Runs for departures as well: the crosshair follows the flag, shown at a point and hidden on the
// way to the next.
void LevelManager::OnArrival(bool atPoint) {
    if (atPoint && IsCurrentWaypointNoEnemy()) {
        // No enemy can die here to trigger the next wave, so the index is put on the last wave and
        // LoadNewWave is called as if that wave had been cleared. With three waves the index
        // becomes 2, with none it becomes -1.
        _waveIndex = static_cast<int>(_level.waypoints[_stepIndex].waves.size()) - 1;
        LoadNewWave();
    }
    if (_guiView && _guiView->crosshair) _guiView->crosshair->SetActive(atPoint);
}

// Needs the manager to be owned by a shared_ptr already, so it cannot be used in the constructor.
std::weak_ptr<BaseDisposable> LevelManager::Weak() { return shared_from_this(); }

// The tutorials outlive the level: their callbacks hold the manager weakly.
std::function<void()> LevelManager::LockCursorLater() {
    return [this, weak = Weak()] {
        if (!weak.expired() && !isDisposed()) LockCursor();
    };
}

// The argument is ignored, so departures run this hook as well as arrivals, until the subscription
// is replaced or disposed. The input tutorial and the item tutorials are independent steps, and
// one call may start both.
void LevelManager::TutorialHook(bool) {
    if (!_tutorialManager) return;
    // 1.
    if (auto tutor = _tutorialManager->GetTutorial<InputTutorial>()) {
        inputTutor = tutor;
        _onCanFire->Notify(false);
        // Fire is switched off a second time after the delay, so a permission that another holder
        // of the signal sends in between does not last.
        AddDispose(ReactiveExtensions::DelayedCall(kFireHoldBack, [this] { _onCanFire->Notify(false); }));
        tutor->WaitForTime(
            [this, weak = Weak()] {
                if (weak.expired() || isDisposed() || !_tutorialManager) return;
                if (auto second = _tutorialManager->GetTutorial<SecondInputTutorial>()) {
                    _onCanFire->Notify(true);
                    second->WaitForClick(nullptr);
                    // Ends the hook once fire has been given back, so that a later movement signal
                    // does not hold it back again.
                    if (_inputTurorDisposable) _inputTurorDisposable->Dispose();
                }
            },
            kInputTutorialSeconds);
    }
    // 2.
    if (_events.companyLevel->Value() == kItemTutorialLevel && !_itemTutorialsStarted) {
        // Set at once, so a later movement signal cannot start the item tutorials a second time.
        _itemTutorialsStarted = true;
        // Takes away the medkit that ResetItemCounts may have given; the arrival handler below
        // hands it out when its lesson is due.
        _medKitCount->SetValue(0);
        std::any finger;
        if (_tutorialPreset) finger = _tutorialPreset->fingerPrefab;
        if (auto grenade = _tutorialManager->GetTutorial<GrenadeTutorial>(finger)) {
            // The cursor is freed so that the button can be clicked; LockCursorLater supplies the
            // callback that locks it again.
            UnlockCursor();
            const bool mobile = engine::Engine::Current().device().isMobilePlatform;
            engine::Ref<BasicButton> button;
            if (_guiView) {
                const auto& trigger = mobile ? _guiView->mobileGrenadeButton : _guiView->pcGrenadeButton;
                if (trigger) button = trigger->gameObject().GetComponent<BasicButton>();
            }
            grenade->WaitForClick(LockCursorLater(), button);
        }
        // Arrivals only: a departure neither counts nor hands out the medkit.
        auto count = std::make_shared<int>(0);
        if (_inputTurorDisposable) _inputTurorDisposable->Dispose();
        _inputTurorDisposable = _onPlayerAtPoint->SubscribeWithSkip([this, count](const bool& arrived) {
            if (!arrived) return;
            engine::Log::Info(fmt::format("[LevelManager] arrival {0}", *count));
            // The comparison includes the limit: if it were 1, the arrivals seen at counts 0 and 1
            // would just be counted, and the third would hand out the medkit.
            if (*count <= kArrivalsBeforeMedKitTutorial) {
                ++*count;
                return;
            }
            _medKitCount->SetValue(1);
            AddDispose(ReactiveExtensions::DelayedCall(kMedKitTutorialDelay, [this] {
                if (isDisposed() || !_tutorialManager) return;
                std::any finger;
                if (_tutorialPreset) finger = _tutorialPreset->fingerPrefab;
                if (auto medKit = _tutorialManager->GetTutorial<MedKitTutorial>(finger)) {
                    UnlockCursor();
                    engine::Ref<BasicButton> button;
                    if (_guiView && _guiView->medKitBtn) button = _guiView->medKitBtn->gameObject().GetComponent<BasicButton>();
                    medKit->WaitForClick(LockCursorLater(), button);
                    // The arrival subscription ends when the medkit tutorial has been found and
                    // started; until then a further arrival sets the medkit count to 1 again.
                    if (_inputTurorDisposable) _inputTurorDisposable->Dispose();
                }
            }));
        });
    }
}

// The tutorial hook is replaced during play and therefore not registered through AddDispose, so it
// has to be disposed by hand here, before the base class releases the rest.
void LevelManager::OnDispose() {
    if (_inputTurorDisposable) _inputTurorDisposable->Dispose();
    _inputTurorDisposable = nullptr;
    BaseLevelManager::OnDispose();
}
