/*
 * Runs the player's weapon slots, firing and reloading. AddWeapon puts a weapon in the slot of its
 * type and ChangeWeapon makes it active, setting the muzzle and the damage that later shots use.
 * Update fires through ShootWeapon while isShooting is set; each shot raises burstShotCount, which
 * holds back the next until ShotDecay clears it. Reload closes automatic fire through _endReload,
 * and two timers in turn end the reload and open fire again. Subscriptions, timers and the effect
 * pool all sit in _disposables, which OnDestroy releases.
 */
#include "game/shooter/ShootBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/ReactiveExtensions.h"
#include "game/enums/EnumNames.h"
#include "game/gameplay/HealthInfo.h"
#include "game/gameplay/UnitView.h"
#include "game/pool/ShotEffectPool.h"
#include "game/shooter/AimBehaviour.h"
#include "game/shooter/AimController.h"
#include "game/shooter/BasicBehaviour.h"
#include "game/shooter/SniperBullet.h"
#include "game/sound/SoundManager.h"

namespace {

const engine::Time& Clock() { return engine::Engine::Current().time(); }

// The "Weapon" pose of a weapon class; 0 leaves the animator's value as it is.
int PoseOf(const InteractiveWeapon& weapon) {
    // A rifle in SEMI mode shares pose 3 with the shotgun and the sniper rifle; in its other modes
    // it takes pose 2.
    switch (weapon.type) {
        case InteractiveWeaponType::PISTOL: return 1;
        case InteractiveWeaponType::RIFLE: return weapon.mode == InteractiveWeapon::WeaponMode::SEMI ? 3 : 2;
        case InteractiveWeaponType::SHOTGUN:
        case InteractiveWeaponType::SNIPER: return 3;
        default: return 0;
    }
}

}  // namespace

void ShootBehaviour::Awake() {
    GenericBehaviour::Awake();
    // The clips are copied here, so they must be assigned before Awake. Shotgun and sniper rifle
    // share one, and Reload uses a fallback length for a type without a clip.
    reloadAnimations = {{WeaponType::PISTOL, reloadPistolAnimation},
                        {WeaponType::RIFLE, reloadRifleAnimation},
                        {WeaponType::SHOTGUN, reloadShotGunAnimation},
                        {WeaponType::SNIPER, reloadShotGunAnimation}};
    weaponTypeInt = engine::Animator::StringToHash("Weapon");
    changeWeaponTrigger = engine::Animator::StringToHash("ChangeWeapon");
    shootingTrigger = engine::Animator::StringToHash("Shooting");
    coveringBool = engine::Animator::StringToHash("Cover");
    aimBool = engine::Animator::StringToHash("Aim");
    blockedAimBool = engine::Animator::StringToHash("BlockedAim");
    reloadBool = engine::Animator::StringToHash("Reload");
    aimBehaviour = GetComponent<AimBehaviour>();
    // Slot 0 stays empty and stands for no weapon, which is why other methods test for 1 and
    // above.
    weapons.assign(kSlotCount, nullptr);
    slotMap = {{WeaponType::NONE, 0},
               {WeaponType::RIFLE, 1},
               {WeaponType::SHOTGUN, 2},
               {WeaponType::PISTOL, 3},
               {WeaponType::SNIPER, 4}};

    // Kept for the rigs of other behaviours; shooting itself does not read them.
    if (engine::Animator* anim = behaviourManager ? behaviourManager->GetAnim() : nullptr) {
        using Bone = engine::HumanBodyBones;
        hips = anim->GetBoneTransform(Bone::Hips);
        spine = anim->GetBoneTransform(Bone::Spine);
        // When the skeleton has a bone between hips and spine, hips becomes the spine's direct
        // parent instead of the Hips bone.
        if (spine && hips && spine->parent() != hips.get()) hips = spine->parent();
        chest = anim->GetBoneTransform(Bone::Chest);
        rightHand = anim->GetBoneTransform(Bone::RightHand);
        leftArm = anim->GetBoneTransform(Bone::LeftUpperArm);
    }
}

void ShootBehaviour::OnDestroy() {
    // Ends the signal handlers and any pending reload timer before the base class cleans up.
    _disposables->Dispose();
    GenericBehaviour::OnDestroy();
}

