// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaneJobs.h"

#include "BusyCursor.h"
#include "LineCount.h"
#include "LineSort.h"
#include "PaneDocument.h"
#include "TextFile.h"
#include "TextPane.h"

#include <QClipboard>
#include <QFile>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QtConcurrent/QtConcurrentRun>
#include <QTimer>

PaneJobs::PaneJobs(TextPane* pane, QObject* parent) : QObject(parent), pane_(pane) {
    savePool_.setMaxThreadCount(1);
    // Every change counts, the program's own included: a listing that replaces the text
    // while a sort runs makes the sorted text stale just as typing does.
    connect(pane_, &QsciScintilla::textChanged, this, [this] { ++edits_; });
}

PaneJobs::~PaneJobs() {
    // A save asked for is finished, not dropped; a sort or count still running is waited
    // for too: its worker reads the held text, which must outlive it.
    waitForSaves();
    if (sortWatcher_)
        sortWatcher_->waitForFinished();
    if (countWatcher_)
        countWatcher_->waitForFinished();
    copyPool_.waitForDone();
}

std::string_view PaneJobs::PaneView(const TextPane& pane) {
    return pane.wholeText();
}

std::string PaneJobs::PaneText(const TextPane& pane) {
    return std::string(PaneView(pane));
}

bool PaneJobs::ReplacePaneText(TextPane& pane, std::string_view text) {
    return pane.replaceText(text);
}

void PaneJobs::save(const QString& fileName) {
    ++pendingSaves_;
    auto* watcher = new QFutureWatcher<QString>(this);
    std::shared_ptr<PaneTextHold> hold = pane_->holdText();
    const std::string_view text = hold->text();
    connect(watcher, &QFutureWatcher<QString>::finished, this,
            [this, watcher, fileName, hold]() mutable {
                --pendingSaves_;
                // The text is the user's again as soon as it is written.
                hold.reset();
                const QString error = watcher->result();
                watcher->deleteLater();
                Q_EMIT saveFinished(fileName, error);
            });
    const std::string path = QFile::encodeName(fileName).toStdString();
    watcher->setFuture(QtConcurrent::run(&savePool_, [path, text] {
        return QString::fromStdString(listavo::SaveTextFile(path, text));
    }));
}

void PaneJobs::waitForSaves() {
    savePool_.waitForDone();
}

void PaneJobs::copy() {
    const quint64 ticket = ++copyTicket_;
    constexpr size_t copyAtOnce = size_t(4) << 20;
    if (pane_->length() <= qsizetype(copyAtOnce) && !pane_->held()) {
        const std::string_view text = PaneView(*pane_);
        QGuiApplication::clipboard()->setText(
            QString::fromUtf8(text.data(), qsizetype(text.size())));
        Q_EMIT copyFinished();
        return;
    }
    ++copies_;
    auto* watcher = new QFutureWatcher<QString>(this);
    std::shared_ptr<PaneTextHold> hold = pane_->holdText();
    connect(watcher, &QFutureWatcher<QString>::finished, this,
            [this, watcher, hold, ticket]() mutable {
                --copies_;
                hold.reset();
                const QString text = watcher->result();
                watcher->deleteLater();
                if (ticket != copyTicket_)
                    return;
                // Handing a made string to the clipboard costs nothing; the clipboard gives it
                // out to other programs when they ask.
                QGuiApplication::clipboard()->setText(text);
                Q_EMIT copyFinished();
            });
    watcher->setFuture(QtConcurrent::run(&copyPool_, [text = hold->text()] {
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }));
}

bool PaneJobs::count(bool headerOption) {
    if (countWatcher_)
        return false;
    // One pass over the pane's buffer: a text of a few megabytes is counted in milliseconds,
    // at once; a larger one on a worker.
    constexpr size_t countAtOnce = size_t(16) << 20;
    if (pane_->length() <= qsizetype(countAtOnce) && !pane_->held()) {
        Q_EMIT countFinished(listavo::CountLines(PaneView(*pane_), headerOption));
        return true;
    }
    countWatcher_ = new QFutureWatcher<long long>(this);
    std::shared_ptr<PaneTextHold> hold = pane_->holdText();
    connect(countWatcher_, &QFutureWatcher<long long>::finished, this, [this, hold]() mutable {
        const long long lines = countWatcher_->result();
        countWatcher_->deleteLater();
        countWatcher_ = nullptr;
        hold.reset();
        Q_EMIT countFinished(lines);
    });
    countWatcher_->setFuture(QtConcurrent::run(
        [text = hold->text(), headerOption] { return listavo::CountLines(text, headerOption); }));
    return true;
}

bool PaneJobs::sort() {
    if (sortWatcher_)
        return false;
    sortCursor_ = std::make_unique<BusyCursor>();
    editsAtSortStart_ = edits_;
    sortWatcher_ = new QFutureWatcher<SortResult>(this);
    connect(sortWatcher_, &QFutureWatcher<SortResult>::finished, this, &PaneJobs::sortDone);
    sortHold_ = pane_->holdText();
    sortPart_ = 0;
    if (!sortTimer_) {
        sortTimer_ = new QTimer(this);
        sortTimer_->setInterval(150);
        connect(sortTimer_, &QTimer::timeout, this,
                [this] { Q_EMIT sortProgress(sortPart_.load(std::memory_order_relaxed) / 10); });
    }
    sortTimer_->start();
    // The sorted lines go straight from the sort into a new document for the pane: every
    // line followed by "\n", as the sort leaves the pane. The document is made on the sort's
    // thread too: making room for the whole text at once (it grows far more slowly in steps)
    // takes seconds at hundreds of megabytes.
    sortWatcher_->setFuture(
        QtConcurrent::run([text = sortHold_->text(), pane = pane_, part = &sortPart_] {
            SortResult result;
            auto sorted = std::make_shared<PaneDocument>(*pane, text.size() + 1, true);
            const listavo::SortedLines lines(text, listavo::ListOrder::instance(), 0,
                                             listavo::LineKeys::Automatic, part);
            const bool written = lines.write([&sorted](std::string_view block) {
                sorted->write(block);
                return sorted->ok();
            });
            if (written)
                result.document = std::move(sorted);
            result.lines = static_cast<qint64>(lines.size());
            return result;
        }));
    return true;
}

void PaneJobs::sortDone() {
    const SortResult sorted = sortWatcher_->result();
    sortWatcher_->deleteLater();
    sortWatcher_ = nullptr;
    sortTimer_->stop();
    sortHold_.reset();
    const bool applied =
        edits_ == editsAtSortStart_ && sorted.document && pane_->takeDocument(*sorted.document);
    sortCursor_.reset();
    Q_EMIT sortFinished(applied, sorted.lines);
}
