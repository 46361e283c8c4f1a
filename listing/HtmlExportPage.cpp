// SPDX-License-Identifier: GPL-3.0-or-later
// The exported page's fixed text. The script reads the data elements (HtmlExportWriter.h
// says their form) and builds nodes only for what is shown: the children of expanded
// folders, one page of the selected folder's files, the first hits of a search. Names reach
// the page only as text nodes (textContent), never as markup.

#include "HtmlExportPage.h"

#include <QCryptographicHash>

#include <string>
#include <utility>

namespace listavo {

namespace {

// The page from the doctype to the end of main. The body is left open: the writer puts its data
// elements behind this text, and HtmlPageTail closes body and html. The script finds its places by
// the lx- ids, by classes such as th.sort and by the data-key values, which must be keys of its
// compare table; a change to one of them here needs the same change there. The Name column starts
// with aria-sort="ascending" to agree with the script's first sortKey and sortDir. @SCRIPT@ is a
// gap that HtmlPageHead fills with the script's hash.
constexpr std::string_view kHead = R"page(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'; script-src 'sha256-@SCRIPT@'">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="generator" content="Listavo">
<title>Listavo export</title>
<style>
:root { color-scheme: light dark; --line: #8884; --sel: #3b82f633; --hit: #f5c54266; }
* { box-sizing: border-box; }
body { margin: 0; font: 14px/1.4 system-ui, sans-serif; display: flex; flex-direction: column; height: 100vh; }
header { padding: 8px 12px; border-bottom: 1px solid var(--line); }
h1 { font-size: 17px; margin: 0 0 4px; word-break: break-all; }
h2 { font-size: 15px; margin: 8px 0 2px; word-break: break-all; }
#lx-status { margin: 2px 0; font-weight: 600; }
#lx-status.completed { color: #15803d; }
#lx-status.incomplete { color: #b45309; }
#lx-status.cancelled, #lx-status.failed { color: #b91c1c; }
#lx-unreadable { margin: 2px 0 4px 18px; padding: 0; max-height: 7em; overflow: auto; }
.facts { display: flex; flex-wrap: wrap; gap: 2px 18px; color: #666a; margin: 0; }
.facts span b { font-weight: 600; color: CanvasText; }
main { flex: 1; display: flex; min-height: 0; }
nav { width: 38%; min-width: 220px; overflow: auto; border-right: 1px solid var(--line); padding: 6px 4px; }
nav ul { list-style: none; margin: 0; padding-left: 16px; }
nav > ul { padding-left: 0; }
.node { white-space: nowrap; padding: 1px 2px; border-radius: 3px; cursor: default; }
.node.sel { background: var(--sel); }
.tog { display: inline-block; width: 16px; text-align: center; cursor: pointer; user-select: none; }
.fname { cursor: pointer; }
.fname:hover, .hname:hover { text-decoration: underline; }
.finfo { color: #888; margin-left: 8px; font-size: 12px; }
.flag { color: #b45309; margin-left: 6px; font-size: 12px; }
.more { cursor: pointer; color: #2563eb; padding: 2px 0; }
section { flex: 1; overflow: auto; padding: 6px 12px; min-width: 0; }
#lx-search { width: 100%; max-width: 520px; font: inherit; padding: 4px 6px; }
#lx-count { margin-left: 8px; color: #888; }
#lx-hits { margin: 6px 0; padding-left: 3.5em; max-height: 40vh; overflow: auto; border-bottom: 1px solid var(--line); }
#lx-hits li { padding: 1px 0; }
.hname { cursor: pointer; font-weight: 600; }
.hin { color: #888; margin-left: 8px; word-break: break-all; }
#lx-pager button { font: inherit; margin-right: 6px; }
table { border-collapse: collapse; width: 100%; margin-top: 6px; }
th, td { text-align: left; padding: 2px 8px; border-bottom: 1px solid var(--line); white-space: nowrap; vertical-align: top; }
td.name, td.target { white-space: pre-wrap; overflow-wrap: anywhere; min-width: 14em; max-width: 36em; }
th { position: sticky; top: 0; background: Canvas; }
th.sort { cursor: pointer; user-select: none; }
th[aria-sort="ascending"]::after { content: " \25B4"; }
th[aria-sort="descending"]::after { content: " \25BE"; }
.num { text-align: right; font-variant-numeric: tabular-nums; }
tr.hit { background: var(--hit); }
</style>
</head>
<body>
<header>
<h1 id="lx-title">Listavo export</h1>
<p id="lx-status">Reading the entries ...</p>
<ul id="lx-unreadable" hidden></ul>
<p id="lx-facts" class="facts"></p>
</header>
<main>
<nav id="lx-tree" aria-label="Folders"></nav>
<section>
<input id="lx-search" type="search" placeholder="Find by part of a name" aria-label="Find by part of a name" autocomplete="off"><span id="lx-count"></span>
<ol id="lx-hits" hidden></ol>
<h2 id="lx-folder"></h2>
<p id="lx-folderfacts" class="facts"></p>
<div id="lx-pager"></div>
<table id="lx-table">
<thead><tr><th data-key="name" class="sort" aria-sort="ascending">Name</th><th>Type</th><th data-key="size" class="sort num">Size (bytes)</th><th data-key="date" class="sort">Modified</th><th>Permissions</th><th>Owner</th><th>Group</th><th>Attributes</th><th>Link target</th></tr></thead>
<tbody id="lx-rows"></tbody>
</table>
<p id="lx-empty" hidden>No files in this folder.</p>
</section>
</main>
)page";

// The data arrays are flat and read by position: an array adds a kind, a string starts an entry of
// five values, with seven more for a folder and one for a link, so HtmlExportWriter::entry must
// keep this order. Kinds and stack outlive a block, so numbering runs on from one block to the
// next. Example: files 0 and 1 and empty folder 2 leave [0, 1, 2] on the stack; folder 3 with 3
// children takes them off, puts 2 into subs and 0 and 1 into files, and leaves [3]. The last id
// left is the root.
constexpr std::string_view kScript = R"page(
"use strict";
(() => {
  const PAGE = 500, CHUNK = 500, HITS = 300;
  const $ = (id) => document.getElementById(id);
  const el = (tag, cls, text) => {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  };
  const grouped = (v) => String(v).replace(/\B(?=(\d{3})+(?!\d))/g, ",");
  const counted = (n, one, many) => grouped(n) + " " + (n == 1 ? one : many);
  const bytes = (n) => counted(n, "byte", "bytes");
  const pad = (v, w) => String(v).padStart(w, "0");
  /* Details that could not be read are null: shown as "?". */
  const q = (v) => v === null ? "?" : v;
  /* Numbers above 2^53 come as decimal text: compared as BigInt. */
  const cmpBig = (a, b) => {
    if (typeof a === "string" || typeof b === "string") { a = BigInt(a); b = BigInt(b); }
    return a < b ? -1 : a > b ? 1 : 0;
  };

  const head = JSON.parse($("lx-head").textContent);
  const end = JSON.parse($("lx-end").textContent);

  /* The entries, in walk order: a folder after everything in it. A stack gives each
     folder the entries directly in it (the last "children" ones on the stack). */
  const names = [], kindOf = [], size = [], sec = [], nsec = [], parent = [];
  const kinds = [], folders = new Map(), targets = new Map(), stack = [];
  for (const block of document.querySelectorAll("script.lx-data")) {
    const a = JSON.parse(block.textContent);
    block.remove();
    for (let i = 0; i < a.length;) {
      const v = a[i];
      if (typeof v !== "string") { kinds.push(v); i++; continue; }
      const id = names.length;
      names.push(v); kindOf.push(a[i + 1]); size.push(a[i + 2]); sec.push(a[i + 3]);
      nsec.push(a[i + 4]); parent.push(-1);
      const type = kinds[a[i + 1]][0];
      i += 5;
      if (type === "folder") {
        const f = { ownFiles: a[i + 1], ownBytes: a[i + 2], branchFiles: a[i + 3],
                    branchBytes: a[i + 4], state: a[i + 5], errno: a[i + 6], subs: [], files: [] };
        const n = a[i];
        i += 7;
        for (const c of n ? stack.splice(stack.length - n, n) : []) {
          parent[c] = id;
          (folders.has(c) ? f.subs : f.files).push(c);
        }
        folders.set(id, f);
      } else if (type === "link") {
        targets.set(id, a[i]);
        i++;
      }
      stack.push(id);
    }
  }
  const root = stack.length ? stack[stack.length - 1] : -1;
  const typeOf = (id) => kinds[kindOf[id]][0];
  const errors = new Map(end.unreadable.map((u) => [u.errno, u.error]));

  const isoTime = (id) => {
    const k = kinds[kindOf[id]], off = k[5], s = sec[id];
    if (k[1] === "") return "";
    if (s === null) return "?";
    const d = new Date((Number(s) + off) * 1000);
    if (typeof s === "string" || isNaN(d)) return s + " s after 1970";
    const y = d.getUTCFullYear();
    const year = y < 0 || y > 9999 ? (y < 0 ? "-" : "+") + Math.abs(y) : pad(y, 4);
    const a = Math.abs(off);
    return year + "-" + pad(d.getUTCMonth() + 1, 2) + "-" + pad(d.getUTCDate(), 2) + "T" +
      pad(d.getUTCHours(), 2) + ":" + pad(d.getUTCMinutes(), 2) + ":" + pad(d.getUTCSeconds(), 2) +
      "." + pad(nsec[id], 9) + (off < 0 ? "-" : "+") + pad(Math.floor(a / 3600), 2) + ":" +
      pad(Math.floor(a / 60) % 60, 2) + (a % 60 ? ":" + pad(a % 60, 2) : "");
  };
  const pathOf = (id) => {
    const parts = [];
    for (let p = id; p !== root && p >= 0; p = parent[p]) parts.push(names[p]);
    if (!parts.length) return head.root;
    return (head.root.endsWith("/") ? head.root : head.root + "/") + parts.reverse().join("/");
  };
  const folderFlags = (f) => {
    const flags = [];
    if (f.state === 1) flags.push("not entered");
    if (f.state === 2) flags.push("cut off by the cancel");
    if (f.errno) flags.push("unreadable: " + (errors.get(f.errno) || "error " + f.errno));
    return flags.join(", ");
  };

  /* The header: what was exported, when, and whether the page holds all of it. */
  document.title = "Listavo export: " + head.root;
  $("lx-title").textContent = "Listavo export: " + head.root;
  const status = $("lx-status");
  status.className = end.status;
  status.textContent = end.status === "completed" ? "Complete: every entry of the branch is here."
    : end.status === "cancelled" ? "Cancelled: the walk was stopped, entries are missing."
    : "Incomplete: " + counted(end.unreadable.length, "folder", "folders") + " could not be read:";
  if (end.unreadable.length) {
    const list = $("lx-unreadable");
    for (const u of end.unreadable) list.append(el("li", "", u.path + ": " + u.error));
    list.hidden = false;
  }
  const fact = (box, label, value) => {
    const s = el("span", "", label + " ");
    s.append(el("b", "", value));
    box.append(s);
  };
  const facts = $("lx-facts"), t = end.totals;
  fact(facts, "Files", grouped(t.files));
  fact(facts, "Folders", grouped(t.folders));
  fact(facts, "Links", grouped(t.links));
  fact(facts, "Other", grouped(t.other));
  fact(facts, "Bytes", grouped(t.bytes));
  fact(facts, "Mask", head.mask);
  fact(facts, "Walk started", head.walkStarted);
  fact(facts, "finished", end.walkFinished);
  fact(facts, "Written by", head.program + " " + head.version);

  /* The tree: a folder's subfolders become nodes when it is expanded, CHUNK at a time. */
  const tree = $("lx-tree"), nodes = new Map();
  let selectedNode = null;
  const folderNode = (id) => {
    const f = folders.get(id);
    const li = el("li");
    li.dataset.id = id;
    const row = el("div", "node");
    row.append(el("span", "tog", f.subs.length ? "\u25B8" : ""),
               el("span", "fname", id === root ? head.root : names[id]),
               el("span", "finfo", bytes(f.branchBytes) + ", " + counted(f.branchFiles, "file", "files")));
    const flags = folderFlags(f);
    if (flags) row.append(el("span", "flag", flags));
    li.append(row);
    nodes.set(id, li);
    return li;
  };
  const expand = (id, upTo) => {
    const li = nodes.get(id), f = folders.get(id);
    let ul = li.querySelector(":scope > ul");
    if (!ul) {
      ul = el("ul");
      ul.dataset.shown = 0;
      li.append(ul);
      li.firstChild.firstChild.textContent = f.subs.length ? "\u25BE" : "";
    }
    const shown = Number(ul.dataset.shown);
    const want = Math.min(f.subs.length, Math.max(shown + CHUNK, upTo + 1));
    if (want <= shown) return;
    const more = ul.querySelector(":scope > li.more");
    if (more) more.remove();
    const part = document.createDocumentFragment();
    for (let i = shown; i < want; i++) part.append(folderNode(f.subs[i]));
    if (want < f.subs.length) {
      const m = el("li", "more", "show " + counted(Math.min(CHUNK, f.subs.length - want),
                                                    "more folder", "more folders") +
                   " of " + grouped(f.subs.length - want));
      m.dataset.of = id;
      part.append(m);
    }
    ul.append(part);
    ul.dataset.shown = want;
  };
  const collapse = (id) => {
    const li = nodes.get(id);
    const ul = li.querySelector(":scope > ul");
    if (ul) ul.remove();
    li.firstChild.firstChild.textContent = folders.get(id).subs.length ? "\u25B8" : "";
  };
  const expanded = (id) => !!nodes.get(id).querySelector(":scope > ul");
  /* Makes the node of a folder visible: its ancestors expanded far enough to show it. */
  const reveal = (id) => {
    const chain = [];
    for (let p = id; p >= 0; p = parent[p]) chain.push(p);
    chain.reverse();
    for (let i = 0; i + 1 < chain.length; i++) {
      const node = nodes.get(chain[i]);
      if (!node || !node.isConnected) return;
      expand(chain[i], folders.get(chain[i]).subs.indexOf(chain[i + 1]));
    }
    const node = nodes.get(id);
    if (node && node.isConnected) node.firstChild.scrollIntoView({ block: "nearest" });
  };
  tree.addEventListener("click", (ev) => {
    const more = ev.target.closest("li.more");
    if (more) { expand(Number(more.dataset.of), -1); return; }
    const li = ev.target.closest("li");
    if (!li) return;
    const id = Number(li.dataset.id);
    if (ev.target.classList.contains("tog")) {
      if (expanded(id)) collapse(id); else expand(id, -1);
    } else {
      select(id, -1);
    }
  });

  /* The selected folder's files, sorted, PAGE rows at a time. */
  let current = -1, view = [], page = 0, sortKey = "name", sortDir = 1;
  const compare = {
    name: (a, b) => a - b, /* the walk's list order */
    size: (a, b) => cmpBig(size[a], size[b]) || a - b,
    date: (a, b) => cmpBig(sec[a], sec[b]) || nsec[a] - nsec[b] || a - b,
  };
  const rows = $("lx-rows"), pager = $("lx-pager");
  const showRows = (hit) => {
    const from = page * PAGE, to = Math.min(view.length, from + PAGE);
    const part = document.createDocumentFragment();
    let hitRow = null;
    for (let i = from; i < to; i++) {
      const id = view[i], k = kinds[kindOf[id]], tr = el("tr");
      tr.append(el("td", "name", names[id]), el("td", "", k[0]),
                el("td", "num", size[id] === null ? "?" : grouped(size[id])),
                el("td", "", isoTime(id)), el("td", "", q(k[1])), el("td", "", q(k[2])),
                el("td", "", q(k[3])), el("td", "", q(k[4])),
                el("td", "target", targets.has(id) ? q(targets.get(id)) : ""));
      if (id === hit) { tr.className = "hit"; hitRow = tr; }
      part.append(tr);
    }
    rows.replaceChildren(part);
    $("lx-empty").hidden = view.length > 0;
    pager.replaceChildren();
    if (view.length > PAGE) {
      const button = (text, to, on) => {
        const b = el("button", "", text);
        b.disabled = !on;
        b.addEventListener("click", () => { page = to; showRows(-1); });
        return b;
      };
      pager.append(button("Previous", page - 1, page > 0),
                   button("Next", page + 1, to < view.length),
                   el("span", "", "files " + grouped(from + 1) + " to " + grouped(to) + " of " +
                      grouped(view.length)));
    }
    if (hitRow) hitRow.scrollIntoView({ block: "center" });
  };
  const sortView = () => {
    /* Entries whose size and time are unknown come last both ways. */
    const c = compare[sortKey], known = sortKey === "name" ? null : sortKey === "size" ? size : sec;
    view.sort((a, b) => (known && (known[a] === null) - (known[b] === null)) || sortDir * c(a, b));
    for (const th of document.querySelectorAll("th.sort"))
      th.setAttribute("aria-sort", th.dataset.key !== sortKey ? "none"
                      : sortDir > 0 ? "ascending" : "descending");
  };
  const select = (id, hit) => {
    current = id;
    if (selectedNode) selectedNode.classList.remove("sel");
    reveal(id);
    const node = nodes.get(id);
    selectedNode = node && node.isConnected ? node.firstChild : null;
    if (selectedNode) selectedNode.classList.add("sel");
    const f = folders.get(id), k = kinds[kindOf[id]];
    $("lx-folder").textContent = pathOf(id);
    const box = $("lx-folderfacts");
    box.replaceChildren();
    fact(box, "Own", counted(f.ownFiles, "file", "files") + ", " + bytes(f.ownBytes));
    fact(box, "Branch", counted(f.branchFiles, "file", "files") + ", " + bytes(f.branchBytes));
    fact(box, "Subfolders", grouped(f.subs.length));
    if (k[1] !== "") {
      fact(box, "Modified", isoTime(id));
      fact(box, "Permissions", q(k[1]));
      fact(box, "Owner", q(k[2]) + ":" + q(k[3]));
    }
    const flags = folderFlags(f);
    if (flags) fact(box, "Note", flags);
    view = f.files.slice();
    sortView();
    const at = hit >= 0 ? view.indexOf(hit) : -1;
    page = at >= 0 ? Math.floor(at / PAGE) : 0;
    showRows(hit);
  };
  $("lx-table").tHead.addEventListener("click", (ev) => {
    const th = ev.target.closest("th.sort");
    if (!th || current < 0) return;
    if (th.dataset.key === sortKey) sortDir = -sortDir;
    else { sortKey = th.dataset.key; sortDir = 1; }
    sortView();
    page = 0;
    showRows(-1);
  });

  /* The search: every name holding the text, letter case ignored; the first HITS shown. */
  const input = $("lx-search"), hitList = $("lx-hits"), hitCount = $("lx-count");
  let lower = null, timer = 0;
  const search = () => {
    const q = input.value.toLowerCase();
    hitList.replaceChildren();
    hitList.hidden = !q;
    if (!q) { hitCount.textContent = ""; return; }
    if (!lower) lower = names.map((s) => s.toLowerCase());
    const found = [];
    let n = 0;
    for (let i = 0; i < lower.length; i++) {
      if (i === root || !lower[i].includes(q)) continue;
      if (found.length < HITS) found.push(i);
      n++;
    }
    const part = document.createDocumentFragment();
    for (const id of found) {
      const li = el("li");
      li.dataset.id = id;
      li.append(el("span", "hname", names[id]),
                el("span", "hin", "in " + pathOf(parent[id])));
      part.append(li);
    }
    if (n > found.length)
      part.append(el("li", "", grouped(n - found.length) + " more: type more of the name"));
    hitList.append(part);
    hitCount.textContent = n ? counted(n, "match", "matches") : "no match";
  };
  input.addEventListener("input", () => { clearTimeout(timer); timer = setTimeout(search, 120); });
  input.addEventListener("keydown", (ev) => {
    if (ev.key === "Enter") { clearTimeout(timer); search(); }
  });
  hitList.addEventListener("click", (ev) => {
    const li = ev.target.closest("li");
    if (!li || li.dataset.id === undefined) return;
    const id = Number(li.dataset.id);
    if (folders.has(id)) select(id, -1);
    else select(parent[id], id);
  });

  if (root >= 0) {
    const ul = el("ul");
    ul.append(folderNode(root));
    tree.append(ul);
    expand(root, -1);
    select(root, -1);
  }
  document.documentElement.dataset.ready = "1";
  performance.mark("listavo-tree-shown");
})();
)page";

// The page's texts in German: each English text in the place it has (with what stands
// around it, so that the script's own words, such as the type "folder", stay as they are).
constexpr std::pair<std::string_view, std::string_view> kGerman[] = {
    {R"(<html lang="en">)", R"(<html lang="de">)"},
    {"<title>Listavo export</title>", "<title>Listavo-Export</title>"},
    {R"(<h1 id="lx-title">Listavo export</h1>)", R"(<h1 id="lx-title">Listavo-Export</h1>)"},
    {">Reading the entries ...<", ">Liest die Einträge ...<"},
    {R"(aria-label="Folders")", R"(aria-label="Ordner")"},
    {R"(placeholder="Find by part of a name" aria-label="Find by part of a name")",
     R"(placeholder="Nach einem Teil des Namens suchen" aria-label="Nach einem Teil des Namens suchen")"},
    {"<th>Type</th>", "<th>Typ</th>"},
    {">Size (bytes)</th>", ">Größe (Bytes)</th>"},
    {">Modified</th><th>Permissions</th><th>Owner</th><th>Group</th><th>Attributes</th><th>Link "
     "target</th>",
     ">Geändert</th><th>Zugriffsrechte</th><th>Eigentümer</th><th>Gruppe</th><th>Attribute</"
     "th><th>Verweisziel</th>"},
    {">No files in this folder.<", ">Keine Dateien in diesem Ordner.<"},
    {R"(g, ",");)", R"(g, ".");)"},
    {R"(counted(n, "byte", "bytes"))", R"(counted(n, "Byte", "Bytes"))"},
    {R"(" s after 1970")", R"(" s nach 1970")"},
    {R"("not entered")", R"("nicht betreten")"},
    {R"("cut off by the cancel")", R"("durch den Abbruch abgeschnitten")"},
    {R"("unreadable: ")", R"("nicht lesbar: ")"},
    {R"("error " + f.errno)", R"("Fehler " + f.errno)"},
    {R"("Listavo export: ")", R"("Listavo-Export: ")"},
    {R"("Complete: every entry of the branch is here.")",
     R"("Vollständig: jeder Eintrag des Zweiges ist hier.")"},
    {R"("Cancelled: the walk was stopped, entries are missing.")",
     R"("Abgebrochen: der Durchlauf wurde angehalten, es fehlen Einträge.")"},
    {R"("Incomplete: ")", R"("Unvollständig: ")"},
    {R"("folder", "folders") + " could not be read:")",
     R"("Ordner", "Ordner") + " nicht lesbar:")"},
    {R"(fact(facts, "Files",)", R"(fact(facts, "Dateien",)"},
    {R"(fact(facts, "Folders",)", R"(fact(facts, "Ordner",)"},
    {R"(fact(facts, "Links",)", R"(fact(facts, "Verknüpfungen",)"},
    {R"(fact(facts, "Other",)", R"(fact(facts, "Andere",)"},
    {R"(fact(facts, "Mask",)", R"(fact(facts, "Maske",)"},
    {R"(fact(facts, "Walk started",)", R"(fact(facts, "Durchlauf begonnen",)"},
    {R"(fact(facts, "finished",)", R"(fact(facts, "beendet",)"},
    {R"(fact(facts, "Written by",)", R"(fact(facts, "Geschrieben von",)"},
    {R"("file", "files"))", R"("Datei", "Dateien"))"},
    {R"("show " + counted()", R"("zeige " + counted()"},
    {R"("more folder", "more folders") +)", R"("weiteren Ordner", "weitere Ordner") +)"},
    {R"(" of " + grouped(f.subs.length - want))", R"(" von " + grouped(f.subs.length - want))"},
    {R"(button("Previous",)", R"(button("Zurück",)"},
    {R"(button("Next",)", R"(button("Weiter",)"},
    {R"("files " + grouped(from + 1) + " to " + grouped(to) + " of ")",
     R"("Dateien " + grouped(from + 1) + " bis " + grouped(to) + " von ")"},
    {R"(fact(box, "Own",)", R"(fact(box, "Eigene",)"},
    {R"(fact(box, "Branch",)", R"(fact(box, "Zweig",)"},
    {R"(fact(box, "Subfolders",)", R"(fact(box, "Unterordner",)"},
    {R"(fact(box, "Modified",)", R"(fact(box, "Geändert",)"},
    {R"(fact(box, "Permissions",)", R"(fact(box, "Zugriffsrechte",)"},
    {R"(fact(box, "Owner",)", R"(fact(box, "Eigentümer",)"},
    {R"(fact(box, "Note",)", R"(fact(box, "Hinweis",)"},
    {R"(" more: type more of the name")", R"(" weitere: mehr vom Namen eingeben")"},
    {R"(counted(n, "match", "matches") : "no match")",
     R"(counted(n, "Treffer", "Treffer") : "kein Treffer")"},
};

// Gives a copy of the text, with the pairs of kGerman applied when german is set. The pairs run in
// table order, each over the result of those before it, so a pair must not change words that a
// later key still has to find. One table serves both kHead and kScript: a key that is absent from
// the given text changes nothing and reports nothing. After an edit to an English text in either
// constant, its key in kGerman has to be edited too, or the German page shows that text in
// English.
std::string Translated(std::string_view text, bool german) {
    // A copy of its own is needed because the constants are views of literals, while the
    // replacements below work in place and change the length.
    std::string out(text);
    // The constants are written in English, so without german the text goes back byte for byte as
    // it stands there.
    if (!german)
        return out;
    // Each occurrence is replaced, not just the first: "Listavo export: " stands twice in the
    // script, for the window title and for the heading. The search goes on behind the inserted
    // words, so a translation that held its own key would not be replaced again and again. A key
    // must not be empty: find would match it at every step and the loop would never end. The pairs
    // change more than words: the one for the separator in grouped makes the page show 1234567 as
    // 1.234.567 instead of 1,234,567.
    for (const auto& [english, words] : kGerman)
        for (size_t at = out.find(english); at != std::string::npos;
             at = out.find(english, at + words.size()))
            out.replace(at, english.size(), words);
    return out;
}

// The one source of the script's text for both ends of the page: HtmlPageHead hashes what this
// returns and HtmlPageTail writes it. The browser runs the script only if the two agree byte for
// byte, so any further change to the text belongs in here or in Translated, not in one of the two
// callers.
const std::string& Script(bool german) {
    // Built at the first call, once even when threads call at the same time, and not changed
    // afterwards. Both languages are built then, whichever is asked for. Static storage also keeps
    // the returned reference valid after the call, which the hashing in HtmlPageHead relies on.
    static const std::string english = Translated(kScript, false);
    // The translated script has other bytes than the English one and therefore another hash, so
    // the two languages need a head each as well.
    static const std::string deutsch = Translated(kScript, true);
    return german ? deutsch : english;
}

} // namespace

// Gives the start of the page, with the hash of the script that HtmlPageTail writes for the same
// language. Both calls for one page must get the same value of german: an English head before a
// German tail would name the wrong hash, the browser would refuse the script, and the page would
// stay at its "Reading the entries ..." line. HtmlExportWriter keeps to this by passing its
// german_ to both. The view points into a static string, so the caller neither frees it nor has to
// copy it in a hurry.
std::string_view HtmlPageHead(bool german) {
    // The page allows no script but its own, named by its hash: markup that a name might
    // ever become could run nothing, not even an event handler.
    auto make = [](bool german) {
        // Held by reference, not copied: the byte array below only points at these characters, and
        // they have to stay in place until the hash is taken.
        const std::string& script = Script(german);
        // A content security policy names an inline script by the Base64 form of the SHA-256 of
        // the exact text between its tags. That text includes the newline with which kScript
        // begins. fromRawData wraps the characters without copying them; the size is passed along,
        // so the end of the text does not depend on a terminating zero. The 32 bytes of the hash
        // become 44 characters, the closing "=" included, which the policy expects as well.
        const QByteArray hash =
            QCryptographicHash::hash(
                QByteArray::fromRawData(script.data(), qsizetype(script.size())),
                QCryptographicHash::Sha256)
                .toBase64();
        // The head is translated first and the hash put in afterwards, so the table runs over the
        // page's own text and not over the hash. Its pairs also change the lang attribute, the
        // title and the labels of the search field and the folder tree.
        std::string h = Translated(kHead, german);
        // The mark has to stay in kHead, and no pair of kGerman may touch it. If it were not
        // found, at would be npos and the replace below would throw std::out_of_range, so the
        // first request for a head would fail instead of giving a page whose script cannot run.
        const size_t at = h.find("@SCRIPT@");
        // 8 is the length of "@SCRIPT@"; a mark of another length needs another number here. The
        // 44 characters of the hash take the place of those 8, so the head grows by 36. The quotes
        // and the "sha256-" around the mark are part of kHead and stay.
        h.replace(at, 8, hash.constData(), size_t(hash.size()));
        return h;
    };
    // Both heads are made at the first call and kept, so later exports neither translate nor hash
    // again. Making them calls Script, which builds the scripts first if nothing has asked for
    // them yet.
    static const std::string english = make(false);
    static const std::string deutsch = make(true);
    // The strings become views without a copy. This is sound because they are static: a view of
    // the h inside make would point at a string that is gone.
    return german ? deutsch : english;
}

// Gives the script in its element and closes body and html. It has to be written last, after the
// lx-head element, the lx-data blocks and the lx-end element: an inline script runs as soon as the
// browser's parser reaches it, and this one reads all of them at once. If lx-end came later,
// getElementById would give null and the script would stop at its first lines, with nothing shown
// of the tree or the table.
std::string_view HtmlPageTail(bool german) {
    // The script stands directly between its tags. Even one more space or newline there would
    // belong to the element's text, and the hash in the head would no longer match it. For the
    // same reason the text comes from Script and not from kScript. It must not contain "</script"
    // anywhere, not even in a string or a comment, since the HTML parser would end the element
    // there.
    static const std::string english = "<script>" + Script(false) + "</script>\n</body>\n</html>\n";
    // The markup is the same as in the English tail, and only the script differs. A change to the
    // closing tags has to be made in both lines.
    static const std::string deutsch = "<script>" + Script(true) + "</script>\n</body>\n</html>\n";
    // As with the head, the view is of a static string and stays valid after the call; the writer
    // appends it to its buffer just before the last flush.
    return german ? deutsch : english;
}

} // namespace listavo
