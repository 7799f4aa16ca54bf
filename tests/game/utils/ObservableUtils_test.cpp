/*
 * Drives the outside-click helper with a simulated pointer and a click action, and counts how
 * often the callback runs. A click is two steps, placing the pointer and then performing the
 * action, and the helper tests the position against the rectangle while the action is being
 * performed. The returned handle keeps the subscription until it is disposed. The tests follow
 * that subscription through its edges, a missing pointer, a destroyed rectangle, queued input and
 * a refused callback.
 */
#include "game/utils/ObservableUtils.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/input/InputAction.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

using engine::Vector2;

namespace {

// A pop-up plate spanning x 100..300, y 100..200.
class DoWhenClickedOutsideTest : public EngineTest {
protected:
    // The position must be set first, because the subscriber reads it during Perform; in the other
    // order a click would be judged at the previous place.
    void ClickAt(Vector2 p) {
        Engine().input().SetPointerPosition(p);
        click_.Perform();
    }
    engine::GameObject& plate_ = engine::GameObject::Create("plate");
    // Centre and size: 200 ± 100 gives x 100..300 and 150 ± 50 gives y 100..200.
    engine::RectTransform& rect_ = uitest::AddRect(plate_, {{200, 150}, {200, 100}});
    engine::InputAction click_{"Click"};
    int closes_ = 0;
};

TEST_F(DoWhenClickedOutsideTest, OnlyAClickOutsideTheRectangleRunsTheAction) {
    auto handle = ObservableUtils::DoWhenClickedOutside(&rect_, click_, [this] { ++closes_; });
    struct Case {
        Vector2 click;
        int closesAfter;
    };
    // The counts run on from row to row, so the order matters: a row that repeats the count before
    // it is a click that was ignored, such as y 199 just under the top edge at 200.
    const Case cases[] = {
        {{200, 150}, 0},  // inside
        {{100, 100}, 0},  // the bottom-left corner is inside
        {{50, 150}, 1},
        {{300, 150}, 2},  // the right edge is outside
        {{250, 199}, 2},
        {{250, 201}, 3},
    };
    for (const Case& c : cases) {
        ClickAt(c.click);
        EXPECT_EQ(closes_, c.closesAfter) << "(" << c.click.x << ", " << c.click.y << ")";
    }

    Engine().input().SetPointerPosition(std::nullopt);
    click_.Perform();
    EXPECT_EQ(closes_, 4) << "without a pointer the position reads as zero, outside the plate";

    handle->Dispose();
    ClickAt({50, 150});
    EXPECT_EQ(closes_, 4) << "disposing the handle ends it";
    // An empty subscriber list shows that disposing detaches the callback from the action and does
    // not merely silence it.
    EXPECT_EQ(click_.performed.Count(), 0u);
}

TEST_F(DoWhenClickedOutsideTest, NothingRunsOnceTheRectangleIsDestroyed) {
    auto handle = ObservableUtils::DoWhenClickedOutside(&rect_, click_, [this] { ++closes_; });
    engine::Destroy(plate_);
    ClickAt({50, 150});
    EXPECT_EQ(closes_, 1) << "until the end of the frame the plate is still there";
    // Destruction is carried out at the end of the frame, so one frame must pass before the
    // rectangle is really gone.
    Frames(1);
    ClickAt({50, 150});
    ClickAt({200, 150});
    EXPECT_EQ(closes_, 1);
    // The subscription is still attached here, so the two late clicks reach it and must be dropped
    // without logging an error.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
    handle->Dispose();
}

TEST_F(DoWhenClickedOutsideTest, ClicksArriveThroughTheFrameInputQueue) {
    auto handle = ObservableUtils::DoWhenClickedOutside(&rect_, click_, [this] { ++closes_; });
    Engine().input().Enqueue([this] { ClickAt({10, 10}); });
    EXPECT_EQ(closes_, 0);
    Frames(1);
    EXPECT_EQ(closes_, 1);
    handle->Dispose();
}

TEST_F(DoWhenClickedOutsideTest, TheActionMustBeGiven) {
    EXPECT_THROW(ObservableUtils::DoWhenClickedOutside(&rect_, click_, nullptr), std::invalid_argument);
    // The callback is checked before anything is subscribed, so the throw leaves nothing behind on
    // the action.
    EXPECT_EQ(click_.performed.Count(), 0u);
}

}  // namespace
