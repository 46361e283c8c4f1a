// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reads a snapshot (the JSON export of a branch) as a stream, keeping only what compare
// needs in a SnapshotTable: a document of hundreds of MB is never held whole. Every
// number is read exactly (sizes to 2^64 - 1). A file that is missing, empty, cut short,
// not JSON, JSON of another kind, or a snapshot with a wrong value gives one message that
// names the file and the place: "snap.json:12:34: entries[5].size: not a whole number".

#include "ExportEntry.h"
#include "SnapshotTable.h"

#include <atomic>
#include <functional>
#include <string>

namespace listavo {

struct SnapshotReadResult {
    bool ok = false;
    bool cancelled = false;
    std::string error; // the message, when not ok and not cancelled
};

// What reading a snapshot into a catalogue needs beyond compare: every entry whole, as the
// export wrote it (ExportEntry; attributes are left empty, they follow from name and mode),
// and the header's texts.
struct SnapshotDetails {
    // Called for each entry in document order once it has been read and checked; a
    // message stops the reading with that message.
    std::function<std::string(const ExportEntry&)> entry;
    std::string walkStarted, walkFinished, program, version; // as written
};

// Reads `file` into `out`. `cancel`, when raised, ends the reading (result cancelled).
SnapshotReadResult ReadSnapshot(const std::string& file, Snapshot& out,
                                const std::atomic<bool>* cancel = nullptr,
                                SnapshotDetails* details = nullptr);

// The mode bits of a mode text as the export writes it ("drwxr-xr-x"); false when it is none.
bool ParseModeText(std::string_view text, uint32_t& mode);

} // namespace listavo
