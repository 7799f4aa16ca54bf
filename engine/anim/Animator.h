#pragma once
// A logical animator: no skinning, no poses. It keeps the typed parameters that game code reads and
// writes, layer weights, a speed, and on each layer a timed state that advances with scaled time ×
// speed in the Update phase, takes the first transition whose conditions hold, and raises the
// state's animation events as its playback passes them.
//
// Unknown parameter names and type mismatches warn once per name and do nothing (reads answer the
// default). Re-enabling an animator (a pooled view coming back) resets parameters, layer weights and
// states to the controller's defaults, unless keepAnimatorStateOnDisable is set; the first enable
// keeps what was written before it.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

// A component that answers animation events. Every receiver on the animator's object with a handler
// of the event's function name is called, enabled or not (like a message sent to the object); each
// call is its own dispatch boundary.
class AnimationEventReceiver {
public:
    using Handler = std::function<void(const AnimationEvent&)>;
    virtual ~AnimationEventReceiver() = default;

    void OnAnimationEvent(std::string functionName, Handler handler) {
        animationEventHandlers_.emplace_back(std::move(functionName), std::move(handler));
    }
    template <class F>
        requires std::is_invocable_v<F&>
    void OnAnimationEvent(std::string functionName, F f) {
        OnAnimationEvent(std::move(functionName), Handler([f = std::move(f)](const AnimationEvent&) mutable { f(); }));
    }

private:
    friend class Animator;
    std::vector<std::pair<std::string, Handler>> animationEventHandlers_;
};

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;  // hash of "Layer.State"
    // 0 at the start; the integer part counts completed loops. A non-looping state keeps counting
    // past 1 while it holds its last frame.
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds at speed 1
    float speed = 1.0f;
    bool loop = false;

    bool IsName(std::string_view name) const;  // short name or "Layer.State"
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// The bones game code looks up (muzzle search, footsteps); builders set them.
enum class HumanBodyBones {
    Hips, Spine, Chest, UpperChest, Neck, Head,
    LeftShoulder, RightShoulder, LeftUpperArm, RightUpperArm, LeftLowerArm, RightLowerArm, LeftHand, RightHand,
    LeftUpperLeg, RightUpperLeg, LeftLowerLeg, RightLowerLeg, LeftFoot, RightFoot,
    LastBone
};

class Animator : public Component {
public:
    static constexpr int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    // Runtime state starts from the controller's defaults. Null leaves an animator that warns.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }

    // Parameters, by name or by StringToHash(name).
    bool HasParameter(std::string_view name) const { return HasParameter(StringToHash(name)); }
    bool HasParameter(int id) const;
    int parameterCount() const;
    const AnimatorControllerParameter& GetParameter(int index) const;  // throws std::out_of_range

