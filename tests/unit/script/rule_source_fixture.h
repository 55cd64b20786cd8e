#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/script_error.h"
#include "common/sjis.h"
#include "script/compiler/script_compiler.h"
#include "script/compiler/script_sources.h"
#include "temp_dir.h"

// The compiled record of a source (Shift-JIS bytes) named `name`, written into `dir` and compiled
// by the engine's compiler and written as zoltc writes it.
inline std::vector<uint8_t> CompileSourceIn(const TempDir& dir, const std::string& name,
                                            const std::string& source) {
  if (FindScriptSource("_DEF").empty()) {
    AddScriptSource(dir.Write("_DEF.S", std::string("macros\n")).string());
  }
  std::string path = dir.Write(name + ".S", source).string();
  AddScriptSource(path);
  EXPECT_EQ(CompileScriptSource(name), 0);
  std::string compiled = CompiledScriptPath(path);
  EXPECT_TRUE(WriteCompiledScriptFile(compiled, 1));
  std::ifstream file(compiled, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A title folder (the current folder) whose scripts and definition files are compiled from their
// sources by the engine's compiler. Reports are kept as UTF-8.
class RuleSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::current_path(dir.Path());
    SetScriptErrorHook([this](int, std::string_view text) {
      reports.push_back(SjisToUtf8(text).value_or(std::string(text)));
    });
  }
  void TearDown() override { SetScriptErrorHook({}); }

  std::vector<uint8_t> Compile(const std::string& name, const std::string& source) {
    return CompileSourceIn(dir, name, source);
  }

  bool Reported(const std::string& utf8) const {
    for (const std::string& report : reports) {
      if (report.find(utf8) != std::string::npos) return true;
    }
    return false;
  }

  TempDir dir;
  std::vector<std::string> reports;
};
