#pragma once

// All game audio goes through the one sound manager: the fixed interface and event sounds (each an
// audio source set up in the scene with its clip and volume), one-shot clips at a world position
// through the effects group, and the master switch on the mixer, driven by the saved sound setting.
//
// The bootstrap makes it from its template, injects the save and keeps it for every scene. Instance
// is the last one created; it reads as none once that one is destroyed.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class UserData;

class SoundManager : public engine::Component {
public:
    static constexpr float kOnDb = 0.0f;
    static constexpr float kOffDb = -80.0f;
    static constexpr const char* kTempAudioName = "TempAudio";

    static inline engine::Ref<SoundManager> Instance;

    // Scene data, filled by the template's builder.
    std::shared_ptr<engine::AudioMixer> _masterMixer;
    engine::Ref<engine::AudioSource> _simpleButton;
    engine::Ref<engine::AudioSource> _adButton;
    engine::Ref<engine::AudioSource> _levelStart;
    engine::Ref<engine::AudioSource> _levelComplete;
    engine::Ref<engine::AudioSource> _levelLose;
    engine::Ref<engine::AudioSource> _heal;
    engine::Ref<engine::AudioSource> _throwGrenade;
    engine::Ref<engine::AudioSource> _killCam;
    std::shared_ptr<engine::AudioMixerGroup> _sfxMixerGroup;
    // The mixer's exposed master volume.
    std::string _master = "master";

    // Filled by the container before the first frame.
    void Inject(std::shared_ptr<UserData> userData) { _userData = std::move(userData); }
    const std::shared_ptr<UserData>& userData() const { return _userData; }

    void Awake() override;
    // Applies the saved setting.
    void Start() override;

    // 0 dB on, -80 dB off, on the master parameter. Throws engine::NullReferenceError without a mixer.
    void TurnOnOffAudio(bool enable);
    void Pause();
    // Back to the saved setting.
    void UnPause();

    // A "TempAudio" object at `position` plays the clip once through the effects group and is
    // destroyed after the clip's length of scaled game time. No clip: nothing.
    void PlayClipAtPoint(const engine::AudioClipPtr& clip, const engine::Vector3& position, float volume);

    // Each plays its source from the start; a source that is not assigned is skipped.
    void PlaySimpleButton();
    void PlayAdButtonSound();
    void PlayLevelStartSound();
    void PlayLevelCompleteSound();
    void PlayLevelLoseSound();
    void PlayHealSound();
    void PlayThrowGrenadeSound();
    void PlayKillCam();
    void StopKillCam();

private:
    const UserData& Saved() const;

    std::shared_ptr<UserData> _userData;
};
