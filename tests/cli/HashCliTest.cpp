// SPDX-License-Identifier: GPL-3.0-or-later
// hash: checksum lists of a branch, verified by coreutils' own tools; hash --check against
// sha256sum -c on the same lists; export --checksum and compare --content.

#include "CliRun.h"
#include "Files.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using Result = CliResult;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

// Awkward names, a FIFO, a link, a hidden folder (not entered) and a subfolder.
struct Branch {
    TempTree t;
    std::string d;
    std::vector<std::string> files; // relative paths of the regular files listed
    Branch() {
        const std::string names[] = {
            "plain.txt",        "with space",   "back\\slash", "line\nbreak",
            "carriage\rreturn", "tab\tname",    "-dash",       "*star",
            "(paren) = x",      "\xC3\xA4rger", "not\xFFutf8", "sub/deeper/inner.bin",
            "Sub2/b",           "empty",
        };
        for (const std::string& n : names) {
            WriteFile(t.file("D/" + n), n == "empty" ? std::string() : "content of " + n);
            files.push_back(n);
        }
        t.file("D/.hidden/never.txt", 3);
        t.link("plain.txt", "D/link");
        ::mkfifo(t.path("D/fifo").c_str(), 0644);
        d = t.path("D");
    }
    // What the coreutils tool prints for each file, run in the branch's folder.
    std::vector<std::string> expected(const std::string& tool) const {
        std::vector<std::string> lines;
        for (const std::string& f : files) {
            const Result r =
                RunShell("cd " + ShellQuote(d) + " && " + tool + " -- " + ShellQuote(f));
            EXPECT_EQ(r.code, 0) << r.err;
            lines.push_back(r.out);
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }
};

std::vector<std::string> sortedLines(const std::string& out) {
    // Lines of a list may hold an escaped line break only: "\n" in the text ends each.
    std::vector<std::string> lines;
    for (const std::string& l : linesOf(out))
        lines.push_back(l + "\n");
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

// Every algorithm's list holds the lines its coreutils tool writes, byte for byte, and the
// tool's check passes on it as it stands: FIFO, link and hidden folder left out, nothing
// hangs on the FIFO.
TEST(HashCli, ListsAreThoseOfTheToolsAndTheirChecksPass) {
    Branch b;
    struct Tool {
        const char* algorithm;
        const char* tool;
        const char* check;
    };
    const Tool tools[] = {
        {"sha256", "sha256sum", "sha256sum -c"}, {"sha512", "sha512sum", "sha512sum -c"},
        {"sha1", "sha1sum", "sha1sum -c"},       {"md5", "md5sum", "md5sum -c"},
        {"blake2b", "b2sum", "b2sum -c"},
    };
    for (const Tool& tool : tools) {
        const Result r = RunCli(std::string("hash --algorithm ") + tool.algorithm + " --relative " +
                                ShellQuote(b.d));
        ASSERT_EQ(r.code, 0) << tool.algorithm << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(sortedLines(r.out), b.expected(tool.tool)) << tool.algorithm;
        WriteFile(b.t.path("list"), r.out);
        const Result check = RunShell("cd " + ShellQuote(b.d) + " && " + tool.check + " " +
                                      ShellQuote(b.t.path("list")));
        EXPECT_EQ(check.code, 0) << tool.algorithm << check.out << check.err;
        EXPECT_EQ(linesOf(check.out).size(), b.files.size());
    }
    // The default is SHA-256; full paths without --relative, in list order of path.
    const Result full = RunCli("hash " + ShellQuote(b.d));
    ASSERT_EQ(full.code, 0) << full.err;
    const std::vector<std::string> lines = linesOf(full.out);
    ASSERT_EQ(lines.size(), b.files.size());
    auto at = [&](const std::string& name) {
        const std::string tail = "  " + b.d + "/" + name;
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].size() >= tail.size() &&
                lines[i].compare(lines[i].size() - tail.size(), tail.size(), tail) == 0)
                return i;
        return lines.size();
    };
    EXPECT_EQ(at("with space"), lines.size() - 1) << full.out;
    EXPECT_LT(at("plain.txt"), at("sub/deeper/inner.bin")) << full.out;
    EXPECT_LT(at("sub/deeper/inner.bin"), at("Sub2/b")) << full.out;
    EXPECT_EQ(RunShell("sha256sum -c --quiet <<'EOF'\n" + full.out + "EOF").code, 0);
}

