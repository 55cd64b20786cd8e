#include "definition_seeds.h"

#include <string>
#include <vector>

#include "script/compiler/compiler_state.h"
#include "script/compiler/script_compiler.h"
#include "script/compiler/script_sources.h"
#include "seed_files.h"

namespace fs = std::filesystem;

namespace {

// The sample title's definition source `name` compiled: its stored lines, one a line.
std::string SampleDefinition(const char* name) {
  const fs::path demo = fs::path(ZOLT_SOURCE_DIR) / "demo";
  if (FindScriptSource("_DEF").empty()) AddScriptSource((demo / "_DEF.S").string());
  AddScriptSource((demo / "scripts" / (std::string(name) + ".S")).string());
  std::string lines;
  if (CompileScriptSource(name) != 0) return lines;
  for (const std::string& line : gCompilerState.strings) lines += line + "\n";
  return lines;
}

Bytes Files(const std::vector<std::string>& files) {
  std::string joined;
  for (const std::string& file : files)
    joined += (joined.empty() ? "" : std::string(1, '\0')) + file;
  return ToBytes(joined);
}

// A symbol on numbered frames with a table, sounds, loops, a register test, a sub-sprite and a
// chain, and its own section while skipping.
const char kSymbols[] =
    ":SPIN\nTYPE:ABS,BACK\nGRA_C:F,2\nTABLE1R,0,10,20,$1E\nSE:S1,S2\n[3,P1,X+4,Y>1,W2,P2,R+16,]\n"
    "?1>2\n{2,M+100,RX8,D500,}\n#1,2,10,-10,200,800,64\nU1,H\n"
    ":$SPIN\nTYPE:OFF_MEM,CONT\nGRA_C:F,2\nP2,W1,P1,E\nCHAIN:SPIN\n";

// Found by the battle's target: a battle named in bytes that are not UTF-8, refused for its HP.
const char kRefusedBattle[] =
    "#RULE_ETC\n:ORVANE\nH00,100,900P,1#RULE_ETC\n:OBG\00100,100,900,0,\2619020";

// A map of each type past the first: parts, masked areas, three-state buttons.
const char* const kClickMaps[] = {
    ":PARTS\nTYPE,1\nGPARTS:MAP_TITLE,P1,P1\n10,20,1,60,60,2\n0,0,1\n100,60,2,0,0,0\n10,20,30,0,"
    "0\n",
    ":MASKED\nTYPE,2\nGRA:MAP_TITLE,MAP_TITLE_H,MAP_TITLE,F,3\n10,10,60,40\n70,10,150,40\n"
    "0,50,80,110\n",
    ":THREE\nTYPE,3\nGRA:MAP_TITLE,2\n10,10,N,N,N\nOBJ:V1==0,P1,5,5\n40,10,N,N,N\n70,10,N,N,N\n",
};

}  // namespace

void WriteDefinitionSeeds(const fs::path& out) {
  WriteSeeds(out, "view_definition_fuzz", {ToBytes(SampleDefinition("_view"))});
  WriteSeeds(out, "seltree_definition_fuzz", {ToBytes(SampleDefinition("seltree"))});
  WriteSeeds(out, "battle_definition_fuzz",
             {ToBytes(SampleDefinition("mapctrl")), ToBytes(kRefusedBattle)});
  WriteSeeds(out, "system_definitions_fuzz",
             {Files({SampleDefinition("_sys_mes"), SampleDefinition("_system")})});
  WriteSeeds(out, "emotion_symbol_fuzz", {ToBytes(SampleDefinition("_object")), ToBytes(kSymbols)});
  WriteSeeds(out, "sprite_sets_fuzz",
             {Files({SampleDefinition("_sprset"), SampleDefinition("_bgset")})});
  std::vector<Bytes> maps = {ToBytes(SampleDefinition("_MAP"))};
  for (const char* map : kClickMaps) maps.push_back(ToBytes(map));
  WriteSeeds(out, "click_map_fuzz", maps);
}
