// What the game tells the engine: its layer table and its name.
#include "game/core/GameSetup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GameLayers.h"
#include "tests/support/EngineFixture.h"

using engine::LayerMask;
using engine::Physics;

namespace {

using GameSetupTest = EngineTest;

TEST_F(GameSetupTest, NamesAndMasksOfTheLayerTable) {
    struct Case {
        const char* name;
        int layer;
    };
    for (const Case& c : std::vector<Case>{{"Default", engine::Layers::Default},
                                           {"Ignore Raycast", engine::Layers::IgnoreRaycast},
                                           {"UI", GameLayers::UI},
                                           {"Enemy", GameLayers::Enemy},
                                           {"UINonBlocking", GameLayers::UINonBlocking},
                                           {"UISwipeBlocking", GameLayers::UISwipeBlocking},
                                           {"Player", GameLayers::Player},
                                           {"Pickup", GameLayers::Pickup},
                                           {"Cover", -1},
                                           {"", -1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer);
        if (c.layer >= 0) {
            EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
        }
    }
    // The numbers the level data and the masks rely on.
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 7);
    EXPECT_EQ(LayerMask::NameToLayer("UINonBlocking"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("UISwipeBlocking"), 9);
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 10);
    EXPECT_EQ(LayerMask::NameToLayer("Pickup"), 11);
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::GetMask("Default", "Player"), 1 | 1 << 10);
    // The ally mask names a layer the table lacks: it adds nothing.
    EXPECT_EQ(LayerMask::GetMask("Enemy", "Default", "Cover"), 1 | 1 << 7);
    // The player's literal shot mask is every layer but Ignore Raycast, the swipe UI, Player and Pickup.
    EXPECT_EQ(-3589, ~(LayerMask::GetMask("Ignore Raycast", "UISwipeBlocking", "Player", "Pickup")));
    EXPECT_EQ(Physics::DefaultRaycastLayers, ~LayerMask::GetMask("Ignore Raycast"));
    const LayerMask stored = LayerMask::GetMask({"Enemy"});
    EXPECT_EQ(static_cast<int>(stored), 1 << 7);
    // Registering the table names everything without a complaint.
    EXPECT_FALSE(log_.ContainsPrefix("[Physics]"));
}

TEST_F(GameSetupTest, TheGamesNamePicksItsSaveFolder) {
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(engine::Prefs::DefaultFolder(kGameName), std::filesystem::path("/data/xdg/shooter"));
    if (saved) ::setenv("XDG_DATA_HOME", saved->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(GameEngineOptions().gameName, "shooter");
    EXPECT_EQ(GameEngineOptions(42).seed, 42u);
    EXPECT_FALSE(GameEngineOptions().saveDir.has_value());
}

}  // namespace
