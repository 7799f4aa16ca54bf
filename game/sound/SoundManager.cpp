/*
 * Plays sounds through scene-assigned sources or throwaway positional objects, and mutes or
 * restores everything through one mixer parameter. Start, Pause and UnPause all lead to
 * TurnOnOffAudio. The save has to be injected before Start, because reading the setting without it
 * throws.
 */
#include "game/sound/SoundManager.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "game/userdata/UserData.h"

namespace {

void PlayIfAssigned(const engine::Ref<engine::AudioSource>& source) {
    // An unassigned source gives null here and the call does nothing, so a scene may leave out
    // sounds it does not use.
    if (engine::AudioSource* s = source.get()) s->Play();
}

}  // namespace

void SoundManager::Awake() { Instance = engine::Ref<SoundManager>(this); }

void SoundManager::Start() { TurnOnOffAudio(Saved().SoundOn()); }

const UserData& SoundManager::Saved() const {
    if (!_userData) throw engine::NullReferenceError("SoundManager: _userData was not injected");
    return *_userData;
}

void SoundManager::TurnOnOffAudio(bool enable) {
    if (!_masterMixer) throw engine::NullReferenceError("SoundManager: _masterMixer is not set");
    _masterMixer->SetFloat(_master, enable ? kOnDb : kOffDb);
}

// Mutes the mixer but leaves the saved setting alone, so UnPause can read it back: a player who
// had sound off stays muted after a pause.
void SoundManager::Pause() { TurnOnOffAudio(false); }

void SoundManager::UnPause() { TurnOnOffAudio(Saved().SoundOn()); }

void SoundManager::PlayClipAtPoint(const engine::AudioClipPtr& clip, const engine::Vector3& position, float volume) {
    if (!clip) return;
    engine::GameObject& go = engine::GameObject::Create(kTempAudioName);
    go.transform().SetPosition(position);
    auto& source = go.AddComponent<engine::AudioSource>();
    source.SetClip(clip);
    // Clip, mixer group and volume are all set before Play, so the first samples already go
    // through the effects group at the requested volume.
    source.SetOutputAudioMixerGroup(_sfxMixerGroup);
    source.SetVolume(volume);
    source.Play();
    // Scaled time, like every delayed destroy: a paused game keeps the object until it resumes.
    engine::Destroy(go, clip->length());
}

void SoundManager::PlaySimpleButton() { PlayIfAssigned(_simpleButton); }
void SoundManager::PlayAdButtonSound() { PlayIfAssigned(_adButton); }
void SoundManager::PlayLevelStartSound() { PlayIfAssigned(_levelStart); }
void SoundManager::PlayLevelCompleteSound() { PlayIfAssigned(_levelComplete); }
void SoundManager::PlayLevelLoseSound() { PlayIfAssigned(_levelLose); }
void SoundManager::PlayHealSound() { PlayIfAssigned(_heal); }
void SoundManager::PlayThrowGrenadeSound() { PlayIfAssigned(_throwGrenade); }
void SoundManager::PlayKillCam() { PlayIfAssigned(_killCam); }

void SoundManager::StopKillCam() {
    if (engine::AudioSource* s = _killCam.get()) s->Stop();
}
