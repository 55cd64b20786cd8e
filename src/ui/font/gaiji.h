#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The title's own characters (GAIJI of "_system"): double-byte characters whose glyphs are
// pictures. The system definitions fill the list; the message font draws from it.
struct GaijiList {
  std::string characters;     // double-byte characters, in order
  std::vector<int> pictures;  // soft image of the k-th character, -1 when it could not be loaded
};
extern GaijiList gGaiji;

// The picture that stands for a code, or -1 when the code is not a gaiji character or its
// picture is missing (it is then drawn from the font).
int GaijiPictureOf(uint16_t code);
