#!/usr/bin/env python3
"""Writes the effect files the client checks for on every map change:

  Effect/<name>.rvm    one file per name of the client's own list
                       (src/core/required_effect_files.cpp), each an effect with no mesh part,
                       no emitter and no animation track

An effect file is little-endian: a u32 count of mesh parts, a u32 count of emitters, their
records, then the animation section, which opens with a u32 count of tracks. With all three
counts 0 the file is those twelve bytes: valid, and showing nothing.

Output is deterministic.

Usage: effects.py [content-dir]   (default: content/ beside tools/)
"""
import os
import re
import struct
import sys

from content_files import content_root, write_files

CLIENT_LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "core",
                           "required_effect_files.cpp")


def required_names():
    """The client's own list is the one truth: the files are made exactly for the names it checks."""
    with open(CLIENT_LIST, encoding="utf-8") as f:
        source = f.read()
    body = source[source.index("kRequiredEffectFiles = {"):]
    body = body[:body.index("};")]
    names = re.findall(r'"([^"]+)"', body)
    if not names:
        sys.exit("effects.py: no effect names found in " + CLIENT_LIST)
    return names


def empty_effect():
    parts, emitters, tracks = 0, 0, 0
    return struct.pack("<III", parts, emitters, tracks)


def outputs():
    return {"Effect/" + name: empty_effect() for name in required_names()}


def main():
    write_files(content_root(), outputs())


if __name__ == "__main__":
    main()
