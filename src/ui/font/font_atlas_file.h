#pragma once

#include <cstddef>
#include <string>

// "_FONTSET.ZLK", the stored atlas in the install folder: a 128-byte header (cell width and
// height in the low 8 bits, the face name zero-padded to 120 bytes, 6 reserved bytes) followed
// by every slot in index order. Beside it "_FONTSET.SUM" holds each slot's hash (the low 32 bits
// of its FastHash, little endian, slot after slot), and the first 4 reserved bytes the low 32
// bits of that file's FastHash (little endian; the rest zero), which readers of the layout
// ignore. A slot is checked when it is first drawn: hashing the whole atlas would cost every
// start more than the rest of it, and damaged glyphs would otherwise be drawn in every later run.

inline constexpr const char* kFontSetFileName = "_FONTSET.ZLK";
inline constexpr const char* kFontSetHashesFileName = "_FONTSET.SUM";
inline constexpr size_t kFontSetChecksumOffset = 122;

// Uses the stored atlas of `path` in place, mapped read-only, when its header names the current
// cell and face, it holds every slot and "_FONTSET.SUM" holds a hash for each that hashes to the
// header's checksum; false otherwise, and the atlas is then built. A slot that does not match its
// hash when it is first drawn has the atlas built then (FontAtlasPlanes).
bool LoadFontAtlas(const std::string& path);

// Stores the font settings (FONT_NAME, FONT_BOLD, FONT_ADJ, FONT_Y_ADJ) in the registry, deletes
// the stored atlas and its hashes, gives the work bitmap's canvas the message font and sets up an
// atlas whose glyphs are rendered on first use. The file follows at the shut-down.
void BuildFontAtlas();

// At the orderly shut-down: writes the atlas in use to "_FONTSET.ZLK", and its slots' hashes to
// "_FONTSET.SUM" first, when it is not the stored one, rendering the slots nothing has read yet.
// Each file appears whole or not at all (in the
// writable fallback when the install folder is read-only), an ordinary file readable as the umask
// allows. Cells over 255 wide or high are never written: their header could never match. True
// when a file was written.
bool SaveFontAtlasFile();
