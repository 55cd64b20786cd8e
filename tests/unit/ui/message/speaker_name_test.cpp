/*
 * Tests that ShowSpeakerName draws a name into the name canvas, then frees the canvas graph and
 * builds a new one from it, optionally centring the name. An empty name only hides the plate, and
 * ClearPendingNamePlate clears only the pending plate state. The fixture builds the font atlas and
 * a 200 × 40 canvas at pitch 24 before each test.
 */
#include "ui/message/speaker_name.h"

#include <gtest/gtest.h>

#include "../message_font_fixture.h"
#include "common/message_state.h"
#include "common/message_window.h"
#include "core/config/game_config.h"
#include "platform/graph.h"
#include "platform/soft_image.h"
#include "ui/font/font_atlas_file.h"

namespace {

class SpeakerNameTest : public MessageFontTest {
 protected:
  void SetUp() override {
    MessageFontTest::SetUp();
    BuildFontAtlas();
    gTextWindowImages.name_canvas.image = MakeARGB8ColorSoftImage(200, 40);
    gConfig[CfgCharPitch] = 24;
    gConfig[CfgNameImageWidth] = 200;
  }

  // The leftmost inked column of the canvas, -1 when blank.
  static int FirstInkedColumn() {
    int width = 0;
    int height = 0;
    const uint32_t* pixels =
        GetSoftImagePixels(gTextWindowImages.name_canvas.image, &width, &height);
    for (int x = 0; x < width; ++x) {
      for (int y = 0; y < height; ++y) {
        // A pixel counts as ink when its alpha byte, the top 8 bits of ARGB, is nonzero. Columns
        // are scanned outermost, so the first hit is the leftmost inked column.
        if (pixels[y * width + x] >> 24) return x;
      }
    }
    return -1;
  }
};

TEST_F(SpeakerNameTest, NameIsDrawnIntoTheCanvasAndItsGraphMadeAgain) {
  int old_graph = CreateGraphFromSoftImage(gTextWindowImages.name_canvas.image);
  gTextWindowImages.name_canvas.graph = old_graph;
  ShowSpeakerName("ABCD", 0xFFFFFFFF);
  EXPECT_EQ(gNamePlateState, 1);
  EXPECT_EQ(gSpeakerName, "ABCD");
  // The old handle now reports -1, so it was freed; the new graph answers 0.
  EXPECT_EQ(GetGraphSize(old_graph, nullptr, nullptr), -1);
  EXPECT_EQ(GetGraphSize(gTextWindowImages.name_canvas.graph, nullptr, nullptr), 0);
  int left = FirstInkedColumn();
  EXPECT_GE(left, 0);
  // Uncentred, the first ink falls within half a pitch (12 pixels) of the left edge.
  EXPECT_LT(left, 12);

  gConfig[CfgCentreSpeakerName] = 1;
  ShowSpeakerName("ABCD", 0xFFFFFFFF);  // 200 / 2 - 4 x 24 / 4 - 24 / 2 = 64
  left = FirstInkedColumn();
  EXPECT_GE(left, 64);
  EXPECT_LT(left, 64 + 12);
}

TEST_F(SpeakerNameTest, EmptyNameOnlyHidesThePlate) {
  ShowSpeakerName("A", 0xFFFFFFFF);
  int graph = gTextWindowImages.name_canvas.graph;
  ShowSpeakerName("", 0xFFFFFFFF);
  // The name and graph from the earlier call stay as they were; only the plate state drops to 0.
  EXPECT_EQ(gNamePlateState, 0);
  EXPECT_EQ(gSpeakerName, "A");
  EXPECT_EQ(gTextWindowImages.name_canvas.graph, graph);
}

TEST_F(SpeakerNameTest, PendingPlateIsClearedForAChoice) {
  gNamePlateState = 1;
  gSpeakerName = "A";
  ClearPendingNamePlate();
  // State 1 is left alone; only state 2 is cleared, and clearing it also empties the name.
  EXPECT_EQ(gNamePlateState, 1);
  gNamePlateState = 2;
  ClearPendingNamePlate();
  EXPECT_EQ(gNamePlateState, 0);
  EXPECT_EQ(gSpeakerName, "");
}

}  // namespace
