/*
 * Switches the authoring rigs off when they wake, and converts level records to and from JSON
 * text. Reading starts at ParseLevel, which hands the document to the from_json overloads; they
 * nest from level to waypoint to wave to enemy point, and raise a DataError for an undefined range
 * type or a camera rotation that is not of unit length. Writing starts at WriteLevel and goes down
 * the same tree through the to_json overloads, with small helpers for vectors, lists and numbers.
 * The two directions share nothing but the member names, so a renamed or added member has to be
 * changed in both.
 */
#include "game/level/BaseLevelBuilder.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/data/Json.h"

void BaseLevelBuilder::Awake() {
    BaseMonobehaviour::Awake();
    gameObject().SetActive(false);
}

// This override and the boss one below replace the base step without calling it, so
// BaseMonobehaviour::Awake does not run for them; switching the object off is all they do.
void LevelBuilder::Awake() { gameObject().SetActive(false); }

void BossLevelBuilder::Awake() { gameObject().SetActive(false); }

// ---- reading ----

namespace {

// A value outside its enumeration would reach a switch, a division or a table index later on.
template <NamedEnum E>
void RequireDefined(E value, const char* typeName, std::string member) {
    // The allowed names are gathered only after the check has failed, so a valid value costs a
    // single lookup.
    if (EnumDefined(value)) return;
    std::string names;
    for (const auto& entry : EnumTable<E>::entries) {
        if (!names.empty()) names += ", ";
        names += entry.name;
    }
    // The number is widened to long long so that it prints as a number whatever the enumeration's
    // underlying type is, and the member name travels with the error to show where in the record
    // the value stood.
    throw engine::DataError(fmt::format("{} is not a value of {} ({})", static_cast<long long>(enum_detail::ToInt(value)),
                                        typeName, names),
                            std::move(member));
}

template <NamedEnum E>
void ReadEnum(const nlohmann::json& j, const char* member, E& out, const char* typeName) {
    // The check runs only when Read reports that it took a value; otherwise the default already in
    // `out` stays and is not examined.
    if (engine::Read(j, member, out)) RequireDefined(out, typeName, member);
}

template <NamedEnum E>
void ReadEnums(const nlohmann::json& j, const char* member, std::vector<E>& out, const char* typeName) {
    // The whole list is read first and then checked element by element, so the error can name the
    // position: a bad third entry is reported as enemyPositionsType[2].
    engine::Read(j, member, out);
    for (std::size_t i = 0; i < out.size(); ++i)
        RequireDefined(out[i], typeName, fmt::format("{}[{}]", member, i));
}

}  // namespace

bool IsUnitRotation(const engine::Quaternion& q) {
    // This is the squared length, which is 1 for a unit quaternion, so no square root is needed.
    // For example (0, 0.7071, 0, 0.7071) gives about 1 and passes, while degrees put in by
    // mistake, such as (0, 90, 0, 0), give 8100 and fail. A NaN or infinite component is refused
    // too.
    const float norm = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    return std::isfinite(norm) && std::fabs(norm - 1.0f) <= kUnitRotationSlack;
}

void from_json(const nlohmann::json& j, BaseLevelBuilder::BaseInteractiveObject& out) {
    // An unknown kind is the spawner's to refuse (it places the rest); the validator reports it.
    engine::Read(j, "interactiveType", out.interactiveType);
    engine::Read(j, "rot", out.rot);
    engine::Read(j, "pos", out.pos);
}

void from_json(const nlohmann::json& j, BaseLevelBuilder::BaseEnemyPoint& out) {
    engine::Read(j, "sit", out.sit);
    engine::Read(j, "oneTimeSpawn", out.oneTimeSpawn);
    engine::Read(j, "onlyKami", out.onlyKami);
    engine::Read(j, "helmet", out.helmet);
    engine::Read(j, "spawnPoint", out.spawnPoint);
    engine::Read(j, "exitPoint", out.exitPoint);
    // The one member here that is checked against its enumeration; the others are taken as read.
    ReadEnum(j, "rangeType", out.rangeType, "EnemyPointRangeType");
    engine::Read(j, "coverPoints", out.coverPoints);
}

void from_json(const nlohmann::json& j, BaseLevelBuilder::BaseWave& out) {
    engine::Read(j, "isSlowMoActive", out.isSlowMoActive);
    engine::Read(j, "enemies", out.enemies);
    engine::Read(j, "idUnitPresets", out.idUnitPresets);
}

