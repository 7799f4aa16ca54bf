/*
 * Helpers that create interface objects under a parent and return the part the caller goes on to
 * set up. Rect is the base and Stretch adjusts its result; Picture and Caption add their
 * components to a rect that already exists.
 */
#include "game/ui/windows/WindowLayout.h"

#include "engine/core/GameObject.h"
#include "engine/localization/LocalizedText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameLayers.h"

namespace window_layout {

engine::RectTransform& Rect(engine::RectTransform& parent, std::string_view name, engine::Vector2 position,
                            engine::Vector2 size) {
    auto& go = engine::GameObject::Create(std::string(name), &parent.transform());
    go.SetLayer(GameLayers::UI);
    auto& rect = go.AddComponent<engine::RectTransform>();
    // Anchors and pivot are all at the middle, so the position is the offset between the two
    // centres: {0, 100} puts the object's centre 100 units from the parent's.
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

engine::RectTransform& Stretch(engine::RectTransform& parent, std::string_view name) {
    // Zero position and size matter here: once the anchors are on opposite corners, the size is a
    // difference from the parent's, so the rect fills it exactly.
    engine::RectTransform& rect = Rect(parent, name, {}, {});
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    return rect;
}

engine::Image& Picture(engine::RectTransform& rect, std::string sprite, engine::Color color) {
    auto& image = rect.gameObject().AddComponent<engine::Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    return image;
}

engine::Text& Caption(engine::RectTransform& rect, std::string key, float fontSize) {
    auto& text = rect.gameObject().AddComponent<engine::Text>();
    // Text takes no pointer hits, so a caption laid over a button does not block it.
    text.raycastTarget = false;
    text.SetFontSize(fontSize);
    rect.gameObject().AddComponent<engine::LocalizedText>().SetKey(std::move(key));
    return text;
}

}  // namespace window_layout
