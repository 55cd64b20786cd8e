#include "stage/images/parse_color.h"

#include <gtest/gtest.h>

#include <string>

#include "common/sjis.h"

TEST(ParseColor3, DigitsAndEverythingElse) {
  const struct {
    std::string text;
    uint32_t colour;
  } cases[] = {
      {"F00", 0xF00000},
      {"FFF", 0xF0F0F0},
      {"09A", 0x0090A0},
      {"00X", 0x0000FF},
      {"f00", 0xFF0000},  // only upper-case hex digits count
      {"F", 0xF0FFFF},    // a short text gives 255 for what it lacks
      {"", 0xFFFFFF},
      {"1234", 0x102030},  // only the first three count
      {Sjis("赤") + "12", 0xFF1020},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseColor3(c.text), c.colour) << c.text;
}
