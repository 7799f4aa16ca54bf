#pragma once

// The player's default behaviour. Only its jump handling runs, and nothing sets `jump` in this
// game, so it stays idle; contacts switch the collider's friction.

#include <string>

#include "game/shooter/GenericBehaviour.h"

class MoveBehaviour : public GenericBehaviour {
public:
    void Start() override;
    void Update() override {}
    void LocalFixedUpdate() override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    float walkSpeed = 0.15f;
    float runSpeed = 1.0f;
    float sprintSpeed = 2.0f;
    float speedDampTime = 0.1f;
    std::string jumpButton = "Jump";
    float jumpHeight = 1.5f;
    float jumpInertialForce = 10.0f;
    float speed = 0;
    float speedSeeker = 0;
    int jumpBool = 0;
    int groundedBool = 0;
    bool jump = false;
    bool isColliding = false;

private:
    void JumpManagement();
    void SetFriction(float value);
};
