#pragma once

#include <string>
#include <unordered_map>
#include <vector>

// Every variant name of every gallery view of "_view", in file order, marks removed (repeats
// kept). A picture's position is its bit in gSeenFlags; at most 16384 pictures.
extern std::vector<std::string> gCgMasterList;
// Each upper-cased name of the list and its first position.
extern std::unordered_map<std::string, int> gCgMasterLookup;

// Builds the list once at start-up; it stays empty without "_view".
void BuildCgList();
// The first position of the name, case ignored; -1 when it is not in the list.
int CgMasterIndex(const std::string& name);
// A picture was shown: its seen bit and global flag 998 are set when it is in the list.
void MarkCgSeen(const std::string& name);
// FULLOPEN: every gallery picture seen and the flag of every replay entry set.
void UnlockAllViews();
