#!/usr/bin/env python3
"""Cuts a TrueType font to the characters the game can show.

Every text the game draws comes from its sources and tuning files (labels, messages) or
is built from digits and ASCII signs (counts, prices, times), so the set is printable
ASCII plus every other character found in the scanned files.

    subset_font.py IN.ttf OUT.ttf FILE...
"""
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

ESCAPE = re.compile(r"\\u([0-9a-fA-F]{4})")


def characters(files):
    wanted = set(range(0x20, 0x7F))
    for path in files:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        wanted.update(ord(c) for c in text if ord(c) > 0x7E and c.isprintable())
        # Escaped characters in string literals ("\u00d7") are shown too.
        wanted.update(int(m, 16) for m in ESCAPE.findall(text) if int(m, 16) > 0x7E)
    return sorted(wanted)


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    source, target, files = argv[0], argv[1], argv[2:]
    options = subset.Options()
    options.hinting = False  # the atlas draws distance fields from the outlines alone
    options.legacy_kern = True  # stb_truetype reads the old kern table
    options.layout_features = ["kern"]
    options.drop_tables += ["MATH", "GSUB", "FFTM"]
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6]  # keep the copyright and licence lines
    options.notdef_outline = True  # a missing character still shows its box
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    wanted = characters(files)
    subsetter.populate(unicodes=wanted)
    subsetter.subset(font)
    missing = [c for c in wanted if c not in font.getBestCmap()]
    if missing:
        print("subset_font: %s lacks %s" % (source, " ".join("U+%04X" % c for c in missing)),
              file=sys.stderr)
        return 1
    font.save(target)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
