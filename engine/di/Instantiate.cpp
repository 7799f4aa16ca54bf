#include "engine/di/Instantiate.h"

namespace engine::di {

GameObject& InstantiateInjected(const Prefab& prefab, Container& container, Transform* parent) {
    GameObject& root = Instantiate(prefab, parent);
    // Collected first: an Inject that adds components or children does not disturb the walk.
    for (IInjectable* target : root.GetComponentsInChildren<IInjectable>(true)) target->Inject(container);
    return root;
}

}  // namespace engine::di
