#pragma once
// The short-lived effects of a shot (muzzle flashes, shot traces, sparks) kept for reuse, as the damage
// effects are: Spawn takes a resting copy of the template (or builds one), places and shows it, and the
// copy goes back to the pool when its life of scaled game time ends. Once warm, a shot builds and
// destroys nothing, and arms no timer: one frame stream, held for the pool's life, ends the effects.
//
// A live effect is named as an instance of its template ("<template>(Clone)"); one resting in the pool is
// inactive, at the scene root, and named "[Pooled]<template>", so nothing takes it for a live effect.
// Disposing the pool destroys every copy it made, live or resting, so none is left on a gun that outlives
// its shooter.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/core/BaseDisposable.h"

namespace engine {
class Engine;
class ParticleSystem;
}  // namespace engine
class IPoolableEffect;

class ShotEffectPool : public BaseDisposable {
public:
    // Copies resting in the pool per template; a release beyond it destroys the copy.
    static constexpr std::size_t kMaxRestingPerTemplate = 32;

    explicit ShotEffectPool(engine::Engine& engine);

    // Placed in world space (and kept there) under `parent`, or at the scene root.
    engine::GameObject* Spawn(const engine::Prefab& prefab, const engine::Vector3& position,
                              const engine::Quaternion& rotation, engine::Transform* parent, float lifetime);
    // At the template's own local placement under `parent`.
    engine::GameObject* Spawn(const engine::Prefab& prefab, engine::Transform* parent, float lifetime);

    // For tests and debug views.
    std::size_t LiveCount() const { return _live.size(); }
    std::size_t RestingCount() const;

protected:
    void OnDispose() override;

private:
    struct Copy {
        engine::Ref<engine::GameObject> object;
        // Found once when the copy is built: a template's parts do not change.
        std::vector<std::pair<engine::Ref<engine::Component>, IPoolableEffect*>> hooks;
        std::vector<engine::Ref<engine::ParticleSystem>> particles;
    };
    struct Kind {
        engine::Prefab prefab;
        std::string liveName;
        std::string restingName;
        engine::Vector3 localPosition;
        engine::Quaternion localRotation;
        engine::Vector3 localScale;
        std::vector<Copy> resting;  // the back is the most recently released
    };
    struct Live {
        Copy copy;
        std::size_t kind;
        double due;
    };

    engine::GameObject* Take(const engine::Prefab& prefab, engine::Transform* parent, float lifetime);
    std::size_t KindOf(const engine::Prefab& prefab);
    Copy Build(Kind& kind);
    void ReleaseDue();
    void Release(Live& live);
    static void DestroyCopy(const Copy& copy);

    engine::Engine& _engine;
    std::vector<Kind> _kinds;
    std::vector<Live> _live;  // in spawn order
};
