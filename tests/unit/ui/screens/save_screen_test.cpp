/*
 * Tests the save and load overlay screen. Layout arithmetic is checked through panel and tab
 * rectangles, slot numbering, page counts and button offers. Slot files are covered through their
 * descriptions, thumbnails and case-insensitive look-up. The actions save, load, delete, copy and
 * move are driven by the fixture's pointer helpers, with Yes running the confirmed action as the
 * dialog's callback would. The final tests draw the screen and compare pixels with the fixture's
 * flat base, lit, hover and panel pictures, and check the opening transition.
 */
#include "ui/screens/save_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/message_state.h"
#include "common/moving_pictures.h"
#include "common/sjis.h"
#include "core/config/registry_settings.h"
#include "core/loop/frame_clock.h"
#include "core/pictures/debug_font.h"
#include "platform/back_buffer.h"
#include "platform/draw.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "platform/title_paths.h"
#include "save_screen_fixture.h"
#include "screen_pixel.h"
#include "stage/transitions/screen_transition.h"
#include "temp_dir.h"
#include "ui/definitions/system_definitions.h"
#include "ui/screens/save_slot_panel.h"

namespace {

struct NumberingCase {
  int32_t by_column;  // cell 174
  int panel;
  int x, y;
};

TEST_F(SaveScreenTest, PanelsAreNumberedAcrossRowsOrDownColumns) {
  // The fixture's two columns by five rows give 10 slots per page.
  ComputeSlotsPerPage();
  // Numbered across rows, panel 1 is the next column (x 10 + 110 = 120). Numbered down columns,
  // panel 1 is the next row (y 10 + 60 = 70) and panel 5 starts the second column. Panel 9 is
  // column 1, row 4 either way: (120, 10 + 4 * 60 = 250).
  const std::vector<NumberingCase> cases = {
      {0, 0, 10, 10}, {0, 1, 120, 10}, {0, 2, 10, 70},  {0, 9, 120, 250},
      {1, 0, 10, 10}, {1, 1, 10, 70},  {1, 5, 120, 10}, {1, 9, 120, 250},
  };
  for (const NumberingCase& c : cases) {
    gConfig[174] = c.by_column;
    const ScreenRect rect = PanelRect(c.panel);
    EXPECT_EQ(rect.left, c.x) << c.by_column << " " << c.panel;
    EXPECT_EQ(rect.top, c.y) << c.by_column << " " << c.panel;
    EXPECT_EQ(rect.right - rect.left, 100);
    EXPECT_EQ(rect.bottom - rect.top, 50);
  }
  // A slot is page * 10 + panel + 1: page 3, panel 4 is slot 35, and page 19, panel 9 is slot 200.
  EXPECT_EQ(SlotOfPanel(0, 0), 1);
  EXPECT_EQ(SlotOfPanel(3, 4), 35);
  EXPECT_EQ(SlotOfPanel(19, 9), 200);
}

struct PagesCase {
  int32_t pages, columns, rows;
  int32_t shown;
  bool reported;
};

TEST_F(SaveScreenTest, PagesStopAtTwentyAndAtSlot200) {
  // Pages are cut to 20 and to 200 slots in all, with a report only when something is cut. At 25
  // slots a page, 10 pages would reach 250, so 8 are shown. 15 x 15 = 225 slots a page leaves 1
  // page, while 3 pages of 25 fit unreported.
  const std::vector<PagesCase> cases = {
      {21, 2, 5, 20, true}, {20, 2, 5, 20, false}, {10, 5, 5, 8, true},
      {3, 5, 5, 3, false},  {10, 15, 15, 1, true},
  };
  for (const PagesCase& c : cases) {
    gSlotsPerPage = 0;
    gConfig[CfgSavePages] = c.pages;
    gConfig[CfgSaveColumns] = c.columns;
    gConfig[CfgSaveRows] = c.rows;
    reports.clear();
    OpenSaveLoadScreen(kLoadScreen, 1);
    EXPECT_EQ(SavePageCount(), c.shown) << c.pages << " " << c.columns;
    EXPECT_EQ(!reports.empty(), c.reported) << c.pages << " " << c.columns;
    CloseSaveLoadScreen();
  }
  // Slot 200 is the last, so page 0, panel 200 maps to 0.
  EXPECT_EQ(SlotOfPanel(0, 200), 0) << "no panel past slot 200";
}

struct OfferCase {
  int32_t button;
  int cell;
  int32_t cell_value;
  int32_t save_control;
  bool offered;
};

TEST_F(SaveScreenTest, ButtonsAreOfferedByTheirCellsAndSavingControl) {
  // Delete and Close are offered with their cells at 0. Each page button needs cell 147 non-zero,
  // and Copy and Move need their own cells set. The save-screen button needs its cell set and a
  // saving control that is not 1. The load-screen button is not offered with its cell at 0 and is
  // offered at 350 with a control of 2.
  const std::vector<OfferCase> cases = {
      {kButtonDelete, 135, 0, 0, true},        {kButtonClose, 131, 0, 3, true},
      {kButtonPreviousPage, 147, 0, 0, false}, {kButtonNextPage, 147, 0, 0, false},
      {kButtonNextPage, 147, 5, 0, true},      {kButtonCopy, 139, 0, 0, false},
      {kButtonCopy, 139, 1, 0, true},          {kButtonMove, 143, 0, 0, false},
      {kButtonSaveScreen, 155, 300, 1, false}, {kButtonSaveScreen, 155, 300, 0, true},
      {kButtonSaveScreen, 155, 0, 0, false},   {kButtonLoadScreen, 159, 0, 0, false},
      {kButtonLoadScreen, 159, 350, 2, true},
  };
  for (const OfferCase& c : cases) {
    const int32_t kept = gConfig[c.cell];
    gConfig[c.cell] = c.cell_value;
    gSystemVariables[SysSaveControl] = c.save_control;
    EXPECT_EQ(ButtonOffered(c.button), c.offered) << c.button << " " << c.cell_value;
    // Each changed cell is put back so that the fixture's layout holds for the next case.
    gConfig[c.cell] = kept;
  }
}

struct LinesCase {
  std::string title;
  int wrap;
  std::vector<std::string> lines;
};

TEST(SaveSlotPanelTest, TitlesBreakAtMarksAndWrapOnCharacterBoundaries) {
  const std::string a = Sjis("あ");
  const std::string hyou = Sjis("表");  // its trail byte is a backslash
  // The two-character mark \N breaks a line, except where the backslash is the trail byte of a
  // double-byte character. A wrap of 0 never wraps, and a wrap of n allows n bytes. A double-byte
  // character that would cross the limit moves to the next line whole, even if it alone exceeds
  // the limit. At most ten lines are kept, so "K" is dropped, and an empty title gives none.
  const std::vector<LinesCase> cases = {
      {"ONE\\NTWO", 0, {"ONE", "TWO"}},
      {hyou + "N" + hyou, 0, {hyou + "N" + hyou}},
      {"ABCDEFG", 3, {"ABC", "DEF", "G"}},
      {"AB" + a + "CD", 3, {"AB", a + "C", "D"}},
      {a + "X", 1, {a, "X"}},
      {"A\\NB\\NC\\ND\\NE\\NF\\NG\\NH\\NI\\NJ\\NK",
       0,
       {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}},
      {"", 4, {}},
  };
  for (const LinesCase& c : cases) EXPECT_EQ(TitleLines(c.title, c.wrap), c.lines) << c.title;
}

struct HeadCase {
  std::vector<uint8_t> bytes;
  std::string description;
};

TEST_F(SaveScreenTest, DescriptionsComeFromTheFirst256BytesHoweverShortTheFile) {
  // The description is taken from byte 2 up to the first zero byte, within the first 256 bytes.
  // The 255-byte text with a zero at 10 gives bytes 2 to 9, 8 characters. The 300-byte text gives
  // bytes 2 to 255, 254 characters. Files of 0 or 2 bytes, and a missing slot 4, give an empty
  // description.
  std::vector<uint8_t> long_text(300, 'x');
  std::vector<uint8_t> short_text(255, 'y');
  short_text[10] = 0;
  const std::vector<HeadCase> cases = {
      {{}, ""},
      {{1, 2}, ""},
      {short_text, std::string(8, 'y')},
      {long_text, std::string(254, 'x')},
      {{0, 0, 'H', 'I'}, "HI"},
  };
  for (const HeadCase& c : cases) {
    WriteSlot(3, c.bytes);
    EXPECT_EQ(ReadSlotDescription(3), c.description) << c.bytes.size();
  }
  EXPECT_EQ(ReadSlotDescription(4), "");
}

// The scene rendered for the base and lit pictures goes with the rest when the screen closes.
TEST_F(SaveScreenTest, ClosingLeavesAsManyPicturesAsOpeningFound) {
  // The live image and graph counts are taken before each open and must be the same after the
  // close, for both modes.
  for (int mode : {kSaveScreen, kLoadScreen}) {
    const int images = LiveSoftImageCount();
    const int graphs = LiveGraphCount();
    OpenSaveLoadScreen(mode, 1);
    CloseSaveLoadScreen();
    EXPECT_EQ(LiveSoftImageCount(), images) << mode;
    EXPECT_EQ(LiveGraphCount(), graphs) << mode;
  }
}

TEST_F(SaveScreenTest, OpeningIsRefusedWhileSomethingElseHasThePlayer) {
  // A saving control of 1 refuses only the save screen. Another overlay being open, or a non-zero
  // animation rate, refuses either mode and leaves the overlay as it was.
  gSystemVariables[SysSaveControl] = 1;
  OpenSaveLoadScreen(kSaveScreen, 1);
  EXPECT_EQ(gOverlayScreen, kOverlayNone);
  OpenSaveLoadScreen(kLoadScreen, 1);
  EXPECT_EQ(gOverlayScreen, kOverlaySaveLoad);
  CloseSaveLoadScreen();
  gSystemVariables[SysSaveControl] = 0;
  gOverlayScreen = kOverlayBacklogList;
  OpenSaveLoadScreen(kSaveScreen, 1);
  EXPECT_EQ(gOverlayScreen, kOverlayBacklogList);
  gOverlayScreen = kOverlayNone;
  gAnimRate = 1;
  OpenSaveLoadScreen(kSaveScreen, 1);
  EXPECT_EQ(gOverlayScreen, kOverlayNone);
}

// The load screen's panels fall back to the save screen's unreported, and the optional hover
// pictures are looked for only where they exist; a page picture without a fall-back is reported.
TEST_F(SaveScreenTest, OnlyAMissingPagePictureWithoutAFallBackIsReported) {
  OpenSaveLoadScreen(kLoadScreen, 1);
  CloseSaveLoadScreen();
  EXPECT_EQ(reports, std::vector<std::string>{});
  // The first open uses the full archive and reports nothing. In the smaller archive the load
  // screen's pictures are absent and fall back unreported, but the save screen's lit picture
  // sys_sv2 has no fall-back and is reported.
  dir.Write("zt_gra.zlk", WriteGraphicArchive({EncodeFlat({"sys_sv1", 800, 600, 0x80FFFFFF}),
                                               EncodeFlat({"sys_sv3", 100, 50, 0xFF00FF00}),
                                               EncodeFlat({"sys_sv4", 100, 50, 0xFF0000FF})}));
  ASSERT_EQ(LoadArchiveTables(), 0);
  OpenSaveLoadScreen(kSaveScreen, 1);
  CloseSaveLoadScreen();
  EXPECT_EQ(reports, std::vector<std::string>{"GRA:sys_sv2 " + Sjis("がない")});
}

TEST_F(SaveScreenTest, OpeningReadsTheSlotsAndTheRememberedPages) {
  SaveSlot(3);
  SaveSlot(12);
  RegIniFile key(gRegistryKey);
  // The remembered latest save names slot 5, whose file does not exist, so the screen takes 0
  // without rewriting the registry.
  key.WriteInteger(gRegistrySection, "LATEST_SAVE", 5);  // its file is gone
  key.WriteInteger(gRegistrySection, "LATEST_SAVE_PAGE", 1);
  OpenSaveLoadScreen(kLoadScreen, 1);
  EXPECT_EQ(gSaveScreenPage, 1);
  EXPECT_EQ(gSlotExists[2], 1);
  EXPECT_EQ(gSlotExists[11], 1);
  EXPECT_EQ(gSlotExists[4], 0);
  EXPECT_EQ(gSlotDescriptions[11].substr(0, 20), "2026/12/03 08:05:06\n");
  EXPECT_EQ(gLatestSave, 0);
  EXPECT_EQ(Registry("LATEST_SAVE"), 5) << "the registry is left as it was";
  Press(kFirstTabItem);  // page 0 picked
  CloseSaveLoadScreen();
  // The remembered page is checked against the page count. 25 is past the 20 pages, so the screen
  // opens on page 0.
  key.WriteInteger(gRegistrySection, "LATEST_SAVE_PAGE", 25);
  OpenSaveLoadScreen(kSaveScreen, 1);
  EXPECT_EQ(gSaveScreenPage, 0) << "a page past the last opens page 0";
}

TEST_F(SaveScreenTest, TheRingPagesAreRememberedForLoadingOnly) {
  OpenSaveLoadScreen(kSaveScreen, 1);
  // Tabs 19 and 20 are the ring pages. Pressing them on the save screen changes the page, but a
  // reopened save screen returns to page 2, the last other tab pressed.
  Press(kFirstTabItem + 19);
  EXPECT_EQ(gSaveScreenPage, 19);
  Press(kFirstTabItem + 2);
  Press(kButtonNextPage);  // buttons turn pages without remembering them
  EXPECT_EQ(gSaveScreenPage, 3);
  Press(kFirstTabItem + 18);
  CloseSaveLoadScreen();
  OpenSaveLoadScreen(kSaveScreen, 1);
  EXPECT_EQ(gSaveScreenPage, 2);
  CloseSaveLoadScreen();
  OpenSaveLoadScreen(kLoadScreen, 1);
  // Only the load screen reopens on a ring page. Previous from page 0 wraps to page 19, and next
  // wraps back to page 0.
  EXPECT_EQ(gSaveScreenPage, 18);
  Press(kButtonPreviousPage);
  Press(kFirstTabItem);
  Press(kButtonPreviousPage);
  EXPECT_EQ(gSaveScreenPage, 19) << "from the first page to the last";
  Press(kButtonNextPage);
  EXPECT_EQ(gSaveScreenPage, 0);
}

TEST_F(SaveScreenTest, SavingIntoAFreePanelAtOnceIntoAnOccupiedOneAfterAsking) {
  gFontSettings.name = Sjis("ＭＳ ゴシック");
  BuildDebugFontAtlas();
  gSystemVariables[SysSaveSlotColour2] = static_cast<int32_t>(0xFFFFFFFFu);
  OpenSaveLoadScreen(kSaveScreen, 1);
  ClickPanel(1);
  EXPECT_EQ(gConfirmKind, kDialogNone);
  ASSERT_TRUE(std::filesystem::exists(SlotPath(2)));
  EXPECT_EQ(gSlotExists[1], 1);
  EXPECT_EQ(gLatestSave, 2);
  int width = 0;
  // The panel's soft image, 100 x 50 pixels, is scanned for any non-zero pixel once the new slot's
  // text is drawn on it.
  const uint32_t* panel = GetSoftImagePixels(gSaveScreen.panels[1].image, &width, nullptr);
  bool written = false;
  for (int i = 0; i < 100 * 50; ++i) written = written || panel[i] != 0;
  EXPECT_TRUE(written) << "the panel shows the date and time";
  ClickPanel(1);
  EXPECT_EQ(gConfirmKind, kDialogOverwriteSave);
  Yes();
  EXPECT_EQ(gConfirmKind, kDialogNone);
  // Page 19 is the auto-save ring, so panel 0 there is slot 191. A click brings only the single-OK
  // dialog and writes no file.
  Press(kFirstTabItem + 19);
  ClickPanel(0);
  EXPECT_EQ(gConfirmKind, kDialogSingleOk) << "nothing is saved by hand on a ring page";
  CloseConfirmDialog();
  EXPECT_FALSE(std::filesystem::exists(SlotPath(191)));
}

TEST_F(SaveScreenTest, ADamagedSlotShowsItsTextIsNotLoadedButCanBeDeletedOrSavedOver) {
  SaveSlot(1);
  // Truncating the slot by 10 bytes keeps its head, so the panel still shows a description. A load
  // click then selects nothing and opens no dialog, while overwriting and deleting still ask.
  std::filesystem::resize_file(SlotPath(1), std::filesystem::file_size(SlotPath(1)) - 10);
  OpenSaveLoadScreen(kLoadScreen, 1);
  EXPECT_EQ(gSlotExists[0], 1);
  EXPECT_FALSE(gSlotDescriptions[0].empty());
  ClickPanel(0);
  EXPECT_EQ(gSaveScreen.item, 0);
  EXPECT_EQ(gConfirmKind, kDialogNone);
  Press(kButtonSaveScreen);
  ClickPanel(0);
  EXPECT_EQ(gConfirmKind, kDialogOverwriteSave);
  CloseConfirmDialog();
  Press(kButtonLoadScreen);
  Press(kButtonDelete);
  ClickPanel(0);
  EXPECT_EQ(gConfirmKind, kDialogDeleteSave);
  Yes();
  EXPECT_FALSE(std::filesystem::exists(SlotPath(1)));
}

TEST_F(SaveScreenTest, InTheLoadScreenAnEmptySlotShowsAnEmptyPreviewAndCannotBeChosen) {
  SaveSlot(1);
  OpenSaveLoadScreen(kLoadScreen, 1);
  ClickPanel(0);
  EXPECT_EQ(gSaveScreen.item, kFirstPanelItem);
  EXPECT_EQ(gConfirmKind, kDialogLoadSave);
  CloseConfirmDialog();
  // A saved slot's preview is opaque. Clicking a free slot on the load screen selects nothing and
  // clears the preview to transparent zero.
  EXPECT_EQ(GetSoftImagePixels(gSlotPreview.image, nullptr, nullptr)[0] >> 24, 0xFFu);
  ClickPanel(1);
  EXPECT_EQ(gSaveScreen.item, 0);
  EXPECT_EQ(gConfirmKind, kDialogNone);
  EXPECT_EQ(GetSoftImagePixels(gSlotPreview.image, nullptr, nullptr)[0], 0u);
}

// The page's slot files are read when it is shown and when the screen saves or deletes one:
// hovering reads none, so a file damaged behind the screen's back shows as the page read it.
TEST_F(SaveScreenTest, HoveringReadsNoSlotFileButSavingAndDeletingReadTheirSlotAgain) {
  const auto preview = [] { return GetSoftImagePixels(gSlotPreview.image, nullptr, nullptr)[0]; };
  SaveSlot(1);
  OpenSaveLoadScreen(kLoadScreen, 1);
  // The file is truncated after the page was read. Hovering still shows the thumbnail from that
  // read, while delete and save read their slot again.
  std::filesystem::resize_file(SlotPath(1), 10);
  MoveTo(PanelRect(0).left + 1, PanelRect(0).top + 1);
  EXPECT_EQ(gSaveScreen.item, kFirstPanelItem);
  EXPECT_EQ(preview() >> 24, 0xFFu) << "the thumbnail the page read";

  Press(kButtonDelete);
  ClickPanel(0);
  Yes();
  MoveTo(PanelRect(0).left + 1, PanelRect(0).top + 1);
  EXPECT_EQ(preview(), 0u) << "the deleted slot has no thumbnail";

  Press(kButtonSaveScreen);
  ClickPanel(1);
  ASSERT_TRUE(std::filesystem::exists(SlotPath(2)));
  MoveTo(PanelRect(1).left + 1, PanelRect(1).top + 1);
  EXPECT_EQ(preview() >> 24, 0xFFu) << "the new save's thumbnail";
  EXPECT_EQ(gSaveScreen.slots[1].state, SlotState::kReadable);
}

TEST_F(SaveScreenTest, DeletingTheLatestSaveClearsTheMarker) {
  SaveSlot(2);
  SaveSlot(4);
  ASSERT_EQ(Registry("LATEST_SAVE"), 4);
  OpenSaveLoadScreen(kLoadScreen, 1);
  Press(kButtonDelete);
  // Deleting slot 2 leaves the latest marker on 4. Deleting slot 4 clears the marker in memory and
  // in the registry.
  ClickPanel(1);  // slot 2, not the latest
  Yes();
  EXPECT_EQ(gLatestSave, 4);
  EXPECT_EQ(gSaveScreen.action, kActionNone);
  Press(kButtonDelete);
  ClickPanel(3);
  Yes();
  EXPECT_FALSE(std::filesystem::exists(SlotPath(4)));
  EXPECT_EQ(gSlotExists[3], 0);
  EXPECT_EQ(gLatestSave, 0);
  EXPECT_EQ(Registry("LATEST_SAVE"), 0);
}

TEST_F(SaveScreenTest, MovingOntoAnOccupiedSlotSwapsTheFilesAndTheMarkerFollows) {
  SaveSlot(1);
  // Setting a variable between the two saves makes the slot files differ, so a swap can be told
  // apart from a copy.
  gSystemVariables[999] = 77;
  SaveSlot(2);  // the latest
  const std::vector<uint8_t> one = ReadSlot(1);
  const std::vector<uint8_t> two = ReadSlot(2);
  OpenSaveLoadScreen(kSaveScreen, 1);
  // The first click picks the source, and a click on the source itself is ignored. A click on an
  // occupied slot swaps the two files, and the latest marker follows slot 2's save to slot 1.
  Press(kButtonMove);
  ClickPanel(1);
  EXPECT_EQ(gSaveScreen.action, kActionMoveTo);
  ClickPanel(1);  // onto itself: nothing
  EXPECT_EQ(gSaveScreen.action, kActionMoveTo);
  ClickPanel(0);
  EXPECT_EQ(ReadSlot(1), two);
  EXPECT_EQ(ReadSlot(2), one);
  EXPECT_EQ(gLatestSave, 1);
  EXPECT_EQ(Registry("LATEST_SAVE"), 1);
  EXPECT_EQ(gSaveScreen.action, kActionNone);
  Press(kButtonMove);
  // Moving onto a free slot renames the file, so slot 1 empties and the marker goes to 6. Only
  // slots 2 and 6 remain besides the system data.
  ClickPanel(0);
  ClickPanel(5);  // onto a free slot
  EXPECT_FALSE(std::filesystem::exists(SlotPath(1)));
  EXPECT_EQ(ReadSlot(6), two);
  EXPECT_EQ(gLatestSave, 6);
  EXPECT_EQ(gSlotExists[5], 1);
  EXPECT_EQ(gSlotExists[0], 0);
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "save")) {
    files += !entry.path().filename().string().starts_with("save00.sav");  // the system data
  }
  EXPECT_EQ(files, 2u) << "no temporary is left";
}

