// SPDX-License-Identifier: GPL-3.0-or-later
// What every catalogue store shares: names of snapshots, where the catalogue lies, which
// store a location means, and reading a snapshot's folder by its path inside.

#include "Catalogue.h"

#include "PathText.h"
#include "PgCatalogue.h"
#include "SqliteCatalogue.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace listavo {

// Splits at the last "@", and only when one to eighteen digits follow it and something stands
// before it: "Trip@12" gives name "Trip" and id 12, "a@b@3" gives "a@b" and 3, while "@12" and
// "Trip@home" stay whole names with id 0. Eighteen digits always fit a signed 64-bit number, so
// std::stoll cannot throw here.
SnapshotRef ParseSnapshotRef(std::string_view text) {
    SnapshotRef ref;
    const size_t at = text.rfind('@');
    if (at != std::string_view::npos && at + 1 < text.size() && at > 0 &&
        text.find_first_not_of("0123456789", at + 1) == std::string_view::npos &&
        text.size() - at - 1 <= 18) {
        ref.name.assign(text.substr(0, at));
        ref.id = std::stoll(std::string(text.substr(at + 1)));
        return ref;
    }
    ref.name.assign(text);
    return ref;
}

std::string SnapshotNameProblem(std::string_view name) {
    if (name.empty())
        return "a snapshot's name cannot be empty";
    // The NUL is looked for on its own because a set given as a C string ends at its first NUL and
    // could not hold one.
    if (name.find_first_of("\n\r") != std::string_view::npos || name.find('\0') != name.npos)
        return "a snapshot's name cannot hold a line break";
    if (ParseSnapshotRef(name).id != 0)
        return "a snapshot's name cannot end in \"@\" and digits (that names one of its "
               "snapshots by id)";
    return {};
}

std::string CatalogueLocation(const std::string& given) {
    if (!given.empty())
        return given;
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("LISTAVO_CATALOGUE"); env && *env)
        return env;
    std::string data;
    // A relative XDG_DATA_HOME is passed over for HOME, so the catalogue's place does not depend
    // on the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        data = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        data = std::string(home) + "/.local/share";
    else
        data = "/tmp";
    return data + "/listavo/catalogue.db";
}

std::unique_ptr<Catalogue> OpenCatalogue(const std::string& location, CatalogueAccess access) {
    if (pg::IsConnectionString(location))
        return std::make_unique<PgCatalogue>(location, access);
    if (access == CatalogueAccess::ReadWrite) {
        const std::filesystem::path folder = std::filesystem::path(location).parent_path();
        std::error_code ec;
        // A bare file name such as "catalogue.db" has an empty parent path; there is nothing to
        // make then, and ec stays clear.
        if (!folder.empty())
            std::filesystem::create_directories(folder, ec);
        if (ec)
            throw CatalogueError(location + ": cannot make its folder: " + ec.message());
    }
    return std::make_unique<SqliteCatalogue>(location, access);
}

std::string SnapshotFolders::diskPath(std::string_view inside) const {
    // Lexically, never above the snapshot's root.
    std::vector<std::string_view> parts;
    size_t i = 0;
    // With "<=" an empty path still gets one pass, whose empty part is dropped, and the loop ends
    // once i has stepped past the end.
    while (i <= inside.size()) {
        size_t slash = inside.find('/', i);
        if (slash == std::string_view::npos)
            slash = inside.size();
        const std::string_view part = inside.substr(i, slash - i);
        if (part == "..") {
            // A ".." with nothing left to pop is ignored, so "/../Photos/./a" becomes Photos/a
            // below the root.
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = slash + 1;
    }
    std::string path = info().root;
    for (std::string_view part : parts)
        path = JoinPath(path, part);
    return path;
}

int SnapshotFolders::readFolder(std::string_view inside, SourceFolder& out) const {
    uint64_t key = 0;
    if (const int err = locate(diskPath(inside), key))
        return err;
    // Cleared only once the folder is located: when that fails, out keeps what it held.
    out.clear();
    return read(key, out);
}

} // namespace listavo
