#pragma once

// The player's behaviour manager: a registry of behaviours, a temporary lock, an override list,
// and the grounded check. It reads no input in this game, so h, v and sprint keep their initial
// values; the player model turns rBody itself.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

class GenericBehaviour;

class BasicBehaviour : public engine::Component {
public:
    // Needs the animator, rigid body and collider on the same object (put this component after them).
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    void Init(engine::VirtualCamera* virtualCamera, engine::Camera* camera);

    void SubscribeBehaviour(GenericBehaviour* behaviour);
    void RegisterDefaultBehaviour(int behaviourCode);
    void RegisterBehaviour(int behaviourCode);
    void UnregisterBehaviour(int behaviourCode);
    bool IsCurrentBehaviour(int behaviourCode) const;

    bool OverrideWithBehaviour(GenericBehaviour* behaviour);
    bool RevokeOverridingBehaviour(GenericBehaviour* behaviour);
    // With no behaviour: whether any behaviour overrides.
    bool IsOverriding(GenericBehaviour* behaviour = nullptr) const;

    void LockTempBehaviour(int behaviourCode);
    void UnlockTempBehaviour(int behaviourCode);
    // Locked by a behaviour other than behaviourCode.
    bool GetTempLockStatus(int behaviourCode = 0) const;

    virtual bool IsSprinting() const;
    bool CanSprint() const;
    bool IsMoving() const { return h != 0 || v != 0; }
    bool IsHorizontalMoving() const { return h != 0; }
    engine::Vector3 GetLastDirection() const { return lastDirection; }
    void SetLastDirection(const engine::Vector3& direction) { lastDirection = direction; }
    bool IsGrounded() const;
    void Repositioning();

    float GetH() const { return h; }
    float GetV() const { return v; }
    engine::Rigidbody* GetRigidBody() const { return rBody.get(); }
    engine::Animator* GetAnim() const { return anim.get(); }
    int GetDefaultBehaviour() const { return defaultBehaviour; }

    engine::Ref<engine::Transform> playerCamera;
    float turnSmoothing = 0.06f;
    float sprintFOV = 100.0f;
    std::string sprintButton = "Sprint";
    float h = 0;
    float v = 0;
    int currentBehaviour = 0;
    int defaultBehaviour = 0;
    int behaviourLocked = 0;
    engine::Vector3 lastDirection{};
    engine::Ref<engine::Animator> anim;
    bool sprint = false;
    bool changedFOV = false;
    int hFloat = 0;
    int vFloat = 0;
    int groundedBool = 0;
    std::vector<engine::Ref<GenericBehaviour>> behaviours;
    std::vector<engine::Ref<GenericBehaviour>> overridingBehaviours;
    engine::Ref<engine::Rigidbody> rBody;
    engine::Vector3 colExtents{};
    engine::Ref<engine::CapsuleCollider> capsuleCollider;
    engine::Ref<engine::VirtualCamera> vcam;

private:
    // Step 1 and 2 of the dispatch; returns whether a registered behaviour ran (step 1).
    template <class Call>
    bool Dispatch(Call call);

    // Where a walk of the override list stands, so that a revocation during it keeps its place.
    struct OverrideWalk {
        std::size_t next;
        std::size_t end;
        OverrideWalk* outer;  // a walk started from inside another one
    };
    OverrideWalk* _overrideWalk = nullptr;
};
