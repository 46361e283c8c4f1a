// SPDX-License-Identifier: GPL-3.0-or-later
#include "PathText.h"

#include <algorithm>

namespace listavo {

// Takes paths apart and joins them as plain text. The file system is not asked, so links and ".."
// are not resolved. TrimmedPath and LastComponent return views into the caller's text, which must
// outlive them.
std::string_view TrimmedPath(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

std::string TrimTrailingSlashes(std::string_view path) {
    return std::string(TrimmedPath(path));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string out;
    out.reserve(folder.size() + name.size() + 1);
    out = folder;
    // An empty folder gets the slash too, so joining it with "a" gives "/a"; "/" gets no second
    // one.
    if (out.empty() || out.back() != '/')
        out += '/';
    out += name;
    return out;
}

std::string_view LastComponent(std::string_view path) {
    path = TrimmedPath(path);
    if (path == "/")
        return path;
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos < path.size()) {
        const size_t end = std::min(path.find('/', pos), path.size());
        const std::string_view part = path.substr(pos, end - pos);
        // Doubled slashes and "." drop out but ".." stays: "/a/./b//.." gives "a", "b" and "..".
        if (!part.empty() && part != ".")
            parts.emplace_back(part);
        pos = end + 1;
    }
    return parts;
}

bool PathIsBelow(std::string_view path, std::string_view prefix) {
    if (prefix == "/")
        return !path.empty() && path[0] == '/';
    // The prefix must end where a component does: "/ab" is not below "/a", while "/a" itself
    // counts.
    return path.size() >= prefix.size() && path.compare(0, prefix.size(), prefix) == 0 &&
           (path.size() == prefix.size() || path[prefix.size()] == '/');
}

std::string PathRemainder(std::string_view path, std::string_view prefix) {
    // Only the length of `prefix` is used, not its text, so the caller must know that it matches:
    // "/a/b" with "/a" gives "b".
    std::string_view rest = path.substr(std::min(prefix.size(), path.size()));
    while (!rest.empty() && rest[0] == '/')
        rest.remove_prefix(1);
    return std::string(rest);
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace listavo
