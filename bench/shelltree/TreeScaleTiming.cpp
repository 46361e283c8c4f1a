// SPDX-License-Identifier: GPL-3.0-or-later
// The folder tree on one folder with many subfolders, offscreen, in one process, against the
// command line reading the same folder in the same run:
//
//   tree_scale_timing [--runs N] [--warmup N] [--folders N] [--dir DIR] [--only WHAT]
//
// DIR (a temporary folder unless given; kept when given) gets data/big with N subfolders
// (50,000 unless given), every tenth holding one subfolder of its own. Each run, in turn:
//   find     `find big -mindepth 1 -maxdepth 1 -type d`, a process of its own
//   find2    `find big -mindepth 1 -maxdepth 2 -type d`: also opens every subfolder, as the
//            tree does to tell which of them get an expand button
//   expand   a shown tree on data opens big as a person does (the right arrow key on it),
//            until its children are in the tree and the view has laid them out
//   created  a folder is made in big; until the tree shows it (its watcher's report)
//   removed  that folder is removed again; until the tree no longer shows it
// While the tree works a 1 ms timer ticks on the window's thread: the longest gap between
// two ticks is how long the window did not answer. Prints the mean and standard deviation
// of each, in milliseconds, and the ratios of the tree's figures to `find`'s.
// --only expand|created|removed runs just that part of the tree (for profiling).

#include "ShellEnvironment.h"
#include "TempTree.h"
#include "TShellTree.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Figure {
    double total = 0;  // ms until done
    double stall = 0;  // ms, the longest gap between two ticks
    double cpu = 0;    // ms of processor time, all threads of the process (or the peer's)
    double window = 0; // ms of processor time of the window's thread
};

double cpuMs(int who) {
    rusage u{};
    ::getrusage(who, &u);
    return (double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
            double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3);
}

// Makes <dir>/data/big with `count` subfolders (unless it holds them already).
std::string makeFolder(const std::string& dir, int count) {
    const std::string big = dir + "/data/big";
    ::mkdir((dir + "/data").c_str(), 0755);
    ::mkdir((dir + "/home").c_str(), 0755);
    ::mkdir(big.c_str(), 0755);
    char name[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "/folder %06d", (i * 7919) % 1000003);
        const std::string p = big + name;
        if (::mkdir(p.c_str(), 0755) == 0 && i % 10 == 0)
            ::mkdir((p + "/sub").c_str(), 0755);
    }
    return big;
}

Figure runProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const double cpuBefore = cpuMs(RUSAGE_CHILDREN);
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "tree_scale_timing: cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Figure f;
    f.total = double(clock.nsecsElapsed()) / 1e6;
    f.cpu = cpuMs(RUSAGE_CHILDREN) - cpuBefore;
    posix_spawn_file_actions_destroy(&actions);
    return f;
}

// Runs `start` from the event loop and lets the loop run until `done` holds; the clock runs
// from `start` to `done` and one more pass of the loop (the view's layout and painting).
Figure measure(const std::function<void()>& start, const std::function<bool()>& done) {
    QElapsedTimer clock, sinceTick;
    qint64 stall = 0;
    bool started = false;
    QEventLoop loop;
    QTimer ticks;
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (!started)
            return;
        stall = std::max(stall, sinceTick.nsecsElapsed());
        sinceTick.start();
        if (done())
            loop.quit();
    });
    double cpuBefore = 0, windowBefore = 0;
    QTimer::singleShot(0, [&] {
        cpuBefore = cpuMs(RUSAGE_SELF);
        windowBefore = cpuMs(RUSAGE_THREAD);
        clock.start();
        sinceTick.start();
        started = true;
        start();
    });
    ticks.start();
    loop.exec();
    QApplication::processEvents();
    Figure f;
    f.total = double(clock.nsecsElapsed()) / 1e6;
    f.stall = double(std::max(stall, sinceTick.nsecsElapsed())) / 1e6;
    f.cpu = cpuMs(RUSAGE_SELF) - cpuBefore;
    f.window = cpuMs(RUSAGE_THREAD) - windowBefore;
    return f;
}

struct Stat {
    double mean = 0, sd = 0;
};

