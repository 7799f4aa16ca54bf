#pragma once

// The base of the campaign, boss and sniper level managers: plays a level file as a chain of steps
// (one per waypoint), each of one or more waves, and owns what a level needs around that: the three
// disposal lists (wave, step, level), the level timer and analytics, the difficulty choice and the
// rewards' shared arithmetic, the player's first weapons, the cover view's cameras, the cursor, the
// HUD buttons of the device class and the debug panel.
//
// Life: the installer makes it with Create<T> (construct, inject, Init: a base constructor cannot
// reach the subclass's Init), disposes it explicitly when the scene unloads, and holds it by
// shared_ptr. Subclasses supply the level file, the player, the waves and the results.
//
// Disposal ends everything the manager started: the file request and every routine (through
// lifetimeToken()), the three lists (so no spawner or commander outlives the scene), the timer and
// the debug-console commands it registered. An attempt left without a result sends "level_finish"
// with "game_closed" exactly once.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tween.h"
#include "game/core/BaseDisposable.h"
#include "game/core/GUIManagerEvents.h"
#include "game/core/ReactiveEvent.h"
#include "game/items/ItemCount.h"
#include "game/level/JsonReader.h"
#include "game/presets/DifficultyPresetSO.h"
#include "game/presets/DifficultyType.h"
#include "game/presets/LevelRecords.h"
#include "game/units/BaseUnitPm.h"

namespace engine::di {
class Container;
}

class AimController;
class AmmoController;
class BaseLevelView;
class BasePlayerPm;
class BossHealthBar;
class Commander;
class CompanyLevelCollection;
class DifficultyCollection;
class FarmCollection;
class FarmLevelCollection;
class GrenadeButton;
class GUIView;
class InteractiveObjectCollection;
class ISceneLoader;
class ITutorialManager;
class IWindowStack;
class LevelView;
class ObjectPoolSystem;
class ParticleCollection;
class ParticlePoolSystem;
class PlayerController;
class PlayerPm;
class PointBarController;
class RewardCollection;
class SniperBullet;
class SniperCameraController;
class StrategyPresetCollection;
class UnitFabric;
class UnitPresetCollection;
class UserData;
class WeaponPresetCollection;
struct TutorialPreset;

// A list of disposables that one call disposes, newest first, and empties. Re-entrant: the walk
// takes the entries present when it began, so an entry disposed meanwhile by someone else is only
// disposed again (harmless), and an entry added during the walk (a handler loading the next wave
// while the old one goes) stays in the list for the next walk. A throwing entry is logged and the
// walk goes on.
class DisposalList {
public:
    DisposalList() = default;
    // Entries still held are disposed: they call back into their owner.
    ~DisposalList();
    DisposalList(const DisposalList&) = delete;
    DisposalList& operator=(const DisposalList&) = delete;

    // None is ignored.
    void Add(engine::DisposablePtr disposable);
    void DisposeAll();

    std::size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    const std::vector<engine::DisposablePtr>& items() const { return _items; }

private:
    std::vector<engine::DisposablePtr> _items;
};

class BaseLevelManager : public BaseDisposable {
public:
    template <class... Ts>
    using Signal = std::shared_ptr<ReactiveEvent<Ts...>>;
    template <class T>
    using Value = std::shared_ptr<engine::ReactiveProperty<T>>;
    using UnitList = std::vector<BaseUnitPm::UnitPtr>;

    struct Ctx {
        engine::Ref<BaseLevelView> view;
        std::shared_ptr<ObjectPoolSystem> objectPoolSystem;
        Signal<> onEndGame;                // left empty by every installer
        Value<float> healthNormalized;     // left empty
        Value<float> zoomLevel;            // the sniper installer's only
        engine::Prefab damageTextPrefab;   // left empty
        std::shared_ptr<engine::di::Container> container;  // the scene's container
        engine::Ref<AmmoController> ammoController;
        engine::Ref<PointBarController> pointBarController;
        engine::Ref<AimController> aimController;
        engine::Ref<GrenadeButton> grenadeButton;
        engine::Ref<BossHealthBar> bossHealth;
    };

    // Grade by delta power, for a level that fixes none.
    static DifficultyType GradeFor(int deltaPower, int counterAfterBuyWeapon);
    // Seconds of the level flow's delayed calls.
    static constexpr float kNextWaveDelay = 0.2f;
    static constexpr float kTriggerDelay = 1.0f;
    static constexpr int kMobileButtonsLevel = 4;  // medkit and grenade buttons from this level on
    static constexpr int kRevolverId = 1;
    static constexpr float kRevolverScale = 4.0f;

