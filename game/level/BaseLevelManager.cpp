/*
 * Runs one level from its loaded record: it walks the waypoints as steps and their waves in turn,
 * spawns the enemies, moves the cameras, arms the player, picks the difficulty and reports the
 * result. A step owns a commander and a wave owns a unit spawner, and both work on the same enemy
 * list and the same event objects, which the constructor creates once. _stepIndex and _waveIndex
 * say where the level stands, and the load methods expect them to be set first. Whatever has to
 * end with a wave, a step or the level goes into the matching disposal list, so unloading also
 * cancels pending delayed calls. ChooseDifficulty must run before the player is armed, because the
 * damage coefficient is built from the chosen grade.
 */
#include "game/level/BaseLevelManager.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <fmt/format.h>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/device/Cursor.h"
#include "engine/di/Container.h"
#include "engine/log/Log.h"
#include "engine/sdk/PlatformServices.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Button.h"
#include "game/analytics/EventsSender.h"
#include "game/core/ReactiveExtensions.h"
#include "game/enums/EnumNames.h"
#include "game/level/LevelView.h"
#include "game/player/BasePlayerPm.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerPm.h"
#include "game/pool/ObjectPoolSystem.h"
#include "game/pool/ParticlePoolSystem.h"
#include "game/presets/CheckedAccess.h"
#include "game/presets/CompanyLevelCollection.h"
#include "game/presets/DifficultyCollection.h"
#include "game/presets/FarmCollection.h"
#include "game/presets/FarmLevelCollection.h"
#include "game/presets/InteractiveObjectCollection.h"
#include "game/presets/ParticleCollection.h"
#include "game/presets/RewardCollection.h"
#include "game/presets/StrategyPresetCollection.h"
#include "game/presets/UnitPresetCollection.h"
#include "game/presets/WeaponPresetCollection.h"
#include "game/shooter/AimController.h"
#include "game/shooter/FollowTarget.h"
#include "game/shooter/InteractiveWeapon.h"
#include "game/shooter/ShootBehaviour.h"
#include "game/shooter/SniperCameraController.h"
#include "game/tutorial/ITutorialManager.h"
#include "game/tutorial/TutorialPreset.h"
#include "game/ui/GUIView.h"
#include "game/ui/ISceneLoader.h"
#include "game/ui/IWindowStack.h"
#include "game/ui/controls/ButtonTrigger.h"
#include "game/ui/hud/AmmoController.h"
#include "game/ui/hud/CrosshairTransition.h"
#include "game/ui/hud/DebugInfo.h"
#include "game/ui/windows/LoseWindow.h"
#include "game/ui/windows/SettingsWindow.h"
#include "game/ui/windows/StartShoutoutWindow.h"
#include "game/ui/windows/WinWindow.h"
#include "game/units/Commander.h"
#include "game/units/UnitFabric.h"
#include "game/userdata/UserData.h"
#include "game/weapon/WeaponPresetSO.h"

namespace {

template <class T>
void SetShown(const engine::Ref<T>& ref, bool shown) {
    // The whole game object is switched, not just the component, and an empty reference is
    // skipped. The overload below serves references that already point at a game object.
    if (auto* c = ref.get()) c->gameObject().SetActive(shown);
}
void SetShown(const engine::Ref<engine::GameObject>& ref, bool shown) {
    if (auto* o = ref.get()) o->SetActive(shown);
}

// The normal third-person framing. SetThirdPersonFollow applies it at once, and
// SetCameraPosition(false) eases back to it, so both have to use the same values.
const engine::Vector3 kMainShoulderOffset{-0.5f, -0.4f, 0.0f};
constexpr float kMainArmLength = 0.5f;
constexpr float kMainCameraDistance = 1.5f;
const engine::Vector3 kSubShoulderLeft{-1.0f, 0.25f, 0.0f};
const engine::Vector3 kSubShoulderRight{0.5f, 0.25f, 0.0f};
// Only the sub camera's priority is changed in this code: it is raised to 11 while firing and
// lowered to 9 otherwise, and the main camera's is not touched.
constexpr int kSubPriorityFiring = 11;
constexpr int kSubPriorityIdle = 9;

}  // namespace

// ---- DisposalList ----

DisposalList::~DisposalList() { DisposeAll(); }

void DisposalList::Add(engine::DisposablePtr disposable) {
    // Null handles are dropped here, which is why DisposeAll can call Dispose without a test.
    if (disposable) _items.push_back(std::move(disposable));
}

void DisposalList::DisposeAll() {
    // The walk owns what was there when it began; additions meanwhile wait for the next walk.
    auto items = std::move(_items);
    // Leaves the member empty and ready for reuse, so the same list can serve the next wave or
    // step.
    _items.clear();
    // Newest first, so an entry that relies on an earlier one ends before it. A throwing entry is
    // logged and the walk goes on; the destructor runs this walk too, where an escaping exception
    // would end the program.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        try {
            (*it)->Dispose();
        } catch (...) {
            engine::LogUnhandled("DisposalList.DisposeAll");
        }
    }
}

// ---- construction and injection ----

BaseLevelManager::BaseLevelManager(Ctx ctx)
    : _ctx(std::move(ctx)),
      _onUnitDead(std::make_shared<ReactiveEvent<engine::Ref<engine::Transform>>>()),
      _onReadyShoot(std::make_shared<ReactiveEvent<bool>>()),
      _onReloading(std::make_shared<ReactiveEvent<bool>>()),
      _onCanInput(std::make_shared<ReactiveEvent<bool>>()),
      _onPlayerAtPoint(std::make_shared<ReactiveEvent<bool>>()),
      _toggleAI(std::make_shared<ReactiveEvent<bool>>()),
      _onTriggerEnemy(std::make_shared<ReactiveEvent<bool>>()),
      _onNextStep(std::make_shared<ReactiveEvent<>>()),
      _onAllUnitsDeadInWave(std::make_shared<ReactiveEvent<>>()),
      _onAllUnitsDeadInStep(std::make_shared<ReactiveEvent<>>()),
      _unitDead(std::make_shared<BaseUnitPm::UnitEvent>()),
      _onChangeRangeType(std::make_shared<BaseUnitPm::UnitEvent>()),
      _playerPos(std::make_shared<engine::ReactiveProperty<engine::Vector3>>()),
      _enemyUnits(std::make_shared<UnitList>()),
      _shootPointPol(std::make_shared<BaseUnitPm::TransformProperty>()),
      _targetDamageObservable(std::make_shared<BaseUnitPm::DamageObservableProperty>()),
      _medKitCount(std::make_shared<engine::ReactiveProperty<int>>(1)),
      _grenadeCount(std::make_shared<engine::ReactiveProperty<int>>(1)),
      _onBulletFired(std::make_shared<ReactiveEvent<engine::Ref<SniperBullet>>>()),
      _onBulletDestroyed(std::make_shared<ReactiveEvent<engine::Ref<SniperBullet>>>()),
      _lastEnemyInWave(std::make_shared<ReactiveEvent<bool>>()),
      _onPowerDamage(std::make_shared<ReactiveEvent<float>>()),
      _onTab(std::make_shared<ReactiveEvent<>>()),
      _onEscape(std::make_shared<ReactiveEvent<>>()),
      _lifetime(std::make_shared<engine::CancellationTokenSource>()) {
    _levelView = _ctx.view.As<LevelView>();
}

