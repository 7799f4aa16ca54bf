/*
 * Splits text with inline bold, colour and size tags into runs of one style, and upper-cases UTF-8
 * text. ParseRichText scans for tags, keeps nested colours and sizes on stacks, and opens a run
 * when the first characters after a style change arrive. The casing functions work one code point
 * at a time: decode, map, encode, with malformed bytes copied through. The two halves share no
 * state and can be called in either order.
 */
#include "render/RichText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace render {

namespace {

// One code point read from `text` at `i`; -1 for a byte that does not start a well-formed sequence
// (then `length` is 1 and the byte is copied as it is).
int32_t DecodeUtf8(std::string_view text, std::size_t i, std::size_t& length) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the comparisons below
    // without this cast.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    length = 1;
    if (lead < 0x80) return lead;
    std::size_t extra = 0;
    int32_t cp = 0;
    // The lead byte gives the number of bytes to follow and the top bits of the code point. For é,
    // C3 A9, `extra` is 1 and `cp` starts at 3; the loop then makes (3 << 6) | 0x29, which is
    // 0xE9.
    if ((lead & 0xE0) == 0xC0) extra = 1, cp = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0) extra = 2, cp = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0) extra = 3, cp = lead & 0x07;
    else return -1;
    // Checks the index of the sequence's last byte before the loop reads it, so text cut off in
    // the middle of a character is malformed, not overrun.
    if (i + extra >= text.size()) return -1;
    for (std::size_t k = 1; k <= extra; ++k) {
        const unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms and surrogates are not text.
    static constexpr std::array<int32_t, 4> kMin{0, 0x80, 0x800, 0x10000};
    // `kMin` is indexed by `extra`: C0 80 decodes to 0, below the 0x80 that two bytes must reach,
    // and is refused. `length` is still 1 here, so the caller steps over the lead byte alone.
    if (cp < kMin[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return -1;
    length = extra + 1;
    return cp;
}

// Does no checking of its own, so it relies on being given a valid code point. 0x0130 takes the
// second branch and becomes C4 B0.
void EncodeUtf8(int32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// In ranges where capitals and small letters alternate, the small one is the capital plus one;
// `capitalEven` says whether the capitals sit on even code points.
int32_t PairedUpper(int32_t cp, bool capitalEven) {
    // With capitals on even places, 0x0101 is odd and becomes 0x0100; with capitals on odd places,
    // 0x013A becomes 0x0139. A capital comes back unchanged.
    const bool even = (cp % 2) == 0;
    return even == capitalEven ? cp : cp - 1;
}

// Maps one code point to one code point, and returns those outside the ranges below as they are.
int32_t UpperCodePoint(int32_t cp, TextCasing casing) {
    if (cp >= 'a' && cp <= 'z') {
        if (cp == 'i' && casing == TextCasing::Turkish) return 0x0130;
        return cp - 0x20;
    }
    // ß (0xDF) lies under this bound too and stays as it is.
    if (cp < 0xE0) return cp;
    // Latin-1: à..þ, bar the division sign; ÿ's capital is in Latin Extended-A.
    if (cp <= 0xFE) return cp == 0xF7 ? cp : cp - 0x20;
    if (cp == 0xFF) return 0x0178;
    // Latin Extended-A.
    if (cp <= 0x017F) {
        // Has to come before the paired ranges, which would turn 0x0131 into 0x0130, the dotted
        // capital.
        if (cp == 0x0131) return 'I';  // dotless ı
        if (cp == 0x0130 || cp == 0x0138 || cp == 0x0149) return cp;  // İ, ĸ and ŉ have no other form
        if (cp == 0x017F) return 'S';  // long s
        // The unpaired code points 0x0138, 0x0149 and 0x0178 each shift the pairs after them by
        // one, so the parity of the capitals flips at each.
        if (cp < 0x0138) return PairedUpper(cp, true);
        if (cp < 0x0149) return PairedUpper(cp, false);
        if (cp < 0x0178) return PairedUpper(cp, true);
        if (cp == 0x0178) return cp;
        return PairedUpper(cp, false);  // Ź..ž
    }
    // Cyrillic.
    if (cp >= 0x0430 && cp <= 0x044F) return cp - 0x20;  // а..я
    if (cp >= 0x0450 && cp <= 0x045F) return cp - 0x50;  // ѐ..џ
    // The gaps are deliberate bounds: 0x0482 to 0x0489 are a sign and combining marks without
    // case, and 0x04C0 is a capital whose small form is not next to it.
    if ((cp >= 0x0460 && cp <= 0x0481) || (cp >= 0x048A && cp <= 0x04BF) || (cp >= 0x04D0 && cp <= 0x052F))
        return PairedUpper(cp, true);
    if (cp >= 0x04C1 && cp <= 0x04CE) return PairedUpper(cp, false);
    if (cp == 0x04CF) return 0x04C0;  // palochka
    return cp;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes must be compared first, since std::equal is given no end for `b`.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = LowerAscii(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Three or four digits are one per channel, six or eight are two. Alpha stays 1 unless a fourth
// channel is given, and `color` is written only once all digits have been read.
bool ParseHexColor(std::string_view hex, engine::Color& color) {
    std::array<float, 4> channels{0, 0, 0, 1};
    const std::size_t digits = hex.size();
    if (digits != 3 && digits != 4 && digits != 6 && digits != 8) return false;
    const std::size_t perChannel = digits <= 4 ? 1 : 2;
    for (std::size_t c = 0; c < digits / perChannel; ++c) {
        int value = 0;
        for (std::size_t k = 0; k < perChannel; ++k) {
            const int d = HexDigit(hex[c * perChannel + k]);
            if (d < 0) return false;
            value = value * 16 + d;
        }
        if (perChannel == 1) value *= 17;  // #f80 is #ff8800
        channels[c] = static_cast<float>(value) / 255.0f;
    }
    color = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

struct NamedColor {
    std::string_view name;
    uint8_t r, g, b;
};

// The size must equal the number of rows: a spare entry would have an empty name, and an empty
// value would then match it.
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"aqua", 0, 255, 255},     {"black", 0, 0, 0},        {"blue", 0, 0, 255},       {"brown", 165, 42, 42},
    {"cyan", 0, 255, 255},     {"darkblue", 0, 0, 160},   {"fuchsia", 255, 0, 255},  {"green", 0, 128, 0},
    {"grey", 128, 128, 128},   {"gray", 128, 128, 128},   {"lightblue", 173, 216, 230}, {"lime", 0, 255, 0},
    {"magenta", 255, 0, 255},  {"maroon", 128, 0, 0},     {"navy", 0, 0, 128},       {"olive", 128, 128, 0},
    {"orange", 255, 165, 0},   {"purple", 128, 0, 128},   {"red", 255, 0, 0},        {"silver", 192, 192, 192},
    {"teal", 0, 128, 128},     {"white", 255, 255, 255},  {"yellow", 255, 255, 0},
}};

bool ParseColorValue(std::string_view value, engine::Color& color) {
    // Quotes come off only as a matching pair; the size test keeps a lone quote from counting as
    // both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') return ParseHexColor(value.substr(1), color);
    for (const auto& named : kNamedColors) {
        if (EqualsIgnoringCase(value, named.name)) {
            color = {named.r / 255.0f, named.g / 255.0f, named.b / 255.0f, 1.0f};
            return true;
        }
    }
    return false;
}

bool ParseSizeValue(std::string_view value, float& size) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.empty()) return false;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
    // The whole value must be a number, so 20px and 50% are refused, as are negative sizes; zero
    // is allowed. `size` may have been written even when the answer is false.
    return error == std::errc() && end == value.data() + value.size() && size >= 0.0f;
}

// A stack of nested tag values that keeps counting past its room, so a deep pile of tags still
// closes in order; the values beyond the room repeat the last one kept.
template <class T>
class TagStack {
public:
    void Push(const T& value) {
        if (depth_ < values_.size()) values_[depth_] = value;
        ++depth_;
    }
    // False means nothing was open, which lets the parser tell a stray closing tag from a real
    // one.
    bool Pop() {
        if (depth_ == 0) return false;
        --depth_;
        return true;
    }
    // With 18 values pushed this is index 15, and it still is after two pops; the third pop brings
    // depth 15 and index 14.
    const T* Top() const { return depth_ == 0 ? nullptr : &values_[std::min(depth_, values_.size()) - 1]; }
    void Clear() { depth_ = 0; }

private:
    std::array<T, 16> values_{};
    std::size_t depth_ = 0;
};

}  // namespace

