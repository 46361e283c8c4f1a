// SPDX-License-Identifier: GPL-3.0-or-later
#include "HashListing.h"

#include "ChecksumLines.h"
#include "ChecksumRun.h"
#include "ExportWalk.h"
#include "ListOrder.h"
#include "PathText.h"
#include "TextFormat.h"

#include <algorithm>
#include <sys/stat.h>
#include <vector>

namespace listavo {

namespace {

struct FileItem {
    std::string path; // relative to the root, as on disk
    std::string key;  // the path as the listings show it, where that differs
    uint64_t size = 0;
    std::string_view sortKey() const { return key.empty() ? std::string_view(path) : key; }
};

// Gathers the regular files of the walk. A file whose details could not be read lies in
// a folder the walk reports already; links, FIFOs, sockets and devices are no files here.
class FileGatherer final : public EntryWriter {
public:
    void begin(const ExportHeader&) override {}
    void entry(const ExportEntry& e) override {
        if (e.type != ExportType::File || !e.detailsKnown || !S_ISREG(e.mode))
            return;
        FileItem& f = files.emplace_back();
        f.path = e.path;
        std::string shown = DisplayName(e.path);
        if (shown != e.path)
            f.key = std::move(shown);
        f.size = e.size;
        bytes += e.size;
    }
    void end(const ExportClosing&) override {}

    std::vector<FileItem> files;
    uint64_t bytes = 0;
};

} // namespace

HashListingOutcome RunHashListing(const HashListingOptions& options, LineSink& out,
                                  const HashListingControl& control) {
    HashListingOutcome outcome;
    FileGatherer gatherer;
    ExportRequest request;
    request.root = options.root;
    request.mask = options.mask;
    WalkControl walk;
    walk.cancel = control.cancel;
    walk.progress = control.walkProgress;
    walk.threads = control.threads;
    walk.onUnreadable = control.onUnreadable;
    walk.afterFolder = control.afterFolder;
    outcome.walk = ExportBranch(request, gatherer, walk).walk;
    if (outcome.walk.status != WalkStatus::Completed)
        return outcome;

    // List order of path, as the sorted listings order their lines.
    const ListOrder& order = ListOrder::instance();
    std::sort(gatherer.files.begin(), gatherer.files.end(),
              [&order](const FileItem& a, const FileItem& b) {
                  return order.less(a.sortKey(), b.sortKey());
              });
    if (control.progress) {
        control.progress->bytesTotal.store(gatherer.bytes, std::memory_order_relaxed);
        control.progress->filesTotal.store(gatherer.files.size(), std::memory_order_relaxed);
    }
    if (control.walked)
        control.walked->store(true, std::memory_order_relaxed);

    ChecksumSettings settings;
    settings.algorithm = options.algorithm;
    settings.readers = options.readers;
    settings.maxWaiting = 4096;
    settings.cancel = control.cancel;
    settings.progress = control.progress;
    settings.totalsGiven = true;

    std::string block;
    auto flush = [&] {
        if (!block.empty())
            out.write(block);
        block.clear();
    };
    size_t next = 0; // the file delivered next
    auto shown = [&](const FileItem& f) {
        return options.relative ? f.path : JoinPath(options.root, f.path);
    };
    ChecksumRun run(settings, [&](uint64_t, const FileDigest& d) {
        const FileItem& f = gatherer.files[next++];
        switch (d.outcome) {
        case DigestOutcome::Ok:
            block += ChecksumLine(options.algorithm, d.hex, shown(f));
            ++outcome.files;
            outcome.bytes += d.bytes;
            if (block.size() >= (1u << 16))
                flush();
            break;
        case DigestOutcome::Cancelled:
            break;
        case DigestOutcome::NotRegular:
        case DigestOutcome::Unreadable:
        case DigestOutcome::Changed:
            // Gone since the walk: no longer part of the branch, as a listing would not see it.
            if (d.outcome == DigestOutcome::Unreadable && d.error == ENOENT)
                break;
            if (d.outcome == DigestOutcome::NotRegular)
                break;
            ++outcome.problems;
            flush(); // the message after the lines before it
            if (control.onProblem)
                control.onProblem({shown(f), d.outcome, d.error});
            break;
        }
    });
    for (const FileItem& f : gatherer.files) {
        if (control.cancel && control.cancel->load(std::memory_order_relaxed))
            break;
        run.add(JoinPath(options.root, f.path), f.size);
    }
    run.finish();
    flush();
    if (control.cancel && control.cancel->load(std::memory_order_relaxed))
        outcome.walk.status = WalkStatus::Cancelled;
    return outcome;
}

} // namespace listavo