// XXH128 lines are those of xxh128sum, and xxhsum -c passes on them: names with a
// backslash stand as they are there (xxhsum reads no escapes).
TEST(HashCli, Xxh128ListsAreThoseOfXxhsum) {
    Branch b;
    b.files.erase(std::remove_if(b.files.begin(), b.files.end(),
                                 [](const std::string& f) {
                                     return f.find_first_of("\n\r") != std::string::npos;
                                 }),
                  b.files.end());
    ::unlink(b.t.path("D/line\nbreak").c_str());
    ::unlink(b.t.path("D/carriage\rreturn").c_str());
    const Result r = RunCli("hash --algorithm xxh128 --relative " + ShellQuote(b.d));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(sortedLines(r.out), b.expected("xxh128sum"));
    WriteFile(b.t.path("list"), r.out);
    const Result check =
        RunShell("cd " + ShellQuote(b.d) + " && xxhsum -c " + ShellQuote(b.t.path("list")));
    EXPECT_EQ(check.code, 0) << check.out << check.err;
}

// --check reports as sha256sum -c does, line for line, warning for warning, exit code for
// exit code: matches, a changed file, a missing one, a folder, malformed lines, BSD lines,
// comments; with --quiet and --ignore-missing.
TEST(HashCli, CheckAnswersAsSha256sum) {
    Branch b;
    const Result list = RunCli("hash --relative " + ShellQuote(b.d));
    ASSERT_EQ(list.code, 0);
    const std::string good = list.out;
    const std::string zero(64, '0');
    WriteFile(b.t.path("D/plain.txt"), "changed"); // FAILED
    const std::string bsd =
        RunShell("cd " + ShellQuote(b.d) + " && sha256sum --tag -- -dash 'with space'").out;
    struct Case {
        const char* what;
        std::string list;
        std::string options;
    };
    const Case cases[] = {
        {"mixed", good + zero + "  missing\n" + "bad line\n# comment\n\n" + bsd + zero + "  sub\n",
         ""},
        {"quiet", good + zero + "  missing\n", "--quiet"},
        {"ignore missing", good + zero + "  missing\n", "--ignore-missing"},
        {"only missing, ignored", zero + "  missing\n", "--ignore-missing"},
        {"nothing proper", "junk\nmore junk\n", ""},
        {"all match", bsd, ""},
    };
    for (const Case& c : cases) {
        WriteFile(b.t.path("list"), c.list);
        const std::string in = "cd " + ShellQuote(b.d) + " && ";
        const Result ours = RunShell(in + LISTAVO_CLI + " hash --check " +
                                     ShellQuote(b.t.path("list")) + " " + c.options);
        const Result theirs =
            RunShell(in + "sha256sum -c " + ShellQuote(b.t.path("list")) + " " + c.options);
        EXPECT_EQ(ours.code, theirs.code) << c.what << "\n" << ours.err;
        EXPECT_EQ(ours.out, theirs.out) << c.what;
        std::string err = theirs.err;
        for (size_t at = 0; (at = err.find("sha256sum: ", at)) != std::string::npos;)
            err.replace(at, 11, "listavo-cli: ");
        EXPECT_EQ(ours.err, err) << c.what;
    }
    // Standard input as the list; a list that cannot be opened.
    const Result piped = RunShell("cd " + ShellQuote(b.d) + " && " + LISTAVO_CLI +
                                  " hash --check - < " + ShellQuote(b.t.path("list")));
    EXPECT_EQ(piped.code, 0) << piped.err;
    EXPECT_EQ(RunCli("hash --check " + ShellQuote(b.t.path("no-list"))).code, 1);
    EXPECT_EQ(RunCli("hash --check x " + ShellQuote(b.d)).code, 2); // a list or a folder
}

