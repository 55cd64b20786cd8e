// A staff roll of twenty lines over two backgrounds, played headless: the shots are compared with
// reviewed goldens and read back line by line against the roll's arithmetic (a step a logical
// frame: the rise, the fades, the line interval), at 60 and 30 Hz, through a lost device, and
// the music is heard played once and fading out after the roll ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e_title.h"
#include "mix_analysis.h"
#include "sound_fixtures.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr uint32_t kRed = 0x903020;   // the first background
constexpr uint32_t kBlue = 0x204890;  // the second
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// Every line shows the same text, so that one line's picture tells where every line's ink lies.
const std::string kLineText = "スタッフ一同";
constexpr int kLineBytes = 12;
constexpr int kPitch = 24;
constexpr int kLineWidth = kLineBytes * kPitch / 2 + 20;
constexpr int kLineX = 400 - kLineWidth / 2;
constexpr int kLineHeight = 40;

// The music: track 1, a tone whose loop is its first three seconds, started with the roll, which
// plays it once: silent after its loop. Track 2, another tone, comes with the second background
// and plays until ROLLMODE 0 fades it out.
constexpr uint32_t kRate = 44100;
constexpr double kFirstHz = 300;
constexpr double kSecondHz = 500;
constexpr double kFirstSeconds = 6;
constexpr double kFirstLoopSeconds = 3;
constexpr double kSecondSeconds = 40;
constexpr double kAmplitude = 16000;

// The script: ROLLMODE, the music and the first background in the first frame; ten lines, a
// gap, the second background and track, ten more lines, a SLEEP and ROLLMODE 0. Lines end in
// "\" so that no page wait follows them: each request of the roll is answered by the next line
// at once.
std::string Script() {
  std::string script = "@ROLLMODE 1,400,2000,40\n@MUSIC 1\n@BG RED\n";
  for (int i = 0; i < 10; ++i) script += kLineText + "\\\n";
  script += "\n@BG BLUE\n@MUSIC 2\n";
  for (int i = 0; i < 10; ++i) script += kLineText + "\\\n";
  script += "@SLEEP 1000\n@ROLLMODE 0\n@SLEEP 30000\n";
  return script;
}

// The roll's arithmetic at 60 Hz, in logical frames counted from 1. The first frame starts the
// roll; from the second on each frame runs one step, and the timer asks for a line every 121
// steps (121 x 166 > 20000), in frames 122, 243, ...; the script's next record runs in the frame
// after a request.
constexpr int kRequestSteps = 121;
constexpr int RequestFrame(int n) {
  return 1 + kRequestSteps * n;
}
// The frame each line came in: line 1 in frame 2, lines 2 to 10 after requests 1 to 9; request
// 10 gets the gap, 11 the second background, whose step leaves the request open for the second
// track in the next frame and line 11 in the one after; lines 12 to 20 after requests 12 to 20.
constexpr int LineFrame(int line) {
  if (line == 1) return 2;
  if (line <= 10) return RequestFrame(line - 1) + 1;
  if (line == 11) return RequestFrame(11) + 3;
  return RequestFrame(line) + 1;
}
constexpr int kSecondBackgroundFrame = 1 + kRequestSteps * 11 + 1;
constexpr int kSecondTrackFrame = kSecondBackgroundFrame + 1;
// SLEEP answers request 21; its 1000 ms run down 16 ms a frame for 63 frames, in which nothing
// ticks; ROLLMODE 0 comes in the frame after them.
constexpr int kSleepFrame = 1 + kRequestSteps * 21 + 1;
constexpr int kEndFrame = kSleepFrame + 63 + 1;
// The closing fade is drawn from the end frame, 255 down to 0 in the 256th frame.
int Fade(int frame) {
  return frame < kEndFrame ? 256 : 255 - (frame - kEndFrame);
}

struct LineState {
  int y;
  int alpha;
};

