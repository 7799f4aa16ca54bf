/*
 * Runs the autoplayer frame by frame in live scenes and judges it by its effects: shots, kills,
 * signals and closed windows. In the first fixture its presses pass through the input handler or
 * the HUD buttons into shared events, the gun fires, and the hits lower an enemy's health. The
 * second fixture has no range, just the window manager, and checks that the right buttons get
 * clicked. Values the autoplayer reads, such as health and grenade counts, are put into the
 * readout before the range is rebuilt, since building is when they are handed over.
 */
#include "game/autoplay/AutoPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/di/Container.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Collider.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/core/ReactiveEvent.h"
#include "game/gameplay/HealthInfo.h"
#include "game/gameplay/UnitView.h"
#include "game/player/InputHandler.h"
#include "game/presets/CompanyLevelCollection.h"
#include "game/shooter/FollowTarget.h"
#include "game/ui/GUIManager.h"
#include "game/ui/GUIView.h"
#include "game/ui/GUIViewPrefab.h"
#include "game/ui/ISceneLoader.h"
#include "game/ui/controls/BasicButton.h"
#include "game/ui/controls/ButtonTrigger.h"
#include "game/ui/controls/FireButtonTrigger.h"
#include "game/ui/windows/LoseWindow.h"
#include "game/ui/windows/StartShoutoutWindow.h"
#include "game/ui/windows/WinWindow.h"
#include "game/units/PointBarController.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ShootingScene.h"
#include "tests/support/RecordingSceneLoader.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// An enemy view of the range with a health the hits take off, as its unit model would.
struct Enemy {
    // Health is a shared property: the view's health info, the two damage subscriptions and this
    // struct all work on the same value. Head and body hits both subtract from it, and nothing
    // stops it at zero.
    Enemy(ShootingScene& scene, Vector3 at, float hp) : health(std::make_shared<engine::ReactiveProperty<float>>(hp)) {
        view = scene.Spawn(ShootingScene::kEnemy, at).GetComponent<EnemyUnitView>();
        view->HealthInfo()->Init(health);
        // Captures the property itself and not this struct, so the callback depends on no Enemy
        // address.
        auto hit = [h = health](const DamageContext& c) { h->SetValue(h->Value() - c.Damage); };
        handles.push_back(view->BodyDamageObservable()->OnDamageTaken().Subscribe(hit));
        handles.push_back(view->HeadDamageObservable()->OnDamageTaken().Subscribe(hit));
    }
    // Ends the damage subscriptions while the view still exists, which is why the fixture clears
    // its enemies before it drops the engine.
    ~Enemy() {
        for (auto& h : handles) h->Dispose();
    }
    bool alive() const { return health->Value() > 0.0f; }

    EnemyUnitView* view = nullptr;
    std::shared_ptr<engine::ReactiveProperty<float>> health;
    std::vector<engine::DisposablePtr> handles;
};

// The shooting range made playable: the look turns the main camera in place, the desktop input
// handler turns the buttons into the level's signals, and fire held brings the gun up as the
// player model does. The autoplayer sits on its own object and is told whether the player stands
// at a waypoint.
class AutoPlayerTest : public EngineTest {
protected:
    // Builds a default range, so a test that needs no special options can start without a rebuild.
    AutoPlayerTest() { Build(); }
    // Everything subscribed to the scene lets go first, and the engine goes last.
    ~AutoPlayerTest() override {
        enemies_.clear();
        if (handler_) handler_->Dispose();
        for (auto& k : keep_) k->Dispose();
        BasicButton::ResetAllHighlights();
        engine_.reset();
    }

