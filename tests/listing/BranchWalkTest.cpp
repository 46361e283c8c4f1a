// SPDX-License-Identifier: GPL-3.0-or-later
#include "BranchWalk.h"
#include "BranchListings.h"
#include "FileList.h"
#include "FolderSearch.h"
#include "ListOrder.h"
#include "PathText.h"
#include "TempTree.h"
#include "TextFormat.h"
#include "TreeMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace listavo;
using Lines = std::vector<std::string>;

namespace {

// A plain, sequential rendering of each listing straight from its definition: search the
// level with all entries, descend into every folder not beginning with ".", then search
// again with the listing's own filter and put each line on top.
struct Reference {
    std::string root; // with trailing "/"
    // Only names() and all() use this mask; dirs(), summary() and captions() search "*.*" whatever
    // it holds.
    std::string mask = "*.*";
    bool relative = false;

    // The root must not be empty, since back() needs a character. The added "/" lets every other
    // method join root, rel and a name without a separator of its own.
    explicit Reference(std::string r) : root(std::move(r)) {
        if (root.back() != '/')
            root += '/';
    }

    // Calls level for a folder after all its subfolders, so the root comes last. With A, A/A1 and
    // B below the root the calls are A/A1, A, B, root; onTop() turns that into root, B, A, A/A1.
    // rel is "" for the root and otherwise ends in "/". The test for a leading "." also keeps "."
    // and ".." out, without which the recursion would not end.
    template <typename Level> void walk(const std::string& rel, Level level) const {
        for (const auto& e : FindEntries(root + rel, "*.*", SearchFilter::AllEntries))
            if ((e.attr & faDirectory) && e.name[0] != '.')
                walk(rel + e.name + "/", level);
        level(rel);
    }
    // Stands for putting each new line on top: appending and reversing once gives the same order.
    // Lines of one folder are turned round too, so r1, r2 comes out as r2, r1.
    static Lines onTop(Lines produced) {
        std::reverse(produced.begin(), produced.end());
        return produced;
    }
    // A folder gets its line only when the search returns its "." entry, and the line shows the
    // folder's own path, not the entry's name.
    Lines dirs() const {
        Lines out;
        walk("", [&](const std::string& rel) {
            for (const auto& e : FindEntries(root + rel, "*.*", SearchFilter::FoldersAndPlain))
                if (e.name == ".")
                    out.push_back(DisplayName(root + rel));
        });
        return onTop(out);
    }
    // The path is joined first and made displayable as a whole, so odd characters in a folder's
    // name are treated like those in the file's name.
    std::string pathText(const std::string& rel, const std::string& name) const {
        return DisplayName((relative ? rel : root + rel) + name);
    }
    Lines names() const {
        Lines out;
        walk("", [&](const std::string& rel) {
            for (const auto& e : FindEntries(root + rel, mask, SearchFilter::Files))
                out.push_back(pathText(rel, e.name));
        });
        return onTop(out);
    }
    // The headers are sorted together with the file lines, so they lead only because their text
    // sorts first. The order of the walk has no influence here.
    Lines all(const Lines& headers) const {
        Lines out = headers;
        walk("", [&](const std::string& rel) {
            // The name and size fill 255 columns, the size ending in 254 and a blank in 255; two
            // more blanks follow, so the time starts in column 258.
            for (const auto& e : FindEntries(root + rel, mask, SearchFilter::Files))
                out.push_back(NameWithSize(pathText(rel, e.name), e.size, 255) + "  " +
                              FileTimeText(e.mtime) + "  " + AttrToStr(e.attr));
        });
        std::sort(out.begin(), out.end(), ListOrder::instance().lessFunction());
        return out;
    }
    Lines summary() const {
        Lines out;
        walk("", [&](const std::string& rel) {
            for (const auto& e : FindEntries(root + rel, "*.*", SearchFilter::FoldersAndPlain)) {
                if (e.name != ".")
                    continue;
                // The sums start anew for each folder and take in only the files directly in it,
                // not those of its subfolders. They are 64 bits wide because the tests use files
                // of 3000000000 bytes.
                uint64_t bytes = 0, files = 0;
                for (const auto& f : FindEntries(root + rel, "*.*", SearchFilter::Files)) {
                    bytes += f.size;
                    ++files;
                }
                out.push_back(SummaryLine(DisplayName(root + rel), bytes, files));
            }
        });
        return onTop(out);
    }
    // Unlike the other listings this one runs from the top down: a folder's caption comes before
    // those of its subfolders. An explicit stack takes the place of walk(), which would report the
    // subfolders first.
    Lines captions(const std::string& caption) const {
        Lines out{caption};
        std::vector<std::pair<std::string, size_t>> todo{{"", 0}};
        while (!todo.empty()) {
            // The binding copies the pair, so rel and depth stay valid after pop_back() and while
            // new pairs are pushed.
            auto [rel, depth] = todo.back();
            todo.pop_back();
            // Depth 0 is the root, whose line is the caption already in the list. Below it the
            // number of tabs equals the depth.
            if (depth > 0)
                out.push_back(std::string(depth, '\t') + DisplayName(LastComponent(rel)));
            Lines subs;
            for (const auto& e : FindEntries(root + rel, "*.*", SearchFilter::AllEntries))
                if ((e.attr & faDirectory) && e.name[0] != '.')
                    subs.push_back(e.name);
            // Pushed last to first, so that the first folder found is popped first and its whole
            // subtree is done before the next one begins.
            for (auto it = subs.rbegin(); it != subs.rend(); ++it)
                todo.push_back({rel + *it + "/", depth + 1});
        }
        return out;
    }
};

// With 0 the calling thread reads alone, which the tests that count folders through afterFolder
// rely on.
WalkControl threads(int n) {
    WalkControl c;
    c.threads = n;
    return c;
}

// This helper and the next two expect a completed walk, so a test that stops early, cancels or
// names a missing root has to call the listing function itself.
Lines dirs(const std::string& root, const WalkControl& c = {}) {
    LineCollector out;
    EXPECT_EQ(LiesVerzeichnisse(root, "*.*", out, c).status, WalkStatus::Completed);
    return out.lines;
}

Lines names(const std::string& root, std::string_view mask = "*.*", bool relative = false,
            const WalkControl& c = {}) {
    LineCollector out;
    EXPECT_EQ(LiesNamen(root, mask, out, relative, c).status, WalkStatus::Completed);
    return out.lines;
}

Lines all(const std::string& root, std::string_view mask = "*.*", bool relative = false,
          const Lines& headers = {}, const WalkControl& c = {}) {
    LineCollector out;
    EXPECT_EQ(LiesAllesNeu(root, mask, relative, headers, out, c).status, WalkStatus::Completed);
    return out.lines;
}

// Does not check the status, so it also serves for roots that cannot be read; a caller who cares
// passes outcome.
Lines listing(BranchCommand command, const BranchListingOptions& o,
              BranchOutcome* outcome = nullptr, const WalkControl& c = {}) {
    LineCollector out;
    const BranchOutcome r = RunBranchListing(command, o, out, c);
    if (outcome)
        *outcome = r;
    return out.lines;
}

// A chain of folders made with mkdirat, so it may go beyond the path length limit.
std::string deepChain(const TempTree& t, const std::string& rel, int levels, const char* part) {
    // Each step goes through the descriptor of the folder above, so the system sees only one short
    // name at a time and the full length never meets the path limit.
    int fd = ::open(t.dir(rel).c_str(), O_RDONLY | O_DIRECTORY);
    std::string path = t.path(rel);
    for (int i = 0; i < levels; ++i) {
        ::mkdirat(fd, part, 0755);
        // The new folder is opened before the old one is closed, because the old descriptor is
        // what its name is looked up from.
        const int next = ::openat(fd, part, O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
        // The path is only put together as text for comparing with the listings; nothing here
        // opens it.
        path += std::string("/") + part;
    }
    // The file gets five bytes, which the test finds again as the digit 5 in its detail line and
    // as "Bytes: 5" in the summary.
    const int f = ::openat(fd, "bottom.txt", O_WRONLY | O_CREAT, 0644);
    ::write(f, "12345", 5);
    ::close(f);
    ::close(fd);
    return path;
}

} // namespace

TEST(BranchWalk, FolderPathsAboveTheirSubfoldersInDescendingOrder) {
    TempTree t;
    t.dir("Data/A/A1");
    t.dir("Data/B");
    t.dir("Data/.cache/inner");
    t.dir("Data/Übung");
    t.file("Data/a.txt");
    // The folders are found as A, B, Übung and come out reversed, each with its own subfolders
    // below it. .cache is missing together with its inner folder, since a folder with a leading
    // dot is not entered.
    const std::string d = t.path("Data");
    // Letter case is kept: the lower-cased path would name another folder here.
    EXPECT_EQ(dirs(d), (Lines{d + "/", d + "/Übung/", d + "/B/", d + "/A/", d + "/A/A1/"}));
    EXPECT_EQ(dirs(d + "/"), dirs(d));

    // A root whose name begins with "." has no listable "." entry; its subfolders do.
    t.dir(".hid/sub");
    EXPECT_EQ(dirs(t.path(".hid")), (Lines{t.path(".hid/sub/")}));
}

TEST(BranchWalk, FileNamesOwnFilesFirstThenSubfolderBlocksReversed) {
    TempTree t;
    t.file("Data/r1");
    t.file("Data/r2");
    t.file("Data/A/a1");
    t.file("Data/A/a2");
    t.file("Data/B/b1");
    t.file("Data/.git/objects/pack");
    t.file("Data/.profile");
    t.file("Data/C/note.txt");
    t.dir("Data/C/D");
    const std::string d = t.path("Data");
    // Read from the end this is the order of the walk: A's files, B's, C's, then the root's own
    // .profile, r1, r2. A file with a leading dot is listed, while the folder .git is left out
    // with all it holds.
    EXPECT_EQ(names(d), (Lines{d + "/r2", d + "/r1", d + "/.profile", d + "/C/note.txt",
                               d + "/B/b1", d + "/A/a2", d + "/A/a1"}));
    EXPECT_EQ(names(d, "*.*", true),
              (Lines{"r2", "r1", ".profile", "C/note.txt", "B/b1", "A/a2", "A/a1"}));
    // The mask picks files only; every folder is still walked, .git never.
    EXPECT_EQ(names(d, "*.TXT", true), (Lines{"C/note.txt"}));
    EXPECT_EQ(names(d, "", true), Lines{});
    // A folder part of the pattern starts the walk further down.
    EXPECT_EQ(names(d, "A/a?", true), (Lines{"A/a2", "A/a1"}));
}

TEST(BranchWalk, DetailLinesInListOrderWithTheHeaderFirst) {
    TempTree t;
    // The odd second is on purpose: the detail lines below show 07 as 06, as file times there have
    // even seconds. The header keeps its own odd second, 09.
    const time_t when = LocalTime(2021, 6, 7, 10, 15, 7);
    t.file("Data/a.txt", 4, when);
    t.file("Data/B/c.txt", 1234567, when);
    t.file("Data/b.txt", 0, when);
    t.mode("Data/b.txt", 0444);
    const std::string d = t.path("Data");

    BranchListingOptions o;
    o.root = d;
    o.now = LocalTime(2003, 2, 3, 7, 5, 9);
    const Lines lines = listing(BranchCommand::All, o);
    // Has to be fatal, since the lines are taken by index from here on.
    ASSERT_EQ(lines.size(), 5u);
    // Both header lines begin with ten blanks, so they come first, in list order (under a
    // German or English collation the path line, under plain code points the date line).
    Lines headers = {"          <" + d + ">", "          03.02.2003 07:05:09"};
    std::sort(headers.begin(), headers.end(), ListOrder::instance().lessFunction());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 2), headers);
    // The path fills 253 columns, the size ends in column 254, the time starts in 258.
    const std::string a = d + "/a.txt";
    // The subtraction is unsigned, so the path of the temporary folder has to leave a below 253
    // characters.
    EXPECT_EQ(lines[2], a + std::string(253 - a.size(), ' ') + "4   07.06.2021 10:15:06  A");
    EXPECT_EQ(lines[3].substr(0, d.size() + 6), d + "/b.txt");
    // The mode 0444 set above shows as the R after the A.
    EXPECT_EQ(lines[3].substr(253), "0   07.06.2021 10:15:06  AR");
    EXPECT_EQ(lines[4].substr(0, d.size() + 8), d + "/B/c.txt");
    // The nine characters of 1.234.567 start at index 245 and end at index 253, the same place
    // where the single digits above stand.
    EXPECT_EQ(lines[4].substr(245), "1.234.567   07.06.2021 10:15:06  A");

    o.header = false;
    o.relative = true;
    const Lines relative = listing(BranchCommand::All, o);
    ASSERT_EQ(relative.size(), 3u);
    EXPECT_EQ(relative[0].substr(0, 6), "a.txt ");
    EXPECT_EQ(relative[2].substr(0, 8), "B/c.txt ");
}

