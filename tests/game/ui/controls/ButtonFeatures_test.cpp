// The button's attention animations, reward particles, effect and captions.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/localization/LocalizedText.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/controls/BasicButton.h"
#include "game/ui/controls/ButtonText.h"
#include "game/ui/controls/ControlPrefabs.h"
#include "tests/game/ui/controls/ControlsFixture.h"

using engine::GameObject;
using engine::Vector2;

namespace {

// A reward button built as a template builds it: its fields are set before it wakes.
class ButtonFeaturesTest : public ControlsTest {
protected:
    ButtonFeaturesTest() {
        engine::Instantiate(engine::Prefab{"Plate", [this](GameObject& root) {
                                auto& rect = root.AddComponent<engine::RectTransform>();
                                rect.SetSize({800, 600});
                                // button_ must be assigned before the two Particles calls, because
                                // they parent their objects to it. The effect and drop fields are
                                // then filled in while the builder is still running.
                                button_ = &BuildBasicButton(rect, "RewardButton", {100, -50}, {200, 80});
                                effect_ = &Particles("Effect");
                                drop_ = &Particles("DropParticles");
                                button_->effect = effect_;
                                button_->dropParticleSystem = drop_;
                            }},
                            &canvas_->transform());
    }
    // Makes a child of the button that carries a particle system. It reads button_, so it can be
    // called only once the button has been built.
    engine::ParticleSystem& Particles(const std::string& name) {
        return GameObject::Create(name, &button_->transform()).AddComponent<engine::ParticleSystem>();
    }
    Vector2 Scale() const { return button_->rectTransform->scale(); }

