#include "sound/wady_encoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include "sound/wady_format.h"

namespace {

struct Step {
  int16_t value;
  uint8_t code;
};

// The 127 distinct steps in ascending order, each with its code.
constexpr std::array<Step, 127> kSortedSteps = [] {
  std::array<Step, 127> steps{};
  size_t n = 0;
  for (int i = 63; i >= 1; --i) steps[n++] = {WadyDeltaTable[64 + i], static_cast<uint8_t>(64 + i)};
  for (int i = 0; i < 64; ++i) steps[n++] = {WadyDeltaTable[i], static_cast<uint8_t>(i)};
  return steps;
}();

// The absolute code nearest to x: k × 512 for k in -64..63.
uint8_t AbsoluteCode(int x) {
  int k = std::clamp((x + 256 + 65536) / 512 - 128, -64, 63);
  return static_cast<uint8_t>(k >= 0 ? 128 + k : 256 + k);
}

// The code whose decoded sample lies nearest to x, from the previous sample s.
uint8_t NearestCode(int x, int16_t s, int scale) {
  uint8_t best = AbsoluteCode(x);
  int best_error = std::abs(NextWadySample(best, scale, s) - x);
  const int wanted = x - s;
  const size_t at = static_cast<size_t>(
      std::lower_bound(kSortedSteps.begin(), kSortedSteps.end(), wanted,
                       [scale](const Step& step, int w) { return step.value * scale < w; }) -
      kSortedSteps.begin());
  for (size_t i : {at - 1, at}) {
    if (i >= kSortedSteps.size()) continue;  // also at - 1 when at is 0
    int error = std::abs(NextWadySample(kSortedSteps[i].code, scale, s) - x);
    if (error < best_error) {
      best = kSortedSteps[i].code;
      best_error = error;
    }
  }
  return best;
}

// Encodes with one scale: the squared error over the track, stopping early once it reaches
// `give_up`. With `out` the codes are written there.
uint64_t EncodeWithScale(const DecodedSound& sound, int scale, uint64_t give_up, uint8_t* out) {
  std::array<int16_t, 2> state{};
  uint64_t total = 0;
  const size_t channels = sound.channels;
  for (size_t i = 0; i < sound.samples.size(); ++i) {
    int16_t& s = state[i % channels];
    const int x = sound.samples[i];
    const uint8_t code = NearestCode(x, s, scale);
    s = NextWadySample(code, scale, s);
    const int64_t error = s - x;
    total += static_cast<uint64_t>(error * error);
    if (out) out[i] = code;
    if (total >= give_up) return total;
  }
  return total;
}

// A first scale to try, from the track's average slope, so that the search gives up early on
// the others.
int GuessScale(const DecodedSound& sound) {
  const size_t channels = sound.channels;
  if (sound.samples.size() <= channels) return 1;
  uint64_t sum = 0;
  for (size_t i = channels; i < sound.samples.size(); ++i)
    sum += static_cast<uint64_t>(std::abs(sound.samples[i] - sound.samples[i - channels]));
  return static_cast<int>(
      std::clamp<uint64_t>(sum / (sound.samples.size() - channels) / 300, 1, 255));
}

int BestScale(const DecodedSound& sound) {
  const int guess = GuessScale(sound);
  int best = guess;
  uint64_t best_error =
      EncodeWithScale(sound, guess, std::numeric_limits<uint64_t>::max(), nullptr);
  for (int distance = 1; distance <= 255; ++distance) {
    for (int scale : {guess - distance, guess + distance}) {
      if (scale < 0 || scale > 255) continue;
      uint64_t error = EncodeWithScale(sound, scale, best_error, nullptr);
      if (error < best_error) {
        best = scale;
        best_error = error;
      }
    }
  }
  return best;
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodeWady(const DecodedSound& sound, WadyLoop loop,
                                               std::string* why) {
  if (sound.channels != 1 && sound.channels != 2) {
    *why = "only mono or stereo sound can be encoded";
    return std::nullopt;
  }
  if (sound.rate < kMinSoundRate || sound.rate > kMaxSoundRate) {
    *why = "the sample rate is outside 1000..192000 Hz";
    return std::nullopt;
  }
  const size_t frames = sound.Frames();
  if (frames == 0 || sound.samples.size() > std::numeric_limits<uint32_t>::max()) {
    *why = frames == 0 ? "the track is empty" : "the track is too long";
    return std::nullopt;
  }
  const uint32_t loop_end = loop.end == 0 ? static_cast<uint32_t>(frames) : loop.end;
  if (loop_end > frames || loop.start >= loop_end) {
    *why = "the loop does not lie inside the track";
    return std::nullopt;
  }

  WadyHeader header;
  header.scale = static_cast<uint8_t>(BestScale(sound));
  header.channels = sound.channels;
  header.rate = sound.rate;
  header.data_size = static_cast<uint32_t>(sound.samples.size());
  header.loop_end = loop.end == 0 ? 0 : loop.end * sound.channels;
  header.loop_start = loop.start * sound.channels;

  std::vector<uint8_t> data(sound.samples.size());
  EncodeWithScale(sound, header.scale, std::numeric_limits<uint64_t>::max(), data.data());
  // The states the decoder holds when it reaches the loop start.
  std::array<int16_t, 2> state{};
  for (size_t i = 0; i < size_t{loop.start} * sound.channels; ++i) {
    int16_t& s = state[i % sound.channels];
    s = NextWadySample(data[i], header.scale, s);
  }
  header.loop_state_left = state[0];
  header.loop_state_right = state[1];

  std::vector<uint8_t> bytes = WriteWadyHeader(header);
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}
