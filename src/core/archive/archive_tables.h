#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/archive/archive_table.h"

constexpr int kScriptArchiveCount = 3;
constexpr int kGraphicArchiveCount = 10;
constexpr int kFolderArchiveCount = 10;
constexpr int kSoundEffectArchiveCount = 3;  // of the ten, the ones sound effects are read from

// Filled once by LoadArchiveTables, read-only afterwards.
inline ArchiveTable gScriptArchives[kScriptArchiveCount];    // zt_scr.zlk, zt_scr2.zlk, ...
inline ArchiveTable gGraphicArchives[kGraphicArchiveCount];  // zt_gra.zlk .. zt_gra10.zlk
inline ArchiveTable gBgmArchive;                             // zt_bgm.zlk

// Folder names of the folder archives ("zt_cv2\"), read through the file-operation table.
inline std::string gVoiceFolders[kFolderArchiveCount];
inline std::string gSoundEffectFolders[kFolderArchiveCount];
inline std::string gPngFolders[kFolderArchiveCount];
inline int32_t gVoiceArchivePresent[kFolderArchiveCount];
inline int32_t gPngArchivePresent[kFolderArchiveCount];

// 1 when music tracks are streams in zt_bgm.zlk, 0 when they are Ogg files.
inline int32_t gUseWadyBgm = 0;

// The file name of archive `index` of a numbered family: "zt_gra.zlk", "zt_gra2.zlk", ...
std::string NumberedArchiveName(const char* stem, int index);

// 0 when the tables are built, 1 when zt_scr.zlk cannot be opened (nothing else is looked at).
int LoadArchiveTables();

// One line per archive that is there but damaged: a table archive's file name and damage, and
// each voice, sound-effect and picture folder archive that does not open as one.
std::vector<std::string> DamagedArchives();
