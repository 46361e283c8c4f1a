// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class PaneTextHold;
class QPrinter;
class QThread;
class QTimer;
class TextPane;

// Prints the pane's whole text on a worker thread, page by page with QPainter onto the
// printer (which Qt allows off the window's thread), so that the window answers while a
// text of millions of lines goes to paper or to a PDF file. Laid out as the pane shows it:
// in the pane's font, tabs every 8 characters, the page indent as the left margin (at most
// half the width, so that every page has room for text), the printer's margins above and
// below; a line too wide for the page goes on in the next line, broken after a blank where
// there is one. The text is held (PaneTextHold) until the job ends.
class PanePrintJob : public QObject {
    Q_OBJECT
public:
    // The printer must outlive the job and stay untouched while it runs.
    PanePrintJob(TextPane& pane, QPrinter& printer, QObject* parent = nullptr);
    ~PanePrintJob() override; // cancels and waits

    void start();
    void cancel() { cancel_ = true; }
    bool running() const { return thread_ != nullptr; }

Q_SIGNALS:
    // Lines done so far and the text's line count, every quarter second while it runs.
    void progress(qint64 linesDone, qint64 lines, int pages);
    // The job has ended: printed, cancelled (nothing more is printed; a PDF file so far
    // holds the pages done), or failed (a PDF file stays as it was).
    void finished(bool printed, bool cancelled);

private:
    bool run();
    bool paint();

    QPrinter& printer_;
    QFont font_;
    int indentPoints_;
    std::shared_ptr<PaneTextHold> hold_;
    QThread* thread_ = nullptr;
    QTimer* timer_;
    std::atomic<bool> cancel_{false};
    std::atomic<qint64> linesDone_{0};
    std::atomic<int> pages_{0};
    qint64 lines_ = 0;
    bool printed_ = false;
};
