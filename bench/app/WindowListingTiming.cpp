// Times the main window's listings offscreen, in one process, after warm-up runs:
//
//   window_listing_timing [--runs N] [--warmup N] db6|db6a|db5|db20 FOLDER
//       the branch listing from the confirmation (OK pressed) to the last line in the pane
//   window_listing_timing [--runs N] [--warmup N] db1|db12|db13|db14 FOLDER
//       the single-folder listing of FOLDER (already read, as after a click in the tree):
//       how long the window does not answer
//
// Prints the mean and standard deviation in milliseconds and the pane's line count on
// standard output.

#include "BranchWorker.h"
#include "TForm1.h"
#include "TForm3.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

int usage() {
    std::fprintf(stderr, "usage: window_listing_timing [--runs N] [--warmup N] "
                         "db6|db6a|db5|db20|db1|db12|db13|db14 FOLDER\n");
    return 2;
}

// One run of a branch listing: the handler asks, OK is pressed, the clock runs from there
// until the window has put the lines into the pane (its own slot runs before ours).
double branchRun(TForm1& w, void (TForm1::*handler)(QObject*), bool asks) {
    QElapsedTimer clock;
    if (asks) {
        QTimer::singleShot(0, &w, [&] {
            clock.start();
            w.Form3->OKBtn->click();
        });
    }
    // Connected after the window's own slot, so it runs once the pane holds the lines.
    QEventLoop loop;
    const auto done =
        QObject::connect(w.Branches, &listavo::BranchWorker::finished, &loop, [&] { loop.quit(); });
    if (!asks)
        clock.start();
    (w.*handler)(nullptr);
    loop.exec();
    QObject::disconnect(done);
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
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
    const std::string& which = args[0];
    const std::string folder = listavo::FileList::CanonicalFolder(args[1]);

    const std::map<std::string, std::pair<void (TForm1::*)(QObject*), bool>> branch = {
        {"db6", {&TForm1::DB6Click, true}},
        {"db6a", {&TForm1::DB6aClick, true}},
        {"db5", {&TForm1::DB5Click, false}},
        {"db20", {&TForm1::DB20Click, false}}};
    const std::map<std::string, void (TForm1::*)(QObject*)> single = {{"db1", &TForm1::DB1Click},
                                                                      {"db12", &TForm1::DB12Click},
                                                                      {"db13", &TForm1::DB13Click},
                                                                      {"db14", &TForm1::DB14Click}};
    if (!branch.count(which) && !single.count(which))
        return usage();

    TForm1 w;
    w.AboutOnFirstShow = false;
    w.show();
    std::function<double()> run;
    if (branch.count(which)) {
        w.ShellTree1->SetPath(folder);
        if (w.ShellTree1->Path() != folder) {
            std::fprintf(stderr, "window_listing_timing: the tree cannot select %s\n",
                         folder.c_str());
            return 1;
        }
        const auto [handler, asks] = branch.at(which);
        if (which == "db20") // its "OK !" box closes at once
            QObject::connect(w.Branches, &listavo::BranchWorker::finished, &w, [] {
                QTimer::singleShot(0, [] {
                    if (QWidget* box = QApplication::activeModalWidget())
                        box->close();
                });
            });
        run = [&w, handler, asks] { return branchRun(w, handler, asks); };
    } else {
        QElapsedTimer read;
        read.start();
        if (!w.FileListBox1.setFolder(folder)) {
            std::fprintf(stderr, "window_listing_timing: cannot read %s\n", folder.c_str());
            return 1;
        }
        std::printf("reading the folder's names (a click in the tree): %.1f ms, %zu files\n",
                    double(read.nsecsElapsed()) / 1e6, w.FileListBox1.names().size());
        const auto handler = single.at(which);
        run = [&w, handler] {
            QElapsedTimer clock;
            clock.start();
            (w.*handler)(nullptr);
            return double(clock.nsecsElapsed()) / 1e6;
        };
    }

    for (int i = 0; i < warmup; ++i)
        run();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        times.push_back(run());
        app.processEvents();
    }
    double mean = 0;
    for (double t : times)
        mean += t;
    mean /= double(times.size());
    double var = 0;
    for (double t : times)
        var += (t - mean) * (t - mean);
    const double sd = times.size() > 1 ? std::sqrt(var / double(times.size() - 1)) : 0.0;
    std::printf("%s %s: %.1f ± %.1f ms (%d runs), %d lines in the pane\n", which.c_str(),
                folder.c_str(), mean, sd, runs, w.RichEdit1->lineCount());
    return 0;
}
