// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace listavo {

class FolderSource;

// The current folder of the single-folder listings: a folder and the names of its files
// (hidden ones included, no folders) in list order. Setting the folder it already has does
// not read it again, so files added since show only after another folder was set.
class FileList {
public:
    // Starts at the process's working folder.
    FileList();
    // No folder yet, nothing read (folder() is ""): a list that a worker fills.
    static FileList Unread() { return FileList(UnreadTag{}); }

    // Makes `folder` the current folder and reads its names. A folder that cannot be read
    // is rejected: false, with the reason in *error, and the list keeps its old folder.
    bool setFolder(const std::string& folder, std::string* error = nullptr);

    // Reads the folders from `source` (a recorded state of the disk, FolderSource.h) from
    // now on; null: from the disk. The list has no folder until setFolder is called.
    void setSource(const FolderSource* source);
    const FolderSource* source() const { return source_; }

    const std::string& folder() const { return folder_; }
    const std::vector<std::string>& names() const { return names_; }

    // The form every folder path takes here: absolute, no trailing "/" but for "/".
    static std::string CanonicalFolder(const std::string& folder);
    // The working folder as the shell shows it ($PWD when it names the same folder).
    static std::string WorkingFolder();

private:
    struct UnreadTag {};
    explicit FileList(UnreadTag) {}

    std::string folder_;
    std::vector<std::string> names_;
    const FolderSource* source_ = nullptr;
};

} // namespace listavo
