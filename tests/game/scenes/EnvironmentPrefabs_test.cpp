// The level environments: every environment name has a template whose scenery is shaped from the
// level file (ground under the path, a cover box at each hide point and each enemy position), all
// of it visible on the Default layer, none of it in the way of a ray; and a loaded campaign level
// shows it and takes it away with its scene.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "game/level/LevelManager.h"
#include "game/presets/LevelRecords.h"
#include "game/presets/TemplateNames.h"
#include "game/scenes/EnvironmentPrefabs.h"
#include "game/scenes/LoadSceneController.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LevelHarness.h"

namespace {

using engine::GameObject;
using engine::Vector3;
namespace ep = environment_prefabs;

float FlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

std::vector<GameObject*> Named(const GameObject& root, const std::string& name) {
    std::vector<GameObject*> out;
    for (engine::Transform* child : root.transform().children())
        if (child->gameObject().name() == name) out.push_back(&child->gameObject());
    return out;
}

// True when the point's ground projection lies on the ground box and the box's top is not above it.
bool OnGround(const GameObject& ground, const Vector3& p) {
    const Vector3 c = ground.transform().position();
    const Vector3 half = ground.shape->size * 0.5f;
    return std::abs(p.x - c.x) <= half.x && std::abs(p.z - c.z) <= half.z && c.y + half.y <= p.y + 1e-4f;
}

class EnvironmentPrefabsTest : public EngineTest {
protected:
    EnvironmentPrefabsTest() { RegisterEnvironmentPrefabs(registry_); }

    BaseLevelHolder LevelFile(int n) {
        const std::string name = "level" + std::to_string(n) + ".json";
        std::ifstream in(Engine().data().root() / "levels" / name);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return ParseLevel(text, name);
    }
    GameObject& Built(const BaseLevelHolder& level, const char* environment = "Environment_Street") {
        const engine::Prefab* prefab = registry_.Find(environment);
        if (!prefab) throw std::runtime_error(std::string("no template ") + environment);
        GameObject& root = engine::Instantiate(*prefab);
        root.GetComponent<LevelEnvironment>()->Build(level);
        return root;
    }

    engine::PrefabRegistry registry_;
};

TEST_F(EnvironmentPrefabsTest, EveryEnvironmentNameHasATemplateThatTheLevelShapes) {
    for (const TemplateName& environment : template_names::kEnvironments) {
        const engine::Prefab* prefab = registry_.Find(environment.name);
        ASSERT_NE(prefab, nullptr) << environment.name;
        GameObject& root = engine::Instantiate(*prefab);
        EXPECT_NE(root.GetComponent<LevelEnvironment>(), nullptr) << environment.name;
    }
}

// A made-up level whose every cover kind shows: a high and a low hide point facing different ways,
// enemy positions of both heights, one of them shared by the two waypoints.
TEST_F(EnvironmentPrefabsTest, CoverStandsInFrontOfEachSpotAtTheHeightTheFileAsks) {
    BaseLevelHolder level;
    BaseWaypoint high;
    high.hidePos = {0, 0, 5};
    high.enemyPositions = {{-3, 0, 20}, {3, 0, 20}};
    high.enemyHighCover = {true, false};
    BaseWaypoint low;
    low.hidePos = {10, 0, 5};
    low.hideRot = {0, 90, 0};  // facing +x
    low.lowCover = true;
    low.enemyPositions = {{3, 0, 20}};  // the same spot as before: one box
    low.enemyHighCover = {true};
    level.waypoints = {high, low};
    GameObject& root = Built(level);

    const auto player = Named(root, ep::kPlayerCover);
    ASSERT_EQ(player.size(), 2u);
    struct Expected {
        Vector3 spot, facing;
        float height;
    };
    const Expected players[] = {{{0, 0, 5}, {0, 0, 1}, ep::kHighCoverHeight}, {{10, 0, 5}, {1, 0, 0}, ep::kLowCoverHeight}};
    for (std::size_t i = 0; i < player.size(); ++i) {
        const Vector3 at = player[i]->transform().position();
        const Vector3 expected = players[i].spot + players[i].facing * ep::kCoverDistance;
        EXPECT_NEAR(at.x, expected.x, 1e-4f) << i;
        EXPECT_NEAR(at.z, expected.z, 1e-4f) << i;
        EXPECT_NEAR(player[i]->shape->size.y, players[i].height, 1e-6f) << i;
        EXPECT_NEAR(at.y, players[i].height * 0.5f, 1e-4f) << i << ": stands on the spot's height";
    }

    const auto enemy = Named(root, ep::kEnemyCover);
    ASSERT_EQ(enemy.size(), 2u);
    const float heights[] = {ep::kHighCoverHeight, ep::kLowCoverHeight};
    for (std::size_t k = 0; k < enemy.size(); ++k) {
        const Vector3 spot = high.enemyPositions[k];
        const Vector3 at = enemy[k]->transform().position();
        EXPECT_NEAR(FlatDistance(at, spot), ep::kCoverDistance, 1e-4f) << k;
        // Between the enemy and the player's hide point.
        EXPECT_LT(FlatDistance(at, high.hidePos), FlatDistance(spot, high.hidePos)) << k;
        EXPECT_NEAR(enemy[k]->shape->size.y, heights[k], 1e-6f) << k;
    }
}

TEST_F(EnvironmentPrefabsTest, ALevelWithoutPointsGetsNoGroundAndNoCover) {
    BaseLevelHolder level;
    level.spawnPoint = {1, 0, 1};
    GameObject& root = Built(level);
    EXPECT_EQ(Named(root, ep::kPlayerCover).size(), 0u);
    EXPECT_EQ(Named(root, ep::kEnemyCover).size(), 0u);
    // The spawn point alone still stands on ground.
    ASSERT_EQ(Named(root, ep::kGround).size(), 1u);
    EXPECT_TRUE(OnGround(*Named(root, ep::kGround)[0], level.spawnPoint));
}

// Every shipped campaign level: a box at each waypoint's hide point, one per distinct enemy
// position, ground under every point, all seen on Default, none a collider.
class ShippedEnvironmentTest : public EnvironmentPrefabsTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedEnvironmentTest, CoverSitsAtTheFilesSpotsOnGroundThatCoversThePath) {
    const BaseLevelHolder level = LevelFile(GetParam());
    GameObject& root = Built(level);

