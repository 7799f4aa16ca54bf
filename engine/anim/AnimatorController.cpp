/*
 * Assembles an animator controller call by call and turns it into a checked, read-only object. The
 * builder appends to one working controller and remembers a current layer, state and transition,
 * so what a call applies to depends on the calls before it. Names stay plain strings until Build,
 * which copies the working controller, indexes parameters by hash, then resolves transition
 * destinations and condition parameters to indices, throwing on inconsistent data. The Find
 * methods look things up in the result by hash or name.
 */
#include "engine/anim/AnimatorController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_set>

namespace engine {

// The views point at string literals, so they stay valid for the whole run.
std::string_view ParameterTypeName(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float: return "Float";
        case AnimatorControllerParameterType::Int: return "Int";
        case AnimatorControllerParameterType::Bool: return "Bool";
        case AnimatorControllerParameterType::Trigger: return "Trigger";
    }
    return "?";
}

// Reads the map that Build fills, so before that step has run the answer is -1 even for a declared
// parameter.
int AnimatorController::FindParameter(int nameHash) const {
    auto it = parameterByHash_.find(nameHash);
    return it == parameterByHash_.end() ? -1 : it->second;
}

int AnimatorController::FindLayer(std::string_view layerName) const {
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int layer, int stateHash) const {
    // Rejecting a bad layer here lets callers pass FindLayer's -1 straight in and get -1 back.
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[layer].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == stateHash || states[i].fullPathHash == stateHash) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the clips vector, so it lasts only until that vector grows or the
// controller is destroyed.
const AnimationClipInfo* AnimatorController::FindClip(std::string_view clipName) const {
    for (const auto& clip : clips)
        if (clip.name == clipName) return &clip;
    return nullptr;
}

// --- builder ---------------------------------------------------------------------------------

AnimatorControllerBuilder::AnimatorControllerBuilder(std::string name) { c_.name = std::move(name); }