void from_json(const nlohmann::json& j, BaseLevelBuilder::BaseWaypoint& out) {
    engine::Read(j, "needSit", out.needSit);
    engine::Read(j, "lowCover", out.lowCover);
    engine::Read(j, "leftCamera", out.leftCamera);
    engine::Read(j, "leftStand", out.leftStand);
    engine::Read(j, "noEnemy", out.noEnemy);
    engine::Read(j, "enemiesAttackFirst", out.enemiesAttackFirst);
    engine::Read(j, "enemyPositions", out.enemyPositions);
    // One range type per enemy position is meant to be read by index, but the lengths of these
    // parallel lists are not compared here.
    ReadEnums(j, "enemyPositionsType", out.enemyPositionsType, "EnemyPointRangeType");
    engine::Read(j, "enemyHighCover", out.enemyHighCover);
    engine::Read(j, "isLockedCover", out.isLockedCover);
    engine::Read(j, "enemyStandPositionIsLeft", out.enemyStandPositionIsLeft);
    engine::Read(j, "enemyStandPositionCover", out.enemyStandPositionCover);
    engine::Read(j, "hidePos", out.hidePos);
    engine::Read(j, "hideRot", out.hideRot);
    engine::Read(j, "standPos", out.standPos);
    engine::Read(j, "cameraPos", out.cameraPos);
    engine::Read(j, "cameraRot", out.cameraRot);
    engine::Read(j, "topClamp", out.topClamp);
    engine::Read(j, "botClamp", out.botClamp);
    engine::Read(j, "leftClamp", out.leftClamp);
    engine::Read(j, "rightClamp", out.rightClamp);
    engine::Read(j, "waves", out.waves);
    engine::Read(j, "enemyOnScreen", out.enemyOnScreen);
    engine::Read(j, "interactiveObjects", out.interactiveObjects);
}

void from_json(const nlohmann::json& j, BaseLevelBuilder::Ally& out) {
    engine::Read(j, "sit", out.sit);
    engine::Read(j, "helmet", out.helmet);
    engine::Read(j, "spawnPoint", out.spawnPoint);
    engine::Read(j, "standPoint", out.standPoint);
    engine::Read(j, "idStrategyPreset", out.idStrategyPreset);
    engine::Read(j, "idUnitPreset", out.idUnitPreset);
}

void from_json(const nlohmann::json& j, BaseLevelBuilder::BaseLevelHolder& out) {
    engine::Read(j, "startPositionCamera", out.startPositionCamera);
    // The length test applies only when the document supplied a rotation, so the record's default
    // is left alone. Refusing here stops a bad value before any camera is turned by it.
    if (engine::Read(j, "startRotationCamera", out.startRotationCamera) && !IsUnitRotation(out.startRotationCamera)) {
        const engine::Quaternion& q = out.startRotationCamera;
        throw engine::DataError(fmt::format("({}, {}, {}, {}) is not a rotation: x, y, z, w of a unit quaternion "
                                            "are expected (Euler angles belong in a Vector3)",
                                            q.x, q.y, q.z, q.w),
                                "startRotationCamera");
    }
    engine::Read(j, "spawnPoint", out.spawnPoint);
    engine::Read(j, "spawnRotation", out.spawnRotation);
    engine::Read(j, "withoutEnemy", out.withoutEnemy);
    engine::Read(j, "waypoints", out.waypoints);
    engine::Read(j, "allyPoints", out.allyPoints);
}

BaseLevelBuilder::BaseLevelHolder ParseLevel(std::string_view text, std::string_view sourceName) {
    BaseLevelBuilder::BaseLevelHolder level;
    // Errors raised while reading pass through to the caller, so a level is returned only when the
    // whole document was read.
    engine::ReadDocument(text, sourceName, level);
    return level;
}

// ---- writing ----

namespace {

using OJson = nlohmann::ordered_json;

// The shortest text that reads back as the same float, so 0.35f is written 0.35, not 0.3499999940395355.
double Num(float v) { return std::strtod(fmt::format("{}", v).c_str(), nullptr); }

// ordered_json keeps keys in the order they are assigned, so the order of these lines is the order
// in the exported text.
OJson Vec(const engine::Vector3& v) {
    OJson j = OJson::object();
    j["x"] = Num(v.x);
    j["y"] = Num(v.y);
    j["z"] = Num(v.z);
    return j;
}

OJson Vecs(const std::vector<engine::Vector3>& list) {
    OJson j = OJson::array();
    for (const auto& v : list) j.push_back(Vec(v));
    return j;
}

OJson Bools(const std::vector<bool>& list) {
    OJson j = OJson::array();
    // Iterating a vector<bool> yields proxies; naming the type bool turns each into a plain value
    // that the JSON library stores as true or false.
    for (bool b : list) j.push_back(b);
    return j;
}

OJson Ints(const std::vector<int>& list) {
    OJson j = OJson::array();
    for (int v : list) j.push_back(v);
    return j;
}

template <class E>
OJson Enums(const std::vector<E>& list) {
    OJson j = OJson::array();
    // Enumerations are exported as their numbers, not their names, so renumbering one changes the
    // meaning of levels already written.
    for (E v : list) j.push_back(static_cast<int>(v));
    return j;
}

template <class T>
OJson Records(const std::vector<T>& list) {
    OJson j = OJson::array();
    for (const auto& item : list) {
        OJson element;
        // The overload is picked by the record type, which is how a waypoint reaches its waves and
        // a wave its enemies. An empty list gives an empty array rather than a missing member.
        to_json(element, item);
        j.push_back(std::move(element));
    }
    return j;
}

}  // namespace

