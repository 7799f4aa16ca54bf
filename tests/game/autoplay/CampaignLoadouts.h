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
    {3, 1, "Revolver", {3, 2, 1, 1, 2, 1, 1}, 67},
    {4, 1, "Revolver", {3, 4, 1, 1, 1, 1, 1}, 156},
    {5, 1, "Revolver", {4, 4, 1, 1, 2, 1, 1}, 95},
    {6, 2, "Pistol H", {3, 3, 1, 1, 2, 1, 1}, 110},
    {7, 2, "Pistol H", {4, 3, 1, 1, 3, 1, 1}, 120},
    {8, 2, "Pistol H", {4, 4, 2, 2, 3, 1, 1}, 119},
    {9, 2, "Pistol H", {5, 4, 2, 3, 3, 1, 1}, 116},
    {10, 5, "Tompson", {2, 1, 1, 1, 1, 1, 1}, 127},
    {11, 5, "Tompson", {2, 2, 1, 1, 2, 1, 1}, 118},
    {12, 5, "Tompson", {2, 3, 1, 1, 1, 1, 1}, 125},
    {13, 5, "Tompson", {3, 3, 1, 1, 2, 1, 1}, 130},
    {14, 5, "Tompson", {4, 3, 1, 1, 1, 1, 1}, 133},
    {15, 5, "Tompson", {4, 3, 2, 1, 2, 1, 1}, 136},
    {16, 9, "Rifle 7", {1, 2, 1, 1, 1, 1, 1}, 150},
    {17, 10, "SMG J", {2, 1, 1, 1, 1, 1, 1}, 148},
    {18, 9, "Rifle 7", {2, 3, 1, 1, 1, 1, 1}, 153},
    {19, 11, "SMG I", {2, 2, 1, 1, 1, 1, 1}, 155},
    {20, 11, "SMG I", {2, 2, 1, 1, 2, 1, 1}, 162},
    {21, 12, "AK47", {2, 2, 1, 1, 1, 1, 1}, 163},
    {22, 12, "AK47", {2, 2, 1, 1, 2, 1, 1}, 174},
    {23, 12, "AK47", {3, 2, 1, 1, 1, 1, 1}, 174},
    {24, 12, "AK47", {3, 2, 1, 1, 2, 1, 1}, 181},
    {25, 14, "FAMAS", {2, 2, 1, 1, 2, 1, 1}, 180},
    {26, 15, "Rifle 9 Simple", {2, 2, 1, 1, 1, 1, 1}, 187},
    {27, 15, "Rifle 9 Simple", {2, 2, 1, 1, 2, 1, 1}, 187},
    {28, 15, "Rifle 9 Simple", {2, 3, 1, 1, 1, 1, 1}, 199},
    {29, 15, "Rifle 9 Simple", {2, 3, 1, 1, 2, 1, 1}, 199},
    {30, 15, "Rifle 9 Simple", {3, 3, 1, 1, 1, 1, 1}, 206},
}};
