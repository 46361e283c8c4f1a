// SPDX-License-Identifier: GPL-3.0-or-later
// Times the main window's text commands on a large pane, offscreen, in one process:
//
//   pane_text_timing [LINES_FILE | NUMBER]
//       the pane holds the lines of LINES_FILE (bench/gen-lines.py makes them), or
//       NUMBER generated listing lines (1,000,000 when nothing is given)
//
// For saving, copying, counting, sorting and printing to a PDF file it prints the whole time, the
// longest time the window's event loop did not run (ticks of a 5 ms timer), and the peak memory
// above what the process held before, as a multiple of the text's size (from /proc/self/status
// after the peak is reset through /proc/self/clear_refs). ONLY=save|copy|count|print|sort in
// the environment times that command alone; NO_PRINT=1 leaves printing out; NO_HUGE_PAGES=1
// runs without the kernel's huge pages, as on a system that offers none (or none at the moment).

#include "GeneratedListing.h"
#include "LineCount.h"
#include "PaneJobs.h"
#include "PanePrintJob.h"
#include "ProcessStatus.h"
#include "TForm1.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/prctl.h>

namespace {

void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Runs the event loop until `done` is true, watching how long it is held up.
struct Watch {
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    QTimer timer;
    Watch() {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.elapsed();
            longestGap = std::max(longestGap, now - lastTick);
            lastTick = now;
        });
    }
    void start() {
        longestGap = 0;
        clock.start();
        lastTick = 0;
        timer.start();
    }
    // Counts the time from the last tick to the end too.
    void stop() {
        longestGap = std::max(longestGap, clock.elapsed() - lastTick);
        timer.stop();
    }
};

