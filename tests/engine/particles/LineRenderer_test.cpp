/*
 * Checks a line's point list, its handling of bad indices, its two coordinate spaces and the blend
 * of colour and width along it. Each test works on its own line, which the fixture creates on an
 * object named "laser".
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/particles/LineRenderer.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class LineRendererTest : public EngineTest {
protected:
    // Members are initialised after the EngineTest base, so the base's setup comes first. The
    // object name reappears in the error text expected below.
    LineRenderer& line = GameObject::Create("laser").AddComponent<LineRenderer>();
};

TEST_F(LineRendererTest, ResizingKeepsTheFirstPointsAndAddsNewOnesAtTheOrigin) {
    line.SetPositionCount(3);
    line.SetPosition(0, {1, 2, 3});
    line.SetPosition(2, {4, 5, 6});
    line.SetPositionCount(4);
    EXPECT_EQ(line.GetPosition(0), Vector3(1, 2, 3));
    EXPECT_EQ(line.GetPosition(2), Vector3(4, 5, 6));
    EXPECT_EQ(line.GetPosition(3), Vector3::zero);
    line.SetPositionCount(1);
    EXPECT_EQ(line.positionCount(), 1);
    EXPECT_EQ(line.GetPosition(0), Vector3(1, 2, 3));
    // A negative count is taken as 0.
    line.SetPositionCount(-5);
    EXPECT_EQ(line.positionCount(), 0);
}

TEST_F(LineRendererTest, AnIndexOutOfRangeLogsAnErrorAndChangesNothing) {
    line.SetPositions({{1, 0, 0}, {2, 0, 0}});
    // These are the nearest values on either side of the valid range 0 to 1.
    for (int index : {-1, 2}) {
        line.SetPosition(index, {9, 9, 9});
        EXPECT_EQ(line.GetPosition(index), Vector3::zero);
    }
    // Reading logs as well as writing: two indices times two calls.
    EXPECT_EQ(log_.Count(LogLevel::Error), 4);
    EXPECT_TRUE(log_.Contains("LineRenderer.SetPosition: index 2 is out of bounds (positionCount 2) on 'laser'"));
    EXPECT_EQ(line.GetPosition(0), Vector3(1, 0, 0));
    EXPECT_EQ(line.GetPosition(1), Vector3(2, 0, 0));
}

TEST_F(LineRendererTest, LocalPointsFollowTheTransformAndWorldPointsDoNot) {
    line.transform().SetPosition({10, 0, 0});
    line.SetPositions({{0, 1, 0}});
    // No setting was touched yet, so world space is the default and the object's x of 10 is not
    // added.
    EXPECT_EQ(line.GetWorldPosition(0), Vector3(0, 1, 0));
    line.SetUseWorldSpace(false);
    EXPECT_EQ(line.GetWorldPosition(0), Vector3(10, 1, 0));
}

TEST_F(LineRendererTest, ColourAndWidthBlendFromStartToEnd) {
    line.SetStartColor(Color::green);
    line.SetEndColor(Color::red);
    line.SetStartWidth(0.2f);
    // A negative width becomes 0, so the middle of 0.2 and 0 is 0.1.
    line.SetEndWidth(-1.0f);
    EXPECT_FLOAT_EQ(line.endWidth(), 0.0f);
    EXPECT_EQ(line.ColorAt(0.0f), Color::green);
    EXPECT_EQ(line.ColorAt(0.5f), Color(0.5f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(line.ColorAt(2.0f), Color::red);
    EXPECT_FLOAT_EQ(line.WidthAt(0.5f), 0.1f);
}

}  // namespace
