// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A file the user named for output, written as the shell's ">" would treat the name, but
// never left half-written where that can be helped. What the name points to decides the
// way, once, in open():
//
// - nothing (or a symbolic link to nothing): a new file, made whole without a name in the
//   folder (or as a hidden temporary file there) and named at commit();
// - a regular file: a new file beside it with the old one's mode, owner and group, renamed
//   over it at commit(); links on the way are followed, so a link stays a link;
// - a regular file that must stay the same file (it has other hard links, its folder may
//   not be written, or its owner could not be given to a new file): the output is
//   completed in a temporary file elsewhere ($TMPDIR, /tmp or memory) and copied into it
//   at commit(), so a failure before then leaves its old content whole;
// - anything else that may be written (a character or block device, a FIFO, a terminal):
//   opened as it is and written as the output comes; a failure to write is reported;
// - a name of the program's own descriptors ("/dev/stdout", "/dev/fd/N"): written through
//   that descriptor as it is, like the rest of the program's output there.
//
// A folder, a missing folder on the way or a file that may not be written is refused by
// open(). Owned by one thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace listavo {

class OutputFile {
public:
    enum class Way {
        None,     // not open
        NewFile,  // made beside the name, then named
        Replace,  // made beside the file, then renamed over it
        CopyInto, // completed elsewhere, then copied into the file
        Stream,   // written as it comes: a device, a FIFO
    };

    struct Options {
        // A FIFO without a reader: wait for one (as the shell does), or fail with ENXIO.
        bool waitForReader = true;
        // A FIFO whose reader left: end the program with SIGPIPE (as the shell's tools
        // do), or fail the write with EPIPE (a program with a window).
        bool pipeSignal = true;
    };

    OutputFile() = default;
    ~OutputFile(); // discards what was not committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Decides the way for `name` and opens what it needs. False, with errno, when the name
    // cannot be written: EISDIR for a folder, ENOENT for a missing folder, EACCES for a file
    // or folder the user may not write, ENXIO for a FIFO without reader (see Options).
    bool open(const std::string& name, Options options);
    bool open(const std::string& name) { return open(name, Options()); }

    Way way() const { return way_; }
    // Whether bytes written may be written again (overwrite): all but a stream.
    bool rewritable() const { return way_ != Way::Stream && way_ != Way::None; }

    // False once a write failed; failed() says why. Further writes are dropped.
    bool write(std::string_view data);
    // errno of the first failed write, 0 while all went well.
    int failed() const { return failed_; }
    // Writes `text` over the bytes at `offset` (not on a stream).
    bool overwrite(uint64_t offset, std::string_view text);

    // Puts the output in place: flushed to the disk and named, or copied into the file, or
    // (a stream) closed. False, with errno, when that fails or a write failed before; the
    // temporary file is removed then.
    bool commit();
    // Removes the temporary file; a stream is closed.
    void discard();

    // The temporary file while it has a name (where the system could make none without);
    // empty else.
    const std::string& temporaryPath() const { return temp_; }

private:
    bool openNew(const std::string& path);
    bool openReplace(const std::string& path, const struct stat& st);
    bool openCopy(const std::string& name, const struct stat& st);
    bool openStream(const std::string& name, const Options& options);
    bool makeBeside(const std::string& path);
    bool makeElsewhere();
    bool nameUnnamed();
    bool renameIntoPlace();
    bool copyIntoPlace();
    bool fail(int err);

    Way way_ = Way::None;
    bool pipeSignal_ = true;
    int fd_ = -1;     // what the output is written to
    int target_ = -1; // CopyInto: the file it is copied into
    int failed_ = 0;
    std::string path_;   // NewFile, Replace: the name the file takes
    std::string temp_;   // the temporary file's name, when it has one
    std::string prefix_; // of temporary names beside path_
};

} // namespace listavo
