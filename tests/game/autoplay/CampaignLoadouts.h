#pragma once
// Written by tools/make_levels.py from tools/economy.py; regenerate rather than edit.
// Per campaign level: the shoot-out weapon a saving player affords by then, the level of each of
// its upgrades in preset order, and the game seconds the autoplayer is expected to need.
#include <array>

struct CampaignLoadout {
    int level;
    int weaponId;
    const char* weaponName;
    std::array<int, 7> upgradeLevels;
    double expectedSeconds;
};

inline constexpr std::array<CampaignLoadout, 30> kCampaignLoadouts{{
    {1, 1, "Revolver", {1, 1, 1, 1, 1, 1, 1}, 42},
    {2, 1, "Revolver", {2, 2, 1, 1, 1, 1, 1}, 67},
    {3, 1, "Revolver", {3, 2, 1, 1, 2, 1, 1}, 93},
    {4, 1, "Revolver", {3, 4, 1, 1, 1, 1, 1}, 149},
    {5, 1, "Revolver", {4, 4, 1, 1, 2, 1, 1}, 95},
    {6, 2, "Pistol H", {3, 3, 1, 1, 2, 1, 1}, 110},
    {7, 2, "Pistol H", {4, 3, 1, 1, 3, 1, 1}, 120},
    {8, 2, "Pistol H", {4, 4, 2, 2, 3, 1, 1}, 119},
    {9, 2, "Pistol H", {5, 4, 2, 3, 3, 1, 1}, 116},
    {10, 5, "Tompson", {2, 1, 1, 1, 1, 1, 1}, 117},
    {11, 5, "Tompson", {2, 2, 1, 1, 2, 1, 1}, 118},
    {12, 5, "Tompson", {2, 3, 1, 1, 1, 1, 1}, 108},
    {13, 5, "Tompson", {3, 3, 1, 1, 2, 1, 1}, 112},
    {14, 5, "Tompson", {4, 3, 1, 1, 1, 1, 1}, 112},
    {15, 5, "Tompson", {4, 3, 2, 1, 2, 1, 1}, 112},
    {16, 9, "Rifle 7", {1, 2, 1, 1, 1, 1, 1}, 150},
    {17, 10, "SMG J", {2, 1, 1, 1, 1, 1, 1}, 116},
    {18, 9, "Rifle 7", {2, 3, 1, 1, 1, 1, 1}, 153},
    {19, 11, "SMG I", {2, 2, 1, 1, 1, 1, 1}, 120},
    {20, 11, "SMG I", {2, 2, 1, 1, 2, 1, 1}, 120},
    {21, 12, "AK47", {2, 2, 1, 1, 1, 1, 1}, 142},
    {22, 12, "AK47", {2, 2, 1, 1, 2, 1, 1}, 146},
    {23, 12, "AK47", {3, 2, 1, 1, 1, 1, 1}, 146},
    {24, 12, "AK47", {3, 2, 1, 1, 2, 1, 1}, 146},
    {25, 14, "FAMAS", {2, 2, 1, 1, 2, 1, 1}, 124},
    {26, 15, "Rifle 9 Simple", {2, 2, 1, 1, 1, 1, 1}, 187},
    {27, 15, "Rifle 9 Simple", {2, 2, 1, 1, 2, 1, 1}, 187},
    {28, 15, "Rifle 9 Simple", {2, 3, 1, 1, 1, 1, 1}, 184},
    {29, 15, "Rifle 9 Simple", {2, 3, 1, 1, 2, 1, 1}, 184},
    {30, 15, "Rifle 9 Simple", {3, 3, 1, 1, 1, 1, 1}, 184},
}};
