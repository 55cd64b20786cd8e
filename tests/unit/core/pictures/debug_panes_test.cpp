/*
 * Tests AddDebugLine: the sequence pane is trimmed when it passes 100 lines, while the error pane
 * is not. The optional log captures take lines only after they are switched on and only for their
 * own pane. At 102 lines the sequence pane drops its oldest 20, leaving 82 that start at "20".
 */
#include "core/pictures/debug_panes.h"

#include <gtest/gtest.h>

#include <string>

TEST(DebugPanes, PanesButTheErrorPaneDropTheirOldestLinesPast100) {
  for (int i = 0; i < 101; ++i) {
    AddDebugLine(kDebugSequencePane, std::to_string(i));
    AddDebugLine(kDebugErrorPane, std::to_string(i));
  }
  EXPECT_EQ(gDebugPanes[kDebugSequencePane].size(), 101u);
  AddDebugLine(kDebugSequencePane, "new");
  AddDebugLine(kDebugErrorPane, "new");
  EXPECT_EQ(gDebugPanes[kDebugSequencePane].size(), 82u);
  EXPECT_EQ(gDebugPanes[kDebugSequencePane].front(), "20");
  EXPECT_EQ(gDebugPanes[kDebugSequencePane].back(), "new");
  EXPECT_EQ(gDebugPanes[kDebugErrorPane].size(), 102u);
}

TEST(DebugPanes, LogsTakeTheirPaneOnlyWhileSwitchedOn) {
  AddDebugLine(kDebugSequencePane, "before");
  // Emplacing the optionals switches the logs on, so "before" and lines for other panes stay out.
  gSequenceLogLines.emplace();
  gErrorLogLines.emplace();
  AddDebugLine(kDebugSequencePane, "a");
  AddDebugLine(kDebugErrorPane, "e");
  AddDebugLine(0, "script");
  AddDebugLine(5, "no such pane");
  EXPECT_EQ(*gSequenceLogLines, std::vector<std::string>{"a"});
  EXPECT_EQ(*gErrorLogLines, std::vector<std::string>{"e"});
}
