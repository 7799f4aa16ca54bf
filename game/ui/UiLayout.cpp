/*
 * Builds interface objects in code: Rect and Stretch create a child object with its rectangle, and
 * Picture, Label and Caption add components to a rectangle that already exists. The centred Rect
 * and both Stretch overloads end in the Rect that takes a Place, so parenting and layer are set in
 * that one function.
 */
#include "game/ui/UiLayout.h"

#include "engine/core/GameObject.h"
#include "engine/localization/LocalizedText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameLayers.h"

namespace ui_layout {

engine::RectTransform& Rect(engine::Transform& parent, std::string_view name, const Place& place) {
    auto& go = engine::GameObject::Create(std::string(name), &parent);
    go.SetLayer(GameLayers::UI);
    auto& rect = go.AddComponent<engine::RectTransform>();
    // Both anchors are the same point, so the size delta below is the rectangle's actual size.
    rect.SetAnchors(place.anchor, place.anchor);
    rect.SetPivot(place.pivot);
    rect.SetAnchoredPosition(place.position);
    rect.SetSizeDelta(place.size);
    return rect;
}

engine::RectTransform& Rect(engine::RectTransform& parent, std::string_view name, engine::Vector2 position,
                            engine::Vector2 size) {
    return Rect(parent.transform(), name, Place{{0.5f, 0.5f}, {0.5f, 0.5f}, position, size});
}

engine::RectTransform& Stretch(engine::Transform& parent, std::string_view name) {
    engine::RectTransform& rect = Rect(parent, name, Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {}});
    // With the anchors on opposite corners, the zero size and position passed above mean no
    // margin, so the rectangle follows its parent's size.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    return rect;
}

engine::RectTransform& Stretch(engine::RectTransform& parent, std::string_view name) {
    return Stretch(parent.transform(), name);
}

engine::Image& Picture(engine::RectTransform& rect, std::string_view sprite, engine::Color color, bool takesPointer) {
    auto& image = rect.gameObject().AddComponent<engine::Image>();
    image.sprite = std::string(sprite);
    image.color = color;
    image.raycastTarget = takesPointer;
    return image;
}

engine::Text& Label(engine::RectTransform& rect, std::string text, float fontSize, engine::TextAlignment alignment) {
    auto& label = rect.gameObject().AddComponent<engine::Text>(std::move(text));
    label.raycastTarget = false;
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    return label;
}

engine::Text& Caption(engine::RectTransform& rect, std::string key, float fontSize, engine::TextAlignment alignment) {
    // The key is needed twice: it is copied here as the label's first text and moved only
    // afterwards into the component that translates it.
    engine::Text& text = Label(rect, key, fontSize, alignment);
    rect.gameObject().AddComponent<engine::LocalizedText>().SetKey(std::move(key));
    return text;
}

}  // namespace ui_layout
