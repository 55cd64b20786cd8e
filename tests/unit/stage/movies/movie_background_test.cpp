/*
 * Tests the movie background. SetMovieBackground opens zt_anim\OP.MPG, a 2-second grey movie, as
 * gMovieGraph, sets the background mode to 4, forbids saves and sets the movie volume; an empty
 * name stops the movie and clears all of these. A name that cannot be opened leaves no movie and
 * reports the reason. RestartStoppedMovie starts a stopped movie again only while gMovieLoop is
 * set. MovieVolume derives the volume from the master and sound-effect settings, and
 * RefreshVolumes applies it again. Grey reads the picture shown, so a test can tell which frame is
 * up.
 */
#include "stage/movies/movie_background.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/moving_pictures.h"
#include "common/routing.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/archive/archive_file_layer.h"
#include "movie_fixtures.h"
#include "platform/clock.h"
#include "platform/graph.h"
#include "platform/graphics/graph_store.h"
#include "platform/headless_backend.h"
#include "platform/movie.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/sound_update.h"
#include "sound/sound_volume.h"
#include "temp_dir.h"

namespace {

// The title's movie zt_anim\OP.MPG: 2 s of pictures.
class MovieBackgroundTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is missing: run scripts/setup.sh";
    // Builds, or reuses, a 2-second grey movie in the build folder; an empty path means it could
    // not be made.
    std::filesystem::path movie = SharedGreyMovie(ZOLT_BINARY_DIR, 2.0);
    ASSERT_FALSE(movie.empty());
    std::filesystem::create_directories(dir_.Path() / "zt_anim");
    std::filesystem::copy_file(movie, dir_.Path() / "zt_anim" / "OP.MPG");
    std::filesystem::current_path(dir_.Path());
    StartArchiveFileLayer();
    SetBackend(std::make_unique<HeadlessBackend>(HeadlessOptions{}));
    // Both volumes at full, so an opened movie's volume is 10000.
    gSettings[SettingMasterVolume] = 255;
    gSettings[SettingSoundEffectVolume] = 255;
  }
  // Drops every graph, so no movie graph is left for the next test.
  void TearDown() override { InitGraph(); }

  static int Grey() {
    // The graph is refreshed before it is read, so the sample is the current picture and not an
    // older one.
    RefreshMovieGraph(gMovieGraph);
    const GraphRecord* record = FindGraph(gMovieGraph);
    // Reads the low byte of pixel (160, 120), or gives -1 when the movie graph no longer exists.
    return record ? static_cast<int>(record->surface.Row(120)[160] & 0xFF) : -1;
  }

  TempDir dir_;
};

TEST_F(MovieBackgroundTest, OpensAsTheBackgroundForbiddingSavesUntilStopped) {
  // A lower-case name still finds OP.MPG, and the name is kept exactly as given.
  SetMovieBackground("op");
  ASSERT_NE(gMovieGraph, -1);
  EXPECT_EQ(gSystemVariables[SysBackgroundMode], 4);
  EXPECT_EQ(gSystemVariables[SysSaveControl], 1);
  EXPECT_EQ(gMovieBackgroundName, "op");
  EXPECT_EQ(gMovieVolume, 10000);
  int graph = gMovieGraph;
  SetMovieBackground("");
  EXPECT_EQ(gMovieGraph, -1);
  // After the stop, the old handle no longer answers as a movie.
  EXPECT_EQ(GetMovieStateToGraph(graph), -1);
  EXPECT_EQ(gSystemVariables[SysBackgroundMode], 0);
  EXPECT_EQ(gSystemVariables[SysSaveControl], 0);
  EXPECT_EQ(gMovieBackgroundName, "");
}

TEST_F(MovieBackgroundTest, AMovieThatCannotBeOpenedLeavesNoMovieBackground) {
  SetMovieBackground("NONE");
  EXPECT_EQ(gMovieGraph, -1);
  EXPECT_EQ(gSystemVariables[SysBackgroundMode], 0);
  EXPECT_EQ(gSystemVariables[SysSaveControl], 0);
  // Even when the movie cannot be opened, the name is kept while the graph stays -1.
  EXPECT_EQ(gMovieBackgroundName, "NONE");
}

