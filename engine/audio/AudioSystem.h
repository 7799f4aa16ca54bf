#pragma once
// The engine's audio: the clip catalogue, the mixers, the listener's pause flag, and a record of
// everything that starts, stops or pauses. Headless it only records; the record is what tests and the
// headless runner read.
//
// Audio runs on the frame's scaled game clock: a clip of 2 s at pitch 1 plays for 2 s of scaled time,
// and holds while the time scale is 0. Pausing the listener holds every source that does not ignore it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSink.h"
#include "engine/math/Vector3.h"

namespace engine {

class DataFolder;
class Time;

enum class AudioEvent { Play, Stop, Pause, UnPause };

struct AudioRecord {
    AudioEvent event = AudioEvent::Play;
    std::string clip;     // clip name; empty when the source had none
    std::string source;   // name of the source's object
    Vector3 position;     // world position of the source at the time
    double time = 0.0;    // scaled game time of the frame
    int64_t frame = 0;
    float volume = 1.0f;  // the source's volume, times the scale for a one-shot
    bool oneShot = false;
    std::string group;    // output mixer group, empty for none
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
};

class AudioSystem {
public:
    // Clip names to lengths in seconds: { "ButtonClick": 0.15, ... }.
    static constexpr const char* kClipsFile = "audio/clips.json";
    static constexpr const char* kOneShotObjectName = "One shot audio";

    // `data` feeds the catalogue on first use; none leaves it to RegisterClip and LoadClips.
    explicit AudioSystem(const Time& time, const DataFolder* data = nullptr);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The most recently created live one (the running engine's). Current() throws when there is none.
    static AudioSystem& Current();
    static AudioSystem* TryCurrent();

    // Catalogue. None for an unknown name.
    AudioClipPtr GetClip(std::string_view name);
    // Adds or replaces a clip; the new one is returned for every later lookup.
    AudioClipPtr RegisterClip(std::string name, float length);
    // Adds or replaces the clips of a catalogue text. Throws DataError naming `sourceName` and the
    // member when the text is not an object of positive, finite lengths; nothing is added then.
    void LoadClips(std::string_view text, std::string_view sourceName);
    std::vector<std::string> ClipNames();

    // Mixers are assets: they live as long as the audio system, across scene loads.
    std::shared_ptr<AudioMixer> CreateMixer(std::string name);  // throws std::invalid_argument for a used name
    std::shared_ptr<AudioMixer> GetMixer(std::string_view name) const;

    // Plays a clip once at a world position on a new object named "One shot audio", fully 3D, which is
    // destroyed after the clip's length of scaled time. No clip: nothing.
    void PlayClipAtPoint(const AudioClipPtr& clip, const Vector3& position, float volume = 1.0f);

    // The listener's pause: every source that does not ignore it stands still while it is set.
    bool listenerPause() const { return listenerPause_; }
    void SetListenerPause(bool pause);

    // The clock sources play on: scaled game time of the frame, less the time the listener was paused
    // (unless ignored).
    double Now(bool ignoreListenerPause = false) const;
    const Time& time() const { return time_; }

    const std::vector<AudioRecord>& records() const { return records_; }
    // Only the starts (plays and one-shots).
    std::vector<AudioRecord> plays() const;
    void ClearRecords() { records_.clear(); }

    // The linear gain a source routed to `group` is heard at (see AudioSinkPlay::gain): its mixer's
    // faders, or every mixer's master for none; 1 without a mixer.
    float OutputGain(const AudioMixerGroup* group) const;

    // Also told of every play, stop and pause; none by default. Not owned: it outlives its use here.
    void SetSink(AudioSink* sink) { sink_ = sink; }
    AudioSink* sink() const { return sink_; }

    // Source side.
    void Record(AudioRecord record);

private:
    void EnsureCatalogue();

    AudioSystem* previous_;
    const Time& time_;
    const DataFolder* data_;
    bool catalogueLoaded_ = false;
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
    std::map<std::string, std::shared_ptr<AudioMixer>, std::less<>> mixers_;
    bool listenerPause_ = false;
    double pauseStartedAt_ = 0.0;
    double pausedTotal_ = 0.0;
    std::vector<AudioRecord> records_;
    AudioSink* sink_ = nullptr;
};

}  // namespace engine
