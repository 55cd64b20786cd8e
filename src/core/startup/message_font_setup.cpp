/*
 * Picks the message face and the glyph cell size, then decides whether a stored font atlas fits
 * them. FontSetFileMatches reads the cell metrics and the face name that PrepareMessageFont sets,
 * so its answer only means something after that call.
 */
#include "core/startup/message_font_setup.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "platform/font_list.h"
#include "platform/title_paths.h"

namespace {

// Text up to its first zero byte and at most `limit` bytes, as strncmp compares it.
std::string_view CString(std::string_view text, size_t limit) {
  // For example, the bytes A, B, zero, C give "AB", so any padding after the name is ignored.
  text = text.substr(0, limit);
  return text.substr(0, text.find('\0'));
}

}  // namespace

std::string DefaultMessageFace() {
  std::string face = gConfig[CfgMessageFace] == 0 ? Sjis("ＭＳ 明朝") : Sjis("ＭＳ ゴシック");
  const std::string meiryo = Sjis("メイリオ");
  if (gConfig[CfgPreferMeiryo] != 0 &&
      std::find(gFontList.begin(), gFontList.end(), meiryo) != gFontList.end()) {
    face = meiryo;
  }
  return face;
}

void PrepareMessageFont() {
  gFontList = SelectJapaneseFaces(GetScreenFonts());
  if (gFontSettings.name.empty()) gFontSettings.name = DefaultMessageFace();
  // For example, a base size of 16 gives a 28 x 38 cell and 28 x 38 x 2 = 2128 bytes per slot.
  gFontMetrics.cell_width = gFontMetrics.base_size + 12;
  gFontMetrics.cell_height = gFontMetrics.base_size + 22;
  gFontMetrics.slot_bytes = gFontMetrics.cell_width * gFontMetrics.cell_height * 2;
}

uintmax_t FontSetFileSize() {
  // The slot size is widened before multiplying; at 2128 bytes a slot, the file needs 128 + 2128 x
  // 24768 = 52706432 bytes.
  return kFontSetHeaderSize + static_cast<uintmax_t>(gFontMetrics.slot_bytes) * kMessageAtlasSlots;
}

bool FontSetHeaderMatches(std::span<const uint8_t> header) {
  if (header.size() < 2 + kFontSetNameSize) return false;
  if (header[0] != gFontMetrics.cell_width || header[1] != gFontMetrics.cell_height) return false;
  std::string_view stored(reinterpret_cast<const char*>(header.data()) + 2, kFontSetNameSize);
  return CString(stored, kFontSetNameSize) == CString(gFontSettings.name, kFontSetNameSize);
}

bool FontSetFileMatches(std::string_view path) {
  std::string host = HostReadPath(path);
  std::ifstream file(host, std::ios::binary);
  uint8_t header[kFontSetHeaderSize];
  // A missing file, or one shorter than the header, fails this read.
  if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  if (!FontSetHeaderMatches(header)) return false;
  std::error_code error;
  uintmax_t size = std::filesystem::file_size(host, error);
  return !error && gFontMetrics.slot_bytes > 0 && size >= FontSetFileSize();
}
