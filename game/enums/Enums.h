#pragma once

// All shared game enumerations and their name tables.

#include "game/enums/EnemyPointRangeType.h"
#include "game/enums/EnumNames.h"
#include "game/enums/InteractiveObjectType.h"
#include "game/enums/InteractiveWeaponType.h"
#include "game/enums/ItemIds.h"
#include "game/enums/StrategyType.h"
#include "game/enums/TypeTutorial.h"
#include "game/enums/UnitEnums.h"