    // A trigger reads as a bool: set until a transition uses it or it is reset.
    bool GetBool(std::string_view name) const { return GetBoolAt({Id(name), name}); }
    bool GetBool(int id) const { return GetBoolAt({id, {}}); }
    void SetBool(std::string_view name, bool value) { SetBoolAt({Id(name), name}, value); }
    void SetBool(int id, bool value) { SetBoolAt({id, {}}, value); }
    float GetFloat(std::string_view name) const { return GetFloatAt({Id(name), name}); }
    float GetFloat(int id) const { return GetFloatAt({id, {}}); }
    void SetFloat(std::string_view name, float value) { SetFloatAt({Id(name), name}, value, 0.0f, 0.0f); }
    void SetFloat(int id, float value) { SetFloatAt({id, {}}, value, 0.0f, 0.0f); }
    // Eases toward value with a critically damped spring of dampTime seconds; call it every frame.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
        SetFloatAt({Id(name), name}, value, dampTime, deltaTime);
    }
    void SetFloat(int id, float value, float dampTime, float deltaTime) { SetFloatAt({id, {}}, value, dampTime, deltaTime); }
    int GetInteger(std::string_view name) const { return GetIntegerAt({Id(name), name}); }
    int GetInteger(int id) const { return GetIntegerAt({id, {}}); }
    void SetInteger(std::string_view name, int value) { SetIntegerAt({Id(name), name}, value); }
    void SetInteger(int id, int value) { SetIntegerAt({id, {}}, value); }
    void SetTrigger(std::string_view name) { SetTriggerAt({Id(name), name}, true); }
    void SetTrigger(int id) { SetTriggerAt({id, {}}, true); }
    void ResetTrigger(std::string_view name) { SetTriggerAt({Id(name), name}, false); }
    void ResetTrigger(int id) { SetTriggerAt({id, {}}, false); }
    // SetTrigger calls since the last reset, consumed or not: tests ask whether a trigger was pulled.
    int TriggerSetCount(std::string_view name) const { return TriggerSetCountAt({Id(name), name}); }
    int TriggerSetCount(int id) const { return TriggerSetCountAt({id, {}}); }

    // Layers. GetLayerIndex answers -1 for an unknown name; a bad index warns once and does nothing.
    int layerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view layerName) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);  // clamped to 0..1

    // Multiplies the playback rate of every layer; 0 (or below) holds the machine: no time passes,
    // no event fires, no transition is taken. Kept by Rebind, as a setting of the component.
    float speed() const { return speed_; }
    void SetSpeed(float value) { speed_ = value; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    bool keepAnimatorStateOnDisable() const { return keepStateOnDisable_; }
    void SetKeepAnimatorStateOnDisable(bool value) { keepStateOnDisable_ = value; }

    // States. A layer without states answers an empty info.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool IsInTransition(int /*layer*/) const { return false; }  // transitions are cuts
    bool HasState(int layer, int stateHash) const;
    // Goes to the state at once, at normalizedTime; layer -1 takes the first layer that has it.
    // An unknown state warns once.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f) {
        PlayAt(StringToHash(stateName), stateName, layer, normalizedTime);
    }
    void Play(int stateHash, int layer = -1, float normalizedTime = 0.0f) { PlayAt(stateHash, {}, layer, normalizedTime); }

    // Length in seconds of a clip of the controller; an unknown clip warns once and answers 0.
    float GetClipLength(std::string_view clipName) const;

    // Parameters, layer weights and states back to the controller's defaults.
    void Rebind();

    Transform* GetBoneTransform(HumanBodyBones bone) const;  // null when not set or destroyed
    void SetBoneTransform(HumanBodyBones bone, Transform* transform);

    void OnEnable() override;
    void Update() override;

private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
        float velocity = 0.0f;  // damped SetFloat
        int triggerCount = 0;
    };
    struct LayerState {
        float weight = 1.0f;
        int state = -1;
        double time = 0.0;   // normalised
        bool fresh = true;   // nothing has played since entering: an event at the entry time still fires
        int generation = 0;  // bumped on every state change, so an event handler's Play stops the walk
    };

    // A parameter as the caller named it; `name` is empty when it came as a hash.
    struct Key {
        int id;
        std::string_view name;
    };
    static int Id(std::string_view name) { return StringToHash(name); }
    // The parameter index for a read or write of `type`, or -1 after warning.
    int Lookup(Key key, AnimatorControllerParameterType type, bool triggerReadsAsBool = false) const;
    bool GetBoolAt(Key key) const;
    void SetBoolAt(Key key, bool value);
    float GetFloatAt(Key key) const;
    void SetFloatAt(Key key, float value, float dampTime, float deltaTime);
    int GetIntegerAt(Key key) const;
    void SetIntegerAt(Key key, int value);
    void SetTriggerAt(Key key, bool set);
    int TriggerSetCountAt(Key key) const;
    bool CheckLayer(int layer) const;
    void WarnOnce(std::string_view key, const std::string& text) const;
    void Enter(int layer, int state, double normalizedTime);
    void PlayAt(int stateHash, std::string_view stateName, int layer, float normalizedTime);
    bool HasController(const char* what) const;
    void Advance(float seconds);
    // False when the walk must stop (state changed or animator gone).
    bool RaiseEvents(const std::shared_ptr<const AnimatorController>& controller, int layer, double from, double to,
                     bool fresh);
    void TakeTransition(int layer, double from, double to, bool fresh);
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    void Dispatch(const AnimationEvent& event);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    std::vector<LayerState> layers_;
    float speed_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable_ = false;
    bool enabledBefore_ = false;
    std::array<Ref<Transform>, static_cast<std::size_t>(HumanBodyBones::LastBone)> bones_{};
    mutable std::unordered_set<std::string> warned_;
};

}  // namespace engine
