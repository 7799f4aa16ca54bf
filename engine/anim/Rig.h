#pragma once
// Rig constraints as data. Game code blends their weights and sets aim offsets and IK targets;
// nothing is solved, because no shot starts from a bone: muzzles are authored in the shooting pose.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

// Base of the constraints; weight is clamped to 0..1.
class RigConstraint : public Component {
public:
    float weight() const { return weight_; }
    void SetWeight(float value);

private:
    float weight_ = 1.0f;
};

struct WeightedTransform {
    Ref<Transform> transform;
    float weight = 1.0f;
};

class MultiAimConstraint : public RigConstraint {
public:
    struct Data {
        Ref<Transform> constrainedObject;
        std::vector<WeightedTransform> sourceObjects;
        Vector3 offset;  // Euler degrees added to the aim
    };
    Data data;
};

class TwoBoneIKConstraint : public RigConstraint {
public:
    struct Data {
        Ref<Transform> root;
        Ref<Transform> mid;
        Ref<Transform> tip;
        Ref<Transform> target;
        Ref<Transform> hint;
        float targetPositionWeight = 1.0f;
        float targetRotationWeight = 1.0f;
        float hintWeight = 1.0f;
    };
    Data data;
};

// A group of constraints under one weight (0..1), found among its object's descendants.
class Rig : public Component {
public:
    float weight() const { return weight_; }
    void SetWeight(float value);
    // Constraints on this object and below, inactive ones included, in hierarchy order.
    std::vector<RigConstraint*> GetConstraints() const;

private:
    float weight_ = 1.0f;
};

// The rigs an animated character evaluates, in order.
class RigBuilder : public Component {
public:
    struct RigLayer {
        Ref<Rig> rig;
        bool active = true;
    };

    std::vector<RigLayer> layers;

    void AddLayer(Rig& rig, bool active = true) { layers.push_back(RigLayer{Ref<Rig>(rig), active}); }
    // The layer holding `rig`, or null.
    RigLayer* FindLayer(const Rig& rig);
};

}  // namespace engine
