// A title whose voices, sound effects, loop sounds and Ogg music are tones encoded by oggenc and
// packed by the tools, played headless with the volumes its script sets; the mix is read back
// tone by tone and millisecond by millisecond.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "e2e_title.h"
#include "mix_analysis.h"
#include "platform/sound/sound_gain.h"
#include "platform/sound_file.h"
#include "sound_fixtures.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kRate = 44100;  // the offline device's: the mix takes every sample as it is
constexpr double kAmplitude = 12000;

// Volumes the script sets in G90..G94.
constexpr int kMaster = 200;
constexpr int kMusic = 180;
constexpr int kVoice = 230;
constexpr int kEffect = 150;
constexpr int kLoop = 120;  // the fifth volume: loop sounds, while they do not follow G93
constexpr const char* kVolumeLines = "!G90=200\n!G91=180\n!G92=230\n!G93=150\n!G94=120\n";

// The gain the library plays a category volume at, through the master volume.
uint32_t CategoryGain(int volume, int master = kMaster) {
  return SoundVolumeGain(volume * master / 256);
}

struct TonePart {
  double hz;
  double seconds;  // whole periods, so the parts join without a step
  double amplitude = kAmplitude;
};

std::vector<int16_t> Tones(const std::vector<TonePart>& parts) {
  std::vector<int16_t> samples;
  for (const TonePart& part : parts) {
    std::vector<int16_t> wave =
        SineWave(kRate, part.hz, part.amplitude, static_cast<size_t>(part.seconds * kRate));
    samples.insert(samples.end(), wave.begin(), wave.end());
  }
  return samples;
}

// The music track: an intro, then the part it loops from, one second in. Loud, so that the last
// steps of its fade are still heard.
const std::vector<TonePart> kMusicParts = {{250, 1, 28000}, {300, 2, 28000}};
constexpr int kMusicLoopMs = 1000;

// The title: voices V01 (1 s) and V02 (3 s), sound effects S01 (1 s), L01 (0.5 s, looped) and L02
// (two tones, looped), and music track 1 as Ogg. Each is kept as the library decodes it.
class SoundTitle {
 public:
  SoundTitle() {
    title_.WriteConfig(E2eTitle::DefaultFields() +
                       "text_window = 24, 30, 20, 3, 600, 120, 100, 40, 560, 100, 20, 10\n"
                       "default_volumes = 255, 255, 255, 255, 255\n"
                       "bgm_loop_positions = " +
                       std::to_string(kMusicLoopMs) + "\n");
    Encode("voices/V01", {{500, 1}});
    // Loud, so that the last steps of its fade are still heard.
    Encode("voices/V02", {{500, 3, 30000}});
    Encode("effects/S01", {{700, 1}});
    Encode("effects/L01", {{900, 0.5}});
    Encode("effects/L02", {{600, 0.2}, {800, 0.2}});
    Encode("title/zt_ogmBGM01", kMusicParts);
    title_.WriteWork("title/zt_ogm.zlk", std::vector<uint8_t>{});
    Pack({"pack-folder", "voices", "title/zt_cv.zlk"});
    Pack({"pack-folder", "effects", "title/zt_se.zlk"});
  }
  E2eTitle* operator->() { return &title_; }

  const std::vector<int16_t>& Source(const std::string& name) { return sources_.at(name); }

  // Plays `frames` frames of the script, clicking at the given frames; the mix's left side.
  std::vector<int16_t> Play(const std::string& script, int frames,
                            const std::vector<int>& clicks = {}) {
    title_.AddSource("_start", script);
    title_.PackScripts();
    std::string input;
    for (int frame : clicks) input += std::to_string(frame) + " click left 400 300\n";
    title_.WriteInput(input);
    ProcessRun run = title_.Play({"--headless", "--frames", std::to_string(frames), "--input",
                                  "input.txt", "--audio-out", "mix.wav"});
    EXPECT_EQ(run.status, 0) << run.output;
    return title_.MixLeft("mix.wav");
  }

