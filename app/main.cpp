// SPDX-License-Identifier: GPL-3.0-or-later
// Listavo: lists folder contents as plain text.

#include "Icons.h"
#include "TForm1.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    // Answered before the window system is asked for anything: it works without a display.
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("listavo %s\n", LISTAVO_VERSION);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Listavo"));
    QApplication::setApplicationVersion(QStringLiteral(LISTAVO_VERSION));
    // Desktops match the window to its menu entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(LISTAVO_APP_ID));
    QApplication::setWindowIcon(Picture(QStringLiteral("listavo")));
    EnsureIconTheme();

    // The standard buttons and dialogs speak the user's language.
    QTranslator platformTexts;
    if (platformTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&platformTexts);

    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
