// SPDX-License-Identifier: GPL-3.0-or-later
// The text commands: sort the lines of a text, count them, as the window does with its
// text pane. Both read standard input as the pane's text.

#include "CliCommand.h"

#include "LineCount.h"
#include "LineSort.h"
#include "StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace listavo::cli {

namespace {

constexpr int ExitIo = 1;

// The whole of standard input. A regular file is read into one block of its size; a
// pipe is read in blocks that are joined at the end, so the text is not copied over and
// over while it grows.
bool ReadInput(std::string& text, std::string& error) {
    size_t first = size_t(1) << 22;
    struct stat st {};
    if (::fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode)) {
        const off_t at = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
        if (at >= 0 && st.st_size > at)
            first = static_cast<size_t>(st.st_size - at) + 1;
    }
    std::vector<std::string> blocks;
    for (bool end = false; !end;) {
        std::string block(blocks.empty() ? first : size_t(1) << 22, '\0');
        size_t used = 0;
        while (used < block.size()) {
            const ssize_t n = ::read(STDIN_FILENO, block.data() + used, block.size() - used);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error = std::string("cannot read standard input: ") + std::strerror(errno);
                return false;
            }
            if (n == 0) {
                end = true;
                break;
            }
            used += static_cast<size_t>(n);
        }
        block.resize(used);
        blocks.push_back(std::move(block));
    }
    if (blocks.size() == 1) {
        text = std::move(blocks[0]);
        return true;
    }
    size_t total = 0;
    for (const auto& b : blocks)
        total += b.size();
    text.clear();
    text.reserve(total);
    for (auto& b : blocks) {
        text += b;
        std::string().swap(b);
    }
    return true;
}

} // namespace

void registerTextCommands(Registry& r) {
    auto* sort = r.app.add_subcommand(
        "sort", "Sorts the lines of standard input in list order (whole lines, letter case "
                "ignored, in the locale's collation; duplicates, empty lines, blanks and tabs "
                "kept, and every byte of a line, a carriage return before the line break "
                "too) and writes them to standard output, each followed by a line break.");
    sort->callback([&r] {
        r.chosen = [] {
            std::string text, error;
            if (!ReadInput(text, error)) {
                printError(error);
                return ExitIo;
            }
            const SortedLines lines(text);
            StdoutSink out;
            lines.write([&out](std::string_view block) {
                out.write(block);
                return !out.failed();
            });
            return out.finish("standard output");
        };
    });

    auto noHeader = std::make_shared<bool>(false);
    auto* count = r.app.add_subcommand(
        "count", "Counts the lines of standard input as the window counts its text: the first "
                 "line always, every further line that is not empty, less 2 for the header "
                 "lines; prints the count, for example \"12 Lines\".");
    count->add_flag("--no-header", *noHeader,
                    "count as with \"Zeit und Pfad eintragen\" off: nothing is taken off");
    count->callback([&r, noHeader] {
        r.chosen = [noHeader] {
            std::string text, error;
            if (!ReadInput(text, error)) {
                printError(error);
                return ExitIo;
            }
            StdoutSink out;
            out.write(LineCountMessage(CountLines(text, !*noHeader)) + "\n");
            return out.finish("standard output");
        };
    });
}

} // namespace listavo::cli
