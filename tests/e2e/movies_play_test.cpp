// A title with a movie background, a JPEG frame animation and a picture scroll, its media made by
// ffmpeg and packed by the tools into zt_anim.zlk and zt_jpg.zlk, played headless: the frames
// shown at the play clock, the movie's sound at the settings' volume, and the scroll's music;
// movies that cannot play named to the author, and runs that end while a movie plays.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e_title.h"
#include "mix_analysis.h"
#include "movie_fixtures.h"
#include "platform/sound/sound_gain.h"
#include "sound_fixtures.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kRate = 44100;
constexpr double kToneAmplitude = 32768.0 / 8;
constexpr uint32_t kBackground = 0x40A060;

std::string ReadFileBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class MoviesTitle {
 public:
  MoviesTitle() {
    title_.WriteConfig(E2eTitle::DefaultFields() +
                       "default_volumes = 255, 255, 255, 255, 255\nquick_save_page = 2\n");
    fs::create_directories(title_.Work() / "anim");
    fs::create_directories(title_.Work() / "jpg");
    EXPECT_TRUE(MakeGreyMovie(title_.Work() / "anim" / "OP.MPG", 2.0));
    EXPECT_TRUE(MakeGreyJpegs(title_.Work() / "jpg", "X%d.JPG", 40));
    EXPECT_TRUE(MakeGreyJpegs(title_.Work() / "jpg", "Y%02d.JPG", 9));
    Pack({"pack-folder", "anim", "title/zt_anim.zlk"});
    Pack({"pack-folder", "jpg", "title/zt_jpg.zlk"});
    title_.AddFlatPicture("BG01", 800, 600, kBackground);
  }
  E2eTitle* operator->() { return &title_; }

  void Script(const std::string& source) {
    title_.AddSource("_start", source);
    title_.PackScripts();
  }

  ProcessRun Play(std::vector<std::string> args) {
    args.insert(args.begin(), "--headless");
    ProcessRun run = title_.Play(args);
    EXPECT_EQ(run.status, 0) << run.output;
    return run;
  }

  std::string Bytes(const std::string& name) const { return ReadFileBytes(title_.Work() / name); }

 private:
  void Pack(const std::vector<std::string>& args) {
    ProcessRun run = title_.Tool("zlk", args);
    EXPECT_EQ(run.status, 0) << run.output;
  }

  E2eTitle title_;
};

// The grey of a shot's centre (the movie is stretched over the whole screen).
int CentreGrey(const DecodedImage& shot) {
  return static_cast<int>(ShotPixel(shot, 400, 300) & 0xFF);
}

// Whether the shot shows frame `due` (grey within 3), or a neighbour: the play clock starts at
// the first drawing, a few charged readings after the frame's start, so a shot on a frame's
// boundary may fall on either side.
testing::AssertionResult ShowsFrame(const DecodedImage& shot, int due) {
  int grey = CentreGrey(shot);
  for (int frame : {due, due - 1, due + 1})
    if (std::abs(grey - MovieGrey(frame)) <= 3) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "grey " << grey << " is not frame " << due;
}

double ToneAt(const std::vector<int16_t>& mix, double from_s, double seconds) {
  const double hz[] = {440};
  return ToneAmplitudes(mix, kRate, static_cast<size_t>(from_s * kRate),
                        static_cast<size_t>(seconds * kRate), hz)[0];
}

class MoviesPlay : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is missing: run scripts/setup.sh";
  }
};

