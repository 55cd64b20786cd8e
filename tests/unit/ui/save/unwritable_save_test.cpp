#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "../save_game_fixture.h"
#include "../screens/screen_pixel.h"
#include "platform/back_buffer.h"
#include "platform/draw.h"
#include "refusing_file_system.h"
#include "ui/save/load_game.h"
#include "ui/save/save_game.h"
#include "ui/save/save_rings.h"

namespace {

constexpr uint32_t kBoxGrey = 0x808080;

class UnwritableSaveTest : public SaveGameTest {
 protected:
  void SetUp() override {
    SaveGameTest::SetUp();
    ResizeBackBuffer(800, 600);
  }
};

// Each save finds a folder where its slot file would go. The box of a three-line message spans
// y 225..344 with its first line at 255, so (400, 230) is grey only while the box is shown.
TEST_F(UnwritableSaveTest, ASaveThePlayerAskedForThatIsLostIsShownInTheBoxAndNamedOnStderr) {
  const struct {
    const char* what;
    int slot;
    std::function<void()> save;
    bool box;
  } cases[] = {
      {"the quick save", 191, [] { EXPECT_FALSE(QuickSave()); }, true},
      {"a save from the save screen", 5, [] { SaveGame(5); }, true},
      {"the auto-save", 181, [] { AutoSaveAtChoice(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::create_directories(SlotPath(c.slot));
    ClearDrawScreen();
    testing::internal::CaptureStderr();
    c.save();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(SlotPath(c.slot).filename().string() +
                        " cannot be written (Is a directory); the save is lost"),
              std::string::npos)
        << said;
    EXPECT_EQ(ScreenPixelAt(400, 230) == kBoxGrey, c.box);
    EXPECT_EQ(gSlotExists[static_cast<size_t>(c.slot - 1)], 0);
  }
}

// A file system that refuses to flush a folder (fsync answers EINVAL) still holds each save
// whole under its name once renamed: no save is called lost, the ring's staged save takes its
// slot and the save reads back; the refusal is said on stderr only.
TEST_F(UnwritableSaveTest, ASaveWhoseFolderCannotBeFlushedIsKept) {
  const struct {
    const char* what;
    int slot;
    std::function<void()> save;
  } cases[] = {
      {"the quick save", 191, [] { EXPECT_TRUE(QuickSave()); }},
      {"a save from the save screen", 5, [] { SaveGame(5); }},
      {"the auto-save", 181, [] { AutoSaveAtChoice(); }},
  };
  RefusingFolderFlush refusing;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearDrawScreen();
    testing::internal::CaptureStderr();
    c.save();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("the save is lost"), std::string::npos) << said;
    EXPECT_NE(said.find(SlotPath(c.slot).string() + " is in place, but its folder could not be"),
              std::string::npos)
        << said;
    EXPECT_NE(ScreenPixelAt(400, 230), kBoxGrey);
    EXPECT_EQ(gSlotExists[static_cast<size_t>(c.slot - 1)], 1);
    EXPECT_EQ(ReadSlotSummary(c.slot).state, SlotState::kReadable);
    EXPECT_FALSE(std::filesystem::exists(SlotPath(c.slot).string() + ".new"));
  }
}

}  // namespace
