#pragma once
// The presentation model of one soldier (enemy, ally or boss). It takes a pooled view, arms it, walks
// it to the shooting points the commander gives, turns it toward its aim target, runs its behaviour
// queue once it has arrived, takes damage from the view's hit boxes and reports its death.
//
// Creation is two-phase, because Init calls virtual operations that the kinds replace: construct
// with the record (the kinds set their own fields in their constructors), then Init once, while a
// shared_ptr owns the model. Create<T> does both. The owner (spawner or level) disposes the model;
// disposal gives the view back to its pool.
//
// Callbacks into the model hold it weakly, so a model dropped without Dispose is never called again.
// The unit signals (OnDead, onChangeRangeType) keep the last unit they carried, so a unit stays alive
// until it is disposed: disposal lets go of them (a kind that raises one at disposal raises it before
// the base OnDispose).
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/PrefabRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/core/BaseDisposable.h"
#include "game/core/ReactiveEvent.h"
#include "game/enums/InteractiveWeaponType.h"
#include "game/enums/StrategyType.h"
#include "game/enums/UnitEnums.h"
#include "game/gameplay/DamageContext.h"
#include "game/gameplay/DamageObservable.h"
#include "game/gameplay/UnitView.h"
#include "game/pool/ObjectPoolSystem.h"
#include "game/pool/ParticlePoolSystem.h"
#include "game/presets/StrategyPresetSO.h"
#include "game/presets/UnitPreset.h"
#include "game/units/EnemyRigController.h"
#include "game/units/strategy/IUnitStrategy.h"
#include "game/weapon/WeaponPresetSO.h"

class IProtective;
class BossHealthBar;
class PointBarController;

class ShotEffectPool;

class BaseUnitPm : public BaseDisposable {
public:
    using UnitPtr = std::shared_ptr<BaseUnitPm>;
    using UnitEvent = ReactiveEvent<UnitPtr>;
    using TransformProperty = engine::ReactiveProperty<engine::Ref<engine::Transform>>;
    using DamageObservableProperty = engine::ReactiveProperty<engine::Ref<DamageObservable>>;
    using StrategyQueue = std::deque<UnitStrategyPtr>;

    // Collaborators, copied by value; the signals and shared lists are shared pointers, so every copy
    // (the unit's, and the one each shooting step keeps) talks to the same objects.
    struct Ctx {
        std::shared_ptr<const UnitPreset> preset;
        std::vector<std::shared_ptr<StrategyPresetSO>> strategyPreset;  // left empty; queues come from the preset
        std::vector<engine::Vector3> pathToTarget;  // the ally's stand point, the boss's path points
        engine::Vector3 spawnPosition;
        bool startSit = false;
        std::shared_ptr<IProtective> protective;  // left empty
        std::shared_ptr<UnitEvent> OnDead;
        std::shared_ptr<UnitEvent> onChangeRangeType;  // the commander listens
        std::shared_ptr<ObjectPoolSystem> objectPoolSystem;
        std::shared_ptr<ParticlePoolSystem> particlePoolSystem;
        std::string id;  // "s:{0} u:{1}"
        std::shared_ptr<TransformProperty> aimTarget;
        std::shared_ptr<std::vector<engine::Ref<engine::Transform>>> enemyTargets;  // the ally's; unread
        std::shared_ptr<ReactiveEvent<bool>> playerOnPoint;                         // unread
        std::shared_ptr<ReactiveEvent<bool>> toggleAI;
        bool helmet = false;  // left empty; the helmet comes from the preset
        std::shared_ptr<WeaponPresetSO> weaponPrefabe;  // left empty
        WeaponStats weaponStats;                        // left empty
        std::string flyBossRocketPrefab;                // unread
        std::shared_ptr<ReactiveEvent<bool>> onTriggerEnemy;
        std::shared_ptr<ReactiveEvent<>> onEndGame;  // boss only
        float healthCoef = 1.0f;
        std::vector<engine::Vector3> positions;  // left empty
        std::shared_ptr<DamageObservableProperty> targetDamageObservable;
        std::shared_ptr<engine::ReactiveProperty<bool>> particleEffect;
        engine::Ref<BossHealthBar> bossHealth;  // boss only
        // Where the weapon, bomb, effect and rocket templates the presets name are found.
        std::shared_ptr<const engine::PrefabRegistry> prefabs;
    };