TEST_F(MoviesPlay, ALoopingMovieBackgroundShowsTheFrameDueAndItsSoundFollowsTheSettings) {
  MoviesTitle title;
  title.Script(
      "!G90=255\n!G93=255\n"
      "@BG_ANIM OP,0\n"
      "@SLEEP 3000\n"
      "!G93=121\n"
      "@SLEEP 30000\n");
  // Frame n is presented at n / 60 s; the movie starts at the first frame's drawing and loops
  // every 2.011 s (its last picture's end), restarting at the first drawing after that.
  const int shots[] = {30, 61, 100, 150, 200, 239};
  std::vector<std::string> args = {"--frames", "300", "--audio-out", "mix.wav"};
  for (int frame : shots)
    args.insert(args.end(),
                {"--shot", std::to_string(frame) + ":m" + std::to_string(frame) + ".png"});
  title.Play(args);
  for (int frame : shots) {
    SCOPED_TRACE(frame);
    double ms = std::fmod((frame - 1) * 1000.0 / 60, 2011 + 1000.0 / 60);
    int due = ms < 11 ? 0 : static_cast<int>((ms - 11) / 40);
    EXPECT_TRUE(ShowsFrame(title->Shot("m" + std::to_string(frame) + ".png"), due));
  }
  EXPECT_EQ(title->CompareShot("m100.png", "movie_background_frame"), "");

  std::vector<int16_t> mix = title->MixLeft("mix.wav");
  ASSERT_GT(mix.size(), 4.5 * kRate);
  EXPECT_NEAR(ToneAt(mix, 1.0, 0.5), kToneAmplitude, kToneAmplitude * 0.05);
  EXPECT_NEAR(ToneAt(mix, 2.5, 0.4), kToneAmplitude, kToneAmplitude * 0.05) << "after the loop";
  // G93 121 gives 6280 + 120 x 15 = 8080.
  double low = kToneAmplitude * DecibelGain(8080 - 10000) / kUnityGain;
  EXPECT_NEAR(ToneAt(mix, 3.5, 0.4), low, low * 0.05 + 2);

  // A second run from the same start (the first one's system data removed) repeats it exactly.
  std::string first_shot = title.Bytes("m150.png"), first_mix = title.Bytes("mix.wav");
  fs::remove_all(title->Folder() / "save");
  title.Play(args);
  EXPECT_TRUE(title.Bytes("m150.png") == first_shot);
  EXPECT_TRUE(title.Bytes("mix.wav") == first_mix);
}

TEST_F(MoviesPlay, ADeviceResetReopensTheMovieFromItsStartAndABackgroundStopsIt) {
  MoviesTitle title;
  title->PackPictures();
  title.Script(
      "@BG_ANIM OP,0\n"
      "@SLEEP 2500\n"
      "@BG BG01,0\n"
      "!V1=S0\n!V2=S150\n"
      "@SLEEP 30000\n");
  title.Play({"--frames", "200", "--headless-setting", "fail=device-reset@60", "--shot",
              "59:before.png", "--shot", "62:after.png", "--shot", "190:still.png"});
  EXPECT_GT(CentreGrey(title->Shot("before.png")), MovieGrey(20));
  EXPECT_LE(CentreGrey(title->Shot("after.png")), MovieGrey(2));
  EXPECT_EQ(ShotPixel(title->Shot("still.png"), 400, 300), kBackground);
}

TEST_F(MoviesPlay, AFrameAnimationPlaysItsFortyFramesThenTheScriptGoesOn) {
  MoviesTitle title;
  title->PackPictures();
  title.Script(
      "@ANIM X\n"
      "@BG BG01,0\n"
      "@SLEEP 30000\n");
  title.Play(
      {"--frames", "120", "--shot", "31:a.png", "--shot", "61:b.png", "--shot", "110:after.png"});
  // 30 frames a second from the first frame's drawing.
  EXPECT_TRUE(ShowsFrame(title->Shot("a.png"), 15));
  EXPECT_TRUE(ShowsFrame(title->Shot("b.png"), 30));
  EXPECT_EQ(ShotPixel(title->Shot("after.png"), 400, 300), kBackground);
}

