// SPDX-License-Identifier: GPL-3.0-or-later
#include "SubfolderProbe.h"

#include "BackgroundWork.h"
#include "FileSystemEntries.h"

#include <atomic>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace listavo {

namespace {
enum State : uint8_t { Free, Callers, Probing, HasNone, HasSome };
} // namespace

struct SubfolderProbe::Table {
    int dirfd = -1;
    bool hidden = false;
    std::vector<std::string> names;
    std::unique_ptr<std::atomic<uint8_t>[]> state;
    std::atomic<bool> stop{false};
    ~Table() {
        if (dirfd >= 0)
            ::close(dirfd);
    }
};

SubfolderProbe::SubfolderProbe(int dirfd, std::vector<std::string> names, bool hiddenCounted)
    : table_(std::make_shared<Table>()) {
    Table& t = *table_;
    t.hidden = hiddenCounted;
    t.names = std::move(names);
    t.state.reset(new std::atomic<uint8_t>[t.names.size()]);
    index_.reserve(t.names.size());
    for (size_t i = 0; i < t.names.size(); ++i) {
        t.state[i].store(Free, std::memory_order_relaxed);
        index_.emplace(t.names[i], i);
    }
    t.dirfd = ::fcntl(dirfd, F_DUPFD_CLOEXEC, 0);
    if (t.dirfd < 0)
        return; // no thread: the caller probes every entry itself
    try {
        std::thread([table = table_] {
            const BackgroundWork work;
            Run(*table);
        }).detach();
    } catch (const std::system_error&) {
    }
}

SubfolderProbe::~SubfolderProbe() {
    table_->stop.store(true, std::memory_order_relaxed);
}

std::optional<bool> SubfolderProbe::take(const std::string& name) {
    const auto found = index_.find(name);
    if (found == index_.end())
        return std::nullopt;
    std::atomic<uint8_t>& state = table_->state[found->second];
    uint8_t seen = Free;
    if (state.compare_exchange_strong(seen, Callers, std::memory_order_acq_rel))
        return std::nullopt;
    // The thread is on it: one probe, usually some microseconds; on a slow disk the reading
    // sleeps until the answer is stored rather than spinning.
    while (seen == Probing) {
        state.wait(Probing, std::memory_order_acquire);
        seen = state.load(std::memory_order_acquire);
    }
    if (seen == Callers)
        return std::nullopt; // asked twice: probe again
    return seen == HasSome;
}

void SubfolderProbe::Run(Table& t) {
    for (size_t i = t.names.size(); i-- > 0;) {
        if (t.stop.load(std::memory_order_relaxed))
            return;
        uint8_t seen = Free;
        // The reading asks in order: where it has been, it has been everywhere before.
        if (!t.state[i].compare_exchange_strong(seen, Probing, std::memory_order_acq_rel))
            return;
        struct stat st;
        bool has = false;
        if (::fstatat(t.dirfd, t.names[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(st.st_mode))
            has = HasSubfolder(t.dirfd, t.names[i], st, t.hidden);
        t.state[i].store(has ? HasSome : HasNone, std::memory_order_release);
        t.state[i].notify_all();
    }
}

} // namespace listavo
