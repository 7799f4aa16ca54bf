/*
 * Moves a crosshair over the screen and turns its position into directions for aiming and
 * shooting. Input callbacks keep the latest pointer delta, and separate step methods apply
 * movement, recoil, spread and the pull towards a target to the crosshair's rectangle. World
 * directions come from that rectangle through the camera, so whatever moves the crosshair also
 * moves the shots. Spread works in two stages: shots push target positions outwards, and the four
 * bars then follow those targets. Awake prepares the input and resting positions, and Init must
 * supply the camera before any method that projects through it.
 */
#include "game/shooter/AimController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/tween/Shortcuts.h"
#include "game/gameplay/DamageObservable.h"

namespace {

// Unit vector, or zero when too short to carry a direction.
engine::Vector3 Direction(engine::Vector3 v) {
    const float length = v.magnitude();
    if (length <= 1e-5f) return engine::Vector3{};
    return engine::Vector3{v.x / length, v.y / length, v.z / length};
}

bool IsMobile() { return engine::Engine::Current().device().isMobilePlatform; }

}  // namespace

void AimController::Awake() {
    BaseMonobehaviour::Awake();
    ReleaseInput();  // a second wake must not leave the first map listening
    _inputActions = std::make_unique<PlayerInputActions>();
    auto player = _inputActions->Player();
    // The connections are kept because the callbacks capture this object; ReleaseInput disposes
    // them before it goes away.
    _inputConnections.push_back(
        player.PointerDelta().performed.Add([this](const engine::CallbackContext& c) { OnPointerDelta(c); }));
    _inputConnections.push_back(
        player.TouchContact().performed.Add([this](const engine::CallbackContext& c) { OnTouchStarted(c); }));
    _inputConnections.push_back(
        player.TouchContact().canceled.Add([this](const engine::CallbackContext& c) { OnTouchEnded(c); }));
    player.Enable();

    if (_aimRectTransform) _imageCrosshair = &_aimRectTransform->gameObject();
    if (damageIndicator) damageIndicator->SetEnabled(false);

    // Records where each bar rests and starts its target there, so the crosshair begins without
    // spread. This must run before anything moves the bars, or the moved position would become the
    // resting one.
    auto rest = [](const engine::Ref<engine::RectTransform>& bar, engine::Vector2& home, engine::Vector2& target) {
        if (bar) home = bar->anchoredPosition();
        target = home;
    };
    rest(up, upDefaultAnchoredPos, upTargetAnchoredPos);
    rest(down, downDefaultAnchoredPos, downTargetAnchoredPos);
    rest(left, leftDefaultAnchoredPos, leftTargetAnchoredPos);
    rest(right, rightDefaultAnchoredPos, rightTargetAnchoredPos);

    // Spread is set as a share of the screen width, so it looks alike at different resolutions. It
    // is worked out once here and does not follow a later change of width.
    const float screenSpan = _screenFactor * static_cast<float>(gameObject().engine().screen().width());
    _expandAmount = screenSpan * _expand;
    _maxExpandAmount = screenSpan * _maxExpand;
    _isRecoilActive = !_isRecoilActive;
}

void AimController::OnDestroy() {
    ReleaseInput();
    DisposeSubscriptions();
    BaseMonobehaviour::OnDestroy();
}

// Callbacks are disconnected before the actions are disabled and disposed, so none can fire during
// the teardown. The list is emptied and the pointer reset, which makes a second call harmless.
void AimController::ReleaseInput() {
    for (auto& c : _inputConnections)
        if (c) c->Dispose();
    _inputConnections.clear();
    if (_inputActions) {
        _inputActions->Disable();
        _inputActions->Dispose();
        _inputActions.reset();
    }
}

void AimController::DisposeSubscriptions() {
    // Clear, unlike Dispose, leaves the container usable, and Init relies on that when it adds new
    // subscriptions straight after.
    _disposables->Clear();
}

