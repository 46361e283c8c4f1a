// SPDX-License-Identifier: GPL-3.0-or-later
// Kernels of the branch listings: the per-folder sort in list order, the detail line, and
// whole walks (without output) of the tree named by LISTAVO_BENCH_TREE, with 0, 1 and 2
// reading threads beside the writing one.

#include "BranchWalk.h"
#include "ListOrder.h"
#include "TextFormat.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace listavo;

namespace {

// Times sorting, line formatting and tree walks with Google Benchmark, each function doing its
// setup before the timed loop. The sort runs on names generated here, the detail line on one fixed
// path, and the walks on a real folder, feeding a sink that keeps nothing but a byte count.
std::vector<std::string> folderNames(int n) {
    std::vector<std::string> names;
    for (int j = 0; j < n; ++j)
        names.push_back("file_" + std::to_string(j) + "_" + "abcXYZ"[j % 6] + ".txt");
    return names;
}

void BM_SortFolderNames(benchmark::State& state) {
    const auto names = folderNames(int(state.range(0)));
    const auto& order = ListOrder::instance();
    for (auto _ : state) {
        // Refilled on each pass so the sort meets the generated order again, not its own result;
        // this refill is part of the measured time. The views point into names, which must stay
        // unchanged during the loop.
        std::vector<std::string_view> v(names.begin(), names.end());
        // The comparator swaps its arguments, so the names come out in the reverse of what less
        // defines.
        std::sort(v.begin(), v.end(),
                  [&](std::string_view a, std::string_view b) { return order.less(b, a); });
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortFolderNames)->Arg(40)->Arg(1000);

void BM_DetailLine(benchmark::State& state) {
    const std::string path = "/tmp/listavo-bench/tree/Dir0_3/Dir1_7/Dir2_1/file_12_a.txt";
    timespec t{1'600'000'000, 0};
    for (auto _ : state) {
        std::string line =
            NameWithSize(path, 12345, 255) + "  " + FileTimeText(t) + "  " + AttrToStr(0x20);
        benchmark::DoNotOptimize(line.data());
        // Moves on an hour and a second, so successive passes format different times: 1600000000,
        // then 1600003601.
        t.tv_sec += 3601;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DetailLine);

class CountingSink : public LineSink {
public:
    // Takes just the length, so the sink holds no view after the call returns.
    void write(std::string_view lines) override { bytes += lines.size(); }
    size_t bytes = 0;
};

// Kind is fixed at compile time and picks the listing; the benchmark argument sets the thread
// count.
template <int Kind> void BM_Walk(benchmark::State& state) {
    const char* tree = std::getenv("LISTAVO_BENCH_TREE");
    if (!tree) {
        state.SkipWithError("set LISTAVO_BENCH_TREE to a folder (mktree.py --profile bench)");
        return;
    }
    WalkControl control;
    control.threads = int(state.range(0));
    uint64_t lines = 0;
    for (auto _ : state) {
        // Sink and totals start fresh on each pass, so nothing adds up across iterations.
        CountingSink sink;
        WalkResult r;
        SummaryTotals totals;
        switch (Kind) {
        case 0:
            r = LiesVerzeichnisse(tree, "*.*", sink, control);
            break;
        case 1:
            r = LiesNamen(tree, "*.*", sink, false, control);
            break;
        case 2:
            r = LiesAllesNeu(tree, "*.*", false, {}, sink, control);
            break;
        default:
            r = XTree(tree, "*.*", sink, totals, control);
        }
        // Overwritten, not summed: the counter reports the last walk's lines.
        lines = r.lines;
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK_TEMPLATE(BM_Walk, 0)
    ->Name("BM_WalkDirs")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Walk, 1)
    ->Name("BM_WalkNames")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Walk, 2)
    ->Name("BM_WalkAll")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Walk, 3)
    ->Name("BM_WalkSummary")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
