#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Make a known number of changes in a folder tree, for the compare benchmark.

  make-changes.py TREE [--count 1000] [--seed 7]

Spreads `count` changes evenly over five kinds, on regular files picked at random (outside
folders whose names begin with ".", which the walk does not enter): touched (time set one
second later), grown (one byte added), deleted, created (a new file beside one), and a file
that became a folder (removed, a folder of the same name made). Prints the totals a compare
must report: "N new, N gone, N changed".
"""
import argparse
import os
import random
import stat


def regular_files(root):
    found = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for name in sorted(files):
            path = os.path.join(folder, name)
            if stat.S_ISREG(os.lstat(path).st_mode):
                found.append(path)
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("tree")
    ap.add_argument("--count", type=int, default=1000)
    ap.add_argument("--seed", type=int, default=7)
    a = ap.parse_args()
    rng = random.Random(a.seed)
    per_kind = a.count // 5
    picked = rng.sample(regular_files(a.tree), per_kind * 4)
    touched = picked[:per_kind]
    grown = picked[per_kind:2 * per_kind]
    deleted = picked[2 * per_kind:3 * per_kind]
    became_folder = picked[3 * per_kind:]
    for path in touched:
        st = os.lstat(path)
        os.utime(path, ns=(st.st_atime_ns, st.st_mtime_ns + 1_000_000_000))
    for path in grown:
        st = os.lstat(path)
        with open(path, "ab") as f:
            f.write(b"x")
        os.utime(path, ns=(st.st_atime_ns, st.st_mtime_ns))  # size alone changes
    for path in deleted:
        os.unlink(path)
    for path in became_folder:
        os.unlink(path)
        os.mkdir(path)
    created = 0
    for path in rng.sample(touched + grown, per_kind):
        new = path + ".new"
        with open(new, "wb") as f:
            f.write(b"new\n")
        created += 1
    print(f"{created} new, {len(deleted)} gone, {len(touched) + len(grown) + len(became_folder)} changed")


if __name__ == "__main__":
    main()