// A movie that does not play is named, with the reason, once; the script goes on, and a movie
// that plays still plays.
TEST_F(MoviesPlay, AMovieThatCannotPlayIsNamedToItsAuthor) {
  E2eTitle title;
  title.WriteConfig();
  const fs::path movie = SharedGreyMovie(ZOLT_BINARY_DIR, 2.0);
  ASSERT_FALSE(movie.empty());
  fs::create_directories(title.Work() / "anim");
  fs::copy_file(movie, title.Work() / "anim" / "OP.MPG");
  ASSERT_EQ(title.Tool("zlk", {"pack-folder", "anim", "title/zt_anim.zlk"}).status, 0);
  ASSERT_TRUE(MakeClip(title.Folder() / "CLIP.MPG", "-c:v mpeg1video -f mp4"));
  title.AddSource("_start",
                  "@BG_ANIM NOPE,0\n"
                  "@BG_ANIM CLIP,0\n"
                  "@BG_ANIM NOPE,0\n"
                  "@BG_ANIM OP,0\n"
                  "@SLEEP 30000\n");
  title.PackScripts();
  const std::string ffmpeg_missing =
      R"(FFmpeg's libavcodec\.so\.[0-9]+ cannot be loaded \(a headless failure\))";
  const std::string missing_movie =
      R"(zolt: _START:1: BG_ANIM:NOPE\.MPG がない \(movie NOPE\.MPG found neither in the title )"
      R"(folder nor in zt_anim\.zlk\))";
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> lines;  // regular expressions
    bool plays;
  } cases[] = {
      {"FFmpeg at hand",
       {},
       {missing_movie,
        R"(zolt: _START:2: BG_ANIM:CLIP\.MPG: not an MPEG program stream but QuickTime / MOV)"},
       true},
      {"FFmpeg missing",
       {"--headless-setting", "fail=missing-library:avcodec"},
       {missing_movie, "zolt: _START:2: BG_ANIM:CLIP\\.MPG: " + ffmpeg_missing,
        R"(zolt: _START:4: BG_ANIM:zt_anim\\OP\.MPG: )" + ffmpeg_missing},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"--headless", "--frames", "30", "--shot", "30:shown.png"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProcessRun run = title.Play(args);
    EXPECT_EQ(run.status, 0);
    std::vector<testing::Matcher<std::string>> lines;
    for (const std::string& line : c.lines) lines.push_back(testing::MatchesRegex(line));
    EXPECT_THAT(Lines(run.output), testing::ElementsAreArray(lines)) << run.output;
    EXPECT_EQ(CentreGrey(title.Shot("shown.png")) > MovieGrey(5), c.plays);
  }
}

// The exit status of a run that ends within `bound`; none when it is still running then.
std::optional<int> ExitWithin(pid_t pid, std::chrono::milliseconds bound) {
  auto deadline = std::chrono::steady_clock::now() + bound;
  do {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (std::chrono::steady_clock::now() < deadline);
  return std::nullopt;
}

// Runs that end a few frames apart while a movie read from a plain file plays, whole or damaged:
// each ends cleanly within a second of its last frame.
TEST_F(MoviesPlay, RunsEndingWhileAMovieFromAPlainFilePlaysExitAtOnce) {
  E2eTitle title;
  title.WriteConfig();
  title.AddSource("_start", "@BG_ANIM OP,1\n@SLEEP 30000\n");
  title.PackScripts();
  const fs::path movie = SharedGreyMovie(ZOLT_BINARY_DIR, 2.0);
  ASSERT_FALSE(movie.empty());
  const std::string movies[] = {ReadFileBytes(movie), DamagedMovieBytes(movie)};
  const fs::path last = title.Work() / "last.png";
  // A title's first run ends by writing its font atlas, tens of megabytes: not what is timed.
  title.WriteWork("title/OP.MPG", std::vector<uint8_t>(movies[0].begin(), movies[0].end()));
  ASSERT_EQ(title.Play({"--headless", "--frames", "2"}).status, 0);
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE(run);
    const std::string& bytes = movies[run % 2];
    title.WriteWork("title/OP.MPG", std::vector<uint8_t>(bytes.begin(), bytes.end()));
    fs::remove(last);
    const std::string frames = std::to_string(2 + run);
    pid_t pid = title.StartPlaying(
        {"--headless", "--frames", frames, "--shot", frames + ":" + last.string()});
    // The last frame's shot marks the end of the play; what follows is the shut-down.
    std::optional<int> status;
    for (int wait = 0; wait < 3000 && !status && !fs::exists(last); ++wait)
      status = ExitWithin(pid, std::chrono::milliseconds(10));
    if (!status) status = ExitWithin(pid, std::chrono::seconds(1));
    if (!status) E2eTitle::Stop(pid);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fs::exists(last));
  }
}

