#include "extras/viewer/character_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(CharacterLayout, ChoicesWrapAndACountOfZeroKeepsTheChoice) {
  struct Case {
    int value, delta, count, result;
  };
  const Case cases[] = {{0, 1, 3, 1}, {2, 1, 3, 0},  {0, -1, 3, 2}, {1, -1, 3, 0},
                        {0, 1, 1, 0}, {0, -1, 1, 0}, {0, 1, 0, 0},  {0, -1, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(WrapChoice(c.value, c.delta, c.count), c.result)
        << c.value << " " << c.delta << " " << c.count;
  }
}

TEST(CharacterLayout, StandingPositionsSpreadFromHalfTheirXToTheirX) {
  // On 800 wide: fade 0 gives x / 2, fade 100 x itself, the frames between in 20s.
  const int xs[] = {0, 200, 400, 600};
  for (int x : xs) {
    EXPECT_EQ(SpreadX(x, 0, 800), x / 2) << x;
    EXPECT_EQ(SpreadX(x, 100, 800), x) << x;
  }
  EXPECT_EQ(SpreadX(600, 20, 800), 200 * 120 / 200 + 400 - 800 * 80 / 400);
  EXPECT_EQ(SpreadX(600, 60, 800), 200 * 160 / 200 + 400 - 800 * 40 / 400);
}

TEST(CharacterLayout, DraggedPanelMovesOppositeToThePointer) {
  // A panel 1800 tall on a 600 screen.
  EXPECT_EQ(DraggedPanelOffset(0, 600, 1800), -1200);  // pointer at the top: the bottom
  EXPECT_EQ(DraggedPanelOffset(600, 600, 1800), 0);
  EXPECT_EQ(DraggedPanelOffset(300, 600, 1800), -600);
  EXPECT_EQ(DraggedPanelOffset(-40, 600, 1800), -1200);  // the pointer is clamped to the screen
  EXPECT_EQ(DraggedPanelOffset(900, 600, 1800), 0);
}

TEST(CharacterLayout, PanelWheelStaysWithinThePanel) {
  EXPECT_EQ(WheelPanelOffset(-50, true, 600, 1800), 0);
  EXPECT_EQ(WheelPanelOffset(-500, true, 600, 1800), -400);
  EXPECT_EQ(WheelPanelOffset(-1150, false, 600, 1800), -1200);
  EXPECT_EQ(WheelPanelOffset(0, false, 600, 1800), -100);
  // Shorter than the screen: no range to move in.
  EXPECT_EQ(WheelPanelOffset(0, false, 600, 400), 0);
  EXPECT_EQ(WheelPanelOffset(0, true, 600, 400), 0);
}

}  // namespace
