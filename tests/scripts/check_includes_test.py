#!/usr/bin/env python3
"""scripts/check-includes against small files, each an include spelt one way: the lines the check
must name (none for a spelling it must let pass). The files are given on the check's command line,
all of them and then only the allowed ones, whose check must pass."""
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(ROOT, "scripts", "check-includes")
MARK = b"\xef\xbb\xbf"

# (what, the file's bytes, the lines the check must name); a file's name ends in .cpp unless the
# row's bytes name another in a tuple (name, bytes).
ROWS = [
    # Climbing or absolute, however spelt.
    ("a parent folder", b'#include "../x.h"\n', [1]),
    ("through the own folder", b'#include "./../x.h"\n', [1]),
    ("down and up past the start", b'#include "a/../../b.h"\n', [1]),
    ("down and back up", b"#include <a/../b.h>\n", [1]),
    ("a backslash", b'#include "..\\x.h"\n', [1]),
    ("from the root", b'#include "/usr/include/x.h"\n', [1]),
    ("from the root, angled", b"#include </x.h>\n", [1]),
    ("blanks around the hash", b'  #  include "../x.h"\n', [1]),
    ("the digraph", b'%:include "../x.h"\n', [1]),
    ("include_next", b'#include_next <../x.h>\n', [1]),
    ("import", b'#import "../x.h"\n', [1]),
    ("embed", b'#embed "../x.bin"\n', [1]),
    ("a splice inside the name", b'int a;\n#inc\\\nlude "../x.h"\n', [2]),
    ("a splice with blanks after it", b'#include \\  \n"../x.h"\n', [1]),
    ("a splice and carriage returns", b'int a;\r\n#include \\\r\n"../x.h"\r\n', [2]),
    ("a comment inside the directive", b'#/* a */include "../x.h"\n', [1]),
    ("a comment across lines", b'# /*\n*/ include "../x.h"\n', [1]),
    ("a query in #if", b'#if __has_include("../x.h")\n#endif\n', [1]),
    ("a query in #elif", b"#if 0\n#elif __has_include(<a/../../x.h>)\n#endif\n", [2]),
    ("after a line that holds a string", b'const char* s = "//";\n#include "../x.h"\n', [2]),
    # The compilers skip one byte-order mark at a file's start.
    ("a byte-order mark", MARK + b'#include "../x.h"\n', [1]),
    ("a byte-order mark, blanks and the digraph", MARK + b"  %:include <a/../b.h>\n", [1]),
    ("a byte-order mark, then a later line", MARK + b'#include "world/x.h"\n#include "../y.h"\n', [2]),
    # What else the check refuses.
    ("a macro", b"#include SOME_HEADER\n", [1]),
    ("a FreeType header name defined here", b'#define FT_OWN_H "../x.h"\n', [1]),
    ("a quoted include of a file it does not read", b'#include "notes.txt"\n', [1]),
    ("in a header", ("x.h", b'#pragma once\n#include "../x.h"\n'), [2]),
    # Allowed.
    ("a layer's path", b'#include "world/x.h"\n#include <vector>\n', []),
    ("dots inside names", b'#include "x..h"\n#include "a/..b/c.h"\n#include "./x.h"\n', []),
    ("a byte-order mark and a layer's path", MARK + b'#include "world/x.h"\n', []),
    ("FreeType's header macro", b"#include <ft2build.h>\n#include FT_FREETYPE_H\n", []),
    ("embedding a file that is not source", b'#embed "icon.png"\n', []),
    ("a line comment", b'// #include "../x.h"\n', []),
    ("a block comment", b'/*\n#include "../x.h"\n*/\n', []),
    ("a string", b'const char* s = "#include \\"../x.h\\"";\n', []),
    ("a raw string", b'const char* s = R"(\n#include "../x.h"\n)";\n', []),
    ("a digit separator before a quote", b"int n = 1'000;\nconst char* s = \"#include '../x.h'\";\n", []),
    ("not a source file", ("notes.txt", b'#include "../x.h"\n'), []),
]


def named_lines(paths):
    """For each of `paths`, checked together, the lines the check names ('link' for a symbolic
    link), and the check's exit status."""
    run = subprocess.run([sys.executable, CHECK, *paths], capture_output=True, text=True)
    named = {path: [] for path in paths}
    for line in run.stdout.splitlines():
        fault = re.match(r"\s+(.*?)(?::(\d+))?: ", line)
        if not fault:
            continue
        path = os.path.normpath(os.path.join(ROOT, fault.group(1)))
        if path in named:
            named[path].append(int(fault.group(2)) if fault.group(2) else "link")
    return named, run.returncode


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        folder = os.path.realpath(folder)
        expected = {}
        for number, (what, content, lines) in enumerate(ROWS):
            name, data = content if isinstance(content, tuple) else ("row.cpp", content)
            os.mkdir(os.path.join(folder, str(number)))
            path = os.path.join(folder, str(number), name)
            with open(path, "wb") as out:
                out.write(data)
            expected[path] = (what, lines)
        # A symbolic link could lead anywhere, even to a file that passes.
        target = os.path.join(folder, "target.h")
        with open(target, "wb") as out:
            out.write(b"#pragma once\n")
        link = os.path.join(folder, "link.h")
        os.symlink(target, link)
        expected[link] = ("a symbolic link", ["link"])

        named, status = named_lines(list(expected))
        for path, (what, lines) in expected.items():
            if named[path] != lines:
                failures.append(f"{what}: expected lines {lines}, got {named[path]}")
        if status != 1:
            failures.append(f"the check passed with faults named, status {status}")
        allowed = [path for path, (_, lines) in expected.items() if not lines]
        _, status = named_lines(allowed)
        if status != 0:
            failures.append(f"the check failed on the allowed spellings alone, status {status}")
    for failure in failures:
        print("check-includes: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
