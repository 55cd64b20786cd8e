#include "platform/text/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <memory>

#include "common/sjis.h"
#include "platform/text/fontconfig_start.h"

namespace {

// Pairs a face name, compared with the UTF-8 decoding of the requested name, with three installed
// families to try in order.
struct LogicalFace {
  const char* name;  // UTF-8
  std::array<const char*, 3> families;
};

// Installed stand-ins, best first.
constexpr LogicalFace kLogicalFaces[] = {
    {"ＭＳ ゴシック", {"IPAGothic", "IPAexGothic", "Noto Sans CJK JP"}},
    {"ＭＳ Ｐゴシック", {"IPAPGothic", "IPAexGothic", "Noto Sans CJK JP"}},
    {"ＭＳ 明朝", {"IPAMincho", "IPAexMincho", "Noto Serif CJK JP"}},
    {"ＭＳ Ｐ明朝", {"IPAPMincho", "IPAexMincho", "Noto Serif CJK JP"}},
    {"メイリオ", {"IPAexGothic", "Noto Sans CJK JP", "IPAPGothic"}},
};

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

const FcChar8* Fc(const std::string& text) {
  return reinterpret_cast<const FcChar8*>(text.c_str());
}

constexpr const char* kJapanese = "ja";
constexpr const char* kSimplifiedChinese = "zh-cn";

// fontconfig's choice for a family, optionally asking for a language's coverage.
Pattern BestMatch(const std::string& family, const char* language) {
  StartFontconfig();
  Pattern pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, Fc(family));
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  if (language) FcPatternAddString(pattern.get(), FC_LANG, Fc(language));
  // The substitution steps must run before FcFontMatch, so that configuration rules and default
  // values are filled into the query.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result;
  return Pattern(FcFontMatch(nullptr, pattern.get(), &result));
}

bool HasFamily(const FcPattern& font, const std::string& family) {
  FcChar8* value;
  for (int i = 0; FcPatternGetString(&font, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(value, Fc(family)) == 0) return true;
  }
  return false;
}

bool Shows(const FcPattern& font, const char* language) {
  FcLangSet* languages;
  if (FcPatternGetLangSet(&font, FC_LANG, 0, &languages) != FcResultMatch) return false;
  return FcLangSetHasLang(languages, Fc(language)) == FcLangEqual;
}

std::optional<FontFile> ToFontFile(const FcPattern& font) {
  FcChar8* path;
  FcChar8* family;
  int index = 0;
  if (FcPatternGetString(&font, FC_FILE, 0, &path) != FcResultMatch) return std::nullopt;
  if (FcPatternGetString(&font, FC_FAMILY, 0, &family) != FcResultMatch) return std::nullopt;
  // FC_INDEX may be absent, and the index then stays 0, the first face of the file.
  FcPatternGetInteger(&font, FC_INDEX, 0, &index);
  return FontFile{reinterpret_cast<const char*>(path), index,
                  reinterpret_cast<const char*>(family)};
}

std::optional<FontFile> InstalledFamily(const std::string& family, const char* language) {
  // The language is left out of the query so that fontconfig returns the named family rather than
  // a substitute covering that language; coverage is checked afterwards instead.
  Pattern font = BestMatch(family, nullptr);
  if (!font || !HasFamily(*font, family)) return std::nullopt;
  if (language && !Shows(*font, language)) return std::nullopt;
  return ToFontFile(*font);
}

std::optional<FontFile> BestFontFor(const std::string& family, const char* language) {
  Pattern font = BestMatch(family, language);
  if (!font || !Shows(*font, language)) return std::nullopt;
  return ToFontFile(*font);
}

}  // namespace

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOLT_ADDRESS_SANITIZER
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ZOLT_ADDRESS_SANITIZER)
// SDL's session-bus connection (input methods, screen saver) is made once and kept by libdbus;
// it is not ours to free.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
// Their count would end every run's stderr, where authors read what the run has to say.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif

std::optional<FontFile> LookUpFontFile(std::string_view name, FontCharset charset) {
  // A name that does not decode becomes empty. The named-family steps then find nothing, and only
  // the language match remains.
  std::string family = SjisToUtf8(name).value_or(std::string());
  if (charset == FontCharset::kGb2312) {
    std::optional<FontFile> installed;
    if (!family.empty()) installed = InstalledFamily(family, kSimplifiedChinese);
    if (!installed) installed = BestFontFor(family, kSimplifiedChinese);
    // fontconfig keeps an installed Japanese family it was named over the language asked for.
    return installed ? installed : BestFontFor("sans-serif", kSimplifiedChinese);
  }
  if (!family.empty()) {
    if (auto installed = InstalledFamily(family, nullptr)) return installed;
  }
  for (const LogicalFace& face : kLogicalFaces) {
    // The comparison is in UTF-8, so a title's Shift-JIS bytes match a table entry only after the
    // decoding above.
    if (family != face.name) continue;
    for (const char* stand_in : face.families) {
      if (auto installed = InstalledFamily(stand_in, nullptr)) return installed;
    }
  }
  return BestFontFor(family, kJapanese);
}
