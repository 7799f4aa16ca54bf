#pragma once

// Tags the level geometry carries; units and cover points look them up by name.

#include <string_view>

class GameConstants {
public:
    GameConstants() = delete;

    static constexpr std::string_view EnemyTag = "enemy";
    static constexpr std::string_view HideTag = "hide";
    static constexpr std::string_view StandTag = "stand";
};
