/*
 * Builds and queries the gallery's master picture list by walking the "_view" script loaded into
 * slot 1. WalkViewFile tracks which view type each line belongs to and hands gallery variant
 * names, or replay entry flags, to a visitor. BuildCgList appends the variants to the list and its
 * upper-cased lookup, and UnlockAllViews reuses the same walk to set seen bits and replay flags. A
 * picture's list position is the seen-flag index that MarkCgSeen sets.
 */
#include "extras/view/cg_master_list.h"

#include <algorithm>
#include <functional>

#include "common/sjis.h"
#include "extras/view/view_lines.h"
#include "extras/view/view_marks.h"
#include "extras/view/view_page.h"
#include "script/script_loader.h"
#include "script/script_slots.h"
#include "script/variables.h"

std::vector<std::string> gCgMasterList;
std::unordered_map<std::string, int> gCgMasterLookup;

namespace {

constexpr int kDefinitionSlot = 1;
constexpr int32_t kCgSeenFlag = 998;
constexpr int32_t kNoType = -1;  // before a TYPE line and after a view's last set

struct ViewFileVisitor {
  std::function<void(const std::string& name)> variant;  // a gallery variant, marks removed
  std::function<void(int32_t flag)> replay;              // a replay entry's flag
};

bool SkippedLine(const std::string& line) {
  return line.empty() || line == "{" || line[0] == ':' || line[0] == '#';
}

// Walks "_view" (already in slot 1) as the master list reads it: every gallery variant of every
// view outside its header, and every replay entry's flag.
void WalkViewFile(const ViewFileVisitor& visitor) {
  const std::vector<std::string>& lines = gScriptSlots[kDefinitionSlot].strings;
  int32_t type = kNoType;
  bool in_header = false;
  int32_t sets_left = 0;
  int variant_start = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (SkippedLine(lines[i])) continue;
    // The first "}" after TYPE closes the header and each later one closes a set. When the SET
    // count runs out, the type is dropped, so lines before the next TYPE are ignored.
    if (lines[i] == "}") {
      if (in_header) {
        in_header = false;
      } else if (--sets_left <= 0) {
        type = kNoType;
      }
      continue;
    }
    ViewKeyLine line(lines, i);
    const std::string& key = line.Key();
    if (key == "TYPE") {
      type = line.Number(0);
      in_header = true;
      variant_start = 0;
    } else if (in_header) {
      if (key == "SET") sets_left = std::clamp(line.WholeNumber(), 0, kViewSets);
      // With a gallery GRA key, field 0 is not a variant and the walk starts at field 1; the next
      // TYPE resets this to 0.
      if (key == "GRA" && type == kViewGallery) variant_start = 1;
    } else if (line.KeyStartsWithDigit() && type == kViewGallery) {
      for (int f = variant_start; f < kViewVariantFields; ++f) {
        std::string name = line.Field(f);
        if (name.empty()) break;
        visitor.variant(RemoveViewMarks(name));
      }
    } else if (line.KeyStartsWithDigit() && type == kViewReplay) {
      visitor.replay(line.Number(0));
    }
  }
}

void AddToList(const std::string& name, bool& reported) {
  // Past the seen-flag capacity the name is dropped, with a single report per build.
  if (gCgMasterList.size() >= static_cast<size_t>(kSeenFlagCount)) {
    if (!reported) {
      ReportViewFault("_view: 画像が16384を超えた: ", name,
                      "more than " + std::to_string(kSeenFlagCount) +
                          " pictures in the gallery; the rest are left out");
    }
    reported = true;
    return;
  }
  // emplace leaves an existing key alone, which is how a repeated name keeps its first position
  // while the list keeps every copy.
  gCgMasterLookup.emplace(ToUpperAscii(name), static_cast<int>(gCgMasterList.size()));
  gCgMasterList.push_back(name);
}

}  // namespace

void BuildCgList() {
  gCgMasterList.clear();
  gCgMasterLookup.clear();
  // A title without extras has no "_view": nothing to say.
  if (!ScriptExists("_VIEW") || LoadScript("_VIEW", kDefinitionSlot) != 0) return;
  bool reported = false;
  WalkViewFile(
      {[&reported](const std::string& name) { AddToList(name, reported); }, [](int32_t) {}});
}

int CgMasterIndex(const std::string& name) {
  auto found = gCgMasterLookup.find(ToUpperAscii(name));
  return found == gCgMasterLookup.end() ? -1 : found->second;
}

void MarkCgSeen(const std::string& name) {
  int index = CgMasterIndex(name);
  if (index < 0) return;
  SetGlobalFlag(kCgSeenFlag);
  SetSeenFlag(index);
}

void UnlockAllViews() {
  if (!ScriptExists("_VIEW") || LoadScript("_VIEW", kDefinitionSlot) != 0) return;
  // Uses the same walk as the build, now setting the seen bit of each listed variant and the
  // global flag of each replay entry. Variants missing from the list are skipped by MarkCgSeen.
  WalkViewFile({MarkCgSeen, SetGlobalFlag});
}
