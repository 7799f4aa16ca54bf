/*
 * Drives the base level manager through a small subclass and checks steps, waves, difficulty,
 * rewards, analytics, file loading, cursor, buttons, cameras and arming. LevelWorld builds the
 * presets, save, windows, cameras and container that a manager reads. Two fixtures combine it with
 * an engine: one with real units and pools, one with a temporary data folder and no units. A test
 * makes a manager, plays a level or calls single methods, steps frames and reads counters and sent
 * events. The manager has to be disposed while the save, analytics and engine are still alive.
 */
#include "game/level/BaseLevelManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/analytics/AnalyticsSettings.h"
#include "game/analytics/EventsSender.h"
#include "game/level/LevelView.h"
#include "game/player/PlayerController.h"
#include "game/presets/CompanyLevelCollection.h"
#include "game/presets/DifficultyCollection.h"
#include "game/scenes/PlayerPrefabs.h"
#include "game/scenes/WeaponPrefabs.h"
#include "game/shooter/InteractiveWeapon.h"
#include "game/shooter/ShootBehaviour.h"
#include "game/ui/GUIView.h"
#include "game/ui/ISceneLoader.h"
#include "game/ui/IWindowStack.h"
#include "game/ui/controls/ButtonTrigger.h"
#include "game/ui/windows/SettingsWindow.h"
#include "game/ui/windows/StartShoutoutWindow.h"
#include "game/units/Commander.h"
#include "game/units/UnitFabric.h"
#include "game/userdata/UserData.h"
#include "tests/game/level/LevelFixtures.h"
#include "tests/game/units/UnitFixture.h"
#include "tests/game/userdata/UserDataFixture.h"
#include "tests/support/RecordingSceneLoader.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Windows by type; a show while a window is up waits in the queue, as the window manager does.
struct FakeWindowStack : IWindowStack {
    // Searched in order, so the first window that matches a type wins. Dead references are
    // skipped.
    std::vector<engine::Ref<BaseWindow>> windows;
    // Nothing in this fake takes entries out again; a test that queues a window clears the list
    // itself.
    std::vector<engine::Ref<BaseWindow>> queue;
    // Counts requests, including those for a window that is not registered.
    int shows = 0;

    engine::Ref<BaseWindow> Find(WindowTypeTest isA) const {
        for (const auto& w : windows)
            if (w && isA(*w)) return w;
        return {};
    }
    // Looks only at registered windows: one that is shown but not in the list does not block
    // others.
    bool IsAnyActiveWindow() const override {
        for (const auto& w : windows)
            if (w && w->IsShown()) return true;
        return false;
    }
    // Answers for the queue alone. A window that is already on screen is not reported here, so
    // code waiting for a window has to ask about both states.
    bool WindowInStackOf(WindowTypeTest isA) const override {
        for (const auto& w : queue)
            if (w && isA(*w)) return true;
        return false;
    }
    // The two flags are ignored. With a window already up the request is queued, even if the
    // requested window is the one being shown.
    void ShowWindowOf(WindowTypeTest isA, bool, bool) override {
        ++shows;
        auto window = Find(isA);
        if (!window) return;
        if (IsAnyActiveWindow()) queue.push_back(window);
        else window->Show();
    }
    // Skips the queue: the window is shown on top of whatever is up, and the request is not
    // counted.
    void ShowWindowOverOf(WindowTypeTest isA) override {
        if (auto window = Find(isA)) window->Show();
    }
    engine::Ref<TutorBlockWindow> ShowTutorialOverOf(WindowTypeTest, std::shared_ptr<engine::Promise<>>) override {
        return {};
    }
    engine::Ref<BaseWindow> GetWindowOf(WindowTypeTest isA) override { return Find(isA); }
};

// The base driven as a campaign manager drives it: the wave-empty signal loads the next wave, an
// arrival triggers the enemies (or, at a waypoint without a fight, moves on at once), and the
// results send their analytics.
class TestLevelManager : public BaseLevelManager {
public:
    using BaseLevelManager::BaseLevelManager;

    // The four counters record how often a callback or result was reached. A load counts when the
    // parsed level is delivered, a start when the wait for the start window is over.
    int wins = 0;
    int losses = 0;
    int loads = 0;
    int starts = 0;

    void Init() override {
        BaseLevelManager::Init();
        // Without this subscription a cleared wave would lead nowhere, because this class, like a
        // campaign manager, decides what follows a clear. Both subscriptions are handed to the
        // manager's own disposal.
        AddDispose(_onAllUnitsDeadInWave->SubscribeWithSkip([this] { LoadNewWave(); }));
        AddDispose(_onPlayerAtPoint->SubscribeWithSkip([this](const bool& value) { ActiveEnemy(value); }));
    }
    void WinLevel() override {
        ++wins;
        BaseLevelManager::WinLevel();
        // Sending the result stops the level timer and marks the level as finished, which keeps a
        // later Dispose from reporting the level as closed without a result.
        EndLevelEvent(EventsSender::kResultWin);
    }
    void LoseLevel() override {
        ++losses;
        BaseLevelManager::LoseLevel();
        EndLevelEvent(EventsSender::kResultLose);
    }

    void Play(BaseLevelHolder level, engine::Transform* aimTarget) {
        // The level, both indices and the aim target are in place before StartLevel, so the first
        // step starts from wave 0 of waypoint 0. This replaces the file request that LoadAndStart
        // makes.
        _level = std::move(level);
        _stepIndex = 0;
        _waveIndex = 0;
        _shootPointPol->SetValue(engine::Ref<engine::Transform>(aimTarget));
        StartLevel();
    }
    void Arrive() {
        // The notice first runs the handler from Init. Only then is the waypoint read, and it can
        // be null once a win has moved the index past the list.
        _onPlayerAtPoint->Notify(true);
        if (const BaseWaypoint* waypoint = CurrentWaypoint(); waypoint && waypoint->noEnemy) GoNextPoint();
    }
    void LastPoint() { CheckCanWinLevel(); }
    void Fire() { ActiveShotEnemy(true); }

    // The start routine's shape: the file, then a wait while the start window is up, then the start.
    void LoadAndStart(const std::string& file) {
        // The callback runs when the file was read and parsed; for a missing or malformed file it
        // is not called, so the load counter stays at 0. The returned task is dropped, so nothing
        // but the lifetime token can end the wait.
        RequestLevelFile(file, [this](BaseLevelHolder level) {
            ++loads;
            _level = std::move(level);
            StartAfterLoad(lifetimeToken());
        });
    }
    engine::Task<> StartAfterLoad(engine::CancellationToken token) {
        // The condition reads the manager on each check, so the wait must not outlive it. Disposal
        // cancels the token, the coroutine ends here, and neither the counter nor the start event
        // below is reached.
        co_await engine::WaitUntil([this] { return !StartWindowPending(); }, token);
        ++starts;
        StartLevelEvent();
    }
    void RegisterCommand(const std::string& name) {
        RegisterConsoleCommand(name, "test", [] {});
    }
    void SetLevel(BaseLevelHolder level) { _level = std::move(level); }
    void SetParent(engine::Transform* parent) { _levelObjectsParent = engine::Ref<engine::Transform>(parent); }
    void SetController(PlayerController* controller) { _playerController = engine::Ref<PlayerController>(controller); }
    using BaseLevelManager::FindSoftCurrency;
    using BaseLevelManager::SoftCurrencyEntry;
    using BaseLevelManager::NextCyclic;
    // The campaign's payment of a result, in the base's terms.
    SoftCurrencyEntry PayResult(bool win) {
        // Taking the reward comes first, because the amount paid on the next line is the one it
        // has worked out. The returned entry holds the preset's count, not the payment: a loss of
        // 10 returns 10 and pays 2.
        const SoftCurrencyEntry entry = TakeCampaignReward(win);
        AddSoftCurrency(_levelReward);
        return entry;
    }
};