    // Construct, inject from ctx.container (when there is one), then Init.
    template <class T>
    static std::shared_ptr<T> Create(Ctx ctx) {
        static_assert(std::is_base_of_v<BaseLevelManager, T>, "Create makes level managers");
        auto manager = std::make_shared<T>(std::move(ctx));
        if (auto container = manager->_ctx.container) manager->Inject(*container);
        manager->Init();
        return manager;
    }

    explicit BaseLevelManager(Ctx ctx);
    ~BaseLevelManager() override;

    // The collaborators; a missing one stays empty and the operations that need it say so.
    virtual void Inject(engine::di::Container& container);

    // The virtual slots.
    virtual void Init();
    virtual void EndLevelEvent(const std::string& result);
    virtual void StartLevelEvent();
    virtual void SetupCamera();
    virtual void StartLevel();
    virtual void SetCamera();
    virtual void SetThirdPersonFollow();
    virtual void UpdateSubCamera(bool value);
    virtual void SetCameraPosition(bool value);
    virtual void StopCameraAnimation(bool value);
    virtual void UpdateCameraSettings(engine::Ref<engine::VirtualCamera> camera, engine::Vector3 shoulderOffset,
                                      float verticalArmLength, float cameraDistance, float duration);
    virtual void Reload();
    virtual void CheckCanWinLevel();
    virtual void LoadPlayer();
    virtual void LoadStep();
    virtual void LoadWave();
    virtual void LoadNewWave();
    virtual void ActiveEnemy(bool value);
    virtual void ActiveShotEnemy(bool value);
    virtual void LoadNewStep();
    virtual void WinLevel();
    virtual void LoseLevel();
    virtual void UnloadStep();
    virtual void UnloadWave();
    virtual void UnloadLevel();

    // Difficulty and rewards.
    void CalculateDeltaPower();
    // Measures the gap (CalculateDeltaPower) and picks the grade; the preset's fixed grade wins.
    void ChooseDifficulty();
    void AdReward();

    void ShowHideMobileButtons();
    void ShowDebug(bool value);
    // Arms the player over the next three physics steps; the caller need not wait. Ends early,
    // without touching anything, once the manager is disposed.
    engine::Task<> SetupEquippedWeaponFirstTime(engine::Ref<engine::Transform> playerViewInstance);
    void CreateCommander();
    void GoNextPoint();
    void LoadLevelSelection();
    void LockCursor();
    void UnlockCursor();
    void StartLevelTimer();
    void StopLevelTimer();
    // Whether the start window is up or still waiting in the window queue.
    bool StartWindowPending() const;

    // Read-only views for tests, debug views and the autoplayer.
    const Ctx& ctx() const { return _ctx; }
    const BaseLevelHolder& level() const { return _level; }
    const std::string& jsonFileName() const { return _jsonFileName; }
    int stepIndex() const { return _stepIndex; }
    int waveIndex() const { return _waveIndex; }
    float levelTime() const { return _levelTime; }
    bool levelTimerRunning() const { return _timerDisposable != nullptr; }
    const std::shared_ptr<DifficultyPresetSO>& difficulty() const { return _difficulty; }
    int deltaPower() const { return _deltaPower; }
    int levelReward() const { return _levelReward; }
    const std::vector<ItemCount>& levelRewards() const { return _levelRewards; }
    float difficultyCoef() const { return _difficultyCoef; }
    float damagePerSecond() const { return _damagePerSecond; }
    bool endLevelEventSent() const { return _endLevelEventSent; }
    bool resultReached() const { return _resultReached; }
    bool firstShot() const { return _firstShot; }
    bool cursorLocked() const { return _cursorLocked; }
    bool courseLocked() const { return _courseLocked; }
    const std::shared_ptr<BasePlayerPm>& basePlayerPm() const { return _basePlayerPm; }
    const std::shared_ptr<PlayerPm>& playerPm() const { return _playerPm; }
    const std::shared_ptr<UnitList>& enemyUnits() const { return _enemyUnits; }
    const std::shared_ptr<Commander>& commander() const { return _commander; }
    const engine::Ref<PlayerController>& playerController() const { return _playerController; }
    const engine::Ref<engine::Transform>& levelObjectsParent() const { return _levelObjectsParent; }
    const DisposalList& waveDisposables() const { return _waveDisposables; }
    const DisposalList& stepDisposables() const { return _stepDisposables; }
    const DisposalList& levelDisposables() const { return _levelDisposables; }
    const GUIManagerEvents& events() const { return _events; }
    // The waypoint of the current step; none past the last one.
    const BaseWaypoint* CurrentWaypoint() const;
    // The current step's current wave; none past either end.
    const BaseWave* CurrentWave() const;

