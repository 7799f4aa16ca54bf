/*
 * Stores shake impulses and sums what a listener feels at a given place and time. A source stamps
 * each impulse with the manager's clock and copies its own definition in, so later edits to the
 * source leave recorded impulses alone. Queries scale each velocity by envelope and distance, and
 * Prune drops the finished ones.
 */
#include "engine/camera/Impulse.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

float Impulse::Envelope(double now) const {
    const ImpulseDefinition& d = definition;
    const double t = now - time;
    if (t < 0.0 || t > d.duration()) return 0.0f;
    // t is at least 0 here, so an attackTime of 0 skips this branch and never divides by zero.
    if (t < d.attackTime) return static_cast<float>(t / d.attackTime);
    // With the default times (0, 0.2, 0.7), t = 0.55 gives afterHold = 0.35 and a strength of 0.5.
    const double afterHold = t - d.attackTime - d.sustainTime;
    if (afterHold <= 0.0) return 1.0f;
    return d.decayTime > 0.0f ? static_cast<float>(1.0 - afterHold / d.decayTime) : 0.0f;
}

double ImpulseManager::now() const { return time_.frameTimeExact(); }

void ImpulseManager::Add(Impulse impulse) {
    impulses_.push_back(std::move(impulse));
    ++generated_;
}

Vector3 ImpulseManager::SignalAt(double at, Vector3 position, bool use2D, int channelMask) const {
    Vector3 sum;
    for (const Impulse& i : impulses_) {
        const ImpulseDefinition& d = i.definition;
        // One shared bit is enough: a listener mask of 6 hears an impulse on channel bit 2.
        if ((d.channelMask & channelMask) == 0) continue;
        const float envelope = i.Envelope(at);
        if (envelope <= 0.0f) continue;
        Vector3 offset = position - i.position;
        if (use2D) offset.z = 0.0f;
        const float distance = offset.magnitude();
        float attenuation = 1.0f;
        // With the default 100 and 100, a listener 150 away gets 1 - 50 / 100 = 0.5, and nothing
        // from 200 on.
        if (distance > d.impactRadius)
            attenuation = d.dissipationDistance > 0.0f
                              ? std::max(0.0f, 1.0f - (distance - d.impactRadius) / d.dissipationDistance)
                              : 0.0f;
        sum += i.velocity * (d.amplitudeGain * envelope * attenuation);
    }
    return sum;
}

bool ImpulseManager::GetImpulseAt(Vector3 position, bool use2D, int channelMask, Vector3& pos, Quaternion& rot) const {
    pos = SignalAt(now(), position, use2D, channelMask);
    rot = Quaternion::identity;
    return pos.sqrMagnitude() > 0.0f;
}

void ImpulseManager::Prune() {
    const double t = now();
    std::erase_if(impulses_, [t](const Impulse& i) { return i.Expired(t); });
}

void ImpulseSource::GenerateImpulse(Vector3 velocity) { GenerateImpulseAt(transform().position(), velocity); }

void ImpulseSource::GenerateImpulseAt(Vector3 position, Vector3 velocity) {
    ImpulseManager& manager = gameObject().engine().cameras().impulses();
    Impulse impulse;
    impulse.time = manager.now();
    impulse.position = position;
    impulse.velocity = velocity;
    impulse.definition = impulseDefinition;
    manager.Add(impulse);
}

}  // namespace engine
