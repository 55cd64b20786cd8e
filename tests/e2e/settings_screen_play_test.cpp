// The settings screen as a player meets it: CONFIG opens it over the scene, a maximised window
// ignores clicks for ten frames, dragging the music slider changes the music's level, closing
// keeps the changes in the system data file or puts them back; and the font picker, on the fonts
// scripts/setup.sh installs, changes the page's face or, cancelled, nothing.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "platform/sound_file.h"
#include "sound_fixtures.h"

namespace {

constexpr uint32_t kScene = 0x28466E;
constexpr uint32_t kBase = 0x303848;
constexpr uint32_t kOn = 0xC04040;
constexpr uint32_t kKnob = 0x40C040;
constexpr uint32_t kRate = 44100;
constexpr size_t kSettingsBlock = 68225;  // of save00.sav

// 800 x 600. Rects 0..2 (the screen modes) at (100, 100), (200, 100), (300, 100), 80 x 40; the
// music slider 24 from (100, 200) to (400, 230), the auto-speed slider 71 from (100, 300) to
// (400, 330); the font button 30 at (500, 100); keep 64 at
// (600, 500) and revert 65 at (700, 500). Music plays at 128 of 255.
std::string Fields() {
  return E2eTitle::DefaultFields() +
         "text_window = 24, 30, 20, 3, 600, 120, 100, 440, 560, 100, 20, 10\n"
         "default_volumes = 255, 128, 255, 255, 255\n"
         "text_colours = -1, -1, -1, -1, -1, -1, -1, -1\n"
         "settings_rects_0 = 100, 100, 180, 140, 200, 100, 280, 140, 300, 100, 380, 140\n"
         "settings_rects_0[24] = 100, 200, 400, 230\n"
         "settings_rects_0[30] = 500, 100, 580, 140\n"
         "settings_rect_71 = 100, 300, 400, 330\n"
         "settings_rects_64 = 600, 500, 680, 540, 700, 500, 780, 540\n";
}

class SettingsScreenTitle : public ::testing::Test {
 protected:
  void SetUp() override {
    title_.WriteConfig(Fields());
    title_.AddFlatPicture("BG01", 800, 600, kScene);
    // The base lets the scene show through its top right quarter.
    title_.AddPicture("sys_cfg1", 800, 600, PictureOf(800, 600, [](int x, int y) {
                        return x >= 600 && y < 300 ? 0u : 0xFF000000u | kBase;
                      }));
    title_.AddFlatPicture("sys_cfg2", 800, 600, kOn);
    title_.AddFlatPicture("sys_cfg3", 10, 30, kKnob);
    title_.PackPictures();
  }
  void Script(const std::string& source) {
    title_.AddSource("_start", source);
    title_.PackScripts();
  }
  ProcessRun Play(const std::string& input, int frames, const std::vector<std::string>& more) {
    title_.WriteInput(input);
    std::vector<std::string> args = {"--headless", "--input", "input.txt", "--frames",
                                     std::to_string(frames)};
    args.insert(args.end(), more.begin(), more.end());
    return title_.Play(args);
  }
  // G0..G99 as the system data file holds them.
  std::vector<int32_t> StoredSettings() const {
    const std::string file = title_.ReadFile("save/save00.sav");
    std::vector<int32_t> settings;
    if (file.size() < kSettingsBlock + 400) return settings;
    for (size_t g = 0; g < 100; ++g) {
      const size_t at = kSettingsBlock + 4 * g;
      settings.push_back(static_cast<int32_t>(
          static_cast<uint8_t>(file[at]) | static_cast<uint8_t>(file[at + 1]) << 8 |
          static_cast<uint8_t>(file[at + 2]) << 16 |
          static_cast<uint32_t>(static_cast<uint8_t>(file[at + 3])) << 24));
    }
    return settings;
  }

