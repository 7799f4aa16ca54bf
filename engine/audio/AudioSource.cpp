/*
 * Tracks playback by arithmetic on the audio system's clock instead of counting frames. Each voice
 * holds an offset into its clip and the clock reading it was taken at, and its position is worked
 * out from these when asked. Whatever changes the rate or the clock must therefore fold the
 * elapsed part into the offset first. Play, Stop, Pause, UnPause and PlayOneShot report through
 * Note, which writes the record and then tells the sink. SetClip and OnDisable stop the sink
 * directly and leave no record.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    // The sink is told while main_ still shows whether the clip had a voice. One-shots keep
    // sounding, hence clipOnly.
    if (AudioSink* sink = Sink(); sink && main_.clip) sink->Stop(this, true);
    main_ = {};
}

// NaN is handled apart because std::clamp would let it through.
void AudioSource::SetVolume(float v) { volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

void AudioSource::SetPitch(float p) {
    if (std::isnan(p)) return;
    // The rate changes from now on; what played so far played at the old one.
    Fold(Now());
    pitch_ = std::clamp(p, kMinPitch, kMaxPitch);
}

void AudioSource::SetSpatialBlend(float v) { spatialBlend_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

void AudioSource::SetIgnoreListenerPause(bool v) {
    if (v == ignoreListenerPause_) return;
    // The order matters, because Now() reads the flag: positions are folded on the old clock, then
    // the flag flips, then anchors move to the new one. If the clocks read 6 and 10, keeping the
    // old anchors would shift each position by 4 seconds of clock time.
    Fold(Now());
    ignoreListenerPause_ = v;
    // Re-anchor on the other clock.
    const double now = Now();
    main_.anchor = now;
    for (auto& v1 : oneShots_) v1.anchor = now;
}

double AudioSource::Now() const {
    const AudioSystem* audio = AudioSystem::TryCurrent();
    return audio ? audio->Now(ignoreListenerPause_) : 0.0;
}

double AudioSource::Rate() const { return std::fabs(static_cast<double>(pitch_)); }

// The result isn't wrapped for a loop; time() does that. While paused the offset alone counts, and
// a clock reading behind the anchor adds nothing. With offset 2, anchor 5 and pitch -2, the
// position at 8 is 2 + 3 * 2 = 8.
double AudioSource::PositionOf(const Voice& v, double now) const {
    if (paused_) return v.offset;
    return v.offset + std::max(0.0, now - v.anchor) * Rate();
}

// A loop never finishes, nor does a voice at pitch 0 that is still short of its end. The epsilon
// lets a voice count as done when rounding leaves it just short of the clip's length.
bool AudioSource::Finished(const Voice& v, bool loops, double now) const {
    if (!v.clip) return true;
    if (loops) return false;
    return PositionOf(v, now) >= static_cast<double>(v.clip->length()) - Time::kDueEpsilon;
}

void AudioSource::Fold(double now) {
    auto fold = [&](Voice& v) {
        v.offset = PositionOf(v, now);
        v.anchor = now;
    };
    if (main_.clip) fold(main_);
    for (auto& v : oneShots_) fold(v);
}

// Finished voices stay stored until this runs, so HasVoices() can count them. Call it first where
// that answer must mean voices still in progress.
void AudioSource::DropFinished(double now) {
    if (main_.clip && Finished(main_, loop_, now)) main_ = {};
    std::erase_if(oneShots_, [&](const Voice& v) { return Finished(v, false, now); });
}

bool AudioSource::CanPlay(const char* what) {
    if (isActiveAndEnabled()) return true;
    Log::Warning("Can not {} a disabled audio source", what);
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("play") || !clip_) return;
    const double now = Now();
    DropFinished(now);
    if (paused_) {
        // Paused one-shots go on from here, so they are anchored at the present. Otherwise the
        // time spent paused would count as played: 7 seconds too many for a pause from 3 to 10.
        for (auto& v : oneShots_) v.anchor = now;
        paused_ = false;
    }
    main_ = Voice{clip_, 0.0, now};
    Note(AudioEvent::Play, clip_.get(), volume_, false);
}

void AudioSource::Stop() {
    // Read before the voices are cleared. isPlaying() is false while paused, so held voices are
    // looked for directly; a source with nothing left to stop makes no record.
    const bool sounding = paused_ ? HasVoices() : isPlaying();
    main_ = {};
    oneShots_.clear();
    paused_ = false;
    if (sounding) Note(AudioEvent::Stop, clip_.get(), volume_, false);
}

void AudioSource::Pause() {
    if (paused_) return;
    const double now = Now();
    DropFinished(now);
    if (!HasVoices()) return;
    // Positions must be folded before paused_ is set, as PositionOf returns the bare offset from
    // then on.
    Fold(now);
    paused_ = true;
    Note(AudioEvent::Pause, clip_.get(), volume_, false);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    const double now = Now();
    main_.anchor = now;
    for (auto& v : oneShots_) v.anchor = now;
    paused_ = false;
    Note(AudioEvent::UnPause, clip_.get(), volume_, false);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) {
        Log::Error("PlayOneShot was called with a null AudioClip.");
        return;
    }
    if (!CanPlay("play")) return;
    const double now = Now();
    DropFinished(now);
    // Taken while paused, it waits for UnPause with the rest.
    oneShots_.push_back(Voice{clip, 0.0, now});
    // A negative scale counts as 0, but there is no upper limit: volume 0.5 with a scale of 3 is
    // noted as 1.5.
    Note(AudioEvent::Play, clip.get(), volume_ * std::max(0.0f, volumeScale), true);
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    const double now = Now();
    if (main_.clip && !Finished(main_, loop_, now)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const Voice& v) { return !Finished(v, false, now); });
}

float AudioSource::time() const {
    if (!main_.clip) return 0.0f;
    const double now = Now();
    if (Finished(main_, loop_, now)) return 0.0f;
    const double length = main_.clip->length();
    const double position = PositionOf(main_, now);
    // A loop's position keeps growing, so 5 seconds into a 2 second clip reads as 1. The length
    // check keeps fmod from dividing by zero.
    if (loop_ && length > 0.0) return static_cast<float>(std::fmod(position, length));
    return static_cast<float>(position);
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    if (AudioSink* sink = Sink(); sink && HasVoices()) sink->Stop(this, false);
    main_ = {};
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Note(AudioEvent event, const AudioClip* clip, float volume, bool oneShot) {
    AudioSystem* audio = AudioSystem::TryCurrent();
    if (!audio) return;
    AudioRecord r;
    r.event = event;
    if (clip) r.clip = clip->name();
    r.source = gameObject().name();
    r.position = transform().position();
    r.time = audio->time().frameTimeExact();
    r.frame = audio->time().frameCount();
    r.volume = volume;
    r.oneShot = oneShot;
    if (outputAudioMixerGroup_) r.group = outputAudioMixerGroup_->name();
    r.pitch = pitch_;
    r.loop = loop_;
    r.mute = mute_;
    AudioSink* sink = audio->sink();
    if (!sink) {
        audio->Record(std::move(r));
        return;
    }
    // Filled in before the record is moved away, since it copies the clip name from it. The record
    // is stored before the sink is called, so both see events in the same order.
    AudioSinkPlay play;
    if (event == AudioEvent::Play) {
        play.source = this;
        play.clip = r.clip;
        play.length = clip ? clip->length() : 0.0f;
        play.pitch = pitch_;
        play.loop = loop_ && !oneShot;
        play.oneShot = oneShot;
        play.volume = volume;
        play.gain = mute_ ? 0.0f : volume * audio->OutputGain(outputAudioMixerGroup_.get());
    }
    audio->Record(std::move(r));
    switch (event) {
        case AudioEvent::Play: sink->Play(play); break;
        case AudioEvent::Stop: sink->Stop(this, false); break;
        case AudioEvent::Pause: sink->Pause(this); break;
        case AudioEvent::UnPause: sink->UnPause(this); break;
    }
}

AudioSink* AudioSource::Sink() {
    AudioSystem* audio = AudioSystem::TryCurrent();
    return audio ? audio->sink() : nullptr;
}

}  // namespace engine
