/*
 * Plays timed states on layers and steers them with parameters and animation events. Update turns
 * the frame's time into seconds for Advance, which for each layer moves the clock, has RaiseEvents
 * call the handlers for the points just passed, then lets TakeTransition pick the next state.
 * Rebind sizes values_ and layers_ to match the controller's parameters and layers, so one index
 * serves both sides. Handlers can call back into the animator in the middle of a step; the
 * controller pointer and each layer's generation are compared after a dispatch to notice that.
 */
#include "engine/anim/Animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {
// Tolerance in normalised time for "has playback reached this point": frame times summed in
// binary drift by a few ulps, and an event authored at 0.5 must fire on the frame that lands there.
constexpr double kTimeEpsilon = 1e-6;
// A frame that covers more loops than this raises only the last ones' events.
constexpr long kMaxCyclesPerStep = 16;
using Type = AnimatorControllerParameterType;
}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int h = AnimatorStringToHash(name);
    return h == shortNameHash || h == fullPathHash;
}

// The emplace succeeds just once per key, which gates the log. A leading # keeps layer, state,
// clip and event keys apart from bare parameter names. Rebind does not empty the set.
void Animator::WarnOnce(std::string_view key, const std::string& text) const {
    if (warned_.emplace(key).second) Log::Warning("Animator '{}': {}", gameObject().name(), text);
}

bool Animator::HasController(const char* what) const {
    if (controller_) return true;
    WarnOnce("#controller", fmt::format("{} without a controller does nothing", what));
    return false;
}

// Setting the same controller again still resets parameters, weights and states.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Rebind();
}

void Animator::Rebind() {
    values_.clear();
    if (controller_) {
        for (const auto& p : controller_->parameters) {
            Value v;
            v.f = p.defaultFloat;
            v.i = p.defaultInt;
            // A trigger starts unset, whatever its defaultBool holds.
            v.b = p.type == Type::Bool && p.defaultBool;
            values_.push_back(v);
        }
    }
    const std::size_t n = controller_ ? controller_->layers.size() : 0;
    // Bump generations rather than rebuilding, so an event walk in progress sees the change.
    layers_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& def = controller_->layers[i];
        layers_[i].weight = Mathf::Clamp01(def.defaultWeight);
        if (def.states.empty()) {
            // With state -1, Advance skips the layer.
            layers_[i].state = -1;
            ++layers_[i].generation;
        } else {
            Enter(static_cast<int>(i), def.defaultState, 0.0);
        }
    }
}

void Animator::OnEnable() {
    // The first enable keeps what the builder wrote; a reactivated (pooled) animator starts clean.
    if (enabledBefore_ && !keepStateOnDisable_) Rebind();
    enabledBefore_ = true;
}

// --- parameters --------------------------------------------------------------------------------

bool Animator::HasParameter(int id) const { return controller_ && controller_->FindParameter(id) >= 0; }

int Animator::parameterCount() const { return controller_ ? static_cast<int>(controller_->parameters.size()) : 0; }

const AnimatorControllerParameter& Animator::GetParameter(int index) const {
    if (index < 0 || index >= parameterCount())
        throw std::out_of_range(fmt::format("Animator '{}': parameter index {} out of range ({} parameters)",
                                            gameObject().name(), index, parameterCount()));
    return controller_->parameters[index];
}

// Gate for the typed accessors: a non-negative result is a valid index into values_ for a
// parameter of the wanted type. GetBoolAt alone passes triggerReadsAsBool, so SetBool on a trigger
// warns and changes nothing.
int Animator::Lookup(Key key, Type type, bool triggerReadsAsBool) const {
    if (!HasController("a parameter access")) return -1;
    const int index = controller_->FindParameter(key.id);
    if (index < 0) {
        if (key.name.empty()) WarnOnce(fmt::format("#{}", key.id), fmt::format("parameter hash {} does not exist", key.id));
        else WarnOnce(key.name, fmt::format("parameter '{}' does not exist", key.name));
        return -1;
    }
    const auto& p = controller_->parameters[index];
    if (p.type == type || (triggerReadsAsBool && type == Type::Bool && p.type == Type::Trigger)) return index;
    // Keyed by the parameter's own name, so a mismatch reached by name and by hash is reported
    // once.
    WarnOnce(p.name, fmt::format("parameter '{}' is of type {}, not {}", p.name, ParameterTypeName(p.type),
                                 ParameterTypeName(type)));
    return -1;
}