// A picture whose pixel (x, y) tells its row: green the low byte, red the high byte.
uint32_t RowMarker(int, int y) {
  return 0xFF000000u | static_cast<uint32_t>((y >> 8) << 16 | (y & 0xFF) << 8);
}

int RowOf(uint32_t rgb) {
  return static_cast<int>((rgb >> 16 & 0xFF) << 8 | (rgb >> 8 & 0xFF));
}

// Music whose second k is a tone of 300 + 50 k Hz, for 12 s.
double MusicHz(int second) {
  return 300 + 50 * second;
}

TEST_F(MoviesPlay,
       MusicStreamsThroughALongScrollWhoseViewSurvivesAResetAndWhosePictureALoadShowsAgain) {
  MoviesTitle title;
  title->AddPicture("TALL", 800, 900, PictureOf(800, 900, RowMarker));
  title->PackPictures();
  std::vector<int16_t> music;
  for (int second = 0; second < 12; ++second) {
    std::vector<int16_t> tone = SineWave(kRate, MusicHz(second), 8000, kRate);
    music.insert(music.end(), tone.begin(), tone.end());
  }
  title->WriteWork("bgm01.wav", WavBytes(kRate, 1, music));
  ASSERT_EQ(title->Tool("zlk", {"pack-music", "title/zt_bgm.zlk", "bgm01.wav"}).status, 0);
  // 300 steps of one pixel down the picture: five seconds, longer than the music's ring.
  title.Script(
      "!S1=1\n"
      "@MUSIC 1\n"
      "@SLEEP 500\n"
      "@SCROLL TALL,2,0\n"
      "@SLEEP 30000\n");
  // Each step of the scroll is a frame, of the input, the failures and the shots alike: the
  // scroll ends near frame 332.
  title->WriteInput("420 key S\n");
  title.Play({"--frames", "500", "--input", "input.txt", "--audio-out", "mix.wav",
              "--headless-setting", "fail=device-reset@380", "--shot", "350:view.png", "--shot",
              "450:reset.png"});
  for (const char* shot : {"view.png", "reset.png"}) {
    SCOPED_TRACE(shot);
    DecodedImage view = title->Shot(shot);
    EXPECT_EQ(RowOf(ShotPixel(view, 400, 0)), 300);
    EXPECT_EQ(RowOf(ShotPixel(view, 400, 599)), 899);
  }
  std::vector<int16_t> mix = title->MixLeft("mix.wav");
  ASSERT_GT(mix.size(), 6 * kRate);
  // The music's ring holds four seconds: run dry, it would play a second four seconds back.
  for (int second = 1; second < 7; ++second) {
    SCOPED_TRACE(second);
    std::vector<double> hz = {MusicHz(second)};
    if (second >= 4) hz.push_back(MusicHz(second - 4));
    std::vector<double> levels =
        ToneAmplitudes(mix, kRate, static_cast<size_t>((second + 0.3) * kRate), kRate / 4, hz);
    EXPECT_GT(levels[0], 1000) << "the music goes on";
    if (second >= 4) {
      EXPECT_LT(levels[1], 100) << "and does not go round its ring again";
    }
  }

  // The save keeps the background's name, not the scroll's view: the loaded game shows the
  // picture from its top-left corner, away from the bottom view this run's own scroll ends on.
  title->WriteInput("360 key L\n");
  title.Play({"--frames", "450", "--input", "input.txt", "--shot", "345:scrolled.png", "--shot",
              "440:loaded.png"});
  const struct {
    const char* shot;
    int top;
  } views[] = {{"scrolled.png", 300}, {"loaded.png", 0}};
  for (const auto& view : views) {
    SCOPED_TRACE(view.shot);
    DecodedImage shown = title->Shot(view.shot);
    EXPECT_EQ(RowOf(ShotPixel(shown, 400, 0)), view.top);
    EXPECT_EQ(RowOf(ShotPixel(shown, 400, 599)), view.top + 599);
  }
}

}  // namespace
