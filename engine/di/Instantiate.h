#pragma once
// Instantiating a template through a container, so the new objects receive their collaborators.
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"

namespace engine::di {

// A component that a template instantiated through a container injects. Components the caller
// injects by hand need not implement it; di::Inject finds their Inject or Construct by name.
struct IInjectable {
    virtual ~IInjectable() = default;
    virtual void Inject(Container& container) = 0;
};

// Instantiates the template, then injects every IInjectable component of the new objects, inactive
// ones included, the root first and children depth first. The objects have woken (Awake, OnEnable)
// by then; none has started. A failed resolve throws after the objects exist: the caller owns them.
GameObject& InstantiateInjected(const Prefab& prefab, Container& container, Transform* parent = nullptr);

}  // namespace engine::di