void AppendUpperCase(std::string_view text, TextCasing casing, std::string& out) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const int32_t cp = DecodeUtf8(text, i, length);
        if (cp < 0) {
            out.push_back(text[i]);
        } else if (cp < 0x80 && !(cp >= 'a' && cp <= 'z')) {
            // A shortcut for ASCII that has no capital to find; the mapping would return the same
            // byte.
            out.push_back(static_cast<char>(cp));
        } else {
            EncodeUtf8(UpperCodePoint(cp, casing), out);
        }
        // Steps by the bytes read, which may differ from the bytes written.
        i += length;
    }
}

std::string ToUpperCase(std::string_view text, TextCasing casing) {
    std::string out;
    // A first guess only: a Turkish i grows from one byte to two, and ı shrinks from two to one.
    out.reserve(text.size());
    AppendUpperCase(text, casing, out);
    return out;
}

TextRun& TextRuns::Add() {
    if (count_ == runs_.size()) runs_.emplace_back();
    // A reused run still has its old colour, weight and size; only the text is emptied, so the
    // caller must set the rest.
    TextRun& run = runs_[count_++];
    run.text.clear();
    return run;
}

void ParseRichText(std::string_view text, bool richText, const TextStyle& style, TextRuns& out) {
    out.Clear();
    TagStack<engine::Color> colors;
    TagStack<float> sizes;
    int boldDepth = 0;
    bool runOpen = false;  // whether the last run still takes characters in the current style

    const auto currentColor = [&] {
        const engine::Color* tagged = colors.Top();
        if (!tagged) return style.color;
        // The style's alpha also applies to tagged colours, so fading the whole text fades them
        // too: a tag's 0.5 under a style's 0.5 gives 0.25.
        return engine::Color{tagged->r, tagged->g, tagged->b, tagged->a * style.color.a};
    };
    const auto append = [&](std::string_view chars) {
        if (chars.empty()) return;
        // The run is made with its first characters, so a pair of tags with nothing between them
        // leaves no empty run.
        if (!runOpen) {
            TextRun& run = out.Add();
            run.color = currentColor();
            run.bold = style.bold || boldDepth > 0;
            const float* size = sizes.Top();
            // A tagged size is scaled here, while the style's own `fontSize` is used as it is: a
            // tag of 20 with a `sizeScale` of 1.5 gives 30.
            run.fontSize = size ? *size * style.sizeScale : style.fontSize;
            runOpen = true;
        }
        out[out.size() - 1].text.append(chars);
    };
    // A tag that changes the style ends the run; one that changes nothing (a stray closer) does not.
    const auto styleChanged = [&] { runOpen = false; };

    if (!richText) {
        append(text);
        return;
    }
    // The first byte not yet appended; what lies between it and the next recognised tag is plain
    // text.
    std::size_t plainStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        const std::size_t close = text.find('>', i + 1);
        // Without a closing bracket ahead no later tag can be complete either, so the rest is
        // plain text.
        if (close == std::string_view::npos) break;
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        const std::size_t equals = tag.find('=');
        const std::string_view name = tag.substr(0, equals);
        const std::string_view value = equals == std::string_view::npos ? std::string_view{} : tag.substr(equals + 1);
        const bool hasValue = equals != std::string_view::npos;

        enum class Tag { None, Bold, EndBold, Color, EndColor, Size, EndSize };
        Tag kind = Tag::None;
        engine::Color color;
        float size = 0.0f;
        // Values are parsed as part of the test, so a tag with a bad colour or size matches
        // nothing and shows as written. Names are not trimmed: a space inside the brackets also
        // makes the tag plain text.
        if (!hasValue && EqualsIgnoringCase(name, "b")) kind = Tag::Bold;
        else if (!hasValue && EqualsIgnoringCase(name, "/b")) kind = Tag::EndBold;
        else if (hasValue && EqualsIgnoringCase(name, "color") && ParseColorValue(value, color)) kind = Tag::Color;
        else if (!hasValue && EqualsIgnoringCase(name, "/color")) kind = Tag::EndColor;
        else if (hasValue && EqualsIgnoringCase(name, "size") && ParseSizeValue(value, size)) kind = Tag::Size;
        else if (!hasValue && EqualsIgnoringCase(name, "/size")) kind = Tag::EndSize;
        if (kind == Tag::None) continue;  // kept as text: the scan goes on inside it

        // Must come before the switch: if this text opens a run, it has to take the style in force
        // before the tag.
        append(text.substr(plainStart, i - plainStart));
        bool changes = true;
        switch (kind) {
            case Tag::Bold: ++boldDepth; break;
            case Tag::EndBold:
                // A stray closer is still cut from the text, but the characters on both sides of
                // it stay in one run.
                changes = boldDepth > 0;
                if (changes) --boldDepth;
                break;
            case Tag::Color: colors.Push(color); break;
            case Tag::EndColor: changes = colors.Pop(); break;
            case Tag::Size: sizes.Push(size); break;
            case Tag::EndSize: changes = sizes.Pop(); break;
            case Tag::None: break;
        }
        if (changes) styleChanged();
        plainStart = close + 1;
        // The loop's own increment then moves past the closing bracket.
        i = close;
    }
    // Takes the text after the last tag, or all of it if there was none. Tags left open simply
    // last to the end.
    append(text.substr(plainStart));
}

}  // namespace render
