// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a catalogue keeps a folder's entries: one packed record per entry, the records of
// a folder in one value (a folder is read in one step, and is small: names repeat nothing
// but themselves, numbers are variable-length). Store-independent; docs/catalogue.md has
// the layout.
//
//   record  := varint(name length) name flags [details] [target] [folder] [checksum]
//   flags   := bits 0-1 type (0 file, 1 folder, 2 link, 3 other), 4 details known,
//              8 target known, 16 folder key follows, 32 checksum follows
//   details := varint(mode) varint(uid) varint(gid) varint(size) zigzag(seconds)
//              varint(nanoseconds)
//   target  := varint(length) bytes           (links whose target is known)
//   folder  := varint(key)                     (folders the walk entered)
//   checksum := varint(length) digest bytes    (files hashed when the snapshot was taken;
//                                               the snapshot names the algorithm)

#include "ExportEntry.h"
#include "FolderSource.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace listavo {

void AppendVarint(std::string& out, uint64_t value);
// Reads a varint at `pos`; false when the value is cut short.
bool ReadVarint(std::string_view in, size_t& pos, uint64_t& value);

// Appends the record of `e` under `name`; `folderKey` 0 for none. A file's checksum
// (ExportEntry::checksum, hex) is kept as its bytes.
void AppendEntryRecord(std::string& out, std::string_view name, const ExportEntry& e,
                       uint64_t folderKey);

// Appends the records in `blob` to `out` (its bytes copied into out.bytes, which must hold
// nothing the entries point to yet; call with a cleared folder). False when damaged.
bool ReadEntryRecords(std::string_view blob, SourceFolder& out);

// One record alone (a folder's own status): false when damaged.
bool ReadEntryStatus(std::string_view blob, EntryStatus& status, bool& detailsKnown);

} // namespace listavo