void AimController::Init(std::shared_ptr<ReactiveEvent<bool>> onTouch, std::shared_ptr<ReactiveEvent<bool>> onCanInput,
                         std::shared_ptr<ReactiveEvent<bool>> onGrenade,
                         std::shared_ptr<ReactiveEvent<engine::Ref<engine::Transform>>> onUnitDead,
                         std::shared_ptr<ReactiveEvent<bool>> onPlayerAtPoint, engine::Camera* camera) {
    // Dropping the earlier subscriptions first means that a repeated Init does not handle one
    // death twice.
    DisposeSubscriptions();
    _ctx = Ctx{std::move(onTouch), std::move(onCanInput), std::move(onGrenade), std::move(onUnitDead),
               std::move(onPlayerAtPoint)};
    if (_ctx.onUnitDead)
        _disposables->Add(
            _ctx.onUnitDead->SubscribeWithSkip([this](const engine::Ref<engine::Transform>& t) { RemoveEnemy(t); }));
    activeCrosshair = true;
    _mainCamera = camera;
    LoadSensitivity();
    if (IsMobile()) _sens /= 50.0f;
    _scaleFactor = GetScaleFactor();
}

// The crosshair's screen position, pushed out to a fixed depth in front of the camera. Both the
// crosshair rectangle and the camera are used without a check, so they must be set before this is
// called.
engine::Vector3 AimController::CrosshairWorldPoint() const {
    const engine::Vector2 screen = _aimRectTransform->position();
    return _mainCamera->ScreenToWorldPoint({screen.x, screen.y, kCrosshairDepth});
}

// A direction on the ground plane: height is dropped after normalising, so the result is shorter
// than 1 when the aim tilts. A direction of (0, 0.6, 0.8) gives (0, 0.8).
engine::Vector2 AimController::GetAimDirection(engine::Vector3 fromPosition) {
    const engine::Vector3 d = Direction(CrosshairWorldPoint() - fromPosition);
    return {d.x, d.z};
}

// The camera's ray finds what lies under the crosshair, then the direction is taken again from the
// firing point to that spot. The muzzle is not at the camera, so using the camera's ray for a near
// target would send the shot beside it.
engine::Vector3 AimController::GetAimDirectionShoot(engine::Vector3 fromPosition) {
    const engine::Vector3 cameraPosition = _mainCamera->transform().position();
    const engine::Vector3 ray = Direction(CrosshairWorldPoint() - cameraPosition);
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(cameraPosition, ray, hit, kAimDistance, _layerMask))
        return Direction(hit.point - fromPosition);
    // A miss keeps the camera's ray: not corrected for the muzzle's offset.
    return ray;
}

void AimController::FeedEffect() {
    if (!damageIndicator) return;
    // A second hit during the fade restarts it. Were the old tween left running, both would write
    // the alpha, and the old one would disable the image when it finished.
    if (damageTween) damageTween->Kill();
    damageIndicator->SetEnabled(true);
    damageIndicator->color.a = 1.0f;
    // The tween's callbacks hold this reference instead of the controller and test it on each use,
    // so they do nothing if the image is destroyed first.
    engine::Ref<engine::Image> marker = damageIndicator;
    // Fades from the alpha of 1 set above to 0 over one second, then disables the image.
    damageTween = engine::DOFade([marker] { return marker ? marker->color.a : 0.0f; },
                                 [marker](const float& a) {
                                     if (marker) marker->color.a = a;
                                 },
                                 0.0f, 1.0f)
                      ->SetLink(marker)
                      ->OnComplete([marker] {
                          if (marker) marker->SetEnabled(false);
                      });
}

// Appends to the enemies already known without looking for duplicates, and makes the last of the
// new ones the target. A null or empty list changes nothing.
void AimController::AddEnemy(const std::vector<engine::Ref<engine::Transform>>* enemyList) {
    if (!enemyList || enemyList->empty()) return;
    enemies.insert(enemies.end(), enemyList->begin(), enemyList->end());
    currentTarget = lastAimedTarget = enemyList->back();
}

void AimController::RemoveEnemy(const engine::Ref<engine::Transform>& enemy) {
    // Erases each matching entry, so an enemy that was added twice is gone after one call. The
    // target then passes to the newest enemy left.
    std::erase(enemies, enemy);
    if (!enemies.empty()) currentTarget = lastAimedTarget = enemies.back();
}

