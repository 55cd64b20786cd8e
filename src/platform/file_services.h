#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// File services with the original platform's semantics over engine paths (Shift-JIS, "\" or "/",
// case-insensitive; see title_paths.h). Each returns true on success.

bool FileExists(std::string_view path);  // a file, not a folder
bool DirectoryExists(std::string_view path);
// When the file was last written, in nanoseconds since 1970 (the file system's full resolution,
// so two writes within one second differ), or nothing when there is no such file.
std::optional<int64_t> FileModificationTime(std::string_view path);
bool CreateDir(std::string_view path);  // one level; false when it exists already
// Removes the name unless it is a folder; a link is removed itself, not what it leads to.
bool DeleteFile(std::string_view path);
// Fails when `to` exists (under any letter case): a rename never replaces a file. On a file
// system that can refuse neither in the rename itself nor by a hard link, this holds only while
// the folder's writers take turns (FolderTurn).
bool RenameFile(std::string_view from, std::string_view to);
// Copies at most the first `most` bytes of a file that is not a link (read into memory: the most
// the reader of such a file takes); an existing `to` is replaced unless `fail_if_exists`. The copy
// goes to a temporary of its own beside `to` (temporary_files.h), is flushed to disk and renamed
// into place, and the folder is flushed: `to` is always the old file or the new one, whole.
bool CopyFile(std::string_view from, std::string_view to, bool fail_if_exists, size_t most);
// Swaps two files' names and flushes the folder; false, both kept, unless both exist. Where the
// file system cannot swap in one step, `second` first moves to `waiting` (a free name beside
// them), `first` takes its name and the waiting file takes `first`'s; a swap cut short between
// these steps keeps every file and is finished by FinishExchange.
bool ExchangeFiles(std::string_view first, std::string_view second, std::string_view waiting);
// Finishes a swap of ExchangeFiles cut short while a file was at `waiting`; false when there is
// none, or the names are not as the swap left them.
bool FinishExchange(std::string_view first, std::string_view second, std::string_view waiting);

// The current folder as an engine path, and changing it.
std::string GetCurrentDir();
bool SetCurrentDir(std::string_view path);

// Replaces `path` with the blocks written in order so that a crash at any moment leaves either
// the old file or the new one whole: the bytes go to a temporary of their own beside it
// (temporary_files.h), are flushed to disk and renamed over the target, and the folder is
// flushed. The target's folder is made when missing. On failure errno says why, as the failed
// call left it.
//
// Here and below, success means the data is whole under its name: a folder the file system
// refuses to flush is said on stderr, not reported as a failure.
bool WriteFileReplacing(std::string_view path,
                        std::initializer_list<std::span<const uint8_t>> blocks);
// Makes `backup` (replacing it) the file at `path` as its reader took it, `bytes`: another name
// of the file when the file is just those bytes and the file system offers hard links, else a
// copy of the bytes, flushed to disk; so a huge file is never carried into the backup. `path`
// stays in place; its folder is flushed by the write that replaces it next.
bool KeepAsBackup(std::string_view path, std::string_view backup, std::span<const uint8_t> bytes);
// Renames the file `from` (not a link) over `to`, replacing it, and flushes the folder. On
// failure errno says why.
bool MoveFileReplacing(std::string_view from, std::string_view to);
// The whole file, or nothing when it cannot be read.
std::optional<std::vector<uint8_t>> ReadFileBytes(std::string_view path);
// At most the first `count` bytes of the file (fewer when it is shorter), or nothing when it
// cannot be read.
std::optional<std::vector<uint8_t>> ReadFileHead(std::string_view path, size_t count);
// As ReadFileHead, for the files the engine writes itself (its saves): a link at the name is not
// followed and reads as nothing.
std::optional<std::vector<uint8_t>> ReadOwnFileHead(std::string_view path, size_t count);

// The calls the services make that some file systems refuse (a flag of renameat2, a hard link:
// a USB stick's, some network file systems; fsync of a folder). A test stands in for such a file
// system with calls that refuse; nullptr puts the real ones back.
struct FileSystemCalls {
  int (*renameat2)(int from_folder, const char* from, int to_folder, const char* to,
                   unsigned int flags);
  int (*link)(const char* from, const char* to);
  int (*fsync)(int fd);
};
void SetFileSystemCalls(const FileSystemCalls* calls);
