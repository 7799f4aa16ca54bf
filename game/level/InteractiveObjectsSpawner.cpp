/*
 * Turns level records into scene objects: the kind gives a template name through the collection,
 * the registry gives the template, and the instance is rotated, positioned and remembered.
 * Disposal works from that list of remembered objects. A collection has to arrive, through the
 * constructor or Init, before the first placement.
 */
#include "game/level/InteractiveObjectsSpawner.h"

#include <string>

#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "game/enums/EnumNames.h"
#include "game/units/ExplodingBarrel.h"

InteractiveObjectsSpawner::InteractiveObjectsSpawner(std::shared_ptr<const engine::PrefabRegistry> prefabs,
                                                     std::shared_ptr<const InteractiveObjectCollection> collection)
    : _interactiveObjects(std::move(collection)), _prefabs(std::move(prefabs)) {}

engine::GameObject* InteractiveObjectsSpawner::SpawnInteractiveObjects(const engine::Vector3& position,
                                                                      const engine::Vector3& eulerRotation,
                                                                      InteractiveObject::InteractiveType kind) {
    if (!_interactiveObjects) {
        engine::Log::Error("[InteractiveObjectsSpawner] no interactive object collection; cannot place " +
                           EnumName(kind));
        return nullptr;
    }
    // The collection warns about a kind it does not know.
    const std::string name = _interactiveObjects->GetPrefabInteractiveObject(kind);
    if (name.empty()) return nullptr;
    const engine::Prefab* prefab = _prefabs ? _prefabs->Find(name) : nullptr;
    if (!prefab) {
        engine::Log::Error("[InteractiveObjectsSpawner] no template named \"" + name + "\" for " + EnumName(kind));
        return nullptr;
    }
    engine::GameObject& object = engine::Instantiate(*prefab);
    object.transform().SetEulerAngles(eulerRotation);
    object.transform().SetPosition(position);
    if (kind == InteractiveObject::InteractiveType::ExplosiveBarrel) {
        // A template without the barrel component is still placed, listed and counted; just the
        // arming is skipped.
        if (auto* barrel = object.GetComponentInChildren<ExplodingBarrel>(true)) barrel->Init();
        else engine::Log::Warning("[InteractiveObjectsSpawner] \"" + name + "\" carries no exploding barrel");
    }
    _interactiveObjectsList.emplace_back(&object);
    return &object;
}

int InteractiveObjectsSpawner::SpawnLevelObjects(const BaseLevelHolder& level) {
    int placed = 0;
    // A failed item does not stop the loop: of three items with one unknown kind, two are placed
    // and the result is 2.
    for (const BaseWaypoint& waypoint : level.waypoints)
        for (const BaseInteractiveObject& item : waypoint.interactiveObjects)
            if (SpawnInteractiveObjects(item.pos, item.rot, item.interactiveType)) ++placed;
    return placed;
}

void InteractiveObjectsSpawner::OnDispose() {
    // The list is moved out first, so the member is already empty while the objects are being
    // destroyed.
    auto placed = std::move(_interactiveObjectsList);
    _interactiveObjectsList.clear();
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) engine::Destroy(*it);
}
