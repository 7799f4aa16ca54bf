#pragma once
// An engine with its own audio system, current for the test. Sources find the current audio system,
// so everything a test plays is recorded here.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

class AudioTest : public EngineTest {
protected:
    // Shutdown's destruction hooks run while the audio system is still there.
    ~AudioTest() override { engine_.reset(); }

    engine::AudioSystem& Audio() { return audio_; }

    engine::AudioSource& MakeSource(const std::string& name, engine::AudioClipPtr clip = nullptr,
                                    engine::Vector3 position = {}) {
        auto& go = engine::GameObject::Create(name);
        go.transform().SetPosition(position);
        auto& source = go.AddComponent<engine::AudioSource>();
        source.SetClip(std::move(clip));
        return source;
    }

    engine::AudioSystem audio_{Engine().time(), &Engine().data()};
};
