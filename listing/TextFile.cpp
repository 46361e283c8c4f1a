// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFile.h"

#include "OutputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace listavo {

namespace {

std::string Failure(const std::string& path, const char* what, int err) {
    return "Cannot save \"" + path + "\": " + what + " (" + std::strerror(err) + ").";
}

// Writes the text with "\r\n" turned into "\n", in blocks.
bool WriteText(OutputFile& file, std::string_view text) {
    std::string block;
    block.reserve((1 << 16) + 256);
    size_t start = 0;
    while (start < text.size()) {
        const void* hit = std::memchr(text.data() + start, '\r', text.size() - start);
        size_t end =
            hit ? static_cast<size_t>(static_cast<const char*>(hit) - text.data()) : text.size();
        const bool crlf = hit && end + 1 < text.size() && text[end + 1] == '\n';
        if (hit && !crlf)
            ++end; // a lone "\r" stays
        for (size_t from = start; from < end;) {
            const size_t n = std::min(end - from, (size_t(1) << 16) - block.size());
            block.append(text.data() + from, n);
            from += n;
            if (block.size() >= (size_t(1) << 16)) {
                if (!file.write(block))
                    return false;
                block.clear();
            }
        }
        start = crlf ? end + 1 : end;
    }
    return file.write(block);
}

} // namespace

std::string SaveTextFile(const std::string& path, std::string_view text) {
    if (path.empty())
        return "Cannot save: no file name given.";
    // The window's save: a FIFO without a reader or one whose reader left is a failure to
    // report, not a wait or the end of the program.
    OutputFile file;
    if (!file.open(path, {.waitForReader = false, .pipeSignal = false})) {
        const int err = errno;
        const char* what = err == EISDIR                     ? "it is a folder"
                           : err == ENOENT || err == ENOTDIR ? "the folder does not exist"
                           : err == ENXIO                    ? "no program reads from it"
                                                             : "it cannot be written";
        return Failure(path, what, err);
    }
    // Every line ends with a line break, the last one too, as in the command line's output;
    // an empty text stays an empty file.
    const bool lastLineOpen = !text.empty() && text.back() != '\n';
    if (!WriteText(file, text) || (lastLineOpen && !file.write("\n")))
        return Failure(path, "cannot write the text", file.failed());
    if (!file.commit())
        return Failure(path, "cannot put the file in place", errno);
    return {};
}

} // namespace listavo
