#pragma once

// Reading back what the offline device mixed: where a sound sits in the mix, the gain it plays
// at millisecond by millisecond, and the level of each tone. The offline device renders up to
// whole milliseconds of its clock before every sound operation, so every change of a sound
// starts on a frame of that grid, and the mixer scales a sample by a 16.16 gain exactly.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// A sample as the mixer plays it through a 16.16 gain.
int ScaledSample(int32_t sample, uint32_t gain);

// The first frame of millisecond `ms` of a mix at `rate`, and the millisecond a frame lies in.
size_t MillisecondFrame(uint64_t ms, uint32_t rate);
uint64_t MillisecondOf(size_t frame, uint32_t rate);

// Every channels-th sample from the first: one channel of interleaved samples.
std::vector<int16_t> OneChannel(std::span<const int16_t> samples, uint16_t channels);

// The first frame from `from` on whose sample is not 0; the mix's size when there is none.
size_t FirstSound(std::span<const int16_t> mix, size_t from = 0);
// Where a sound heard after silence started: the first frame of the millisecond of its first
// sample that is not 0 (a sound starts on that grid; its first samples may be 0).
size_t SoundStart(std::span<const int16_t> mix, uint32_t rate, size_t from = 0);
// The first frame after the first run of at least `frames` silent frames from `from` on.
size_t AfterSilence(std::span<const int16_t> mix, size_t from, size_t frames);

// A mono sound as it lies in the mix: silent before `start`, then its samples; after its end,
// again from `loop_from` when it loops, else silent.
struct PlacedSound {
  std::span<const int16_t> samples;
  size_t start = 0;
  bool looping = false;
  size_t loop_from = 0;

  int At(size_t mix_frame) const;
};

// The first frame of [from, from + count) where the mix is not the sound at `gain` within
// `tolerance` (1: rounding); from + count when every frame is.
size_t FirstMismatch(std::span<const int16_t> mix, const PlacedSound& sound, uint32_t gain,
                     size_t from, size_t count, int tolerance = 1);

// The gain (16.16) of the mix against the sound in each millisecond first_ms, first_ms + 1, ...
// by least squares; 0 for a millisecond where the sound is silent.
std::vector<double> GainsPerMillisecond(std::span<const int16_t> mix, uint32_t rate,
                                        const PlacedSound& sound, uint64_t first_ms, size_t count);

// How many consecutive milliseconds play at each of the expected gains in turn. Each gain
// measured is taken for the nearest expected one, within 2 or 1 %; a step may be missing (0 ms),
// but the walk ends at a gain near none of them or at one that goes back to an earlier step.
std::vector<size_t> StepLengths(std::span<const double> gains, std::span<const double> expected);

// The amplitudes of sines of the given frequencies in samples [first, first + count), fitted
// together by least squares so that tones close in frequency or cut by the window do not leak
// into one another.
std::vector<double> ToneAmplitudes(std::span<const int16_t> samples, uint32_t rate, size_t first,
                                   size_t count, std::span<const double> hz);
