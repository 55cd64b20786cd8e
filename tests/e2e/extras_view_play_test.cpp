// The extras pages as an author writes them: "_view" and the scripts compiled by zoltc, pictures
// and music packed by zlk, played headless with scripted input. What the player sees (shots and
// goldens), hears (the mix) and leaves behind (the sequence log, save00.sav).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "e2e_title.h"
#include "sound_fixtures.h"
#include "system_data_bits.h"

namespace {

// Five pages. VIEW_0 holds only the tab rectangles M1..M4 along the top right (x 600..640,
// 650..690, 700..740, 750..790, y 0..30), which the tests click to reach views 1 to 4. For
// example, a click at 720,10 falls in M3 and opens the music room. In each later page the first
// brace block is the header and each further block is a set of entries.
const char* const kView =
    "#RULE_VIEWER\n"
    ":VIEW_0\n{\nM1:600,0,640,30\nM2:650,0,690,30\nM3:700,0,740,30\nM4:750,0,790,30\n}\n"
    // A gallery over two sets: thumbnails (header GRA), plates, counts in the glyph font,
    // the percentage picture and a caption in the sized font.
    ":VIEW_1\n{\nTYPE:0\nGRA:BASE1,LIT1\nSET:2\nTHM_SIZE:120,90\n1:40,40\n2:200,40\n3:360,40\n"
    "50:520,40\nNEXT:40,500,140,560\nPREV:160,500,260,560\nHIDE:280,500,380,560\n"
    "EXIT:640,500,760,560\nP1:400,500,440,540\nP2:450,500,490,540\nP3:500,500,540,540\n"
    "CAPTION:40,440,0,0\nCAP_FONTSIZE:24\nPER_NUM:100\nPER_POS:600,200\nSABUN_TYPE:1\n"
    "SABUN_POS:0,92\nSABUN_FONT:GLYPHS\nPLATE:PLATE\nPLATE2:PLATE2\n}\n"
    "0:THM1,EV01,EV02\n0:THM2,EV03\n0:THM3,EV04\n50:THM4,EV05,EV06\n}\n"
    "{\n0:THM2,EV07\n}\n"
    // Replays on the second set; the page's music.
    ":VIEW_2\n{\nTYPE:1\nSET:2\nMUSIC:1\nTHM_SIZE:120,90\n1:40,40\n2:200,40\n3:360,40\n"
    "4:520,40\nNEXT:40,500,140,560\n}\n{\nGRA:BASE2,LIT2B\n}\n"
    "{\nGRA:BASE2,LIT2B\n0:10,SCN.L1,FROM L1,THM1\n0:10,SCN,FROM START,THM2\n"
    "0:10,SCX,EXIT KAISO,THM3\n0:10,SCJ,JUMP,THM4\n}\n"
    // The music room.
    ":VIEW_3\n{\nTYPE:3\nGRA:MBASE,MLIT\nTHM_SIZE:120,90\n1:40,40\n2:200,40\n"
    "NEXT:40,500,140,560\nPREV:160,500,260,560\nPAUSE:280,500,380,560\n"
    "PLAY:400,500,500,560\nSTOP:520,500,620,560\nEXIT:640,500,760,560\n}\n"
    // Counts in the debug font, right-aligned; seen and total from the digit strip; no fade-out.
    ":VIEW_4\n{\nTYPE:0\nSET:1\nTHM_SIZE:120,90\n1:40,40\n2:200,40\nFADETYPE:1\n"
    "PER_NUM:DIGITS\nPER_POS:600,200\nPER_MPOS:600,240\nSABUN_TYPE:2\nSABUN_POS:120,92\n}\n"
    "{\nGRA:BASE1,LIT1,LIT2\n0:EV01,EV02\n0:EV03\n}\n";

// Cells stacked vertically, cell k a bar k + 1 pixels wide (clipped to the cell).
std::vector<uint8_t> Bars(int width, int cell_height, int cells) {
  // A pixel is opaque white when x <= y / cell_height and fully transparent otherwise. With
  // cell_height 10, row 25 is in cell 2, so columns 0..2 are white. In GLYPHS (width 8, 11 cells)
  // cells 7 to 10 are white across the whole width.
  return PictureOf(width, cell_height * cells,
                   [cell_height](int x, int y) { return x <= y / cell_height ? 0xFFFFFFFFu : 0u; });
}

// One tone a track, as zlk packs music from WAV.
void PackMusic(E2eTitle& title) {
  // Tool runs in the work folder, so both the archive path and the WAV names written below are
  // taken from there.
  std::vector<std::string> args = {"pack-music", "title/zt_bgm.zlk"};
  for (int track = 1; track <= 2; ++track) {
    std::string name = "track" + std::to_string(track) + ".wav";
    // Each track is a single tone whose frequency is 300.0 * track, so the two tracks differ.
    title.WriteWork(name, WavBytes(22050, 1, SineWave(22050, 300.0 * track, 12000, 22050 * 10)));
    args.push_back(name);
  }
  ProcessRun pack = title.Tool("zlk", args);
  // An ASSERT in a void helper returns only from PackMusic; the constructor still goes on, but the
  // failure is recorded for the test.
  ASSERT_EQ(pack.status, 0) << pack.output;
}

void AddPictures(E2eTitle& title) {
  title.AddFlatPicture("BASE1", 800, 600, 0x102040);
  title.AddFlatPicture("LIT1", 800, 600, 0xE08020);
  title.AddFlatPicture("LIT2", 800, 600, 0x20E080);
  title.AddFlatPicture("BASE2", 800, 600, 0x301030);
  title.AddFlatPicture("LIT2B", 800, 600, 0xC0C040);
  title.AddFlatPicture("MBASE", 800, 600, 0x203020);
  title.AddFlatPicture("MLIT", 800, 600, 0x40F0F0);
  title.AddFlatPicture("THM1", 120, 90, 0x30C060);
  title.AddFlatPicture("THM2", 120, 90, 0x306090);
  title.AddFlatPicture("THM3", 120, 90, 0xC03060);
  title.AddFlatPicture("THM4", 120, 90, 0x9060F0);
  // PLATE is half-transparent grey (alpha 0xA0) and PLATE2 is red at alpha 0xC0, so the shots show
  // them blended over what lies beneath.
  title.AddPicture("PLATE", 120, 90, PictureOf(120, 90, [](int, int) { return 0xA0404040u; }));
  title.AddPicture("PLATE2", 60, 45, PictureOf(60, 45, [](int, int) { return 0xC0FF2020u; }));
  // Stacked strips of 10-row cells, named in kView by SABUN_FONT:GLYPHS and PER_NUM:DIGITS.
  title.AddPicture("GLYPHS", 8, 110, Bars(8, 10, 11));
  title.AddPicture("DIGITS", 10, 100, Bars(10, 10, 10));
  title.AddFlatPicture("percent057", 60, 30, 0xF0F0F0);
}

// The extras title: _start marks pictures seen, sets the replays' flag and opens view 1; the
// replays and what they call log themselves through the sequence log.
class ViewTitle {
 public:
  ViewTitle() {
    // All five default volumes are set to 255.
    title.WriteConfig(E2eTitle::DefaultFields() + "default_volumes = 255, 255, 255, 255, 255\n");
    AddPictures(title);
    title.PackPictures();
    PackMusic(title);
    title.AddSource("_view", kView);
    // These mark EV01, EV03, EV05 and EV06 as seen and set global flag 10. After the viewer
    // closes, S0=2 jumps to LEFT2; LeavingTheExtrasLeavesSavingOff relies on this after a click on
    // EXIT.
    title.AddSource("_start",
                    "@GRA_ENTRY EV01\n@GRA_ENTRY EV03\n@GRA_ENTRY EV05\n@GRA_ENTRY EV06\n"
                    "@FLAGSET E,10,10,1\n@VIEWER 1\n@IF S0=2 @JMP LEFT2\n@END\n");
    // The replay "SCN.L1" begins at label L1, so it calls FROML1 but not FROMSTART; the replay
    // "SCN" calls both.
    title.AddSource("SCN", "@CALL FROMSTART\n:L1\n@CALL FROML1\n回想の中。\n@END\n");
    // EXIT_KAISO ends the replay, so the CALL after it must not show up in the sequence log.
    title.AddSource("SCX", "回想の中。\n@EXIT_KAISO\n@CALL NEVER\n");
    title.AddSource("SCJ", "回想の中。\n@JMP NEVER\n");
    // These stubs end at once; reaching one leaves its name in the sequence log.
    for (const char* name : {"FROMSTART", "FROML1", "NEVER", "LEFT2"})
      title.AddSource(name, "@END\n");
    title.PackScripts();
    // Without the log switches no _LOG_SEQ.TXT is written, and the tests that read it would find
    // no lines.
    title.SwitchLogsOn();
  }

