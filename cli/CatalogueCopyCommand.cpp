// SPDX-License-Identifier: GPL-3.0-or-later
// catalogue copy: snapshots from one catalogue to another, between an SQLite file and a
// PostgreSQL server in either direction. One line per snapshot copied; a failure gives one
// line on standard error and exit code 2, with the snapshots copied before it kept and
// nothing of the one under way.

#include "CliCommand.h"

#include "Catalogue.h"
#include "CatalogueCopy.h"
#include "StandardOutput.h"
#include "TextFormat.h"

#include <memory>

namespace listavo::cli {

namespace {

struct CopyOptions {
    std::string from, to;
    std::vector<std::string> snapshots;
};

int runCopy(const CopyOptions& o) {
    try {
        if (o.from == o.to)
            throw CatalogueError("--from and --to name the same catalogue");
        auto from = OpenCatalogue(o.from, CatalogueAccess::ReadOnly);
        const std::vector<SnapshotInfo> chosen = SnapshotsToCopy(*from, o.snapshots);
        auto to = OpenCatalogue(o.to, CatalogueAccess::ReadWrite);
        StdoutSink out;
        for (const SnapshotInfo& s : chosen) {
            const int64_t id = CopySnapshot(*from, s, *to, &CancelRequested());
            out.write("copied " + DisplayName(s.name) + "@" + std::to_string(s.id) + " as @" +
                      std::to_string(id) + "\n");
            if (out.failed())
                return out.finish("the report");
        }
        return ExitOk;
    } catch (const CatalogueError& e) {
        if (CancelRequested().load())
            return ExitInterrupted;
        printError(DisplayName(e.what()));
        return ExitUsage;
    }
}

} // namespace

void registerCatalogueCopyCommand(Registry& r) {
    CLI::App* cat = r.app.get_subcommand("catalogue");
    auto opt = std::make_shared<CopyOptions>();
    auto* copy = cat->add_subcommand(
        "copy", "Copies snapshots (all of them, or those named) from one catalogue to another: "
                "an SQLite file or a PostgreSQL connection string on either side. Each snapshot "
                "arrives whole or not at all, with its name, times and volume; the copy lists "
                "as the original did.");
    copy->add_option("--from", opt->from,
                     "the catalogue to copy from: a file, or a PostgreSQL connection string "
                     "(postgresql://user@host/db)")
        ->required()
        ->type_name("CATALOGUE");
    copy->add_option("--to", opt->to, "the catalogue to copy into (made when missing)")
        ->required()
        ->type_name("CATALOGUE");
    copy->add_option("NAME", opt->snapshots,
                     "the snapshots to copy, NAME (every snapshot of it) or NAME@ID; default: all")
        ->type_name("NAME[@ID]");
    copy->callback([&r, opt] { r.chosen = [opt] { return runCopy(*opt); }; });
}

} // namespace listavo::cli
