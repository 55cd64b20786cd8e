/*
 * Loads the system definitions from the "_sys_mes" and "_system" scripts into global settings and
 * the settings screen's hot rectangles. Built-in confirmation texts are set first, and "_sys_mes"
 * overrides them by key. "_system" lines are uppercased and wrapped in DefinitionLine. Each line
 * is tried against exact keys, then prefix keys in a fixed order. Geometry keys such as
 * FILTER_BUTTON fill gSystemDefs, and later FLTnn lines build rectangles from it, so those keys
 * must come earlier in the file. In volume-set mode the volume sets then replace the ordinary
 * volume controls, and the sets get default volumes if none are saved.
 */
#include "ui/definitions/system_definitions.h"

#include <algorithm>
#include <string>
#include <utility>

#include "common/confirm_texts.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/config/param_text.h"
#include "core/config/screen_extent.h"
#include "core/config/text_speed.h"
#include "core/pictures/expected_pictures.h"
#include "platform/soft_image.h"
#include "script/definition_place.h"
#include "script/script_loader.h"
#include "script/script_slots.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "sound/sound_volume.h"
#include "ui/font/gaiji.h"
#include "ui/window/quick_buttons.h"

namespace {

// Both definition scripts are loaded into this script slot, one after the other.
constexpr int kDefinitionSlot = 1;
constexpr int kMaxSpeedOptions = 5;

// The settings screen's hot rectangles the definitions write.
constexpr int kVoicePageRect = 89;
constexpr int kTextSpeedRects = 90;
constexpr int kAutoSpeedRects = 95;
constexpr int kVoiceSliderRects = 100;
constexpr int kVoiceTestRects = 132;
constexpr int kVoiceButtonRects = 164;  // two per entry
constexpr int kVolumeBarRects = 240;
constexpr int kVolumeButtonRects = 250;  // two per set
constexpr int kVolumeTestRects = 270;
// The ordinary volume controls, which volume-set mode replaces.
constexpr int kOrdinaryVolumeRects[] = {19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 87, 88, 230};

// Rectangle types: 0 (set elsewhere) turns a rectangle off, 1 is a button and 2 is an arrow
// slider.
constexpr int kButton = 1;
constexpr int kArrowSlider = 2;

// Width and height become right and bottom edges; for example, x 10 and width 30 give left 10 and
// right 40.
void SetRect(int index, int32_t x, int32_t y, int32_t width, int32_t height, int32_t type) {
  ConfigRect& rect = gConfigRects[static_cast<size_t>(index)];
  rect.left = x;
  rect.top = y;
  rect.right = x + width;
  rect.bottom = y + height;
  rect.type = type;
}

// A line of "_system": field 0 is the key, field k the k-th value after it. Its numbers are
// places, sizes, small codes and volumes: all are held to what a screen can show.
class DefinitionLine {
 public:
  DefinitionLine(std::string line, size_t index) : line_(std::move(line)), index_(index) {}

  // Key and Text return raw fields, while Number goes through GetParamOnScreen.
  std::string Key() const { return GetParam(line_, 0); }
  int32_t Number(int k) const { return GetParamOnScreen(line_, k); }
  std::string Text(int k) const { return GetParam(line_, k); }

  // A value outside its table: the line is reported, the value left out; `gloss` says which.
  void ReportOutOfRange(const std::string& gloss) const {
    ReportDefinitionFault("_system", index_, Sjis("範囲外の値を無視した: ") + line_, gloss);
  }

