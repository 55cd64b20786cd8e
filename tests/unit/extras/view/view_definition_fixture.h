#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../script/rule_source_fixture.h"
#include "../../stage/image_cache_fixture.h"
#include "common/sjis.h"
#include "core/archive/archive_tables.h"
#include "core/archive/table_archive_writer.h"

// A title whose "_view" is compiled from a "#RULE_VIEWER" source (UTF-8 lines here, Shift-JIS in
// the file) beside further compiled scripts; its graphic archive holds the pictures.
class ViewDefinitionTest : public RuleSourceTest {
 protected:
  // An empty list of lines leaves "_view" out.
  void Install(const std::vector<std::string>& view_lines,
               const std::vector<FlatPicture>& pictures = {},
               std::vector<TableArchiveEntry> scripts = {}) {
    if (!view_lines.empty()) {
      std::string source = "#RULE_VIEWER\n";
      for (const std::string& line : view_lines) source += line + "\n";
      scripts.push_back({"_view", Compile("_view", Sjis(source))});
    }
    dir.Write("zt_scr.zlk", WriteScriptArchive(scripts, false));
    std::vector<TableArchiveEntry> entries;
    for (const FlatPicture& picture : pictures) entries.push_back(EncodeFlat(picture));
    dir.Write("zt_gra.zlk", WriteGraphicArchive(entries));
    ASSERT_EQ(LoadArchiveTables(), 0);
    reports.clear();
  }
};