    // Builds the range on the engine that is current. The platform flag and the HUD come first, so
    // they are in place when the autoplayer is created at the end. A phone always gets a HUD; the
    // hud flag adds one to a desktop run.
    void Build(const AutoPlayer::Options& options = {}, bool phone = false, bool hud = false) {
        Engine().device().isMobilePlatform = phone;
        if (phone || hud) BuildHud();
        scene_ = std::make_unique<ShootingScene>();
        follow_ = &scene_->camera->gameObject().AddComponent<FollowTarget>();
        follow_->Init(&scene_->camera->transform(), nullptr, events_, atPoint_, scene_->onShot, false);

        // Touch and reload events are the range's own, so what the handler publishes reaches the
        // gun. The grenade and medkit events belong to the fixture and are just recorded.
        InputHandler::Ctx ctx;
        ctx.onTouch = scene_->onTouch;
        ctx.onCanFire = onCanFire_;
        ctx.onReload = scene_->onReload;
        ctx.onReloading = scene_->onReloading;
        ctx.onAimGrenade = onAimGrenade_;
        ctx.onMedKit = onMedKit_;
        handler_ = std::make_shared<InputHandler>(ctx);
        keep_.push_back(scene_->onTouch->SubscribeWithSkip([this](const bool& v) { scene_->onReadyShoot->Notify(v); }));
        // The current value is skipped: the event starts as false, and replaying that would record
        // a "throw" nobody made. A real throw is true and then false, recorded as "aim", "throw".
        keep_.push_back(onAimGrenade_->SubscribeWithSkip([this](const bool& v) { signals_.push_back(v ? "aim" : "throw"); }));
        keep_.push_back(onMedKit_->SubscribeWithSkip([this] { signals_.push_back("medkit"); }));

        if (hud_) {
            // The level links the fire button; the template leaves it without a trigger.
            hud_->fireButton->gameObject().AddComponent<FireButtonTrigger>().SetLink(scene_->onTouch);
            // The HUD buttons publish the same events as the desktop handler, so signals_ reads
            // alike on both schemes.
            hud_->mobileGrenadeButton->SetLink(onAimGrenade_);
            hud_->medKitBtn->SetLink(onMedKit_);
        }
        // The magazine size is read here, so a test that changes magazine_ has to rebuild
        // afterwards. The large reserve keeps long runs from ending for want of bullets.
        weapon_ = &scene_->Arm("Gun_AK47", ShootingScene::Stats(20, 10, magazine_, 1, 1.0f));
        weapon_->totalBullets = 1000;
        player_ = &AutoPlayer::Create(options);
        // Given before the first frame, so the autoplayer makes no choice without it.
        player_->SetReadout(readout_);
    }

    // The interface root with its level HUD shown, as a phone level shows it.
    void BuildHud() {
        hud_ = &BuildGUIView();
        hud_->background->gameObject().SetActive(false);
        hud_->gameplayCanvas->SetActive(true);
    }

    // A fresh engine and range for a run of its own.
    void Rebuild(const AutoPlayer::Options& options, bool phone = false, bool hud = false) {
        // Enemies, handler and subscriptions let go while the old engine is still there. The
        // readout and the magazine size are deliberately kept: they are how a test passes values
        // into the new range.
        enemies_.clear();
        handler_->Dispose();
        for (auto& k : keep_) k->Dispose();
        keep_.clear();
        signals_.clear();
        BasicButton::ResetAllHighlights();
        hud_ = nullptr;
        // Dropped before the next is made, so that two engines are not alive together.
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(GameEngineOptions());
        // Waypoint and fire state go back to true, whatever the last run left, on new events that
        // carry no old subscribers.
        atPoint_ = std::make_shared<ReactiveEvent<bool>>(true);
        onCanFire_ = std::make_shared<ReactiveEvent<bool>>(true);
        // With this empty, the waypoint state gets in through atPoint_, which Build hands to
        // FollowTarget.
        readout_.playerAtPoint = nullptr;
        Build(options, phone, hud);
    }

    // The reference stays good as more enemies are added: the vector holds pointers, and growing
    // it does not move the enemies themselves.
    Enemy& AddEnemy(Vector3 at, float hp = 60.0f) {
        enemies_.push_back(std::make_unique<Enemy>(*scene_, at, hp));
        return *enemies_.back();
    }

    // Pixels between the crosshair and a point on the screen.
    float OffCrosshair(Vector3 point) const {
        // The depth in z is dropped; the distance is measured in the plane of the screen.
        const Vector3 s = scene_->camera->WorldToScreenPoint(point);
        return (Vector2{s.x, s.y} - scene_->crosshair->position()).magnitude();
    }
    Vector3 Head(const Enemy& e) const {
        return e.view->HeadDamageObservable()->gameObject().GetComponent<engine::Collider>()->bounds().center;
    }

