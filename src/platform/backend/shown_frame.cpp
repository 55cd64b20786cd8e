#include "platform/backend/shown_frame.h"

#include <bit>
#include <cstring>

namespace {

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87u;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Fu;

// One step of a lane: for any word, a one-to-one map of the lane, so a change of one word always
// reaches the end.
uint64_t Step(uint64_t lane, uint64_t word) {
  return std::rotl(lane + word * kPrime2, 31) * kPrime1;
}

uint64_t Load(const uint8_t* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Four lanes of eight-byte words along each row; an odd last pixel goes into the first lane.
uint64_t HashPixels(const PixelView& view) {
  uint64_t lanes[4] = {kPrime1, kPrime2, ~kPrime1, ~kPrime2};
  const size_t row_bytes = static_cast<size_t>(view.width) * 4;
  for (int y = 0; y < view.height; ++y) {
    const uint8_t* row = view.pixels + static_cast<size_t>(y) * view.pitch;
    size_t at = 0;
    for (; at + 32 <= row_bytes; at += 32) {
      for (int k = 0; k < 4; ++k) lanes[k] = Step(lanes[k], Load(row + at + 8 * k));
    }
    for (int k = 0; at + 8 <= row_bytes; at += 8, ++k) lanes[k] = Step(lanes[k], Load(row + at));
    if (at < row_bytes) {
      uint32_t last;
      std::memcpy(&last, row + at, sizeof last);
      lanes[0] = Step(lanes[0], last);
    }
  }
  return Step(Step(Step(lanes[0], lanes[1]), lanes[2]), lanes[3]);
}

}  // namespace

uint64_t ShownFrame::HashOf(const PixelView& view, uint64_t generation) {
  if (!hashed_ || generation != hashed_generation_) {
    last_hash_ = HashPixels(view);
    hashed_generation_ = generation;
    hashed_ = true;
  }
  return last_hash_;
}

bool ShownFrame::Differs(const PixelView& view, uint64_t generation) {
  if (!kept_ || !view.pixels || view.width != width_ || view.height != height_) return true;
  if (generation == generation_) return false;
  if (HashOf(view, generation) != hash_) return true;
  generation_ = generation;
  return false;
}

void ShownFrame::Keep(const PixelView& view, uint64_t generation) {
  generation_ = generation;
  width_ = view.pixels ? view.width : 0;
  height_ = view.pixels ? view.height : 0;
  hash_ = view.pixels ? HashOf(view, generation) : 0;
  kept_ = true;
}

void ShownFrame::Forget() {
  kept_ = false;
}
