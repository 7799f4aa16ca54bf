#pragma once
// Several targets as one: a camera following the group follows the weighted centre of its members.
// The group's own transform is moved there in LateUpdate; rotation stays as set.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

class TargetGroup : public Component {
public:
    struct Target {
        Ref<Transform> target;
        float weight = 1.0f;
        float radius = 0.0f;
    };
    struct Sphere {
        Vector3 position;
        float radius = 0.0f;
    };

    std::vector<Target> targets;

    // A target already in the group only gets the new weight and radius.
    void AddMember(Transform& target, float weight, float radius);
    void RemoveMember(const Transform& target);
    int FindMember(const Transform& target) const;  // -1 when absent
    // No live member with a weight above 0.
    bool IsEmpty() const;

    // Weighted mean of the live members' positions (weights ≤ 0 left out); the group's own position
    // when empty.
    Vector3 WeightedCenter() const;
    // Around the weighted centre, reaching the far side of every counted member.
    Sphere BoundingSphere() const;

    void DoUpdate();  // moves the group's transform to the weighted centre
    void LateUpdate() override { DoUpdate(); }
};

}  // namespace engine
