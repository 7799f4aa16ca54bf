/*
 * Runs camera tests on a screen of known size, so pixel positions and the 16:9 aspect can be
 * worked out by hand. Objects are placed by world position and Euler angles, and cameras are built
 * on top of that.
 */
#pragma once
// An engine on a 1600x900 screen and helpers to place cameras.
#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "tests/engine/math/MathAssertions.h"
#include "tests/support/EngineFixture.h"

class CameraTest : public EngineTest {
protected:
    CameraTest() { Engine().screen().SetResolution(1600, 900); }
    ~CameraTest() override { engine_.reset(); }

    static engine::GameObject& Place(const std::string& name, engine::Vector3 position, engine::Vector3 euler = {}) {
        auto& go = engine::GameObject::Create(name);
        go.transform().SetPositionAndRotation(position, engine::Quaternion::Euler(euler));
        return go;
    }

    engine::Camera& MakeCamera(const std::string& name, engine::Vector3 position = {}, engine::Vector3 euler = {},
                               const char* tag = engine::Camera::kMainCameraTag) {
        auto& go = Place(name, position, euler);
        // The tag is set before the camera is added, so it is in place from the component's first
        // moment.
        go.SetTag(tag);
        return go.AddComponent<engine::Camera>();
    }

};
