/*
 * Builds a level's scenery out of plain boxes and registers one template for each environment
 * name. Registration only attaches the scenery component and its two colours. The boxes come
 * later, when Build receives the level: it measures the ground rectangle around the level's
 * points, lays one slab under it, then walks the waypoints to place a box at each hide point and
 * each distinct enemy position.
 */
#include "game/scenes/EnvironmentPrefabs.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/core/Shape.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Layers.h"
#include "game/presets/TemplateNames.h"

namespace {

using engine::Vector3;
using namespace environment_prefabs;

// Grows a box on the ground plane around points.
struct Extent {
    // Starts inside out, so the first Add sets both ends of each range. The upper ends need
    // lowest(), because min() of a float is the smallest positive value and would hide negative
    // coordinates.
    float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
    float minZ = std::numeric_limits<float>::max(), maxZ = std::numeric_limits<float>::lowest();
    float floorY = std::numeric_limits<float>::max();
    void Add(const Vector3& p) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
        floorY = std::min(floorY, p.y);
    }
    bool empty() const { return minX > maxX; }
};

// The spawn point goes in first, so a level without waypoints still gets ground: one point plus
// the margin on both sides gives a 20 by 20 slab.
Extent ExtentOf(const BaseLevelHolder& level) {
    Extent e;
    e.Add(level.spawnPoint);
    for (const BaseWaypoint& w : level.waypoints) {
        e.Add(w.hidePos);
        e.Add(w.standPos);
        for (const Vector3& p : w.enemyPositions) e.Add(p);
        for (const Vector3& p : w.enemyStandPositionCover) e.Add(p);
        for (const BaseWave& wave : w.waves)
            for (const BaseEnemyPoint& point : wave.enemies) {
                e.Add(point.spawnPoint);
                e.Add(point.exitPoint);
            }
    }
    return e;
}

// Flat, so that a cover box stands upright whatever the heights of the two ends.
Vector3 Flat(Vector3 v) {
    v.y = 0.0f;
    return v;
}

engine::GameObject& Part(engine::GameObject& root, const char* name, const Vector3& position,
                         const engine::Quaternion& rotation, const engine::Shape& shape) {
    engine::GameObject& go = engine::GameObject::Create(name, &root.transform());
    go.SetLayer(engine::Layers::Default);
    go.transform().SetPosition(position);
    go.transform().SetRotation(rotation);
    go.shape = shape;
    return go;
}

// A box `kCoverDistance` from `spot` towards `facing`, its foot on the spot's height.
void Cover(engine::GameObject& root, const char* name, const Vector3& spot, Vector3 facing, float height,
           engine::Color color) {
    // The fallback covers two points that coincide or lie straight above each other: the flattened
    // vector is then near zero and has no direction to normalise.
    facing = Flat(facing);
    if (facing.magnitude() < 1e-4f) facing = Vector3::forward;
    facing = facing.normalized();
    // The middle of the box is lifted by half its height to put its foot at the spot's height. A
    // low cover is centred 0.5 up and 0.8 ahead, its near face 0.8 - 0.25 = 0.55 from the spot.
    const Vector3 centre = spot + facing * kCoverDistance + Vector3::up * (height * 0.5f);
    Part(root, name, centre, engine::Quaternion::LookRotation(facing),
         engine::Shape{engine::Shape::Kind::Box, {kCoverWidth, height, kCoverDepth}, color, name});
}

}  // namespace

// Each call adds new boxes and removes none, so it is meant to run once per instance.
void ShapedEnvironment::Build(const BaseLevelHolder& level) {
    engine::GameObject& root = gameObject();
    const Extent e = ExtentOf(level);
    if (!e.empty()) {
        // With x from -3 to 5 the slab is 8 + 20 = 28 wide and centred on 1.
        const Vector3 size{e.maxX - e.minX + 2 * kGroundMargin, kGroundThickness, e.maxZ - e.minZ + 2 * kGroundMargin};
        // Its top face is the lowest point's height.
        const Vector3 centre{(e.minX + e.maxX) * 0.5f, e.floorY - kGroundThickness * 0.5f, (e.minZ + e.maxZ) * 0.5f};
        Part(root, kGround, centre, engine::Quaternion::identity,
             engine::Shape{engine::Shape::Kind::Box, size, groundColor, kGround});
    }

    // An enemy position that several waypoints share gets one box, facing the first of them.
    std::vector<Vector3> covered;
    for (const BaseWaypoint& w : level.waypoints) {
        const bool low = w.lowCover || w.needSit;
        Cover(root, kPlayerCover, w.hidePos, engine::Quaternion::Euler(w.hideRot) * Vector3::forward,
              low ? kLowCoverHeight : kHighCoverHeight, coverColor);
        for (std::size_t k = 0; k < w.enemyPositions.size(); ++k) {
            const Vector3& spot = w.enemyPositions[k];
            // Compares by distance, as equal positions may differ by rounding. The first waypoint
            // to list a spot also decides its height.
            const bool seen = std::any_of(covered.begin(), covered.end(),
                                          [&](const Vector3& c) { return (c - spot).magnitude() < 1e-3f; });
            if (seen) continue;
            covered.push_back(spot);
            // The flag list may be shorter than the position list; positions beyond its end get
            // low cover.
            const bool high = k < w.enemyHighCover.size() && w.enemyHighCover[k];
            Cover(root, kEnemyCover, spot, w.hidePos - spot, high ? kHighCoverHeight : kLowCoverHeight, coverColor);
        }
    }
}

namespace {

struct Palette {
    std::string_view name;
    engine::Color ground;
    engine::Color cover;
};

// The look of each place; the layout is the level file's.
constexpr Palette kPalettes[] = {
    {"Environment_Street", {0.32f, 0.32f, 0.34f}, {0.55f, 0.3f, 0.25f}},
    {"Environment_Warehouse", {0.4f, 0.38f, 0.33f}, {0.6f, 0.45f, 0.25f}},
    {"Environment_Docks", {0.3f, 0.35f, 0.4f}, {0.25f, 0.4f, 0.55f}},
    {"Environment_Desert", {0.76f, 0.65f, 0.45f}, {0.6f, 0.5f, 0.35f}},
    {"Environment_Rooftops", {0.45f, 0.45f, 0.48f}, {0.35f, 0.35f, 0.4f}},
    {"Environment_BossArena", {0.3f, 0.28f, 0.28f}, {0.5f, 0.2f, 0.2f}},
    {"Environment_SniperValley", {0.35f, 0.5f, 0.3f}, {0.45f, 0.4f, 0.3f}},
    {"Environment_SniperHarbor", {0.3f, 0.38f, 0.42f}, {0.4f, 0.4f, 0.45f}},
};

}  // namespace

void RegisterEnvironmentPrefabs(engine::PrefabRegistry& registry) {
    for (const TemplateName& environment : template_names::kEnvironments) {
        // Starts from the default colours, so an environment missing from the table still gets a
        // template.
        Palette palette{environment.name, kDefaultGroundColor, kDefaultCoverColor};
        for (const Palette& p : kPalettes)
            if (p.name == environment.name) palette = p;
        // The palette is captured by value because the builder can run after this loop has ended.
        registry.Register(std::string(environment.name), [palette](engine::GameObject& root) {
            auto& scenery = root.AddComponent<ShapedEnvironment>();
            scenery.groundColor = palette.ground;
            scenery.coverColor = palette.cover;
        });
    }
}
