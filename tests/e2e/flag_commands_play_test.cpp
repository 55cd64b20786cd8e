// The bulk flag commands as an author writes them, compiled by zoltc and played headless: the
// script checks every value it set with IFs that jump to one script per check, so the sequence log
// shows how far the checks got.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_title.h"

namespace {

// Each holds when the commands below did what they should.
const char* const kChecks[] = {
    "V10+3=0", "V11+3=0", "V12+3=0",  "V20=7",  "V21=7",    "V22=7",   "V23=0",   "V30=9", "V31=0",
    "V40=0",   "V41=5",   "S600+1=0", "S601=0", "S602=255", "V9998=1", "V9999=1", "B0=0",  "F2=0",
    "F3=1",    "F4=1",    "F5=1",     "F6=0",   "E5=1",     "E6=1",    "E7=0",    "E8=1",  "E9=1",
};

std::string CheckName(size_t k) {
  std::string digits = std::to_string(k + 1);
  return "C" + std::string(2 - digits.size(), '0') + digits;
}

TEST(FlagCommandsPlay, EveryValueTheCommandsSetIsChecked) {
  E2eTitle title;
  title.WriteConfig();
  title.AddSource("_start",
                  "!V30=9\n"
                  "!V40=3\n"
                  "@FLAGSET V:10,12,-3\n"
                  "@FLAGSET V,20,$16,7\n"
                  "@FLAGSET V,30,31,0\n"
                  "@FLAGSET2 V,40,0,5\n"
                  "@FLAGSET2 S:600,-1,0,$FF\n"
                  "@FLAGSET V,9998,10005,1\n"
                  "@FLAGSET F,3,5,1\n"
                  "@FLAGSET E,5,9,1\n"
                  "@FLAGSET E,7,7,0\n"
                  "@READFLAG 1,100,199\n"
                  "@READFLAG 0,150,150\n"
                  "@READFLAG 1,-5,3\n"
                  "@READFLAG 1,524280,2147483647\n"
                  "@IF " +
                      std::string(kChecks[0]) + " @JMP " + CheckName(0) + "\n");
  std::vector<std::string> expected = {"_start"};
  const size_t count = std::size(kChecks);
  for (size_t k = 0; k < count; ++k) {
    std::string next = k + 1 < count ? CheckName(k + 1) : "done";
    std::string check = k + 1 < count ? kChecks[k + 1] : "V0=0";
    title.AddSource(CheckName(k), "@IF " + check + " @JMP " + next + "\n");
    expected.push_back(CheckName(k));
  }
  title.AddSource("done", "@END\n");
  expected.push_back("DONE");
  title.PackScripts();
  title.SwitchLogsOn();
  ProcessRun run = title.Play({"--headless", "--frames", "60"});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(title.LogLines("_LOG_SEQ.TXT"), expected);
}

}  // namespace