    // Runs frames until the condition holds; answers the frames it took, or -1.
    template <class F>
    int RunUntil(F done, int most) {
        // A frame runs before the first check, so a condition that already holds answers 1, not 0.
        // Success is therefore any answer above 0.
        for (int i = 1; i <= most; ++i) {
            Frames(1);
            if (done()) return i;
        }
        return -1;
    }

    int magazine_ = 30;
    GUIManagerEvents events_ = GUIManagerEvents::Create();
    std::shared_ptr<ReactiveEvent<bool>> atPoint_ = std::make_shared<ReactiveEvent<bool>>(true);
    std::shared_ptr<ReactiveEvent<bool>> onCanFire_ = std::make_shared<ReactiveEvent<bool>>(true);
    std::shared_ptr<ReactiveEvent<bool>> onAimGrenade_ = std::make_shared<ReactiveEvent<bool>>(false);
    std::shared_ptr<ReactiveEvent<>> onMedKit_ = std::make_shared<ReactiveEvent<>>();
    AutoPlayer::Readout readout_;
    // The raw pointers in this group lead to objects of the current engine and are stale once it
    // is reset. Build sets the others anew, but hud_ just for runs with a HUD, so Rebuild has to
    // clear it.
    GUIView* hud_ = nullptr;
    std::unique_ptr<ShootingScene> scene_;
    FollowTarget* follow_ = nullptr;
    std::shared_ptr<InputHandler> handler_;
    InteractiveWeapon* weapon_ = nullptr;
    AutoPlayer* player_ = nullptr;
    std::vector<std::unique_ptr<Enemy>> enemies_;
    std::vector<engine::DisposablePtr> keep_;
    std::vector<std::string> signals_;
};

