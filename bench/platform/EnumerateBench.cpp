// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a folder of 100,000 entries the way the tree reads a node: enumerate every item and
// ask its attributes (the tree's mask), then free it. Run:
//   build/bench/platform/platform_bench --benchmark_min_time=2

#include "ShellEnvironment.h"
#include "ShellFolder.h"
#include "TempTree.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace listavo;

namespace {

constexpr int kEntries = 100000;

// One folder of `kEntries` entries, every `folderEvery`-th a folder (0: files only), made
// once per shape and kept for the run.
const std::string& Fixture(int folderEvery) {
    static std::map<int, std::unique_ptr<TempTree>> trees;
    static std::map<int, std::string> paths;
    auto& tree = trees[folderEvery];
    if (!tree) {
        tree = std::make_unique<TempTree>();
        const std::string dir = tree->dir("big");
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; i < kEntries; ++i) {
            const std::string name = "entry-" + std::to_string(i) + ".txt";
            if (folderEvery && i % folderEvery == 0) {
                ::mkdirat(fd, name.c_str(), 0755);
            } else {
                const int f = ::openat(fd, name.c_str(), O_WRONLY | O_CREAT, 0644);
                if (f >= 0)
                    ::close(f);
            }
        }
        ::close(fd);
        paths[folderEvery] = dir;
        // The namespace reads nothing of the real home while measuring.
        SetShellEnvironment(ShellEnvironment::Below(tree->root()));
    }
    return paths[folderEvery];
}

void EnumerateWithAttributes(benchmark::State& state) {
    const std::string& path = Fixture(static_cast<int>(state.range(0)));
    ComPtr<IShellFolder> desktop;
    SHGetDesktopFolder(desktop);
    size_t items = 0;
    for (auto _ : state) {
        LPITEMIDLIST list = nullptr;
        ComPtr<IShellFolder> folder;
        if (!ParsePath(desktop.Get(), path, list, false) ||
            FAILED(desktop->BindToObject(list, folder))) {
            state.SkipWithError("cannot bind the folder");
            break;
        }
        FreePidl(&TaskAllocator::instance(), list);
        ComPtr<IEnumIDList> e;
        folder->EnumObjects(0, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, e);
        e->Reset();
        LPITEMIDLIST item = nullptr;
        uint32_t fetched = 0;
        items = 0;
        while (e->Next(1, &item, &fetched) == S_OK && fetched == 1) {
            uint32_t attributes = kTreeAttributeMask;
            LPCITEMIDLIST one = item;
            folder->GetAttributesOf(1, &one, &attributes);
            benchmark::DoNotOptimize(attributes);
            FreePidl(&TaskAllocator::instance(), item);
            ++items;
        }
    }
    if (items != kEntries)
        state.SkipWithError("not every entry was enumerated");
    state.counters["entries"] = static_cast<double>(items);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kEntries);
}

} // namespace

// Files only, and one folder in ten (each folder is read for its has-subfolder bit).
BENCHMARK(EnumerateWithAttributes)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);