// Expects one call per behaviour, as each call adds its own subscriptions to _disposables.
void ShootBehaviour::Init(std::shared_ptr<ReactiveEvent<bool>> onTouch, std::shared_ptr<ReactiveEvent<>> onReload,
                          std::shared_ptr<ReactiveEvent<bool>> onReadyShoot, AimController* aimController,
                          std::shared_ptr<ReactiveEvent<bool>> onReloading,
                          std::shared_ptr<ReactiveEvent<>> onChangeWeapon, std::shared_ptr<ReactiveEvent<>> onShot,
                          std::shared_ptr<engine::ReactiveProperty<bool>> effectParticle, float damageDealtCoef,
                          engine::VirtualCamera* virtualCamera) {
    _onTouch = std::move(onTouch);
    _onReload = std::move(onReload);
    _onReadyShoot = std::move(onReadyShoot);
    _aimController = aimController;
    _onReloading = std::move(onReloading);
    _onChangeWeapon = std::move(onChangeWeapon);
    _onShot = std::move(onShot);
    _effectParticle = std::move(effectParticle);
    // ChangeWeapon reads this when it builds the damage context, so a weapon made active before
    // Init keeps the earlier coefficient until the next change.
    _damageDealtCoef = damageDealtCoef;
    _vcam = virtualCamera;
    // The handlers hold a reference they test before use, so a late notice does nothing once the
    // behaviour is gone.
    engine::Ref<ShootBehaviour> self(this);
    if (_onReload) _disposables->Add(_onReload->Subscribe([self] {
        if (self) self->Reload();
    }));
    if (_onReadyShoot) _disposables->Add(_onReadyShoot->Subscribe([self](const bool& ready) {
        if (self) self->ToogleisShootReady(ready);
    }));
}

void ShootBehaviour::InitSniperMod(std::shared_ptr<BulletEvent> onBulletFired,
                                   std::shared_ptr<BulletEvent> onBulletDestroyed, engine::Transform* bulletHolder,
                                   std::shared_ptr<ReactiveEvent<bool>> onSniperMod,
                                   std::shared_ptr<engine::ReactiveProperty<float>> headShotCounter) {
    _onBulletFired = std::move(onBulletFired);
    // Without a counter from the caller, the present one stays in place.
    if (headShotCounter) _headShotCounter = std::move(headShotCounter);
    _onBulletDestroyed = std::move(onBulletDestroyed);
    _bulletHolder = bulletHolder;
    _onSniperMod = std::move(onSniperMod);
    engine::Ref<ShootBehaviour> self(this);
    // Takes effect from the next notice; the signal's value at this moment is not applied.
    if (_onSniperMod) _disposables->Add(_onSniperMod->SubscribeWithSkip([self](const bool& on) {
        if (self) self->SniperModIsActive(on);
    }));
}

void ShootBehaviour::SniperModIsActive(bool value) {
    // Turning the mode on and turning it off both start the count again from 0.
    _sniperBulletMod = value;
    _shotCounter = 0;
}

void ShootBehaviour::Update() {
    const float dt = Clock().deltaTime();
    if (engine::VirtualCamera* cam = _vcam.get()) {
        // Each frame covers a share of the remaining way: a return speed of 5 and a frame of 0.02
        // s cover a tenth of it. The clamp keeps a long frame from overshooting the target.
        _currentRotation =
            engine::Vector3::Lerp(_currentRotation, _targetRotation, engine::Mathf::Clamp01(_recoilReturnSpeed * dt));
        cam->transform().SetLocalEulerAngles(_currentRotation);
    }
    if (_currentSpread > _minSpread)
        _currentSpread = engine::Mathf::Max(_currentSpread - _spreadRecoveryRate * dt, _minSpread);
    // Needs a real slot, no shot still decaying and no reload under way or just ended; ShootWeapon
    // then makes its own checks of time and aim.
    if (activeWeapon >= 1 && isShooting && burstShotCount == 0 && _endReload) ShootWeapon(activeWeapon, true);
    if (isShotAlive) ShotDecay();
    // Read at the end, so the shot above was judged by the Aim value of the frame before.
    if (engine::Animator* anim = behaviourManager ? behaviourManager->GetAnim() : nullptr)
        isAiming = anim->GetBool(aimBool);
}

// Gives null for a slot outside the range, an empty slot and a weapon that has been destroyed, so
// callers need just one test.
InteractiveWeapon* ShootBehaviour::WeaponInSlot(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(weapons.size())) return nullptr;
    return weapons[static_cast<std::size_t>(slot)].get();
}

