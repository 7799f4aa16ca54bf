/*
 * Translates between layer names and numbers and builds masks from names, asking the current
 * engine when there is one.
 */
#include "engine/physics/Layers.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
// Without an engine only the engine's own layers have names.
std::string_view NameOf(int layer) {
    if (Engine* engine = Engine::TryCurrent()) return engine->physics().layerName(layer);
    if (layer == Layers::Default) return Physics::kDefaultLayerName;
    if (layer == Layers::IgnoreRaycast) return Physics::kIgnoreRaycastLayerName;
    return {};
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers read as empty, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < Layers::Count; ++i)
        if (NameOf(i) == name) return i;
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= Layers::Count) return {};
    return NameOf(layer);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    // Layers 0 and 2 give 1 | 4 = 5. The shift is unsigned so that layer 31 fits.
    for (std::string_view n : names)
        if (const int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}

}  // namespace engine
