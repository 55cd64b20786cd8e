// The bulk flag commands as an author writes them, compiled by zoltc and played headless: the
// script checks every value it set with IFs that jump to one script per check, so the sequence log
// shows how far the checks got. The system data file they wrote is then read byte by byte.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "e2e_title.h"

namespace {

// Each holds when the commands below did what they should.
const char* const kChecks[] = {
    "V10+3=0", "V11+3=0", "V12+3=0",  "V20=7",  "V21=7",    "V22=7",   "V23=0",   "V30=9", "V31=0",
    "V40=0",   "V41=5",   "S600+1=0", "S601=0", "S602=255", "V9998=1", "V9999=1", "B0=0",  "F2=0",
    "F3=1",    "F4=1",    "F5=1",     "F6=0",   "E5=1",     "E6=1",    "E7=0",    "E8=1",  "E9=1",
};

// The system data file: its size, where its parts start and the end of the summed bytes.
constexpr size_t kSystemDataSize = 78629;
constexpr size_t kReadFlagsAt = 4;
constexpr size_t kReadFlagBytes = 65536;
constexpr size_t kGlobalFlagsAt = 68100;
constexpr size_t kGlobalFlagBytes = 125;
constexpr size_t kChecksumAt = 68625;

// The reflected CRC-32 bit by bit, from 0 and without the final inversion.
uint32_t Crc32FromZero(const std::string& bytes, size_t count) {
  uint32_t crc = 0;
  for (size_t i = 0; i < count; ++i) {
    crc ^= static_cast<uint8_t>(bytes[i]);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) != 0 ? 0xEDB88320u : 0);
  }
  return crc;
}

uint32_t U32At(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t b = 0; b < 4; ++b) value |= uint32_t{static_cast<uint8_t>(bytes[at + b])} << (8 * b);
  return value;
}

// A flag block of `bytes` bytes with bit i in byte i / 8 under 1 << (i % 8), set for the
// inclusive ranges.
std::string FlagBlock(size_t bytes, const std::vector<std::pair<size_t, size_t>>& ranges) {
  std::string block(bytes, '\0');
  for (auto [first, last] : ranges) {
    for (size_t i = first; i <= last; ++i)
      block[i / 8] = static_cast<char>(block[i / 8] | 1 << (i % 8));
  }
  return block;
}

// The first flag that differs between two blocks, or -1.
long FirstDifferentFlag(const std::string& block, const std::string& expected) {
  for (size_t i = 0; i < expected.size() * 8; ++i) {
    if ((block[i / 8] >> (i % 8) & 1) != (expected[i / 8] >> (i % 8) & 1))
      return static_cast<long>(i);
  }
  return -1;
}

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

  ASSERT_EQ(Crc32FromZero("abc", 3), 0xCA6598D0u);
  std::string file = title.ReadFile("save/save00.sav");
  ASSERT_EQ(file.size(), kSystemDataSize);
  EXPECT_EQ(U32At(file, kChecksumAt), Crc32FromZero(file, kChecksumAt));
  std::string global_flags = file.substr(kGlobalFlagsAt, kGlobalFlagBytes);
  EXPECT_EQ(FirstDifferentFlag(global_flags, FlagBlock(kGlobalFlagBytes, {{5, 6}, {8, 9}})), -1)
      << "E5, E6, E8 and E9 alone are set";
  std::string read_flags = file.substr(kReadFlagsAt, kReadFlagBytes);
  EXPECT_EQ(
      FirstDifferentFlag(read_flags, FlagBlock(kReadFlagBytes,
                                               {{0, 3}, {100, 149}, {151, 199}, {524280, 524287}})),
      -1)
      << "read flags 0..3, 100..149, 151..199 and 524280..524287 alone are set";
}

}  // namespace
