/*
 * Registers as the manager's default behaviour, then runs a jump over several physics steps. The
 * animator's jump flag separates take-off from flight, and the manager's temporary lock is held
 * from one to the landing.
 */
#include "game/shooter/MoveBehaviour.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/shooter/BasicBehaviour.h"

void MoveBehaviour::Start() {
    jumpBool = engine::Animator::StringToHash("Jump");
    groundedBool = engine::Animator::StringToHash("Grounded");
    if (!behaviourManager) return;
    if (auto* anim = behaviourManager->GetAnim()) anim->SetBool(groundedBool, true);
    behaviourManager->SubscribeBehaviour(this);
    behaviourManager->RegisterDefaultBehaviour(behaviourCode);
    speedSeeker = runSpeed;
}

void MoveBehaviour::LocalFixedUpdate() { JumpManagement(); }

void MoveBehaviour::SetFriction(float value) {
    if (auto* col = GetComponent<engine::Collider>()) {
        col->material.dynamicFriction = value;
        col->material.staticFriction = value;
    }
}

void MoveBehaviour::JumpManagement() {
    BasicBehaviour* m = behaviourManager.get();
    if (!m) return;
    engine::Animator* anim = m->GetAnim();
    engine::Rigidbody* body = m->GetRigidBody();
    if (!anim || !body) return;
    const engine::Vector3 gravity = engine::Physics::gravity();

    // The jump request stays set until landing, so the animator flag is what prevents a second
    // take-off.
    if (jump && !anim->GetBool(jumpBool) && m->IsGrounded()) {
        m->LockTempBehaviour(behaviourCode);
        anim->SetBool(jumpBool, true);
        if (anim->GetFloat(speedFloat) > 0.1f) {
            SetFriction(0);
            engine::Vector3 v = body->velocity();
            v.y = 0;
            body->SetVelocity(v);
            // Speed needed to reach jumpHeight: with gravity 9.81 and height 1.5, the root of
            // 29.43, about 5.4. Clearing the vertical speed first keeps the height the same for
            // each jump, and VelocityChange ignores mass.
            const float velocity = std::sqrt(2.0f * std::fabs(gravity.y) * jumpHeight);
            body->AddForce(engine::Vector3::up * velocity, engine::ForceMode::VelocityChange);
        }
    } else if (anim->GetBool(jumpBool)) {
        // The forward push stops on any contact, so the body is not pressed against a wall in
        // flight.
        if (!m->IsGrounded() && !isColliding && m->GetTempLockStatus()) {
            body->AddForce(body->transform().forward() * (jumpInertialForce * gravity.magnitude() * sprintSpeed),
                           engine::ForceMode::Acceleration);
        }
        // Just after take-off the ground test can still hold; requiring downward speed keeps the
        // jump from ending there.
        if (body->velocity().y < 0 && m->IsGrounded()) {
            anim->SetBool(groundedBool, true);
            SetFriction(0.6f);
            jump = false;
            anim->SetBool(jumpBool, false);
            m->UnlockTempBehaviour(behaviourCode);
        }
    }
}

void MoveBehaviour::OnCollisionStay(const engine::Collision& collision) {
    isColliding = true;
    // A normal with y of 0.1 or less belongs to a wall or a steeper face, where zero friction lets
    // the player slide instead of sticking. A flat floor has y of 1 and changes nothing.
    if (behaviourManager && behaviourManager->IsCurrentBehaviour(GetBehaviourCode()) &&
        collision.contactCount() > 0 && collision.GetContact(0).normal.y <= 0.1f)
        SetFriction(0);
}

void MoveBehaviour::OnCollisionExit(const engine::Collision&) {
    isColliding = false;
    SetFriction(0.6f);
}
