// Four pages played through to a fifth, each with its background, a standing character, a
// speaker and a voice, then looked back at: page-back by the wheel, and the backlog list when
// the wheel is set to open it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "e2e_title.h"
#include "mix_analysis.h"
#include "sound_fixtures.h"

namespace {

constexpr uint32_t kRate = 22050;
constexpr uint32_t kBackgrounds[] = {0x204080, 0x30A040, 0xA03040, 0x806020, 0x404040};
constexpr uint32_t kCharacters[] = {0xE0E0E0, 0xE02020, 0x20E020, 0x2020E0, 0xE0E020};
// The voices' tones: V1..V4 of pages 1..4, V5 said inside page 3.
constexpr double kVoiceHz[] = {300, 400, 500, 600, 700};

std::string Script(bool wheel_opens_list) {
  std::string script = "!S1=1\n";
  if (wheel_opens_list) script += "!G56=1\n";
  const char* const texts[] = {"一頁目の文。", "二頁目の文。", "三頁目[cv V5]の文。",
                               "四頁目の文。", "五頁目の文。"};
  const char* const speakers[] = {"アキ", "ベン", "チイ", "アキ", "ベン"};
  for (int page = 1; page <= 5; ++page) {
    const std::string n = std::to_string(page);
    script += "@BG BG" + n + ",0\n@SPR CH" + n + ",0\n>" + speakers[page - 1] + "\n@CV V" + n +
              "\n" + texts[page - 1] + "\n";
  }
  return script;
}

// An 800 x 600 title. The list: its bar at (740, 60) with the knob's track from 30 to 280 below
// it, the down button at 300; a 600 x 340 canvas at (80, 60) with rows 40 apart (eight visible)
// and a blank row before each page; voice buttons at x 40; the exit button at (720, 10).
class BacklogTitle {
 public:
  explicit BacklogTitle(bool wheel_opens_list) {
    title_.WriteConfig(E2eTitle::DefaultFields() +
                       "text_window = 24, 30, 22, 3, 0, 0, 100, 440, 560, 100, 20, 24\n"
                       "name_box = 0, 0, 24, -26, 160, 28, 8, 2\n"
                       "default_volumes = 255, 255, 255, 255, 255\n"
                       "default_voice_volumes = 255\n"
                       "default_window_opacity = 200\n"
                       "backlog_layout = 740, 60, 30, 280, 0, 0, 300, 0, 600, 340, 80, 60, 40, 40\n"
                       "backlog_blank_lines = 1\n");
    for (int page = 1; page <= 5; ++page) {
      const std::string n = std::to_string(page);
      title_.AddFlatPicture("BG" + n, 800, 600, kBackgrounds[page - 1]);
      title_.AddFlatPicture("CH" + n, 120, 300, kCharacters[page - 1]);
      title_.WriteWork("voices/V" + n + ".ogg",
                       WavBytes(kRate, 1, SineWave(kRate, kVoiceHz[page - 1], 8000, kRate / 4)));
    }
    title_.AddFlatPicture("sys_tw", 600, 140, 0x141830);
    title_.AddFlatPicture("sys_np", 160, 28, 0x5A2828);
    title_.AddFlatPicture("sys_bl_bar", 20, 340, 0x606070);
    title_.AddFlatPicture("sys_bl_cur", 20, 20, 0xD0D0E0);
    title_.AddFlatPicture("sys_bl_up1", 20, 20, 0x9090A0);
    title_.AddFlatPicture("sys_bl_up2", 20, 20, 0xF0D020);
    title_.AddFlatPicture("sys_bl_down1", 20, 20, 0x9090A0);
    title_.AddFlatPicture("sys_bl_down2", 20, 20, 0xF0D020);
    title_.AddFlatPicture("sys_bl_vr1", 24, 24, 0x30C040);
    title_.AddFlatPicture("sys_bl_vr2", 24, 24, 0xF0D020);
    title_.AddFlatPicture("sys_bl_end1", 60, 30, 0xC04040);
    title_.AddFlatPicture("sys_bl_end2", 60, 30, 0xF0D020);
    title_.AddFlatPicture("sys_bl_line", 560, 2, 0xA0A0B0);
    title_.PackPictures();
    EXPECT_EQ(title_.Tool("zlk", {"pack-folder", "voices", "title/zt_cv.zlk"}).status, 0);
    title_.AddSource("_system", "#RULE_ETC\nBLOG_DARK,0,0,32,200\nBLOG_EXIT,720,10,780,40\n");
    title_.AddSource("_start", Script(wheel_opens_list));
    title_.PackScripts();
  }
  E2eTitle* operator->() { return &title_; }