  // Plays `frames` frames with the input, writing a shot after each listed frame (gN.png).
  ProcessRun Play(int frames, const std::string& input, const std::vector<int>& shots,
                  const std::vector<std::string>& more = {}) {
    // Every call overwrites input.txt, so each run sees only this input.
    title.WriteInput(input);
    std::vector<std::string> args = {"--headless", "--frames", std::to_string(frames), "--input",
                                     "input.txt"};
    for (int frame : shots) {
      // Each shot is passed as "frame:gN.png", for example "62:g62.png".
      args.insert(args.end(), {"--shot", std::to_string(frame) + ":" + Shot(frame)});
    }
    // Extra arguments go after the shots, for example --audio-out or --headless-setting.
    args.insert(args.end(), more.begin(), more.end());
    return title.Play(args);
  }
  // Matches the file names that Play passes, so ShotAt(62) reads g62.png.
  static std::string Shot(int frame) { return "g" + std::to_string(frame) + ".png"; }
  DecodedImage ShotAt(int frame) const { return title.Shot(Shot(frame)); }

  E2eTitle title;
};

// Blends the R, G and B channels as over * alpha + under * (255 - alpha), divided by 255 with
// rounding. For example, o=255, u=0, alpha=208 gives (53040 + 127) / 255 = 208. The top byte of
// the result is left at 0.
uint32_t Mix(uint32_t over, uint32_t under, int alpha) {
  uint32_t result = 0;
  for (int shift : {0, 8, 16}) {
    int o = static_cast<int>(over >> shift & 0xFF);
    int u = static_cast<int>(under >> shift & 0xFF);
    result |= static_cast<uint32_t>((o * alpha + u * (255 - alpha) + 127) / 255) << shift;
  }
  return result;
}

// Whether the mix (44.1 kHz, left) holds music between two frames of 60 Hz.
bool Loud(const std::vector<int16_t>& mix, int from_frame, int to_frame) {
  // One frame at 60 Hz spans 735 samples at 44.1 kHz, so frame 45 starts at sample 33075. The end
  // is clipped to the mix's size; when from >= to, the peak stays 0 and the result is false.
  size_t from = static_cast<size_t>(from_frame) * 44100 / 60;
  size_t to = std::min(mix.size(), static_cast<size_t>(to_frame) * 44100 / 60);
  int peak = 0;
  for (size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(mix[i])));
  // A peak must exceed 1000 to count as music, so small noise near silence does not.
  return peak > 1000;
}

