#pragma once
// An engine, a soldier-like controller and objects that carry an animator and a recording receiver.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineFixture.h"

// Records the events it hears, with the frame they arrived in.
class EventRecorder : public engine::Component, public engine::AnimationEventReceiver {
public:
    struct Heard {
        std::string name;
        int64_t frame;
    };
    void Listen(const std::string& name) {
        OnAnimationEvent(name, [this](const engine::AnimationEvent& e) {
            heard.push_back({e.functionName, gameObject().engine().time().frameCount()});
        });
    }
    std::vector<int64_t> FramesOf(const std::string& name) const {
        std::vector<int64_t> out;
        for (const auto& h : heard)
            if (h.name == name) out.push_back(h.frame);
        return out;
    }
    std::vector<Heard> heard;
};

class AnimTest : public EngineTest {
protected:
    ~AnimTest() override { engine_.reset(); }

    // Base Layer: Idle (1 s loop, "Step" at 0.5) -> Shoot on "Shooting"; Shoot (0.5 s, "ShotStart" at 0,
    // "ShotEnd" at 1) -> Idle at its end. Layers "Shooting" (1) and "Upper" (0) carry weights only.
    static std::shared_ptr<const engine::AnimatorController> SoldierController() {
        return engine::AnimatorControllerBuilder("Soldier")
            .Bool("Aim")
            .Bool("Crouch")
            .Float("Speed")
            .Float("ReloadSpeed", 1.0f)
            .Int("Weapon", 1)
            .Trigger("Shooting")
            .Trigger("Hit")
            .Trigger("isBarrel")
            .Layer("Base Layer")
            .State("Idle", 1.0f, true)
            .Event(0.5f, "Step")
            .Transition("Shoot")
            .WhenTrigger("Shooting")
            .State("Shoot", 0.5f)
            .Event(0.0f, "ShotStart")
            .Event(1.0f, "ShotEnd")
            .Transition("Idle")
            .ExitTime(1.0f)
            .Layer("Shooting", 1.0f)
            .Layer("Upper", 0.0f)
            .Clip("reloadRifle", 2.1f)
            .Build();
    }

    engine::Animator& MakeAnimator(std::shared_ptr<const engine::AnimatorController> controller = SoldierController(),
                                   const std::string& name = "Soldier") {
        auto& go = engine::GameObject::Create(name);
        recorder_ = &go.AddComponent<EventRecorder>();
        for (const char* e : {"Step", "ShotStart", "ShotEnd"}) recorder_->Listen(e);
        auto& animator = go.AddComponent<engine::Animator>();
        animator.SetController(std::move(controller));
        return animator;
    }

    static bool InState(const engine::Animator& a, const char* state, int layer = 0) {
        return a.GetCurrentAnimatorStateInfo(layer).IsName(state);
    }

    EventRecorder* recorder_ = nullptr;
};
