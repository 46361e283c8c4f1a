// SPDX-License-Identifier: GPL-3.0-or-later
// export: every entry of a branch with its details as one document for other programs
// (JSON, CSV) or people (a web page), on standard output or into a file that appears only when it
// is complete.

#include "CliCommand.h"

#include "ExportFile.h"
#include "ExportWalk.h"
#include "ExportWriters.h"
#include "FileList.h"
#include "SnapshotOption.h"
#include "StandardOutput.h"
#include "TextFormat.h"

#include <cstring>
#include <memory>

namespace listavo::cli {

namespace {

// Exports a branch from the disk or from a catalogued snapshot as one document. The parsed Options
// reach runExport through the stored work. It settles the source, opens the output, and lets
// ExportBranch drive a format writer that writes into a LineSink, either standard output or
// FileOutput around an ExportFile. Afterwards it decides whether the file is committed or
// discarded and which exit code applies. The cancel flag is shared by interrupts and failed file
// writes, so output errors are looked at before cancellation.
struct Options {
    std::string format;
    std::string mask = "*";
    std::string output;
    int threads = -1;
    std::string checksum;
    std::string folder;
    SnapshotChoice snapshot;
};

// The output file: a failure to write stops the walk.
class FileOutput : public LineSink {
public:
    explicit FileOutput(ExportFile& file) : file_(file) {}
    void write(std::string_view lines) override {
        file_.write(lines);
        // write returns nothing, so the failure travels through the cancel flag that the walk
        // watches. runExport later tells it from Ctrl-C by asking file.failed() first.
        if (file_.failed())
            RequestCancel();
    }

private:
    // Borrowed: runExport declares the file before the sink, so the file is destroyed after it.
    ExportFile& file_;
};

// Works in a fixed order: snapshot, output, walk, then the verdict. Wrong snapshot choices return
// ExitUsage before an output file is opened, so they leave the target alone.
int runExport(const Options& o) {
    ExportRequest request;
    request.root =
        o.folder.empty() ? FileList::WorkingFolder() : FileList::CanonicalFolder(o.folder);
    request.mask = o.mask;
    // Without --checksum, request.checksum stays unset, and the tests below rely on that.
    if (!o.checksum.empty()) {
        request.checksum = ChecksumAlgorithmNamed(o.checksum);
        request.onChecksumProblem = [](const ChecksumProblem& p) {
            printError(ChecksumProblemText(p));
        };
    }
    OpenedSnapshot snapshot;
    if (!o.snapshot.snapshot.empty()) {
        if (!OpenChosenSnapshot(o.snapshot.snapshot, o.snapshot.catalogue, snapshot))
            return ExitUsage;
        // The checksums are those the snapshot recorded: the disk is not read.
        const SnapshotInfo& info = snapshot.folders->info();
        // The names are compared as text. A snapshot with md5 asked for sha256 is refused, and so
        // is one without checksums, whose info.checksum is empty.
        if (request.checksum && info.checksum != o.checksum) {
            printError("snapshot " + DisplayName(info.name) + "@" + std::to_string(info.id) +
                       " holds " +
                       (info.checksum.empty() ? std::string("no checksums")
                                              : info.checksum + " checksums, not " + o.checksum) +
                       " (catalogue add --checksum " + o.checksum + " keeps them)");
            return ExitUsage;
        }
        // Passed on only when asked for: without --checksum a snapshot that holds checksums is
        // exported without them.
        if (request.checksum)
            request.recordedChecksum = info.checksum;
        // Replaces the root worked out above from the disk: with a snapshot, FOLDER is a path
        // inside it, and empty means its root.
        request.root = SnapshotFolderPath(snapshot, o.folder);
        // The document's times are the snapshot's walk's.
        request.walkStarted = snapshot.folders->info().walkStarted;
        request.walkFinished = snapshot.folders->info().walkFinished;
    }

    // The output file is opened before the walk starts: a target that cannot be written
    // fails at once, not after the walk.
    ExportFile file;
    std::unique_ptr<LineSink> sink;
    // Stays null when the export goes to a file; the verdict below uses it to tell the two outputs
    // apart.
    StdoutSink* stdoutSink = nullptr;
    if (!o.output.empty()) {
        if (!file.open(o.output)) {
            printError("cannot write " + DisplayName(o.output) + ": " + std::strerror(errno));
            return ExitFolder;
        }
        // An interrupt from here on removes the temporary file. Every return after the walk goes
        // through done, which ends this arrangement.
        RemoveOnInterrupt(file.temporaryPath());
        sink = std::make_unique<FileOutput>(file);
    } else {
        auto out = std::make_unique<StdoutSink>();
        stdoutSink = out.get();
        // Moving the pointer hands over ownership but leaves the object where it is, so stdoutSink
        // stays valid.
        sink = std::move(out);
    }
    // A document that goes out as it is written (standard output, a device, a FIFO) is
    // ended even when an interrupt cuts the walk short: its reader gets a whole document
    // marked cancelled, as a file would have been.
    const bool streamed = o.output.empty() || !file.rewritable();
    // Has to be in force before the walk starts, since an interrupt can come at any time during
    // it.
    if (streamed)
        FinishOutputOnInterrupt();
    // The last argument is true only for a rewritable file; standard output, a device or a FIFO
    // cannot be changed after the fact. The writer writes into *sink, which therefore has to
    // outlive it.
    const FormatWriter writer = MakeExportWriter(
        ExportFormatNamed(o.format).value_or(ExportFormat::Json), *sink, !streamed);

    WalkControl control;
    control.cancel = &CancelRequested();
    control.threads = o.threads;
    // Null without --snapshot, in which case the walk reads the disk.
    control.source = snapshot.folders.get();
    // Names each unreadable folder as it is met; the count follows at the end with ExitIncomplete.
    control.onUnreadable = [](const UnreadableFolder& f) {
        printError("cannot read folder " + DisplayName(f.path) + ": " + std::strerror(f.error));
    };
    const ExportOutcome outcome = ExportBranch(request, *writer.writer, control);
    // Clears the path registered for removal on interrupt, so that a signal arriving later no
    // longer acts on it.
    auto done = [&](int code) {
        RemoveOnInterrupt({});
        return code;
    };
    // The root itself could not be read, so there is nothing to export. The file is discarded and
    // an existing target keeps its content.
    if (outcome.walk.status == WalkStatus::Unreadable) {
        file.discard();
        printError("cannot read folder " + DisplayName(request.root) + ": " +
                   std::strerror(outcome.walk.error));
        return done(ExitFolder);
    }
    if (stdoutSink) {
        // Asked before the cancelled status, so that a reader gone away is reported as an output
        // failure and not as an interrupt.
        if (stdoutSink->failed())
            return done(stdoutSink->finish("the export"));
    } else {
        if (file.failed()) {
            // failed() gives the error number, 0 for none. It is copied before discard so that the
            // message does not depend on the file's state afterwards.
            const int err = file.failed();
            file.discard();
            printError("cannot write " + DisplayName(o.output) + ": " + std::strerror(err));
            return done(ExitFolder);
        }
        // A cancelled export to a rewritable file is thrown away. A streamed one goes on to
        // CommitExport with its cancelled status and returns ExitInterrupted further down.
        if (outcome.status == ExportStatus::Cancelled && !streamed) {
            file.discard();
            return done(ExitInterrupted);
        }
        // Incomplete exports are committed as well: unreadable folders or missing checksums change
        // the exit code, not whether the file appears.
        if (!CommitExport(file, writer, outcome.status)) {
            // When the file recorded no error of its own, errno tells why the commit failed; it
            // has to be read before discard can change it.
            const int err = file.failed() ? file.failed() : errno;
            file.discard();
            printError("cannot write " + DisplayName(o.output) + ": " + std::strerror(err));
            return done(ExitFolder);
        }
    }
    if (outcome.status == ExportStatus::Cancelled)
        return done(ExitInterrupted);
    // Takes precedence over checksum problems. Both give ExitIncomplete, but only this summary is
    // printed when both occur.
    if (outcome.status == ExportStatus::Incomplete) {
        printError("export incomplete: " + std::to_string(outcome.walk.unreadable.size()) +
                   (outcome.walk.unreadable.size() == 1 ? " folder" : " folders") +
                   " could not be read");
        return done(ExitIncomplete);
    }
    // Checksum problems are not part of outcome.status, so an export that is otherwise complete
    // needs this test of its own.
    if (outcome.checksumProblems) {
        printError("export without some checksums: " + std::to_string(outcome.checksumProblems) +
                   (outcome.checksumProblems == 1 ? " file" : " files") +
                   " could not be read whole");
        return done(ExitIncomplete);
    }
    return done(ExitOk);
}

} // namespace

void registerExportCommands(Registry& r) {
    auto opt = std::make_shared<Options>();
    auto* sub = r.app.add_subcommand(
        "export", "Every entry of the folder and below (files, folders, links, others) with "
                  "path, type, exact size, time with nanoseconds and offset, permissions, "
                  "owner and group, attributes and link target, and each folder with the "
                  "totals of its branch, as one JSON document or as CSV for other programs, or as "
                  "one self-contained web page to browse.");
    sub->add_option("--format", opt->format,
                    "json: one document with a header and the walk's status; csv: RFC 4180, "
                    "one row per entry, fields a spreadsheet would take for formulas "
                    "guarded with a leading \"'\"; html: one web page without outside "
                    "references, with the folder tree, a search by name and sortable tables")
        ->required()
        ->check(CLI::IsMember({"json", "csv", "html"}));
    sub->add_option("--mask", opt->mask,
                    "export only files whose names match (\"*\" any run, \"?\" one character, "
                    "letter case ignored; default \"*\" = all); every folder is still walked "
                    "and exported")
        ->check(CLI::Validator(
            [](const std::string& m) {
                return m.find('/') == std::string::npos ? std::string()
                                                        : std::string("a mask holds no \"/\"");
            },
            ""));
    sub->add_option("--output", opt->output,
                    "write into FILE instead of standard output; a file appears or is replaced "
                    "only when the export is complete (keeping its permissions, owner, group "
                    "and other links; a link is followed); a device or FIFO is written as the "
                    "export goes")
        ->type_name("FILE");
    // runExport compares this text with the name a snapshot recorded, so the spelling in the list
    // below matters beyond the parser.
    sub->add_option("--checksum", opt->checksum,
                    "add each regular file's checksum (json: \"checksum\", with the algorithm "
                    "in the header's \"checksumAlgorithm\"; csv: a last column named after the "
                    "algorithm), for compare --content: sha256, sha512, sha1, md5, blake2b or "
                    "xxh128; not with html. With --snapshot, the checksums the snapshot "
                    "holds (catalogue add --checksum), of that algorithm; the disk is not "
                    "read")
        ->type_name("ALGO")
        ->check(CLI::IsMember({"sha256", "sha512", "sha1", "md5", "blake2b", "xxh128"}));
    addIntegerOption(sub, "--threads", opt->threads, 0, 64,
                     "reading threads beside the writing one (default: one per processor; "
                     "0 reads and writes in one thread)");
    addFolderArgument(sub, opt->folder);
    addSnapshotOptions(sub, opt->snapshot, "FOLDER is then a path inside it (default: its root)");
    sub->callback([&r, opt] {
        // Checked in the callback because it needs two options, and a validator sees the value of
        // its own option alone. The exception makes CLI11 treat the combination as a parse error,
        // before work is stored.
        if (!opt->checksum.empty() && opt->format == "html")
            throw CLI::ValidationError("--checksum", "checksums go into json and csv, not html");
        r.chosen = [opt] { return runExport(*opt); };
    });
}

} // namespace listavo::cli
