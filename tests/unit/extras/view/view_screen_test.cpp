/*
 * Tests the view screen through ViewPageTest. That fixture installs kView (a common section with a
 * music selector, a gallery, a replay page and a music room) with flat-colour pictures. It then
 * marks EV01, EV03 and EV05 seen, sets global flag 10 and opens one page. Each test points and
 * clicks at coordinates taken from kView's boxes. It then checks scene mode, page and screen
 * state, system variables, sounds and drawn pixels. Expected colours come from Blended and Grey,
 * which reproduce how the soft images combine pictures; one test draws digits with no fixture at
 * all.
 */
#include "extras/view/view_screen.h"

#include <gtest/gtest.h>

#include "extras/replay_origin.h"
#include "extras/seltree/seltree_definition.h"
#include "extras/view/scene_replay.h"
#include "platform/draw.h"
#include "script/call_stack.h"
#include "script/script_slots.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/wady_player.h"
#include "stage/transitions/screen_transition.h"
#include "view_screen_fixture.h"

namespace {

// These are the fill colours of the pictures below, so one pixel tells which picture was drawn
// there.
constexpr uint32_t kBase = 0xFF000080u;
constexpr uint32_t kLit = 0xFFFF8000u;
constexpr uint32_t kThumb1 = 0xFF30C060u;
constexpr uint32_t kThumb2 = 0xFF306090u;
constexpr uint32_t kPlate = 0xFF404040u;
constexpr uint32_t kPlate2 = 0xFF0000FFu;

const std::vector<FlatPicture> kPictures = {
    {"BASE", 800, 600, kBase},    {"LIT", 800, 600, kLit},      {"THM1", 100, 80, kThumb1},
    {"THM2", 100, 80, kThumb2},   {"PLATE", 100, 80, kPlate},   {"PLATE2", 50, 40, kPlate2},
    {"TRA", 20, 20, 0xFF111111u}, {"TRB", 20, 20, 0xFF222222u}, {"TRC", 20, 20, 0xFF333333u},
    {"MBASE", 800, 600, kBase},   {"MLIT", 800, 600, kLit}};

// An entry's box is its position plus THM_SIZE: entry 2 at 120,10 covers 120..220 by 10..90, so
// (150,50) lands in it. Button lines give x1,y1,x2,y2, so NEXT spans 10..60 by 500..540 and
// (20,510) clicks it.
const std::vector<std::string> kView = {
    ":VIEW_0", "{", "M1:700,0,750,20", "M3:750,0,800,20", "TRACKS:600,500,TRA,TRB,TRC",
    "TR_LIMITED:2,20", "TR_PREV:600,550,640,580", "TR_NEXT:700,550,740,580", "}",
    // A gallery of two sets: entry 1 partly seen, 2 seen, 3 locked, 50 seen.
    ":VIEW_1", "{", "TYPE:0", "GRA:BASE,LIT", "SET:2", "MUSIC:2", "THM_SIZE:100,80", "1:10,10",
    "2:120,10", "3:230,10", "50:340,10", "NEXT:10,500,60,540", "PREV:70,500,120,540",
    "EXIT:130,500,180,540", "HIDE:190,500,240,540", "P1:300,500,340,540", "P3:350,500,390,540",
    "PLATE:PLATE", "PLATE2:PLATE2", "CAPTION:10,560,0,0", "}", "0:THM1,EV01,EV02", "0:THM2,EV03",
    "0:THM1,EV04", "50:THM1,EV05", "}", "0:THM2,EV06", "}",
    // Replays: SCN from L1 (flag 10 set), a script that is not there.
    ":VIEW_2", "{", "TYPE:1", "SET:1", "THM_SIZE:100,80", "1:10,10", "2:120,10", "}",
    "0:10,SCN.L1,ONE,THM1", "0:10,NOPE,TWO,THM1", "}",
    // The music room: three tracks.
    ":VIEW_3", "{", "TYPE:3", "GRA:MBASE,MLIT", "THM_SIZE:100,80", "1:10,10", "2:120,10",
    "3:230,10", "NEXT:10,500,60,540", "PREV:70,500,120,540", "PAUSE:130,500,180,540",
    "PLAY:190,500,240,540", "STOP:250,500,300,540", "EXIT:310,500,360,540", "}", "}"};

// The opaque copy of the soft-image blend: each channel (255 x c) >> 8.
uint32_t Blended(uint32_t colour) {
  uint32_t result = 0xFF000000u;
  // Each colour channel is scaled by 255 and shifted down 8, and alpha is forced opaque. For
  // example, 0x80 gives 128 * 255 = 32640, and 32640 >> 8 = 127 = 0x7F.
  for (int shift : {0, 8, 16}) result |= ((((colour >> shift) & 0xFF) * 255) >> 8) << shift;
  return result;
}

uint32_t Grey(uint32_t colour) {
  // The integer mean of the three channels. For kThumb2 that is (48 + 96 + 144) / 3 = 96, giving
  // 0xFF606060.
  uint32_t v = (((colour >> 16) & 0xFF) + ((colour >> 8) & 0xFF) + (colour & 0xFF)) / 3;
  return 0xFF000000u | v << 16 | v << 8 | v;
}

class ViewPageTest : public ViewScreenTest {
 protected:
  // Without the music selector (TRACKS) when asked, so that a page plays its MUSIC.
  void Open(int view, bool tracks = true) {
    std::vector<std::string> lines = kView;
    if (!tracks)
      std::erase_if(lines, [](const std::string& line) { return line.starts_with("TRACKS"); });
    // SCN has code before label L1, so a replay started from L1 lands on a non-zero pc, which the
    // replay test checks.
    Install(lines, kPictures, {{"SCN", CompileSourceIn(scn_dir_, "SCN", "@END\n:L1\n@END\n")}});
    // Flag 10 matches the 10 that both replay lines of view 2 carry.
    for (const char* seen : {"EV01", "EV03", "EV05"}) SetSeenFlag(CgMasterIndex(seen));
    SetGlobalFlag(10);
    OpenView(view);
    ASSERT_EQ(gSceneMode, kSceneView);
  }
  TempDir scn_dir_;
};

TEST_F(ViewPageTest, OpeningTakesTheReturnPointAndFadesInWithItsMusic) {
  Open(1);
  EXPECT_EQ(gSystemVariables[SysCurrentBgm], 0) << "a page with the selector plays no MUSIC";
  LeaveView();
  // Opened again without TRACKS, so view 1's MUSIC:2 is played.
  Open(1, false);
  EXPECT_EQ(gViewReturnPoint.script, "MAIN");
  EXPECT_EQ(gTransition.type, 2);
  EXPECT_EQ(gSystemVariables[SysCurrentBgm], 2);
  // Stream state 1 is playing; the music room test shows 0 for stopped and 2 for paused.
  EXPECT_EQ(gBgmStreamState, 1);
  int w = 0;
  int h = 0;
  // CAPTION gives a size of 0,0, yet the caption image takes kCaptionWidth by kCaptionHeight.
  GetSoftImageSize(gViewScreen.caption.image, &w, &h);
  EXPECT_EQ(w, kCaptionWidth);
  EXPECT_EQ(h, kCaptionHeight);
}

TEST_F(ViewPageTest, SeenEntriesAreGreyOnTheBaseInColourOnTheHighlightWithTheirPlates) {
  Open(1);
  const ViewScreen& screen = gViewScreen;
  // Entry 2 (EV03 seen) shows its thumbnail in grey on the base image and in colour on the
  // highlight.
  EXPECT_EQ(SoftPixel(screen.base.image, 150, 50), Grey(kThumb2)) << "seen";
  EXPECT_EQ(SoftPixel(screen.lit.image, 150, 50), Blended(kThumb2));
  // Entry 1 is partly seen: EV01 is seen but EV02 is not. Its 50 x 40 PLATE2 covers 10..60 by
  // 10..50, so (20,20) shows the plate. (90,70) lies outside the plate and still shows THM1 in
  // grey.
  EXPECT_EQ(SoftPixel(screen.base.image, 20, 20), Blended(kPlate2)) << "partly seen";
  EXPECT_EQ(SoftPixel(screen.lit.image, 20, 20), Blended(kPlate2));
  EXPECT_EQ(SoftPixel(screen.base.image, 90, 70), Grey(kThumb1));
  // Entry 3 is locked: PLATE covers it on the base only, and the highlight keeps plain LIT.
  EXPECT_EQ(SoftPixel(screen.base.image, 240, 20), Blended(kPlate)) << "locked";
  EXPECT_EQ(SoftPixel(screen.lit.image, 240, 20), kLit);
}

// Each picture a page names and the title lacks is reported: a track image, a plate, a page
// image; the page's lit2, which it leaves unnamed, is not asked for.
TEST_F(ViewPageTest, PicturesThePageNamesAndTheTitleLacksAreReported) {
  std::vector<FlatPicture> pictures = kPictures;
  std::erase_if(pictures, [](const FlatPicture& picture) {
    return picture.name == "TRB" || picture.name == "PLATE2" || picture.name == "LIT";
  });
  Install(kView, pictures);
  OpenView(1);
  // Comparing the whole vector fixes the order and shows that nothing else is reported, such as
  // the unnamed lit2.
  EXPECT_EQ(reports,
            (std::vector<std::string>{"GRA:TRB がない", "GRA:PLATE2 がない", "GRA:LIT がない"}));
}

TEST_F(ViewPageTest, HoveringAnEntryPlaysOneSoundAndEntryFiftyAnswersToo) {
  Open(1);
  // (350,20) falls in entry 50's box, which starts at 340,10.
  PointAt(350, 20);
  EXPECT_EQ(gViewScreen.hovered, 50);
  EXPECT_EQ(SoundsPlayed(), 1);
  PointAt(360, 30);
  EXPECT_EQ(SoundsPlayed(), 1) << "moving within it";
  PointAt(500, 300);
  EXPECT_EQ(gViewScreen.hovered, 0);
  EXPECT_EQ(SoundsPlayed(), 1) << "empty space";
  // Entry 3 covers 230..330 but holds only unseen EV04.
  PointAt(250, 20);
  EXPECT_EQ(gViewScreen.hovered, 0) << "a locked entry does not answer";
}

TEST_F(ViewPageTest, AnEntryFadesOverSixteenFramesAButtonOverEightNoneWithFadeType) {
  Open(1);
  const uint32_t lit = Blended(kThumb2);
  const uint32_t base = Grey(kThumb2);
  PointAt(150, 50);
  EXPECT_EQ(DrawnAt(150, 50), lit);
  PointAt(500, 300);
  // Each DrawnAt draws one frame. After leaving the entry its weight falls 16 per frame: c = 16
  // gives 256, capped at 255, which is fully lit, and c = 0 gives base.
  for (int c = 16; c >= 0; --c) {
    EXPECT_EQ(DrawnAt(150, 50), ReferenceBlend(lit, base, std::min(255, c * 16) / 255.0)) << c;
  }
  PointAt(20, 510);
  EXPECT_EQ(DrawnAt(20, 510), kLit);
  PointAt(500, 300);
  // A button fades twice as fast, so only even c values occur: eight frames from lit to base.
  for (int c = 16; c >= 0; c -= 2) {
    EXPECT_EQ(DrawnAt(20, 510), ReferenceBlend(kLit, kBase, std::min(255, c * 16) / 255.0)) << c;
  }
  gViewPage.fade_type = 1;
  PointAt(150, 50);
  DrawView();
  PointAt(500, 300);
  // With fade_type 1 the change shows one frame late, then jumps straight to base with no steps
  // between.
  EXPECT_EQ(DrawnAt(150, 50), lit) << "drawn once more";
  EXPECT_EQ(DrawnAt(150, 50), base);
}

TEST_F(ViewPageTest, NextAndPrevWrapAndATabPastTheSetsShowsAnEmptySet) {
  Open(1);
  ClickAt(20, 510);
  EXPECT_EQ(gViewPage.current_set, 1);
  ClickAt(20, 510);
  EXPECT_EQ(gViewPage.current_set, 0) << "NEXT on the last";
  ClickAt(80, 510);
  EXPECT_EQ(gViewPage.current_set, 1) << "PREV on the first";
  EXPECT_EQ(gViewPage.page_memory[1], 1);
  // P3 selects set index 2, past the two sets the gallery defines; the page opens it empty instead
  // of refusing.
  ClickAt(360, 510);
  EXPECT_EQ(gViewPage.current_set, 2);
  PointAt(150, 50);
  EXPECT_EQ(gViewScreen.hovered, 0) << "nothing in it";
  EXPECT_EQ(DrawnAt(310, 510), kBase) << "P1 is not the current tab";
  EXPECT_EQ(DrawnAt(355, 510), kLit) << "P3 is";
}

TEST_F(ViewPageTest, HideMakesTheNextClickOnlyShowTheControls) {
  Open(1);
  ClickAt(200, 510);
  EXPECT_EQ(gViewScreen.controls_hidden, 1);
  // While hidden, this click only restores the controls; the NEXT under it is not acted on.
  ClickAt(20, 510);
  EXPECT_EQ(gViewScreen.controls_hidden, 0);
  EXPECT_EQ(gViewPage.current_set, 0) << "NEXT did nothing";
}

TEST_F(ViewPageTest, LeavingStopsSavingUntilTheScriptSaysOtherwise) {
  for (int buttons : {1, 2}) {
    SCOPED_TRACE(buttons);
    Open(1);
    gSystemVariables[SysSaveControl] = 0;
    // Button 1 at (140,510) hits EXIT; button 2 is a right click in empty space. Both must leave
    // the page the same way.
    ClickAt(buttons == 1 ? 140 : 500, buttons == 1 ? 510 : 300, buttons);  // EXIT, right click
    EXPECT_EQ(gSceneMode, kSceneScript);
    EXPECT_EQ(gSystemVariables[SysSaveControl], 2);
    EXPECT_EQ(gSystemVariables[SysCurrentBgm], -500);
    EXPECT_FALSE(gViewScreen.open);
  }
  gSystemVariables[SysSaveControl] = 0;
  // LeaveView with no page open leaves the save control alone.
  LeaveView();
  EXPECT_EQ(gSystemVariables[SysSaveControl], 0) << "no page open: nothing but the menu item";
}

TEST_F(ViewPageTest, TheSelectorStepsOverLockedTracksAndKeepsItsTrackWhenAllAreLocked) {
  Open(1);
  ClickAt(710, 560);
  EXPECT_EQ(gViewScreen.current_track, 1) << "TR_NEXT from none";
  EXPECT_EQ(gSystemVariables[SysCurrentBgm], 1);
  ClickAt(710, 560);
  // Track 2 is locked, so NEXT from 1 goes straight to 3.
  EXPECT_EQ(gViewScreen.current_track, 3) << "track 2 is locked";
  // Put back to no track so that TR_PREV's start from none can be checked.
  gViewScreen.current_track = 0;
  ClickAt(610, 560);
  EXPECT_EQ(gViewScreen.current_track, 3) << "TR_PREV from none: the last unlocked";
  ClickAt(610, 560);
  EXPECT_EQ(gViewScreen.current_track, 1);
  // With every track locked, both directions keep track 1.
  gViewPage.common.track_locked.fill(true);
  ClickAt(710, 560);
  ClickAt(610, 560);
  EXPECT_EQ(gViewScreen.current_track, 1) << "all locked";
}

TEST_F(ViewPageTest, TheMusicRoomButtonsFollowTheStream) {
  Open(3);
  EXPECT_EQ(gBgmStreamState, 0) << "the music room starts no music";
  // (130,20) falls in entry 2's box (120..220), which plays track 2.
  ClickAt(130, 20);
  EXPECT_EQ(gSystemVariables[SysCurrentBgm], 2);
  EXPECT_EQ(gBgmStreamState, 1);
  ClickAt(200, 510);
  EXPECT_EQ(gBgmStreamState, 0) << "PLAY while playing stops";
  ClickAt(200, 510);
  EXPECT_EQ(gBgmStreamState, 1) << "PLAY again starts the track";
  EXPECT_EQ(gSystemVariables[SysCurrentBgm], 2);
  ClickAt(140, 510);
  EXPECT_EQ(gBgmStreamState, 2) << "PAUSE";
  ClickAt(200, 510);
  EXPECT_EQ(gBgmStreamState, 1) << "PLAY while paused resumes";
  ClickAt(260, 510);
  EXPECT_EQ(gBgmStreamState, 0) << "STOP";
  // PREV from track 2 gives 1. PREV again wraps below 1 to entry 3, the last one, and NEXT from
  // there wraps back to 1.
  ClickAt(80, 510);
  EXPECT_EQ(gViewScreen.current_track, 1);
  ClickAt(80, 510);
  EXPECT_EQ(gViewScreen.current_track, 3) << "PREV below 1";
  ClickAt(20, 510);
  EXPECT_EQ(gViewScreen.current_track, 1) << "NEXT past the entries";
  ClickAt(320, 510);
  EXPECT_EQ(gSystemVariables[SysCurrentBgm], 0) << "the music room's EXIT stops the music";
}

TEST_F(ViewPageTest, TheCurrentTrackPulsesOverSixtyFourFrames) {
  Open(3);
  ClickAt(20, 20);
  PointAt(500, 300);
  for (int frame = 0; frame < 70; ++frame) {
    DrawView();
    // The pulse is a triangle over 64 frames: v climbs 0..31, then 63 - v falls back, and the
    // weight is 8v. So frame 20 blends at 160/255 and frame 40 at (63 - 40) * 8 = 184/255.
    int v = gViewScreen.frame_counter % 64;
    if (v >= 32) v = 63 - v;
    ASSERT_EQ(ScreenPixel(20, 20), ReferenceBlend(kLit, kBase, std::min(255, 8 * v) / 255.0))
        << gViewScreen.frame_counter;
    ASSERT_EQ(ScreenPixel(200, 510), ScreenPixel(20, 20)) << "PLAY while playing";
  }
  // Track 30 matches no entry of the music room, so nothing pulses.
  gSystemVariables[SysCurrentBgm] = 30;
  EXPECT_EQ(DrawnAt(20, 20), kBase) << "a track outside the entries pulses nothing";
}

TEST_F(ViewPageTest, AReplayRunsFromItsLabelAndReturnsToTheSamePage) {
  Open(2);
  // Set 0 makes (20,20) land on the first replay entry, SCN from L1.
  gViewPage.current_set = 0;
  // MAIN's pc is kept to check that the return restores it exactly.
  int32_t pc = gScriptSlots[0].pc;
  ClickAt(20, 20);
  EXPECT_EQ(gSceneMode, kSceneScript);
  EXPECT_EQ(gScriptSlots[0].name, "SCN");
  EXPECT_EQ(gCallDepth, 1);
  EXPECT_EQ(gSystemVariables[SysPlayState], kReplay);
  EXPECT_EQ(gSystemVariables[SysSaveControl], 2);
  EXPECT_EQ(gReplayOrigin, ReplayOrigin::kPage);
  EXPECT_GT(gScriptSlots[0].pc, 0) << "from L1";
  ReturnToView();
  EXPECT_EQ(gSceneMode, kSceneView);
  EXPECT_EQ(gViewPage.view, 2);
  EXPECT_EQ(gScriptSlots[0].name, "MAIN");
  EXPECT_EQ(gScriptSlots[0].pc, pc);
  EXPECT_EQ(gSystemVariables[SysPlayState], 0);
  EXPECT_EQ(gReplayOrigin, ReplayOrigin::kNone);
}

TEST_F(ViewPageTest, AReplayWhoseScriptIsMissingKeepsThePage) {
  Open(2);
  // (130,20) is the second entry, whose script NOPE is absent; the page stays open and the error
  // names the script.
  ClickAt(130, 20);
  EXPECT_EQ(gSceneMode, kSceneView);
  EXPECT_TRUE(Reported("NOPE"));
  EXPECT_EQ(gSystemVariables[SysPlayState], 0);
}

// Right-aligned in d cells (1..4, else 3) of the strip's width, a space leaving its cell alone.
TEST(ViewDigits, NumbersAreRightAlignedFromTheStrip) {
  ResizeBackBuffer(200, 40);
  // Cells the digits leave alone keep the cleared pixel, which reads back as -1.
  ClearDrawScreen();
  gViewPage.digit_width = 10;
  gViewPage.digit_height = 10;
  // A strip of ten 10-pixel rows with digit d in row d. Each pixel's low byte is d + 1, so
  // subtracting 1 recovers the digit.
  gViewScreen.digit_graph = MakeGraphOfPixels(
      10, 100, [](int, int y) { return 0xFF000000u | static_cast<uint32_t>(y / 10 + 1); });
  // 42 in 3 cells fills x 0..30 as a space, then 4, then 2.
  DrawViewDigits(42, 3, 0, 0);
  // A count of 9 falls back to 3 cells, so 7 lands in the third cell at x 20..30.
  DrawViewDigits(7, 9, 0, 20);
  auto digit = [](int x, int y) { return static_cast<int>(ScreenPixel(x, y) & 0xFF) - 1; };
  EXPECT_EQ(digit(5, 5), -1) << "a space";
  EXPECT_EQ(digit(15, 5), 4);
  EXPECT_EQ(digit(25, 5), 2);
  EXPECT_EQ(digit(15, 25), -1) << "9 digits count as 3";
  EXPECT_EQ(digit(25, 25), 7);
}

TEST_F(ViewPageTest, ATreeReplayEndsInTheTreeNotOnAPage) {
  Open(1);
  LeaveView();
  gSelTreeReturn.script = "MAIN";
  gSelTreeReturn.pc = 3;
  // pc 0 differs from the tree's return pc of 3, so the check shows where execution resumed.
  gScriptSlots[0].pc = 0;
  gSystemVariables[SysPlayState] = kReplay;
  gReplayOrigin = ReplayOrigin::kTree;
  // With origin kTree, ReturnToView resumes at gSelTreeReturn instead of reopening a page, yet
  // still clears the replay state.
  ReturnToView();
  EXPECT_EQ(gScriptSlots[0].pc, 3) << "the tree's CONTINUE went back to where SELTREE was";
  EXPECT_NE(gSceneMode, kSceneView);
  EXPECT_EQ(gSystemVariables[SysPlayState], 0);
  EXPECT_EQ(gReplayOrigin, ReplayOrigin::kNone);
}

}  // namespace
