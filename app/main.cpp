// SPDX-License-Identifier: GPL-3.0-or-later
// Listavo: lists folder contents as plain text.

#include "Icons.h"
#include "ProgramEnd.h"
#include "TForm1.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    // Answered before the window system is asked for anything: it works without a display.
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("listavo %s\n", LISTAVO_VERSION);
        return 0;
    }
    // Without this, "--help" would count as any other word and start the window in English.
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs("Usage: listavo [FOLDER | WORD | --version | --help]\n"
                   "Lists the contents of folders as plain text, in a window.\n"
                   "\n"
                   "  FOLDER     open the window with this folder selected\n"
                   "  WORD       any other first argument starts the interface in English\n"
                   "  --version  print the version and exit\n"
                   "  --help     print this help and exit\n"
                   "\n"
                   "The command-line tool listavo-cli lists without a window; see listavo(1)\n"
                   "and listavo-cli(1).\n",
                   stdout);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Listavo"));
    QApplication::setApplicationVersion(QStringLiteral(LISTAVO_VERSION));
    // Desktops match the window to its menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(LISTAVO_APP_ID));
    QApplication::setWindowIcon(Picture(QStringLiteral("listavo")));
    EnsureIconTheme();

    // Qt's own dialogs and buttons speak the interface's language, which the window sets
    // (TForm1::FollowLanguage), not the system's.
    auto Form1 = std::make_unique<TForm1>();
    Form1->show();
    const int code = QApplication::exec();
    // The settings are saved (the window's close); a folder read or listing stuck in a
    // mount that does not answer is not waited for.
    listavo::EndWithoutStuckWork(code);
    Form1.reset();
    return code;
}
