#pragma once
// A mesh deformed by a skeleton: the bones its vertices follow and the transform the skeleton hangs
// from. Headless builds keep only the binding; the window build draws the mesh with it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class SkinnedMeshRenderer : public Component {
public:
    Ref<Transform> rootBone;
    std::vector<Ref<Transform>> bones;  // in the mesh's bone-index order
};

}  // namespace engine
