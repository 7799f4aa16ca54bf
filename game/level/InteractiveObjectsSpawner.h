#pragma once

// Places the level file's interactive objects (explosive barrels) at the scene root and removes them
// again when disposed. A kind the collection does not know, or a template nobody registered, is
// logged and places nothing.

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/core/BaseDisposable.h"
#include "game/level/BaseLevelBuilder.h"
#include "game/presets/InteractiveObjectCollection.h"

class InteractiveObjectsSpawner : public BaseDisposable {
public:
    explicit InteractiveObjectsSpawner(std::shared_ptr<const engine::PrefabRegistry> prefabs,
                                       std::shared_ptr<const InteractiveObjectCollection> collection = nullptr);

    void Init(std::shared_ptr<const InteractiveObjectCollection> collection) { _interactiveObjects = std::move(collection); }

    // One object: rotation from the Euler angles, then the position; a barrel is armed as a level
    // barrel. The placed object, or null when nothing could be placed.
    engine::GameObject* SpawnInteractiveObjects(const engine::Vector3& position, const engine::Vector3& eulerRotation,
                                                InteractiveObject::InteractiveType kind);
    // Every interactive object of every waypoint, in order. How many were placed.
    int SpawnLevelObjects(const BaseLevelHolder& level);

    const std::vector<engine::Ref<engine::GameObject>>& interactiveObjectsList() const { return _interactiveObjectsList; }

    std::shared_ptr<const InteractiveObjectCollection> _interactiveObjects;
    std::vector<engine::Ref<engine::GameObject>> _interactiveObjectsList;

protected:
    // Destroys the placed objects, last first, and empties the list.
    void OnDispose() override;

private:
    std::shared_ptr<const engine::PrefabRegistry> _prefabs;
};