bool Animator::GetBoolAt(Key key) const {
    const int i = Lookup(key, Type::Bool, true);
    return i >= 0 && values_[i].b;
}

void Animator::SetBoolAt(Key key, bool value) {
    if (const int i = Lookup(key, Type::Bool); i >= 0) values_[i].b = value;
}

float Animator::GetFloatAt(Key key) const {
    const int i = Lookup(key, Type::Float);
    return i >= 0 ? values_[i].f : 0.0f;
}

void Animator::SetFloatAt(Key key, float value, float dampTime, float deltaTime) {
    const int i = Lookup(key, Type::Float);
    if (i < 0) return;
    Value& v = values_[i];
    // The velocity carries over between damped calls; a direct set clears it so later damping
    // starts from rest.
    if (dampTime <= 0.0f) {
        v.f = value;
        v.velocity = 0.0f;
    } else {
        v.f = Mathf::SmoothDamp(v.f, value, v.velocity, dampTime, Mathf::Infinity, deltaTime);
    }
}

int Animator::GetIntegerAt(Key key) const {
    const int i = Lookup(key, Type::Int);
    return i >= 0 ? values_[i].i : 0;
}

void Animator::SetIntegerAt(Key key, int value) {
    if (const int i = Lookup(key, Type::Int); i >= 0) values_[i].i = value;
}

void Animator::SetTriggerAt(Key key, bool set) {
    const int i = Lookup(key, Type::Trigger);
    if (i < 0) return;
    // Resetting lowers the flag but leaves triggerCount; Rebind returns the count to 0.
    values_[i].b = set;
    if (set) ++values_[i].triggerCount;
}

int Animator::TriggerSetCountAt(Key key) const {
    const int i = Lookup(key, Type::Trigger);
    return i >= 0 ? values_[i].triggerCount : 0;
}

// --- layers --------------------------------------------------------------------------------------

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

// True also means a controller is set, so callers may index both layers_ and the controller's
// layers.
bool Animator::CheckLayer(int layer) const {
    if (!HasController("a layer access")) return false;
    if (layer >= 0 && layer < layerCount()) return true;
    WarnOnce(fmt::format("#layer{}", layer), fmt::format("layer index {} is out of range ({} layers)", layer, layerCount()));
    return false;
}

std::string Animator::GetLayerName(int layer) const {
    return CheckLayer(layer) ? controller_->layers[layer].name : std::string();
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    return controller_ ? controller_->FindLayer(layerName) : -1;
}

float Animator::GetLayerWeight(int layer) const { return CheckLayer(layer) ? layers_[layer].weight : 0.0f; }

void Animator::SetLayerWeight(int layer, float weight) {
    if (CheckLayer(layer)) layers_[layer].weight = Mathf::Clamp01(weight);
}

// --- states --------------------------------------------------------------------------------------

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!CheckLayer(layer) || layers_[layer].state < 0) return info;
    const LayerState& rt = layers_[layer];
    const AnimatorState& s = controller_->layers[layer].states[rt.state];
    info.shortNameHash = s.nameHash;
    info.fullPathHash = s.fullPathHash;
    // Narrowed for the caller alone; playback keeps the double.
    info.normalizedTime = static_cast<float>(rt.time);
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

// Unlike the layer accessors, this skips CheckLayer and raises no warning of its own.
bool Animator::HasState(int layer, int stateHash) const {
    return controller_ && controller_->FindState(layer, stateHash) >= 0;
}

// Rebind, PlayAt and TakeTransition all enter states through here. The generation rises even when
// the same state is entered again, so an event walk in progress stops.
void Animator::Enter(int layer, int state, double normalizedTime) {
    LayerState& rt = layers_[layer];
    rt.state = state;
    rt.time = normalizedTime;
    rt.fresh = true;
    ++rt.generation;
}

void Animator::PlayAt(int stateHash, std::string_view stateName, int layer, float normalizedTime) {
    if (!HasController("Play")) return;
    if (layer >= 0 && !CheckLayer(layer)) return;
    // A negative layer means a search from layer 0 upward.
    const int first = layer >= 0 ? layer : 0;
    const int last = layer >= 0 ? layer : layerCount() - 1;
    for (int l = first; l <= last; ++l)
        if (const int s = controller_->FindState(l, stateHash); s >= 0) {
            // A negative start becomes 0; 2.5 is kept and counts as two finished loops in a
            // looping state.
            Enter(l, s, std::max(0.0f, normalizedTime));
            return;
        }
    if (stateName.empty()) WarnOnce(fmt::format("#state{}", stateHash), fmt::format("state hash {} could not be found", stateHash));
    else WarnOnce(fmt::format("#state:{}", stateName), fmt::format("state '{}' could not be found", stateName));
}