BaseLevelManager::~BaseLevelManager() {
    // Dropped without Dispose: nothing that calls back into this object may keep running.
    _lifetime->Cancel();
    // The kill callbacks capture this object, but during destruction their weak pointer can no
    // longer be locked, so they leave the fields alone.
    KillTween(_cameraMoveTween);
    KillTween(_cameraRotateTween);
    KillTween(_shoulderOffsetTween);
    KillTween(_verticalArmTween);
    KillTween(_cameraDistanceTween);
}

// A missing binding is not an error at this point, except for the shared events, which are logged.
// Methods that cannot work without a collection throw std::logic_error when called, while others
// check and do nothing.
void BaseLevelManager::Inject(engine::di::Container& container) {
    _companyLevelCollection = container.TryResolve<const CompanyLevelCollection>();
    _weaponPresetCollection = container.TryResolve<const WeaponPresetCollection>();
    _farmLevelCollection = container.TryResolve<const FarmLevelCollection>();
    _farmCollection = container.TryResolve<const FarmCollection>();
    _rewardCollection = container.TryResolve<const RewardCollection>();
    _unitPresetCollection = container.TryResolve<const UnitPresetCollection>();
    _difficultyCollection = container.TryResolve<const DifficultyCollection>();
    _particleCollection = container.TryResolve<const ParticleCollection>();
    _interactiveObjectCollection = container.TryResolve<const InteractiveObjectCollection>();
    _tutorialPreset = container.TryResolve<const TutorialPreset>();
    _guiView = container.TryResolve<GUIView>();
    _tutorialManager = container.TryResolve<ITutorialManager>();
    _windowStack = container.TryResolve<IWindowStack>();
    if (auto events = container.TryResolve<GUIManagerEvents>()) _events = *events;
    else engine::Log::Error("BaseLevelManager: the container holds no shared events; the level runs unwired");
    _userData = container.TryResolve<UserData>();
    _strategyPresetCollection = container.TryResolve<const StrategyPresetCollection>();
    _prefabs = container.TryResolve<const engine::PrefabRegistry>();
    _sceneLoader = container.TryResolve<ISceneLoader>();
}

// ---- the virtual slots ----

void BaseLevelManager::Init() {
    // The timer starts with the level manager, and the subscriptions are registered through
    // AddDispose so that they end with this object, whose bare pointer they capture.
    StartLevelTimer();
    AddDispose(_onEscape->SubscribeWithSkip([this] { OnEscape(); }));
    AddDispose(_onTab->SubscribeWithSkip([this] { OnTab(); }));
    if (_events.onWindowHidden)
        AddDispose(_events.onWindowHidden->SubscribeWithSkip(
            [this](const engine::Ref<BaseWindow>& window) { OnWindowHidden(window); }));
}

// Works as a toggle. With the settings window open it closes the window, and the cursor is locked
// again only if no other window still needs it; otherwise it frees the cursor and opens the
// settings.
void BaseLevelManager::OnEscape() {
    engine::Ref<SettingsWindow> settings;
    if (_windowStack) settings = _windowStack->GetWindow<SettingsWindow>();
    if (auto* window = settings.get(); window && window->isActiveAndEnabled()) {
        window->Hide();
        if (!_windowStack->IsAnyActiveWindow()) LockCursor();
        return;
    }
    UnlockCursor();
    if (_windowStack) _windowStack->ShowWindow<SettingsWindow>();
}

// Flips the cursor between locked and free. With _cursorLocked false, a press sets it to true,
// sets _courseLocked to false and shows the free cursor; the next press reverses all of this. So
// here a true _cursorLocked goes with a free cursor, and _courseLocked is the flag that follows
// the real lock.
void BaseLevelManager::OnTab() {
    const bool old = _cursorLocked;
    _cursorLocked = !old;
    _courseLocked = old;
    auto& cursor = engine::Engine::Current().cursor();
    cursor.SetLockState(old ? engine::CursorLockMode::Locked : engine::CursorLockMode::None);
    cursor.SetVisible(!old);
}

void BaseLevelManager::OnWindowHidden(const engine::Ref<BaseWindow>& window) {
    auto* hidden = window.get();
    // The event reports whichever window was hidden; only the settings window returns the player
    // to the game. If OnEscape has already locked the cursor, LockCursor merely repeats the same
    // assignments.
    if (!hidden || !IWindowStack::IsA<SettingsWindow>(*hidden)) return;
    if (_windowStack && _windowStack->IsAnyActiveWindow()) return;
    LockCursor();
    if (auto* platform = engine::sdk::PlatformServices::TryCurrent()) platform->GameplayStart();
}

void BaseLevelManager::EndLevelEvent(const std::string& result) {
    // Marked before sending, so that OnDispose does not add a game-closed result to a level that
    // already reported one.
    _endLevelEventSent = true;
    // Closing the game is reported but is neither a win nor a loss, so it does not count as a
    // result reached.
    if (result != EventsSender::kResultGameClosed) _resultReached = true;
    // Stopping ends the counting but keeps _levelTime, which the next line sends; only
    // StartLevelTimer sets it back to zero.
    StopLevelTimer();
    EventsSender::SendLevelFinish(EventsSender::LevelFinishParameters(CompanyLevel(), result, _levelTime));
}

void BaseLevelManager::StartLevelEvent() {
    EventsSender::SendLevelStart(EventsSender::LevelStartParameters(CompanyLevel()));
}

// ---- cameras ----

void BaseLevelManager::SetupCamera() {
    auto* view = _ctx.view.get();
    if (!view) return;
    auto* main = view->mainVirtualCamera.get();
    auto* sub = view->subVirtualCamera.get();
    if (main && sub) {
        // The main camera starts 0.1 above the sub camera's position and takes its rotation from
        // the player's follow point, when there is one.
        main->transform().SetPosition(sub->transform().position() + engine::Vector3{0.0f, 0.1f, 0.0f});
        if (auto* controller = _playerController.get())
            if (auto* point = controller->followPoint.get()) main->transform().SetRotation(point->rotation());
    }
    SetThirdPersonFollow();
    if (sub) sub->SetPriority(kSubPriorityIdle);
}

