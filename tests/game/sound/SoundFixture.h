#pragma once
// A sound manager built the way its template is: the manager on the root, each fixed sound an audio
// source on a child named after it, a mixer with an "SFX" group and the master volume exposed as
// "master", and a save (empty arsenal) injected before the first frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/presets/WeaponPresetCollection.h"
#include "game/sound/EnemySoundController.h"
#include "game/sound/SoundManager.h"
#include "game/userdata/UserData.h"
#include "tests/engine/audio/AudioFixture.h"

namespace sound_test {

struct FixedSource {
    const char* object;  // child object, also the clip name
    engine::Ref<engine::AudioSource> SoundManager::*field;
    float length;
};

inline const std::vector<FixedSource>& FixedSources() {
    static const std::vector<FixedSource> sources{
        {"ButtonClick", &SoundManager::_simpleButton, 0.15f},   {"AdButton", &SoundManager::_adButton, 0.35f},
        {"LevelStart", &SoundManager::_levelStart, 1.5f},       {"LevelComplete", &SoundManager::_levelComplete, 2.5f},
        {"LevelLose", &SoundManager::_levelLose, 2.2f},         {"Heal", &SoundManager::_heal, 1.0f},
        {"ThrowGrenade", &SoundManager::_throwGrenade, 0.6f},   {"KillCam", &SoundManager::_killCam, 3.0f},
    };
    return sources;
}

class SoundTest : public AudioTest {
protected:
    SoundTest() { EnemySoundController::ResetForTests(); }
    ~SoundTest() override {
        EnemySoundController::ResetForTests();
        if (userData_) userData_->Dispose();
        engine_.reset();
    }

    std::shared_ptr<UserData> MakeUserData() {
        auto value = [] { return std::make_shared<engine::ReactiveProperty<int>>(0); };
        return UserData::Create(
            UserData::Ctx{std::make_shared<WeaponPresetCollection>(), value(), value(), value(), value(), value(), value()});
    }

    // Builds the template; the manager wakes (and takes Instance) before this returns.
    SoundManager& MakeManager(bool inject = true) {
        SoundManager* made = nullptr;
        engine::Prefab prefab{"SoundManager", [&](engine::GameObject& root) {
                                  auto& manager = root.AddComponent<SoundManager>();
                                  manager._masterMixer = mixer_;
                                  manager._sfxMixerGroup = sfx_;
                                  for (const FixedSource& f : FixedSources()) {
                                      auto& child = engine::GameObject::Create(f.object, &root.transform());
                                      auto& source = child.AddComponent<engine::AudioSource>();
                                      source.SetClip(Audio().RegisterClip(f.object, f.length));
                                      manager.*(f.field) = &source;
                                  }
                                  made = &manager;
                              }};
        engine::Instantiate(prefab);
        if (inject) {
            if (!userData_) userData_ = MakeUserData();
            made->Inject(userData_);
        }
        return *made;
    }

    float MasterDb() const {
        float value = 12345.0f;
        mixer_->GetFloat("master", value);
        return value;
    }

    engine::GameObject* Find(const std::string& name) { return Engine().scenes().GetActiveScene().Find(name); }

    std::shared_ptr<engine::AudioMixer> mixer_ = [this] {
        auto mixer = Audio().CreateMixer("MainMixer");
        mixer->ExposeVolume("master", mixer->masterGroup());
        return mixer;
    }();
    std::shared_ptr<engine::AudioMixerGroup> sfx_ = mixer_->AddGroup("SFX");
    std::shared_ptr<UserData> userData_;
};

}  // namespace sound_test
