/*
 * Tests the graph handle table and how graphs get their pixels. Deleted handles, handles from
 * before InitGraph and unknown handles are refused with -1 by every call. LiveGraphCount and
 * LiveSoftImageCount count graphs and soft images separately. Graphs built from ARGB, XRGB and
 * PAL8 soft images keep their own picture through later writes to either side. GetDrawScreenGraph
 * captures the screen into a graph, and LoadGraph reads PNG files. Results are read by drawing
 * onto a painted screen and checking ScreenPixel.
 */
#include "platform/graph.h"

#include <gtest/gtest.h>

#include <set>

#include "draw_test_support.h"
#include "platform/draw.h"
#include "platform/png_writer.h"
#include "platform/soft_image.h"
#include "temp_dir.h"

TEST(Graph, StaleHandlesAreInertAfterDeleteAndInitGraph) {
  int kept = MakeGraph(2, 2);
  int deleted = MakeGraph(2, 2);
  ASSERT_EQ(DeleteGraph(deleted), 0);
  // A second delete of the same handle fails.
  EXPECT_EQ(DeleteGraph(deleted), -1);
  int before = MakeGraph(3, 3);
  std::set<int> seen = {kept, deleted, before};
  // After InitGraph, every handle issued earlier counts as stale, including the one never deleted.
  ASSERT_EQ(InitGraph(), 0);
  int rule = MakeGraph(2, 2);
  seen.insert(rule);
  for (int handle : {-1, kept, deleted, before, 424242}) {
    int width = 77;
    EXPECT_EQ(GetGraphSize(handle, &width, nullptr), -1);
    // A failed GetGraphSize leaves its output untouched.
    EXPECT_EQ(width, 77);
    EXPECT_EQ(DrawGraph(0, 0, handle, 1), -1);
    EXPECT_EQ(DrawRectGraph(0, 0, 0, 0, 1, 1, handle, 1), -1);
    EXPECT_EQ(DrawExtendGraph(0, 0, 4, 4, handle, 1), -1);
    EXPECT_EQ(DrawRotaGraph(2, 2, 1.0, 0.0, handle, 1), -1);
    EXPECT_EQ(DrawRotaGraph2(2, 2, 0, 0, 1.0, 0.0, handle, 1), -1);
    EXPECT_EQ(DrawModiGraph(0, 0, 1, 0, 1, 1, 0, 1, handle, 1), -1);
    // The stale handle must be refused in either graph position of DrawBlendGraph, paired with a
    // live graph.
    EXPECT_EQ(DrawBlendGraph(0, 0, handle, 0, rule, 0, 64), -1);
    EXPECT_EQ(DrawBlendGraph(0, 0, rule, 0, handle, 0, 64), -1);
    EXPECT_EQ(GetDrawScreenGraph(0, 0, 1, 1, handle), -1);
    EXPECT_EQ(DeleteGraph(handle), -1);
  }
  // None of four new handles may repeat any handle issued before, including deleted and
  // pre-InitGraph ones.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(seen.insert(MakeGraph(1, 1)).second);
}

TEST(Graph, LiveCountsFollowGraphsAndSoftImagesApart) {
  int graphs = LiveGraphCount();
  int images = LiveSoftImageCount();
  int image = MakeARGB8ColorSoftImage(2, 2);
  int copy = CreateGraphFromSoftImage(image);
  MakeGraph(1, 1);
  EXPECT_EQ(LiveGraphCount(), graphs + 2);
  EXPECT_EQ(LiveSoftImageCount(), images + 1);
  DeleteGraph(copy);
  // The repeated delete must not lower the count a second time.
  DeleteGraph(copy);
  DeleteSoftImage(image);
  EXPECT_EQ(LiveGraphCount(), graphs + 1);
  EXPECT_EQ(LiveSoftImageCount(), images);
  InitGraph();
  // InitGraph empties the whole graph table, not just this test's graphs.
  EXPECT_EQ(LiveGraphCount(), 0);
}

TEST(Graph, MadeAndCreatedGraphsKeepTheirPixels) {
  int blank = MakeGraph(3, 2);
  int width = 0, height = 0;
  ASSERT_EQ(GetGraphSize(blank, &width, &height), 0);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  PaintScreen(4, 1, 0x102030);
  DrawGraph(0, 0, blank, 1);
  // A new graph drawn with transparency leaves the screen unchanged.
  EXPECT_EQ(ScreenPixel(0, 0), 0xFF102030u);
  EXPECT_EQ(MakeGraph(0, 1), -1);
  EXPECT_EQ(CreateGraphFromSoftImage(-1), -1);

  // An XRGB image gives an opaque graph whatever its alpha bytes hold; a PAL8 image its palette.
  int xrgb = MakeXRGB8ColorSoftImage(2, 1);
  // The alpha byte is zero, yet the graph drawn from this XRGB image below is opaque.
  static_cast<uint32_t*>(GetImageAddressSoftImage(xrgb))[0] = 0x00A0B0C0u;
  int pal = MakePAL8ColorSoftImage(2, 1);
  // Palette entry 3 is set to red 9, green 8, blue 7, and pixel 1 uses it; pixel 0 keeps index 0.
  SetPaletteSoftImage(pal, 3, 9, 8, 7, 255);
  static_cast<uint8_t*>(GetImageAddressSoftImage(pal))[1] = 3;
  int fromXrgb = CreateGraphFromSoftImage(xrgb);
  int fromPal = CreateGraphFromSoftImage(pal);
  // Deleting the images before drawing shows each graph holds its own pixels.
  DeleteSoftImage(xrgb);
  DeleteSoftImage(pal);
  DrawGraph(0, 0, fromXrgb, 1);
  DrawGraph(2, 0, fromPal, 1);
  EXPECT_EQ(ScreenPixel(0, 0), 0xFFA0B0C0u);
  EXPECT_EQ(ScreenPixel(2, 0), 0xFF102030u);  // palette entry 0 is transparent
  EXPECT_EQ(ScreenPixel(3, 0), 0xFF090807u);
}