// A line after `frame`: it rises a pixel a step from 600 (the step of its own frame included)
// until the SLEEP freezes it before its frame's step; its alpha rises 2 a step from 1 and is
// twice its y below 128.
constexpr LineState Line(int line, int frame) {
  int came = LineFrame(line);
  int moving = std::min(frame, kSleepFrame - 1) - came + 1;
  // The frames of the SLEEP do not tick.
  int steps = frame - came + 1 - std::clamp(frame - kSleepFrame, 0, 63);
  int y = 600 - moving;
  int alpha = std::min(255, 1 + 2 * steps);
  if (y < 128) alpha = 2 * y;
  return {y, alpha};
}

// What a draw at weight p / 255 leaves on an opaque pixel, as the renderer rounds it.
uint32_t Over(uint32_t source, uint32_t destination, int p) {
  uint32_t result = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    int s = static_cast<int>((source >> shift) & 0xFF);
    int d = static_cast<int>((destination >> shift) & 0xFF);
    int value = static_cast<int>(std::lround((s * p + d * (255 - p)) / 255.0));
    result |= static_cast<uint32_t>(value) << shift;
  }
  return result;
}

// The layers' mix: the second background on layer 0 under the first on layer 1, each at the
// fade times its alpha / 256.
uint32_t Background(int frame) {
  int first = std::min(255, frame - 1);
  int second = 0;
  if (frame >= kSecondBackgroundFrame) {
    int crossed = std::min(frame, kSleepFrame) - kSecondBackgroundFrame + 1 +
                  std::max(0, frame - kEndFrame + 1);
    second = std::min(255, crossed);
    first = std::max(0, 255 - crossed);
  }
  int fade = Fade(frame);
  return Over(kRed, Over(kBlue, kBlack, fade * second / 256), fade * first / 256);
}

using Offsets = std::vector<std::pair<int, int>>;

// The pure white pixels of a line drawn at full alpha, relative to its top-left corner.
Offsets WhiteInk(const DecodedImage& shot, int top) {
  Offsets white;
  for (int dy = 0; dy < kLineHeight; ++dy) {
    for (int dx = 0; dx < kLineWidth; ++dx) {
      if (ShotPixel(shot, kLineX + dx, top + dy) == kWhite) white.emplace_back(dx, dy);
    }
  }
  return white;
}

class StaffRollTitle {
 public:
  StaffRollTitle() {
    title_.WriteConfig(E2eTitle::DefaultFields() +
                       "text_window = 24, 30, 20, 3, 600, 120, 100, 40, 560, 100, 20, 10\n"
                       "default_volumes = 255, 255, 255, 255, 255\n");
    title_.AddFlatPicture("RED", kWidth, kHeight, kRed);
    title_.AddFlatPicture("BLUE", kWidth, kHeight, kBlue);
    title_.PackPictures();
    PackMusic();
    title_.AddSource("_start", Script());
    title_.PackScripts();
  }

  // A run of `frames` presented frames with shots after the given ones, named by frame.
  ProcessRun Play(int frames, const std::vector<int>& shots, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--frames", std::to_string(frames)};
    for (int frame : shots) {
      args.insert(args.end(), {"--shot", std::to_string(frame) + ":" + ShotName(frame)});
    }
    args.insert(args.end(), extra.begin(), extra.end());
    ProcessRun run = title_.Play(args);
    EXPECT_EQ(run.status, 0) << run.output;
    return run;
  }

  DecodedImage Shot(int frame) const { return title_.Shot(ShotName(frame)); }
  std::string CompareShot(int frame, const std::string& golden) const {
    return title_.CompareShot(ShotName(frame), golden);
  }
  std::vector<int16_t> MixLeft() const { return title_.MixLeft("mix.wav"); }

 private:
  static std::string ShotName(int frame) { return "roll" + std::to_string(frame) + ".png"; }

  void PackMusic() {
    auto tone = [](double hz, double seconds) {
      return WavBytes(kRate, 1,
                      SineWave(kRate, hz, kAmplitude, static_cast<size_t>(seconds * kRate)));
    };
    title_.WriteWork("first.wav", tone(kFirstHz, kFirstSeconds));
    title_.WriteWork("second.wav", tone(kSecondHz, kSecondSeconds));
    std::string loop = "0:" + std::to_string(static_cast<size_t>(kFirstLoopSeconds * kRate));
    ProcessRun pack = title_.Tool(
        "zlk", {"pack-music", "title/zt_bgm.zlk", "--loop", loop, "first.wav", "second.wav"});
    ASSERT_EQ(pack.status, 0) << pack.output;
  }

