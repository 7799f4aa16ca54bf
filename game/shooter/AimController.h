#pragma once

// The on-screen crosshair of the level's interface. Its main job is geometric: the crosshair's
// screen position becomes the world direction the player's shots travel in. It also keeps the
// current wave's enemies and target, shows the hit marker and remembers the aim sensitivity.
// The crosshair stays where the interface puts it; the camera turns under it.

#include <memory>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/InputAction.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Layers.h"
#include "engine/rx/Disposable.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/BaseMonobehaviour.h"
#include "game/core/ReactiveEvent.h"
#include "game/shooter/PlayerInputActions.h"

class AimController : public BaseMonobehaviour {
public:
    struct Ctx {
        std::shared_ptr<ReactiveEvent<bool>> onTouch;
        std::shared_ptr<ReactiveEvent<bool>> onCanInput;
        std::shared_ptr<ReactiveEvent<bool>> onGrenade;
        std::shared_ptr<ReactiveEvent<engine::Ref<engine::Transform>>> onUnitDead;
        std::shared_ptr<ReactiveEvent<bool>> onPlayerAtPoint;
    };

    static constexpr const char* SENSITIVITY_KEY = "Sensitivity";
    static constexpr float _recoilDuration = 0.2f;
    // Depth of the crosshair's world point in front of the camera, and the aim ray's reach.
    static constexpr float kCrosshairDepth = 8.0f;
    static constexpr float kAimDistance = 500.0f;

    ~AimController() override = default;

    // Creates the input map and hooks the pointer callbacks; takes the bars' rest positions.
    // The scene fields (crosshair, bars, marker, _screenFactor) must be set before it wakes: in a
    // template's build, or on an inactive object that is then activated.
    void Awake() override;
    void OnDestroy() override;

    virtual void Init(std::shared_ptr<ReactiveEvent<bool>> onTouch, std::shared_ptr<ReactiveEvent<bool>> onCanInput,
                      std::shared_ptr<ReactiveEvent<bool>> onGrenade,
                      std::shared_ptr<ReactiveEvent<engine::Ref<engine::Transform>>> onUnitDead,
                      std::shared_ptr<ReactiveEvent<bool>> onPlayerAtPoint, engine::Camera* camera);
    // Direction toward the crosshair's world point, flattened to (x, z).
    virtual engine::Vector2 GetAimDirection(engine::Vector3 fromPosition);
    // Direction from fromPosition to what lies under the crosshair within 500 units, or the
    // camera's ray through the crosshair on a miss.
    virtual engine::Vector3 GetAimDirectionShoot(engine::Vector3 fromPosition);

    void FeedEffect();
    void AddEnemy(const std::vector<engine::Ref<engine::Transform>>* enemyList);
    void RemoveEnemy(const engine::Ref<engine::Transform>& enemy);
    void LoadSensitivity();
    void SetSensitivity(float newSens);
    float GetScaleFactor() const;
    float GetBaseDPI() const;
    void SetRecoilPower(float recoilPower);
    void ToggleActiveCrosshair(bool value) { activeCrosshair = value; }
    void ShowCrosshair(bool value);
    void ChangeRecoil() { _isRecoilActive = !_isRecoilActive; }
    void ChangeMethod() {}

    // Crosshair motion; the level flow does not use it, the crosshair keeps its place.
    void MoveCrosshair(engine::Vector2 input);
    engine::Vector2 ClampToScreenBounds(engine::Vector2 position);
    void AddRecoilToAim();
    void CrosshairShot();
    void Expand();
    void UpdateRecoil();
    void RecoverRecoil();
    // The enemy body under the crosshair, else the last aimed one.
    engine::Ref<engine::Transform> CheckAimCurrentTarget();
    void MagnetToLastAimedTarget();
    void AimAtCurrentTarget();
    void ExpandCrosshairToTarget();
    void ReturnCrosshairToDefault(float smoothSpeed);

    // The crosshair's world point at the aim depth.
    engine::Vector3 CrosshairWorldPoint() const;

    float _sens = 2000.0f;
    engine::LayerMask _layerMask;
    std::vector<engine::Ref<engine::Transform>> enemies;
    engine::Ref<engine::RectTransform> _aimRectTransform;
    float _scaleFactor = 0.0f;
    float _magnitudeDeadZone = 0.075f;
    float attractionSpeed = 5.0f;
    float _screenFactor = 0.0f;
    float _recoilRecoverySpeed = 50.0f;
    float _recoilOffsetValue = 10.0f;
    float _maxRecoilDistanceValue = 30.0f;
    float _recoilPower = 1.0f;
    float _adjustedRecoilOffset = 0.0f;
    float _adjustedMaxRecoilDistance = 0.0f;
    engine::Ref<engine::Image> damageIndicator;
    engine::Ref<engine::RectTransform> up;
    engine::Ref<engine::RectTransform> down;
    engine::Ref<engine::RectTransform> left;
    engine::Ref<engine::RectTransform> right;
    float returnToCenterSpeed = 0.0f;
    float _maxExpand = 200.0f;
    float _expand = 5.0f;
    std::unique_ptr<PlayerInputActions> _inputActions;
    engine::Ref<engine::GameObject> _imageCrosshair;
    bool _firstMove = true;
    bool activeCrosshair = true;
    engine::Vector2 _currentTargetPos{};
    engine::Ref<engine::Transform> currentTarget;
    engine::Ref<engine::Transform> lastAimedTarget;
    bool _isMagnitudeActive = false;
    bool _isRecoilActive = false;
    engine::Vector2 _input{};
    engine::Vector2 _currentRecoilOffset{};
    engine::Vector2 _targetAimPosition{};
    engine::Vector3 _recoilVelocity{};
    engine::Vector3 _targetRecoilPosition{};
    float _maxExpandAmount = 0.0f;
    float _expandAmount = 0.0f;
    engine::Vector2 upDefaultAnchoredPos{}, downDefaultAnchoredPos{}, leftDefaultAnchoredPos{},
        rightDefaultAnchoredPos{};
    engine::Vector2 upTargetAnchoredPos{}, downTargetAnchoredPos{}, leftTargetAnchoredPos{},
        rightTargetAnchoredPos{};
    std::shared_ptr<engine::Tween> damageTween;
    bool _isRecoiling = false;
    float _recoilTimer = 0.0f;
    float _recoilOffset = 10.0f;
    float _maxRecoilDistance = 50.0f;
    engine::Ref<engine::Camera> _mainCamera;
    engine::Vector2 _lastTouchPosition{};
    bool _isTouching = false;
    // Released by the engine with the component, awoken or not; cleared by a second Init.
    std::shared_ptr<engine::CompositeDisposable> _disposables =
        DisposeOnDestroy(std::make_shared<engine::CompositeDisposable>());
    Ctx _ctx;

protected:
    void OnPointerDelta(const engine::CallbackContext& context);
    void OnTouchStarted(const engine::CallbackContext& context);
    void OnTouchEnded(const engine::CallbackContext& context);

private:
    void Kick();
    void DisposeSubscriptions();
    void ReleaseInput();

    std::vector<engine::DisposablePtr> _inputConnections;
};