// What the author is told: the first file found that cannot be played, with the reason, or
// that neither the plain file nor the archived one is there; nothing for a movie that plays.
TEST_F(MovieBackgroundTest, AMovieThatCannotBeOpenedIsReportedWithTheReason) {
  // An empty file in zt_anim, a top-level file that starts with a PNG signature, and an empty
  // top-level OP.MPG.
  dir_.Write("zt_anim/EMPTY.MPG", "");
  dir_.Write("PICTURE.MPG", std::string("\x89PNG\r\n\x1a\n"));
  dir_.Write("OP.MPG", "");  // the archived one plays
  const struct {
    const char* name;
    std::string report;
  } cases[] = {
      {"none", "BG_ANIM:NONE.MPG" + Sjis(" がない")},
      {"picture", "BG_ANIM:PICTURE.MPG: not an MPEG program stream"},
      {"empty", "BG_ANIM:zt_anim\\EMPTY.MPG: it is empty"},
      {"x.png", "BG_ANIM:X.PNG: only .MPG names open as movies"},
      {"op", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> reports;
    SetScriptErrorHook([&](int kind, std::string_view text) {
      // Every report is expected to be of kind 1.
      EXPECT_EQ(kind, 1);
      reports.emplace_back(text);
    });
    SetMovieBackground(c.name);
    // The hook is removed before the checks, because it refers to this loop's local vector.
    SetScriptErrorHook({});
    if (c.report.empty()) {
      EXPECT_NE(gMovieGraph, -1);
      EXPECT_EQ(reports, std::vector<std::string>{});
    } else {
      EXPECT_EQ(gMovieGraph, -1);
      ASSERT_EQ(reports.size(), 1u);
      // Only the start is compared, since the text may go on after the reason.
      EXPECT_TRUE(reports[0].starts_with(c.report)) << reports[0];
    }
  }
}

TEST_F(MovieBackgroundTest, ALoopingMovieIsRestartedWhenItStops) {
  gMovieLoop = 1;
  SetMovieBackground("OP");
  // With the loop flag set, the movie is opened stopped (state 0).
  EXPECT_EQ(GetMovieStateToGraph(gMovieGraph), 0);  // the drawer starts it
  RestartStoppedMovie();
  EXPECT_EQ(GetMovieStateToGraph(gMovieGraph), 1);
  // 2100 ms is past the movie's 2 seconds, so it has stopped again.
  Sleep(2100);
  EXPECT_EQ(GetMovieStateToGraph(gMovieGraph), 0);
  RestartStoppedMovie();
  EXPECT_EQ(GetMovieStateToGraph(gMovieGraph), 1);
  // The restart plays from the beginning, so the picture is frame 0 again, and after 500 ms it is
  // frame 12.
  EXPECT_NEAR(Grey(), MovieGrey(0), 2);
  Sleep(500);
  EXPECT_NEAR(Grey(), MovieGrey(12), 2);
}

TEST_F(MovieBackgroundTest, AMovieWithoutTheLoopFlagPlaysOnceAndKeepsItsLastPicture) {
  gMovieLoop = 0;
  SetMovieBackground("OP");
  // Without the loop flag, the movie is already playing (state 1) when it is opened.
  EXPECT_EQ(GetMovieStateToGraph(gMovieGraph), 1);
  Sleep(3000);
  RestartStoppedMovie();
  EXPECT_EQ(GetMovieStateToGraph(gMovieGraph), 0);
  // Once stopped, the movie stays stopped and keeps its last frame, 49.
  EXPECT_NEAR(Grey(), MovieGrey(49), 2);
}

TEST_F(MovieBackgroundTest, TheSoundUpdateSetsTheMovieVolumeAgain) {
  SetMovieBackground("OP");
  struct Case {
    int32_t effects;
    int32_t active;
    int32_t overlay;
    int32_t volume;
  };
  // Volume 121 gives 8080. Sound turned off, or the panic overlay showing, gives 0 even at full
  // settings.
  for (Case c : {Case{255, 1, kOverlayNone, 10000}, Case{121, 1, kOverlayNone, 8080},
                 Case{255, 0, kOverlayNone, 0}, Case{255, 1, kOverlayPanicPicture, 0}}) {
    gSettings[SettingSoundEffectVolume] = c.effects;
    gSoundActive = c.active;
    gOverlayScreen = c.overlay;
    RefreshVolumes();
    EXPECT_EQ(gMovieVolume, c.volume);
  }
  // The overlay is global, so it is reset for later tests.
  gOverlayScreen = kOverlayNone;
}

TEST(MovieVolume, FollowsTheMasterAndSoundEffectSettings) {
  struct Case {
    int32_t master;
    int32_t effects;
    int volume;
  };
  for (Case c : {Case{255, 255, 10000}, Case{8, 255, 0}, Case{255, 9, 6400}, Case{255, 121, 8080},
                 Case{0, 255, 0}, Case{300, 300, 10000}, Case{-5, 255, 0}}) {
    gSettings[SettingMasterVolume] = c.master;
    gSettings[SettingSoundEffectVolume] = c.effects;
    EXPECT_EQ(MovieVolume(), c.volume) << c.master << " x " << c.effects;
  }
}

}  // namespace