// With no saved value the current sensitivity stays as it is.
void AimController::LoadSensitivity() {
    auto& prefs = engine::Engine::Current().prefs();
    if (prefs.HasKey(SENSITIVITY_KEY)) _sens = prefs.GetFloat(SENSITIVITY_KEY);
}

void AimController::SetSensitivity(float newSens) {
    _sens = newSens;
    auto& prefs = engine::Engine::Current().prefs();
    prefs.SetFloat(SENSITIVITY_KEY, _sens);
    prefs.Save();
    engine::Log::Info("sens: {0}, scaleFactor: {1}", _sens, _scaleFactor);
}

// The smaller of the two ratios wins, so the tighter screen side sets the scale. The reference is
// portrait on a phone and landscape elsewhere: 2560 by 1080 on a desktop gives min(1.33, 1.0) =
// 1.0.
float AimController::GetScaleFactor() const {
    const engine::Screen& screen = gameObject().engine().screen();
    const float w = static_cast<float>(screen.width());
    const float h = static_cast<float>(screen.height());
    if (IsMobile()) return std::min(w / 1080.0f, h / 1920.0f);
    return std::min(w / 1920.0f, h / 1080.0f);
}

float AimController::GetBaseDPI() const { return IsMobile() ? 500.0f : 96.0f; }

// Turns the recoil settings from shares of the screen width into distances, then scales them by
// the weapon's power. Kick and UpdateRecoil read the adjusted values, so call this when the power
// changes. A power of 2 doubles both the kick and its cap.
void AimController::SetRecoilPower(float recoilPower) {
    const float span = _screenFactor * static_cast<float>(gameObject().engine().screen().width());
    _recoilOffset = span * _recoilOffsetValue;
    _recoilPower = recoilPower;
    _adjustedRecoilOffset = _recoilOffset * recoilPower;
    _maxRecoilDistance = span * _maxRecoilDistanceValue;
    _adjustedMaxRecoilDistance = _maxRecoilDistance * recoilPower;
}

void AimController::ShowCrosshair(bool value) {
    if (_imageCrosshair) _imageCrosshair->SetActive(value);
}

void AimController::MoveCrosshair(engine::Vector2 input) {
    const float step = engine::Engine::Current().time().fixedDeltaTime();
    // Scaled by the fixed step, so call this once per fixed update. With a sensitivity of 10, a
    // scale of 1 and a step of 0.02, an input of 50 moves the crosshair by 10.
    const float k = _sens * _scaleFactor * step;
    const engine::Vector2 at = _aimRectTransform->anchoredPosition();
    _aimRectTransform->SetAnchoredPosition(ClampToScreenBounds({at.x + input.x * k, at.y + input.y * k}));
}

engine::Vector2 AimController::ClampToScreenBounds(engine::Vector2 position) {
    engine::RectTransform* parent = _aimRectTransform->parentRectTransform();
    if (!parent) {
        engine::Log::Error("Parent RectTransform not found!");
        return position;
    }
    // Anchored positions count from the parent's centre; keep the whole crosshair inside.
    const engine::Vector2 half{parent->size().x * 0.5f, parent->size().y * 0.5f};
    const engine::Vector2 size = _aimRectTransform->size();
    const engine::Vector2 pivot = _aimRectTransform->pivot();
    // The lower bound is applied last, so it wins if the crosshair is larger than its parent and
    // the bounds cross; std::clamp would be undefined there.
    auto clamp = [](float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); };
    // The pivot decides how much of the crosshair lies on each side of its position. With a parent
    // 1000 wide, a crosshair 100 wide and a pivot of 0.5, x may run from -450 to 450.
    return {clamp(position.x, -half.x + pivot.x * size.x, half.x - (1.0f - pivot.x) * size.x),
            clamp(position.y, -half.y + pivot.y * size.y, half.y - (1.0f - pivot.y) * size.y)};
}

