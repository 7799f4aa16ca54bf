/*
 * Decides which player behaviours run in each fixed and late step. Behaviours subscribe to a
 * registry and claim the current code, and Dispatch calls either the registered ones with that
 * code or, when overrides exist and no lock is held, the override list. Awake empties both lists,
 * so subscriptions have to come after it. When no registered behaviour ran and nothing overrides,
 * the body gets gravity back and turns toward the last direction.
 */
#include "game/shooter/BasicBehaviour.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/shooter/GenericBehaviour.h"

namespace {

// A disabled behaviour stays registered but is passed over until it is enabled again.
bool Runs(const engine::Ref<GenericBehaviour>& b) { return b && b->isActiveAndEnabled(); }

}  // namespace

void BasicBehaviour::Awake() {
    behaviours.clear();
    overridingBehaviours.clear();
    anim = GetComponent<engine::Animator>();
    hFloat = engine::Animator::StringToHash("H");
    vFloat = engine::Animator::StringToHash("V");
    groundedBool = engine::Animator::StringToHash("Grounded");
    rBody = GetComponent<engine::Rigidbody>();
    // The collider may not be in the physics world yet, so its size comes from its shape.
    if (auto* col = GetComponent<engine::Collider>()) {
        const engine::ColliderGeometry g = col->WorldGeometry();
        switch (g.kind) {
            case engine::ColliderGeometry::Kind::Box: colExtents = g.halfExtents; break;
            case engine::ColliderGeometry::Kind::Sphere: colExtents = {g.radius, g.radius, g.radius}; break;
            case engine::ColliderGeometry::Kind::Capsule: {
                // The half segment lengthens only the capsule's own axis: radius 0.3 and half
                // segment 0.6 along y give (0.3, 0.9, 0.3). IsGrounded reads only x, as its sphere
                // radius.
                engine::Vector3 e{g.radius, g.radius, g.radius};
                (g.axis == 0 ? e.x : g.axis == 2 ? e.z : e.y) += g.halfSegment;
                colExtents = e;  // in the transform's axes; the player stands upright
                break;
            }
        }
    } else {
        engine::Log::Error("[BasicBehaviour] {} has no collider: the grounded check stays false", name());
    }
}

void BasicBehaviour::Init(engine::VirtualCamera* virtualCamera, engine::Camera* camera) {
    vcam = virtualCamera;
    playerCamera = camera ? &camera->transform() : nullptr;
}

void BasicBehaviour::Update() {
    // There is no orbit camera in this game: only the flag follows the sprint state.
    if (IsSprinting())
        changedFOV = true;
    else if (changedFOV)
        changedFOV = false;
    if (anim) anim->SetBool(groundedBool, IsGrounded());
}

template <class Call>
bool BasicBehaviour::Dispatch(Call call) {
    bool isAnyBehaviourActive = false;
    // A held lock sends the call to the registered behaviours even while overrides exist.
    if (behaviourLocked > 0 || overridingBehaviours.empty()) {
        // The registry only grows, so walking up to its size at the start calls none registered
        // meanwhile; indices survive the vector growing under a running behaviour.
        const std::size_t count = behaviours.size();
        for (std::size_t i = 0; i < count && i < behaviours.size(); ++i) {
            const engine::Ref<GenericBehaviour>& ref = behaviours[i];
            // The code is compared afresh at each entry, so a behaviour that changes
            // currentBehaviour during its call affects the entries after it in this same walk.
            if (!Runs(ref) || currentBehaviour != ref->GetBehaviourCode()) continue;
            isAnyBehaviourActive = true;
            call(*ref.get());
        }
    } else {
        // Overrides added meanwhile wait for the next walk; a revoked one is taken out of the walk
        // too (see RevokeOverridingBehaviour), so none is skipped or called twice.
        OverrideWalk walk{0, overridingBehaviours.size(), _overrideWalk};
        // The walk lives on this stack frame, so the member pointer must go back to the outer walk
        // on every way out, an exception included, or a later revocation would write through a
        // dangling pointer.
        struct Restore {
            BasicBehaviour& self;
            OverrideWalk* previous;
            ~Restore() { self._overrideWalk = previous; }
        } restore{*this, _overrideWalk};
        _overrideWalk = &walk;
        while (walk.next < walk.end && walk.next < overridingBehaviours.size()) {
            // The place advances before the call, so a behaviour that revokes itself while running
            // counts as already called.
            GenericBehaviour* b = overridingBehaviours[walk.next++].get();
            if (b) call(*b);
        }
    }
    return isAnyBehaviourActive;
}

void BasicBehaviour::FixedUpdate() {
    const bool isAnyBehaviourActive = Dispatch([](GenericBehaviour& b) { b.LocalFixedUpdate(); });
    // Dispatch returns false after an override walk too, so the list is tested as well; otherwise
    // the fallback would work against an active override.
    if (!isAnyBehaviourActive && overridingBehaviours.empty()) {
        if (rBody) rBody->SetUseGravity(true);
        Repositioning();
    }
}

void BasicBehaviour::LateUpdate() {
    Dispatch([](GenericBehaviour& b) { b.LocalLateUpdate(); });
}

