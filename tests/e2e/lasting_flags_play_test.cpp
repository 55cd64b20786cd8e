// The lasting flags as a player keeps them from run to run: a system data file grown past its
// size is read by its own bytes, kept as the backup by those alone, and one damaged byte in it
// then costs no flag.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_title.h"

namespace {

constexpr std::uintmax_t kSystemDataSize = 78629;

// The scripts a short headless play ran through; `output` receives what it said.
std::vector<std::string> PlayedScripts(const E2eTitle& title, std::string& output) {
  ProcessRun run = title.Play({"--headless", "--frames", "10"});
  EXPECT_EQ(run.status, 0) << run.output;
  output = run.output;
  return title.LogLines("_LOG_SEQ.TXT");
}

TEST(LastingFlagsPlay, AGrownAndThenDamagedSystemFileKeepsTheFlags) {
  E2eTitle title;
  title.WriteConfig();
  title.AddSource("_start", "@IF E5=1 @JMP KEPT\n@FLAGSET E,5,5,1\n@END\n");
  title.AddSource("kept", "@END\n");
  title.PackScripts();
  title.SwitchLogsOn();
  const std::vector<std::string> kept = {"_start", "KEPT"};
  std::string output;
  EXPECT_EQ(PlayedScripts(title, output), std::vector<std::string>{"_start"});

  const std::filesystem::path save = title.Folder() / "save";
  ASSERT_EQ(std::filesystem::file_size(save / "save00.sav"), kSystemDataSize);
  std::filesystem::resize_file(save / "save00.sav", std::uintmax_t{1} << 26);  // sparse
  EXPECT_EQ(PlayedScripts(title, output), kept);
  EXPECT_EQ(std::filesystem::file_size(save / "save00.sav"), kSystemDataSize);
  EXPECT_EQ(std::filesystem::file_size(save / "save00.sav.bak"), kSystemDataSize);

  {
    std::fstream damage(save / "save00.sav", std::ios::in | std::ios::out | std::ios::binary);
    damage.seekp(100);
    damage.put('\x5A');
  }
  EXPECT_EQ(PlayedScripts(title, output), kept);
  EXPECT_NE(output.find("save00.sav.bak taken in its place"), std::string::npos) << output;
}

}  // namespace
