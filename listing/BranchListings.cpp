// SPDX-License-Identifier: GPL-3.0-or-later
#include "BranchListings.h"

#include "TextFormat.h"

namespace listavo {

namespace {

// Writes a few lines ahead of the walk's first block, or at its end when the walk wrote
// nothing; so nothing at all reaches the output when the root cannot be opened.
class PreludeSink : public LineSink {
public:
    PreludeSink(LineSink& out, std::string prelude) : out_(out), prelude_(std::move(prelude)) {}
    // The prelude and the first block go out in one write. Clearing the prelude afterwards is what
    // lets later blocks pass straight through, as they do from the start when the prelude is
    // empty.
    void write(std::string_view lines) override {
        if (!prelude_.empty()) {
            prelude_.append(lines);
            out_.write(prelude_);
            prelude_.clear();
        } else {
            out_.write(lines);
        }
    }
    // Forwards the wrapped sink's answer, so putting the prelude in front does not change whether
    // the walk buffers its lines.
    bool gathers() const override { return out_.gathers(); }
    // Call after a completed walk: it writes the prelude if no block has carried it out yet, and
    // does nothing otherwise.
    void finish() {
        if (!prelude_.empty())
            out_.write(prelude_);
        prelude_.clear();
    }

private:
    LineSink& out_;
    std::string prelude_;
};

// Drops the caption lines that the captions copy leaves out.
class OutlineFilter : public LineSink {
public:
    explicit OutlineFilter(LineSink& out) : out_(out) {}
    // Expects blocks of whole lines: a line split over two calls would be tested in pieces and
    // gain a "\n" in the middle. A block made up of dropped lines alone causes no write.
    void write(std::string_view lines) override {
        buf_.clear();
        while (!lines.empty()) {
            const size_t end = lines.find('\n');
            const std::string_view line = lines.substr(0, end);
            if (IsOutlinePlaceholder(line)) {
                ++dropped;
            } else {
                buf_.append(line);
                buf_ += '\n';
            }
            // Without the npos case, end + 1 would wrap to 0, nothing would be removed and the
            // loop would not end.
            lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
        }
        if (!buf_.empty())
            out_.write(buf_);
    }
    // Lines removed over all blocks; the caller takes them off the walk's own count.
    uint64_t dropped = 0;

private:
    LineSink& out_;
    std::string buf_;
};

} // namespace

BranchOutcome RunBranchListing(BranchCommand command, const BranchListingOptions& options,
                               LineSink& out, const WalkControl& control) {
    BranchOutcome outcome;
    // Read before the walk starts, so a long walk does not shift the date line.
    const time_t now = options.now ? options.now : ::time(nullptr);
    const std::string& headerFolder =
        options.headerFolder.empty() ? options.root : options.headerFolder;

    switch (command) {
    case BranchCommand::Dirs:
        // The folder listing passes a fixed pattern; options.mask plays no part in it.
        outcome.walk = LiesVerzeichnisse(options.root, "*.*", out, control);
        break;
    case BranchCommand::Names: {
        // The header goes on top after the walk: the date line above the path line.
        std::string prelude;
        if (options.header)
            prelude = HeaderDateLine(now) + "\n" + HeaderPathLine(headerFolder) + "\n";
        PreludeSink sink(out, std::move(prelude));
        outcome.walk = LiesNamen(options.root, options.mask, sink, options.relative, control);
        // After a cancelled or unreadable walk the header is not written on its own.
        if (outcome.walk.status == WalkStatus::Completed)
            sink.finish();
        // The walk counts the lines it handed over itself, so the date and path lines are added
        // here: 10 file lines give 12.
        if (options.header && outcome.walk.status != WalkStatus::Unreadable)
            outcome.walk.lines += 2;
        break;
    }
    case BranchCommand::All: {
        std::vector<std::string> headers;
        // Unlike the name listing, these lines are not put on top: they go into the walk to be
        // sorted in among the detail lines, so no count is added here.
        if (options.header)
            headers = {HeaderDateLine(now), HeaderPathLine(headerFolder)};
        outcome.walk =
            LiesAllesNeu(options.root, options.mask, options.relative, headers, out, control);
        break;
    }
    case BranchCommand::Summary: {
        PreludeSink sink(out, SummaryColumnHeader() + "\n");
        outcome.walk = XTree(options.root, "*.*", sink, outcome.totals, control);
        // Leaves the switch without totals, since an incomplete walk would give partial sums.
        if (outcome.walk.status != WalkStatus::Completed)
            break;
        // Has to come before the totals, or a walk without lines would put the column header below
        // them.
        sink.finish();
        out.write("\nFiles: " + std::to_string(outcome.totals.SumFiles) +
                  "\nBytes: " + std::to_string(outcome.totals.SumBytes) + "\n");
        // The column header, the empty line made by the leading "\n", and the two total lines: 7
        // folder lines give 11.
        outcome.walk.lines += 4;
        break;
    }
    case BranchCommand::Outline: {
        OutlineFilter filter(out);
        outcome.walk = TreeCaptions(options.root, filter, control);
        // The walk counted its lines before the filter saw them: 12 handed over with 3 dropped
        // leaves 9.
        outcome.walk.lines -= filter.dropped;
        break;
    }
    }
    return outcome;
}

} // namespace listavo