// A FIFO in the tree is never opened (the command ends); a file and a folder that cannot be
// read are named on standard error, the exit code is 3, the other lines are there.
TEST(HashCli, UnreadableFilesAndFoldersGiveExitThree) {
    Branch b;
    b.t.file("D/locked/in.txt", 1);
    ASSERT_EQ(RunShell("chmod -R a+rX " + ShellQuote(b.t.path(""))).code, 0);
    b.t.mode("D/plain.txt", 0);
    b.t.mode("D/locked", 0);
    const std::string as = AsNobodyPrefix();
    if (!as.empty() && RunShell("command -v setpriv").code != 0)
        GTEST_SKIP() << "running as root without setpriv to drop privileges";
    const Result r =
        RunShell("timeout 60 " + as + LISTAVO_CLI + " hash --relative " + ShellQuote(b.d));
    b.t.mode("D/locked", 0755);
    EXPECT_EQ(r.code, 3) << r.err;
    EXPECT_NE(r.err.find("cannot read file plain.txt: Permission denied"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("cannot read folder " + b.d + "/locked: Permission denied"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(linesOf(r.out).size(), b.files.size() - 1) << r.out;
}

// export --checksum: every regular file's checksum in JSON and CSV, checked by the export's
// checker against the disk; compare --content finds a file with one bit flipped and its
// time set back, which a compare without it cannot see.
TEST(HashCli, ExportWithChecksumsAndCompareContentFindSilentChanges) {
    Branch b;
    const std::string snap = b.t.path("snap.json");
    const Result exported = RunCli("export --format json --checksum sha256 --output " +
                                   ShellQuote(snap) + " " + ShellQuote(b.d));
    ASSERT_EQ(exported.code, 0) << exported.err;
    const Result checked = RunShell(std::string("python3 ") + LISTAVO_EXPORT_CHECK + " " +
                                    ShellQuote(snap) + " " + ShellQuote(b.d));
    EXPECT_EQ(checked.code, 0) << checked.out << checked.err;
    const std::string csv = b.t.path("snap.csv");
    ASSERT_EQ(RunCli("export --format csv --checksum sha256 --output " + ShellQuote(csv) + " " +
                     ShellQuote(b.d))
                  .code,
              0);
    const Result csvChecked = RunShell(std::string("python3 ") + LISTAVO_EXPORT_CHECK + " --csv " +
                                       ShellQuote(csv) + " " + ShellQuote(snap));
    EXPECT_EQ(csvChecked.code, 0) << csvChecked.out << csvChecked.err;

    // One bit flipped, the time set back as it was.
    const std::string victim = b.t.path("D/sub/deeper/inner.bin");
    std::string bytes = ReadFile(victim);
    bytes[3] ^= 0x01;
    ASSERT_EQ(RunShell("cp -p " + ShellQuote(victim) + " " + ShellQuote(b.t.path("stamp"))).code,
              0);
    WriteFile(victim, bytes);
    ASSERT_EQ(RunShell("touch -r " + ShellQuote(b.t.path("stamp")) + " " + ShellQuote(victim)).code,
              0);

    const Result plain = RunCli("compare " + ShellQuote(snap));
    EXPECT_EQ(plain.code, 0) << plain.out << plain.err;
    const Result content = RunCli("compare --content " + ShellQuote(snap));
    EXPECT_EQ(content.code, 1) << content.err;
    EXPECT_EQ(content.out, "! sub/deeper/inner.bin\n0 new, 0 gone, 0 changed, 1 content changed\n");

    // A snapshot without checksums cannot be compared by content.
    const std::string bare = b.t.path("bare.json");
    ASSERT_EQ(
        RunCli("export --format json --output " + ShellQuote(bare) + " " + ShellQuote(b.d)).code,
        0);
    const Result refused = RunCli("compare --content " + ShellQuote(bare));
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find("holds no checksums"), std::string::npos) << refused.err;
    EXPECT_EQ(RunCli("export --format html --checksum md5 " + ShellQuote(b.d)).code, 2);
}
