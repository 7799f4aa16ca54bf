#pragma once
// The cameras of one engine: which real cameras, virtual cameras and brains are switched on, in the
// order they were, and the recorded impulses. Components register themselves on enable and leave
// on disable. After the late hooks the loop calls LateUpdate, which lets every brain pose its camera
// from the live virtual camera.
#include <vector>

#include "engine/camera/Impulse.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class CameraBrain;
class Time;
class VirtualCamera;

class CameraSystem {
public:
    explicit CameraSystem(const Time& time) : impulses_(time) {}
    CameraSystem(const CameraSystem&) = delete;
    CameraSystem& operator=(const CameraSystem&) = delete;

    // The enabled camera tagged "MainCamera" that was switched on last; null when none.
    Camera* main() const;
    std::vector<Camera*> allCameras() const;  // enabled ones, in the order they were switched on
    // The highest priority among enabled virtual cameras on active objects; ties go to the one
    // switched on last. Null when there is none.
    VirtualCamera* LiveVirtualCamera() const;

    ImpulseManager& impulses() { return impulses_; }
    const ImpulseManager& impulses() const { return impulses_; }

    // Loop side: brains pose their cameras, expired impulses are dropped.
    void LateUpdate();

    // Component side.
    void Add(Camera& camera);
    void Remove(const Camera& camera);
    void Add(VirtualCamera& camera);
    void Remove(const VirtualCamera& camera);
    void Add(CameraBrain& brain);
    void Remove(const CameraBrain& brain);

private:
    // In the order they were switched on; a component switched on again moves to the back.
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<VirtualCamera>> virtualCameras_;
    std::vector<Ref<CameraBrain>> brains_;
    std::vector<Ref<CameraBrain>> brainsScratch_;  // LateUpdate's copy of brains_
    ImpulseManager impulses_;
};

}  // namespace engine