TEST(BranchWalk, SummaryOfAnEmptyBranchAndItsTotals) {
    TempTree t;
    t.dir("Data/A");
    const std::string d = t.path("Data");
    BranchListingOptions o;
    o.root = d;
    BranchOutcome outcome;
    const Lines lines = listing(BranchCommand::Summary, o, &outcome);
    // 15 characters and 85 blanks bring "Bytes" to index 100, where line() puts the byte count; 5,
    // 19 and the 8 of "\tDateien" make up 132.
    const std::string header =
        "Verzeichnisname" + std::string(85, ' ') + "Bytes" + std::string(19, ' ') + "\tDateien";
    ASSERT_EQ(header.size(), 132u);
    // Pads the path to 100 and the byte count to 20 characters. Longer arguments would make the
    // unsigned subtraction wrap, so the temporary path has to stay short.
    auto line = [](const std::string& p, const std::string& n, const std::string& c) {
        return p + std::string(100 - p.size(), ' ') + n + std::string(20 - n.size(), ' ') + "\t" +
               c;
    };
    EXPECT_EQ(lines, (Lines{header, line(d + "/", "0", "0"), line(d + "/A/", "0", "0"), "",
                            "Files: 0", "Bytes: 0"}));
    EXPECT_EQ(outcome.totals.currentFolder, d);

    // Three files of 100, 200 and 12345 bytes, and two sparse giants beyond 32 bits.
    t.file("Data/A/x", 100);
    t.file("Data/A/y", 200);
    t.file("Data/A/.z", 12345);
    t.file("Data/big1", 3'000'000'000ull);
    t.file("Data/big2", 3'000'000'000ull);
    t.dir("Data/.hidden");
    t.file("Data/.hidden/not-counted", 7);
    const Lines more = listing(BranchCommand::Summary, o, &outcome);
    // The two big files add up to 6000000000, more than 32 bits can hold, and A's three to 100 +
    // 200 + 12345 = 12645. The hidden file .z counts, the one inside .hidden does not, which makes
    // five files.
    EXPECT_EQ(more, (Lines{header, line(d + "/", "6000000000", "2"), line(d + "/A/", "12645", "3"),
                           "", "Files: 5", "Bytes: 6000012645"}));
    EXPECT_EQ(outcome.totals.SumBytes, 6000012645ull);
    EXPECT_EQ(outcome.totals.SumFiles, 5u);
}

TEST(BranchWalk, DirBytesMovesTheCurrentFolder) {
    TempTree t;
    t.file("A/x", 100);
    t.file("A/y", 23);
    t.dir("A/sub");
    FileList list;
    bool ok = false;
    // 100 + 23; the subfolder adds nothing to the sum and is not among the names.
    EXPECT_EQ(DirBytes(list, t.path("A"), &ok), 123u);
    EXPECT_TRUE(ok);
    EXPECT_EQ(list.folder(), t.path("A"));
    EXPECT_EQ(list.names(), (Lines{"x", "y"}));
    // A folder that cannot be read gives 0 and clears ok, and the list stays at the folder it had.
    // Since an empty folder may give 0 too, ok is what tells them apart.
    EXPECT_EQ(DirBytes(list, t.path("missing"), &ok), 0u);
    EXPECT_FALSE(ok);
    EXPECT_EQ(list.folder(), t.path("A"));
}

TEST(BranchWalk, OutlineCaptionsAndTheirClean_up) {
    TempTree t;
    t.dir("Root/b/deep");
    t.dir("Root/A");
    t.dir("Root/u**/inner");
    t.dir("Root/ ");
    t.dir("Root/A/u**");
    t.dir("Root/.config");
    t.file("Root/file.txt");
    const std::string r = t.path("Root");
    BranchListingOptions o;
    o.root = r;
    // The lines "u**" and " " directly below the root are gone, but "u**" below A stays. inner
    // keeps its two tabs though the line of its parent was removed.
    EXPECT_EQ(listing(BranchCommand::Outline, o),
              (Lines{r, "\tA", "\t\tu**", "\tb", "\t\tdeep", "\t\tinner"}));

    // Only the exact lines of one tab with "u**" or one tab with one blank go, however often they
    // occur. Another blank or another tab makes a line an ordinary name.
    Lines raw{"root", "\tu**", "\t ", "\t u**", "\tu**", "\t\tu**", "\t  "};
    RemoveOutlinePlaceholders(raw);
    EXPECT_EQ(raw, (Lines{"root", "\t u**", "\t\tu**", "\t  "}));
}

TEST(BranchWalk, LinksAreListedButNeverFollowed) {
    TempTree t;
    t.file("Data/real/f.txt", 3);
    t.link("..", "Data/real/loop");
    t.link("/", "Data/to-root");
    t.link("missing", "Data/dangling");
    const std::string d = t.path("Data");
    EXPECT_EQ(dirs(d), (Lines{d + "/", d + "/real/"}));
    // A link is listed like a file, whatever it points to. Following loop, which leads back to
    // Data, would never end, and following to-root would list the whole file system.
    EXPECT_EQ(names(d, "*.*", true), (Lines{"to-root", "dangling", "real/loop", "real/f.txt"}));
    const Lines lines = all(d, "*.*", true);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(0, 9), "dangling ");
    EXPECT_EQ(lines[3].substr(0, 8), "to-root ");
}

TEST(BranchWalk, PathsBeyondThePathLimitListWhole) {
    TempTree t;
    // Each level adds 24 characters with its slash, so 500 levels make 12000, far above the 4096
    // of Linux's PATH_MAX.
    const std::string bottom = deepChain(t, "Deep", 500, "folder-with-a-long-name");
    ASSERT_GT(bottom.size(), 8192u);
    const std::string d = t.path("Deep");
    const Lines n = names(d);
    EXPECT_EQ(n, (Lines{bottom + "/bottom.txt"}));
    // The 500 folders of the chain and Deep itself. As each folder stands above its subfolders,
    // the deepest one is last.
    EXPECT_EQ(dirs(d).size(), 501u);
    EXPECT_EQ(dirs(d).back(), bottom + "/");
    const Lines a = all(d);
    ASSERT_EQ(a.size(), 1u);
    // Longer than the column: the size covers the path's end but for its last character.
    EXPECT_EQ(a[0].substr(0, bottom.size() + 13), bottom + "/bottom.t5t  ");
    BranchListingOptions o;
    o.root = d;
    EXPECT_EQ(listing(BranchCommand::Summary, o).back(), "Bytes: 5");
}

// Every line reads back to one name: control characters as escapes, a backslash doubled,
// in every branch listing (the plain ASCII fast paths included).
TEST(BranchWalk, NamesStayOnOneLine) {
    TempTree t;
    t.file("Data/line\nbreak");
    t.file("Data/tab\there");
    t.file(std::string("Data/bad-\xff.bin"));
    t.dir("Data/new\nline");
    t.file("Data/back\\nslash", 1);
    t.file("Data/a\\b/c", 2);
    const std::string d = t.path("Data");
    // The byte that is not valid UTF-8 comes out as U+FFFD, the three bytes EF BF BD.
    EXPECT_EQ(names(d, "*.*", true), (Lines{"tab\\there", "line\\nbreak", "bad-\xEF\xBF\xBD.bin",
                                            "back\\\\nslash", "a\\\\b/c"}));
    EXPECT_EQ(dirs(d), (Lines{d + "/", d + "/new\\nline/", d + "/a\\\\b/"}));

    // Each path is cut off at the first pair of blanks, which works because no name here holds two
    // blanks in a row and the paths are shorter than their column.
    const Lines detail = all(d, "*.*", true);
    Lines paths;
    for (const auto& l : detail)
        paths.push_back(l.substr(0, l.find("  ")));
    EXPECT_EQ(paths, (Lines{"a\\\\b/c", "back\\\\nslash", "bad-\xEF\xBF\xBD.bin", "line\\nbreak",
                            "tab\\there"}));
    EXPECT_EQ(detail[0].size(), 255u + 2 + 19 + 2 + 1);

    BranchListingOptions o;
    o.root = t.path("Data/a\\b");
    o.header = true;
    o.now = LocalTime(2003, 2, 3, 4, 5, 6);
    const std::string shownRoot = d + "/a\\\\b";
    EXPECT_EQ(listing(BranchCommand::Names, o),
              (Lines{"          03.02.2003 04:05:06", "          <" + shownRoot + ">",
                     shownRoot + "/c"}));
    // Index 1 is the first folder line, below the column titles. The blank after "/" shows that
    // the path ends there.
    EXPECT_EQ(listing(BranchCommand::Summary, o)[1].substr(0, shownRoot.size() + 2),
              shownRoot + "/ ");
    o.root = d;
    EXPECT_EQ(listing(BranchCommand::Outline, o), (Lines{d, "\ta\\\\b", "\tnew\\nline"}));
}

// Every listing against the plain sequential rendering, on a tree made to catch ordering
// faults: names equal but for letter case, punctuation next to "/", names that are not
// ASCII or not UTF-8, paths too long for the size column, empty folders, many threads.
TEST(BranchWalk, AgreesWithTheSequentialDefinition) {
    TempTree t;
    // The seed is fixed, so that a failure can be met again on the next run.
    std::mt19937 rng(1234);
    // Two random branches: one of printable ASCII names only (ordered block by block),
    // one mixing in names that are not ASCII or not UTF-8 (sorted as a whole).
    const std::vector<std::string> ascii = {"a",  "A",  "b",  "B", "a b", "a-b", "a.b", "a_b", "a~",
                                            "ab", "Ab", "10", "9", "a+",  " a",  "a ",  "-"};
    std::vector<std::string> mixed = ascii;
    for (const char* odd : {"Übung", "uebung", "日本", "x\ty", "z\xfe", "a\\b", "a\\nb"})
        mixed.push_back(odd);
    // count is the number of tries, not of entries: a path already taken is skipped. About one try
    // in three makes a file, and only folders join the list of parents, so a file never gets
    // something below it.
    auto grow = [&](const std::string& base, const std::vector<std::string>& parts, int count) {
        std::vector<std::string> folders{base};
        t.dir(base);
        for (int i = 0; i < count; ++i) {
            const std::string parent = folders[rng() % folders.size()];
            const std::string path = parent + "/" + parts[rng() % parts.size()];
            if (std::filesystem::exists(t.path(path)))
                continue;
            if (rng() % 3 == 0) {
                t.file(path, rng() % 5000, 1'600'000'000 + rng() % 100'000'000);
            } else {
                t.dir(path);
                folders.push_back(path);
            }
        }
    };
    grow("T/ascii", ascii, 150);
    grow("T/mixed", mixed, 80);
    const std::string longName(120, 'L');
    t.file("T/long/" + longName + "/" + longName + "/f", 1);
    // Below the root this path has 252 characters, while the size 12.345.678 takes columns 245 to
    // 254, so the size is written over the end of the path.
    t.file("T/long/" + longName + "/" + longName + "/g.txt", 12'345'678);
    t.file("T/long/" + longName + "/x", 1);
    t.file("T/long/" + longName + "-x", 1);
    // Beside the folder whose lines lose their "/" to the size column: sorts in between.
    t.file("T/long/" + longName + "/" + longName + "0zzzzzz", 1);
    // Folders equal but for letter case: their lines interleave in list order.
    for (const char* f : {"T/case/a/x", "T/case/A/y", "T/case/a/z", "T/case/A/w/deeper"})
        t.file(f, 1);
    t.file("T/A.txt", 10);
    t.file("T/a.txt", 11);
    t.file("T/.hidden", 1);
    t.dir("T/.git/objects");
    t.file("T/.git/objects/pack", 1);
    t.link("..", "T/long/loop");

    const std::string root = t.path("T");
    const Lines headers = {"          <" + root + ">", "          01.02.2003 04:05:06"};
    for (int n : {0, 1, 4}) {
        SCOPED_TRACE("threads " + std::to_string(n));
        const WalkControl c = threads(n);
        // Made anew for each thread count, because the mask and the relative flag are changed
        // further down and the first three comparisons need the defaults.
        Reference ref(root);
        EXPECT_EQ(dirs(root, c), ref.dirs());
        EXPECT_EQ(names(root, "*.*", false, c), ref.names());
        EXPECT_EQ(all(root, "*.*", false, headers, c), ref.all(headers));
        // summary() and captions() look at neither of the two fields, so the comparisons at the
        // end of the loop still cover the whole tree with full paths.
        ref.relative = true;
        ref.mask = "a*";
        EXPECT_EQ(names(root, "a*", true, c), ref.names());
        EXPECT_EQ(all(root, "a*", true, headers, c), ref.all(headers));
        LineCollector out;
        SummaryTotals totals;
        // Called directly rather than through listing(), so that only the folder lines come out,
        // without the column titles and the totals.
        XTree(root, "*.*", out, totals, c);
        EXPECT_EQ(out.lines, ref.summary());
        LineCollector captions;
        TreeCaptions(root, captions, c);
        EXPECT_EQ(captions.lines, ref.captions(root));
    }
}

// The tree maker's small profile: link loops, a link to "/", a deep chain, odd names and
// times, a FIFO, dot folders.
TEST(BranchWalk, GeneratedTreeOfAwkwardEntries) {
    TempTree t;
    const std::string root = t.path("small");
    ASSERT_EQ(MakeTree(root, "small"), "");
    Reference ref(root);
    const Lines headers = {"          <" + root + ">", "          01.02.2003 04:05:06"};
    for (int n : {0, 2}) {
        SCOPED_TRACE("threads " + std::to_string(n));
        const WalkControl c = threads(n);
        EXPECT_EQ(dirs(root, c), ref.dirs());
        EXPECT_EQ(names(root, "*.*", false, c), ref.names());
        EXPECT_EQ(all(root, "*.*", false, headers, c), ref.all(headers));
        LineCollector out;
        SummaryTotals totals;
        XTree(root, "*.*", out, totals, c);
        EXPECT_EQ(out.lines, ref.summary());
    }
    // Nothing behind a link was listed, and the FIFO and the dangling link were.
    const Lines n = names(root);
    EXPECT_EQ(
        std::count_if(n.begin(), n.end(),
                      [](const std::string& l) { return l.find("/links/inner/loop/") != l.npos; }),
        0);
    EXPECT_NE(std::find(n.begin(), n.end(), root + "/names/fifo"), n.end());
    EXPECT_NE(std::find(n.begin(), n.end(), root + "/links/dangling"), n.end());
    EXPECT_NE(std::find(n.begin(), n.end(), root + "/names/line\\nbreak.txt"), n.end());
}

TEST(BranchWalk, StopFlagEndsTheDescentButNotTheFoldersEntered) {
    TempTree t;
    for (const char* f :
         {"Data/r", "Data/A/a", "Data/A/A1/x", "Data/B/b", "Data/C/c", "Data/C/C1/y"})
        t.file(f);
    const std::string d = t.path("Data");
    const Lines everything = names(d, "*.*", true);
    ASSERT_EQ(everything.size(), 6u);

    // The calling thread reads alone, so the flag goes up after exactly k folders.
    for (int k = 1; k <= 6; ++k) {
        // A fresh flag for each k; one left raised from the round before would end the walk too
        // early.
        std::atomic<bool> stop{false};
        int entered = 0;
        WalkControl c = threads(0);
        c.stopFlag = &stop;
        c.afterFolder = [&] {
            if (++entered == k)
                stop = true;
        };
        LineCollector out;
        const WalkResult result = LiesNamen(d, "*.*", out, true, c);
        const Lines& lines = out.lines;
        // Equality shows that no further folder was read once the flag was up. The tree has six
        // folders, so only k = 6 gets through all of them and leaves nothing out.
        EXPECT_EQ(entered, k);
        // The folders seen but not entered are counted: the listing is not complete.
        if (k == 1) {
            EXPECT_EQ(result.leftOut, 3u); // A, B and C below Data
        }
        EXPECT_EQ(result.leftOut == 0, k == 6) << k;
        // Every folder entered lists its file (one each), in the listing's order.
        EXPECT_EQ(lines.size(), size_t(k));
        // Gives the line's place in the complete listing. Places that rise from line to line show
        // that a stopped listing keeps the order and only has gaps.
        auto at = [&](const std::string& l) {
            return std::find(everything.begin(), everything.end(), l) - everything.begin();
        };
        for (size_t i = 1; i < lines.size(); ++i)
            EXPECT_LT(at(lines[i - 1]), at(lines[i])) << lines[i];
        EXPECT_EQ(lines.front(), "r");
    }

    // The detail listing does not look at the flag.
    std::atomic<bool> raised{true};
    WalkControl c;
    c.stopFlag = &raised;
    LineCollector out;
    LiesAllesNeu(d, "*.*", true, {}, out, c);
    EXPECT_EQ(out.lines.size(), 6u);
}

TEST(BranchWalk, CancelEndsTheWalkAndProgressCounts) {
    TempTree t;
    for (int i = 0; i < 50; ++i)
        t.file("Data/F" + std::to_string(i) + "/file.txt", 10);
    const std::string d = t.path("Data");

    WalkProgress progress;
    WalkControl c;
    c.progress = &progress;
    LineCollector out;
    const WalkResult done = LiesNamen(d, "*.*", out, false, c);
    EXPECT_EQ(done.status, WalkStatus::Completed);
    EXPECT_EQ(done.lines, 50u);
    // The 50 folders and Data itself.
    EXPECT_EQ(progress.folders.load(), 51u);
    EXPECT_EQ(progress.files.load(), 50u);
    EXPECT_FALSE(progress.folder().empty());

    std::atomic<bool> cancel{false};
    int seen = 0;
    WalkControl cc = threads(0);
    cc.cancel = &cancel;
    cc.afterFolder = [&] {
        if (++seen == 3)
            cancel = true;
    };
    LineCollector partial;
    EXPECT_EQ(LiesNamen(d, "*.*", partial, false, cc).status, WalkStatus::Cancelled);
    // Only an upper bound: a cancelled walk promises no particular number of lines, unlike one
    // ended by the stop flag.
    EXPECT_LT(partial.lines.size(), 50u);

    LineCollector none;
    const WalkResult missing = LiesVerzeichnisse(t.path("missing"), "*.*", none);
    EXPECT_EQ(missing.status, WalkStatus::Unreadable);
    EXPECT_EQ(missing.error, ENOENT);
    BranchListingOptions o;
    o.root = t.path("missing");
    // The header is missing as well: a root that cannot be read gives no lines at all.
    EXPECT_TRUE(listing(BranchCommand::Summary, o).empty());
    EXPECT_TRUE(listing(BranchCommand::Names, o).empty());
    // An empty branch (an item outside the file system) names no folder, not "/".
    o.root.clear();
    BranchOutcome outcome;
    EXPECT_TRUE(listing(BranchCommand::Dirs, o, &outcome).empty());
    EXPECT_EQ(outcome.walk.status, WalkStatus::Unreadable);
}

// With few descriptors to spare, folders whose parents gave theirs up are opened from the
// branch root, component by component; the listing stays the same.
TEST(BranchWalk, FewDescriptorsChangeNothing) {
    TempTree t;
    std::string rel = "T";
    // Each level holds a leaf folder with one file and the folder that leads on, so the walk has a
    // branch to take at each of the 60 depths.
    for (int depth = 0; depth < 60; ++depth) {
        t.file(rel + "/leaf" + std::to_string(depth) + "/f.txt", depth);
        rel += "/z" + std::to_string(depth);
    }
    t.file(rel + "/bottom.txt", 1);
    const std::string root = t.path("T");
    Reference ref(root);
    // Worked out before the limit goes down, so that only the walks under test run short of
    // descriptors.
    const Lines expected = ref.names();

    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    struct rlimit few = saved;
    // Only the soft limit is lowered. The hard one stays, so the old value can be set again
    // without special rights. 40 is less than the 61 folders of the chain, so a walk cannot hold
    // one open for each level.
    few.rlim_cur = 40;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    const Lines one = names(root, "*.*", false, threads(0));
    const Lines two = names(root, "*.*", false, threads(2));
    const Lines details = all(root, "*.*", false, {}, threads(2));
    ::setrlimit(RLIMIT_NOFILE, &saved);
    // The comparisons wait until the limit is restored, and ref.all() in the last one also needs
    // its descriptors back.
    EXPECT_EQ(one, expected);
    EXPECT_EQ(two, expected);
    EXPECT_EQ(details, ref.all({}));
}

TEST(BranchWalk, NameListingHeaderHasTheDateLineOnTop) {
    TempTree t;
    t.file("Data/x");
    BranchListingOptions o;
    o.root = t.path("Data");
    // When set, this folder stands in the header in place of the root; the file lines still begin
    // with the root.
    o.headerFolder = "/some/current";
    // At midnight exactly the header shows the date alone, without 00:00:00.
    o.now = LocalTime(2003, 2, 3, 0, 0, 0);
    EXPECT_EQ(listing(BranchCommand::Names, o),
              (Lines{"          03.02.2003", "          </some/current>", o.root + "/x"}));
    o.header = false;
    EXPECT_EQ(listing(BranchCommand::Names, o), (Lines{o.root + "/x"}));
}
