// SPDX-License-Identifier: GPL-3.0-or-later
#include "SnapshotReader.h"

#include "ChecksumAlgorithm.h"

#include "SnapshotChecks.h"
#include "SnapshotMembers.h"
#include "SnapshotStream.h"

#include <QByteArray>

#include <rapidjson/error/en.h>
#include <rapidjson/filereadstream.h>
#include <rapidjson/reader.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace listavo {

namespace {

using namespace snapshot;

// Reads a JSON export into a Snapshot and refuses it with a message and place at the first fault.
// ReadSnapshot opens the file and lets the parser pull bytes from a bounded stream and push events
// into Handler. Handler keeps its place in the document, gathers the members of one entry in a
// reused Fields and, at the closing brace, checks them and adds the entry to the table. Header
// members may come in different orders, so their presence is checked after parsing, followed by
// the stated counts against the entries.
constexpr std::string_view kFormat = "listavo-export";
// The newest version read: 2 added null for details that could not be read. A newer one
// may change what a member means, so it is refused; members added within a version are
// passed over.
constexpr uint64_t kFormatVersion = 2;

// Words the refusal for both places that check the version: number, when the format marker came
// first, and ReadSnapshot at the end otherwise.
std::string VersionProblem(uint64_t version) {
    if (version == 0)
        return "formatVersion: 0 is no format version";
    return "the snapshot is of format version " + std::to_string(version) +
           ", newer than this Listavo reads (" + std::to_string(kFormatVersion) +
           " and older): compare it with a newer Listavo";
}

// Where the parser stands among the parts that are read. Entries and Unreadables are the lists,
// Entry and Unreadable one object within them; lists and totals lead back to Root, and the root's
// end to Done. Values that are passed over have no state here and are counted by skip_.
enum class Where { Start, Root, Entries, Entry, Unreadables, Unreadable, Totals, Done };

// What has been read of one entry or unreadable folder. Members may come in different orders, so
// most checks wait for the closing brace, when it is known which were given.
struct Fields {
    std::string path, pathBase64, target, targetBase64, error, checksum, owner, group;
    uint32_t mode = 0, uid = 0, gid = 0;
    bool entered = true;
    bool hasPath = false, hasPathBase64 = false, hasTarget = false, hasTargetBase64 = false;
    bool hasType = false, hasSize = false, hasMtime = false;
    // Own files set bit 1, own bytes 2, branch files 4 and branch bytes 8, so 0 means no counts
    // and 0xF the full set.
    unsigned countsGiven = 0; // one bit per count member
    CompareEntry entry;
    SnapshotCounts::Counts counts;
    int errorNumber = 0;

    // The path and target texts keep their old content, and their flags alone say whether it
    // belongs to this entry. Texts without a flag, such as error and checksum, count as not given
    // when empty, so they must be emptied here.
    void clear() {
        hasPath = hasPathBase64 = hasTarget = hasTargetBase64 = hasType = hasSize = hasMtime =
            false;
        countsGiven = 0;
        counts = {};
        error.clear();
        checksum.clear();
        errorNumber = 0;
        owner.clear();
        group.clear();
        // A mode of 0 stands for "not given": ParseModeText gives no 0 on success.
        mode = uid = gid = 0;
        entered = true;
        entry = CompareEntry{};
    }
};

// Receives the parser's events. A callback that returns false ends the parsing with a termination
// error, and error or cancelled then tells ReadSnapshot why.
class Handler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Handler> {
public:
    Handler(Snapshot& out, const BoundedStream& stream, const std::atomic<bool>* cancel,
            SnapshotDetails* details)
        : out_(out), stream_(stream), cancel_(cancel), details_(details) {}

    // Filled while reading and checked by ReadSnapshot afterwards, since a folder's branch counts
    // can be compared only once the entries below it are known.
    SnapshotCounts counts;

    // Set when the handler stopped the reading.
    std::string error;
    size_t errorOffset = 0;
    bool hasPlace = true;
    bool cancelled = false;

    bool formatOk() const { return formatOk_; }
    bool hasVersion() const { return hasVersion_; }
    bool hasRoot() const { return hasRoot_; }
    bool hasMask() const { return hasMask_; }
    bool hasEntries() const { return hasEntries_; }
    // True once the document's opening brace has been read, which separates damaged JSON from a
    // file that was no JSON object to begin with.
    bool started() const { return where_ != Where::Start; }

