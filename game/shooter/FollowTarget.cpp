/*
 * Turns finger or mouse movement into a clamped pitch and yaw and writes them to both follow
 * targets. Init stores the targets and subscribes to the level's events, which pause the look,
 * switch following, add recoil and change sensitivity. Each late frame then takes the touch or the
 * mouse path and pays out pending recoil on top. Touch is smoothed, while the mouse acts at once.
 */
#include "game/shooter/FollowTarget.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/input/InputControls.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/ui/EventSystem.h"

namespace {

// Casts the finger's position through the interface; with no event system nothing can cover it.
bool OverInterface(const engine::Touch& touch) {
    engine::EventSystem* system = engine::EventSystem::current();
    if (!system) return false;
    engine::PointerEventData data(system);
    data.position = touch.position;
    std::vector<engine::RaycastResult> hits;
    system->RaycastAll(data, hits);
    return !hits.empty();
}

}  // namespace

void FollowTarget::OnDestroy() {
    Dispose();
    BaseMonobehaviour::OnDestroy();
}

void FollowTarget::Dispose() {
    _disposables->Clear();
}

void FollowTarget::Init(engine::Transform* rightFollowTarget, engine::Transform* leftFollowTarget,
                        const GUIManagerEvents& events, std::shared_ptr<ReactiveEvent<bool>> playerAtPoint,
                        std::shared_ptr<ReactiveEvent<>> onShot, bool isSniper) {
    // Old subscriptions go first: a pause handler subscribed twice would toggle twice and cancel
    // itself.
    if (_disposables->Count() != 0) Dispose();

    _rightFollowTarget = rightFollowTarget;
    _leftFollowTarget = leftFollowTarget;
    _playerAtPoint = std::move(playerAtPoint);
    _events = events;
    _onShot = std::move(onShot);
    _isFollowing = true;
    // Must be set before the pauseGame subscription, whose immediate replay flips it to false.
    _isPause = true;
    _loseLevel = _events.showLose;
    _winLevel = _events.showWin;

    // Its replay unpauses at once; every later notice toggles.
    if (_events.pauseGame)
        _disposables->Add(_events.pauseGame->Subscribe([this] {
            ResetSmoothing();
            _isPause = !_isPause;
        }));

    _zoomSliderValue = _events.zoomLevel;

    if (_loseLevel) _disposables->Add(_loseLevel->SubscribeWithSkip([this] { FollowTargetOff(); }));
    if (_winLevel) _disposables->Add(_winLevel->SubscribeWithSkip([this] { FollowTargetOff(); }));

    if (_playerAtPoint)
        _disposables->Add(_playerAtPoint->Subscribe([this](const bool& atPoint) { CanMoveCamera(atPoint); }));

    // The replay at once kicks by the recoil value set so far (0 on a fresh camera).
    if (_onShot)
        _disposables->Add(_onShot->Subscribe([this] {
            // Shots only add to a pending amount, at most _maxRecoilAngle each; RecoverRecoil
            // turns it into pitch over the next frames.
            if (_isFollowing) _recoilPitchAmount += engine::Mathf::Clamp01(_recoilValue) * _maxRecoilAngle;
        }));

    _isMobile = gameObject().engine().device().isMobilePlatform;
    if (_isMobile) {
        _isSniper = isSniper;
        _rotationalSpeed = _mobileRotationalSpeed;
    }

    // The stored preference is read before subscribing, so that a value from the event replaces it
    // and not the reverse.
    _rotationSensitivity = engine::Engine::Current().prefs().GetFloat(SENSITIVITY_KEY, kDefaultSensitivity);
    _sensitivity = _events.sensivity;
    if (_sensitivity)
        _disposables->Add(_sensitivity->Subscribe([this](const float& value) { SetRotationSensitivity(value); }));
}

// Forgetting the touch makes TouchLook drop the first frame after the change, so movement from a
// finger already down does not jerk the view.
void FollowTarget::CanMoveCamera(bool value) {
    _isFollowing = value;
    if (_isMobile) {
        _isTouching = false;
        _isFirstTouchFrame = true;
        _input = engine::Vector2{};
    }
    ResetSmoothing();
}

void FollowTarget::SetBorder(float topClamp, float bottomClamp, float leftClamp, float rightClamp) {
    _topClamp = topClamp;
    _bottomClamp = bottomClamp;
    _leftClamp = leftClamp;
    _rightClamp = rightClamp;
}

void FollowTarget::AddRecoilPitchNormalized(float normalizedValue) {
    if (!_isFollowing) return;
    _recoilPitchAmount += engine::Mathf::Clamp01(normalizedValue) * _maxRecoilAngle;
}

void FollowTarget::ResetSmoothing() {
    _smoothPitchVelocity = 0.0f;
    _smoothYawVelocity = 0.0f;
}

// Pitch runs against the input: from 10, an input of 4 gives 6 on the x axis and 14 on the other,
// before clamping.
float FollowTarget::UpdateRotation(float currentRotation, float input, float min, float max, bool isXAxis) const {
    if (isXAxis) input = -input;
    return engine::Mathf::Clamp(currentRotation + input, min, max);
}

