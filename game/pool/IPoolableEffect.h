#pragma once
// Optional hooks for the components of a pooled effect (on the effect or any of its children).
class IPoolableEffect {
public:
    virtual ~IPoolableEffect() = default;
    virtual void OnSpawnedFromPool() = 0;
    virtual void OnReleasedToPool() = 0;
};
