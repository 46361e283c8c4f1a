// SPDX-License-Identifier: GPL-3.0-or-later
// The program's allocation functions: large blocks on huge pages where the kernel offers
// them, present at once where the caller asks for it, everything else as the C library
// gives it.

#include "LargeBlocks.h"
#include "ProcessStatus.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <sys/mman.h>

namespace {

constexpr std::size_t kMiB = std::size_t(1) << 20;

// The "THPeligible" line of the mapping that holds `address`: whether the kernel may back
// it with huge pages.
int hugePageEligible(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-')
            inside = from <= at && at < to;
        else if (inside && line.rfind("THPeligible:", 0) == 0)
            return std::atoi(line.c_str() + 12);
    }
    return -1;
}

bool kernelMakesPagesPresent() {
    void* probe = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const bool works = probe != MAP_FAILED && ::madvise(probe, 4096, MADV_POPULATE_WRITE) == 0;
    if (probe != MAP_FAILED)
        ::munmap(probe, 4096);
    return works;
}

// The kernel's huge-page mode: "always", "madvise" (on request) or "never"; empty without
// huge pages.
std::string hugePageMode() {
    std::ifstream enabled("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(enabled, modes);
    const size_t open = modes.find('['), close = modes.find(']');
    return open < close && close != std::string::npos ? modes.substr(open + 1, close - open - 1)
                                                      : std::string();
}

// Kept where the compiler must assume it is read, so no allocation is left out.
void* volatile kept = nullptr;

class LargeBlocksTest : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "the sanitizer's allocation functions are in place";
#endif
    }
};

TEST_F(LargeBlocksTest, ABlockFilledAtOnceIsPresentBeforeItsFirstByteIsWritten) {
    if (!kernelMakesPagesPresent())
        GTEST_SKIP() << "this kernel cannot make pages present in one step";
    struct Case {
        std::size_t mib;
        bool atOnce;
        long leastKb, mostKb;
    };
    const Case cases[] = {
        {96, true, 90 * 1024, 200 * 1024}, // a document's text
        {96, false, 0, 16 * 1024},         // reserved, then written as it comes
        {8, true, 6 * 1024, 40 * 1024},    // a step of the index of line starts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mib) + (c.atOnce ? " MiB at once" : " MiB as written"));
        const long before = ProcessStatusKb("VmRSS");
        {
            std::optional<LargeBlocksPresentAtOnce> presentAtOnce;
            if (c.atOnce)
                presentAtOnce.emplace();
            kept = ::operator new(c.mib* kMiB);
        }
        const long grown = ProcessStatusKb("VmRSS") - before;
        EXPECT_GE(grown, c.leastKb);
        EXPECT_LE(grown, c.mostKb);
        ::operator delete(kept);
        kept = nullptr;
    }
}

TEST_F(LargeBlocksTest, OnlyTheOutermostGuardEndsPresentAtOnce) {
    if (!kernelMakesPagesPresent())
        GTEST_SKIP() << "this kernel cannot make pages present in one step";
    const long before = ProcessStatusKb("VmRSS");
    {
        LargeBlocksPresentAtOnce outer;
        { LargeBlocksPresentAtOnce inner; }
        kept = ::operator new(64 * kMiB);
    }
    EXPECT_GE(ProcessStatusKb("VmRSS") - before, 60 * 1024);
    ::operator delete(kept);
    kept = nullptr;
}

TEST_F(LargeBlocksTest, LargeBlocksMayGoOnHugePagesSmallOnesAreLeftAlone) {
    const std::string mode = hugePageMode();
    if (mode.empty() || mode == "never")
        GTEST_SKIP() << "this kernel offers no huge pages";
    kept = ::operator new(64 * kMiB);
    // Inside the block, past any partial huge page at its start.
    EXPECT_EQ(hugePageEligible(static_cast<char*>(kept) + 4 * kMiB), 1);
    ::operator delete(kept);
    kept = nullptr;

    // A small block and all of its neighbours keep the allocator's own pages.
    void* small = ::operator new(4096);
    const int eligible = hugePageEligible(small);
    ::operator delete(small);
    if (mode == "madvise") {
        EXPECT_EQ(eligible, 0);
    }
}

TEST_F(LargeBlocksTest, AnExhaustedAllocatorStillThrows) {
    EXPECT_THROW(kept = ::operator new(std::size_t(-1) / 2), std::bad_alloc);
    void* none = ::operator new(std::size_t(-1) / 2, std::nothrow);
    EXPECT_EQ(none, nullptr);
}

} // namespace