  E2eTitle title_;
};

// Every line the arithmetic puts on screen shows its white ink where it says, as opaque as it
// says; every other pixel is the layers' mix.
void ExpectRoll(const DecodedImage& shot, int frame, const Offsets& ink) {
  SCOPED_TRACE("frame " + std::to_string(frame));
  uint32_t background = Background(frame);
  std::vector<bool> covered(static_cast<size_t>(kWidth) * kHeight, false);
  for (int line = 1; line <= 20; ++line) {
    if (LineFrame(line) > frame) continue;
    LineState state = Line(line, frame);
    if (state.y < 1 || state.y >= kHeight) continue;
    SCOPED_TRACE("line " + std::to_string(line) + " at y " + std::to_string(state.y));
    uint32_t expected = Over(kWhite, background, Fade(frame) * state.alpha / 256);
    for (auto [dx, dy] : ink) {
      if (state.y + dy >= kHeight) continue;
      ASSERT_EQ(ShotPixel(shot, kLineX + dx, state.y + dy), expected) << dx << "," << dy;
    }
    for (int dy = 0; dy < kLineHeight && state.y + dy < kHeight; ++dy) {
      for (int dx = 0; dx < kLineWidth; ++dx) covered[(state.y + dy) * kWidth + kLineX + dx] = true;
    }
  }
  int stray = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      stray += !covered[y * kWidth + x] && ShotPixel(shot, x, y) != background;
    }
  }
  EXPECT_EQ(stray, 0) << "pixels that are neither a line's nor the background's";
}

constexpr int kInkFrame = 1100;  // line 8 at full alpha over the first background
static_assert(Line(8, kInkFrame).alpha == 255);
constexpr int kShotFrames[] = {kInkFrame, 1400, 2700};

Offsets InkOf(const DecodedImage& shot) {
  return WhiteInk(shot, Line(8, kInkFrame).y);
}

TEST(StaffRollPlay, LinesRiseAndFadeOverCrossFadingBackgroundsAndTheScriptGoesOn) {
  StaffRollTitle title;
  std::vector<int> shots(std::begin(kShotFrames), std::end(kShotFrames));
  shots.push_back(kEndFrame + 256);
  title.Play(kEndFrame + 260, shots);
  EXPECT_EQ(title.CompareShot(kInkFrame, "staff_roll_lines"), "");
  EXPECT_EQ(title.CompareShot(1400, "staff_roll_crossfade"), "");
  EXPECT_EQ(title.CompareShot(2700, "staff_roll_closing"), "");

  Offsets ink = InkOf(title.Shot(kInkFrame));
  ASSERT_GT(ink.size(), 50u) << "the line's text shows in white";
  for (int frame : kShotFrames) ExpectRoll(title.Shot(frame), frame, ink);
  DecodedImage after = title.Shot(kEndFrame + 256);
  EXPECT_EQ(ShotPixel(after, 400, 300), kBlack) << "back to the script's empty stage";
}

