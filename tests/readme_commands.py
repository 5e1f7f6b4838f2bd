#!/usr/bin/env python3
"""The README's commands as a newcomer types them: every program and repository file they
name exists, and those that run headless in seconds are run, with /tmp/zd... folders moved
into a scratch folder. Usage: readme_commands.py SOURCE_DIR"""

import os
import shlex
import shutil
import subprocess
import sys
import tempfile

SYSTEM = {"xvfb-run", "node", "ctest", "python3"}
REPO_DIRS = ("docs/", "tests/", "scripts/", "tools/", "web/", "assets/", "src/")


def commands(readme):
    """(line number, words) of each command in the README's indented code blocks."""
    out = []
    with open(readme, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            if line.startswith("    ") and line.strip():
                out.append((n, shlex.split(line.strip(), comments=True)))
    return out


def program(words):
    """The words past environment settings and xvfb-run, and whether xvfb-run came first."""
    while words and "=" in words[0] and not words[0].startswith("-"):
        words = words[1:]
    if words[:2] == ["xvfb-run", "-a"]:
        return words[2:], True
    return words, False


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else ".")
    failures = []
    ran = 0
    scratch = tempfile.mkdtemp(prefix="zandrove-readme-")
    try:
        for n, words in commands(os.path.join(root, "README.md")):
            where = "README.md:%d: %s" % (n, shlex.join(words))
            rest, xvfb = program(words)
            if not rest:
                failures.append(where + ": no program")
                continue
            exe = rest[0]
            if exe not in SYSTEM and not exe.startswith("build/"):
                if not os.access(os.path.join(root, exe), os.X_OK):
                    failures.append(where + ": %s is not an executable of the repository" % exe)
            for w in rest[1:]:
                value = w.split("=", 1)[1] if w.startswith("--") and "=" in w else w
                if value.startswith(REPO_DIRS) and not os.path.exists(os.path.join(root, value)):
                    failures.append(where + ": %s does not exist" % value)
            # Run: the game's headless and screenshot runs that stay short.
            if exe != "build/release/zandrove" or "--autoplay" in rest and int(
                    rest[rest.index("--autoplay") + 1]) > 5:
                continue
            if xvfb and not shutil.which("xvfb-run"):
                print("skipped (no xvfb-run): " + where)
                continue
            run = [scratch + w[len("/tmp"):] if w.startswith("/tmp/zd") else w for w in words]
            proc = subprocess.run(run, cwd=root, capture_output=True, text=True, timeout=240)
            ran += 1
            if proc.returncode != 0:
                failures.append("%s: exit code %d\n%s" % (where, proc.returncode, proc.stderr[-2000:]))
                continue
            for flag in ("--dump", "--screenshot"):
                if flag in run and not os.path.getsize(run[run.index(flag) + 1]):
                    failures.append(where + ": wrote no " + flag[2:])
            if "--script" in run and "print" in open(os.path.join(root, run[run.index("--script") + 1])).read():
                if not any(line.startswith("{") for line in proc.stdout.splitlines()):
                    failures.append(where + ": the script printed nothing")
            print("ok: " + where)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for f in failures:
        print("FAILED " + f)
    print("readme: ran %d commands; %d problems" % (ran, len(failures)))
    return 1 if failures or ran == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