    bool StartObject() {
        // Opens a value that is passed over, or goes one level deeper into one. For an unknown
        // member holding {"a": [1]} skip_ runs 1, 2, 1, 0, and the events in between have no
        // effect.
        if (skip_ > 0 || (isMemberPlace() && member_ == Member::Other)) {
            ++skip_;
            return true;
        }
        switch (where_) {
        case Where::Start:
            where_ = Where::Root;
            return true;
        case Where::Root:
            if (member_ != Member::Totals)
                return wrongValue("an object");
            where_ = Where::Totals;
            // Counts that the totals do not give stay 0.
            totals_ = {};
            return true;
        case Where::Entries:
            where_ = Where::Entry;
            // Must come before the entry's first member, or flags and counts of the entry before
            // it would pass for its own.
            fields_.clear();
            member_ = Member::Other;
            return true;
        case Where::Unreadables:
            where_ = Where::Unreadable;
            fields_.clear();
            member_ = Member::Other;
            return true;
        default:
            return wrongValue("an object");
        }
    }
    bool EndObject(rapidjson::SizeType) {
        // Closes one level of a passed-over value; the place in the document has not changed
        // meanwhile.
        if (skip_ > 0) {
            --skip_;
            return true;
        }
        if (where_ == Where::Root) {
            where_ = Where::Done;
            return true;
        }
        if (where_ == Where::Totals) {
            where_ = Where::Root;
            counts.totals(stream_.Tell(), totals_);
            // The members inside the totals have overwritten the key, so the name of the member
            // that just ended is put back.
            key_ = "totals";
            member_ = Member::Other;
            return true;
        }
        if (where_ == Where::Entry)
            return endEntry();
        if (where_ == Where::Unreadable)
            return endUnreadable();
        return true;
    }
    bool StartArray() {
        if (skip_ > 0 || (isMemberPlace() && member_ == Member::Other)) {
            ++skip_;
            return true;
        }
        // Entries and unreadable, both directly in the root object, are the two lists that are
        // read; a list as the value of another known member is refused.
        if (where_ == Where::Root && member_ == Member::Entries) {
            where_ = Where::Entries;
            // Set at the opening bracket, so an empty list counts as given.
            hasEntries_ = true;
            return true;
        }
        if (where_ == Where::Root && member_ == Member::Unreadable) {
            where_ = Where::Unreadables;
            return true;
        }
        return wrongValue("a list");
    }
    bool EndArray(rapidjson::SizeType) {
        if (skip_ > 0) {
            --skip_;
            return true;
        }
        // Both lists that are read lie directly in the root object, so their end leads back there.
        where_ = Where::Root;
        member_ = Member::Other;
        return true;
    }
    // Keys inside a passed-over value are ignored, so member_ and key_ still name the member that
    // holds it.
    bool Key(const char* s, rapidjson::SizeType length, bool) {
        if (skip_ > 0)
            return true;
        const std::string_view k(s, length);
        member_ = where_ == Where::Root     ? rootMember(k)
                  : where_ == Where::Totals ? totalsMember(k)
                                            : entryMember(k);
        // Without details, members such as "mode" stay Other, and their values are passed over
        // unchecked.
        if (details_ && member_ == Member::Other && where_ == Where::Entry)
            member_ = detailMember(k);
        key_.assign(k);
        return true;
    }
    bool String(const char* s, rapidjson::SizeType length, bool) {
        // When the snapshot was taken: shown with the compare, never a reason to refuse it.
        if (skip_ == 0 && where_ == Where::Root && key_ == "walkStarted")
            out_.header.walkStarted.assign(s, length);
        // These names have no Member value, so they are taken by key before takesScalar passes
        // them over. The skip_ test matters: within a passed-over object key_ still holds the
        // outer name, and a text nested in it would be taken for the value.
        if (details_ && skip_ == 0 && where_ == Where::Root) {
            if (key_ == "walkFinished")
                details_->walkFinished.assign(s, length);
            else if (key_ == "program")
                details_->program.assign(s, length);
            else if (key_ == "version")
                details_->version.assign(s, length);
        }
        // False from takesScalar has two meanings, which stopped_ tells apart: a value passed over
        // lets the parsing go on, one in a wrong place ends it.
        if (!takesScalar("a text"))
            return !stopped_;
        return text(std::string_view(s, length));
    }
    // Called for numbers because the parser is set to hand them over as text, so "1e3" or "1.0"
    // reaches parseWhole as written and is refused.
    bool RawNumber(const char* s, rapidjson::SizeType length, bool) {
        if (!takesScalar("a number"))
            return !stopped_;
        return number(std::string_view(s, length));
    }
    bool Null() {
        if (!takesScalar("null"))
            return !stopped_;
        // Details that could not be read when the snapshot was taken.
        if (where_ == Where::Entry) {
            // Null counts as given but unknown: the has flag keeps endEntry from reporting the
            // member as missing, and the cleared known flag keeps the compare from using its
            // value.
            switch (member_) {
            case Member::Size:
                fields_.entry.sizeKnown = false;
                fields_.hasSize = true;
                return true;
            case Member::Mtime:
                fields_.entry.timeKnown = false;
                fields_.hasMtime = true;
                return true;
            case Member::Target:
                fields_.entry.targetKnown = false;
                fields_.hasTarget = true;
                return true;
            case Member::Mode:
            case Member::Uid:
            case Member::Gid:
            case Member::Owner:
            case Member::Group:
                // The fields keep their cleared values; a mode left at 0 makes exportEntry report
                // the details as not known.
                return true; // unknown, as size and time say
            default:
                break;
            }
        }
        return wrongValue("null");
    }
    bool Bool(bool b) {
        if (!takesScalar("true or false"))
            return !stopped_;
        // Comes from detailMember, so it is met only when details are wanted; otherwise the value
        // has been passed over above.
        if (member_ == Member::Entered) {
            fields_.entered = b;
            return true;
        }
        return wrongValue("true or false");
    }

private:
    // Whether a value here belongs to a member (and not to a list of entries).
    bool isMemberPlace() const {
        return where_ == Where::Root || where_ == Where::Entry || where_ == Where::Unreadable ||
               where_ == Where::Totals;
    }
    // Whether a scalar value here is one of the members read. A value that is passed over
    // gives false; one in a wrong place stops the reading (stopped_) and gives false.
    bool takesScalar(const char* what) {
        if (skip_ > 0)
            return false;
        // A bare value in one of the lists, or as the whole document. The message is set here, and
        // stopped_ tells the calling callback to end the parsing.
        if (!isMemberPlace()) {
            stopped_ = true;
            wrongValue(what);
            return false;
        }
        return member_ != Member::Other;
    }

