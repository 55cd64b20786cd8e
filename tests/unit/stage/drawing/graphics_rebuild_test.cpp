/*
 * Tests the graphics rebuild against a built stage. It checks that rebuilding, or dropping every
 * graph and letting the next frame notice, gives back the same frame and frees the old graphs. It
 * also checks that each screen over the stage is rebuilt once in a fixed order with the movie
 * background reopened, that a mask transition keeps its rule graph, and that the panic picture is
 * loaded again. The recording test binds every UI and extras builder to push a name onto one
 * shared list, then compares that list with the expected order.
 */
#include "stage/drawing/graphics_rebuild.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../built_stage_fixture.h"
#include "common/mask_image.h"
#include "common/moving_pictures.h"
#include "platform/png_writer.h"
#include "stage/drawing/draw_screen.h"
#include "stage/manpu/manpu_slot_ops.h"
#include "stage/movies/movie_background.h"
#include "stage/transitions/screen_transition.h"

namespace {

class GraphicsRebuildTest : public BuiltStageTest {
 protected:
  void SetUp() override {
    StartStage();
    // Routes the call table's rebuild entry to the real function, so drawing code that asks for a
    // rebuild through the table reaches it; the lost-graphs case below depends on this.
    gStageCalls.RebuildGraphics.Bind(RebuildGraphics);
  }

