/*
 * Describes the game config record as a table of named fields. Each field has a byte offset,
 * element kind, element count, stride and the global its value is loaded into. The table is built
 * once on first use. Lookups search it by name, and reads decode numbers from a raw record, giving
 * 0 for anything out of range.
 */
#include "core/config/config_fields.h"

#include <vector>

#include "common/byte_reader.h"

namespace {

using enum ConfigFieldKind;

// A zero stride becomes the element size, so elements lie back to back. The 12 shorts of
// text_window at 528 end at 552, where sprite_anchor_mode starts.
ConfigField Number(std::string_view name, uint16_t offset, ConfigFieldKind kind, int32_t* target,
                   uint8_t count = 1, uint16_t stride = 0) {
  uint16_t size = ConfigFieldElementSize(kind);
  return {name, offset, kind, count, size, stride ? stride : size, target};
}

// The width is the element size. voice_prefixes uses stride 12, so each 4-byte prefix shares a
// 12-byte group with the rect of voice_volume_rects at 1028. The 16 groups end at 1024 + 192 =
// 1216, where option_variables starts.
ConfigField Text(std::string_view name, uint16_t offset, uint16_t width, std::string* target,
                 uint8_t count = 1, uint16_t stride = 0) {
  return {name, offset, kText, count, width, stride ? stride : width, target};
}

// Each rect is 8 bytes and targets gConfigRects from first_item on. With the default stride,
// settings_rects_0's 32 rects run from 760 to 1016.
ConfigField Rects(std::string_view name, uint16_t offset, int first_item, uint8_t count = 1,
                  uint16_t stride = 8) {
  return {name, offset, kRect, count, 8, stride, &gConfigRects[first_item]};
}

// The cells are consecutive: text_window takes cells 17 to 28 and full_text_window starts at cell
// 29.
int32_t* Cells(int first) {
  return &gConfig[first];
}

std::vector<ConfigField> BuildFields() {
  // Some fields interleave. option_variables has stride 34, so each group holds one word followed
  // by four rects: 1216, then 1218 to 1250, then 1250 for the next word. The four groups end at
  // 1352. quick_button_x and quick_button_y, and save_text_x and save_text_y, alternate with
  // stride 4 as x/y pairs. Two names appear twice with the same offset, so one byte goes to two
  // cells.
  std::vector<ConfigField> fields = {
      Text("game_name", 0, 64, &gGameName),
      Text("window_title", 64, 64, &gWindowTitle),
      Text("registry_key", 128, 32, &gRegistryKey),
      Text("registry_section", 160, 32, &gRegistrySection),
      Text("player_names", 192, 16, &gConfigTexts[10], 4),
      Number("bgm_loop_positions", 384, kWord, gBgmLoopPositions.data(), 32),
      Number("screen_width", 512, kShort, &gScreenWidth),
      Number("screen_height", 514, kShort, &gScreenHeight),
      Number("message_face", 516, kByte, Cells(14)),
      Number("prefer_meiryo", 517, kByte, Cells(15)),
      Number("base_font_size", 518, kByte, Cells(16)),
      Number("screen_size_preset", 520, kByte, &gScreenSizePreset),
      Number("cell_90", 521, kByte, Cells(90)),
      Number("quote_indent", 522, kByte, Cells(91)),
      Number("auto_text_layout", 523, kByte, Cells(92)),
      Number("auto_wait_accumulates", 524, kByte, Cells(93)),
      Number("center_speaker_name", 525, kByte, Cells(42)),
      Number("speaker_bracket_mode", 526, kByte, Cells(51)),
      Number("window_sizing", 527, kByte, Cells(95)),
      // pitch, line height, characters per line, lines, window w/h, x/y, text area w/h, offset x/y
      Number("text_window", 528, kShort, Cells(17), 12),
      Number("sprite_anchor_mode", 552, kByte, Cells(203)),
      Number("sprite_anchor_factor", 553, kByte, Cells(204)),
      Number("sprite_anchor_line", 554, kByte, Cells(205)),
      Number("face_anchor_x", 555, kByte, &gFaceConfig.anchor_x),
      Number("face_anchor_y", 556, kByte, &gFaceConfig.anchor_y),
      Number("face_base_x", 557, kSignedByte, &gFaceConfig.base_x),
      Number("face_base_y_offset", 558, kSignedByte, &gFaceConfig.base_y_offset),
      Number("face_shrinks_text", 559, kByte, &gFaceConfig.shrinks_text),
      Number("full_text_window", 560, kShort, Cells(29), 12),
      Number("ruby_size", 584, kByte, &gRubyLayout.size),
      Number("ruby_offset", 585, kByte, &gRubyLayout.offset),
      Number("sprite_anchor_offset", 586, kShort, Cells(206)),
      Number("click_wait_back_and_forth", 588, kByte, Cells(85)),
      Number("click_wait_back_and_forth", 588, kByte, Cells(94)),
      Number("click_wait_frames", 589, kByte, Cells(86)),
      Number("click_wait_frame_duration", 590, kByte, Cells(87)),
      Number("separate_name_box", 591, kByte, Cells(41)),
      // unused x2, plate offset x/y, name image w/h, name text x/y in the separate box
      Number("name_box", 592, kShort, Cells(43), 8),
      Number("right_click_variant", 609, kByte, &gRightClickVariant),
      Number("sound_switch_lit_value", 610, kByte, &gSoundSwitchLitValue),
      Number("heart_glyph_picture", 612, kByte, Cells(190)),
      Number("volume_set_mode", 613, kByte, &gVolumeSetMode),
      Number("replay_button_style", 614, kByte, &gReplayButtonStyle),
      Number("click_wait_x", 616, kShort, Cells(88)),
      Number("click_wait_y", 618, kShort, Cells(89)),
      Number("quick_button_grow_limit", 622, kByte, &gQuickButtonGrowLimit),
      Number("quick_buttons_on_screen", 623, kByte, Cells(52)),
      Number("quick_button_x", 624, kShort, Cells(53), 16, 4),
      Number("quick_button_y", 626, kShort, Cells(69), 16, 4),
      Number("sprite_x_table_mode", 704, kByte, &gSpriteXTableMode),
      Number("sprite_x_table", 706, kShort, gSpriteXTable.data(), 15),
      Rects("settings_rect_72", 736, 72),
      Rects("settings_rect_230", 744, 230),
      Rects("settings_rects_0", 760, 0, 32),
      Rects("settings_rect_71", 1016, 71),
      Text("voice_prefixes", 1024, 4, gVoicePrefixes.data(), 16, 12),
      Rects("voice_volume_rects", 1028, 32, 16, 12),
      Number("option_variables", 1216, kWord, gOptionVariables.data(), 4, 34),
      Rects("option_1_rects", 1218, 48, 4),
      Rects("option_2_rects", 1252, 52, 4),
      Rects("option_3_rects", 1286, 56, 4),
      Rects("option_4_rects", 1320, 60, 4),
      Rects("settings_rects_82", 1352, 82, 7),
      Rects("settings_rects_64", 1408, 64, 7),
      Number("loop_se_follows_se_volume", 1464, kByte, &gLoopSeFollowsSeVolume),
      Number("save_screen_112", 1472, kShort, Cells(112), 8),
      Number("save_screen_120", 1488, kShort, Cells(120), 6),
      Number("save_screen_130", 1500, kByte, Cells(130)),
      // thumbnail width/height, then cells 128 and 129
      Number("save_thumbnail", 1504, kShort, Cells(126), 4),
      Number("save_buttons_131", 1512, kShort, Cells(131), 8),
      Number("save_columns", 1528, kByte, Cells(177)),
      Number("save_rows", 1529, kByte, Cells(178)),
      Number("save_pages", 1530, kByte, Cells(179)),
      Number("auto_save_page", 1531, kByte, Cells(180)),
      Number("quick_save_page", 1532, kByte, Cells(181)),
      Number("save_texts_174", 1533, kByte, Cells(174), 3),
      Number("default_window_opacity", 1544, kByte, Cells(207)),
      Number("default_volumes", 1545, kByte, Cells(208), 5),
      Number("confirm_button_offsets", 1552, kShort, Cells(196), 4),  // yes x/y, no x/y
      Number("choice_text_y", 1560, kShort, Cells(200)),
      Number("cell_201", 1562, kShort, Cells(201)),
      Number("confirm_text_y", 1564, kShort, Cells(202)),
      Number("default_screen_mode", 1568, kByte, Cells(245)),
      Number("default_right_click", 1569, kByte, Cells(246)),
      Number("default_click_keeps_voice", 1570, kByte, Cells(247)),
      Number("default_read_colour", 1571, kByte, Cells(248)),
      Number("default_keep_skip", 1572, kByte, Cells(249)),
      Number("default_wheel_opens_backlog", 1573, kByte, Cells(250)),
      Number("default_sound_global", 1574, kByte, Cells(251)),
      Number("cell_252", 1575, kByte, Cells(252)),
      Number("default_window_colour", 1576, kByte, Cells(253), 3),  // R, G, B
      Number("default_auto_speed", 1579, kByte, Cells(256)),
      Number("default_text_speed", 1580, kByte, Cells(257)),
      Number("default_skip_mode", 1581, kByte, Cells(258)),
      Number("cells_259", 1582, kByte, Cells(259), 2),
      Number("voice_prefix_factors", 1584, kByte, gVoicePrefixFactors.data(), 16),
      Rects("settings_rects_73", 1600, 73, 9),
      Number("slider_arrow_offsets", 1672, kShort, gSliderArrowOffsets.data(), 6),
      Number("save_buttons_139", 1696, kShort, Cells(139), 24),
      Number("save_text_x", 1744, kShort, Cells(163), 3, 4),
      Number("save_text_y", 1746, kShort, Cells(166), 3, 4),
      Number("save_text_option", 1758, kByte, Cells(169)),
      Number("save_text_option_170", 1759, kByte, Cells(170)),
      Number("save_text_option_170", 1759, kByte, Cells(171)),
      Number("save_position", 1760, kShort, Cells(172), 2),
      Rects("settings_rects_228", 1776, 228, 2),
      // bar x, y origin, track top, track length, knob x, up/down y, button x, canvas w/h,
      // canvas x/y, line pitch, voice-button x
      Number("backlog_layout", 1792, kShort, Cells(97), 14),
      Number("backlog_blank_lines", 1820, kByte, Cells(111)),
      Number("text_colours", 1824, kLong, Cells(182), 8),
      Number("key_disable", 1856, kByte, gKeyDisable.data(), 6),
      Number("choice_center_y", 1872, kShort, Cells(192)),
      Number("choice_center_x", 1874, kShort, Cells(193)),
      Number("choice_gap", 1876, kByte, Cells(194)),
      Number("cell_195", 1877, kByte, Cells(195)),
      Rects("settings_rects_231", 1888, 231, 2),
      Rects("settings_rects_233", 1904, 233, 4),
      Number("default_voice_volumes", 2016, kByte, Cells(213), 32),
  };
  return fields;
}

}  // namespace

