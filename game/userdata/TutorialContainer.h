#pragma once

// The saved tutorial flags, stored under "TutorialKey". Only SaveTutorStep adds entries, always true;
// a type that is absent has not been passed. The save writes the keys by name (see UserDataJson.h).

#include "engine/core/OrderedMap.h"
#include "game/enums/TypeTutorial.h"

struct TutorialContainer {
    engine::OrderedMap<TypeTutorial, bool> tutorials;
};
