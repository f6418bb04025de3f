"""Cuts a font down to what the driver draws: Latin, Cyrillic and every
character that the string files use, so that one face covers all the
languages without any fallback between fonts.

usage: fontcut.py --font FILE [--index N] --output FILE STRINGS...
"""

import argparse
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

# Basic Latin, Latin-1, Latin Extended-A and -B, general punctuation, Cyrillic.
RANGES = [(0x20, 0x7E), (0xA0, 0x24F), (0x2000, 0x206F), (0x400, 0x4FF)]


def characters_of(paths):
    wanted = set()
    for low, high in RANGES:
        wanted.update(range(low, high + 1))
    for path in paths:
        with open(path, encoding="utf-8") as text:
            wanted.update(ord(c) for c in text.read() if ord(c) >= 0x20)
    return wanted


def load_face(path, index):
    if path.lower().endswith(".ttc"):
        return TTCollection(path).fonts[index]
    return TTFont(path)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--font", required=True)
    parser.add_argument("--index", type=int, default=0)
    parser.add_argument("--output", required=True)
    parser.add_argument("strings", nargs="+")
    args = parser.parse_args(argv)

    face = load_face(args.font, args.index)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = True
    options.layout_features = []
    options.drop_tables += ["FFTM"]
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=characters_of(args.strings))
    cutter.subset(face)
    face.save(args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
