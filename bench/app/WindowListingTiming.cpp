// SPDX-License-Identifier: GPL-3.0-or-later
// Times the main window's listings offscreen, in one process, after warm-up runs:
//
//   window_listing_timing [--runs N] [--warmup N] db6|db6a|menu9|db5|db20 FOLDER
//       a branch listing of FOLDER, from the confirmation (OK pressed) to the last line in
//       the pane
//   window_listing_timing [--runs N] [--warmup N] db1|db12|db13|db14|b30 FOLDER
//       a listing of FOLDER as the current folder (its names already read, as after a
//       click in the tree), from the click to the last line in the pane
//
// Prints, in milliseconds, the mean and standard deviation of the time to the last line
// and of the longest time the window did not answer meanwhile (its event loop stalled),
// the pane's line count, the window's peak memory during a listing as a multiple of the
// listing's text (the most of any run: /proc/self/status after the peak is reset through
// /proc/self/clear_refs, above what the window held with an empty pane), and how long
// putting the finished lines into the pane in one step on the window's thread takes.

#include "BranchWorker.h"
#include "FolderListingWorker.h"
#include "PaneJobs.h"
#include "ProcessStatus.h"
#include "TForm1.h"
#include "TForm3.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

int usage() {
    std::fprintf(stderr, "usage: window_listing_timing [--runs N] [--warmup N] "
                         "db6|db6a|menu9|db5|db20|db1|db12|db13|db14|b30 FOLDER\n");
    return 2;
}

struct Command {
    void (TForm1::*handler)(QObject*);
    bool branch; // on the branch worker, else on the current folder's
    bool asks;   // asks for confirmation first
};

struct Run {
    double total = 0; // to the last line in the pane
    double stall = 0; // the longest gap between two ticks of a 1 ms timer
    long peakKb = 0;  // the most memory above the start
};

Run runOnce(TForm1& w, const Command& c) {
    // Every listing empties the pane first: the memory is counted from an empty pane.
    w.RichEdit1->clearText();
    std::ofstream("/proc/self/clear_refs") << "5";
    const long base = ProcessStatusKb("VmRSS");
    QElapsedTimer clock;
    QElapsedTimer sinceTick;
    qint64 stall = 0;
    bool started = false;
    QTimer ticks;
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (started)
            stall = std::max(stall, sinceTick.nsecsElapsed());
        sinceTick.start();
    });
    auto begin = [&] {
        clock.start();
        sinceTick.start();
        started = true;
        ticks.start();
    };
    if (c.asks) {
        QTimer::singleShot(0, &w, [&] {
            begin();
            w.Form3->OKBtn->click();
        });
    }
    // Connected after the window's own slot, so the loop ends once the pane holds the lines.
    QEventLoop loop;
    QMetaObject::Connection done;
    if (c.branch)
        done = QObject::connect(w.Branches, &listavo::BranchWorker::finished, &loop,
                                [&] { loop.quit(); });
    else
        done = QObject::connect(w.FolderListings, &FolderListingWorker::finished, &loop,
                                [&] { loop.quit(); });
    if (!c.asks)
        begin();
    (w.*c.handler)(nullptr);
    loop.exec();
    Run r;
    r.total = double(clock.nsecsElapsed()) / 1e6;
    // The last stretch (putting the lines in) ends the loop before the next tick.
    r.stall = double(std::max(stall, sinceTick.nsecsElapsed())) / 1e6;
    r.peakKb = ProcessStatusKb("VmHWM") - base;
    QObject::disconnect(done);
    return r;
}

void report(const char* what, const std::vector<double>& values) {
    double mean = 0;
    for (double v : values)
        mean += v;
    mean /= double(values.size());
    double var = 0;
    for (double v : values)
        var += (v - mean) * (v - mean);
    const double sd = values.size() > 1 ? std::sqrt(var / double(values.size() - 1)) : 0.0;
    std::printf("%s %.1f ± %.1f ms", what, mean, sd);
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The window's stored settings stay out of the figures: a fresh configuration folder.
    QTemporaryDir config;
    ::setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    // Only the program's name goes to the window: any argument would switch it to English.
    int appArgc = 1;
    QApplication app(appArgc, argv);
    int runs = 10, warmup = 2;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--warmup") == 0 && i + 1 < argc)
            warmup = std::atoi(argv[++i]);
        else
            args.push_back(argv[i]);
    }
    if (args.size() != 2 || runs < 1 || warmup < 0)
        return usage();
    const std::map<std::string, Command> commands = {
        {"db6", {&TForm1::DB6Click, true, true}},      {"db6a", {&TForm1::DB6aClick, true, true}},
        {"menu9", {&TForm1::Menu9Click, true, false}}, {"db5", {&TForm1::DB5Click, true, false}},
        {"db20", {&TForm1::DB20Click, true, false}},   {"db1", {&TForm1::DB1Click, false, false}},
        {"db12", {&TForm1::DB12Click, false, false}},  {"db13", {&TForm1::DB13Click, false, false}},
        {"db14", {&TForm1::DB14Click, false, false}},  {"b30", {&TForm1::B30Click, false, false}}};
    const auto found = commands.find(args[0]);
    if (found == commands.end())
        return usage();
    const Command& command = found->second;
    const std::string folder = listavo::FileList::CanonicalFolder(args[1]);

    TForm1 w;
    w.AboutOnFirstShow = false;
    w.show();
    if (command.branch) {
        w.ShellTree1->SetPath(folder);
        if (w.ShellTree1->Path() != folder) {
            std::fprintf(stderr, "window_listing_timing: the tree cannot select %s\n",
                         folder.c_str());
            return 1;
        }
        if (args[0] == "db20") // its "OK !" box closes at once
            QObject::connect(w.Branches, &listavo::BranchWorker::finished, &w, [] {
                QTimer::singleShot(0, [] {
                    if (QWidget* box = QApplication::activeModalWidget())
                        box->close();
                });
            });
    } else {
        QElapsedTimer read;
        read.start();
        if (!w.FileListBox1.setFolder(folder)) {
            std::fprintf(stderr, "window_listing_timing: cannot read %s\n", folder.c_str());
            return 1;
        }
        std::printf("reading the folder's names (a click in the tree): %.1f ms, %zu files\n",
                    double(read.nsecsElapsed()) / 1e6, w.FileListBox1.names().size());
    }

    for (int i = 0; i < warmup; ++i)
        runOnce(w, command);
    std::vector<double> totals, stalls;
    long peakKb = 0;
    for (int i = 0; i < runs; ++i) {
        const Run r = runOnce(w, command);
        totals.push_back(r.total);
        stalls.push_back(r.stall);
        peakKb = std::max(peakKb, r.peakKb);
    }
    std::printf("%s %s:", args[0].c_str(), folder.c_str());
    report(" to the last line", totals);
    report(", longest stall", stalls);
    std::printf(" (%d runs), %d lines in the pane", runs, w.RichEdit1->lineCount());
    const std::string text = PaneJobs::PaneText(*w.RichEdit1);
    std::printf(", peak memory %.2f x the text (%.1f MB)",
                double(peakKb) * 1024.0 / double(std::max<size_t>(text.size(), 1)),
                double(text.size()) / 1e6);
    // Beside it, putting the finished lines into the pane in one step on the window's
    // thread, as a listing did before its text was built on the way.
    std::vector<double> loads;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        PaneJobs::ReplacePaneText(*w.RichEdit1, text);
        loads.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    report(", of which loading the pane", loads);
    std::printf("\n");
    return 0;
}
