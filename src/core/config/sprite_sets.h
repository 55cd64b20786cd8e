#pragma once

#include <span>
#include <string>
#include <vector>

// Composite picture definitions expanded from the rule files "_sprset" and "_bgset": a name line
// "#" + name, then one line per layer (an image file, optionally followed by ",x,y").
inline std::vector<std::string> gSpriteDefs;
inline std::vector<std::string> gBackgroundDefs;

// The name prefixes of the rule files in the order met, each with the body names its blocks
// declared; the costume selection swaps one body word of a picture name for another.
struct NameVariants {
  std::vector<std::string> prefixes;
  std::vector<std::vector<std::string>> bodies;  // one list per prefix
};
inline NameVariants gNameVariants;
// A sprite rule file has been expanded (the background rules expect it first).
inline bool gSpriteRunDone = false;

inline constexpr int kSpriteSetSprites = 0;
inline constexpr int kSpriteSetBackgrounds = 1;

// Expands the lines of a rule file (a compiled rule file's string table; a first entry that is a
// "#RULE" marker is not a line) into gSpriteDefs (mode 0, which also starts gNameVariants anew) or
// gBackgroundDefs (mode 1, which adds its prefixes to the same list). Rule errors are reported and
// skipped; they name "_sprset" or "_bgset" and the line, for lines that are slot 1's strings.
void ExpandSpriteSetDefinitions(std::span<const std::string> lines, int mode);
