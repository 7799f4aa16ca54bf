#!/usr/bin/env python3
"""Writes the shipped level files (data/levels/*.json) from the compact descriptions below.

The player starts at the origin and runs along +Z on flat ground (y = 0) from cover to cover.
Each step lists its enemy shooting points and spawn points relative to the player's cover spot;
the range class of a shooting point follows from its distance to the player's stand position, as the
level markers compute it. Every wave of a step spawns from the step's spawn records (the step's
commander is built from the first wave's), so units of later waves are sent to cover too.

Levels 1 to 3 are written out by hand; the later ones follow one plan that grows with the level, and
are thinned until the fight fits, with the weapon the campaign's rewards afford by then at the grade
the level manager picks for it (tools/economy.py): a budget of trigger time, the rounds the weapon
carries (nothing refills them within a level) and an enemy count that rises along the campaign.

It also writes the weapon table the campaign autoplay test equips (tests/game/autoplay/CampaignLoadouts.h),
so the economy's answer lives in one place.

Usage: tools/make_levels.py [--out DIR]   (default: the data/levels folder beside this script)
       tools/make_levels.py --table      (the economy table with each level's size; writes nothing)
Run tools/validate_data afterwards; the generated files are committed.
"""

import argparse
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import economy  # noqa: E402

# Range radii around the player's stand position (the StandPoint marker's radii).
CLOSE_RADIUS = 19.0
MID_RADIUS = 25.0
FAR_RADIUS = 32.0
NONE, CLOSE, MID, FAR = 0, 1, 2, 3
CLASSES = {"close": CLOSE, "mid": MID, "far": FAR}

# UniqueTypeUnit numbers (game/enums/UnitEnums.h).
UNITS = {
    "TerroristAK47": 3,
    "TerroristSG": 4,
    "TerroristPistol": 5,
    "TerroristBomber": 6,
    "TerroristSniper": 7,
    "TerroristShotgun": 10,
    "TerroristPowerPistol": 11,
    "TerroristAR": 12,
    "TerroristPowerSG": 13,
    "Kamikaze": 14,
    "TerroristRocket": 15,
}

# The camera looks along +Z, pitched down this many degrees, from behind the first cover.
START_CAMERA_PITCH = 10.0


def num(v):
    """Integral values as JSON integers, the rest rounded to millimetres."""
    v = round(float(v), 3)
    return int(v) if v == int(v) else v


def vec(x, y, z):
    return {"x": num(x), "y": num(y), "z": num(z)}


def range_class(point, stand):
    d = math.dist(point, stand)
    if d > FAR_RADIUS:
        return NONE
    if d > MID_RADIUS:
        return FAR
    if d > CLOSE_RADIUS:
        return MID
    return CLOSE


# ---- descriptions ----
#
# step: z of the player's cover; x (default 0); flags; "points": shooting points as
# (dx, dz, high cover, steps out left) relative to the cover; "spawns": (dx, dz, class, cover point
# indices in preference order); "waves": (slow motion, [unit names]); "onScreen": engaged units;
# "barrels": (dx, dz) explosive barrels.

