"""Where the generators write and how: the content folder given as the first argument (the
project's content/ by default), each file under its relative path with its folders made.
A module of the generators, not a generator: run on its own it writes nothing."""

import os
import sys


def content_root():
    if len(sys.argv) > 1:
        return sys.argv[1]
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")


def write_files(root, files):
    for relative, data in sorted(files.items()):
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
