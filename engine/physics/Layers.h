#pragma once
// Physics layers 0..31 and masks built from their names. The engine names only its own two layers,
// Default (0) and Ignore Raycast (2); the game names the rest through EngineOptions::layers, and the
// names are looked up in the current engine. Other layers have no name.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

namespace Layers {
inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Count = 32;
}  // namespace Layers

// One named layer, as the game registers it.
struct LayerName {
    int layer = 0;
    std::string name;
};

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