UnitStrategy Hold() { return unit_test::Row(StrategyType::Shoot, 100.0f); }

// The manager's surroundings: the presets, the save, the shared values, a small interface with its
// windows, a level view with its two cameras, a container binding all of it, and the analytics.
class LevelWorld {
public:
    LevelWorld(engine::Engine& engine, std::shared_ptr<engine::PrefabRegistry> registry,
               std::shared_ptr<ObjectPoolSystem> pools, std::shared_ptr<UnitPresetCollection> presets)
        : engine_(engine), prefabs_(std::move(registry)), pool_(std::move(pools)), presets_(std::move(presets)) {
        // The names must match prefabs that the fixture with units registers, or arming could not
        // create the weapons.
        weapons_->_weaponPreset[0]->gunPrefab = "Gun_Revolver";
        weapons_->_weaponPreset[1]->gunPrefab = "Gun_AK47";
        // Every stat the power and the arming read, at level 1.
        for (int i : {0, 1}) {
            auto& upgrades = weapons_->_weaponPreset[static_cast<std::size_t>(i)]->weaponUpgradesPresets;
            // The standard upgrades are dropped so that the five below are the complete set.
            // Damage is 10 for the first weapon and 15 for the second.
            upgrades.clear();
            const std::pair<UpgradeType, float> stats[] = {{UpgradeType::Damage, 10.0f + 5.0f * static_cast<float>(i)},
                                                           {UpgradeType::FireRate, 2.0f},
                                                           {UpgradeType::MagazineCapacity, 10.0f},
                                                           {UpgradeType::ReloadTime, 1.5f},
                                                           {UpgradeType::RecoilPower, 0.3f}};
            for (const auto& [type, value] : stats) {
                auto upgrade = std::make_shared<WeaponUpgradePresetSO>();
                upgrade->BaseSetup(type);
                upgrade->levelValues[0].value = value;
                upgrades.push_back(upgrade);
            }
        }
        // Five campaign entries. Levels are numbered from 1, so campaign level 3 uses index 2, the
        // entry that the tests change.
        for (int i = 0; i < 5; ++i) company_->levels.emplace_back();
        // The order matters to a test that erases index 3 to remove Hard. The coefficients 2 and 3
        // come back as factors in the arming test's expected difficulty coefficient.
        for (DifficultyType type : {DifficultyType::Easy, DifficultyType::EasyPlus, DifficultyType::Medium,
                                    DifficultyType::Hard, DifficultyType::VeryHard}) {
            auto preset = std::make_shared<DifficultyPresetSO>();
            preset->difficultyType = type;
            preset->damageDealtCoef = 2.0f;
            preset->timeToKill = 3.0f;
            difficulties_->difficultyPresets.push_back(preset);
        }
        // The save is given the same shared values that the events hold, so a change made through
        // either is seen by the other.
        save_ = UserData::Create(UserData::Ctx{weapons_, events_.softCurrency, events_.hardCurrency,
                                                   events_.skipAdCurrency, events_.companyLevel, events_.farmIndex,
                                                   events_.rewardIndex});
        events_.companyLevel->SetValue(3);

        // The interface and the view are built before the bindings, because the container is
        // handed the GUIView pointer that BuildInterface fills in.
        BuildInterface();
        BuildView();

        // The struct is copied but its members are shared pointers, so the manager and the tests
        // still work on the same values.
        container_->Bind(std::make_shared<GUIManagerEvents>(events_));
        container_->Bind(presets_);
        container_->Bind(weapons_);
        container_->Bind(company_);
        container_->Bind(difficulties_);
        container_->Bind(save_);
        container_->Bind(prefabs_);
        container_->BindAs<IWindowStack>(stack_);
        container_->BindAs<ISceneLoader>(loader_);
        container_->Bind(engine::Ref<GUIView>(gui_));
        RestartAnalytics();
    }

    // The manager goes first, while the save and the analytics can still take its last event. A
    // derived fixture may have removed it already, hence the null check.
    virtual ~LevelWorld() {
        if (manager_) manager_->Dispose();
        manager_.reset();
        save_->Dispose();
        analytics_.reset();
    }

    void RestartAnalytics() {
        // The old instance is released before the new one is made, so two never exist together.
        // The new one starts with an empty list of sent events, which lets a table test count each
        // case from zero.
        analytics_.reset();
        analytics_ = std::make_unique<engine::sdk::AnalyticsSdk>(engine_, std::nullopt);
        analytics_->Activate(engine::sdk::AnalyticsConfig(AnalyticsSettings::kPlaceholderApiKey));
    }

    // LevelWorld is not a test fixture and has no Frames of its own; this steps the same engine by
    // the same 1/60 s.
    void Step(int n) {
        for (int i = 0; i < n; ++i) engine_.Step(1.0 / 60.0);
    }

    void BuildInterface() {
        auto& root = GameObject::Create("GUIView");
        root.AddComponent<engine::RectTransform>();
        gui_ = &root.AddComponent<GUIView>();
        auto child = [&root](const char* name) -> GameObject& {
            auto& go = GameObject::Create(name, &root.transform());
            go.AddComponent<engine::RectTransform>();
            return go;
        };
        gui_->gameplayCanvas = &child("GameplayCanvas");
        gui_->uiCanvas = &child("UiCanvas");
        gui_->fireButton = &child("Fire").AddComponent<engine::Button>();
        gui_->reloadButton = &child("Reload").AddComponent<engine::Button>();
        gui_->sniperFireButton = &child("SniperFire").AddComponent<engine::Button>();
        gui_->medKitBtn = &child("MedKit").AddComponent<ButtonTrigger>();
        gui_->mobileGrenadeButton = &child("MobileGrenade").AddComponent<ButtonTrigger>();
        gui_->pcGrenadeButton = &child("PcGrenade").AddComponent<ButtonTrigger>();
        settings_ = &AddWindow<SettingsWindow>(child("Settings"));
        start_ = &AddWindow<StartShoutoutWindow>(child("Start"));
        other_ = &AddWindow<StartShoutoutWindow>(child("Other"));
        // The second start window is left out on purpose. It has the same type as the first, so
        // listing it would matter to lookups, and a test adds it when it needs some other window
        // to be up.
        stack_->windows = {engine::Ref<BaseWindow>(settings_), engine::Ref<BaseWindow>(start_)};
        Step(1);  // the windows' start steps
    }
    template <class W>
    W& AddWindow(GameObject& go) {
        go.GetComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
        // The object is switched off before the window component is added, so a window begins
        // hidden.
        go.SetActive(false);
        auto& window = go.AddComponent<W>();
        // With no show time a window counts as shown right after Show, without stepping frames.
        // The hide time is left alone, so a normal hide still needs frames.
        window._showTime = 0.0f;
        return window;
    }