Stat stat(const std::vector<double>& values) {
    Stat s;
    if (values.empty())
        return s;
    for (double v : values)
        s.mean += v;
    s.mean /= double(values.size());
    double var = 0;
    for (double v : values)
        var += (v - s.mean) * (v - s.mean);
    s.sd = values.size() > 1 ? std::sqrt(var / double(values.size() - 1)) : 0.0;
    return s;
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int appArgc = 1;
    QApplication app(appArgc, argv);
    int runs = 5, warmup = 1, folders = 50000;
    std::string dir, only;
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (std::strcmp(argv[i], "--runs") == 0 && more)
            runs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--warmup") == 0 && more)
            warmup = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--folders") == 0 && more)
            folders = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--dir") == 0 && more)
            dir = argv[++i];
        else if (std::strcmp(argv[i], "--only") == 0 && more)
            only = argv[++i];
        else {
            std::fprintf(stderr, "usage: tree_scale_timing [--runs N] [--warmup N] "
                                 "[--folders N] [--dir DIR] [--only expand|created|removed]\n");
            return 2;
        }
    }
    std::optional<TempTree> temp;
    if (dir.empty()) {
        temp.emplace();
        dir = temp->root();
    }
    const std::string big = makeFolder(dir, folders);
    listavo::SetShellEnvironment(listavo::ShellEnvironment::Below(dir));

    std::map<std::string, std::vector<double>> totals, stalls, cpus, windows;
    const std::string added = big + "/a new folder";
    ::rmdir(added.c_str());
    for (int run = 0; run < warmup + runs; ++run) {
        const bool counted = run >= warmup;
        auto note = [&](const std::string& what, const Figure& f) {
            if (!counted)
                return;
            totals[what].push_back(f.total);
            stalls[what].push_back(f.stall);
            cpus[what].push_back(f.cpu);
            windows[what].push_back(f.window);
        };
        if (only.empty()) {
            note("find",
                 runProcess({"find", big, "-mindepth", "1", "-maxdepth", "1", "-type", "d"}));
            note("find2",
                 runProcess({"find", big, "-mindepth", "1", "-maxdepth", "2", "-type", "d"}));
        }
        auto tree = std::make_unique<TShellTree>();
        tree->SetRootUsePIDL(false);
        tree->SetRootDir(dir + "/data");
        tree->resize(300, 600);
        tree->show();
        QApplication::processEvents();
        // A tree that reads in the background shows the root's children a little later.
        QElapsedTimer shown;
        shown.start();
        while (shown.elapsed() < 10000 && !(tree->RootNode() && tree->RootNode()->Count() > 0 &&
                                            tree->RootNode()->Item(0)->Text() == "big"))
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        TShellnode* node = tree->RootNode() ? tree->RootNode()->Item(0) : nullptr;
        if (!node || node->Text() != "big") {
            std::fprintf(stderr, "tree_scale_timing: the tree does not show %s\n", big.c_str());
            return 1;
        }
        if (only.empty() || only == "expand" || run == 0 || !node->isExpanded()) {
            // As a person opens it: the node selected, the right arrow key.
            tree->Select(node);
            QApplication::processEvents();
            const Figure f = measure(
                [&] {
                    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
                    QApplication::sendEvent(tree.get(), &right);
                },
                [&] { return node->Count() == folders; });
            if (only.empty() || only == "expand")
                note("expand", f);
        }
        if (only.empty() || only == "created" || only == "removed") {
            const Figure made = measure([&] { ::mkdir(added.c_str(), 0755); },
                                        [&] { return node->Count() == folders + 1; });
            const Figure gone =
                measure([&] { ::rmdir(added.c_str()); }, [&] { return node->Count() == folders; });
            if (only.empty() || only == "created")
                note("created", made);
            if (only.empty() || only == "removed")
                note("removed", gone);
        }
        tree.reset();
        QApplication::processEvents();
    }

    std::printf("%d subfolders in %s, %d runs after %d warm-up runs, load %s", folders, big.c_str(),
                runs, warmup, "");
    std::fflush(stdout);
    std::system("cut -d' ' -f1-3 /proc/loadavg");
    // Wall time and processor time, each also as a multiple of find's; for the tree the
    // longest stall and the window thread's processor time.
    const double find = stat(totals["find"]).mean, findCpu = stat(cpus["find"]).mean;
    std::printf("%-8s %18s %7s %18s %7s %18s %18s\n", "", "time [ms]", "× find", "cpu [ms]",
                "× find", "stall [ms]", "window cpu [ms]");
    for (const char* what : {"find", "find2", "expand", "created", "removed"}) {
        if (!totals.count(what))
            continue;
        const Stat t = stat(totals[what]), c = stat(cpus[what]);
        std::printf("%-8s %9.1f ± %6.1f %7.2f %9.1f ± %6.1f %7.2f", what, t.mean, t.sd,
                    find > 0 ? t.mean / find : 0.0, c.mean, c.sd,
                    findCpu > 0 ? c.mean / findCpu : 0.0);
        if (std::strncmp(what, "find", 4) != 0) {
            const Stat st = stat(stalls[what]), w = stat(windows[what]);
            std::printf(" %9.1f ± %6.1f %9.1f ± %6.1f", st.mean, st.sd, w.mean, w.sd);
        }
        std::printf("\n");
    }
    return 0;
}
