// Layer names: the engine's own two, the ones an engine is started with, and refused entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/Layers.h"

using namespace engine;

namespace {

// Only the layer names differ from the default options, so a test's engine departs from a plain
// one in nothing else.
EngineOptions WithLayers(std::vector<LayerName> layers) {
    EngineOptions options;
    options.layers = std::move(layers);
    return options;
}

TEST(LayerNamesTest, WithoutAnEngineOnlyTheEnginesOwnLayersHaveNames) {
    // The answers below hold only while no engine is current, since a current one adds its own
    // names; the assertion ends the test if an engine is still around.
    ASSERT_EQ(Engine::TryCurrent(), nullptr);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
    // An unknown name adds no bit: "Default" is layer 0 and gives 1 << 0 = 1, while "Enemy" gives
    // nothing although its lookup returns -1.
    EXPECT_EQ(LayerMask::GetMask("Default", "Enemy"), 1);
}

TEST(LayerNamesTest, TheCurrentEnginesNamesAnswer) {
    Engine plain;
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
    EXPECT_EQ(LayerMask::LayerToName(7), "");
    {
        // The newer engine is the current one while it lives; once this block ends, plain answers
        // again.
        Engine named(WithLayers({{7, "Enemy"}, {12, "Water"}}));
        EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 7);
        EXPECT_EQ(LayerMask::LayerToName(12), "Water");
        EXPECT_EQ(LayerMask::GetMask("Default", "Enemy", "Water"), 1 | 1 << 7 | 1 << 12);
        EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
        // Names belong to an engine: plain, asked directly, still has none for layer 7.
        EXPECT_EQ(plain.physics().layerName(7), "");
    }
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
}

TEST(LayerNamesTest, AnEntryThatCannotNameALayerIsRefusedWithALine) {
    // The refused entries below log on purpose, so the console stays muted until the end of the
    // test.
    Log::SetConsoleEnabled(false);
    struct Case {
        const char* name;
        LayerName entry;
        const char* line;
    };
    const Case cases[] = {
        {"below the range", {-1, "Low"}, "[Physics] layer -1 is out of 0..31; the name \"Low\" is not used"},
        {"above the range", {32, "High"}, "[Physics] layer 32 is out of 0..31; the name \"High\" is not used"},
        {"empty name", {7, ""}, "[Physics] layer 7 is given an empty name; it stays unnamed"},
        {"renames a layer of the engine", {0, "Ground"},
         "[Physics] layer 0 is already named \"Default\"; \"Ground\" is not used"},
        {"renames an earlier entry", {7, "Other"}, "[Physics] layer 7 is already named \"Enemy\"; \"Other\" is not used"},
        {"a name already taken", {9, "Enemy"}, "[Physics] the name \"Enemy\" is already layer 7; layer 9 stays unnamed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // The good entry comes first so that the second can clash with it: {9, "Enemy"} loses to
        // layer 7. The capture has to exist before the engine, whose constructor writes the lines.
        Engine engine(WithLayers({{7, "Enemy"}, c.entry}));
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 7);
        EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
        for (int layer = 0; layer < Layers::Count; ++layer) {
            // Layers 0, 2 and 7 keep their names; a refused entry must leave no name on any other
            // layer.
            if (layer != 0 && layer != 2 && layer != 7) {
                EXPECT_EQ(LayerMask::LayerToName(layer), "") << layer;
            }
        }
    }
    {
        // The same name on the same layer twice is no fault.
        LogCapture log;
        Engine engine(WithLayers({{7, "Enemy"}, {7, "Enemy"}, {0, "Default"}}));
        EXPECT_FALSE(log.ContainsPrefix("[Physics]"));
        EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 7);
    }
    Log::SetConsoleEnabled(true);
}

}  // namespace