 private:
  std::string line_;
  size_t index_;
};

void LoadBuiltInTexts() {
  gConfirmTexts = {
      Sjis("セーブしました"),
      Gbk("结束游戏吗？"),
      Sjis("回想を終了しますか？"),
      Gbk("返回标题吗？"),
      Gbk("确认读档吗？"),
      Sjis("削除しますか？"),
      Sjis("上書きコピーしますか？"),
      Sjis("上書きしますか？"),
      Sjis("名前を変更しますか？"),
      Sjis("通常セーブ不可ページです"),
      Sjis("Ｑロードしますか？"),
      Gbk("快速保存成功"),
  };
}

// "_sys_mes": its keys are compared as they stand.
void ReadConfirmTexts() {
  static const char* const kKeys[kConfirmTextCount] = {
      "CONFIRM_SAVED",       "CONFIRM_EXIT",     "CONFIRM_KAISO",    "CONFIRM_TITLE",
      "CONFIRM_LOAD",        "CONFIRM_DELETE",   "CONFIRM_OVERCOPY", "CONFIRM_OVERSAVE",
      "CONFIRM_CHANGE_NAME", "CONFIRM_CANTSAVE", "CONFIRM_QL",       "CONFIRM_QS",
  };
  // If the script is missing or fails to load, the built-in texts stay in place.
  if (!ScriptExists("_sys_mes") || LoadScript("_sys_mes", kDefinitionSlot) != 0) return;
  for (const std::string& line : gScriptSlots[kDefinitionSlot].strings) {
    std::string key = GetParam(line, 0);
    // CONFIRM_GRA takes two screen-held numbers and a plain number, and is not a text key.
    if (key == "CONFIRM_GRA") {
      gConfirmPicture = {GetParamOnScreen(line, 1), GetParamOnScreen(line, 2),
                         GetParamNumber(line, 3)};
      continue;
    }
    for (int k = 0; k < kConfirmTextCount; ++k) {
      // Unknown keys are ignored, and a repeated key keeps its last line's text.
      if (key == kKeys[k]) gConfirmTexts[static_cast<size_t>(k)] = GetParam(line, 1);
    }
  }
}

// TEXT_SPD and AUTO_SPD: count, default, width, height, then x, y and value of each option.
void ReadSpeedOptions(const DefinitionLine& line, TextSpeedOptions& options, int default_cell,
                      int first_rect) {
  int32_t count = line.Number(1);
  if (count < 0 || count > kMaxSpeedOptions) {
    line.ReportOutOfRange(line.Key() + ": the option count runs 0.." +
                          std::to_string(kMaxSpeedOptions));
    // For example, a count of 7 is reported and 5 options are read; a count of -2 reads none.
    count = count < 0 ? 0 : kMaxSpeedOptions;
  }
  options.count = count;
  gConfig[static_cast<size_t>(default_cell)] = line.Number(2);
  const int32_t width = line.Number(3);
  const int32_t height = line.Number(4);
  for (int i = 0; i < count; ++i) {
    // Option i uses fields 5+3i, 6+3i and 7+3i; for example, option 1 reads x, y and value from
    // fields 8, 9 and 10.
    const int field = 5 + 3 * i;
    SetRect(first_rect + i, line.Number(field), line.Number(field + 1), width, height, kButton);
    options.values[static_cast<size_t>(i)] = line.Number(field + 2);
  }
  // The text speed is recomputed after the option tables change.
  UpdateTextSpeed();
}

// GAIJI: the title's double-byte characters, each shown by the picture of its own name.
void ReadGaiji(const DefinitionLine& line) {
  // Pictures from an earlier GAIJI line are deleted before the tables are cleared, so a second
  // line replaces the set instead of adding to it.
  for (int picture : gGaiji.pictures) DeleteSoftImage(picture);
  gGaiji = {};
  const std::string text = line.Text(1);
  bool single_byte_seen = false;
  // The loop steps by each character's length, so a double-byte character is never split;
  // single-byte ones are skipped and reported once after the loop.
  for (size_t at = 0; at < text.size(); at += CharLength(text, at)) {
    if (CharLength(text, at) != 2) {
      single_byte_seen = true;
      continue;
    }
    std::string character = text.substr(at, 2);
    gGaiji.characters += character;
    gGaiji.pictures.push_back(LoadExpectedGraphic(character));
  }
  if (single_byte_seen) line.ReportOutOfRange("GAIJI: single-byte characters are left out");
}

// CFG_OM: first, count, picture, x, y.
void ReadHoverPictures(const DefinitionLine& line) {
  // The arithmetic is done in 64 bits so a huge count cannot overflow. For example, first 10 and
  // count 3 cover areas 10..12, and a count of 0 gives last 9 and touches nothing.
  int64_t first = line.Number(1);
  int64_t last = first + line.Number(2) - 1;
  if (first < 0 || last >= kConfigRectCount) {
    line.ReportOutOfRange("CFG_OM: the areas run 0.." + std::to_string(kConfigRectCount - 1));
    // Out-of-range ends are clamped, not dropped, so the part of the range that exists is still
    // written.
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, kConfigRectCount - 1);
  }
  for (int64_t index = first; index <= last; ++index) {
    ConfigRect& rect = gConfigRects[static_cast<size_t>(index)];
    rect.picture = line.Number(3);
    rect.picture_x = line.Number(4);
    rect.picture_y = line.Number(5);
  }
}

