// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An export's output file, written whole or not at all: the document is completed in a
// temporary file and put in place only when commit() is called (OutputFile says how, for
// each kind of target). A file that is not committed (a cancel, a failure) is removed and
// the old file stays as it was. A device or a FIFO is written as the document comes
// (rewritable() is false then). Owned by one thread.

#include "BranchWalk.h"
#include "OutputFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace listavo {

class ExportFile : public LineSink {
public:
    ExportFile() = default;
    ~ExportFile() override = default; // discards what was not committed

    // Opens `target` for the export (OutputFile::open). False, with errno, when the target
    // cannot be written: its folder is missing, it is a folder, or it may not be written.
    bool open(const std::string& target, OutputFile::Options options = {});

    void write(std::string_view lines) override;
    // errno of the first failed write, 0 while all went well. Further writes are dropped.
    int failed() const { return file_.failed(); }

    // Whether written bytes can be written again (overwrite): false for a device or FIFO.
    bool rewritable() const { return file_.rewritable(); }
    // Writes `text` over the bytes at `offset` (a field kept free for what is known last).
    bool overwrite(uint64_t offset, std::string_view text);
    // Puts the file in place (see OutputFile::commit). False, with errno, when that fails
    // (the temporary file is removed then).
    bool commit();
    // Removes the temporary file.
    void discard();

    // The temporary file, when it has a name while it is written; else empty.
    const std::string& temporaryPath() const { return file_.temporaryPath(); }
    const std::string& target() const { return target_; }

private:
    OutputFile file_;
    std::string target_;
};

} // namespace listavo
