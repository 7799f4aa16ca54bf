#pragma once
// The game's physics layers, besides the engine's Default (0) and Ignore Raycast (2). GameSetup
// names them in every engine the game starts.

namespace GameLayers {
inline constexpr int UI = 5;
inline constexpr int Enemy = 7;
// The interface's non-blocking and swipe-blocking layers.
inline constexpr int UINonBlocking = 8;
inline constexpr int UISwipeBlocking = 9;
inline constexpr int Player = 10;
inline constexpr int Pickup = 11;
}  // namespace GameLayers
