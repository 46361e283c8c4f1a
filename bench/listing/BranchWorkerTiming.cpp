// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one listing through the main window's listing worker, from its start to the
// finished lines in one piece (the moment the window would load its pane), and reports
// the time, the lines and the bytes on standard error.
//
//   branch_worker_timing names|all|dirs|summary|outline FOLDER

#include "BranchWorker.h"
#include "FileList.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    using listavo::BranchCommand;
    const struct {
        const char* name;
        BranchCommand command;
    } commands[] = {{"names", BranchCommand::Names},
                    {"all", BranchCommand::All},
                    {"dirs", BranchCommand::Dirs},
                    {"summary", BranchCommand::Summary},
                    {"outline", BranchCommand::Outline}};
    if (argc != 3) {
        std::fprintf(stderr, "usage: branch_worker_timing names|all|dirs|summary|outline FOLDER\n");
        return 2;
    }
    const BranchCommand* command = nullptr;
    for (const auto& c : commands)
        if (std::strcmp(argv[1], c.name) == 0)
            command = &c.command;
    if (!command) {
        std::fprintf(stderr, "branch_worker_timing: unknown listing %s\n", argv[1]);
        return 2;
    }
    listavo::BranchListingOptions options;
    options.root = listavo::FileList::CanonicalFolder(argv[2]);

    listavo::BranchWorker worker;
    QElapsedTimer clock;
    int code = 0;
    QObject::connect(
        &worker, &listavo::BranchWorker::finished, &app, [&](const listavo::BranchResult& r) {
            std::fprintf(stderr, "%s: %lld ms to the last line, %lld lines, %lld bytes\n", argv[1],
                         static_cast<long long>(clock.elapsed()),
                         static_cast<long long>(r.lineCount),
                         static_cast<long long>(r.text.size()));
            code = r.status == listavo::WalkStatus::Completed ? 0 : 1;
            app.quit();
        });
    clock.start();
    worker.start(*command, options);
    app.exec();
    return code;
}
