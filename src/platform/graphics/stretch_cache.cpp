/*
 * Keeps the samples of stretches in a list keyed by everything they depend on, each entry marked
 * with the frame it was last requested in. A new key gets an entry without pixels, and a request
 * in a later frame allocates them. EndStretchFrame drops stale entries and then advances the frame
 * counter.
 */
#include "platform/graphics/stretch_cache.h"

#include <algorithm>
#include <list>

namespace {

struct KeptEntry {
  StretchKey key;
  uint64_t usedInFrame;
  StretchSamples samples;
};

// A list, so that the samples a draw holds stay in place while later draws add entries.
std::list<KeptEntry> gKept;
uint64_t gFrame = 0;

int RowsOf(const StretchKey& key) {
  return static_cast<int>(key.bottom - key.top);
}

}  // namespace

StretchSamples& KeptStretch(const StretchKey& key) {
  // Linear search, comparing every field of the key.
  auto found =
      std::ranges::find_if(gKept, [&key](const KeptEntry& entry) { return entry.key == key; });
  if (found == gKept.end()) {
    KeptEntry& entry = gKept.emplace_back(KeptEntry{key, gFrame, {}});
    entry.samples.width = static_cast<int>(key.right - key.left);
    entry.samples.spans.resize(static_cast<size_t>(RowsOf(key)));
    return entry.samples;
  }
  StretchSamples& samples = found->samples;
  // Pixels are allocated only on a request in a later frame: for an entry created in frame 3, a
  // second request in frame 3 still gets none, and a request in frame 4 allocates width x rows
  // words.
  if (!samples.pixels && found->usedInFrame < gFrame)
    samples.pixels.reset(new uint32_t[static_cast<size_t>(samples.width) * RowsOf(key)]);
  found->usedInFrame = gFrame;
  return samples;
}

void EndStretchFrame() {
  // An entry used in frame 4 survives the ends of frames 4 and 5, and is dropped at the end of
  // frame 6 when 5 < 6.
  std::erase_if(gKept, [](const KeptEntry& entry) { return entry.usedInFrame + 1 < gFrame; });
  ++gFrame;
}

int KeptStretchCount() {
  return static_cast<int>(gKept.size());
}

size_t KeptStretchBytes() {
  // Counts only allocated pixels, not spans or entries.
  size_t bytes = 0;
  for (const KeptEntry& entry : gKept) {
    if (entry.samples.pixels)
      bytes += sizeof(uint32_t) * static_cast<size_t>(entry.samples.width) * RowsOf(entry.key);
  }
  return bytes;
}

void ForgetStretches() {
  gKept.clear();
}