    // Animator parameters.
    static constexpr const char* SPEED_KEY = "Speed";
    static constexpr const char* SHOOTING_KEY = "Shooting";
    static constexpr const char* KAMIKAZE_KEY = "isBarrel";
    static constexpr const char* TAKE_DAMAGE_KEY = "Hit";
    static constexpr const char* RELOAD_KEY = "Reload";
    static constexpr const char* CROUCH_KEY = "Crouch";
    static constexpr const char* AIM_KEY = "Aim";
    static constexpr const char* WEAPON = "Weapon";
    static constexpr const char* DeathKey = "Death";
    static constexpr const char* WalkKey = "Walk";
    static constexpr const char* RunKey = "Run";
    static constexpr const char* ThrowKey = "Throw";

    static constexpr float HIT_SOUND_COOLDOWN = 1.5f;
    static constexpr std::size_t kPathCapacity = 30;
    // The parking step of the intelligence switch.
    static constexpr float kParkedWaitSeconds = 9999999.0f;

    explicit BaseUnitPm(Ctx ctx);

    // Constructs and initialises a unit of kind T.
    template <class T, class... Args>
    static std::shared_ptr<T> Create(Ctx ctx, Args&&... args) {
        auto unit = std::make_shared<T>(std::move(ctx), std::forward<Args>(args)...);
        unit->Init();
        return unit;
    }

    // Second phase of creation: takes and places the view, subscribes, builds the queues. Once.
    virtual void Init();

    engine::Vector3 Position() const;
    engine::Transform* Transform() const;
    ::TypeUnit GetTypeUnit() const { return _ctx.preset->TypeUnit(); }
    ::UniqueTypeUnit GetUniqTypeUnit() const { return _ctx.preset->UniqueTypeUnit(); }
    int GetOrderUnit() const { return _ctx.preset->Order(); }

    // Sends the unit to a shooting point: `point` is where it hides, `standPosition` where it stands
    // to shoot. The second form gives a first leg for a unit that has not been anywhere yet.
    virtual void MoveToPoint(engine::Vector3 point, bool leftStandPosition, bool highCover, int rangeType,
                             engine::Vector3 standPosition);
    virtual void MoveToPoint(engine::Vector3 point, engine::Vector3 exitPoint, bool leftStandPosition, bool highCover,
                             int rangeType, engine::Vector3 standPosition);

    // The level's intelligence switch: true parks the unit on a long wait, false resumes.
    void ToggleAI(bool value);
    void SetStrategy(UnitStrategyPtr strategy);
    virtual void InitializeStrategies();
    virtual void InitializeStrategiesFromPreset(const std::vector<std::shared_ptr<StrategyPresetSO>>& presets);
    virtual void SetNextStrategy();
    virtual void UpdateStrategy();

    virtual void TakeDamage(DamageContext ctx);
    // Kills the unit at once; nothing on a dead unit.
    void Kill();

    // Animator setters; nothing without a view.
    void SetBoolAnimation(bool value, std::string_view name);
    void SetTriggerAnimation(std::string_view name);
    void SetFloatAnimation(float value, std::string_view name);
    void SetIntegerAnimation(int value, std::string_view name);

    // The step built for a row, or none for a row type this kind does not build.
    virtual UnitStrategyPtr CreateStrategy(const UnitStrategy& row);

    const Ctx& ctx() const { return _ctx; }
    // The unit's muzzle flashes and shot traces, reused from shot to shot; they go with the unit.
    ShotEffectPool& ShotEffects();
    EnemyUnitView* view() const { return _viewInstance.get(); }
    EnemyRigController* rigController() const { return _enemyRigController.get(); }
    engine::Transform* viewGun() const { return _viewGun.get(); }
    bool isDead() const { return _isDead; }
    bool isMoving() const { return _isMove; }
    float health() const { return _health->Value(); }
    const UnitStrategyPtr& currentStrategy() const { return _currentStrategy; }
    StrategyType currentStrategyType() const { return _currentStrategyType; }
    const std::vector<StrategyQueue>& strategies() const { return _strategies; }
    int executionCount() const { return _executionCount; }
    InteractiveWeaponType currentWeaponType() const { return _currentWeaponType; }
    int shotLayer() const { return _shotLayer; }
    // Whether the per-frame step loop runs (between the end of a walk and the next walk or death).
    bool isStrategyRunning() const;

