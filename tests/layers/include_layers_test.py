#!/usr/bin/env python3
"""The include-order check on small made-up source trees: what it lets through and what
it reports."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import include_layers  # noqa: E402


class IncludeLayersTest(unittest.TestCase):
    def tree(self, files, allowed=None):
        """A root with src/ holding `files` ({path: text}) and an optional allow-list."""
        holder = tempfile.TemporaryDirectory()
        self.addCleanup(holder.cleanup)
        root = holder.name
        for path, text in files.items():
            full = os.path.join(root, "src", path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        allowed_path = os.path.join(root, "allowed.txt")
        if allowed is not None:
            with open(allowed_path, "w") as f:
                f.write(allowed)
        return os.path.join(root, "src"), allowed_path

    def test_edges_by_the_order(self):
        cases = [
            # (file, included, fails)
            ("combat/a.cpp", "session/b.h", False),  # down
            ("combat/a.cpp", "combat/b.h", False),  # same folder
            ("combat/a.cpp", "platform/ui/b.h", False),  # below, in a subfolder
            ("backends/null/a.cpp", "content/b.h", False),
            ("session/a.cpp", "ui/b.h", True),  # up
            ("ui/a.h", "meta/b.h", True),
            ("platform/a.cpp", "persistence/b.h", True),
            ("combat/a.cpp", "b.h", False),  # beside the file: no layer edge
            # app/runtime is a layer of its own, below the backends that drive it
            ("backends/glfw/a.cpp", "app/runtime/b.h", False),
            ("app/a.cpp", "app/runtime/b.h", False),
            ("app/runtime/a.cpp", "platform/b.h", False),
            ("app/runtime/a.cpp", "app/b.h", True),
            ("app/runtime/a.cpp", "session/b.h", True),
        ]
        for rel, target, fails in cases:
            with self.subTest(rel=rel, target=target):
                src, allowed = self.tree({rel: f'#include "{target}"\n#include <vector>\n'})
                failures = include_layers.check(src, allowed)
                self.assertEqual(bool(failures), fails, failures)

    def test_the_allow_list(self):
        upward = {"session/a.cpp": '#include "ui/b.h"\n'}
        cases = [
            # (allow-list text, failures expected)
            ("session/a.cpp -> ui/b.h  # the session drives the display\n", 0),
            ("# a comment\n\nsession/a.cpp -> ui/b.h  # why\n", 0),
            ("session/a.cpp -> ui/b.h\n", 1),  # no reason
            ("session/a.cpp -> ui/b.h  #   \n", 1),  # an empty reason
            ("session/a.cpp ui/b.h  # why\n", 2),  # not an entry, and the edge fails
            ("", 1),
            # an entry no include needs any more
            ("session/a.cpp -> ui/b.h  # why\nui/c.cpp -> meta/d.h  # gone\n", 1),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                src, allowed = self.tree(upward, text)
                failures = include_layers.check(src, allowed)
                self.assertEqual(len(failures), expected, failures)

    def test_a_folder_without_a_layer_is_reported(self):
        src, allowed = self.tree({"tools/a.cpp": '#include "platform/b.h"\n'})
        failures = include_layers.check(src, allowed)
        self.assertEqual(len(failures), 1)
        self.assertIn("no layer", failures[0])


if __name__ == "__main__":
    unittest.main()
