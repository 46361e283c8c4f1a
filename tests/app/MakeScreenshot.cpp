// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the main window with a sample listing into a PNG, without a display:
//   QT_QPA_PLATFORM=offscreen listavo_screenshot docs/screenshot.png

#include "Icons.h"
#include "TempTree.h"
#include "TForm1.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEnterEvent>
#include <QPixmap>
#include <QToolButton>

#include <cstdio>

// Fills a temporary folder with sample files, points the window's file list at it and calls the
// DB13 handler directly instead of simulating a click. The event loop then runs for a while before
// the window is grabbed and saved. The exit code is 2 for a wrong argument count, 1 if the image
// cannot be written and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: listavo_screenshot FILE.png\n");
        return 2;
    }
    // The file name is not handed on: a first argument would start the window in English.
    int qtArgc = 1;
    // QApplication keeps a reference to the count, so qtArgc has to outlive app.
    QApplication app(qtArgc, argv);
    EnsureIconTheme();

    // Declared before the window, so the folder is removed only after the window is destroyed.
    TempTree demo;
    const std::string folder = demo.dir("Dokumente");
    struct Sample {
        const char* name;
        uint64_t size;
        time_t time;
    } samples[] = {
        {"Angebot Müller 2024.pdf", 48213, LocalTime(2024, 3, 14, 9, 41, 22)},
        {"Bericht Quartal 1.odt", 1234567, LocalTime(2024, 4, 2, 16, 5, 8)},
        {"Einkaufsliste.txt", 412, LocalTime(2024, 5, 18, 11, 20, 0)},
        {"Fotos Sommerfest.zip", 734003200, LocalTime(2023, 8, 27, 21, 12, 44)},
        {"Haushaltsbuch.ods", 86532, LocalTime(2024, 5, 31, 18, 2, 16)},
        {"Mietvertrag.pdf", 2356120, LocalTime(2022, 10, 1, 0, 0, 0)},
        {"Notizen.md", 3071, LocalTime(2024, 6, 3, 8, 15, 30)},
        {"Präsentation.odp", 15728640, LocalTime(2024, 2, 20, 14, 48, 2)},
        {"Rezepte.docx", 96254, LocalTime(2021, 12, 24, 10, 30, 0)},
        {"Steuer 2023.pdf", 524288, LocalTime(2024, 5, 6, 19, 57, 40)},
        {"Urlaubsplanung.ods", 20480, LocalTime(2024, 1, 9, 7, 33, 12)},
        {"Zeugnis.pdf", 1048576, LocalTime(2020, 7, 15, 13, 0, 6)},
    };
    for (const auto& s : samples)
        demo.file(std::string("Dokumente/") + s.name, s.size, s.time);

    TForm1 window;
    // Has to be set before show(), which would otherwise bring up the modal About box.
    window.AboutOnFirstShow = false;
    window.FileListBox1.setFolder(folder);
    window.DB13Click(window.DB13);
    window.show();

    // The loop runs for the full 300 ms, and 50 ms limits a single pass.
    const QDeadlineTimer settle(300);
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    // The status bar shows the hint of the button under the mouse.
    const QPointF inside(10, 10);
    QEnterEvent enter(inside, inside, window.DB13->mapToGlobal(inside));
    QCoreApplication::sendEvent(window.DB13, &enter);
    // Styles take the hover look from this attribute. update() only queues the repaint, and the
    // processEvents() after it paints before the grab.
    window.DB13->setAttribute(Qt::WA_UnderMouse);
    window.DB13->update();
    QCoreApplication::processEvents();

    // The suffix of the file name picks the image format, so an unknown one also ends here.
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "listavo_screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
