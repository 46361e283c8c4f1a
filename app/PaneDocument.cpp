// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaneDocument.h"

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

namespace {

// How much the queue of a background document may hold before write() waits.
constexpr size_t maxQueued = size_t(32) << 20;

} // namespace

PaneDocument::PaneDocument(TextPane& pane, size_t reserve, bool keepLastLineEnd, bool background)
    : keepLastLineEnd_(keepLastLineEnd), background_(background) {
    loader_ = reinterpret_cast<Loader*>(
        pane.SendScintilla(QsciScintillaBase::SCI_CREATELOADER, static_cast<uintptr_t>(reserve),
                           static_cast<long>(TextPane::DocumentOptions)));
    if (!loader_)
        failed_ = true;
}

LOADER_CALLS PaneDocument::~PaneDocument() {
    close();
    if (loader_)
        loader_->Release();
}

LOADER_CALLS bool PaneDocument::add(std::string_view text) {
    if (text.empty() || !ok())
        return ok();
    // The loader makes no undo history: the text is kept once.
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
    if (!background_) {
        put(lines);
        return;
    }
    if (!feeder_.joinable())
        feeder_ = std::thread([this] { feed(); });
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return queued_ < maxQueued || !ok(); });
    queue_.emplace_back(lines);
    queued_ += lines.size();
    changed_.notify_all();
}

void PaneDocument::close() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }
    if (feeder_.joinable())
        feeder_.join();
}

void PaneDocument::feed() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !queue_.empty() || closed_; });
        if (queue_.empty())
            return;
        std::string block = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        put(block);
        lock.lock();
        queued_ -= block.size();
        changed_.notify_all();
    }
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
