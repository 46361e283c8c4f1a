// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Standard output as every command writes it: in whole lines, with every failure to write
// noticed, and a clean end on Ctrl-C or a request to terminate.

#include "BranchWalk.h"

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace listavo::cli {

// Standard input, output and error that are closed when the program starts get a stand-in
// that fails every transfer, so no folder opened later takes their number (a listing must
// never go into a folder's descriptor) and a closed output is reported, not ignored.
void GuardStandardStreams();

// SIGINT, SIGTERM and SIGHUP are taken by a thread of their own: it raises
// CancelRequested(), waits until the block of lines being written is out and ends the
// program with 128 + the signal's number (130 for Ctrl-C). Call once, before any thread is
// started.
void CatchInterrupts();
const std::atomic<bool>& CancelRequested(); // also raised when the output cannot be written
// 128 + the number of the signal that came, 0 while none did.
int SignalExitCode();
// Raises CancelRequested(): the work stops (an output that cannot be written).
void RequestCancel();
// For a command whose output must end whole (an export's document on standard output or a
// device): from now on an interrupt only raises CancelRequested(), the command finishes its
// output and the program ends with 128 + the signal's number all the same. A second
// interrupt ends it at once.
void FinishOutputOnInterrupt();
// A file that an interrupt removes before the program ends (a half-written output); empty
// for none.
void RemoveOnInterrupt(const std::string& path);

// Writes blocks of whole lines to standard output. To a pipe or a terminal it writes
// pieces of whole lines that go through whole or not at all, so a reader never sees half a
// line, whenever the program ends. The first failure (a full disk, a closed output, a
// reader gone) stops all further writing and cancels the work.
class StdoutSink : public LineSink {
public:
    StdoutSink();
    void write(std::string_view lines) override;
    void writeLines(const std::vector<std::string>& lines);
    // errno of the first failed write, 0 while everything went out.
    int failed() const { return failed_; }
    // The exit code for the output: 0, or 1 after "cannot write <what>: <reason>" on
    // standard error.
    int finish(std::string_view what = "the listing") const;

private:
    void writeAll(std::string_view piece);

    bool piecewise_ = true;
    int failed_ = 0;
};

} // namespace listavo::cli
