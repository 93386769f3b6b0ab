#!/usr/bin/env python3
"""Checks that every #include in the tree keeps to the layering.

    scripts/check_layers.py [root]     the tree at root (the repository by default)

Prints each include that breaks a rule as `file:line: ...` with the rule it breaks, and exits
with status 1 when there is one. The rules are the tables below; to add a folder, a library or
a place where one may be used, add a row.
"""

import os
import re
import sys

# Each folder includes from itself and from the folders below it, and from nothing else. The
# arrows point down: what a folder sees is what its row names, and what those see in turn.
# runtime and toolkit are siblings over platform and see nothing of each other.
BELOW = {
    "platform": [],
    "runtime": ["platform"],
    "toolkit": ["platform"],
    "elements": ["runtime", "toolkit"],
    "gdip": ["elements"],
    "calendar": ["gdip"],
    "clock": ["gdip"],
    "app": ["calendar", "clock"],
}

# Project headers that only some places may include, though their folder is below the includer.
# (header or folder, the places that may include it, why)
PRIVATE = [
    ("toolkit/WindowManager.h", ["toolkit/", "app/", "tests/", "bench/"],
     "the window manager's insides; elements use toolkit/Api.h and the controls"),
    ("toolkit/backends/", ["toolkit/", "app/", "tests/", "bench/"],
     "a backend is chosen by the program; elements see only toolkit/Backend.h"),
]

# Outside libraries: (name, a pattern that matches its headers from their start, the places
# whose files may include them). A place is a path prefix; "tests/" is every test folder.
SYSTEM = [
    # The floors of the benchmarks are bare programs: what SDL, Xlib and cairo cost alone.
    ("SDL", r"SDL2?/|SDL[_.]", ["toolkit/backends/sdl/", "bench/floors/"]),
    # The X clients of the window tests and benchmarks watch the program from outside.
    ("X11", r"X11/", ["toolkit/backends/sdl/", "tests/app/sdl/", "bench/first_frame/", "bench/floors/"]),
    ("Wayland", r"wayland-|xkbcommon/|libdecor|.*-protocol\.h$", ["toolkit/backends/wayland/"]),
    ("ATK and GLib", r"atk/|atk-bridge|glib|gobject/|gio/|dbus/", ["toolkit/accessibility/"]),
    # Tests and benchmarks read the pixels their subject drew.
    ("cairo", r"cairo", ["platform/", "toolkit/backends/", "tests/", "bench/"]),
    ("pango", r"pango/|fontconfig/|ft2build|freetype/|hb\.h|hb-|harfbuzz/",
     ["platform/", "toolkit/backends/", "tests/", "bench/"]),
    ("ICU", r"unicode/", ["platform/", "tests/platform/"]),
    ("the picture decoders", r"png\.h|jpeglib|gif_lib|stb_image", ["platform/", "tests/platform/"]),
    ("GoogleTest", r"gtest/|gmock/", ["tests/"]),
    ("Google Benchmark", r"benchmark/", ["bench/"]),
]

# Where the sources are: the library folders, and the programs over them.
TESTS = "tests"  # tests/<folder>/ sees what <folder> sees, and the test helpers of those folders
TEST_HELPERS = "tests/fuzz/"  # shared by every test folder
BENCH = "bench"  # the benchmarks see every folder
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def sees(folder):
    """The folders a library folder may include from: itself and everything below it."""
    seen, todo = set(), [folder]
    while todo:
        f = todo.pop()
        if f not in seen:
            seen.add(f)
            todo.extend(BELOW[f])
    return seen


def describe(folders):
    return ", ".join(f + "/" for f in sorted(folders)) or "nothing"


def includes(path):
    """(line number, quote, header) of every #include outside comments."""
    in_comment = False
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            if in_comment:
                end = line.find("*/")
                if end < 0:
                    continue
                line = line[end + 2:]
                in_comment = False
            start = line.find("/*")
            if start >= 0 and "*/" not in line[start:]:
                in_comment = True
                line = line[:start]
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1), m.group(2)


def place_of(rel):
    """(the layer whose rules a file follows, how messages name its place). The layer is a
    library folder; None for the shared test helpers (they see no folder); "*" for the benchmarks."""
    parts = rel.split("/")
    if parts[0] in BELOW:
        return parts[0], parts[0] + "/"
    if parts[0] == TESTS and len(parts) > 2 and parts[1] in BELOW:
        return parts[1], f"{TESTS}/{parts[1]}/"
    if parts[0] == TESTS:
        return None, TEST_HELPERS
    return "*", BENCH + "/"


def check_file(rel, path):
    """The rule breaks of one file, as messages."""
    layer, what = place_of(rel)
    allowed = set(BELOW) if layer == "*" else (sees(layer) if layer else set())

    problems = []
    for number, quote, header in includes(path):
        where = f"{rel}:{number}: includes {quote}{header}{'>' if quote == '<' else chr(34)}"
        parts = header.split("/")
        if header.startswith(TEST_HELPERS):
            continue
        if parts[0] in BELOW or (parts[0] == TESTS and len(parts) > 2):
            target = parts[1] if parts[0] == TESTS else parts[0]
            if target not in BELOW:
                problems.append(f"{where}: there is no folder {target}/")
            elif target not in allowed:
                problems.append(f"{where}: {what} includes only from {describe(allowed)}")
            else:
                for private, places, why in PRIVATE:
                    if header.startswith(private) and not any(rel.startswith(p) for p in places):
                        problems.append(f"{where}: {private} only from {', '.join(places)} ({why})")
            continue
        for name, pattern, places in SYSTEM:
            if re.match(pattern, header) and not any(rel.startswith(p) for p in places):
                problems.append(f"{where}: {name} only in {', '.join(places)}")
    return problems


def sources(root):
    for top in list(BELOW) + [TESTS, BENCH]:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/"), path


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    problems = [p for rel, path in sources(root) for p in check_file(rel, path)]
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f"check_layers: {len(problems)} include(s) break the layering "
              "(the rules are the tables at the top of scripts/check_layers.py)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
