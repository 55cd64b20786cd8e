/*
 * Checks SubstituteNames against a table of cases, each loading four player names and one text.
 * Placeholders $0 to $3 are replaced in both ASCII and full-width forms, and $4 is left as
 * written. Case by case, a name is substituted once and never expanded again into itself; a
 * placeholder of a later index that a name brings in is still replaced, while one of an earlier
 * index stays.
 */
#include "ui/message/name_substitution.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/sjis.h"
#include "core/config/game_config.h"

namespace {

struct NameCase {
  std::array<std::string, 4> names;
  std::string text;
  std::string expected;
};

TEST(SubstituteNamesTest, PlaceholdersBecomeThePlayerNames) {
  std::array<NameCase, 8> cases = {{
      {{"ABC", "", "", ""}, Sjis("＄０さん"), Sjis("ABCさん")},
      {{"", "X", "", ""}, Sjis("$1と＄１"), Sjis("XとX")},
      {{"a", "b", "c", "d"}, Sjis("＄３$2＄１$0$4"), "dcba$4"},
      {{Sjis("＄０"), "", "", ""}, Sjis("＄０！"), Sjis("＄０！")},
      {{"$0$0", "", "", ""}, "$0", "$0$0"},
      {{"$1", "Y", "", ""}, "$0", "Y"},   // a later placeholder a name brings in
      {{"Z", "$0", "", ""}, "$1", "$0"},  // an earlier one stays
      // "＄０" split across characters (88 81 | 90 82 | 4F) is not a placeholder.
      {{"N", "", "", ""}, "\x88\x81\x90\x82\x4F", "\x88\x81\x90\x82\x4F"},
  }};
  for (const NameCase& c : cases) {
    // The names live in global config texts 0 to 3, so each case overwrites all four before
    // substituting.
    for (size_t i = 0; i < 4; ++i) gConfigTexts[i] = c.names[i];
    EXPECT_EQ(SubstituteNames(c.text), c.expected) << c.text;
  }
}

}  // namespace