float Animator::GetClipLength(std::string_view clipName) const {
    if (!HasController("GetClipLength")) return 0.0f;
    if (const AnimationClipInfo* clip = controller_->FindClip(clipName)) return clip->length;
    WarnOnce(fmt::format("#clip:{}", clipName), fmt::format("clip '{}' does not exist", clipName));
    return 0.0f;
}

// --- playback --------------------------------------------------------------------------------------

void Animator::Update() {
    if (!controller_) return;
    const Time& t = gameObject().engine().time();
    const float dt = updateMode_ == AnimatorUpdateMode::Normal ? t.deltaTime() : t.unscaledDeltaTime();
    Advance(dt * speed_);
}

void Animator::Advance(float seconds) {
    // The negated comparison refuses NaN along with zero and negative time. Returning here also
    // leaves transitions untested while the animator is held.
    if (!(seconds > 0.0f) || !controller_) return;
    // Held here: a handler may swap the controller, and the states walked must stay alive.
    const auto controller = controller_;
    for (int i = 0; i < static_cast<int>(controller->layers.size()); ++i) {
        // A handler run for an earlier layer may have swapped the controller, after which layers_
        // no longer matches the one being walked.
        if (controller_ != controller || !isActiveAndEnabled()) return;
        if (layers_[i].state < 0) continue;
        const AnimatorState& s = controller->layers[i].states[layers_[i].state];
        // 0.1 seconds at state speed 2 in a state 4 seconds long adds 0.05.
        const double delta = static_cast<double>(seconds) * s.speed / s.length;
        const double from = layers_[i].time;
        const bool fresh = layers_[i].fresh;
        double to = from;
        // A state whose own speed is zero or negative stands still and raises no events, but its
        // transitions are still tested, with from equal to to.
        if (delta > 0.0) {
            to = from + delta;
            // Stored before the events are raised, so a handler reads the new time and a Play it
            // makes is not overwritten.
            layers_[i].time = to;
            layers_[i].fresh = false;
            // When the walk was stopped, from and to belong to a state that may have been left, so
            // no transition is tested on this layer in this step.
            if (!RaiseEvents(controller, i, from, to, fresh)) continue;
        }
        TakeTransition(i, from, to, fresh);
    }
}

// Goes loop by loop, and through the events in stored order within each loop. In a looping state
// moving from 0.9 to 1.1, an event at 0.95 fires in cycle 0 and one at 0 fires in cycle 1, as 1.0.
// A state that does not loop has cycle 0 alone, so nothing repeats while its time runs past 1.
bool Animator::RaiseEvents(const std::shared_ptr<const AnimatorController>& controller, int layer, double from,
                           double to, bool fresh) {
    const int generation = layers_[layer].generation;
    const AnimatorState& s = controller->layers[layer].states[layers_[layer].state];
    if (s.events.empty()) return true;
    long firstCycle = s.loop ? static_cast<long>(std::floor(from)) : 0;
    const long lastCycle = s.loop ? static_cast<long>(std::floor(to + kTimeEpsilon)) : 0;
    // Moving from 0 to 20.5 gives lastCycle 20 and lifts firstCycle to 5, which leaves 16 cycles.
    firstCycle = std::max(firstCycle, lastCycle - kMaxCyclesPerStep + 1);
    for (long cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        for (const AnimationEvent& e : s.events) {
            const double at = static_cast<double>(cycle) + e.normalizedTime;
            // The start is normally excluded, because an event there fired at the end of the
            // previous step. A fresh state had no such step, so its start is included.
            const bool past = fresh ? at >= from - kTimeEpsilon : at > from + kTimeEpsilon;
            if (!past || at > to + kTimeEpsilon) continue;
            Dispatch(e);
            if (controller_ != controller || !isActiveAndEnabled() || layers_[layer].generation != generation)
                return false;
        }
    }
    return true;
}

