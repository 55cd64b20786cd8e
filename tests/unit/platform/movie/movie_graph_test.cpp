#include "platform/movie.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>

#include "mix_analysis.h"
#include "movie_fixtures.h"
#include "platform/clock.h"
#include "platform/graph.h"
#include "platform/graphics/graph_store.h"
#include "platform/sound/sound_gain.h"
#include "platform/window.h"
#include "sample_bytes.h"
#include "sound_fixtures.h"
#include "temp_dir.h"

namespace {

// The test movie's pictures start 11 ms into it (the muxer's start offset between the sound and
// the pictures), one every 40 ms.
constexpr int64_t kFirstPictureMs = 11;
constexpr int kFrameMs = 40;
constexpr int kFrames = 50;

class MovieGraph : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is missing: run scripts/setup.sh";
    movie_ = SharedGreyMovie(ZOLT_BINARY_DIR, 2.0);
    ASSERT_FALSE(movie_.empty());
  }
  void TearDown() override { InitGraph(); }

  // Milliseconds on the play clock from now.
  static void Wait(int ms) { Sleep(ms); }

  std::filesystem::path movie_;
};

// The grey level at the picture's centre (blue, green and red agree within 2; alpha 255).
int CentreGrey(int graph) {
  RefreshMovieGraph(graph);
  const GraphRecord* record = FindGraph(graph);
  if (!record) return -1;
  uint32_t pixel = record->surface.pixels[120 * 320 + 160];
  int b = pixel & 0xFF, g = (pixel >> 8) & 0xFF, r = (pixel >> 16) & 0xFF;
  EXPECT_EQ(pixel >> 24, 0xFFu);
  EXPECT_LE(std::abs(r - g) + std::abs(g - b), 4);
  return g;
}

int FrameDueAt(int64_t ms) {
  return ms < kFirstPictureMs ? 0 : std::min<int>((ms - kFirstPictureMs) / kFrameMs, kFrames - 1);
}

TEST_F(MovieGraph, OpensStoppedOnItsFirstPicture) {
  int graph = LoadGraph(movie_.string());
  ASSERT_NE(graph, -1);
  int width = 0, height = 0;
  EXPECT_EQ(GetGraphSize(graph, &width, &height), 0);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);
  EXPECT_EQ(GetMovieStateToGraph(graph), 0);
  Wait(500);
  EXPECT_NEAR(CentreGrey(graph), MovieGrey(0), 2);
  EXPECT_EQ(GetMovieStateToGraph(graph), 0);
}

TEST_F(MovieGraph, ShowsThePictureDueAtThePlayClockSkippingLateOnes) {
  int graph = LoadGraph(movie_.string());
  ASSERT_EQ(PlayMovieToGraph(graph, 1, 0), 0);
  EXPECT_EQ(GetMovieStateToGraph(graph), 1);
  int64_t clock = 0;
  // Each reading decodes forward to the picture due: the jumps pass over many pictures.
  for (int64_t at : {5, 60, 500, 1030, 1031, 1234, 1900}) {
    Wait(static_cast<int>(at - clock));
    clock = at;
    SCOPED_TRACE(at);
    EXPECT_NEAR(CentreGrey(graph), MovieGrey(FrameDueAt(at)), 2);
  }
}

TEST_F(MovieGraph, EndsAfterItsLastPictureKeepingIt) {
  int graph = LoadGraph(movie_.string());
  PlayMovieToGraph(graph);
  Wait(kFirstPictureMs + kFrames * kFrameMs - 5);
  EXPECT_EQ(GetMovieStateToGraph(graph), 1);
  Wait(10);
  EXPECT_EQ(GetMovieStateToGraph(graph), 0);
  Wait(1000);
  EXPECT_NEAR(CentreGrey(graph), MovieGrey(kFrames - 1), 2);
  // Rewound and played again, as a looping background does.
  ASSERT_EQ(SeekMovieToGraph(graph, 0), 0);
  EXPECT_EQ(GetMovieStateToGraph(graph), 0);
  EXPECT_NEAR(CentreGrey(graph), MovieGrey(0), 2);
  PlayMovieToGraph(graph);
  Wait(500);
  EXPECT_EQ(GetMovieStateToGraph(graph), 1);
  EXPECT_NEAR(CentreGrey(graph), MovieGrey(FrameDueAt(500)), 2);
}

