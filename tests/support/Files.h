// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whole files in and out, for fixtures and for checking what a command wrote.

#include <string>
#include <vector>

// The bytes of a file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// Writes `bytes` as the whole file, making the folders above it first.
void WriteFile(const std::string& path, const std::string& bytes);

// The path with every link resolved; the path itself where that fails.
std::string RealPath(const std::string& path);

// The names in a folder, sorted, without "." and "..".
std::vector<std::string> FolderNames(const std::string& folder);
