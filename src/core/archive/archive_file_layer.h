#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_ops.h"

// The archive-aware file-operation table. A path that runs through a folder below the install
// folder, for which an archive file (the folder's name + "." + the archive extension, any case)
// exists beside it, is read as a member of that archive; any other path opens the plain file.
// The install folder is the current folder when the layer starts. Opening and closing are
// serialised; reads of different handles may run on different threads, also in one archive.

inline constexpr size_t kMaxOpenArchiveFiles = 32768;
inline constexpr size_t kMaxCachedFolderArchives = 4096;

// Fewer than 64 characters; empty or longer means "DXA".
void SetDXArchiveExtension(std::string_view extension);
// The key string archives are opened with; empty (the default) means none.
void SetDXArchiveKeyString(std::string_view key_string);

// Takes the current folder as the install folder, closes unused cached archives and installs the
// table. The first open starts the layer too when this was not called.
void StartArchiveFileLayer();
// Closes the cached archives that no open file uses; the table stays installed, and the next
// open starts the layer again.
void EndArchiveFileLayer();
// Closes and forgets every cached archive that no open file reads through.
void PurgeFolderArchives();

const FileOpTable& ArchiveFileOpTable();

// Handles are 0xF0000000 or-ed with a 28-bit serial of the open, whose low bits name the open-file
// record; a closed handle names no file until the serials wrap. 0 is failure.
uint32_t ArchiveFileOpen(const char* path);
int ArchiveFileClose(uint32_t handle);
int64_t ArchiveFileTell(uint32_t handle);
int ArchiveFileSeek(uint32_t handle, int64_t offset, int origin);
size_t ArchiveFileRead(void* buffer, size_t size, size_t count, uint32_t handle);
int ArchiveFileEof(uint32_t handle);
int ArchiveFileIdleCheck(uint32_t handle);
int ArchiveFileChangeDir(const char* path);
int ArchiveFileGetDir(std::string* path);
