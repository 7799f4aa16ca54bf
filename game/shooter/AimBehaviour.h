#pragma once

// The player's aim state. It follows the level's signals, not an aim button: aiming is asked for
// when the player model is ready to shoot and dropped as soon as fire is released. The request
// goes into the animator's "Aim" bool each frame, which the shooting behaviour reads as its
// permission to fire; once aiming is established the behaviour overrides in the manager.

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/rx/Disposable.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "game/core/ReactiveEvent.h"
#include "game/shooter/AimController.h"
#include "game/shooter/GenericBehaviour.h"

class AimBehaviour : public GenericBehaviour {
public:
    ~AimBehaviour() override = default;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LocalFixedUpdate() override {}
    void LocalLateUpdate() override {}

    // Both signals call at once with their current value, then on every later one.
    void Init(std::shared_ptr<ReactiveEvent<bool>> onReadyShoot, std::shared_ptr<ReactiveEvent<bool>> onTouch,
              AimController* aimController);
    void AimOn(bool isAiming);
    void AimOff(bool isAiming);

    // Routines over later frames; they end early when the behaviour is destroyed.
    engine::Task<bool> ToggleAimOn();
    engine::Task<> ToggleAimOff();

    bool IsAiming() const { return _isAiming; }

    std::string aimButton = "Aim";
    std::string shoulderButton = "Aim Shoulder";
    float aimTurnSmoothing = 0.15f;
    engine::Vector3 aimPivotOffset{0.5f, 1.2f, 0.0f};
    engine::Vector3 aimCamOffset{0.0f, 0.4f, -0.7f};
    int aimBool = 0;
    int cornerBool = 0;
    bool aim = false;
    bool peekCorner = false;
    engine::Vector3 initialRootRotation{};
    engine::Vector3 initialHipsRotation{};
    engine::Vector3 initialSpineRotation{};
    std::shared_ptr<ReactiveEvent<bool>> _onReadyShoot;
    std::shared_ptr<ReactiveEvent<bool>> _onTouch;
    // Released by the engine with the component, awoken or not.
    std::shared_ptr<engine::CompositeDisposable> _disposables =
        DisposeOnDestroy(std::make_shared<engine::CompositeDisposable>());
    bool _isAiming = false;
    engine::Ref<AimController> _aimController;

private:
    engine::CancellationTokenSource routines_;
};
