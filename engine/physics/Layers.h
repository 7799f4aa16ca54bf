#pragma once
// The game's physics layers and masks built from their names.
//   0 Default (scenery and cover; blocks shots), 2 Ignore Raycast, 5 UI, 7 Enemy,
//   8 and 9 the interface's non-blocking and swipe-blocking layers, 10 Player, 11 Pickup.
// The other layers have no name.
#include <initializer_list>
#include <string_view>

namespace engine {

namespace Layers {
inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int UI = 5;
inline constexpr int Enemy = 7;
inline constexpr int UINonBlocking = 8;
inline constexpr int UISwipeBlocking = 9;
inline constexpr int Player = 10;
inline constexpr int Pickup = 11;
inline constexpr int Count = 32;
}  // namespace Layers

// A set of layers, one bit per layer; converts to and from int, as masks are stored in data.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }

    // Names that no layer carries add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer or one out of 0..31.
    static std::string_view LayerToName(int layer);
};

}  // namespace engine
