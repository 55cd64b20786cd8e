/*
 * Reads "_CONFIG.ZLK" into the engine's globals. LoadGameConfig enters the title folder, reads the
 * record whole, decodes it through the field table, checks its limits, then loads the heart
 * picture and the registry values. DecodeGameConfig writes each row's elements to their targets
 * and then runs ApplyFixups, which derives values from other decoded fields and so must come after
 * every row. The byte count read and the first fault's message stay in file-scope state for
 * GameConfigFailureText, which turns a result code into one line of text.
 */
#include "core/config/game_config.h"

#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "common/sjis.h"
#include "core/config/config_fields.h"
#include "core/config/config_limits.h"
#include "core/config/registry_settings.h"
#include "core/pictures/heart_picture.h"
#include "platform/file_ops.h"
#include "platform/file_services.h"

namespace {

// Up to the first NUL within the field, or the whole field when it has none.
std::string ReadText(std::span<const uint8_t> record, size_t at, size_t width) {
  // strnlen stops at the width, so a text that fills its field without a NUL is taken whole.
  const char* start = reinterpret_cast<const char*>(record.data() + at);
  return std::string(start, strnlen(start, width));
}

void DecodeField(const ConfigField& field, std::span<const uint8_t> record) {
  for (size_t i = 0; i < field.count; ++i) {
    size_t at = field.offset + i * field.stride;
    // A row stops at the first element that would run past the record; the elements after it keep
    // their previous values.
    if (at + field.size > record.size()) return;
    if (auto* text = std::get_if<std::string*>(&field.target)) {
      (*text)[i] = ReadText(record, at, field.size);
    } else if (auto* rect = std::get_if<ConfigRect*>(&field.target)) {
      // Four shorts 2 bytes apart; type, picture and the hover position are not touched here.
      ConfigRect& r = (*rect)[i];
      r.left = ReadConfigNumber(record, at, ConfigFieldKind::kShort);
      r.top = ReadConfigNumber(record, at + 2, ConfigFieldKind::kShort);
      r.right = ReadConfigNumber(record, at + 4, ConfigFieldKind::kShort);
      r.bottom = ReadConfigNumber(record, at + 6, ConfigFieldKind::kShort);
    } else {
      std::get<int32_t*>(field.target)[i] = ReadConfigNumber(record, at, field.kind);
    }
  }
}

// A zero or negative coordinate on any side means the item is no button.
bool AllPositive(const ConfigRect& r) {
  return r.left > 0 && r.top > 0 && r.right > 0 && r.bottom > 0;
}

// Which settings items count as buttons follows from their rectangles and what they control.
void SetSettingsItemTypes() {
  // Each listed item gets type 1 or 0; every item not listed keeps the 0 that DecodeGameConfig
  // gave it.
  auto button_if = [](int item, bool condition) { gConfigRects[item].type = condition ? 1 : 0; };
  for (int item = 0; item < 32; ++item) button_if(item, AllPositive(gConfigRects[item]));
  for (int item = 64; item <= 70; ++item) button_if(item, AllPositive(gConfigRects[item]));
  for (int item = 73; item <= 81; ++item) button_if(item, AllPositive(gConfigRects[item]));
  for (int k = 0; k < 16; ++k) {
    // Items 32..47 each follow voice prefix k, and an empty prefix means no button.
    button_if(32 + k, AllPositive(gConfigRects[32 + k]) && !gVoicePrefixes[k].empty());
  }
  for (int item = 48; item < 64; ++item) {
    // Four items share one option variable: items 48..51 need gOptionVariables[0], items 52..55
    // need gOptionVariables[1], and so on.
    button_if(item, AllPositive(gConfigRects[item]) && gOptionVariables[(item - 48) / 4] != 0);
  }
  button_if(71, true);
  button_if(72, true);
  for (int item : {228, 229, 230, 233, 234, 235, 236}) {
    button_if(item, gConfigRects[item].left != 0);
  }
  button_if(231, gConfigRects[231].left != 0);
  // Item 232 follows the rectangle of item 231, not its own.
  button_if(232, gConfigRects[231].left != 0);
}

void ApplyFixups() {
  // The screen is resolved first, since the x table and the anchor line scale by it. Preset 1
  // gives 800 x 600, and an anchor line of 75 becomes 450 pixels.
  const ScreenSize screen = RecordScreenSize(gScreenSizePreset, gScreenWidth, gScreenHeight);
  gScreenWidth = screen.width;
  gScreenHeight = screen.height;
  if (gSpriteXTableMode == 1) {
    // Percent becomes pixels: 50 on an 800-pixel screen becomes 400.
    for (int32_t& x : gSpriteXTable) x = x * gScreenWidth / 100;
  }
  gConfig[CfgSpriteAnchorLine] = gConfig[CfgSpriteAnchorLine] * gScreenHeight / 100;
  if (gRubyLayout.size == 0) gRubyLayout.size = 10;
  if (gRubyLayout.offset == 0) gRubyLayout.offset = 7;
  for (int32_t& factor : gVoicePrefixFactors) {
    if (factor == 0) factor = 256;
  }
  for (std::string& prefix : gVoicePrefixes) ToUpperAsciiInPlace(prefix);
  if (gConfig[CfgSaveColumns] == 0) gConfig[CfgSaveColumns] = kDefaultSaveColumns;
  if (gConfig[CfgSaveRows] == 0) gConfig[CfgSaveRows] = kDefaultSaveRows;
  gConfig[CfgCompilerHashTexts] = 0;
  // Needs the decoded rectangles, voice prefixes and option variables.
  SetSettingsItemTypes();
  if (gRegistryKey.empty()) gRegistryKey = gGameName;
  if (gRegistrySection.empty()) gRegistrySection = gWindowTitle;
}

// The bytes of the last record read, up to kConfigRecordSize, and what it asks that cannot be
// held; for the failure text.
size_t gConfigFileBytes = 0;
std::string gConfigFaultText;

// Up to kConfigRecordSize bytes of the file into a zeroed record. False when it cannot be opened.
bool ReadConfigFile(std::vector<uint8_t>& record) {
  const FileOpTable& files = PlainFileOpTable();
  uint32_t handle = files.open("_CONFIG.ZLK");
  if (handle == 0) return false;
  record.assign(kConfigRecordSize, 0);
  // The count is kept for the short-file check and its message; the record was zeroed first, so
  // any bytes not read stay 0.
  gConfigFileBytes = files.read(record.data(), 1, record.size(), handle);
  files.close(handle);
  return true;
}

std::string CurrentFolder() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::current_path(error);
  // Falls back to "." when the current folder cannot be read.
  return error ? std::string(".") : folder.string();
}

}  // namespace