TEST_F(SaveScreenTest, CopyingLeavesTheMarkerAndCopyingOverAsksFirst) {
  SaveSlot(1);
  gSystemVariables[999] = 77;
  SaveSlot(2);
  const std::vector<uint8_t> one = ReadSlot(1);
  OpenSaveLoadScreen(kSaveScreen, 1);
  Press(kButtonCopy);
  // A copy started on an empty slot cancels the action, and a copy onto its own source does
  // nothing. Copying to a free slot needs no dialog and leaves the latest marker on 2.
  ClickPanel(4);  // an empty source cancels
  EXPECT_EQ(gSaveScreen.action, kActionNone);
  Press(kButtonCopy);
  ClickPanel(0);
  ClickPanel(0);  // onto itself
  EXPECT_EQ(gConfirmKind, kDialogNone);
  ClickPanel(4);
  EXPECT_EQ(ReadSlot(5), one);
  EXPECT_EQ(gLatestSave, 2);
  // Copying onto an occupied slot asks first. After yes, the target holds the source's bytes and
  // no .tmp file remains.
  Press(kButtonCopy);
  ClickPanel(0);
  ClickPanel(1);
  EXPECT_EQ(gConfirmKind, kDialogOverwriteByCopy);
  Yes();
  EXPECT_EQ(ReadSlot(2), one);
  EXPECT_EQ(gLatestSave, 2);
  EXPECT_FALSE(std::filesystem::exists(SlotPath(2).string() + ".tmp"));
}

