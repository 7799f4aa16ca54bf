#pragma once

// Keeps enemy voice lines from talking over each other: lines wait in a queue and play one at a
// time through the sound manager, each followed by a gap of 0.3 s, and a line (by clip name) is heard
// at most once between resets. Level managers reset it when their level file has loaded.
//
// The gap runs on scaled game time and cannot be cancelled: a gap started before a Reset still ends
// after it and starts the next queued line. The timer touches only this class's static state, so it
// stays safe whatever has been destroyed meanwhile.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/math/Vector3.h"

class EnemySoundController {
public:
    EnemySoundController() = delete;

    static constexpr float kGapSeconds = 0.3f;
    static constexpr float kVolume = 0.5f;

    // No clip, or a name already queued since the last Reset: ignored.
    static void TryQueueSound(const engine::AudioClipPtr& clip, const engine::Vector3& position);
    // Forgets the names, empties the queue and clears the playing flag.
    static void Reset();

    // Tests: Reset, and gaps still running end without effect, so a case starts from nothing.
    static void ResetForTests();

    static bool isPlaying() { return _isPlaying; }
    static std::size_t queuedCount() { return _clipQueue.size(); }

private:
    static void TryPlayNext();

    static inline std::set<std::string, std::less<>> _playedClipNames;
    static inline std::deque<std::pair<engine::AudioClipPtr, engine::Vector3>> _clipQueue;
    static inline bool _isPlaying = false;
    // Bumped by ResetForTests only; a gap from an older generation does nothing.
    static inline uint64_t _generation = 0;
};
