/*
 * Exercises the confirmation dialog through its open, draw, hover, click and close calls, on the
 * fixture's stage of flat-coloured pictures. A test opens one kind of dialog, usually draws eight
 * frames so that the growth ends, then drives the pointer with MoveTo or ClickAt. It then checks
 * the back buffer, the dialog's state, or the globals its answer changes. The rendered text lives
 * in a soft image, so the helpers copy its pixels and count inked ones. Expected text is drawn by
 * hand at known places for a pixel-for-pixel comparison.
 */
#include "ui/screens/confirm_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/confirm_texts.h"
#include "common/gbk_texts.h"
#include "common/moving_pictures.h"
#include "common/sjis.h"
#include "confirm_dialog_fixture.h"
#include "core/extras_calls.h"
#include "core/loop/frame_clock.h"
#include "core/stage_calls.h"
#include "core/ui_calls.h"
#include "platform/input_state.h"
#include "platform/soft_image.h"
#include "platform/work_bitmap.h"
#include "script/script_slots.h"
#include "script_assembler.h"
#include "ui/font/glyph_render.h"
#include "ui/font/text_drawing.h"

namespace {

// Calls of a late call a test binds.
int& Calls() {
  // A function-local static lets a captureless lambda, bound as a late call, count into it; the
  // test that uses it resets it to 0 first.
  static int calls = 0;
  return calls;
}

// The pixels are copied out so that the image can be deleted afterwards. An image with no pixels
// gives an empty vector, which then compares unequal to any drawn canvas.
std::vector<uint32_t> Pixels(int image) {
  int width = 0;
  int height = 0;
  const uint32_t* pixels = GetSoftImagePixels(image, &width, &height);
  if (!pixels) return {};
  return std::vector<uint32_t>(pixels, pixels + static_cast<size_t>(width) * height);
}

// Only the low byte is tested, the blue channel in ARGB order. The fixture's message colour is
// white, so any pixel the text touched has it set.
int Inked(const std::vector<uint32_t>& pixels) {
  int inked = 0;
  for (uint32_t pixel : pixels) inked += (pixel & 0xFF) != 0;
  return inked;
}

// The lines' text placed by hand at the given tops, centred by their length in bytes.
std::vector<uint32_t> ExpectedCanvas(const std::vector<std::string>& lines,
                                     const std::vector<int>& tops) {
  // The canvas matches the fixture's 400 x 200 panel. It is filled with fully transparent zeros,
  // so only drawn text leaves non-zero pixels.
  int canvas = MakeARGB8ColorSoftImage(400, 200);
  FillSoftImage(canvas, 0, 0, 0, 0);
  for (size_t i = 0; i < lines.size(); ++i) {
    // A line's width is taken as half the 24-pixel size per byte. "ABCD" is 48 wide and starts at
    // (400 - 48) / 2 = 176; "EF" starts at (400 - 24) / 2 = 188.
    const int x = (400 - static_cast<int>(lines[i].size()) * 24 / 2) / 2;
    DrawTextToSoftImage(lines[i], x, tops[i], canvas, 24);
  }
  std::vector<uint32_t> pixels = Pixels(canvas);
  DeleteSoftImage(canvas);
  return pixels;
}

TEST_F(ConfirmDialogTest, TextLinesAreCentredAndSpaced32PixelsAround) {
  struct Case {
    int32_t first_line_cell;  // 202
    std::vector<int> tops;
  };
  // In both cases the three lines are 32 pixels apart. Setting cell 202 to 70 moves every top down
  // by 20, from 18 to 38.
  for (const Case& c : {Case{0, {18, 50, 82}}, Case{70, {38, 70, 102}}}) {
    gConfig[202] = c.first_line_cell;
    OpenConfirmDialog("ABCD\nEF\nG", kDialogEndGame);
    std::vector<uint32_t> canvas = Pixels(gConfirmDialog.text.image);
    EXPECT_GT(Inked(canvas), 100);
    EXPECT_EQ(canvas, ExpectedCanvas({"ABCD", "EF", "G"}, c.tops)) << c.first_line_cell;
    CloseConfirmDialog();
  }
}

TEST_F(ConfirmDialogTest, TheBuiltInGbkTextIsWrittenInItsOwnCharacterSet) {
  const std::string text = Gbk("结束游戏吗？");
  ASSERT_TRUE(IsBuiltInGbkText(text));
  OpenConfirmDialog(text, kDialogEndGame);
  std::vector<uint32_t> canvas = Pixels(gConfirmDialog.text.image);
  // The GB2312 rendering of the text at the line's place.
  TBitmap ink(400, 200);
  ink.Canvas().font = MessageFont(24);
  ink.Canvas().font.charset = FontCharset::kGb2312;
  const int x = (400 - static_cast<int>(text.size()) * 24 / 2) / 2;
  ink.Canvas().TextOut(x, 18 + 32, text);  // one line: y = 0 + 50 - 16 + 16
  int inked = 0;
  int differing = 0;
  int outlined = 0;  // the ink lies inside its outline
  for (int y = 0; y < 200; ++y) {
    for (int column = 0; column < 400; ++column) {
      // Each scan-line pixel is 4 bytes, so column * 4 reads the first byte of the pixel, compared
      // below with the canvas's low byte.
      const uint8_t grey = ink.ScanLine(y)[column * 4];
      const uint32_t pixel = canvas[static_cast<size_t>(y) * 400 + column];
      inked += grey != 0;
      differing += (pixel & 0xFF) != grey;
      // The alpha byte must be at least the grey at every one of the 400 * 200 pixels. So the
      // outline that carries the alpha covers all the ink.
      outlined += (pixel >> 24) >= grey;
    }
  }
  EXPECT_GT(inked, 200);
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(outlined, 400 * 200);
}

TEST_F(ConfirmDialogTest, ButtonsArePlacedByTheLayoutCellsAndKindTenCentresItsOk) {
  struct Case {
    int kind;
    int32_t cells[4];  // 196..199
    int yes_x, yes_y, no_x, no_y;
  };
  // With cells 10, -5, -10, 5, yes moves by (+10, -5) from (270, 354) to (280, 349), and no moves
  // by (-10, +5) to (460, 359). Kind SingleOk puts its button at the panel's centre, 200 + (400 -
  // 60) / 2 = 370.
  const Case cases[] = {
      {kDialogEndGame, {0, 0, 0, 0}, 270, 354, 470, 354},
      {kDialogEndGame, {10, -5, -10, 5}, 280, 349, 460, 359},
      {kDialogSingleOk, {0, 0, 0, 0}, 270, 354, 370, 354},
  };
  for (const Case& c : cases) {
    for (int k = 0; k < 4; ++k) gConfig[196 + k] = c.cells[k];
    OpenConfirmDialog("?", c.kind);
    const ConfirmDialogState& dialog = gConfirmDialog;
    EXPECT_EQ(dialog.panel_x, 200);
    EXPECT_EQ(dialog.panel_y, 200);
    EXPECT_EQ(dialog.yes_x, c.yes_x);
    EXPECT_EQ(dialog.yes_y, c.yes_y);
    EXPECT_EQ(dialog.no_x, c.no_x);
    EXPECT_EQ(dialog.no_y, c.no_y);
  }
}

// A dialog that asks needs its panel and its no picture (every button's hit size), and the
// picture its text names; the yes pictures fall back to the OK ones and may be left out. The
// toast, which only tells, may go without any picture.
TEST_F(ConfirmDialogTest, OnlyThePicturesTheDialogNeedsAreReportedMissing) {
  // Only the OK picture is installed. The end-game dialog is then missing its panel and its no
  // picture, while its yes pictures fall back to OK.
  InstallPictures({{"sys_panel_o1", 60, 30, 0xFF000000 | kOk}});
  const struct {
    int kind;
    const char* text;
    std::vector<std::string> reported;
  } cases[] = {
      {kDialogEndGame, "?", {"1 GRA:sys_panel がない", "1 GRA:sys_panel_n1 がない"}},
      {kDialogToast, "", {}},
      {kDialogToast, "?\n>QS_PIC", {"1 GRA:QS_PIC がない"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Reports raised while opening are read from reports.lines. Each is converted from Shift JIS
    // to UTF-8 where it decodes, and otherwise kept as it is.
    ReportLog reports;
    OpenConfirmDialog(c.text, c.kind);
    std::vector<std::string> reported;
    for (const std::string& line : reports.lines)
      reported.push_back(SjisToUtf8(line).value_or(line));
    EXPECT_EQ(reported, c.reported);
    CloseConfirmDialog();
  }
}

// The back buffer is widened to 1000 and the screen origin shifted by 100. The pointer lands one
// pixel inside yes, at (271, 355) on the panel, plus that origin in x. The origin is reset at the
// end because it is global.
TEST_F(ConfirmDialogTest, WithTheSettingThePointerMovesOntoYes) {
  gSettings[SettingMouseToButton] = 1;
  ResizeBackBuffer(1000, 600);
  gScreenOriginX = 100;
  OpenConfirmDialog("?", kDialogEndGame);
  int x = 0;
  int y = 0;
  GetMousePoint(&x, &y);
  EXPECT_EQ(x, 100 + 271);
  EXPECT_EQ(y, 355);
  gScreenOriginX = 0;
}

// During the growth the height is 2 * (frame * 200 / 16) in integer steps: 24 on frame 1, 74 on
// frame 3, 174 on frame 7. The 8th frame shows the full 200 and the buttons.
TEST_F(ConfirmDialogTest, ThePanelGrowsForSevenFramesBeforeItsButtonsShow) {
  OpenConfirmDialog("?", kDialogEndGame);
  for (int frame = 1; frame <= 7; ++frame) {
    DrawFrame();
    EXPECT_EQ(PanelHeight(), 2 * (frame * 200 / 16)) << frame;
    EXPECT_NE(PixelAt(275, 360), kYes) << "no button while growing";
  }
  DrawFrame();
  EXPECT_EQ(PanelHeight(), 200);
  EXPECT_EQ(PixelAt(275, 360), kYes);
  EXPECT_EQ(PixelAt(475, 360), kNo);
}

// One drawn frame leaves the panel still growing. A click on no then ends the growth and is taken
// as the answer at once, closing the dialog.
TEST_F(ConfirmDialogTest, AClickDuringTheGrowthEndsItAndCounts) {
  OpenConfirmDialog("?", kDialogEndGame);
  DrawFrame();
  ClickAt(475, 360);
  EXPECT_EQ(gConfirmKind, kDialogNone);
}

// The panel is white, so the red channel read at (205, 205) equals the draw alpha. Frames 1 to 7
// rise by 32 (224 on frame 7), frames 8 to 23 stay at 255, and frames 24 to 31 fall as 1023 - 32 *
// frame (255, then down to 31). Frames 32 and 33 are 0, with the toast closed after the 32nd.
TEST_F(ConfirmDialogTest, TheToastFadesInAndOutOver32Frames) {
  OpenConfirmDialog("", kDialogToast);
  EXPECT_EQ(gConfirmDialog.phase, kDialogIdle);
  std::vector<int> alphas;
  for (int frame = 1; frame <= 33; ++frame) {
    DrawFrame();
    alphas.push_back(static_cast<int>(PixelAt(205, 205) >> 16));
    if (frame == 31) {
      EXPECT_EQ(gConfirmKind, kDialogToast);
    }
  }
  std::vector<int> expected;
  for (int frame = 1; frame <= 33; ++frame) {
    expected.push_back(frame < 8    ? 32 * frame
                       : frame < 24 ? 255
                       : frame < 32 ? 1023 - 32 * frame
                                    : 0);
  }
  EXPECT_EQ(alphas, expected);
  EXPECT_EQ(alphas[7], 255) << "full on the 8th frame";
  EXPECT_EQ(gConfirmKind, kDialogNone) << "gone after the 32nd";
}

TEST_F(ConfirmDialogTest, YesBlinksAndTheDialogClosesOnThe24thFrame) {
  // The hovered slot 1 is what the save screen acts on when yes is clicked on a delete dialog, so
  // the file should be gone straight after the click.
  const std::filesystem::path slot = HoverSavedSlot();
  OpenConfirmDialog("?", kDialogDeleteSave);
  Grow();
  ClickAt(275, 360);
  EXPECT_FALSE(std::filesystem::exists(slot)) << "the save screen deleted the hovered slot";
  EXPECT_EQ(gConfirmDialog.phase, kDialogBlinking);
  ClickAt(475, 360);  // ignored while blinking
  // The yes button shows only while bit 2 of the frame number is clear: frames 1 to 3, 8 to 11 and
  // 16 to 19. It is hidden on 4 to 7, 12 to 15 and 20 to 23, and the dialog stays open until the
  // 24th draw.
  for (int frame = 1; frame <= 23; ++frame) {
    DrawFrame();
    const bool yes_shown = PixelAt(275, 360) == kYes;
    EXPECT_EQ(yes_shown, (frame & 4) == 0) << frame;
    EXPECT_EQ(gConfirmKind, kDialogDeleteSave) << frame;
  }
  DrawFrame();
  EXPECT_EQ(gConfirmKind, kDialogNone);
}

TEST_F(ConfirmDialogTest, YesOnEndGameAsksTheLoopToEndAndOnEndReplayGoesBackToTheView) {
  OpenConfirmDialog("?", kDialogEndGame);
  Grow();
  ClickAt(275, 360);
  EXPECT_EQ(gQuitRequested, 1);
  gQuitRequested = 0;
  int& returns = Calls();
  returns = 0;
  // The end-replay kind reaches the view only through this late call, so a counting lambda stands
  // in for it. It is unbound afterwards so that later tests see it unbound.
  gExtrasCalls.ReturnToView.Bind([] { ++Calls(); });
  OpenConfirmDialog("?", kDialogEndReplay);
  Grow();
  ClickAt(275, 360);
  EXPECT_EQ(returns, 1);
  gExtrasCalls.ReturnToView.Unbind();
}

TEST_F(ConfirmDialogTest, YesOnBackToTitleJumpsToTheTitleScriptAndClosesAtOnce) {
  ScriptAssembler title_script;
  title_script.End();
  // The script archive is replaced with one holding an STITLE script that only ends. Jumping to
  // the title then leaves slot 0 at STITLE with its pc at 0.
  stage_.AddFile("zt_scr.zlk", WriteScriptArchive({{"STITLE", title_script.Build()}}, false));
  ASSERT_EQ(LoadArchiveTables(), 0);
  gSystemVariables[SysPlayState] = 1;
  // The wait for the fade to black draws frames until it ends; here the first one ends it.
  gStageCalls.DrawScreen.Bind([] { gEffectRunning = 0; });
  OpenConfirmDialog("?", kDialogBackToTitle);
  Grow();
  ClickAt(275, 360);
  EXPECT_EQ(gConfirmKind, kDialogNone);
  EXPECT_EQ(gSystemVariables[SysPlayState], 0);
  EXPECT_EQ(gScriptSlots[0].name, "STITLE");
  EXPECT_EQ(gScriptSlots[0].pc, 0);
  gStageCalls.DrawScreen.Unbind();
}

TEST_F(ConfirmDialogTest, OnlyTheButtonsAKindShowsCanBeHovered) {
  // The hover sound's effect is staged so that hovers play system sounds. The ring holds 4
  // handles, so the expected count is capped at 4 with std::min.
  stage_.AddEffect(0, "SSE04.ogg", 1000);
  struct Case {
    int kind;
    int32_t on_yes;
    int32_t on_no;
  };
  // End game has buttons at both places. SingleOk has only its centred OK, and name entry only the
  // no-or-OK place. The toast has no buttons, so no hover is ever recorded for it.
  const Case cases[] = {
      {kDialogEndGame, kYesButton, kNoOrOkButton},
      {kDialogSingleOk, kNoButton, kNoButton},  // its OK sits between the two places
      {kDialogNameEntry, kNoButton, kNoOrOkButton},
      {kDialogToast, kNoButton, kNoButton},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    OpenConfirmDialog("?", c.kind);
    Grow();
    int played = SystemSoundsPlayed();
    MoveTo(275, 360);
    EXPECT_EQ(gConfirmDialog.hovered, c.on_yes);
    MoveTo(475, 360);
    EXPECT_EQ(gConfirmDialog.hovered, c.on_no);
    MoveTo(476, 361);  // the same button: no sound
    const int hovers = (c.on_yes != kNoButton) + (c.on_no != kNoButton);
    EXPECT_EQ(SystemSoundsPlayed(), std::min(played + hovers, 4));
    CloseConfirmDialog();
  }
  // Kind SingleOk's OK sits at x 370 to 430. Hovering it at 375 records kNoOrOkButton and draws
  // the darker hovered blue.
  OpenConfirmDialog("?", kDialogSingleOk);
  Grow();
  MoveTo(375, 360);
  EXPECT_EQ(gConfirmDialog.hovered, kNoOrOkButton);
  DrawFrame();
  EXPECT_EQ(PixelAt(375, 360), kOkHovered);
}

TEST_F(ConfirmDialogTest, NoHoverWhileGrowing) {
  OpenConfirmDialog("?", kDialogEndGame);
  MoveTo(275, 360);
  EXPECT_EQ(gConfirmDialog.hovered, kNoButton);
}

TEST_F(ConfirmDialogTest, ARightPressCancelsEveryKind) {
  // The cancel sound's effect is staged; each right press should add exactly one played system
  // sound, capped at the ring's 4.
  stage_.AddEffect(0, "SSE02.ogg", 1000);
  const std::filesystem::path slot = HoverSavedSlot();
  gConfigTexts[1] = "KEPT";
  gNameEntryMode = 1;
  // The loop covers every kind from kDialogNameEntry to kDialogSingleOk. The right press comes
  // before any growth frame, and afterwards no kind's yes action has run: the slot file, the quit
  // flag and name text 1 are unchanged.
  for (int kind = kDialogNameEntry; kind <= kDialogSingleOk; ++kind) {
    OpenConfirmDialog("?", kind);
    const int played = SystemSoundsPlayed();
    ClickAt(275, 360, 2);  // on yes, where there is one
    EXPECT_EQ(gConfirmKind, kDialogNone) << kind;
    EXPECT_EQ(SystemSoundsPlayed(), std::min(played + 1, 4)) << kind;
  }
  EXPECT_TRUE(std::filesystem::exists(slot));
  EXPECT_EQ(gQuitRequested, 0);
  EXPECT_EQ(gConfigTexts[1], "KEPT");
}

TEST_F(ConfirmDialogTest, OkOfKindTenClosesLikeACancel) {
  OpenConfirmDialog("?", kDialogSingleOk);
  Grow();
  // (300, 360) lies within the yes place (270 to 330), but this kind draws nothing there, so the
  // click is ignored.
  ClickAt(300, 360);  // the yes place holds no button
  EXPECT_EQ(gConfirmKind, kDialogSingleOk);
  ClickAt(375, 360);
  EXPECT_EQ(gConfirmKind, kDialogNone);
}

TEST_F(ConfirmDialogTest, AFrameSequenceRefusesTheDialogAndASecondOneReplacesTheFirst) {
  // A non-zero animation rate makes the open refuse the dialog. After a second open,
  // GetSoftImageSize on the first panel's handle returning -1 shows that image was freed.
  gAnimRate = 30;
  OpenConfirmDialog("?", kDialogEndGame);
  EXPECT_EQ(gConfirmKind, kDialogNone);
  gAnimRate = 0;
  OpenConfirmDialog("?", kDialogEndGame);
  const int first_panel = gConfirmDialog.panel.image;
  OpenConfirmDialog("?", kDialogToast);
  EXPECT_EQ(gConfirmKind, kDialogToast);
  EXPECT_EQ(GetSoftImageSize(first_panel, nullptr, nullptr), -1) << "the first one's freed";
}

TEST_F(ConfirmDialogTest, APictureNamedByTheLastLineIsShownInsteadOfText) {
  InstallPictures([] {
    std::vector<FlatPicture> pictures = DefaultPictures();
    pictures.push_back({"dlg_pic", 40, 20, 0xFF808080});
    return pictures;
  }());
  // With the first field at 100, the 40-pixel picture is centred on x = 200 + 100, so it starts at
  // 280. Column 279 still shows the panel.
  gConfirmPicture = {100, 30, 1};
  OpenConfirmDialog("ignored\n>dlg_pic", kDialogEndGame);
  EXPECT_TRUE(gConfirmDialog.picture);
  EXPECT_EQ(gConfirmDialog.text_width, 40);
  Grow();
  // Centred on x: from 200 + 100 - 20.
  EXPECT_EQ(PixelAt(280, 235), 0x808080u);
  EXPECT_EQ(PixelAt(279, 235), kPanel);
  CloseConfirmDialog();
  // A last line naming a picture that does not exist leaves the panel empty, with no text drawn in
  // its place.
  OpenConfirmDialog(">missing", kDialogEndGame);
  Grow();
  EXPECT_EQ(PixelAt(280, 235), kPanel) << "an empty panel";
}

TEST_F(ConfirmDialogTest, MissingYesPicturesFallBackToOk) {
  // Neither yes picture is installed, so the yes place draws the OK picture's blue, while no keeps
  // its own red.
  InstallPictures({{"sys_panel", 400, 200, 0xFFFFFFFF},
                   {"sys_panel_n1", 60, 30, 0xFFFF0000},
                   {"sys_panel_o1", 60, 30, 0xFF0000FF}});
  OpenConfirmDialog("?", kDialogDeleteSave);
  Grow();
  EXPECT_EQ(PixelAt(275, 360), kOk);
  EXPECT_EQ(PixelAt(475, 360), kNo);
}

TEST_F(ConfirmDialogTest, ClosingFreesTheGraphsAndAfterALostDeviceTheyAreMadeAgain) {
  OpenConfirmDialog("?", kDialogEndGame);
  const int graph = gConfirmDialog.panel.graph;
  // Rebuilding the graphs makes a new handle for the panel, as after a lost device. Closing then
  // sets the graph and text image handles to -1 and clears the kind.
  BuildConfirmDialogGraphs();
  EXPECT_NE(gConfirmDialog.panel.graph, graph);
  EXPECT_NE(gConfirmDialog.panel.graph, -1);
  CloseConfirmDialog();
  EXPECT_EQ(gConfirmDialog.panel.graph, -1);
  EXPECT_EQ(gConfirmDialog.text.image, -1);
  EXPECT_EQ(gConfirmKind, kDialogNone);
}

}  // namespace
