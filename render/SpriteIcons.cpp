/*
 * Keeps a fixed table from sprite names to the flat shapes that make up each icon, and looks names
 * up in it. Small helpers fill in the shapes; the table is built on the first lookup and only read
 * after that. Where an icon has a backing disc, it is listed ahead of the marks that lie on it.
 */
#include "render/SpriteIcons.h"

#include <map>
#include <string>

namespace render {

namespace {

using engine::Color;
using engine::Vector2;
using Kind = IconPart::Kind;

// These helpers fill IconPart by position (kind, a, b, c, r, inner, color), so a change to the
// order of its fields must be followed here.
IconPart Rect(Vector2 a, Vector2 b, Color c = Color::white) { return {Kind::Rect, a, b, {}, 0, 0, c}; }
IconPart Disc(Vector2 centre, float r, Color c) { return {Kind::Disc, centre, {}, {}, r, 0, c}; }
IconPart Ring(Vector2 centre, float r, float inner, Color c) { return {Kind::Ring, centre, {}, {}, r, inner, c}; }
// The width travels in `r`, the field that holds the radius of a disc or ring.
IconPart Line(Vector2 a, Vector2 b, float width, Color c = Color::white) { return {Kind::Line, a, b, {}, width, 0, c}; }
IconPart Tri(Vector2 a, Vector2 b, Vector2 c, Color col) { return {Kind::Triangle, a, b, c, 0, 0, col}; }

// A disc of radius 0.48 round this point spans 0.02 to 0.98 of a square image, just inside its
// edges.
constexpr Vector2 kMid{0.5f, 0.5f};
constexpr Color kShadow{0.0f, 0.0f, 0.0f, 0.35f};
constexpr Color kGold{1.0f, 0.8f, 0.2f, 1.0f};
constexpr Color kGoldDark{0.8f, 0.55f, 0.1f, 1.0f};
constexpr Color kBrass{0.9f, 0.7f, 0.3f, 1.0f};
constexpr Color kSteel{0.7f, 0.72f, 0.76f, 1.0f};

// The darker band is 0.36 - 0.28 = 0.08 wide and begins 0.12 inside the coin's rim.
std::vector<IconPart> Coin() { return {Disc(kMid, 0.48f, kGold), Ring(kMid, 0.36f, 0.28f, kGoldDark)}; }
std::vector<IconPart> Bullet() {
    // Y grows downwards, so the tip at 0.05 points up from the case's top edge at 0.4. The dark
    // strip is listed last, over the foot of the case, and stands out 0.03 on each side.
    return {Rect({0.36f, 0.4f}, {0.64f, 0.95f}, kBrass), Tri({0.36f, 0.4f}, {0.64f, 0.4f}, {0.5f, 0.05f}, kSteel),
            Rect({0.33f, 0.88f}, {0.67f, 0.95f}, kGoldDark)};
}

// std::less<> lets find take a string_view as it is, without building a std::string for the
// lookup.
const std::map<std::string, std::vector<IconPart>, std::less<>>& Icons() {
    // Names match by exact case, and one icon may stand under two names, as the coin does. Of two
    // entries with the same name the map would silently keep the first.
    static const std::map<std::string, std::vector<IconPart>, std::less<>> icons = {
        // Four ticks round an open centre, and a dot: the point shots go to stays visible.
        {"crosshair",
         {Rect({0.46f, 0.0f}, {0.54f, 0.34f}), Rect({0.46f, 0.66f}, {0.54f, 1.0f}), Rect({0.0f, 0.46f}, {0.34f, 0.54f}),
          Rect({0.66f, 0.46f}, {1.0f, 0.54f}), Disc(kMid, 0.05f, Color::white)}},
        {"sniper_crosshair",
         {Rect({0.497f, 0.0f}, {0.503f, 1.0f}, Color::black), Rect({0.0f, 0.497f}, {1.0f, 0.503f}, Color::black),
          Ring(kMid, 0.06f, 0.05f, Color::red)}},
        // The scope's view is a circle; everything round it is dark.
        {"scope_overlay", {{Kind::Surround, kMid, {}, {}, 0.46f, 0, Color::white}}},
        {"damage_vignette",
         {Rect({0.0f, 0.0f}, {1.0f, 0.1f}), Rect({0.0f, 0.9f}, {1.0f, 1.0f}), Rect({0.0f, 0.1f}, {0.07f, 0.9f}),
          Rect({0.93f, 0.1f}, {1.0f, 0.9f})}},
        {"icon_close",
         {Disc(kMid, 0.48f, {0.8f, 0.2f, 0.2f, 1.0f}), Line({0.3f, 0.3f}, {0.7f, 0.7f}, 0.12f),
          Line({0.7f, 0.3f}, {0.3f, 0.7f}, 0.12f)}},
        {"icon_pause",
         {Disc(kMid, 0.48f, kShadow), Rect({0.32f, 0.27f}, {0.44f, 0.73f}), Rect({0.56f, 0.27f}, {0.68f, 0.73f})}},
        {"icon_exit",
         {Disc(kMid, 0.48f, kShadow), Line({0.68f, 0.5f}, {0.4f, 0.5f}, 0.1f),
          Tri({0.25f, 0.5f}, {0.45f, 0.32f}, {0.45f, 0.68f}, Color::white)}},
        {"icon_soft", Coin()},
        {"Icon_SoftCurrency", Coin()},
        {"Icon_HardCurrency",
         {Tri({0.5f, 0.05f}, {0.9f, 0.4f}, {0.1f, 0.4f}, {0.45f, 0.95f, 0.6f, 1.0f}),
          Tri({0.1f, 0.4f}, {0.9f, 0.4f}, {0.5f, 0.95f}, {0.25f, 0.75f, 0.45f, 1.0f})}},
        {"icon_bullet", Bullet()},
        {"Icon_Ammo", Bullet()},
        {"icon_boss",
         {Disc({0.5f, 0.45f}, 0.4f, {0.95f, 0.93f, 0.88f, 1.0f}), Rect({0.32f, 0.6f}, {0.68f, 0.9f}, {0.95f, 0.93f, 0.88f, 1.0f}),
          Disc({0.36f, 0.45f}, 0.1f, Color::black), Disc({0.64f, 0.45f}, 0.1f, Color::black)}},
        {"Icon_SkipAd",
         {Disc(kMid, 0.48f, {0.85f, 0.3f, 0.3f, 1.0f}), Tri({0.4f, 0.3f}, {0.72f, 0.5f}, {0.4f, 0.7f}, Color::white)}},
        {"Icon_Tool",
         {Line({0.25f, 0.75f}, {0.62f, 0.38f}, 0.14f, kSteel), Ring({0.68f, 0.32f}, 0.2f, 0.09f, kSteel)}},
        {"Icon_Helicopter",
         {Rect({0.1f, 0.22f}, {0.9f, 0.28f}, {0.3f, 0.3f, 0.3f, 1.0f}), Rect({0.47f, 0.28f}, {0.53f, 0.4f}, {0.3f, 0.3f, 0.3f, 1.0f}),
          Disc({0.45f, 0.58f}, 0.2f, {0.35f, 0.45f, 0.3f, 1.0f}), Line({0.6f, 0.58f}, {0.92f, 0.5f}, 0.08f, {0.35f, 0.45f, 0.3f, 1.0f})}},
        {"Icon_Microchip",
         {Rect({0.25f, 0.25f}, {0.75f, 0.75f}, {0.15f, 0.45f, 0.25f, 1.0f}), Rect({0.1f, 0.35f}, {0.9f, 0.4f}, kGold),
          Rect({0.1f, 0.6f}, {0.9f, 0.65f}, kGold), Rect({0.35f, 0.35f}, {0.65f, 0.65f}, {0.1f, 0.1f, 0.1f, 1.0f})}},
        {"slider_handle", {Disc(kMid, 0.48f, Color::white)}},
    };
    return icons;
}

}  // namespace

// The pointer leads into the static table: the caller does not own it, and it stays valid because
// the table is not changed once built.
const std::vector<IconPart>* SpriteIcon(std::string_view sprite) {
    const auto& icons = Icons();
    const auto it = icons.find(sprite);
    return it == icons.end() ? nullptr : &it->second;
}

}  // namespace render
