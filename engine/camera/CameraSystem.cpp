#include "engine/camera/CameraSystem.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {
template <class T>
void AddLast(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return r.get() == &item || !r; });
    list.emplace_back(&item);
}
template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, const T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return r.get() == &item || !r; });
}
}  // namespace

void CameraSystem::Add(Camera& camera) { AddLast(cameras_, camera); }
void CameraSystem::Remove(const Camera& camera) { RemoveFrom(cameras_, camera); }
void CameraSystem::Add(VirtualCamera& camera) { AddLast(virtualCameras_, camera); }
void CameraSystem::Remove(const VirtualCamera& camera) { RemoveFrom(virtualCameras_, camera); }
void CameraSystem::Add(CameraBrain& brain) { AddLast(brains_, brain); }
void CameraSystem::Remove(const CameraBrain& brain) { RemoveFrom(brains_, brain); }

Camera* CameraSystem::main() const {
    for (auto it = cameras_.rbegin(); it != cameras_.rend(); ++it)
        if (Camera* c = it->get())
            if (c->isActiveAndEnabled() && c->gameObject().CompareTag(Camera::kMainCameraTag)) return c;
    return nullptr;
}

std::vector<Camera*> CameraSystem::allCameras() const {
    std::vector<Camera*> out;
    for (const auto& ref : cameras_)
        if (Camera* c = ref.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

VirtualCamera* CameraSystem::LiveVirtualCamera() const {
    VirtualCamera* best = nullptr;
    // Later entries were switched on later, so >= hands ties to them.
    for (const auto& ref : virtualCameras_) {
        VirtualCamera* v = ref.get();
        if (!v || !v->isActiveAndEnabled() || v->IsMarkedForDestroy() || v->gameObject().IsMarkedForDestroy())
            continue;
        if (!best || v->priority() >= best->priority()) best = v;
    }
    return best;
}

void CameraSystem::LateUpdate() {
    impulses_.Prune();
    // A copy: a brain's pose may switch components on or off. Its storage is kept from frame to
    // frame; taken out for the walk, so a nested call would only allocate a list of its own.
    std::vector<Ref<CameraBrain>> brains = std::move(brainsScratch_);
    brains.assign(brains_.begin(), brains_.end());
    for (const auto& ref : brains)
        if (CameraBrain* brain = ref.get(); brain && brain->isActiveAndEnabled())
            Guarded("CameraBrain", [brain] { brain->ManualUpdate(); });
    brains.clear();
    brainsScratch_ = std::move(brains);
}

}  // namespace engine