    BasicButton* button_ = nullptr;
    engine::ParticleSystem* effect_ = nullptr;
    engine::ParticleSystem* drop_ = nullptr;
};

TEST_F(ButtonFeaturesTest, EffectAndDropParticlesStartHidden) {
    EXPECT_FALSE(effect_->gameObject().activeSelf());
    EXPECT_FALSE(drop_->gameObject().activeSelf());
    EXPECT_FALSE(drop_->isPlaying());
}

TEST_F(ButtonFeaturesTest, AnArrivingItemPlaysTheParticlesForASecondAndBounces) {
    // Ten frames a second, so the waits of 0.5, 0.9 and 0.2 below are 5, 9 and 2 whole frames.
    frame_ = 0.1;
    button_->OnItemDropArrival();
    EXPECT_TRUE(drop_->gameObject().activeSelf());
    EXPECT_TRUE(drop_->isPlaying());
    EXPECT_NE(button_->selectTween, nullptr) << "the bounce";
    Wait(0.5);
    // The first item alone would end the particles at 1.0 s. The second, at 0.5 s, moves the end
    // to 1.5 s: still on at 0.5 + 0.9 = 1.4 s, off at 1.6 s.
    button_->OnItemDropArrival();  // a second item restarts the second
    Wait(0.9);
    EXPECT_TRUE(drop_->gameObject().activeSelf());
    Wait(0.2);
    EXPECT_FALSE(drop_->gameObject().activeSelf());
    EXPECT_FALSE(drop_->isPlaying());
    EXPECT_EQ(button_->selectTween, nullptr) << "the bounce is over and forgotten";
}

TEST_F(ButtonFeaturesTest, TheEffectShowsWithTheButtonAndHidesWhenItIsSwitchedOff) {
    button_->ShowEffect();
    EXPECT_TRUE(effect_->gameObject().activeSelf());
    EXPECT_TRUE(effect_->isPlaying());
    // Only the button is switched off here. The check below reads the effect's own active flag,
    // which a merely inactive parent would leave set, so the button has to hide the effect itself.
    button_->gameObject().SetActive(false);
    EXPECT_FALSE(effect_->gameObject().activeSelf());
}

// Without a drop point the target is the button's own position. With one, it is that child's
// position: 30 units above the pivot, and the same 30 in global space because canvas and button
// have scale 1. The z is 0 in both cases.
TEST_F(ButtonFeaturesTest, ItemsFlyToTheDropPointOrTheButton) {
    const Vector2 pivot = button_->rectTransform->position();
    EXPECT_EQ(button_->GetPositionGlobal(), engine::Vector3(pivot.x, pivot.y, 0.0f));
    auto& point = GameObject::Create("ItemDropLocalPos", &button_->transform());
    point.AddComponent<engine::RectTransform>().SetAnchoredPosition({0, 30});
    button_->ItemDropLocalPos = point.transform();
    EXPECT_EQ(button_->GetPositionGlobal(), engine::Vector3(pivot.x, pivot.y + 30.0f, 0.0f));
}

TEST_F(ButtonFeaturesTest, StoppingTheRewardButtonEndsItsUpdatesAndItsListeners) {
    bool disposed = false;
    // Stands in for a running update subscription. The flag shows that stopping disposes it rather
    // than just letting go of the pointer.
    button_->adUpdate = engine::MakeDisposable([&disposed] { disposed = true; });
    int clicks = 0;
    button_->SetOnClick([&clicks] { ++clicks; });
    button_->StopRewardAdButton();
    // The click comes after the stop, so a count of 0 means that the listener set above was
    // removed.
    pointer_.Click(button_->gameObject());
    EXPECT_TRUE(disposed);
    EXPECT_EQ(clicks, 0);
}

// The scale an attention animation shows at a time, on a button of base scale 1.
struct AttentionCase {
    std::string name;
    // Starts the animation under test on the fixture's button.
    std::function<void(BasicButton&)> start;
    // Seconds after the start. Keep it a multiple of the test's 0.05 s frame, since Wait rounds to
    // whole frames: 0.25 is 5 frames, but 0.26 would also be 5.
    double at;
    Vector2 scale;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const AttentionCase& c, std::ostream* os) { *os << c.name; }

// The base fixture is already a test class, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class AttentionTest : public ButtonFeaturesTest, public ::testing::WithParamInterface<AttentionCase> {};

TEST_P(AttentionTest, ScaleAtTime) {
    frame_ = 0.05;
    GetParam().start(*button_);
    Wait(GetParam().at);
    // The tolerance covers float rounding in the interpolation. It is far below the smallest
    // change looked for, 0.01.
    EXPECT_NEAR(Scale().x, GetParam().scale.x, 1e-4f);
    EXPECT_NEAR(Scale().y, GetParam().scale.y, 1e-4f);
}

const auto kSelect = [](BasicButton& b) { b.OnSelectAnimation(); };
const auto kBlink = [](BasicButton& b) { b.StartBlinkAnimation(1.0f); };
const auto kGrow = [](BasicButton& b) { b.StartGrowAnimation(); };

// The looping cases sample the same phase twice, one second apart: blink at 0.25 and 1.25, grow at
// 0.5 and 1.5. A one-shot animation would fail the later sample. The select bounce is sampled at
// 0.1 on its way and at 0.3 when it is back at 1. The generator turns each name into part of a
// test name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AttentionTest,
                         ::testing::Values(AttentionCase{"SelectUp", kSelect, 0.1, {1.025f, 1.025f}},
                                           AttentionCase{"SelectBack", kSelect, 0.3, {1.0f, 1.0f}},
                                           AttentionCase{"BlinkNarrowAndTall", kBlink, 0.25, {0.95f, 1.01f}},
                                           AttentionCase{"BlinkWideAndFlat", kBlink, 0.75, {1.05f, 0.9f}},
                                           AttentionCase{"BlinkLoops", kBlink, 1.25, {0.95f, 1.01f}},
                                           AttentionCase{"GrowUp", kGrow, 0.5, {1.05f, 1.05f}},
                                           AttentionCase{"GrowLoops", kGrow, 1.5, {1.05f, 1.05f}}),
                         [](const ::testing::TestParamInfo<AttentionCase>& info) { return info.param.name; });