    void BuildView() {
        auto& go = GameObject::Create("LevelView");
        view_ = &go.AddComponent<LevelView>();
        auto& main = GameObject::Create("Main", &go.transform());
        auto& sub = GameObject::Create("Sub", &go.transform());
        view_->mainVirtualCamera = &main.AddComponent<engine::VirtualCamera>();
        view_->subVirtualCamera = &sub.AddComponent<engine::VirtualCamera>();
        // The height of 1 is the base of the camera test's expected 1.1 for the main camera.
        sub.transform().SetPosition({0, 1, 0});
    }

    BaseLevelManager::Ctx MakeCtx() {
        BaseLevelManager::Ctx ctx;
        ctx.view = engine::Ref<BaseLevelView>(view_);
        // The pool is null in the fixture without units, so levels played there must not spawn
        // any.
        ctx.objectPoolSystem = pool_;
        ctx.container = container_;
        return ctx;
    }
    TestLevelManager& Make() {
        // Assigning drops the manager held before, so a test that calls this in a loop disposes
        // the previous one first.
        manager_ = BaseLevelManager::Create<TestLevelManager>(MakeCtx());
        return *manager_;
    }

    // Every "level_finish" sent, as its parameters.
    std::vector<nlohmann::json> Finishes() const { return Sent(EventsSender::kLevelFinish); }
    std::vector<nlohmann::json> Sent(const char* name) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : analytics_->sent())
            if (e.name == name) out.push_back(nlohmann::json::parse(e.paramsJson.value_or("{}")));
        return out;
    }
    int GameClosedCount() const {
        int n = 0;
        for (const auto& f : Finishes()) n += f["result"] == EventsSender::kResultGameClosed ? 1 : 0;
        return n;
    }

    // Borrowed from the fixture, which has to outlive this object; the fixtures list their engine
    // base before LevelWorld for that reason.
    engine::Engine& engine_;
    std::shared_ptr<engine::PrefabRegistry> prefabs_;
    std::shared_ptr<ObjectPoolSystem> pool_;
    std::shared_ptr<UnitPresetCollection> presets_;
    std::shared_ptr<WeaponPresetCollection> weapons_ =
        userdata_test::MakeCollection(userdata_test::StandardWeapons());
    std::shared_ptr<CompanyLevelCollection> company_ = std::make_shared<CompanyLevelCollection>();
    std::shared_ptr<DifficultyCollection> difficulties_ = std::make_shared<DifficultyCollection>();
    GUIManagerEvents events_ = GUIManagerEvents::Create();
    std::shared_ptr<UserData> save_;
    std::shared_ptr<FakeWindowStack> stack_ = std::make_shared<FakeWindowStack>();
    std::shared_ptr<RecordingSceneLoader> loader_ = std::make_shared<RecordingSceneLoader>();
    std::shared_ptr<engine::di::Container> container_ = std::make_shared<engine::di::Container>();
    std::unique_ptr<engine::sdk::AnalyticsSdk> analytics_;
    // This pointer and the window and view pointers below refer to components on objects that the
    // engine owns. They are plain pointers and need the engine to be alive.
    GUIView* gui_ = nullptr;
    SettingsWindow* settings_ = nullptr;
    StartShoutoutWindow* start_ = nullptr;
    StartShoutoutWindow* other_ = nullptr;
    LevelView* view_ = nullptr;
    std::shared_ptr<TestLevelManager> manager_;
};

std::shared_ptr<UnitPresetCollection> NewPresets() { return std::make_shared<UnitPresetCollection>(); }

// With units: a real pool, spawner and commander over the unit fixture's templates.
class LevelManagerTest : public unit_test::UnitTest, public LevelWorld {
protected:
    // UnitTest is the first base, so its engine, registry and pools exist when LevelWorld's
    // constructor receives them.
    LevelManagerTest() : LevelWorld(Engine(), UnitTest::registry_, UnitTest::pools_, NewPresets()) {
        // The container already holds this collection by shared pointer, so filling it now is
        // still seen by the manager. The pools are built from it on the next line and need it
        // filled by then.
        presets_->_unitPresets = {MakePreset(TypeUnit::Rifleman, UniqueTypeUnit::TerroristAK47, {{Hold()}})};
        UnitTest::pools_->Construct(*presets_);
        RegisterWeaponPrefabs(*UnitTest::registry_);
        RegisterPlayerPrefabs(*UnitTest::registry_);
    }
    ~LevelManagerTest() override {
        // Ends the manager before either base starts to tear down. LevelWorld's destructor then
        // finds a null pointer and skips the step.
        if (manager_) manager_->Dispose();
        manager_.reset();
    }

    void Play(BaseLevelHolder level) {
        // A test that has disposed and reset the manager gets a new one here, which is how the
        // looped tests start each round afresh.
        if (!manager_) Make();
        manager_->Play(std::move(level), &playerView_->transform());
    }

    // Kills the living enemies (the spawner reports the wave once it has spawned everything).
    void KillAll() {
        // The list is copied because a kill can clear the wave and make the manager change its own
        // list during the walk.
        const auto units = *manager_->enemyUnits();
        for (const auto& unit : units)
            if (unit && !unit->isDead()) unit->Kill();
    }
    // Reads the size of the list without asking who is alive, so the tests compare it with a count
    // taken earlier.
    int SpawnedCount() const { return manager_ ? static_cast<int>(manager_->enemyUnits()->size()) : 0; }
    bool WaitForSpawn(int count) {
        return StepUntil([&] { return SpawnedCount() >= count; }, 120);
    }
    // The scaled seconds from now until the enemies' trigger rises; none within `limit` seconds.
    std::optional<double> SecondsUntilTrigger(double limit) {
        // A rise is a true value; a false notice in between does not count.
        bool fired = false;
        auto sub = manager_->onTriggerEnemy()->SubscribeWithSkip([&](const bool& v) { fired = fired || v; });
        // Time is measured on the scaled clock, so the time scale must be above zero: at zero the
        // clock stands still and the loop below would end only if the trigger fired.
        const double start = Engine().time().frameTimeExact();
        while (!fired && Engine().time().frameTimeExact() - start < limit) Frames(1);
        // The handler refers to a local of this function and has to be gone before the return.
        sub->Dispose();
        if (!fired) return std::nullopt;
        return Engine().time().frameTimeExact() - start;
    }

    static BaseWaypoint Quiet(float z) {
        BaseWaypoint wp;
        wp.noEnemy = true;
        wp.hidePos = {0, 0, z};
        // A waypoint without a fight still carries one wave, an empty one, so the wave list is not
        // empty.
        wp.waves = {BaseWave{}};
        return wp;
    }
};

// With a data folder of its own, for the level files; no units.
class DataEngine : public EngineTest {
protected:
    DataEngine() {
        // The base has already built an engine with its default options. It is released first so
        // that two engines do not exist at once, and the new one reads level files from the
        // temporary folder.
        engine_.reset();
        engine::EngineOptions options = GameEngineOptions();
        options.dataDir = dir_.path;
        engine_ = std::make_unique<engine::Engine>(options);
    }
    level_test::TempDataDir dir_;
};

