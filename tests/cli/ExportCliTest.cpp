// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRun.h"
#include "Files.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <vector>

namespace {

using Result = CliResult;

// Reads the export back with Python's JSON parser and checks every field against lstat.
Result checkExport(const std::string& json, const std::string& root) {
    return RunShell("python3 " + ShellQuote(LISTAVO_EXPORT_CHECK) + " " + ShellQuote(json) + " " +
                    ShellQuote(root));
}

// Exports the branch at `folder` as `format` into the file `out`.
Result exportInto(const std::string& format, const std::string& out, const std::string& folder) {
    return RunCli("export --format " + format + " --output " + ShellQuote(out) + " " +
                  ShellQuote(folder));
}

// The check of a page in headless Chromium, run by Debian's Python, where Debian's
// WebDriver bindings are.
std::string browserCheck() {
    return "/usr/bin/python3 " + ShellQuote(LISTAVO_HTML_PAGE_CHECK) + " ";
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every kind of entry, awkward names, times and modes.
struct Awkward {
    TempTree t;
    std::string d;
    Awkward() {
        t.file("Data/plain.txt", 12, LocalTime(2021, 1, 15, 10, 0, 0));           // +01:00
        t.setTime("Data/plain.txt", LocalTime(2021, 7, 15, 10, 0, 0), 123456789); // +02:00
        t.file("Data/sparse.img", (uint64_t(5) << 30) + 7);                       // over 2^32
        t.file("Data/old.txt", 1, LocalTime(1850, 3, 1, 12, 0, 0));               // local mean time
        t.file("Data/before1970.txt", 1, LocalTime(1965, 5, 5, 5, 5, 5));
        t.file("Data/read-only.txt", 3);
        t.mode("Data/read-only.txt", 0444);
        t.file("Data/setuid", 4);
        t.mode("Data/setuid", 04755);
        t.dir("Data/sticky");
        t.mode("Data/sticky", 01777);
        t.dir("Data/setgid/empty");
        t.mode("Data/setgid", 02750);
        t.file("Data/<img src=x onerror=alert(1)>.txt");
        // Markup in names and targets: a path that closes a script element, a target too.
        t.file("Data/<img src=x onerror=window.pwned=1>.txt", 5);
        t.file("Data/</script><script>window.pwned=2</script>/inner.txt", 6);
        t.link("</script><script>window.pwned=3</script>", "Data/link-to-markup");
        // Formulas for a spreadsheet: only at the start of a field (a path in the root).
        for (const char* n : {"=SUM(A1)", "+1", "-x", "@cmd", "\tlead", "'quoted", "a,b"})
            t.file(std::string("Data/") + n, 1);
        for (const char* n : {"a\"b\\c", "tab\there", "line\nbreak", "cr\rhere",
                              "\xC3\x9C"
                              "ber",
                              "sep\xE2\x80\xA8line"})
            t.file(std::string("Data/names/") + n, 1);
        t.file("Data/\xF8starts-base64-with-plus", 2);
        t.file("Data/names/bad\xFFname", 2);
        t.file("Data/bad\xFE"
               "folder/inside.txt",
               3);
        t.file("Data/.hidden-file", 1);
        t.file("Data/.git/config", 100); // listed, not entered
        t.link("plain.txt", "Data/link-to-file");
        t.link("no/such/target", "Data/dangling");
        t.link("sticky", "Data/link-to-folder"); // never followed
        t.link("bad\xFFtarget", "Data/link-odd-target");
        if (::mkfifo(t.path("Data/fifo").c_str(), 0640) != 0)
            throw std::runtime_error("mkfifo");
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        const std::string sock = t.path("Data/sock");
        if (sock.size() < sizeof a.sun_path) {
            std::copy(sock.begin(), sock.end(), a.sun_path);
            (void)::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        }
        ::close(s);
        if (::geteuid() == 0) {
            const std::string nameless = t.file("Data/nameless-owner", 1);
            (void)::lchown(nameless.c_str(), 54321, 54321);
        }
        d = t.path("Data");
    }
};

} // namespace

// The document parses with a real JSON parser, and each entry says what lstat says: to the
// byte, the nanosecond, the permission bit and the raw bytes of names that are not UTF-8.
TEST(ExportCli, EveryEntryReadsBackAsOnDisk) {
    Awkward f;
    const std::string out = f.t.path("export.json");
    const Result r = exportInto("json", out, f.d);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    const Result check = checkExport(out, f.d);
    EXPECT_EQ(check.code, 0) << check.out << check.err;
    const std::string doc = ReadFile(out);
    EXPECT_NE(doc.find("\"headerStatus\":\"completed\""), std::string::npos);
    // The names are the names (JSON escaping only), not the text listings' escaped form.
    EXPECT_NE(doc.find("\"path\":\"names/line\\nbreak\""), std::string::npos);
    EXPECT_NE(doc.find("\"path\":\"names/a\\\"b\\\\c\""), std::string::npos);
    // One entry per line: the header, the entries, the closing members.
    std::istringstream lines(doc);
    std::vector<std::string> ls;
    for (std::string l; std::getline(lines, l);)
        ls.push_back(l);
    ASSERT_GT(ls.size(), 30u);
    EXPECT_EQ(ls.front().rfind("{\"format\":\"listavo-export\",", 0), 0u);
    EXPECT_EQ(ls.back().rfind("],\"walkFinished\":", 0), 0u);
    for (size_t i = 1; i + 1 < ls.size(); ++i)
        EXPECT_EQ(ls[i].rfind("{\"path\":", 0), 0u) << ls[i];
    EXPECT_EQ(filesIn(f.t.root()), (std::vector<std::string>{"Data", "export.json"}));

    // Standard output carries the same document; its header cannot know the end.
    const Result piped = RunShell(std::string(LISTAVO_CLI) + " export --format json " +
                                  ShellQuote(f.d) + " | cat > " + ShellQuote(out));
    EXPECT_EQ(piped.code, 0) << piped.err;
    const Result check2 = checkExport(out, f.d);
    EXPECT_EQ(check2.code, 0) << check2.out << check2.err;
    EXPECT_NE(ReadFile(out).find("\"headerStatus\":\"streamed\""), std::string::npos);
}

// The CSV parses with Python's csv module (RFC 4180, CRLF, UTF-8 without BOM) and, once
// the formula guard is taken off, says exactly what the JSON export says.
TEST(ExportCli, CsvSaysWhatTheJsonSays) {
    Awkward f;
    const std::string json = f.t.path("x.json"), csv = f.t.path("x.csv");
    ASSERT_EQ(exportInto("json", json, f.d).code, 0);
    const Result r = exportInto("csv", csv, f.d);
    EXPECT_EQ(r.code, 0) << r.err;
    const Result check = RunShell("python3 " + ShellQuote(LISTAVO_EXPORT_CHECK) + " --csv " +
                                  ShellQuote(csv) + " " + ShellQuote(json));
    EXPECT_EQ(check.code, 0) << check.out << check.err;
    const std::string text = ReadFile(csv);
    for (const char* guarded :
         {"\r\n\"'=SUM(A1)\",file,", "\r\n\"'@cmd\",", "\r\n\"'-x\",", "\r\n\"'\tlead\",",
          "\r\n\"''quoted\",", "\r\n\"a,b\",file,", "\r\n\"names/line\nbreak\",file,"})
        EXPECT_NE(text.find(guarded), std::string::npos) << guarded;
    // Standard output carries the same rows.
    const Result piped = RunCli("export --format csv " + ShellQuote(f.d));
    EXPECT_EQ(piped.code, 0);
    EXPECT_EQ(piped.out, text);
}

// The web page's data parses with Python's JSON parser and says what the JSON export says
// (checked against lstat here too), names as the text listings show them; no name ends a
// script element, and the page loads nothing from elsewhere. Standard output, the same.
TEST(ExportCli, HtmlPageSaysWhatTheJsonSays) {
    Awkward f;
    const std::string json = f.t.path("x.json"), html = f.t.path("x.html");
    ASSERT_EQ(exportInto("json", json, f.d).code, 0);
    const Result checkJson = checkExport(json, f.d);
    EXPECT_EQ(checkJson.code, 0) << checkJson.out << checkJson.err;
    const Result r = exportInto("html", html, f.d);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    const std::string checkHtml =
        "python3 " + ShellQuote(LISTAVO_EXPORT_CHECK) + " --html " + ShellQuote(html) + " ";
    const Result check = RunShell(checkHtml + ShellQuote(json));
    EXPECT_EQ(check.code, 0) << check.out << check.err;
    const std::string page = ReadFile(html);
    EXPECT_NE(page.find("\"\\u003c/script\\u003e\\u003cscript\\u003ewindow.pwned=3\\u003c/"
                        "script\\u003e\""),
              std::string::npos);
    EXPECT_EQ(page.find("<img"), std::string::npos);

    const Result piped = RunShell(std::string(LISTAVO_CLI) + " export --format html " +
                                  ShellQuote(f.d) + " | cat > " + ShellQuote(html));
    EXPECT_EQ(piped.code, 0) << piped.err;
    const Result check2 = RunShell(checkHtml + ShellQuote(json));
    EXPECT_EQ(check2.code, 0) << check2.out << check2.err;
}

// The page in a real browser (headless Chromium through WebDriver, from file://): the tree,
// expand and collapse, the search, the sorted table, names with markup shown as text and
// none of it run (tests/cli/check-html-page.py says what it does).
TEST(ExportCli, HtmlPageWorksInABrowser) {
    Awkward f;
    const std::string json = f.t.path("x.json"), html = f.t.path("x.html");
    ASSERT_EQ(exportInto("json", json, f.d).code, 0);
    ASSERT_EQ(exportInto("html", html, f.d).code, 0);
    const Result r = RunShell(browserCheck() + ShellQuote(html) + " " + ShellQuote(json));
    EXPECT_EQ(r.code, 0) << r.out << r.err;
}

// The mask selects what is no folder; every folder is still walked and exported.
TEST(ExportCli, MaskSelectsFilesNotFolders) {
    TempTree t;
    t.file("r/a.txt", 1);
    t.file("r/b.doc", 2);
    t.file("r/sub/c.TXT", 3);
    t.file("r/sub/d.doc", 4);
    const Result r = RunCli("export --format json --mask '*.txt' " + ShellQuote(t.path("r")));
    EXPECT_EQ(r.code, 0) << r.err;
    std::vector<std::string> paths;
    for (size_t at = r.out.find("{\"path\":\""); at != std::string::npos;
         at = r.out.find("{\"path\":\"", at + 1))
        paths.push_back(r.out.substr(at + 9, r.out.find('"', at + 9) - at - 9));
    // Files first, then subfolders' branches, each folder after its branch; the root last.
    EXPECT_EQ(paths, (std::vector<std::string>{"a.txt", "sub/c.TXT", "sub", "."}));
    EXPECT_NE(r.out.find("\"mask\":\"*.txt\""), std::string::npos);
    EXPECT_NE(r.out.find("\"totals\":{\"files\":2,\"folders\":2,\"links\":0,\"other\":0,"
                         "\"bytes\":4}}"),
              std::string::npos);

    const Result slash = RunCli("export --format json --mask 'sub/*' " + ShellQuote(t.path("r")));
    EXPECT_EQ(slash.code, 2);
    EXPECT_EQ(slash.out, "");
}

// Whatever goes wrong, the target is either the whole document or untouched, no temporary
// file stays behind, and standard output stays empty. An output that cannot be written
// fails before the walk (here: before the missing root is noticed).
TEST(ExportCli, OutputIsWholeOrNothing) {
    TempTree t;
    t.file("r/a.txt", 1);
    t.dir("out");
    const std::string root = ShellQuote(t.path("r"));
    const std::string missing = ShellQuote(t.path("no-such-folder"));
    struct Case {
        std::string output;
        std::string folder;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {t.path("out/none/x.json"), missing, 1,
         "cannot write " + t.path("out/none/x.json") + ": No such file or directory"},
        {t.path("out"), missing, 1, "cannot write " + t.path("out") + ": Is a directory"},
        {t.path("out/x.json"), missing, 1,
         "cannot read folder " + t.path("no-such-folder") + ": No such file or directory"},
    };
    for (const char* format : {"json", "csv", "html"})
        for (const Case& c : cases) {
            const Result r = RunCli("export --format " + std::string(format) + " --output " +
                                    ShellQuote(c.output) + " " + c.folder);
            EXPECT_EQ(r.code, c.code) << format << " " << c.output;
            EXPECT_EQ(r.out, "") << c.output;
            EXPECT_EQ(r.err, "listavo-cli: " + c.message + "\n") << format << " " << c.output;
            EXPECT_EQ(filesIn(t.path("out")), std::vector<std::string>{}) << c.output;
        }

    // An export into the branch it exports does not list its own half-written file.
    const std::string inside = t.path("r/self.json");
    EXPECT_EQ(RunCli("export --format json --output " + ShellQuote(inside) + " " + root).code, 0);
    EXPECT_EQ(ReadFile(inside).find(".part-"), std::string::npos);

    // A file that is replaced keeps its permissions; only the whole document replaces it.
    const std::string target = t.path("out/x.json");
    WriteFile(target, "old");
    ::chmod(target.c_str(), 0640);
    EXPECT_EQ(RunCli("export --format json --output " + ShellQuote(target) + " " + root).code, 0);
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(checkExport(target, t.path("r")).code, 0);
    EXPECT_EQ(filesIn(t.path("out")), std::vector<std::string>{"x.json"});

    // A file the user may not write is left alone (root may write anything: as nobody).
    const std::string as = AsNobodyPrefix();
    if (!as.empty() && RunShell("command -v setpriv").code != 0)
        GTEST_SKIP() << "running as root without setpriv to drop privileges";
    t.mode("", 0755);
    t.mode("out", 0777);
    ::chmod(target.c_str(), 0444);
    const Result denied = RunShell(as + LISTAVO_CLI + " export --format json --output " +
                                   ShellQuote(target) + " " + missing);
    EXPECT_EQ(denied.code, 1);
    EXPECT_EQ(denied.err, "listavo-cli: cannot write " + target + ": Permission denied\n");
    EXPECT_EQ(filesIn(t.path("out")), std::vector<std::string>{"x.json"});
}

// --output as the shell's ">" treats the name: a device is written as it is (a full one is
// an error), a link is followed and stays, a file with another link stays one file with its
// owner, group and mode.
TEST(ExportCli, OutputGoesWhereTheNameLeads) {
    TempTree t;
    t.file("r/a.txt", 1);
    t.dir("out");
    const std::string root = t.path("r");
    const bool asRoot = ::geteuid() == 0;
    struct stat st {};

    const Result full = exportInto("json", "/dev/full", root);
    EXPECT_EQ(full.code, 1);
    EXPECT_EQ(full.err, "listavo-cli: cannot write /dev/full: No space left on device\n");
    EXPECT_TRUE(::stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode));

