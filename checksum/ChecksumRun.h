// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Checksums of a list of files, in parallel, handed back in the order the files were
// given. This is the piece the listings, the export, compare and the catalogue share:
//
//   ChecksumRun run(settings, [&](uint64_t index, const FileDigest& d) { ... });
//   for (...) run.add(path, size);   // delivers what is ready meanwhile
//   run.finish();                    // waits for the rest and delivers it
//
// `deliver` runs on the thread that calls add() and finish() (never on a reader), once
// per file, in the order of add(), `index` counting from 0. Readers: one thread each, each
// with its own buffer and digester; on a rotating disk only one of them reads at a time
// (DeviceTurns), elsewhere (solid-state disks, the page cache) they read side by side.
// Readers run at most a bounded number of files ahead of the first one not yet delivered,
// so the results held stay few whatever the list's length.
//
// Threads: add(), finish() and the destructor belong to one thread; the progress counters
// are atomics for anyone to read. A raised cancel flag makes every file not yet read come
// back as DigestOutcome::Cancelled at once.

#include "ChecksumAlgorithm.h"
#include "DeviceKinds.h"
#include "FileDigest.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace listavo {

struct ChecksumProgress {
    std::atomic<uint64_t> bytesDone{0};  // bytes read so far
    std::atomic<uint64_t> bytesTotal{0}; // the sizes given to add() so far
    std::atomic<uint64_t> filesDone{0};  // files delivered
    std::atomic<uint64_t> filesTotal{0}; // files added
    // Files whose checksum the caller knew already (not read, not counted above).
    std::atomic<uint64_t> filesReused{0};
};

struct ChecksumSettings {
    ChecksumAlgorithm algorithm = ChecksumAlgorithm::Sha256;
    int readers = -1;             // -1: one per processor, at least 2 and at most 8
    size_t readSize = 512 * 1024; // bytes per read
    size_t maxWaiting = 0;        // add() waits while this many are not yet delivered (0: no bound)
    bool followLinks = false;     // a link at the end of a path is followed (checks of lists)
    bool totalsGiven = false;     // the caller set the progress's totals before: add() keeps them
    const std::atomic<bool>* cancel = nullptr;
    ChecksumProgress* progress = nullptr;
};

class ChecksumRun {
public:
    using Deliver = std::function<void(uint64_t index, const FileDigest& digest)>;

    ChecksumRun(const ChecksumSettings& settings, Deliver deliver);
    ~ChecksumRun(); // files not yet delivered are dropped
    ChecksumRun(const ChecksumRun&) = delete;
    ChecksumRun& operator=(const ChecksumRun&) = delete;

    // Hands in the next file; `size` is what it is expected to hold (for the progress).
    void add(std::string path, uint64_t size = 0);
    // Delivers every file added and not yet delivered, waiting for each.
    void finish();

    // How many readers run (the setting worked out).
    int readers() const { return readerCount_; }

private:
    enum class State : unsigned char { Waiting, Reading, Done };
    struct Slot {
        std::string path;
        State state = State::Waiting;
        FileDigest digest;
    };

    void readerLoop();
    bool cancelled() const {
        return settings_.cancel && settings_.cancel->load(std::memory_order_relaxed);
    }
    // Delivers the ready files at the head; with `wait`, waits for the head until the
    // number held is below `below`.
    void deliverReady(std::unique_lock<std::mutex>& lock, size_t below);
    void stop();

    const ChecksumSettings settings_;
    Deliver deliver_;
    int readerCount_ = 1;
    size_t lookahead_ = 1024;
    DeviceKinds kinds_;
    DeviceTurns turns_{kinds_};
    std::atomic<uint64_t> ownBytes_{0}; // when no progress is given

    std::mutex mutex_;
    std::condition_variable workCv_; // readers: a file to read, or stop
    std::condition_variable doneCv_; // the caller: a file is done
    std::deque<Slot> slots_;         // from index base_ on
    uint64_t base_ = 0;              // the index of slots_.front()
    uint64_t next_ = 0;              // the next index to read
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace listavo
