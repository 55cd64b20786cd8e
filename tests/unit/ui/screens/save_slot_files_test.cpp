#include "ui/screens/save_slot_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "../save_game_fixture.h"
#include "ui/save/load_game.h"
#include "ui/save/save_game.h"

namespace {

class SaveSlotFilesTest : public SaveGameTest {};

// A copy reads its source no further than a load reads a slot file: the copy of a file grown past
// any slot file's size is damaged as its source is, and is never that whole file.
TEST_F(SaveSlotFilesTest, ACopyReadsItsSourceNoFurtherThanALoad) {
  SaveGame(1);
  ASSERT_TRUE(CopySlotFile(1, 2));
  EXPECT_EQ(ReadSlot(2), ReadSlot(1));
  EXPECT_EQ(ReadSlotSummary(2).state, SlotState::kReadable);

  std::filesystem::resize_file(SlotPath(1), std::uintmax_t{1} << 26);  // sparse
  ASSERT_TRUE(CopySlotFile(1, 2));
  EXPECT_EQ(std::filesystem::file_size(SlotPath(2)), SlotFileReadLimit());
  EXPECT_EQ(ReadSlotSummary(1).state, SlotState::kDamaged);
  EXPECT_EQ(ReadSlotSummary(2).state, SlotState::kDamaged);
}

}  // namespace