TEST_F(AutoPlayerTest, BringsATargetUnderTheCrosshairAndKillsItWithRealShots) {
    struct Case {
        const char* name;
        Vector3 at;
    };
    const Case cases[] = {
        {"ahead", ShootingScene::kHeadOnCrosshair + Vector3{0.3f, 0.0f, 0.0f}},
        {"to the right", {6.0f, 0.0f, 12.0f}},
        {"to the left on a roof", {-5.0f, 3.0f, 14.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new range for each case, so the kill count of 1 below belongs to this enemy alone.
        Rebuild({});
        Enemy& enemy = AddEnemy(c.at);
        // The enemy must start off the crosshair, or the aiming check would pass without any
        // turning.
        ASSERT_GT(OffCrosshair(Head(enemy)), 0.0f);
        // Under the crosshair: the head or the body, whichever the player chose.
        const int aimed = RunUntil(
            [&] {
                const Vector3 body = enemy.view->BodyDamageObservable()->gameObject().GetComponent<engine::Collider>()->bounds().center;
                // Either part will do, since the choice between head and body is the player's. It
                // must also have taken a target: being near the crosshair by chance is not enough.
                return player_->target() && std::min(OffCrosshair(Head(enemy)), OffCrosshair(body)) <
                                                AutoPlayer::kOnTargetPixels;
            },
            90);
        EXPECT_GT(aimed, 0) << "not aimed within 90 frames";
        EXPECT_GT(RunUntil([&] { return !enemy.alive(); }, 240), 0) << "not killed";
        // Gives the autoplayer time to see the death, count it and let go of fire.
        Frames(2);
        EXPECT_GE(player_->report().shotsFired, 1);
        EXPECT_EQ(player_->report().killsSeen, 1);
        EXPECT_EQ(player_->target(), nullptr);
        EXPECT_FALSE(player_->holdingFire()) << "fire is let go once nothing is left";
        EXPECT_EQ(player_->report().phase, AutoPlayer::Phase::AtWaypoint);
    }
}

TEST_F(AutoPlayerTest, PrefersAnEnemyThatShootsThenTheNearest) {
    AddEnemy({-3.0f, 0.0f, 20.0f});
    Enemy& near = AddEnemy({3.0f, 0.0f, 9.0f});
    AddEnemy({0.5f, 0.0f, 14.0f});
    // The autoplayer picks its target while frames run, so the enemies are placed first and the
    // choice is read afterwards.
    Frames(2);
    EXPECT_EQ(player_->target(), near.view);
    // A gun in the far one's hand makes it the first.
    Rebuild({});
    Enemy& armedFar = AddEnemy({-3.0f, 0.0f, 20.0f});
    AddEnemy({3.0f, 0.0f, 9.0f});
    // The gun is created under the enemy's gun holder. The target at depth 20 must now win over
    // the unarmed one at depth 9.
    engine::Instantiate(*scene_->registry.Find("Gun_AK47"), armedFar.view->GunHolder());
    Frames(2);
    EXPECT_EQ(player_->target(), armedFar.view);
}

TEST_F(AutoPlayerTest, HoldsFireOnlyAtAWaypointWithATargetInSight) {
    // A million health keeps the enemy alive for the whole test, so fire that is let go cannot be
    // explained by a kill.
    Enemy& enemy = AddEnemy(ShootingScene::kHeadOnCrosshair, 1e6f);
    atPoint_->Notify(false);
    Frames(60);
    EXPECT_EQ(player_->report().phase, AutoPlayer::Phase::Running);
    EXPECT_FALSE(player_->holdingFire());
    EXPECT_EQ(player_->report().shotsFired, 0);

    atPoint_->Notify(true);
    EXPECT_GT(RunUntil([&] { return player_->holdingFire(); }, 30), 0);
    Frames(20);
    EXPECT_GT(player_->report().shotsFired, 0);

    // Running on lets go at once.
    atPoint_->Notify(false);
    Frames(1);
    EXPECT_FALSE(player_->holdingFire());

    // A wall between the camera and the enemy: nothing in sight, nothing held.
    auto& wall = engine::GameObject::Create("Wall");
    // The wall stands at depth 5, centred on the camera's x and 20 wide, so turning a little does
    // not uncover the enemy.
    wall.transform().SetPosition({ShootingScene::kCameraX, 1.0f, 5.0f});
    wall.AddComponent<engine::BoxCollider>().SetSize({20.0f, 10.0f, 0.5f});
    atPoint_->Notify(true);
    // Long enough for fire to have been pressed on a visible enemy, as in the 30 frames allowed
    // above, yet short of the wait before a tap at a quiet waypoint.
    Frames(30);
    // Shows that it is the wall that holds fire back, and not a player still taken to be running.
    EXPECT_EQ(player_->report().phase, AutoPlayer::Phase::AtWaypoint);
    EXPECT_FALSE(player_->holdingFire());
    EXPECT_TRUE(enemy.alive());
}

// A press the game refused (fire not yet open) is not taken up by holding on: a player lifts and
// presses again.
TEST_F(AutoPlayerTest, PressesFireAfreshWhenHoldingItFiresNothing) {
    // Fire is closed before there is a target, so the first press is made while the game refuses
    // it.
    onCanFire_->Notify(false);
    Enemy& enemy = AddEnemy(ShootingScene::kHeadOnCrosshair, 1e6f);
    Frames(30);
    EXPECT_EQ(player_->report().shotsFired, 0);
    onCanFire_->Notify(true);
    EXPECT_GT(RunUntil([&] { return player_->report().shotsFired > 0; }, 120), 0);
    EXPECT_TRUE(enemy.alive());
}

// With nothing in sight at a waypoint, fire is tapped now and then: some waypoints wait for the
// player's first shot before their enemies come.
TEST_F(AutoPlayerTest, TapsFireAtAQuietWaypoint) {
    std::vector<double> presses;
    keep_.push_back(scene_->onTouch->SubscribeWithSkip([&](const bool& v) {
        // Counts the moments fire goes down and ignores the releases. The held frames are counted
        // separately below, to show how long a tap lasts.
        if (v) presses.push_back(Engine().time().time());
    }));
    int held = 0;
    for (int i = 0; i < 60 * 5; ++i) {
        Frames(1);
        held += player_->holdingFire();
    }
    // In five seconds the taps at one and two intervals fit and a third does not.
    ASSERT_EQ(presses.size(), 2u);
    // Compared with the engine's clock directly, which works because the test runs no frames
    // before it starts to listen.
    EXPECT_NEAR(presses[0], AutoPlayer::kTapAfterSeconds, 0.05);
    EXPECT_NEAR(presses[1] - presses[0], AutoPlayer::kTapAfterSeconds, 0.05);
    EXPECT_EQ(held, 2) << "each tap is one frame down";
    EXPECT_EQ(player_->report().phase, AutoPlayer::Phase::AtWaypoint);

    atPoint_->Notify(false);
    // Three seconds is longer than one interval, so a waiting tap would have had time to come.
    Frames(60 * 3);
    EXPECT_EQ(presses.size(), 2u) << "no taps while running";
}

TEST_F(AutoPlayerTest, LetsGoOfFireWhileTheMagazineReloads) {
    magazine_ = 5;
    // The range built by the constructor still has the old magazine; this one is armed with five
    // rounds.
    Rebuild({});
    AddEnemy(ShootingScene::kHeadOnCrosshair, 1e6f);
    ShootBehaviour* shoot = scene_->shoot;
    int reloadFrames = 0, heldWhileReloading = 0, heldAfter = 0;
    bool reloaded = false;
    for (int i = 0; i < 400; ++i) {
        // Taken before the frame and asked again after it. A frame counts as reloading when both
        // answers are yes, which leaves out the frames where a reload begins or ends.
        const bool reloading = !shoot->_endReload || weapon_->mag == 0;
        Frames(1);
        // The release reaches the game a frame after the autoplayer saw the reload.
        if (reloading && (!shoot->_endReload || weapon_->mag == 0)) {
            ++reloadFrames;
            if (player_->holdingFire()) ++heldWhileReloading;
            reloaded = true;
        } else if (reloaded && player_->holdingFire()) {
            ++heldAfter;
        }
    }
    // Without enough reload frames, the zero expected next would prove nothing.
    EXPECT_GT(reloadFrames, 30);
    EXPECT_EQ(heldWhileReloading, 0);
    EXPECT_GT(heldAfter, 0) << "fire resumes on the new magazine";
    // More than 10 shots cannot come out of two magazines of five, so fire was taken up again
    // after more than one reload.
    EXPECT_GT(player_->report().shotsFired, 2 * magazine_);
}

TEST_F(AutoPlayerTest, ThrowsAGrenadeAtAGroupOnlyWhileOneIsLeft) {
    struct Case {
        const char* name;
        int grenades;
        bool throwGrenades;
        std::vector<Vector3> enemies;
        bool thrown;
    };
    // In the group, neighbours are about 1.4 apart and the outer two 2 apart. In the spread they
    // are about 6.1 and 12 apart, at the same depths.
    const std::vector<Vector3> group{{-1.0f, 0.0f, 14.0f}, {0.0f, 0.0f, 15.0f}, {1.0f, 0.0f, 14.0f}};
    const std::vector<Vector3> spread{{-6.0f, 0.0f, 14.0f}, {0.0f, 0.0f, 15.0f}, {6.0f, 0.0f, 14.0f}};
    const Case cases[] = {
        {"a group and a grenade", 2, true, group, true},
        {"a group and none left", 0, true, group, false},
        {"a group, grenades switched off", 2, false, group, false},
        {"spread out", 2, true, spread, false},
        {"only two close together", 2, true, {group[0], group[1]}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        readout_.grenadeCount = std::make_shared<engine::IntReactiveProperty>(c.grenades);
        AutoPlayer::Options options;
        options.throwGrenades = c.throwGrenades;
        Rebuild(options);
        // The enemies must outlast the rifle fire, or kills could thin the group before the
        // grenade is thrown.
        for (const Vector3& at : c.enemies) AddEnemy(at, 1e6f);
        Frames(120);
        const std::vector<std::string> expected =
            c.thrown ? std::vector<std::string>{"aim", "throw"} : std::vector<std::string>{};
        // The whole list is compared, so a second throw would fail too. Nothing here lowers the
        // grenade count, so running out is not what stops it at one.
        EXPECT_EQ(signals_, expected);
        EXPECT_EQ(player_->report().grenadesThrown, c.thrown ? 1 : 0);
    }
}

TEST_F(AutoPlayerTest, HealsBelowTheThresholdOnlyWithAMedkitLeft) {
    struct Case {
        const char* name;
        float health;
        int medkits;
        bool healed;
    };
    const Case cases[] = {
        {"low with a medkit", 30.0f, 1, true},
        {"low without one", 30.0f, 0, false},
        {"healthy", 80.0f, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 30 of 100 must lead to healing and 80 of 100 must not, so the threshold lies between
        // them.
        readout_.health = std::make_shared<engine::ReactiveProperty<float>>(c.health);
        readout_.maxHealth = 100.0f;
        readout_.medKitCount = std::make_shared<engine::IntReactiveProperty>(c.medkits);
        Rebuild({});
        Frames(10);
        // Neither health nor the medkit count changes when the signal comes, so this also checks
        // that the autoplayer does not heal again at once within the ten frames.
        EXPECT_EQ(signals_, c.healed ? std::vector<std::string>{"medkit"} : std::vector<std::string>{});
        EXPECT_EQ(player_->report().medkitsUsed, c.healed ? 1 : 0);
    }

    // Without the level's health, the HUD's health bar tells; a bar no level has filled tells
    // nothing.
    readout_.health = nullptr;
    // The readout still offers the three medkits of the last case, so a missing health reading is
    // all that can hold healing back. The HUD is built on a desktop run to have a bar to read.
    Rebuild({}, false, true);
    Frames(10);
    EXPECT_TRUE(signals_.empty()) << "an unfilled bar is not low health";
    auto low = std::make_shared<engine::ReactiveProperty<float>>(20.0f);
    // Fills the bar to 20 of 100 while the autoplayer is already running, so it has to pick up a
    // bar that is set late.
    hud_->gameplayCanvas->GetComponentInChildren<PointBarController>(true)->Init(low, 100.0f);
    Frames(10);
    EXPECT_EQ(signals_, std::vector<std::string>{"medkit"});
    readout_ = {};
}

// On a phone the same player drags the look with one finger and holds the HUD's fire button with
// another, and taps the medkit and grenade buttons.
TEST_F(AutoPlayerTest, OnTheTouchSchemeFingersAimFireHealAndThrow) {
    AutoPlayer::Options touch;
    touch.scheme = AutoPlayer::Scheme::Touch;
    // The phone flag brings the HUD with it, and the fingers need its buttons.
    Rebuild(touch, true);
    Enemy& enemy = AddEnemy({5.0f, 0.0f, 12.0f});
    EXPECT_GT(RunUntil([&] { return !enemy.alive(); }, 300), 0) << "not killed";
    Frames(2);
    EXPECT_GE(player_->report().shotsFired, 1);
    EXPECT_EQ(player_->report().killsSeen, 1);
    Frames(60);
    EXPECT_FALSE(scene_->onTouch->Value()) << "the fire button was let go";

    // The second run starts hurt, with one medkit and one grenade, facing a group.
    readout_.health = std::make_shared<engine::ReactiveProperty<float>>(10.0f);
    readout_.maxHealth = 100.0f;
    readout_.medKitCount = std::make_shared<engine::IntReactiveProperty>(1);
    readout_.grenadeCount = std::make_shared<engine::IntReactiveProperty>(1);
    Rebuild(touch, true);
    for (float x : {-1.0f, 0.0f, 1.0f}) AddEnemy({x, 0.0f, 14.0f}, 1e6f);
    Frames(150);
    ASSERT_GE(signals_.size(), 3u);
    // Just the first three signals are fixed: healing comes before the grenade, and later signals
    // are allowed.
    EXPECT_EQ(std::vector<std::string>(signals_.begin(), signals_.begin() + 3),
              (std::vector<std::string>{"medkit", "aim", "throw"}));
    readout_ = {};
}

TEST_F(AutoPlayerTest, TheSameSeedMakesTheSameChoices) {
    auto run = [this](uint32_t seed) {
        Rebuild({});
        // Seeded after the rebuild, because the generator belongs to the new engine, and before
        // any frame has drawn from it.
        engine_->random().Seed(seed);
        // Depth grows with x, placing the three enemies at depths 8, 12.5 and 17.
        for (float x : {-4.0f, 0.5f, 5.0f}) AddEnemy({x, 0.0f, 12.0f + x});
        Frames(600);
        return player_->decisions();
    };
    const auto first = run(7);
    // Two empty lists would be equal as well, so there must be choices to compare.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(run(7), first);
    bool differs = false;
    // One other seed may happen to give the same choices, so a difference in any of four is
    // enough. Once one is found, the remaining runs are skipped.
    for (uint32_t seed : {8u, 9u, 10u, 11u}) differs = differs || run(seed) != first;
    EXPECT_TRUE(differs) << "the seed never changes a choice";
}

// The interface root with its window manager, in a level: the autoplayer presses the windows'
// buttons with pointer events at their places on the screen.
class AutoPlayerWindowsTest : public EngineTest {
protected:
    // The container must hold the events, levels and scene loader before the manager is injected
    // from it. The events struct is copied in, but the copy leads to the same event objects, so
    // the tests can notify through their own.
    AutoPlayerWindowsTest() {
        container->Bind(std::make_shared<GUIManagerEvents>(events));
        levels->levels.resize(3);
        container->Bind(levels);
        container->BindAs<ISceneLoader>(loader);
        manager = std::make_shared<GUIManager>(GUIManager::Ctx{&view, container, nullptr});
        Frames(1);
        manager->Inject(*container);
        // The background is raised around the scene notice and lowered after it, so the tests
        // start with the level's interface uncovered.
        events.toggleBackground->Notify(true);
        events.sceneLoadedEvent->Notify(2);  // a campaign level
        events.toggleBackground->Notify(false);
        Frames(1);
    }
    // The manager lets go while the view it works on still exists.
    ~AutoPlayerWindowsTest() override {
        manager->Dispose();
        BasicButton::ResetAllHighlights();
        engine_.reset();
    }

    // Members are set up in this order, after the base fixture has made the engine that the view
    // is built in.
    GUIView& view = BuildGUIView();
    GUIManagerEvents events = GUIManagerEvents::Create();
    std::shared_ptr<engine::di::Container> container = std::make_shared<engine::di::Container>();
    std::shared_ptr<CompanyLevelCollection> levels = std::make_shared<CompanyLevelCollection>();
    std::shared_ptr<RecordingSceneLoader> loader = std::make_shared<RecordingSceneLoader>();
    std::shared_ptr<GUIManager> manager;
};

TEST_F(AutoPlayerWindowsTest, ClicksThroughTheStartWinAndLoseWindows) {
    struct Case {
        const char* name;
        bool restartOnLoss;
    };
    for (const Case c : {Case{"restart", true}, Case{"exit", false}}) {
        SCOPED_TRACE(c.name);
        AutoPlayer::Options options;
        options.restartOnLoss = c.restartOnLoss;
        // Both cases share one window manager but get a new autoplayer, so wins and losses are
        // counted from zero.
        AutoPlayer& player = AutoPlayer::Create(options);
        auto start = manager->GetWindow<StartShoutoutWindow>();
        auto win = manager->GetWindow<WinWindow>();
        auto lose = manager->GetWindow<LoseWindow>();
        ASSERT_TRUE(start && win && lose);

        manager->ShowWindow<StartShoutoutWindow>();
        // A single frame shows the phase while the window is still open; the click is given the 60
        // frames after that.
        Frames(1);
        EXPECT_EQ(player.report().phase, AutoPlayer::Phase::StartWindow);
        Frames(60);
        EXPECT_FALSE(start->IsShown()) << "its close button was clicked";

        events.showWin->Notify();
        Frames(300);
        EXPECT_FALSE(win->IsShown()) << "its continue button was clicked";
        EXPECT_EQ(player.report().wins, 1);

        // Set to the opposite of what is expected, so the check at the end passes only if the
        // button that was clicked changed it.
        lose->IsRestart = !c.restartOnLoss;
        events.showLose->Notify();
        // The lose window may open some frames after the event, so it is waited for. The extra
        // frame below lets the autoplayer notice it.
        for (int i = 0; i < 60 && !lose->IsShown(); ++i) Frames(1);
        Frames(1);
        EXPECT_EQ(player.report().phase, AutoPlayer::Phase::Lost);
        Frames(300);
        EXPECT_FALSE(lose->IsShown());
        EXPECT_EQ(lose->IsRestart, c.restartOnLoss);
        EXPECT_EQ(player.report().losses, 1);
        // Otherwise this autoplayer would go on pressing buttons beside the next case's. The frame
        // lets the removal take effect.
        engine::Destroy(&player.gameObject());
        Frames(1);
    }
}

}  // namespace
