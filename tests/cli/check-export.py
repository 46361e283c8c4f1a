#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a JSON export back with Python's own parser and checks it against the disk.

  check-export.py EXPORT.json ROOT
  check-export.py --csv EXPORT.csv EXPORT.json   the CSV export says what the JSON says
  check-export.py --html EXPORT.html EXPORT.json the web page's data says what the JSON says

The document must satisfy docs/listavo-export.schema.json. Every entry is compared with lstat of its path (type, exact size, time to the nanosecond
with the local offset of its own date, ls -l permissions, owner and group, link target);
an entry that lstat may not see (run the check as the user who exported) must have its
details null, its type as its folder gives it, and its folder among the unreadable ones;
the set of entries with an independent walk (links not followed, folders whose names begin
with "." listed but not entered); every folder's counts with the entries below it; the
order (a folder after everything below it, the root last) and the totals. Folders named as
unreadable are not compared below themselves. Prints each fault and exits 1 on any.
"""
import base64
import calendar
import grp
import json
import jsonschema
import os
import pwd
import re
import stat
import sys
import time

faults = []


def fault(msg):
    faults.append(msg)


def report():
    """Prints each fault; the exit code: 1 on any."""
    for f in faults:
        print(f)
    return 1 if faults else 0


def raw(obj, key):
    """The raw bytes of a name member: its base64 twin when there is one."""
    if key + "Base64" in obj:
        data = base64.b64decode(obj[key + "Base64"], validate=True)
        if obj[key] != data.decode("utf-8", "replace"):
            fault(f"{key} {obj[key]!r} is not the readable form of {data!r}")
        return data
    return obj[key].encode("utf-8")


TIME = re.compile(r"^(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)\.(\d{9})([+-])(\d\d):(\d\d)(?::(\d\d))?$")


def epoch_ns(text):
    m = TIME.match(text)
    if not m:
        fault(f"time {text!r} is not ISO 8601 with nine fraction digits and an offset")
        return None, None
    y, mo, d, h, mi, s, frac, sign, oh, om, os_ = m.groups()
    offset = int(oh) * 3600 + int(om) * 60 + int(os_ or 0)
    if sign == "-":
        offset = -offset
    local = calendar.timegm((int(y), int(mo), int(d), int(h), int(mi), int(s)))
    return (local - offset) * 1_000_000_000 + int(frac), offset


def name_of(table, number):
    try:
        return table(number)[0]
    except KeyError:
        return str(number)


def attributes(name, st):
    letters = ""
    if stat.S_ISREG(st.st_mode) or stat.S_ISLNK(st.st_mode):
        letters += "A"
    if not st.st_mode & stat.S_IWUSR:
        letters += "R"
    if name.startswith(b"."):
        letters += "H"
    if not (stat.S_ISREG(st.st_mode) or stat.S_ISLNK(st.st_mode) or stat.S_ISDIR(st.st_mode)):
        letters += "S"
    return letters


def type_of(st):
    if stat.S_ISDIR(st.st_mode):
        return "folder"
    if stat.S_ISLNK(st.st_mode):
        return "link"
    if stat.S_ISREG(st.st_mode):
        return "file"
    return "other"


DETAILS = ("size", "mtime", "mode", "uid", "gid", "owner", "group", "attributes")


def unknown(e, full, rel, unreadable):
    """An entry this user may not lstat: every detail null, the type as the folder's
    listing gives it (no status call), its folder named unreadable."""
    where = repr(rel)
    for k in DETAILS:
        if e[k] is not None:
            fault(f"{where}: {k} is {e[k]!r}, but it cannot be read")
    if e["type"] == "link" and e["target"] is not None:
        fault(f"{where}: target {e['target']!r}, but it cannot be read")
    folder, name = os.path.split(full)
    with os.scandir(folder) as it:
        for d in it:
            if d.name == name:
                t = ("folder" if d.is_dir(follow_symlinks=False) else
                     "link" if d.is_symlink() else
                     "file" if d.is_file(follow_symlinks=False) else "other")
                if t != e["type"]:
                    fault(f"{where}: type {e['type']}, the folder says {t}")
    # A file's folder could not be read whole; a folder could not be entered itself.
    if (os.path.dirname(rel) or b".") not in unreadable and not (e["type"] == "folder" and rel in unreadable):
        fault(f"{where}: details unknown, but neither it nor its folder is named unreadable")


def walk(root, unreadable):
    """Relative paths of every entry as the export should list them."""
    found = {b"."}
    todo = [b""]
    while todo:
        rel = todo.pop()
        if (rel or b".") in unreadable:
            continue
        with os.scandir(os.path.join(root, rel) if rel else root) as it:
            for e in it:
                p = os.path.join(rel, e.name) if rel else e.name
                found.add(p)
                if e.is_dir(follow_symlinks=False) and not e.name.startswith(b"."):
                    todo.append(p)
    return found


def file_digest(algorithm, full):
    """The file's digest in hex: Python's hashlib, or xxh128sum for XXH3 128-bit."""
    import hashlib
    import subprocess
    if algorithm == "xxh128":
        out = subprocess.run(["xxh128sum", "--", full], capture_output=True, check=True).stdout
        return out.split(b" ", 1)[0].lstrip(b"\\").decode()
    h = hashlib.new({"blake2b": "blake2b"}.get(algorithm, algorithm))
    with open(full, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def check_checksum(algorithm, e, full, st, where):
    """With a checksumAlgorithm in the header, every regular file this user may read has
    its content's checksum; nothing else has one."""
    if not algorithm:
        if "checksum" in e:
            fault(f"{where}: a checksum, but the header names no algorithm")
        return
    if e["type"] != "file" or not stat.S_ISREG(st.st_mode):
        if "checksum" in e:
            fault(f"{where}: a checksum for a {e['type']}")
        return
    if not os.access(full, os.R_OK):
        if "checksum" in e:
            fault(f"{where}: a checksum, but the file cannot be read")
        return
    want = file_digest(algorithm, full)
    if e.get("checksum") != want:
        fault(f"{where}: checksum {e.get('checksum')!r} is not {want!r}")


