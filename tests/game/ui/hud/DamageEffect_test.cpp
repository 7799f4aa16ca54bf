/*
 * Checks the pulsing damage overlay against health changes and timed power hits. The effect is a
 * plain shared object that Init connects to an overlay, a health property and a power-hit signal.
 * Health selects a state, the state selects the low and high alpha of the pulse, and tweens move
 * the overlay's alpha between them. A power hit overrides the state until its time is up. The
 * tests advance time in whole frames, so alphas are read at known points of the pulse.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "game/ui/hud/DamageEffect.h"
#include "game/ui/hud/HudPrefabs.h"
#include "tests/support/EngineFixture.h"

namespace {

class DamageEffectTest : public EngineTest {
protected:
    DamageEffectTest() {
        auto& hud = engine::GameObject::Create("Hud").AddComponent<engine::RectTransform>();
        overlay_ = &BuildDamageOverlay(hud);
        effect_->Init(*overlay_, health_, 100.0f, powerDamage_);
    }
    // Runs before the base fixture is torn down, while the engine is still there. Some tests
    // arrive here with the effect already disposed or its overlay destroyed, so Dispose has to
    // cope with both.
    ~DamageEffectTest() override { effect_->Dispose(); }

    // Counts 60 frames to the second. Adding 0.5 before the cast rounds to the nearest frame, so a
    // product that lands a hair under 174 does not become 173.
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    engine::CanvasGroup* overlay_ = nullptr;
    std::shared_ptr<engine::ReactiveProperty<float>> health_ = std::make_shared<engine::ReactiveProperty<float>>(100.0f);
    std::shared_ptr<ReactiveEvent<float>> powerDamage_ = std::make_shared<ReactiveEvent<float>>();
    std::shared_ptr<DamageEffect> effect_ = std::make_shared<DamageEffect>();
};

struct Look {
    float health;
    // 0 is off; 1, 2 and 3 begin at half, a quarter and a tenth of the maximum health, and a
    // higher state pulses more strongly.
    int state;
    float low, high;  // alphas of the pulse; unchecked while off
    bool active;
};
struct WalkCase {
    std::string name;
    std::vector<Look> steps;
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class DamageEffectWalkTest : public DamageEffectTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(DamageEffectWalkTest, StateRisesAsHealthFallsAndHealingBelowHalfKeepsIt) {
    EXPECT_FLOAT_EQ(overlay_->alpha, 0.0f) << "off after Init";
    // The steps run on one effect without a reset, so what a step expects depends on the states
    // before it.
    for (const Look& look : GetParam().steps) {
        health_->SetValue(look.health);
        SCOPED_TRACE(testing::Message() << "at health " << look.health);
        EXPECT_EQ(effect_->currentState(), look.state);
        EXPECT_EQ(effect_->isActive(), look.active);
        if (look.active) {
            EXPECT_FLOAT_EQ(effect_->lowAlpha(), look.low);
            EXPECT_FLOAT_EQ(effect_->highAlpha(), look.high);
            // No frame has run since the health changed, so the low alpha must be set at once and
            // not by the first step of a tween.
            EXPECT_FLOAT_EQ(overlay_->alpha, look.low) << "the pulse restarts from its low alpha";
        } else {
            EXPECT_FLOAT_EQ(overlay_->alpha, 0.0f);
        }
    }
}

// In the first walk, 30 alone would be state 1, but the state reached at 20 is kept until health
// rises above half. In the second, 50 still keeps state 3 and 51 switches it off. The last walk
// shows that going off clears the memory: after 20 and 90, a health of 45 gives 1 and not 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamageEffectWalkTest,
    ::testing::Values(
        WalkCase{"FortyFortyFiveTwentyThirtySixty",
                 {{40, 1, 0.1f, 0.3f, true},
                  {45, 1, 0.1f, 0.3f, true},
                  {20, 2, 0.3f, 0.5f, true},
                  {30, 2, 0.3f, 0.5f, true},
                  {60, 0, 0, 0, false}}},
        WalkCase{"StraightToCriticalAndBack",
                 {{10, 3, 0.5f, 0.7f, true}, {24, 3, 0.5f, 0.7f, true}, {50, 3, 0.5f, 0.7f, true}, {51, 0, 0, 0, false}}},
        WalkCase{"EdgesAreInclusive",
                 {{50, 1, 0.1f, 0.3f, true}, {25, 2, 0.3f, 0.5f, true}, {10, 3, 0.5f, 0.7f, true}}},
        WalkCase{"OffThenOnAgain", {{20, 2, 0.3f, 0.5f, true}, {90, 0, 0, 0, false}, {45, 1, 0.1f, 0.3f, true}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(DamageEffectTest, PulseFadesUpHoldsFadesDownWaitsAndLoops) {
    health_->SetValue(40.0f);
    EXPECT_FLOAT_EQ(overlay_->alpha, 0.1f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(overlay_->alpha, 0.3f) << "faded in";
    Seconds(0.5);
    EXPECT_FLOAT_EQ(overlay_->alpha, 0.3f) << "held";
    Seconds(0.5);
    EXPECT_FLOAT_EQ(overlay_->alpha, 0.1f) << "faded out";
    // The wait lasts 2 seconds, and this stops 0.1 short of its end. One full cycle is 0.5 + 0.5 +
    // 0.5 + 2 = 3.5 seconds.
    Seconds(1.9);
    EXPECT_FLOAT_EQ(overlay_->alpha, 0.1f) << "waiting out the pulse delay";
    // The last 0.1 of the wait plus the 0.5 of the next fade-in.
    Seconds(0.1 + 0.5);
    EXPECT_FLOAT_EQ(overlay_->alpha, 0.3f) << "the next pulse";

    health_->SetValue(80.0f);
    // Long enough for a leftover pulse to finish its hold and fade down, which would lift the
    // alpha off 0.
    Seconds(1.0);
    EXPECT_FLOAT_EQ(overlay_->alpha, 0.0f) << "switched off: no pulse left running";
    EXPECT_FALSE(Engine().tweens().IsTweening(*overlay_));
}

// A power hit of duration d: the strongest pulse for d seconds whatever the health, then the state is
// worked out again with force, so it may fall.
struct PowerCase {
    std::string name;
    float before;  // health when hit
    float during;  // health it moves to during the hit
    int stateAfter;
    // Not read when the effect ends up off.
    float lowAfter, highAfter;
    bool activeAfter;
};
void PrintTo(const PowerCase& c, std::ostream* os) { *os << c.name; }

class DamageEffectPowerTest : public DamageEffectTest, public ::testing::WithParamInterface<PowerCase> {};

TEST_P(DamageEffectPowerTest, StrongestPulseForTheDurationThenForcedReevaluation) {
    const PowerCase& c = GetParam();
    health_->SetValue(c.before);
    // The payload is the length of the hit in seconds. The checks at 2.9 and 3.1 seconds close in
    // on its end from both sides.
    powerDamage_->Notify(3.0f);
    EXPECT_TRUE(effect_->isPowerShot());
    EXPECT_TRUE(effect_->isActive());
    EXPECT_FLOAT_EQ(effect_->lowAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(effect_->highAlpha(), 0.7f);
    health_->SetValue(c.during);
    Seconds(2.9);
    EXPECT_TRUE(effect_->isPowerShot()) << "still inside the hit";
    EXPECT_FLOAT_EQ(effect_->lowAlpha(), 0.5f) << "health changes are ignored meanwhile";
    Seconds(0.2);
    EXPECT_FALSE(effect_->isPowerShot());
    EXPECT_EQ(effect_->currentState(), c.stateAfter);
    EXPECT_EQ(effect_->isActive(), c.activeAfter);
    if (c.activeAfter) {
        EXPECT_FLOAT_EQ(effect_->lowAlpha(), c.lowAfter);
        EXPECT_FLOAT_EQ(effect_->highAlpha(), c.highAfter);
    } else {
        EXPECT_FLOAT_EQ(overlay_->alpha, 0.0f);
    }
}

// In the first case health rises from 20 to 40, which by the ordinary rule would keep state 2; the
// forced evaluation lets it fall to 1. At full health the hit still pulses, then goes off. A drop
// from 40 to 8 during the hit is ignored at the time and picked up at the end as state 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamageEffectPowerTest,
    ::testing::Values(PowerCase{"FallsFromQuarterToHalf", 20, 40, 1, 0.1f, 0.3f, true},
                      PowerCase{"FallsFromCriticalToQuarter", 5, 20, 2, 0.3f, 0.5f, true},
                      PowerCase{"AtFullHealthGoesOff", 100, 100, 0, 0, 0, false},
                      PowerCase{"DroppedToCriticalDuringTheHit", 40, 8, 3, 0.5f, 0.7f, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(DamageEffectTest, ASecondPowerHitPutsOffTheEndOfTheFirst) {
    health_->SetValue(40.0f);
    powerDamage_->Notify(2.0f);
    Seconds(1.0);
    powerDamage_->Notify(2.0f);
    // 2.5 seconds in all: past the first hit's end at 2, before the second's at 1 + 2 = 3. The
    // next wait reaches 3.1.
    Seconds(1.5);
    EXPECT_TRUE(effect_->isPowerShot()) << "the first hit's end was cancelled";
    Seconds(0.6);
    EXPECT_FALSE(effect_->isPowerShot());
    EXPECT_EQ(effect_->currentState(), 1);
}

TEST_F(DamageEffectTest, DisposedEffectStopsPulsingAndForgetsItsPendingEnd) {
    health_->SetValue(40.0f);
    powerDamage_->Notify(1.0f);
    effect_->Dispose();
    EXPECT_FALSE(Engine().tweens().IsTweening(*overlay_));
    // Read after Dispose, because the test asks for the alpha to stay wherever it was left and not
    // for a particular value.
    const float alpha = overlay_->alpha;
    Seconds(2.0);
    EXPECT_TRUE(effect_->isPowerShot()) << "the pending end never ran";
    EXPECT_FLOAT_EQ(overlay_->alpha, alpha);
    EXPECT_EQ(health_->SubscriberCount(), 0u);
}

TEST_F(DamageEffectTest, SubscriptionsEndWithTheOverlay) {
    engine::Destroy(&overlay_->gameObject());
    Frames(1);
    // Nobody has disposed the effect here: losing the overlay alone must end the subscriptions.
    EXPECT_EQ(health_->SubscriberCount(), 0u);
    // Still heard, 5 out of 100 would be state 3.
    health_->SetValue(5.0f);
    powerDamage_->Notify(1.0f);
    EXPECT_EQ(effect_->currentState(), 0);
}

TEST_F(DamageEffectTest, WithoutAMaximumTheHealthReadsAsFull) {
    // A second effect on the same overlay and signals. The fixture's own effect, with its maximum
    // of 100, also reacts to the 5, so the test asks this effect and does not look at the
    // overlay's alpha.
    auto effect = std::make_shared<DamageEffect>();
    // A health of 5 over a maximum of 0 has no usable fraction; it counts as full, which keeps the
    // pulse off.
    effect->Init(*overlay_, health_, 0.0f, powerDamage_);
    health_->SetValue(5.0f);
    EXPECT_FALSE(effect->isActive());
    // The fixture disposes just its own effect, so this one has to be ended here.
    effect->Dispose();
}

}  // namespace
