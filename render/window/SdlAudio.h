#pragma once
// The audio system's sounds through SDL audio: each clip as its generated sound (see Tones.h), mixed
// in SDL's audio thread. Set it as the audio system's sink; it takes itself off again when it goes.
//
//   std::string error;
//   auto sound = render::SdlAudioSink::Open(error);  // after SDL_Init; none: say `error` once, run silent
//   if (sound) engine.audio().SetSink(sound.get());
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioSink.h"
#include "render/ToneMixer.h"

namespace render {

class SdlAudioSink : public engine::AudioSink {
public:
    static constexpr int kSampleRate = 44100;

    // None, with `error` saying why, when SDL has no audio device to open (as under Xvfb without
    // sound); the game then runs silent.
    static std::unique_ptr<SdlAudioSink> Open(std::string& error);
    ~SdlAudioSink() override;
    SdlAudioSink(const SdlAudioSink&) = delete;
    SdlAudioSink& operator=(const SdlAudioSink&) = delete;

    void Play(const engine::AudioSinkPlay& play) override { mixer_.Play(play); }
    void Stop(const void* source, bool clipOnly) override { mixer_.Stop(source, clipOnly); }
    void Pause(const void* source) override { mixer_.Pause(source); }
    void UnPause(const void* source) override { mixer_.UnPause(source); }

    int sampleRate() const { return mixer_.sampleRate(); }

private:
    SdlAudioSink(uint32_t device, int sampleRate) : device_(device), mixer_(sampleRate) {}
    static void Callback(void* self, uint8_t* stream, int bytes);

    uint32_t device_;
    ToneMixer mixer_;
};

}  // namespace render