def main():
    path, root = sys.argv[1], os.fsencode(sys.argv[2])
    with open(path, "rb") as f:
        doc = json.loads(f.read().decode("utf-8"))  # strict UTF-8: no stray bytes
    schema_path = os.path.join(os.path.dirname(__file__), "..", "..", "docs", "listavo-export.schema.json")
    with open(schema_path) as f:
        schema = json.load(f)
    for err in jsonschema.Draft202012Validator(schema).iter_errors(doc):
        fault(f"schema: {err.json_path}: {err.message[:200]}")

    for key, want in (("format", "listavo-export"), ("formatVersion", 2), ("program", "listavo-cli")):
        if doc.get(key) != want:
            fault(f"header {key} is {doc.get(key)!r}, not {want!r}")
    if raw(doc, "root") != root:
        fault(f"root {doc['root']!r} is not {root!r}")
    for key in ("walkStarted", "walkFinished"):
        epoch_ns(doc[key])
    if doc["status"] not in ("completed", "incomplete"):
        fault(f"status {doc['status']!r}")
    unreadable = {raw(u, "path") for u in doc["unreadable"]}
    if (doc["status"] == "incomplete") != bool(unreadable):
        fault("status and the unreadable folders disagree")
    for u in doc["unreadable"]:
        if u["error"] != os.strerror(u["errno"]):
            fault(f"unreadable {u['path']!r}: {u['error']!r} is not errno {u['errno']}")

    entries = {}
    position = {}
    totals = {"files": 0, "folders": 0, "links": 0, "other": 0, "bytes": 0}
    for i, e in enumerate(doc["entries"]):
        rel = raw(e, "path")
        if rel in entries:
            fault(f"{rel!r} twice")
        entries[rel] = e
        position[rel] = i
        full = root if rel == b"." else os.path.join(root, rel)
        where = repr(rel)
        kind = {"file": "files", "folder": "folders", "link": "links", "other": "other"}[e["type"]]
        totals[kind] += 1
        if e["type"] != "folder" and e["size"] is not None:
            totals["bytes"] += e["size"]
        try:
            st = os.lstat(full)
        except PermissionError:
            # Not to be seen by this user: nothing but the path and the type may be known.
            unknown(e, full, rel, unreadable)
            continue
        except OSError as err:
            fault(f"{where}: {err}")
            continue
        if any(e[k] is None for k in DETAILS) or e.get("target", "") is None:
            fault(f"{where}: details null, but lstat reads them")
            continue
        if e["type"] != type_of(st):
            fault(f"{where}: type {e['type']} for {stat.filemode(st.st_mode)}")
        if e["size"] != st.st_size:
            fault(f"{where}: size {e['size']} is not {st.st_size}")
        ns, offset = epoch_ns(e["mtime"])
        if ns is not None:
            if ns != st.st_mtime_ns:
                fault(f"{where}: mtime {e['mtime']} is not {st.st_mtime_ns} ns")
            if offset != time.localtime(st.st_mtime_ns // 1_000_000_000).tm_gmtoff:
                fault(f"{where}: offset of {e['mtime']} is not the local one of that date")
        if e["mode"] != stat.filemode(st.st_mode):
            fault(f"{where}: mode {e['mode']} is not {stat.filemode(st.st_mode)}")
        if (e["uid"], e["gid"]) != (st.st_uid, st.st_gid):
            fault(f"{where}: uid/gid {e['uid']}/{e['gid']}")
        if e["owner"] != name_of(pwd.getpwuid, st.st_uid) or e["group"] != name_of(grp.getgrgid, st.st_gid):
            fault(f"{where}: owner {e['owner']} group {e['group']}")
        name = os.path.basename(root if rel == b"." else rel)
        if e["attributes"] != attributes(name, st):
            fault(f"{where}: attributes {e['attributes']!r}, not {attributes(name, st)!r}")
        if e["type"] == "link":
            if raw(e, "target") != os.readlink(full):
                fault(f"{where}: target {e['target']!r}")
        elif "target" in e:
            fault(f"{where}: a target, but no link")
        check_checksum(doc.get("checksumAlgorithm"), e, full, st, where)

    expected = walk(root, unreadable)
    for p in sorted(expected - entries.keys()):
        fault(f"{p!r} is missing")
    for p in sorted(entries.keys() - expected):
        # Entries below an unreadable folder may be there (those that were read).
        if not any(p.startswith(u + b"/") for u in unreadable):
            fault(f"{p!r} should not be there")

    # Folder counts against the entries below, and the order.
    def parent(p):
        return os.path.dirname(p) or b"."

    own = {p: [0, 0] for p, e in entries.items() if e["type"] == "folder"}
    branch = {p: [0, 0] for p in own}
    for p, e in entries.items():
        if p == b".":
            continue
        if position[parent(p)] < position[p]:
            fault(f"{p!r} comes after its folder")
        if e["type"] == "folder":
            continue
        size = e["size"] or 0  # unknown sizes count nowhere
        own[parent(p)][0] += 1
        own[parent(p)][1] += size
        q = p
        while q != b".":
            q = parent(q)
            branch[q][0] += 1
            branch[q][1] += size
    for p, e in entries.items():
        if e["type"] != "folder":
            continue
        got = (e["ownFiles"], e["ownBytes"], e["branchFiles"], e["branchBytes"])
        if got != (own[p][0], own[p][1], branch[p][0], branch[p][1]):
            fault(f"{p!r}: counts {got}, the entries say {own[p] + branch[p]}")
        hidden = p != b"." and os.path.basename(p).startswith(b".")
        if e.get("entered", True) == hidden:
            fault(f"{p!r}: entered is {e.get('entered', True)}")
        if (p in unreadable) != ("errno" in e):
            fault(f"{p!r}: error {e.get('error')!r} but unreadable {p in unreadable}")
    if doc["entries"] and raw(doc["entries"][-1], "path") != b".":
        fault("the root is not the last entry")
    if doc["totals"] != totals:
        fault(f"totals {doc['totals']}, the entries say {totals}")

    return report()


COLUMNS = ["path", "type", "size", "mtime", "mode", "uid", "gid", "owner", "group", "attributes",
           "target", "ownFiles", "ownBytes", "branchFiles", "branchBytes", "entered", "error",
           "errno", "pathBase64", "targetBase64"]
GUARDED = ("=", "+", "-", "@", "\t", "\r", "'")


def check_csv(csv_path, json_path):
    """Reads the CSV with Python's csv module: RFC 4180 with CRLF, UTF-8 without BOM, the
    formula guard on every field, and every value as the (checked) JSON export has it."""
    import csv
    import io

    with open(csv_path, "rb") as f:
        data = f.read()
    if data.startswith(b"\xef\xbb\xbf"):
        fault("a byte order mark")
    text = data.decode("utf-8")
    rows = list(csv.reader(io.StringIO(text, newline=""), strict=True))
    with open(json_path, "rb") as f:
        doc = json.loads(f.read().decode("utf-8"))
    entries = doc["entries"]
    # Checksums come last, in a column named by their algorithm.
    algorithm = doc.get("checksumAlgorithm")
    columns = COLUMNS + [algorithm] if algorithm else COLUMNS
    if rows[0] != columns:
        fault(f"header row {rows[0]}")
    if len(rows) - 1 != len(entries):
        fault(f"{len(rows) - 1} rows for {len(entries)} entries")
    # Every row ends with CRLF; a bare LF only inside a quoted field.
    if not text.endswith("\r\n") or text.count("\r\n") < len(rows):
        fault("rows do not end with CRLF")
    for row, e in zip(rows[1:], entries):
        for field in row:
            if field.startswith(GUARDED[:-1]):
                fault(f"field {field!r} is not guarded")
        got = {c: (v[1:] if v.startswith("'") else v) for c, v in zip(columns, row)}
        want = {c: "" for c in columns}
        for c in COLUMNS:
            if c in e and e[c] is not None:  # unknown: empty
                want[c] = str(e[c])
        if algorithm:
            want[algorithm] = e.get("checksum", "")
        if e["type"] == "folder":
            want["entered"] = "no" if e.get("entered", True) is False else "yes"
        if got != want:
            diff = {c: (got[c], want[c]) for c in columns if got[c] != want[c]}
            fault(f"row {row[0]!r} differs from the JSON entry: {diff}")
    return report()


def display_name(raw):
    """A name as the text listings show it: C escapes for control characters and the
    backslash, \\u escapes for C1 controls, U+FFFD for bytes that are not UTF-8."""
    out = []
    for ch in raw.decode("utf-8", "replace"):
        o = ord(ch)
        if ch == "\\":
            out.append("\\\\")
        elif ch in "\n\t\r":
            out.append({"\n": "\\n", "\t": "\\t", "\r": "\\r"}[ch])
        elif o < 0x20 or o == 0x7F:
            out.append(f"\\x{o:02x}")
        elif 0x80 <= o < 0xA0:
            out.append(f"\\u{o:04x}")
        else:
            out.append(ch)
    return "".join(out)


def iso_time(sec, ns, offset):
    import datetime
    t = datetime.datetime(1970, 1, 1) + datetime.timedelta(seconds=int(sec) + offset)
    a = abs(offset)
    return (f"{t.year:04d}-{t.month:02d}-{t.day:02d}T{t.hour:02d}:{t.minute:02d}:{t.second:02d}"
            f".{ns:09d}{'-' if offset < 0 else '+'}{a // 3600:02d}:{a // 60 % 60:02d}"
            + (f":{a % 60:02d}" if a % 60 else ""))


DATA = re.compile(r'<script type="application/json"(?: id="([a-z-]+)"| class="lx-data")>(.*?)</script>', re.S)


def html_entries(text):
    """The header, the entries (in the page's order, with paths rebuilt from the walk order
    as the page's script does) and the closing block of an exported page."""
    head = end = None
    flat = []
    for name, body in DATA.findall(text):
        for c in "<>&\u2028\u2029":
            if c in body:
                fault(f"a raw {c!r} in a data element")
        if name == "lx-head":
            head = json.loads(body)
        elif name == "lx-end":
            end = json.loads(body)
        else:
            flat.extend(json.loads(body))
    kinds, entries, stack = [], [], []
    i = 0
    while i < len(flat):
        v = flat[i]
        if isinstance(v, list):
            kinds.append(v)
            i += 1
            continue
        k = kinds[flat[i + 1]]
        e = {"name": v, "type": k[0], "mode": k[1], "owner": k[2], "group": k[3], "attributes": k[4],
             "size": None if flat[i + 2] is None else int(flat[i + 2]),
             "mtime": None if flat[i + 3] is None else iso_time(flat[i + 3], flat[i + 4], k[5]),
             "kids": []}
        i += 5
        if e["type"] == "folder":
            n = flat[i]
            for key, v in zip(("ownFiles", "ownBytes", "branchFiles", "branchBytes", "state", "errno"),
                              flat[i + 1:i + 7]):
                e[key] = int(v)
            i += 7
            if n:
                e["kids"] = stack[-n:]
                del stack[-n:]
        elif e["type"] == "link":
            e["target"] = flat[i]
            i += 1
        entries.append(e)
        stack.append(len(entries) - 1)
    if len(stack) != 1:
        fault(f"{len(stack)} entries without a folder at the end, not only the root")
    paths = {stack[-1]: "."} if stack else {}
    for j in reversed(range(len(entries))):
        for c in entries[j]["kids"]:
            paths[c] = entries[c]["name"] if paths[j] == "." else paths[j] + "/" + entries[c]["name"]
    for j, e in enumerate(entries):
        e["path"] = paths.get(j)
    return head, entries, end


def check_html(html_path, json_path):
    """Reads the page's data elements with Python's JSON parser: every value as the
    (checked) JSON export has it, names as the text listings show them; nothing raw that
    could end a script element, and nothing that loads from elsewhere."""
    with open(html_path, "rb") as f:
        text = f.read().decode("utf-8")
    with open(json_path, "rb") as f:
        doc = json.loads(f.read().decode("utf-8"))
    head, entries, end = html_entries(text)
    # The page's frame without its data and without the hash that names its script.
    frame = re.sub(r"'sha256-[A-Za-z0-9+/=]+'", "'sha256'", DATA.sub("", text))
    for bad in ("http:", "https:", "//", "src=", "href=", "url(", "@import", "<link", "<iframe"):
        if bad in frame:
            fault(f"the page holds {bad!r} outside its data")
    if "Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; script-src 'sha256'\"" not in frame:
        fault("no content security policy that forbids loading and all scripts but the page's")
    if frame.count("<script") != 1:
        fault(f"{frame.count('<script')} script elements outside the data, not one")
    for key in ("program", "version", "mask"):
        if head[key] != doc[key]:
            fault(f"header {key} {head[key]!r}, not {doc[key]!r}")
    if head["root"] != display_name(raw(doc, "root")):
        fault(f"root {head['root']!r}")
    epoch_ns(head["walkStarted"])
    epoch_ns(end["walkFinished"])
    for key in ("status", "totals"):
        if end[key] != doc[key]:
            fault(f"{key} {end[key]!r}, not {doc[key]!r}")
    want_unreadable = [{"path": display_name(raw(u, "path")), "error": u["error"], "errno": u["errno"]}
                       for u in doc["unreadable"]]
    if end["unreadable"] != want_unreadable:
        fault(f"unreadable {end['unreadable']}, not {want_unreadable}")
    if len(entries) != len(doc["entries"]):
        fault(f"{len(entries)} entries in the page, {len(doc['entries'])} in the JSON")
    for got, e in zip(entries, doc["entries"]):
        rel = raw(e, "path")
        want = {"path": display_name(rel), "type": e["type"], "size": e["size"], "mtime": e["mtime"],
                "mode": e["mode"], "owner": e["owner"], "group": e["group"],
                "attributes": e["attributes"]}
        if e["type"] == "link":
            want["target"] = None if e["target"] is None else display_name(raw(e, "target"))
        if e["type"] == "folder":
            for key in ("ownFiles", "ownBytes", "branchFiles", "branchBytes"):
                want[key] = e[key]
            want["state"] = 0 if e.get("entered", True) else 1
            want["errno"] = e.get("errno", 0)
        have = {key: got.get(key) for key in want}
        if have != want:
            diff = {key: (have[key], want[key]) for key in want if have[key] != want[key]}
            fault(f"entry {want['path']!r} differs from the JSON entry: {diff}")
    return report()


if __name__ == "__main__":
    if sys.argv[1] == "--csv":
        sys.exit(check_csv(sys.argv[2], sys.argv[3]))
    if sys.argv[1] == "--html":
        sys.exit(check_html(sys.argv[2], sys.argv[3]))
    sys.exit(main())
