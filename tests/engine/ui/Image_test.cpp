/*
 * Checks that an image's fill amount is clamped to the range 0 to 1 and survives infinite and
 * not-a-number input.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace {

class ImageTest : public EngineTest {};

TEST_F(ImageTest, FillAmountStaysBetweenEmptyAndFull) {
    auto& image = engine::GameObject::Create("bar").AddComponent<engine::Image>();
    struct Case {
        float set, expected;
    };
    // The cases share one image and run in order: infinity leaves 1, which the last case then
    // expects to find unchanged.
    const Case cases[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.5f, 1.0f},
                          {std::numeric_limits<float>::infinity(), 1.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 1.0f}};  // not a number keeps the last value
    for (const Case& c : cases) {
        image.SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(image.fillAmount(), c.expected) << "set " << c.set;
    }
}

}  // namespace