class LevelFileTest : public DataEngine, public LevelWorld {
protected:
    // DataEngine is listed before LevelWorld, so the engine passed here is already the replaced
    // one. There is no pool and the prefab registry is empty.
    LevelFileTest()
        : LevelWorld(Engine(), std::make_shared<engine::PrefabRegistry>(), nullptr, NewPresets()) {}
    ~LevelFileTest() override {
        if (manager_) manager_->Dispose();
        manager_.reset();
    }
    int LogLinesContaining(const std::string& text) const {
        // Counts lines, not occurrences, so a message logged once gives 1 even if it repeats the
        // text.
        int n = 0;
        for (const auto& line : log_.lines())
            if (line.text.find(text) != std::string::npos) ++n;
        return n;
    }
};

// ---- steps and waves ----

TEST_F(LevelManagerTest, AQuietLevelIsWonOnceAfterItsLastWaypointWithNothingSpawned) {
    BaseLevelHolder level;
    level.waypoints = {Quiet(5), Quiet(10), Quiet(15)};
    Play(level);
    // Each arrival at a quiet waypoint moves on at once, and the third one wins. The check before
    // each arrival shows that the win does not come early.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(manager_->wins, 0) << "before arrival " << i;
        manager_->Arrive();
        Frames(30);
    }
    // The player's run ends after the level is already won, and this late check must not add a
    // second win or a second finish event.
    manager_->LastPoint();
    EXPECT_EQ(manager_->wins, 1);
    EXPECT_EQ(SpawnedCount(), 0);
    // A commander comes with spawned enemies; with none there is nothing to command.
    EXPECT_EQ(manager_->commander(), nullptr);
    EXPECT_EQ(Finishes().size(), 1u);
}

TEST_F(LevelManagerTest, ASingleQuietWaypointIsWonOnceWhenThePlayerRunsPastIt) {
    // The win moves the step index past the last waypoint; the last-point check that follows must
    // neither read past the list nor win a second time.
    BaseLevelHolder level;
    level.waypoints = {Quiet(5)};
    Play(level);
    manager_->Arrive();
    ASSERT_EQ(manager_->wins, 1);
    manager_->LastPoint();
    manager_->LastPoint();
    EXPECT_EQ(manager_->wins, 1);
    EXPECT_EQ(Finishes().size(), 1u);
}

TEST_F(LevelManagerTest, LaterWavesLoadAFifthOfASecondAfterTheClearAndEngageASecondAfterItWhateverTheWaypointSays) {
    // The waypoint's setting governs its first wave. Later waves have to engage by themselves in
    // both rounds.
    for (bool attackFirst : {true, false}) {
        SCOPED_TRACE(attackFirst ? "attack first" : "wait for the first shot");
        BaseLevelHolder level;
        level.waypoints = {level_test::Step(5, {level_test::Id(UniqueTypeUnit::TerroristAK47)})};
        level.waypoints[0].enemiesAttackFirst = attackFirst;
        // Both copies are made from the first wave, so the step has three equal waves of one
        // enemy.
        level.waypoints[0].waves.push_back(level.waypoints[0].waves[0]);
        level.waypoints[0].waves.push_back(level.waypoints[0].waves[0]);
        Play(level);
        ASSERT_TRUE(WaitForSpawn(1));
        for (int wave = 1; wave < 3; ++wave) {
            KillAll();
            // One frame lets the clear be handled. The wave index has moved on by then, although
            // the new enemies are still to come.
            Frames(1);
            ASSERT_EQ(manager_->waveIndex(), wave);
            const int before = SpawnedCount();
            // Together with the frame above this is 10 frames, about 0.167 s, which is still short
            // of the 0.2 s loading delay.
            Frames(9);  // 0.15 s
            EXPECT_EQ(SpawnedCount(), before) << "wave " << wave << " loaded early";
            ASSERT_TRUE(WaitForSpawn(before + 1)) << "wave " << wave;
            EXPECT_LT(Engine().time().frameTimeExact(), 10.0);
            // The trigger was queued with the clear: about 1 s after it (0.2 s of it already gone).
            auto seconds = SecondsUntilTrigger(2.0);
            ASSERT_TRUE(seconds.has_value()) << "wave " << wave;
            // The trigger is due 1 s after the clear and the wait for the spawn has used about
            // 0.25 s of that, so about 0.75 s remain.
            EXPECT_NEAR(*seconds, 1.0 - 0.25, 0.1) << "wave " << wave;
        }
        // Removing the manager makes the next round's Play build a new one with fresh indices.
        manager_->Dispose();
        manager_.reset();
    }
}

TEST_F(LevelManagerTest, AWaypointThatWaitsIsTriggeredOnlyByTheFirstPressOfFire) {
    BaseLevelHolder level;
    level.waypoints = {level_test::Step(5, {level_test::Id(UniqueTypeUnit::TerroristAK47)})};
    level.waypoints[0].enemiesAttackFirst = false;
    Play(level);
    manager_->Arrive();
    // Waiting 2 s covers twice the trigger's usual delay of 1 s, so the arrival has really queued
    // nothing.
    EXPECT_FALSE(SecondsUntilTrigger(2.0).has_value()) << "no trigger on arrival";
    manager_->Fire();
    auto first = SecondsUntilTrigger(2.0);
    ASSERT_TRUE(first.has_value());
    EXPECT_NEAR(*first, 1.0, 0.05);
    manager_->Fire();
    manager_->Fire();
    // The first press used up the waypoint's wait; further presses must not queue another trigger.
    EXPECT_FALSE(SecondsUntilTrigger(2.0).has_value()) << "later presses trigger nothing";
}

TEST_F(LevelManagerTest, GoNextPointMidWaveKillsTheWaveAndSkipsTheStepsOtherWaves) {
    BaseLevelHolder level;
    const int id = level_test::Id(UniqueTypeUnit::TerroristAK47);
    // The first step has two waves of two enemies, and the test leaves it as soon as one enemy has
    // appeared, while the first wave may still be spawning.
    level.waypoints = {level_test::Step(5, {id, id}), level_test::Step(15, {id})};
    level.waypoints[0].waves.push_back(level.waypoints[0].waves[0]);
    Play(level);
    manager_->Arrive();  // a trigger is now pending for the first wave
    ASSERT_TRUE(WaitForSpawn(1));
    int stepClears = 0;
    auto sub = manager_->onAllUnitsDeadInStep()->SubscribeWithSkip([&] { ++stepClears; });
    manager_->GoNextPoint();
    EXPECT_TRUE(StepUntil([&] { return manager_->stepIndex() == 1; }, 120)) << "moved on once the wave emptied";
    // The step counts as cleared once, although its second wave was never loaded.
    EXPECT_EQ(stepClears, 1);
    EXPECT_EQ(manager_->waveIndex(), 0);
    for (const auto& unit : *manager_->enemyUnits()) EXPECT_TRUE(unit->isDead());
    // The first wave's pending trigger went with the wave; the second step loads its own wave only.
    EXPECT_FALSE(SecondsUntilTrigger(1.5).has_value());
    EXPECT_TRUE(WaitForSpawn(1));
    EXPECT_EQ(manager_->stepIndex(), 1);
    sub->Dispose();
}

// ---- difficulty and rewards ----

