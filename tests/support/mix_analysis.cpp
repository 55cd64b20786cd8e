/*
 * Reads back an offline mix sample by sample: it converts between frames and milliseconds, finds
 * where sounds begin, compares the mix with a placed sound at a fixed gain, measures the gain per
 * millisecond and fits tone amplitudes. PlacedSound::At gives the expected sample for each mix
 * frame, and FirstMismatch and GainsPerMillisecond compare the mix with it. ToneAmplitudes builds
 * least-squares normal equations that Solve reduces.
 */
#include "mix_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace {

// Solves a x = b in place by Gaussian elimination with partial pivoting; a is n x n, row-major.
std::vector<double> Solve(std::vector<double> a, std::vector<double> b) {
  const size_t n = b.size();
  for (size_t col = 0; col < n; ++col) {
    size_t pivot = col;
    for (size_t row = col + 1; row < n; ++row)
      if (std::abs(a[row * n + col]) > std::abs(a[pivot * n + col])) pivot = row;
    // After picking the largest entry, a zero pivot means no row can eliminate this column and the
    // system is singular, as when two frequencies give dependent sine and cosine columns.
    if (a[pivot * n + col] == 0) throw std::runtime_error("the tones cannot be told apart");
    for (size_t k = 0; k < n; ++k) std::swap(a[col * n + k], a[pivot * n + k]);
    std::swap(b[col], b[pivot]);
    for (size_t row = col + 1; row < n; ++row) {
      const double f = a[row * n + col] / a[col * n + col];
      for (size_t k = col; k < n; ++k) a[row * n + k] -= f * a[col * n + k];
      b[row] -= f * b[col];
    }
  }
  std::vector<double> x(n);
  // Back substitution runs from the last row up; the row-- > 0 test lets the unsigned counter stop
  // after row 0.
  for (size_t row = n; row-- > 0;) {
    double sum = b[row];
    for (size_t k = row + 1; k < n; ++k) sum -= a[row * n + k] * x[k];
    x[row] = sum / a[row * n + row];
  }
  return x;
}

}  // namespace

int ScaledSample(int32_t sample, uint32_t gain) {
  // Adding 0x8000 before the shift rounds the product: sample 1000 at gain 0x8000 gives (32768000
  // + 32768) >> 16 = 500.
  return static_cast<int>((int64_t{sample} * gain + 0x8000) >> 16);
}

size_t MillisecondFrame(uint64_t ms, uint32_t rate) {
  return static_cast<size_t>(ms * rate / 1000);
}

uint64_t MillisecondOf(size_t frame, uint32_t rate) {
  // The inverse of MillisecondFrame: at 44100 Hz, frame 44 gives (45000 + 44099) / 44100 - 1 = 1
  // and frame 43 gives 0, matching millisecond 1 starting at frame 44.
  return ((uint64_t{frame} + 1) * 1000 + rate - 1) / rate - 1;
}

std::vector<int16_t> OneChannel(std::span<const int16_t> samples, uint16_t channels) {
  std::vector<int16_t> one;
  for (size_t i = 0; i < samples.size(); i += channels) one.push_back(samples[i]);
  return one;
}

size_t FirstSound(std::span<const int16_t> mix, size_t from) {
  while (from < mix.size() && mix[from] == 0) ++from;
  return from;
}

size_t SoundStart(std::span<const int16_t> mix, uint32_t rate, size_t from) {
  // Snaps the first non-zero frame back to the start of its millisecond: at 44100 Hz, frame 50
  // lies in millisecond 1 and gives frame 44.
  return MillisecondFrame(MillisecondOf(FirstSound(mix, from), rate), rate);
}

size_t AfterSilence(std::span<const int16_t> mix, size_t from, size_t frames) {
  size_t silent = 0;
  for (size_t n = from; n < mix.size(); ++n) {
    // Any non-zero sample resets the count, so only an unbroken run counts: with frames 3 and a
    // mix of 5, 0, 0, 0, 7 read from 0, the result is 4.
    silent = mix[n] == 0 ? silent + 1 : 0;
    if (silent >= frames) return n + 1;
  }
  return mix.size();
}