  // Every graph the built stage draws with.
  static std::vector<int> StageGraphs() {
    // Cache entries whose name is empty are skipped, so only entries in use are checked for
    // deletion.
    std::vector<int> graphs = {gDeviceProbeGraph,     gBackgroundImages.still.graph,
                               gOverlayGraph,         gObjects[0].picture.graph,
                               gFaceState.base.graph, gTextWindowImages.window.graph};
    for (const LayerPicture& entry : gSpriteCaches.bases) {
      if (!entry.name.empty()) graphs.push_back(entry.graph);
    }
    for (const LayerPicture& entry : gSpriteCaches.background_parts) {
      if (!entry.name.empty()) graphs.push_back(entry.graph);
    }
    return graphs;
  }
};

// Rebuilt, or with the graphs lost and the frame's probe noticing, the frame comes out the same;
// the old graphs are gone.
TEST_F(GraphicsRebuildTest, TheSameFrameComesBackInEverySceneThatShowsTheStage) {
  struct Case {
    int32_t scene;
    bool free_placement;
  };
  // Three scenes with standing characters, plus the script scene with freely placed characters.
  for (Case c : {Case{kSceneScript, false}, Case{kSceneChoice, false}, Case{kSceneClickMap, false},
                 Case{kSceneScript, true}}) {
    SCOPED_TRACE(testing::Message() << "scene " << c.scene << " free " << c.free_placement);
    StartStage();
    if (c.free_placement) {
      BuildFreeStage();
    } else {
      BuildStandingStage();
    }
    gSceneMode = c.scene;
    DrawScreen();
    PixelWords before = Screen();
    // Makes sure the frame is not empty, so that a later match with it means something.
    EXPECT_EQ(ScreenPixel(c.free_placement ? 40 : 10, 30), c.free_placement ? kChara2 : kChara1)
        << "a character shows";
    // Taken before the rebuild, because the rebuild replaces these handles.
    std::vector<int> old_graphs = StageGraphs();

    // After a full rebuild, every old graph must report -1 from the size query, that is, it no
    // longer exists.
    RebuildGraphics(1);
    for (int graph : old_graphs) EXPECT_EQ(GetGraphSize(graph, nullptr, nullptr), -1) << graph;
    DrawScreen();
    EXPECT_EQ(ChangedPixels(before), 0) << "rebuilt";

    // Drops every graph without a rebuild; the next DrawScreen must notice through its probe and
    // rebuild on its own.
    InitGraph();
    DrawScreen();
    EXPECT_EQ(ChangedPixels(before), 0) << "lost graphs noticed by the frame";
  }
}

// A function-local static shared by every recorder; RecordRebuildCalls clears it before each case.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

void Record(const std::string& call) {
  Calls().push_back(call);
}

// Every rebuild call of the screens above the stage, recorded; the movie background stops and
// forgets its name for the empty name, as its part does.
void RecordRebuildCalls() {
  Calls().clear();
  gUiCalls.RebuildPageGlyphGraphs.Bind([] { Record("PageGlyphs"); });
  gUiCalls.BuildHiraganaCache.Bind([](int mode) { Record("Hiragana " + std::to_string(mode)); });
  gUiCalls.RebuildQuickButtonGraphs.Bind([] { Record("QuickButtons"); });
  gUiCalls.BuildConfirmDialogGraphs.Bind([] { Record("ConfirmDialog"); });
  gBuildManpuGraphsTestHook = [](int slot) { Record("Manpu " + std::to_string(slot)); };
  gExtrasCalls.RunAfterGraphicsRestoreHook.Bind([] { Record("RestoreHook"); });
  gUiCalls.BuildBacklogListGraphs.Bind([] { Record("BacklogList"); });
  gUiCalls.BuildConfigScreenGraphs.Bind([] { Record("ConfigScreen"); });
  gUiCalls.BuildSaveLoadScreenGraphs.Bind([] { Record("SaveLoadScreen"); });
  gExtrasCalls.BuildTitleOverlayGraphs.Bind([] { Record("TitleOverlay"); });
  gUiCalls.BuildChoiceGraphs.Bind([] { Record("Choices"); });
  gUiCalls.BuildClickMapGraphs.Bind([] { Record("ClickMap"); });
  gExtrasCalls.BuildBattleGraphs.Bind([] { Record("Battle"); });
  gExtrasCalls.BuildViewGraphs.Bind([] { Record("View"); });
  gExtrasCalls.BuildSelTreeGraphs.Bind([] { Record("SelTree"); });
  gExtrasCalls.BuildStaffRollGraphs.Bind([] { Record("StaffRoll"); });
  // Sets the name and the background mode the way the real setter leaves them, mode 4 for a name
  // and 0 for none, so later steps see a consistent state.
  gSetMovieBackgroundTestHook = [](const std::string& name) {
    Record("Movie '" + name + "' loop " + std::to_string(gMovieLoop));
    gMovieBackgroundName = name;
    gSystemVariables[SysBackgroundMode] = name.empty() ? 0 : 4;
  };
}

TEST_F(GraphicsRebuildTest, EachScreenRebuildsOnceInOrderAndTheMovieBackgroundIsReopened) {
  using Calls_ = std::vector<std::string>;
  // The calls every rebuild makes, full or not; the manpu builder is called with -1.
  const Calls_ fixed = {"PageGlyphs", "Hiragana 1", "QuickButtons", "Manpu -1", "RestoreHook"};
  // The reopening: first the empty name, which stops the movie, then the remembered name, with
  // loop 1 kept.
  const Calls_ movie = {"Movie '' loop 1", "Movie 'OPENING' loop 1"};
  struct Case {
    int full;
    int32_t scene;
    int32_t overlay;
    Calls_ after_fixed;
  };
  auto join = [](Calls_ a, const Calls_& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // With full 0 only the fixed calls run. With full 1 the overlay's builder runs first, then the
  // movie reopens, but only in the script, choice, click-map and battle scenes, and then the
  // scene's own builder. For example, choice with settings gives ConfigScreen, Movie '', Movie
  // 'OPENING', Choices.
  const Case cases[] = {
      {0, kSceneScript, kOverlayBacklogList, {}},
      {1, kSceneScript, kOverlayBacklogList, join({"BacklogList"}, movie)},
      {1, kSceneChoice, kOverlaySettings, join(join({"ConfigScreen"}, movie), {"Choices"})},
      {1, kSceneClickMap, kOverlaySaveLoad, join(join({"SaveLoadScreen"}, movie), {"ClickMap"})},
      {1, kSceneBattle, kOverlayTitle, join(join({"TitleOverlay"}, movie), {"Battle"})},
      {1, kSceneView, kOverlayNone, {"View"}},
      {1, kSceneSelTree, kOverlayWindowHidden, {"SelTree"}},
      {1, kSceneStaffRoll, kOverlayNone, {"StaffRoll"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "full " << c.full << " scene " << c.scene);
    StartStage();
    LoadBackground("BASE", -1);
    RecordRebuildCalls();
    // The state the movie hook leaves for a playing movie, so the rebuild has a name to reopen.
    gMovieBackgroundName = "OPENING";
    gMovieLoop = 1;
    gSystemVariables[SysBackgroundMode] = 4;
    gSceneMode = c.scene;
    gOverlayScreen = c.overlay;
    RebuildGraphics(c.full);
    EXPECT_EQ(Calls(), join(fixed, c.after_fixed));
  }
  // A nonzero confirm kind adds ConfirmDialog after QuickButtons, even in a partial rebuild.
  gConfirmKind = 3;
  Calls().clear();
  RebuildGraphics(0);
  EXPECT_EQ(Calls(), join({"PageGlyphs", "Hiragana 1", "QuickButtons", "ConfirmDialog"},
                          {"Manpu -1", "RestoreHook"}));
  // Reset, because the value is global and would leak into later tests.
  gConfirmKind = 0;
}

// After a rebuild the rule fade of MASK still shows the old picture through the mask; without
// its rule graph it would show none of it.
TEST_F(GraphicsRebuildTest, AMaskTransitionStillFadesByItsMask) {
  LoadMaskImage("RULE");
  LoadBackground("SF00", -1);
  DrawScreen();
  RebuildGraphics(1);
  // The rule graph must survive the rebuild before the transition starts.
  ASSERT_NE(GetGraphSize(gMaskImage.graph, nullptr, nullptr), -1);
  StartTransition(8);
  LoadBackground("S00F", -1);
  DrawScreen();
  EXPECT_EQ(ScreenPixel(20, 20), 0xFFF00000u) << "the old picture through the mask";
}

TEST_F(GraphicsRebuildTest, ThePanicPictureIsLoadedAgain) {
  // A 4 x 4 picture with four bytes per pixel, so each row is 16 bytes; it is written under the
  // name the rebuild reads back.
  std::vector<uint8_t> pixels(4 * 4 * 4, 0xFF);
  ASSERT_TRUE(WritePng((dir.Path() / "PANIC.BMP").string(), {pixels.data(), 4, 4, 16}));
  gOverlayScreen = kOverlayPanicPicture;
  gPanicGraph = MakeGraph(4, 4);
  // After the rebuild, the graph held in gPanicGraph must exist and have the file's width.
  RebuildGraphics(1);
  int width = 0;
  ASSERT_EQ(GetGraphSize(gPanicGraph, &width, nullptr), 0);
  EXPECT_EQ(width, 4);
  gOverlayScreen = kOverlayNone;
}

}  // namespace
