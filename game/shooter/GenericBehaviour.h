#pragma once

// Base of the player's behaviours. The manager (BasicBehaviour on the same object) decides each
// physics step and late frame which behaviours run their Local... hooks.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class BasicBehaviour;

class GenericBehaviour : public engine::Component {
public:
    ~GenericBehaviour() override = default;

    // Takes the manager, hashes "Speed" and fixes the behaviour's code; overrides call it first.
    void Awake() override;

    virtual void LocalFixedUpdate() {}
    virtual void LocalLateUpdate() {}
    virtual void OnOverride() {}

    int GetBehaviourCode() const { return behaviourCode; }
    bool AllowSprint() const { return canSprint; }

    int speedFloat = 0;
    // Reads as null once the manager is destroyed before the behaviour.
    engine::Ref<BasicBehaviour> behaviourManager;
    int behaviourCode = 0;
    bool canSprint = true;

    // One fixed code per behaviour class, always above 0 (0 means "no behaviour" to the lock).
    static int CodeOf(const std::type_info& type);

protected:
    GenericBehaviour() = default;
};
