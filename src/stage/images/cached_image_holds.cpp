#include "stage/images/cached_image_holds.h"

#include <unordered_map>

#include "platform/soft_image.h"

namespace {

struct Hold {
  int count = 0;
  bool dropped = false;  // the cache let go of it; the last release deletes it
};

// Handles are never reused within a run, so a handle names one picture for good.
std::unordered_map<int, Hold> gHolds;

}  // namespace

void HoldCachedImage(int image) {
  if (image == -1) return;
  ++gHolds[image].count;
}

void ReleaseCachedImage(int image) {
  auto found = gHolds.find(image);
  if (found == gHolds.end()) return;
  if (--found->second.count > 0) return;
  bool dropped = found->second.dropped;
  gHolds.erase(found);
  if (dropped) DeleteSoftImage(image);
}

void DropCachedImage(int image) {
  if (image == -1) return;
  auto found = gHolds.find(image);
  if (found == gHolds.end()) {
    DeleteSoftImage(image);
  } else {
    found->second.dropped = true;
  }
}