TEST(StaffRollPlay, MusicPlaysOnceAndFadesOutAfterTheRollEnds) {
  StaffRollTitle title;
  title.Play(kEndFrame + 300, {}, {"--audio-out", "mix.wav"});
  std::vector<int16_t> mix = title.MixLeft();
  size_t start = FirstSound(mix);
  ASSERT_LT(start, mix.size());
  // Seconds since the first frame, which started track 1.
  auto frame_of = [&](double seconds) { return start + static_cast<size_t>(seconds * kRate); };
  auto seconds_of_frame = [](int frame) { return (frame - 1) / 60.0; };
  auto amplitudes = [&](double from, double seconds) {
    const double hz[] = {kFirstHz, kSecondHz};
    return ToneAmplitudes(mix, kRate, frame_of(from), static_cast<size_t>(seconds * kRate), hz);
  };
  std::vector<double> first = amplitudes(0.5, 2);
  EXPECT_GT(first[0], kAmplitude * 0.9);
  EXPECT_LT(first[1], 100);
  // Track 1 ends at its loop, where it would have begun again; then track 2 comes in its frame.
  size_t second_start = FirstSound(mix, frame_of(kFirstLoopSeconds + 0.05));
  EXPECT_NEAR(static_cast<double>(second_start - start) / kRate,
              seconds_of_frame(kSecondTrackFrame), 0.02);
  std::vector<double> second = amplitudes(seconds_of_frame(kSecondTrackFrame) + 1, 15);
  EXPECT_LT(second[0], 100);
  EXPECT_NEAR(second[1], first[0], first[0] * 0.02);

  double end = seconds_of_frame(kEndFrame);
  EXPECT_NEAR(amplitudes(end - 1.5, 1)[1], second[1], second[1] * 0.02)
      << "no fade before the roll ends";
  double previous = second[1];
  for (double t = end + 0.25; t < end + 3.5; t += 0.5) {
    double level = amplitudes(t, 0.25)[1];
    EXPECT_LT(level, previous * 0.98) << "fading at " << t;
    previous = level;
  }
  ASSERT_LT(frame_of(end + 5), mix.size());
  EXPECT_EQ(FirstSound(mix, frame_of(end + 5)), mix.size()) << "the fade ends the music";
}

// At 30 Hz two logical frames run per present: a line rises 2 pixels a present, and the timer's
// 333 a step asks for the second line 61 steps after the first.
TEST(StaffRollPlay, AtThirtyHertzLinesRiseTwoPixelsAPresentAndComeEverySixtyOneSteps) {
  StaffRollTitle title;
  title.Play(101, {100, 101}, {"--refresh", "30"});
  DecodedImage ink_shot = title.Shot(100);
  // After present p, 2p logical frames: line 1 (frame 2) and line 2 (frame 63) have risen
  // 2p - 1 and 2p - 62 pixels.
  constexpr auto top = [](int line, int present) {
    int came = line == 1 ? 2 : 2 + 61;
    return 600 - (2 * present - came + 1);
  };
  static_assert(top(2, 100) - top(1, 100) == 61);
  Offsets ink = WhiteInk(ink_shot, top(1, 100));
  ASSERT_GT(ink.size(), 50u);
  for (int present : {100, 101}) {
    SCOPED_TRACE(present);
    DecodedImage shot = title.Shot(present);
    for (int line : {1, 2}) {
      int alpha = std::min(255, 1 + 2 * (600 - top(line, present)));
      int first = std::min(255, 2 * present - 1);
      uint32_t background = Over(kRed, kBlack, first);
      uint32_t expected = Over(kWhite, background, alpha);
      for (auto [dx, dy] : ink) {
        ASSERT_EQ(ShotPixel(shot, kLineX + dx, top(line, present) + dy), expected)
            << "line " << line;
      }
    }
  }
}

// A device lost mid-roll and mid-fade takes every graph; the roll makes its lines and
// backgrounds again, and the next frame is the frame the steady run drew.
TEST(StaffRollPlay, ADeviceResetDuringTheRollAndItsFadeKeepsLinesAndBackgrounds) {
  StaffRollTitle title;
  const int kMidRoll = 1400;
  const int kMidFade = 2700;
  title.Play(kMidFade + 1, {kMidRoll + 1, kMidFade + 1});
  DecodedImage roll = title.Shot(kMidRoll + 1);
  DecodedImage fade = title.Shot(kMidFade + 1);
  title.Play(kMidRoll + 1, {kMidRoll + 1},
             {"--headless-setting", "fail=device-reset@" + std::to_string(kMidRoll)});
  EXPECT_EQ(Differences(title.Shot(kMidRoll + 1), roll), 0);
  title.Play(kMidFade + 1, {kMidFade + 1},
             {"--headless-setting", "fail=device-reset@" + std::to_string(kMidFade)});
  EXPECT_EQ(Differences(title.Shot(kMidFade + 1), fade), 0);
}

}  // namespace
