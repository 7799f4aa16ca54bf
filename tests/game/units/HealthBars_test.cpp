/*
 * Pushes health values into the bars and reads back what they draw. The point bar passes a value
 * from its controller through a view to an image fill and a text label, while the boss bar drives
 * a slider. Both show the current value as soon as they are bound, let a second binding replace
 * the first, and have to give up their subscription when their object is destroyed, since the
 * health property can outlive them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/units/BossHealthBar.h"
#include "game/units/PointBarController.h"
#include "tests/support/EngineFixture.h"

namespace {

class HealthBarsTest : public EngineTest {
protected:
    // A bar with its filled image and label, as the HUD and the unit views have it.
    PointBarController& MakeBar() {
        auto& go = engine::GameObject::Create("Bar");
        image_ = &go.AddComponent<engine::Image>();
        image_->type = engine::Image::Type::Filled;
        // This half fill and the label "before" are markers: the zero-maximum case expects to find
        // both untouched.
        image_->SetFillAmount(0.5f);
        text_ = &go.AddComponent<engine::Text>("before");
        auto& view = go.AddComponent<PointBarView>();
        view._image = image_;
        view._text = text_;
        auto& bar = go.AddComponent<PointBarController>();
        bar._pointBarView = &view;
        return bar;
    }

    engine::Image* image_ = nullptr;
    engine::Text* text_ = nullptr;
};

struct BarCase {
    std::string name;
    float value, max;
    float fill;
    std::string text;
};
// GoogleTest finds this overload by argument type and prints the case name in failures instead of
// the struct's raw bytes.
void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

class PointBarViewTest : public HealthBarsTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(PointBarViewTest, FillAndLabel) {
    const BarCase& c = GetParam();
    PointBarController& bar = MakeBar();
    // Goes straight to the view, so these cases need no health property or Init call.
    bar._pointBarView->SetValue(c.value, c.max);
    EXPECT_NEAR(image_->fillAmount(), c.fill, 1e-6f);
    EXPECT_EQ(text_->text(), c.text);
}

// The fill is value / max held to 0..1, while the label drops the fractions of both numbers and is
// not limited to the maximum: 120 of 100 fills to 1.0 but reads "120/100". The last case is beyond
// a 32-bit int's 2147483647, and a float holds both of its numbers exactly, so the label can be
// compared digit by digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointBarViewTest,
    ::testing::Values(BarCase{"FractionTruncated", 37.9f, 100.0f, 0.379f, "37/100"},
                      BarCase{"Full", 100.0f, 100.0f, 1.0f, "100/100"},
                      BarCase{"MaximumTruncatedToo", 50.0f, 150.7f, 50.0f / 150.7f, "50/150"},
                      BarCase{"NegativeTowardZero", -0.5f, 10.0f, 0.0f, "0/10"},
                      BarCase{"OverhealClampsTheFill", 120.0f, 100.0f, 1.0f, "120/100"},
                      // A zero maximum leaves the bar as it was.
                      BarCase{"ZeroMaximumChangesNothing", 5.0f, 0.0f, 0.5f, "before"},
                      BarCase{"PastTheIntRangeDoesNotOverflow", 3e9f, 4e9f, 0.75f, "3000000000/4000000000"}),
    [](const auto& info) { return info.param.name; });

TEST_F(HealthBarsTest, ControllerFollowsHealthAtOnceAndOnEveryChange) {
    PointBarController& bar = MakeBar();
    auto health = std::make_shared<engine::ReactiveProperty<float>>(80.0f);
    bar.Init(health, 100.0f);
    EXPECT_EQ(text_->text(), "80/100");
    health->SetValue(37.9f);
    EXPECT_EQ(text_->text(), "37/100");
    EXPECT_NEAR(image_->fillAmount(), 0.379f, 1e-6f);

    auto other = std::make_shared<engine::ReactiveProperty<float>>(10.0f);
    bar.Init(other, 20.0f);
    // A leftover first subscription would put a 1 on the label here.
    health->SetValue(1.0f);
    EXPECT_EQ(text_->text(), "10/20") << "a second Init replaces the first";
}

TEST_F(HealthBarsTest, DestroyedBarStopsFollowing) {
    PointBarController& bar = MakeBar();
    auto health = std::make_shared<engine::ReactiveProperty<float>>(80.0f);
    bar.Init(health, 100.0f);
    engine::Destroy(&bar.gameObject());
    Frames(1);
    // The test still owns the property, so a subscription left in it would call into a destroyed
    // bar on the next change.
    EXPECT_EQ(health->SubscriberCount(), 0u);
}

TEST_F(HealthBarsTest, BossBarTakesTheMaximumAndFollowsHealthUntilRebound) {
    auto& go = engine::GameObject::Create("BossHealthBar");
    auto& slider = go.AddComponent<engine::Slider>();
    auto& bar = go.AddComponent<BossHealthBar>();
    bar._slider = &slider;

    auto phase1 = std::make_shared<engine::ReactiveProperty<float>>(900.0f);
    bar.SetHealthReactive(phase1, 1000.0f);
    EXPECT_FLOAT_EQ(slider.maxValue(), 1000.0f);
    // Value and maximum differ, 900 against 1000, so mixing them up would show.
    EXPECT_FLOAT_EQ(slider.value(), 900.0f);
    phase1->SetValue(400.0f);
    EXPECT_FLOAT_EQ(slider.value(), 400.0f);

    // The second phase binds a new health with its own maximum.
    auto phase2 = std::make_shared<engine::ReactiveProperty<float>>(1500.0f);
    // 1500 lies above the first phase's maximum of 1000, so the maximum has to be replaced
    // together with the value.
    bar.SetHealthReactive(phase2, 1500.0f);
    EXPECT_FLOAT_EQ(slider.maxValue(), 1500.0f);
    EXPECT_FLOAT_EQ(slider.value(), 1500.0f);
    phase1->SetValue(10.0f);
    EXPECT_FLOAT_EQ(slider.value(), 1500.0f) << "the first phase's health no longer moves the bar";
    EXPECT_EQ(phase1->SubscriberCount(), 0u);

    engine::Destroy(&go);
    Frames(1);
    EXPECT_EQ(phase2->SubscriberCount(), 0u) << "bound to the bar's lifetime";
}

}  // namespace