// Another run of the title saves on a slot after the page was read: saving or copying onto it
// asks first, as onto any occupied slot, and the other run's save stays until the player says yes.
TEST_F(SaveScreenTest, ASlotAnotherRunSavedOnSinceThePageWasReadIsOverwrittenOnlyAfterAsking) {
  struct Case {
    const char* name;
    int32_t mode_button;  // 0: saving
    int kind;
  };
  const Case cases[] = {{"saving", 0, kDialogOverwriteSave},
                        {"copying", kButtonCopy, kDialogOverwriteByCopy}};
  SaveSlot(1);
  const std::vector<uint8_t> other_run = {'o', 't', 'h', 'e', 'r'};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(SlotPath(2));
    OpenSaveLoadScreen(kSaveScreen, 1);
    WriteSlot(2, other_run);
    if (c.mode_button != 0) {
      Press(c.mode_button);
      ClickPanel(0);
    }
    ClickPanel(1);
    EXPECT_EQ(gConfirmKind, c.kind);
    EXPECT_EQ(ReadSlot(2), other_run);
    EXPECT_EQ(gSlotExists[1], 1) << "the panel shows the other run's save";
    Yes();
    EXPECT_EQ(ReadSlot(2).size(), ReadSlot(1).size());
    CloseSaveLoadScreen();
  }
}

