// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrashMove.h"

#include "NamespaceTexts.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace listavo {

namespace {

// Moves one item into the trash by renaming it, once its path has proved absolute and present and
// its file system the same as that of files/. For each candidate name the .trashinfo record is
// created first and the item renamed second; if the second step fails, the record is removed
// again. Failures come back as text in the result, and `ok` is set only after the rename. Folders
// that already exist count as made, and new ones are open to the user alone.
bool MakeFolder(const std::string& path) {
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

const char* const kCannotMove =
    QT_TRANSLATE_NOOP("Namespace", "„%1“ kann nicht in den Papierkorb verschoben werden");

std::string Reason(const std::string& what, int err) {
    return what + ": " + std::strerror(err);
}

} // namespace

std::string TrashInfoPath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: isalnum takes no negative values, and c >> 4 serves as an index
    // into `hex`. A UTF-8 "ä" (C3 A4) becomes "%C3%A4".
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

TrashResult MoveToTrash(const ShellEnvironment& env, const std::string& path, long long now) {
    TrashResult r;
    // The record needs an absolute path to restore to, and "/" has no name to file it under.
    if (path.empty() || path[0] != '/' || path == "/") {
        r.error = NamespaceText(kCannotMove, {path});
        return r;
    }
    struct stat item {};
    // lstat, so that a symbolic link is trashed itself, even when its target is missing.
    if (::lstat(path.c_str(), &item) != 0) {
        r.error = Reason(path, errno);
        return r;
    }
    const std::string files = env.trashDir + "/files";
    const std::string info = env.trashDir + "/info";
    // The trash's parent folders may be missing on a fresh account.
    for (size_t at = 1; at != std::string::npos;) {
        // Makes each prefix in turn: for "/home/u/Trash" that is "/home", "/home/u" and, once find
        // answers npos, the whole path. Results are ignored because a real obstacle shows when
        // files/ and info/ are made.
        at = env.trashDir.find('/', at + 1);
        MakeFolder(env.trashDir.substr(0, at));
    }
    if (!MakeFolder(files) || !MakeFolder(info)) {
        r.error =
            Reason(NamespaceText(QT_TRANSLATE_NOOP("Namespace",
                                                   "Der Papierkorb %1 kann nicht angelegt werden"),
                                 {env.trashDir}),
                   errno);
        return r;
    }
    struct stat trash {};
    // stat follows links here, since what counts is the file system the entries end up on.
    if (::stat(files.c_str(), &trash) != 0) {
        r.error = Reason(files, errno);
        return r;
    }
    // rename cannot cross file systems; finding that out now means no record has been written yet.
    if (trash.st_dev != item.st_dev) {
        r.error = NamespaceText(QT_TRANSLATE_NOOP("Namespace",
                                                  "„%1“ liegt auf einem anderen Dateisystem als "
                                                  "der Papierkorb (%2) und bleibt, wo es ist"),
                                {path, env.trashDir});
        return r;
    }
    const std::string base = path.substr(path.rfind('/') + 1);
    const size_t dot = base.rfind('.');
    // A leading dot starts a hidden name, not an extension. The second "a.txt" becomes "a.2.txt",
    // the second ".bashrc" becomes ".bashrc.2".
    const bool split = dot != std::string::npos && dot > 0;
    const std::time_t t = now ? static_cast<std::time_t>(now) : std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    const std::string record =
        "[Trash Info]\nPath=" + TrashInfoPath(path) + "\nDeletionDate=" + date + "\n";
    for (int n = 1; n < 10000; ++n) {
        const std::string name =
            n == 1 ? base
                   : (split ? base.substr(0, dot) + "." + std::to_string(n) + base.substr(dot)
                            : base + "." + std::to_string(n));
        // The info file claims the name; whoever creates it first owns it.
        const std::string infoPath = info + "/" + name + ".trashinfo";
        // O_EXCL makes the test and the creation one step. Only EEXIST leads to the next number;
        // other errors end the move.
        const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            r.error = Reason(infoPath, errno);
            return r;
        }
        const bool written =
            ::write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size());
        // close can report a write error that came late, so the item is moved only when both calls
        // succeeded.
        const bool closed = ::close(fd) == 0;
        if (!written || !closed) {
            const int err = errno;
            ::unlink(infoPath.c_str());
            r.error = Reason(infoPath, err);
            return r;
        }
        const std::string target = files + "/" + name;
        struct stat taken {};
        // rename would silently replace a file already there, so the target is looked up first.
        if (::lstat(target.c_str(), &taken) == 0) {
            // A leftover in files/ without its info: the next name.
            ::unlink(infoPath.c_str());
            continue;
        }
        if (::rename(path.c_str(), target.c_str()) != 0) {
            // Kept before unlink, which may overwrite errno.
            const int err = errno;
            ::unlink(infoPath.c_str());
            r.error = Reason(NamespaceText(kCannotMove, {path}), err);
            return r;
        }
        r.ok = true;
        r.trashedAs = target;
        return r;
    }
    r.error = NamespaceText(
        QT_TRANSLATE_NOOP("Namespace", "Kein freier Name im Papierkorb für „%1“"), {base});
    return r;
}

} // namespace listavo