    // Standard output by its name: the document comes out there, told it was streamed.
    const Result stdoutByName = exportInto("json", "/dev/stdout", root);
    EXPECT_EQ(stdoutByName.code, 0) << stdoutByName.err;
    EXPECT_NE(stdoutByName.out.find("\"headerStatus\":\"streamed\""), std::string::npos);
    EXPECT_NE(stdoutByName.out.find("\"status\":\"completed\""), std::string::npos);

    // A device node of the tree's own (as root), a FIFO with a reader, a link to a file.
    if (asRoot && ::mknod(t.path("out/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 &&
        ::access(t.path("out/null").c_str(), W_OK) == 0) {
        EXPECT_EQ(exportInto("csv", t.path("out/null"), root).code, 0);
        EXPECT_TRUE(::lstat(t.path("out/null").c_str(), &st) == 0 && S_ISCHR(st.st_mode));
        ::unlink(t.path("out/null").c_str());
    }
    ASSERT_EQ(::mkfifo(t.path("out/fifo").c_str(), 0600), 0);
    const Result fifo =
        RunShell("cat " + ShellQuote(t.path("out/fifo")) + " >" + ShellQuote(t.path("got.json")) +
                 " & " + LISTAVO_CLI + " export --format json --output " +
                 ShellQuote(t.path("out/fifo")) + " " + ShellQuote(root) + "; wait");
    EXPECT_EQ(fifo.code, 0) << fifo.err;
    EXPECT_TRUE(::lstat(t.path("out/fifo").c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
    EXPECT_EQ(checkExport(t.path("got.json"), root).code, 0);
    ::unlink(t.path("out/fifo").c_str());

    WriteFile(t.path("target.json"), "old");
    t.link("../target.json", "out/link.json");
    EXPECT_EQ(exportInto("json", t.path("out/link.json"), root).code, 0);
    EXPECT_TRUE(::lstat(t.path("out/link.json").c_str(), &st) == 0 && S_ISLNK(st.st_mode));
    EXPECT_EQ(checkExport(t.path("target.json"), root).code, 0);

    WriteFile(t.path("out/hard.json"), "old");
    ASSERT_EQ(::link(t.path("out/hard.json").c_str(), t.path("hard-too.json").c_str()), 0);
    ::chmod(t.path("out/hard.json").c_str(), 0604);
    if (asRoot) {
        ASSERT_EQ(::chown(t.path("out/hard.json").c_str(), 1234, 5678), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(t.path("out/hard.json").c_str(), &before), 0);
    EXPECT_EQ(exportInto("json", t.path("out/hard.json"), root).code, 0);
    ASSERT_EQ(::stat(t.path("out/hard.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, before.st_ino);
    EXPECT_EQ(st.st_nlink, 2u);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(st.st_uid, before.st_uid);
    EXPECT_EQ(st.st_gid, before.st_gid);
    EXPECT_EQ(checkExport(t.path("hard-too.json"), root).code, 0);
    EXPECT_EQ(filesIn(t.path("out")), (std::vector<std::string>{"hard.json", "link.json"}));
}

// Folders that cannot be read: named on standard error, exit code 3, and in the document
// both at its end and, in a file, in the header; each such folder's entry has its error.
TEST(ExportCli, UnreadableFoldersAreNamedInTheDocument) {
    TempTree t;
    t.file("Data/open/o.txt", 1);
    t.file("Data/closed/c.txt", 2);
    t.file("Data/no-exec/x.txt", 3);
    t.dir("Data/no-exec/sub");
    t.link("x.txt", "Data/no-exec/link");
    t.mode("", 0755);
    t.mode("Data/closed", 0000);
    t.mode("Data/no-exec", 0644);
    t.dir("out");
    t.mode("out", 0777);
    const std::string as = AsNobodyPrefix();
    if (!as.empty() && RunShell("command -v setpriv").code != 0)
        GTEST_SKIP() << "running as root without setpriv to drop privileges";
    const std::string d = t.path("Data"), out = t.path("out/x.json");
    const Result r = RunShell(as + LISTAVO_CLI + " export --format json --output " +
                              ShellQuote(out) + " " + ShellQuote(d));
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("cannot read folder " + d + "/closed: Permission denied\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("export incomplete: 3 folders could not be read"), std::string::npos)
        << r.err;
    const std::string doc = ReadFile(out);
    EXPECT_NE(doc.find("\"headerStatus\":\"incomplete\""), std::string::npos);
    EXPECT_NE(doc.find("\"status\":\"incomplete\",\"unreadable\":[{\"path\":\"closed\","
                       "\"error\":\"Permission denied\",\"errno\":13},{\"path\":\"no-exec\""),
              std::string::npos)
        << doc;
    // The entries of "no-exec" (read, not searched): path and type, every detail null,
    // never a made-up size, time, mode or owner. The check runs as the user who exported,
    // so that lstat fails where the export's status calls failed.
    EXPECT_NE(doc.find("{\"path\":\"no-exec/sub\",\"type\":\"folder\",\"size\":null,"
                       "\"mtime\":null,\"mode\":null,\"uid\":null,\"gid\":null,"
                       "\"owner\":null,\"group\":null,\"attributes\":null,\"ownFiles\":0"),
              std::string::npos)
        << doc;
    EXPECT_NE(doc.find("{\"path\":\"no-exec/link\",\"type\":\"link\",\"size\":null,"),
              std::string::npos);
    EXPECT_NE(doc.find("\"attributes\":null,\"target\":null}"), std::string::npos);
    // Debian's Python, which every user may run.
    const Result check = RunShell(as + "/usr/bin/python3 " + ShellQuote(LISTAVO_EXPORT_CHECK) +
                                  " " + ShellQuote(out) + " " + ShellQuote(d));
    EXPECT_EQ(check.code, 0) << check.out << check.err;
    // CSV: the same entries with empty fields.
    const std::string csv = t.path("out/x.csv");
    EXPECT_EQ(RunShell(as + LISTAVO_CLI + " export --format csv --output " + ShellQuote(csv) + " " +
                       ShellQuote(d))
                  .code,
              3);
    EXPECT_NE(ReadFile(csv).find("\r\nno-exec/x.txt,file,,,,,,,,,,,,,,,,,,\r\n"), std::string::npos)
        << ReadFile(csv);
    const Result checkCsv = RunShell("python3 " + ShellQuote(LISTAVO_EXPORT_CHECK) + " --csv " +
                                     ShellQuote(csv) + " " + ShellQuote(out));
    EXPECT_EQ(checkCsv.code, 0) << checkCsv.out << checkCsv.err;

    // The web page names them at its end, where the page's status comes from.
    const std::string html = t.path("out/x.html");
    const Result page = RunShell(as + LISTAVO_CLI + " export --format html --output " +
                                 ShellQuote(html) + " " + ShellQuote(d));
    EXPECT_EQ(page.code, 3);
    const Result checkHtml = RunShell("python3 " + ShellQuote(LISTAVO_EXPORT_CHECK) + " --html " +
                                      ShellQuote(html) + " " + ShellQuote(out));
    EXPECT_EQ(checkHtml.code, 0) << checkHtml.out << checkHtml.err;
    EXPECT_NE(
        ReadFile(html).find("\"status\":\"incomplete\",\"unreadable\":[{\"path\":\"closed\","),
        std::string::npos);
    // In the browser: at the page's top and at the folders in the tree.
    const Result shown = RunShell(browserCheck() + "--incomplete " + ShellQuote(html));
    EXPECT_EQ(shown.code, 0) << shown.out << shown.err;
}
