/*
 * Raises presses (true) and releases (false) on one shared event and checks what the skill does to
 * the held projectile, the grenade count, the two permission events and the enemy's damage stream.
 * A release merely spends the grenade; the launch needs a later ThrowGrenade call, made directly
 * by a test or by the throw animation that the fixture's listener starts. Frames have to pass
 * before the animation, the flight and the blast can happen, so the longer tests step frame by
 * frame up to a limit.
 */
#include "game/units/GrenadeSkill.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/core/ReactiveEvent.h"
#include "game/gameplay/DamageObservable.h"
#include "game/gameplay/UnitView.h"
#include "game/scenes/ExplosivePrefabs.h"
#include "game/scenes/PlayerPrefabs.h"
#include "game/scenes/UnitViewPrefabs.h"
#include "game/ui/controls/ButtonTrigger.h"
#include "game/ui/controls/ControlPrefabs.h"
#include "game/units/GrenadeProjectile.h"
#include "tests/game/ui/controls/ControlsFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A player with the skill, the player's animator and hand, an enemy at the aim target, and the level's
// signals. Like the player model, a listener subscribed before the skill starts the throw animation
// on a release while a grenade is still counted.
class GrenadeSkillTest : public ControlsTest {
protected:
    GrenadeSkillTest() {
        frame_ = 0.02;
        enemy_ = engine::Instantiate(unit_view_prefabs::MakeUnitViewPrefab("UnitView_TerroristAK47"))
                     .GetComponent<UnitView>();
        enemy_->transform().SetPosition({0, 0, 10});
        hits_ = enemy_->BodyDamageObservable()->OnDamageTaken().Subscribe(
            [this](const DamageContext& c) { hits_taken_.push_back(c); });

        GameObject& player = GameObject::Create("Player");
        animator_ = &player.AddComponent<engine::Animator>();
        animator_->SetController(player_prefabs::PlayerAnimatorController());
        GameObject& hand = GameObject::Create("RightHand", &player.transform());
        hand.transform().SetLocalPosition({0.25f, 1.4f, 0.3f});
        skill_ = &player.AddComponent<GrenadeSkill>();
        skill_->_grenadePrefab = explosive_prefabs::MakeGrenadePrefab();
        skill_->_animator = animator_;
        skill_->_rightHand = &hand.transform();
        skill_->target = &enemy_->transform();

        // The list holds the addresses of the three members, so assigning through s replaces the
        // members themselves; each gets its own event starting at false.
        for (auto* s : {&onGrenade_, &canGrenade_, &canFire_}) *s = std::make_shared<ReactiveEvent<bool>>(false);
        // Neither this subscription nor the next may log the initial false: the first test
        // compares the whole log after one press without draining it first.
        canGrenade_->SubscribeWithSkip([this](const bool& v) { Log("canGrenade", v); });
        canFire_->SubscribeWithSkip([this](const bool& v) { Log("canFire", v); });
        // Has to subscribe before Init. With one grenade, count_ still reads 1 here; if the skill
        // handled the release first it would read 0 and no throw turn would start.
        onGrenade_->SubscribeWithSkip([this](const bool& v) {
            if (!v && count_->Value() >= 1 && turnOnRelease_) {
                ++turns_;
                animator_->SetBool(GrenadeSkill::GRENADE_KEY, true);
            }
        });
        skill_->Init(onGrenade_, canGrenade_, canFire_, count_);
        Frames(1, frame_);
    }

    void Log(const char* name, bool v) { log_lines_.push_back(std::string(name) + (v ? "(true)" : "(false)")); }

    // The exchange leaves the log empty, so a call returns just the lines written since the
    // previous one.
    std::vector<std::string> Take() { return std::exchange(log_lines_, {}); }

    // Keeps returning the projectile after a release, so a non-null result does not mean that a
    // grenade is being aimed; isActive() tells that.
    GrenadeProjectile* Held() const { return skill_->grenadeProjectile.get(); }