class DifficultyTest : public LevelManagerTest {
protected:
    // The equipped weapon's power, as the save and the preset give it.
    float Power() const {
        const int id = save_->EquippedWeaponId(TypeLevel::Shootout);
        return weapons_->GetPresetWithId(id)->GetPower(save_->GetWeaponData(id)->weaponUpgradeData);
    }
    // Sets the current campaign entry so that ceil(power) - recommended = delta.
    void RecommendFor(int delta) {
        // Solves delta = ceil(power) - recommended for the recommended power. With a power of 41.3
        // and a delta of -40 it stores 42 + 40 = 82. Index 2 is the entry of campaign level 3.
        company_->levels[2].power = static_cast<int>(std::ceil(Power())) - delta;
    }
};

TEST_F(DifficultyTest, TheGradeFollowsTheDeltaPowerAndTheCounterAfterABuy) {
    struct Case {
        int delta;
        int counter;
        DifficultyType grade;
    };
    // The rows sit on both sides of each limit. Up to -40 is very hard, -39 to 0 is hard, and 1 to
    // 800 is medium whatever the counter. Above 800 the counter decides: 0 stays medium, 1 and 2
    // give the easier grade, and 3 gives the easiest.
    const Case cases[] = {
        {-40, 0, DifficultyType::VeryHard}, {-39, 0, DifficultyType::Hard},   {0, 0, DifficultyType::Hard},
        {1, 0, DifficultyType::Medium},     {800, 3, DifficultyType::Medium}, {801, 0, DifficultyType::Medium},
        {801, 2, DifficultyType::EasyPlus}, {801, 1, DifficultyType::EasyPlus}, {801, 3, DifficultyType::Easy},
    };
    auto& manager = Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "delta " << c.delta << ", counter " << c.counter);
        RecommendFor(c.delta);
        events_.counterAfterBuyWeapon->SetValue(c.counter);
        // The choice reads the delta stored by the calculation, so the calculation has to come
        // first.
        manager.CalculateDeltaPower();
        manager.ChooseDifficulty();
        EXPECT_EQ(manager.deltaPower(), c.delta);
        EXPECT_EQ(events_.deltaPower->Value(), c.delta) << "published";
        ASSERT_NE(manager.difficulty(), nullptr);
        EXPECT_EQ(manager.difficulty()->difficultyType, c.grade);
    }
}

TEST_F(DifficultyTest, TheCeilingOfThePowerIsTakenBeforeTheSubtraction) {
    // A power just above an integer: a rounding or a truncation would give 0.
    auto& manager = Make();
    const float power = Power();
    // The test means something only with a fractional power: for 41.3 the recommended value is 41
    // and the ceiling 42, which leaves 1.
    ASSERT_GT(power - std::floor(power), 0.0f);
    company_->levels[2].power = static_cast<int>(std::floor(power));
    manager.CalculateDeltaPower();
    EXPECT_EQ(manager.deltaPower(), 1);
}

