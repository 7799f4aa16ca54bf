#pragma once
// What the game tells the engine about itself: its name (its save folder is
// $XDG_DATA_HOME/<name>) and its physics layers. The app, the tools, the test fixtures and the
// benches start their engines from GameEngineOptions.
#include <cstdint>
#include <string_view>

#include "engine/core/Engine.h"

inline constexpr std::string_view kGameName = "shooter";

// The game's name and layers, with the given seed; no save folder and the data folder found next
// to the executable, as EngineOptions has them.
engine::EngineOptions GameEngineOptions(std::uint32_t seed = 1);