int ShootBehaviour::SlotOf(WeaponType type) const {
    auto it = slotMap.find(type);
    return it == slotMap.end() ? -1 : it->second;
}

void ShootBehaviour::ShootWeapon(int weapon, bool /*firstShot*/) {
    InteractiveWeapon* w = WeaponInSlot(weapon);
    if (!w || !gunMuzzle) return;
    engine::Animator* anim = behaviourManager ? behaviourManager->GetAnim() : nullptr;
    // These checks come before the weapon is asked to shoot, so a refusal here leaves it
    // untouched.
    if (Clock().time() < _nextShotTime || !isAiming || isAimBlocked) return;
    if (anim && anim->GetBool(reloadBool)) return;
    if (!w->Shoot()) return;

    // A zero fire rate is broken data: the gate then lets one shot through per decay.
    _nextShotTime = Clock().time() + (w->fireRate > 0.0f ? 1.0f / w->fireRate : 0.0f);
    // Closes the gate in Update; ShotDecay sets it back to 0.
    burstShotCount++;
    if (anim) anim->SetTrigger(shootingTrigger);

    const engine::Ref<engine::Transform> muzzle = gunMuzzle;
    const engine::Vector3 origin = muzzle->position();
    // Origin and direction are fixed before the shot is announced, so a listener that moves the
    // muzzle does not bend this shot.
    engine::Vector3 direction = _aimController ? _aimController->GetAimDirectionShoot(origin) : muzzle->forward();
    if (_onShot) _onShot->Notify();

    bool impactSoundPlayed = false;
    // A count of 0 casts no ray, yet the impulse, the sound and the decay after the loop still
    // run.
    for (int i = 0; static_cast<float>(i) < w->bulletCount; ++i) {
        // Each pellet spreads from the last one's direction, so the pattern drifts.
        if (w->type == WeaponType::SHOTGUN) direction = CalculateShotgunSpreadDirection(direction, _shotgunSpreadRadius);
        const engine::Vector3 d = direction.normalized();
        // The first pellet always has a tracer, so a weapon with a single bullet shows one on
        // every shot.
        const bool tracer = i % kTracerEvery == 0;
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(origin, d, hit, kShotDistance, shotMask)) {
            // A miss draws its tracer to the end of the range without sparks. The own transform is
            // passed only because DrawShoot refuses a null parent.
            DrawShoot(origin + d * kShotDistance, {}, &transform(), tracer, false);
            continue;
        }
        engine::Collider* col = hit.collider.get();
        // A pellet that meets the shooter's own collider is dropped: no damage, no tracer and no
        // impact sound.
        if (!col || &col->transform() == &transform()) continue;

        engine::GameObject& target = col->gameObject();
        // The mask holds one bit per layer: layer 3 tests bit 8. Organic targets get neither
        // sparks nor the ground sound.
        const bool organic = (organicMask.value & (1 << target.layer())) != 0;
        // Kept before the hit: a killed unit may hand its view back at once.
        const engine::Ref<engine::Transform> hitTransform = &col->transform();
        bool killShot = false;
        if (DamageObservable* hitBox = target.GetComponent<DamageObservable>()) {
            // Set anew on each hit because the context is shared by all pellets; otherwise a head
            // hit would pass its multiplier on to the next body hit.
            _damageCtx.CriticalDamageMultiplier = dynamic_cast<HeadDamageObservable*>(hitBox) ? w->critDamage : 1.0f;
            if (_aimController) _aimController->FeedEffect();
            // Health is looked up just in sniper mode; in the normal mode every hit takes the
            // plain path below.
            const HealthInfo* health = _sniperBulletMod ? target.GetComponentInParent<HealthInfo>() : nullptr;
            // Forecasts the hit with the multiplier set above: 30 health against a result of 40
            // leaves -10, so a bullet carries the kill; 50 health would leave 10 and take the
            // ordinary hit.
            if (health && health->Health - _damageCtx.GetResultDamage() <= 0.0f) {
                SniperShot(weapon, hit, hitBox, kKillShotDamage);
                killShot = true;
            } else {
                hitBox->Hit(_damageCtx);
            }
        }
        // A killing shot draws no tracer here, as SniperShot has taken it over. If the hit
        // destroyed the target, the reference gives null and DrawShoot returns.
        if (!killShot && tracer) DrawShoot(hit.point, hit.normal, hitTransform.get(), !organic, false);
        // One ground sound per shot, however many pellets land.
        if (!organic && !impactSoundPlayed) {
            impactSoundPlayed = true;
            PlayAt(groundSound, hit.point, kGroundSoundVolume);
        }
    }

    if (_impulseSource) _impulseSource->GenerateImpulse();
    PlayAt(w->shotSound, origin, soundVolume);
    // Starts the decay that lets Update fire again, whether or not a pellet hit something.
    isShotAlive = true;
    shotDecay = originalShotDecay;
}

