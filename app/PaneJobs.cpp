#include "PaneJobs.h"

#include "BusyCursor.h"
#include "LineSort.h"
#include "TextFile.h"
#include "TextPane.h"

#include <QFile>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

PaneJobs::PaneJobs(TextPane* pane, QObject* parent) : QObject(parent), pane_(pane) {
    savePool_.setMaxThreadCount(1);
    // Every change counts, the program's own included: a listing that replaces the text
    // while a sort runs makes the sorted text stale just as typing does.
    connect(pane_, &QsciScintilla::textChanged, this, [this] { ++edits_; });
}

PaneJobs::~PaneJobs() {
    // A save asked for is finished, not dropped; a sort still running is dropped (its
    // worker owns its copy of the text and ends on its own).
    waitForSaves();
}

std::string_view PaneJobs::PaneView(const TextPane& pane) {
    const auto length =
        static_cast<size_t>(pane.SendScintilla(QsciScintillaBase::SCI_GETTEXTLENGTH));
    if (length == 0)
        return {};
    // Scintilla closes its gap and hands out its buffer; valid until the next change.
    const auto* data = reinterpret_cast<const char*>(
        pane.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return {data, length};
}

std::string PaneJobs::PaneText(const TextPane& pane) {
    return std::string(PaneView(pane));
}

void PaneJobs::ReplacePaneText(TextPane& pane, std::string_view text) {
    // Cleared and appended with a length, so that a NUL byte in the text does not cut it.
    pane.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
    pane.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    pane.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()),
                       text.data());
    pane.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    pane.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1);
}

void PaneJobs::save(const QString& fileName) {
    ++pendingSaves_;
    auto* watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher, fileName] {
        --pendingSaves_;
        const QString error = watcher->result();
        watcher->deleteLater();
        Q_EMIT saveFinished(fileName, error);
    });
    const std::string path = QFile::encodeName(fileName).toStdString();
    watcher->setFuture(QtConcurrent::run(&savePool_, [path, text = PaneText(*pane_)] {
        return QString::fromStdString(listavo::SaveTextFile(path, text));
    }));
}

void PaneJobs::waitForSaves() {
    savePool_.waitForDone();
}

bool PaneJobs::sort() {
    if (sortWatcher_)
        return false;
    sortCursor_ = std::make_unique<BusyCursor>();
    editsAtSortStart_ = edits_;
    sortWatcher_ = new QFutureWatcher<std::string>(this);
    connect(sortWatcher_, &QFutureWatcher<std::string>::finished, this, &PaneJobs::sortDone);
    sortWatcher_->setFuture(QtConcurrent::run([text = PaneText(*pane_)]() mutable {
        std::string sorted = listavo::SortLines(text);
        // The copy goes before the result travels to the window, to keep the peak low.
        std::string().swap(text);
        return sorted;
    }));
    return true;
}

void PaneJobs::sortDone() {
    std::string sorted = sortWatcher_->future().takeResult();
    sortWatcher_->deleteLater();
    sortWatcher_ = nullptr;
    const bool applied = edits_ == editsAtSortStart_;
    if (applied)
        ReplacePaneText(*pane_, sorted);
    std::string().swap(sorted);
    sortCursor_.reset();
    Q_EMIT sortFinished(applied);
}
