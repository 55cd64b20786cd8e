#include "core/config/config_limits.h"

#include "core/config/config_fields.h"
#include "core/config/game_config.h"

namespace {

int32_t OrDefault(int32_t value, int32_t zero_means) {
  return value == 0 ? zero_means : value;
}

std::optional<ConfigFault> ThumbnailFault(std::span<const uint8_t> record) {
  const ScreenSize screen = RecordScreenSize(ReadConfigField(record, "screen_size_preset"),
                                             ReadConfigField(record, "screen_width"),
                                             ReadConfigField(record, "screen_height"));
  const int32_t width = ReadConfigField(record, "save_thumbnail", 0);
  const int32_t height = ReadConfigField(record, "save_thumbnail", 1);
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

std::optional<ConfigFault> SlotCountFault(std::span<const uint8_t> record) {
  const int32_t pages = OrDefault(ReadConfigField(record, "save_pages"), kDefaultSavePages);
  if (pages > kSavePageLimit) {
    return ConfigFault{{"save_pages"},
                       "save_pages " + std::to_string(pages) + " (0.." +
                           std::to_string(kSavePageLimit) + ", 0 meaning " +
                           std::to_string(kDefaultSavePages) + ")"};
  }
  const int32_t columns = OrDefault(ReadConfigField(record, "save_columns"), kDefaultSaveColumns);
  const int32_t rows = OrDefault(ReadConfigField(record, "save_rows"), kDefaultSaveRows);
  const int32_t slots = columns * rows * pages;
  if (slots <= kSaveSlotLimit) return std::nullopt;
  return ConfigFault{{"save_columns", "save_rows", "save_pages"},
                     "save_columns x save_rows x save_pages " + std::to_string(columns) + " x " +
                         std::to_string(rows) + " x " + std::to_string(pages) + " = " +
                         std::to_string(slots) + " slots (at most " +
                         std::to_string(kSaveSlotLimit) + ")"};
}

}  // namespace

std::optional<ConfigFault> FindConfigFault(std::span<const uint8_t> record) {
  if (std::optional<ConfigFault> fault = ThumbnailFault(record)) return fault;
  return SlotCountFault(record);
}