    // The field being read, as the message names it: "entries[5].size".
    std::string field() const {
        switch (where_) {
        case Where::Entry:
        case Where::Entries:
            // The index counts the entries finished so far, so it is the zero-based number of the
            // one being read. The state Entries gives the same text because endEntry switches to
            // it before its checks.
            return "entries[" + std::to_string(index_) + "]" + (key_.empty() ? "" : "." + key_);
        case Where::Unreadable:
        case Where::Unreadables:
            return "unreadable[" + std::to_string(unreadableIndex_) + "]" +
                   (key_.empty() ? "" : "." + key_);
        case Where::Totals:
            return "totals." + key_;
        default:
            return key_;
        }
    }

    bool fail(const std::string& message, bool place = true) {
        // text sets formatSeen_ before it compares the value, so the message about a wrong format
        // name gets through instead of being replaced by this one.
        if (!formatOk_ && !formatSeen_) {
            // Whatever is wrong, a document without the marker is not a snapshot at all.
            error = "not a Listavo snapshot (no \"format\": \"listavo-export\" member before "
                    "this point)";
        } else {
            error = message;
        }
        hasPlace = place;
        errorOffset = stream_.Tell();
        return false;
    }
    bool notAnObject() {
        error = "not a Listavo snapshot (the document is not a JSON object)";
        errorOffset = stream_.Tell();
        return false;
    }
    // Sets the message and returns false, so a callback can return its result directly.
    bool wrongValue(const char* what) {
        if (where_ == Where::Start)
            return notAnObject();
        if (where_ == Where::Entries)
            return fail(field() + ": " + what + " where an entry object belongs");
        if (where_ == Where::Unreadables)
            return fail(field() + ": " + what + " where a folder object belongs");
        return fail(field() + ": " + what + " is not a valid value here");
    }

