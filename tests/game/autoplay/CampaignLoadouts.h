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
    {4, 1, "Revolver", {3, 4, 1, 1, 1, 1, 1}, 131},
    {5, 1, "Revolver", {4, 4, 1, 1, 2, 1, 1}, 76},
    {6, 2, "Pistol H", {3, 3, 1, 1, 2, 1, 1}, 77},
    {7, 2, "Pistol H", {4, 3, 1, 1, 3, 1, 1}, 97},
    {8, 2, "Pistol H", {4, 4, 2, 2, 3, 1, 1}, 86},
    {9, 2, "Pistol H", {5, 4, 2, 3, 3, 1, 1}, 80},
    {10, 5, "Tompson", {2, 1, 1, 1, 1, 1, 1}, 84},
    {11, 5, "Tompson", {2, 2, 1, 1, 2, 1, 1}, 78},
    {12, 5, "Tompson", {2, 3, 1, 1, 1, 1, 1}, 75},
    {13, 5, "Tompson", {3, 3, 1, 1, 2, 1, 1}, 85},
    {14, 5, "Tompson", {4, 3, 1, 1, 1, 1, 1}, 85},
    {15, 5, "Tompson", {4, 3, 2, 1, 2, 1, 1}, 85},
    {16, 9, "Rifle 7", {1, 2, 1, 1, 1, 1, 1}, 132},
    {17, 10, "SMG J", {2, 1, 1, 1, 1, 1, 1}, 92},
    {18, 9, "Rifle 7", {2, 3, 1, 1, 1, 1, 1}, 147},
    {19, 11, "SMG I", {2, 2, 1, 1, 1, 1, 1}, 96},
    {20, 11, "SMG I", {2, 2, 1, 1, 2, 1, 1}, 96},
    {21, 12, "AK47", {2, 2, 1, 1, 1, 1, 1}, 112},
    {22, 12, "AK47", {2, 2, 1, 1, 2, 1, 1}, 116},
    {23, 12, "AK47", {3, 2, 1, 1, 1, 1, 1}, 116},
    {24, 12, "AK47", {3, 2, 1, 1, 2, 1, 1}, 116},
    {25, 14, "FAMAS", {2, 2, 1, 1, 2, 1, 1}, 100},
    {26, 15, "Rifle 9 Simple", {2, 2, 1, 1, 1, 1, 1}, 170},
    {27, 15, "Rifle 9 Simple", {2, 2, 1, 1, 2, 1, 1}, 170},
    {28, 15, "Rifle 9 Simple", {2, 3, 1, 1, 1, 1, 1}, 144},
    {29, 15, "Rifle 9 Simple", {2, 3, 1, 1, 2, 1, 1}, 144},
    {30, 15, "Rifle 9 Simple", {3, 3, 1, 1, 1, 1, 1}, 144},
}};