 private:
  // name.ogg from the tones, by oggenc, and the samples the library decodes from it.
  void Encode(const std::string& name, const std::vector<TonePart>& parts) {
    fs::path wav = title_.WriteWork("wav/" + name + ".wav", WavBytes(kRate, 1, Tones(parts)));
    fs::path ogg = title_.Work() / (name + (name.starts_with("title/") ? ".OGG" : ".ogg"));
    ProcessRun run =
        title_.Run("/usr/bin/oggenc", {"-Q", "-q", "6", "-o", ogg.string(), wav.string()});
    ASSERT_EQ(run.status, 0) << run.output;
    std::optional<DecodedSound> sound = LoadSoundFile(ogg.string());
    ASSERT_TRUE(sound && sound->channels == 1 && sound->rate == kRate) << name;
    sources_[fs::path(name).filename().string()] = std::move(sound->samples);
  }
  void Pack(const std::vector<std::string>& args) {
    ProcessRun run = title_.Tool("zlk", args);
    ASSERT_EQ(run.status, 0) << run.output;
  }

  E2eTitle title_;
  std::map<std::string, std::vector<int16_t>> sources_;
};

double Decibels(double ratio) {
  return 20 * std::log10(ratio);
}

// Music, voice, sound effect and a loop sound start together; each tone sounds at the library's
// curve for its category volume scaled by the master volume. Then the loop sound and the music
// stop, a long voice starts, and a click cuts it: 33 volume steps one millisecond apart.
TEST(SoundPlay, CategoryVolumesAndAVoiceCutByAClick) {
  SoundTitle title;
  constexpr int kClickFrame = 130;
  std::vector<int16_t> mix = title.Play(std::string(kVolumeLines) +
                                            "@MUSIC 1\n"
                                            "@CV V01\n"
                                            "@SE S01\n"
                                            "@SELOOP L01,1\n"
                                            "@SLEEP 1200\n"
                                            "@SEOFF 1\n"
                                            "@MUSIC 0\n"
                                            "@SLEEP 100\n"
                                            "@CV V02\n"
                                            "声が切れる。\n",
                                        200, {kClickFrame});
  ASSERT_FALSE(mix.empty());

  // The four start in the same frame; from 0.2 s to 0.7 s all of them play steadily.
  const size_t start = FirstSound(mix);
  struct Category {
    const char* sound;
    double hz;
    int volume;
  };
  const Category categories[] = {
      {"zt_ogmBGM01", 250, kMusic},
      {"V01", 500, kVoice},
      {"S01", 700, kEffect},
      {"L01", 900, kLoop},
  };
  std::vector<double> hz;
  for (const Category& c : categories) hz.push_back(c.hz);
  const size_t from = MillisecondFrame(200, kRate);
  const size_t count = MillisecondFrame(500, kRate);
  std::vector<double> heard = ToneAmplitudes(mix, kRate, start + from, count, hz);
  for (size_t i = 0; i < std::size(categories); ++i) {
    const Category& c = categories[i];
    SCOPED_TRACE(c.sound);
    const std::vector<double> one = {c.hz};
    const double source = ToneAmplitudes(title.Source(c.sound), kRate, from, count, one)[0];
    EXPECT_NEAR(Decibels(heard[i] / source),
                Decibels(CategoryGain(c.volume) / static_cast<double>(kUnityGain)), 0.2);
  }

  // After a pause the long voice plays alone, sample for sample, until the click.
  const std::vector<int16_t>& voice = title.Source("V02");
  const uint32_t voice_gain = CategoryGain(kVoice);
  const size_t voice_start = SoundStart(
      mix, kRate,
      AfterSilence(mix, start + MillisecondFrame(1000, kRate), MillisecondFrame(50, kRate)));
  ASSERT_GT(mix.size(), voice_start + MillisecondFrame(1300, kRate));
  const PlacedSound placed{voice, voice_start};
  EXPECT_EQ(FirstMismatch(mix, placed, voice_gain, voice_start, MillisecondFrame(300, kRate)),
            voice_start + MillisecondFrame(300, kRate));

  // At the click, long before the voice's end, its volume (179) falls by 32nds each
  // millisecond, down to silence at the 33rd step, and stays silent: the voice is gone.
  const int volume = kVoice * kMaster / 256;
  std::vector<double> steps = {static_cast<double>(voice_gain)};
  for (int n = 31; n >= 0; --n) steps.push_back(SoundVolumeGain(volume * n / 32));
  std::vector<double> gains =
      GainsPerMillisecond(mix, kRate, placed, MillisecondOf(voice_start, kRate) + 1, 1200);
  std::vector<size_t> lengths = StepLengths(gains, steps);
  EXPECT_GE(lengths.front(), 300u) << "steady until the click";
  for (size_t n = 1; n + 1 < lengths.size(); ++n) EXPECT_EQ(lengths[n], 1u) << "step " << n;
  EXPECT_GE(lengths.back(), 100u) << "silent after the fade";
  EXPECT_EQ(std::accumulate(lengths.begin(), lengths.end(), size_t{0}), gains.size());
}