    // Takes a text for the current member. Members that hold a number, list or object end up in
    // the default case and are refused.
    bool text(std::string_view s) {
        switch (member_) {
        case Member::Format:
            formatSeen_ = true;
            if (s != kFormat)
                return fail("not a Listavo snapshot (\"format\" is \"" + std::string(s) +
                            "\", not \"listavo-export\")");
            formatOk_ = true;
            return true;
        case Member::Root:
            // The Base64 form wins in either order: if it came first, the readable text is
            // ignored; if it comes later, it overwrites the text.
            if (!hasRootBase64_) {
                out_.header.root.assign(s);
                if (const char* why = SnapshotRootProblem(out_.header.root))
                    return fail(field() + ": " + why);
            }
            hasRoot_ = true;
            return true;
        case Member::RootBase64:
            if (!decodeBase64(s, out_.header.root))
                return fail(field() + ": not base64");
            if (const char* why = SnapshotRootProblem(out_.header.root))
                return fail(field() + ": " + why);
            hasRoot_ = hasRootBase64_ = true;
            return true;
        case Member::Mask:
            out_.header.mask.assign(s);
            // A flag rather than a test for empty text, so an empty mask counts as given.
            hasMask_ = true;
            return true;
        case Member::Status:
            out_.header.status.assign(s);
            return true;
        case Member::ChecksumAlgorithm:
            // Refused in the header already, before a checksum is measured against it.
            if (!ChecksumAlgorithmNamed(s))
                return fail(field() + ": \"" + std::string(s) + "\" is not one of " +
                            ChecksumAlgorithmNames(", "));
            out_.header.checksumAlgorithm.assign(s);
            return true;
        case Member::Checksum: {
            // Checksums are written after the header names their algorithm.
            const auto algorithm = ChecksumAlgorithmNamed(out_.header.checksumAlgorithm);
            if (!algorithm)
                return fail(field() + ": a checksum, but the header names no checksumAlgorithm");
            // Upper-case digits are refused because the compare takes checksums as plain text,
            // where "AB" and "ab" would count as different content.
            if (s.size() != ChecksumHexLength(*algorithm) ||
                s.find_first_not_of("0123456789abcdef") != std::string_view::npos)
                return fail(field() + ": not " + std::to_string(ChecksumHexLength(*algorithm)) +
                            " lower-case hex digits");
            fields_.checksum.assign(s);
            return true;
        }
        case Member::Path:
            // Stored unchecked, since a pathBase64 member may still follow and take its place;
            // takePath checks the one that is used.
            fields_.path.assign(s);
            fields_.hasPath = true;
            return true;
        case Member::PathBase64:
            fields_.pathBase64.assign(s);
            fields_.hasPathBase64 = true;
            return true;
        case Member::Target:
            fields_.target.assign(s);
            fields_.hasTarget = true;
            return true;
        case Member::TargetBase64:
            fields_.targetBase64.assign(s);
            fields_.hasTargetBase64 = true;
            return true;
        case Member::Type:
            if (!ParseSnapshotType(s, fields_.entry.type))
                return fail(field() + ": \"" + std::string(s) +
                            "\" is not one of file, folder, link, other");
            fields_.hasType = true;
            return true;
        case Member::Mtime:
            if (!ParseSnapshotTime(s, fields_.entry.mtime))
                return fail(field() + ": \"" + std::string(s) +
                            "\" is not a time such as 2026-01-01T10:00:00.123456789+01:00");
            fields_.hasMtime = true;
            return true;
        case Member::Error:
            fields_.error.assign(s);
            return true;
        case Member::Mode:
            if (!ParseModeText(s, fields_.mode))
                return fail(field() + ": \"" + std::string(s) +
                            "\" is not a mode such as drwxr-xr-x");
            return true;
        case Member::Owner:
            fields_.owner.assign(s);
            return true;
        case Member::Group:
            fields_.group.assign(s);
            return true;
        default:
            return wrongValue("a text");
        }
    }

