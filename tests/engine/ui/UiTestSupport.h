#pragma once
// Builds small interface trees for the ui and pointer tests.
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

struct ElementLayout {
    engine::Vector2 position{};  // pivot, in screen pixels for a root, else from the parent's centre
    engine::Vector2 size{100.0f, 100.0f};
    engine::Vector2 pivot{0.5f, 0.5f};
    int layer = 5;
};

inline engine::RectTransform& AddRect(engine::GameObject& go, const ElementLayout& layout) {
    auto& rt = go.AddComponent<engine::RectTransform>();
    rt.SetAnchoredPosition(layout.position);
    rt.SetSize(layout.size);
    rt.SetPivot(layout.pivot);
    go.SetLayer(layout.layer);
    return rt;
}

// A drawn element (a rectangle with a graphic), under `parent` when given.
inline engine::GameObject& Element(const std::string& name, const ElementLayout& layout,
                                   engine::GameObject* parent = nullptr) {
    auto& go = engine::GameObject::Create(name, parent ? &parent->transform() : nullptr);
    AddRect(go, layout);
    go.AddComponent<engine::Graphic>();
    return go;
}

inline engine::EventSystem& MakeEventSystem(const std::string& name = "EventSystem") {
    return engine::GameObject::Create(name).AddComponent<engine::EventSystem>();
}

// Drives the pointer through the input system, a frame per step, so the event system sees what a
// player's mouse would make: Press(at) moves there and presses, Release lifts where the pointer is.
class Pointer {
public:
    Pointer(engine::Engine& engine, std::function<void()> frame) : engine_(engine), frame_(std::move(frame)) {}

    // The centre of a widget's rectangle on the screen.
    static engine::Vector2 At(const engine::GameObject& widget) {
        const auto* rt = widget.GetComponent<engine::RectTransform>();
        return rt ? rt->screenRect().center() : engine::Vector2{};
    }

    Pointer& MoveTo(engine::Vector2 point) {
        engine_.input().QueueEvent(engine::InputEvent::MouseMove(point));
        frame_();
        return *this;
    }
    Pointer& Press(engine::Vector2 point) {
        engine_.input().QueueEvent(engine::InputEvent::MouseMove(point));
        engine_.input().QueueEvent(engine::InputEvent::ButtonAt("<Mouse>/leftButton", true));
        frame_();
        return *this;
    }
    Pointer& Release() {
        engine_.input().QueueEvent(engine::InputEvent::ButtonAt("<Mouse>/leftButton", false));
        frame_();
        return *this;
    }
    Pointer& Click(engine::Vector2 point) { return Press(point).Release(); }
    Pointer& Click(const engine::GameObject& widget) { return Click(At(widget)); }
    // Presses at `from`, moves to `to` in `steps` frames, and releases there.
    Pointer& Drag(engine::Vector2 from, engine::Vector2 to, int steps = 4) {
        Press(from);
        for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        return Release();
    }

private:
    engine::Engine& engine_;
    std::function<void()> frame_;
};

}  // namespace uitest
