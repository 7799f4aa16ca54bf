#pragma once
// A mixer asset: a tree of groups under "Master", each with a volume in dB, and exposed float
// parameters that game code sets by name. A parameter exposed as a group's volume is clamped to
// -80..20 dB, like a fader; -80 dB counts as silence.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    const std::string& name() const { return name_; }
    // None once the mixer is gone.
    std::shared_ptr<AudioMixer> audioMixer() const { return mixer_.lock(); }
    // None for the master group.
    std::shared_ptr<AudioMixerGroup> parent() const { return parent_.lock(); }
    // This group's own fader, without its parents'.
    float volumeDb() const { return volumeDb_; }

    struct Token {
        explicit Token() = default;
    };
    AudioMixerGroup(Token, std::string name, std::weak_ptr<AudioMixer> mixer, std::weak_ptr<AudioMixerGroup> parent)
        : name_(std::move(name)), mixer_(std::move(mixer)), parent_(std::move(parent)) {}

private:
    friend class AudioMixer;
    std::string name_;
    // Weak: sources keep groups alive, and a group must not keep its mixer in a cycle.
    std::weak_ptr<AudioMixer> mixer_;
    std::weak_ptr<AudioMixerGroup> parent_;
    float volumeDb_ = 0.0f;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    static constexpr float kMinVolumeDb = -80.0f;
    static constexpr float kMaxVolumeDb = 20.0f;
    static constexpr const char* kMasterGroup = "Master";

    // A mixer with its master group.
    static std::shared_ptr<AudioMixer> Create(std::string name);

    const std::string& name() const { return name_; }
    const std::shared_ptr<AudioMixerGroup>& masterGroup() const { return groups_.front(); }
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }

    // A new group under `parent` (the master group when none). Throws std::invalid_argument for a
    // name already used in this mixer or a parent from another mixer.
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent = nullptr);
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;

    // Exposes `group`'s volume under `parameter`; the parameter reads the fader's current value.
    void ExposeVolume(std::string parameter, std::shared_ptr<AudioMixerGroup> group);
    // Exposes a free float parameter with its authored value.
    void ExposeParameter(std::string parameter, float value);

    // False, changing nothing, when no parameter of that name is exposed or the value is not finite.
    bool SetFloat(std::string_view parameter, float value);
    bool GetFloat(std::string_view parameter, float& value) const;
    // Back to the authored value (0 dB for a volume).
    bool ClearFloat(std::string_view parameter);

    // The sum of the faders from `group` up to the master (the master's alone for none).
    float EffectiveVolumeDb(const AudioMixerGroup* group) const;
    // The same as a linear gain; 0 when any fader on the way is at -80 dB.
    float Gain(const AudioMixerGroup* group) const;

    struct Token {
        explicit Token() = default;
    };
    AudioMixer(Token, std::string name) : name_(std::move(name)) {}

private:
    struct Parameter {
        std::weak_ptr<AudioMixerGroup> group;  // set for a volume
        float authored = 0.0f;
        float value = 0.0f;
    };

    Parameter* FindParameter(std::string_view name);
    const Parameter* FindParameter(std::string_view name) const;
    bool Owns(const AudioMixerGroup& group) const;

    std::string name_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, Parameter, std::less<>> parameters_;
};

}  // namespace engine
