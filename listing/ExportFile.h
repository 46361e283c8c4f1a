// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An export's output file, written whole or not at all: the text goes into a file without
// a name in the target's folder (or, where the file system cannot make one, a hidden
// temporary file beside the target), which takes the target's name only when commit() is
// called. A file that is not committed (a cancel, a failure) is removed, so no half-written
// output is ever left behind. Owned by one thread.

#include "BranchWalk.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace listavo {

class ExportFile : public LineSink {
public:
    ExportFile() = default;
    ~ExportFile() override; // discards what was not committed
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    // Makes the temporary file for `target`. False, with errno, when the target cannot be
    // written: its folder is missing or not writable, it is a folder, or it exists and may
    // not be written.
    bool open(const std::string& target);

    void write(std::string_view lines) override;
    // errno of the first failed write, 0 while all went well. Further writes are dropped.
    int failed() const { return failed_; }

    // Writes `text` over the bytes at `offset` (a field kept free for what is known last).
    bool overwrite(uint64_t offset, std::string_view text);
    // Flushes the file to disk and gives it the target's name. False, with errno, when
    // that fails (the temporary file is removed then).
    bool commit();
    // Removes the temporary file.
    void discard();

    // The hidden temporary file, when the file has a name while it is written; else empty.
    const std::string& temporaryPath() const { return temp_; }
    const std::string& target() const { return target_; }

private:
    bool nameUnnamed();

    int fd_ = -1;
    int failed_ = 0;
    std::string target_;
    std::string temp_;
    std::string prefix_; // of temporary names: the target's folder, "." and its name
};

} // namespace listavo
