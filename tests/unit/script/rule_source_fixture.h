#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/script_error.h"
#include "common/sjis.h"
#include "script/compiler/compiled_script_writer.h"
#include "script/compiler/compiler_state.h"
#include "script/compiler/script_compiler.h"
#include "script/compiler/script_sources.h"
#include "temp_dir.h"

// A title folder (the current folder) whose scripts and definition files are compiled from their
// sources by the engine's compiler, as zoltc does. Reports are kept as UTF-8.
class RuleSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::current_path(dir.Path());
    AddScriptSource(dir.Write("_DEF.S", std::string("macros\n")).string());
    SetScriptErrorHook([this](int, std::string_view text) {
      reports.push_back(SjisToUtf8(text).value_or(std::string(text)));
    });
  }
  void TearDown() override { SetScriptErrorHook({}); }

  // The compiled record of a source (Shift-JIS bytes) named `name`.
  std::vector<uint8_t> Compile(const std::string& name, const std::string& source) {
    AddScriptSource(dir.Write(name + ".S", source).string());
    EXPECT_EQ(CompileScriptSource(name), 0);
    CompiledScriptParts parts;
    parts.code.assign(gCompilerState.code.begin(),
                      gCompilerState.code.begin() + gCompilerState.code_length);
    parts.strings = gCompilerState.strings;
    return WriteCompiledScript(parts);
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
