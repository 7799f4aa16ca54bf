/*
 * Numbers the tutorial steps and names them for output and parsing; the integers are the stored
 * form, the names the readable one.
 */
#pragma once

// Tutorial steps. The save records which ones were shown, as integers.

#include <cstdint>

#include "game/enums/EnumNames.h"

// Values are identities, not a playing order to rely on: InputTutorial is 2 while
// SecondInputTutorial is 10. Renumbering would make an existing save mark different steps as
// shown.
enum class TypeTutorial : int32_t {
    None = 0,
    TutorialFirstLevels = 1,
    InputTutorial = 2,
    SecondLevelUpgradeTutorial = 3,
    BuyWeaponTutorial = 4,
    SixLevelUpgradeWeaponTutorial = 5,
    CompanyBtnTutorial = 6,
    FarmBtnTutorial = 7,
    FarmBtnTutorialSecond = 8,
    GrenadeTutorial = 9,
    SecondInputTutorial = 10,
    MedKitTutorial = 11,
};

template <>
struct EnumTable<TypeTutorial> {
    // Keep entries in value order. A swapped pair would still give correct names, but IsDense
    // would turn false and FindName would scan the table instead of indexing it. A repeated name
    // or value stops compilation once a lookup is used.
    static constexpr std::array entries{
        EnumEntry<TypeTutorial>{TypeTutorial::None, "None"},
        EnumEntry<TypeTutorial>{TypeTutorial::TutorialFirstLevels, "TutorialFirstLevels"},
        EnumEntry<TypeTutorial>{TypeTutorial::InputTutorial, "InputTutorial"},
        EnumEntry<TypeTutorial>{TypeTutorial::SecondLevelUpgradeTutorial, "SecondLevelUpgradeTutorial"},
        EnumEntry<TypeTutorial>{TypeTutorial::BuyWeaponTutorial, "BuyWeaponTutorial"},
        EnumEntry<TypeTutorial>{TypeTutorial::SixLevelUpgradeWeaponTutorial, "SixLevelUpgradeWeaponTutorial"},
        EnumEntry<TypeTutorial>{TypeTutorial::CompanyBtnTutorial, "CompanyBtnTutorial"},
        EnumEntry<TypeTutorial>{TypeTutorial::FarmBtnTutorial, "FarmBtnTutorial"},
        EnumEntry<TypeTutorial>{TypeTutorial::FarmBtnTutorialSecond, "FarmBtnTutorialSecond"},
        EnumEntry<TypeTutorial>{TypeTutorial::GrenadeTutorial, "GrenadeTutorial"},
        EnumEntry<TypeTutorial>{TypeTutorial::SecondInputTutorial, "SecondInputTutorial"},
        EnumEntry<TypeTutorial>{TypeTutorial::MedKitTutorial, "MedKitTutorial"},
    };
};
