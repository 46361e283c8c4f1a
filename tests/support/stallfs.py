#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A small FUSE file system of empty folders that stops answering on command, as a network
mount does. Run by tests/support/StallFs.cpp:

    stallfs.py MOUNTPOINT CONTROL DIR...

DIR are the folders below the root ("fast/x", "stall/s1"). While the file CONTROL/hold
exists, each of its lines "OP PATH" (OP readdir, getattr or any) holds the calls of that
kind on PATH and below until the line is gone. Calls run on threads of their own, so a
held one holds nothing else."""

import errno
import os
import stat
import sys
import threading
import time

from fusepy import FUSE, FuseOSError, Operations


class StallFs(Operations):
    def __init__(self, control, dirs):
        self.control = control
        self.dirs = {"/"}
        for d in dirs:
            parts = d.strip("/").split("/")
            for i in range(1, len(parts) + 1):
                self.dirs.add("/" + "/".join(parts[:i]))
        self.now = time.time()

    def _held(self, op, path):
        try:
            with open(os.path.join(self.control, "hold")) as f:
                lines = f.read().splitlines()
        except OSError:
            return False
        for line in lines:
            kind, _, prefix = line.partition(" ")
            if kind not in (op, "any"):
                continue
            if path == prefix or path.startswith(prefix.rstrip("/") + "/"):
                return True
        return False

    def _wait(self, op, path):
        while self._held(op, path):
            time.sleep(0.02)

    def getattr(self, path, fh=None):
        self._wait("getattr", path)
        if path not in self.dirs:
            raise FuseOSError(errno.ENOENT)
        n = self.now
        return {"st_mode": stat.S_IFDIR | 0o755, "st_nlink": 2, "st_size": 0,
                "st_uid": os.getuid(), "st_gid": os.getgid(),
                "st_atime": n, "st_mtime": n, "st_ctime": n}

    def readdir(self, path, fh):
        self._wait("readdir", path)
        prefix = path.rstrip("/") + "/"
        names = [d[len(prefix):] for d in self.dirs
                 if d.startswith(prefix) and d != path and "/" not in d[len(prefix):]]
        return [".", ".."] + sorted(names)

    def opendir(self, path):
        self._wait("readdir", path)
        if path not in self.dirs:
            raise FuseOSError(errno.ENOENT)
        return 0

    def access(self, path, mode):
        return 0


def main():
    mountpoint, control = sys.argv[1], sys.argv[2]
    FUSE(StallFs(control, sys.argv[3:]), mountpoint, foreground=True, nothreads=False,
         allow_other=False, default_permissions=False)


if __name__ == "__main__":
    main()