    // Takes a number, as written in the document, for the current member. Members that hold
    // something else are refused in the default case.
    bool number(std::string_view s) {
        uint64_t value = 0;
        switch (member_) {
        case Member::FormatVersion:
            if (const char* why = parseWhole(s, value))
                return fail(field() + ": " + why);
            // A version that is too new stops the reading here, before later members are read with
            // the wrong meaning. If the format marker has not come yet, the check is left to
            // ReadSnapshot.
            if (formatOk_ && (value == 0 || value > kFormatVersion))
                return fail(VersionProblem(value));
            out_.header.formatVersion = value;
            hasVersion_ = true;
            return true;
        case Member::Size:
            if (const char* why = parseWhole(s, value))
                return fail(field() + ": " + why);
            fields_.entry.size = value;
            fields_.hasSize = true;
            return true;
        case Member::Errno:
            if (const char* why = parseWhole(s, value))
                return fail(field() + ": " + why);
            // Values above 4095 become 0, the same as no error number.
            fields_.errorNumber = value > 4095 ? 0 : int(value);
            return true;
        case Member::Uid:
        case Member::Gid:
            if (const char* why = parseWhole(s, value))
                return fail(field() + ": " + why);
            // Without this test the cast would wrap, and 4294967296 would turn into the id 0.
            if (value > UINT32_MAX)
                return fail(field() + ": too large for 32 bits");
            (member_ == Member::Uid ? fields_.uid : fields_.gid) = uint32_t(value);
            return true;
        case Member::OwnFiles:
        case Member::OwnBytes:
        case Member::BranchFiles:
        case Member::BranchBytes: {
            if (const char* why = parseWhole(s, value))
                return fail(field() + ": " + why);
            SnapshotCounts::Counts& c = fields_.counts;
            // Relies on the four count members standing next to each other in Member in this
            // order: BranchFiles lies 2 after OwnFiles, so it sets bit 1 << 2 = 4. Reordering the
            // enum would break this and the masks in endEntry.
            const auto bit = unsigned(member_) - unsigned(Member::OwnFiles);
            (bit == 0   ? c.ownFiles
             : bit == 1 ? c.ownBytes
             : bit == 2 ? c.branchFiles
                        : c.branchBytes) = value;
            fields_.countsGiven |= 1u << bit;
            return true;
        }
        case Member::Files:
        case Member::Folders:
        case Member::Links:
        case Member::OtherEntries:
        case Member::Bytes: {
            if (const char* why = parseWhole(s, value))
                return fail(field() + ": " + why);
            SnapshotCounts::Totals& t = totals_;
            (member_ == Member::Files     ? t.files
             : member_ == Member::Folders ? t.folders
             : member_ == Member::Links   ? t.links
             : member_ == Member::Bytes   ? t.bytes
                                          : t.other) = value;
            return true;
        }
        default:
            return wrongValue("a number");
        }
    }

    // The entry's path: the raw bytes when given in base64, else the readable text.
    bool takePath(std::string& path) {
        // Where a check fails, key_ is set to the member at fault, because the last key read may
        // be a different one and field names whatever key_ holds.
        if (fields_.hasPathBase64) {
            if (!decodeBase64(fields_.pathBase64, path)) {
                key_ = "pathBase64";
                return fail(field() + ": not base64");
            }
        } else if (fields_.hasPath) {
            // Swapping avoids a copy. What is left in the field does not matter, as the flags
            // decide whether it is read again.
            path.swap(fields_.path);
        } else {
            key_ = "path";
            return fail(field() + ": missing");
        }
        if (const char* why = SnapshotPathProblem(path)) {
            key_ = fields_.hasPathBase64 ? "pathBase64" : "path";
            return fail(field() + ": " + why);
        }
        return true;
    }

