// The titles of docs/making-a-title.md, built and played from the guide's own text blocks as an
// author following it would. The first: the page shows the window box with the text in it and the
// name plate, the music is heard, and the S key quick-saves. The second, the examples of the newer
// screens: a replay comes back to its page, the tree opens, ▶ toggles the music room's track,
// every slider has its knob, a half-width name is refused, a sleep holds the staff roll and the
// message file is Shift-JIS.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "e2e_title.h"
#include "platform/sound_file.h"

namespace {

constexpr const char* kGuide = ZOLT_SOURCE_DIR "/docs/making-a-title.md";

// The colours the guide's build scripts give their pictures.
constexpr uint32_t kBackground = 0x5A7894;
constexpr uint32_t kExtrasPage = 0x203050;
constexpr uint32_t kLitPlate = 0x80A0C0;
constexpr uint32_t kKnob = 0xF0D060;

// The guide's fenced blocks whose opening line names a file ("```text mytitle/config.txt"), by
// that name.
std::map<std::string, std::string> GuideFiles() {
  std::ifstream in(kGuide);
  std::map<std::string, std::string> files;
  std::string line;
  std::string* open = nullptr;
  bool fenced = false;
  while (std::getline(in, line)) {
    if (line.starts_with("```")) {
      fenced = !fenced;
      open = nullptr;
      size_t blank = line.find(' ');
      if (fenced && blank != std::string::npos) open = &files[line.substr(blank + 1)];
      continue;
    }
    if (open != nullptr) *open += line + "\n";
  }
  return files;
}

ProcessRun RunWithTools(const E2eTitle& title, const std::string& script) {
  const char* path = std::getenv("PATH");
  return title.Run("/usr/bin/env", {std::string("PATH=") + ZOLT_BINARY_DIR + ":" +
                                        (path != nullptr ? path : "/usr/bin:/bin"),
                                    "bash", script});
}

// Pixels of the rectangle that differ from `colour`.
int PixelsOtherThan(const DecodedImage& shot, int left, int top, int right, int bottom,
                    uint32_t colour) {
  int count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) count += ShotPixel(shot, x, y) != colour;
  }
  return count;
}

// The topmost row holding a pixel that is not black, or the picture's height.
int TopInkRow(const DecodedImage& shot) {
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (ShotPixel(shot, x, y) != 0) return y;
    }
  }
  return shot.height;
}

double Loudness(std::span<const int16_t> samples) {
  double square = 0;
  for (int16_t sample : samples) square += double(sample) * sample;
  return samples.empty() ? 0 : std::sqrt(square / double(samples.size()));
}

// The loudness of a 44.1 kHz channel from frame `first` to frame `last` at 60 frames a second.
double LoudnessBetween(const std::vector<int16_t>& channel, int first, int last) {
  constexpr size_t kSamplesPerFrame = 44100 / 60;
  const size_t end = std::min(channel.size(), last * kSamplesPerFrame);
  const size_t start = std::min(end, first * kSamplesPerFrame);
  return Loudness(std::span(channel).subspan(start, end - start));
}

TEST(GuideExample, TheGuidesFirstTitlePlaysAsPrinted) {
  std::map<std::string, std::string> files = GuideFiles();
  for (const char* name : {"mytitle/config.txt", "mytitle/_DEF.S", "mytitle/_start.S",
                           "mytitle/build.sh", "mytitle/input.txt", "mytitle/try.sh"}) {
    ASSERT_TRUE(files.contains(name)) << name << " is not among the guide's blocks";
  }
  E2eTitle title;
  for (const auto& [name, text] : files) {
    title.WriteWork(name, std::vector<uint8_t>(text.begin(), text.end()));
  }
  ProcessRun build = RunWithTools(title, "mytitle/build.sh");
  ASSERT_EQ(build.status, 0) << build.output;
  EXPECT_EQ(build.output, "");  // no error, no warning
  ProcessRun run = RunWithTools(title, "mytitle/try.sh");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "");

  DecodedImage page = title.Shot("page.png");
  ASSERT_EQ(page.width, 800);
  ASSERT_EQ(page.height, 600);
  EXPECT_EQ(ShotPixel(page, 400, 200), kBackground);
  // The window box (20, 430)-(780, 580): one colour where no text is, text inside its text area.
  uint32_t box = ShotPixel(page, 24, 574);
  EXPECT_NE(box, kBackground);
  EXPECT_EQ(ShotPixel(page, 776, 434), box);
  EXPECT_EQ(ShotPixel(page, 24, 434), box);
  EXPECT_GT(PixelsOtherThan(page, 50, 466, 750, 566, box), 500);
  // The name plate (40, 390)-(240, 428) above it, with the speaker's name.
  uint32_t plate = ShotPixel(page, 236, 424);
  EXPECT_NE(plate, kBackground);
  EXPECT_NE(plate, box);
  EXPECT_GT(PixelsOtherThan(page, 40, 390, 240, 428, plate), 50);

  std::ifstream wav(title.Work() / "mix.wav", std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(wav), {}};
  std::optional<DecodedSound> mix = DecodeWav(bytes);
  ASSERT_TRUE(mix);
  EXPECT_GT(Loudness(mix->samples), 300.0);

  EXPECT_GT(title.ReadFile("save/save55.sav").size(), 0u);
}

