#pragma once
// What an animator plays: typed parameters, layers, and on each layer a small machine of timed states
// joined by transitions. Data only, shared by every animator that uses it; built in code with
// AnimatorControllerBuilder, since there is no editor to author it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

namespace detail {
inline constexpr std::array<uint32_t, 256> kCrc32Table = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}();
}  // namespace detail

// CRC-32 of the name: stable across runs, so callers precompute ids as constants.
constexpr int AnimatorStringToHash(std::string_view name) {
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : name) c = detail::kCrc32Table[(c ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (c >> 8);
    return static_cast<int>(c ^ 0xFFFFFFFFu);
}

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
std::string_view ParameterTypeName(AnimatorControllerParameterType type);

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
    int parameterIndex = -1;  // resolved by Build
};

// Raised when a state's playback passes `normalizedTime` (0 start, 1 end; each loop again).
struct AnimationEvent {
    float normalizedTime = 0.0f;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

struct AnimatorStateTransition {
    std::string destination;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the source state
    int destinationIndex = -1;  // resolved by Build
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;  // hash of "Layer.State"
    std::string clip;      // the clip it plays; its length is the state's
    float length = 1.0f;   // seconds at speed 1
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimationEvent> events;  // sorted by time
    std::vector<AnimatorStateTransition> transitions;  // tried in order
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1.0f;
    std::vector<AnimatorState> states;  // may be empty: a layer that only carries a weight
    int defaultState = 0;
    std::vector<AnimatorStateTransition> anyStateTransitions;  // tried before the current state's
};

struct AnimationClipInfo {
    std::string name;
    float length = 0.0f;
    bool loop = false;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
    std::vector<AnimationClipInfo> clips;

    // -1 when absent.
    int FindParameter(int nameHash) const;
    int FindLayer(std::string_view layerName) const;
    // By short name hash or "Layer.State" hash.
    int FindState(int layer, int stateHash) const;
    const AnimationClipInfo* FindClip(std::string_view clipName) const;

private:
    friend class AnimatorControllerBuilder;
    std::unordered_map<int, int> parameterByHash_;
};

// Fluent: parameters, then Layer(), State() and its Event()s and Transition()s with their conditions.
// A call that needs a current layer, state or transition and has none throws std::logic_error;
// Build() checks the whole and throws std::invalid_argument naming the fault.
class AnimatorControllerBuilder {
public:
    explicit AnimatorControllerBuilder(std::string name = "Controller");

    AnimatorControllerBuilder& Bool(std::string name, bool defaultValue = false);
    AnimatorControllerBuilder& Float(std::string name, float defaultValue = 0.0f);
    AnimatorControllerBuilder& Int(std::string name, int defaultValue = 0);
    AnimatorControllerBuilder& Trigger(std::string name);

    // A clip that no state plays (its length is still asked for).
    AnimatorControllerBuilder& Clip(std::string name, float length, bool loop = false);

    // Following states go to this layer. States added before any Layer() go to "Base Layer".
    AnimatorControllerBuilder& Layer(std::string name, float defaultWeight = 1.0f);
    // A state playing `clip` (default: a clip of the state's own name) of `length` seconds, > 0.
    // The first state of a layer is its default.
    AnimatorControllerBuilder& State(std::string name, float length, bool loop = false, std::string clip = {});
    AnimatorControllerBuilder& DefaultState(std::string name);
    AnimatorControllerBuilder& Speed(float multiplier);  // of the current state
    AnimatorControllerBuilder& Event(float normalizedTime, std::string functionName);
    AnimatorControllerBuilder& Event(AnimationEvent event);

    // A transition from the current state, or from any state of the current layer.
    AnimatorControllerBuilder& Transition(std::string to);
    AnimatorControllerBuilder& AnyStateTransition(std::string to);
    // Conditions and exit time of the current transition. A transition needs at least one of them.
    AnimatorControllerBuilder& WhenBool(std::string parameter, bool value = true);
    AnimatorControllerBuilder& WhenTrigger(std::string parameter);
    AnimatorControllerBuilder& WhenGreater(std::string parameter, float threshold);
    AnimatorControllerBuilder& WhenLess(std::string parameter, float threshold);
    AnimatorControllerBuilder& WhenEquals(std::string parameter, int value);
    AnimatorControllerBuilder& WhenNotEqual(std::string parameter, int value);
    AnimatorControllerBuilder& ExitTime(float normalizedTime);

    std::shared_ptr<const AnimatorController> Build() const;

private:
    AnimatorControllerLayer& CurrentLayer();
    AnimatorState& CurrentState(const char* what);
    AnimatorStateTransition& CurrentTransition(const char* what);
    AnimatorControllerBuilder& Parameter(std::string name, AnimatorControllerParameterType type, float f, int i, bool b);
    AnimatorControllerBuilder& Condition(AnimatorConditionMode mode, std::string parameter, float threshold);

    AnimatorController c_;
    int state_ = -1;               // current state in the last layer
    bool anyTransition_ = false;   // the current transition is the layer's last any-state one
    bool hasTransition_ = false;
};

}  // namespace engine
