#include "render/window/SdlAudio.h"

#include <SDL.h>

#include "engine/audio/AudioSystem.h"

namespace render {

std::unique_ptr<SdlAudioSink> SdlAudioSink::Open(std::string& error) {
    // SDL picks the driver (SDL_AUDIODRIVER is left to the person running it).
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    // The sounds are made at this rate; SDL converts to whatever the device plays.
    std::unique_ptr<SdlAudioSink> sink(new SdlAudioSink(0, kSampleRate));
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudioSink::Callback;
    want.userdata = sink.get();
    SDL_AudioSpec have{};
    sink->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (sink->device_ == 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        return nullptr;  // the sink's end quits the subsystem
    }
    SDL_PauseAudioDevice(sink->device_, 0);
    return sink;
}

SdlAudioSink::~SdlAudioSink() {
    // The audio system must not tell a sink that is gone.
    if (engine::AudioSystem* audio = engine::AudioSystem::TryCurrent(); audio && audio->sink() == this)
        audio->SetSink(nullptr);
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for the callback to return
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioSink::Callback(void* self, uint8_t* stream, int bytes) {
    auto* sink = static_cast<SdlAudioSink*>(self);
    sink->mixer_.Mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float));
}

}  // namespace render