TEST(GuideExample, TheNewerScreensExamplesPlayAsPrinted) {
  std::map<std::string, std::string> files = GuideFiles();
  ASSERT_TRUE(files.contains("extras/build.sh") && files.contains("extras/try.sh"));
  E2eTitle title;
  for (const auto& [name, text] : files) {
    title.WriteWork(name, std::vector<uint8_t>(text.begin(), text.end()));
  }
  ProcessRun build = RunWithTools(title, "extras/build.sh");
  ASSERT_EQ(build.status, 0) << build.output;
  EXPECT_EQ(build.output, "");
  // Nothing missing, no script error and every menu item found.
  ProcessRun run = RunWithTools(title, "extras/try.sh");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "");

  // The replay entry's page, the scene replayed over a blank background, the page again.
  EXPECT_EQ(ShotPixel(title.Shot("page.png"), 400, 300), kExtrasPage);
  EXPECT_EQ(ShotPixel(title.Shot("replay.png"), 400, 100), 0u);
  EXPECT_EQ(ShotPixel(title.Shot("back.png"), 400, 300), kExtrasPage);
  // The chapter opened, its node reached and lit under the pointer.
  EXPECT_EQ(ShotPixel(title.Shot("tree.png"), 150, 130), kLitPlate);

  // The music room's ▶ plays track 1, and a second ▶ stops it.
  const std::vector<int16_t> music = title.MixLeft("music.wav");
  EXPECT_GT(LoudnessBetween(music, 170, 215), 1000.0);
  EXPECT_LT(LoudnessBetween(music, 235, 275), 10.0);

  // The three sliders' knobs on their tracks, none in the corner.
  DecodedImage settings = title.Shot("settings.png");
  for (int top : {200, 260, 320}) {
    EXPECT_GT(PixelsOtherThan(settings, 100, top, 420, top + 24, ShotPixel(settings, 600, top)), 0)
        << "the slider at y " << top;
  }
  EXPECT_EQ(PixelsOtherThan(settings, 0, 0, 16, 24, ShotPixel(settings, 20, 30)), 0);

  // The half-width name emptied from the field of the open dialog; the full-width one kept.
  DecodedImage refused = title.Shot("refused.png");
  const uint32_t field = ShotPixel(refused, 272, 322);
  EXPECT_NE(field, ShotPixel(refused, 210, 210));
  EXPECT_EQ(PixelsOtherThan(refused, 272, 322, 438, 354, field), 0);
  std::ifstream registry(title.Work() / "config/zolt/registry.ini", std::ios::binary);
  std::string settings_text{std::istreambuf_iterator<char>(registry), {}};
  EXPECT_NE(settings_text.find("NAME1=" + Sjis("あき") + "\n"), std::string::npos) << settings_text;

  // The roll's lines rise until the sleep, then stay.
  const int rolling = TopInkRow(title.Shot("rolling.png"));
  const int held = TopInkRow(title.Shot("held.png"));
  EXPECT_LT(held, rolling);
  EXPECT_EQ(TopInkRow(title.Shot("still.png")), held);

  std::ifstream message(title.Work() / "title2" / "メッセージ.txt", std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(message), {}};
  EXPECT_EQ(bytes, Sjis(files["extras/message.txt"]));
}

}  // namespace