void BaseLevelManager::StartLevel() {
    if (auto* gui = _guiView.get()) {
        SetShown(gui->gameplayCanvas, true);
        SetShown(gui->uiCanvas, true);
    }
    SetCamera();
}

void BaseLevelManager::SetCamera() {
    // The commander and the first wave's spawner exist before the player starts moving, so the
    // shared events already have their listeners by then.
    LoadStep();
    if (_playerPm) _playerPm->StartMoveUpdate();
}

void BaseLevelManager::SetThirdPersonFollow() {
    auto* view = _ctx.view.get();
    if (!view) return;
    if (auto* main = view->mainVirtualCamera.get()) {
        main->body = engine::VirtualCameraBody::ThirdPersonFollow;
        main->thirdPersonFollow.cameraDistance = kMainCameraDistance;
        main->thirdPersonFollow.shoulderOffset = kMainShoulderOffset;
        main->thirdPersonFollow.verticalArmLength = kMainArmLength;
        if (auto* controller = _playerController.get()) main->SetFollow(controller->followPoint.get());
    }
    // Remembered for UpdateSubCamera, which falls back to the view's own reference while this one
    // is empty.
    _subThirdPersonFollow = view->subVirtualCamera;
}

// True brings the sub camera up for firing, false lets it drop back. The shoulder is chosen on
// raising from the current waypoint: leftCamera gives the offset at x -1.0, anything else,
// including no waypoint at all, the one at x 0.5.
void BaseLevelManager::UpdateSubCamera(bool value) {
    engine::Ref<engine::VirtualCamera> subRef = _subThirdPersonFollow;
    if (!subRef && _ctx.view) subRef = _ctx.view->subVirtualCamera;
    auto* sub = subRef.get();
    if (!sub) return;
    if (value) {
        const BaseWaypoint* waypoint = CurrentWaypoint();
        sub->thirdPersonFollow.shoulderOffset = waypoint && waypoint->leftCamera ? kSubShoulderLeft : kSubShoulderRight;
        sub->SetPriority(kSubPriorityFiring);
    } else {
        sub->SetPriority(kSubPriorityIdle);
    }
}

// With true, the camera glides in one second from the player's follow point to the pose stored in
// the waypoint; with false, it returns to following the player with the normal framing. The glide
// moves a separate pivot that the main camera follows, so the player's own follow point is not
// disturbed.
void BaseLevelManager::SetCameraPosition(bool value) {
    auto* view = _ctx.view.get();
    if (!view) return;
    auto* main = view->mainVirtualCamera.get();
    engine::Transform* followPoint = _playerController ? _playerController->followPoint.get() : nullptr;
    auto* followTarget = view->followTarget.get();
    if (!value) {
        if (auto* sub = view->subVirtualCamera.get()) sub->SetPriority(kSubPriorityIdle);
        if (main) {
            main->SetFollow(followPoint);
            UpdateCameraSettings(view->mainVirtualCamera, kMainShoulderOffset, kMainArmLength, kMainCameraDistance, 1.0f);
        }
        return;
    }
    auto* controller = view->gameController ? view->gameController->GetComponent<CrosshairTransition>() : nullptr;
    engine::Transform* pivot = controller ? controller->followPoint() : nullptr;
    const BaseWaypoint* waypoint = CurrentWaypoint();
    // Checked before anything is changed, so a missing part leaves the current camera as it was.
    if (!pivot || !followPoint || !waypoint) return;
    // The pivot starts exactly where the camera is already following, so switching the follow
    // target causes no jump.
    pivot->SetPosition(followPoint->position());
    pivot->SetEulerAngles(followPoint->eulerAngles());
    _cameraPivot = engine::Ref<engine::Transform>(pivot);
    if (main) {
        main->SetFollow(pivot->GetChild(0));
        // Offset, arm length and distance all shrink to zero, so the camera ends on the followed
        // child itself and the authored pose is what the player sees.
        UpdateCameraSettings(view->mainVirtualCamera, engine::Vector3{}, 0.0f, 0.0f, 1.0f);
    }
    // Old glides are stopped before new ones start; two tweens writing to the same pivot would
    // fight over it.
    KillTween(_cameraRotateTween);
    KillTween(_cameraMoveTween);
    // Looking around is blocked during the glide, since it would compete with the rotation tween.
    // The completion callback below allows it again.
    if (followTarget) followTarget->CanMoveCamera(false);

    std::weak_ptr<BaseDisposable> weak = weak_from_this();
    _cameraMoveTween = engine::DOMove(*pivot, waypoint->cameraPos, 1.0f)->SetEase(engine::Ease::Linear);
    // Clears the field only when it still holds this very tween, so a late callback cannot erase
    // its replacement. The weak pointer is locked first because the manager may be gone by then.
    _cameraMoveTween->OnKill([this, weak, raw = _cameraMoveTween.get()] {
        if (weak.lock() && _cameraMoveTween.get() == raw) _cameraMoveTween = nullptr;
    });
    // The values are copied because the callback runs a second later, when the waypoint pointer
    // into _level may no longer be valid.
    const bool noEnemy = waypoint->noEnemy;
    const float top = waypoint->topClamp, bot = waypoint->botClamp, left = waypoint->leftClamp,
                right = waypoint->rightClamp;
    engine::Ref<FollowTarget> followRef = view->followTarget;
    _cameraRotateTween = engine::DOLocalRotate(*pivot, waypoint->cameraRot, 1.0f)->SetEase(engine::Ease::Linear);
    _cameraRotateTween->OnComplete([followRef, noEnemy, top, bot, left, right] {
        auto* target = followRef.get();
        if (!target) return;
        target->CanMoveCamera(true);
        // A waypoint without enemies keeps whatever look limits were set before.
        if (!noEnemy) target->SetBorder(top, bot, left, right);
    });
    _cameraRotateTween->OnKill([this, weak, raw = _cameraRotateTween.get()] {
        if (weak.lock() && _cameraRotateTween.get() == raw) _cameraRotateTween = nullptr;
    });
}

// Acts on false only, so it can be attached directly to an event that also reports true.
void BaseLevelManager::StopCameraAnimation(bool value) {
    if (value) return;
    KillTween(_cameraRotateTween);
    KillTween(_cameraMoveTween);
}

