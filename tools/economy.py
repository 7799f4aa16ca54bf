#!/usr/bin/env python3
"""The shoot-out weapon a player can afford at each campaign level, and what it meets there.

Before level N the player has won entries 1..N-1 and holds the sum of their soft-currency rewards
(the item patterns paid from level 7 on are ammunition, microchips and tools: no currency). We take
the player who spends it all on one shoot-out weapon that the shop offers at level N, buying the
weapon and the set of upgrade levels with the highest power the money covers. That power, against
the entry's recommended power, gives the grade the level manager picks, and the grade gives the
smallest health a unit may have (damage x fire rate x damageDealtCoef x timeToKill).

Usage: tools/economy.py   (prints the table; make_levels.py imports it to size the waves)
"""

import itertools
import json
import math
import os
import re
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
PRESETS = os.path.join(HERE, "..", "data", "presets")

SOFT_CURRENCY = 4
DAMAGE, FIRE_RATE, MAGAZINE, BULLETS, RELOAD, RECOIL, CRITICAL = range(7)
SHOTGUN = 2
SHOOTOUT = 1

# The shop's unlocks by campaign level: id -> the lowest level that offers it. The start window
# unlocks id 2 from level 3 and id 3 at level 6; the revolver is owned from the start.
UNLOCK_LEVEL = {1: 1, 2: 3, 3: 6, 4: 7, 5: 8, 6: 10, 7: 11, 8: 13, 9: 15, 10: 17, 11: 19, 12: 21,
                13: 23, 14: 25, 15: 26}

WEAPON_PREFABS = os.path.join(HERE, "..", "game", "scenes", "WeaponPrefabs.cpp")


def prefab_of(weapon_name):
    """(fire mode, rounds carried besides the magazine) of a weapon, read from the weapon prefabs
    (the game's own table) so neither is typed twice. The mode is "SEMI", "AUTO" or "BURST"."""
    with open(WEAPON_PREFABS, encoding="utf-8") as f:
        text = f.read()
    key = "Gun_" + weapon_name.replace(" ", "_")
    m = re.search(r'Gun\{"' + re.escape(key) + r'",\s*[\w:]+,\s*Mode::(\w+),\s*(\d+),', text)
    if not m:
        raise SystemExit(f"no prefab for {weapon_name} in {WEAPON_PREFABS}")
    return m.group(1), int(m.group(2))


# The grade choice by delta power (grades 1..5), with no fake weapon purchase pending.
def grade_for(delta):
    if delta <= -40:
        return 5
    if delta <= 0:
        return 4
    return 3


def f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


def load(name):
    with open(os.path.join(PRESETS, name), encoding="utf-8") as f:
        return json.load(f)


def stats_of(weapon, levels):
    """Stats at the given upgrade levels (1-based, one per upgrade preset in order)."""
    s = {DAMAGE: 0.0, FIRE_RATE: 0.0, MAGAZINE: 0, BULLETS: 0, RELOAD: 0.0, RECOIL: 0.0, CRITICAL: 0.0}
    for up, lv in zip(weapon["weaponUpgradesPresets"], levels):
        v = up["levelValues"][lv - 1]["value"]
        s[up["typeUpgrade"]] = int(v) if up["typeUpgrade"] in (MAGAZINE, BULLETS) else v
    return s


def power_of(weapon, s):
    """The weapon power score, in single precision like the game."""
    d = f32(f32(s[DAMAGE]) ** 1.4)
    if weapon["weaponType"] == SHOTGUN:
        d = f32(f32(s[DAMAGE] * s[BULLETS]) ** 1.4)
    f = f32(f32(s[FIRE_RATE]) ** 1.1)
    m = float(s[MAGAZINE])
    return f32(f32(m ** 0.9) * f32(f * d) / f32((f32(s[RELOAD]) + f32(m / f)) * f32(f32(s[RECOIL]) + 1.0)) * 0.5)


def best_build(weapon, budget):
    """(power, levels, cost) of the strongest upgrade set within budget, weapon price included."""
    price = weapon["price"]["softPrice"]
    if price > budget:
        return None
    ranges = [range(1, len(up["levelValues"]) + 1) for up in weapon["weaponUpgradesPresets"]]
    best = None
    for levels in itertools.product(*ranges):
        cost = price + sum(sum(l["softPrice"] for l in up["levelValues"][1:lv])
                           for up, lv in zip(weapon["weaponUpgradesPresets"], levels))
        if cost > budget:
            continue
        p = power_of(weapon, stats_of(weapon, levels))
        if best is None or p > best[0] or (p == best[0] and cost < best[2]):
            best = (p, levels, cost)
    return best


def table():
    """One row per campaign entry (level N = entry N-1)."""
    weapons = [w for w in load("WeaponPresetCollection.json")["_weaponPreset"] if w["typeLevel"] == SHOOTOUT]
    entries = load("CompanyLevelCollection.json")["levels"]
    grades = {d["difficultyType"]: d for d in load("DifficultyCollection.json")["difficultyPresets"]}
    rows, earned = [], 0
    for n, entry in enumerate(entries, start=1):
        builds = []
        for w in weapons:
            if UNLOCK_LEVEL.get(w["uniqueWeaponType"], 99) > n:
                continue
            b = best_build(w, earned)
            if b:
                builds.append((b[0], w, b[1], b[2]))
        power, weapon, levels, cost = max(builds, key=lambda b: b[0])
        delta = math.ceil(power) - entry["power"]
        grade = entry["difficultyType"] or grade_for(delta)
        g = grades[grade]
        s = stats_of(weapon, levels)
        dps = s[DAMAGE] * s[FIRE_RATE]
        rows.append({
            "level": n, "entry": entry["jsonName"], "type": entry["levelType"], "earned": earned,
            "weapon": weapon["weaponName"], "weaponId": weapon["uniqueWeaponType"], "levels": levels, "cost": cost, "power": power,
            "recommended": entry["power"], "delta": delta, "grade": grade, "fixed": entry["difficultyType"] != 0,
            "stats": s, "dps": dps, "dealt": g["damageDealtCoef"], "incoming": g["incomingDamageCoef"],
            "minHealth": dps * g["damageDealtCoef"] * g["timeToKill"],
            "reward": sum(r["Count"] for r in entry["rewardItems"] if r["Id"] == SOFT_CURRENCY),
        })
        earned += rows[-1]["reward"]
    return rows


GRADE_NAMES = {1: "Easy", 2: "EasyPlus", 3: "Medium", 4: "Hard", 5: "VeryHard"}


def print_table(rows, extra=None):
    print(f"{'lvl':>3} {'earned':>6} {'weapon':<15} {'upgrades':<15} {'cost':>5} {'power':>7} {'rec':>5} "
          f"{'delta':>6} {'grade':<10} {'dps':>6} {'minHP':>6}" + (f" {extra[0]}" if extra else ""))
    for r in rows:
        grade = GRADE_NAMES[r["grade"]] + ("*" if r["fixed"] else "")
        line = (f"{r['level']:>3} {r['earned']:>6} {r['weapon']:<15} {','.join(map(str, r['levels'])):<15} "
                f"{r['cost']:>5} {r['power']:>7.1f} {r['recommended']:>5} {r['delta']:>6} {grade:<10} "
                f"{r['dps']:>6.1f} {r['minHealth']:>6.1f}")
        if extra:
            line += " " + extra[1](r)
        print(line)
    print("(* the entry fixes its grade; upgrades list the level of each upgrade row in preset order)")


if __name__ == "__main__":
    print_table(table())