TEST_F(SaveScreenTest, ARightClickFirstCancelsTheActionThenCloses) {
  OpenSaveLoadScreen(kSaveScreen, 1);
  // The first right click only cancels the pending delete. The second closes the screen, freeing
  // its base image and panels.
  Press(kButtonDelete);
  ClickSaveLoadScreen(2);
  EXPECT_EQ(gSaveScreen.action, kActionNone);
  EXPECT_EQ(gOverlayScreen, kOverlaySaveLoad);
  ClickSaveLoadScreen(2);
  EXPECT_EQ(gOverlayScreen, kOverlayNone);
  EXPECT_EQ(gSaveScreen.base.image, -1);
  EXPECT_TRUE(gSaveScreen.panels.empty());
}

TEST_F(SaveScreenTest, SwitchingModesKeepsThePageAndButton27IsNotOfferedWhileSavingIsOff) {
  // Switching modes keeps page 3. With a saving control of 1, the save-screen button is not
  // offered, so pressing it leaves the load screen.
  OpenSaveLoadScreen(kLoadScreen, 1);
  Press(kFirstTabItem + 3);
  Press(kButtonSaveScreen);
  EXPECT_EQ(gSaveScreen.mode, kSaveScreen);
  EXPECT_EQ(gSaveScreenPage, 3);
  Press(kButtonLoadScreen);
  EXPECT_EQ(gSaveScreen.mode, kLoadScreen);
  gSystemVariables[SysSaveControl] = 1;
  Press(kButtonSaveScreen);
  EXPECT_EQ(gSaveScreen.mode, kLoadScreen);
}

}  // namespace

