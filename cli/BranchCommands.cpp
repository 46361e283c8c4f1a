// The listings of a whole branch (a folder and everything below it): dirs, names, all,
// summary, outline; and the one-column listing of a folder's files.

#include "CliCommand.h"

#include "BranchListings.h"
#include "ColumnListing.h"
#include "FileList.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace listavo::cli {

namespace {

// Standard output is written in pieces of whole lines under this lock. Ctrl-C raises
// `interrupted` (which also cancels the walk and stops further pieces) and takes the lock
// before it ends the program, so no line is ever cut in half.
std::timed_mutex outputLock;
std::atomic<bool> interrupted{false};
std::atomic<bool> cancelWalk{false}; // Ctrl-C or output that cannot be written

// SIGINT is blocked in every thread and taken by one thread of its own, which ends the
// program with 130 as soon as the block being written (if any) is out.
void catchInterrupts() {
    static std::once_flag once;
    std::call_once(once, [] {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0)
            return;
        std::thread([set] {
            int sig = 0;
            while (sigwait(&set, &sig) != 0) {
            }
            interrupted = true;
            cancelWalk = true;
            // A writer stuck on a full pipe must not hold the exit up for long.
            (void)outputLock.try_lock_for(std::chrono::milliseconds(500));
            _exit(ExitInterrupted);
        }).detach();
    });
}

class StdoutSink : public LineSink {
public:
    StdoutSink() {
        // A pipe or terminal gets pieces of whole lines no longer than PIPE_BUF: such a
        // write goes through whole or not at all, so a reader never sees half a line,
        // even when the program ends while the write waits for room.
        struct stat st;
        if (::fstat(STDOUT_FILENO, &st) == 0)
            piecewise_ =
                !S_ISREG(st.st_mode) && !(S_ISCHR(st.st_mode) && st.st_rdev == nullDevice());
    }
    void write(std::string_view lines) override {
        if (failed_)
            return;
        std::lock_guard<std::timed_mutex> lk(outputLock);
        while (!lines.empty() && !failed_ && !interrupted) {
            size_t n = lines.size();
            if (piecewise_ && n > PIPE_BUF) {
                const size_t end = lines.rfind('\n', PIPE_BUF - 1);
                n = end != std::string_view::npos ? end + 1 : lines.find('\n') + 1;
                if (n == 0) // no line end at all: cannot happen, lines always end in one
                    n = lines.size();
            }
            writeAll(lines.substr(0, n));
            lines.remove_prefix(n);
        }
    }
    int failed() const { return failed_; }

private:
    static dev_t nullDevice() {
        struct stat st;
        return ::stat("/dev/null", &st) == 0 ? st.st_rdev : dev_t(-1);
    }
    void writeAll(std::string_view piece) {
        while (!piece.empty()) {
            const ssize_t n = ::write(STDOUT_FILENO, piece.data(), piece.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                failed_ = errno ? errno : EIO;
                cancelWalk = true; // no point in walking on
                return;
            }
            piece.remove_prefix(size_t(n));
        }
    }

    bool piecewise_ = true;
    int failed_ = 0;
};

struct Options {
    int width = 50;
    bool noHeader = false;
    std::string mask = "*.*";
    bool relative = false;
    int mode = 1;
    int threads = -1;
    std::string folder;
};

std::string targetFolder(const Options& o) {
    return o.folder.empty() ? FileList::WorkingFolder() : FileList::CanonicalFolder(o.folder);
}

int runBranch(BranchCommand command, const Options& o) {
    catchInterrupts();
    BranchListingOptions options;
    options.root = targetFolder(o);
    options.mask = o.mask;
    options.relative = o.relative;
    options.header = !o.noHeader;
    WalkControl control;
    control.cancel = &cancelWalk;
    control.threads = o.threads;
    StdoutSink out;
    const BranchOutcome outcome = RunBranchListing(command, options, out, control);
    if (interrupted)
        return ExitInterrupted;
    if (outcome.walk.status == WalkStatus::Unreadable) {
        printError("cannot read folder " + options.root + ": " + std::strerror(outcome.walk.error));
        return ExitFolder;
    }
    if (out.failed()) {
        printError(std::string("cannot write the listing: ") + std::strerror(out.failed()));
        return ExitFolder;
    }
    return ExitOk;
}

