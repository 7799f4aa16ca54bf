#pragma once
// A soldier on the player's side: it shoots at enemies and cover, walks to its one stand point when
// the enemies engage, and never asks for another point. Its head collider keeps its template state.
#include "game/units/BaseUnitPm.h"

class AllyUnitPm : public BaseUnitPm {
public:
    using BaseUnitPm::BaseUnitPm;

protected:
    void OnDispose() override;
    void CreateUnit() override;
    void DeathAndDispose() override;
};
