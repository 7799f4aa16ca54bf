/*
 * Fills the engine options with the seed, the game's name and a table pairing each layer number
 * with its name.
 */
#include "game/core/GameSetup.h"

#include "game/core/GameLayers.h"

engine::EngineOptions GameEngineOptions(std::uint32_t seed) {
    engine::EngineOptions options(seed);
    options.gameName = kGameName;
    options.layers = {
        {GameLayers::UI, "UI"},
        {GameLayers::Enemy, "Enemy"},
        {GameLayers::UINonBlocking, "UINonBlocking"},
        {GameLayers::UISwipeBlocking, "UISwipeBlocking"},
        {GameLayers::Player, "Player"},
        {GameLayers::Pickup, "Pickup"},
    };
    return options;
}