// Allows up to 2 per channel, so rounding in the engine's blend still matches Mix; the alpha byte
// is not compared.
bool Near(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > 2)
      return false;
  }
  return true;
}

TEST(ExtrasViewPlay, AGalleryPageItsHighlightsTabsAndButtons) {
  ViewTitle view;
  // Input takes effect in the frame after its own. 60: the page; 62: entry 50 hovered with its
  // caption; 74 and 87: its highlight fading out; 93 and 99: NEXT's; 130: HIDE then NEXT did
  // nothing; 170: NEXT twice wraps; 200: PREV wraps to the last set; 230: a tab past the sets; 280:
  // view 4; 291 to 293: no fade-out there.
  ProcessRun run = view.Play(300,
                             "1 move 700 300\n"
                             "61 move 530 50\n70 move 700 300\n"
                             "89 move 60 520\n90 move 700 300\n"
                             "100 click left 300 520\n105 click left 60 520\n106 move 700 300\n"
                             "140 click left 60 520\n150 click left 60 520\n151 move 700 300\n"
                             "180 click left 180 520\n181 move 700 300\n"
                             "210 click left 510 520\n211 move 700 300\n"
                             "240 click left 760 10\n241 move 700 300\n"
                             "290 move 210 50\n291 move 700 300\n",
                             {60, 62, 74, 87, 93, 99, 130, 170, 200, 230, 280, 291, 292, 293});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(view.title.CompareShot(ViewTitle::Shot(60), "view_gallery"), "");
  EXPECT_EQ(view.title.CompareShot(ViewTitle::Shot(62), "view_gallery_caption"), "");

  const DecodedImage page = view.ShotAt(60);
  // The spot 530,50 lies inside entry 50's thumbnail, which is placed at 520,40 with size 120,90.
  const uint32_t base = ShotPixel(page, 530, 50);
  const uint32_t lit = ShotPixel(view.ShotAt(62), 530, 50);
  // At frame 74, 13 of the 16 fade steps remain, so the highlight weighs 13 * 16 = 208 out of 255.
  EXPECT_TRUE(Near(ShotPixel(view.ShotAt(74), 530, 50), Mix(lit, base, 13 * 16)))
      << "the entry fades over 16 frames";
  // By frame 87 the fade has ended, so the page is identical to frame 60 again.
  EXPECT_EQ(Differences(view.ShotAt(87), page), 0);
  const uint32_t next_base = ShotPixel(page, 60, 520);
  // 60,520 falls in NEXT (40..140, 500..560); 0xE08020 is the colour of LIT1, the lit picture of
  // the page.
  EXPECT_TRUE(Near(ShotPixel(view.ShotAt(93), 60, 520), Mix(0xE08020, next_base, 12 * 16)))
      << "a button over 8";
  EXPECT_EQ(Differences(view.ShotAt(99), page), 0);
  EXPECT_EQ(Differences(view.ShotAt(130), page), 0) << "after HIDE a click only shows";
  EXPECT_EQ(Differences(view.ShotAt(170), page), 0) << "NEXT on the last set shows the first";
  EXPECT_NE(Differences(view.ShotAt(200), page), 0) << "PREV on the first shows the last";
  EXPECT_EQ(view.title.CompareShot(ViewTitle::Shot(200), "view_gallery_set2"), "");
  EXPECT_EQ(view.title.CompareShot(ViewTitle::Shot(230), "view_gallery_empty_set"), "");
  EXPECT_EQ(view.title.CompareShot(ViewTitle::Shot(280), "view_counts"), "");
  // Frames 291 to 293 check that with FADETYPE:1 a highlight is drawn for one more frame after the
  // pointer leaves, then disappears without a fade.
  EXPECT_NE(Differences(view.ShotAt(291), view.ShotAt(280)), 0) << "hovered";
  EXPECT_NE(Differences(view.ShotAt(292), view.ShotAt(280)), 0) << "drawn once more";
  EXPECT_EQ(Differences(view.ShotAt(293), view.ShotAt(280)), 0) << "FADETYPE: gone at once";
}

