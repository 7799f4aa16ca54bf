/*
 * Turns the level's signals into rig weights. Init subscribes a handler to each signal it reads;
 * the handlers choose a state, and UpdateLerpRigs records it and starts one blend per rig set. A
 * blend is a closure that StartBlend hooks to the frame update and lists in _blends until it
 * finishes or StopAllBlends drops it. _currentRig names the state last asked for, not one fully
 * reached, while _isReadyShoot and _isRuning are still updated during a reload so that its end can
 * choose the next state.
 */
#include "game/shooter/RigController.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "game/core/ReactiveExtensions.h"

namespace {

float FrameTime() { return engine::Engine::Current().time().deltaTime(); }

// Shooting (1) gives 0 and Reloading (4) gives 3. None (-1) gives -2, which matches no set, so
// every weight goes to 0.
int SetIndexOf(RigController::RigState state) { return static_cast<int>(state) - 1; }

}  // namespace

// Signals and grenade timers go first, so none of them can start a blend after the running ones
// are stopped.
void RigController::OnDestroy() {
    DisposeSubscriptions();
    StopAllBlends();
    BaseMonobehaviour::OnDestroy();
}

void RigController::DisposeSubscriptions() {
    _disposables->Clear();
}

void RigController::Init(std::shared_ptr<ReactiveEvent<bool>> onReadyShoot,
                         std::shared_ptr<ReactiveEvent<bool>> onPlayerAtPoint,
                         std::shared_ptr<ReactiveEvent<bool>> onAimGrenade, std::shared_ptr<ReactiveEvent<bool>> onTouch,
                         std::shared_ptr<ReactiveEvent<bool>> onUseGrenade,
                         std::shared_ptr<ReactiveEvent<bool>> onReloading) {
    DisposeSubscriptions();  // a second Init must not leave the first signals connected
    _onReadyShoot = std::move(onReadyShoot);
    _onPlayerAtPoint = std::move(onPlayerAtPoint);
    _onAimGrenade = std::move(onAimGrenade);
    _onTouch = std::move(onTouch);
    _onUseGrenade = std::move(onUseGrenade);
    _onReloading = std::move(onReloading);

    // The handlers run on this component, which outlives none of its subscriptions: OnDestroy
    // disposes them.
    if (_onTouch)
        _disposables->Add(_onTouch->SubscribeWithSkip([this](const bool& value) {
            // Stored first and even during a reload, whose end reads it. The next two calls answer
            // opposite values, so at most one of them acts on a notice.
            ToggleIsReadyShoot(value);
            CoverRig(value);
            FireRig(value);
        }));
    if (_onAimGrenade)
        _disposables->Add(_onAimGrenade->SubscribeWithSkip([this](const bool& value) { MobileGrenadeRig(value); }));
    if (_onUseGrenade)
        _disposables->Add(_onUseGrenade->SubscribeWithSkip([this](const bool& value) { GrenadeRig(value); }));
    if (_onReloading)
        _disposables->Add(_onReloading->SubscribeWithSkip([this](const bool& value) { ReloadRig(value); }));
    // This handler also runs inside Init: from the initial None state, true blends to Cover, while
    // false only marks running.
    if (_onPlayerAtPoint)
        _disposables->Add(_onPlayerAtPoint->Subscribe([this](const bool& value) { OffRigs(value); }));
}

void RigController::ReloadRig(bool value) {
    if (value) {
        // Also ends a layer fade left from the last reload, which would pull the weight set below
        // back toward 0.
        StopAllBlends();
        _isReloading = true;
        if (auto* a = animator.get()) a->SetLayerWeight(layerIndex, 1.0f);
        UpdateLerpRigs(RigState::Reloading, 1.0f);
        return;
    }
    _isReloading = false;
    // Back to 0 over a second: the reload layer must not keep posing the arms once the reload ends.
    LerpLayerWeight(animator.get(), layerIndex, 0.0f, 4.0f * _duration);
    // Readiness to shoot wins over running; with _duration at 0.25 the running case takes 0.5 s
    // and the others 0.25 s.
    if (_isReadyShoot) {
        UpdateLerpRigs(RigState::Shooting, 1.0f);
    } else if (_isRuning) {
        _isRuning = false;
        UpdateLerpRigs(RigState::Cover, 2.0f);
    } else {
        UpdateLerpRigs(RigState::Cover, 1.0f);
    }
}