TEST_F(ButtonFeaturesTest, StopAnimHoldsTheScaleAndSetBaseScaleRestoresIt) {
    frame_ = 0.05;
    button_->StartGrowAnimation();
    // A quarter second is on the way to the 1.05 that the grow reaches at 0.5 s, so the scale is
    // stopped in mid-change.
    Wait(0.25);
    button_->StopAnim();
    const Vector2 held = Scale();
    Wait(0.5);
    // Exact equality is right here: with the animation stopped, nothing writes the scale between
    // the two reads.
    EXPECT_EQ(Scale(), held);
    EXPECT_EQ(button_->selectTween, nullptr);
    button_->SetBaseScale();
    EXPECT_EQ(Scale(), Vector2(1.0f, 1.0f));
}

TEST_F(ButtonFeaturesTest, ANewAttentionAnimationReplacesTheRunningOne) {
    frame_ = 0.05;
    button_->StartGrowAnimation();
    Wait(0.25);
    // Begins while the scale is part-way through the grow. The bounce must still end at the base
    // scale of 1, not at the scale it found.
    button_->OnSelectAnimation();
    Wait(1.0);
    EXPECT_EQ(Scale(), Vector2(1.0f, 1.0f)) << "the grow loop no longer runs";
}

class ButtonTextTest : public ControlsTest {};

TEST_F(ButtonTextTest, ACaptionChangeLaysOutTheLabelsParentOnTheNextFrame) {
    ButtonStyle style;
    style.caption = "Shop";
    auto& button = BuildButtonText(*canvas_, "ShopButton", {}, {240, 90}, style);
    ASSERT_NE(button.TextField(), nullptr);
    EXPECT_EQ(button.TextField()->gameObject().name(), "Text");
    EXPECT_EQ(button.Text(), "Shop");
    auto& parent = *button.rectTransform;
    // Building the button may already have caused rebuilds, so the test compares against this
    // count and not against zero.
    const auto before = parent.layoutRebuildCount();

    button.Text("Buy");
    button.Color(engine::Color::red);
    EXPECT_EQ(button.TextField()->text(), "Buy");
    EXPECT_EQ(button.TextField()->color(), engine::Color::red);
    EXPECT_EQ(parent.layoutRebuildCount(), before) << "not at once";
    // The rebuild is deferred, so frames have to run before it shows. The check asks for more than
    // before, not for an exact number, so several rebuilds also pass.
    Frames(2);
    EXPECT_GT(parent.layoutRebuildCount(), before);
}

TEST_F(ButtonTextTest, ACaptionKeyIsShownThroughTheStringTables) {
    ButtonStyle style;
    style.captionKey = "settings";
    auto& button = BuildBasicButton(*canvas_, "SettingsButton", {}, {240, 90}, style);
    // The builder returns the base type. The cast shows that a caption key alone, with no plain
    // caption, is enough to get the text variant.
    auto* withText = dynamic_cast<ButtonText*>(&button);
    ASSERT_NE(withText, nullptr) << "a caption makes it a ButtonText";
    auto* localized = withText->TextField()->GetComponent<engine::LocalizedText>();
    ASSERT_NE(localized, nullptr);
    // Looks at the key and not at the shown text, so the test does not depend on what a string
    // table holds.
    EXPECT_EQ(localized->key(), "settings");
}

TEST_F(ButtonTextTest, WithoutALabelTheCaptionCallsDoNothing) {
    // The bare element has no label or icon child, so the component wakes with nothing to find.
    auto& button = BareButton<ButtonTextIcon>("Bare");
    button.Text("ignored");
    button.Color(engine::Color::red);
    EXPECT_EQ(button.Text(), "");
    EXPECT_EQ(button.Icon(), nullptr);
    // Runs the frames in which a caption change would do its deferred layout, to show that this
    // also copes without a label.
    Frames(2);
}

}  // namespace
