#pragma once
// An overlay canvas (one unit per pixel) with an event system, and a pointer that steps one frame
// of a chosen length per move, press or release.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/controls/BasicButton.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

class ControlsTest : public EngineTest {
protected:
    ControlsTest() {
        uitest::MakeEventSystem();
        auto& canvas = engine::GameObject::Create("Canvas");
        canvas_ = &canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
    }
    ~ControlsTest() override { BasicButton::ResetAllHighlights(); }

    // A bare button without a standard button: a rectangle at `position` from the canvas centre, a
    // graphic that takes the pointer and the BasicButton, woken before this returns.
    template <class T = BasicButton>
    T& BareButton(const std::string& name, engine::Vector2 position = {}, engine::GameObject* parent = nullptr) {
        auto& go = uitest::Element(name, {position, {200.0f, 80.0f}}, parent ? parent : &canvas_->gameObject());
        return go.AddComponent<T>();
    }

    // Frames of `seconds` in steps of the pointer's frame time.
    void Wait(double seconds) {
        const int n = static_cast<int>(seconds / frame_ + 0.5);
        Frames(n, frame_);
    }

    engine::RectTransform* canvas_ = nullptr;
    double frame_ = kFrame;
    uitest::Pointer pointer_{Engine(), [this] { Frames(1, frame_); }};
};