// A graph made from a soft image shares its pixels until either is written; each keeps its own
// picture, and pixel pointers of the image stay valid.
TEST(Graph, GraphsAndTheirImagesKeepTheirOwnPicturesThroughLaterWrites) {
  const int image = MakeARGB8ColorSoftImage(2, 1);
  uint32_t* pixels = GetSoftImagePixels(image, nullptr, nullptr);
  pixels[0] = 0xFF112233u;
  pixels[1] = 0xFF445566u;
  const int first = CreateGraphFromSoftImage(image);
  const int second = CreateGraphFromSoftImage(image);
  // The fill writes through the same buffer, so the earlier pointer sees it while first and second
  // keep the old picture.
  FillSoftImage(image, 1, 2, 3, 255);
  EXPECT_EQ(pixels[0], 0xFF010203u);
  const int filled = CreateGraphFromSoftImage(image);
  GetSoftImagePixels(image, nullptr, nullptr)[1] = 0xFF778899u;
  const int written = CreateGraphFromSoftImage(image);
  const int other = MakeARGB8ColorSoftImage(1, 1);
  FillSoftImage(other, 9, 9, 9, 255);
  // This blit lands after written was made, and the table below shows written still holds
  // 0xFF010203 on the left.
  BltSoftImage(0, 0, 1, 1, other, 0, 0, image);
  DeleteSoftImage(image);

  struct Case {
    int graph;
    uint32_t left;
    uint32_t right;
  };
  const Case cases[] = {{first, 0xFF112233u, 0xFF445566u},
                        {second, 0xFF112233u, 0xFF445566u},
                        {filled, 0xFF010203u, 0xFF010203u},
                        {written, 0xFF010203u, 0xFF778899u}};
  for (const Case& c : cases) {
    PaintScreen(2, 1, 0);
    DrawGraph(0, 0, c.graph, 1);
    EXPECT_EQ(ScreenPixel(0, 0), c.left);
    EXPECT_EQ(ScreenPixel(1, 0), c.right);
  }

  // A write of the graph leaves the image.
  const int canvas = MakeARGB8ColorSoftImage(1, 1);
  FillSoftImage(canvas, 7, 7, 7, 255);
  const int captured = CreateGraphFromSoftImage(canvas);
  PaintScreen(1, 1, 0x505050);
  // Capturing into the graph must leave the canvas image it came from unchanged.
  ASSERT_EQ(GetDrawScreenGraph(0, 0, 1, 1, captured), 0);
  EXPECT_EQ(GetSoftImagePixels(canvas, nullptr, nullptr)[0], 0xFF070707u);
  PaintScreen(1, 1, 0);
  DrawGraph(0, 0, captured, 1);
  EXPECT_EQ(ScreenPixel(0, 0), 0xFF505050u);
}

// A capture that fills the whole graph makes it opaque; one that leaves part of a blank graph
// keeps that part transparent.
TEST(Graph, CapturesAreOpaqueOnlyWhereTheyFillTheGraph) {
  struct Case {
    int x1;
    uint32_t left;
  };
  // With x1 = -1, graph column 0 comes from the off-screen column and stays blank, so it shows the
  // new background. Column 1 holds the captured colour.
  const Case cases[] = {{0, 0xFF405060u}, {-1, 0xFF102030u}};
  for (const Case& c : cases) {
    PaintScreen(2, 1, 0x405060);
    const int graph = MakeGraph(2, 1);
    ASSERT_EQ(GetDrawScreenGraph(c.x1, 0, 2, 1, graph), 0);
    PaintScreen(2, 1, 0x102030);
    DrawGraph(0, 0, graph, 1);
    EXPECT_EQ(ScreenPixel(0, 0), c.left) << c.x1;
    EXPECT_EQ(ScreenPixel(1, 0), 0xFF405060u) << c.x1;
  }
}

TEST(Graph, LoadGraphReadsPictureFiles) {
  TempDir dir;
  const uint32_t pixels[] = {0xFF010203u, 0xFF040506u};
  // A 1-wide, 2-high PNG with a 4-byte row stride.
  auto path = dir.Write("p.png", EncodePng({reinterpret_cast<const uint8_t*>(pixels), 1, 2, 4}));
  int graph = LoadGraph(path.string());
  ASSERT_NE(graph, -1);
  int width = 0, height = 0;
  GetGraphSize(graph, &width, &height);
  EXPECT_EQ(width, 1);
  EXPECT_EQ(height, 2);
  PaintScreen(1, 2, 0);
  DrawGraph(0, 0, graph, 1);
  EXPECT_EQ(ScreenPixel(0, 1), 0xFF040506u);
  // A path that does not exist gives -1.
  EXPECT_EQ(LoadGraph((dir.Path() / "none.png").string()), -1);
}