engine::Vector3 ShootBehaviour::CalculateShotgunSpreadDirection(engine::Vector3 baseDirection, float radius) {
    // The random point lies on a disc one unit ahead, so the radius is the tangent of the widest
    // angle: 0.1 allows about 5.7 degrees. The rotation then turns that local offset into the base
    // direction.
    const engine::Vector2 p = gameObject().engine().random().insideUnitCircle();
    const engine::Vector3 local{p.x * radius, p.y * radius, 1.0f};
    return (engine::Quaternion::LookRotation(baseDirection) * local).normalized();
}

void ShootBehaviour::ShotDecay() {
    // The value falls by the fire rate each second, so the wait is the start value less 0.2,
    // divided by the rate: from 0.5 at a rate of 10 it is about 0.03 s.
    if (shotDecay > 0.2f) {
        const InteractiveWeapon* w = ActiveWeapon();
        shotDecay -= (w ? w->fireRate : 0.0f) * Clock().deltaTime();
        // The flash template would go dark here; our flashes are copies that expire on their own.
    } else {
        isShotAlive = false;
        // Reopens the gate in Update, though ShootWeapon still waits for _nextShotTime.
        burstShotCount = 0;
    }
}

void ShootBehaviour::DrawShoot(engine::Vector3 destination, engine::Vector3 /*targetNormal*/,
                               engine::Transform* parent, bool placeSparks, bool /*placeBulletHole*/) {
    // The parent is only tested, never attached to; the effects take the parents set in their own
    // templates.
    if (!parent || !gunMuzzle) return;
    engine::Transform& muzzle = *gunMuzzle;
    if (muzzleFlash) Effects().Spawn(muzzleFlash.prefab, &muzzle, kMuzzleFlashLife);
    if (shot) {
        if (engine::GameObject* tracer = Effects().Spawn(shot.prefab, nullptr, kTracerLife)) {
            tracer->transform().SetPosition(muzzle.position());
            // The tracer sits at the muzzle but is aimed from half a unit to its left, so its
            // angle differs a little from the line of the shot.
            const engine::Vector3 from = muzzle.position() - muzzle.right() * 0.5f;
            const engine::Vector3 along = destination - from;
            // A destination on that very point gives no direction to look along, so the rotation
            // is left as spawned.
            if (along.sqrMagnitude() > 1e-10f) tracer->transform().SetRotation(engine::Quaternion::LookRotation(along));
            tracer->transform().SetParent(shot.parent.get());
        }
    }
    // A missing switch counts as off, which stops the sparks but not the flash or the tracer.
    const bool effectsOn = _effectParticle && _effectParticle->Value();
    if (placeSparks && effectsOn && sparks) {
        if (engine::GameObject* spark = Effects().Spawn(sparks.prefab, nullptr, kSparksLife)) {
            spark->transform().SetPosition(destination);
            spark->transform().SetParent(sparks.parent.get());
        }
    }
}

ShotEffectPool& ShootBehaviour::Effects() {
    // Built on the first effect, so a behaviour that never draws one makes no pool.
    if (!_effects) {
        _effects = std::make_shared<ShotEffectPool>(gameObject().engine());
        _disposables->Add(_effects);  // destroyed with the behaviour, live copies too
    }
    return *_effects;
}