void RigController::SetRigs(const std::vector<WeaponRig::RigPreset>& presets) {
    for (std::size_t i = 0; i < presets.size(); ++i) {
        // Checked as the loop goes: with 3 presets and 2 components, the first two are posed
        // before the throw.
        if (i >= _rigsComponents.size())
            throw std::out_of_range(fmt::format("RigController._rigsComponents: index {} is out of range ({} entries)",
                                                i, _rigsComponents.size()));
        if (auto* component = _rigsComponents[i].get()) component->SetTransform(presets[i]);
    }
}

void RigController::SetChestRotation(float value) {
    if (auto* chest = _chest.get()) chest->data.offset = engine::Vector3{0.0f, value, 0.0f};
}

void RigController::SetLowChestRotation(float value) {
    if (auto* lowChest = _lowChest.get()) lowChest->data.offset = engine::Vector3{0.0f, value, 0.0f};
}

// Leaves running blends alone, so a caller that wants these weights to last must stop them first.
void RigController::UpdateRigs(RigState state) {
    // Recorded, so that the blend back after a grenade is not taken for the state already shown.
    _currentRig = state;
    for (std::size_t i = 0; i < _rigs.size(); ++i)
        if (auto* rig = _rigs[i].get()) rig->SetWeight(static_cast<int>(i) == SetIndexOf(state) ? 1.0f : 0.0f);
}

void RigController::UpdateLerpRigs(RigState state, float timeScale) {
    if (state == _currentRig) return;
    _currentRig = state;
    // Earlier blends are not stopped here; callers that need a clean start call StopAllBlends
    // themselves.
    for (std::size_t i = 0; i < _rigs.size(); ++i)
        LerpRigWeight(_rigs[i].get(), static_cast<int>(i) == SetIndexOf(state) ? 1.0f : 0.0f, _duration * timeScale);
}

void RigController::FireRig(bool value) {
    if (!value || _currentRig == RigState::Shooting) return;
    UpdateLerpRigs(RigState::Shooting, 2.0f);
}

void RigController::CoverRig(bool value) {
    // During a reload the change is left to ReloadRig(false), which reads the flag the touch
    // handler has just stored.
    if (value || _isReloading || _currentRig == RigState::Cover) return;
    StopAllBlends();
    UpdateLerpRigs(RigState::Cover, 1.0f);
}

void RigController::OffRigs(bool value) {
    // Recorded before the reload check, so that a move begun during a reload is known when it
    // ends.
    _isRuning = !value;
    if (_isReloading) return;
    if (value) {
        UpdateLerpRigs(RigState::Cover, 2.0f);
        return;
    }
    StopAllBlends();
    UpdateLerpRigs(RigState::None, 2.0f);
}

void RigController::GrenadeRig(bool value) {
    if (value) TriggerTemporaryRigDisable(true);
}

void RigController::MobileGrenadeRig(bool value) {
    // Acts when aiming ends (false), whereas GrenadeRig acts on true; both blank the rigs the same
    // way.
    if (!value) TriggerTemporaryRigDisable(true);
}

void RigController::TriggerTemporaryRigDisable(bool triggerCondition) {
    if (!triggerCondition) return;
    // A blend still running would undo the blanking within a few frames.
    StopAllBlends();
    UpdateRigs(RigState::None);
    auto timer = ReactiveExtensions::DelayedCall(kGrenadeBlankSeconds, [this] {
        // The state is chosen when the timer fires, so a touch during the wait counts; if that
        // state is already current, nothing happens.
        UpdateLerpRigs(_isReadyShoot ? RigState::Shooting : RigState::Cover, 1.0f);
    });
    if (timer) _disposables->Add(std::move(timer));
}

