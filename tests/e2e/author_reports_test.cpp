// Script errors and missing resources, which play discards, reach an author on stderr: in
// headless runs, with --author, or with the registry's error-log switch; a player's window run
// says nothing. Each keeps the engine's text and adds in English what was looked for and where.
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

}  // namespace
