#pragma once
// Templates are builder functions: Instantiate makes the root, the builder adds children and
// components, and only then do the new objects wake (Awake, OnEnable), as if cloned whole.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
};

// Under `parent` (keeping the built local placement), or at the scene root.
GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Marks for destruction at the end of this frame (or after `delaySeconds` of scaled time).
// A second call does nothing; a null target is ignored; a delay that is not a number is refused
// with an error line.
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component, float delaySeconds = 0.0f);
inline void Destroy(GameObject& object, float delaySeconds = 0.0f) { Destroy(&object, delaySeconds); }
template <class T>
void Destroy(const Ref<T>& ref, float delaySeconds = 0.0f) {
    if (T* p = ref.get()) Destroy(p, delaySeconds);
}

// Destroys at once; only outside a frame (tests, tools). Inside a frame it falls back to Destroy.
void DestroyImmediate(GameObject* object);

void DontDestroyOnLoad(GameObject& object);

// True for a live object: not null and not destroyed.
inline bool Exists(const Object* o) { return o && !o->IsDestroyed(); }

}  // namespace engine