void RigController::LerpRigWeight(engine::Rig* rig, float targetWeight, float duration) {
    if (!rig) return;
    engine::Ref<engine::Rig> target(rig);
    // Read at the call, so a blend that replaces a half-finished one goes on from the weight
    // reached, without a jump.
    const float start = rig->weight();
    float elapsed = 0.0f;
    StartBlend([target, start, targetWeight, duration, elapsed](float dt) mutable {
        engine::Rig* r = target.get();
        if (!r) return true;
        // A duration of 0 or less lands on the target in the first step and never reaches the
        // division below.
        if (elapsed >= duration) {
            r->SetWeight(targetWeight);
            return true;
        }
        elapsed += dt;
        // From 0 to 1 over 0.25 s with frames of 0.1 s, the weights are 0.4, 0.8 and then 1, the
        // last clamped from 1.2.
        r->SetWeight(start + engine::Mathf::Clamp01(elapsed / duration) * (targetWeight - start));
        if (elapsed < duration) return false;
        r->SetWeight(targetWeight);
        return true;
    });
}

void RigController::LerpLayerWeight(engine::Animator* targetAnimator, int targetLayer, float targetWeight,
                                    float duration) {
    if (!targetAnimator) return;
    engine::Ref<engine::Animator> target(targetAnimator);
    const float start = targetAnimator->GetLayerWeight(targetLayer);
    float elapsed = 0.0f;
    // Same steps as LerpRigWeight, for an animator layer; a destroyed animator ends the blend.
    StartBlend([target, targetLayer, start, targetWeight, duration, elapsed](float dt) mutable {
        engine::Animator* a = target.get();
        if (!a) return true;
        if (elapsed >= duration) {
            a->SetLayerWeight(targetLayer, targetWeight);
            return true;
        }
        elapsed += dt;
        a->SetLayerWeight(targetLayer, start + engine::Mathf::Clamp01(elapsed / duration) * (targetWeight - start));
        if (elapsed < duration) return false;
        a->SetLayerWeight(targetLayer, targetWeight);
        return true;
    });
}

void RigController::LerpWeightRig(engine::Rig& rig, float startWeight, float targetWeight) {
    // The caller sets _isLerping to begin and passes the same start weight each frame; the last
    // step clears both shared fields for the next blend.
    if (!_isLerping) return;
    _elapsedTime += FrameTime();
    const float t = _duration > 0.0f ? engine::Mathf::Clamp01(_elapsedTime / _duration) : 1.0f;
    rig.SetWeight(startWeight + t * (targetWeight - startWeight));
    if (t < 1.0f) return;
    rig.SetWeight(targetWeight);
    _isLerping = false;
    _elapsedTime = 0.0f;
}

void RigController::StartBlend(std::function<bool(float)> step) {
    // The closure needs the subscription that StartUpdate returns only after taking the closure,
    // so both share this slot, filled once the call returns.
    auto handle = std::make_shared<engine::DisposablePtr>();
    engine::Ref<RigController> self(this);
    *handle = ReactiveExtensions::StartUpdate([self, handle, step = std::move(step)]() mutable {
        RigController* me = self.get();
        // The order matters: once the controller is gone, the step is not run and the blend just
        // ends.
        if (!me || step(FrameTime())) {
            const engine::DisposablePtr finished = *handle;  // keeps the handle alive while it is removed
            if (me) me->_blends.erase(std::remove(me->_blends.begin(), me->_blends.end(), finished), me->_blends.end());
            handle->reset();  // breaks the closure's hold on its own handle
            // Disposed last and through the local copy, so nothing captured is read after the
            // subscription ends.
            if (finished) finished->Dispose();
        }
    });
    _blends.push_back(*handle);
}

void RigController::StopAllBlends() {
    std::vector<engine::DisposablePtr> running;
    // Emptied before disposing, so the loop walks a list that no blend can alter.
    running.swap(_blends);
    for (auto& blend : running)
        if (blend) blend->Dispose();
}
