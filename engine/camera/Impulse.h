#pragma once
// Camera shake as recorded signals. A source records an impulse (when, where, which way, on which
// channels); a listener asks for the summed signal where it stands. Nothing here moves a camera:
// the view that aim rays start from is never bent by a shake.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Time;

struct ImpulseDefinition {
    int channelMask = 1;
    float amplitudeGain = 1.0f;
    // Envelope in seconds: a linear rise, a hold at full strength, a linear fall.
    float attackTime = 0.0f;
    float sustainTime = 0.2f;
    float decayTime = 0.7f;
    // Full strength within impactRadius, fading to nothing over dissipationDistance beyond it.
    float impactRadius = 100.0f;
    float dissipationDistance = 100.0f;

    float duration() const { return attackTime + sustainTime + decayTime; }
};

struct Impulse {
    double time = 0.0;  // scaled game seconds when it was generated
    Vector3 position;
    Vector3 velocity;   // direction and strength of the kick
    ImpulseDefinition definition;

    // 0..1 at `now`; 0 before it starts and once it is over.
    float Envelope(double now) const;
    bool Expired(double now) const { return now > time + definition.duration(); }
};

// The impulses of one engine, kept until they are over.
class ImpulseManager {
public:
    explicit ImpulseManager(const Time& time) : time_(time) {}

    void Add(Impulse impulse);
    // Those not over at the last frame's prune, plus any added since, oldest first.
    const std::vector<Impulse>& impulses() const { return impulses_; }
    int64_t generatedCount() const { return generated_; }
    double now() const;

    // Summed displacement heard at `position` by a listener on `channelMask` at time `at`.
    // use2D measures distance in the XY plane only.
    Vector3 SignalAt(double at, Vector3 position, bool use2D, int channelMask) const;
    // The same at the current time. True when some impulse sounds there; our impulses carry no
    // rotation, so rot is always identity.
    bool GetImpulseAt(Vector3 position, bool use2D, int channelMask, Vector3& pos, Quaternion& rot) const;

    void Prune();  // drops what is over; the loop calls it once a frame
    void Clear() { impulses_.clear(); }

private:
    const Time& time_;
    std::vector<Impulse> impulses_;
    int64_t generated_ = 0;
};

// Generates impulses from its object's position. Works whether or not the component is enabled.
class ImpulseSource : public Component {
public:
    ImpulseDefinition impulseDefinition;
    Vector3 defaultVelocity{0.0f, -1.0f, 0.0f};

    void GenerateImpulse() { GenerateImpulse(defaultVelocity); }
    void GenerateImpulse(float force) { GenerateImpulse(defaultVelocity * force); }
    void GenerateImpulse(Vector3 velocity);
    void GenerateImpulseAt(Vector3 position, Vector3 velocity);
};

}  // namespace engine
