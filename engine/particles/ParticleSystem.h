#pragma once
// A logical particle system: the play, pause and stop state and its timing, no particles. Effects are
// cosmetic, so headless runs keep only what game code can observe: whether the system plays, emits,
// or has stopped, and its playback time.
//
// Timing runs on a clock (scaled game time, or unscaled time when asked) times the simulation speed,
// read when asked, so the answer does not depend on the order in which components update. A system
// played during frame N has advanced 0 s within that frame and one frame time in frame N+1.
//
// A cycle: startDelay, then `duration` of emission (repeated while `loop`), then the last particles
// live `startLifetime` more. A non-looping system is therefore stopped by itself after
// startDelay + duration + startLifetime of its clock.
//
// Only a system whose object is active and whose component is enabled can play: Play on any other is
// ignored, and switching one off stops it and clears it. playOnAwake plays it whenever it is switched on.
// playOnAwake is on by default, so AddComponent on a live object plays at once: set the settings in
// a template builder, before the object wakes.
#include "engine/core/Component.h"

namespace engine {

enum class ParticleSystemStopBehavior {
    StopEmittingAndClear,  // stopped at once
    StopEmitting,          // no new particles; stopped once the live ones have died (startLifetime later)
};

class ParticleSystem : public Component {
public:
    static constexpr float kMinDuration = 0.05f;

    struct MainModule {
        float duration = 5.0f;       // seconds of one emission cycle; at least kMinDuration
        bool loop = true;
        float startDelay = 0.0f;     // seconds before the first emission; at least 0
        float startLifetime = 5.0f;  // seconds each particle lives; at least 0
        bool playOnAwake = true;
        float simulationSpeed = 1.0f;  // at least 0
        bool useUnscaledTime = false;
    };

    const MainModule& main() const { return main_; }
    // Takes effect from now on; out-of-range values are clamped and NaN keeps the current value.
    void SetMain(const MainModule& settings);
    void SetDuration(float seconds);
    void SetLoop(bool loop);
    void SetStartDelay(float seconds);
    void SetStartLifetime(float seconds);
    void SetPlayOnAwake(bool value);
    void SetSimulationSpeed(float speed);
    void SetUseUnscaledTime(bool value);

    // `withChildren` applies the call to every ParticleSystem on this object and its descendants
    // (inactive ones included: the rule above decides what each one does with it).
    // From stopped, or while only the last particles live: plays from the start. Paused: resumes.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Holds a playing system where it is; Play resumes it.
    void Pause(bool withChildren = true);
    // Removes the live particles: a system that no longer emits is stopped at once.
    void Clear(bool withChildren = true);
    // Playing or paused (emitting, or particles still alive).
    bool IsAlive(bool withChildren = true) const;

    bool isPlaying() const { return CurrentState() == State::Playing; }
    bool isPaused() const { return CurrentState() == State::Paused; }
    bool isStopped() const { return CurrentState() == State::Stopped; }
    // Playing and still making particles (false during the last particles' lifetime and when paused).
    bool isEmitting() const;
    // Seconds into the current cycle (0 during the start delay and when stopped); a non-looping system
    // holds at `duration` once its emission is over.
    float time() const;
    // No particles are simulated.
    int particleCount() const { return 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };

    double Now() const;
    double Age() const;            // seconds of this system's clock since it started playing
    double EmissionEnd() const;    // age at which emission ends (infinite for an unstopped loop)
    double AliveUntil() const;     // age at which the last particle dies
    bool Ended() const;
    bool EmissionOver() const;
    State CurrentState() const;
    // One setting changed through SetMain, so its clamping and clock rules apply to it too.
    template <class F>
    void EditMain(F edit) {
        MainModule m = main_;
        edit(m);
        SetMain(m);
    }
    void Settle();                 // takes the age at now as the new anchor, and a due stop
    void Reset();                  // to stopped

    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void PauseSelf();
    void ClearSelf();
    template <class F>
    void ForEach(bool withChildren, F&& f);

    MainModule main_;
    State state_ = State::Stopped;
    bool live_ = false;        // between OnEnable and OnDisable
    double ageAtAnchor_ = 0.0; // age when the clock was last read
    double anchor_ = 0.0;      // clock reading at that moment
    double stopAge_ = -1.0;    // age at which StopEmitting was asked; negative when not asked
};

}  // namespace engine
