/*
 * Turns the aim signal and an animation event into the steps of a GrenadeProjectile. A press
 * creates the grenade in the hand and starts its preview, a release pays for it and fixes its
 * target, and the event launches it. _isActive is true between press and release, and
 * grenadeProjectile keeps the grenade reachable until the event comes.
 */
#include "game/units/GrenadeSkill.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "game/sound/SoundManager.h"
#include "game/units/GrenadeProjectile.h"

// Registered at construction, so the event has its handler whether or not Init has run.
GrenadeSkill::GrenadeSkill() { OnAnimationEvent(kThrowEvent, [this] { ThrowGrenade(); }); }

void GrenadeSkill::Init(std::shared_ptr<ReactiveEvent<bool>> onGrenade,
                        std::shared_ptr<ReactiveEvent<bool>> onCanGrenadeInput,
                        std::shared_ptr<ReactiveEvent<bool>> onCanFire,
                        std::shared_ptr<engine::IntReactiveProperty> grenadeCount) {
    _onGrenade = std::move(onGrenade);
    _onCanGrenadeInput = std::move(onCanGrenadeInput);
    _onCanFire = std::move(onCanFire);
    _grenadeCount = std::move(grenadeCount);
    if (_onGrenade)
        _disposables.push_back(_onGrenade->SubscribeWithSkip([this](const bool& value) {
            // The count is tested for releases too. With one grenade left, the press passes at 1,
            // the release also passes at 1 and only then lowers it to 0, so the next press is
            // ignored.
            if (_grenadeCount && _grenadeCount->Value() >= 1) PreThrowGrenade(value);
        }));
}

void GrenadeSkill::PreThrowGrenade(bool value) {
    if (value && !_isActive) {
        // Checked before the input is refused, so a broken template cannot lock the input.
        if (!_grenadePrefab.build) {
            engine::Log::Error("GrenadeSkill: no grenade template to take into the hand");
            return;
        }
        // Both signals are lowered here and handed to the grenade below, whose explosion raises
        // them again.
        if (_onCanGrenadeInput) _onCanGrenadeInput->Notify(false);
        if (_onCanFire) _onCanFire->Notify(false);
        _isActive = true;
        engine::Transform* hand = _rightHand.get();
        engine::GameObject& go =
            engine::Instantiate(_grenadePrefab, transform().position(), engine::Quaternion::identity, hand);
        // The grenade is a child of the hand, so a local position of zero puts it exactly there.
        go.transform().SetLocalPosition(engine::Vector3::zero);
        grenadeProjectile = go.GetComponent<GrenadeProjectile>();
        GrenadeProjectile* grenade = grenadeProjectile.get();
        if (!grenade) {
            engine::Log::Error("GrenadeSkill: the grenade template carries no GrenadeProjectile");
            return;
        }
        grenade->Init(_onCanGrenadeInput, _onCanFire);
        grenade->SetLevelPlaying(_isLevelPlaying);
        // Comes after Init and SetLevelPlaying, so the grenade has its signals and its level test
        // before it starts to run.
        grenade->Construct(target.get(), hand ? hand->position() : transform().position());
        return;
    }
    if (!_isActive) return;  // a release with nothing in the hand
    if (_grenadeCount) _grenadeCount->SetValue(_grenadeCount->Value() - 1);
    // Clearing the flag is what lets ThrowGrenade accept the animation event.
    _isActive = false;
    if (GrenadeProjectile* grenade = grenadeProjectile.get()) grenade->StopUpdateTrajectory();
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayThrowGrenadeSound();
}

void GrenadeSkill::ThrowGrenade() {
    // A grenade still being aimed is not spent yet, so the event cannot throw it.
    GrenadeProjectile* grenade = grenadeProjectile.get();
    if (!grenade || grenade->isThrown() || _isActive) return;
    grenade->StartThrow();
    if (engine::Animator* animator = _animator.get()) animator->SetBool(GRENADE_KEY, false);
}

void GrenadeSkill::OnDestroy() {
    // The subscription captures this, so it must end together with the component.
    auto disposables = std::move(_disposables);
    _disposables.clear();
    for (auto& d : disposables)
        if (d) d->Dispose();
    BaseMonobehaviour::OnDestroy();
}
