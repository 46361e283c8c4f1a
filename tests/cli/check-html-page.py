#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Uses an exported web page in headless Chromium as a person would (WebDriver, file://,
no network), and checks what it shows against the JSON export of the same tree.

  check-html-page.py PAGE.html EXPORT.json   the awkward fixture of ExportCliTest
  check-html-page.py --incomplete PAGE.html  a page whose walk could not read "closed",
                                             "no-exec" (with x.txt, link and sub) and
                                             "no-exec/sub"
  check-html-page.py --measure PAGE.html     times for the benchmark (JSON on stdout)

The check: the root with its bytes and file count; a folder expanded and collapsed; a
search that finds a file by part of its name and shows its folder, and a click on the hit
that selects it there; the file table sorted by name (list order), size and date; names
with markup shown as text, and no script of theirs run (window.pwned stays undefined); no
error in the browser's console. Prints each fault and exits 1 on any. A browser that
cannot be started is a fault too: this check never passes without running.
"""
import importlib.util
import json
import os
import shutil
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

faults = []


def fault(msg):
    faults.append(msg)


def browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--no-first-run", "--disable-extensions", "--window-size=1400,1000",
                # Nothing may come from the network: every name resolves to nowhere.
                "--host-resolver-rules=MAP * ~NOTFOUND", f"--user-data-dir={profile}"):
        options.add_argument(arg)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    return webdriver.Chrome(service=Service(driver), options=options)


def open_page(d, page):
    d.get("file://" + os.path.abspath(page))
    WebDriverWait(d, 120).until(
        lambda d: d.execute_script("return document.documentElement.dataset.ready === '1'"))


def text(d, css, within=None):
    return [e.get_attribute("textContent") for e in (within or d).find_elements(By.CSS_SELECTOR, css)]


def node(d, name):
    """The tree row of the folder shown as `name`."""
    for row in d.find_elements(By.CSS_SELECTOR, "nav .node"):
        if row.find_element(By.CSS_SELECTOR, ".fname").get_attribute("textContent") == name:
            return row
    return None


def table(d):
    return [[td.get_attribute("textContent") for td in tr.find_elements(By.TAG_NAME, "td")]
            for tr in d.find_elements(By.CSS_SELECTOR, "#lx-rows tr")]


def search(d, words):
    box = d.find_element(By.ID, "lx-search")
    box.clear()
    box.send_keys(words, Keys.ENTER)
    return d.find_elements(By.CSS_SELECTOR, "#lx-hits li[data-id]")


def check(page, json_path):
    checker = importlib.util.spec_from_file_location(
        "check_export", os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-export.py"))
    ce = importlib.util.module_from_spec(checker)
    checker.loader.exec_module(ce)
    with open(json_path, "rb") as f:
        doc = json.loads(f.read().decode("utf-8"))
    entries = doc["entries"]
    top = entries[-1]
    root = ce.display_name(ce.raw(doc, "root"))
    grouped = lambda n: f"{n:,}"

    profile = tempfile.mkdtemp()
    try:
        d = browser(profile)
    except Exception as err:  # noqa: BLE001 - any failure to start is the fault to report
        shutil.rmtree(profile, ignore_errors=True)
        fault(f"headless Chromium does not start: {err}")
        return
    try:
        open_page(d, page)
        # The header and the root with its branch's bytes and files.
        if d.find_element(By.ID, "lx-status").get_attribute("className") != "completed":
            fault("the status is not completed")
        row = node(d, root)
        if not row:
            fault(f"no tree row for the root {root!r}")
        else:
            want = f"{grouped(top['branchBytes'])} bytes, {grouped(top['branchFiles'])} files"
            if row.find_element(By.CSS_SELECTOR, ".finfo").get_attribute("textContent") != want:
                fault(f"root row says {row.text!r}, not {want!r}")

        # Expand and collapse: the folder "<" holds the folder that names a script element.
        inner = "script><script>window.pwned=2<"
        if node(d, inner):
            fault("a folder's child is shown before it was expanded")
        row = node(d, "<")
        row.find_element(By.CSS_SELECTOR, ".tog").click()
        if not node(d, inner):
            fault("expanding '<' does not show its subfolder")
        row.find_element(By.CSS_SELECTOR, ".tog").click()
        if node(d, inner):
            fault("collapsing '<' does not hide its subfolder")

        # Search by part of a name: the hit shows its folder; a click selects both.
        for words, name, folder in (
                ("ONERROR=window", "<img src=x onerror=window.pwned=1>.txt", root),
                ("inner", "inner.txt", root + "/</script><script>window.pwned=2</script>"),
                ("sep", "sep\u2028line", root + "/names")):
            hits = search(d, words)
            shown = [(text(d, ".hname", h)[0], text(d, ".hin", h)[0]) for h in hits]
            if (name, "in " + folder) not in shown:
                fault(f"search {words!r} shows {shown}, not {name!r} in {folder!r}")
                continue
            hits[shown.index((name, "in " + folder))].find_element(By.CSS_SELECTOR, ".hname").click()
            if d.find_element(By.ID, "lx-folder").get_attribute("textContent") != folder:
                fault(f"the hit {name!r} does not select its folder")
            if [r[0] for r in table(d) if r] == [] or text(d, "#lx-rows tr.hit td.name") != [name]:
                fault(f"the hit {name!r} is not marked in its folder's table")
            sel = text(d, "nav .node.sel .fname")
            if sel != [folder.rsplit("/", 1)[-1] if folder != root else root]:
                fault(f"the tree selects {sel} for {folder!r}")

        # The table of the root's files sorted by name (list order), size and date.
        node(d, root).find_element(By.CSS_SELECTOR, ".fname").click()
        files = [e for e in entries if e["type"] != "folder" and "/" not in ce.raw(e, "path").decode("utf-8", "replace")]
        by_name = [ce.display_name(ce.raw(e, "path")) for e in files]
        size_of = {ce.display_name(ce.raw(e, "path")): e["size"] for e in files}
        when = {ce.display_name(ce.raw(e, "path")): ce.epoch_ns(e["mtime"])[0] for e in files}
        heads = {th.get_attribute("data-key"): th for th in d.find_elements(By.CSS_SELECTOR, "th.sort")}
        for key, clicks, want in (
                ("size", 1, sorted(by_name, key=lambda n: (size_of[n], by_name.index(n)))),
                ("size", 1, sorted(by_name, key=lambda n: (size_of[n], by_name.index(n)), reverse=True)),
                ("date", 1, sorted(by_name, key=lambda n: (when[n], by_name.index(n)))),
                ("name", 1, by_name),
                ("name", 1, by_name[::-1])):
            for _ in range(clicks):
                heads[key].click()
            rows = table(d)
            if [r[0] for r in rows] != want:
                fault(f"sorted by {key}: {[r[0] for r in rows]}, not {want}")
        heads["name"].click()
        rows = {r[0]: r for r in table(d)}
        sparse = rows.get("sparse.img")
        if not sparse or sparse[2] != grouped((5 << 30) + 7):
            fault(f"the size of sparse.img shows as {sparse and sparse[2]!r}")
        plain = rows.get("plain.txt")
        if not plain or plain[3] != next(e["mtime"] for e in files if e["path"] == "plain.txt"):
            fault(f"the time of plain.txt shows as {plain and plain[3]!r}")
        link = rows.get("link-to-markup")
        if not link or link[8] != "</script><script>window.pwned=3</script>":
            fault(f"the link's target shows as {link and link[8]!r}")

        # Markup in names stayed text: no element came of it, and none of it ran.
        made = d.execute_script(
            "return document.querySelectorAll('img').length +"
            " [...document.scripts].filter((s) => s.type !== 'application/json').length")
        if made != 1:
            fault("the page holds elements made from names")
        if d.execute_script("return typeof window.pwned") != "undefined":
            fault("a name's script ran")
        for entry in d.get_log("browser"):
            if entry["level"] == "SEVERE":
                fault(f"console: {entry['message']}")
    finally:
        d.quit()
        shutil.rmtree(profile, ignore_errors=True)


def check_incomplete(page):
    """The status at the top, the folders named with their reason there and in the tree."""
    profile = tempfile.mkdtemp()
    d = browser(profile)
    try:
        open_page(d, page)
        status = d.find_element(By.ID, "lx-status")
        if (status.get_attribute("className"), status.get_attribute("textContent")) != (
                "incomplete", "Incomplete: 3 folders could not be read:"):
            fault(f"the status says {status.get_attribute('textContent')!r}")
        folders = ["closed", "no-exec", "no-exec/sub"]
        if text(d, "#lx-unreadable li") != [f + ": Permission denied" for f in folders]:
            fault(f"the unreadable folders shown: {text(d, '#lx-unreadable li')}")
        for f in folders[:2]:
            row = node(d, f)
            if not row or text(d, ".flag", row) != ["unreadable: Permission denied"]:
                fault(f"the tree does not mark {f!r} as unreadable")
        # "no-exec" may be read but not searched: its entries' details are unknown, "?".
        row = node(d, "no-exec")
        row.find_element(By.CSS_SELECTOR, ".fname").click()
        for th in d.find_elements(By.CSS_SELECTOR, "th.sort"):
            th.click()  # sorting by size and date with unknown values
        rows = table(d)
        if sorted(r[0] for r in rows) != ["link", "x.txt"] or any(r[2:8] != ["?"] * 6 for r in rows):
            fault(f"the files of no-exec show as {rows}")
        if [r[8] for r in rows if r[0] == "link"] != ["?"]:
            fault(f"the unknown target shows as {rows}")
        row.find_element(By.CSS_SELECTOR, ".tog").click()
        node(d, "sub").find_element(By.CSS_SELECTOR, ".fname").click()
        facts = text(d, "#lx-folderfacts > span")
        for want in ("Modified ?", "Permissions ?", "Owner ?:?"):
            if want not in facts:
                fault(f"the facts of no-exec/sub are {facts}, without {want!r}")
        for entry in d.get_log("browser"):
            if entry["level"] == "SEVERE":
                fault(f"console: {entry['message']}")
    finally:
        d.quit()
        shutil.rmtree(profile, ignore_errors=True)


def measure(page):
    """From the start of the navigation to the tree shown, the page's file size, a search
    and an expansion of the first of the root's subfolders, each measured in the page."""
    profile = tempfile.mkdtemp()
    d = browser(profile)
    try:
        started = time.monotonic()
        open_page(d, page)
        wall = time.monotonic() - started
        shown = d.execute_script(
            "return performance.getEntriesByName('listavo-tree-shown')[0].startTime")
        # The first search also makes the lower-case names; the second finds fewer.
        timing = d.execute_script(
            "const box = document.getElementById('lx-search');"
            "const find = (words) => { box.value = words; const t = performance.now();"
            "  box.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter'}));"
            "  document.body.offsetHeight; return [performance.now() - t,"
            "  document.getElementById('lx-count').textContent]; };"
            "const [search, hits] = find('_1'); const [search2, hits2] = find('e_12_');"
            "let t;"
            "const togs = [...document.querySelectorAll('nav li li > .node .tog')]"
            "  .filter((e) => e.textContent);"
            "let expand = null;"
            "if (togs.length) { t = performance.now(); togs[0].click();"
            "  document.body.offsetHeight; expand = performance.now() - t; }"
            "return {search, hits, search2, hits2, expand};")
        heap = d.execute_script("return performance.memory ? performance.memory.usedJSHeapSize : 0")
        print(json.dumps({"page_bytes": os.path.getsize(page), "open_to_tree_ms": round(shown),
                          "webdriver_wall_s": round(wall, 2),
                          "search_ms": round(timing["search"], 1), "search_hits": timing["hits"],
                          "search2_ms": round(timing["search2"], 1), "search2_hits": timing["hits2"],
                          "expand_ms": timing["expand"] and round(timing["expand"], 1),
                          "js_heap_mib": round(heap / 2**20, 1)}))
    finally:
        d.quit()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    if sys.argv[1] == "--measure":
        measure(sys.argv[2])
        sys.exit(0)
    if sys.argv[1] == "--incomplete":
        check_incomplete(sys.argv[2])
    else:
        check(sys.argv[1], sys.argv[2])
    for f in faults:
        print(f)
    sys.exit(1 if faults else 0)
