#pragma once

#include <string>
#include <string_view>

// File services with the original platform's semantics over engine paths (Shift-JIS, "\" or "/",
// case-insensitive; see title_paths.h). Each returns true on success.

bool FileExists(std::string_view path);  // a file, not a folder
bool DirectoryExists(std::string_view path);
bool CreateDir(std::string_view path);  // one level; false when it exists already
bool DeleteFile(std::string_view path);
// Fails when `to` exists (under any letter case): a rename never replaces a file.
bool RenameFile(std::string_view from, std::string_view to);
// Copies a whole file; an existing `to` is replaced unless `fail_if_exists`. The copy appears
// whole or not at all.
bool CopyFile(std::string_view from, std::string_view to, bool fail_if_exists);

// The current folder as an engine path, and changing it.
std::string GetCurrentDir();
bool SetCurrentDir(std::string_view path);
