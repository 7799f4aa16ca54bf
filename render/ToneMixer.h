#pragma once
// Mixes the generated sounds of the clips that play, as the audio system reports them: each play a
// voice at its pitch and gain, looping or not, held while its source is paused, gone when it stops or
// ends. Safe to call from the main thread while the audio thread mixes: voices are kept under a lock,
// and the sounds are made (and cached by clip name) outside it.
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioSink.h"

namespace render {

class ToneMixer : public engine::AudioSink {
public:
    // Beyond this many voices at once the oldest gives way.
    static constexpr std::size_t kMaxVoices = 24;

    explicit ToneMixer(int sampleRate) : sampleRate_(sampleRate) {}

    int sampleRate() const { return sampleRate_; }

    void Play(const engine::AudioSinkPlay& play) override;
    void Stop(const void* source, bool clipOnly) override;
    void Pause(const void* source) override;
    void UnPause(const void* source) override;

    // Writes `count` mono samples of everything that sounds, in -1..1, and moves the voices on.
    void Mix(float* out, std::size_t count);

    std::size_t voiceCount() const;

private:
    using Samples = std::shared_ptr<const std::vector<float>>;
    struct Voice {
        const void* source;
        Samples samples;
        double position = 0.0;  // in samples
        double rate = 1.0;      // samples per output sample
        float gain = 1.0f;
        bool loop = false;
        bool oneShot = false;
        bool paused = false;
    };

    Samples SamplesOf(const engine::AudioSinkPlay& play);

    const int sampleRate_;
    std::map<std::string, Samples> cache_;  // main thread only

    mutable std::mutex mutex_;  // guards what follows
    std::vector<Voice> voices_;
    std::vector<const void*> paused_;
};

}  // namespace render
