// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The checksum of one file, read safely: only regular files are opened (a FIFO, socket or
// device is never opened, so nothing hangs and no device acts on an open), with O_NOFOLLOW
// unless links are to be followed, O_NONBLOCK and O_NOCTTY; the file is read with large
// reads (no memory mapping, which would turn a read error into a signal), and its size and
// times before and after tell whether it changed while it was read.

#include "ChecksumAlgorithm.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace listavo {

class DeviceTurns;

enum class DigestOutcome : unsigned char {
    Ok,
    NotRegular, // no regular file (a link not followed, FIFO, socket, device, folder): not opened
    Unreadable, // it could not be opened or read (error)
    Changed,    // it changed while it was read: the digest is of no one state of it
    Cancelled,
};

struct FileDigest {
    DigestOutcome outcome = DigestOutcome::Ok;
    int error = 0;      // errno for Unreadable (ENOENT: it is gone); EISDIR for a folder
    std::string hex;    // Ok (and Changed: what was read)
    uint64_t bytes = 0; // bytes read
    uint64_t size = 0;  // st_size when it was opened
    timespec mtime{};   // the last write when it was opened
};

struct DigestReading {
    bool followLinks = false; // a link at the end of the path is followed (as sha256sum -c)
    const std::atomic<bool>* cancel = nullptr;
    std::atomic<uint64_t>* bytesDone = nullptr; // bytes read, added as they are read
    DeviceTurns* turns = nullptr;               // one reader per rotating device
    // Called after each read, on the reading thread (for observers that act between reads).
    std::function<void()> afterRead{};
};

// The digest of the file at `path` with `digester`, reading through `buffer` (its size is
// the read size; at least one byte).
FileDigest DigestFile(const std::string& path, Digester& digester, std::vector<char>& buffer,
                      const DigestReading& reading);

} // namespace listavo
