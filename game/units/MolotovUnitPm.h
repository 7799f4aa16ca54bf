#pragma once
// Unit kinds that no spawner creates: a grenade thrower and a ranged soldier. Both take their view
// like the base and carry their kind's name twice in the view's name.
#include <memory>

#include "game/presets/MolotovPreset.h"
#include "game/units/BaseUnitPm.h"

class MolotovUnitPm : public BaseUnitPm {
public:
    explicit MolotovUnitPm(Ctx ctx);

    const std::shared_ptr<MolotovPreset>& skillPreset() const { return _skillPreset; }

protected:
    void CreateUnit() override;

    std::shared_ptr<MolotovPreset> _skillPreset;
};

class RangeUnitPm : public BaseUnitPm {
public:
    using BaseUnitPm::BaseUnitPm;

protected:
    void CreateUnit() override;
};
