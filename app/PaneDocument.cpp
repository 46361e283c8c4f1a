// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaneDocument.h"

#include "LargeBlocks.h"
#include "LineSpool.h"
#include "TextPane.h"

// Scintilla's loader interface (ILoader), which QScintilla does not publish: the order of
// these functions is Scintilla's, fixed since the loader came in.
struct PaneDocument::Loader {
    virtual int Release() = 0;
    virtual int AddData(const char* data, ptrdiff_t length) = 0;
    virtual void* ConvertToDocument() = 0;
};

// The loader object is Scintilla's own class, whose type information lives in the library:
// the undefined-behaviour sanitizer's type check cannot match it to the declaration above,
// so the functions that call the loader are left out of that check.
#define LOADER_CALLS __attribute__((no_sanitize("vptr")))

PaneDocument::PaneDocument(TextPane& pane, size_t reserve, bool keepLastLineEnd, bool spool)
    : pane_(&pane), keepLastLineEnd_(keepLastLineEnd) {
    if (spool)
        spool_ = std::make_unique<LineSpool>();
    else
        makeLoader(reserve);
}

LOADER_CALLS PaneDocument::~PaneDocument() {
    if (loader_)
        loader_->Release();
}

bool PaneDocument::makeLoader(size_t reserve) {
    // The loader clears the room it makes right away: its pages may as well come at once.
    const LargeBlocksPresentAtOnce presentAtOnce;
    // Room beyond the text for the user's edits: without it the first letter typed makes
    // Scintilla move the whole text into a larger block, on the window's thread.
    const size_t room = reserve > 0 ? EditRoom : 0;
    loader_ = reinterpret_cast<Loader*>(pane_->SendScintilla(
        QsciScintillaBase::SCI_CREATELOADER, static_cast<uintptr_t>(reserve + room),
        static_cast<long>(TextPane::DocumentOptions)));
    if (!loader_)
        failed_ = true;
    return loader_ != nullptr;
}

bool PaneDocument::spooledToFile() const {
    return spool_ ? spool_->inFile() : spooledToFile_;
}

LOADER_CALLS bool PaneDocument::add(std::string_view text) {
    if (text.empty() || !ok())
        return ok();
    // The loader makes no undo history: the text is kept once. Its index of line starts
    // grows in blocks that it writes whole at once.
    const LargeBlocksPresentAtOnce presentAtOnce;
    if (loader_->AddData(text.data(), static_cast<ptrdiff_t>(text.size())) !=
        QsciScintillaBase::SC_STATUS_OK) {
        failed_.store(true, std::memory_order_release);
        return false;
    }
    bytes_ += text.size();
    return true;
}

void PaneDocument::write(std::string_view lines) {
    if (lines.empty() || !ok())
        return;
    if (!spool_) {
        put(lines);
        return;
    }
    if (!spool_->append(lines))
        failed_.store(true, std::memory_order_release);
}

void PaneDocument::close() {
    if (!spool_)
        return;
    const std::unique_ptr<LineSpool> spool = std::move(spool_);
    spooledToFile_ = spool->inFile();
    // The document at its final size at once (one more byte: Scintilla keeps a gap).
    if (!ok() || !makeLoader(size_t(spool->size()) + 1))
        return;
    if (!spool->drain([this](std::string_view piece) {
            put(piece);
            return ok();
        }))
        failed_.store(true, std::memory_order_release);
}

void PaneDocument::put(std::string_view lines) {
    if (keepLastLineEnd_) {
        add(lines);
        return;
    }
    // A line end is held back until more follows, so none stays after the last line.
    if (pendingLineEnd_ && !add("\n"))
        return;
    pendingLineEnd_ = lines.back() == '\n';
    if (pendingLineEnd_)
        lines.remove_suffix(1);
    add(lines);
}

LOADER_CALLS void* PaneDocument::release() {
    close();
    if (!loader_ || !ok())
        return nullptr;
    void* document = loader_->ConvertToDocument();
    loader_ = nullptr;
    return document;
}
