#include "game/presets/LevelClamp.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace preset_access {

int ClampIndexOnce(int index, int count, std::string_view collection, bool& warned) {
    if (count <= 0) return 0;  // nothing to clamp to: the lookup itself reports the empty list
    const int clamped = std::clamp(index, 0, count - 1);
    if (clamped != index && !warned) {
        warned = true;
        engine::Log::Warning("[{}] No entry at index {}: using entry {} (logged once)", collection, index, clamped);
    }
    return clamped;
}

}  // namespace preset_access
