/*
 * Checks that the harness keeps every global the engine's headers declare, and that restoring puts
 * back their starting values. DeclaredGlobals reads every .h file under the source tree's src
 * folder line by line and passes each line to DeclaredName. DeclaredName picks out a non-const
 * name that starts with g followed by an uppercase letter. The first test compares that set with
 * KeptEngineGlobalNames. The second test changes a few globals and then calls
 * RestoreEngineGlobals.
 */
#include "engine_globals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "common/routing.h"
#include "core/config/game_config.h"
#include "core/stage_calls.h"
#include "script/variables.h"

namespace {

bool IsNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The global a line of a header declares ("extern T gName;", "inline T gName = ...;"), or nothing.
std::string DeclaredName(std::string_view line) {
  if (!line.starts_with("extern ") && !line.starts_with("inline ")) return {};
  // Both accepted prefixes are seven characters long, so one substr drops either of them.
  std::string_view rest = line.substr(7);
  // Rejects "extern const", "inline const" and "inline constexpr" alike, because each starts with
  // these five letters.
  if (rest.starts_with("const")) return {};  // constants and constexpr values are no state
  for (size_t at = 0; at < rest.size(); ++at) {
    // A name starts at a 'g' that is not preceded by a letter, digit or underscore and is followed
    // by an uppercase letter. In "extern std::string gRegistryKey;" the match is at offset 12 of
    // rest, while "msg" or "gx" never match.
    bool starts_name = rest[at] == 'g' && (at == 0 || !IsNameCharacter(rest[at - 1])) &&
                       at + 1 < rest.size() &&
                       std::isupper(static_cast<unsigned char>(rest[at + 1]));
    if (!starts_name) continue;
    size_t end = at + 1;
    while (end < rest.size() && IsNameCharacter(rest[end])) ++end;
    size_t next = end;
    // Skips spaces and whole bracketed bounds after the name, so "gVarV[26] = {};" still reaches
    // the '='.
    while (next < rest.size() && (rest[next] == ' ' || rest[next] == '[')) {
      next = rest[next] == '[' ? rest.find(']', next) + 1 : next + 1;
      // When no ']' follows, find gives npos and npos + 1 wraps to 0, so an unclosed bracket makes
      // the line yield nothing.
      if (next == 0) return {};
    }
    // Only '=', ';' or '{' after the name count as a declaration. A name followed by '(' or ','
    // lets the scan go on to a later 'g', and a line gives at most one name.
    if (next < rest.size() && (rest[next] == '=' || rest[next] == ';' || rest[next] == '{'))
      return std::string(rest.substr(at, end - at));
  }
  return {};
}

std::set<std::string> DeclaredGlobals() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(ZOLT_SOURCE_DIR "/src")) {
    if (entry.path().extension() != ".h") continue;
    std::ifstream header(entry.path());
    for (std::string line; std::getline(header, line);) {
      std::string name = DeclaredName(line);
      if (!name.empty()) names.insert(name);
    }
  }
  return names;
}

// A global missing here would carry one test's changes into the next when the binary runs whole.
TEST(EngineGlobals, EveryDeclaredGlobalIsPutBackBeforeEachTest) {
  std::vector<std::string> names = KeptEngineGlobalNames();
  std::set<std::string> kept(names.begin(), names.end());
  std::set<std::string> declared = DeclaredGlobals();
  // An empty set would make the difference below empty and the test pass vacuously, for example
  // after a wrong source path.
  ASSERT_FALSE(declared.empty());
  std::vector<std::string> missing;
  // set_difference needs sorted input, which std::set gives. The result lists each declared name
  // that KeptEngineGlobalNames leaves out.
  std::ranges::set_difference(declared, kept, std::back_inserter(missing));
  EXPECT_THAT(missing, ::testing::IsEmpty());
}

TEST(EngineGlobals, RestoringPutsBackTheStartingValues) {
  gSceneMode = 7;
  gVarV[3] = 99;
  gRegistryKey = "changed";
  gStageCalls.DrawScreen.Bind([] {});
  // OnTestStart has already restored once before this test, so the values checked are the ones
  // KeepEngineGlobals took at start-up, not whatever an earlier test left.
  RestoreEngineGlobals();
  EXPECT_EQ(gSceneMode, 0);
  EXPECT_EQ(gVarV[3], 0);
  // Only checks that the written text is gone, since the starting key is not spelled out here.
  EXPECT_NE(gRegistryKey, "changed");
  // A bound stage call counts as state too: the binding must not outlive the restore.
  EXPECT_FALSE(gStageCalls.DrawScreen.IsBound());
}

}  // namespace