    UnitView* enemy_ = nullptr;
    engine::DisposablePtr hits_;
    std::vector<DamageContext> hits_taken_;
    engine::Animator* animator_ = nullptr;
    GrenadeSkill* skill_ = nullptr;
    std::shared_ptr<ReactiveEvent<bool>> onGrenade_, canGrenade_, canFire_;
    std::shared_ptr<engine::IntReactiveProperty> count_ = std::make_shared<engine::IntReactiveProperty>(1);
    std::vector<std::string> log_lines_;
    bool turnOnRelease_ = true;
    int turns_ = 0;
};

TEST_F(GrenadeSkillTest, APressTakesAGrenadeIntoTheHandAndShowsItsLineAReleaseSpendsIt) {
    onGrenade_->Notify(true);
    // Both listeners write to one log, so this also fixes the order: canGrenade goes false before
    // canFire.
    EXPECT_EQ(Take(), (std::vector<std::string>{"canGrenade(false)", "canFire(false)"}));
    ASSERT_NE(Held(), nullptr);
    EXPECT_TRUE(skill_->isActive());
    EXPECT_EQ(Held()->transform().parent(), skill_->_rightHand.get());
    EXPECT_EQ(Held()->transform().localPosition(), Vector3::zero);
    Frames(1, frame_);
    EXPECT_TRUE(Held()->_lineRenderer->enabled());
    // Aiming costs nothing; the count goes from 1 to 0 at the release below.
    EXPECT_EQ(count_->Value(), 1);

    onGrenade_->Notify(false);
    EXPECT_EQ(count_->Value(), 0);
    EXPECT_FALSE(skill_->isActive());
    EXPECT_FALSE(Held()->_lineRenderer->enabled());
    EXPECT_FALSE(Held()->isThrown());  // the animation throws it

    // None left: a press does nothing.
    GrenadeProjectile* first = Held();
    onGrenade_->Notify(true);
    EXPECT_EQ(Held(), first);
    EXPECT_FALSE(skill_->isActive());
    EXPECT_EQ(count_->Value(), 0);
}

TEST_F(GrenadeSkillTest, ASecondPressWhileHoldingThrowsLikeARelease) {
    // Two grenades make a double spend visible: the second press takes the count from 2 to 1, and
    // a further spend on the release would leave 0.
    count_->SetValue(2);
    onGrenade_->Notify(true);
    GrenadeProjectile* first = Held();
    onGrenade_->Notify(true);
    EXPECT_EQ(Held(), first);
    EXPECT_FALSE(skill_->isActive());
    EXPECT_EQ(count_->Value(), 1);
    // The release after it has nothing in the hand.
    onGrenade_->Notify(false);
    EXPECT_EQ(count_->Value(), 1);
}

