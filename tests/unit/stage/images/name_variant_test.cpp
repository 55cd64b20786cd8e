/*
 * Checks ApplyNameVariant, which swaps the body word after a listed prefix for the body picked by
 * that prefix's cell, SysBodyVariant plus the prefix index. The choice counts bodies from 1, so
 * choice 2 on "A_BODY1_SMILE" gives BODY2, and any choice outside the body list keeps the name.
 */
#include "stage/images/name_variant.h"

#include <gtest/gtest.h>

#include <string>

#include "core/config/sprite_sets.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

TEST(NameVariant, TheChosenBodyReplacesTheBodyWordOfItsPrefix) {
  gNameVariants = {{"A_", "B_", "X"}, {{"BODY1", "BODY2"}, {"B1", "B2", "B10"}, {"A1", "A2"}}};
  struct Case {
    int prefix;
    int32_t choice;
    std::string name, result;
  };
  const Case cases[] = {
      {0, 2, "A_BODY1_SMILE", "A_BODY2_SMILE"},
      {0, 0, "A_BODY1_SMILE", "A_BODY1_SMILE"},
      {0, 3, "A_BODY1_SMILE", "A_BODY1_SMILE"},  // no third body
      {0, -1, "A_BODY1_SMILE", "A_BODY1_SMILE"},
      {1, 2, "B_B10_X", "B_B2_X"},    // B1 is not taken inside B10
      {1, 3, "B_B2FB1", "B_B10FB1"},  // nor at the end of a later face name
      {1, 1, "#B_B10", "#B_B1"},
      {2, 2,
       "X\x83"
       "A1",
       "X\x83"
       "A1"},  // "A1" from a trail byte is no word
      {2, 2,
       "XA1\x83"
       "A",
       "XA2\x83"
       "A"},
  };
  for (const Case& c : cases) {
    // Clearing every cell first keeps an earlier case's choice from acting on another prefix.
    gSystemVariables = {};
    gSystemVariables[SysBodyVariant + c.prefix] = c.choice;
    EXPECT_EQ(ApplyNameVariant(c.name), c.result) << c.name << " " << c.choice;
  }
}

TEST(NameVariant, PrefixesBeyondTheCellsKeepTheName) {
  gNameVariants = {};
  for (int p = 0; p < 300; ++p) {
    gNameVariants.prefixes.push_back("Q" + std::to_string(p) + "_");
    gNameVariants.bodies.emplace_back();
  }
  // Z_ is prefix 300 and every cell is zero here; its name must come back unchanged.
  gNameVariants.prefixes.push_back("Z_");
  gNameVariants.bodies.push_back({"Z1", "Z2"});
  gSystemVariables = {};
  EXPECT_EQ(ApplyNameVariant("Z_Z1"), "Z_Z1");
}

}  // namespace
