#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "../../stage/image_cache_fixture.h"
#include "common/routing.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/archive/archive_tables.h"
#include "core/archive/table_archive_writer.h"
#include "core/config/game_config.h"
#include "core/input/input_globals.h"
#include "extras/seltree/seltree_screen.h"
#include "platform/back_buffer.h"
#include "script/compiler/script_compiler.h"
#include "script/compiler/script_sources.h"
#include "script/interpreter.h"
#include "script/script_loader.h"
#include "script/script_slots.h"
#include "script/variables.h"
#include "temp_dir.h"

// The tree most tests open: chapter 0 (reached, picture CH1) has three pages; page 0 holds node A
// (reached) with leaf "SCN.L2" (reached) and leaf "SCN2" (not); page 1 holds node B (not reached)
// and node C (reached) with one reached leaf "SCN"; page 2 holds node D. Chapter 1 is not
// reached; chapter 2 (picture CH3) has no page breaks and one node E. Level pictures are 800 x 600
// with 200 x 50 node masks; the exit is (700, 540)-(780, 580), the arrows (600, 500) and
// (640, 500) at 20 x 20, and page button j is at (300 + 30 j, 560) at 20 x 20.
inline const char* const kTree =
    "#RULE_ETC\n"
    "EXIT:700,540,780,580\n"
    "PAGE:600,500,640,500,300,560,330,560,360,560,390,560,420,560,450,560,480,560,510,560,540,"
    "560,570,560\n"
    "DESC1:10,5,0\n"
    "DESC2:12,6,18,12,30,16\n"
    "DESC3:14,7,0\n"
    "●1,100,100,第一章,CH1\n"
    "○10,100,100,分岐A,ND1\n"
    "・20,100,100,結末一,SCN.L2,TH1,500,300\n"
    "・21,100,200,結末二,SCN2\n"
    "▲2,0,0\n"
    "○11,100,100,分岐B,ND2\n"
    "○12,100,200,分岐C,ND3\n"
    "・22,100,100,結末三,SCN\n"
    "▲3,0,0\n"
    "○13,100,100,分岐D,ND4\n"
    "●4,100,200,第二章,CH2\n"
    "●5,100,300,第三章,CH3\n"
    "○14,100,100,分岐E,ND5\n";

inline constexpr int kReachedFlags[] = {1, 10, 20, 2, 12, 22, 3, 13, 5, 14};

class SelTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::current_path(dir.Path());
    AddScriptSource(dir.Write("_DEF.S", std::string("macros\n")).string());
    // A report about a line of the file is seen as "PLACE: text".
    SetScriptErrorHook([this](int, std::string_view text) {
      std::string place(ReportedDefinitionPlace());
      std::string placed = place.empty() ? std::string(text) : place + ": " + std::string(text);
      reports.push_back(SjisToUtf8(placed).value_or(placed));
    });
    gScreenWidth = 800;
    gScreenHeight = 600;
    ResizeBackBuffer(800, 600);
    gSystemVariables[SysPlayState] = 1;
    gSceneMode = kSceneScript;
  }
  void TearDown() override { SetScriptErrorHook({}); }

  // The title with the tree source, the scripts MAIN (where the tree is opened from), SCN (with
  // the label L2) and SCN2, and the pictures; MAIN is in slot 0 at pc 5 with block nest 2.
  void Install(const std::string& tree_source = kTree) {
    std::vector<TableArchiveEntry> scripts = {{"MAIN", Compile("MAIN", "@V1=1\n@V1=2\n@V1=3\n")},
                                              {"SCN", Compile("SCN", "@V2=1\n:L2\n@V2=2\n")},
                                              {"SCN2", Compile("SCN2", "@V2=3\n")}};
    if (!tree_source.empty()) scripts.push_back({"seltree", Compile("seltree", tree_source)});
    dir.Write("zt_scr.zlk", WriteScriptArchive(scripts, false));
    std::vector<TableArchiveEntry> entries;
    for (const FlatPicture& picture : Pictures()) {
      if (!left_out.contains(picture.name)) entries.push_back(EncodeFlat(picture));
    }
    dir.Write("zt_gra.zlk", WriteGraphicArchive(entries));
    ASSERT_EQ(LoadArchiveTables(), 0);
    ASSERT_EQ(LoadScript("MAIN", 0), 0);
    gScriptSlots[0].pc = 5;
    gBlockNest = 2;
    reports.clear();
  }
  void InstallReached(const std::string& tree_source = kTree) {
    Install(tree_source);
    for (int flag : kReachedFlags) SetGlobalFlag(flag);
  }

  static std::vector<FlatPicture> Pictures() {
    std::vector<FlatPicture> pictures;
    for (const char* level : {"CP01", "CH1", "CH2", "CH3", "ND1", "ND2", "ND3", "ND4", "ND5"}) {
      const std::string name = level;
      pictures.push_back({name, 800, 600, 0xFF203040});
      pictures.push_back({name + "_ONM", 200, 50, 0xFFC0C000});
      pictures.push_back({name + "_CLICK", 200, 50, 0xFFFFFFFF});
      pictures.push_back({name + "_MASK", 200, 50, 0xFF101010});
    }
    pictures.push_back({"TH1", 40, 30, 0xFF00FF00});
    pictures.push_back({"ST_EXIT", 80, 40, 0xFF800000});
    pictures.push_back({"ST_EXIT_ONM", 80, 40, 0xFFFF0000});
    pictures.push_back({"ST_EXIT_CLICK", 80, 40, 0xFFFFFFFF});
    for (const char* arrow : {"PG_L", "PG_R"}) {
      pictures.push_back({arrow, 20, 20, 0xFF000080});
      pictures.push_back({std::string(arrow) + "_ONM", 20, 20, 0xFF0000FF});
    }
    for (int j = 1; j <= kSelTreePageButtons; ++j) {
      pictures.push_back({"PG_P" + std::to_string(j), 20, 20, 0xFF008000});
      pictures.push_back({"PG_P" + std::to_string(j) + "_ONM", 20, 20, 0xFF00FF00});
    }
    return pictures;
  }

  static void MoveTo(int x, int y) {
    gMouseX = x;
    gMouseY = y;
    HandleSelTreeHover();
  }
  static void ClickAt(int x, int y, int buttons = 1) {
    MoveTo(x, y);
    HandleSelTreeClick(buttons);
  }
  // The node listed at a place, by its text.
  static std::string ListedText(int place) {
    const auto index = static_cast<size_t>(gSelTreeListed.nodes[static_cast<size_t>(place)]);
    return SjisToUtf8(gSelTreeNodes.nodes[index].text).value_or("?");
  }
  static std::vector<std::string> ListedTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < gSelTreeListed.count; ++i) texts.push_back(ListedText(i));
    return texts;
  }

  TempDir dir;
  std::vector<std::string> reports;
  // Pictures the next Install leaves out of the title.
  std::set<std::string> left_out;

 private:
  // Compiled and written as zoltc does, then read back.
  std::vector<uint8_t> Compile(const std::string& name, const std::string& source) {
    const std::filesystem::path path = dir.Write(name + ".S", Sjis(source));
    AddScriptSource(path.string());
    EXPECT_EQ(CompileScriptFile(name, kCompileAlways), 0);
    std::ifstream in(CompiledScriptPath(path.string()), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};