// Eases the three framing values of a camera to new targets over `duration`. Running tweens are
// killed first, even when the camera is empty, so a new request replaces the old one from wherever
// the values stand.
void BaseLevelManager::UpdateCameraSettings(engine::Ref<engine::VirtualCamera> camera, engine::Vector3 shoulderOffset,
                                            float verticalArmLength, float cameraDistance, float duration) {
    KillTween(_shoulderOffsetTween);
    KillTween(_verticalArmTween);
    KillTween(_cameraDistanceTween);
    if (!camera) return;
    std::weak_ptr<BaseDisposable> weak = weak_from_this();
    // Shared setup for the three tweens: it ties the tween to the camera and stores it in its
    // field. The callback holds `field` by reference, which is sound because it names a member of
    // this object and is touched only after the weak pointer has been locked.
    auto settle = [&](std::shared_ptr<engine::Tween> tween, std::shared_ptr<engine::Tween>& field) {
        tween->SetEase(engine::Ease::OutQuad)->SetLink(camera);
        field = tween;
        tween->OnKill([weak, &field, raw = tween.get()] {
            if (weak.lock() && field.get() == raw) field = nullptr;
        });
    };
    // Reader and writer both look the camera up again through the reference, so a camera destroyed
    // in mid-tween is skipped rather than dereferenced.
    settle(engine::To<engine::Vector3>(
               [camera] { return camera ? camera->thirdPersonFollow.shoulderOffset : engine::Vector3{}; },
               [camera](const engine::Vector3& v) {
                   if (auto* c = camera.get()) c->thirdPersonFollow.shoulderOffset = v;
               },
               shoulderOffset, duration),
           _shoulderOffsetTween);
    settle(engine::To<float>([camera] { return camera ? camera->thirdPersonFollow.verticalArmLength : 0.0f; },
                             [camera](const float& v) {
                                 if (auto* c = camera.get()) c->thirdPersonFollow.verticalArmLength = v;
                             },
                             verticalArmLength, duration),
           _verticalArmTween);
    settle(engine::To<float>([camera] { return camera ? camera->thirdPersonFollow.cameraDistance : 0.0f; },
                             [camera](const float& v) {
                                 if (auto* c = camera.get()) c->thirdPersonFollow.cameraDistance = v;
                             },
                             cameraDistance, duration),
           _cameraDistanceTween);
}

void BaseLevelManager::KillTween(std::shared_ptr<engine::Tween>& tween) {
    // The field is emptied before Kill runs, so a kill callback finds it no longer holds that
    // tween and leaves it alone. The local copy keeps the tween alive until the call returns.
    if (auto t = std::move(tween)) t->Kill();
}

// ---- restart, win check, steps and waves ----

void BaseLevelManager::Reload() {
    StartLevelTimer();
    // With these flags left set, CheckCanWinLevel would return at once on the new attempt and
    // OnDispose would send no closing event.
    _endLevelEventSent = false;
    _resultReached = false;
}

void BaseLevelManager::CheckCanWinLevel() {
    // A level already won or lost, or a step index past the last waypoint, has nothing left to win.
    if (_resultReached || _endLevelEventSent) return;
    const auto& waypoints = _level.waypoints;
    if (_stepIndex < 0 || static_cast<std::size_t>(_stepIndex) >= waypoints.size()) return;
    if (_waveIndex != static_cast<int>(waypoints.size()) - 1) return;
    const BaseWave* wave = CurrentWave();
    if (wave && !wave->enemies.empty()) return;
    if (_basePlayerPm) _basePlayerPm->StopMoveUpdate();
    WinLevel();
}

void BaseLevelManager::LoadPlayer() {}

// Loads the step the indexes point at, commander first. It unloads nothing and sends no step
// event; LoadNewStep does that when moving on.
void BaseLevelManager::LoadStep() {
    const auto& waypoint = preset_access::At(_level.waypoints, _stepIndex, "level waypoints");
    if (!waypoint.noEnemy) CreateCommander();
    LoadWave();
}

// Gathers the spawn, exit and cover points of the current wave and the standing positions of the
// whole waypoint into a new commander. The three spawn lists are filled in one loop, so the same
// index in each means the same enemy.
void BaseLevelManager::CreateCommander() {
    const auto& waypoint = preset_access::At(_level.waypoints, _stepIndex, "level waypoints");
    const auto& wave = preset_access::At(waypoint.waves, _waveIndex, "waypoint waves");
    Commander::Ctx ctx;
    for (const BaseEnemyPoint& record : wave.enemies) {
        ctx.spawn.push_back(record.spawnPoint);
        ctx.spawnExitPoints.push_back(record.exitPoint);
        ctx.spawnFirePoints.push_back(record.coverPoints);
    }
    ctx.positions = waypoint.enemyPositions;
    for (EnemyPointRangeType type : waypoint.enemyPositionsType) ctx.typeRangePositions.push_back(static_cast<int>(type));
    ctx.isHighCover = waypoint.enemyHighCover;
    ctx.isLocked = waypoint.isLockedCover;
    ctx.isLeftStand = waypoint.enemyStandPositionIsLeft;
    ctx.highCoverPositions = waypoint.enemyStandPositionCover;
    ctx.enemyOnScreen = waypoint.EffectiveEnemyOnScreen();
    // These are shared objects, not copies: the spawner of a wave gets the same events, which is
    // how the commander hears of its units.
    ctx.playerOnPoint = _onPlayerAtPoint;
    ctx.onTriggerEnemy = _onTriggerEnemy;
    ctx.onDead = _unitDead;
    ctx.onChangeRangeType = _onChangeRangeType;
    _commander = std::make_shared<Commander>(std::move(ctx));
    _commander->SetUnits(_enemyUnits);
    // Registered with the step, not the wave, so the commander survives from one wave to the next
    // until UnloadStep.
    _stepDisposables.Add(_commander);
}

