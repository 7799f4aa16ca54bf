#pragma once
// A label: a rich-text string (tags such as <color=#ff0000> or <b> are kept as written; the front
// end interprets them), a colour, a font size, bold and upper-case flags and an alignment in its rectangle.
#include <string>

#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlignment {
    TopLeft, Top, TopRight,
    Left, Center, Right,
    BottomLeft, Bottom, BottomRight,
};

class Text : public Graphic {
public:
    Text() = default;
    explicit Text(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    // The colour's alpha alone, for fades.
    float alpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }

    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);  // never below 0

    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }

    // false shows the tags as plain characters.
    bool richText = true;
    bool bold = false;
    // Drawn in capitals; text() keeps the string as set.
    bool upperCase = false;

private:
    std::string text_;
    Color color_ = Color::white;
    float fontSize_ = 36.0f;
    TextAlignment alignment_ = TextAlignment::Center;
};

}  // namespace engine