  E2eTitle title_;
};

TEST_F(SettingsScreenTitle, ConfigOpensTheScreenAndAMaximisedWindowIgnoresClicksForTenFrames) {
  Script("@BG BG01,0\n@CONFIG\n@SLEEP 30000\n");
  // Rect 2 maximises a 4:3 title on the 16:9 desktop (bars of 133 pixels); rect 0 at the game's
  // (140, 120) lies at (273, 120) of the wider back buffer.
  ProcessRun run =
      Play("45 click left 340 120\n50 click left 273 120\n70 click left 273 120\n", 90,
           {"--shot", "40:screen.png", "--shot", "60:maximised.png", "--shot", "80:window.png"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(title_.CompareShot("screen.png", "settings_screen"), "");
  const DecodedImage screen = title_.Shot("screen.png");
  EXPECT_EQ(ShotPixel(screen, 700, 100), kScene) << "the stage through the base";
  EXPECT_EQ(ShotPixel(screen, 700, 400), kBase);
  EXPECT_EQ(ShotPixel(screen, 140, 120), kOn) << "rect 0: window mode";
  EXPECT_EQ(ShotPixel(screen, 240, 120), kBase);

  const DecodedImage maximised = title_.Shot("maximised.png");
  ASSERT_EQ(maximised.width, 1067);
  EXPECT_EQ(ShotPixel(maximised, 133 + 340, 120), kOn)
      << "rect 2 lit: the click 5 frames on did nothing";
  EXPECT_EQ(ShotPixel(maximised, 133 + 140, 120), kBase);
  EXPECT_EQ(title_.Shot("window.png").width, 800) << "rect 0, clicked after the lock";
}

// A misnamed picture of the screen is reported once, though the screen opens twice; the optional
// pictures the title leaves out (sys_cfg4, sys_cfg_sample, CFG_OM1..10) are not reported.
TEST_F(SettingsScreenTitle, AMisnamedPictureIsReportedOnce) {
  title_.RenamePicture("sys_cfg3", "sys_cfg03");
  title_.PackPictures();
  Script("@BG BG01,0\n@CONFIG\n@CONFIG\n@SLEEP 30000\n");
  ProcessRun run = Play("30 click right 400 400\n", 60, {"--shot", "50:again.png"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ShotPixel(title_.Shot("again.png"), 700, 400), kBase) << "open again";
  EXPECT_EQ(MissingPictureReports(run.output, "sys_cfg3"), 1) << run.output;
  EXPECT_EQ(MissingPictureReports(run.output), 1) << run.output;
}

TEST_F(SettingsScreenTitle, RevertLeavesTheScreenAndTheStoredSettingsAsTheyWere) {
  Script("@BG BG01,0\n@SLEEP 30000\n");
  ProcessRun first = Play("", 30, {});
  ASSERT_EQ(first.status, 0) << first.output;
  const std::vector<int32_t> before = StoredSettings();
  ASSERT_EQ(before.size(), 100u);
  ProcessRun run = Play("20 menu 设定\n30 click left 350 210\n40 click left 740 520\n", 60,
                        {"--shot", "15:before.png", "--shot", "55:after.png"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Differences(title_.Shot("before.png"), title_.Shot("after.png")), 0);
  EXPECT_EQ(StoredSettings(), before);
}

TEST_F(SettingsScreenTitle, KeepStoresTheNewValues) {
  Script("@BG BG01,0\n@SLEEP 30000\n");
  ProcessRun run = Play("20 menu 设定\n30 click left 350 210\n40 click left 640 520\n", 60, {});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<int32_t> stored = StoredSettings();
  ASSERT_EQ(stored.size(), 100u);
  EXPECT_EQ(stored[91], (350 - 105) * 255 / 290);
  EXPECT_EQ(stored[90], 255);
}

// The music: one 250 Hz tone, its level read before and after the drag.
TEST_F(SettingsScreenTitle, DraggingTheMusicSliderChangesTheMusicsLevelByTheVolumeCurve) {
  const std::vector<int16_t> tone = SineWave(kRate, 250, 12000, 10 * kRate);
  const auto wav = title_.WriteWork("wav/BGM01.wav", WavBytes(kRate, 1, tone));
  ProcessRun encode = title_.Run(
      "/usr/bin/oggenc",
      {"-Q", "-q", "6", "-o", (title_.Folder() / "zt_ogmBGM01.OGG").string(), wav.string()});
  ASSERT_EQ(encode.status, 0) << encode.output;
  title_.WriteWork("title/zt_ogm.zlk", std::vector<uint8_t>{});
  Script("@BG BG01,0\n@MUSIC 1\n@SLEEP 30000\n");
  // Pressed at 350 (value 215), dragged to 200 (value 83), released there.
  ProcessRun run =
      Play("20 menu 设定\n40 press left 350 210\n45 move 200 210\n50 release left 200 210\n", 150,
           {"--audio-out", "mix.wav"});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<int16_t> mix = title_.MixLeft("mix.wav");
  const size_t start = FirstSound(mix);
  const size_t window = MillisecondFrame(300, kRate);
  ASSERT_GT(mix.size(), start + MillisecondFrame(2000, kRate));
  const std::vector<double> hz = {250};
  const double before =
      ToneAmplitudes(mix, kRate, start + MillisecondFrame(100, kRate), window, hz)[0];
  const double after =
      ToneAmplitudes(mix, kRate, start + MillisecondFrame(1200, kRate), window, hz)[0];
  const double expected = static_cast<double>(SoundVolumeGain(83 * 255 / 256)) /
                          static_cast<double>(SoundVolumeGain(128 * 255 / 256));
  EXPECT_NEAR(20 * std::log10(after / before), 20 * std::log10(expected), 0.2);
}

// The five faces of the pinned list, in the order the picker lists them.
std::vector<std::string> PinnedFaces() {
  std::vector<std::string> faces;
  for (const char* face :
       {"IPAゴシック", "IPA Pゴシック", "IPA明朝", "IPA P明朝", "IPAexゴシック"}) {
    faces.push_back(Sjis(face));
  }
  std::sort(faces.begin(), faces.end());
  return faces;
}

class FontPickerTitle : public SettingsScreenTitle {
 protected:
  void SetUp() override {
    SettingsScreenTitle::SetUp();
    title_.PinFonts();
    Script("@BG BG01,0\n文字の形が変わる頁。\n@SLEEP 30000\n");
  }
  // The popup of five faces: 2 columns of 5 rows centred at (192, 234); face i's cell.
  static std::string CellClick(int frame, int face) {
    return std::to_string(frame) + " click left 250 " + std::to_string(234 + 32 + 20 * face + 10) +
           "\n";
  }
  static constexpr const char* kOpen = "30 menu 设定\n35 click left 540 120\n";
  static constexpr const char* kBold = "45 click left 452 244\n";
  static constexpr const char* kApply = "55 click left 492 244\n";
  static constexpr const char* kKeep = "65 click left 640 520\n";
};

TEST_F(FontPickerTitle, AppliedFaceShowsAsIfTheTitleHadStartedWithIt) {
  const std::string face = PinnedFaces()[2];
  ProcessRun run =
      Play(std::string(kOpen) + CellClick(45, 2) + kApply + kKeep, 90,
           {"--shot", "25:before.png", "--shot", "40:popup.png", "--shot", "85:applied.png"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(title_.CompareShot("popup.png", "font_picker"), "");
  const std::string fontset = title_.ReadFile("_FONTSET.ZLK");
  ASSERT_GT(fontset.size(), 128u);
  EXPECT_EQ(fontset.substr(2, face.size()), face);
  EXPECT_EQ(fontset[2 + face.size()], '\0');
  EXPECT_GT(Differences(title_.Shot("before.png"), title_.Shot("applied.png")), 100)
      << "the page in another face";

  title_.SetRegistry("Software\\ZoltE2e\\Title", "FONT_NAME=" + face + "\n");
  std::filesystem::remove(title_.Folder() / "_FONTSET.ZLK");
  ProcessRun started = Play("", 90, {"--shot", "85:started.png"});
  ASSERT_EQ(started.status, 0) << started.output;
  EXPECT_EQ(Differences(title_.Shot("applied.png"), title_.Shot("started.png")), 0);
}

TEST_F(FontPickerTitle, CancelAfterBoldLeavesThePageAsItWas) {
  ProcessRun run = Play(std::string(kOpen) + kBold + "50 click right 10 10\n" + kKeep, 90,
                        {"--shot", "25:before.png", "--shot", "85:after.png"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Differences(title_.Shot("before.png"), title_.Shot("after.png")), 0);
  std::ifstream registry(title_.Work() / "config/zolt/registry.ini", std::ios::binary);
  const std::string values{std::istreambuf_iterator<char>(registry), {}};
  EXPECT_EQ(values.find("FONT_BOLD=1"), std::string::npos);
}

}  // namespace
