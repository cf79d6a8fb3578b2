#!/usr/bin/env python3
"""The layering check on a small tree of its own: a clean tree passes, and
each kind of fault is named by file, line and rule."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_layers.py")

README = """# Tiny

## Architecture

| folder | may include |
|---|---|
| `low/` | nothing else |
| `mid/`, `side/` | `low/` |
| `tests/` | everything |

| file | may also include | why |
|---|---|---|
| `low/Base.cpp` | `mid/Board.h` | the base reads the board |

| loop | why |
|---|---|
| `low/Base`, `mid/Board` | the base reads the board, the board calls the base |

| loops are checked in | why |
|---|---|
| `low/`, `mid/`, `side/` | all of it |

## Layout
"""

FILES = {
    "low/Base.h": "#pragma once\n",
    "low/Base.cpp": '#include "low/Base.h"\n#include "mid/Board.h"\n#include <vector>\n',
    "mid/Board.h": "#pragma once\n",
    "mid/Board.cpp": '#include "mid/Board.h"\n#include "low/Base.h"\n',
    "mid/Piece.cpp": '#include "mid/Board.h"\n',
    "side/Other.cpp": '#include "low/Base.h"\n',
    "tests/mid/BoardTest.cpp": '#include "mid/Board.h"\n#include "side/Other.cpp"\n',
}


def run(root):
    done = subprocess.run([sys.executable, CHECKER, "--root", root], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


class CheckLayersTest(unittest.TestCase):
    def tree(self, changes=None, readme=README):
        root = tempfile.mkdtemp()
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", root]))
        files = dict(FILES, **(changes or {}))
        files["README.md"] = readme
        for path, text in files.items():
            if text is None:
                continue
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        return root

    def test_a_tree_that_keeps_the_table_passes(self):
        code, out = run(self.tree())
        self.assertEqual(code, 0, out)

    def test_each_fault_is_named(self):
        cases = [
            ("an include of a floor above",
             {"low/Base.h": '#pragma once\n#include "side/Other.cpp"\n'},
             'low/Base.h:2: includes "side/Other.cpp", but low/ may include only low/'),
            ("one mode including another",
             {"side/Other.cpp": '#include "low/Base.h"\n\n#include "mid/Board.h"\n'},
             'side/Other.cpp:3: includes "mid/Board.h", but side/ may include only low/, side/'),
            ("a new loop inside a folder",
             {"mid/Board.cpp": '#include "mid/Board.h"\n#include "low/Base.h"\n#include "mid/Piece.h"\n',
              "mid/Piece.h": '#pragma once\n#include "mid/Board.h"\n'},
             "include loop not in README.md's loop table: mid/Board -> mid/Piece -> mid/Board"),
            ("a listed loop that is gone",
             {"mid/Board.cpp": '#include "mid/Board.h"\n'},
             "the loop low/Base, mid/Board no longer exists"),
            ("a tie no longer used",
             {"low/Base.cpp": '#include "low/Base.h"\n', "mid/Board.cpp": '#include "mid/Board.h"\n'},
             "the tie low/Base.cpp -> mid/Board.h is no longer used"),
            ("a folder the table does not know",
             {"new/Thing.cpp": "int x;\n"},
             "new/Thing.cpp: its folder has no row"),
        ]
        for name, changes, expected in cases:
            with self.subTest(name):
                code, out = run(self.tree(changes))
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)

    def test_a_readme_without_the_tables_is_an_error_of_its_own(self):
        code, out = run(self.tree(readme="# Tiny\n\n## Architecture\n\nNo tables.\n"))
        self.assertEqual(code, 2, out)
        self.assertIn("no Architecture table headed | folder | may include |", out)


if __name__ == "__main__":
    unittest.main()