AnimatorControllerBuilder& AnimatorControllerBuilder::Parameter(std::string name, AnimatorControllerParameterType type,
                                                                float f, int i, bool b) {
    AnimatorControllerParameter p;
    // Hashed before the move below, which leaves the string's contents unspecified.
    p.nameHash = AnimatorStringToHash(name);
    p.name = std::move(name);
    p.type = type;
    p.defaultFloat = f;
    p.defaultInt = i;
    p.defaultBool = b;
    c_.parameters.push_back(std::move(p));
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Bool(std::string name, bool defaultValue) {
    return Parameter(std::move(name), AnimatorControllerParameterType::Bool, 0.0f, 0, defaultValue);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Float(std::string name, float defaultValue) {
    return Parameter(std::move(name), AnimatorControllerParameterType::Float, defaultValue, 0, false);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Int(std::string name, int defaultValue) {
    return Parameter(std::move(name), AnimatorControllerParameterType::Int, 0.0f, defaultValue, false);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::Trigger(std::string name) {
    return Parameter(std::move(name), AnimatorControllerParameterType::Trigger, 0.0f, 0, false);
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Clip(std::string name, float length, bool loop) {
    c_.clips.push_back(AnimationClipInfo{std::move(name), length, loop});
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Layer(std::string name, float defaultWeight) {
    AnimatorControllerLayer layer;
    layer.name = std::move(name);
    layer.defaultWeight = defaultWeight;
    c_.layers.push_back(std::move(layer));
    // Forgetting the state and transition makes a following Speed() or ExitTime() throw instead of
    // reaching back into the previous layer.
    state_ = -1;
    hasTransition_ = false;
    return *this;
}

// Creates the default layer on first need, so a controller with a single layer never has to call
// Layer().
AnimatorControllerLayer& AnimatorControllerBuilder::CurrentLayer() {
    if (c_.layers.empty()) Layer("Base Layer");
    return c_.layers.back();
}

// The index, not a pointer, is remembered because adding states may reallocate the vector. `what`
// names the caller in the error, as in "Speed needs a state first".
AnimatorState& AnimatorControllerBuilder::CurrentState(const char* what) {
    if (c_.layers.empty() || state_ < 0)
        throw std::logic_error(fmt::format("AnimatorController '{}': {} needs a state first", c_.name, what));
    return c_.layers.back().states[state_];
}

// Both lists are read with back(), which is sound because hasTransition_ is set only after a push
// and cleared whenever the layer or state changes.
AnimatorStateTransition& AnimatorControllerBuilder::CurrentTransition(const char* what) {
    if (!hasTransition_)
        throw std::logic_error(fmt::format("AnimatorController '{}': {} needs a transition first", c_.name, what));
    auto& layer = c_.layers.back();
    return anyTransition_ ? layer.anyStateTransitions.back() : layer.states[state_].transitions.back();
}

AnimatorControllerBuilder& AnimatorControllerBuilder::State(std::string name, float length, bool loop, std::string clip) {
    AnimatorControllerLayer& layer = CurrentLayer();
    AnimatorState s;
    s.nameHash = AnimatorStringToHash(name);
    // With layer "Base Layer" and state "Run" this hashes "Base Layer.Run", so FindState accepts
    // either that hash or the one of "Run" alone.
    s.fullPathHash = AnimatorStringToHash(layer.name + "." + name);
    // Copies the name when no clip is given, so this has to come before the name is moved away.
    s.clip = clip.empty() ? name : std::move(clip);
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    layer.states.push_back(std::move(s));
    state_ = static_cast<int>(layer.states.size()) - 1;
    hasTransition_ = false;
    return *this;
}

// Searches only states already added to the current layer, so it must follow the matching State().
// The current state is left as it was: a Speed() after it still applies to the last state added.
AnimatorControllerBuilder& AnimatorControllerBuilder::DefaultState(std::string name) {
    AnimatorControllerLayer& layer = CurrentLayer();
    for (std::size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name) {
            layer.defaultState = static_cast<int>(i);
            return *this;
        }
    throw std::logic_error(fmt::format("AnimatorController '{}': default state '{}' is not declared yet in layer '{}'",
                                       c_.name, name, layer.name));
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Speed(float multiplier) {
    CurrentState("Speed").speed = multiplier;
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Event(float normalizedTime, std::string functionName) {
    AnimationEvent e;
    e.normalizedTime = normalizedTime;
    e.functionName = std::move(functionName);
    return Event(std::move(e));
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Event(AnimationEvent event) {
    CurrentState("Event").events.push_back(std::move(event));
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Transition(std::string to) {
    AnimatorStateTransition t;
    t.destination = std::move(to);
    // Throws before the flags below change when there is no state, so the earlier transition, if
    // any, stays current.
    CurrentState("Transition").transitions.push_back(std::move(t));
    anyTransition_ = false;
    hasTransition_ = true;
    return *this;
}

// Needs no current state and leaves it alone, so a later Transition() still starts from the last
// state added.
AnimatorControllerBuilder& AnimatorControllerBuilder::AnyStateTransition(std::string to) {
    AnimatorStateTransition t;
    t.destination = std::move(to);
    // May create the base layer, which clears hasTransition_; the flags are therefore set
    // afterwards.
    CurrentLayer().anyStateTransitions.push_back(std::move(t));
    anyTransition_ = true;
    hasTransition_ = true;
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::Condition(AnimatorConditionMode mode, std::string parameter,
                                                                float threshold) {
    AnimatorCondition cond;
    cond.mode = mode;
    cond.parameter = std::move(parameter);
    cond.threshold = threshold;
    CurrentTransition("a condition").conditions.push_back(std::move(cond));
    return *this;
}

AnimatorControllerBuilder& AnimatorControllerBuilder::WhenBool(std::string parameter, bool value) {
    // The wanted value is carried by the mode, not the threshold: WhenBool("Grounded", false)
    // becomes IfNot with threshold 0.
    return Condition(value ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot, std::move(parameter), 0.0f);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::WhenTrigger(std::string parameter) {
    return Condition(AnimatorConditionMode::If, std::move(parameter), 0.0f);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::WhenGreater(std::string parameter, float threshold) {
    return Condition(AnimatorConditionMode::Greater, std::move(parameter), threshold);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::WhenLess(std::string parameter, float threshold) {
    return Condition(AnimatorConditionMode::Less, std::move(parameter), threshold);
}
AnimatorControllerBuilder& AnimatorControllerBuilder::WhenEquals(std::string parameter, int value) {
    return Condition(AnimatorConditionMode::Equals, std::move(parameter), static_cast<float>(value));
}
AnimatorControllerBuilder& AnimatorControllerBuilder::WhenNotEqual(std::string parameter, int value) {
    return Condition(AnimatorConditionMode::NotEqual, std::move(parameter), static_cast<float>(value));
}

AnimatorControllerBuilder& AnimatorControllerBuilder::ExitTime(float normalizedTime) {
    auto& t = CurrentTransition("ExitTime");
    t.hasExitTime = true;
    t.exitTime = normalizedTime;
    return *this;
}

namespace {

// Tells whether a test makes sense for a parameter type. Equality is kept to Int, so a Float can
// be compared only with Greater or Less, and a Bool or Trigger only with If or IfNot.
bool ConditionFits(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorControllerParameterType;
    switch (mode) {
        case M::If:
        case M::IfNot: return type == T::Bool || type == T::Trigger;
        case M::Greater:
        case M::Less: return type == T::Float || type == T::Int;
        case M::Equals:
        case M::NotEqual: return type == T::Int;
    }
    return false;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorControllerBuilder::Build() const {
    // Works on a copy, so the builder keeps its unresolved data and can be extended and built
    // again, even after a failed build.
    auto out = std::make_shared<AnimatorController>(c_);
    AnimatorController& c = *out;
    // Always throws, so the code after a call to it may rely on the check having passed.
    auto fail = [&](const std::string& what) {
        throw std::invalid_argument(fmt::format("AnimatorController '{}': {}", c.name, what));
    };
    if (c.layers.empty()) {
        AnimatorControllerLayer base;
        base.name = "Base Layer";
        c.layers.push_back(std::move(base));
    }

    // Has to run before the layers, since resolving conditions goes through FindParameter and this
    // map.
    for (std::size_t i = 0; i < c.parameters.size(); ++i) {
        const auto& p = c.parameters[i];
        if (p.name.empty()) fail("a parameter has no name");
        // emplace leaves an existing entry in place, so on a clash `it` gives the earlier
        // parameter, which tells a repeated name from two names with the same hash.
        auto [it, added] = c.parameterByHash_.emplace(p.nameHash, static_cast<int>(i));
        if (added) continue;
        const std::string& other = c.parameters[it->second].name;
        if (other == p.name) fail(fmt::format("two parameters are named '{}'", p.name));
        fail(fmt::format("parameters '{}' and '{}' share a hash", other, p.name));
    }

    std::unordered_set<std::string> layerNames;
    for (auto& layer : c.layers) {
        if (!layerNames.insert(layer.name).second) fail(fmt::format("two layers are named '{}'", layer.name));
        std::unordered_set<std::string> stateNames;
        for (auto& s : layer.states)
            if (!stateNames.insert(s.name).second)
                fail(fmt::format("two states are named '{}' in layer '{}'", s.name, layer.name));

        // Runs for both kinds of transition. Destinations are matched by name within the same
        // layer, and only now, so a transition may name a state declared after it.
        auto resolve = [&](AnimatorStateTransition& t, const std::string& from) {
            for (std::size_t i = 0; i < layer.states.size(); ++i)
                if (layer.states[i].name == t.destination) t.destinationIndex = static_cast<int>(i);
            if (t.destinationIndex < 0)
                fail(fmt::format("transition from '{}' goes to unknown state '{}'", from, t.destination));
            if (t.conditions.empty() && !t.hasExitTime)
                fail(fmt::format("transition from '{}' to '{}' has neither a condition nor an exit time", from,
                                 t.destination));
            // Written as a negated comparison so that NaN fails too. Values above 1 pass: 2.5 is
            // accepted.
            if (t.hasExitTime && !(t.exitTime >= 0.0f))
                fail(fmt::format("transition from '{}' to '{}' has a negative exit time", from, t.destination));
            for (auto& cond : t.conditions) {
                cond.parameterIndex = c.FindParameter(AnimatorStringToHash(cond.parameter));
                if (cond.parameterIndex < 0)
                    fail(fmt::format("transition from '{}' to '{}' tests unknown parameter '{}'", from, t.destination,
                                     cond.parameter));
                const auto type = c.parameters[cond.parameterIndex].type;
                if (!ConditionFits(cond.mode, type))
                    fail(fmt::format("transition from '{}' to '{}' cannot test {} parameter '{}' that way", from,
                                     t.destination, ParameterTypeName(type), cond.parameter));
            }
        };
        for (auto& t : layer.anyStateTransitions) resolve(t, "Any State");
        for (auto& s : layer.states) {
            // Refuses zero, negative, NaN and infinite lengths.
            if (!(s.length > 0.0f) || !std::isfinite(s.length))
                fail(fmt::format("state '{}' needs a length above 0", s.name));
            for (auto& e : s.events)
                if (!(e.normalizedTime >= 0.0f && e.normalizedTime <= 1.0f))
                    fail(fmt::format("event '{}' of state '{}' is outside 0..1", e.functionName, s.name));
            // A stable sort keeps events at equal times in the order they were added: A at 0.5, B
            // at 0.2, C at 0.5 becomes B, A, C.
            std::stable_sort(s.events.begin(), s.events.end(),
                             [](const AnimationEvent& a, const AnimationEvent& b) { return a.normalizedTime < b.normalizedTime; });
            for (auto& t : s.transitions) resolve(t, s.name);

            // States may share a clip, across layers too. The first one registers it unless Clip()
            // already did, and later ones must give exactly the same length: 1.0 followed by 1.2
            // throws.
            if (const AnimationClipInfo* clip = c.FindClip(s.clip)) {
                if (clip->length != s.length)
                    fail(fmt::format("clip '{}' is given lengths {} and {}", s.clip, clip->length, s.length));
            } else {
                c.clips.push_back(AnimationClipInfo{s.clip, s.length, s.loop});
            }
        }
    }
    return out;
}

}  // namespace engine
