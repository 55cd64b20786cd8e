#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/backlog/backlog.h"
#include "ui/save/character_placements.h"

// A slot file "saveNN.sav": a 32,768-byte string block, the thumbnail (W x H pixels, B G R A,
// rows from the top) and the variable blocks V, B, F, D, R, the L block (L0..L999 as int16, then
// S0..S499 as int32) and S, 100,018 + W x H x 4 bytes in all. Files written for a while go on
// with a block of character placements.

inline constexpr size_t kStringBlockSize = 32768;
inline constexpr size_t kVariableBlocksSize = 67250;
inline constexpr int kHeadStringCount = 114;

// The strings of a saved game, in the order the block keeps them.
struct SavedStrings {
  std::string description;
  std::string script;
  std::array<std::string, 10> callers;  // return scripts of call frames 1..10
  std::string background;
  std::string overlay;
  std::string mask;
  std::array<std::string, 40> characters;
  std::string speaker;
  std::string last_voice;
  std::string thumbnail_name;
  std::string page_text;                    // the page's lines joined by "\n"
  std::array<std::string, 6> config_texts;  // gConfig cells 4..9
  std::string loop_sound;
  std::array<std::string, 32> objects;
  std::string face;
  std::string custom_window;
  std::string backlog_speaker;
  std::string backlog_voices;
  std::string movie_background;
  std::string background_voice;
  std::array<std::string, 5> manpu;
  // A freely placed stage: the first reserved row holds these in place of the page text.
  std::optional<CharacterPlacements> placements;
  std::vector<BacklogPage> backlog;  // oldest first
};

// The variable blocks as read from a file, before they replace the stores.
struct SavedVariables {
  std::array<int16_t, 10000> v{};
  std::array<uint8_t, 30000> b{};
  std::array<uint8_t, 1250> f{};
  std::array<int32_t, 1000> d{};
  std::array<int32_t, 1000> r{};
  std::array<int16_t, 1000> l{};
  std::array<int32_t, 1000> s{};
};

// Copies the text and its NUL into the block at `position`; returns what it took (length + 1).
// Text that would pass the block's end is cut there, its NUL on the last byte; at the end
// nothing is written and 0 is returned.
size_t WriteSaveString(std::string_view text, std::span<uint8_t> block, size_t position);
// The text at `position` up to its NUL, the position moved past the NUL; nothing (and the
// position kept) when no NUL lies before the block's end.
std::optional<std::string> ReadSaveString(std::span<const uint8_t> block, size_t& position);

// The string block. The page text is cut (at a character) when the head would not fit otherwise;
// backlog entries go newest first while each ends inside the block.
// The placements are read from the first reserved row only when it is not the page text's copy,
// so a page that reads like placements is never taken for them.
std::vector<uint8_t> EncodeStringBlock(const SavedStrings& strings);
// Nothing, with the reason, when a head string has no end or the entry count lies outside the
// backlog's 0..300.
std::optional<SavedStrings> DecodeStringBlock(std::span<const uint8_t> block, std::string& reason);

// The stores V, B, F, D, R, L and S as their blocks.
std::vector<uint8_t> EncodeVariables();
SavedVariables DecodeVariables(std::span<const uint8_t, kVariableBlocksSize> blocks);

// Bytes of a slot file with a thumbnail of width x height (negative sizes count as 0), up to the
// end of the S block.
size_t SlotFileSize(int32_t width, int32_t height);
// The most a slot file can hold: the fixed part and a placement block of at most 64 KiB (room
// for fields a later writer adds). A larger file is damaged, and no reader reads past this.
inline constexpr size_t kMaxPlacementBlockSize = 65536;
size_t MaxSlotFileSize(int32_t width, int32_t height);

// A slot file cut into its blocks; `placements` is the block after S of the files that have one.
// Nothing when the size is neither that nor a block whose length field accounts for every
// further byte, or passes MaxSlotFileSize.
struct SlotFileParts {
  std::span<const uint8_t> strings;
  std::span<const uint8_t> thumbnail;
  std::span<const uint8_t, kVariableBlocksSize> variables;
  std::span<const uint8_t> placements;
};
std::optional<SlotFileParts> SplitSlotFile(std::span<const uint8_t> file, int32_t width,
                                           int32_t height);