TEST_F(DifficultyTest, AWeaponWithoutAPowerScoreCountsAsNoPowerAndSaysSo) {
    auto& manager = Make();
    const int id = save_->EquippedWeaponId(TypeLevel::Shootout);
    // Magazine size and reload time both at zero make the score 0 / 0, which is NaN. Converting
    // NaN to an integer is undefined in C++, so the manager has to catch it before taking the
    // delta.
    for (auto& upgrade : weapons_->GetPresetWithId(id)->weaponUpgradesPresets)
        if (upgrade->typeUpgrade == UpgradeType::MagazineCapacity || upgrade->typeUpgrade == UpgradeType::ReloadTime)
            upgrade->levelValues[0].value = 0.0f;  // 0 / 0
    ASSERT_FALSE(std::isfinite(Power()));
    company_->levels[2].power = 30;
    manager.CalculateDeltaPower();
    // The power counts as 0, so the delta is 0 - 30.
    EXPECT_EQ(manager.deltaPower(), -30);
    bool said = false;
    for (const auto& line : log_.lines()) said = said || line.text.find("has no usable power score") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(DifficultyTest, AFixedGradeIgnoresTheDeltaWhichIsStillPublished) {
    auto& manager = Make();
    company_->levels[2].difficultyType = DifficultyType::EasyPlus;
    // A delta of -100 would give very hard by itself, so the expected grade can come only from the
    // entry's own setting.
    RecommendFor(-100);
    manager.CalculateDeltaPower();
    manager.ChooseDifficulty();
    EXPECT_EQ(manager.difficulty()->difficultyType, DifficultyType::EasyPlus);
    EXPECT_EQ(events_.deltaPower->Value(), -100);
}

TEST_F(DifficultyTest, AMissingGradeThrowsWithAMessageAndAPastTheEndLevelUsesTheLastEntry) {
    auto& manager = Make();
    // Index 3 is Hard by the order in which LevelWorld fills the list, and a delta of 0 asks for
    // exactly that grade.
    difficulties_->difficultyPresets.erase(difficulties_->difficultyPresets.begin() + 3);  // no Hard
    RecommendFor(0);
    manager.CalculateDeltaPower();
    try {
        manager.ChooseDifficulty();
        FAIL() << "no Hard preset";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Hard"), std::string::npos) << e.what();
    }
    // Level 40 lies far beyond the five entries, so the last entry's recommended power applies:
    // ceil(power) - (ceil(power) - 5) = 5.
    events_.companyLevel->SetValue(40);
    company_->levels.back().power = static_cast<int>(std::ceil(Power())) - 5;
    manager.CalculateDeltaPower();
    EXPECT_EQ(manager.deltaPower(), 5);
}

TEST_F(LevelFileTest, AnAdPaysTheRewardOfTheResultOnceMore) {
    struct Case {
        const char* name;
        bool win;
        int soft;  // the campaign entry's soft-currency count
        int paid;  // by the result, and again by the ad
    };
    // A win pays the full count. A loss pays a fifth in whole numbers, so 10 gives 2, 7 gives 1
    // and 3 gives nothing.
    const Case cases[] = {
        {"win of 10", true, 10, 10},
        {"loss of 10", false, 10, 2},
        {"loss of 3", false, 3, 0},
        {"loss of 7", false, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two entries hold soft currency. The first, with a count of 1, is there to be passed
        // over, because the last one at position 2 is the one that pays.
        company_->levels[2].rewardItems = {{ItemIds::SoftCurrency, 1}, {ItemIds::HardCurrency, 5},
                                           {ItemIds::SoftCurrency, c.soft}};
        auto& manager = Make();
        events_.softCurrency->SetValue(100);
        const auto entry = manager.PayResult(c.win);
        EXPECT_EQ(entry.count, c.soft) << "the last soft-currency entry";
        EXPECT_EQ(entry.position, 2);
        EXPECT_EQ(events_.softCurrency->Value(), 100 + c.paid);
        manager.AdReward();
        // The ad repeats the amount that was paid, not the preset's count: after a loss of 10 the
        // balance is 100 + 2 + 2 = 104.
        EXPECT_EQ(events_.softCurrency->Value(), 100 + 2 * c.paid);
        EXPECT_EQ(manager.levelRewards().size(), 3u);
        manager.Dispose();
    }
}

TEST_F(LevelManagerTest, TheSoftCurrencyEntryIsTheLastOneAndTheCyclesWrapAtTheirEnd) {
    using Entry = TestLevelManager::SoftCurrencyEntry;
    const std::vector<ItemCount> rewards{{ItemIds::SoftCurrency, 5}, {ItemIds::HardCurrency, 2},
                                         {ItemIds::SoftCurrency, 12}};
    const Entry last = TestLevelManager::FindSoftCurrency(rewards);
    EXPECT_TRUE(last.found);
    EXPECT_EQ(last.count, 12);
    EXPECT_EQ(last.position, 2);
    const Entry none = TestLevelManager::FindSoftCurrency({{ItemIds::HardCurrency, 2}});
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.count, 0);
    // Position 0 is also a valid place in the list, so a caller has to look at the found flag
    // first.
    EXPECT_EQ(none.position, 0);
    // The upper bound is inclusive: 6 goes to 7 and 7 goes back to 0. A value already past the
    // end, such as 9, also restarts at 0 and is not reduced by a remainder.
    EXPECT_EQ(TestLevelManager::NextCyclic(6, 7), 7);
    EXPECT_EQ(TestLevelManager::NextCyclic(7, 7), 0);
    EXPECT_EQ(TestLevelManager::NextCyclic(9, 7), 0);
}

// ---- timer and analytics ----

TEST_F(LevelFileTest, TheTimerRunsOnScaledTimeStandsStillAtScaleZeroAndRestartsOnReload) {
    auto& manager = Make();
    Frames(60);
    EXPECT_NEAR(manager.levelTime(), 1.0, 0.05);
    Engine().time().SetTimeScale(0.0f);
    Frames(60);
    EXPECT_NEAR(manager.levelTime(), 1.0, 0.05) << "held at time scale 0";
    // At half speed 60 frames add 0.5 s, which takes the timer from 1.0 to 1.5.
    Engine().time().SetTimeScale(0.5f);
    Frames(60);
    EXPECT_NEAR(manager.levelTime(), 1.5, 0.05);
    Engine().time().SetTimeScale(1.0f);
    manager.EndLevelEvent(EventsSender::kResultLose);
    ASSERT_EQ(Finishes().size(), 1u);
    EXPECT_NEAR(Finishes()[0]["time"].get<double>(), 1.5, 0.05);
    EXPECT_EQ(Finishes()[0]["result"], "lose");
    EXPECT_EQ(Finishes()[0]["level_number"], 3);
    Frames(30);
    EXPECT_NEAR(manager.levelTime(), 1.5, 0.05) << "stopped by the result";
    // A reload sets the timer back to zero and clears the sent flag, so the restarted level can
    // report a result of its own.
    manager.Reload();
    EXPECT_FALSE(manager.endLevelEventSent());
    Frames(30);
    EXPECT_NEAR(manager.levelTime(), 0.5, 0.05);
}

TEST_F(LevelFileTest, LeavingALevelSendsGameClosedOnceAndOnlyWithoutAResult) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; each receives
        // the fixture as its argument.
        void (*before)(LevelFileTest&);
        int gameClosed;
    };
    const Case cases[] = {
        {"while the file loads", [](LevelFileTest& t) { t.manager_->LoadAndStart("level3"); }, 1},
        {"behind the start window",
         [](LevelFileTest& t) {
             // No other window is up, so this one is shown at once and holds the start back after
             // the file has arrived.
             t.stack_->ShowWindow<StartShoutoutWindow>();
             t.manager_->LoadAndStart("level3");
             t.Step(10);
             EXPECT_EQ(t.manager_->loads, 1);
             EXPECT_EQ(t.manager_->starts, 0);
         },
         1},
        {"after a win", [](LevelFileTest& t) { t.manager_->WinLevel(); }, 0},
        {"after a loss", [](LevelFileTest& t) { t.manager_->LoseLevel(); }, 0},
    };
    dir_.WriteLevel("level3", "{}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartAnalytics();
        Make();
        c.before(*this);
        // A win or a loss has already sent its finish event, so the expectation below is relative
        // to this count.
        const std::size_t before = Finishes().size();
        manager_->Dispose();
        // The second disposal must not report the closed level again.
        manager_->Dispose();
        // Hiding the window fulfils the condition that the start was waiting for. A wait that
        // disposal had not cancelled would go on now and send a start event.
        if (start_->IsShown()) start_->HideInstant();
        Frames(30);
        EXPECT_EQ(GameClosedCount(), c.gameClosed);
        EXPECT_EQ(Finishes().size(), before + static_cast<std::size_t>(c.gameClosed));
        EXPECT_TRUE(Sent(EventsSender::kLevelStart).empty()) << "nothing after game_closed";
        EXPECT_EQ(manager_->starts, 0);
        manager_.reset();
    }
}

TEST_F(LevelManagerTest, ADisposedManagerLeavesNoSpawnerCommanderTimerOrCommandBehind) {
    BaseLevelHolder level;
    const int id = level_test::Id(UniqueTypeUnit::TerroristAK47);
    level.waypoints = {level_test::Step(5, {id})};
    Play(level);
    manager_->RegisterCommand("LevelTestCommand");
    ASSERT_TRUE(WaitForSpawn(1));
    manager_->LoseLevel();  // a loss keeps nothing of the step but the timer stops; then a restart...
    manager_->Reload();     // ...restarts the timer
    // The level is set again and its first step loaded so that the wave and step lists have
    // contents; the two assertions below make sure of it, as an empty list afterwards would
    // otherwise prove nothing.
    manager_->SetLevel(level);
    manager_->LoadStep();
    ASSERT_FALSE(manager_->waveDisposables().empty());
    ASSERT_FALSE(manager_->stepDisposables().empty());
    // Weak references do not keep the objects alive, so the test cannot itself prolong what it
    // checks.
    std::weak_ptr<Commander> commander = manager_->commander();
    std::weak_ptr<UnitFabric> spawner;
    // The manager offers no direct access to the spawner, so it is picked out of the wave's
    // disposal list by its type.
    for (const auto& entry : manager_->waveDisposables().items())
        if (auto fabric = std::dynamic_pointer_cast<UnitFabric>(entry)) spawner = fabric;
    ASSERT_FALSE(spawner.expired());
    manager_->Dispose();
    // The spawner may be freed or may merely be disposed; both mean that it spawns no more. The
    // commander, in contrast, is still held by the manager and has to report itself as disposed.
    EXPECT_TRUE(spawner.expired() || spawner.lock()->isDisposed());
    EXPECT_TRUE(manager_->waveDisposables().empty());
    EXPECT_TRUE(manager_->stepDisposables().empty());
    EXPECT_TRUE(manager_->levelDisposables().empty());
    EXPECT_FALSE(manager_->levelTimerRunning());
    ASSERT_FALSE(commander.expired());
    EXPECT_TRUE(commander.lock()->isDisposed());
    EXPECT_NE(Engine().console().Execute("LevelTestCommand").find("LevelTestCommand"), std::string::npos)
        << "an unknown-command answer names it";
    EXPECT_FALSE(Engine().console().Unregister("LevelTestCommand")) << "already removed";
    // The timer and the enemy count are noted after disposal, and two seconds of frames must
    // change neither.
    const float time = manager_->levelTime();
    const int spawned = SpawnedCount();
    Frames(120);
    EXPECT_EQ(manager_->levelTime(), time);
    EXPECT_EQ(SpawnedCount(), spawned);
}