    // Shared state handed to the steps, which read it later (after another MoveToPoint).
    std::shared_ptr<engine::ReactiveProperty<float>> _health;
    std::shared_ptr<engine::ReactiveProperty<int>> _nextCoverIndex;
    std::shared_ptr<engine::ReactiveProperty<bool>> _highCover;
    std::shared_ptr<engine::ReactiveProperty<bool>> _leftStandPosition;
    std::shared_ptr<engine::ReactiveProperty<engine::Vector3>> _standPosition;
    std::shared_ptr<engine::ReactiveProperty<engine::Vector3>> _hidePosition;
    std::shared_ptr<engine::ReactiveProperty<int>> _tupeCurrentZone;
    std::shared_ptr<std::vector<engine::Vector3>> _pathToTarget;

    engine::Vector3 _waypoint;
    int _waypointIndex = 0;
    engine::Vector3 _exitPoint;
    float _origDistance = 0.0f;

protected:
    void OnDispose() override;

    virtual void CreateUnit();
    virtual void TryPlayIntroPhrase();
    virtual void AddWeapon(const engine::Prefab* weapon);
    virtual void StartAniamtion();
    virtual void StartMove(bool value);
    virtual void UpdateMove();
    virtual void UpdateLook();
    virtual bool SetNewWaypointOrAndPath();
    virtual void AnimationTakeDamage();
    virtual void DeathAndDispose();

    // Pieces the kinds reuse.
    std::weak_ptr<BaseUnitPm> Weak();
    UnitPtr Self();
    // Takes a view from the pool and arms it with `weapon`; the head collider is switched on only with
    // `enableHead` (otherwise it keeps its state).
    void TakeAndArmView(const engine::Prefab* weapon, bool enableHead);
    // Path legs of a MoveToPoint (steps 1 to 4), without starting the walk.
    void BuildPath(engine::Vector3 point, const engine::Vector3* exitPoint, bool leftStandPosition, bool highCover,
                   int rangeType, engine::Vector3 standPosition);
    // Starts the walk along the path from the current index (steps 5 and 6).
    void BeginWalk();
    // End of a walk: stands still and starts the step loop (when `startLoop`).
    void FinishWalk(bool startLoop);
    void StartStrategyLoop();
    bool HasCurrentQueue() const;
    // Takes the front step of the current queue and puts it back at the end.
    void RotateQueue(bool recordType);
    void NotifyChangeRangeType();
    void PlayHitSound();
    void DisposeSubscriptions();
    void DisposeCurrentStrategy();
    void DestroyViewGun();
    void ReleaseView();
    void ReleaseSignals();
    void SetDeathPose();
    void SetCollidersEnabled(bool body, bool head);
    void ShowBillboard(bool value);
    const engine::Prefab* FindPrefab(const std::string& name) const;
    InteractiveWeaponType WeaponClassOfPreset() const;

    Ctx _ctx;
    engine::Ref<EnemyUnitView> _viewInstance;
    ::UniqueTypeUnit _viewType = ::UniqueTypeUnit::Player;  // the pool the view came from
    // Restarted callbacks; each slot is a child of ours, so a dropped unit stops them too.
    std::shared_ptr<engine::SerialDisposable> _moveDisposable = AddDispose(std::make_shared<engine::SerialDisposable>());
    std::shared_ptr<engine::SerialDisposable> _lookDisposable = AddDispose(std::make_shared<engine::SerialDisposable>());
    std::shared_ptr<engine::SerialDisposable> _strategyDisposable =
        AddDispose(std::make_shared<engine::SerialDisposable>());
    bool _isDead = false;
    bool _isMove = false;
    bool _headShot = false;
    float _lastHitSoundTime = -1.0f;
    engine::Ref<PointBarController> _pointBarController;
    engine::Ref<EnemyRigController> _enemyRigController;
    engine::Ref<engine::Transform> _viewGun;
    engine::Ref<engine::Collider> _headCollider;
    int _shotLayer = 0;
    InteractiveWeaponType _currentWeaponType = InteractiveWeaponType::NONE;

    UnitStrategyPtr _currentStrategy;
    std::vector<StrategyQueue> _strategies;
    std::vector<StrategyQueue> _originalStrategies;
    UnitStrategyPtr _previousStrategy;  // the step parked by the intelligence switch
    std::shared_ptr<ShotEffectPool> _shotEffects;  // made at the first shot
    bool _parked = false;
    int _indexCurrentStrategy = 0;
    int _executionCount = 0;
    StrategyType _currentStrategyType = StrategyType::Hide;
    bool _initialized = false;
};