void AimController::Kick() {
    if (_isMagnitudeActive) return;
    // Each shot restarts the timer and adds to what is left of the last kick, so rapid fire builds
    // up until it meets the cap.
    _recoilTimer = _recoilDuration;
    _currentRecoilOffset.y =
        engine::Mathf::Clamp(_currentRecoilOffset.y + _adjustedRecoilOffset, 0.0f, _adjustedMaxRecoilDistance);
    _isRecoiling = true;
}

void AimController::AddRecoilToAim() { Kick(); }

// The full reaction to a shot. While _isMagnitudeActive is set the kick is skipped, but the bars
// still spread.
void AimController::CrosshairShot() {
    Kick();
    Expand();
}

void AimController::Expand() {
    auto spread = [this](const engine::Vector2& home, engine::Vector2& target, engine::Vector2 way) {
        // The limit is tested before the step is added, so a target can end up to one step beyond
        // it. With a limit of 30 and a step of 20 the distance goes 0, 20, 40 and then stops.
        if ((target - home).magnitude() < _maxExpandAmount) target += way * _expandAmount;
    };
    spread(upDefaultAnchoredPos, upTargetAnchoredPos, {0, 1});
    spread(downDefaultAnchoredPos, downTargetAnchoredPos, {0, -1});
    spread(leftDefaultAnchoredPos, leftTargetAnchoredPos, {-1, 0});
    spread(rightDefaultAnchoredPos, rightTargetAnchoredPos, {1, 0});
}

void AimController::UpdateRecoil() {
    if (!_isRecoiling) return;
    const float dt = engine::Engine::Current().time().fixedDeltaTime();
    engine::Vector2 at = _aimRectTransform->anchoredPosition();
    // The offset acts as an upward speed, not a distance: an offset of 100 with a step of 0.02
    // lifts the crosshair by 2.
    at.y += _currentRecoilOffset.y * dt;
    _aimRectTransform->SetAnchoredPosition(at);
    // Paced so that a full kick dies out in exactly the recoil duration: a cap of 100 over 0.2
    // seconds loses 10 per step of 0.02.
    const float back = _adjustedMaxRecoilDistance / _recoilDuration * dt;
    const float y = _currentRecoilOffset.y;
    // A remainder smaller than one step becomes zero, so the offset cannot swing past zero and
    // change sign.
    _currentRecoilOffset.y = std::abs(y) <= back ? 0.0f : y - (y > 0 ? back : -back);
    _recoilTimer -= dt;
    // Recoil ends on whichever comes first, the timer or a spent offset, and anything left over is
    // dropped.
    if (_recoilTimer <= 0.0f || engine::Mathf::Approximately(_currentRecoilOffset.y, 0.0f)) {
        _isRecoiling = false;
        _currentRecoilOffset.y = 0.0f;
    }
}

// Lowers the crosshair again while some offset remains, at a steady rate scaled by the frame time,
// whereas UpdateRecoil uses the fixed step. Once the offset is zero the crosshair stays where it
// is.
void AimController::RecoverRecoil() {
    if (_currentRecoilOffset.y <= 0.0f) return;
    const float amount = _recoilRecoverySpeed * engine::Engine::Current().time().deltaTime();
    _currentRecoilOffset.y = std::max(0.0f, _currentRecoilOffset.y - amount);
    engine::Vector2 at = _aimRectTransform->anchoredPosition();
    at.y -= amount;
    _aimRectTransform->SetAnchoredPosition(at);
}

// Only a collider whose own object carries a BodyDamageObservable counts as a new target. Scenery
// or a miss falls back to the last target aimed at, so the target is not lost when the crosshair
// slips off it.
engine::Ref<engine::Transform> AimController::CheckAimCurrentTarget() {
    const engine::Vector3 cameraPosition = _mainCamera->transform().position();
    const engine::Vector3 ray = Direction(CrosshairWorldPoint() - cameraPosition);
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(cameraPosition, ray, hit, kAimDistance, _layerMask) && hit.collider &&
        hit.collider->GetComponent<BodyDamageObservable>()) {
        currentTarget = lastAimedTarget = hit.transform();
    } else {
        currentTarget = lastAimedTarget;
    }
    return currentTarget;
}

