// The right-click popup and the save/load screen as a player meets them: the popup at the mouse,
// its quick save with the toast and the slot file; the window menu's "保存" opening the save screen
// over the scene, a free panel saved into, a saved game loaded back as it was, the slot files
// copied, copied over, swapped and deleted whole, and nothing opened while saving is forbidden.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "e2e_title.h"

namespace {

constexpr uint32_t kScene = 0x28466E;
constexpr uint32_t kPanel = 0x3C6E3C;

std::string Fields() {
  return E2eTitle::DefaultFields() +
         "screen_size_preset = 0\n"
         "quick_save_page = 20\n"
         "auto_save_page = 19\n"
         "save_pages = 20\n"
         "save_columns = 2\n"
         "save_rows = 3\n"
         "text_colours = -1, -1, -1, -1, -1, -1, -1, -1\n"
         // panels of 260 x 90 from (40, 80), 280 across and 110 down; text at (10, 10)
         "save_screen_112 = 260, 90, 40, 80, 280, 110, 10, 10\n"
         // tabs of 24 x 24 from (40, 20), 28 across
         "save_screen_120 = 24, 24, 40, 20, 28, 0\n"
         // a 64 x 48 thumbnail previewed at (560, 400)
         "save_thumbnail = 64, 48, 560, 400\n"
         // close (400, 420)-(480, 450), delete (40, 420)-(120, 450)
         "save_buttons_131 = 400, 420, 480, 450, 40, 420, 120, 450\n"
         // copy (140, 420)-(220, 450), move (240, 420)-(320, 450), no page arrows
         "save_buttons_139 = 140, 420, 220, 450, 240, 420, 320, 450, 0, 0, 0, 0, 0, 0, 0, 0, "
         "0, 0, 0, 0, 0, 0, 0, 0\n";
}

// The confirmation dialog: a 400 x 160 panel at (120, 160), its yes button's middle at (220, 290).
void AddDialogPictures(E2eTitle& title) {
  title.AddFlatPicture("sys_panel", 400, 160, 0x202838);
  for (const char* name : {"sys_panel_y1", "sys_panel_y2", "sys_panel_n1", "sys_panel_n2"}) {
    title.AddFlatPicture(name, 80, 28, 0xA0A0A0);
  }
}

class SystemMenusTitle : public ::testing::Test {
 protected:
  void SetUp() override {
    title_.WriteConfig(Fields());
    title_.AddFlatPicture("BG01", 640, 480, kScene);
    std::vector<uint8_t> see_through(640 * 480 * 4, 0);
    title_.AddPicture("sys_sv1", 640, 480, see_through);
    title_.AddFlatPicture("sys_sv2", 640, 480, 0xC08020);
    title_.AddFlatPicture("sys_sv3", 260, 90, kPanel);
    title_.AddFlatPicture("sys_sv4", 260, 90, 0x6EA06E);
    title_.AddFlatPicture("sys_ld1", 640, 480, 0x202020);
    title_.AddFlatPicture("sys_ld2", 640, 480, 0x804020);
    title_.PackPictures();
  }
  void Script(const std::string& source) {
    title_.AddSource("_start", source);
    title_.PackScripts();
  }
  static uint32_t Pixel(const DecodedImage& picture, int x, int y) {
    return picture.pixels[static_cast<size_t>(y * picture.width + x)] & 0xFFFFFF;
  }
  E2eTitle title_;
};

TEST_F(SystemMenusTitle, ARightClickOpensThePopupWhoseQuickSaveWritesTheRingSlot) {
  Script("!S1=1\n@BG BG01,0\n@SLEEP 30000\n");
  // The popup's fifth row (Ｑセーブ) lies 80..99 pixels below the press.
  title_.WriteInput("20 click right 200 150\n25 move 220 235\n30 click left 220 235\n");
  ProcessRun run =
      title_.Play({"--headless", "--input", "input.txt", "--frames", "40", "--shot", "23:popup.png",
                   "--shot", "28:hover.png", "--shot", "34:toast.png"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(title_.CompareShot("popup.png", "system_popup"), "");
  DecodedImage popup = title_.Shot("popup.png");
  EXPECT_EQ(Pixel(popup, 201, 150), 0x000000u) << "the outline";
  EXPECT_EQ(Pixel(popup, 275, 160), 0xC0C0C0u) << "the grey fill, drawn opaque";
  EXPECT_EQ(Pixel(title_.Shot("hover.png"), 202, 232), 0x3030FFu) << "the hovered row";
  EXPECT_EQ(Pixel(title_.Shot("toast.png"), 220, 235), kScene) << "the popup closed";
  EXPECT_TRUE(title_.Exists("save/save115.sav")) << "page 20's first slot";
}

TEST_F(SystemMenusTitle, TheMenuOpensTheSaveScreenOverTheSceneAndAFreePanelIsSavedInto) {
  Script("!S1=1\n@SAVECTRL 0\n@BG BG01,0\n@SLEEP 30000\n");
  title_.WriteInput("20 menu 保存\n30 move 60 100\n35 click left 60 100\n");
  ProcessRun run = title_.Play({"--headless", "--input", "input.txt", "--frames", "45", "--shot",
                                "28:screen.png", "--shot", "44:saved.png"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(title_.CompareShot("screen.png", "save_screen_open"), "");
  DecodedImage screen = title_.Shot("screen.png");
  EXPECT_EQ(Pixel(screen, 600, 300), kScene) << "the scene shows through the base";
  EXPECT_EQ(Pixel(screen, 45, 150), kPanel);
  EXPECT_EQ(Pixel(screen, 45, 25), 0xBF7F1Fu) << "the first page's tab, lit over the scene";
  EXPECT_TRUE(title_.Exists("save/save01.sav"));
  DecodedImage saved = title_.Shot("saved.png");
  int text = 0;
  for (int y = 80; y < 170; ++y) {
    for (int x = 40; x < 300; ++x) text += Pixel(saved, x, y) != 0x6EA06Eu;  // the hovered panel
  }
  EXPECT_GT(text, 200) << "the panel shows the date and time";
}

TEST_F(SystemMenusTitle, LoadZeroOpensTheLoadScreenAndYesBringsTheSavedGameBack) {
  AddDialogPictures(title_);
  title_.AddFlatPicture("BG02", 640, 480, 0x803020);
  title_.PackPictures();
  Script("!S1=1\n@SAVECTRL 0\n@BG BG01,0\n@SLEEP 1000\n@BG BG02,0\n@LOAD 0\n@SLEEP 30000\n");
  // Saved into slot 1 over the first background, the screen closed by a right click; then the
  // load screen, slot 1 and yes.
  title_.WriteInput(
      "20 menu 保存\n25 click left 60 100\n30 click right 300 300\n"
      "90 click left 60 100\n105 click left 220 290\n");
  ProcessRun run =
      title_.Play({"--headless", "--input", "input.txt", "--frames", "175", "--shot",
                   "19:saving.png", "--shot", "85:second.png", "--shot", "170:loaded.png"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(title_.Exists("save/save01.sav"));
  DecodedImage second = title_.Shot("second.png");
  EXPECT_EQ(Pixel(second, 45, 150), kPanel) << "the load screen is open";
  EXPECT_EQ(Pixel(second, 600, 300), 0x1F1F1Fu) << "the load screen's opaque base";
  DecodedImage loaded = title_.Shot("loaded.png");
  EXPECT_EQ(Pixel(loaded, 600, 300), kScene) << "the saved game's background is back";
  EXPECT_EQ(Pixel(loaded, 45, 150), kScene) << "the screen closed";
  EXPECT_EQ(Differences(loaded, title_.Shot("saving.png")), 0) << "the game as it was saved";
}

// Slot files larger than a slot file can be are damaged: the load screen reads each only that
// far, once a showing, so three of 1 GB (sparse: they cost no disk) neither stall it nor fill the
// memory while the pointer rests on one.
TEST_F(SystemMenusTitle, TheLoadScreenOpensAndAnswersOverHugeSlotFiles) {
  Script("!S1=1\n@BG BG01,0\n@LOAD 0\n@SLEEP 30000\n");
  std::filesystem::create_directories(title_.Folder() / "save");
  for (const char* name : {"save01.sav", "save02.sav", "save03.sav"}) {
    std::ofstream(title_.Folder() / "save" / name).put('\0');
    std::filesystem::resize_file(title_.Folder() / "save" / name, uintmax_t{1} << 30);
  }
  title_.WriteInput("10 move 60 100\n12 move 61 100\n14 move 62 100\n16 move 340 100\n");
  const auto start = std::chrono::steady_clock::now();
  ProcessRun run = title_.Play(
      {"--headless", "--input", "input.txt", "--frames", "24", "--shot", "22:screen.png"});
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_LT(took.count(), 30) << "does not stall";
  DecodedImage screen = title_.Shot("screen.png");
  EXPECT_EQ(Pixel(screen, 600, 300), 0x1F1F1Fu) << "the load screen is open";
  EXPECT_EQ(Pixel(screen, 330, 150), kPanel) << "the damaged slot under the pointer is passed over";
}

// Slot 1 saved over the first background and slot 2 over the second; then, in the same screen,
// copy 1 to the free slot 3, copy 2 over 1 (yes), move 3 onto 2 (the two swap), delete 3 (yes).
// A dialog's yes blinks for about 24 frames before the screen takes clicks again.
// Each checkpoint is its own run stopped at a frame, from a fresh save folder: the headless clock
// and date make every run write the same bytes up to there.
class SlotFileOperations : public SystemMenusTitle {
 protected:
  void SetUp() override {
    SystemMenusTitle::SetUp();
    AddDialogPictures(title_);
    title_.AddFlatPicture("BG02", 640, 480, 0x803020);
    title_.PackPictures();
    Script("!S1=1\n@SAVECTRL 0\n@BG BG01,0\n@SLEEP 1000\n@BG BG02,0\n@SLEEP 30000\n");
    title_.WriteInput(
        "20 menu 保存\n25 click left 60 100\n30 click right 300 300\n"
        "80 menu 保存\n85 click left 340 100\n"
        "90 click left 160 435\n95 click left 60 100\n100 click left 60 210\n"
        "105 click left 160 435\n110 click left 340 100\n115 click left 60 100\n"
        "130 click left 220 290\n"
        "165 click left 260 435\n170 click left 60 210\n175 click left 340 100\n"
        "180 click left 60 435\n185 click left 60 210\n200 click left 220 290\n");
  }
  // Slot file contents as digests, so that a failure prints something readable.
  struct Slots {
    size_t first, second, third;
    std::string latest;
  };
  static size_t Digest(const std::string& bytes) {
    return bytes.empty() ? 0 : std::hash<std::string>{}(bytes);
  }
  // The slot files and the latest-save marker after a run of the given length.
  Slots PlayUntil(int frames) {
    std::filesystem::remove_all(title_.Folder() / "save");
    std::filesystem::remove(title_.Work() / "config/zolt/registry.ini");
    ProcessRun run =
        title_.Play({"--headless", "--input", "input.txt", "--frames", std::to_string(frames)});
    EXPECT_EQ(run.status, 0) << run.output;
    return {Digest(title_.ReadFile("save/save01.sav")), Digest(title_.ReadFile("save/save02.sav")),
            Digest(title_.ReadFile("save/save03.sav")), LatestSave()};
  }
  std::string LatestSave() const {
    std::ifstream file(title_.Work() / "config/zolt/registry.ini", std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(file), {});
    const size_t at = text.find("LATEST_SAVE=");
    return at == std::string::npos ? "" : text.substr(at + 12, text.find('\n', at) - at - 12);
  }
};

TEST_F(SlotFileOperations, CopyCopyOverMoveAndDeleteChangeWholeSlotFiles) {
  const Slots saved = PlayUntil(88);
  const size_t a = saved.first;
  const size_t b = saved.second;
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  ASSERT_NE(a, b) << "the two saves hold different scenes";
  EXPECT_EQ(saved.third, 0u);
  EXPECT_EQ(saved.latest, "2");

  const Slots copied = PlayUntil(103);
  EXPECT_EQ(copied.first, a);
  EXPECT_EQ(copied.second, b);
  EXPECT_EQ(copied.third, a) << "copied into the free slot";

  const Slots copied_over = PlayUntil(160);
  EXPECT_EQ(copied_over.first, b) << "copied over after yes";
  EXPECT_EQ(copied_over.second, b);
  EXPECT_EQ(copied_over.third, a);

  const Slots moved = PlayUntil(178);
  EXPECT_EQ(moved.first, b);
  EXPECT_EQ(moved.second, a) << "moved onto an occupied slot: the two swap";
  EXPECT_EQ(moved.third, b);
  EXPECT_EQ(moved.latest, "3") << "the marker follows the file it marks";

  const Slots deleted = PlayUntil(235);
  EXPECT_EQ(deleted.first, b);
  EXPECT_EQ(deleted.second, a);
  EXPECT_EQ(deleted.third, 0u) << "deleted after yes";
  std::set<std::string> slot_files;
  for (const auto& entry : std::filesystem::directory_iterator(title_.Folder() / "save")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("save00.", 0) != 0) slot_files.insert(name);  // not the system data
  }
  EXPECT_EQ(slot_files, (std::set<std::string>{"save01.sav", "save02.sav"})) << "no stray file";
}

// "游戏结束" lies under "结束", which the load screen, a dialog and the popup grey: the choice is
// refused and no question to end the game comes up over them.
TEST_F(SystemMenusTitle, EndGameIsOutOfReachOverTheLoadScreenADialogAndThePopup) {
  AddDialogPictures(title_);
  title_.PackPictures();
  Script("!S1=1\n@SAVECTRL 0\n@BG BG01,0\n@SLEEP 30000\n");
  const struct {
    const char* opener;
    bool dialog_shown;  // the opener's own
  } cases[] = {
      {"20 menu 载入\n", false},
      {"20 menu 返回标题\n", true},
      {"20 click right 200 150\n", false},
  };
  for (const auto& c : cases) {
    title_.WriteInput(std::string(c.opener) + "30 menu 游戏结束\n");
    ProcessRun run = title_.Play(
        {"--headless", "--input", "input.txt", "--frames", "40", "--shot", "38:after.png"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("frame 30: no enabled menu item \"游戏结束\""), std::string::npos)
        << c.opener << run.output;
    EXPECT_EQ(Pixel(title_.Shot("after.png"), 125, 165) == 0x202838u, c.dialog_shown) << c.opener;
  }
}

TEST_F(SystemMenusTitle, WithSavingForbiddenTheMenuOpensNothing) {
  Script("!S1=1\n@SAVECTRL 1\n@BG BG01,0\n@SLEEP 30000\n");
  title_.WriteInput("20 menu 保存\n");
  ProcessRun run = title_.Play(
      {"--headless", "--input", "input.txt", "--frames", "30", "--shot", "28:after.png"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Pixel(title_.Shot("after.png"), 600, 300), kScene);
  EXPECT_EQ(Pixel(title_.Shot("after.png"), 45, 150), kScene);
}

}  // namespace
