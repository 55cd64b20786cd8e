#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../stage/image_cache_fixture.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/archive/archive_tables.h"
#include "core/archive/table_archive_writer.h"
#include "script/compiler/compiled_script_writer.h"
#include "script/compiler/compiler_state.h"
#include "script/compiler/script_compiler.h"
#include "script/compiler/script_sources.h"
#include "temp_dir.h"
#include "ui/definitions/system_definitions.h"

// A title whose definition files "_system" and "_sys_mes" are compiled from their sources (UTF-8
// here, Shift-JIS in the file) by the engine's compiler, as zoltc does; an absent source leaves
// its file out of the script archive. Reports are kept as UTF-8.
class SystemDefinitionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::current_path(dir.Path());
    AddScriptSource(dir.Write("_DEF.S", std::string("macros\n")).string());
    SetScriptErrorHook([this](int, std::string_view text) {
      reports.push_back(SjisToUtf8(text).value_or(std::string(text)));
    });
  }
  void TearDown() override { SetScriptErrorHook({}); }

  void Load(const std::string& system_source, const std::string& sys_mes_source = "",
            const std::vector<FlatPicture>& pictures = {}) {
    std::vector<TableArchiveEntry> scripts;
    if (!system_source.empty()) scripts.push_back({"_system", Compile("_system", system_source)});
    if (!sys_mes_source.empty())
      scripts.push_back({"_sys_mes", Compile("_sys_mes", sys_mes_source)});
    dir.Write("zt_scr.zlk", WriteScriptArchive(scripts, false));
    std::vector<TableArchiveEntry> entries;
    for (const FlatPicture& picture : pictures) entries.push_back(EncodeFlat(picture));
    dir.Write("zt_gra.zlk", WriteGraphicArchive(entries));
    ASSERT_EQ(LoadArchiveTables(), 0);
    reports.clear();
    LoadSystemDefinitions();
  }

  bool Reported(const std::string& utf8) const {
    for (const std::string& report : reports) {
      if (report.find(utf8) != std::string::npos) return true;
    }
    return false;
  }

  TempDir dir;
  std::vector<std::string> reports;

 private:
  std::vector<uint8_t> Compile(const std::string& name, const std::string& source) {
    AddScriptSource(dir.Write(name + ".S", Sjis(source)).string());
    EXPECT_EQ(CompileScriptSource(name), 0);
    CompiledScriptParts parts;
    parts.code.assign(gCompilerState.code.begin(),
                      gCompilerState.code.begin() + gCompilerState.code_length);
    parts.strings = gCompilerState.strings;
    return WriteCompiledScript(parts);
  }
};