float FollowTarget::Zoom() const { return _zoomSliderValue ? _zoomSliderValue->Value() : 0.0f; }

void FollowTarget::LateUpdate() {
    if (!CanUpdateCamera()) return;
    const float dt = engine::Engine::Current().time().deltaTime();
    if (_isMobile) TouchLook(dt);
    else MouseLook(dt);
    RecoverRecoil(dt);
}

void FollowTarget::TouchLook(float deltaTime) {
    _isTouching = false;
    _input = engine::Vector2{};
    for (const engine::Touch& touch : engine::Engine::Current().input().touches()) {
        if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) continue;
        // On a sniper level the scope and fire controls lie under the fingers.
        if (_isSniper && OverInterface(touch)) continue;
        // A resting finger counts as touching with no movement, so smoothing goes on; deltas of
        // several moving fingers add up.
        _isTouching = true;
        if (touch.phase == engine::TouchPhase::Moved) _input = _input + touch.deltaPosition;
    }
    // With no finger down the smoothing stops too, and the angles stay as they are.
    if (!_isTouching) return;
    if (_isFirstTouchFrame) {
        _isFirstTouchFrame = false;
        return;
    }

    const engine::Screen& screen = gameObject().engine().screen();
    float dpi = screen.dpi();
    // Some screens report no density; the fallback avoids dividing by zero. The width is then in
    // reference-density pixels: 2400 pixels at twice the reference density count as 1200.
    if (dpi <= 0.0f) dpi = kReferenceDpi;
    const float width = static_cast<float>(screen.width()) / (dpi / kReferenceDpi);
    // Zooming in slows the look down to a fifth.
    const float factor =
        _rotationSensitivity * _rotationalSpeed * (0.2f + 0.8f * engine::Mathf::Clamp01(1.0f - Zoom()));
    // Dragging up lowers the pitch. A 60 pixel drag over a width of 1200 with a factor of 100 asks
    // for 5 degrees.
    const float pitch = _targetPitch - _input.y / width * factor;
    const float yaw = _targetYaw + _input.x / width * factor;
    engine::Log::Info("targetPitch: {}, targetYaw: {}", pitch, yaw);

    constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();
    // The goal is clamped before smoothing, and the velocity member carries the motion from frame
    // to frame, which is why ResetSmoothing clears it after an interruption.
    _targetPitch = engine::Mathf::SmoothDamp(_targetPitch, engine::Mathf::Clamp(pitch, _bottomClamp, _topClamp),
                                             _smoothPitchVelocity, _smoothTime, kNoSpeedLimit, deltaTime);
    _targetYaw = engine::Mathf::SmoothDamp(_targetYaw, engine::Mathf::Clamp(yaw, _leftClamp, _rightClamp),
                                           _smoothYawVelocity, _smoothTime, kNoSpeedLimit, deltaTime);
    ApplyRotations();
}

void FollowTarget::MouseLook(float deltaTime) {
    const engine::Input& input = engine::Engine::Current().input();
    engine::Vector2 m = input.mousePresent() ? input.ReadControl(engine::controls::kMouseDelta) : engine::Vector2{};
    m = m * (_rotationalSpeed * deltaTime * _rotationSensitivity);
    const float zoom = Zoom();
    // Zoom slows the mouse but never stops it at full zoom: 0.5 leaves 0.6 of the movement and 1
    // leaves 0.1.
    if (zoom > 0.0f) m = m * (1.1f - zoom);
    _targetPitch = engine::Mathf::Clamp(_targetPitch - m.y, _bottomClamp, _topClamp);
    _targetYaw = engine::Mathf::Clamp(_targetYaw + m.x, _leftClamp, _rightClamp);
    ApplyRotations();
}

void FollowTarget::RecoverRecoil(float deltaTime) {
    if (_recoilPitchAmount <= 0.0f) return;
    // The step never exceeds what is pending, so the amount ends at exactly 0. With 3 degrees
    // pending, a speed of 60 and frames of 0.02 s, the steps are 1.2, 1.2 and 0.6.
    const float step = std::min(_recoilPitchAmount, _recoilRecoverSpeed * deltaTime);
    _targetPitch = engine::Mathf::Clamp(_targetPitch - step, _bottomClamp, _topClamp);
    // The amount is used up even where the clamp holds the pitch, so no recoil is left waiting at
    // the border.
    _recoilPitchAmount -= step;
    ApplyRotations();
}

// Both targets get the same angles, so they stay aligned whichever one is in use; either may be
// absent.
void FollowTarget::ApplyRotations() {
    const engine::Vector3 euler{_targetPitch, _targetYaw, 0.0f};
    if (auto* left = _leftFollowTarget.get()) left->SetLocalEulerAngles(euler);
    if (auto* right = _rightFollowTarget.get()) right->SetLocalEulerAngles(euler);
}