LEVELS = {
    # First fight: two steps, few riflemen, one shotgun at the end.
    "level1": [
        dict(z=6, attackFirst=True, onScreen=2,
             points=[(-3, 16, True, False), (3, 21, False, True), (-5, 27, True, False)],
             spawns=[(0, 35, "mid", [1, 0, 2])],
             waves=[(True, ["TerroristAK47", "TerroristAK47"])]),
        dict(z=18, lowCover=True, onScreen=3,
             points=[(-4, 17, True, False), (4, 17, True, True), (-2, 23, False, False), (2, 28, True, True)],
             spawns=[(-3, 36, "mid", [2, 0, 3, 1]), (3, 36, "mid", [3, 1, 2, 0])],
             waves=[(False, ["TerroristAK47", "TerroristAK47"]),
                    (True, ["TerroristAK47", "TerroristShotgun", "TerroristAK47"])]),
    ],
    # Three steps; a crouch cover in the middle, a left-hand cover where the enemies wait for the
    # player's first shot.
    "level2": [
        dict(z=6, attackFirst=True, onScreen=3,
             points=[(-4, 16, True, False), (4, 18, False, True), (-4, 22, True, False), (3, 27, True, True)],
             spawns=[(-3, 35, "mid", [2, 0, 3, 1]), (4, 35, "mid", [3, 1, 2, 0])],
             waves=[(True, ["TerroristAK47", "TerroristAK47", "TerroristSG"])]),
        dict(z=18, needSit=True, attackFirst=True, onScreen=3,
             points=[(-3, 15, True, False), (3, 17, True, True), (-6, 22, False, False), (4, 24, True, True),
                     (3, 29, True, False)],
             spawns=[(-4, 37, "mid", [2, 0, 4, 1, 3]), (4, 37, "mid", [3, 1, 4, 0, 2])],
             waves=[(False, ["TerroristAK47", "TerroristAR"]),
                    (True, ["TerroristShotgun", "TerroristAK47", "TerroristAR"])]),
        dict(z=30, x=-1, leftStand=True, leftCamera=True, attackFirst=False, onScreen=3,
             points=[(-3, 16, True, True), (3, 19, True, False), (0, 24, False, False), (-4, 28, True, True)],
             spawns=[(-2, 36, "mid", [2, 0, 3, 1]), (3, 36, "mid", [2, 1, 0, 3])],
             waves=[(True, ["TerroristAK47", "TerroristAR", "TerroristShotgun", "TerroristAK47"])]),
    ],
    # Three steps, three units in the last wave, a barrel beside the second fight; won with the starting
    # revolver, since a player reaches it before the first purchase.
    "level3": [
        dict(z=6, attackFirst=True, onScreen=3,
             points=[(-3, 17, True, False), (3, 17, True, True), (-4, 23, False, False), (4, 23, True, True),
                     (-5, 28, True, False)],
             spawns=[(-3, 36, "mid", [2, 0, 4, 1, 3]), (3, 36, "mid", [3, 1, 4, 0, 2])],
             waves=[(False, ["TerroristAK47", "TerroristAK47"]),
                    (True, ["TerroristAR", "TerroristAK47"])]),
        dict(z=18, lowCover=True, needSit=True, attackFirst=True, onScreen=3,
             points=[(-4, 16, True, False), (4, 18, False, True), (-3, 22, True, False), (-3, 27, True, True),
                     (6, 29, True, False)],
             spawns=[(0, 36, "mid", [2, 0, 1, 3, 4]), (5, 34, "close", [1, 2, 4, 0, 3])],
             waves=[(True, ["TerroristShotgun", "TerroristAK47", "TerroristAR"])],
             barrels=[(-2, 14)]),
        dict(z=30, x=1, leftStand=True, attackFirst=True, onScreen=3,
             points=[(-4, 15, True, False), (4, 16, True, True), (-2, 21, False, False), (2, 24, True, True),
                     (0, 29, True, False)],
             spawns=[(-4, 36, "mid", [2, 0, 4, 1, 3]), (4, 36, "mid", [3, 1, 4, 0, 2])],
             waves=[(False, ["TerroristAK47", "TerroristAR"]),
                    (True, ["TerroristSG", "TerroristAR", "TerroristShotgun"])]),
    ],
}


# ---- generated levels (4 onwards) ----
#
# Every later level follows one plan: steps 12 m apart along +Z, six shooting points per step (two of
# each range class, wide of the next cover), two Mid spawn points for the shooters and, where the
# level has kamikazes, an only-kamikaze spawn point of class Far. What grows with the level: steps,
# waves per step, units per wave, engaged units, and the unit kinds on offer.