// ---- level file ----

TEST_F(LevelFileTest, AMissingOrBrokenLevelFileSaysSoOnceAndReturnsToTheMenu) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
    };
    // The three cases fail at different stages: no file, text that is not complete JSON, and valid
    // JSON whose member has the wrong type. All of them must end the same way.
    for (const Case& c : {Case{"missing", std::nullopt}, Case{"broken", std::string("{ \"waypoints\": [")},
                          Case{"wrong member type", std::string(R"({"waypoints": 5})")}}) {
        SCOPED_TRACE(c.name);
        // Each round adds one scene load, so the names become level_none0, level_bad1 and
        // level_bad2. Different names keep a round from counting the log lines of an earlier one.
        const std::string file = std::string("level_") + (c.text ? "bad" : "none") + std::to_string(loader_->loads.size());
        if (c.text) dir_.WriteLevel(file, *c.text);
        Make();
        manager_->LoadAndStart(file);
        Frames(10);
        EXPECT_EQ(manager_->loads, 0);
        EXPECT_EQ(LogLinesContaining("levels/" + file + ".json\" could not be loaded"), 1);
        ASSERT_FALSE(loader_->loads.empty());
        // A level that cannot be loaded sends the player to this scene, and the callback given to
        // the request is not run.
        EXPECT_EQ(loader_->loads.back(), "Meta");
        manager_->Dispose();
        manager_.reset();
    }
    EXPECT_EQ(loader_->loads.size(), 3u);
}

TEST_F(LevelFileTest, TheStartWaitsWhileTheStartWindowIsShownOrQueued) {
    dir_.WriteLevel("level3", "{}");
    auto& other = *other_;
    // Appended after the registered start window, so a lookup by type still finds that one first.
    // The entry is needed for the fake to notice that another window is up.
    stack_->windows.push_back(engine::Ref<BaseWindow>(&other));
    other.Show();  // another window is up: the start window only queues
    stack_->ShowWindow<StartShoutoutWindow>();
    Make();
    manager_->LoadAndStart("level3");
    Frames(10);
    ASSERT_EQ(manager_->loads, 1);
    EXPECT_FALSE(start_->IsShown());
    EXPECT_EQ(manager_->starts, 0) << "queued counts as pending";
    other.HideInstant();
    // The fake does not show queued windows by itself. No frame is stepped between clearing the
    // queue and showing the window, so the waiting start never sees a moment with nothing pending.
    stack_->queue.clear();
    start_->Show();
    Frames(10);
    EXPECT_EQ(manager_->starts, 0) << "shown";
    start_->HideInstant();
    Frames(2);
    EXPECT_EQ(manager_->starts, 1);
    // The start event goes out once the wait is over, and a single time although the wait passed
    // through two states.
    EXPECT_EQ(Sent(EventsSender::kLevelStart).size(), 1u);
}

// ---- keys, cursor and buttons ----

TEST_F(LevelFileTest, TheCursorKeysFirstPressFreesTheCursorAndThePauseKeyTogglesTheSettings) {
    auto& manager = Make();
    // The key flips the cursor's state, so the test begins from a locked cursor to make the first
    // press free it.
    manager.LockCursor();
    auto& cursor = Engine().cursor();
    manager.onTab()->Notify();
    EXPECT_EQ(cursor.lockState(), engine::CursorLockMode::None);
    EXPECT_TRUE(cursor.visible());
    manager.onTab()->Notify();
    EXPECT_EQ(cursor.lockState(), engine::CursorLockMode::Locked);
    EXPECT_FALSE(cursor.visible());

    manager.onEscape()->Notify();
    EXPECT_TRUE(settings_->IsShown());
    EXPECT_EQ(cursor.lockState(), engine::CursorLockMode::None);
    EXPECT_TRUE(cursor.visible());
    manager.onEscape()->Notify();
    // Hiding is animated, so the cursor is locked again when the window has gone and not at the
    // key press.
    Frames(60);
    EXPECT_FALSE(settings_->IsShown());
    EXPECT_EQ(cursor.lockState(), engine::CursorLockMode::Locked) << "no window left";
    EXPECT_FALSE(cursor.visible());
}

TEST_F(LevelFileTest, TheHudButtonsFollowTheDeviceAndTheLevel) {
    struct Case {
        bool mobile;
        int level;
        bool fire, reload, sniperFire, medKit, mobileGrenade, pcGrenade;
    };
    // Fire, reload and sniper fire depend on the device alone. The medkit appears from level 4 on
    // both devices, and so does the grenade button, in the form that fits the device.
    const Case cases[] = {
        {true, 3, true, true, true, false, false, false},
        {true, 4, true, true, true, true, true, false},
        {false, 3, false, false, false, false, false, false},
        {false, 4, false, false, false, true, false, true},
    };
    auto& manager = Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.mobile ? "mobile" : "desktop") << " level " << c.level);
        // All six buttons are switched on before each case, so one that is off afterwards was
        // switched off by the call and not by the case before.
        for (GUIView* g = gui_; auto* o : {&g->fireButton->gameObject(), &g->reloadButton->gameObject(),
                                           &g->sniperFireButton->gameObject(), &g->medKitBtn->gameObject(),
                                           &g->mobileGrenadeButton->gameObject(), &g->pcGrenadeButton->gameObject()})
            o->SetActive(true);
        Engine().device().isMobilePlatform = c.mobile;
        events_.companyLevel->SetValue(c.level);
        manager.ShowHideMobileButtons();
        EXPECT_EQ(gui_->fireButton->gameObject().activeSelf(), c.fire);
        EXPECT_EQ(gui_->reloadButton->gameObject().activeSelf(), c.reload);
        EXPECT_EQ(gui_->sniperFireButton->gameObject().activeSelf(), c.sniperFire);
        EXPECT_EQ(gui_->medKitBtn->gameObject().activeSelf(), c.medKit);
        EXPECT_EQ(gui_->mobileGrenadeButton->gameObject().activeSelf(), c.mobileGrenade);
        EXPECT_EQ(gui_->pcGrenadeButton->gameObject().activeSelf(), c.pcGrenade);
    }
}

// ---- cameras ----

