/*
 * Writes each run's input to RUN/input.txt, launches the built title headless for a fixed number
 * of frames, and has it write its shots and its mix into the run's folder under the title's work
 * folder. The checks then read those files back, comparing the shots with reviewed goldens or two
 * runs byte for byte, so they only make sense after PlaySampleRun.
 */
#include "sample_title_runs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::string ReadRunFile(const E2eTitle& title, const std::string& name) {
  std::ifstream in(title.Work() / name, std::ios::binary);
  // Reads the whole file as raw bytes, with no text-mode conversion, so the comparisons are exact.
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

std::string RunShotName(const std::string& run, const GoldenShot& shot) {
  return run + "/" + shot.golden + ".png";
}

ProcessRun PlaySampleRun(const E2eTitle& title, const std::string& run, const std::string& input,
                         int frames, const std::vector<GoldenShot>& shots) {
  fs::create_directories(title.Work() / run);
  std::ofstream(title.Work() / run / "input.txt") << input;
  std::vector<std::string> args = {"--headless",    "--frames",         std::to_string(frames),
                                   "--input",       run + "/input.txt", "--audio-out",
                                   run + "/mix.wav"};
  for (const GoldenShot& shot : shots) {
    // For example, frame 240 of run "tour" with golden "sample_extras_gallery" is passed as
    // "--shot 240:tour/sample_extras_gallery.png".
    args.insert(args.end(), {"--shot", std::to_string(shot.frame) + ":" + RunShotName(run, shot)});
  }
  return title.Play(args);
}

void ExpectRunGoldens(const E2eTitle& title, const std::string& run,
                      const std::vector<GoldenShot>& shots) {
  for (const GoldenShot& shot : shots) {
    EXPECT_EQ(title.CompareShot(RunShotName(run, shot), shot.golden), "") << shot.golden;
  }
}

void ExpectSameRuns(const E2eTitle& title, const std::string& run, const E2eTitle& again_title,
                    const std::string& again, const std::vector<GoldenShot>& shots) {
  for (const GoldenShot& shot : shots) {
    EXPECT_TRUE(ReadRunFile(title, RunShotName(run, shot)) ==
                ReadRunFile(again_title, RunShotName(again, shot)))
        << shot.golden;
  }
  const std::string mix = ReadRunFile(title, run + "/mix.wav");
  // A floor on the file's size, so that two empty or cut-short mixes cannot pass as equal.
  EXPECT_GT(mix.size(), 44u * 1000);
  EXPECT_TRUE(mix == ReadRunFile(again_title, again + "/mix.wav")) << "the mixes differ";
}
