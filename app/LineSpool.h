// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Bytes written in order and read back once, in order: in an unlinked temporary file (in
// the system's temporary folder) where one can be made, else in memory. The file needs no
// clean-up: it has no name, and it goes with its descriptor, also when the program ends
// abnormally. Used by one thread at a time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class LineSpool {
public:
    LineSpool() = default;
    ~LineSpool();
    LineSpool(const LineSpool&) = delete;
    LineSpool& operator=(const LineSpool&) = delete;

    // False when the bytes could not be kept (no memory left).
    bool append(std::string_view bytes);
    uint64_t size() const { return size_; }
    // Whether the first bytes went to a file (later ones stay in memory once the file could
    // not take more, a full disk say).
    bool inFile() const { return fd_ >= 0; }
    // Hands all bytes over in order, in pieces of a few megabytes, and lets go of them as
    // it goes; the spool is empty afterwards. False when the file could not be read back or
    // `take` answered false.
    bool drain(const std::function<bool(std::string_view)>& take);

private:
    void open();
    void flush();

    int fd_ = -1;
    bool opened_ = false;
    bool fileFull_ = false; // the file took no more: the rest stays in memory
    uint64_t fileBytes_ = 0;
    uint64_t size_ = 0;
    std::string buffer_;              // the latest bytes, until a block is full
    std::vector<std::string> memory_; // blocks after the file's bytes
};
