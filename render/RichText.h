#pragma once
// A label's string as it is drawn: rich-text tags turned into runs of one colour, weight and size,
// and the capitals of upper-case labels. Strings are UTF-8 and worked on by code point, so Turkish
// and Cyrillic texts come out whole; bytes that are not UTF-8 pass through untouched.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace render {

// Which language's casing rules apply: Turkish capitalises i as İ (the dotted capital); the others
// give I. The dotless ı becomes I in both.
enum class TextCasing { Default, Turkish };

// The capitals of ASCII, Latin-1, Latin Extended-A and Cyrillic letters, appended to `out`;
// everything else is copied as it is (ß and the like have no single capital and stay).
void AppendUpperCase(std::string_view text, TextCasing casing, std::string& out);
std::string ToUpperCase(std::string_view text, TextCasing casing = TextCasing::Default);

struct TextRun {
    std::string text;
    engine::Color color;
    bool bold = false;
    float fontSize = 0.0f;
};

// The runs of one label. The storage of earlier labels is kept, so a steady frame allocates nothing.
class TextRuns {
public:
    void Clear() { count_ = 0; }
    // A fresh run at the end (its text empty), reusing an old one's storage.
    TextRun& Add();
    void PopBack() { --count_; }

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const TextRun& operator[](std::size_t i) const { return runs_[i]; }
    TextRun& operator[](std::size_t i) { return runs_[i]; }
    const TextRun* begin() const { return runs_.data(); }
    const TextRun* end() const { return runs_.data() + count_; }

private:
    std::vector<TextRun> runs_;
    std::size_t count_ = 0;
};

// How the label itself is drawn, before any tag.
struct TextStyle {
    engine::Color color = engine::Color::white;
    bool bold = false;
    float fontSize = 36.0f;
    // Screen pixels per canvas unit: <size=N> is in canvas units, as the label's own size is.
    float sizeScale = 1.0f;
};

// Splits `text` into runs at its tags: <b> and </b>; <color=#rrggbb>, <color=#rrggbbaa> or a colour
// name (red, green, blue, ..., quoted or not) and </color>; <size=N> and </size>. Tags nest; a closing
// tag with nothing open is dropped. A tag's colour keeps the label's alpha times its own, so fading
// labels fade whole. Any other tag, or one that does not read, stays as written. With `richText`
// false the whole string is one run. Empty runs are left out.
void ParseRichText(std::string_view text, bool richText, const TextStyle& style, TextRuns& out);

}  // namespace render
