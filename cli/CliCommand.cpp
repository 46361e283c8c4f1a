// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliCommand.h"

#include "TextFormat.h"

#include <cstring>
#include <iostream>

namespace listavo::cli {

CLI::Option* addIntegerOption(CLI::App* command, const std::string& name, int& value, int min,
                              int max, const std::string& help) {
    const std::string range = std::to_string(min) + " to " + std::to_string(max);
    // The text is checked here and handed on in its plain decimal form, so the conversion
    // behind the option (which reads "010" as octal and "0x10" as hexadecimal) sees
    // nothing but plain digits.
    CLI::Validator decimal(
        [name, min, max, range](std::string& text) -> std::string {
            long long v = 0;
            if (!ParseInteger(text, v)) {
                // Digits too many for any number still make a whole number, out of range.
                const size_t first = !text.empty() && (text[0] == '+' || text[0] == '-');
                const bool number =
                    text.size() > first && text.find_first_not_of("0123456789", first) == text.npos;
                return "'" + text +
                       (number ? "' is not in the range " + range : "' is not a whole number");
            }
            if (v < min || v > max)
                return "'" + text + "' is not in the range " + range;
            text = std::to_string(v);
            return {};
        },
        "");
    return command->add_option(name, value, help + " [" + range + "]")
        ->type_name("N")
        ->transform(decimal);
}

CLI::Option* addFolderArgument(CLI::App* command, std::string& folder) {
    CLI::Validator named(
        [](const std::string& text) -> std::string {
            return text.empty() ? "the folder is empty (leave FOLDER out to list the working "
                                  "folder)"
                                : std::string();
        },
        "");
    return command->add_option("FOLDER", folder, "the folder to list (default: the working folder)")
        ->check(named);
}

void printError(const std::string& message) {
    std::cerr << "listavo-cli: " << message << "\n";
}

int listingOutcome(int written, const LookupFailures& failures, const std::string& folder) {
    if (written != ExitOk || failures.files == 0)
        return written;
    const std::string files =
        failures.files == 1 ? std::string("1 file") : std::to_string(failures.files) + " files";
    printError("cannot read the details of " + files + " in " + DisplayName(folder) +
               ", left out (the first: " + DisplayName(failures.first) +
               "): " + std::strerror(failures.error));
    return ExitIncomplete;
}

} // namespace listavo::cli
