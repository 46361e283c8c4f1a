// SPDX-License-Identifier: GPL-3.0-or-later
// Times the start of the main window in a fresh process, offscreen:
//
//   window_start_timing [ARGUMENT]
//       prints "built MS shown MS": the time from the application object to the window
//       built (its texts, tree, pane and dialogs made), and to the window shown with its
//       settings loaded and its first frame painted. An ARGUMENT reaches the window as the
//       program's first argument ("e" starts it in English).
//
// Uses only what the window has offered for long (TForm1, AboutOnFirstShow), so that it
// builds against older versions for side-by-side figures (bench/run-start-bench).

#include "TForm1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <cstdio>

int main(int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    auto* w = new TForm1;
    w->AboutOnFirstShow = false;
    const double built = double(clock.nsecsElapsed()) / 1e6;
    w->show();
    // Shown: exposed, and the event loop has painted the first frame.
    while (!w->windowHandle() || !w->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    w->repaint();
    QCoreApplication::processEvents();
    const double shown = double(clock.nsecsElapsed()) / 1e6;
    std::printf("built %.1f shown %.1f\n", built, shown);
    delete w;
    return 0;
}
