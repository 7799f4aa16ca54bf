/*
 * Checks how the pointer helpers decide whether the user interface is under the pointer. Elements
 * are laid out at known places, the simulated mouse, touch or pointer is moved, and the helpers
 * are asked in turn. The mouse position and the input system's pointer are set separately, since
 * different helpers read different ones. The hit list and the event record are static and outlive
 * a call, so the fixture clears them around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "game/utils/Util.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

using engine::Device;
using engine::DeviceType;
using engine::Vector2;
using engine::Vector3;

namespace {

class UtilPointerTest : public EngineTest {
protected:
    // Cleared before as well as after, so that neither an earlier suite's record nor this one's
    // reaches another test.
    UtilPointerTest() { Util::ResetSharedState(); }
    ~UtilPointerTest() override { Util::ResetSharedState(); }

    void MouseAt(Vector2 p) { Engine().input().SetMousePosition(Vector3(p)); }
};

// Three elements side by side at y 50: x 0..100 on layer 5, 100..200 on 8, 200..300 on 9; and a
// layer-8 label over a layer-5 button at x 300..400.
class UtilPointerLayersTest : public UtilPointerTest {
protected:
    UtilPointerLayersTest() {
        uitest::MakeEventSystem();
        // Centre, size, pivot and layer: 50 ± 50 gives x 0..100 and y 0..100.
        uitest::Element("button", {{50, 50}, {100, 100}, {0.5f, 0.5f}, 5});
        uitest::Element("nonBlocking", {{150, 50}, {100, 100}, {0.5f, 0.5f}, Util::kNonBlockingLayer});
        uitest::Element("blockSwipe", {{250, 50}, {100, 100}, {0.5f, 0.5f}, Util::kBlockSwipeLayer});
        uitest::Element("underLabel", {{350, 50}, {100, 100}, {0.5f, 0.5f}, 5});
        // Made after the button in the same place, so it lies on top and comes first in the hit
        // list.
        uitest::Element("label", {{350, 50}, {100, 100}, {0.5f, 0.5f}, Util::kNonBlockingLayer});
    }
};

TEST_F(UtilPointerLayersTest, PointerTestsTellLayersApart) {
    struct Case {
        const char* where;
        Vector2 mouse;
        bool over;
        bool overIgnoringNonBlocking;
        bool overBlockSwipe;
    };
    // The label row shows that the layer filter must look past the top hit: the label on the
    // non-blocking layer is ignored, but the button beneath still counts. Over the non-blocking
    // element alone nothing is left after filtering.
    const Case cases[] = {
        {"button", {50, 50}, true, true, false},
        {"non-blocking", {150, 50}, true, false, false},
        {"block-swipe", {250, 50}, true, true, true},
        {"label over a button", {350, 50}, true, true, false},
        {"nothing", {50, 500}, false, false, false},
    };
    for (const Case& c : cases) {
        MouseAt(c.mouse);
        EXPECT_EQ(Util::IsPointerOverUIObject(false), c.over) << c.where;
        EXPECT_EQ(Util::IsPointerOverUIObject(true), c.overIgnoringNonBlocking) << c.where;
        EXPECT_EQ(Util::CheckIfUIBlocksControlsIgnoreNonBlocking(), c.overIgnoringNonBlocking) << c.where;
        EXPECT_EQ(Util::IsPointerOverBlockSwipeObject(), c.overBlockSwipe) << c.where;
    }
}

TEST_F(UtilPointerLayersTest, TheTestsShareOneListAndOneEventRecord) {
    MouseAt({350, 50});
    // The reference is to the shared list itself, so a caller who needs these hits after another
    // test must copy them.
    auto& results = Util::RaycastAllAtMousePos();
    EXPECT_EQ(&results, &Util::raycastResults);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].gameObject->name(), "label");
    ASSERT_NE(Util::eventDataCurrentPosition, nullptr);
    const engine::PointerEventData* record = Util::eventDataCurrentPosition.get();
    EXPECT_EQ(record->eventSystem(), engine::EventSystem::current());

    // A newer event system takes over the ray casts; the record stays the one made first.
    auto& newer = uitest::MakeEventSystem("newer");
    // At the button alone there is one hit, and it shows through the reference taken earlier,
    // which held two.
    MouseAt({50, 50});
    EXPECT_TRUE(Util::IsPointerOverUIObject(false));
    EXPECT_EQ(results.size(), 1u) << "a kept list changes at the next test";
    EXPECT_EQ(Util::eventDataCurrentPosition.get(), record);
    // The record is reused with its position overwritten, so it follows the mouse while still
    // naming the event system it was made with.
    EXPECT_EQ(record->position, Vector2(50, 50));
    EXPECT_NE(record->eventSystem(), &newer);
}

TEST_F(UtilPointerTest, WithoutAnEventSystemNothingIsHit) {
    uitest::Element("button", {{50, 50}});
    MouseAt({50, 50});
    Engine().input().SetPointerPosition(Vector2(50, 50));
    // With no event system there is no ray cast to refill the list, so the helper must empty it
    // itself or these three entries would count as hits.
    Util::raycastResults.resize(3);  // stale entries from before are dropped too
    EXPECT_FALSE(Util::IsPointerOverUIObject(false));
    EXPECT_TRUE(Util::raycastResults.empty());
    EXPECT_TRUE(Util::RaycastAllAtMousePos().empty());
    Engine().device() = Device{DeviceType::Desktop, false};
    EXPECT_FALSE(Util::CheckIfUIBlocksControls());
}

TEST_F(UtilPointerTest, CheckIfUIBlocksControlsDependsOnTheDevice) {
    uitest::MakeEventSystem();
    uitest::Element("button", {{50, 50}, {100, 100}});
    struct Case {
        DeviceType device;
        bool fingerDown;
        Vector2 mouse;    // where the legacy polling reads the touch
        Vector2 pointer;  // the input system's pointer
        bool blocks;
    };
    // Mouse and pointer are put in different places in the rows that matter, so reading the wrong
    // source gives the wrong answer. The button covers 0..100 on both axes: (50, 50) hits it and
    // (500, 500) misses. Console and Unknown do not block even with everything over the button.
    const Case cases[] = {
        {DeviceType::Handheld, true, {50, 50}, {500, 500}, true},
        {DeviceType::Handheld, false, {50, 50}, {50, 50}, false},   // no finger, no block
        {DeviceType::Handheld, true, {500, 500}, {50, 50}, false},  // a phone tests the touch position
        {DeviceType::Desktop, false, {500, 500}, {50, 50}, true},   // a desktop asks the event system
        {DeviceType::Desktop, false, {50, 50}, {500, 500}, false},
        {DeviceType::Console, true, {50, 50}, {50, 50}, false},
        {DeviceType::Unknown, true, {50, 50}, {50, 50}, false},
    };
    for (const Case& c : cases) {
        // Device, positions and touches are all set again for each row, because they live in the
        // engine and would carry over from the row before.
        Engine().device() = Device{c.device, c.device == DeviceType::Handheld};
        MouseAt(c.mouse);
        Engine().input().SetPointerPosition(c.pointer);
        Engine().input().SetTouches(c.fingerDown ? std::vector<engine::Touch>{{0, c.mouse, engine::TouchPhase::Began}}
                                                 : std::vector<engine::Touch>{});
        EXPECT_EQ(Util::CheckIfUIBlocksControls(), c.blocks)
            << static_cast<int>(c.device) << " finger " << c.fingerDown << " mouse " << c.mouse.x;
    }
}

TEST_F(UtilPointerTest, GetPointerPositionIsZeroWithoutAPointer) {
    EXPECT_EQ(Util::GetPointerPosition(), Vector2::zero);
    Engine().input().SetPointerPosition(Vector2(12, 34));
    EXPECT_EQ(Util::GetPointerPosition(), Vector2(12, 34));
    // Clearing the pointer must bring back zero and not the last known (12, 34).
    Engine().input().SetPointerPosition(std::nullopt);
    EXPECT_EQ(Util::GetPointerPosition(), Vector2::zero);
    // Has to come last, as the steps above reach the input through the engine that ends here.
    engine_.reset();
    EXPECT_EQ(Util::GetPointerPosition(), Vector2::zero) << "no engine, no pointer";
}

}  // namespace