// Ogg music plays its three seconds, then goes on from its loop position one second in; MUSIC
// -100 lowers it at each frame's sound update for 30 updates, then ends it. A loop sound starts
// again from its beginning each time it ends.
TEST(SoundPlay, MusicAndALoopSoundStartAgainWhereTheyLoop) {
  SoundTitle title;
  // Full master and music volumes, so that the last step of the fade (volume 7) is still heard.
  constexpr int kFullMaster = 255;
  constexpr int kFullMusic = 255;
  constexpr int kLoopVolume = 150;
  std::vector<int16_t> mix = title.Play(
      "!G90=255\n!G91=255\n!G94=150\n"
      "@MUSIC 1\n@SLEEP 3500\n@MUSIC -100\n@SLEEP 1000\n@SELOOP L02,2\n@SLEEP 1200\n",
      400);
  ASSERT_FALSE(mix.empty());

  const std::vector<int16_t>& music = title.Source("zt_ogmBGM01");
  const uint32_t music_gain = CategoryGain(kFullMusic, kFullMaster);
  const PlacedSound placed{music, SoundStart(mix, kRate), true,
                           MillisecondFrame(kMusicLoopMs, kRate)};
  const uint64_t start_ms = MillisecondOf(placed.start, kRate);
  // Sample for sample, through its end and on from the loop position; not from its start.
  const size_t restart = placed.start + music.size();
  const size_t until = restart + MillisecondFrame(400, kRate);
  EXPECT_EQ(FirstMismatch(mix, placed, music_gain, placed.start, until - placed.start), until);
  PlacedSound from_its_start = placed;
  from_its_start.loop_from = 0;
  EXPECT_LE(FirstMismatch(mix, from_its_start, music_gain, placed.start, until - placed.start),
            restart + 10);

  // The fade: the counter falls from 3000 by 100 at each frame's update, the volume with it.
  std::vector<double> steps = {static_cast<double>(music_gain)};
  for (int counter = 2900; counter > 0; counter -= 100)
    steps.push_back(CategoryGain(kFullMusic * counter / 3000, kFullMaster));
  steps.push_back(0);
  std::vector<double> gains = GainsPerMillisecond(mix, kRate, placed, start_ms + 3200, 1200);
  std::vector<size_t> lengths = StepLengths(gains, steps);
  EXPECT_GE(lengths.front(), 200u);
  for (size_t n = 1; n + 1 < lengths.size(); ++n) {
    EXPECT_GE(lengths[n], 16u) << "step " << n;
    EXPECT_LE(lengths[n], 17u) << "step " << n;
  }
  EXPECT_GE(lengths.back(), 100u) << "silent after the fade";
  EXPECT_EQ(std::accumulate(lengths.begin(), lengths.end(), size_t{0}), gains.size());

  // The loop sound, alone after the music: from its start again at each end.
  const std::vector<int16_t>& loop = title.Source("L02");
  const uint32_t loop_gain = CategoryGain(kLoopVolume, kFullMaster);
  const PlacedSound looped{loop, SoundStart(mix, kRate, MillisecondFrame(start_ms + 4400, kRate)),
                           true, 0};
  const size_t twice = looped.start + 2 * loop.size() + MillisecondFrame(100, kRate);
  EXPECT_EQ(FirstMismatch(mix, looped, loop_gain, looped.start, twice - looped.start), twice);
}

}  // namespace
