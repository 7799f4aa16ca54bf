#pragma once

// What one row of the settings window switches. The values are the ones the saved layouts use.

enum class TypeUserSetting : int {
    Sound = 0,
    Vibro = 1,
    Sensivity = 2,
    Effect = 3,
};
