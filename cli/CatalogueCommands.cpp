// SPDX-License-Identifier: GPL-3.0-or-later
// catalogue: snapshots of folders kept in one catalogue, to be listed, searched and listed
// from again when the disk is gone (add, import, list, search, remove). Bad input gives one
// line on standard error and exit code 2, and leaves the catalogue as it was.

#include "CliCommand.h"

#include "Catalogue.h"
#include "ChecksumAlgorithm.h"
#include "ExportWalk.h"
#include "FileList.h"
#include "RecordedFiles.h"
#include "SnapshotImport.h"
#include "SnapshotOption.h"
#include "SnapshotTime.h"
#include "StandardOutput.h"
#include "TextFormat.h"
#include "VolumeLookup.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

namespace listavo::cli {

namespace {

// Runs the catalogue subcommands in two stages: parsing fills one shared Options and records a
// closure in the Registry, and the work runs when that closure is called after parsing. Each run
// function opens the catalogue itself, for reading only to list and search, for writing otherwise,
// and turns a CatalogueError into one message and an exit code. Adding is the longest path: the
// walk feeds an open add, a second thread may draw progress from shared counters, and nothing is
// kept until commit(). Output goes through a StdoutSink, whose failure decides the exit code in
// place of the usual result.
constexpr int ExitNoHits = 1;
// Here 1 means "nothing found", while elsewhere in the program it is ExitFolder, so a search has
// to report its own troubles as 2 to keep the two apart.
constexpr int ExitTrouble = 2;

// One struct serves all the subcommands registered below. Since exactly one of them is accepted
// per call, fields such as name, catalogue and snapshot can be bound to several subcommands
// without clashing.
struct Options {
    std::string catalogue;
    std::string name;
    bool replace = false;
    std::string checksum; // add --checksum ALGO
    std::string reuse;    // add --reuse NAME[@ID]
    // -1 stands for "not given": it lies outside the ranges the options accept (1 to 64 for
    // readers, 0 to 64 for threads), so it cannot be confused with a typed value, not even with
    // --threads 0.
    int readers = -1;
    int threads = -1;
    std::string folder;
    std::string file;
    std::string snapshot;
    bool caseSensitive = false;
    bool glob = false;
    bool count = false;
    // 0 is both the default and the typed value for "all hits".
    int limit = 0;
    std::string pattern;
};

std::string timeText(const timespec& t) {
    return SnapshotTimeText(LocalSnapshotTime(t.tv_sec, uint32_t(t.tv_nsec)));
}

// "1.5 GB", "340 MB", "12 kB", "17 bytes" (powers of 1000, as the disks are sold).
std::string bytesText(uint64_t n) {
    static const char* const units[] = {"kB", "MB", "GB", "TB", "PB"};
    if (n < 1000)
        return std::to_string(n) + " bytes";
    double v = double(n);
    // Starts one below the table, so the first division lands on kB. Numbers under 1000 have
    // already returned, so the loop runs at least once and the index is valid at the end.
    int unit = -1;
    // The bound on unit stops at PB, however large the number. Example: 1500000 is divided to 1500
    // (kB), then to 1.5 (MB), and prints as "1.5 MB".
    while (v >= 1000 && unit < 4) {
        v /= 1000;
        ++unit;
    }
    char text[32];
    // One decimal below 10 and none from there on keeps the text short: 1.5 GB, but 340 MB.
    std::snprintf(text, sizeof text, v < 10 ? "%.1f %s" : "%.0f %s", v, units[unit]);
    return text;
}

// "0:07", "12:34", "3:02:10".
std::string durationText(uint64_t seconds) {
    char text[32];
    // Hours appear only when there are some, and the leading field is not padded. Example: 10930
    // seconds give 3 hours, 182 % 60 = 2 minutes and 10 seconds, so "3:02:10".
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%llu:%02llu:%02llu",
                      static_cast<unsigned long long>(seconds / 3600),
                      static_cast<unsigned long long>(seconds / 60 % 60),
                      static_cast<unsigned long long>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%llu:%02llu",
                      static_cast<unsigned long long>(seconds / 60),
                      static_cast<unsigned long long>(seconds % 60));
    return text;
}

// Shows on a terminal how far the walk has come, every quarter second, on one line of
// standard error; nothing when standard error is no terminal. With checksums, how much is
// read of what the walk has found so far, the rate, the time left at that rate, and how
// many files kept an earlier snapshot's checksum.
class AddProgress {
public:
    // A null sums selects the plain line of folders and files, otherwise the checksum line is
    // shown. Both objects are read from the drawing thread, so they must outlive this one or at
    // least its stop().
    AddProgress(WalkProgress& progress, const ChecksumProgress* sums)
        : progress_(progress), sums_(sums) {
        // The thread starts in the constructor's body, not in the initialiser list, because run()
        // uses the mutex, the condition variable and done_, which are declared after thread_ and
        // would not exist yet.
        if (::isatty(STDERR_FILENO))
            thread_ = std::thread([this] { run(); });
    }
    // Covers the ways out that skip the explicit stop(), such as an exception from the walk:
    // destroying a std::thread that is still joinable would end the program.
    ~AddProgress() { stop(); }
    void stop() {
        // True when no thread was started (no terminal) and on a second call, so stop() can be
        // called by runAdd and again by the destructor.
        if (!thread_.joinable())
            return;
        {
            // Setting done_ under the mutex means run() cannot test it, find it false and then
            // miss the notification before it sleeps. The lock is released before the join, since
            // run() needs the mutex to wake up and leave its loop.
            std::lock_guard<std::mutex> lk(mutex_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
        // Goes back to the first column and erases the line. It comes after the join, so the
        // thread cannot draw over it again.
        std::cerr << "\r\033[K" << std::flush;
    }

private:
    std::string checksumLine() {
        // The counters are loaded once and the copies used throughout, so the amounts, the rate
        // and the time left in one line agree while the readers go on counting.
        const uint64_t done = sums_->bytesDone.load(), total = sums_->bytesTotal.load();
        std::string line = "read " + bytesText(done) + " of " + bytesText(total);
        const auto now = std::chrono::steady_clock::now();
        // The clock starts at the first line drawn, not at construction, and bytes read before
        // then are left out through startBytes_, so they do not inflate the rate.
        if (!measuring_) {
            measuring_ = true;
            started_ = now;
            startBytes_ = done;
        }
        const double elapsed = std::chrono::duration<double>(now - started_).count();
        // Waits for a full second of measuring, and for at least some bytes, before showing a
        // rate; this also keeps the division below from a zero rate. Example: 300 MB read in 2
        // seconds of 900 MB found gives 150 MB/s, and 600 / 150 = 4 seconds, "0:04 left".
        if (elapsed >= 1 && done > startBytes_) {
            const double rate = double(done - startBytes_) / elapsed;
            line += ", " + bytesText(uint64_t(rate)) + "/s";
            // The total grows while the walk still finds files, so the time left is only an
            // estimate. The test also keeps the unsigned subtraction from wrapping round.
            if (total > done)
                line +=
                    ", " + durationText(uint64_t(std::ceil(double(total - done) / rate))) + " left";
        }
        if (const uint64_t reused = sums_->filesReused.load())
            line += ", " + std::to_string(reused) + " reused";
        return line;
    }

    void run() {
        std::unique_lock<std::mutex> lk(mutex_);
        // Waiting releases the mutex, and drawing holds it. The loop ends as soon as done_ is set,
        // without sitting out the quarter second, and a walk shorter than that draws no line at
        // all.
        while (!cv_.wait_for(lk, std::chrono::milliseconds(250), [this] { return done_; })) {
            std::string line;
            if (sums_) {
                line = std::to_string(progress_.files.load()) + " files: " + checksumLine();
            } else {
                line = std::to_string(progress_.folders.load()) + " folders, " +
                       std::to_string(progress_.files.load()) +
                       " files: " + DisplayName(progress_.folder());
                progress_.requestFolder();
            }
            // Stays below 80 columns (76 and three dots make 79), because a line that wraps could
            // not be erased by the return and erase sequence, which reaches one row only.
            if (line.size() > 79)
                line = line.substr(0, 76) + "...";
            std::cerr << "\r\033[K" << line << std::flush;
        }
    }

    WalkProgress& progress_;
    const ChecksumProgress* sums_;
    // These three belong to checksumLine(), which only the drawing thread calls, so they need no
    // lock.
    bool measuring_ = false;
    std::chrono::steady_clock::time_point started_;
    uint64_t startBytes_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    // Guarded by mutex_.
    bool done_ = false;
};

// The checksums of an earlier snapshot, for the files whose size and time did not change
// since: matched by the path inside each snapshot.
class ReusedChecksums {
public:
    // Gives the earlier snapshot's own root as the base, so that the same relative path matches
    // even when the folder now lies somewhere else, such as under another mount point.
    explicit ReusedChecksums(const SnapshotFolders& earlier)
        : files_(earlier, earlier.info().root) {}
    // Returns true and fills in the checksum when the old one can stand, and false when the file
    // has to be read. False is the answer to each doubt: path unknown, no checksum kept, details
    // not known, no regular file, or a size or time that differs, down to the nanosecond.
    bool operator()(const ExportEntry& e, std::string& checksum) {
        const SourceEntry* before = files_.find(e.path);
        if (!before || before->checksum.empty() || !before->detailsKnown ||
            before->status.type != EntryType::File || before->status.size != e.size ||
            before->status.mtime.tv_sec != e.mtime.tv_sec ||
            before->status.mtime.tv_nsec != e.mtime.tv_nsec)
            return false;
        // The snapshot holds the digest as bytes, while the export expects hexadecimal text.
        checksum = HexOfDigestBytes(before->checksum);
        return true;
    }

private:
    RecordedFiles files_;
};

// Prints the message and returns the code, so callers can write "return fail(...)". It undoes
// nothing itself; runAdd relies on calling it before commit().
int fail(const std::string& message) {
    printError(DisplayName(message));
    return ExitTrouble;
}

// Order matters here: open the catalogue, settle what can be reused, begin the add, walk, check
// for failure, then cancellation, then commit. Each return before commit() leaves the new snapshot
// unadded. The catalogue is declared before the earlier snapshot and the add, so it is destroyed
// after both.
int runAdd(const Options& o) {
    const std::string root =
        o.folder.empty() ? FileList::WorkingFolder() : FileList::CanonicalFolder(o.folder);
    try {
        const SnapshotVolume volume = LookUpVolume(root);
        NewSnapshot snapshot;
        snapshot.name = o.name.empty() ? DefaultSnapshotName(root, volume) : o.name;
        snapshot.replace = o.replace;
        snapshot.volume = volume;
        auto catalogue = OpenCatalogue(CatalogueLocation(o.catalogue), CatalogueAccess::ReadWrite);
        ExportRequest request;
        request.root = root;
        ChecksumProgress sums;
        // The earlier snapshot is opened before the add begins: its reads use connections
        // of their own, never the add's.
        std::unique_ptr<SnapshotFolders> earlier;
        // Declared after earlier, which it is built from, so it is destroyed first.
        std::optional<ReusedChecksums> reused;
        if (!o.checksum.empty()) {
            request.checksum = ChecksumAlgorithmNamed(o.checksum);
            request.checksumProgress = &sums;
            request.checksumReaders = o.readers;
            request.onChecksumProblem = [](const ChecksumProblem& p) {
                printError(ChecksumProblemText(p));
            };
            if (!o.reuse.empty()) {
                const SnapshotInfo info = catalogue->find(ParseSnapshotRef(o.reuse));
                const std::string which = DisplayName(info.name) + "@" + std::to_string(info.id);
                // Digests of different algorithms cannot be compared, so a mismatch drops the
                // reuse. It is not an error: the message is printed, checksumKnown stays unset and
                // the add goes on.
                if (info.checksum != o.checksum) {
                    printError(which + " holds " +
                               (info.checksum.empty()
                                    ? std::string("no checksums")
                                    : info.checksum + " checksums, not " + o.checksum) +
                               ": every file is read");
                } else {
                    earlier = catalogue->openSnapshot(info);
                    reused.emplace(*earlier);
                    // Holds a reference to the local optional, which is sound because ExportBranch
                    // is called, and returns, within this function.
                    request.checksumKnown = [&reused](const ExportEntry& e, std::string& sum) {
                        return (*reused)(e, sum);
                    };
                }
            }
        }
        // From here on there is an add under way. A CatalogueError thrown earlier, for instance
        // over the reuse, ends the command before one has begun.
        auto add = catalogue->beginAdd(snapshot);
        WalkProgress progress;
        WalkControl control;
        control.cancel = &CancelRequested();
        control.threads = o.threads;
        control.progress = &progress;
        control.onUnreadable = [](const UnreadableFolder& f) {
            printError("cannot read folder " + DisplayName(f.path) + ": " + std::strerror(f.error));
        };
        // A catalogue that takes no more (its server went away) ends the walk: the add
        // fails now, not after the rest of the disk was read.
        control.afterFolder = [&add] {
            if (add->failing())
                RequestCancel();
        };
        AddProgress shown(progress, request.checksum ? &sums : nullptr);
        const ExportOutcome outcome = ExportBranch(request, *add, control);
        // Clears the progress line before the messages and the report below are printed, so they
        // do not land on the same row.
        shown.stop();
        // Must come before the test for cancellation: a failing add ends the walk through
        // RequestCancel(), and would otherwise be reported as an interruption (130) without its
        // reason.
        if (!add->problem().empty())
            return fail(add->problem() + "; nothing was added");
        if (outcome.walk.status == WalkStatus::Unreadable)
            return fail("cannot read folder " + root + ": " + std::strerror(outcome.walk.error) +
                        "; nothing was added");
        // The flag is tested as well as the status, so an interruption that arrives after the walk
        // has finished, but before the commit, still adds nothing.
        if (outcome.status == ExportStatus::Cancelled || CancelRequested().load())
            return ExitInterrupted;
        // The snapshot is kept from this point. What follows can change the exit code, but no
        // longer the catalogue.
        const int64_t id = add->commit();
        StdoutSink out;
        std::string report = "added " + DisplayName(snapshot.name) + "@" + std::to_string(id) +
                             ": " + std::to_string(outcome.totals.files) + " files, " +
                             std::to_string(outcome.totals.folders) + " folders, " +
                             std::to_string(outcome.totals.bytes) + " bytes";
        if (request.checksum) {
            // Files that failed are taken off the files done, leaving those really hashed.
            // Example: 100 done, 2 problems and 40 reused print "of 138 files (98 read, 40
            // reused)".
            const uint64_t hashed = sums.filesDone.load() - outcome.checksumProblems;
            report += "; " + o.checksum + " of " +
                      std::to_string(hashed + outcome.checksumsReused) + " files (" +
                      std::to_string(hashed) + " read, " + std::to_string(outcome.checksumsReused) +
                      " reused)";
        }
        out.write(report + "\n");
        if (out.failed())
            return out.finish("the report");
        if (outcome.checksumProblems)
            printError("added without some checksums: " + std::to_string(outcome.checksumProblems) +
                       (outcome.checksumProblems == 1 ? " file" : " files") +
                       " could not be read whole");
        // Unreadable folders or files do not stop the add. The snapshot is committed without them
        // and the exit code 3 tells scripts that it has gaps.
        return outcome.walk.unreadable.empty() && outcome.checksumProblems == 0 ? ExitOk
                                                                                : ExitIncomplete;
    } catch (const CatalogueError& e) {
        return fail(e.what());
    }
}

int runImport(const Options& o) {
    try {
        auto catalogue = OpenCatalogue(CatalogueLocation(o.catalogue), CatalogueAccess::ReadWrite);
        NewSnapshot snapshot;
        snapshot.name = o.name;
        // An empty name is passed on as it is, and the default is chosen during the import. The
        // cancel flag goes along so that a long import can be interrupted.
        const int64_t id = ImportSnapshot(*catalogue, o.file, snapshot, &CancelRequested());
        StdoutSink out;
        out.write("imported " + DisplayName(o.file) + " as @" + std::to_string(id) + "\n");
        return out.failed() ? out.finish("the report") : ExitOk;
    } catch (const CatalogueError& e) {
        return fail(e.what());
    }
}

// Builds the whole list first and writes it once, so an error while the snapshots are fetched
// leaves no partial list on standard output. Names, roots and labels go through DisplayName; the
// order of the ten fields is the one promised in the help text.
int runList(const Options& o) {
    try {
        auto catalogue = OpenCatalogue(CatalogueLocation(o.catalogue), CatalogueAccess::ReadOnly);
        StdoutSink out;
        std::string block;
        for (const SnapshotInfo& s : catalogue->list()) {
            block += DisplayName(s.name) + "\t" + std::to_string(s.id) + "\t" +
                     timeText(s.walkStarted) + "\t" + DisplayName(s.root) + "\t" +
                     DisplayName(s.volume.label) + "\t" + s.volume.uuid + "\t" +
                     std::to_string(s.totals.files) + "\t" + std::to_string(s.totals.folders) +
                     "\t" + std::to_string(s.totals.bytes) + "\t" + s.checksum + "\n";
        }
        out.write(block);
        return out.failed() ? out.finish("the list") : ExitOk;
    } catch (const CatalogueError& e) {
        return fail(e.what());
    }
}

int runSearch(const Options& o) {
    try {
        auto catalogue = OpenCatalogue(CatalogueLocation(o.catalogue), CatalogueAccess::ReadOnly);
        SearchQuery q;
        q.pattern = o.pattern;
        q.caseSensitive = o.caseSensitive;
        q.glob = o.glob;
        // The option accepts 0 to 1000000000 only, so the conversion to unsigned never sees a
        // negative number.
        q.limit = uint64_t(o.limit);
        q.countOnly = o.count;
        if (!o.snapshot.empty())
            q.snapshot = ParseSnapshotRef(o.snapshot);
        StdoutSink out;
        std::string block;
        const uint64_t hits = catalogue->search(q, [&](const SearchHit& h) {
            block += DisplayName(h.snapshot->name) + ":" + DisplayName(h.path) + "\n";
            // Hits are written in blocks of about 64 KiB, so a search with many of them neither
            // holds them all in memory nor writes once per line.
            if (block.size() >= (1u << 16)) {
                out.write(block);
                block.clear();
            }
            // Returning false asks the search to stop: there is no point in going on once the
            // output has failed or the user has interrupted.
            return !out.failed() && !CancelRequested().load();
        });
        // With --count the number replaces whatever the block holds. Otherwise the write below
        // sends the last hits, those short of a full block.
        if (o.count)
            block = std::to_string(hits) + "\n";
        out.write(block);
        // The output's own failure code may be 1, which for a search means "no hits", so each code
        // but ExitOk becomes 2.
        if (out.failed())
            return out.finish("the hits") == ExitOk ? ExitOk : ExitTrouble;
        return hits > 0 ? ExitOk : ExitNoHits;
    } catch (const CatalogueError& e) {
        return fail(e.what());
    }
}

int runRemove(const Options& o) {
    try {
        auto catalogue = OpenCatalogue(CatalogueLocation(o.catalogue), CatalogueAccess::ReadWrite);
        // The same text form serves both cases: NAME@ID removes one snapshot, a bare NAME every
        // snapshot of that name, hence the count in the report.
        const size_t removed = catalogue->remove(ParseSnapshotRef(o.snapshot));
        StdoutSink out;
        out.write("removed " + std::to_string(removed) +
                  (removed == 1 ? " snapshot\n" : " snapshots\n"));
        return out.failed() ? out.finish("the report") : ExitOk;
    } catch (const CatalogueError& e) {
        return fail(e.what());
    }
}

} // namespace

// The options write into opt's fields by reference and the recorded work reads them later, so each
// callback holds a share of opt that keeps it alive after this function returns. The callbacks
// keep a reference to r, which must therefore live until parsing is over.
void registerCatalogueCommands(Registry& r) {
    auto opt = std::make_shared<Options>();
    // The copy command finds this group again by the name "catalogue", so changing it here breaks
    // that registration.
    auto* cat = r.app.add_subcommand(
        "catalogue",
        "Snapshots of folders (every entry with its details, the volume they lie on) kept in "
        "one catalogue, to be listed, searched and listed from again (--snapshot on every "
        "listing) when the disk is not there. Exit code 2 on bad input; the catalogue then "
        "stays as it was.");
    // At least one and at most one subcommand, so only one of the callbacks below sets r.chosen.
    cat->require_subcommand(1, 1);

    auto* add = cat->add_subcommand(
        "add", "Walks FOLDER (default: the working folder) and adds it to the catalogue as "
               "one snapshot, in one step: an interrupted add adds nothing.");
    add->add_option("--name", opt->name,
                    "the snapshot's name (default: the volume's label, else the folder's name); "
                    "a name added again keeps both snapshots");
    add->add_flag("--replace", opt->replace, "keep only the new snapshot of that name");
    // The option is kept in a variable because --reuse and --readers refer to it through needs().
    auto* checksum =
        add->add_option("--checksum", opt->checksum,
                        "also read every regular file and keep its checksum in the snapshot "
                        "(for export --checksum and compare --content from the catalogue): "
                        "sha256, sha512, sha1, md5, blake2b or xxh128; files that cannot be "
                        "read are named on standard error (exit code 3)")
            ->type_name("ALGO")
            ->check(CLI::IsMember({"sha256", "sha512", "sha1", "md5", "blake2b", "xxh128"}));
    // Given without --checksum, this is a usage error at parsing, so runAdd can look at the reuse
    // inside its checksum branch alone.
    add->add_option("--reuse", opt->reuse,
                    "with --checksum: take the checksums of the newest snapshot NAME (or "
                    "NAME@ID), if it holds ones of the same algorithm, for the files whose "
                    "path inside the snapshot, size and time are unchanged, and read only "
                    "the others (a file changed without a change of size and time keeps its "
                    "old checksum: compare --content finds it)")
        ->type_name("NAME[@ID]")
        ->needs(checksum);
    addIntegerOption(add, "--readers", opt->readers, 1, 64,
                     "with --checksum: files read at once (default: one per processor, at "
                     "least 2; on a rotating disk one reads at a time whatever the number)")
        ->needs(checksum);
    addIntegerOption(add, "--threads", opt->threads, 0, 64,
                     "reading threads beside the writing one (default: one per processor)");
    addCatalogueOption(add, opt->catalogue);
    addFolderArgument(add, opt->folder);
    // Only records the work. Running it here would start the walk in the middle of parsing, before
    // later errors on the command line are known.
    add->callback([&r, opt] { r.chosen = [opt] { return runAdd(*opt); }; });

    auto* importing = cat->add_subcommand(
        "import", "Adds a JSON export (listavo-cli export --format json) as a snapshot, with "
                  "its checksums when it has them (export --checksum).");
    importing->add_option("--name", opt->name,
                          "the snapshot's name (default: the name of the export's root folder)");
    addCatalogueOption(importing, opt->catalogue);
    importing->add_option("SNAPSHOT", opt->file, "the JSON export")->required()->type_name("FILE");
    importing->callback([&r, opt] { r.chosen = [opt] { return runImport(*opt); }; });

    auto* list = cat->add_subcommand(
        "list", "One line per snapshot, fields separated by tabs: name, id, time, root, "
                "volume label, volume UUID, files, folders, bytes, and the algorithm of its "
                "checksums (empty when it has none).");
    addCatalogueOption(list, opt->catalogue);
    list->callback([&r, opt] { r.chosen = [opt] { return runList(*opt); }; });

    auto* search = cat->add_subcommand(
        "search", "Entries whose name holds PATTERN, one line per hit, NAME:/path/inside, "
                  "snapshots in list order; the newest snapshot of each name unless "
                  "--snapshot names one. Exit code 0 with hits, 1 without, 2 on trouble.");
    search->add_option("--snapshot", opt->snapshot, "search only this snapshot")
        ->type_name("NAME[@ID]");
    search->add_flag("--case-sensitive", opt->caseSensitive,
                     "letter case must match (it is ignored otherwise)");
    search->add_flag("--glob", opt->glob,
                     "PATTERN is a shell pattern (*, ?, [...]) matched against the whole name");
    addIntegerOption(search, "--limit", opt->limit, 0, 1000000000, "stop after N hits (0: all)");
    search->add_flag("--count", opt->count, "print only the number of hits");
    addCatalogueOption(search, opt->catalogue);
    search->add_option("PATTERN", opt->pattern, "what the names hold")->required();
    search->callback([&r, opt] { r.chosen = [opt] { return runSearch(*opt); }; });

    auto* remove =
        cat->add_subcommand("remove", "Removes the snapshot NAME@ID, or every snapshot of NAME.");
    addCatalogueOption(remove, opt->catalogue);
    // Shares its field with the search's --snapshot, but is required here, so a remove without a
    // name is refused at parsing.
    remove->add_option("SNAPSHOT", opt->snapshot, "NAME or NAME@ID")->required();
    remove->callback([&r, opt] { r.chosen = [opt] { return runRemove(*opt); }; });
}

} // namespace listavo::cli
