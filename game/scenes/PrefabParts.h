#pragma once
// Pieces the template builders share.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace prefab_parts {

// A child object at a local position, on a layer of its own.
inline engine::GameObject& Child(engine::GameObject& parent, const char* name, const engine::Vector3& localPosition,
                                 int layer) {
    engine::GameObject& go = engine::GameObject::Create(name, &parent.transform());
    go.transform().SetLocalPosition(localPosition);
    go.SetLayer(layer);
    return go;
}

}  // namespace prefab_parts
