#!/usr/bin/env python3
"""Writes the effect files the client checks for on every map change:

  Effect/<name>.rvm    one file per name below, each an effect with no mesh part, no emitter
                       and no animation track

An effect file is little-endian: a u32 count of mesh parts, a u32 count of emitters, their
records, then the animation section, which opens with a u32 count of tracks. With all three
counts 0 the file is those twelve bytes: valid, and showing nothing.

Output is deterministic.

Usage: effects.py [content-dir]   (default: content/ beside tools/)
"""
import struct

from content_files import content_root, write_files

NAMES = [
    "effect_blade_003_all.rvm", "effect_blade_003_b.rvm", "effect_blade_004_all.rvm",
    "effect_blade_004_b.rvm", "effect_blade_005_all.rvm", "effect_blade_005_b.rvm",
    "effect_blade_001_all.rvm", "effect_blade_001_b.rvm", "effect_blade_002_all.rvm",
    "effect_blade_002_b.rvm", "effect_blood_001_all.rvm", "effect_blood_001_b.rvm",
    "effect_blood_002_all.rvm", "effect_blood_002_b.rvm", "effect_fettle_012_all.rvm",
    "effect_fettle_012_b.rvm", "effect_fettle_007_all.rvm", "effect_fettle_007_b.rvm",
    "effect_fettle_008_all.rvm", "effect_fettle_008_b.rvm", "effect_spear_001_all.rvm",
    "effect_spear_001_b.rvm", "effect_spear_002_all.rvm", "effect_spear_002_b.rvm",
    "effect_spear_003_all.rvm", "effect_spear_003_b.rvm", "effect_spear_004_all.rvm",
    "effect_spear_004_b.rvm", "effect_spear_005_all.rvm", "effect_spear_005_b.rvm",
    "effect_spear_006_all.rvm", "effect_spear_006_b.rvm", "effect_spear_007_all.rvm",
    "effect_spear_007_b.rvm", "effect_spear_008_all.rvm", "effect_spear_008_b.rvm",
    "effect_spear_009_all.rvm", "effect_spear_009_b.rvm", "effect_fettle_004_all.rvm",
    "effect_fettle_004_b.rvm", "effect_fettle_009_all.rvm", "effect_fettle_009_b.rvm",
    "effect_fire_001_all.rvm", "effect_fire_001_b.rvm", "effect_thunder_003_all.rvm",
    "effect_thunder_003_b.rvm", "effect_light_002_all.rvm", "effect_light_002_b.rvm",
    "effect_thunder_001_all.rvm", "effect_thunder_001_b.rvm", "effect_fire_005_all.rvm",
    "effect_fire_005_b.rvm", "effect_fire_003_all.rvm", "effect_fire_003_b.rvm",
    "effect_thunder_002_all.rvm", "effect_thunder_002_b.rvm", "effect_fire_004_all.rvm",
    "effect_fire_004_b.rvm", "effect_fire_002_all.rvm", "effect_fire_002_b.rvm",
    "effect_fettle_006_all.rvm", "effect_fettle_006_b.rvm", "effect_fettle_001_all.rvm",
    "effect_fettle_001_b.rvm", "effect_fettle_020_all.rvm", "effect_fettle_020_b.rvm",
    "effect_fettle_002_all.rvm", "effect_fettle_002_b.rvm", "effect_ice_003_all.rvm",
    "effect_ice_003_b.rvm", "effect_wind_001_all.rvm", "effect_wind_001_b.rvm",
    "effect_ice_001_all.rvm", "effect_ice_001_b.rvm", "effect_rock_001_all.rvm",
    "effect_rock_001_b.rvm", "effect_light_001_all.rvm", "effect_light_001_b.rvm",
    "effect_rock_002_all.rvm", "effect_rock_002_b.rvm", "effect_conjuration_001_all.rvm",
    "effect_conjuration_001_b.rvm", "effect_intonate_001_all.rvm", "effect_ok_002_all.rvm",
    "effect_fettle_010_all.rvm", "effect_recovery_001_all.rvm", "effect_fettle_011_all.rvm",
    "effect_fettle_013_all.rvm", "effect_ice_004_all.rvm", "effect_imbibe_001_all.rvm",
    "effect_jook_001_all.rvm",
]


def empty_effect():
    parts, emitters, tracks = 0, 0, 0
    return struct.pack("<III", parts, emitters, tracks)


def outputs():
    return {"Effect/" + name: empty_effect() for name in NAMES}


def main():
    write_files(content_root(), outputs())


if __name__ == "__main__":
    main()
