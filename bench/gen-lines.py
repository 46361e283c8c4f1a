#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes N lines that look like Listavo listings (names, sizes, dates, paths) to stdout.

gen-lines.py N [--non-ascii PERCENT] [--seed S]
PERCENT of the lines carry umlauts or other non-ASCII letters (default 0).
"""
import argparse
import random
import sys

WORDS = ("report invoice photo IMG DSC backup Archive notes summary draft final Budget "
         "holiday music track Video setup README config data index Thumbs main test "
         "Projekt Rechnung Bericht Kopie Entwurf alt neu Liste Tabelle").split()
UMLAUT_WORDS = "Übersicht Änderung Größe Straße Müller Öffnung Café naïve Ärger Bücher".split()
EXTS = "txt doc docx pdf jpg JPG png mp3 mpg zip exe dll htm html xls csv ini log tmp".split()


def name(rng, non_ascii):
    parts = [rng.choice(WORDS) for _ in range(rng.randint(1, 3))]
    if non_ascii:
        parts[rng.randrange(len(parts))] = rng.choice(UMLAUT_WORDS)
    sep = rng.choice(["_", " ", "-", ""])
    n = sep.join(parts)
    if rng.random() < 0.5:
        n += "%s%d" % (sep, rng.randint(1, 99999))
    return n + "." + rng.choice(EXTS)


def line(rng, non_ascii):
    kind = rng.random()
    n = name(rng, non_ascii)
    if kind < 0.4:
        return n
    if kind < 0.8:
        size = rng.randint(0, 10**9)
        s = "{:,}".format(size).replace(",", ".")
        return (n.ljust(50)[: 49 - len(s)] + s).ljust(50) + " %02d.%02d.20%02d %02d:%02d:%02d" % (
            rng.randint(1, 28), rng.randint(1, 12), rng.randint(0, 24),
            rng.randint(0, 23), rng.randint(0, 59), rng.randint(0, 59) // 2 * 2)
    depth = rng.randint(1, 4)
    return "/home/user/" + "/".join(rng.choice(WORDS) for _ in range(depth)) + "/" + n


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("n", type=int)
    ap.add_argument("--non-ascii", type=float, default=0.0)
    ap.add_argument("--seed", type=int, default=6)
    a = ap.parse_args()
    rng = random.Random(a.seed)
    out = sys.stdout
    buf = []
    for i in range(a.n):
        buf.append(line(rng, rng.random() * 100 < a.non_ascii))
        if len(buf) >= 10000:
            out.write("\n".join(buf) + "\n")
            buf = []
    if buf:
        out.write("\n".join(buf) + "\n")


if __name__ == "__main__":
    main()