// Builds the spawner of one wave. The point, one-time, kami and type lists are filled together,
// one entry for each enemy record, so their indexes match.
std::shared_ptr<UnitFabric> BaseLevelManager::CreateWaveSpawner(const BaseWave& wave,
                                                               engine::Ref<engine::Transform> playerTransform,
                                                               std::shared_ptr<UnitFabric::TransformList> unitsTransform) {
    UnitFabric::Ctx ctx;
    std::vector<bool> oneTime, onlyKami;
    std::vector<int> types;
    for (const BaseEnemyPoint& record : wave.enemies) {
        ctx.spawnPoints.push_back(record.spawnPoint);
        oneTime.push_back(record.oneTimeSpawn);
        onlyKami.push_back(record.onlyKami);
        types.push_back(static_cast<int>(record.rangeType));
    }
    ctx.oneTimeSpawnPoints = std::move(oneTime);
    ctx.onlyKamiSpawnPoints = std::move(onlyKami);
    ctx.typeSpawnPoints = std::move(types);
    ctx.OnAllUnitsDead = _onAllUnitsDeadInWave;
    ctx.onUnitDead = _onUnitDead;
    ctx.objectPoolSystem = _ctx.objectPoolSystem;
    ctx.showHideBackground = _events.toggleBackground;
    ctx.playerOnPoint = _onPlayerAtPoint;
    ctx.toggleAI = _toggleAI;
    ctx.onTriggerEnemy = _onTriggerEnemy;
    ctx.playerTransform = std::move(playerTransform);
    ctx.unitsTransform = std::move(unitsTransform);
    ctx.enemyUnits = _enemyUnits;
    ctx.aimTarget = _shootPointPol;
    ctx.difficultyCoef = _difficultyCoef;
    ctx.onDead = _unitDead;
    ctx.onChangeRangeType = _onChangeRangeType;
    ctx.targetDamageObservable = _targetDamageObservable;
    ctx.particleEffect = _events.particleEffect;
    ctx.lastEnemyInWave = _lastEnemyInWave;
    ctx.isSlowMoActive = wave.isSlowMoActive;
    ctx.particlePoolSystem = particlePoolSystem;
    ctx.prefabs = _prefabs;
    auto fabric = std::make_shared<UnitFabric>(std::move(ctx));
    // In the list before anything can throw, so an unload still ends it.
    _waveDisposables.Add(fabric);
    // Runs after the context is complete and before the caller adds any spawner process.
    fabric->Construct(_unitPresetCollection, _strategyPresetCollection, _weaponPresetCollection);
    return fabric;
}

// Creates the spawner and gives it one process for each enemy record. Nothing earlier is unloaded
// here, so callers that replace a wave call UnloadWave first.
void BaseLevelManager::LoadWave() {
    const auto& waypoint = preset_access::At(_level.waypoints, _stepIndex, "level waypoints");
    const auto& wave = preset_access::At(waypoint.waves, _waveIndex, "waypoint waves");
    engine::Ref<engine::Transform> player;
    if (_basePlayerPm) player = engine::Ref<engine::Transform>(_basePlayerPm->Transform());
    auto fabric = CreateWaveSpawner(wave, player, std::make_shared<UnitFabric::TransformList>());
    for (std::size_t i = 0; i < wave.enemies.size(); ++i) {
        const BaseEnemyPoint& record = wave.enemies[i];
        UnitFabric::SpawnerProcess process;
        process.spawnPoint = record.spawnPoint;
        process.startSit = record.sit;
        process.helmet = record.helmet;
        // The preset is taken at the enemy's own index, so a wave with four enemies needs
        // idUnitPresets entries 0 to 3.
        process.unitPresetIndex = preset_access::At(wave.idUnitPresets, static_cast<int>(i), "wave idUnitPresets");
        // Delays, units and spawned flags belong together by index; each process here holds
        // exactly one unit, so each list has one entry.
        process.delays = {1.0f};
        process.units = {TypeUnit::Rifleman};
        process.spawned = {false};
        fabric->AddSpawnerProcess(std::move(process));
    }
    auto units = fabric->GetListUnits();
    engine::Ref<AimController> aim = _ctx.aimController;
    // The aim controller gets the unit list only after the delay. The callback holds the list
    // itself and a checked reference rather than this object, and unloading the wave first cancels
    // it.
    _waveDisposables.Add(ReactiveExtensions::DelayedCall(kNextWaveDelay, [aim, units] {
        if (auto* controller = aim.get()) controller->AddEnemy(units.get());
    }));
}

void BaseLevelManager::LoadNewWave() {
    const auto& waypoint = preset_access::At(_level.waypoints, _stepIndex, "level waypoints");
    ++_waveIndex;
    // The cast matters: with no waves the unsigned size minus one would wrap to a huge number,
    // whereas -1 makes the step end at once. With two waves, index 1 becomes 2, which is above 1,
    // and the next step begins.
    if (_waveIndex > static_cast<int>(waypoint.waves.size()) - 1) {
        if (!waypoint.noEnemy) _onAllUnitsDeadInStep->Notify();
        UnloadWave();
        LoadNewStep();
        return;
    }
    // Must come before the delayed call is added, since both use the same list and unloading
    // afterwards would cancel the new wave.
    UnloadWave();
    _waveDisposables.Add(ReactiveExtensions::DelayedCall(kNextWaveDelay, [this] { LoadWave(); }));
    // ActiveEnemy looks at the level record, not at spawned units, so it can schedule the trigger
    // although the wave itself is still waiting to load.
    if (_waveIndex > 0) ActiveEnemy(true);
}

void BaseLevelManager::AppendDelayedTrigger() {
    // Kept in the wave's list, so a wave that ends before the delay runs out does not alert the
    // next one.
    _waveDisposables.Add(ReactiveExtensions::DelayedCall(kTriggerDelay, [this] { _onTriggerEnemy->Notify(true); }));
}

void BaseLevelManager::ActiveEnemy(bool value) {
    // Past the last waypoint or wave (a won level, a step ended early) there is nobody to trigger.
    const BaseWave* wave = CurrentWave();
    if (!wave || wave->enemies.empty() || !value) return;
    // Enemies of the first wave attack by themselves only if the waypoint says so; later waves
    // always do. The waypoint cannot be null here, because CurrentWave found a wave in it.
    if (CurrentWaypoint()->enemiesAttackFirst || _waveIndex > 0) AppendDelayedTrigger();
}

void BaseLevelManager::ActiveShotEnemy(bool value) {
    if (!value) return;
    const BaseWave* wave = CurrentWave();
    // The counterpart for waypoints where the player opens the fight: the first shot of the step
    // alerts the enemies, and further shots find _firstShot false until LoadNewStep sets it again.
    if (!wave || wave->enemies.empty() || CurrentWaypoint()->enemiesAttackFirst || !_firstShot) return;
    _firstShot = false;
    AppendDelayedTrigger();
}

// Moves to the next waypoint or wins the level after the last one. On a win the step index stays
// past the end, so CurrentWaypoint then gives null and the methods that rely on it do nothing.
void BaseLevelManager::LoadNewStep() {
    if (_events.onReload) _events.onReload->Notify();
    ++_stepIndex;
    _firstShot = true;
    // Reset before the commander is created, because CreateCommander reads the wave at this index.
    _waveIndex = 0;
    if (_stepIndex > static_cast<int>(_level.waypoints.size()) - 1) {
        WinLevel();
        return;
    }
    // The old commander is disposed before the new one is added to the same list; in the other
    // order the new one would be disposed as well.
    UnloadStep();
    if (!_level.waypoints[static_cast<std::size_t>(_stepIndex)].noEnemy) CreateCommander();
    _onNextStep->Notify();
    // The wave list is cleared just before the delayed load is put into it, so only that call is
    // pending.
    UnloadWave();
    _waveDisposables.Add(ReactiveExtensions::DelayedCall(kNextWaveDelay, [this] { LoadWave(); }));
}

