#include "CliCommand.h"

#include <cstdio>
#include <iostream>

namespace listavo::cli {

LineWriter::LineWriter() {
    buf_.reserve(1 << 17);
}

LineWriter::~LineWriter() {
    flush();
}

void LineWriter::write(const std::string& line) {
    buf_ += line;
    buf_ += '\n';
    if (buf_.size() >= (1 << 16))
        flush();
}

void LineWriter::writeAll(const std::vector<std::string>& lines) {
    for (const auto& l : lines)
        write(l);
    flush();
}

void LineWriter::flush() {
    if (!buf_.empty())
        std::fwrite(buf_.data(), 1, buf_.size(), stdout);
    buf_.clear();
    std::fflush(stdout);
}

void printError(const std::string& message) {
    std::cerr << "listavo-cli: " << message << "\n";
}

} // namespace listavo::cli