TEST(ExtrasViewPlay, ALostDeviceKeepsThePage) {
  ViewTitle view;
  // The device is reset at frame 65, between the hovered shot at 63 and the later shots, which
  // must not change.
  ProcessRun run = view.Play(80, "1 move 700 300\n61 move 210 50\n", {55, 63, 70, 75},
                             {"--headless-setting", "fail=device-reset@65"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(Differences(view.ShotAt(63), view.ShotAt(55)), 0) << "hovered";
  EXPECT_EQ(Differences(view.ShotAt(70), view.ShotAt(63)), 0);
  EXPECT_EQ(Differences(view.ShotAt(75), view.ShotAt(63)), 0);
  EXPECT_EQ(view.title.CompareShot(ViewTitle::Shot(55), "view_gallery"), "");
}

TEST(ExtrasViewPlay, LeavingTheExtrasLeavesSavingOff) {
  ViewTitle view;
  // 700,520 falls in EXIT (640..760, 500..560). Leaving the page this way makes _start take the
  // S0=2 branch to LEFT2.
  ProcessRun run = view.Play(80, "40 click left 700 520\n", {});
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<std::string> log = view.title.LogLines("_LOG_SEQ.TXT");
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("LEFT2"), std::string::npos) << log.back();
}

TEST(ExtrasViewPlay, TheMusicRoomPulsesItsTrackAndPlayButton) {
  ViewTitle view;
  // 720,10 opens VIEW_3 through M3, 60,60 falls in entry 1, and 560,520 falls in STOP (520..620,
  // 500..560).
  ProcessRun run = view.Play(180,
                             "40 click left 720 10\n41 move 700 300\n"
                             "70 click left 60 60\n71 move 700 300\n"
                             "150 click left 560 520\n151 move 700 300\n",
                             {120, 136, 170}, {"--audio-out", "mix.wav"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(view.title.CompareShot(ViewTitle::Shot(120), "view_music_room"), "");
  EXPECT_NE(Differences(view.ShotAt(136), view.ShotAt(120)), 0) << "the pulse moves on";
  const DecodedImage stopped = view.ShotAt(170);
  // With nothing pulsing, both entry 1 and PLAY (400..500, 500..560) show the flat MBASE colour.
  EXPECT_EQ(ShotPixel(stopped, 60, 60), 0x203020u) << "STOP: nothing pulses";
  EXPECT_EQ(ShotPixel(stopped, 420, 520), 0x203020u);
  std::vector<int16_t> mix = view.title.MixLeft("mix.wav");
  // Frames 45 to 68 lie between opening the room and clicking the track.
  EXPECT_FALSE(Loud(mix, 45, 68)) << "the music room starts no music";
  EXPECT_TRUE(Loud(mix, 90, 140)) << "track 1 after its entry";
  EXPECT_FALSE(Loud(mix, 160, 178)) << "after STOP";
}

// Each replay entry on the second set of view 2: the script it runs, and what it must call or
// must not.
struct ReplayCase {
  // The x of the click at y 60: 60, 220, 380 and 540 fall in entries 1 to 4 (left edges 40, 200,
  // 360, 520).
  int x;
  // The script the replay line names, as it appears in the sequence log.
  const char* runs;
  const char* calls;
  // A name that must not appear anywhere in the log.
  const char* skips;
};

TEST(ExtrasViewPlay, AReplayEndsOnTheSamePageAndSetWithItsMusicAgain) {
  ViewTitle view;
  // Each case follows the second set's order: SCN from L1, SCN from the start, SCX, then SCJ.
  const ReplayCase cases[] = {{60, "SCN", "FROML1", "FROMSTART"},
                              {220, "SCN", "FROMSTART", "NEVER"},
                              {380, "SCX", "SCX", "NEVER"},
                              {540, "SCJ", "SCJ", "NEVER"}};
  for (const ReplayCase& c : cases) {
    // Failures are labelled with the case's x, since all four cases share this test.
    SCOPED_TRACE(c.x);
    // 40: view 2, 60: its second set, 80: the page, 90: the entry, 110: the replay, 150 to
    // 180: past its fade-in and text, 250: back.
    std::string input =
        "40 click left 670 10\n41 move 700 300\n60 click left 60 520\n"
        "61 move 700 300\n90 click left " +
        std::to_string(c.x) +
        " 60\n91 move 700 300\n150 click left 700 300\n165 click left 700 300\n"
        "180 click left 700 300\n";
    ProcessRun run = view.Play(260, input, {80, 110, 250}, {"--audio-out", "mix.wav"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Differences(view.ShotAt(250), view.ShotAt(80)), 0) << "the same page and set";
    EXPECT_NE(Differences(view.ShotAt(110), view.ShotAt(80)), 0) << "the replay";
    std::vector<std::string> log = view.title.LogLines("_LOG_SEQ.TXT");
    std::string all;
    for (const std::string& line : log) all += line + "\n";
    EXPECT_NE(all.find(c.runs), std::string::npos) << all;
    EXPECT_NE(all.find(c.calls), std::string::npos) << all;
    EXPECT_EQ(all.find(c.skips), std::string::npos) << all;
    ASSERT_FALSE(log.empty());
    // The names in the log are upper-cased before searching, so "_start" matches in any case.
    EXPECT_NE(ToUpperAscii(log.back()).find("_START"), std::string::npos) << "back: " << all;
    std::vector<int16_t> mix = view.title.MixLeft("mix.wav");
    EXPECT_TRUE(Loud(mix, 62, 88)) << "the page's music";
    EXPECT_FALSE(Loud(mix, 95, 145)) << "none in the replay";
    EXPECT_TRUE(Loud(mix, 220, 255)) << "the page's music again";
  }
}

// A small title of "_view" alone and a _start of the lines given.
void BuildFlagTitle(E2eTitle& title, const std::string& start) {
  // The default config; no pictures or music are packed, since only the system data is read.
  title.WriteConfig();
  title.AddSource("_view", kView);
  title.AddSource("_start", start);
  title.PackScripts();
}

TEST(ExtrasViewPlay, SeenPicturesAndUnlockedReplaysReachTheSystemData) {
  // The master list: EV01..EV07 of view 1 (0..6), then EV01, EV02, EV03 of view 4 (7..9).
  E2eTitle marked;
  // "ev03" in lower case marks index 2 only, not view 4's EV03 (9). SEENFLAG 1,EV05,EV07 marks 4
  // through 6, which gives {2, 4, 5, 6}.
  BuildFlagTitle(marked, "@GRA_ENTRY ev03\n@SEENFLAG 1,EV05,EV07\n@END\n");
  ASSERT_EQ(marked.Play({"--headless", "--frames", "20"}).status, 0);
  std::string file = marked.ReadFile("save/save00.sav");
  ASSERT_EQ(file.size(), kSystemDataSize);
  EXPECT_EQ(SetBits(file, kSeenFlagsAt, 16384), (std::vector<int>{2, 4, 5, 6}));
  EXPECT_EQ(SetBits(file, kGlobalFlagsAt, 1000), (std::vector<int>{998}));

  E2eTitle unlocked;
  // FULLOPEN marks seen only view 1's seven pictures (0..6). It also sets global flag 10, the
  // number that follows "0:" on view 2's replay lines.
  BuildFlagTitle(unlocked, "@FULLOPEN\n@END\n");
  ASSERT_EQ(unlocked.Play({"--headless", "--frames", "20"}).status, 0);
  file = unlocked.ReadFile("save/save00.sav");
  ASSERT_EQ(file.size(), kSystemDataSize);
  EXPECT_EQ(SetBits(file, kSeenFlagsAt, 16384), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(SetBits(file, kGlobalFlagsAt, 1000), (std::vector<int>{10, 998}));
}

// The source line is named, not the compiled line's index: the comment line is not compiled.
TEST(ExtrasViewPlay, FatalDataInTheViewEndsTheRunWithTheLineNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {"THM_SIZE:10,X\n}\n", "_view:9: THM_SIZE:10,X: 'X' is not a number"},
      {"THM_SIZE:10,20\n", "_view:6: :VIEW_1: the section has no closing }"}};
  for (const auto& [header_end, message] : cases) {
    SCOPED_TRACE(message);
    E2eTitle title;
    title.WriteConfig();
    title.AddSource("_view",
                    std::string("#RULE_VIEWER\n// the pages\n:VIEW_0\n{\n}\n:VIEW_1\n{\nTYPE:0\n") +
                        header_end);
    title.AddSource("_start", "@FLAGSET E,5,5,1\n@VIEWER 1\n@END\n");
    title.PackScripts();
    ProcessRun run = title.Play({"--headless", "--frames", "60"});
    // A fatal view error ends the run with status 1, not 0.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
    std::string file = title.ReadFile("save/save00.sav");
    ASSERT_EQ(file.size(), kSystemDataSize) << "the orderly shut-down saves";
    // Flag 5, set by _start before VIEWER, is still in the saved system data.
    EXPECT_EQ(SetBits(file, kGlobalFlagsAt, 1000), (std::vector<int>{5}));
  }
}

TEST(ExtrasViewPlay, AViewerWithoutTheFileLeavesTheCharactersShown) {
  E2eTitle title;
  title.WriteConfig();
  title.AddFlatPicture("ROOM", 800, 600, 0x204060);
  title.AddFlatPicture("CHA", 200, 400, 0xE02020);
  title.PackPictures();
  // No "_view" source is compiled here, so VIEWER 1 has nothing to open.
  title.AddSource("_start", "@BG ROOM,0\n@SPR CHA,0\n@VIEWER 1\n@IF S0=2 @JMP LEFT2\n@END\n");
  title.AddSource("LEFT2", "@END\n");
  title.PackScripts();
  title.SwitchLogsOn();
  ProcessRun run = title.Play({"--headless", "--frames", "40", "--shot", "30:shot.png"});
  ASSERT_EQ(run.status, 0) << run.output;
  DecodedImage shot = title.Shot("shot.png");
  int red = 0;
  // Every fourth pixel of row 300 is sampled; a hit on the red CHA colour shows the character is
  // still drawn.
  for (int x = 0; x < 800; x += 4) red += ShotPixel(shot, x, 300) == 0xE02020u;
  EXPECT_GT(red, 0) << "the character is still shown";
  for (const std::string& line : title.LogLines("_LOG_SEQ.TXT")) {
    // S0 never becomes 2 without a page, so LEFT2 must not appear in the log.
    EXPECT_EQ(line.find("LEFT2"), std::string::npos) << "nothing opened, nothing left";
  }
}

}  // namespace
