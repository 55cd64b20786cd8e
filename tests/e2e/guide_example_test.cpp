// The first title of docs/making-a-title.md, built and played from the guide's own text blocks as
// an author following it would: the page shows the window box with the text in it and the name
// plate, the music is heard, and the S key quick-saves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "e2e_title.h"
#include "platform/sound_file.h"

namespace {

constexpr const char* kGuide = ZOLT_SOURCE_DIR "/docs/making-a-title.md";

// The colours the guide's build script gives its pictures.
constexpr uint32_t kBackground = 0x5A7894;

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

double Loudness(const DecodedSound& mix) {
  double square = 0;
  for (int16_t sample : mix.samples) square += double(sample) * sample;
  return mix.samples.empty() ? 0 : std::sqrt(square / double(mix.samples.size()));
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
  EXPECT_GT(Loudness(*mix), 300.0);

  EXPECT_GT(title.ReadFile("save/save55.sav").size(), 0u);
}

}  // namespace
