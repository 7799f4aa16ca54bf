/*
 * Runs one shared test over the tween shortcuts for UI widgets. A case supplies a function that
 * starts the tween and another that reads the affected value; the test checks that value at the
 * start, at the middle and after the end, then starts the tween again and destroys the widget
 * under it. The start values in the table are those of newly added components, as the test never
 * sets them.
 */
#include "engine/tween/UiTweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;

namespace {

// A tween of a widget's value from its start to its end over one second, linear.
struct UiTweenCase {
    std::string name;
    std::function<std::shared_ptr<engine::Tween>(GameObject&)> start;
    std::function<float(GameObject&)> read;
    float from, to;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const UiTweenCase& c, std::ostream* os) { *os << c.name; }

class UiTweensTest : public EngineTest, public ::testing::WithParamInterface<UiTweenCase> {};

TEST_P(UiTweensTest, WritesTheWidgetAndDiesWithIt) {
    const UiTweenCase& c = GetParam();
    auto& go = GameObject::Create("widget");
    // Both components are added for every case, because the case functions dereference
    // GetComponent without checking it.
    go.AddComponent<engine::CanvasGroup>();
    go.AddComponent<engine::Image>();
    auto tween = c.start(go);
    tween->SetEase(engine::Ease::Linear);
    EXPECT_FLOAT_EQ(c.read(go), c.from);
    Frames(30);  // half a second
    // The tolerance is slightly more than one frame's step, 1/60 or about 0.017.
    EXPECT_NEAR(c.read(go), (c.from + c.to) / 2, 0.02f);
    // One frame more than the remaining half second, so rounding cannot leave the tween just short
    // of its end.
    Frames(31);
    EXPECT_FLOAT_EQ(c.read(go), c.to);

    auto again = c.start(go);
    engine::Destroy(go);
    // Three frames are far less than the one-second duration, so the tween can only be inactive
    // because its widget was destroyed.
    Frames(3);
    EXPECT_FALSE(again->IsActive()) << "a tween of a destroyed widget is killed with it";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, UiTweensTest,
    ::testing::Values(
        UiTweenCase{"CanvasGroupAlpha",
                    [](GameObject& go) { return engine::DOFade(*go.GetComponent<engine::CanvasGroup>(), 0.0f, 1.0f); },
                    [](GameObject& go) { return go.GetComponent<engine::CanvasGroup>()->alpha; }, 1.0f, 0.0f},
        UiTweenCase{"ImageAlpha",
                    [](GameObject& go) { return engine::DOFade(*go.GetComponent<engine::Image>(), 0.0f, 1.0f); },
                    [](GameObject& go) { return go.GetComponent<engine::Image>()->color.a; }, 1.0f, 0.0f},
        UiTweenCase{"ImageColour",
                    [](GameObject& go) {
                        // The target red has no green, so the case reads the green channel, which
                        // falls from 1 to 0 while alpha stays at 1.
                        return engine::DOColor(*go.GetComponent<engine::Image>(), engine::Color(1, 0, 0, 1), 1.0f);
                    },
                    [](GameObject& go) { return go.GetComponent<engine::Image>()->color.g; }, 1.0f, 0.0f},
        UiTweenCase{"ImageFill",
                    [](GameObject& go) { return engine::DOFillAmount(*go.GetComponent<engine::Image>(), 0.0f, 1.0f); },
                    [](GameObject& go) { return go.GetComponent<engine::Image>()->fillAmount(); }, 1.0f, 0.0f}),
    [](const auto& info) { return info.param.name; });

}  // namespace
