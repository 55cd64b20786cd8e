#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "script/compiler/compiler_state.h"
#include "script/compiler/script_compiler.h"
#include "script/compiler/script_sources.h"
#include "temp_dir.h"

using Bytes = std::vector<uint8_t>;

// One instruction record: int16 line, body length, body.
inline Bytes Rec(int line, const Bytes& body) {
  auto raw = static_cast<uint16_t>(line);
  Bytes out{static_cast<uint8_t>(raw), static_cast<uint8_t>(raw >> 8),
            static_cast<uint8_t>(body.size())};
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

inline Bytes Cat(const std::vector<Bytes>& parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// count bytes of code from `from` (counted from the end when negative); what lies outside the code
// is left out, so a short result fails a comparison instead of reading past the end.
inline Bytes Slice(const Bytes& code, std::ptrdiff_t from, size_t count) {
  auto size = static_cast<std::ptrdiff_t>(code.size());
  std::ptrdiff_t begin = std::clamp<std::ptrdiff_t>(from < 0 ? size + from : from, 0, size);
  std::ptrdiff_t end = std::min<std::ptrdiff_t>(begin + static_cast<std::ptrdiff_t>(count), size);
  return Bytes(code.begin() + begin, code.begin() + end);
}

// Compiles sources written from UTF-8 text (converted to Shift-JIS) in a temporary folder.
class CompilerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScriptErrorHook([this](int kind, std::string_view text) {
      EXPECT_EQ(kind, 2);
      reports.push_back(SjisToUtf8(text).value_or(std::string(text)));
    });
    AddScriptSource(dir.Write("_DEF.S", definitions).string());
  }
  void TearDown() override { SetScriptErrorHook({}); }

  // Compiles `source` as script T and returns its code (closing 0 byte included).
  Bytes Compile(std::string_view source_utf8) {
    std::string path = dir.Write("T.S", Sjis(source_utf8)).string();
    if (FindScriptSource("T").empty()) AddScriptSource(path);
    EXPECT_EQ(CompileScriptSource("T"), 0);
    return Bytes(gCompilerState.code.begin(),
                 gCompilerState.code.begin() + gCompilerState.code_length);
  }

  // The strings of the last compilation, as UTF-8.
  std::vector<std::string> Strings() const {
    std::vector<std::string> out;
    for (const std::string& text : gCompilerState.strings)
      out.push_back(SjisToUtf8(text).value_or(text));
    return out;
  }

  TempDir dir;
  std::string definitions = "macros\n";
  std::vector<std::string> reports;
};