// Text has no fixed element size and gives 0; Text fields pass their width instead.
uint16_t ConfigFieldElementSize(ConfigFieldKind kind) {
  switch (kind) {
    case kByte:
    case kSignedByte:
      return 1;
    case kShort:
    case kWord:
      return 2;
    case kLong:
      return 4;
    case kRect:
      return 8;
    case kText:
      break;
  }
  return 0;
}

std::span<const ConfigField> GameConfigFields() {
  // Built on the first call. The static vector lives for the rest of the program, so the returned
  // span and the field pointers stay valid.
  static const std::vector<ConfigField> fields = BuildFields();
  return fields;
}

// A linear search by exact name, where the first match wins. For click_wait_back_and_forth this is
// the entry for cell 85, but both entries read the same byte at 588.
const ConfigField* FindConfigField(std::string_view name) {
  for (const ConfigField& field : GameConfigFields()) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

// A byte past the record, or a multi-byte value not wholly inside it, reads as 0. kRect reads one
// signed short at `at`, like kShort. kText always gives 0.
int32_t ReadConfigNumber(std::span<const uint8_t> record, size_t at, ConfigFieldKind kind) {
  switch (kind) {
    case kByte:
      return at < record.size() ? record[at] : 0;
    case kSignedByte:
      return at < record.size() ? static_cast<int8_t>(record[at]) : 0;
    case kShort:
    case kRect:
      return ReadI16At(record, at).value_or(0);
    case kWord:
      return ReadU16At(record, at).value_or(0);
    case kLong:
      return ReadI32At(record, at).value_or(0);
    case kText:
      break;
  }
  return 0;
}

int32_t ReadConfigField(std::span<const uint8_t> record, std::string_view name, size_t index) {
  const ConfigField* field = FindConfigField(name);
  // Unknown names and an index at or past count give 0, which looks the same as a stored 0.
  if (!field || index >= field->count) return 0;
  // The element lies at offset + index * stride. quick_button_y at index 2 reads the short at 626
  // + 8 = 634.
  return ReadConfigNumber(record, field->offset + index * field->stride, field->kind);
}