void to_json(nlohmann::ordered_json& j, const BaseLevelBuilder::BaseInteractiveObject& in) {
    j = OJson::object();
    j["interactiveType"] = static_cast<int>(in.interactiveType);
    j["rot"] = Vec(in.rot);
    j["pos"] = Vec(in.pos);
}

void to_json(nlohmann::ordered_json& j, const BaseLevelBuilder::BaseEnemyPoint& in) {
    j = OJson::object();
    j["sit"] = in.sit;
    j["oneTimeSpawn"] = in.oneTimeSpawn;
    j["onlyKami"] = in.onlyKami;
    j["helmet"] = in.helmet;
    j["spawnPoint"] = Vec(in.spawnPoint);
    j["exitPoint"] = Vec(in.exitPoint);
    j["rangeType"] = static_cast<int>(in.rangeType);
    j["coverPoints"] = Vecs(in.coverPoints);
}

void to_json(nlohmann::ordered_json& j, const BaseLevelBuilder::BaseWave& in) {
    j = OJson::object();
    j["isSlowMoActive"] = in.isSlowMoActive;
    j["enemies"] = Records(in.enemies);
    j["idUnitPresets"] = Ints(in.idUnitPresets);
}

void to_json(nlohmann::ordered_json& j, const BaseLevelBuilder::BaseWaypoint& in) {
    j = OJson::object();
    j["needSit"] = in.needSit;
    j["lowCover"] = in.lowCover;
    j["leftCamera"] = in.leftCamera;
    j["leftStand"] = in.leftStand;
    j["noEnemy"] = in.noEnemy;
    j["enemiesAttackFirst"] = in.enemiesAttackFirst;
    j["enemyPositions"] = Vecs(in.enemyPositions);
    j["enemyPositionsType"] = Enums(in.enemyPositionsType);
    j["enemyHighCover"] = Bools(in.enemyHighCover);
    j["isLockedCover"] = Bools(in.isLockedCover);
    j["enemyStandPositionIsLeft"] = Bools(in.enemyStandPositionIsLeft);
    j["enemyStandPositionCover"] = Vecs(in.enemyStandPositionCover);
    j["hidePos"] = Vec(in.hidePos);
    j["hideRot"] = Vec(in.hideRot);
    j["standPos"] = Vec(in.standPos);
    j["cameraPos"] = Vec(in.cameraPos);
    j["cameraRot"] = Vec(in.cameraRot);
    j["topClamp"] = Num(in.topClamp);
    j["botClamp"] = Num(in.botClamp);
    j["leftClamp"] = Num(in.leftClamp);
    j["rightClamp"] = Num(in.rightClamp);
    j["waves"] = Records(in.waves);
    // The stored value is exported as it is, not the one EffectiveEnemyOnScreen works out, so that
    // reading and writing a level again leaves it unchanged.
    j["enemyOnScreen"] = in.enemyOnScreen;
    j["interactiveObjects"] = Records(in.interactiveObjects);
}

void to_json(nlohmann::ordered_json& j, const BaseLevelBuilder::Ally& in) {
    j = OJson::object();
    j["sit"] = in.sit;
    j["helmet"] = in.helmet;
    j["spawnPoint"] = Vec(in.spawnPoint);
    j["standPoint"] = Vec(in.standPoint);
    j["idStrategyPreset"] = Ints(in.idStrategyPreset);
    j["idUnitPreset"] = in.idUnitPreset;
}

void to_json(nlohmann::ordered_json& j, const BaseLevelBuilder::BaseLevelHolder& in) {
    j = OJson::object();
    j["startPositionCamera"] = Vec(in.startPositionCamera);
    // Written by hand because Vec has no w, and the reader needs all four components to pass its
    // unit length test.
    OJson rotation = OJson::object();
    rotation["x"] = Num(in.startRotationCamera.x);
    rotation["y"] = Num(in.startRotationCamera.y);
    rotation["z"] = Num(in.startRotationCamera.z);
    rotation["w"] = Num(in.startRotationCamera.w);
    j["startRotationCamera"] = std::move(rotation);
    j["spawnPoint"] = Vec(in.spawnPoint);
    j["spawnRotation"] = Vec(in.spawnRotation);
    j["withoutEnemy"] = in.withoutEnemy;
    j["waypoints"] = Records(in.waypoints);
    j["allyPoints"] = Records(in.allyPoints);
}

std::string WriteLevel(const BaseLevelBuilder::BaseLevelHolder& level) {
    OJson j;
    to_json(j, level);
    // Two spaces of indentation and a final newline keep exported levels readable and easy to
    // compare as text. The JSON library writes a NaN or infinite number as null.
    return j.dump(2) + "\n";
}
