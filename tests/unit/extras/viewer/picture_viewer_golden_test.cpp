#include <gtest/gtest.h>

#include "core/config/sprite_sets.h"
#include "golden_frame.h"
#include "picture_viewer_fixture.h"

namespace {

// The zoom-in from entry 1's thumbnail at (10, 10): frames 1, 8 and 15 (steps 2, 9, 16).
TEST_F(PictureViewerTest, ZoomInGrowsFromTheThumbnail) {
  Open();
  OpenEntry(1);
  EXPECT_EQ(CompareWithGolden(GoldenPath("cg_viewer_zoom_in_2"), GetBackBufferView()), "");
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(Frame().step, 9);
  EXPECT_EQ(CompareWithGolden(GoldenPath("cg_viewer_zoom_in_9"), GetBackBufferView()), "");
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_EQ(Frame().step, 16);
  EXPECT_EQ(CompareWithGolden(GoldenPath("cg_viewer_zoom_in_16"), GetBackBufferView()), "");
}

// A composite whose part reaches past the base's corner: only the part inside is blended.
TEST_F(PictureViewerTest, CompositeWithAPartOverItsEdge) {
  gBackgroundDefs = {"#CMP", "CBASE", "CPART,350,250"};
  Open();
  OpenEntry(9);
  for (int i = 0; i < 14; ++i) Frame();
  EXPECT_EQ(gCgViewer.picture_w, 400);
  EXPECT_EQ(CompareWithGolden(GoldenPath("cg_viewer_composite"), GetBackBufferView()), "");
}

}  // namespace