    // Checks the gathered members, adds the entry to the table and hands it on. The order matters:
    // the table must have accepted the entry before its counts are recorded and the details
    // callback sees it.
    bool endEntry() {
        where_ = Where::Entries;
        std::string path;
        if (!takePath(path))
            return false;
        // When several are absent, the first in this order is named.
        const char* missing = !fields_.hasType    ? "type"
                              : !fields_.hasSize  ? "size"
                              : !fields_.hasMtime ? "mtime"
                                                  : nullptr;
        CompareEntry& e = fields_.entry;
        // The target is looked at for links alone, and not when it was given as null.
        if (!missing && e.type == SnapshotType::Link && e.targetKnown) {
            if (fields_.hasTargetBase64) {
                if (!decodeBase64(fields_.targetBase64, fields_.target)) {
                    key_ = "targetBase64";
                    return fail(field() + ": not base64");
                }
            } else if (!fields_.hasTarget) {
                missing = "target";
            }
            // A target of exactly 1 MiB still passes. A NUL byte cannot occur in a link target on
            // Linux.
            if (fields_.target.size() > kSnapshotMaxPath ||
                fields_.target.find('\0') != std::string::npos) {
                key_ = fields_.hasTargetBase64 ? "targetBase64" : "target";
                return fail(field() + (fields_.target.size() > kSnapshotMaxPath
                                           ? ": longer than 1 MiB"
                                           : ": holds a NUL byte"));
            }
            e.target = fields_.target;
        }
        if (missing) {
            key_ = missing;
            return fail(field() + ": missing");
        }
        // Empty means that no checksum was given, which is allowed for files too.
        if (!fields_.checksum.empty()) {
            if (e.type != SnapshotType::File) {
                key_ = "checksum";
                return fail(field() + ": checksums belong to files only");
            }
            e.checksum = fields_.checksum;
        }
        const SnapshotCounts::Counts& c = fields_.counts;
        if (fields_.countsGiven != 0 && e.type != SnapshotType::Folder) {
            key_ = "ownFiles";
            return fail(field() + ": counts belong to folders only");
        }
        // Counts come as a full set or not at all. With own files and branch files given the value
        // is 1 + 4 = 5, bit 2 is clear and ownBytes is named as missing.
        if (fields_.countsGiven != 0 && fields_.countsGiven != 0xF) {
            key_ = (fields_.countsGiven & 1) == 0   ? "ownFiles"
                   : (fields_.countsGiven & 2) == 0 ? "ownBytes"
                   : (fields_.countsGiven & 4) == 0 ? "branchFiles"
                                                    : "branchBytes";
            return fail(field() + ": missing");
        }
        // A branch includes the files directly in its folder, so it cannot hold less than they do.
        // Without counts the values are 0 and pass.
        if (c.branchFiles < c.ownFiles || c.branchBytes < c.ownBytes) {
            key_ = c.branchFiles < c.ownFiles ? "branchFiles" : "branchBytes";
            return fail(field() + ": less than the folder's own");
        }
        e.path = path;
        // A path may occur once: the compare looks entries up by path and could match just one of
        // two.
        if (!out_.entries.add(e)) {
            key_ = "path";
            return fail(field() + ": the same path as an entry before it");
        }
        // Called once per added entry, directly after the add, so the recorded offsets stay in
        // step with the table's rows. A null pointer says that the entry gave no counts.
        counts.entry(stream_.Tell(), e.type, fields_.countsGiven ? &c : nullptr);
        if (details_ && details_->entry) {
            // The callback can refuse an entry: a text other than the empty one stops the reading
            // and becomes the message.
            const std::string problem = details_->entry(exportEntry(e, c));
            if (!problem.empty())
                return fail(field() + ": " + problem);
        }
        ++index_;
        // A fault between two entries is then named "entries[5]", without the last member of the
        // entry before it.
        key_.clear();
        // The flag is looked at once per 1024 entries. Relaxed order is enough, since no other
        // data is read on the strength of it.
        if (cancel_ && (index_ & 0x3FF) == 0 && cancel_->load(std::memory_order_relaxed)) {
            cancelled = true;
            return false;
        }
        return true;
    }

    // The entry whole, for SnapshotDetails.
    const ExportEntry& exportEntry(const CompareEntry& e, const SnapshotCounts::Counts& c) {
        // One object is refilled for each entry, so its texts can reuse their memory. The callback
        // gets a reference that holds this entry until the next one is read, and must copy what it
        // keeps.
        ExportEntry& x = whole_;
        x.path.assign(e.path);
        x.type = e.type == SnapshotType::Folder  ? ExportType::Folder
                 : e.type == SnapshotType::Link  ? ExportType::Link
                 : e.type == SnapshotType::Other ? ExportType::Other
                                                 : ExportType::File;
        // Size, time and mode must be known together; one of them missing marks the details as
        // unknown.
        x.detailsKnown = e.sizeKnown && e.timeKnown && fields_.mode != 0;
        x.size = e.size;
        x.mtime.tv_sec = time_t(e.mtime.seconds);
        x.mtime.tv_nsec = long(e.mtime.nanoseconds);
        x.mode = fields_.mode;
        x.uid = fields_.uid;
        x.gid = fields_.gid;
        x.owner = fields_.owner;
        x.group = fields_.group;
        x.attributes.clear();
        x.targetKnown = e.targetKnown;
        x.target.assign(e.type == SnapshotType::Link ? e.target : std::string_view());
        x.checksum.assign(e.checksum);
        x.entered = fields_.entered;
        x.ownFiles = c.ownFiles;
        x.ownBytes = c.ownBytes;
        x.branchFiles = c.branchFiles;
        x.branchBytes = c.branchBytes;
        x.error = fields_.errorNumber;
        // The document does not say whether a folder with an error was opened; one that
        // holds nothing was not.
        x.opened = !(x.error && c.branchFiles == 0);
        return x;
    }

    // Needs nothing but a valid path; the error text and number stay empty and 0 when not given.
    bool endUnreadable() {
        where_ = Where::Unreadables;
        SnapshotUnreadable u;
        if (!takePath(u.path))
            return false;
        u.error = fields_.error;
        u.errorNumber = fields_.errorNumber;
        out_.header.unreadable.push_back(std::move(u));
        ++unreadableIndex_;
        key_.clear();
        return true;
    }

