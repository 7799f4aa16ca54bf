#pragma once
// The tutorials' shared settings. Least form: the pointing finger's template, which every button
// walkthrough is handed when it is requested.
#include "engine/core/Prefab.h"

struct TutorialPreset {
    engine::Prefab fingerPrefab;
};
