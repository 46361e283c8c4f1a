// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BranchWalk.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string_view>

class LineSpool;
class TextPane;

// A text for the pane, built away from the window's thread: Scintilla's loader makes a
// document of its own that any one thread fills, line index included, and the pane then
// takes it over whole (TextPane::takeDocument) without copying the text again. A listing
// of millions of lines thus costs the window only the moment of the exchange, and its
// text is held once: in the document, not beside it as well.
//
// A spooled document (for a walk, whose size nobody knows before it ends) first writes the
// lines to an unlinked temporary file and makes the document in close(), at its final size
// in one allocation: a document that grows as lines come is copied and cleared again on
// every growth, which costs more than the walk itself, and holds old and new buffer at once.
// Where no temporary file can be made, the spool stays in memory.
//
// Made on any thread (it only asks the pane's Scintilla for a loader, which makes a document
// apart from the pane and touches none of the pane's state; the pane must outlive it);
// write() and close() from one thread at a time (a worker); taken on the window's thread. A
// document not taken is freed with this object; a spooled one never closed is never made.
class PaneDocument : public listavo::LineSink {
public:
    // The room a document made for a known size keeps beyond its text for edits.
    static constexpr size_t EditRoom = size_t(1) << 20;

    // `reserve`: the bytes to make room for at once, when known (and EditRoom more). With
    // `keepLastLineEnd` false the line end after the last line is left out, as the listings leave
    // the pane: the last line is then the text's end. With `spool`, the lines wait in a spool until
    // close() (see above).
    explicit PaneDocument(TextPane& pane, size_t reserve = 0, bool keepLastLineEnd = false,
                          bool spool = false);
    ~PaneDocument() override;
    PaneDocument(const PaneDocument&) = delete;
    PaneDocument& operator=(const PaneDocument&) = delete;

    void write(std::string_view lines) override;
    void close() override;
    // False once the document could not take a block (out of memory) or the spool could not
    // be read back: the text is then incomplete, and the pane does not take it.
    bool ok() const { return !failed_.load(std::memory_order_acquire); }
    size_t bytes() const { return bytes_; }
    // Where a spooled document's lines wait: false while they are in memory.
    bool spooledToFile() const;

private:
    friend class TextPane;
    struct Loader;

    // The finished document for the pane (with one reference, now the caller's), or null
    // when it failed or was handed out already.
    void* release();
    bool makeLoader(size_t reserve);
    bool add(std::string_view text);
    void put(std::string_view lines);

    TextPane* pane_;
    Loader* loader_ = nullptr;
    bool keepLastLineEnd_;
    bool pendingLineEnd_ = false;
    size_t bytes_ = 0;
    std::atomic<bool> failed_{false};
    std::unique_ptr<LineSpool> spool_; // until close()
    bool spooledToFile_ = false;
};
