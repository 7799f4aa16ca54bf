/*
 * Holds the clips and mixers by name, keeps the clock that sources play on, and stores the record
 * of what they did. The clip file is read on the first catalogue call, not at construction. Live
 * systems form a linked list through previous_, with the newest as the current one, so destroying
 * it brings the one before back. Sources find the system through TryCurrent, read Now for their
 * positions and hand their events to Record.
 */
#include "engine/audio/AudioSystem.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/data/DataFolder.h"
#include "engine/data/Json.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
// Head of the list of live systems, newest first; null when there is none.
AudioSystem* current = nullptr;
}  // namespace

AudioSystem::AudioSystem(const Time& time, const DataFolder* data) : previous_(current), time_(time), data_(data) {
    current = this;
}

AudioSystem::~AudioSystem() {
    if (current == this) {
        current = previous_;
        return;
    }
    // Out of creation order: unlink from whichever newer one points at this.
    for (AudioSystem* s = current; s; s = s->previous_)
        if (s->previous_ == this) {
            // Without this the newer system would later restore a pointer to a destroyed one.
            s->previous_ = previous_;
            break;
        }
}

AudioSystem& AudioSystem::Current() {
    if (!current) throw NullReferenceError("no audio system is running");
    return *current;
}

AudioSystem* AudioSystem::TryCurrent() { return current; }

void AudioSystem::EnsureCatalogue() {
    if (catalogueLoaded_) return;
    // Set before loading because LoadClips calls this method again and would otherwise recurse
    // without end. It also means a missing or broken file is reported once and not tried again.
    catalogueLoaded_ = true;
    if (!data_) return;
    TextResult file = data_->ReadText(kClipsFile);
    if (!file) {
        Log::Warning("[Audio] no clip catalogue: {}", file.error);
        return;
    }
    try {
        LoadClips(file.text, kClipsFile);
    } catch (const DataError& e) {
        Log::Error("[Audio] {}", e.what());
    }
}

AudioClipPtr AudioSystem::GetClip(std::string_view name) {
    EnsureCatalogue();
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

AudioClipPtr AudioSystem::RegisterClip(std::string name, float length) {
    // The file is loaded first, so that a later first lookup can't overwrite the clip registered
    // here. Sources that hold a replaced clip keep the old object.
    EnsureCatalogue();
    auto clip = std::make_shared<const AudioClip>(name, length);
    clips_[std::move(name)] = clip;
    return clip;
}

void AudioSystem::LoadClips(std::string_view text, std::string_view sourceName) {
    EnsureCatalogue();
    const std::string source(sourceName);
    const nlohmann::json j = ParseJson(text, sourceName);
    if (!j.is_object())
        throw DataError(std::string("expected an object of clip names to lengths, got ") + j.type_name(), {}, source);
    // All or nothing: a broken entry leaves the catalogue as it was.
    std::vector<std::pair<std::string, float>> parsed;
    for (const auto& [name, value] : j.items()) {
        if (name.empty()) throw DataError("a clip name is empty", {}, source);
        if (!value.is_number())
            throw DataError(std::string("expected a length in seconds, got ") + value.type_name(), name, source);
        // The range is checked after narrowing to float, so a positive number too small for a
        // float, such as 1e-60, becomes 0 and is refused.
        const float length = static_cast<float>(value.get<double>());
        if (!std::isfinite(length) || length <= 0.0f)
            throw DataError("expected a length of more than 0 seconds, got " + value.dump(), name, source);
        parsed.emplace_back(name, length);
    }
    // Reached only when every entry has passed. Clips already in the catalogue under other names
    // stay.
    for (auto& [name, length] : parsed) clips_[name] = std::make_shared<const AudioClip>(name, length);
}

std::vector<std::string> AudioSystem::ClipNames() {
    EnsureCatalogue();
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

std::shared_ptr<AudioMixer> AudioSystem::CreateMixer(std::string name) {
    if (mixers_.count(name)) throw std::invalid_argument("a mixer named '" + name + "' exists already");
    auto mixer = AudioMixer::Create(name);
    mixers_.emplace(std::move(name), mixer);
    return mixer;
}

std::shared_ptr<AudioMixer> AudioSystem::GetMixer(std::string_view name) const {
    auto it = mixers_.find(name);
    return it == mixers_.end() ? nullptr : it->second;
}

void AudioSystem::PlayClipAtPoint(const AudioClipPtr& clip, const Vector3& position, float volume) {
    if (!clip) return;
    GameObject& go = GameObject::Create(kOneShotObjectName);
    go.transform().SetPosition(position);
    auto& source = go.AddComponent<AudioSource>();
    source.SetClip(clip);
    source.SetSpatialBlend(1.0f);
    source.SetVolume(volume);
    // Comes after the setters because the record and the sink get the clip, volume and position as
    // they are at this call.
    source.Play();
    // Sources play on scaled time, so the object goes when its clip ends.
    Destroy(go, clip->length());
}

void AudioSystem::SetListenerPause(bool pause) {
    // A repeated call must not get past here: pausing twice would move the start of the pause, and
    // resuming twice would add the same pause again.
    if (pause == listenerPause_) return;
    const double t = time_.frameTimeExact();
    if (pause) pauseStartedAt_ = t;
    else pausedTotal_ += t - pauseStartedAt_;
    listenerPause_ = pause;
}

// The listener's clock stands still during a pause and goes on without a jump. Paused at 10 and
// resumed at 14, it reads 12 - 0 - 2 = 10 at time 12, and 20 - 4 = 16 at time 20.
double AudioSystem::Now(bool ignoreListenerPause) const {
    const double t = time_.frameTimeExact();
    if (ignoreListenerPause) return t;
    return t - pausedTotal_ - (listenerPause_ ? t - pauseStartedAt_ : 0.0);
}

std::vector<AudioRecord> AudioSystem::plays() const {
    std::vector<AudioRecord> out;
    for (const auto& r : records_)
        if (r.event == AudioEvent::Play) out.push_back(r);
    return out;
}

float AudioSystem::OutputGain(const AudioMixerGroup* group) const {
    if (group) {
        const auto mixer = group->audioMixer();
        // A group can outlive its mixer, since it holds it weakly; its sources are then heard at
        // full gain.
        return mixer ? mixer->Gain(group) : 1.0f;
    }
    float gain = 1.0f;
    // The masters multiply: two mixers with a master gain of 0.5 each give 0.25, and one silent
    // master gives 0. With no mixers the gain stays 1.
    for (const auto& [name, mixer] : mixers_) gain *= mixer->Gain(nullptr);
    return gain;
}

// The list grows until ClearRecords is called.
void AudioSystem::Record(AudioRecord record) { records_.push_back(std::move(record)); }

}  // namespace engine
