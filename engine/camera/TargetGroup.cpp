/*
 * Reduces a list of weighted targets to one point and a sphere around it. BoundingSphere and
 * DoUpdate both build on WeightedCenter; the centre and the sphere skip dead references and
 * weights not above zero, though such entries stay in the list.
 */
#include "engine/camera/TargetGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

int TargetGroup::FindMember(const Transform& target) const {
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (targets[i].target.get() == &target) return static_cast<int>(i);
    return -1;
}

void TargetGroup::AddMember(Transform& target, float weight, float radius) {
    if (const int i = FindMember(target); i >= 0) {
        targets[i].weight = weight;
        targets[i].radius = radius;
        return;
    }
    targets.push_back(Target{Ref<Transform>(target), weight, radius});
}

void TargetGroup::RemoveMember(const Transform& target) {
    if (const int i = FindMember(target); i >= 0) targets.erase(targets.begin() + i);
}

bool TargetGroup::IsEmpty() const {
    return std::none_of(targets.begin(), targets.end(), [](const Target& t) { return t.target && t.weight > 0.0f; });
}

Vector3 TargetGroup::WeightedCenter() const {
    Vector3 sum;
    float weights = 0.0f;
    for (const Target& t : targets) {
        const Transform* target = t.target.get();
        // Written as a negated comparison so that a NaN weight is skipped too.
        if (!target || !(t.weight > 0.0f)) continue;
        sum += target->position() * t.weight;
        weights += t.weight;
    }
    // Weights 1 and 3 at x = 0 and x = 4 give 12 / 4 = 3. The fallback makes DoUpdate leave an
    // empty group where it stands.
    return weights > 0.0f ? sum / weights : transform().position();
}

TargetGroup::Sphere TargetGroup::BoundingSphere() const {
    Sphere sphere{WeightedCenter(), 0.0f};
    for (const Target& t : targets) {
        const Transform* target = t.target.get();
        if (!target || !(t.weight > 0.0f)) continue;
        // In that example, with radii of 1, the sphere's radius is max(3 + 1, 1 + 1) = 4.
        sphere.radius = std::max(sphere.radius, Vector3::Distance(sphere.position, target->position()) + t.radius);
    }
    return sphere;
}

void TargetGroup::DoUpdate() { transform().SetPosition(WeightedCenter()); }

}  // namespace engine