    const Signal<bool>& onPlayerAtPoint() const { return _onPlayerAtPoint; }
    const Signal<bool>& onTriggerEnemy() const { return _onTriggerEnemy; }
    const Signal<bool>& onReadyShoot() const { return _onReadyShoot; }
    const Signal<bool>& onCanInput() const { return _onCanInput; }
    const Signal<bool>& toggleAI() const { return _toggleAI; }
    const Signal<>& onNextStep() const { return _onNextStep; }
    const Signal<>& onAllUnitsDeadInWave() const { return _onAllUnitsDeadInWave; }
    const Signal<>& onAllUnitsDeadInStep() const { return _onAllUnitsDeadInStep; }
    const Signal<>& onTab() const { return _onTab; }
    const Signal<>& onEscape() const { return _onEscape; }
    const Value<int>& medKitCount() const { return _medKitCount; }
    const Value<int>& grenadeCount() const { return _grenadeCount; }

protected:
    void OnDispose() override;

    // Requests level file `name`; `onLoaded` runs on a later frame, never once this manager is
    // disposed. A missing or broken file logs one line naming the file and returns to the menu.
    void RequestLevelFile(const std::string& name, std::function<void(BaseLevelHolder)> onLoaded);
    // A wave's unit spawner over the wave's spawn records and the level's signals, already in the
    // wave list and constructed; the caller adds its spawn processes.
    std::shared_ptr<UnitFabric> CreateWaveSpawner(const BaseWave& wave, engine::Ref<engine::Transform> playerTransform,
                                                  std::shared_ptr<std::vector<engine::Ref<engine::Transform>>> unitsTransform);
    // Canceled when the manager is disposed; routines check it at each resume.
    engine::CancellationToken lifetimeToken() const;
    // A debug-console command that goes away with the manager.
    template <class F>
    void RegisterConsoleCommand(std::string name, std::string help, F fn) {
        AddDispose(engine::Engine::Current().console().Register(std::move(name), std::move(help), std::move(fn)));
    }

    // Shared by the results of the campaign, boss and sniper managers.
    struct SoftCurrencyEntry {
        int count = 0;     // the last soft-currency entry's count; 0 without one
        int position = 0;  // its position; 0 without one
        bool found = false;
    };
    static SoftCurrencyEntry FindSoftCurrency(const std::vector<ItemCount>& rewards);
    // The campaign entry's reward of the result (campaign and boss levels): _levelRewards := its
    // reward items, _levelReward := the soft-currency count, or a quarter of it (toward zero) after a
    // loss. Answers the soft-currency entry with its full count.
    SoftCurrencyEntry TakeCampaignReward(bool win);
    // 0 once `index` is at or beyond `last`, else index + 1 (the reward and farm cycles).
    static int NextCyclic(int index, int last);
    // The campaign entry of the current campaign level (companyLevel - 1, clamped to the collection).
    int CampaignEntryIndex() const;
    int CompanyLevel() const;
    // softCurrency += amount.
    void AddSoftCurrency(int amount);
    // Adds every item of the pattern to the saved amounts.
    void PayItems(const std::vector<ItemCount>& items);
    void HideGameplayCanvases();
    // _onReadyShoot(false) and _onCanInput(false).
    void StopPlayerInput();
    void ShowWinReward(const std::vector<ItemCount>& rewards);
    void ShowLoseReward(const std::vector<ItemCount>& rewards);
    // Records that the attempt reached a result (a second win or loss check then does nothing).
    void MarkResultReached() { _resultReached = true; }
    // The templates the scene registered (guns, effects); none without a binding.
    const std::shared_ptr<const engine::PrefabRegistry>& prefabs() const { return _prefabs; }
    ISceneLoader* SceneLoader() const;

    Ctx _ctx;

