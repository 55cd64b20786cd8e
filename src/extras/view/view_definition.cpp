/*
 * Fills gViewPage from one view of "_view". ReadViewDefinition reads the shared :VIEW_0 keys and
 * the view's header through the header reader, then a SetReader walks the SET blocks that follow,
 * one Read call per set. Each numbered entry line becomes a ViewEntry according to the page type,
 * adding seen variants or set replay flags to the page totals. For the character viewer, per-set
 * keys fill the characters, an unmet CONDITION blanks one, and the CHR_FIX values are checked
 * after all sets are read.
 */
#include "extras/view/view_definition.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "extras/view/cg_master_list.h"
#include "extras/view/view_header_reader.h"
#include "extras/view/view_lines.h"
#include "extras/view/view_marks.h"
#include "extras/view/view_page.h"
#include "script/script_loader.h"
#include "script/script_slots.h"
#include "script/variables.h"

namespace {

using Lines = std::vector<std::string>;

constexpr int kDefinitionSlot = 1;

bool IsVariantSeen(const std::string& name) {
  int index = CgMasterIndex(RemoveViewMarks(name));
  // A variant counts as seen only when its mark-free name is in the master list and that
  // position's seen bit is set.
  return index >= 0 && TestSeenFlag(index) != 0;
}

void ReadGalleryEntry(const ViewKeyLine& line, ViewEntry& entry) {
  ViewPage& page = gViewPage;
  entry.value = line.Values();
  entry.thumbnail = RemoveViewMarks(line.Field(0));
  int32_t variants = 0;
  int32_t seen = 0;
  for (int f = page.variant_start; f < kViewVariantFields; ++f) {
    std::string name = line.Field(f);
    if (name.empty()) break;
    ++variants;
    if (IsVariantSeen(name)) ++seen;
  }
  entry.seen_count = seen;
  entry.variant_count = variants;
  // With 3 variants, 2 seen is open, 3 seen is complete and none seen is locked. A line with no
  // variant fields is locked as well.
  entry.status = seen == 0 ? kEntryLocked : (seen == variants ? kEntryComplete : kEntryOpen);
  page.total += variants;
  page.seen += seen;
}

void ReadReplayEntry(const ViewKeyLine& line, ViewEntry& entry) {
  ViewPage& page = gViewPage;
  // Field 0 is the entry's flag; fields 1 to 3 are its value, caption and thumbnail.
  int32_t flag = line.Number(0);
  entry.value = line.Field(1);
  entry.caption = line.Field(2);
  entry.thumbnail = line.Field(3);
  entry.status = kEntryLocked;
  ++page.total;
  // A replay entry is complete exactly when its flag is set, and only then adds to the page's seen
  // count.
  if (TestGlobalFlag(flag) != 0) {
    entry.status = kEntryComplete;
    ++page.seen;
  }
}

// The SET blocks, one after another from the line after the header's "}".
class SetReader {
 public:
  SetReader(const Lines& lines, size_t first) : lines_(lines), next_(first) {}

  void Read(int set) {
    // Entries keyed "0" are numbered automatically from 1, restarting at each "{", so three such
    // lines in one block become entries 1, 2 and 3.
    int automatic = 1;
    has_condition_ = false;
    for (; next_ < lines_.size(); ++next_) {
      const std::string& text = lines_[next_];
      if (text == "}") {
        // The closing brace is consumed, so the next Read begins after it.
        ++next_;
        break;
      }
      if (text == "{") {
        automatic = 1;
        continue;
      }
      ViewKeyLine line(lines_, next_);
      // A line with an empty key (a section line) ends the block and stays for the next one.
      if (line.Key().empty()) break;
      if (line.KeyStartsWithDigit()) {
        int32_t n = line.Key() == "0" ? automatic++ : line.KeyNumber();
        Entry(set, n, line);
      } else {
        Key(set, line);
      }
    }
    // CONDITION is applied after the whole block is read, so BODY and FACE lines that follow it
    // are still overridden.
    if (gViewPage.type == kViewCharacterViewer) ApplyCondition(set);
  }

 private:
  void Entry(int set, int32_t n, const ViewKeyLine& line) {
    if (n < 1 || n > kViewEntries) {
      // One report per SetReader, which spans every set of the view; later bad numbers are dropped
      // silently.
      if (!entries_reported_) {
        ReportViewFault(line, "項目番号が範囲外: ", std::to_string(n),
                        "entry numbers run 1.." + std::to_string(kViewEntries));
      }
      entries_reported_ = true;
      return;
    }
    // n is within 1..kViewEntries here, so n - 1 indexes the set's entry array.
    ViewEntry& entry = gViewPage.sets[static_cast<size_t>(set)].entries[static_cast<size_t>(n - 1)];
    switch (gViewPage.type) {
      case kViewGallery:
        ReadGalleryEntry(line, entry);
        break;
      case kViewReplay:
        ReadReplayEntry(line, entry);
        break;
      case kViewList:
        entry.status = kEntryOpen;
        entry.value = line.Values();
        break;
      default:
        break;
    }
  }