    Snapshot& out_;
    // The same stream that the parser reads from, so Tell gives the parser's own position during a
    // callback.
    const BoundedStream& stream_;
    SnapshotCounts::Totals totals_;
    const std::atomic<bool>* cancel_;
    Where where_ = Where::Start;
    Member member_ = Member::Other;
    // The last member name outside passed-over values. The checks at the end of an object also set
    // it, to name the member at fault.
    std::string key_;
    // How many objects and lists of a passed-over value are open; 0 while reading normally.
    unsigned skip_ = 0;
    uint64_t index_ = 0;
    uint64_t unreadableIndex_ = 0;
    Fields fields_;
    SnapshotDetails* details_;
    ExportEntry whole_;
    // Set by takesScalar when a value stands in a wrong place, so its callers can tell that from a
    // value passed over.
    bool stopped_ = false;
    bool formatSeen_ = false, formatOk_ = false, hasVersion_ = false, hasEntries_ = false;
    bool hasRoot_ = false, hasRootBase64_ = false, hasMask_ = false;
};

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};

// Line and column (both from 1, the column in characters) of a byte offset of the file; the
// first `skip` bytes (a byte order mark) take no column.
std::string placeOf(FILE* f, size_t skip, size_t offset) {
    uint64_t line = 1, column = 1;
    // Moves the file's position, so this may run only when the parser is done with the stream.
    std::rewind(f);
    char buf[1 << 16];
    size_t done = 0;
    while (done < offset) {
        const size_t want = std::min(sizeof buf, offset - done);
        const size_t got = std::fread(buf, 1, want, f);
        // The file ends before the offset; the place reached so far is given.
        if (got == 0)
            break;
        for (size_t i = 0; i < got; ++i) {
            const auto c = static_cast<unsigned char>(buf[i]);
            // UTF-8 continuation bytes (10xxxxxx) take no column, so "é" counts once. For the
            // bytes of "aé", a line feed and "b", offset 5 gives 2:2, the place just past the "b".
            if (c == '\n') {
                ++line;
                column = 1;
            } else if ((c & 0xC0) != 0x80) {
                ++column;
            }
        }
        done += got;
    }
    // The mark's bytes were counted as one character in the loop, which shifts columns on the
    // first line alone.
    if (skip > 0 && line == 1 && offset >= skip)
        --column; // the mark's one character
    return std::to_string(line) + ":" + std::to_string(column);
}

} // namespace

