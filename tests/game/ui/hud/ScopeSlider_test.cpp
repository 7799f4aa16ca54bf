/*
 * Checks the sniper scope's zoom control: the slider, the mouse wheel, the label and the lock
 * while a bullet is in flight. The slider and a shared zoom level run from 0 to 1 and move
 * together, and the label turns that fraction into a whole magnification. The fixture builds the
 * widget and runs a frame, but each test calls Init itself, since that connects the zoom level and
 * the two bullet signals. Wheel input goes through the engine's event queue.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/shooter/SniperBullet.h"
#include "game/ui/hud/HudPrefabs.h"
#include "game/ui/hud/ScopeSlider.h"
#include "tests/support/EngineFixture.h"

namespace {

using BulletSignal = ScopeSlider::BulletSignal;

class ScopeSliderTest : public EngineTest {
protected:
    ScopeSliderTest() {
        auto& hud = engine::GameObject::Create("Hud").AddComponent<engine::RectTransform>();
        scope_ = &BuildScopeSlider(hud);
        Frames(1);  // its first frame: the input map is listening
    }

    // The amount is in wheel units, where 120 is one notch and a positive value zooms in. Each
    // call is a separate turn of the wheel, so repeated notches add up.
    void Scroll(float y) {
        Engine().input().QueueEvent(engine::InputEvent::Scroll({0.0f, y}));
        Frames(1);
        Frames(1);  // the wheel comes to rest
    }
    std::string Label() const { return scope_->_zoomTmp->text(); }

    ScopeSlider* scope_ = nullptr;
    // Starts away from 0 so that the reset done by Init can be seen.
    std::shared_ptr<engine::ReactiveProperty<float>> zoom_ = std::make_shared<engine::ReactiveProperty<float>>(0.3f);
    BulletSignal fired_ = std::make_shared<ReactiveEvent<engine::Ref<SniperBullet>>>();
    BulletSignal destroyed_ = std::make_shared<ReactiveEvent<engine::Ref<SniperBullet>>>();
};

// The label: the nearest whole magnification, a half going to the even one.
struct LabelCase {
    std::string name;
    int min, max;
    float slider;
    std::string label;
};
void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

class ScopeSliderLabelTest : public ScopeSliderTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(ScopeSliderLabelTest, NearestMagnificationHalvesToEven) {
    const LabelCase& c = GetParam();
    // The range is set before Init so that every label made from then on uses the case's limits.
    scope_->_minZoomValue = c.min;
    scope_->_maxZoomValue = c.max;
    scope_->Init(zoom_, fired_, destroyed_);
    scope_->SetZoomSlider(c.slider);
    // The label is refreshed explicitly because setting the slider need not be a change: the Off
    // case sets the 0 that Init has already left there.
    scope_->UpdateZoomTmp();
    EXPECT_EQ(Label(), c.label);
    // Compared with the slider's own value and not with the case's input, because 1.5 is clamped
    // to 1 on the way in.
    EXPECT_FLOAT_EQ(zoom_->Value(), scope_->GetZoomSlider()) << "the slider drives the shared zoom level";
}

// The magnification is min + slider * (max - min): 2 + 0.25 * 6 = 3.5 goes up to 4, 2 + 0.75 * 6 =
// 6.5 goes down to 6, and 1 + 0.5 * 3 = 2.5 goes down to 2.
INSTANTIATE_TEST_SUITE_P(Cases, ScopeSliderLabelTest,
                         ::testing::Values(LabelCase{"QuarterHalfUpToEven", 2, 8, 0.25f, "4x"},   // 3.5
                                           LabelCase{"ThreeQuartersHalfDownToEven", 2, 8, 0.75f, "6x"},  // 6.5
                                           LabelCase{"Off", 2, 8, 0.0f, "2x"},
                                           LabelCase{"Middle", 2, 8, 0.5f, "5x"},
                                           LabelCase{"Strongest", 2, 8, 1.0f, "8x"},
                                           LabelCase{"PastTheTopStaysAtTheTop", 2, 8, 1.5f, "8x"},
                                           LabelCase{"OtherRangeHalfDown", 1, 4, 0.5f, "2x"}),  // 2.5
                         [](const auto& info) { return info.param.name; });

TEST_F(ScopeSliderTest, InitZeroesTheZoomAndTheSlider) {
    EXPECT_EQ(Label(), "2x") << "as built";
    // Moved before Init, so the slider has something to be reset from.
    scope_->SetZoomSlider(0.6f);
    scope_->Init(zoom_, fired_, destroyed_);
    EXPECT_FLOAT_EQ(zoom_->Value(), 0.0f);
    EXPECT_FLOAT_EQ(scope_->GetZoomSlider(), 0.0f);
}

// Each wheel notch (120) moves the zoom level by the step, and the slider never leaves 0..1.
struct ScrollCase {
    std::string name;
    std::vector<float> scrolls;
    float zoom;
};
void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

class ScopeSliderScrollTest : public ScopeSliderTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScopeSliderScrollTest, WheelMovesTheZoomByTheStep) {
    const ScrollCase& c = GetParam();
    scope_->Init(zoom_, fired_, destroyed_);
    for (float y : c.scrolls) Scroll(y);
    EXPECT_NEAR(zoom_->Value(), c.zoom, 1e-6f);
    EXPECT_NEAR(scope_->GetZoomSlider(), c.zoom, 1e-6f);
    // Nothing here refreshes the label by hand, so turning the wheel must have done it.
    EXPECT_EQ(Label(), scope_->ZoomText(c.zoom));
}

INSTANTIATE_TEST_SUITE_P(Cases, ScopeSliderScrollTest,
                         ::testing::Values(ScrollCase{"OneNotch", {120}, 0.05f},
                                           ScrollCase{"ThreeNotches", {120, 120, 120}, 0.15f},
                                           ScrollCase{"HalfANotch", {60}, 0.025f},
                                           ScrollCase{"TwoNotchesAtOnce", {240}, 0.10f},
                                           ScrollCase{"BackDownStopsAtZero", {120, -480}, 0.0f},
                                           ScrollCase{"UpStopsAtOne", {120 * 30}, 1.0f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ScopeSliderTest, ABulletInFlightLocksTheSliderAndTheWheel) {
    scope_->Init(zoom_, fired_, destroyed_);
    // The signal carries an empty bullet reference, so the lock must come from the notification
    // alone.
    fired_->Notify({});
    EXPECT_FALSE(scope_->_slider->interactable);
    Scroll(120);
    EXPECT_FLOAT_EQ(zoom_->Value(), 0.0f) << "the wheel is ignored";
    destroyed_->Notify({});
    EXPECT_TRUE(scope_->_slider->interactable);
    // One notch gives 0.05, not 0.10: the scroll made during the flight was dropped and not saved
    // for later.
    Scroll(120);
    EXPECT_NEAR(zoom_->Value(), 0.05f, 1e-6f);
}

TEST_F(ScopeSliderTest, ALaterInitDropsTheEarlierLevelsSignals) {
    scope_->Init(zoom_, fired_, destroyed_);
    auto zoom2 = std::make_shared<engine::ReactiveProperty<float>>(0.0f);
    auto fired2 = std::make_shared<ReactiveEvent<engine::Ref<SniperBullet>>>();
    auto destroyed2 = std::make_shared<ReactiveEvent<engine::Ref<SniperBullet>>>();
    // Init is called again without any clean-up in between, so it has to let go of the first three
    // signals itself.
    scope_->Init(zoom2, fired2, destroyed2);
    fired_->Notify({});
    EXPECT_TRUE(scope_->inputIsActive()) << "the old level's bullet does not lock the new level's scope";
    scope_->SetZoomSlider(0.5f);
    EXPECT_FLOAT_EQ(zoom2->Value(), 0.5f);
    // Stays at the 0 the first Init wrote, because the slider now drives the second zoom level.
    EXPECT_FLOAT_EQ(zoom_->Value(), 0.0f);
    // The fixture never subscribes to the zoom level, so a count of 0 means the scope has left it.
    EXPECT_EQ(zoom_->SubscriberCount(), 0u);
}

}  // namespace
