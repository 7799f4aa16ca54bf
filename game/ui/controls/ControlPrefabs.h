#pragma once
// One-line builders of the standard button widget, for the windows, plates and the HUD.
//
// A button is one object: a rectangle placed on its parent (pivot at its centre, `position` from
// the anchor point, in reference-canvas units), an Image that takes the pointer, a standard Button,
// a CanvasGroup for the fades and the BasicButton, which wakes with all of them in place. With a
// caption the component is a ButtonText and a child "Text" label fills the button; a caption key
// shows its string-table entry in the selected locale.
//
// The button wakes as it is added unless it is built inside a template (engine::Instantiate):
// fields that its waking reads (effect, dropParticleSystem) belong set in a template builder.
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class RectTransform;
}  // namespace engine
class BasicButton;
class ButtonText;

struct ButtonStyle {
    std::string sprite;  // the button's picture; empty draws a plain rectangle of the colour
    engine::Color color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    engine::Vector2 anchor{0.5f, 0.5f};  // the point of the parent that `position` is measured from
    // The caption: a string-table key, else plain text; neither leaves the button without a label.
    std::string captionKey;
    std::string caption;
    float fontSize = 36.0f;
    engine::Color captionColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
};

BasicButton& BuildBasicButton(engine::RectTransform& parent, std::string_view name, engine::Vector2 position,
                              engine::Vector2 size, const ButtonStyle& style = {});

// Always with a label (empty when the style names no caption).
ButtonText& BuildButtonText(engine::RectTransform& parent, std::string_view name, engine::Vector2 position,
                            engine::Vector2 size, const ButtonStyle& style = {});