// Fills out while reading, so after a failure or a cancel it may hold part of the snapshot; use it
// only when the result says ok. Both cancel and details may be null.
SnapshotReadResult ReadSnapshot(const std::string& file, Snapshot& out,
                                const std::atomic<bool>* cancel, SnapshotDetails* details) {
    SnapshotReadResult result;
    auto failWith = [&](const std::string& message) {
        result.error = file + ": " + message;
        return result;
    };
    // "snap.json:12:34: entries[5].size: not a whole number", as compilers name a place.
    auto failAt = [&](const std::string& place, const std::string& message) {
        result.error = file + ":" + place + ": " + message;
        return result;
    };
    std::unique_ptr<FILE, FileCloser> f(std::fopen(file.c_str(), "rbe"));
    if (!f)
        return failWith(std::string("cannot open: ") + std::strerror(errno));
    struct stat st {};
    // Asks the opened file rather than the path, so the answer is about the very file that is
    // read.
    if (fstat(fileno(f.get()), &st) != 0)
        return failWith(std::string("cannot read: ") + std::strerror(errno));
    // On Linux a folder can be opened for reading and fails only at the first read, so it is told
    // apart here with a clearer message.
    if (S_ISDIR(st.st_mode))
        return failWith("is a folder, not a snapshot file");
    // Limited to regular files, because a pipe reports size 0 while it still has data to give.
    if (S_ISREG(st.st_mode) && st.st_size == 0)
        return failWith("the file is empty, not a snapshot");

    // An entry takes some 150 bytes of the document or more (half as a lowest guess), its
    // path and target less than that.
    if (S_ISREG(st.st_mode))
        out.entries.reserve(size_t(st.st_size) / 75, size_t(st.st_size) / 2);
    // The stream works in this buffer, so it is declared first and thus destroyed after the
    // stream.
    std::unique_ptr<char[]> own(new char[1 << 18]);
    BoundedStream stream(f.get(), own.get(), 1 << 18);
    const size_t start = stream.bom();
    // Most faults are where the reading stopped, which the stream knows; others (the counts,
    // found at the end) are looked up in the file.
    auto placeAt = [&](size_t offset) {
        // The file is read again from its start only when the offset is not where the stream
        // stands.
        return offset == stream.Tell() ? stream.place() : placeOf(f.get(), start, offset);
    };
    Handler handler(out, stream, cancel, details);
    rapidjson::Reader reader;
    // Iterative parsing keeps deeply nested input from using up the call stack. Numbers as strings
    // makes the parser call RawNumber with the digits as written.
    constexpr unsigned kFlags =
        rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    const rapidjson::ParseResult parsed = reader.Parse<kFlags>(stream, handler);
    // To the parser a read error looks like the end of the file, so it is asked for first;
    // otherwise the message would say that the file was cut short. errno may have changed since,
    // hence the fixed EIO.
    if (std::ferror(f.get()))
        return failWith(std::string("cannot read: ") + std::strerror(EIO));
    // A cancel also ends the parsing with an error, so it must be sorted out before the errors
    // are.
    if (handler.cancelled) {
        result.cancelled = true;
        return result;
    }
    // Asked before the parser's own error code, which knows nothing of the stream's limit.
    if (parsed.IsError() && stream.tooLong())
        return failAt(stream.place(), "a value longer than 8 MiB: no snapshot holds one");
    if (parsed.IsError()) {
        // This code means that a Handler callback returned false, so the handler's message and
        // offset describe the fault.
        if (parsed.Code() == rapidjson::kParseErrorTermination) {
            if (!handler.hasPlace)
                return failWith(handler.error);
            return failAt(placeAt(handler.errorOffset), handler.error);
        }
        const size_t offset = parsed.Offset();
        const std::string place = placeAt(offset);
        if (parsed.Code() == rapidjson::kParseErrorDocumentEmpty)
            return failAt(place, "holds no JSON document, not a snapshot");
        // Other kinds of file have no usable size, so the end is taken as the point up to which
        // the stream has been read.
        const size_t end = S_ISREG(st.st_mode) ? size_t(st.st_size) : stream.Tell();
        // The excepted code means that something follows a complete document, which is the
        // opposite of a file cut short.
        if (offset >= end && parsed.Code() != rapidjson::kParseErrorDocumentRootNotSingular)
            return failAt(place, "the file ends in the middle of the document (cut short?)");
        // A file that is no JSON from its start (a CSV export, a listing) is of another kind.
        if (!handler.started())
            return failAt(place, std::string("not a Listavo snapshot (not JSON: ") +
                                     rapidjson::GetParseError_En(parsed.Code()) + ")");
        return failAt(place,
                      std::string("damaged JSON: ") + rapidjson::GetParseError_En(parsed.Code()));
    }
    // Reached when the JSON is whole but has no format member at all; a wrong value has stopped
    // the reading already.
    if (!handler.formatOk())
        return failWith("not a Listavo snapshot (no \"format\": \"listavo-export\" member)");
    // Names the first absent member in this order. Status has no flag of its own, so an empty text
    // counts as missing.
    const char* missing = !handler.hasVersion()       ? "formatVersion"
                          : !handler.hasRoot()        ? "root"
                          : !handler.hasMask()        ? "mask"
                          : !handler.hasEntries()     ? "entries"
                          : out.header.status.empty() ? "status"
                                                      : nullptr;
    if (missing)
        return failWith(std::string(missing) + ": missing");
    // Catches a version that stood before the format marker, which number let through unchecked.
    if (out.header.formatVersion == 0 || out.header.formatVersion > kFormatVersion)
        return failWith(VersionProblem(out.header.formatVersion));
    if (out.header.status == "cancelled")
        return failWith("status: the snapshot's walk was cancelled, so it lists only part of "
                        "its branch; compare needs a whole snapshot");
    // An incomplete snapshot is accepted: its header lists the folders that could not be read, and
    // SnapshotComparer::finish can leave out what lies below such folders.
    if (out.header.status != "completed" && out.header.status != "incomplete")
        return failWith("status: \"" + out.header.status +
                        "\" is not one of completed, incomplete, cancelled");
    // The counts against the entries; the first that disagrees is named with its place.
    const SnapshotCounts::Fault fault = handler.counts.check(out.entries);
    if (!fault.message.empty())
        return failAt(placeAt(fault.offset), fault.message);
    result.ok = true;
    return result;
}

} // namespace listavo
