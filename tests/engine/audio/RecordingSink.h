/*
 * Stores the calls a sink receives in the order they arrive, so a test can compare the sequence of
 * events or look at the plays alone. It makes no sound and drops nothing.
 */
#pragma once
// A sink that writes down what it is told, one line per call.
#include <string>
#include <vector>

#include "engine/audio/AudioSink.h"

struct RecordingSink : engine::AudioSink {
    // The source is kept as a bare address to compare with, so an entry may outlast the source it
    // names and must not be followed.
    struct Call {
        std::string what;  // "play", "stop", "stop clip", "pause", "unpause"
        const void* source = nullptr;
        engine::AudioSinkPlay play;  // for "play"
    };
    std::vector<Call> calls;

    void Play(const engine::AudioSinkPlay& play) override { calls.push_back({"play", play.source, play}); }
    void Stop(const void* source, bool clipOnly) override { calls.push_back({clipOnly ? "stop clip" : "stop", source, {}}); }
    void Pause(const void* source) override { calls.push_back({"pause", source, {}}); }
    void UnPause(const void* source) override { calls.push_back({"unpause", source, {}}); }

    std::vector<std::string> Whats() const {
        std::vector<std::string> out;
        for (const auto& c : calls) out.push_back(c.what);
        return out;
    }
    std::vector<engine::AudioSinkPlay> Plays() const {
        std::vector<engine::AudioSinkPlay> out;
        for (const auto& c : calls)
            if (c.what == "play") out.push_back(c.play);
        return out;
    }
};
