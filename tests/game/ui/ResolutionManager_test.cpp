/*
 * Checks which reference resolution ResolutionManager gives the canvas on its own object for five
 * kinds of screen. Device and screen size are set first, because the component reads them when its
 * object is switched on.
 */
#include "game/ui/ResolutionManager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/ui/Canvas.h"
#include "tests/support/EngineFixture.h"

namespace {

struct ResolutionCase {
    std::string name;
    bool mobile;
    int width, height;
    engine::Vector2 expected;
};
std::ostream& operator<<(std::ostream& os, const ResolutionCase& c) { return os << c.name; }

class ResolutionManagerTest : public EngineTest, public ::testing::WithParamInterface<ResolutionCase> {};

TEST_P(ResolutionManagerTest, PicksTheReferenceForTheScreen) {
    const auto& c = GetParam();
    Engine().device().isMobilePlatform = c.mobile;
    Engine().device().type = c.mobile ? engine::DeviceType::Handheld : engine::DeviceType::Desktop;
    Engine().screen().SetResolution(c.width, c.height);
    auto& go = engine::GameObject::Create("Canvas");
    // Kept inactive while the components are added, so that the manager wakes with the canvas
    // already beside it.
    go.SetActive(false);
    auto& canvas = go.AddComponent<engine::Canvas>();
    go.AddComponent<ResolutionManager>();
    go.SetActive(true);
    // The reference is optional; stopping here keeps the next two lines from reading an empty one.
    ASSERT_TRUE(canvas.referenceResolution.has_value());
    EXPECT_EQ(canvas.referenceResolution->x, c.expected.x);
    EXPECT_EQ(canvas.referenceResolution->y, c.expected.y);
}

// The portrait reference needs both a mobile device and a height above the width: 1080x2340 on a
// phone gives 1080x1920. A square phone screen of 1200x1200 is not taller than wide, and an
// 800x1200 desktop window is not mobile, so both get 1920x1080.
INSTANTIATE_TEST_SUITE_P(
    Screens, ResolutionManagerTest,
    ::testing::Values(ResolutionCase{"PortraitPhone", true, 1080, 2340, {1080, 1920}},
                      ResolutionCase{"LandscapePhone", true, 2340, 1080, {1920, 1080}},
                      ResolutionCase{"SquarePhone", true, 1200, 1200, {1920, 1080}},
                      ResolutionCase{"Desktop", false, 1920, 1080, {1920, 1080}},
                      ResolutionCase{"TallDesktopWindow", false, 800, 1200, {1920, 1080}}),
    [](const ::testing::TestParamInfo<ResolutionCase>& info) { return info.param.name; });

}  // namespace
