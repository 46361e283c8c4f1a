// SPDX-License-Identifier: GPL-3.0-or-later
// The tree on a folder with 50,000 subfolders: expanding it, reading it again, and reading
// it again after half of the subfolders went. The tree is shown (on the offscreen platform
// unless a display is given), so the view does its real work. Goals: expand under 2 s,
// re-read under 1 s.
//
//   shelltree_bench [--benchmark_...]     (LISTAVO_BENCH_FOLDERS changes the count)

#include "ShellEnvironment.h"
#include "TempTree.h"
#include "TShellTree.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

int folderCount() {
    const char* n = std::getenv("LISTAVO_BENCH_FOLDERS");
    return n ? std::atoi(n) : 50000;
}

// The fixture: <root>/big with the subfolders, each holding one subfolder of its own in
// every tenth case (so that some get expand buttons).
struct Fixture {
    TempTree tree;
    std::string big;
    Fixture() {
        listavo::SetShellEnvironment(listavo::ShellEnvironment::Below(tree.root()));
        tree.dir("home");
        big = tree.dir("data/big");
        char name[32];
        for (int i = 0; i < folderCount(); ++i) {
            std::snprintf(name, sizeof name, "/folder %06d", (i * 7919) % 1000003);
            const std::string p = big + name;
            ::mkdir(p.c_str(), 0755);
            if (i % 10 == 0)
                ::mkdir((p + "/sub").c_str(), 0755);
        }
    }
};

Fixture& fixture() {
    static Fixture* f = new Fixture;
    return *f;
}

// A shown tree rooted at the folder above the big one, with the big one's node.
struct ShownTree {
    std::unique_ptr<TShellTree> tree = std::make_unique<TShellTree>();
    TShellnode* big = nullptr;
    ShownTree() {
        tree->SetRootUsePIDL(false);
        tree->SetRootDir(fixture().tree.path("data"));
        tree->resize(300, 600);
        tree->show();
        QApplication::processEvents();
        big = tree->RootNode()->Item(0);
    }
};

void BM_ExpandFolderOf50000(benchmark::State& state) {
    fixture();
    for (auto _ : state) {
        state.PauseTiming();
        ShownTree t;
        state.ResumeTiming();
        t.tree->Expand(t.big);
        QApplication::processEvents(); // the view lays the rows out and paints
        state.PauseTiming();
        const bool ok = t.big->Count() == folderCount();
        t.tree.reset();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("wrong child count");
            break;
        }
    }
}

void BM_RereadFolderOf50000(benchmark::State& state) {
    fixture();
    ShownTree t;
    t.tree->Expand(t.big);
    QApplication::processEvents();
    for (auto _ : state) {
        t.tree->RefreshBranch(t.big, false);
        QApplication::processEvents();
    }
    if (t.big->Count() != folderCount())
        state.SkipWithError("wrong child count");
}

void BM_RereadAfterHalfWent(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        ShownTree t;
        t.tree->Expand(t.big);
        t.tree->Select(t.big->Item(t.big->Count() - 1));
        QApplication::processEvents();
        // Every other subfolder goes away under a different name, and comes back afterwards.
        const std::string aside = f.tree.dir("data/aside");
        for (int i = 0; i < t.big->Count(); i += 2) {
            const std::string name = t.big->Item(i)->Text();
            std::rename((f.big + "/" + name).c_str(), (aside + "/" + name).c_str());
        }
        state.ResumeTiming();
        t.tree->RefreshBranch(t.big, false);
        QApplication::processEvents();
        state.PauseTiming();
        const bool ok = t.big->Count() == folderCount() / 2;
        t.tree.reset();
        for (const auto& e : std::filesystem::directory_iterator(aside))
            std::rename(e.path().c_str(), (f.big + "/" + e.path().filename().string()).c_str());
        ::rmdir(aside.c_str());
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("wrong child count after removal");
            break;
        }
    }
}

BENCHMARK(BM_ExpandFolderOf50000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RereadFolderOf50000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RereadAfterHalfWent)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
