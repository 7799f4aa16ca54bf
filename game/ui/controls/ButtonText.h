#pragma once
// Buttons with a caption, and with a caption and an icon. Changing the caption or its colour lays
// out the caption's parent again on the next frame, once the new text has its size.
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/controls/BasicButton.h"

class ButtonText : public BasicButton {
public:
    engine::Ref<engine::Text> text;  // a rich-text label

    engine::Text* TextField() const { return text.get(); }
    // Empty without a label.
    std::string Text() const;
    void Text(std::string value);
    void Color(engine::Color color);
    void RebuildLayout() override;
};

class ButtonTextIcon : public ButtonText {
public:
    engine::Ref<engine::Image> icon;

    engine::Image* Icon() const { return icon.get(); }
    void Icon(engine::Image* value) { icon = value; }
};
