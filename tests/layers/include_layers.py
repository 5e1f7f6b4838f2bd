#!/usr/bin/env python3
"""Fails when a file under src/ includes a file of a higher layer.

Each folder of src/ is one layer; a file may include files of its own folder and of
folders below it. The order, from the top:

    app > backends > content > meta > board > ui > combat > services > session
        > persistence > app/runtime > platform

app/runtime (options, scripts, autoplay, the headless loop, screen reading) is the app's
own runtime that the backends drive, so it sits just above the engine.

An include against the order fails unless tests/layers/allowed_includes.txt lists it
(one "from -> to  # reason" a line; an entry with no reason, or one that no longer
matches an include, fails too, so the list can only shrink).

Usage: include_layers.py SOURCE_DIR
"""

import os
import re
import sys

LAYERS = [
    "app",
    "backends",
    "content",
    "meta",
    "board",
    "ui",
    "combat",
    "services",
    "session",
    "persistence",
    "app/runtime",
    "platform",
]
RANK = {name: i for i, name in enumerate(LAYERS)}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path):
    """The layer of a path relative to src/ (its longest folder prefix in the table); None
    outside the table."""
    parts = path.replace("\\", "/").split("/")
    for n in range(len(parts) - 1, 0, -1):
        prefix = "/".join(parts[:n])
        if prefix in RANK:
            return prefix
    return None


def includes(src):
    """Every (file, included path) under src, both relative to src."""
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".hpp", ".cpp", ".cc", ".inl")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if m:
                        yield rel, m.group(1)


def upward_edges(src):
    """Includes against the order, as (file, included) pairs, and files of no layer."""
    edges, unknown = [], set()
    for rel, target in includes(src):
        a, b = layer_of(rel), layer_of(target)
        if a is None:
            unknown.add(rel)
            continue
        if b is None:
            # A header beside the file ("x.h") or one outside src: not a layer edge.
            continue
        if RANK[b] < RANK[a]:
            edges.append((rel, target))
    return edges, sorted(unknown)


def read_allowed(path):
    """The allow-list: {(file, included): reason}; problems found while reading."""
    allowed, problems = {}, []
    if not os.path.exists(path):
        return allowed, problems
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            entry, _, reason = line.partition("#")
            parts = [p.strip() for p in entry.split("->")]
            if len(parts) != 2 or not all(parts):
                problems.append(f"{path}:{number}: not \"file -> included  # reason\": {line}")
                continue
            if not reason.strip():
                problems.append(f"{path}:{number}: no reason given for {parts[0]} -> {parts[1]}")
            allowed[(parts[0], parts[1])] = reason.strip()
    return allowed, problems


def check(src, allowed_path):
    """The failures, one line each; empty when the includes keep the order."""
    edges, unknown = upward_edges(src)
    allowed, problems = read_allowed(allowed_path)
    failures = list(problems)
    for rel in unknown:
        failures.append(f"{rel}: its folder has no layer (add it to the order)")
    for rel, target in edges:
        if (rel, target) not in allowed:
            failures.append(
                f"{rel} includes \"{target}\": {layer_of(rel)} may not include "
                f"{layer_of(target)} (the order is {' > '.join(LAYERS)})")
    for rel, target in sorted(set(allowed) - set(edges)):
        failures.append(f"{allowed_path}: {rel} -> {target} is allowed but no longer needed: "
                        "remove the entry")
    return failures


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    root = argv[1]
    src = os.path.join(root, "src")
    allowed_path = os.path.join(root, "tests", "layers", "allowed_includes.txt")
    failures = check(src, allowed_path)
    for f in failures:
        print(f)
    if failures:
        print(f"include_layers: {len(failures)} problem(s)")
        return 1
    print("include_layers: every include keeps the order")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
