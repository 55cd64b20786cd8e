/*
 * Lists the installed scalable font families through fontconfig. Each family is named in Shift-JIS
 * by its Japanese family name where it has one and tagged with the charset it covers: Japanese
 * first, then simplified Chinese, else ANSI. GetScreenFonts merges the files of one family into a
 * single entry. SelectJapaneseFaces then narrows that list to names that are tagged Japanese, do
 * not start with '@' and hold a double-byte character after their first byte.
 */
#include "platform/font_list.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <optional>
#include <string_view>

#include "common/sjis.h"
#include "platform/text/fontconfig_start.h"

namespace {

const FcChar8* Fc(const char* text) {
  return reinterpret_cast<const FcChar8*>(text);
}

bool Covers(const FcPattern& font, const char* language) {
  FcLangSet* languages;
  if (FcPatternGetLangSet(&font, FC_LANG, 0, &languages) != FcResultMatch) return false;
  return FcLangSetHasLang(languages, Fc(language)) == FcLangEqual;
}

FontCharset CharsetOf(const FcPattern& font) {
  if (Covers(font, "ja")) return FontCharset::kShiftJis;
  if (Covers(font, "zh-cn")) return FontCharset::kGb2312;
  return FontCharset::kAnsi;
}

// The family's Japanese name when it has one, else its first.
std::optional<std::string> DisplayName(const FcPattern& font) {
  FcChar8* first = nullptr;
  FcChar8* family;
  // FC_FAMILY and FC_FAMILYLANG are parallel lists, so index i of the second names the language of
  // index i of the first.
  for (int i = 0; FcPatternGetString(&font, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    if (!first) first = family;
    FcChar8* language;
    if (FcPatternGetString(&font, FC_FAMILYLANG, i, &language) == FcResultMatch &&
        FcStrCmp(language, Fc("ja")) == 0)
      return reinterpret_cast<const char*>(family);
  }
  if (!first) return std::nullopt;
  return reinterpret_cast<const char*>(first);
}

// A double-byte character starts somewhere from the second to the last but one byte; characters
// are walked, so a trail byte with a lead byte's value starts nothing.
bool HasInnerDoubleByteChar(std::string_view name) {
  for (size_t at = 0; at < name.size();) {
    const size_t length = CharLength(name, at);
    // A double-byte character at byte 0 alone does not count; one starting at byte 1 or later
    // does.
    if (length == 2 && at >= 1) return true;
    at += length;
  }
  return false;
}

}  // namespace

std::vector<ScreenFont> GetScreenFonts() {
  StartFontconfig();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_LANG, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  // One entry a family; files of one family may differ in coverage, the widest counts.
  std::map<std::string, FontCharset> families;
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    std::optional<std::string> utf8 = DisplayName(*fonts->fonts[i]);
    // Families whose name has no Shift-JIS form are skipped, and so are empty names.
    std::optional<std::string> name = utf8 ? Utf8ToSjis(*utf8) : std::nullopt;
    if (!name || name->empty()) continue;
    FontCharset charset = CharsetOf(*fonts->fonts[i]);
    auto [entry, added] = families.emplace(*name, charset);
    // Once Japanese, an entry stays Japanese. Any other entry takes the charset of a later file
    // that is not ANSI, so one Japanese file makes the whole family Japanese.
    if (!added && entry->second != FontCharset::kShiftJis && charset != FontCharset::kAnsi)
      entry->second = charset;
  }
  if (fonts) FcFontSetDestroy(fonts);
  std::vector<ScreenFont> list;
  // The map orders the list by the bytes of the Shift-JIS names.
  for (const auto& [name, charset] : families) list.push_back(ScreenFont{name, charset});
  return list;
}

std::vector<std::string> SelectJapaneseFaces(const std::vector<ScreenFont>& fonts) {
  std::vector<std::string> faces;
  for (const ScreenFont& font : fonts) {
    const std::string& name = font.name;
    if (name.empty() || name[0] == '@' || font.charset != FontCharset::kShiftJis) continue;
    if (HasInnerDoubleByteChar(name)) faces.push_back(name);
  }
  return faces;
}