LAYOUTS = [
    [(-5, 16, True, False), (5, 17, True, True), (-6, 22, False, False), (6, 23, True, True),
     (-5, 28, True, False), (5, 29, True, True)],
    [(-6, 15, True, False), (4, 16, False, True), (-5, 21, True, False), (7, 24, True, True),
     (-7, 27, True, False), (5, 30, True, True)],
]
SHOOTER_SPAWNS = [(-4, 36, "mid", [0, 2, 4, 1, 3, 5]), (4, 36, "mid", [1, 3, 5, 0, 2, 4])]
KAMI_SPAWN = (0, 38, "far", [0, 1, 2, 3, 4, 5], True)
STEP_LENGTH = 12
# The last campaign level the level selection offers; every one gets a file, whatever its entry.
LAST_LEVEL = 30

# From which level a unit kind joins the mix, and how often it is picked (every n-th slot).
UNIT_PLAN = [
    # name, first level, every n-th unit of a wave
    ("TerroristAR", 7, 3),
    ("TerroristPowerPistol", 9, 4),
    ("TerroristSniper", 9, 6),
    ("Kamikaze", 11, 5),
    ("TerroristBomber", 12, 6),
    ("TerroristPowerSG", 14, 7),
    ("TerroristRocket", 16, 8),
]
BASE_UNITS = ["TerroristAK47", "TerroristShotgun", "TerroristAK47", "TerroristPistol", "TerroristSG"]


def wave_units(level, step, wave, count):
    """A wave's units: the base riflemen and shotguns, with the level's special kinds mixed in."""
    units = []
    for k in range(count):
        slot = k + step * 3 + wave * 5 + level
        name = BASE_UNITS[slot % len(BASE_UNITS)]
        for special, first, every in UNIT_PLAN:
            if level >= first and (slot + first) % every == 0:
                name = special
                break
        units.append(name)
    return units


