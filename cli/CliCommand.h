#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

namespace listavo::cli {

constexpr int ExitOk = 0;
constexpr int ExitFolder = 1;
constexpr int ExitUsage = 2;
constexpr int ExitInterrupted = 130;

// What a command group registers: the subcommands on the app, each with a callback that
// records the work to run once parsing succeeded. The work returns the exit code.
using Work = std::function<int()>;

struct Registry {
    CLI::App& app;
    Work& chosen;
};

void registerSingleFolderCommands(Registry& r);
void registerTextCommands(Registry& r);
void registerBranchCommands(Registry& r);

// Writes lines to standard output, each followed by "\n", in large blocks.
class LineWriter {
public:
    LineWriter();
    ~LineWriter();
    void write(const std::string& line);
    void writeAll(const std::vector<std::string>& lines);
    void flush();

private:
    std::string buf_;
};

// Prints "listavo-cli: <message>" on standard error.
void printError(const std::string& message);

} // namespace listavo::cli