// The command is timed: all of them, or the one ONLY names.
bool wanted(const char* command) {
    const QByteArray only = qgetenv("ONLY");
    return only.isEmpty() || only == command;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("NO_HUGE_PAGES"))
        ::prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as soon as it is known
    // The window tells some results in a message box (the count): it is closed at once.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    closer.start(20);
    std::string text;
    const bool number =
        argc > 1 && *argv[1] && std::all_of(argv[1], argv[1] + std::strlen(argv[1]), ::isdigit);
    if (argc > 1 && !number) {
        std::ifstream in(argv[1], std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    } else {
        text = generated(number ? std::stoul(argv[1]) : 1000000);
    }
    const double mb = text.size() / 1e6;

    TForm1 w;
    w.AboutOnFirstShow = false;
    w.IniFileName = QString(); // nothing stored
    const long empty = ProcessStatusKb("VmRSS");
    PaneJobs::ReplacePaneText(*w.RichEdit1, text);
    const size_t size = text.size();
    std::string().swap(text);
    std::printf("pane: %d lines, %.1f MB, the pane holds %.2f x text\n", w.RichEdit1->lineCount(),
                mb, (ProcessStatusKb("VmRSS") - empty) * 1024.0 / size);
    QTemporaryDir dir;
    Watch watch;

    // Saving: the worker writes the held text; the window only holds it.
    if (wanted("save")) {
        resetPeak();
        const long before = ProcessStatusKb("VmRSS");
        QEventLoop loop;
        QObject::connect(w.Jobs, &PaneJobs::saveFinished, &loop, &QEventLoop::quit);
        watch.start();
        QElapsedTimer t;
        t.start();
        w.Jobs->save(dir.filePath("saved.txt"));
        loop.exec();
        watch.stop();
        const long peak = ProcessStatusKb("VmHWM");
        std::printf("save:  %6lld ms in all, window held at most %4lld ms, peak +%.2f x text\n",
                    t.elapsed(), watch.longestGap, (peak - before) * 1024.0 / size);
        if (QFile(dir.filePath("saved.txt")).size() != static_cast<qint64>(size))
            std::printf("save:  the file has the wrong size\n");
    }

    // Copying to the clipboard: the text is made ready on a worker and handed over.
    if (wanted("copy")) {
        resetPeak();
        const long before = ProcessStatusKb("VmRSS");
        QEventLoop loop;
        QObject::connect(w.Jobs, &PaneJobs::copyFinished, &loop, &QEventLoop::quit);
        watch.start();
        QElapsedTimer t;
        t.start();
        w.BKopierenClick(nullptr);
        if (w.Jobs->copying())
            loop.exec();
        watch.stop();
        const long peak = ProcessStatusKb("VmHWM");
        std::printf("copy:  %6lld ms in all, window held at most %4lld ms, peak +%.2f x text\n",
                    t.elapsed(), watch.longestGap, (peak - before) * 1024.0 / size);
        QApplication::clipboard()->clear();
        // Beside it, the pane's own copy, all of it on the window's thread.
        t.start();
        w.RichEdit1->copyAll();
        std::printf("copy on the window's thread: %lld ms\n", t.elapsed());
        QApplication::clipboard()->clear();
    }

    // Counting: one pass over the pane's buffer, on a worker for a long text.
    if (wanted("count")) {
        QEventLoop loop;
        long long count = 0;
        QObject::connect(w.Jobs, &PaneJobs::countFinished, &loop, [&](long long n) {
            count = n;
            loop.quit();
        });
        watch.start();
        QElapsedTimer t;
        t.start();
        w.Jobs->count(true);
        if (w.Jobs->counting())
            loop.exec();
        watch.stop();
        std::printf("count: %6lld ms in all, window held at most %4lld ms, %lld lines\n",
                    t.elapsed(), watch.longestGap, count);
    }

    // Printing to a PDF file, on a worker.
    if (!qEnvironmentVariableIsSet("NO_PRINT") && wanted("print")) {
        resetPeak();
        const long before = ProcessStatusKb("VmRSS");
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("printed.pdf"));
        PanePrintJob job(*w.RichEdit1, printer);
        QEventLoop loop;
        bool printed = false;
        int pages = 0;
        QObject::connect(&job, &PanePrintJob::progress, [&](qint64, qint64, int n) { pages = n; });
        QObject::connect(&job, &PanePrintJob::finished, &loop, [&](bool ok, bool) {
            printed = ok;
            loop.quit();
        });
        watch.start();
        QElapsedTimer t;
        t.start();
        job.start();
        loop.exec();
        watch.stop();
        const long peak = ProcessStatusKb("VmHWM");
        std::printf("print: %6lld ms in all, window held at most %4lld ms, peak +%.2f x text, "
                    "%d+ pages, %.0f MB PDF%s\n",
                    t.elapsed(), watch.longestGap, (peak - before) * 1024.0 / size, pages,
                    QFile(dir.filePath("printed.pdf")).size() / 1e6, printed ? "" : " (failed!)");
        QFile::remove(dir.filePath("printed.pdf"));
    }

    // Sorting: the window is held while the text is copied and when the result goes in.
    if (wanted("sort")) {
        resetPeak();
        const long before = ProcessStatusKb("VmRSS");
        QEventLoop loop;
        bool applied = false;
        QObject::connect(w.Jobs, &PaneJobs::sortFinished, &loop, [&](bool ok) {
            applied = ok;
            loop.quit();
        });
        watch.start();
        QElapsedTimer t;
        t.start();
        w.BSortClick(nullptr);
        loop.exec();
        watch.stop();
        const long peak = ProcessStatusKb("VmHWM");
        std::printf("sort:  %6lld ms in all, window held at most %4lld ms, peak +%.2f x text%s\n",
                    t.elapsed(), watch.longestGap, (peak - before) * 1024.0 / size,
                    applied ? "" : " (result dropped!)");
    }
    // Beside it, what a sort did on the window's thread before it read the text in place and
    // built the sorted one on its worker: copying the text out and putting one in.
    if (wanted("")) {
        QElapsedTimer t;
        t.start();
        std::string copy = PaneJobs::PaneText(*w.RichEdit1);
        const qint64 copyMs = t.restart();
        PaneJobs::ReplacePaneText(*w.RichEdit1, copy);
        std::printf(
            "a copy out of the pane %lld ms, a text into it %lld ms (on the window's thread)\n",
            copyMs, t.elapsed());
    }
    return 0;
}