// Preset 3 gives 1280 x 720 whatever the width and height say; preset -1 or 4 keeps them, so zeros
// there make a 0 x 0 screen.
ScreenSize RecordScreenSize(int32_t preset, int32_t width, int32_t height) {
  constexpr ScreenSize kPresets[] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}};
  if (preset >= 0 && preset < 4) return kPresets[preset];
  return {width, height};
}

bool DecodeGameConfig(const uint8_t* record) {
  // The caller must supply kConfigRecordSize bytes.
  std::span<const uint8_t> bytes(record, kConfigRecordSize);
  // Type and picture are cleared on every rectangle before decoding, so items that
  // SetSettingsItemTypes does not list stay at 0.
  for (ConfigRect& rect : gConfigRects) {
    rect.type = 0;
    rect.picture = 0;
  }
  for (const ConfigField& field : GameConfigFields()) DecodeField(field, bytes);
  ApplyFixups();
  // Judges the resolved screen, so presets 0..3 always pass.
  return gScreenWidth > 0 && gScreenHeight > 0;
}

int LoadGameConfig(std::string_view title_folder) {
  // A folder that cannot be entered leaves the current one, as a missing install folder does.
  if (!title_folder.empty()) PlainFileOpTable().change_dir(std::string(title_folder).c_str());
  std::vector<uint8_t> record;
  if (!ReadConfigFile(record)) return kGameConfigMissing;
  // A cut record would play with zeros in place of its layout, as if it were whole.
  if (gConfigFileBytes < kConfigRecordSize) return kGameConfigShort;
  const bool screen_usable = DecodeGameConfig(record.data());
  // The limits are checked on the raw bytes, not on the fixed-up globals; the first message is
  // kept for both failure codes that use it.
  const std::vector<ConfigFault> faults = FindConfigFaults(record);
  if (!faults.empty()) gConfigFaultText = faults.front().message;
  // An unusable screen is reported ahead of range faults, and its message is the first fault,
  // since FindConfigFaults checks the screen first.
  if (!screen_usable) return kGameConfigBadScreen;
  if (!faults.empty()) return kGameConfigOutOfRange;
  // A heart picture that cannot be loaded turns the setting off, so the glyph is drawn as text.
  if (gConfig[CfgHeartPicture] != 0 && !LoadHeartPicture()) gConfig[CfgHeartPicture] = 0;
  ReadRegistrySettings();
  return kGameConfigRead;
}

std::string GameConfigFailureText(int result) {
  switch (result) {
    case kGameConfigMissing:
      // With zt_scr.zlk missing as well, the folder is reported as no title folder at all.
      if (!FileExists("zt_scr.zlk")) {
        return CurrentFolder() +
               " is not a title folder: it holds neither _CONFIG.ZLK nor zt_scr.zlk";
      }
      return "_CONFIG.ZLK is missing from " + CurrentFolder();
    case kGameConfigShort:
      return "_CONFIG.ZLK is " + std::to_string(gConfigFileBytes) + " bytes (a record is " +
             std::to_string(kConfigRecordSize) + ")";
    case kGameConfigBadScreen:
    case kGameConfigOutOfRange:
      return "_CONFIG.ZLK gives " + gConfigFaultText;
    // Success and any unknown code give an empty text.
    default:
      return "";
  }
}