    // The collaborators.
    std::shared_ptr<const CompanyLevelCollection> _companyLevelCollection;
    std::shared_ptr<const WeaponPresetCollection> _weaponPresetCollection;
    std::shared_ptr<const FarmLevelCollection> _farmLevelCollection;
    std::shared_ptr<const FarmCollection> _farmCollection;
    std::shared_ptr<const RewardCollection> _rewardCollection;
    std::shared_ptr<const UnitPresetCollection> _unitPresetCollection;
    std::shared_ptr<const DifficultyCollection> _difficultyCollection;
    std::shared_ptr<const ParticleCollection> _particleCollection;
    std::shared_ptr<const InteractiveObjectCollection> _interactiveObjectCollection;
    std::shared_ptr<const TutorialPreset> _tutorialPreset;
    engine::Ref<GUIView> _guiView;
    std::shared_ptr<ITutorialManager> _tutorialManager;
    std::shared_ptr<IWindowStack> _windowStack;
    GUIManagerEvents _events;
    std::shared_ptr<UserData> _userData;
    std::shared_ptr<const StrategyPresetCollection> _strategyPresetCollection;
    std::shared_ptr<const engine::PrefabRegistry> _prefabs;
    std::shared_ptr<ISceneLoader> _sceneLoader;

    // The state.
    BaseLevelHolder _level;
    std::string _jsonFileName;
    int _waveIndex = 0;
    int _stepIndex = 0;
    engine::Ref<engine::Transform> _levelObjectsParent;
    DisposalList _waveDisposables;
    DisposalList _levelDisposables;
    DisposalList _stepDisposables;
    Signal<engine::Ref<engine::Transform>> _onUnitDead;
    Signal<bool> _onReadyShoot;
    Signal<bool> _onReloading;
    Signal<bool> _onCanInput;
    Signal<bool> _onPlayerAtPoint;
    Signal<bool> _toggleAI;
    Signal<bool> _onTriggerEnemy;
    Signal<> _onNextStep;
    Signal<> _onAllUnitsDeadInWave;
    Signal<> _onAllUnitsDeadInStep;
    std::shared_ptr<BaseUnitPm::UnitEvent> _unitDead;
    std::shared_ptr<BaseUnitPm::UnitEvent> _onChangeRangeType;
    Value<engine::Vector3> _playerPos;
    std::shared_ptr<UnitList> _enemyUnits;
    std::shared_ptr<BaseUnitPm::TransformProperty> _shootPointPol;
    std::shared_ptr<BaseUnitPm::DamageObservableProperty> _targetDamageObservable;
    Value<int> _medKitCount;
    Value<int> _grenadeCount;
    JsonReader _jsonReader;
    bool _isActiveAI = false;
    bool _cursorLocked = false;
    Signal<engine::Ref<SniperBullet>> _onBulletFired;
    Signal<engine::Ref<SniperBullet>> _onBulletDestroyed;
    Signal<bool> _lastEnemyInWave;
    std::shared_ptr<BasePlayerPm> _basePlayerPm;
    Signal<float> _onPowerDamage;
    Signal<> _onTab;
    Signal<> _onEscape;
    int _levelReward = 0;
    std::vector<ItemCount> _levelRewards;
    int _deltaPower = 0;
    std::shared_ptr<DifficultyPresetSO> _difficulty;
    float _damagePerSecond = 1.0f;
    float _difficultyCoef = 1.0f;
    engine::Ref<PlayerController> _playerController;
    bool _firstShot = true;
    std::shared_ptr<Commander> _commander;
    engine::Ref<LevelView> _levelView;
    std::shared_ptr<PlayerPm> _playerPm;
    // The sub virtual camera, whose third-person follow settings these are.
    engine::Ref<engine::VirtualCamera> _subThirdPersonFollow;
    engine::Ref<engine::Transform> _cameraPivot;
    std::shared_ptr<engine::Tween> _cameraMoveTween;
    std::shared_ptr<engine::Tween> _cameraRotateTween;
    std::shared_ptr<engine::Tween> _shoulderOffsetTween;
    std::shared_ptr<engine::Tween> _verticalArmTween;
    std::shared_ptr<engine::Tween> _cameraDistanceTween;
    bool _courseLocked = false;
    engine::Ref<SniperCameraController> _sniperCameraController;
    std::shared_ptr<ParticlePoolSystem> particlePoolSystem;
    engine::Ref<engine::Transform> playerViewInstance;
    engine::DisposablePtr _timerDisposable;
    float _levelTime = 0.0f;
    bool _endLevelEventSent = false;
    // A win or loss was reached in this attempt.
    bool _resultReached = false;

private:
    void OnEscape();
    void OnTab();
    void OnWindowHidden(const engine::Ref<BaseWindow>& window);
    // Kills a tween field (its OnKill clears it).
    static void KillTween(std::shared_ptr<engine::Tween>& tween);
    void AppendDelayedTrigger();

    std::shared_ptr<engine::CancellationTokenSource> _lifetime;
    engine::DisposablePtr _levelFileRequest;
};