// Membership in the enemy list is checked because the remembered target may since have been
// removed. In that case the first enemy in the list is taken, and lastAimedTarget itself is left
// alone.
void AimController::MagnetToLastAimedTarget() {
    if (lastAimedTarget && std::find(enemies.begin(), enemies.end(), lastAimedTarget) != enemies.end()) {
        currentTarget = lastAimedTarget;
        return;
    }
    engine::Log::Warning("Last aimed target is not valid or not in the current enemies list!");
    if (!enemies.empty()) currentTarget = enemies.front();
}

void AimController::AimAtCurrentTarget() {
    _firstMove = true;
    if (!currentTarget) {
        engine::Log::Warning("No current target to aim at!");
        return;
    }
    // Aims above the target's origin by its vertical scale: a unit of scale 1 standing at y 0 is
    // aimed at y 1.
    const engine::Vector3 top = currentTarget->position() + engine::Vector3{0, currentTarget->localScale().y, 0};
    const engine::Vector3 screen = _mainCamera->WorldToScreenPoint(top);
    _currentTargetPos = {screen.x, screen.y};
    // A fraction of the remaining distance, so the pull eases off as it closes in. A speed of 5
    // with a step of 0.02 covers a tenth of the gap per call; clamping to 1 prevents overshoot at
    // high speeds.
    const float t = engine::Mathf::Clamp01(attractionSpeed * engine::Engine::Current().time().fixedDeltaTime());
    _aimRectTransform->SetPosition(engine::Vector2::Lerp(_aimRectTransform->position(), _currentTargetPos, t));
}

// Moves the visible bars towards their targets and leaves the targets alone. Missing bars are
// skipped.
void AimController::ExpandCrosshairToTarget() {
    const float t = engine::Mathf::Clamp01(returnToCenterSpeed * engine::Engine::Current().time().fixedDeltaTime());
    auto follow = [t](const engine::Ref<engine::RectTransform>& bar, const engine::Vector2& target) {
        if (bar) bar->SetAnchoredPosition(engine::Vector2::Lerp(bar->anchoredPosition(), target, t));
    };
    follow(up, upTargetAnchoredPos);
    follow(down, downTargetAnchoredPos);
    follow(left, leftTargetAnchoredPos);
    follow(right, rightTargetAnchoredPos);
}

// Brings the targets home, not the bars, so ExpandCrosshairToTarget must keep running for the
// crosshair to be seen closing.
void AimController::ReturnCrosshairToDefault(float smoothSpeed) {
    const float t = engine::Mathf::Clamp01(engine::Engine::Current().time().fixedDeltaTime() * smoothSpeed);
    upTargetAnchoredPos = engine::Vector2::Lerp(upTargetAnchoredPos, upDefaultAnchoredPos, t);
    downTargetAnchoredPos = engine::Vector2::Lerp(downTargetAnchoredPos, downDefaultAnchoredPos, t);
    leftTargetAnchoredPos = engine::Vector2::Lerp(leftTargetAnchoredPos, leftDefaultAnchoredPos, t);
    rightTargetAnchoredPos = engine::Vector2::Lerp(rightTargetAnchoredPos, rightDefaultAnchoredPos, t);
}

void AimController::OnPointerDelta(const engine::CallbackContext& context) {
    // On a phone only a finger on the screen moves the aim.
    if (IsMobile() && !_isTouching) {
        // Zeroed rather than left alone, so that an earlier delta does not go on moving the aim.
        _input = engine::Vector2{};
        return;
    }
    _input = context.ReadValue<engine::Vector2>();
}

void AimController::OnTouchStarted(const engine::CallbackContext&) {
    _isTouching = true;
    // If no pointer position is available, the previous one is kept.
    if (auto p = engine::Engine::Current().input().pointerPosition()) _lastTouchPosition = *p;
}

void AimController::OnTouchEnded(const engine::CallbackContext&) {
    _isTouching = false;
    // Lifting the finger may bring no further delta, so the last one is cleared here to stop the
    // crosshair from drifting on.
    _input = engine::Vector2{};
}
