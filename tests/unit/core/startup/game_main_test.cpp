/*
 * Runs WinMain from start to finish on a title whose start script ends at once, with a run of 12
 * frames. Each test checks the exit code, the failure text, the frame counter, which saves were
 * made, and that the single-instance lock is free afterwards. Each test binds the UI and stage
 * call hooks it needs. Saves() gathers what the bound SaveGame records, and SetUp clears it so
 * each test starts empty. SetUp has to come first because WinMain reads the config record, the
 * script archive and the environment folders that SetUp prepares.
 */
#include "core/startup/game_main.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <stdexcept>

#include "core/archive/table_archive_writer.h"
#include "core/config/config_writer.h"
#include "core/loop/frame_clock.h"
#include "core/stage_calls.h"
#include "core/ui_calls.h"
#include "platform/single_instance.h"
#include "script_assembler.h"
#include "temp_dir.h"

namespace {

// A function-local static, so the captureless lambdas bound to the call hooks can reach it without
// capturing anything.
std::vector<std::string>& Saves() {
  static std::vector<std::string> saves;
  return saves;
}

// A title whose "_start" ends at once, in the current folder, with its own registry and runtime
// folders.
class GameMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Saves().clear();
    // Points the config and runtime folders into the temp directory, so the registry values and
    // the instance lock stay inside this test's own folders.
    setenv("XDG_CONFIG_HOME", (dir_.Path() / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dir_.Path().c_str(), 1);
    ConfigWriter config;
    ASSERT_TRUE(config.Set("screen_size_preset", {0}));
    ASSERT_TRUE(config.SetText("registry_key", "Test"));
    dir_.Write("title/_CONFIG.ZLK", config.Record());
    ScriptAssembler start;
    start.End();
    dir_.Write("title/zt_scr.zlk", WriteScriptArchive({{"_start", start.Build()}}, false));
    // The title files are read from the current folder, so this switch has to come after both
    // files are written.
    std::filesystem::current_path(dir_.Path() / "title");
  }

  TempDir dir_;
};

}  // namespace

TEST_F(GameMainTest, PlaysTheFramesAndShutsDown) {
  gUiCalls.SaveGame.Bind([](int slot) { Saves().push_back("save " + std::to_string(slot)); });
  std::string failure;
  // The 12 given here comes back as gFrameCounter. Streaming the failure text makes a nonzero exit
  // explain itself.
  EXPECT_EQ(WinMain({12, {}, {}}, &failure), 0) << failure;
  EXPECT_EQ(gFrameCounter, 12u);
  // Slot 0 is saved exactly once, at shutdown.
  EXPECT_EQ(Saves(), std::vector<std::string>{"save 0"});
  // Acquiring the lock succeeds only if WinMain released it before returning.
  EXPECT_TRUE(AcquireSingleInstance("ZOLT_EXEC"));  // released at the end
}

TEST_F(GameMainTest, AnExceptionIsShownAndTheShutDownStillRuns) {
  gUiCalls.SaveGame.Bind([](int slot) { Saves().push_back("save " + std::to_string(slot)); });
  gStageCalls.DrawScreen.Bind([] {
    // Throwing on frame 2 stops the frames there. The checks below show the message reaching
    // failure with exit code 1 and the shutdown save still happening.
    if (gFrameCounter == 2) throw std::runtime_error("out of pictures");
  });
  std::string failure;
  EXPECT_EQ(WinMain({12, {}, {}}, &failure), 1);
  EXPECT_EQ(failure, "out of pictures");
  EXPECT_EQ(gFrameCounter, 2u);
  EXPECT_EQ(Saves(), std::vector<std::string>{"save 0"});
  EXPECT_TRUE(AcquireSingleInstance("ZOLT_EXEC"));
}

TEST_F(GameMainTest, AnExceptionBeforeTheSystemDataIsReadLeavesItsFileAlone) {
  gUiCalls.SaveGame.Bind([](int slot) { Saves().push_back("save " + std::to_string(slot)); });
  gStageCalls.InitSound.Bind([] { Saves().push_back("sound"); });
  // A failed LoadGame means the system data was never read, so nothing may be saved over it. The
  // InitSound binding also records into Saves, so the empty list proves sound never started and no
  // frame ran.
  gUiCalls.LoadGame.Bind([](int) { throw std::runtime_error("unreadable"); });
  std::string failure;
  EXPECT_EQ(WinMain({12, {}, {}}, &failure), 1);
  EXPECT_EQ(failure, "unreadable");
  EXPECT_EQ(gFrameCounter, 0u);
  EXPECT_EQ(Saves(), std::vector<std::string>{});
  EXPECT_TRUE(AcquireSingleInstance("ZOLT_EXEC"));
}

TEST_F(GameMainTest, AnExceptionBeforeTheLibraryStartsIsShownAndEndsTheRun) {
  gUiCalls.SaveGame.Bind([](int slot) { Saves().push_back("save " + std::to_string(slot)); });
  // This throws before any frame is played. The empty Saves shows that this path does not save
  // either.
  gUiCalls.BuildWindowMenu.Bind([](int) { throw std::runtime_error("no menu"); });
  std::string failure;
  EXPECT_EQ(WinMain({12, {}, {}}, &failure), 1);
  EXPECT_EQ(failure, "no menu");
  EXPECT_EQ(Saves(), std::vector<std::string>{});
  EXPECT_TRUE(AcquireSingleInstance("ZOLT_EXEC"));
}