void Animator::Dispatch(const AnimationEvent& event) {
    // Collected first: a handler may add components or handlers.
    std::vector<std::pair<std::shared_ptr<Component>, AnimationEventReceiver::Handler>> calls;
    for (const auto& c : gameObject().components()) {
        if (c->IsDestroyed()) continue;
        // AnimationEventReceiver is not derived from Component, so this casts across to a second
        // base and gives null where a component lacks it.
        if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(c.get()))
            for (const auto& [name, handler] : receiver->animationEventHandlers_)
                if (name == event.functionName) calls.emplace_back(c, handler);
    }
    if (calls.empty()) {
        WarnOnce(fmt::format("#event:{}", event.functionName),
                 fmt::format("animation event '{}' has no receiver", event.functionName));
        return;
    }
    const std::string where = fmt::format("the animation event '{}'", event.functionName);
    for (auto& call : calls) {
        // An earlier handler in the list may have destroyed this component; the shared pointer
        // keeps it alive for the check.
        if (call.first->IsDestroyed()) continue;
        Guarded(where, [&] { call.second(event); });
    }
}

// The conditions are joined by "and"; an empty list holds at once. Triggers are read here but not
// consumed.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[c.parameterIndex];
        const bool isInt = controller_->parameters[c.parameterIndex].type == Type::Int;
        const float number = isInt ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: holds = v.b; break;
            case AnimatorConditionMode::IfNot: holds = !v.b; break;
            case AnimatorConditionMode::Greater: holds = number > c.threshold; break;
            case AnimatorConditionMode::Less: holds = number < c.threshold; break;
            // The threshold is cut toward zero, so 2.9 matches the integer 2.
            case AnimatorConditionMode::Equals: holds = v.i == static_cast<int>(c.threshold); break;
            case AnimatorConditionMode::NotEqual: holds = v.i != static_cast<int>(c.threshold); break;
        }
        if (!holds) return false;
    }
    return true;
}

// Takes at most one transition per call. Any-state transitions are tried before the state's own,
// and list order sets the priority. The new state starts at 0; time left over from the step is not
// carried into it.
void Animator::TakeTransition(int layer, double from, double to, bool fresh) {
    const AnimatorControllerLayer& def = controller_->layers[layer];
    const AnimatorState& current = def.states[layers_[layer].state];
    auto exitReached = [&](float exitTime) {
        // Finds the latest exit point at or before to. With exitTime 0.75, a step from 1.7 to 1.8
        // gives cycle 1 and point 1.75, just passed; the next step, from 1.8 to 1.9, finds 1.75
        // again and answers false.
        if (current.loop && exitTime < 1.0f) {
            // Once per loop, as playback passes the exit point.
            const double cycle = std::floor(to + kTimeEpsilon - exitTime);
            const double at = cycle + exitTime;
            // The first loop has not reached its exit point yet.
            if (cycle < 0.0) return false;
            return fresh ? at >= from - kTimeEpsilon : at > from + kTimeEpsilon;
        }
        // Once reached this stays true, so the transition can wait for its conditions.
        return to + kTimeEpsilon >= exitTime;
    };
    auto attempt = [&](const AnimatorStateTransition& t) {
        if (t.hasExitTime && !exitReached(t.exitTime)) return false;
        if (!ConditionsHold(t)) return false;
        // Cleared after the whole transition has passed, so a failed attempt leaves its triggers
        // set. The layers share values_, so a trigger used on one layer is already down for the
        // layers after it in the same step.
        for (const AnimatorCondition& c : t.conditions)
            if (controller_->parameters[c.parameterIndex].type == Type::Trigger) values_[c.parameterIndex].b = false;
        Enter(layer, t.destinationIndex, 0.0);
        return true;
    };
    for (const auto& t : def.anyStateTransitions)
        if (attempt(t)) return;
    for (const auto& t : current.transitions)
        if (attempt(t)) return;
}

// --- bones ------------------------------------------------------------------------------------------

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    const auto i = static_cast<std::size_t>(bone);
    // LastBone is the size of bones_, so it answers null here and is ignored by SetBoneTransform.
    return i < bones_.size() ? bones_[i].get() : nullptr;
}

void Animator::SetBoneTransform(HumanBodyBones bone, Transform* transform) {
    const auto i = static_cast<std::size_t>(bone);
    if (i < bones_.size()) bones_[i] = Ref<Transform>(transform);
}

}  // namespace engine