TEST_F(GrenadeSkillTest, TheThrowEventLaunchesOnlyAReleasedLiveGrenadeOnce) {
    skill_->ThrowGrenade();  // nothing in the hand
    onGrenade_->Notify(true);
    skill_->ThrowGrenade();  // still aimed, not spent
    EXPECT_FALSE(Held()->isThrown());
    EXPECT_EQ(count_->Value(), 1);

    // Keeps the animation from starting, so the direct calls below are what launches the grenade.
    turnOnRelease_ = false;
    onGrenade_->Notify(false);
    skill_->ThrowGrenade();
    ASSERT_TRUE(Held()->isThrown());
    EXPECT_EQ(Held()->transform().parent(), nullptr);
    // A Ref can still be asked whether its target exists once the projectile is destroyed, where a
    // raw pointer would dangle.
    engine::Ref<GrenadeProjectile> thrown(Held());
    skill_->ThrowGrenade();  // a repeated event
    // At 0.02 a frame, 600 frames give the flight, the blast and the removal up to 12 seconds.
    for (int i = 0; i < 600 && thrown.exists(); ++i) Frames(1, frame_);
    EXPECT_FALSE(thrown.exists());
    skill_->ThrowGrenade();  // the grenade is gone
    EXPECT_EQ(hits_taken_.size(), 1u);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

// Two grenades, one tap on the HUD grenade button in press mode: its release and its timeout both
// raise false, and still one throw turn, one grenade spent and one blast.
TEST_F(GrenadeSkillTest, ATapOnThePressModeButtonThrowsOneGrenadeThatHitsTheEnemyAtTheTarget) {
    count_->SetValue(2);
    BasicButton& button = BuildBasicButton(*canvas_, "GrenadeButton", {}, {160, 160});
    auto& trigger = button.gameObject().AddComponent<ButtonTrigger>();
    trigger.SetLink(onGrenade_);
    std::vector<bool> raised;
    auto watch = onGrenade_->SubscribeWithSkip([&](const bool& v) { raised.push_back(v); });
    const engine::Vector2 at = uitest::Pointer::At(button.gameObject());
    pointer_.Press(at);
    Wait(0.2);
    pointer_.Release();
    ASSERT_NE(Held(), nullptr);
    engine::Ref<GrenadeProjectile> grenade(Held());
    // The grenade may be destroyed during the wait, so exists() has to be tested before
    // isExploded() dereferences it.
    for (int i = 0; i < 400 && !(grenade.exists() && grenade->isExploded()); ++i) Frames(1, frame_);
    ASSERT_TRUE(grenade.exists() && grenade->isExploded());
    Wait(0.2);

    // Confirms that both false notices came; without the second one, the single spend checked
    // below would prove little.
    EXPECT_EQ(std::count(raised.begin(), raised.end(), false), 2);
    EXPECT_EQ(count_->Value(), 1);
    EXPECT_EQ(hits_taken_, std::vector<DamageContext>{DamageContext(explosive_prefabs::kGrenadePower, 1, 0, 0)});
    // The two false notices find counts of 2 and 1, so the fixture's listener sets this flag both
    // times. It has to be clear again by now, or it would still ask for another throw turn.
    EXPECT_FALSE(animator_->GetBool(GrenadeSkill::GRENADE_KEY));
    const std::vector<std::string> lines = Take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "canFire(true)");  // the blast gives the input back
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(GrenadeSkillTest, AGrenadeWhoseLevelEndsDuringTheFlightStillHitsButGivesNoInputBack) {
    bool playing = true;
    skill_->SetLevelPlaying([&] { return playing; });
    onGrenade_->Notify(true);
    onGrenade_->Notify(false);
    engine::Ref<GrenadeProjectile> grenade(Held());
    for (int i = 0; i < 400 && !(grenade.exists() && grenade->isThrown()); ++i) Frames(1, frame_);
    ASSERT_TRUE(grenade.exists() && grenade->isThrown());
    // Flipped after the launch and before the blast, the one stretch of the throw this test is
    // about.
    playing = false;
    // Drops the lines logged by the press, so the final check sees just what the blast adds.
    Take();
    for (int i = 0; i < 400 && !grenade->isExploded(); ++i) Frames(1, frame_);
    Wait(0.1);
    EXPECT_TRUE(grenade->isExploded());
    EXPECT_EQ(hits_taken_.size(), 1u);
    EXPECT_EQ(Take(), std::vector<std::string>{});
}

TEST_F(GrenadeSkillTest, ADestroyedSkillNoLongerListens) {
    engine::Destroy(&skill_->gameObject());
    // The frame lets the destruction take effect before the next press is raised.
    Frames(1, frame_);
    onGrenade_->Notify(true);
    EXPECT_EQ(Take(), std::vector<std::string>{});
    EXPECT_EQ(count_->Value(), 1);
}

}  // namespace

namespace {

TEST_F(GrenadeSkillTest, WithoutAGrenadeTemplateAPressSaysSoAndLeavesTheInputAlone) {
    // Init has already run with a filled template, so the error below also shows that the template
    // is looked up at the press.
    skill_->_grenadePrefab = engine::Prefab{};
    onGrenade_->Notify(true);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(Take(), std::vector<std::string>{});
    EXPECT_FALSE(skill_->isActive());
    // The failed press left nothing in the hand, so this release must not spend the grenade.
    onGrenade_->Notify(false);
    EXPECT_EQ(count_->Value(), 1);
}

}  // namespace