    const auto grounds = Named(root, ep::kGround);
    ASSERT_EQ(grounds.size(), 1u);
    const GameObject& ground = *grounds[0];
    EXPECT_TRUE(OnGround(ground, level.spawnPoint));

    const auto player = Named(root, ep::kPlayerCover);
    ASSERT_EQ(player.size(), level.waypoints.size());
    std::vector<Vector3> enemySpots;
    for (std::size_t i = 0; i < level.waypoints.size(); ++i) {
        const BaseWaypoint& w = level.waypoints[i];
        EXPECT_NEAR(FlatDistance(player[i]->transform().position(), w.hidePos), ep::kCoverDistance, 1e-3f)
            << "waypoint " << i;
        EXPECT_TRUE(OnGround(ground, w.hidePos)) << "waypoint " << i;
        EXPECT_TRUE(OnGround(ground, w.standPos)) << "waypoint " << i;
        for (const Vector3& p : w.enemyPositions) {
            EXPECT_TRUE(OnGround(ground, p)) << "waypoint " << i;
            bool seen = false;
            for (const Vector3& s : enemySpots) seen = seen || (s - p).magnitude() < 1e-3f;
            if (!seen) enemySpots.push_back(p);
        }
    }
    const auto enemy = Named(root, ep::kEnemyCover);
    ASSERT_EQ(enemy.size(), enemySpots.size());
    for (std::size_t k = 0; k < enemy.size(); ++k)
        EXPECT_NEAR(FlatDistance(enemy[k]->transform().position(), enemySpots[k]), ep::kCoverDistance, 1e-3f) << k;

    for (engine::Transform* child : root.transform().children()) {
        const GameObject& part = child->gameObject();
        EXPECT_EQ(part.layer(), engine::Layers::Default) << part.name();
        EXPECT_TRUE(part.shape.has_value()) << part.name();
        EXPECT_EQ(part.GetComponent<engine::Collider>(), nullptr) << part.name();
    }
}

INSTANTIATE_TEST_SUITE_P(Campaign, ShippedEnvironmentTest, ::testing::Range(1, 31),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

// The campaign scene loads its environment with the level: the file's scenery is there while the
// level plays and gone with the scene.
TEST(CampaignEnvironmentTest, ALoadedLevelShowsItsSceneryAndItGoesWithTheScene) {
    LevelHarness h;
    ASSERT_TRUE(h.LoadCampaignLevel(1));
    ASSERT_TRUE(h.StepUntil([&] { return h.Manager()->environmentInstance() != nullptr; }, 120));
    GameObject& environment = *h.Manager()->environmentInstance();
    // The instance of the template the campaign entry names.
    EXPECT_EQ(environment.name().rfind(h.presets.companyLevelCollection->GetEnvironmentLevel(0), 0), 0u)
        << environment.name();
    EXPECT_NE(environment.GetComponent<LevelEnvironment>(), nullptr);
    EXPECT_EQ(Named(environment, ep::kGround).size(), 1u);
    const auto covers = Named(environment, ep::kPlayerCover);
    ASSERT_FALSE(covers.empty());
    EXPECT_EQ(covers.size(), h.Manager()->level().waypoints.size());
    engine::Ref<GameObject> cover = covers[0];

    h.sceneLoader->LoadLevelMetaScene(true);
    ASSERT_TRUE(h.StepUntil([&] { return h.Manager() == nullptr; }, 60));
    h.Frames(2);
    EXPECT_FALSE(cover) << "the cover outlived its scene";
    for (const std::string& line : h.log().Texts(engine::LogLevel::Error)) ADD_FAILURE() << line;
}

}  // namespace