TEST_F(LevelFileTest, TheCoverViewFollowsThePlayerAndTheFiringViewTakesOverOnTheWaypointsSide) {
    auto& manager = Make();
    auto& player = GameObject::Create("Player");
    auto& follow = GameObject::Create("FollowPoint", &player.transform());
    follow.transform().SetEulerAngles({0, 90, 0});
    auto& controller = player.AddComponent<PlayerController>();
    controller.followPoint = &follow.transform();
    manager.SetController(&controller);
    BaseLevelHolder level;
    level.waypoints.resize(2);
    // The first waypoint asks for the left side, which is why the offset expected below has a
    // negative x.
    level.waypoints[0].leftCamera = true;
    manager.SetLevel(level);

    manager.SetupCamera();
    engine::VirtualCamera& main = *view_->mainVirtualCamera;
    engine::VirtualCamera& sub = *view_->subVirtualCamera;
    EXPECT_EQ(main.body, engine::VirtualCameraBody::ThirdPersonFollow);
    EXPECT_EQ(main.follow(), &follow.transform());
    EXPECT_EQ(main.thirdPersonFollow.shoulderOffset, (Vector3{-0.5f, -0.4f, 0.0f}));
    EXPECT_FLOAT_EQ(main.thirdPersonFollow.verticalArmLength, 0.5f);
    EXPECT_FLOAT_EQ(main.thirdPersonFollow.cameraDistance, 1.5f);
    EXPECT_NEAR(main.transform().position().y, 1.1f, 1e-5f) << "0.1 above the firing view";
    // The firing camera rests at 9 and rises to 11 while firing; this change of priority is what
    // hands the view over.
    EXPECT_EQ(sub.priority(), 9);

    struct Case {
        bool fire;
        bool left;
        int priority;
        Vector3 shoulder;
    };
    // The second row shows that releasing fire lowers the priority and leaves the shoulder where
    // it was. The sides are not mirrored: -1.0 on the left, 0.5 on the right.
    const Case cases[] = {
        {true, true, 11, {-1.0f, 0.25f, 0.0f}},
        {false, true, 9, {-1.0f, 0.25f, 0.0f}},
        {true, false, 11, {0.5f, 0.25f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.fire ? "fire" : "release") << (c.left ? " left" : " right"));
        level.waypoints[0].leftCamera = c.left;
        // The manager keeps its own copy of the level, so a change to the local one has to be
        // handed over again.
        manager.SetLevel(level);
        manager.UpdateSubCamera(c.fire);
        EXPECT_EQ(sub.priority(), c.priority);
        EXPECT_EQ(sub.thirdPersonFollow.shoulderOffset, c.shoulder);
    }

    // A settings tween reaches its targets; a new one replaces the running one.
    manager.UpdateCameraSettings(view_->mainVirtualCamera, {0, 0, 0}, 0.0f, 0.0f, 1.0f);
    Frames(30);
    // The first tween is halfway, with 30 frames left, and the new one also takes 30. Stepping 45
    // outlasts both, so a first tween still alive would have had its chance to write its zeros.
    manager.UpdateCameraSettings(view_->mainVirtualCamera, {1, 2, 3}, 2.0f, 4.0f, 0.5f);
    Frames(45);
    EXPECT_EQ(main.thirdPersonFollow.shoulderOffset, (Vector3{1, 2, 3}));
    EXPECT_FLOAT_EQ(main.thirdPersonFollow.verticalArmLength, 2.0f);
    EXPECT_FLOAT_EQ(main.thirdPersonFollow.cameraDistance, 4.0f);
}

// ---- arming ----

TEST_F(LevelManagerTest, ArmingGivesThePlayerTheRevolverAndTheEquippedWeaponOverThreePhysicsSteps) {
    // The weapon is bought before it is equipped, and both happen before the power is calculated,
    // because that uses the equipped weapon.
    save_->BuyWeapon(userdata_test::kRifle);
    save_->EquipWeapon(userdata_test::kRifle, TypeLevel::Shootout);
    auto& manager = Make();
    company_->levels[2].power = 0;
    manager.CalculateDeltaPower();
    // Arming multiplies by the chosen grade's coefficients, so a grade has to be chosen before it
    // starts.
    manager.ChooseDifficulty();
    auto& holder = GameObject::Create("LevelObjectsHolder");
    GameObject& player = engine::Instantiate(*UnitTest::registry_->Find(player_prefabs::kPlayer), &holder.transform());
    auto* controller = player.GetComponent<PlayerController>();
    ASSERT_NE(controller, nullptr);
    manager.SetParent(&holder.transform());
    manager.SetController(controller);
    ShootBehaviour& shooter = *controller->shotBehaviour;

    auto task = manager.SetupEquippedWeaponFirstTime(engine::Ref<engine::Transform>(&player.transform()));
    // The routine runs up to its first wait inside the call, and no weapon may be active by then.
    EXPECT_EQ(shooter.ActiveWeapon(), nullptr) << "nothing in hand before the first physics step";
    EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); }, 30));
    ASSERT_TRUE(task.IsCompletedSuccessfully());

    InteractiveWeapon* revolver = nullptr;
    InteractiveWeapon* rifle = nullptr;
    for (const auto& w : shooter.weapons) {
        // The weapon list can contain empty slots, and weapons are recognised by the id of their
        // preset.
        if (!w) continue;
        if (w->preset && w->preset->id() == userdata_test::kPistol) revolver = w.get();
        if (w->preset && w->preset->id() == userdata_test::kRifle) rifle = w.get();
    }
    ASSERT_NE(revolver, nullptr);
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(revolver->transform().localScale(), (Vector3{4, 4, 4}));
    EXPECT_EQ(shooter.ActiveWeapon(), rifle);
    const WeaponStats stats =
        weapons_->GetPresetWithId(userdata_test::kRifle)
            ->GetWeaponStats(save_->GetWeaponData(userdata_test::kRifle)->weaponUpgradeData);
    EXPECT_FLOAT_EQ(manager.damagePerSecond(), stats.damage * stats.fireRate);
    // The factors 2 and 3 are the damage coefficient and the time to kill that LevelWorld gives
    // each grade.
    EXPECT_FLOAT_EQ(manager.difficultyCoef(), stats.damage * stats.fireRate * 2.0f * 3.0f);
}

TEST_F(LevelManagerTest, ArmingStopsWhenTheManagerGoesMidway) {
    auto& manager = Make();
    auto& holder = GameObject::Create("LevelObjectsHolder");
    GameObject& player = engine::Instantiate(*UnitTest::registry_->Find(player_prefabs::kPlayer), &holder.transform());
    manager.SetParent(&holder.transform());
    manager.SetController(player.GetComponent<PlayerController>());
    auto task = manager.SetupEquippedWeaponFirstTime(engine::Ref<engine::Transform>(&player.transform()));
    // No frame has run since the call, so the routine is still waiting for its first physics step
    // when the manager goes.
    manager.Dispose();
    Frames(10);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(player.GetComponent<PlayerController>()->shotBehaviour->ActiveWeapon(), nullptr);
    // The coefficient still has its initial value of 1, which shows that the routine did not reach
    // its last part.
    EXPECT_EQ(manager.difficultyCoef(), 1.0f);
}

// ---- the disposal list ----

TEST(DisposalListTest, DisposesNewestFirstOnceAndKeepsWhatIsAddedDuringTheWalk) {
    DisposalList list;
    std::vector<std::string> order;
    auto added = engine::MakeDisposable([&] { order.push_back("added"); });
    list.Add(engine::MakeDisposable([&] { order.push_back("first"); }));
    // A null entry is accepted and must not disturb the order of the others.
    list.Add(nullptr);
    list.Add(engine::MakeDisposable([&] {
        order.push_back("second");
        list.Add(added);  // a handler loading the next wave while the old one goes
        list.DisposeAll();  // and a nested walk: it takes only the new entry
    }));
    list.DisposeAll();
    // The walk begins with "second", the newest. Its nested walk finds the entry just added and
    // disposes that one, and then the outer walk goes on with "first", which the nested one had
    // left alone.
    EXPECT_EQ(order, (std::vector<std::string>{"second", "added", "first"}));
    EXPECT_TRUE(list.empty());
    // Walking an empty list does nothing, so the three entries are not disposed again.
    list.DisposeAll();
    EXPECT_EQ(order.size(), 3u);
}

}  // namespace
