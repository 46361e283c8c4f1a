// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Large blocks of memory (a pane's document of a listing's text, its sorted copy: hundreds
// of megabytes) go on the kernel's huge pages where it offers them on request, and blocks
// that are filled at once are made present in one step, instead of the kernel faulting
// them in 4 KiB at a time as they are first written. On the development machine (a
// virtual one, where each fault is dear) a document of 137 MB took 0.4 s that way before
// its first byte went in, 524 MB 1.6 s; in one step on huge pages, 20 to 70 ms. Its index
// of line starts, which grows in steps of a new block each, cost nearly as much again.
//
// The program's allocation functions (operator new and delete) do this, so that it reaches
// the blocks that Scintilla allocates for its documents as well. Other blocks go to the C
// library's allocator unchanged.

class LargeBlocksPresentAtOnce {
public:
    // While one lives on a thread, the blocks of a few megabytes or more that the thread
    // allocates are made present at once. Only around code that fills its blocks right
    // away (as Scintilla's documents do): a block reserved and then used in part would hold
    // its whole size.
    LargeBlocksPresentAtOnce();
    ~LargeBlocksPresentAtOnce();
    LargeBlocksPresentAtOnce(const LargeBlocksPresentAtOnce&) = delete;
    LargeBlocksPresentAtOnce& operator=(const LargeBlocksPresentAtOnce&) = delete;

private:
    bool outer_;
};
