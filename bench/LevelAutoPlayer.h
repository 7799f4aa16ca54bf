#pragma once
// The autoplayer on the harness's loaded campaign level, reading the level manager's signals as the
// runner wires it: the level benchmarks play or measure a level through it.
#include "game/autoplay/AutoPlayer.h"
#include "game/level/LevelManager.h"
#include "tests/support/LevelHarness.h"

inline AutoPlayer& StartAutoPlayer(LevelHarness& h) {
    AutoPlayer& player = AutoPlayer::Create({});
    LevelManager& m = *h.Manager();
    AutoPlayer::Readout readout;
    readout.playerAtPoint = m.onPlayerAtPoint();
    readout.medKitCount = m.medKitCount();
    readout.grenadeCount = m.grenadeCount();
    player.SetReadout(readout);
    return player;
}
