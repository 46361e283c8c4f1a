// SPDX-License-Identifier: GPL-3.0-or-later
#include "PathUtils.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace listavo {

// Works on POSIX paths as plain bytes and asks the disk only through stat and realpath.
// NormalizePath uses PathRoot and FolderExists to climb from a missing path to a folder that
// exists, while ResolveFolderPart leaves the following of links to realpath. The percent functions
// are pure text: encoding writes "%" itself as "%25", so decoding its output gives the original
// bytes back.
std::string PathRoot(std::string_view path) {
    return !path.empty() && path[0] == '/' ? "/" : "";
}

std::string WithTrailingBackslash(std::string_view text) {
    std::string out(text);
    if (out.size() > 1 && out.back() != '/')
        out += '/';
    return out;
}

bool FolderExists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string NormalizePath(const std::string& path) {
    std::string result = path;
    const std::string root = WithTrailingBackslash(PathRoot(path));
    if (result.empty() || root.empty())
        return {};
    if (!FolderExists(result)) {
        // Each round drops the last component but keeps the slash before it. With only /home
        // present, "/home/a/x" becomes "/home/a/" and then "/home/", which is the result.
        while (result.find('/') != std::string::npos) {
            if (result.size() > 1 && result.back() == '/')
                result.pop_back();
            const size_t slash = result.rfind('/');
            result = slash == std::string::npos ? std::string() : result.substr(0, slash + 1);
            if (result.size() <= root.size() || FolderExists(result))
                break;
        }
    }
    if (!FolderExists(result))
        return {};
    return result;
}

std::string ResolveFolderPart(const std::string& path) {
    if (path.empty() || path[0] != '/') {
        errno = EINVAL;
        return {};
    }
    const std::string p = TrimTrailingSlashes(path);
    if (p == "/")
        return p;
    const size_t slash = p.rfind('/');
    const std::string base = p.substr(slash + 1);
    const bool whole = base == "." || base == "..";
    // A last "." or ".." names another folder, so it has to be resolved with the rest. For "/name"
    // the cut would leave an empty folder, hence the explicit "/".
    const std::string folder = whole ? p : (slash == 0 ? std::string("/") : p.substr(0, slash));
    char* real = ::realpath(folder.c_str(), nullptr);
    if (!real)
        return {};
    std::string out = whole ? std::string(real) : JoinPath(real, base);
    std::free(real);
    return out;
}

std::string PercentDecode(std::string_view text) {
    const auto hex = HexDigitValue;
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // An incomplete escape such as "%4" at the end is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 &&
            hex(text[i + 2]) >= 0) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string PercentEncode(std::string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

} // namespace listavo
