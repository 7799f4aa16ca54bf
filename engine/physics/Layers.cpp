#include "engine/physics/Layers.h"

#include <array>

namespace engine {
namespace {
constexpr std::array<std::string_view, Layers::Count> kNames = [] {
    std::array<std::string_view, Layers::Count> names{};
    names[Layers::Default] = "Default";
    names[Layers::IgnoreRaycast] = "Ignore Raycast";
    names[Layers::UI] = "UI";
    names[Layers::Enemy] = "Enemy";
    names[Layers::UINonBlocking] = "UINonBlocking";
    names[Layers::UISwipeBlocking] = "UISwipeBlocking";
    names[Layers::Player] = "Player";
    names[Layers::Pickup] = "Pickup";
    return names;
}();
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < Layers::Count; ++i)
        if (kNames[i] == name) return i;
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= Layers::Count) return {};
    return kNames[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view n : names)
        if (const int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}

}  // namespace engine
