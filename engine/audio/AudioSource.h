#pragma once
// Plays clips from an object. One clip plays at a time through Play (restarting it from the start),
// any number of one-shots on top of it. Playback follows the audio system's clock, so a non-looping
// play ends after clip length / |pitch| of scaled time, and stands still while the time scale is 0.
// Switching the source or its object off stops it.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSink;
class AudioSystem;
struct AudioRecord;
enum class AudioEvent;

class AudioSource : public Component {
public:
    static constexpr float kMinPitch = -3.0f;
    static constexpr float kMaxPitch = 3.0f;

    const AudioClipPtr& clip() const { return clip_; }
    // A new clip stops what the old one was playing.
    void SetClip(AudioClipPtr clip);

    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float p);   // clamped to -3..3; a negative pitch plays at the same speed
    bool loop() const { return loop_; }
    void SetLoop(bool v) { loop_ = v; }
    bool mute() const { return mute_; }
    void SetMute(bool v) { mute_ = v; }
    // 0 is flat 2D, 1 fully 3D.
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float v);  // clamped to 0..1
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return outputAudioMixerGroup_; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) { outputAudioMixerGroup_ = std::move(group); }
    // Plays the clip each time the source is switched on.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool v) { playOnAwake_ = v; }
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void SetIgnoreListenerPause(bool v);

    // The clip from the start (restarting it if it plays). A switched-off source warns and plays nothing.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Holds the clip and the one-shots where they are; isPlaying reads false until UnPause or Play.
    void Pause();
    void UnPause();
    // Plays `clip` once on top of whatever plays, at volume × volumeScale; the source's clip is unchanged.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

    // The clip or a one-shot is sounding (not paused, not finished).
    bool isPlaying() const;
    // Seconds into the clip (wrapped for a loop); 0 when it does not play.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Voice {
        AudioClipPtr clip;
        double offset = 0.0;  // seconds of the clip played up to `anchor`
        double anchor = 0.0;  // clock reading when offset was taken
    };

    double Now() const;
    double Rate() const;
    double PositionOf(const Voice& v, double now) const;
    bool Finished(const Voice& v, bool loops, double now) const;
    void Fold(double now);  // takes every voice's position at `now` as its new offset
    void DropFinished(double now);
    bool HasVoices() const { return main_.clip || !oneShots_.empty(); }
    void Note(AudioEvent event, const AudioClip* clip, float volume, bool oneShot);
    bool CanPlay(const char* what);
    // The running audio system's sink, for the stops the record does not show.
    static AudioSink* Sink();

    AudioClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    float spatialBlend_ = 0.0f;
    bool playOnAwake_ = false;
    bool ignoreListenerPause_ = false;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup_;

    Voice main_;  // no clip when the source's clip does not play
    std::vector<Voice> oneShots_;
    bool paused_ = false;
};

}  // namespace engine
