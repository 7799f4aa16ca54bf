#include "game/level/LevelView.h"
