#pragma once
// Builds small interface trees for the ui and pointer tests.
#include <string>

#include "engine/core/GameObject.h"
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

}  // namespace uitest
