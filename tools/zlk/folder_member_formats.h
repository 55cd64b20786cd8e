#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The files the engine finds in each folder archive it reads, by the names it looks up: voices
// (zt_cv .. zt_cv10) NAME.ogg; sound effects (zt_se .. zt_se3) NAME.ogg or a name holding ".mp3";
// pictures (zt_pg .. zt_pg10) NAME.png; movies (zt_anim) NAME.MPG; frames (zt_jpg) NAME + number
// + ".JPG"; any case.

// One line per file of `entries` (below `folder`) that the engine never finds in the folder
// `archive` stands for: the file, the format and name it needs, and a way to convert it. None
// for an archive the engine does not read as one of its folders.
std::vector<std::string> UnfoundMembers(
    const std::filesystem::path& archive, const std::filesystem::path& folder,
    const std::vector<std::filesystem::directory_entry>& entries);
