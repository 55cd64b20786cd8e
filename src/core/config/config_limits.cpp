/*
 * Checks a configuration record against what the engine can hold, reading every field by name
 * through ReadConfigField and never touching the decoded globals. FindConfigFaults runs the
 * screen, thumbnail, slot-count and ring checks in that order and keeps each one that fires.
 * FindConfigDeadEnds runs only the page check for the two ring pages. Each check returns nothing,
 * or a ConfigFault naming the fields that break a limit together, with their values in its
 * message. Zeros in the slot layout are replaced by the engine's defaults before any product is
 * taken.
 */
#include "core/config/config_limits.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/config/config_fields.h"
#include "core/config/game_config.h"

namespace {

// A ring is the first ten slots of its page, or every slot of a page that has fewer.
constexpr int32_t kRingLength = 10;
// Both ring page fields go through the same checks, auto-save first.
constexpr std::string_view kRingPages[] = {"auto_save_page", "quick_save_page"};

// The slot layout uses 0 for its default, so save_rows 0 counts as kDefaultSaveRows, 5.
int32_t OrDefault(int32_t value, int32_t zero_means) {
  return value == 0 ? zero_means : value;
}

// Resolves the screen as the decoder does: a preset 0..3 wins over the width and height fields.
ScreenSize ScreenOf(std::span<const uint8_t> record) {
  return RecordScreenSize(ReadConfigField(record, "screen_size_preset"),
                          ReadConfigField(record, "screen_width"),
                          ReadConfigField(record, "screen_height"));
}

bool Usable(const ScreenSize& screen) {
  return screen.width > 0 && screen.height > 0;
}

// Only a width or height of 0 or less is a fault; preset 7 with width 800 and height 0 gives 800 x
// 0 and fails.
std::optional<ConfigFault> ScreenFault(std::span<const uint8_t> record) {
  const ScreenSize screen = ScreenOf(record);
  if (Usable(screen)) return std::nullopt;
  return ConfigFault{
      {"screen_size_preset", "screen_width", "screen_height"},
      "screen_size_preset " + std::to_string(ReadConfigField(record, "screen_size_preset")) +
          ", no preset (0..3), with screen_width x screen_height " + std::to_string(screen.width) +
          " x " + std::to_string(screen.height) + " (each 1 or more)"};
}

// Element 0 of save_thumbnail is the width and element 1 the height.
std::optional<ConfigFault> ThumbnailFault(std::span<const uint8_t> record) {
  const ScreenSize screen = ScreenOf(record);
  const int32_t width = ReadConfigField(record, "save_thumbnail", 0);
  const int32_t height = ReadConfigField(record, "save_thumbnail", 1);
  // Against no screen at all every thumbnail would be too large; the screen is the fault.
  if (!Usable(screen)) return std::nullopt;
  // A negative size fails as well as one larger than the screen; a thumbnail exactly the screen's
  // size passes.
  if (width >= 0 && width <= screen.width && height >= 0 && height <= screen.height) {
    return std::nullopt;
  }
  const std::string w = std::to_string(screen.width);
  const std::string h = std::to_string(screen.height);
  return ConfigFault{{"save_thumbnail", "screen_size_preset", "screen_width", "screen_height"},
                     "save_thumbnail " + std::to_string(width) + " x " + std::to_string(height) +
                         ", larger than the " + w + " x " + h + " screen (width 0.." + w +
                         ", height 0.." + h + ")"};
}

struct SlotLayout {
  int32_t columns;
  int32_t rows;
  int32_t pages;
  // Slots on one page: columns times rows.
  int32_t SlotsPerPage() const { return columns * rows; }
};

SlotLayout SlotLayoutOf(std::span<const uint8_t> record) {
  return {OrDefault(ReadConfigField(record, "save_columns"), kDefaultSaveColumns),
          OrDefault(ReadConfigField(record, "save_rows"), kDefaultSaveRows),
          OrDefault(ReadConfigField(record, "save_pages"), kDefaultSavePages)};
}

// The page count is judged first and alone, since its message names only save_pages. With the
// pages in range, the product of all three must be at most 200: the defaults 2 x 5 x 10 give 100,
// while 4 x 5 x 20 give 400 and fail.
std::optional<ConfigFault> SlotCountFault(std::span<const uint8_t> record) {
  const SlotLayout layout = SlotLayoutOf(record);
  if (layout.pages > kSavePageLimit) {
    return ConfigFault{{"save_pages"},
                       "save_pages " + std::to_string(layout.pages) + " (0.." +
                           std::to_string(kSavePageLimit) + ", 0 meaning " +
                           std::to_string(kDefaultSavePages) + ")"};
  }
  const int32_t slots = layout.SlotsPerPage() * layout.pages;
  if (slots <= kSaveSlotLimit) return std::nullopt;
  return ConfigFault{{"save_columns", "save_rows", "save_pages"},
                     "save_columns x save_rows x save_pages " + std::to_string(layout.columns) +
                         " x " + std::to_string(layout.rows) + " x " +
                         std::to_string(layout.pages) + " = " + std::to_string(slots) +
                         " slots (at most " + std::to_string(kSaveSlotLimit) + ")"};
}

// The slots a ring on the 1-based page keeps: the first ten of the page, or all of a smaller one.
struct RingSlots {
  int64_t first;
  int64_t last;
};

// Slots are numbered from 1, and page p starts after p - 1 full pages; the sum is taken in 64
// bits. Page 3 with 2 x 5 slots gives 21..30; with 3 x 3 slots it gives 19..27.
RingSlots RingSlotsOf(int32_t page, const SlotLayout& layout) {
  const int64_t first = int64_t{page - 1} * layout.SlotsPerPage() + 1;
  return {first, first + std::min(kRingLength, layout.SlotsPerPage()) - 1};
}

std::optional<ConfigFault> RingFault(std::span<const uint8_t> record, std::string_view field) {
  const int32_t page = ReadConfigField(record, field);
  // Page 0 means the ring is off.
  if (page == 0) return std::nullopt;
  const RingSlots ring = RingSlotsOf(page, SlotLayoutOf(record));
  if (ring.last <= kSaveSlotLimit) return std::nullopt;
  return ConfigFault{{field, "save_columns", "save_rows"},
                     std::string(field) + " " + std::to_string(page) + ", whose ring takes slots " +
                         std::to_string(ring.first) + ".." + std::to_string(ring.last) +
                         ", past slot " + std::to_string(kSaveSlotLimit)};
}

// A dead end needs a page beyond save_pages whose ring still ends within the 200 slots; a ring
// past slot 200 is left to RingFault, so one page is not reported twice. With the defaults, page
// 15 holds slots 141..150: within 200 but past the 10 pages. Page 0 and negative pages never
// count.
std::optional<ConfigFault> PageDeadEnd(std::span<const uint8_t> record, std::string_view field) {
  const int32_t page = ReadConfigField(record, field);
  const SlotLayout layout = SlotLayoutOf(record);
  if (page <= layout.pages || RingSlotsOf(page, layout).last > kSaveSlotLimit) return std::nullopt;
  return ConfigFault{{field, "save_pages"},
                     std::string(field) + " " + std::to_string(page) + " lies past the " +
                         std::to_string(layout.pages) +
                         " pages of save_pages: no page of the save/load screen shows its saves"};
}

}  // namespace

std::vector<ConfigFault> FindConfigFaults(std::span<const uint8_t> record) {
  std::vector<ConfigFault> faults;
  // Keeps only the checks that found something, in the order they are run.
  auto add = [&faults](std::optional<ConfigFault> fault) {
    if (fault) faults.push_back(std::move(*fault));
  };
  // The screen check goes first so that LoadGameConfig, which keeps only the first fault's
  // message, names an unusable screen ahead of anything else.
  add(ScreenFault(record));
  add(ThumbnailFault(record));
  add(SlotCountFault(record));
  for (std::string_view field : kRingPages) add(RingFault(record, field));
  return faults;
}

std::vector<ConfigFault> FindConfigDeadEnds(std::span<const uint8_t> record) {
  std::vector<ConfigFault> dead_ends;
  for (std::string_view field : kRingPages) {
    if (std::optional<ConfigFault> dead_end = PageDeadEnd(record, field)) {
      dead_ends.push_back(std::move(*dead_end));
    }
  }
  return dead_ends;
}
