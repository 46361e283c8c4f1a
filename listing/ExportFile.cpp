// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportFile.h"

namespace listavo {

// Forwards each operation to the OutputFile member; the target's name is stored before opening, so
// target() still gives it to the caller when open() fails.
bool ExportFile::open(const std::string& target, OutputFile::Options options) {
    target_ = target;
    return file_.open(target, options);
}

void ExportFile::write(std::string_view lines) {
    file_.write(lines);
}

bool ExportFile::overwrite(uint64_t offset, std::string_view text) {
    return file_.overwrite(offset, text);
}

bool ExportFile::commit() {
    return file_.commit();
}

void ExportFile::discard() {
    file_.discard();
}

} // namespace listavo
