/*
 * Describes the unit animation parameters and layers in one builder chain and hands out the
 * finished controller. The static local is built on the first call and kept, so later callers get
 * the same object.
 */
#include "game/units/UnitAnimator.h"

std::shared_ptr<const engine::AnimatorController> UnitAnimatorController() {
    // The names are plain strings that writers must match exactly. "Shooting" is both a trigger
    // and a layer, so renaming one leaves the other alone. ReloadSpeed is given 1 explicitly.
    static const auto controller = engine::AnimatorControllerBuilder("Unit")
                                       .Float("Speed")
                                       .Trigger("Shooting")
                                       .Bool("isBarrel")
                                       .Trigger("Hit")
                                       .Trigger("Reload")
                                       .Float("ReloadSpeed", 1.0f)
                                       .Bool("Crouch")
                                       .Bool("StandCrouch")
                                       .Bool("StandLeftCrouch")
                                       .Bool("Aim")
                                       .Int("Weapon")
                                       .Trigger("ChangeWeapon")
                                       .Trigger("StandDie")
                                       .Trigger("CrouchDie")
                                       .Bool("Fly")
                                       .Layer("Base Layer")
                                       .Layer("Shooting")
                                       .Build();
    return controller;
}
