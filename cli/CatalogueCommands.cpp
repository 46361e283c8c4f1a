// SPDX-License-Identifier: GPL-3.0-or-later
// catalogue: snapshots of folders kept in one catalogue, to be listed, searched and listed
// from again when the disk is gone (add, import, list, search, remove). Bad input gives one
// line on standard error and exit code 2, and leaves the catalogue as it was.

#include "CliCommand.h"

#include "Catalogue.h"
#include "ExportWalk.h"
#include "FileList.h"
#include "SnapshotImport.h"
#include "SnapshotOption.h"
#include "SnapshotTime.h"
#include "StandardOutput.h"
#include "TextFormat.h"
#include "VolumeLookup.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace listavo::cli {

namespace {

constexpr int ExitNoHits = 1;
constexpr int ExitTrouble = 2;

struct Options {
    std::string catalogue;
    std::string name;
    bool replace = false;
    int threads = -1;
    std::string folder;
    std::string file;
    std::string snapshot;
    bool caseSensitive = false;
    bool glob = false;
    bool count = false;
    int limit = 0;
    std::string pattern;
};

std::string timeText(const timespec& t) {
    return SnapshotTimeText(LocalSnapshotTime(t.tv_sec, uint32_t(t.tv_nsec)));
}

// Shows on a terminal how far the walk has come, every quarter second, on one line of
// standard error; nothing when standard error is no terminal.
class AddProgress {
public:
    explicit AddProgress(WalkProgress& progress) : progress_(progress) {
        if (::isatty(STDERR_FILENO))
            thread_ = std::thread([this] { run(); });
    }
    ~AddProgress() { stop(); }
    void stop() {
        if (!thread_.joinable())
            return;
        {
            std::lock_guard<std::mutex> lk(mutex_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
        std::cerr << "\r\033[K" << std::flush;
    }

private:
    void run() {
        std::unique_lock<std::mutex> lk(mutex_);
        while (!cv_.wait_for(lk, std::chrono::milliseconds(250), [this] { return done_; })) {
            std::string line = std::to_string(progress_.folders.load()) + " folders, " +
                               std::to_string(progress_.files.load()) +
                               " files: " + DisplayName(progress_.folder());
            if (line.size() > 79)
                line = line.substr(0, 76) + "...";
            progress_.requestFolder();
            std::cerr << "\r\033[K" << line << std::flush;
        }
    }

    WalkProgress& progress_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
};

int fail(const std::string& message) {
    printError(DisplayName(message));
    return ExitTrouble;
}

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
        auto add = catalogue->beginAdd(snapshot);
        ExportRequest request;
        request.root = root;
        WalkProgress progress;
        WalkControl control;
        control.cancel = &CancelRequested();
        control.threads = o.threads;
        control.progress = &progress;
        control.onUnreadable = [](const UnreadableFolder& f) {
            printError("cannot read folder " + DisplayName(f.path) + ": " + std::strerror(f.error));
        };
        AddProgress shown(progress);
        const ExportOutcome outcome = ExportBranch(request, *add, control);
        shown.stop();
        if (outcome.walk.status == WalkStatus::Unreadable)
            return fail("cannot read folder " + root + ": " + std::strerror(outcome.walk.error) +
                        "; nothing was added");
        if (outcome.status == ExportStatus::Cancelled)
            return ExitInterrupted;
        const int64_t id = add->commit();
        StdoutSink out;
        out.write("added " + DisplayName(snapshot.name) + "@" + std::to_string(id) + ": " +
                  std::to_string(outcome.totals.files) + " files, " +
                  std::to_string(outcome.totals.folders) + " folders, " +
                  std::to_string(outcome.totals.bytes) + " bytes\n");
        if (out.failed())
            return out.finish("the report");
        return outcome.walk.unreadable.empty() ? ExitOk : ExitIncomplete;
    } catch (const CatalogueError& e) {
        return fail(e.what());
    }
}

int runImport(const Options& o) {
    try {
        auto catalogue = OpenCatalogue(CatalogueLocation(o.catalogue), CatalogueAccess::ReadWrite);
        NewSnapshot snapshot;
        snapshot.name = o.name;
        const int64_t id = ImportSnapshot(*catalogue, o.file, snapshot, &CancelRequested());
        StdoutSink out;
        out.write("imported " + DisplayName(o.file) + " as @" + std::to_string(id) + "\n");
        return out.failed() ? out.finish("the report") : ExitOk;
    } catch (const CatalogueError& e) {
        return fail(e.what());
    }
}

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
                     "\t" + std::to_string(s.totals.bytes) + "\n";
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
        q.limit = uint64_t(o.limit);
        q.countOnly = o.count;
        if (!o.snapshot.empty())
            q.snapshot = ParseSnapshotRef(o.snapshot);
        StdoutSink out;
        std::string block;
        const uint64_t hits = catalogue->search(q, [&](const SearchHit& h) {
            block += DisplayName(h.snapshot->name) + ":" + DisplayName(h.path) + "\n";
            if (block.size() >= (1u << 16)) {
                out.write(block);
                block.clear();
            }
            return !out.failed() && !CancelRequested().load();
        });
        if (o.count)
            block = std::to_string(hits) + "\n";
        out.write(block);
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

void registerCatalogueCommands(Registry& r) {
    auto opt = std::make_shared<Options>();
    auto* cat = r.app.add_subcommand(
        "catalogue",
        "Snapshots of folders (every entry with its details, the volume they lie on) kept in "
        "one catalogue, to be listed, searched and listed from again (--snapshot on every "
        "listing) when the disk is not there. Exit code 2 on bad input; the catalogue then "
        "stays as it was.");
    cat->require_subcommand(1, 1);

    auto* add = cat->add_subcommand(
        "add", "Walks FOLDER (default: the working folder) and adds it to the catalogue as "
               "one snapshot, in one step: an interrupted add adds nothing.");
    add->add_option("--name", opt->name,
                    "the snapshot's name (default: the volume's label, else the folder's name); "
                    "a name added again keeps both snapshots");
    add->add_flag("--replace", opt->replace, "keep only the new snapshot of that name");
    addIntegerOption(add, "--threads", opt->threads, 0, 64,
                     "reading threads beside the writing one (default: one per processor)");
    addCatalogueOption(add, opt->catalogue);
    addFolderArgument(add, opt->folder);
    add->callback([&r, opt] { r.chosen = [opt] { return runAdd(*opt); }; });

    auto* import = cat->add_subcommand(
        "import", "Adds a JSON export (listavo-cli export --format json) as a snapshot.");
    import->add_option("--name", opt->name,
                       "the snapshot's name (default: the name of the export's root folder)");
    addCatalogueOption(import, opt->catalogue);
    import->add_option("SNAPSHOT", opt->file, "the JSON export")->required()->type_name("FILE");
    import->callback([&r, opt] { r.chosen = [opt] { return runImport(*opt);
};
} // namespace listavo::cli
);

auto* list = cat->add_subcommand(
    "list", "One line per snapshot, fields separated by tabs: name, id, time, root, "
            "volume label, volume UUID, files, folders, bytes.");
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
remove->add_option("SNAPSHOT", opt->snapshot, "NAME or NAME@ID")->required();
remove->callback([&r, opt] { r.chosen = [opt] { return runRemove(*opt); }; });
}

} // namespace listavo::cli
