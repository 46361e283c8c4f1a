// SPDX-License-Identifier: GPL-3.0-or-later
// hash: the checksum of every file of a branch, one line each in the form of sha256sum and
// its kin; hash --check: verifies such a list as sha256sum -c does.

#include "CliCommand.h"

#include "ChecksumCheck.h"
#include "ChecksumLines.h"
#include "FileList.h"
#include "HashListing.h"
#include "StandardOutput.h"
#include "TextFormat.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>

namespace listavo::cli {

namespace {

// Offers one subcommand with two jobs: listing the checksums of a branch, or verifying an existing
// list. Registration binds the command line to one shared Options object and, once the command is
// parsed, stores a runner in the registry; no checksum work starts until the program calls that
// runner. Both runners turn the options into the settings of a library call, send result lines
// through a StdoutSink and messages to printError, and hand over the same cancel flag. Each then
// maps the outcome to an exit code, testing for a failed output before a cancelled run.
struct Options {
    std::string algorithm = "sha256";
    std::string mask = "*";
    bool relative = false;
    std::string check;
    bool quiet = false;
    bool ignoreMissing = false;
    // -1 lies outside the 0 to 64 the option accepts, so it stands for "not given", while an
    // explicit 0 keeps its own meaning of walking in one thread.
    int threads = -1;
    int readers = -1;
    std::string folder;
};

ChecksumAlgorithm algorithmOf(const Options& o) {
    return ChecksumAlgorithmNamed(o.algorithm).value_or(ChecksumAlgorithm::Sha256);
}

int runHash(const Options& o) {
    HashListingOptions options;
    options.root =
        o.folder.empty() ? FileList::WorkingFolder() : FileList::CanonicalFolder(o.folder);
    options.mask = o.mask;
    options.relative = o.relative;
    options.algorithm = algorithmOf(o);
    options.readers = o.readers;
    HashListingControl control;
    // A signal raises this flag, and so does a failed write in StdoutSink, so a full disk or a
    // closed pipe stops the listing just as Ctrl-C does.
    control.cancel = &CancelRequested();
    control.threads = o.threads;
    control.onUnreadable = [](const UnreadableFolder& f) {
        printError("cannot read folder " + DisplayName(f.path) + ": " + std::strerror(f.error));
    };
    control.onProblem = [](const ChecksumProblem& p) { printError(ChecksumProblemText(p)); };
    StdoutSink out;
    const HashListingOutcome outcome = RunHashListing(options, out, control);
    if (outcome.walk.status == WalkStatus::Unreadable) {
        printError("cannot read folder " + DisplayName(options.root) + ": " +
                   std::strerror(outcome.walk.error));
        return ExitFolder;
    }
    // Must come before the test for Cancelled: a failed write raises the cancel flag itself, so in
    // the other order a full disk would end as an interruption, without its message.
    if (out.failed())
        return out.finish();
    // When a signal caused the stop, main replaces this code with 128 plus the signal's number,
    // for example 130 for Ctrl-C.
    if (outcome.walk.status == WalkStatus::Cancelled)
        return ExitInterrupted;
    // Gaps show only in the exit code: one unreadable folder with 0 problems already gives
    // ExitIncomplete, although the lines written before stay on the output.
    return outcome.walk.unreadable.empty() && outcome.problems == 0 ? ExitOk : ExitIncomplete;
}

int runCheck(const Options& o) {
    CheckOptions options;
    options.algorithm = algorithmOf(o);
    options.quiet = o.quiet;
    options.ignoreMissing = o.ignoreMissing;
    options.readers = o.readers;
    options.cancel = &CancelRequested();
    std::ifstream file;
    // Points at standard input or at the file above, which is declared outside the branch so that
    // it stays open until the check is done.
    std::istream* list = &std::cin;
    if (o.check != "-") {
        file.open(o.check, std::ios::binary);
        if (!file) {
            printError(QuotedName(o.check) + ": " + std::strerror(errno));
            return ExitFolder;
        }
        list = &file;
    }
    StdoutSink out;
    // The sink takes whole lines, so each result gets its line break here: "a.txt: OK" goes out as
    // "a.txt: OK\n". Reusing one string spares an allocation for most lines.
    std::string block;
    const CheckReport report = CheckChecksumList(
        *list, o.check == "-" ? "standard input" : o.check, options,
        [&](std::string_view line) {
            block.assign(line);
            block += '\n';
            out.write(block);
        },
        [&](std::string_view message) { printError(std::string(message)); });
    if (out.failed())
        return out.finish("the check");
    if (report.cancelled)
        return ExitInterrupted;
    return report.exitCode();
}

} // namespace

void registerHashCommands(Registry& r) {
    // Shared because the parser writes into these fields after this function has returned; the
    // callback's copy of the pointer keeps them alive until then, and the stored runner's copy
    // until the work is done.
    auto opt = std::make_shared<Options>();
    auto* sub = r.app.add_subcommand(
        "hash",
        "The checksum of every file of the folder and below, one line each in list order of "
        "path, as sha256sum and its kin write them (\"HEX  PATH\"; a name with a backslash or "
        "a line break escaped, the line then beginning with \"\\\"), so that sha256sum -c "
        "(xxhsum -c for xxh128) verifies the text as it stands. Links are not followed; "
        "FIFOs, sockets and devices are never opened. With --check FILE, verifies such a "
        "list instead, as sha256sum -c does: exit code 0 when every file matched, 1 "
        "otherwise. Without --check, 3 when folders or files could not be read.");
    sub->add_option("--algorithm", opt->algorithm,
                    "sha256 (default), sha512, sha1, md5, blake2b (BLAKE2b-512, as b2sum) or "
                    "xxh128 (XXH3 128-bit, as xxh128sum); with --check, the algorithm of the "
                    "list's lines in the form \"HEX  PATH\" (lines \"TAG (PATH) = HEX\" name "
                    "their own)")
        ->check(CLI::IsMember({"sha256", "sha512", "sha1", "md5", "blake2b", "xxh128"}));
    auto* mask = sub->add_option("--mask", opt->mask,
                                 "only files whose names match (\"*\" any run, \"?\" one "
                                 "character, letter case ignored; default \"*\" = all); every "
                                 "folder is still walked");
    mask->check(CLI::Validator(
        [](const std::string& m) {
            return m.find('/') == std::string::npos ? std::string()
                                                    : std::string("a mask holds no \"/\"");
        },
        ""));
    auto* relative = sub->add_flag("--relative", opt->relative,
                                   "paths relative to FOLDER instead of full paths");
    auto* check = sub->add_option("--check", opt->check,
                                  "verify the checksum list FILE (\"-\": standard input) "
                                  "instead of listing: \"PATH: OK\", \"PATH: FAILED\" or "
                                  "\"PATH: FAILED open or read\" per line, warnings on "
                                  "standard error")
                      ->type_name("FILE");
    sub->add_flag("--quiet", opt->quiet, "with --check: no line for a file that matched")
        ->needs(check);
    sub->add_flag("--ignore-missing", opt->ignoreMissing,
                  "with --check: pass over files that are not there")
        ->needs(check);
    addIntegerOption(sub, "--threads", opt->threads, 0, 64,
                     "threads walking the folders beside the writing one (default: one per "
                     "processor; 0 walks in one thread)");
    addIntegerOption(sub, "--readers", opt->readers, 1, 64,
                     "files read at once (default: one per processor, at least 2; on a "
                     "rotating disk one reads at a time whatever the number)");
    auto* folder = addFolderArgument(sub, opt->folder);
    // FOLDER, --mask and --relative shape a listing and mean nothing to a check, so giving one
    // together with --check is a usage error at parsing.
    folder->excludes(check);
    mask->excludes(check);
    relative->excludes(check);
    // Runs while the command line is being parsed, so it only records the work. main starts it
    // after CatchInterrupts(), which has to block the signals before any thread exists.
    sub->callback([&r, opt, check] {
        const bool checking = check->count() > 0;
        r.chosen = [opt, checking] { return checking ? runCheck(*opt) : runHash(*opt); };
    });
}

} // namespace listavo::cli
