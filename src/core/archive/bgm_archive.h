#pragma once

#include <string>

// The music archive's entry name of track n: "M" and at least two digits (M07, M100).
std::string BgmEntryName(int n);

// Starts track n from the music archive: 0, or 1 when the archive has no such track or no
// player is bound (reported).
int PlayBgmFromArchive(int n);
