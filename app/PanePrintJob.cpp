// SPDX-License-Identifier: GPL-3.0-or-later
#include "PanePrintJob.h"

#include "LineSort.h"
#include "OutputFile.h"
#include "TextPane.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>
#include <QTextOption>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <vector>

PanePrintJob::PanePrintJob(TextPane& pane, QPrinter& printer, QObject* parent)
    : QObject(parent), printer_(printer), font_(pane.paneFont()),
      indentPoints_(pane.firstLineIndent()), hold_(pane.holdText()), timer_(new QTimer(this)) {
    timer_->setInterval(250);
    connect(timer_, &QTimer::timeout, this,
            [this] { Q_EMIT progress(linesDone_.load(), lines_, pages_.load()); });
}

PanePrintJob::~PanePrintJob() {
    cancel_ = true;
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
}

void PanePrintJob::start() {
    const std::string_view text = hold_->text();
    // The line count for the progress: one fast pass before the pages.
    lines_ = qint64(std::count(text.begin(), text.end(), '\n')) +
             (text.empty() || text.back() == '\n' ? 0 : 1);
    thread_ = QThread::create([this] { printed_ = run(); });
    thread_->setObjectName(QStringLiteral("listavo-print"));
    connect(thread_, &QThread::finished, this, [this] {
        timer_->stop();
        thread_->deleteLater();
        thread_ = nullptr;
        hold_.reset();
        Q_EMIT finished(printed_ && !cancel_, cancel_);
    });
    thread_->start();
    timer_->start();
}

namespace {

// Puts the finished file `made` in place under the name the user gave, as every output the
// user names is put (OutputFile: links followed, a replaced file's mode, owner and other
// links kept, a device written as it is, a failure reported).
bool PutInPlace(const QString& made, const QString& target) {
    QFile in(made);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    listavo::OutputFile out;
    if (!out.open(QFile::encodeName(target).toStdString(),
                  {.waitForReader = false, .pipeSignal = false}))
        return false;
    std::vector<char> block(size_t(1) << 20);
    qint64 n = 0;
    while ((n = in.read(block.data(), qint64(block.size()))) > 0)
        if (!out.write(std::string_view(block.data(), size_t(n))))
            return false;
    return n == 0 && out.commit();
}

} // namespace

bool PanePrintJob::run() {
    // Printing to a file: Qt would empty the named file first and write it as the pages
    // come, so a failed print would leave a broken file and a full disk go unnoticed. The
    // pages go into a temporary file instead and are put in place when they are done.
    const QString target =
        printer_.outputFormat() == QPrinter::PdfFormat ? printer_.outputFileName() : QString();
    if (target.isEmpty())
        return paint();
    QTemporaryFile pages(QDir::tempPath() + QStringLiteral("/listavo-print-XXXXXX.pdf"));
    if (!pages.open())
        return false;
    pages.close();
    printer_.setOutputFileName(pages.fileName());
    const bool painted = paint();
    printer_.setOutputFileName(target);
    // A cancelled print puts the pages done in place, as a printer has printed them.
    return (painted || cancel_) && PutInPlace(pages.fileName(), target) && painted;
}

bool PanePrintJob::paint() {
    QPainter painter;
    if (!painter.begin(&printer_))
        return false;
    const int dpi = printer_.resolution();
    // The pane's font at its size in points, measured for the printer.
    QFont font(font_, &printer_);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &printer_);
    const QRectF page = QRectF(QPointF(0, 0), printer_.pageLayout().paintRectPixels(dpi).size());
    const qreal indent = std::min(qreal(std::max(indentPoints_, 0)) * dpi / 72.0, page.width() / 2);
    const qreal width = page.width() - indent;
    const qreal lineHeight = std::max<qreal>(metrics.lineSpacing(), 1);
    const int perPage = std::max(1, int(page.height() / lineHeight));
    // Every character is at most this wide, so most lines need no measuring to fit.
    const qreal widest = std::max(metrics.maxWidth(), metrics.horizontalAdvance(QLatin1Char('W')));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(8 * metrics.horizontalAdvance(QLatin1Char(' ')));

    int row = 0;
    int pages = 1;
    bool ok = true;
    auto put = [&](const QString& piece) {
        if (row == perPage) {
            if (!printer_.newPage()) {
                ok = false;
                return;
            }
            row = 0;
            pages_ = ++pages;
        }
        painter.drawText(QRectF(indent, row * lineHeight, width + widest, lineHeight), piece,
                         option);
        ++row;
    };
    // The longest start of `line` that fits the width: after its last blank where there
    // is one, else as many characters as fit (at least one).
    auto fitting = [&](const QString& line) {
        int fit = 1;
        for (int n = 1; n <= line.size(); ++n) {
            if (metrics.horizontalAdvance(line.left(n), option) > width)
                break;
            fit = n;
        }
        const int blank = line.lastIndexOf(QLatin1Char(' '), fit - 1);
        return fit < line.size() && blank > 0 ? blank + 1 : fit;
    };
    pages_ = 1;
    qint64 done = 0;
    listavo::ForEachLine(hold_->text(), [&](std::string_view bytes) {
        if (!ok || cancel_.load(std::memory_order_relaxed)) {
            ok = false;
            return;
        }
        QString line = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        // Tabs take up to 8 characters' room; the quick test allows for that.
        const qsizetype tabs = line.count(QLatin1Char('\t'));
        if ((line.size() + 7 * tabs) * widest > width) {
            while (ok && metrics.horizontalAdvance(line, option) > width) {
                const int n = fitting(line);
                put(line.left(n));
                line.remove(0, n);
            }
        }
        if (ok)
            put(line);
        linesDone_.store(++done, std::memory_order_relaxed);
    });
    painter.end();
    return ok;
}
