#pragma once
// A rifleman: the base unit as it is.
#include "game/units/BaseUnitPm.h"

class RiflemenUnitPm : public BaseUnitPm {
public:
    using BaseUnitPm::BaseUnitPm;
};
