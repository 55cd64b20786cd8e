#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Shared by the standing characters of SPR and the freely placed ones of CHAR.

// SPR lays out at most five; the first five slots are also the ones with motion cells.
inline constexpr int kStandingPositions = 5;

// The top of a picture `height` high by the configuration's vertical anchoring (bottom of the
// screen, top, or a line); nullopt for an anchoring mode that places nothing.
std::optional<int32_t> AnchoredTop(int32_t height);

// A character name and the emotion symbol after its first at sign ("A@SWEAT": "A", "SWEAT"). An
// at sign that begins the name, or is the trail byte of a double-byte character, belongs to it.
struct MarkedName {
  std::string name;
  std::string mark;
};
MarkedName SplitEmotionMark(const std::string& name);

// False, reported, for a character slot outside 0..39, a standing position outside 0..4 or a
// script object outside 0..31: they have no cells.
bool IsSpriteSlot(int slot);
bool IsStandingPosition(int position);
bool IsScriptObject(int object);