// Keys that must equal the line's key; true when one did.
bool ReadWholeKey(const std::string& key, const DefinitionLine& line) {
  SystemDefs& defs = gSystemDefs;
  if (key == "VOLUME_KNOB") {
    defs.volume_knob = line.Number(1);
  } else if (key == "TW_SAMPLE_TYPE") {
    defs.text_sample_type = line.Number(1);
  } else if (key == "SAVE_DEL_RECT") {
    defs.delete_rect = {line.Number(1), line.Number(2), line.Number(4), line.Number(3)};
  } else if (key == "TEXT_SPD") {
    ReadSpeedOptions(line, gTextSpeedOptions, CfgDefaultTextSpeed, kTextSpeedRects);
  } else if (key == "AUTO_SPD") {
    ReadSpeedOptions(line, gAutoSpeedOptions, CfgDefaultAutoSpeed, kAutoSpeedRects);
  } else if (key == "GAIJI") {
    ReadGaiji(line);
  } else if (key == "QB_TYPE") {
    gQuickButtonType = line.Number(1);
  } else if (key == "QB_OM_OFS") {
    gQuickButtonOverlayX = line.Number(1);
    gQuickButtonOverlayY = line.Number(2);
  } else if (key == "CFG_OM") {
    ReadHoverPictures(line);
  } else if (key == "BLOG_DARK") {
    defs.backlog_backdrop = {line.Number(1), line.Number(2), line.Number(3), line.Number(4)};
  } else if (key == "BLOG_TYPE") {
    defs.backlog_button_type = line.Number(1);
  } else if (key == "BLOG_EXIT") {
    defs.backlog_exit = {line.Number(1), line.Number(2), line.Number(3), line.Number(4)};
  } else if (key == "FILTER_PAGE") {
    // Unlike SetRect, fields 3 and 4 are taken as the right and bottom edges, not as width and
    // height.
    ConfigRect& rect = gConfigRects[kVoicePageRect];
    rect.left = line.Number(1);
    rect.top = line.Number(2);
    rect.right = line.Number(3);
    rect.bottom = line.Number(4);
    rect.type = kButton;
  } else if (key == "FILTER_BUTTON") {
    defs.voice_buttons = {line.Number(1), line.Number(2), line.Number(3),
                          line.Number(4), line.Number(5), line.Number(6)};
  } else if (key == "FILTER_VOLUME") {
    defs.voice_slider = {line.Number(1), line.Number(2), line.Number(3), line.Number(4)};
  } else if (key == "FILTER_TEST") {
    defs.voice_test = {line.Number(1), line.Number(2), line.Number(3), line.Number(4)};
  } else if (key == "FILTER_REVERSE") {
    defs.voice_buttons_reversed = line.Number(1);
  } else {
    return false;
  }
  return true;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The entry number of an "FLTnn" key: two decimal digits 00..31, else -1.
int VoiceFilterEntry(const std::string& key) {
  // Only characters 3 and 4 are checked, and anything after them is ignored: "FLT07X" gives entry
  // 7, while "FLT7" gives -1.
  if (key.size() < 5 || !IsDigit(key[3]) || !IsDigit(key[4])) return -1;
  int entry = (key[3] - '0') * 10 + (key[4] - '0');
  return entry < kVoiceFilterCount ? entry : -1;
}

// FLTnn: prefix, x, y, volume; its controls take the geometry keys given before the line.
void ReadVoiceFilterEntry(const std::string& key, const DefinitionLine& line) {
  const int n = VoiceFilterEntry(key);
  if (n < 0) {
    return line.ReportOutOfRange(key + ": filter keys run FLT00..FLT" +
                                 std::to_string(kVoiceFilterCount - 1));
  }
  SystemDefs& defs = gSystemDefs;
  const auto entry = static_cast<size_t>(n);
  // The link is cleared on each read and is set again only by the x == -1 case below.
  defs.voice_filter_links[entry] = 0;
  gVoiceFilterNames[entry] = line.Text(1);
  const int32_t x = line.Number(2);
  const int32_t y = line.Number(3);
  gVoiceFilterX[entry] = x;
  gVoiceFilterY[entry] = y;
  const int32_t volume = line.Number(4);
  gConfig[CfgDefaultVoiceVolumes + entry] = volume;
  int32_t& setting = gSettings[SettingVoiceVolumes + entry];
  // A saved setting of 0 counts as unset and takes the new default; any other saved value is kept.
  if (setting == 0) setting = volume;

  const VoiceButtonGeometry& buttons = defs.voice_buttons;
  // Each control is built only when its geometry key set a nonzero width before this line. The
  // offsets are added to the entry's position; for example, x 100 and buttons.x1 10 give a left
  // edge of 110.
  if (buttons.width != 0) {
    SetRect(kVoiceButtonRects + 2 * n, x + buttons.x1, y + buttons.y1, buttons.width,
            buttons.height, kButton);
    // When both button offsets are equal there is one button; the second rectangle is written with
    // type 0.
    const bool one_button = buttons.x2 == buttons.x1 && buttons.y2 == buttons.y1;
    SetRect(kVoiceButtonRects + 2 * n + 1, x + buttons.x2, y + buttons.y2, buttons.width,
            buttons.height, one_button ? 0 : kButton);
  }
  const VoiceControlGeometry& slider = defs.voice_slider;
  if (slider.width != 0) {
    SetRect(kVoiceSliderRects + n, x + slider.x, y + slider.y, slider.width, slider.height,
            kArrowSlider);
  }
  const VoiceControlGeometry& test = defs.voice_test;
  if (test.width != 0) {
    SetRect(kVoiceTestRects + n, x + test.x, y + test.y, test.width, test.height, kButton);
  }
  // An x of -1 turns off all four of the entry's controls. y then holds the entry's link instead
  // of a position.
  if (x == -1) {
    for (int index : {kVoiceSliderRects + n, kVoiceTestRects + n, kVoiceButtonRects + 2 * n,
                      kVoiceButtonRects + 2 * n + 1}) {
      gConfigRects[static_cast<size_t>(index)].type = 0;
    }
    defs.voice_filter_links[entry] = y;
  }
}

std::string VolumeSetRange() {
  return "volume sets run 0.." + std::to_string(kVolumeSetCount - 1);
}

// VOL_SET: n, x, y, default, mute x, mute y, second x, second y, button width, button height.
void ReadVolumeSet(const DefinitionLine& line) {
  const int32_t n = line.Number(1);
  if (n < 0 || n >= kVolumeSetCount) return line.ReportOutOfRange(VolumeSetRange());
  const auto set = static_cast<size_t>(n);
  gSystemDefs.volume_sets[set] = {line.Number(2), line.Number(3), line.Number(5), line.Number(6),
                                  line.Number(7), line.Number(8), line.Number(9), line.Number(10)};
  const int32_t volume = line.Number(4);
  // A default of 0 becomes 255.
  gVolumeSetDefaults[set] = volume == 0 ? 255 : volume;
}

DefinedSize SizeOf(const DefinitionLine& line) {
  return {line.Number(1), line.Number(2)};
}

DefinedOffset OffsetOf(const DefinitionLine& line) {
  return {line.Number(1), line.Number(2)};
}

// Keys matched by their beginning, tried in this order; true when one matched.
bool ReadPrefixKey(const std::string& key, const DefinitionLine& line) {
  static const char* const kCategoryKeys[kVolumeTypeCount] = {
      "VOL_MASTER", "VOL_BGM", "VOL_CV", "VOL_SE", "VOL_LPSE", "VOL_SYS", "VOL_BGCV"};
  static const char* const kTestKeys[kVolumeTestCount] = {
      "VOL_TEST_CV", "VOL_TEST_SE", "VOL_TEST_LPSE", "VOL_TEST_SYS", "VOL_TEST_BGCV"};
  SystemDefs& defs = gSystemDefs;
  // The tests run in order. VOL_SET must come before the category loop, because "VOL_SET" also
  // begins with "VOL_SE". The size keys come before "VOL_BTN+" and "VOL_BTN-".
  if (key.starts_with("FLT")) {
    ReadVoiceFilterEntry(key, line);
  } else if (key.starts_with("VOL_BAR_SIZE")) {
    defs.volume_bar = SizeOf(line);
  } else if (key.starts_with("VOL_MUTE_SIZE")) {
    defs.mute_button = SizeOf(line);
  } else if (key.starts_with("VOL_BTN_SIZE")) {
    defs.arrow_button = SizeOf(line);
  } else if (key.starts_with("VOL_BTN+")) {
    defs.plus_arrow = OffsetOf(line);
  } else if (key.starts_with("VOL_BTN-")) {
    defs.minus_arrow = OffsetOf(line);
  } else if (key.starts_with("VOL_SET")) {
    ReadVolumeSet(line);
  } else {
    for (int type = 0; type < kVolumeTypeCount; ++type) {
      if (!key.starts_with(kCategoryKeys[type])) continue;
      // A category line names the volume set that category follows; out-of-range set numbers are
      // reported and the old mapping is kept.
      const int32_t set = line.Number(1);
      if (set < 0 || set >= kVolumeSetCount) {
        line.ReportOutOfRange(VolumeSetRange());
      } else {
        gVolumeSetOfCategory[static_cast<size_t>(type)] = set;
      }
      return true;
    }
    if (key.starts_with("VOL_TEST_SIZE")) {
      defs.test_button = SizeOf(line);
      return true;
    }
    for (int k = 0; k < kVolumeTestCount; ++k) {
      if (!key.starts_with(kTestKeys[k])) continue;
      std::string sound = line.Text(3);
      // Skipping the four characters of "VOL_" gives the default sound name.
      if (sound.empty()) sound = kTestKeys[k] + 4;  // "TEST_CV" and so on
      defs.volume_tests[static_cast<size_t>(k)] = {line.Number(1), line.Number(2), sound};
      return true;
    }
    return false;
  }
  return true;
}

void ReadSystemKeys() {
  if (!ScriptExists("_system") || LoadScript("_system", kDefinitionSlot) != 0) return;
  const std::vector<std::string>& lines = gScriptSlots[kDefinitionSlot].strings;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Empty lines are skipped before the key lookup. Every other line is uppercased, so keys match
    // in capitals and text values such as FLTnn names and GAIJI arrive uppercased too.
    if (lines[i].empty()) continue;
    DefinitionLine line(ToUpperAscii(lines[i]), i);
    const std::string key = line.Key();
    if (!ReadWholeKey(key, line)) ReadPrefixKey(key, line);
  }
}

