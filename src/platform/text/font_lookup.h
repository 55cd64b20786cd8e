#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/font.h"

// Where an installed font lives, as fontconfig reports it.
struct FontFile {
  std::string path;
  int index;           // face within the file (collections hold several)
  std::string family;  // the installed family, UTF-8
};

// The installed font that draws the face a title or the engine names (engine code page bytes).
// An installed family of that name wins; the Windows faces titles name ("ＭＳ ゴシック",
// "ＭＳ 明朝", "メイリオ" and their proportional forms) map to the Japanese fonts the setup
// script installs; any other name gets fontconfig's best Japanese match. The name itself is
// never changed: callers keep storing what the title gave. std::nullopt when no installed
// font can show Japanese. Text in the GB2312 charset (the engine's few GBK texts) needs simplified
// Chinese, which the Japanese fonts lack: it gets the named family when that covers it, else
// fontconfig's best simplified-Chinese match, or its sans-serif one when the named family is
// installed without those characters.
std::optional<FontFile> LookUpFontFile(std::string_view name,
                                       FontCharset charset = FontCharset::kShiftJis);
