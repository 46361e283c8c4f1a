// SPDX-License-Identifier: GPL-3.0-or-later
// Times typing and moving in the main window's text pane on a large text, offscreen, in one
// process:
//
//   pane_typing_timing [--keys N] [LINES_FILE | NUMBER]
//       the pane holds the lines of LINES_FILE (bench/gen-lines.py makes them), or NUMBER
//       generated listing lines (5,000,000 when nothing is given); N letters are typed at
//       each place (default 5)
//
// At the top, in the middle and at the end of the text it puts the caret there (as a click
// on the scroll bar and into the text would), then sends keys to the pane as the keyboard
// does: moves (Down, Page Down, End, Home), letters, Backspace and Return. A key's time runs
// from the key to the end of the pane's repaint that shows it: the time the window did not
// answer for that key. Prints the longest and the median of each kind, and apart the first
// letter typed into the freshly loaded text.
//
// Uses only what the window has offered for long (TForm1, its pane, PaneJobs), so that it
// builds against older versions for side-by-side figures (bench/run-pane-typing-bench).

#include "GeneratedListing.h"
#include "PaneJobs.h"
#include "TForm1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Lets the event loop run for a moment (the window settles between keys, as between a
// user's keystrokes).
void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// One key as the keyboard sends it, and the repaint that shows its effect, in ms.
double key(TextPane& pane, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           const QString& text = {}) {
    QElapsedTimer t;
    t.start();
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
    QApplication::sendEvent(&pane, &press);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
    QApplication::sendEvent(&pane, &release);
    pane.viewport()->repaint();
    return t.nsecsElapsed() / 1e6;
}

struct Figures {
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
    double longest() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
    double median() const {
        if (ms.empty())
            return 0;
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        return s[s.size() / 2];
    }
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int letters = 5;
    std::string source;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--keys") == 0 && i + 1 < argc)
            letters = std::max(1, std::atoi(argv[++i]));
        else
            source = argv[i];
    }
    std::string text;
    const bool number =
        !source.empty() &&
        std::all_of(source.begin(), source.end(), [](unsigned char c) { return std::isdigit(c); });
    if (!source.empty() && !number) {
        std::ifstream in(source, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    } else {
        text = generated(number ? std::stoul(source) : 5000000);
    }

    TForm1 w;
    w.AboutOnFirstShow = false;
    w.IniFileName = QString(); // nothing stored
    TextPane& pane = *w.RichEdit1;
    PaneJobs::ReplacePaneText(pane, text);
    std::string().swap(text);
    const long lines = pane.lines();
    w.resize(1000, 700);
    w.show();
    pane.setFocus();
    settle(300);
    std::printf("pane: %ld lines\n", lines);

    struct Place {
        const char* name;
        long line;
    };
    const Place places[] = {{"top", 0}, {"middle", lines / 2}, {"end", lines - 1}};
    bool first = true;
    for (const Place& place : places) {
        Figures jump, move, type;
        QElapsedTimer t;
        t.start();
        pane.SendScintilla(QsciScintillaBase::SCI_GOTOLINE, static_cast<unsigned long>(place.line));
        pane.viewport()->repaint();
        jump.add(t.nsecsElapsed() / 1e6);
        settle(20);
        for (int code : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Up, Qt::Key_End, Qt::Key_Home}) {
            move.add(key(pane, code));
            settle(20);
        }
        // Typing: letters, a line break, and the letters taken back again.
        for (int i = 0; i < letters; ++i) {
            const double ms = key(pane, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            if (first)
                std::printf("first letter into the loaded text: %.0f ms\n", ms);
            else
                type.add(ms);
            first = false;
            settle(20);
        }
        type.add(key(pane, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
        settle(20);
        type.add(key(pane, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b")));
        settle(20);
        std::printf("%s: caret placed %.0f ms; moving: longest %.0f ms, median %.0f ms; "
                    "typing: longest %.0f ms, median %.0f ms\n",
                    place.name, jump.longest(), move.longest(), move.median(), type.longest(),
                    type.median());
    }
    // The document jumps too: to the end and back to the top with the keyboard.
    const double toEnd = key(pane, Qt::Key_End, Qt::ControlModifier);
    settle(20);
    const double toTop = key(pane, Qt::Key_Home, Qt::ControlModifier);
    std::printf("Ctrl+End %.0f ms, Ctrl+Home %.0f ms\n", toEnd, toTop);
    return 0;
}