def plan(level):
    """(steps, fighting step flags, waves per step, units per wave, engaged units) for a level."""
    if level == 4:
        # The medkit comes back at the 15th arrival after the first: 17 waypoints, every other one a
        # run-through, so the level stays short.
        return 17, [i % 2 == 0 for i in range(17)], 1, 2, 3
    steps = min(4 + (level - 4) // 3, 10)
    fights = [True] * steps
    if steps >= 6:
        # A run-through in the middle of longer levels; never the first or the last step.
        fights[steps // 2] = False
    waves = 1 if level < 5 else (2 if level < 18 else 3)
    per_wave = min(2 + level // 6, 7)
    on_screen = 3 if level < 13 else (4 if level < 22 else 5)
    return steps, fights, waves, per_wave, on_screen


def generated_level(level):
    steps, fights, waves, per_wave, on_screen = plan(level)
    out = []
    for i in range(steps):
        z = 6 + STEP_LENGTH * i
        if not fights[i]:
            out.append(dict(z=z, noEnemy=True))
            continue
        layout = LAYOUTS[(level + i) % len(LAYOUTS)]
        step_waves = []
        count = waves if i > 0 else max(1, waves - 1)  # the first step is a shorter warm-up
        for v in range(count):
            units = wave_units(level, i, v, per_wave + (1 if i == steps - 1 else 0))
            # Slow motion for the last enemy of a step's last wave.
            step_waves.append((v == count - 1, units))
        kami = any("Kamikaze" in u for _, u in step_waves)
        spawns = list(SHOOTER_SPAWNS) + ([KAMI_SPAWN] if kami else [])
        barrels = [(-4, 15)] if level >= 7 and i % 3 == 1 else []
        out.append(dict(z=z, attackFirst=(i == 0 or i % 2 == 1), onScreen=on_screen,
                        leftStand=(i % 3 == 2), needSit=(i % 4 == 3), lowCover=(i % 5 == 4),
                        points=layout, spawns=spawns, kamiSpawn=kami, waves=step_waves, barrels=barrels))
    return out


def no_enemy_step(d):
    """A run-through: no fight, one empty wave; the player takes cover and runs on."""
    x0, z0 = d.get("x", 0), d["z"]
    return {
        "needSit": False, "lowCover": False, "leftCamera": False, "leftStand": False, "noEnemy": True,
        "enemiesAttackFirst": False,
        "enemyPositions": [], "enemyPositionsType": [], "enemyHighCover": [], "isLockedCover": [],
        "enemyStandPositionIsLeft": [], "enemyStandPositionCover": [],
        "hidePos": vec(x0, 0, z0), "hideRot": vec(0, 0, 0), "standPos": vec(x0 + 1, 0, z0),
        "cameraPos": vec(x0, 1.6, z0 - 2), "cameraRot": vec(0, 0, 0),
        "topClamp": -40, "botClamp": 70, "leftClamp": -50, "rightClamp": 50,
        "waves": [{"isSlowMoActive": False, "enemies": [], "idUnitPresets": []}],
        "enemyOnScreen": 3,
        "interactiveObjects": [],
    }


def stand_of(d):
    x0, z0 = d.get("x", 0), d["z"]
    # Crouch covers are left by rising in place; the others by a sidestep.
    if d.get("needSit", False):
        return (x0, 0, z0)
    return (x0 + (-1 if d.get("leftStand", False) else 1), 0, z0)


def make_step(d):
    if d.get("noEnemy"):
        return no_enemy_step(d)
    x0, z0 = d.get("x", 0), d["z"]
    need_sit, left_stand = d.get("needSit", False), d.get("leftStand", False)
    hide = (x0, 0, z0)
    stand = stand_of(d)

    positions = [(x0 + dx, 0, z0 + dz) for dx, dz, _, _ in d["points"]]
    # An enemy facing the player (-Z) has its left towards +X.
    stands = [(p[0] + (1 if left else -1), 0, p[2]) for p, (_, _, _, left) in zip(positions, d["points"])]
    classes = [range_class(p, stand) for p in positions]
    assert NONE not in classes, f"a shooting point at z {z0} is out of range"

    spawns = []
    for dx, dz, cls, covers, *kami in d["spawns"]:
        assert sorted(covers) == list(range(len(positions))), "a spawn should list every shooting point"
        spawns.append({
            "sit": False, "oneTimeSpawn": False, "onlyKami": bool(kami and kami[0]), "helmet": False,
            "spawnPoint": vec(x0 + dx, 0, z0 + dz),
            "exitPoint": vec(x0 + dx * 0.5, 0, z0 + dz - 4),
            "rangeType": CLASSES[cls],
            "coverPoints": [vec(*positions[i]) for i in covers],
        })
    waves = [{"isSlowMoActive": slow, "enemies": spawns, "idUnitPresets": [UNITS[u] for u in units]}
             for slow, units in d["waves"]]

    return {
        "needSit": need_sit,
        "lowCover": d.get("lowCover", False),
        "leftCamera": d.get("leftCamera", False),
        "leftStand": left_stand,
        "noEnemy": False,
        "enemiesAttackFirst": d.get("attackFirst", False),
        "enemyPositions": [vec(*p) for p in positions],
        "enemyPositionsType": classes,
        "enemyHighCover": [high for _, _, high, _ in d["points"]],
        "isLockedCover": [],
        "enemyStandPositionIsLeft": [left for _, _, _, left in d["points"]],
        "enemyStandPositionCover": [vec(*p) for p in stands],
        "hidePos": vec(*hide),
        "hideRot": vec(0, 0, 0),
        "standPos": vec(*stand),
        "cameraPos": vec(x0, 1.6, z0 - 2),
        "cameraRot": vec(0, 0, 0),
        "topClamp": -40,
        "botClamp": 70,
        "leftClamp": -50,
        "rightClamp": 50,
        "waves": waves,
        "enemyOnScreen": d.get("onScreen", 3),
        "interactiveObjects": [{"interactiveType": 0, "rot": vec(0, 0, 0), "pos": vec(x0 + bx, 0, z0 + bz)}
                               for bx, bz in d.get("barrels", [])],
    }


def make_level(steps):
    first = steps[0]
    half = math.radians(START_CAMERA_PITCH) / 2
    return {
        "startPositionCamera": vec(first.get("x", 0), 2.5, -4),
        "startRotationCamera": {"x": round(math.sin(half), 7), "y": 0, "z": 0, "w": round(math.cos(half), 7)},
        "spawnPoint": vec(0, 0, 0),
        "spawnRotation": vec(0, 0, 0),
        "withoutEnemy": False,
        "waypoints": [make_step(s) for s in steps],
        "allyPoints": [],
    }


def make_test_range():
    """The weapon test range: the player runs to one cover and stays there (so not noEnemy, which
    would send it on); the dummies come from the scene, the one wave is empty."""
    step = {
        "needSit": False, "lowCover": False, "leftCamera": False, "leftStand": False, "noEnemy": False,
        "enemiesAttackFirst": False,
        "enemyPositions": [], "enemyPositionsType": [], "enemyHighCover": [], "isLockedCover": [],
        "enemyStandPositionIsLeft": [], "enemyStandPositionCover": [],
        "hidePos": vec(0, 0, 4), "hideRot": vec(0, 0, 0), "standPos": vec(1, 0, 4),
        "cameraPos": vec(0, 1.6, 2), "cameraRot": vec(0, 0, 0),
        "topClamp": -40, "botClamp": 70, "leftClamp": -50, "rightClamp": 50,
        "waves": [{"isSlowMoActive": False, "enemies": [], "idUnitPresets": []}],
        "enemyOnScreen": 3,
        "interactiveObjects": [],
    }
    return {
        "startPositionCamera": vec(0, 2.5, -4),
        "startRotationCamera": {"x": 0, "y": 0, "z": 0, "w": 1},
        "spawnPoint": vec(0, 0, 0),
        "spawnRotation": vec(0, 0, 0),
        "withoutEnemy": False,
        "waypoints": [step],
        "allyPoints": [],
    }


def is_flat(v):
    """A vector or a list of numbers and flags: written on one line."""
    items = v.values() if isinstance(v, dict) else v
    return all(not isinstance(i, (dict, list)) for i in items)


def dump(v, indent=0):
    """JSON indented by 2, with vectors and lists of scalars kept on one line."""
    pad, inner = "  " * indent, "  " * (indent + 1)
    if isinstance(v, dict):
        if is_flat(v):
            return "{" + ", ".join(f"{json.dumps(k)}: {json.dumps(x)}" for k, x in v.items()) + "}"
        body = ",\n".join(f"{inner}{json.dumps(k)}: {dump(x, indent + 1)}" for k, x in v.items())
        return "{\n" + body + "\n" + pad + "}"
    if isinstance(v, list):
        if not v:
            return "[]"
        if is_flat(v):
            return "[" + ", ".join(json.dumps(x) for x in v) + "]"
        if all(isinstance(x, dict) and is_flat(x) for x in v):
            return "[" + ", ".join(dump(x) for x in v) + "]"
        body = ",\n".join(inner + dump(x, indent + 1) for x in v)
        return "[\n" + body + "\n" + pad + "]"
    return json.dumps(v)


# ---- checks and sizing ----

# The player's next cover must not hide an enemy: a sight line from the stand position to a shooting
# point passes at least this far beside the next cover spot.
COVER_CLEARANCE = 1.2
# Shooting points lie at least this far beyond the next cover, so the player never runs past one.
AHEAD_OF_NEXT_COVER = 3.0


def check_geometry(name, steps):
    for i, d in enumerate(steps):
        if d.get("noEnemy") or i + 1 == len(steps):
            continue
        nxt = steps[i + 1]
        sx, _, sz = stand_of(d)
        nx, nz = nxt.get("x", 0), nxt["z"]
        for dx, dz, _, _ in d["points"]:
            px, pz = d.get("x", 0) + dx, d["z"] + dz
            assert pz >= nz + AHEAD_OF_NEXT_COVER, f"{name} step {i}: a shooting point is not beyond the next cover"
            side = sx + (px - sx) * (nz - sz) / (pz - sz)
            assert abs(side - nx) >= COVER_CLEARANCE, f"{name} step {i}: the next cover hides ({dx}, {dz})"


def unit_presets():
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "presets",
                           "UnitPresetCollection.json"), encoding="utf-8") as f:
        return {p["_uniqueTypeUnit"]: p for p in json.load(f)["_unitPresets"]}


def check_engagement(name, steps, presets):
    """The commander sends order-1 units (snipers) only as replacements and order-2 units only while
    at most half the engaged count is alive: every wave needs an order-0 unit, and no more order-2
    units than half its engaged count, or the wave never ends."""
    for i, d in enumerate(steps):
        half = d.get("onScreen", 3) // 2
        for v, (_, units) in enumerate(d.get("waves", [])):
            orders = [presets[UNITS[u]]["_order"] for u in units]
            assert 0 in orders, f"{name} step {i} wave {v}: no unit the commander sends first"
            assert orders.count(2) <= half, f"{name} step {i} wave {v}: too many order-2 units"


def shots_needed(steps, row, presets):
    """Rounds the level's units take with the row's weapon and grade, every one a hit."""
    s = row["stats"]
    per_shot = s[economy.DAMAGE] * max(s[economy.BULLETS], 1) * row["dealt"]
    shots = 0
    for d in steps:
        for _, units in d.get("waves", []):
            coef = 1.0
            for u in units:
                h = presets[UNITS[u]]["_health"]
                if h < row["minHealth"]:
                    coef = row["minHealth"] / h
                shots += math.ceil(h * coef / per_shot - 1e-9)
    return shots


# Rounds the autoplayer fires per round a level needs, by fire mode (held automatic fire climbs
# with the recoil); the rounds a level asks for, times this, must fit the weapon's magazine and
# reserve, which nothing refills within a level.
MISS_FACTOR = {"SEMI": 1.25, "AUTO": 1.6, "BURST": 1.6}


def ammo_of(row):
    return row["stats"][economy.MAGAZINE] + economy.prefab_of(row["weapon"])[1]


def miss_factor(row):
    return MISS_FACTOR[economy.prefab_of(row["weapon"])[0]]


def fight_seconds(steps, row, presets):
    """Seconds of trigger time the level takes with the row's weapon and grade: every unit at its
    health after the spawner's floor (which sticks for later units of the same wave), shot by shot,
    with the reloads."""
    s = row["stats"]
    per_shot = s[economy.DAMAGE] * max(s[economy.BULLETS], 1) * row["dealt"]
    total = 0.0
    for d in steps:
        for _, units in d.get("waves", []):
            coef, shots = 1.0, 0
            for u in units:
                h = presets[UNITS[u]]["_health"]
                if h < row["minHealth"]:
                    coef = row["minHealth"] / h
                shots += math.ceil(h * coef / per_shot - 1e-9)
            reloads = max(0, math.ceil(shots / s[economy.MAGAZINE]) - 1)
            total += shots / s[economy.FIRE_RATE] + reloads * s[economy.RELOAD]
    return total


def budget(level):
    """Trigger seconds a level may ask for: about half a minute at first, three minutes at the end."""
    return 25 + 5 * level


def max_units(level):
    """Enemies a level may field: the autoplayer's health lasts about this many at the grade the
    level manager picks, and the count rises along the campaign."""
    return 16 + level


def unit_count(steps):
    return sum(len(units) for d in steps for _, units in d.get("waves", []))


def sized_level(level, row, presets):
    """The generated level, thinned one unit at a time from its biggest waves until it fits its budget."""
    steps = generated_level(level)
    while (fight_seconds(steps, row, presets) > budget(level)
           or shots_needed(steps, row, presets) * miss_factor(row) > ammo_of(row)
           or unit_count(steps) > max_units(level)):
        waves = [units for d in steps for _, units in d.get("waves", [])]
        biggest = max(waves, key=len)
        if len(biggest) > 2:
            biggest.pop()
            continue
        # Every wave at its smallest: a step with several waves loses its first one (the last keeps
        # the slow motion).
        several = [d for d in steps if len(d.get("waves", [])) > 1]
        if not several:
            break  # the check in main reports the level
        max(several, key=lambda d: len(d["waves"]))["waves"].pop(0)
    return steps


LOADOUTS_HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "game", "autoplay",
                               "CampaignLoadouts.h")


