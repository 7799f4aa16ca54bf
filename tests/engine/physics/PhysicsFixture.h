/*
 * Builds a game object with one collider in a single call and hands back the collider, so that a
 * test can go on to change it. The box, sphere and capsule builders all go through the same object
 * builder, which sets the layer and the position before the collider is added. The objects land in
 * whichever engine is current, so a test that replaces its engine has to build its scene again.
 */
#pragma once
// Builders for collider scenes, on a fresh engine per test.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/math/MathAssertions.h"
#include "tests/support/EngineFixture.h"

class PhysicsTest : public EngineTest {
protected:
    static engine::GameObject& Object(const std::string& name, engine::Vector3 position, int layer = 0,
                                      engine::Transform* parent = nullptr) {
        auto& go = engine::GameObject::Create(name, parent);
        go.SetLayer(layer);
        // With a parent the position is local to it, otherwise it is a world position: (0, 0, 0)
        // under a parent at (0, 0, 10) ends up at z = 10.
        if (parent) go.transform().SetLocalPosition(position);
        else go.transform().SetPosition(position);
        return go;
    }
    static engine::BoxCollider& Box(const std::string& name, engine::Vector3 position,
                                    engine::Vector3 size = engine::Vector3::one, int layer = 0,
                                    engine::Transform* parent = nullptr) {
        auto& c = Object(name, position, layer, parent).AddComponent<engine::BoxCollider>();
        c.SetSize(size);
        return c;
    }
    static engine::SphereCollider& Sphere(const std::string& name, engine::Vector3 position, float radius,
                                          int layer = 0) {
        auto& c = Object(name, position, layer).AddComponent<engine::SphereCollider>();
        c.SetRadius(radius);
        return c;
    }
    // Height is the full length with both caps, and direction picks the long axis: 0 for X, 1 for
    // Y, 2 for Z.
    static engine::CapsuleCollider& Capsule(const std::string& name, engine::Vector3 position, float radius,
                                            float height, int direction = 1, int layer = 0) {
        auto& c = Object(name, position, layer).AddComponent<engine::CapsuleCollider>();
        c.SetRadius(radius);
        c.SetHeight(height);
        c.SetDirection(direction);
        return c;
    }
    // Name of the hit collider's object, or "" for no hit.
    static std::string HitName(bool hit, const engine::RaycastHit& h) {
        // The collider is tested as well as the flag, because a hit reads null once its collider
        // is destroyed.
        return hit && h.collider ? h.collider->gameObject().name() : std::string{};
    }
};
