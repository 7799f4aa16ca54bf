#pragma once
// A template that lives in the scene: a builder and the parent its copies go under. Behaviours that
// spawn short-lived copies of an effect (tracers, sparks) hold one; an empty builder means none.
#include <utility>

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

struct SceneTemplate {
    engine::Prefab prefab;
    engine::Ref<engine::Transform> parent;  // the template's own parent; none puts copies at the root

    SceneTemplate() = default;
    SceneTemplate(engine::Prefab p, engine::Transform* under = nullptr) : prefab(std::move(p)), parent(under) {}

    explicit operator bool() const { return static_cast<bool>(prefab.build); }
};