def expected_seconds(steps, fire):
    """Game seconds the autoplayer should need: the trigger time, the runs between covers and, per
    unit, its walk to cover and the time it spends hidden (fitted to the autoplayer's runs)."""
    return fire + 4.0 * len(steps) + 2.5 * unit_count(steps)


def write_loadouts(rows, sizes, path):
    lines = [
        "#pragma once",
        "// Written by tools/make_levels.py from tools/economy.py; regenerate rather than edit.",
        "// Per campaign level: the shoot-out weapon a saving player affords by then, the level of each of",
        "// its upgrades in preset order, and the game seconds the autoplayer is expected to need.",
        "#include <array>",
        "",
        "struct CampaignLoadout {",
        "    int level;",
        "    int weaponId;",
        "    const char* weaponName;",
        "    std::array<int, 7> upgradeLevels;",
        "    double expectedSeconds;",
        "};",
        "",
        f"inline constexpr std::array<CampaignLoadout, {len(rows)}> kCampaignLoadouts{{{{",
    ]
    for r in rows:
        assert len(r["levels"]) == 7, f"level {r['level']}: the weapon has {len(r['levels'])} upgrades"
        levels = ", ".join(map(str, r["levels"]))
        exp = expected_seconds(sizes[r["level"]][5], sizes[r["level"]][3])
        lines.append(f'    {{{r["level"]}, {r["weaponId"]}, "{r["weapon"]}", {{{levels}}}, {exp:.0f}}},')
    lines += ["}};", ""]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    print(f"wrote {os.path.relpath(path)}")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "data", "levels"))
    parser.add_argument("--table", action="store_true", help="print the economy table and the levels' sizes only")
    args = parser.parse_args()

    presets = unit_presets()
    rows = {r["level"]: r for r in economy.table()}
    descriptions = dict(LEVELS)
    for n in range(4, LAST_LEVEL + 1):
        descriptions[f"level{n}"] = sized_level(n, rows[n], presets)

    sizes = {}
    for name, steps in descriptions.items():
        check_geometry(name, steps)
        check_engagement(name, steps, presets)
        n = int(name[len("level"):])
        waves = [units for d in steps for _, units in d.get("waves", [])]
        kinds = sorted({u for units in waves for u in units})
        sizes[n] = (len(steps), len(waves), sum(map(len, waves)), fight_seconds(steps, rows[n], presets), kinds,
                    steps)
        assert sizes[n][3] <= budget(n), f"{name} asks {sizes[n][3]:.0f} s of fire, more than {budget(n)} s"
        shots = shots_needed(steps, rows[n], presets)
        assert shots * miss_factor(rows[n]) <= ammo_of(rows[n]), f"{name} asks {shots} rounds, the weapon carries {ammo_of(rows[n])}"

    if args.table:
        economy.print_table([rows[n] for n in sorted(sizes)],
                            ("wp waves units fire/budget rounds/ammo kinds",
                             lambda r: "{:>2} {:>5} {:>5} {:>5.0f}/{:<4} {:>4}/{:<4} {}".format(
                                 *sizes[r["level"]][:3], sizes[r["level"]][3], budget(r["level"]),
                                 shots_needed(sizes[r["level"]][5], r, presets), ammo_of(r),
                                 " ".join(sizes[r["level"]][4]))))
        return

    os.makedirs(args.out, exist_ok=True)
    files = {name: make_level(steps) for name, steps in descriptions.items()}
    files["level_test"] = make_test_range()
    for name, level in files.items():
        path = os.path.join(args.out, name + ".json")
        with open(path, "w", encoding="utf-8") as f:
            f.write(dump(level) + "\n")
        print(f"wrote {os.path.relpath(path)}")
    write_loadouts([rows[n] for n in sorted(sizes)], sizes, LOADOUTS_HEADER)


if __name__ == "__main__":
    main()