void BaseLevelManager::GoNextPoint() {
    const BaseWaypoint* waypoint = CurrentWaypoint();
    if (!waypoint) return;
    // Placed past the last wave so that the next LoadNewWave moves on to the next step. With three
    // waves it becomes 3, then 4, which is above 2.
    _waveIndex = static_cast<int>(waypoint->waves.size());
    if (!_level.withoutEnemy && !waypoint->noEnemy) {
        // The commander drops the dead from the shared list while we kill: walk a copy.
        const UnitList units = *_enemyUnits;
        for (auto it = units.rbegin(); it != units.rend(); ++it)
            if (const auto& unit = *it; unit && !unit->isDead()) unit->Kill();
        // After the kills this method loads nothing itself; only a waypoint or level without
        // enemies advances directly below.
        return;
    }
    LoadNewWave();
}

// ---- results ----

void BaseLevelManager::WinLevel() {
    MarkResultReached();
    _onCanInput->Notify(false);
    if (_events.showWin) _events.showWin->Notify();
    UnlockCursor();
}

// Unlike a win, this empties the step and wave lists and raises no window event here. A later
// unload finds the lists empty and has nothing to do.
void BaseLevelManager::LoseLevel() {
    MarkResultReached();
    UnloadStep();
    UnloadWave();
    _onCanInput->Notify(false);
    UnlockCursor();
}

// Three lists for three lifetimes. Disposing one does not touch the others, so a new step has to
// clear both the step and the wave list.
void BaseLevelManager::UnloadStep() { _stepDisposables.DisposeAll(); }
void BaseLevelManager::UnloadWave() { _waveDisposables.DisposeAll(); }
void BaseLevelManager::UnloadLevel() { _levelDisposables.DisposeAll(); }

// ---- difficulty and rewards ----

DifficultyType BaseLevelManager::GradeFor(int deltaPower, int counterAfterBuyWeapon) {
    if (deltaPower <= -40) return DifficultyType::VeryHard;
    if (deltaPower <= 0) return DifficultyType::Hard;
    if (deltaPower <= 800) return DifficultyType::Medium;
    if (counterAfterBuyWeapon >= 3) return DifficultyType::Easy;
    if (counterAfterBuyWeapon >= 1) return DifficultyType::EasyPlus;
    return DifficultyType::Medium;
}

// Rounds the equipped weapon's power up and subtracts the power the campaign entry asks for, so a
// negative result means the weapon is too weak. A power of 120.3 against a level of 150 becomes
// 121 - 150 = -29, which GradeFor calls Hard.
void BaseLevelManager::CalculateDeltaPower() {
    if (!_userData || !_weaponPresetCollection || !_companyLevelCollection)
        throw std::logic_error("BaseLevelManager: the delta power needs the save, the weapons and the campaign");
    const int id = _userData->EquippedWeaponId(TypeLevel::Shootout);
    const auto data = _userData->GetWeaponData(id);
    const auto preset = _weaponPresetCollection->GetPresetWithId(id);
    float power = preset->GetPower(data->weaponUpgradeData);
    // A preset without the stats the score needs (a zero magazine, say) scores no number: say so and
    // count it as no power rather than converting it.
    if (!std::isfinite(power)) {
        engine::Log::Error(fmt::format("BaseLevelManager: weapon {} has no usable power score; counted as 0", id));
        power = 0.0f;
    }
    // The ceiling first, then the subtraction.
    constexpr float kLimit = 1e9f;
    // Converting a float outside the range of int is undefined in C++, so the value is held within
    // a thousand million either way first, which also leaves room for the subtraction.
    const int ceiled = static_cast<int>(std::clamp(std::ceil(power), -kLimit, kLimit));
    _deltaPower = ceiled - _companyLevelCollection->GetPowerLevel(CampaignEntryIndex());
    if (_events.deltaPower) _events.deltaPower->SetValue(_deltaPower);
}

void BaseLevelManager::ChooseDifficulty() {
    if (!_difficultyCollection || !_companyLevelCollection)
        throw std::logic_error("BaseLevelManager: the difficulty needs the difficulty and campaign collections");
    // The gap is measured afresh each time: the start routines choose once the level file has loaded.
    CalculateDeltaPower();
    DifficultyType grade = _companyLevelCollection->GetDifficultyType(CampaignEntryIndex());
    // A grade set in the campaign wins; None means it is to be worked out from the power gap. The
    // gap has been measured and published in both cases.
    if (grade == DifficultyType::None) {
        const int counter = _events.counterAfterBuyWeapon ? _events.counterAfterBuyWeapon->Value() : 0;
        grade = GradeFor(_deltaPower, counter);
    }
    _difficulty = _difficultyCollection->GetDifficultyChecked(grade);
}

// Pays the amount TakeCampaignReward stored, so it has to run after that; following a loss this is
// the reduced amount.
void BaseLevelManager::AdReward() { AddSoftCurrency(_levelReward); }

// The search does not stop at the first match, so the last soft currency entry wins: amounts of
// 100 at index 0 and 40 at index 2 give count 40 and position 2.
BaseLevelManager::SoftCurrencyEntry BaseLevelManager::FindSoftCurrency(const std::vector<ItemCount>& rewards) {
    SoftCurrencyEntry entry;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        if (rewards[i].Id != ItemIds::SoftCurrency) continue;
        entry.count = rewards[i].Count;
        entry.position = static_cast<int>(i);
        entry.found = true;
    }
    return entry;
}

// Looks up the rewards of the current campaign entry and stores them, but pays nothing.
BaseLevelManager::SoftCurrencyEntry BaseLevelManager::TakeCampaignReward(bool win) {
    if (!_companyLevelCollection)
        throw std::logic_error("BaseLevelManager: the level's reward needs the campaign collection");
    _levelRewards = _companyLevelCollection->GetItemRewards(CampaignEntryIndex());
    const SoftCurrencyEntry entry = FindSoftCurrency(_levelRewards);
    // A loss is worth a quarter, rounded down: 50 becomes 12. Only _levelReward is reduced; the
    // returned entry and _levelRewards keep the full amount, so callers must scale those
    // themselves.
    _levelReward = win ? entry.count : entry.count / 4;
    return entry;
}

// `last` is the last valid index, not the count: with last 3 the sequence is 0, 1, 2, 3, 0. An
// index beyond the end also returns to 0.
int BaseLevelManager::NextCyclic(int index, int last) { return index >= last ? 0 : index + 1; }

int BaseLevelManager::CompanyLevel() const { return _events.companyLevel ? _events.companyLevel->Value() : 1; }

