// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BranchWalk.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

class TextPane;

// A text for the pane, built away from the window's thread: Scintilla's loader makes a
// document of its own that any one thread fills, line index included, and the pane then
// takes it over whole (TextPane::takeDocument) without copying the text again. A listing
// of millions of lines thus costs the window only the moment of the exchange, and its
// text is held once: in the document, not beside it as well.
//
// Made on any thread (it only asks the pane's Scintilla for a loader, which makes a document
// apart from the pane and touches none of the pane's state); write() and close() from one
// thread at a time (a worker); taken on the window's thread. A document not taken is freed with
// this object.
class PaneDocument : public listavo::LineSink {
public:
    // `reserve`: the bytes to make room for at once, when known. With `keepLastLineEnd`
    // false the line end after the last line is left out, as the listings leave the pane:
    // the last line is then the text's end.
    // With `background`, write() only queues the lines and a thread of the document's own
    // puts them in, so that a walk goes on meanwhile: Scintilla's copy and line index take
    // about as long as the walk itself. close() then waits for the queue to be done.
    explicit PaneDocument(TextPane& pane, size_t reserve = 0, bool keepLastLineEnd = false,
                          bool background = false);
    ~PaneDocument() override;
    PaneDocument(const PaneDocument&) = delete;
    PaneDocument& operator=(const PaneDocument&) = delete;

    void write(std::string_view lines) override;
    void close() override;
    // False once the document could not take a block (out of memory): the text is then
    // incomplete, and the pane does not take it.
    bool ok() const { return !failed_.load(std::memory_order_acquire); }
    size_t bytes() const { return bytes_; }

private:
    friend class TextPane;
    // The finished document for the pane (with one reference, now the caller's), or null
    // when it failed or was handed out already.
    void* release();
    bool add(std::string_view text);
    void put(std::string_view lines);
    void feed();

    struct Loader;
    Loader* loader_ = nullptr;
    bool keepLastLineEnd_;
    bool pendingLineEnd_ = false;
    size_t bytes_ = 0;
    std::atomic<bool> failed_{false};

    bool background_;
    std::thread feeder_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    size_t queued_ = 0;
    bool closed_ = false;
};
