#pragma once
// Where the audio system sends what it plays, beside its record: the window build hears it through
// SDL audio; headless runs have none. Calls come on the main thread, in the order of the record.
//
// A source is named by an opaque key (the AudioSource's address), valid from its first Play to the
// Stop that comes when it is switched off or destroyed; a sink must not read through it.
#include <string>

namespace engine {

struct AudioSinkPlay {
    const void* source = nullptr;
    std::string clip;
    float length = 0.0f;  // seconds at pitch 1
    float pitch = 1.0f;   // a negative pitch plays at the same speed
    bool loop = false;
    // False for the source's clip, which replaces the one it played before; a play of the clip
    // also lets the source's paused one-shots go on. True for a one-shot on top, which waits for
    // UnPause when the source is paused.
    bool oneShot = false;
    float volume = 1.0f;  // the source's volume, times the scale for a one-shot
    // What the listener hears: volume times the linear gain of the output group's faders up to its
    // mixer's master (a source routed to no group: every mixer's master, so a master switch silences
    // every sound); 0 when the source is muted or a fader is all the way down.
    float gain = 1.0f;
};

class AudioSink {
public:
    virtual ~AudioSink() = default;

    virtual void Play(const AudioSinkPlay& play) = 0;
    // Every voice of the source; `clipOnly` when only its clip stops (a new clip was set) and its
    // one-shots sound on.
    virtual void Stop(const void* source, bool clipOnly) = 0;
    // Holds every voice of the source where it is, and lets them go on.
    virtual void Pause(const void* source) = 0;
    virtual void UnPause(const void* source) = 0;
};

}  // namespace engine