  void Key(int set, const ViewKeyLine& line) {
    ViewPage& page = gViewPage;
    const std::string& key = line.Key();
    // For other page types GRA is ignored, unless the page is the character viewer, where the key
    // goes to the character branch.
    if (page.type >= kViewGallery && page.type <= kViewList && key == "GRA") {
      page.sets[static_cast<size_t>(set)].gra = line.Values();
    } else if (page.type == kViewCharacterViewer && set < kViewCharacters) {
      // In the character viewer each SET block belongs to the character of the same index; blocks
      // from kViewCharacters on fill nothing.
      ViewCharacter& character = page.chara.characters[static_cast<size_t>(set)];
      if (key == "CONDITION") {
        has_condition_ = true;
        condition_flag_ = line.LenientNumber(0);
      }
      if (key == "BODY") character.body_count = ReadNamedCodes(line.Values(), character.bodies);
      if (key == "FACE") character.face_count = ReadNamedCodes(line.Values(), character.faces);
    }
  }

  // CONDITION: while its flag is clear the character is unknown and has nothing to pick.
  void ApplyCondition(int set) {
    if (!has_condition_ || set >= kViewCharacters) return;
    if (TestGlobalFlag(condition_flag_) != 0) return;
    ViewCharacter& character = gViewPage.chara.characters[static_cast<size_t>(set)];
    character.id = {Sjis("？？？"), Sjis("？？？")};
    character.body_count = 0;
    character.face_count = 0;
  }

  const Lines& lines_;
  size_t next_;
  bool has_condition_ = false;
  int32_t condition_flag_ = 0;
  bool entries_reported_ = false;
};

// The most bodies or faces a CHR_FIX value can pick: those of the fixed character, else of any.
int32_t PartLimit(const ViewCharacterKeys& chara, bool faces) {
  auto count = [faces](const ViewCharacter& c) { return faces ? c.face_count : c.body_count; };
  int32_t fixed = chara.fixed[0];
  // fixed[0] is a 1-based character number, already checked against the character count before
  // this is called.
  if (fixed != 0) return count(chara.characters[static_cast<size_t>(fixed - 1)]);
  int32_t limit = 0;
  for (int i = 0; i < chara.character_count; ++i) {
    limit = std::max(limit, count(chara.characters[static_cast<size_t>(i)]));
  }
  return limit;
}

// CHR_FIX values outside their lists are reported and leave the choice selectable.
void CheckFixedChoices() {
  ViewCharacterKeys& chara = gViewPage.chara;
  auto check = [&](size_t k, int32_t count) {
    int32_t& value = chara.fixed[k];
    // 0 always passes, and a value equal to the count is the last valid one.
    if (value >= 0 && value <= count) return;
    ReportViewFault("_view: CHR_FIX の値が範囲外: ", std::to_string(value),
                    "CHR_FIX value " + std::to_string(k + 1) + " runs 0.." + std::to_string(count) +
                        "; 0 is used");
    value = 0;
  };
  // The character choice is checked first, because PartLimit indexes the characters by it.
  check(0, chara.character_count);
  check(1, PartLimit(chara, false));
  check(2, PartLimit(chara, true));
  check(3, chara.background_count);
}

}  // namespace

bool ReadViewDefinition(int view) {
  if (view < 0 || view > kMaxView) {
    ReportViewFault("VIEWER: ビュー番号が範囲外: ", std::to_string(view),
                    "views run 0.." + std::to_string(kMaxView));
    return false;
  }
  if (LoadScript("_view", kDefinitionSlot) != 0) return false;
  ViewPage& page = gViewPage;
  // View 0 reopens the last view, or view 1 when none has been opened; the result becomes the new
  // last view.
  if (view == 0) view = page.last_view == 0 ? 1 : page.last_view;
  page.view = view;
  page.last_view = view;
  ResetViewPage();

  const Lines& lines = gScriptSlots[kDefinitionSlot].strings;
  size_t common = FindViewLine(lines, ":VIEW_0");
  // Without :VIEW_0 or the view's own section the page does not open.
  if (common == std::string::npos) return false;
  ReadViewCommonKeys(lines, common + 1);
  size_t section = FindViewLine(lines, ":VIEW_" + std::to_string(view));
  if (section == std::string::npos) return false;
  // The sets start at the line after the header's "}", which ReadViewHeader returns.
  SetReader sets(lines, ReadViewHeader(lines, section + 1));
  for (int set = 0; set < page.set_count; ++set) sets.Read(set);
  if (page.type == kViewCharacterViewer) CheckFixedChoices();
  // The page remembered for this view becomes the current set.
  page.current_set = page.page_memory[static_cast<size_t>(view)];
  return true;
}
