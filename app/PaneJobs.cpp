// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaneJobs.h"

#include "BusyCursor.h"
#include "LineSort.h"
#include "TextFile.h"
#include "TextPane.h"

#include <QAccessible>
#include <QFile>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>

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

namespace {

// Replaces the pane's whole text by what `feed` hands to the append function it gets, in
// one step that the user cannot undo, with room made for `bytes` at once.
template <typename Feed> void Replace(TextPane& pane, size_t bytes, Feed&& feed) {
    // Scintilla reports an insertion with its text, and the widget makes a QString of all
    // of it for assistive technology. Without such a client the change is reported once,
    // at the end, without the text: a million lines go in in a third of the time.
    const bool quiet = !QAccessible::isActive();
    const long events = pane.SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK);
    if (quiet)
        pane.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0UL);
    pane.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    pane.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    pane.SendScintilla(QsciScintillaBase::SCI_ALLOCATE, static_cast<uintptr_t>(bytes + 1));
    // Appended with a length, so that a NUL byte in the text does not cut it.
    feed([&pane](std::string_view block) {
        pane.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(block.size()),
                           block.data());
    });
    pane.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    pane.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
    if (quiet) {
        pane.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK,
                           static_cast<unsigned long>(events));
        Q_EMIT pane.textChanged();
        Q_EMIT pane.linesChanged();
    }
}

} // namespace

// What a sort hands back to the window: the copy of the text and its lines in list order,
// which refer into it (so the two stay together and are never moved).
struct PaneJobs::SortResult {
    std::string text;
    std::optional<listavo::SortedLines> lines;
    size_t bytes = 0; // of the sorted text, every line followed by "\n"
};

void PaneJobs::ReplacePaneText(TextPane& pane, std::string_view text) {
    Replace(pane, text.size(), [text](const auto& append) { append(text); });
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
    sortWatcher_ = new QFutureWatcher<std::shared_ptr<SortResult>>(this);
    connect(sortWatcher_, &QFutureWatcher<std::shared_ptr<SortResult>>::finished, this,
            &PaneJobs::sortDone);
    auto result = std::make_shared<SortResult>();
    result->text = PaneText(*pane_);
    sortWatcher_->setFuture(QtConcurrent::run([result] {
        result->lines.emplace(result->text);
        for (size_t i = 0; i < result->lines->size(); ++i)
            result->bytes += (*result->lines)[i].size() + 1;
        return result;
    }));
    return true;
}

void PaneJobs::sortDone() {
    std::shared_ptr<SortResult> result = sortWatcher_->future().takeResult();
    sortWatcher_->deleteLater();
    sortWatcher_ = nullptr;
    const bool applied = edits_ == editsAtSortStart_;
    if (applied) {
        // The sorted lines go straight from the sort into the pane, without a joined copy.
        Replace(*pane_, result->bytes, [&result](const auto& append) {
            result->lines->write([&append](std::string_view block) {
                append(block);
                return true;
            });
        });
    }
    result.reset();
    sortCursor_.reset();
    Q_EMIT sortFinished(applied);
}
