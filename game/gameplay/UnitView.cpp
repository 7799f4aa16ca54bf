#include "game/gameplay/UnitView.h"