// Hands a killing hit to a flying bullet: the damage goes to the bullet together with the target
// and is not dealt here, unless no bullet can be made.
void ShootBehaviour::SniperShot(int /*weapon*/, const engine::RaycastHit& hit, DamageObservable* enemy, float damage) {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayKillCam();
    const engine::Vector3 origin = gunMuzzle ? gunMuzzle->position() : transform().position();
    SniperBullet* bullet = nullptr;
    if (_bullet.build) {
        engine::GameObject& go =
            engine::Instantiate(_bullet, origin, engine::Quaternion::identity, _bulletHolder.get());
        const engine::Vector3 heading = GetShootDirection();
        // A zero heading has no rotation to look along, so the bullet keeps the identity rotation
        // it was made with.
        if (heading.sqrMagnitude() > 0.0f) go.transform().SetRotation(engine::Quaternion::LookRotation(heading));
        bullet = go.GetComponent<SniperBullet>();
        if (!bullet) engine::Log::Error("[ShootBehaviour] the bullet template {} has no SniperBullet", _bullet.name);
    }
    if (!bullet) {
        // Without a bullet to carry it, the killing shot lands at once rather than being lost.
        if (enemy) enemy->Hit(DamageContext(damage, 1.0f, 0.0f, 0.0f));
        return;
    }
    // Set up before it is announced, so listeners receive a bullet that already knows its path and
    // target.
    bullet->Init(origin, hit, _onBulletDestroyed, damage, enemy);
    if (_onBulletFired) _onBulletFired->Notify(engine::Ref<SniperBullet>(bullet));
}

engine::Vector3 ShootBehaviour::GetShootDirection() {
    const engine::Vector3 origin = gunMuzzle ? gunMuzzle->position() : transform().position();
    engine::Transform* cam = behaviourManager ? behaviourManager->playerCamera.get() : nullptr;
    // Without a camera there is no aim point, so the muzzle's own forward is used, or the body's
    // when there is no muzzle.
    if (!cam) return gunMuzzle ? gunMuzzle->forward() : transform().forward();
    engine::RaycastHit hit;
    const engine::Vector3 target =
        engine::Physics::Raycast(cam->position(), cam->forward(), hit, kCameraShotDistance)
            ? hit.point
            : cam->position() + cam->forward() * kCameraShotDistance;
    // Joins the muzzle to the point the camera looks at: with the camera at the origin, a muzzle
    // at (1, 0, 0) and a hit at (0, 0, 10), the result is about (-0.1, 0, 0.995).
    return (target - origin).normalized();
}

void ShootBehaviour::Reload() {
    InteractiveWeapon* w = ActiveWeapon();
    // Nothing starts with a full magazine or with no bullets left, so no listener hears of a
    // reload that would change nothing.
    if (!w || w->mag == w->fullMag || w->totalBullets == 0) return;
    w->StartReload();
    // Holds back Update's automatic fire until the second timer, set in EndReloadWeapon, has run.
    _endReload = false;
    PlayAt(w->reloadSound, gunMuzzle ? gunMuzzle->position() : w->transform().position(), soundVolume);
    engine::Animator* anim = behaviourManager ? behaviourManager->GetAnim() : nullptr;
    if (anim) anim->SetBool(reloadBool, true);

    float clipLength = kFallbackReloadClipLength;
    if (auto it = reloadAnimations.find(w->type); it != reloadAnimations.end() && it->second)
        clipLength = it->second->length;
    // The clip plays in exactly the reload time; an instant reload leaves the speed alone.
    if (anim && w->reloadTime > 0.0f) anim->SetFloat("ReloadSpeed", clipLength / w->reloadTime);
    if (_onReloading) _onReloading->Notify(true);

    engine::Ref<ShootBehaviour> self(this);
    Keep(ReactiveExtensions::DelayedCall(w->reloadTime, [self] {
        if (self) self->EndReloadWeapon();
    }));
}

void ShootBehaviour::EndReloadWeapon() {
    if (engine::Animator* anim = behaviourManager ? behaviourManager->GetAnim() : nullptr) {
        anim->SetBool(reloadBool, false);
        anim->SetSpeed(1.0f);
    }
    // The weapon is looked up again, so after a change during the reload the HUD shows the one now
    // in hand.
    if (InteractiveWeapon* w = ActiveWeapon()) w->UpdateHud();
    if (_onReloading) _onReloading->Notify(false);
    engine::Ref<ShootBehaviour> self(this);
    // Fire opens a moment after the reload is announced as over, not together with it.
    Keep(ReactiveExtensions::DelayedCall(kAutoFireAfterReload, [self] {
        if (self) self->_endReload = true;
    }));
}