  // The amplitude of each voice's tone in the mix from one frame to another (60 a second).
  std::vector<double> Voices(const std::vector<int16_t>& mix, int from_frame, int to_frame) {
    const size_t first = MillisecondFrame(static_cast<uint64_t>(from_frame) * 1000 / 60, 44100);
    const size_t last = MillisecondFrame(static_cast<uint64_t>(to_frame) * 1000 / 60, 44100);
    return ToneAmplitudes(mix, 44100, first, last - first, kVoiceHz);
  }

 private:
  E2eTitle title_;
};

// Pages one to four are clicked through; the fifth shows from about frame 160.
const std::string kToPageFive =
    "10 move 400 300\n40 click left 400 300\n80 click left 400 300\n120 click left 400 300\n"
    "160 click left 400 300\n";

TEST(BacklogPlay, PageBackShowsPageThreeWithItsVoiceAndComesBackToPageFive) {
  BacklogTitle title(false);
  title->WriteInput(kToPageFive + "250 wheel 1\n290 wheel 1\n370 wheel -1\n400 wheel -1\n");
  ProcessRun run =
      title->Play({"--headless", "--input", "input.txt", "--frames", "440", "--audio-out",
                   "mix.wav", "--shot", "240:page5.png", "--shot", "280:page4.png", "--shot",
                   "330:page3.png", "--shot", "430:back.png"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ShotPixel(title->Shot("page3.png"), 5, 5), kBackgrounds[2]);
  EXPECT_EQ(ShotPixel(title->Shot("page4.png"), 5, 5), kBackgrounds[3]);
  EXPECT_EQ(ShotPixel(title->Shot("page5.png"), 5, 5), kBackgrounds[4]);
  EXPECT_EQ(title->CompareShot("page3.png", "backlog_page_back"), "");
  EXPECT_EQ(Differences(title->Shot("back.png"), title->Shot("page5.png")), 0);

  const std::vector<int16_t> mix = title->MixLeft("mix.wav");
  const std::vector<double> quiet = title.Voices(mix, 200, 245);
  const std::vector<double> heard4 = title.Voices(mix, 252, 262);
  const std::vector<double> heard3 = title.Voices(mix, 292, 302);
  EXPECT_GT(heard4[3], 5000);
  EXPECT_GT(heard3[2], 5000);
  for (size_t v = 0; v < 5; ++v) {
    EXPECT_EQ(quiet[v], 0) << "V" << v + 1;
    if (v != 3) {
      EXPECT_LT(heard4[v], heard4[3] / 20) << "V" << v + 1;
    }
    if (v != 2) {
      EXPECT_LT(heard3[v], heard3[2] / 20) << "only the page's first voice: V" << v + 1;
    }
  }
}

// The list shows rows 4..11 of the twelve (a blank row, a speaker row and a text row a page):
// page 2's speaker and text, page 3's blank row, its speaker row with V3 and its text row with
// V5, and page 4's rows; the knob is at the track's end.
TEST(BacklogPlay, TheListPlaysAVoiceScrollsByTheKnobAndARightClickCloses) {
  BacklogTitle title(true);
  title->WriteInput(kToPageFive +
                    "250 wheel 1\n"
                    "280 move 50 230\n290 click left 50 230\n"
                    "315 move 745 350\n320 press left 745 350\n325 move 745 100\n"
                    "330 release left 745 100\n"
                    "360 click right 400 300\n");
  ProcessRun run =
      title->Play({"--headless", "--input", "input.txt", "--frames", "410", "--audio-out",
                   "mix.wav", "--shot", "240:page5.png", "--shot", "270:list.png", "--shot",
                   "340:dragged.png", "--shot", "400:closed.png"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(title->CompareShot("list.png", "backlog_list"), "");
  const DecodedImage list = title->Shot("list.png");
  const DecodedImage dragged = title->Shot("dragged.png");
  EXPECT_EQ(ShotPixel(list, 745, 350), 0xD0D0E0u) << "the knob at the end of its track";
  EXPECT_EQ(ShotPixel(dragged, 745, 95), 0xD0D0E0u) << "dragged to the top";
  EXPECT_NE(ShotPixel(dragged, 745, 350), 0xD0D0E0u);
  EXPECT_GT(Differences(list, dragged), 1000) << "the rows moved";
  EXPECT_EQ(Differences(title->Shot("closed.png"), title->Shot("page5.png")), 0);

  const std::vector<int16_t> mix = title->MixLeft("mix.wav");
  const std::vector<double> opened = title.Voices(mix, 200, 288);
  const std::vector<double> button = title.Voices(mix, 292, 302);
  EXPECT_GT(button[4], 3000) << "the second voice of page 3";
  for (size_t v = 0; v < 5; ++v) {
    EXPECT_EQ(opened[v], 0) << "opening plays no voice: V" << v + 1;
    if (v != 4) {
      EXPECT_LT(button[v], button[4] / 20) << "V" << v + 1;
    }
  }
}

}  // namespace
