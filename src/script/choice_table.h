#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kChoiceLevels = 10;
inline constexpr int kMaxChoiceOptions = 30;

// The shown options of the choice block opened at one block-nest level, in the order shown.
struct ChoiceTable {
  std::array<std::string, kMaxChoiceOptions> texts;
  std::array<int32_t, kMaxChoiceOptions> body_pcs{};
  int32_t shown = 0;
  int32_t options = 0;    // option lines of the block, hidden ones and CANCEL included
  int32_t block_end = 0;  // offset of the "}" record that closes the block
};

inline std::array<ChoiceTable, kChoiceLevels> gChoiceTables;
// Of the choice built last, per option in source order: 1 shown, 0 hidden.
inline std::array<int32_t, kMaxChoiceOptions> gChoiceEnabled{};
// Body of the option named "CANCEL" (picked by a right click), 0 none.
inline int32_t gChoiceCancelTarget = 0;