// Volume-set mode: the sets' bars, buttons and test buttons replace the ordinary volume controls.
void MakeVolumeSetRects() {
  const SystemDefs& defs = gSystemDefs;
  for (int n = 0; n < kVolumeSetCount; ++n) {
    const VolumeSet& set = defs.volume_sets[static_cast<size_t>(n)];
    // A set left at 0,0 gets no bar, and one with its mute place at 0,0 gets no buttons.
    if (set.x != 0 || set.y != 0) {
      SetRect(kVolumeBarRects + n, set.x, set.y, defs.volume_bar.width, defs.volume_bar.height,
              kButton);
    }
    if (set.mute_x == 0 && set.mute_y == 0) continue;
    // Without its own button width, a set has a single mute button in the shared mute size;
    // otherwise it has two buttons in the set's own size.
    if (set.button_width == 0) {
      SetRect(kVolumeButtonRects + 2 * n, set.mute_x, set.mute_y, defs.mute_button.width,
              defs.mute_button.height, kButton);
      continue;
    }
    SetRect(kVolumeButtonRects + 2 * n, set.mute_x, set.mute_y, set.button_width, set.button_height,
            kButton);
    SetRect(kVolumeButtonRects + 2 * n + 1, set.second_x, set.second_y, set.button_width,
            set.button_height, kButton);
  }
  for (int k = 0; k < kVolumeTestCount; ++k) {
    const VolumeTestButton& test = defs.volume_tests[static_cast<size_t>(k)];
    if (test.x == 0 && test.y == 0) continue;
    SetRect(kVolumeTestRects + k, test.x, test.y, defs.test_button.width, defs.test_button.height,
            kButton);
  }
  // The ordinary volume rectangles are turned off so only the set controls respond.
  for (int index : kOrdinaryVolumeRects) gConfigRects[static_cast<size_t>(index)].type = 0;

  int64_t sum = 0;
  // The settings are summed in 64 bits. Only a total of zero, taken as no saved volumes, loads
  // every set's default.
  for (int n = 0; n < kVolumeSetCount; ++n) sum += gSettings[SettingVolumeSets + n];
  if (sum != 0) return;
  for (int n = 0; n < kVolumeSetCount; ++n) {
    gSettings[SettingVolumeSets + n] = gVolumeSetDefaults[static_cast<size_t>(n)];
  }
}

}  // namespace

void LoadSystemDefinitions() {
  // Built-in texts are set before "_sys_mes" is read so its lines can override them. The option
  // counts are reset before "_system" is read so a missing TEXT_SPD or AUTO_SPD leaves zero
  // options. The volume-set rectangles are built last because they use the sizes and sets that
  // "_system" defines.
  LoadBuiltInTexts();
  ReadConfirmTexts();
  gTextSpeedOptions.count = 0;
  gAutoSpeedOptions.count = 0;
  ReadSystemKeys();
  if (gVolumeSetMode != 0) MakeVolumeSetRects();
}
