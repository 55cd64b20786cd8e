#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../script/rule_source_fixture.h"
#include "../../stage/image_cache_fixture.h"
#include "common/sjis.h"
#include "core/archive/archive_tables.h"
#include "core/archive/table_archive_writer.h"
#include "ui/definitions/system_definitions.h"

// A title whose definition files "_system" and "_sys_mes" are compiled from their sources (UTF-8
// here, Shift-JIS in the file) by the engine's compiler, as zoltc does; an absent source leaves
// its file out of the script archive. Reports are kept as UTF-8.
class SystemDefinitionsTest : public RuleSourceTest {
 protected:
  void Load(const std::string& system_source, const std::string& sys_mes_source = "",
            const std::vector<FlatPicture>& pictures = {}) {
    std::vector<TableArchiveEntry> scripts;
    if (!system_source.empty())
      scripts.push_back({"_system", Compile("_system", Sjis(system_source))});
    if (!sys_mes_source.empty())
      scripts.push_back({"_sys_mes", Compile("_sys_mes", Sjis(sys_mes_source))});
    dir.Write("zt_scr.zlk", WriteScriptArchive(scripts, false));
    std::vector<TableArchiveEntry> entries;
    for (const FlatPicture& picture : pictures) entries.push_back(EncodeFlat(picture));
    dir.Write("zt_gra.zlk", WriteGraphicArchive(entries));
    ASSERT_EQ(LoadArchiveTables(), 0);
    reports.clear();
    LoadSystemDefinitions();
  }
};
