#!/usr/bin/env python3
"""Writes the shipped level files (data/levels/*.json) from the compact descriptions below.

The player starts at the origin and runs along +Z on flat ground (y = 0) from cover to cover.
Each step lists its enemy shooting points and spawn points relative to the player's cover spot;
the range class of a shooting point follows from its distance to the player's stand position, as the
level markers compute it. Every wave of a step spawns from the step's spawn records (the step's
commander is built from the first wave's), so units of later waves are sent to cover too.

Usage: tools/make_levels.py [--out DIR]   (default: the data/levels folder beside this script)
Run tools/validate_data afterwards; the generated files are committed.
"""

import argparse
import json
import math
import os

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
    "TerroristShotgun": 10,
    "TerroristAR": 12,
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
             points=[(-3, 16, True, False), (3, 21, False, True), (0, 27, True, False)],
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
             points=[(-4, 16, True, False), (4, 18, False, True), (-1, 22, True, False), (3, 27, True, True)],
             spawns=[(-3, 35, "mid", [2, 0, 3, 1]), (4, 35, "mid", [3, 1, 2, 0])],
             waves=[(True, ["TerroristAK47", "TerroristAK47", "TerroristSG"])]),
        dict(z=18, needSit=True, attackFirst=True, onScreen=3,
             points=[(-3, 15, True, False), (3, 17, True, True), (-4, 22, False, False), (4, 24, True, True),
                     (0, 29, True, False)],
             spawns=[(-4, 37, "mid", [2, 0, 4, 1, 3]), (4, 37, "mid", [3, 1, 4, 0, 2])],
             waves=[(False, ["TerroristAK47", "TerroristAR"]),
                    (True, ["TerroristShotgun", "TerroristAK47", "TerroristAR"])]),
        dict(z=30, x=-1, leftStand=True, leftCamera=True, attackFirst=False, onScreen=3,
             points=[(-3, 16, True, True), (3, 19, True, False), (0, 24, False, False), (-4, 28, True, True)],
             spawns=[(-2, 36, "mid", [2, 0, 3, 1]), (3, 36, "mid", [2, 1, 0, 3])],
             waves=[(True, ["TerroristAK47", "TerroristAR", "TerroristShotgun", "TerroristAK47"])]),
    ],
    # Three steps, five units at the last one, a barrel beside the second fight.
    "level3": [
        dict(z=6, attackFirst=True, onScreen=3,
             points=[(-3, 17, True, False), (3, 17, True, True), (-4, 23, False, False), (4, 23, True, True),
                     (0, 28, True, False)],
             spawns=[(-3, 36, "mid", [2, 0, 4, 1, 3]), (3, 36, "mid", [3, 1, 4, 0, 2])],
             waves=[(False, ["TerroristAK47", "TerroristAK47"]),
                    (True, ["TerroristAR", "TerroristSG", "TerroristAK47"])]),
        dict(z=18, lowCover=True, needSit=True, attackFirst=True, onScreen=3,
             points=[(-4, 16, True, False), (4, 18, False, True), (0, 22, True, False), (-3, 27, True, True),
                     (3, 29, True, False)],
             spawns=[(0, 36, "mid", [2, 0, 1, 3, 4]), (5, 34, "close", [1, 2, 4, 0, 3])],
             waves=[(True, ["TerroristShotgun", "TerroristAK47", "TerroristShotgun", "TerroristAR"])],
             barrels=[(-2, 14)]),
        dict(z=30, x=1, leftStand=True, attackFirst=True, onScreen=3,
             points=[(-4, 15, True, False), (4, 16, True, True), (-2, 21, False, False), (2, 24, True, True),
                     (0, 29, True, False)],
             spawns=[(-4, 36, "mid", [2, 0, 4, 1, 3]), (4, 36, "mid", [3, 1, 4, 0, 2])],
             waves=[(False, ["TerroristAK47", "TerroristAR", "TerroristAK47"]),
                    (True, ["TerroristSG", "TerroristAR", "TerroristShotgun", "TerroristAK47", "TerroristAR"])]),
    ],
}


def make_step(d):
    x0, z0 = d.get("x", 0), d["z"]
    need_sit, left_stand = d.get("needSit", False), d.get("leftStand", False)
    hide = (x0, 0, z0)
    # Crouch covers are left by rising in place; the others by a sidestep.
    stand = hide if need_sit else (x0 + (-1 if left_stand else 1), 0, z0)

    positions = [(x0 + dx, 0, z0 + dz) for dx, dz, _, _ in d["points"]]
    # An enemy facing the player (-Z) has its left towards +X.
    stands = [(p[0] + (1 if left else -1), 0, p[2]) for p, (_, _, _, left) in zip(positions, d["points"])]
    classes = [range_class(p, stand) for p in positions]
    assert NONE not in classes, f"a shooting point at z {z0} is out of range"

    spawns = []
    for dx, dz, cls, covers in d["spawns"]:
        assert sorted(covers) == list(range(len(positions))), "a spawn should list every shooting point"
        spawns.append({
            "sit": False, "oneTimeSpawn": False, "onlyKami": False, "helmet": False,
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


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "data", "levels"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    files = {name: make_level(steps) for name, steps in LEVELS.items()}
    files["level_test"] = make_test_range()
    for name, level in files.items():
        path = os.path.join(args.out, name + ".json")
        with open(path, "w", encoding="utf-8") as f:
            f.write(dump(level) + "\n")
        print(f"wrote {os.path.relpath(path)}")


if __name__ == "__main__":
    main()
