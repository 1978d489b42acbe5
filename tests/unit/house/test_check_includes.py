#!/usr/bin/env python3
"""The include check against small source trees: each kind of fault it must find, and moves it must allow."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECKER = pathlib.Path(__file__).with_name("check_includes.py")

# A tree that keeps every rule: each layer includes one below it, each backend its platform.
CLEAN = {
    "src/base/expected.hpp": "#pragma once\n#include <utility>\n",
    "src/url/url.hpp": '#pragma once\n#include "base/expected.hpp"\n',
    "src/assets/manifest.hpp": '#pragma once\n#include "base/expected.hpp"\n',
    "src/toolkit/app.hpp": '#pragma once\n#include "url/url.hpp"\n#include "assets/manifest.hpp"\n',
    "src/toolkit/backend/rules.hpp": '#pragma once\n#include "toolkit/app.hpp"\n',
    "src/toolkit/gtk/app/gtk_app.cpp": '#include <gtk/gtk.h>\n#include <webkit2/webkit2.h>\n'
                                   '#include "toolkit/backend/rules.hpp"\n#include "gtk_app.hpp"\n',
    "src/toolkit/gtk/app/gtk_app.hpp": '#pragma once\n#include <glib-object.h>\n',
    "src/toolkit/cocoa/app.mm": '#import <AppKit/AppKit.h>\n#include <crt_externs.h>\n'
                                '#include "toolkit/backend/rules.hpp"\n',
    "src/toolkit/fake/fake_app.cpp": '#include "toolkit/backend/rules.hpp"\n',
    "src/shell/run.cpp": '#include "toolkit/app.hpp"\n#include <vector>\n',
    "src/main.cpp": '#include "shell/run.cpp"\n',
}

# Each change to the clean tree, and the lines the check must print for it.
FAULTS = [
    ("a lower layer includes a higher one", {"src/url/parse.cpp": '#include "shell/run.cpp"\n'},
     ['src/url/parse.cpp:1: url includes "shell/run.cpp" of shell']),
    ("url and assets are side by side", {"src/assets/icon.cpp": '\n#include "url/url.hpp"\n'},
     ['src/assets/icon.cpp:2: assets includes "url/url.hpp" of url']),
    ("the shell includes a backend rule", {"src/shell/downloads.cpp": '#include "toolkit/backend/rules.hpp"\n'},
     ['src/shell/downloads.cpp:1: shell includes "toolkit/backend/rules.hpp" of toolkit/backend']),
    ("the seam includes a backend", {"src/toolkit/window.cpp": '#include "toolkit/gtk/app/gtk_app.hpp"\n'},
     ['src/toolkit/window.cpp:1: toolkit includes "toolkit/gtk/app/gtk_app.hpp" of toolkit/gtk']),
    ("one backend includes another", {"src/toolkit/fake/window.cpp": '#include "toolkit/gtk/app/gtk_app.hpp"\n'},
     ['src/toolkit/fake/window.cpp:1: toolkit/fake includes "toolkit/gtk/app/gtk_app.hpp" of toolkit/gtk']),
    ("GTK outside its backend", {"src/shell/theme.cpp": "#include <gtk/gtk.h>\n"},
     ["src/shell/theme.cpp:1: <gtk/gtk.h> is a platform header, included only in src/toolkit/gtk/"]),
    ("GLib in a backend rule", {"src/toolkit/backend/folder.cpp": "  #  include <glib.h>\n"},
     ["src/toolkit/backend/folder.cpp:1: <glib.h> is a platform header, included only in src/toolkit/gtk/"]),
    ("AppKit in the GTK backend", {"src/toolkit/gtk/menu.cpp": "#import <AppKit/AppKit.h>\n"},
     ["src/toolkit/gtk/menu.cpp:1: <AppKit/AppKit.h> is a platform header, included only in src/toolkit/cocoa/"]),
    ("a name that is no file", {"src/shell/gone.cpp": '#include "shell/moved_away.hpp"\n'},
     ['src/shell/gone.cpp:1: "shell/moved_away.hpp" is no file under src/']),
    ("a folder that is no layer", {"src/extras/x.cpp": "int x;\n"},
     ["src/extras/x.cpp:1: in no layer (a folder of src/ that check_includes.py does not know)"]),
    ("an include loop", {"src/shell/a.hpp": '#include "shell/b.hpp"\n', "src/shell/b.hpp": '#include "a.hpp"\n'},
     ["src/shell/b.hpp:1: include loop: shell/a.hpp -> shell/b.hpp -> shell/a.hpp"]),
]

# Changes that keep every rule.
ALLOWED = [
    ("a backend file moved into a feature folder",
     {"src/toolkit/gtk/downloads/strip.cpp": '#include <gtk/gtk.h>\n#include "toolkit/gtk/app/gtk_app.hpp"\n'}),
    ("a rule moved into a feature folder",
     {"src/toolkit/backend/recovery/page.hpp": '#include "toolkit/backend/rules.hpp"\n'}),
    ("an include beside the file", {"src/shell/windows.cpp": '#include "run.cpp"\n'}),
    ("a commented-out include", {"src/url/host.cpp": '// #include "shell/run.cpp"\n'}),
]


class IncludeCheckTest(unittest.TestCase):
    def check(self, changes):
        with tempfile.TemporaryDirectory() as scratch:
            root = pathlib.Path(scratch)
            for relative, text in {**CLEAN, **changes}.items():
                (root / relative).parent.mkdir(parents=True, exist_ok=True)
                (root / relative).write_text(text)
            return subprocess.run([sys.executable, str(CHECKER), str(root)], text=True, capture_output=True,
                                  timeout=60)

    def test_clean_tree_passes(self):
        result = self.check({})
        self.assertEqual((result.returncode, result.stdout), (0, ""), result.stderr)

    def test_each_fault_is_found(self):
        for name, changes, expected in FAULTS:
            with self.subTest(name):
                result = self.check(changes)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertEqual(result.stdout.splitlines(), expected)

    def test_moves_within_a_layer_are_allowed(self):
        for name, changes in ALLOWED:
            with self.subTest(name):
                result = self.check(changes)
                self.assertEqual((result.returncode, result.stdout), (0, ""), result.stderr)


if __name__ == "__main__":
    unittest.main()
