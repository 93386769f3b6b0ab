#!/usr/bin/env python3
"""scripts/check_layers.py on a copy of the tree: it passes the tree as it is, and fails it once
an include that breaks a rule is planted in it, naming the file, the line and the rule."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(ROOT, "scripts", "check_layers.py")
FOLDERS = ["platform", "runtime", "toolkit", "elements", "gdip", "calendar", "clock", "app", "tests", "bench"]

# (file planted in the tree, its include, what the failure must say; None: the include is fine)
CASES = [
    ("toolkit/Planted.cpp", '#include "gdip/ryxGDIPPanel.h"', "toolkit/ includes only from platform/, toolkit/"),
    ("runtime/Planted.cpp", '#include "toolkit/Api.h"', "runtime/ includes only from platform/, runtime/"),
    ("calendar/Planted.cpp", '#include "clock/ryxGDIPClock.h"', "calendar/ includes only from calendar/, elements/"),
    ("platform/Planted.h", '#include "runtime/Share.h"', "platform/ includes only from platform/"),
    ("app/Planted.cpp", '#include "toolkit/backends/sdl/SdlBackend.h"', None),
    ("clock/Planted.cpp", '#include "toolkit/WindowManager.h"', "toolkit/WindowManager.h only from toolkit/, app/"),
    ("elements/Planted.cpp", '#include "toolkit/backends/headless/HeadlessBackend.h"',
     "toolkit/backends/ only from toolkit/, app/"),
    ("gdip/Planted.cpp", "#include <cairo.h>", "cairo only in platform/, toolkit/backends/"),
    ("toolkit/Planted.cpp", "#  include <pango/pangocairo.h>", "pango only in platform/, toolkit/backends/"),
    ("toolkit/backends/headless/Planted.cpp", "#include <cairo.h>", None),
    ("elements/Planted.cpp", "#include <SDL.h>", "SDL only in toolkit/backends/sdl/"),
    ("toolkit/backends/wayland/Planted.cpp", "#include <SDL2/SDL_video.h>", "SDL only in toolkit/backends/sdl/"),
    ("toolkit/Planted.cpp", "#include <X11/Xlib.h>", "X11 only in toolkit/backends/sdl/"),
    ("toolkit/backends/wayland/Planted.cpp", "#include <wayland-client.h>", None),
    ("toolkit/backends/sdl/Planted.cpp", "#include <xkbcommon/xkbcommon.h>", "Wayland only in toolkit/backends/wayland/"),
    ("toolkit/Planted.cpp", '#include "xdg-shell-client-protocol.h"', "Wayland only in toolkit/backends/wayland/"),
    ("toolkit/accessibility/Planted.cpp", "#include <atk/atk.h>", None),
    ("toolkit/Planted.cpp", "#include <glib.h>", "ATK and GLib only in toolkit/accessibility/"),
    ("calendar/Planted.cpp", "#include <unicode/ucal.h>", "ICU only in platform/"),
    ("tests/platform/Planted.cpp", '#include "toolkit/Api.h"', "tests/platform/ includes only from platform/"),
    ("tests/toolkit/Planted.cpp", '#include "tests/gdip/GdipFixture.h"', "tests/toolkit/ includes only from"),
    ("tests/gdip/Planted.cpp", "#include <cairo.h>", None),
    ("bench/Planted.cpp", '#include "app/ModuleTable.h"', None),
    ("bench/Planted.cpp", "#include <SDL.h>", "SDL only in toolkit/backends/sdl/"),
    ("gdip/Planted.cpp", "// #include <cairo.h>", None),
    ("gdip/Planted.cpp", "/* a note\n#include <cairo.h>\n*/", None),
]


def run_check(root):
    return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)


class CheckLayersTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.mkdtemp(prefix="check_layers_")
        for folder in FOLDERS:
            shutil.copytree(os.path.join(ROOT, folder), os.path.join(cls.temp, folder))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.temp)

    def test_the_tree_keeps_to_the_layering(self):
        result = run_check(self.temp)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")

    def test_a_planted_include_fails_naming_file_line_and_rule(self):
        for rel, include, rule in CASES:
            with self.subTest(file=rel, include=include):
                path = os.path.join(self.temp, rel)
                made_folder = not os.path.isdir(os.path.dirname(path))
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w") as f:
                    f.write("// planted\n\n" + include + "\n\nint planted();\n")
                try:
                    result = run_check(self.temp)
                finally:
                    os.remove(path)
                    if made_folder:
                        os.rmdir(os.path.dirname(path))
                if rule is None:
                    self.assertEqual(result.returncode, 0, result.stderr)
                    continue
                self.assertEqual(result.returncode, 1, result.stderr)
                lines = result.stderr.splitlines()
                # The planted line alone, then the summary.
                self.assertEqual(len(lines), 2, result.stderr)
                self.assertTrue(lines[0].startswith(f"{rel}:3: includes {include.lstrip('# ').split(' ', 1)[1]}: "),
                                lines[0])
                self.assertIn(rule, lines[0])
                self.assertIn("check_layers: 1 include(s) break the layering", lines[1])


if __name__ == "__main__":
    unittest.main()
