#pragma once

// The level scene's view: the references the level manager takes from the scene (the player's
// template, the cameras, the interface's ray caster, the game controller, the follow target). The
// scene builder fills the members; the installers hand the view to the level managers.

#include "engine/camera/Camera.h"
#include "engine/camera/Impulse.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"
#include "game/core/BaseMonobehaviour.h"

// Declared only: readers of followTarget include game/shooter/FollowTarget.h.
class FollowTarget;

class BaseLevelView : public BaseMonobehaviour {
public:
    engine::Prefab playerPrefab;                        // the player character's template
    engine::Ref<engine::VirtualCamera> mainVirtualCamera;  // the cover view
    engine::Ref<engine::VirtualCamera> subVirtualCamera;   // the view while firing
    engine::Ref<engine::Camera> mainCamera;  // carries the follow-target and kill-camera components
    engine::Ref<engine::EventSystem> raycaster;  // the interface's pointer tests
    engine::Ref<engine::GameObject> gameController;  // the crosshair transition; holds sniper bullets
    engine::Ref<FollowTarget> followTarget;
};

class LevelView : public BaseLevelView {
public:
    engine::Ref<engine::ImpulseSource> damageImpulseSource;  // shakes the camera when the player is hit
    engine::Ref<engine::VirtualCamera> bulletCamera;         // the kill camera's view
};

// Not used: the sniper scene hands its LevelView to the installer instead.
class SniperLevelView : public BaseLevelView {};