namespace {

// The lit picture's red as blended onto the scene.
bool Lit(uint32_t pixel) {
  // The lit picture is opaque red, so a lit pixel shows red of at least 0xF0 with no green or
  // blue.
  return pixel >= 0xF00000 && (pixel & 0xFFFF) == 0;
}

TEST_F(SaveScreenTest, TheScreenDrawsItsTabPanelsModeButtonAndBlinkingAction) {
  ResizeBackBuffer(800, 600);
  OpenSaveLoadScreen(kSaveScreen, 1);
  // The hovered panel draws the blue sys_sv4 and another panel the green sys_sv3. The current
  // page's tab and the save screen's own mode button show the lit red.
  MoveTo(12, 12);  // panel 0
  DrawSaveLoadScreen();
  EXPECT_TRUE(Lit(ScreenPixelAt(305, 15))) << "the current page's tab";
  EXPECT_EQ(ScreenPixelAt(330, 15), ScreenPixelAt(600, 500)) << "the next tab as the base shows it";
  EXPECT_EQ(ScreenPixelAt(12, 12), 0x0000FFu) << "the hovered panel";
  EXPECT_EQ(ScreenPixelAt(122, 12), 0x00FF00u) << "a panel";
  EXPECT_TRUE(Lit(ScreenPixelAt(305, 195))) << "the save screen's own mode button";
  Press(kButtonDelete);
  // While an action is pending, the delete button is lit with the frame counter at 8 and unlit at
  // 7, and the mode button is not drawn.
  for (uint32_t frame : {8u, 7u}) {
    gFrameCounter = frame;
    DrawSaveLoadScreen();
    EXPECT_EQ(Lit(ScreenPixelAt(305, 105)), frame == 8u) << frame;
    EXPECT_FALSE(Lit(ScreenPixelAt(305, 195))) << "no mode button during an action";
  }
}

// Only the tabs and buttons of the lit and hover pictures are kept: each still draws, over the
// scene while the screen is as it opened, without it after a switch of modes.
TEST_F(SaveScreenTest, EveryTabAndButtonDrawsFromTheLitPictureKeptInParts) {
  ResizeBackBuffer(800, 600);
  // The delete button's rectangle is moved. The lit picture is kept only as pieces no larger than
  // a 40 x 20 button, yet each tab and button still draws from them.
  gSystemDefs.delete_rect = {300, 220, 340, 240};
  OpenSaveLoadScreen(kSaveScreen, 1);
  for (const PictureParts::Piece& piece : gSaveScreen.lit.pieces) {
    EXPECT_LE(piece.rect.right - piece.rect.left, 40) << "no screen-size copy";
    EXPECT_LE(piece.rect.bottom - piece.rect.top, 20) << "no screen-size copy";
  }
  const auto drawn = [](int x, int y) {
    DrawSaveLoadScreen();
    return ScreenPixelAt(x, y);
  };
  const uint32_t base = drawn(600, 500);
  for (int page = 0; page < 20; ++page) {
    Press(kFirstTabItem + page);
    EXPECT_TRUE(Lit(drawn(305 + 25 * page, 15))) << "the current tab " << page;
  }
  // With no hover picture, a hovered tab differs from the base without being fully lit. Tab 20 is
  // left out because it is the current page after the loop above.
  for (int page = 0; page < 19; ++page) {
    MoveTo(305 + 25 * page, 15);
    const uint32_t pixel = drawn(305 + 25 * page, 15);
    EXPECT_TRUE(pixel != base && !Lit(pixel)) << "a hovered tab, half lit " << page;
  }
  for (int32_t button = kButtonDelete; button <= kButtonLoadScreen; ++button) {
    const ScreenRect rect = ButtonRect(button);
    MoveTo(rect.left + 1, rect.top + 1);
    EXPECT_NE(drawn(rect.left + 1, rect.top + 1), base) << "hovered button " << button;
  }
  struct ActionCase {
    int32_t button;
    int x, y;
  };
  for (const ActionCase& c : std::vector<ActionCase>{
           {kButtonDelete, 305, 225}, {kButtonCopy, 305, 165}, {kButtonMove, 355, 165}}) {
    Press(c.button);
    MoveTo(600, 500);
    EXPECT_TRUE(Lit(drawn(c.x, c.y))) << "the steady action button " << c.button;
  }
  // After a right click ends the last action and a switch of modes, the load screen's mode button
  // draws its own lit colour, 0x808000, without the scene.
  ClickSaveLoadScreen(2);
  Press(kButtonLoadScreen);
  MoveTo(600, 500);
  EXPECT_EQ(drawn(355, 195), 0x808000u) << "the load screen's mode button, as its lit picture is";
}

TEST_F(SaveScreenTest, TheHoverPictureKeptInPartsDrawsHoveredTabsAndButtons) {
  dir.Write("zt_gra.zlk", WriteGraphicArchive({EncodeFlat({"sys_sv1", 800, 600, 0x80FFFFFF}),
                                               EncodeFlat({"sys_sv2", 800, 600, 0xFFFF0000}),
                                               EncodeFlat({"sys_sv_on", 800, 600, 0xFF00FF00}),
                                               EncodeFlat({"sys_sv3", 100, 50, 0xFF00FF00}),
                                               EncodeFlat({"sys_sv4", 100, 50, 0xFF0000FF})}));
  ASSERT_EQ(LoadArchiveTables(), 0);
  ResizeBackBuffer(800, 600);
  OpenSaveLoadScreen(kSaveScreen, 1);
  // With sys_sv_on present, hovered tabs and buttons draw its green, including the ring tab and
  // the last button.
  for (int32_t item : {kFirstTabItem + 3, kFirstTabItem + 19, kButtonDelete, kButtonLoadScreen}) {
    const ScreenRect rect = item < kButtonDelete ? TabRect(item - 1) : ButtonRect(item);
    MoveTo(rect.left + 1, rect.top + 1);
    DrawSaveLoadScreen();
    EXPECT_EQ(ScreenPixelAt(rect.left + 1, rect.top + 1), 0x00FF00u) << item;
  }
}

// A panel shows its slot's text; an empty slot's panel, never drawn, holds no picture.
TEST_F(SaveScreenTest, OnlyPanelsWithTextHoldAPicture) {
  // Only slot 2 is saved, so only panel 1 holds an image and the others stay at -1.
  SaveSlot(2);
  OpenSaveLoadScreen(kLoadScreen, 1);
  for (size_t panel = 0; panel < gSaveScreen.panels.size(); ++panel) {
    EXPECT_EQ(gSaveScreen.panels[panel].image != -1, panel == 1) << panel;
  }
}

// The screen looks slot files up ignoring case, in the title's save folder and where its writes
// fall back.
TEST_F(SaveScreenTest, SlotFilesAreFoundIgnoringCaseAndInTheFallbackFolder) {
  SaveSlot(2);
  // The file is renamed to upper case, and slot 7 is written to the fallback folder. Both slots
  // are found, and only those two among the first 20.
  std::filesystem::rename(SlotPath(2), dir.Path() / "save" / "SAVE02.SAV");
  TempDir data;
  SetWritableFallback(dir.Path(), data.Path() / "title");
  SaveSlot(7);
  ASSERT_TRUE(std::filesystem::exists(data.Path() / "title/save/save07.sav"));
  OpenSaveLoadScreen(kLoadScreen, 1);
  for (int slot = 1; slot <= 20; ++slot) {
    EXPECT_EQ(gSlotExists[static_cast<size_t>(slot - 1)] != 0, slot == 2 || slot == 7) << slot;
  }
  EXPECT_NE(gSaveScreen.panels[6].image, -1) << "slot 7's panel shows its text";
  CloseSaveLoadScreen();
  SetWritableFallback(dir.Path(), {});
}

// The screen opens through transition 2 from the screen as last shown, unless the player was
// skipping, which the opening ends; the pictures it makes first leave that screen as it was.
TEST_F(SaveScreenTest, OpeningFadesFromTheShownScreenUnlessSkipping) {
  ResizeBackBuffer(800, 600);
  // Skipping is ended by the opening and uses no transition. Without skipping, transition 2's old
  // picture holds the 0x123456 screen drawn before opening.
  for (int32_t skip : {0, 1}) {
    DrawBox(0, 0, 800, 600, 0x123456, 1);
    gSkipMode = skip;
    OpenSaveLoadScreen(kLoadScreen, 0);
    EXPECT_EQ(gSkipMode, 0);
    ASSERT_EQ(gTransition.type, skip != 0 ? 0 : 2) << skip;
    if (skip == 0) {
      ClearDrawScreen();
      DrawGraph(0, 0, gTransition.old_picture, 0);
      EXPECT_EQ(ScreenPixelAt(400, 300), 0x123456u);
      EndTransition();
    }
    CloseSaveLoadScreen();
  }
}

}  // namespace
