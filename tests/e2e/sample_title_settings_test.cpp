// The sample title's settings screen played headless as a player meets it: opened from the
// window menu on the story's first page, hiding the page beneath, the music muted and the voices
// turned down and heard through the voice test button, the text slowed, the window made
// see-through, read text coloured, full screen chosen and the story's face changed in the font
// picker; then the next run starting with all of it. Each screen against a reviewed frame, the
// voice's level read from the mix, and the same input giving the same frames and sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "e2e_title.h"
#include "mix_analysis.h"
#include "platform/sound/sound_gain.h"
#include "sample_title_folder.h"
#include "sample_title_runs.h"

namespace {

namespace fs = std::filesystem;

// Places on the settings screen, as demo/config.txt, demo/scripts/_system.S and
// demo/maker/settings_parts.cpp lay them out.
constexpr int kMusicMuteX = 374, kMusicY = 244;
constexpr int kVoiceTestX = 844, kVoiceY = 312;
constexpr int kVoiceBarLeft = 400, kVoiceBarRight = 800, kVoiceBarClickX = 500;
constexpr int kKnobWidth = 14;
constexpr int kTextSpeedX = 930, kTextSpeedY = 172;
constexpr int kOpacityX = 1000, kOpacityY = 312;
constexpr int kRightChoiceX = 1145, kReadColourY = 480, kScreenModeY = 390;
constexpr int kFontButtonX = 160, kBottomY = 665, kKeepX = 1150;
// The font picker of the five pinned faces, centred: its second row, and its apply item.
constexpr int kSecondFaceX = 500, kSecondFaceY = 346;
constexpr int kApplyX = 752, kApplyY = 310;
// A place on the settings screen where no control lies.
constexpr int kNowhereX = 640, kNowhereY = 30;

constexpr int kMuteFrame = 215, kFirstTestFrame = 225, kSecondTestFrame = 450;
constexpr int kTextSpeedFrame = 660;
constexpr int kNextPageFrame = 770;
constexpr int kFrames = 920;
constexpr size_t kSamplesPerFrame = 44100 / 60;

// The route: the story's first page, the settings from the window menu, every change, the
// settings kept, and a click on to the second page. The control run leaves the text speed as it
// was.
std::string Route(bool slow_text) {
  std::string input = Move(80, 640, 450) + Click(90, 640, 450) + "200 menu 设定\n" +
                      Move(205, kNowhereX, kNowhereY) + Click(kMuteFrame, kMusicMuteX, kMusicY) +
                      Click(kFirstTestFrame, kVoiceTestX, kVoiceY) +
                      Click(440, kVoiceBarClickX, kVoiceY) +
                      Click(kSecondTestFrame, kVoiceTestX, kVoiceY);
  if (slow_text) input += Click(kTextSpeedFrame, kTextSpeedX, kTextSpeedY);
  return input + Click(670, kOpacityX, kOpacityY) + Click(680, kRightChoiceX, kReadColourY) +
         Click(690, kRightChoiceX, kScreenModeY) + Click(705, kFontButtonX, kBottomY) +
         Move(710, kSecondFaceX, kSecondFaceY) + Click(720, kSecondFaceX, kSecondFaceY) +
         Move(725, kApplyX, kApplyY) + Click(730, kApplyX, kApplyY) +
         Move(735, kNowhereX, kNowhereY) + Click(745, kKeepX, kBottomY) +
         Click(kNextPageFrame, 640, 300);
}

constexpr int kChangedFrame = 740;
const std::vector<GoldenShot> kRouteShots = {
    {210, "sample_settings_screen"},       // the settings over the first page, as they start
    {715, "sample_settings_font_picker"},  // the picker's five faces, the second under the pointer
    {kChangedFrame, "sample_settings_changed"},  // every change made, the face applied
    {760, "sample_settings_font_applied"},  // the first page in that face, the window see-through
};
// The second page: whole at the usual speed, begun at the slow one.
constexpr int kRevealFrame = 910;

// Three copies of the built title: a run leaves its settings, registry and saves behind.
class SampleTitleSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    for (E2eTitle* title : {&title_, &other_, &control_}) {
      CopyBuiltSampleTitle(title->Folder());
      title->PinFonts();
    }
  }

  static std::string ShotName(const std::string& run, int frame) {
    return run + "/" + std::to_string(frame) + ".png";
  }

  // Plays the input, writing a shot at each frame and the mix under the folder `run`.
  static ProcessRun Play(const E2eTitle& title, const std::string& run, const std::string& input,
                         int frames, const std::vector<int>& shots) {
    fs::create_directories(title.Work() / run);
    title.WriteInput(input);
    std::vector<std::string> args = {"--headless", "--frames",    std::to_string(frames), "--input",
                                     "input.txt",  "--audio-out", run + "/mix.wav"};
    for (int frame : shots)
      args.insert(args.end(), {"--shot", std::to_string(frame) + ":" + ShotName(run, frame)});
    return title.Play(args);
  }

  static std::vector<int> RouteFrames() {
    std::vector<int> frames = {kRevealFrame};
    for (const GoldenShot& shot : kRouteShots) frames.push_back(shot.frame);
    return frames;
  }

  static std::string ReadBytes(const E2eTitle& title, const std::string& name) {
    std::ifstream in(title.Work() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  E2eTitle title_;
  E2eTitle other_;
  E2eTitle control_;
};

// Root mean square of mix[first, first + count).
double Rms(const std::vector<int16_t>& mix, size_t first, size_t count) {
  double sum = 0;
  for (size_t i = first; i < first + count; ++i) sum += static_cast<double>(mix[i]) * mix[i];
  return std::sqrt(sum / static_cast<double>(count));
}

bool Silent(const std::vector<int16_t>& mix, size_t first, size_t last) {
  for (size_t i = first; i < last; ++i) {
    if (mix[i] != 0) return false;
  }
  return true;
}

// The pixels of the text's white inside the message window's text area.
int TextInk(const DecodedImage& shot) {
  int count = 0;
  for (int y = 540; y < 640; ++y) {
    for (int x = 100; x < 1180; ++x) {
      const uint32_t c = ShotPixel(shot, x, y);
      if ((c >> 16 & 0xFF) > 200 && (c >> 8 & 0xFF) > 200 && (c & 0xFF) > 200) ++count;
    }
  }
  return count;
}

TEST_F(SampleTitleSettings, EveryChangeShowsOrIsHeardAndTheNextRunStartsWithIt) {
  ProcessRun run = Play(title_, "route", Route(true), kFrames, RouteFrames());
  ASSERT_EQ(run.status, 0) << run.output;
  for (const GoldenShot& shot : kRouteShots) {
    EXPECT_EQ(title_.CompareShot(ShotName("route", shot.frame), shot.golden), "") << shot.golden;
  }

  // The music is heard until its mute button; the voice test then plays Aki's voice alone, at
  // full volume and, after the voice bar's click, at the bar's volume.
  const std::vector<int16_t> mix = title_.MixLeft("route/mix.wav");
  ASSERT_GT(mix.size(), kSecondTestFrame * kSamplesPerFrame + 44100 * 4);
  EXPECT_FALSE(Silent(mix, (kMuteFrame - 30) * kSamplesPerFrame, kMuteFrame * kSamplesPerFrame));
  const size_t first = SoundStart(mix, 44100, (kMuteFrame + 3) * kSamplesPerFrame);
  const size_t second = SoundStart(mix, 44100, (kSecondTestFrame - 5) * kSamplesPerFrame);
  EXPECT_NEAR(static_cast<double>(first) / kSamplesPerFrame, kFirstTestFrame, 2);
  EXPECT_NEAR(static_cast<double>(second) / kSamplesPerFrame, kSecondTestFrame, 2);
  EXPECT_TRUE(Silent(mix, second - 4410, second)) << "the music is muted";
  const int bar = (kVoiceBarClickX - kVoiceBarLeft - kKnobWidth / 2) * 255 /
                  (kVoiceBarRight - kVoiceBarLeft - kKnobWidth);
  const double expected = static_cast<double>(SoundVolumeGain(bar * 255 / 256)) /
                          static_cast<double>(SoundVolumeGain(255 * 255 / 256));
  const size_t length = 3 * 44100;
  EXPECT_NEAR(20 * std::log10(Rms(mix, second, length) / Rms(mix, first, length)),
              20 * std::log10(expected), 0.1);

  // The slowed text: at the same frame of the second page, less of it shows than with the text
  // speed left alone.
  ASSERT_EQ(Play(control_, "control", Route(false), kFrames, RouteFrames()).status, 0);
  const int slow = TextInk(title_.Shot(ShotName("route", kRevealFrame)));
  const int usual = TextInk(control_.Shot(ShotName("control", kRevealFrame)));
  EXPECT_GT(slow, 0) << "the slow text shows";
  EXPECT_LT(slow * 3, usual) << "but much less of it";

  // The registry and the system data kept it all: the next run starts in full screen, with the
  // new face, the see-through window and the first page already read; the settings from the
  // menu bar show every change as it was left.
  const std::string registry = ReadBytes(title_, "config/zolt/registry.ini");
  EXPECT_NE(registry.find("CFG_SCR=1\n"), std::string::npos) << registry;
  EXPECT_NE(registry.find("FONT_NAME=" + Sjis("IPA P明朝") + "\n"), std::string::npos);
  // The first page is revealed whole by a click; the pointer at the top edge drops the menu
  // bar, whose fifth item is 设定.
  constexpr int kPageFrame = 200, kSettingsFrame = 290;
  run = Play(title_, "next",
             Move(80, 640, 450) + Click(90, 640, 450) + Click(180, 640, 300) + Move(220, 640, 5) +
                 Move(230, 550, 10) + Click(235, 550, 10),
             300, {kPageFrame, kSettingsFrame});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(title_.CompareShot(ShotName("next", kPageFrame), "sample_settings_next_run"), "");
  EXPECT_EQ(Differences(title_.Shot(ShotName("route", kChangedFrame)),
                        title_.Shot(ShotName("next", kSettingsFrame))),
            0);
}

// The screen hides the page it opens over, the message window's quick buttons included: opened
// over the first page and over Ben's, the fourth, it shows the same frame.
TEST_F(SampleTitleSettings, TheScreenHidesThePageItOpensOver) {
  const std::string first_page = Move(80, 640, 450) + Click(90, 640, 450);
  ASSERT_EQ(Play(title_, "first", first_page + "200 menu 设定\n" + Move(205, kNowhereX, kNowhereY),
                 220, {215})
                .status,
            0);
  ASSERT_EQ(Play(other_, "fourth",
                 ToBensPage() + "600 menu 设定\n" + Move(605, kNowhereX, kNowhereY), 620, {615})
                .status,
            0);
  EXPECT_EQ(Differences(title_.Shot(ShotName("first", 215)), other_.Shot(ShotName("fourth", 615))),
            0);
}

// The route twice: the same frames and the same mix.
TEST_F(SampleTitleSettings, TheSameInputPlaysTheSameScreensAndSound) {
  ASSERT_EQ(Play(title_, "first", Route(true), kFrames, RouteFrames()).status, 0);
  ASSERT_EQ(Play(other_, "second", Route(true), kFrames, RouteFrames()).status, 0);
  for (int frame : RouteFrames()) {
    EXPECT_TRUE(ReadBytes(title_, ShotName("first", frame)) ==
                ReadBytes(other_, ShotName("second", frame)))
        << frame;
  }
  const std::string mix = ReadBytes(title_, "first/mix.wav");
  EXPECT_GT(mix.size(), 44u * 1000);
  EXPECT_TRUE(mix == ReadBytes(other_, "second/mix.wav")) << "the mixes differ";
}

}  // namespace