TEST_F(MovieGraph, PauseHoldsThePictureAndSeekGoesToATime) {
  int graph = LoadGraph(movie_.string());
  PlayMovieToGraph(graph);
  Wait(430);
  EXPECT_EQ(PauseMovieToGraph(graph), 0);
  EXPECT_EQ(GetMovieStateToGraph(graph), 0);
  Wait(700);
  EXPECT_NEAR(CentreGrey(graph), MovieGrey(FrameDueAt(430)), 2);
  PlayMovieToGraph(graph);
  Wait(200);
  EXPECT_NEAR(CentreGrey(graph), MovieGrey(FrameDueAt(630)), 2);
  ASSERT_EQ(SeekMovieToGraph(graph, 1500), 0);
  EXPECT_EQ(GetMovieStateToGraph(graph), 1);
  EXPECT_NEAR(CentreGrey(graph), MovieGrey(FrameDueAt(1500)), 2);
}

// A seek reads on where the picture and the sound due lie ahead of what was read; else the file
// is read again, which fails here: the file is gone after the first picture.
TEST_F(MovieGraph, ASeekReadsOnWhereItCanAndReadsTheFileAgainOnlyWhereItMust) {
  struct Case {
    bool sound;
    int played_ms;
    int seek_ms;
    bool reads_on;
  } cases[] = {
      {false, 0, 0, true},  // a looping background's start
      {false, 500, 1500, true},
      {false, 500, 500, true},
      {false, 500, 300, false},
      // Playing, the sound is read half a second ahead of the clock.
      {true, 0, 800, true},
      {true, 0, 300, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seek_ms);
    std::optional<OfflineAudio> audio;
    if (c.sound) audio.emplace();
    TempDir dir;
    const std::filesystem::path copy = dir.Path() / "COPY.MPG";
    std::filesystem::copy_file(movie_, copy);
    int graph = LoadGraph(copy.string());
    ASSERT_NE(graph, -1);
    EXPECT_NEAR(CentreGrey(graph), MovieGrey(0), 2);
    std::filesystem::remove(copy);
    PlayMovieToGraph(graph);
    Wait(c.played_ms);
    const int shown = CentreGrey(graph);
    EXPECT_NEAR(shown, MovieGrey(FrameDueAt(c.played_ms)), 2);
    EXPECT_EQ(SeekMovieToGraph(graph, c.seek_ms), c.reads_on ? 0 : -1);
    Wait(10);
    EXPECT_EQ(GetMovieStateToGraph(graph), c.reads_on ? 1 : 0);
    EXPECT_NEAR(CentreGrey(graph), c.reads_on ? MovieGrey(FrameDueAt(c.seek_ms + 10)) : shown, 2);
    DeleteGraph(graph);
  }
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// Bytes the process holds allocated.
ptrdiff_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<ptrdiff_t>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 info = mallinfo2();
  return static_cast<ptrdiff_t>(info.uordblks + info.hblkhd);
#endif
}

// The decoder holds the pictures it predicts from and the one it decodes; the picture shown
// lives on in the graph alone. Played on for a second, the heap grows by less than a picture.
TEST_F(MovieGraph, APlayingMovieKeepsNoCopyOfThePictureShown) {
  int graph = LoadGraph(movie_.string());
  ASSERT_NE(graph, -1);
  EXPECT_NEAR(CentreGrey(graph), MovieGrey(0), 2);
  const ptrdiff_t before = HeapInUse();
  PlayMovieToGraph(graph);
  for (int ms = 16; ms <= 1000; ms += 16) {
    Wait(16);
    RefreshMovieGraph(graph);
  }
  EXPECT_NEAR(CentreGrey(graph), MovieGrey(FrameDueAt(1000)), 2);
  EXPECT_LT(HeapInUse() - before, ptrdiff_t{320} * 240 * 3 / 2);
}

TEST_F(MovieGraph, DeleteAndInitCloseIt) {
  int a = LoadGraph(movie_.string()), b = LoadGraph(movie_.string());
  PlayMovieToGraph(a);
  EXPECT_EQ(DeleteGraph(a), 0);
  for (int result : {PlayMovieToGraph(a), PauseMovieToGraph(a), SeekMovieToGraph(a, 0),
                     GetMovieStateToGraph(a), SetMovieVolumeToGraph(10000, a)})
    EXPECT_EQ(result, -1);
  EXPECT_EQ(GetMovieStateToGraph(b), 0);
  InitGraph();
  EXPECT_EQ(GetMovieStateToGraph(b), -1);
}

