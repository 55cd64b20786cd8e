/*
 * Checks the script-object layer: gObjects entries hold a name and a picture, and each of objects
 * 0..31 has a record of cells in gSystemVariables, [0] set to 2 while shown, [1] x, [2] y, [3]
 * alpha. The picture is held past image-cache flushes until the object is deleted.
 */
#include "stage/layers/script_objects.h"

#include <gtest/gtest.h>

#include "../layer_fixture.h"

namespace {

class ScriptObjectsTest : public LayerTest {
 protected:
  void SetUp() override { StartLayers({{"OBJ", 4, 4, 0xFF123456u}}); }
  static int32_t* Cells(int k) {
    return &gSystemVariables[ScriptObjectRecord + ScriptObjectCells * k];
  }
};

TEST_F(ScriptObjectsTest, AnObjectShowsItsPictureOverTheCharacters) {
  // Cells 4 and 6 start nonzero to show that placing an object clears them.
  Cells(3)[4] = Cells(3)[6] = 9;
  SetScriptObject(3, "OBJ", 10, 20);
  EXPECT_EQ(Cells(3)[0], 2);
  EXPECT_EQ(Cells(3)[1], 10);
  EXPECT_EQ(Cells(3)[2], 20);
  EXPECT_EQ(Cells(3)[3], 255);
  EXPECT_EQ(Cells(3)[4], 0);
  EXPECT_EQ(Cells(3)[6], 0);
  EXPECT_EQ(GraphPixel(gObjects[3].picture.graph, 0, 0), 0xFF123456u);
  int image = gObjects[3].picture.image;
  Load("");
  EXPECT_TRUE(Alive(image)) << "held while shown";
  DeleteScriptObject(3);
  EXPECT_FALSE(Alive(image));
  EXPECT_EQ(Cells(3)[0], 0);
  EXPECT_EQ(gObjects[3].name, "");
  EXPECT_EQ(gObjects[3].picture.graph, -1);
}

TEST_F(ScriptObjectsTest, DeletingAllAndReloading) {
  SetScriptObject(0, "OBJ", 0, 0);
  SetScriptObject(31, "OBJ", 0, 0);
  // Dropping the graph by hand shows that ReloadScriptObjects loads named objects again.
  gObjects[31].picture.graph = -1;
  ReloadScriptObjects();
  EXPECT_NE(gObjects[31].picture.graph, -1);
  // 255 deletes every object.
  DeleteScriptObject(255);
  EXPECT_EQ(gObjects[0].picture.graph, -1);
  EXPECT_EQ(gObjects[31].name, "");
  int cached = Load("OBJ");
  SetScriptObject(5, "", 0, 0);
  EXPECT_EQ(Load("OBJ"), cached) << "an object without a name does not flush the image cache";
  EXPECT_EQ(gObjects[5].picture.graph, -1);
}

TEST_F(ScriptObjectsTest, ObjectsOutOfRangeAreReportedAndIgnored) {
  // Indices 32, 40 and -2 lie outside 0..31; each gives one report and writes nothing.
  SetScriptObject(32, "OBJ", 0, 0);
  DeleteScriptObject(40);
  DeleteScriptObject(-2);
  EXPECT_EQ(reports.size(), 3u);
  EXPECT_EQ(gSystemVariables[ScriptObjectRecord + ScriptObjectCells * 32], 0);
}

}  // namespace