// Hides the old weapon, settles on a filled slot and shows what is there. The two slots may be
// equal, as when a weapon is replaced by one of its type; it is then hidden and shown again.
void ShootBehaviour::ChangeWeapon(int oldWeapon, int newWeapon) {
    if (oldWeapon >= 1) {
        if (InteractiveWeapon* old = WeaponInSlot(oldWeapon)) {
            old->gameObject().SetActive(false);
            old->UpdateHud();
        }
        // Cleared first, so that if no weapon follows, ShootWeapon finds no muzzle and refuses.
        gunMuzzle = nullptr;
    }
    if (newWeapon < 0 || newWeapon >= kSlotCount) newWeapon = 0;
    // An empty choice walks on to the next filled slot, or round to none.
    while (newWeapon >= 1 && !WeaponInSlot(newWeapon)) newWeapon = (newWeapon + 1) % kSlotCount;

    InteractiveWeapon* w = WeaponInSlot(newWeapon);
    if (w) {
        w->gameObject().SetActive(true);
        // A weapon without a muzzle was reported when it was armed; it shoots from its own origin.
        engine::Transform* muzzle = w->transform().Find("muzzle");
        gunMuzzle = muzzle ? muzzle : &w->transform();
        w->Toggle(true);
    }
    // Compared before activeWeapon is overwritten; a new weapon in the same slot plays no change
    // animation, though listeners are still told.
    const bool changed = activeWeapon != newWeapon;
    activeWeapon = newWeapon;
    if (changed) {
        if (engine::Animator* anim = behaviourManager ? behaviourManager->GetAnim() : nullptr) {
            anim->SetTrigger(changeWeaponTrigger);
            if (w) {
                if (const int pose = PoseOf(*w); pose != 0) anim->SetInteger(weaponTypeInt, pose);
            }
        }
    }
    if (_onChangeWeapon) _onChangeWeapon->Notify();
    if (!w) return;  // no weapon: the last one's rate and damage stay
    shotDecay = w->fireRate > 0.0f ? originalShotDecay / w->fireRate : originalShotDecay;
    // A bullet damage of 20 and a coefficient of 1.5 pass 30. The multiplier starts at 1, and
    // ShootWeapon sets it for each hit.
    _damageCtx = DamageContext(w->bulletDamage * _damageDealtCoef, 1.0f, 0.0f, 0.0f);
}

void ShootBehaviour::AddWeapon(InteractiveWeapon* newWeapon) {
    if (!newWeapon) return;
    const int slot = SlotOf(newWeapon->type);
    // Refuses a type without a slot (-1) and NONE (0), and leaves the weapon where it was.
    if (slot < 1) {
        engine::Log::Warning("[ShootBehaviour] {} is a {} weapon, which has no slot", newWeapon->name(),
                             EnumName(newWeapon->type));
        return;
    }
    engine::Transform* holder = nullptr;
    if (const auto* view = gameObject().GetComponentInParent<PlayerUnitView>()) holder = view->GunHolder();
    if (!holder) {
        engine::Log::Error("[ShootBehaviour] {} has no player view with a gun holder above it", name());
        holder = &transform();
    }
    engine::Transform& t = newWeapon->transform();
    // Parented first, because the position and angles that follow are local to the holder.
    t.SetParent(holder);
    t.SetLocalPosition(newWeapon->rightHandPosition);
    t.SetLocalEulerAngles(newWeapon->relativeRotation);
    // Each slot keeps one weapon, so the earlier one is destroyed; adding the same weapon again
    // must not destroy it.
    if (InteractiveWeapon* old = WeaponInSlot(slot); old && old != newWeapon) engine::Destroy(old->gameObject());
    // Stored before the change, since ChangeWeapon finds the weapon by its slot.
    weapons[static_cast<std::size_t>(slot)] = newWeapon;
    ChangeWeapon(activeWeapon, slot);
}

std::shared_ptr<const WeaponPresetSO> ShootBehaviour::GetActiveWeaponPreset() const {
    const InteractiveWeapon* w = ActiveWeapon();
    return w ? w->preset : nullptr;
}

// Accepts a null timer. Holding the others in _disposables cancels them with the behaviour.
void ShootBehaviour::Keep(engine::DisposablePtr timer) {
    if (timer) _disposables->Add(std::move(timer));
}

void ShootBehaviour::PlayAt(const engine::AudioClipPtr& clip, engine::Vector3 position, float volume) const {
    // A missing clip or sound manager means silence, so callers pass weapon clips without testing
    // them.
    if (!clip) return;
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayClipAtPoint(clip, position, volume);
}