// Duplicates are kept, so subscribe once: a behaviour listed twice would be called twice in a
// step.
void BasicBehaviour::SubscribeBehaviour(GenericBehaviour* behaviour) { behaviours.emplace_back(behaviour); }

void BasicBehaviour::RegisterDefaultBehaviour(int behaviourCode) {
    defaultBehaviour = behaviourCode;
    currentBehaviour = behaviourCode;
}

// The claim succeeds only while the default is current. With default 1, registering 2 makes 2
// current, and registering 3 then changes nothing until 2 unregisters.
void BasicBehaviour::RegisterBehaviour(int behaviourCode) {
    if (currentBehaviour == defaultBehaviour) currentBehaviour = behaviourCode;
}

// Only the current code can give up its place, so a late call from another behaviour does no harm
// to the one running.
void BasicBehaviour::UnregisterBehaviour(int behaviourCode) {
    if (currentBehaviour == behaviourCode) currentBehaviour = defaultBehaviour;
}

bool BasicBehaviour::IsCurrentBehaviour(int behaviourCode) const { return currentBehaviour == behaviourCode; }

bool BasicBehaviour::OverrideWithBehaviour(GenericBehaviour* behaviour) {
    if (!behaviour || IsOverriding(behaviour)) return false;
    // The current behaviour hears of the first override only; further ones join a list that has
    // already displaced it.
    if (overridingBehaviours.empty()) {
        for (const auto& b : behaviours) {
            if (Runs(b) && currentBehaviour == b->GetBehaviourCode()) {
                b->OnOverride();
                break;
            }
        }
    }
    overridingBehaviours.emplace_back(behaviour);
    return true;
}

bool BasicBehaviour::RevokeOverridingBehaviour(GenericBehaviour* behaviour) {
    const auto it = std::find_if(overridingBehaviours.begin(), overridingBehaviours.end(),
                                 [&](const engine::Ref<GenericBehaviour>& b) { return b.get() == behaviour; });
    if (it == overridingBehaviours.end()) return false;
    const auto index = static_cast<std::size_t>(it - overridingBehaviours.begin());
    overridingBehaviours.erase(it);
    // Nested walks each hold their own place, so all are corrected. With A, B and C listed and B
    // running, next is 2 and end 3; revoking B makes them 1 and 2, and C, now at index 1, is
    // called next.
    for (OverrideWalk* walk = _overrideWalk; walk; walk = walk->outer) {
        if (index < walk->next) --walk->next;  // already called (or running): the rest move up by one
        if (index < walk->end) --walk->end;
    }
    return true;
}

bool BasicBehaviour::IsOverriding(GenericBehaviour* behaviour) const {
    if (!behaviour) return !overridingBehaviours.empty();
    return std::any_of(overridingBehaviours.begin(), overridingBehaviours.end(),
                       [&](const engine::Ref<GenericBehaviour>& b) { return b.get() == behaviour; });
}

// The first holder keeps the lock until it unlocks with the same code; 0 means free, so a
// behaviour code of 0 cannot hold it.
void BasicBehaviour::LockTempBehaviour(int behaviourCode) {
    if (behaviourLocked == 0) behaviourLocked = behaviourCode;
}

void BasicBehaviour::UnlockTempBehaviour(int behaviourCode) {
    if (behaviourLocked == behaviourCode) behaviourLocked = 0;
}

bool BasicBehaviour::GetTempLockStatus(int behaviourCode) const {
    return behaviourLocked != 0 && behaviourLocked != behaviourCode;
}

bool BasicBehaviour::IsSprinting() const { return sprint && IsMoving() && CanSprint(); }

// One refusal in either list is enough, and a disabled behaviour's refusal counts too, since Runs
// is not asked.
bool BasicBehaviour::CanSprint() const {
    const auto refuses = [](const engine::Ref<GenericBehaviour>& b) { return b && !b->AllowSprint(); };
    return std::none_of(behaviours.begin(), behaviours.end(), refuses) &&
           std::none_of(overridingBehaviours.begin(), overridingBehaviours.end(), refuses);
}

// The sphere starts two radii above the position and travels one radius plus 0.2. With r = 0.3 its
// centre goes from 0.6 to 0.1 above the position, so its underside reaches 0.2 below, which
// tolerates small gaps and steps.
bool BasicBehaviour::IsGrounded() const {
    const float r = colExtents.x;
    const engine::Ray ray(transform().position() + engine::Vector3::up * (2 * r), engine::Vector3::down);
    engine::RaycastHit hit;
    return engine::Physics::SphereCast(ray, r, hit, r + 0.2f);
}

void BasicBehaviour::Repositioning() {
    if (lastDirection.sqrMagnitude() < 1e-10f || !rBody) return;
    lastDirection.y = 0;
    // Each call covers a fixed share of the angle left, so the turn slows as it nears the target:
    // at 0.06, a 90 degree gap closes by 5.4 degrees first.
    const engine::Quaternion target = engine::Quaternion::LookRotation(lastDirection);
    rBody->MoveRotation(engine::Quaternion::Slerp(rBody->rotation(), target, turnSmoothing));
}
