// Script errors and missing resources, which play discards, reach an author on stderr: in
// headless runs, with --author, or with the registry's error-log switch; a player's window run
// says nothing. Each keeps the engine's text and adds in English what was looked for and where.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_title.h"

namespace {

// The engine's report, then what was looked for in which of the title's archives.
constexpr const char* kReports =
    "zolt: _START:2: GRA:NOPE がない (picture NOPE not found in zt_gra.zlk)\n"
    "zolt: _START:3: SE: NOSOUND がない (sound effect NOSOUND.ogg not found in zt_se.zlk)\n"
    "zolt: _START:4: CV: NOVOICE がない (voice NOVOICE.ogg not found in zt_cv.zlk)\n"
    "zolt: _START:6: BGM: zt_ogmBGM05.OGG がない (music track 5: no file zt_ogmBGM05.OGG in the "
    "title folder)\n"
    "zolt: _START:9: スクリプトNOWHEREがない (script NOWHERE not found in zt_scr.zlk)\n"
    "zolt: _START:9: スクリプト(NOWHERE)がない (no jump: script NOWHERE not found in "
    "zt_scr.zlk)\n";

void BuildTitleWithMistakes(E2eTitle& title) {
  // A sound is looked for only when its volume is above 0.
  title.WriteConfig(E2eTitle::DefaultFields() + "default_volumes = 255, 255, 255, 255, 255\n");
  title.AddFlatPicture("HERE", 8, 8, 0x102030);
  title.PackPictures();
  for (const char* folder : {"voices", "effects"}) {
    title.WriteWork(std::string(folder) + "/HERE.ogg", std::vector<uint8_t>(16));
  }
  EXPECT_EQ(title.Tool("zlk", {"pack-folder", "voices", "title/zt_cv.zlk"}).status, 0);
  EXPECT_EQ(title.Tool("zlk", {"pack-folder", "effects", "title/zt_se.zlk"}).status, 0);
  title.AddSource("_start",
                  "!S1=1\n"
                  "@BG NOPE,0\n"
                  "@SE NOSOUND\n"
                  "@CV NOVOICE\n"
                  "@BG NOPE,0\n"  // missed again: said once
                  "@MUSIC 5\n"
                  "@MUSIC 0\n"
                  "@MUSIC 5\n"
                  "@JMP nowhere\n"
                  ":STAY\n"
                  "@SLEEP 1000\n"
                  "@JMP _start:STAY\n");
  title.PackScripts();
}

TEST(AuthorReports, ScriptErrorsReachStderrOnceUnlessAPlayerPlays) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    bool log_switch;
    bool said;
  } cases[] = {
      {"headless", {"--headless"}, false, true},
      {"a player's window", {}, false, false},
      {"a window with --author", {"--author"}, false, true},
      {"a window with the error-log switch", {}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    E2eTitle title;
    BuildTitleWithMistakes(title);
    if (c.log_switch) title.SetRegistry("Software\\Pellwick\\ZOLT", "ZT_LOG_ERR=1\n");
    std::vector<std::string> args = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                     ZOLT_BINARY_DIR "/zolt", "--frames", "60"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(title.Folder().string());
    ProcessRun run = title.Run("/usr/bin/env", args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, c.said ? kReports : "");
  }
}

// A fault in a definition file is said at the file's own line; the script line that read the
// file follows in the gloss.
TEST(AuthorReports, DefinitionFaultsNameTheirOwnLine) {
  const struct {
    const char* file;
    const char* definition;
    const char* start;
    const char* said;
  } cases[] = {
      {"mapctrl", "#RULE_ETC\n:ORVANE\nHP,0\nCHG_MAX,60\n:DUEL\nHP,100\n",
       "!V1=1\n@MAP DUEL\n@SLEEP 2000\n",
       "zolt: mapctrl:3: :ORVANE HP が0以下 (the player's HP in :ORVANE is 0 or less; the battle "
       "does not start; read at _START:2)\n"},
      {"mapctrl", "#RULE_ETC\n:ORVANE\nHP,100\nCHG_MAX,60\n// the foe\n:DUEL\nPOW,5\n",
       "@MAP DUEL\n@SLEEP 2000\n",
       "zolt: mapctrl:6: :DUEL HP が0以下 (the enemy's HP in its section is 0 or less; the battle "
       "does not start; read at _START:1)\n"},
      {"seltree", "#RULE_ETC\n// chapters\n●1,0,0,A\n●1000,0,0,B\n", "@SELTREE\n@SLEEP 2000\n",
       "zolt: seltree:4: 変数範囲外エラー: フラグ番号 1000 (the node's flag is not an E flag "
       "(0..999); the node counts as not reached; read at _START:1)\n"},
      {"_object", "#RULE_ETC\n:SIGN\nTYPE:TOP\n\nP1,Z5\n", "@MANPU SIGN,0\n@SLEEP 2000\n",
       "zolt: _object:5: 漫符エラー:P1,Z5 (an emotion-symbol line with an unknown command or "
       "operand; read at _START:1)\n"},
      // Read at start-up, before any script line runs.
      {"_system", "#RULE_ETC\n\nTEXT_SPD,9,1,10,10\n", "@SLEEP 2000\n",
       "zolt: _system:3: 範囲外の値を無視した: TEXT_SPD,9,1,10,10 (TEXT_SPD: the option count "
       "runs 0..5)\n"},
      {"_sprset", "#RULE_SPR\n// no prefix yet\n{\nBODY:1,B\n}\n", "@SLEEP 2000\n",
       "zolt: _sprset:5: block before any PREFIX:\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    E2eTitle title;
    title.WriteConfig();
    title.AddSource(c.file, c.definition);
    title.AddSource("_start", c.start);
    title.PackScripts();
    ProcessRun run = title.Play({"--headless", "--frames", "30"});
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.output, ::testing::HasSubstr(c.said));
  }
}

// A script without END runs into the END that closes its code, which has no line in the file.
TEST(AuthorReports, AScriptThatRunsOffItsEndSaysSo) {
  E2eTitle title;
  title.WriteConfig();
  std::string start;
  for (int line = 1; line <= 11; ++line) start += "!V" + std::to_string(line) + "=1\n";
  title.AddSource("_start", start + "@JMP nowhere\n");
  title.PackScripts();
  ProcessRun run = title.Play({"--headless", "--frames", "30"});
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.output,
              ::testing::HasSubstr(
                  "zolt: _START:13: ネストエラーでリターンできない (at the end of _START: the "
                  "script ran past its last line with no END there and no CALL to return to; the "
                  "scene stops)\n"));
}

}  // namespace
