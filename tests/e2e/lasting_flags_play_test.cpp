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

TEST(LastingFlagsPlay, AGrownAndThenDamagedSystemFileKeepsTheFlags) {
  E2eTitle title;
  title.WriteConfig();
  title.AddSource("_start", "@IF E5=1 @JMP KEPT\n@FLAGSET E,5,5,1\n@END\n");
  title.AddSource("kept", "@END\n");
  title.PackScripts();
  title.SwitchLogsOn();
  ProcessRun first = title.Play({"--headless", "--frames", "10"});
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(title.LogLines("_LOG_SEQ.TXT"), std::vector<std::string>{"_start"});

  const std::filesystem::path file = title.Folder() / "save" / "save00.sav";
  ASSERT_EQ(std::filesystem::file_size(file), kSystemDataSize);
  std::filesystem::resize_file(file, std::uintmax_t{1} << 26);  // sparse past its bytes
  ProcessRun grown = title.Play({"--headless", "--frames", "10"});
  ASSERT_EQ(grown.status, 0) << grown.output;
  EXPECT_EQ(title.LogLines("_LOG_SEQ.TXT"), (std::vector<std::string>{"_start", "KEPT"}));
  EXPECT_EQ(std::filesystem::file_size(file), kSystemDataSize);
  EXPECT_EQ(std::filesystem::file_size(title.Folder() / "save" / "save00.sav.bak"),
            kSystemDataSize);

  {
    std::fstream damage(file, std::ios::in | std::ios::out | std::ios::binary);
    damage.seekp(100);
    damage.put('\x5A');
  }
  ProcessRun damaged = title.Play({"--headless", "--frames", "10"});
  ASSERT_EQ(damaged.status, 0) << damaged.output;
  EXPECT_EQ(title.LogLines("_LOG_SEQ.TXT"), (std::vector<std::string>{"_start", "KEPT"}));
  EXPECT_NE(damaged.output.find("save00.sav.bak taken in its place"), std::string::npos)
      << damaged.output;
}

}  // namespace