int runColumn(const Options& o) {
    catchInterrupts();
    FileList list;
    std::string error;
    if (!list.setFolder(targetFolder(o), &error)) {
        printError("cannot read folder " + error);
        return ExitFolder;
    }
    std::string text;
    for (const auto& line : ColumnLines(list, o.mode)) {
        text += line;
        text += '\n';
    }
    StdoutSink out;
    out.write(text);
    if (interrupted)
        return ExitInterrupted;
    if (out.failed()) {
        printError(std::string("cannot write the listing: ") + std::strerror(out.failed()));
        return ExitFolder;
    }
    return ExitOk;
}

struct BranchCommandInfo {
    const char* name;
    BranchCommand command;
    const char* help;
    bool takesMask; // --mask and --relative
};

const BranchCommandInfo branchCommands[] = {
    {"dirs", BranchCommand::Dirs,
     "The paths of the folder and of every folder below it, each ending in \"/\": a folder "
     "above its subfolders, subfolders in descending list order. Folders whose names begin "
     "with \".\" are neither listed nor entered; the root \"/\" itself is not listed.",
     false},
    {"names", BranchCommand::Names,
     "The paths of all files of the folder and of every folder below it: a folder's own "
     "files first (descending list order), then its subfolders' files. Begins with the date "
     "and path lines unless --no-header is given.",
     true},
    {"all", BranchCommand::All,
     "All files of the folder and below with size, date, time and attributes, the path and "
     "size in a 255-character column; every line in list order, the header lines included.",
     true},
    {"summary", BranchCommand::Summary,
     "One line per folder (as dirs) with the bytes and the number of its own files, under "
     "a column header, followed by the totals \"Files: \" and \"Bytes: \".",
     false},
    {"outline", BranchCommand::Outline,
     "The folder tree below the folder, fully expanded: the folder's path, then every "
     "folder's name indented by one tab per level, subfolders in list order.",
     false},
};

} // namespace

void registerBranchCommands(Registry& r) {
    auto opt = std::make_shared<Options>();
    auto common = [&opt](CLI::App* sub) {
        sub->add_option("--width", opt->width,
                        "accepted as by the other listings; these columns have fixed widths")
            ->check(CLI::Range(0, 100000));
        sub->add_flag("--no-header", opt->noHeader,
                      "leave out the path and date header lines (names and all have them)");
        sub->add_option("FOLDER", opt->folder, "the folder to list (default: the working folder)");
    };
    for (const auto& info : branchCommands) {
        auto* sub = r.app.add_subcommand(info.name, info.help);
        common(sub);
        sub->add_option("--threads", opt->threads,
                        "reading threads beside the writing one (default: one per processor; "
                        "0 reads and writes in one thread)")
            ->check(CLI::Range(0, 64));
        if (info.takesMask) {
            sub->add_option("--mask", opt->mask,
                            "list only files whose names match (\"*\" any run, \"?\" one "
                            "character, letter case ignored; default \"*.*\" = all); every "
                            "folder is still walked");
            sub->add_flag("--relative", opt->relative,
                          "paths relative to FOLDER instead of full paths");
        }
        sub->callback([&r, opt, &info] {
            r.chosen = [opt, &info] { return runBranch(info.command, *opt); };
        });
    }
    auto* column = r.app.add_subcommand(
        "column", "One detail of the folder's files, one line per file in descending list "
                  "order: --mode 1 names, 2 sizes, 3 date and time, 4 attributes.");
    common(column);
    column->add_option("--mode", opt->mode, "1 names, 2 sizes, 3 date-times, 4 attributes")
        ->check(CLI::Range(1, 4));
    column->callback([&r, opt] { r.chosen = [opt] { return runColumn(*opt); }; });
}

} // namespace listavo::cli
