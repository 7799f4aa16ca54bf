/*
 * Runs the base creation for two unit kinds, then passes the resulting view to one shared helper
 * that names it from the kind and the id and switches its collider on.
 */
#include "game/units/MolotovUnitPm.h"

#include "engine/core/GameObject.h"
#include "game/enums/EnumNames.h"

namespace {

// The base creation, then the view's name carries the kind's name once more.
void RenameView(EnemyUnitView* view, TypeUnit type, const std::string& id) {
    if (!view) return;
    const std::string name(EnumName(type));
    // A kind spelled "X" with id "s:1 u:2" becomes "X id: s:1 u:2X".
    view->gameObject().SetName(fmt::format("{0} id: {1}{0}", name, id));
    if (engine::Collider* body = view->Collider()) body->SetEnabled(true);
}

}  // namespace

MolotovUnitPm::MolotovUnitPm(Ctx ctx) : BaseUnitPm(std::move(ctx)) {
    if (auto preset = std::dynamic_pointer_cast<const MolotovUnitPreset>(_ctx.preset)) _skillPreset = preset->SkillPreset();
}

void MolotovUnitPm::CreateUnit() {
    BaseUnitPm::CreateUnit();
    RenameView(_viewInstance.get(), _ctx.preset->TypeUnit(), _ctx.id);
}

void RangeUnitPm::CreateUnit() {
    BaseUnitPm::CreateUnit();
    RenameView(_viewInstance.get(), _ctx.preset->TypeUnit(), _ctx.id);
}