int PlacedSound::At(size_t mix_frame) const {
  if (mix_frame < start || samples.empty()) return 0;
  size_t n = mix_frame - start;
  if (n >= samples.size()) {
    if (!looping || loop_from >= samples.size()) return 0;
    // Past the end, a looping sound wraps into [loop_from, size): with 10 samples and loop_from 6,
    // offset 12 maps to 6 + 2 % 4 = 8.
    n = loop_from + (n - samples.size()) % (samples.size() - loop_from);
  }
  return samples[n];
}

size_t FirstMismatch(std::span<const int16_t> mix, const PlacedSound& sound, uint32_t gain,
                     size_t from, size_t count, int tolerance) {
  for (size_t n = from; n < from + count; ++n) {
    // A mix shorter than the range counts as a mismatch at its end.
    if (n >= mix.size() || std::abs(mix[n] - ScaledSample(sound.At(n), gain)) > tolerance) return n;
  }
  return from + count;
}

std::vector<double> GainsPerMillisecond(std::span<const int16_t> mix, uint32_t rate,
                                        const PlacedSound& sound, uint64_t first_ms, size_t count) {
  std::vector<double> gains;
  for (uint64_t ms = first_ms; ms < first_ms + count; ++ms) {
    double cross = 0;
    double power = 0;
    for (size_t n = MillisecondFrame(ms, rate); n < MillisecondFrame(ms + 1, rate); ++n) {
      const double s = sound.At(n);
      cross += (n < mix.size() ? mix[n] : 0) * s;
      power += s * s;
    }
    // The least-squares gain over one millisecond is cross / power; multiplying by 65536 gives
    // 16.16 units, so a mix at half the sound measures 32768.
    gains.push_back(power > 0 ? cross / power * 65536 : 0);
  }
  return gains;
}

std::vector<size_t> StepLengths(std::span<const double> gains, std::span<const double> expected) {
  std::vector<size_t> lengths(expected.size());
  size_t step = 0;
  for (double gain : gains) {
    size_t nearest = 0;
    for (size_t k = 1; k < expected.size(); ++k)
      if (std::abs(gain - expected[k]) < std::abs(gain - expected[nearest])) nearest = k;
    // The walk ends at a gain that goes back to an earlier step, or one further from its nearest
    // expected gain than 2 or 1 % of that gain, whichever is larger.
    if (nearest < step ||
        std::abs(gain - expected[nearest]) > std::max(2.0, expected[nearest] / 100))
      break;
    step = nearest;
    ++lengths[step];
  }
  return lengths;
}

std::vector<double> ToneAmplitudes(std::span<const int16_t> samples, uint32_t rate, size_t first,
                                   size_t count, std::span<const double> hz) {
  const size_t n = 2 * hz.size();
  std::vector<double> normal(n * n);
  std::vector<double> projection(n);
  std::vector<double> basis(n);
  // Sums the normal matrix and right-hand side over the window. Each sample's row holds the sine
  // and cosine of every frequency, phased by the sample's absolute index i.
  for (size_t i = first; i < first + count && i < samples.size(); ++i) {
    for (size_t k = 0; k < hz.size(); ++k) {
      const double phase = 2 * M_PI * hz[k] * static_cast<double>(i) / rate;
      basis[2 * k] = std::sin(phase);
      basis[2 * k + 1] = std::cos(phase);
    }
    for (size_t r = 0; r < n; ++r) {
      projection[r] += basis[r] * samples[i];
      for (size_t c = 0; c < n; ++c) normal[r * n + c] += basis[r] * basis[c];
    }
  }
  std::vector<double> x = Solve(std::move(normal), std::move(projection));
  std::vector<double> amplitudes;
  // The sine and cosine coefficients combine into each tone's amplitude whatever its phase.
  for (size_t k = 0; k < hz.size(); ++k) amplitudes.push_back(std::hypot(x[2 * k], x[2 * k + 1]));
  return amplitudes;
}
