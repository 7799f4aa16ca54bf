/*
 * Works out playback from clock readings on demand, with no per-frame update. A system keeps an
 * age, the clock reading at which that age was taken, and the age at which it was asked to stop;
 * the rest is derived from these and the settings. Public calls fan out through ForEach to the
 * Self methods, which call Settle before they change state, so time already run is counted under
 * the old state. Const queries derive the same answers without storing anything.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
// std::max(NaN, minimum) would return the NaN, so it is caught first. A duration of 0.01 becomes
// 0.05, and NaN leaves the old one.
float AtLeast(float value, float minimum, float current) {
    if (std::isnan(value)) return current;
    return std::max(value, minimum);
}
}  // namespace

void ParticleSystem::SetMain(const MainModule& settings) {
    // The time so far ran under the old settings; a system they had already ended stays ended.
    Settle();
    main_.duration = AtLeast(settings.duration, kMinDuration, main_.duration);
    main_.loop = settings.loop;
    main_.startDelay = AtLeast(settings.startDelay, 0.0f, main_.startDelay);
    main_.startLifetime = AtLeast(settings.startLifetime, 0.0f, main_.startLifetime);
    main_.playOnAwake = settings.playOnAwake;
    main_.simulationSpeed = AtLeast(settings.simulationSpeed, 0.0f, main_.simulationSpeed);
    if (settings.useUnscaledTime != main_.useUnscaledTime) {
        main_.useUnscaledTime = settings.useUnscaledTime;
        // Settle took its anchor from the old clock, and the two clocks' readings can't be
        // subtracted from each other. The flag is set first so that Now reads the new clock; the
        // age gathered so far is kept.
        anchor_ = Now();  // re-anchor on the other clock
    }
}

void ParticleSystem::SetDuration(float seconds) {
    EditMain([&](MainModule& m) { m.duration = seconds; });
}
void ParticleSystem::SetLoop(bool loop) {
    EditMain([&](MainModule& m) { m.loop = loop; });
}
void ParticleSystem::SetStartDelay(float seconds) {
    EditMain([&](MainModule& m) { m.startDelay = seconds; });
}
void ParticleSystem::SetStartLifetime(float seconds) {
    EditMain([&](MainModule& m) { m.startLifetime = seconds; });
}
// Bypasses SetMain because this flag plays no part in the timing; it is read in OnEnable.
void ParticleSystem::SetPlayOnAwake(bool value) { main_.playOnAwake = value; }
void ParticleSystem::SetSimulationSpeed(float speed) {
    EditMain([&](MainModule& m) { m.simulationSpeed = speed; });
}
void ParticleSystem::SetUseUnscaledTime(bool value) {
    EditMain([&](MainModule& m) { m.useUnscaledTime = value; });
}

double ParticleSystem::Now() const {
    const Time& t = gameObject().engine().time();
    return main_.useUnscaledTime ? t.unscaledTimeExact() : t.frameTimeExact();
}

// Only a playing system ages; otherwise the stored age stands still. With age 2 stored at clock 10
// and speed 0.5, a reading of 13 gives 2 + 3 * 0.5 = 3.5.
double ParticleSystem::Age() const {
    if (state_ != State::Playing) return ageAtAnchor_;
    return ageAtAnchor_ + std::max(0.0, Now() - anchor_) * static_cast<double>(main_.simulationSpeed);
}

double ParticleSystem::EmissionEnd() const {
    double end = main_.loop ? std::numeric_limits<double>::infinity()
                            : static_cast<double>(main_.startDelay) + static_cast<double>(main_.duration);
    // A stop can only bring the end forward: one asked for after emission ran out changes nothing,
    // and for a loop it is the only finite end.
    if (stopAge_ >= 0.0) end = std::min(end, stopAge_);
    return end;
}

// With delay 1, duration 5 and lifetime 2, a run without loop lasts until age 8. Stopped at age 3
// it lasts until 5, and stopped at 0.5, within the delay, it ends at 0.5.
double ParticleSystem::AliveUntil() const {
    const double end = EmissionEnd();
    // Stopped before the first emission: nothing was made, so nothing has to die out.
    if (end <= static_cast<double>(main_.startDelay)) return end;
    return end + static_cast<double>(main_.startLifetime);
}

// With the tolerance: frame times summed in binary land a hair before the exact second.
bool ParticleSystem::Ended() const { return Age() >= AliveUntil() - Time::kDueEpsilon; }
bool ParticleSystem::EmissionOver() const { return Age() >= EmissionEnd() - Time::kDueEpsilon; }

// state_ can still say Playing or Paused after the end has passed, because nothing writes it until
// the next Settle. Ask here rather than reading state_ directly, unless Settle has just run.
ParticleSystem::State ParticleSystem::CurrentState() const {
    if (state_ != State::Stopped && Ended()) return State::Stopped;
    return state_;
}

void ParticleSystem::Settle() {
    if (state_ == State::Stopped) return;
    // The age must be taken before the anchor moves, or the time since the old anchor would be
    // lost.
    ageAtAnchor_ = Age();
    anchor_ = Now();
    if (Ended()) Reset();
}

void ParticleSystem::Reset() {
    state_ = State::Stopped;
    ageAtAnchor_ = 0.0;
    stopAge_ = -1.0;
}

bool ParticleSystem::isEmitting() const {
    return CurrentState() == State::Playing && !EmissionOver();
}

float ParticleSystem::time() const {
    if (CurrentState() == State::Stopped) return 0.0f;
    // Capping at the emission end freezes the time of a stopped loop while its last particles
    // live.
    const double age = std::min(Age(), EmissionEnd());
    const double t = age - static_cast<double>(main_.startDelay);
    if (t <= 0.0) return 0.0f;
    const double duration = static_cast<double>(main_.duration);
    // With delay 1 and duration 5, age 13 gives 12 seconds of emission, so 2 seconds into the
    // third cycle. kMinDuration keeps the divisor above zero.
    if (main_.loop) return static_cast<float>(std::fmod(t, duration));
    return static_cast<float>(std::min(t, duration));
}

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true)) f(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& s) { s.StopSelf(behavior); });
}
void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s.PauseSelf(); });
}
void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s.ClearSelf(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (!withChildren) return !isStopped();
    for (const ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        if (!system->isStopped()) return true;
    return false;
}

void ParticleSystem::PlaySelf() {
    if (!live_) return;
    // Brings state_ up to date first, so a system that has run out is seen as stopped below.
    Settle();
    if (state_ == State::Playing && stopAge_ < 0.0 && !EmissionOver()) return;  // already emitting
    // A paused system that was also asked to stop fails this test and starts a new cycle instead.
    if (state_ == State::Paused && stopAge_ < 0.0) {
        state_ = State::Playing;  // resume where it was held
        anchor_ = Now();
        return;
    }
    // Stopped, or only its last particles left: a new cycle from the start.
    state_ = State::Playing;
    ageAtAnchor_ = 0.0;
    stopAge_ = -1.0;
    anchor_ = Now();
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    Settle();
    if (state_ == State::Stopped) return;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
        Reset();
        return;
    }
    // The first request counts; repeating Stop doesn't prolong the last particles. Settle has just
    // made ageAtAnchor_ the current age.
    if (stopAge_ < 0.0) stopAge_ = ageAtAnchor_;
    // Ends at once when there is nothing to wait for: a stop within the start delay, or a lifetime
    // of 0.
    if (Ended()) Reset();
}

void ParticleSystem::PauseSelf() {
    // Stores the age while the state is still Playing; once paused, Age returns only the stored
    // value.
    Settle();
    if (state_ == State::Playing) state_ = State::Paused;
}

void ParticleSystem::ClearSelf() {
    Settle();
    // While emission goes on the system keeps playing, since new particles would follow the
    // cleared ones.
    if (state_ != State::Stopped && EmissionOver()) Reset();
}

void ParticleSystem::OnEnable() {
    // Must be set before PlaySelf, which returns at once while live_ is false.
    live_ = true;
    if (main_.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    live_ = false;
    Reset();
}

}  // namespace engine
