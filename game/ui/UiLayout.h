#pragma once

// The pieces every interface builder lays out with: rectangles placed on their parent in
// reference-canvas units, pictures and labels. Every object goes on the interface layer.

#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Text.h"

namespace engine {
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace ui_layout {

struct Place {
    engine::Vector2 anchor{0.5f, 0.5f};  // both anchors, a fraction of the parent
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 position{};  // of the pivot from the anchor point
    engine::Vector2 size{100.0f, 100.0f};
};

engine::RectTransform& Rect(engine::Transform& parent, std::string_view name, const Place& place);
// A rectangle centred on `position` from its parent's centre.
engine::RectTransform& Rect(engine::RectTransform& parent, std::string_view name, engine::Vector2 position,
                            engine::Vector2 size);
// A rectangle covering its parent.
engine::RectTransform& Stretch(engine::Transform& parent, std::string_view name);
engine::RectTransform& Stretch(engine::RectTransform& parent, std::string_view name);
engine::Image& Picture(engine::RectTransform& rect, std::string_view sprite, engine::Color color = engine::Color::white,
                       bool takesPointer = true);
// A plain label; labels let the pointer through to what lies under them (a button's press).
engine::Text& Label(engine::RectTransform& rect, std::string text, float fontSize,
                    engine::TextAlignment alignment = engine::TextAlignment::Center);
// A label showing a string-table entry in the selected locale.
engine::Text& Caption(engine::RectTransform& rect, std::string key, float fontSize,
                      engine::TextAlignment alignment = engine::TextAlignment::Center);

}  // namespace ui_layout
