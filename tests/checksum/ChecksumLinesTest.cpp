// SPDX-License-Identifier: GPL-3.0-or-later
// The digests against coreutils' own tools, and the lines of a checksum list: written and
// read back as sha256sum writes and reads them.

#include "ChecksumLines.h"
#include "ChecksumAlgorithm.h"
#include "CliRun.h"
#include "Files.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <string>

using namespace listavo;

namespace {

struct Tool {
    ChecksumAlgorithm algorithm;
    const char* command; // prints "HEX  -" (xxh128sum "HEX  stdin") for standard input
};

const Tool kTools[] = {
    {ChecksumAlgorithm::Sha256, "sha256sum"}, {ChecksumAlgorithm::Sha512, "sha512sum"},
    {ChecksumAlgorithm::Sha1, "sha1sum"},     {ChecksumAlgorithm::Md5, "md5sum"},
    {ChecksumAlgorithm::Blake2b, "b2sum"},    {ChecksumAlgorithm::Xxh128, "xxh128sum"},
};

} // namespace

// Each algorithm's digest is the one its command-line tool prints, for an empty input, a
// short one and one longer than the tools' blocks.
TEST(ChecksumAlgorithm, DigestsAreThoseOfTheTools) {
    std::string large(300000, '\0');
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = char(i * 7919 % 251);
    TempTree t;
    for (const std::string& data : {std::string(), std::string("abc\n"), large}) {
        const std::string file = t.file("in");
        WriteFile(file, data);
        for (const Tool& tool : kTools) {
            const CliResult r = RunShell(std::string(tool.command) + " < " + ShellQuote(file));
            ASSERT_EQ(r.code, 0) << tool.command << r.err;
            EXPECT_EQ(DigestHex(tool.algorithm, data), r.out.substr(0, r.out.find(' ')))
                << tool.command << " of " << data.size() << " bytes";
            EXPECT_EQ(DigestHex(tool.algorithm, data).size(), ChecksumHexLength(tool.algorithm));
        }
    }
}

// The lines of awkward names, byte for byte as sha256sum and xxh128sum write them, and read
// back to the same name.
TEST(ChecksumLines, WrittenAsTheToolsWriteThemAndReadBack) {
    const std::string names[] = {
        "plain.txt",
        "with space",
        "back\\slash",
        "line\nbreak",
        "carriage\rreturn",
        "tab\there",
        "-dash",
        "*star",
        "(paren) = x",
        "SHA256 (x) = y",
        "\xC3\xA4\xC3\xB6\xC3\xBC",
        "not\xFFutf8",
        " lead",
        "trail ",
        "\\\\n",
    };
    TempTree t;
    for (const std::string& name : names) {
        const std::string file = t.file(name);
        WriteFile(file, name);
        for (const Tool& tool : {kTools[0], kTools[5]}) {
            // xxh128sum writes a line break in a name as it is, which no list can hold.
            if (tool.algorithm == ChecksumAlgorithm::Xxh128 &&
                name.find_first_of("\n\r") != std::string::npos)
                continue;
            const CliResult r = RunShell("cd " + ShellQuote(t.path("")) + " && " + tool.command +
                                         " -- " + ShellQuote(name));
            ASSERT_EQ(r.code, 0) << r.err;
            const std::string line =
                ChecksumLine(tool.algorithm, DigestHex(tool.algorithm, name), name);
            EXPECT_EQ(line, r.out) << tool.command << " of " << name;

            ParsedChecksumLine parsed;
            ASSERT_TRUE(ParseChecksumLine(line.substr(0, line.size() - 1), tool.algorithm, parsed))
                << line;
            EXPECT_EQ(parsed.name, name);
            EXPECT_EQ(parsed.hex, DigestHex(tool.algorithm, name));
            EXPECT_FALSE(parsed.tagged);
        }
    }
}

// What a check takes and what it counts as improperly formatted, as sha256sum -c does.
TEST(ChecksumLines, ReadsGnuAndBsdLinesAndRefusesMalformedOnes) {
    const std::string hex(64, 'a');
    const std::string md5(32, 'b');
    struct Case {
        std::string line;
        bool ok;
        std::string name;
        std::optional<ChecksumAlgorithm> tagged;
    };
    const Case cases[] = {
        {hex + "  f", true, "f", {}},
        {hex + " *f", true, "f", {}},                       // binary mark
        {"  " + hex + "  f", true, "f", {}},                // blanks before
        {hex + "  f\r", true, "f", {}},                     // CRLF list
        {std::string(64, 'A') + "  f", true, "f", {}},      // upper-case hex
        {"\\" + hex + "  a\\\\b\\nc", true, "a\\b\nc", {}}, // escaped
        {"SHA256 (x y) = " + hex, true, "x y", ChecksumAlgorithm::Sha256},
        {"SHA256 (a) b) = " + hex, true, "a) b", ChecksumAlgorithm::Sha256},
        {"MD5 (m) = " + md5, true, "m", ChecksumAlgorithm::Md5},
        {"BLAKE2b (b) = " + std::string(128, 'c'), true, "b", ChecksumAlgorithm::Blake2b},
        {"\\SHA256 (a\\\\b) = " + hex, true, "a\\b", ChecksumAlgorithm::Sha256},
        {hex + " f", false, "", {}},                    // one blank
        {hex.substr(1) + "  f", false, "", {}},         // too short
        {hex + "a  f", false, "", {}},                  // too long
        {std::string(63, 'a') + "g  f", false, "", {}}, // not hex
        {hex + "  ", false, "", {}},                    // no name
        {"\\" + hex + "  a\\qb", false, "", {}},        // an escape that is none
        {"SHA256 (x) = " + md5, false, "", {}},         // the tag's length differs
        {"SHA999 (x) = " + hex, false, "", {}},         // no such tag
        {"garbage", false, "", {}},
    };
    for (const Case& c : cases) {
        ParsedChecksumLine p;
        EXPECT_EQ(ParseChecksumLine(c.line, ChecksumAlgorithm::Sha256, p), c.ok) << c.line;
        if (!c.ok)
            continue;
        EXPECT_EQ(p.name, c.name) << c.line;
        EXPECT_EQ(p.tagged, c.tagged) << c.line;
    }
    EXPECT_TRUE(ChecksumLineIgnored(""));
    EXPECT_TRUE(ChecksumLineIgnored("# a comment"));
    EXPECT_TRUE(ChecksumLineIgnored("\r"));
    EXPECT_FALSE(ChecksumLineIgnored(" # not one"));
}

// Names in messages, quoted as coreutils quotes them.
TEST(ChecksumLines, NamesInMessagesAreQuotedForTheShell) {
    EXPECT_EQ(QuotedName("plain/name.txt"), "plain/name.txt");
    EXPECT_EQ(QuotedName("a b"), "'a b'");
    EXPECT_EQ(QuotedName("it's"), "'it'\\''s'");
    EXPECT_EQ(QuotedName("x\ny"), "'x'$'\\n''y'");
    bool escaped = false;
    EXPECT_EQ(CheckedName("a\\b", escaped), "a\\b");
    EXPECT_FALSE(escaped);
    EXPECT_EQ(CheckedName("a\\b\nc", escaped), "a\\\\b\\nc");
    EXPECT_TRUE(escaped);
}
