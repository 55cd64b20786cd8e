#include "core/config/param_text.h"

#include <gtest/gtest.h>

#include <variant>

#include "common/sjis.h"

namespace {

struct FieldCase {
  std::string_view text;
  int n;
  std::string_view param;
  std::string_view param_or_eol;
  int32_t number;
};

TEST(ParamText, FieldsAreSplitAtCommaAndColon) {
  const FieldCase cases[] = {
      {"  A:B,C", 0, "A", "A", 0},
      {"  A:B,C", 1, "B", "B", 0},
      {"  A:B,C", 2, "C", "C", 0},
      {"  A:B,C", 3, "", "_EOL_", 0},
      {"A,,C", 1, "", "", 0},
      {"A,,C", 2, "C", "C", 0},
      {"A,B,", 2, "", "_EOL_", 0},
      {"5,", 1, "", "_EOL_", 0},
      {"5,", 0, "5", "5", 5},
      {"", 0, "", "_EOL_", 0},
      {"   ", 0, "", "", 0},
      {"\t \t", 2, "", "", 0},
      {"A, B", 1, " B", " B", 0},  // only the start of the whole text loses its blanks
      {"10, $1A, -3", 1, " $1A", " $1A", 26},
      {"10, $1A, -3", 2, " -3", " -3", -3},
      {"10, $1A, -3", 0, "10", "10", 10},
      {"A,B", -1, "", "_EOL_", 0},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" field " << c.n);
    EXPECT_EQ(GetParam(c.text, c.n), c.param);
    EXPECT_EQ(GetParamOrEol(c.text, c.n), c.param_or_eol);
    EXPECT_EQ(GetParamNumber(c.text, c.n), c.number);
  }
}

TEST(ParamText, ShiftJisFieldsKeepTheirBytes) {
  // "表" and "ソ" end in 0x5C; neither separator can be a trail byte.
  std::string line = Sjis("表示,ソース:X");
  EXPECT_EQ(GetParam(line, 0), Sjis("表示"));
  EXPECT_EQ(GetParam(line, 1), Sjis("ソース"));
  EXPECT_EQ(GetParam(line, 2), "X");
}

TEST(ParamText, ParseNumber) {
  const std::pair<std::string_view, int32_t> cases[] = {
      {"12abc", 12},
      {"$ff", 255},
      {"$FF", 255},
      {" 7", 7},
      {"\t-12", -12},
      {"- 5", 0},
      {"1.5", 1},
      {"", 0},
      {"   ", 0},
      {"$", 0},
      {"$G", 0},
      {"0x10", 0},
      {"-$1F", -31},
      {"$-1F", 0},
      {"-", 0},
      {"abc", 0},
      {"2147483647", 2147483647},
      {"2147483648", -2147483647 - 1},
      {"4294967297", 1},  // wraps in 32 bits
      {"-2147483648", -2147483647 - 1},
      {"$FFFFFFFF", -1},
      {"$123456789", 0x23456789},
  };
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(ParseNumber(text), value) << '"' << text << '"';
  }
}

// ParseNumber's forms with nothing after them; a failure leaves the value as it was and tells a
// number beyond 32 bits from a text that is none.
TEST(ParamText, ParseStrictNumber) {
  constexpr StrictNumber kNone = StrictNumber::kNotANumber;
  constexpr StrictNumber kLarge = StrictNumber::kTooLarge;
  const std::pair<std::string_view, std::variant<int32_t, StrictNumber>> cases[] = {
      {"12", 12},
      {" \t-7", -7},
      {"$ff", 255},
      {"-$1F", -31},
      {"$FFFFFFFF", -1},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"0", 0},
      {"2147483648", kLarge},
      {"-2147483649", kLarge},
      {"$100000000", kLarge},
      {"99999999999999999999999", kLarge},
      {"99999999999x", kNone},
      {"12abc", kNone},
      {"1.5", kNone},
      {"7 ", kNone},
      {"+5", kNone},
      {"$-1F", kNone},
      {"", kNone},
      {"-", kNone},
      {"$", kNone},
      {"X", kNone},
  };
  for (const auto& [text, expected] : cases) {
    int32_t value = 99;
    const StrictNumber result = ParseStrictNumber(text, value);
    if (const int32_t* number = std::get_if<int32_t>(&expected)) {
      EXPECT_EQ(result, StrictNumber::kRead) << '"' << text << '"';
      EXPECT_EQ(value, *number) << '"' << text << '"';
    } else {
      EXPECT_EQ(result, std::get<StrictNumber>(expected)) << '"' << text << '"';
      EXPECT_EQ(value, 99) << '"' << text << '"';
    }
  }
}

TEST(ParamText, UpdateCrc32HasNoInversion) {
  const uint8_t abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(UpdateCrc32(abc, 3, 0), 0xCA6598D0u);
  // Started from all ones and inverted after, it is the common CRC-32.
  EXPECT_EQ(~UpdateCrc32(abc, 3, 0xFFFFFFFFu), 0x352441C2u);
  // Updating piece by piece equals one update over the whole.
  EXPECT_EQ(UpdateCrc32(abc + 1, 2, UpdateCrc32(abc, 1, 0)), 0xCA6598D0u);
  EXPECT_EQ(UpdateCrc32(abc, 0, 0x12345678u), 0x12345678u);
}

}  // namespace
