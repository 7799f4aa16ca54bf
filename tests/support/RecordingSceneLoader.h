#pragma once
// A scene loader that loads nothing and records which scene each call asked for, by name.
#include <string>
#include <vector>

#include "game/ui/ISceneLoader.h"

struct RecordingSceneLoader : ISceneLoader {
    std::vector<std::string> loads;
    void LoadLevelMetaScene(bool) override { loads.push_back("Meta"); }
    void LoadGameplay(bool) override { loads.push_back("Gameplay"); }
    void LoadSniper(bool) override { loads.push_back("Sniper"); }
    void LoadBossFight(bool) override { loads.push_back("BossFight"); }
    void TestWeaponScene(bool) override { loads.push_back("TestWeapon"); }
};