TEST_F(MovieGraph, RefusesWhatIsNoMpegProgramStreamAndSaysWhy) {
  TempDir dir;
  std::filesystem::path mp4 = dir.Path() / "CLIP.MPG";
  std::filesystem::path elementary = dir.Path() / "ELEMENTARY.MPG";
  std::filesystem::path other_video = dir.Path() / "MPEG4.MPG";
  ASSERT_TRUE(MakeClip(mp4, "-c:v mpeg1video -f mp4"));
  ASSERT_TRUE(MakeClip(elementary, "-c:v mpeg1video -f mpeg1video"));
  ASSERT_TRUE(MakeClip(other_video, "-c:v mpeg4 -f mpeg"));
  struct Case {
    std::filesystem::path path;
    bool missing;
    std::string reason;  // how the reason starts
  } cases[] = {
      {mp4, false, "not an MPEG program stream but QuickTime / MOV"},
      {elementary, false, "not an MPEG program stream but raw MPEG video"},
      {dir.Write("PICTURE.MPG", std::string("\x89PNG\r\n\x1a\n")), false,
       "not an MPEG program stream"},
      {other_video, false, "its video is mpeg4, not MPEG-1 or MPEG-2"},
      {dir.Write("NOISE.MPG", std::string("\0\0\1\xBA", 4) + RandomBytes(5000, 7)), false,
       "damaged: its streams cannot be read"},
      {dir.Path() / "MISSING.MPG", true, ""},
      {dir.Write("EMPTY.MPG", std::string()), false, "it is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(LoadGraph(c.path.string()), -1);
    EXPECT_EQ(LastMovieOpenFailure().missing, c.missing);
    EXPECT_TRUE(LastMovieOpenFailure().reason.starts_with(c.reason))
        << LastMovieOpenFailure().reason;
    EXPECT_EQ(LastMovieOpenFailure().reason.empty(), c.missing);
  }
  EXPECT_NE(LoadGraph(movie_.string()), -1);
  EXPECT_FALSE(LastMovieOpenFailure().missing);
  EXPECT_EQ(LastMovieOpenFailure().reason, "");
}

TEST_F(MovieGraph, ADamagedMovieStopsWhereItBreaks) {
  TempDir dir;
  int graph = LoadGraph(dir.Write("BROKEN.MPG", DamagedMovieBytes(movie_)).string());
  ASSERT_NE(graph, -1);
  PlayMovieToGraph(graph);
  for (int i = 0; i < 200 && GetMovieStateToGraph(graph) == 1; ++i) Wait(20);
  EXPECT_EQ(GetMovieStateToGraph(graph), 0);
  EXPECT_GE(CentreGrey(graph), 0);
}

// The tone in the mix at each movie volume, against the streaming buffer's gain of v - 10000.
TEST_F(MovieGraph, SoundPlaysOnTheMixerAtTheMovieVolume) {
  for (int volume : {10000, 8080, 6400, 0}) {
    SCOPED_TRACE(volume);
    OfflineAudio audio;
    audio.AdvanceTo(PlatformClockMillis());
    const uint64_t start = audio.Now();
    int graph = LoadGraph(movie_.string());
    SetMovieVolumeToGraph(volume, graph);
    PlayMovieToGraph(graph);
    while (audio.Now() < start + 1500) {
      Wait(16);
      audio.AdvanceTo(PlatformClockMillis());
      ScreenFlip();
    }
    DeleteGraph(graph);
    std::vector<int16_t> left = OneChannel(audio.Finish(), 2);
    const double hz[] = {440};
    size_t first = MillisecondFrame(start + 600, 44100);
    double amplitude = ToneAmplitudes(left, 44100, first, 44100 / 2, hz)[0];
    double expected = 32768.0 / 8 * DecibelGain(volume - 10000) / kUnityGain;
    EXPECT_NEAR(amplitude, expected, expected * 0.03 + 2);
  }
}

}  // namespace
