// SPDX-License-Identifier: GPL-3.0-or-later
#include "Files.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// Reads and writes go through binary streams that report no error: a failed read gives an empty
// string, and a failed write shows only when the file is looked at.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    const auto parent = std::filesystem::path(path).parent_path();
    // A bare name such as "a.txt" has no parent to make.
    if (!parent.empty()) {
        std::error_code ignored; // a folder that cannot be made shows as a file not written
        std::filesystem::create_directories(parent, ignored);
    }
    // The temporary stream closes at the end of this statement, so the bytes can be read on
    // return.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string RealPath(const std::string& path) {
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) ? std::string(buf) : path;
}

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    // Throws when the folder cannot be opened; entries come in no set order, hence the sort.
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
