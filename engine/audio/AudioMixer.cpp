/*
 * Keeps a mixer's tree of groups and turns its faders into a gain. groups_ owns the groups, master
 * first, while each group points back to its mixer and parent weakly. Setting a parameter that is
 * bound to a group also writes that group's fader. EffectiveVolumeDb and Gain read the faders, not
 * the parameters, walking from a group up to the master.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    auto mixer = std::make_shared<AudioMixer>(Token{}, std::move(name));
    // The mixer has to exist first, since the group takes a weak pointer to it. The master goes in
    // before any other group because masterGroup() reads the front of groups_.
    mixer->groups_.push_back(std::make_shared<AudioMixerGroup>(AudioMixerGroup::Token{}, kMasterGroup, mixer,
                                                               std::weak_ptr<AudioMixerGroup>{}));
    return mixer;
}

bool AudioMixer::Owns(const AudioMixerGroup& group) const {
    return std::any_of(groups_.begin(), groups_.end(), [&](const auto& g) { return g.get() == &group; });
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent) {
    // Names are unique across the whole mixer, not per parent, so a second "Master" is refused
    // too.
    if (FindGroup(name)) throw std::invalid_argument("mixer '" + name_ + "' already has a group '" + name + "'");
    if (!parent) parent = masterGroup();
    if (!Owns(*parent))
        throw std::invalid_argument("group '" + parent->name() + "' does not belong to mixer '" + name_ + "'");
    auto group = std::make_shared<AudioMixerGroup>(AudioMixerGroup::Token{}, std::move(name), weak_from_this(), parent);
    groups_.push_back(group);
    return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : groups_)
        if (g->name() == name) return g;
    return nullptr;
}

void AudioMixer::ExposeVolume(std::string parameter, std::shared_ptr<AudioMixerGroup> group) {
    if (!group || !Owns(*group)) throw std::invalid_argument("exposing '" + parameter + "': the group is not in mixer '" + name_ + "'");
    Parameter p;
    p.group = group;
    // The level the fader has at this moment becomes the one ClearFloat goes back to. Exposing a
    // name again replaces its earlier entry.
    p.authored = p.value = group->volumeDb_;
    parameters_[std::move(parameter)] = std::move(p);
}

void AudioMixer::ExposeParameter(std::string parameter, float value) {
    Parameter p;
    p.authored = p.value = value;
    parameters_[std::move(parameter)] = std::move(p);
}

AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) {
    auto it = parameters_.find(name);
    return it == parameters_.end() ? nullptr : &it->second;
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
    auto it = parameters_.find(name);
    return it == parameters_.end() ? nullptr : &it->second;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    Parameter* p = FindParameter(parameter);
    if (!p || !std::isfinite(value)) return false;
    // A free parameter has no group, so its value is stored as given. A bound one is clamped
    // first: 35 is kept as 20 in both the fader and the parameter.
    if (auto group = p->group.lock()) {
        value = std::clamp(value, kMinVolumeDb, kMaxVolumeDb);
        group->volumeDb_ = value;
    }
    p->value = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    const Parameter* p = FindParameter(parameter);
    if (!p) return false;
    value = p->value;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    Parameter* p = FindParameter(parameter);
    if (!p) return false;
    return SetFloat(parameter, p->authored);
}

// Decibels add where gains would multiply: a group at -6 under a parent at -4 and a master at 0
// gives -10.
float AudioMixer::EffectiveVolumeDb(const AudioMixerGroup* group) const {
    if (!group) group = masterGroup().get();
    float db = group->volumeDb();
    for (auto p = group->parent(); p; p = p->parent()) db += p->volumeDb();
    return db;
}

// The sum alone can't show silence: a group at -80 under a master at +20 sums to -60 dB, which
// would still be a gain of 0.001. With no fader at the bottom, -10 dB gives about 0.316.
float AudioMixer::Gain(const AudioMixerGroup* group) const {
    if (!group) group = masterGroup().get();
    // A fader all the way down silences everything below it, whatever the others add.
    if (group->volumeDb() <= kMinVolumeDb) return 0.0f;
    for (auto p = group->parent(); p; p = p->parent())
        if (p->volumeDb() <= kMinVolumeDb) return 0.0f;
    return std::pow(10.0f, EffectiveVolumeDb(group) / 20.0f);
}

}  // namespace engine