// Campaign levels count from 1 and entries from 0, so level 5 is entry 4. The collection limits
// the index, if there is one; without it the plain index is returned.
int BaseLevelManager::CampaignEntryIndex() const {
    const int index = CompanyLevel() - 1;
    return _companyLevelCollection ? _companyLevelCollection->ClampedIndex(index) : index;
}

// Reads the shared balance and writes the sum back, without any limit, so a negative amount would
// lower it.
void BaseLevelManager::AddSoftCurrency(int amount) {
    if (_events.softCurrency) _events.softCurrency->SetValue(_events.softCurrency->Value() + amount);
}

// Adds the items to the save one by one. AddSoftCurrency goes through the shared property instead,
// so paying the same reward through both would have to be avoided by the caller.
void BaseLevelManager::PayItems(const std::vector<ItemCount>& items) {
    if (!_userData) return;
    for (const ItemCount& item : items) _userData->AddUserAmount(item);
}

void BaseLevelManager::HideGameplayCanvases() {
    if (auto* gui = _guiView.get()) {
        SetShown(gui->gameplayCanvas, false);
        SetShown(gui->uiCanvas, false);
    }
}

void BaseLevelManager::StopPlayerInput() {
    _onReadyShoot->Notify(false);
    _onCanInput->Notify(false);
}

void BaseLevelManager::ShowWinReward(const std::vector<ItemCount>& rewards) {
    if (!_windowStack) return;
    // The span points into the caller's list and copies nothing, so it is valid only as long as
    // that list is.
    if (auto window = _windowStack->GetWindow<WinWindow>()) window->ShowReward(std::span<const ItemCount>(rewards));
}

void BaseLevelManager::ShowLoseReward(const std::vector<ItemCount>& rewards) {
    if (!_windowStack) return;
    if (auto window = _windowStack->GetWindow<LoseWindow>()) window->ShowReward(std::span<const ItemCount>(rewards));
}

// ---- interface, cursor, menu ----

void BaseLevelManager::ShowHideMobileButtons() {
    auto* gui = _guiView.get();
    if (!gui) return;
    // The med kit and grenade buttons depend on the campaign level on both platforms; the platform
    // only decides which of the two grenade buttons is used.
    const bool withItems = CompanyLevel() >= kMobileButtonsLevel;
    // The mobile branch does not touch the two fire buttons; only the other branch hides them.
    if (engine::Engine::Current().device().isMobilePlatform) {
        SetShown(gui->reloadButton, true);
        SetShown(gui->pcGrenadeButton, false);
        SetShown(gui->medKitBtn, withItems);
        SetShown(gui->mobileGrenadeButton, withItems);
    } else {
        SetShown(gui->fireButton, false);
        SetShown(gui->reloadButton, false);
        SetShown(gui->mobileGrenadeButton, false);
        SetShown(gui->sniperFireButton, false);
        SetShown(gui->medKitBtn, withItems);
        SetShown(gui->pcGrenadeButton, withItems);
    }
}

void BaseLevelManager::ShowDebug(bool value) {
    auto* gui = _guiView.get();
    auto* debug = gui ? gui->debugInfo.get() : nullptr;
    if (!debug) return;
    // The labels are refreshed only on showing, so hiding is cheap and leaves the old texts in
    // place.
    if (value) {
        if (auto* v = debug->difficultView.get())
            v->SetValue(_difficulty ? EnumName(_difficulty->difficultyType) : std::string());
        if (auto* v = debug->deltaPower.get()) v->SetValue(std::to_string(_deltaPower));
        if (auto* v = debug->currentLvl.get()) v->SetValue(std::to_string(CompanyLevel()));
        if (auto* v = debug->totalDpsTtk.get()) v->SetValue(fmt::format("{}", _difficultyCoef));
    }
    if (debug->panel) debug->ShowDebug(value);
}

void BaseLevelManager::LockCursor() {
    _courseLocked = true;
    // The engine may already be gone when this runs during teardown, so the flag is set regardless
    // and the device only if there is one. UnlockCursor, which OnDispose calls, follows the same
    // rule.
    if (auto* engine = engine::Engine::TryCurrent()) {
        engine->cursor().SetLockState(engine::CursorLockMode::Locked);
        engine->cursor().SetVisible(false);
    }
}

void BaseLevelManager::UnlockCursor() {
    _courseLocked = false;
    if (auto* engine = engine::Engine::TryCurrent()) {
        engine->cursor().SetLockState(engine::CursorLockMode::None);
        engine->cursor().SetVisible(true);
    }
}

void BaseLevelManager::LoadLevelSelection() {
    // The cursor is freed before the loader is looked up, so the player has it even when no menu
    // can be loaded.
    UnlockCursor();
    if (auto* loader = SceneLoader()) loader->LoadLevelMetaScene(true);
    else engine::Log::Error("BaseLevelManager: no scene loader is bound; the menu cannot be loaded");
}

ISceneLoader* BaseLevelManager::SceneLoader() const { return _sceneLoader.get(); }

// True while the start window is on screen or still waiting its turn in the stack, so checking
// only the visible window would miss the second case.
bool BaseLevelManager::StartWindowPending() const {
    if (!_windowStack) return false;
    if (auto window = _windowStack->GetWindow<StartShoutoutWindow>(); window && window->IsShown()) return true;
    return _windowStack->WindowInStack<StartShoutoutWindow>();
}

// ---- timer ----

void BaseLevelManager::StartLevelTimer() {
    // Stops a timer that is still running; with two of them active, the level time would grow
    // twice as fast.
    StopLevelTimer();
    _levelTime = 0.0f;
    _timerDisposable = AddDispose(ReactiveExtensions::StartUpdate(
        [this] { _levelTime += engine::Engine::Current().time().deltaTime(); }));
}

void BaseLevelManager::StopLevelTimer() {
    if (auto timer = std::move(_timerDisposable)) timer->Dispose();
}

// ---- arming the player ----

