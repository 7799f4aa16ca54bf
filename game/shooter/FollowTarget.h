#pragma once

// The player's look control, on the level's main camera. Each late frame it turns two follow
// points, which the virtual cameras track, by a pitch and a yaw taken from touch drags on a phone or
// from the mouse on a desktop, within the limits the current waypoint sets. The crosshair stays
// where the interface puts it, so turning the view is aiming.
//
// It pauses with the shared pause signal (each notice toggles), stops for good on a win or a loss,
// is held while the player runs between waypoints, and kicks the pitch up on every shot by the
// recoil value the level sets for the weapon in hand.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/core/GUIManagerEvents.h"
#include "game/core/ReactiveEvent.h"

class FollowTarget : public BaseMonobehaviour {
public:
    // The look sensitivity's preference key, spelled as the saved files spell it; the aim
    // controller's "Sensitivity" is another setting.
    static constexpr const char* SENSITIVITY_KEY = "Sensivity";
    static constexpr float kDefaultSensitivity = 0.5f;
    static constexpr float kReferenceDpi = 160.0f;

    ~FollowTarget() override = default;

    void LateUpdate() override;
    void OnDestroy() override;

    // Drops the subscriptions of an earlier Init first. Starts unpaused (the pause signal's replay
    // toggles the initial pause off) and follows the at-point signal's current value.
    void Init(engine::Transform* rightFollowTarget, engine::Transform* leftFollowTarget, const GUIManagerEvents& events,
              std::shared_ptr<ReactiveEvent<bool>> playerAtPoint, std::shared_ptr<ReactiveEvent<>> onShot,
              bool isSniper);

    void CanMoveCamera(bool value);
    void SetBorder(float topClamp, float bottomClamp, float leftClamp, float rightClamp);
    void FollowTargetOff() { _isFollowing = false; }
    void SetRotationSensitivity(float value) { _rotationSensitivity = value; }
    // The weapon's recoil power; each shot kicks clamp01(value) x _maxRecoilAngle degrees.
    void InitRecoil(float recloilValue) { _recoilValue = recloilValue; }
    void AddRecoilPitchNormalized(float normalizedValue);
    void ResetSmoothing();
    bool CanUpdateCamera() const { return _isFollowing && !_isPause; }
    // clamp(currentRotation + input, min, max), the input negated for the x axis.
    float UpdateRotation(float currentRotation, float input, float min, float max, bool isXAxis) const;
    void Dispose();

    float targetPitch() const { return _targetPitch; }
    float targetYaw() const { return _targetYaw; }
    bool isPause() const { return _isPause; }
    bool isFollowing() const { return _isFollowing; }
    float recoilPitchAmount() const { return _recoilPitchAmount; }
    float rotationSensitivity() const { return _rotationSensitivity; }

    engine::Ref<engine::Transform> _leftFollowTarget;
    engine::Ref<engine::Transform> _rightFollowTarget;
    float _rotationalSpeed = 10.0f;
    float _mobileRotationalSpeed = 200.0f;
    float _bottomClamp = -40.0f;
    float _topClamp = 70.0f;
    float _leftClamp = -50.0f;
    float _rightClamp = 50.0f;
    float _smoothTime = 0.1f;
    float _targetPitch = 0.0f;
    float _targetYaw = 0.0f;
    GUIManagerEvents::Signal<> _loseLevel;
    GUIManagerEvents::Signal<> _winLevel;
    // Released by the engine with the component, awoken or not; cleared by a second Init.
    std::shared_ptr<engine::CompositeDisposable> _disposables =
        DisposeOnDestroy(std::make_shared<engine::CompositeDisposable>());
    bool _isFollowing = true;
    bool _isMobile = false;
    bool _isTouching = false;
    engine::Vector2 _lastTouchPosition{};  // not read
    engine::Vector2 _lastAimPosition{};    // not read
    engine::Vector2 _input{};
    float _smoothPitchVelocity = 0.0f;
    float _smoothYawVelocity = 0.0f;
    GUIManagerEvents::Value<float> _zoomSliderValue;
    GUIManagerEvents::Value<float> _sensitivity;
    std::shared_ptr<ReactiveEvent<bool>> _playerAtPoint;
    std::shared_ptr<ReactiveEvent<>> _onShot;
    bool _isFirstTouchFrame = false;
    float _rotationSensitivity = 0.0f;
    float _recoilValue = 0.0f;
    GUIManagerEvents _events;
    bool _isPause = true;
    bool _isSniper = false;
    float _recoilPitchAmount = 0.0f;
    float _recoilRecoverSpeed = 40.0f;
    float _maxRecoilAngle = 2.0f;
    std::optional<int> _aimFingerId;  // not read

private:
    void TouchLook(float deltaTime);
    void MouseLook(float deltaTime);
    void RecoverRecoil(float deltaTime);
    void ApplyRotations();
    float Zoom() const;
};
