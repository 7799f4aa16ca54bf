#include "game/units/UnitView.h"