engine::Task<> BaseLevelManager::SetupEquippedWeaponFirstTime(engine::Ref<engine::Transform> playerViewInstance) {
    const engine::CancellationToken token = lifetimeToken();
    if (token.IsCancellationRequested()) co_return;
    if (!_weaponPresetCollection || !_userData || !_prefabs)
        throw std::logic_error("BaseLevelManager: arming the player needs the weapons, the save and the templates");

    // Both lambdas capture by reference, which holds across the waits because the captured locals
    // and parameters live in the coroutine's own frame.
    auto makeWeapon = [&](int id, WeaponStats& stats, std::shared_ptr<WeaponPresetSO>& preset) -> InteractiveWeapon* {
        preset = _weaponPresetCollection->GetPresetWithId(id);
        stats = preset->GetWeaponStats(_userData->GetWeaponData(id)->weaponUpgradeData);
        const engine::Prefab* prefab = _prefabs->Find(preset->gunPrefab);
        if (!prefab)
            throw std::runtime_error(fmt::format("BaseLevelManager: no gun template \"{}\" for weapon {}",
                                                 preset->gunPrefab, id));
        engine::GameObject& gun = engine::Instantiate(*prefab, _levelObjectsParent.get());
        auto* weapon = gun.GetComponent<InteractiveWeapon>();
        if (!weapon)
            throw std::runtime_error(fmt::format("BaseLevelManager: gun template \"{}\" has no weapon", preset->gunPrefab));
        weapon->InitPreset(preset, stats);
        weapon->Init(_events.onReload, _events.onChangedAmmo,
                     playerViewInstance ? &playerViewInstance->gameObject() : nullptr);
        return weapon;
    };
    // Searched anew on each call, because the controller may appear or vanish during a wait.
    // Without a stored controller it looks below the player view.
    auto shooter = [&]() -> ShootBehaviour* {
        PlayerController* controller = _playerController.get();
        if (!controller && playerViewInstance)
            controller = playerViewInstance->gameObject().GetComponentInChildren<PlayerController>(true);
        return controller ? controller->shotBehaviour.get() : nullptr;
    };

    WeaponStats revolverStats;
    std::shared_ptr<WeaponPresetSO> revolverPreset;
    engine::Ref<InteractiveWeapon> revolver(makeWeapon(kRevolverId, revolverStats, revolverPreset));

    co_await engine::NextFixedUpdate(token);
    if (auto* weapon = revolver.get()) {
        weapon->transform().SetLocalScale(engine::Vector3{kRevolverScale, kRevolverScale, kRevolverScale});
        weapon->PickUp(false);
        // The revolver is added before the equipped weapon, and the shooter receives them in that
        // order.
        if (auto* behaviour = shooter()) behaviour->AddWeapon(weapon);
    }

    co_await engine::NextFixedUpdate(token);
    // Read after the waits, so the id is the one equipped at this moment rather than at the start
    // of the method.
    const int equippedId = _userData->EquippedWeaponId(TypeLevel::Shootout);
    WeaponStats stats;
    std::shared_ptr<WeaponPresetSO> preset;
    engine::Ref<InteractiveWeapon> equipped(makeWeapon(equippedId, stats, preset));

    co_await engine::NextFixedUpdate(token);
    if (auto* weapon = equipped.get()) {
        weapon->PickUp(false);
        if (auto* behaviour = shooter()) behaviour->AddWeapon(weapon);
    }
    _damagePerSecond = stats.damage * stats.fireRate;
    // With a damage of 20, a fire rate of 5, a damage factor of 0.5 and a time to kill of 2 this
    // gives 20 * 5 * 0.5 * 2 = 100. Wave spawners copy the coefficient when they are created, so
    // arming has to come before the first wave.
    if (_difficulty) _difficultyCoef = _damagePerSecond * _difficulty->damageDealtCoef * _difficulty->timeToKill;
    else engine::Log::Warning("BaseLevelManager: no difficulty chosen before arming; the coefficient stays as it is");
    if (auto* view = _ctx.view.get()) {
        FollowTarget* follow = view->mainCamera ? view->mainCamera->GetComponent<FollowTarget>() : nullptr;
        if (!follow) follow = view->followTarget.get();
        // A weapon of the Revolver type gets no camera recoil, whatever its stats say.
        if (follow) follow->InitRecoil(preset->uniqueWeaponType == WeaponType::Revolver ? 0.0f : stats.recoilPower);
    }
    if (auto* ammo = _ctx.ammoController.get()) ammo->Init(_events.onChangedAmmo, stats.magazineCapacity);
}

// ---- lookups ----

const BaseWaypoint* BaseLevelManager::CurrentWaypoint() const {
    // The negative test comes before the cast, which would turn -1 into a huge index. The pointer
    // refers into _level, so it must not be kept once the level is replaced.
    if (_stepIndex < 0 || static_cast<std::size_t>(_stepIndex) >= _level.waypoints.size()) return nullptr;
    return &_level.waypoints[static_cast<std::size_t>(_stepIndex)];
}

const BaseWave* BaseLevelManager::CurrentWave() const {
    const BaseWaypoint* waypoint = CurrentWaypoint();
    if (!waypoint || _waveIndex < 0 || static_cast<std::size_t>(_waveIndex) >= waypoint->waves.size()) return nullptr;
    return &waypoint->waves[static_cast<std::size_t>(_waveIndex)];
}

// ---- level file and life ----

void BaseLevelManager::RequestLevelFile(const std::string& name, std::function<void(BaseLevelHolder)> onLoaded) {
    if (isDisposed()) return;
    // A newer request replaces the older one, so two files cannot both be delivered to the level.
    if (_levelFileRequest) _levelFileRequest->Dispose();
    const std::string file = JsonReader::LevelFileName(name);
    _levelFileRequest = AddDispose(JsonReader::GetJsonDataFromFile<BaseLevelHolder>(
        name,
        [this, onLoaded = std::move(onLoaded)](BaseLevelHolder level) {
            // The result may arrive after the level has been left, so both callbacks check for
            // that before touching anything.
            if (isDisposed() || _lifetime->IsCancellationRequested()) return;
            if (onLoaded) onLoaded(std::move(level));
        },
        [this, file](const std::string& reason) {
            if (isDisposed() || _lifetime->IsCancellationRequested()) return;
            engine::Log::Error(fmt::format("Level file \"{}\" could not be loaded ({}); back to the menu", file, reason));
            // On failure onLoaded is not called; the player is taken back to the menu instead of
            // waiting in an empty scene.
            LoadLevelSelection();
        }));
}

engine::CancellationToken BaseLevelManager::lifetimeToken() const { return _lifetime->token(); }

void BaseLevelManager::OnDispose() {
    // Cancelled first, so that callbacks and waiting coroutines see the end before the objects
    // they use are taken down.
    _lifetime->Cancel();
    if (auto request = std::move(_levelFileRequest)) request->Dispose();
    KillTween(_cameraMoveTween);
    KillTween(_cameraRotateTween);
    KillTween(_shoulderOffsetTween);
    KillTween(_verticalArmTween);
    KillTween(_cameraDistanceTween);
    ShowDebug(false);
    UnloadLevel();
    // A loss leaves the wave and the step loaded: neither may outlive the scene.
    UnloadWave();
    UnloadStep();
    UnlockCursor();
    // Reached only when no finish event was sent, which means the level was left before a result
    // was reported. It comes last, and EndLevelEvent also stops the timer.
    if (!_endLevelEventSent) EndLevelEvent(EventsSender::kResultGameClosed);
}
