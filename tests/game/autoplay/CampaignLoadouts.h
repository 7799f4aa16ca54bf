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
    {1, 1, "Revolver", {1, 1, 1, 1, 1, 1, 1}, 34},
    {2, 1, "Revolver", {2, 2, 1, 1, 1, 1, 1}, 49},
    {3, 1, "Revolver", {3, 2, 1, 1, 2, 1, 1}, 66},
    {4, 1, "Revolver", {3, 4, 1, 1, 1, 1, 1}, 135},
    {5, 1, "Revolver", {4, 4, 1, 1, 2, 1, 1}, 76},
    {6, 2, "Pistol H", {3, 3, 1, 1, 2, 1, 1}, 77},
    {7, 2, "Pistol H", {4, 3, 1, 1, 3, 1, 1}, 102},
    {8, 2, "Pistol H", {4, 4, 2, 2, 3, 1, 1}, 94},
    {9, 2, "Pistol H", {5, 4, 2, 3, 3, 1, 1}, 93},
    {10, 5, "Tompson", {2, 1, 1, 1, 1, 1, 1}, 97},
    {11, 5, "Tompson", {2, 2, 1, 1, 2, 1, 1}, 85},
    {12, 5, "Tompson", {2, 3, 1, 1, 1, 1, 1}, 112},
    {13, 5, "Tompson", {3, 3, 1, 1, 2, 1, 1}, 136},
    {14, 5, "Tompson", {4, 3, 1, 1, 1, 1, 1}, 136},
    {15, 5, "Tompson", {4, 3, 2, 1, 2, 1, 1}, 136},
    {16, 9, "Rifle 7", {1, 2, 1, 1, 1, 1, 1}, 135},
    {17, 10, "SMG J", {2, 1, 1, 1, 1, 1, 1}, 154},
    {18, 9, "Rifle 7", {2, 3, 1, 1, 1, 1, 1}, 204},
    {19, 11, "SMG I", {2, 2, 1, 1, 1, 1, 1}, 224},
    {20, 11, "SMG I", {2, 2, 1, 1, 2, 1, 1}, 230},
    {21, 12, "AK47", {2, 2, 1, 1, 1, 1, 1}, 234},
    {22, 12, "AK47", {2, 2, 1, 1, 2, 1, 1}, 253},
    {23, 12, "AK47", {3, 2, 1, 1, 1, 1, 1}, 256},
    {24, 12, "AK47", {3, 2, 1, 1, 2, 1, 1}, 260},
    {25, 14, "FAMAS", {2, 2, 1, 1, 2, 1, 1}, 266},
    {26, 15, "Rifle 9 Simple", {2, 2, 1, 1, 1, 1, 1}, 270},
    {27, 15, "Rifle 9 Simple", {2, 2, 1, 1, 2, 1, 1}, 277},
    {28, 15, "Rifle 9 Simple", {2, 3, 1, 1, 1, 1, 1}, 280},
    {29, 15, "Rifle 9 Simple", {2, 3, 1, 1, 2, 1, 1}, 287},
    {30, 15, "Rifle 9 Simple", {3, 3, 1, 1, 1, 1, 1}, 290},
}};
