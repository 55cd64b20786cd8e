// A battle played headless from a small title made with the tools: MAP starts it, scripted input
// wins it (charge held, the enemy clicked down, the finisher hovered and clicked) and no input
// loses it; the win or lose symbol holds the screen before the battle ends, and the script then
// jumps by V100. The same input gives the same frames and logs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "e2e_title.h"
#include "test_pictures.h"

namespace {

constexpr uint32_t kWonColour = 0x20C040;
constexpr uint32_t kLostColour = 0xC02020;
constexpr uint32_t kStarColour = 0xF0D040;
constexpr uint32_t kSkullColour = 0xE0E0F0;

uint32_t FieldPixel(int x, int y) {
  return 0xFF000000u | (40 + y / 6) << 16 | (60 + x / 8) << 8 | 90;
}

// The enemy dies to four clicks (held at 1 HP) and the finisher is usable below 20 % with the
// charge full; four bullets of 25 kill the player.
std::string Mapctrl(const std::string& win_symbol, const std::string& player_hp = "100") {
  return "#RULE_ETC\n"
         ":ORVANE\n"
         "HP," +
         player_hp +
         "\n"
         "CHG_MAX,60\n"
         "BULLET,100,900,200,60\n"
         "BTN_GD,20,650,100,60\n"
         "BTN_ATK,100,60,650,140,260,380\n"
         "BTN_SP,500,650,100,60\n"
         "BLOCKER,60,700,3,40\n"
         "BLOCKER_CHARGE,32,8,40,0,0\n"
         "CHG_ERASE,5\n"
         "POW,50\n"
         "ENEMY_RECT,700,20,1000,190\n"
         "CHG_RECT,0,200,60,600\n"
         ":DUEL\n"
         "BG,FIELD\n"
         "CHR_L,HERO,0\n"
         "CHR_R,FOE,0\n"
         "CHR_OFS_L,-250,400\n"
         "CHR_OFS_R,250,0\n"
         "BTL_CALL,," +
         win_symbol +
         ",LOSE\n"
         "HP,200\n"
         "POW,25\n"
         "START,500\n"
         "SP_ATK,1,30,30,20,10,\n"
         "SP_ATK,2,40,40,15,20,\n"
         "SP_ATK,6,50,50,25,5,\n"
         "SP_ATK,10,100,100,20,5,\n"
         "ATK,500,1,8,0,1,0,0\n"
         "ATK,500,3,8,0,2,0,0\n"
         "ATK,500,5,8,1.5,1,0,0\n";
}

const char* const kObjects =
    "#RULE_ETC\n"
    ":WIN\n"
    "TYPE:TOP,DEVOTE\n"
    "GRA:STAR\n"
    "P1,W60,H\n"
    ":BROKEN\n"
    "TYPE:TOP,DEVOTE\n"
    "GRA:NOSUCH\n"
    "P1,W60,H\n"
    ":LOSE\n"
    "TYPE:TOP,DEVOTE\n"
    "GRA:SKULL\n"
    "P1,W60,H\n";

// V100 starts at 7, which a battle cut short keeps.
const char* const kStart =
    "!V100=7\n"
    "@MAP DUEL\n"
    "@IF V100=1 @JMP won\n"
    "@IF V100=2 @JMP lost\n"
    "@JMP neither\n";

class BattleTitle {
 public:
  explicit BattleTitle(const std::string& mapctrl = Mapctrl("WIN")) {
    title_.WriteConfig(E2eTitle::DefaultFields() + "screen_size_preset = 2\n");
    title_.AddPicture("FIELD", 1024, 768, PictureOf(1024, 768, FieldPixel));
    title_.AddPicture("HERO", 300, 500, SpriteLikePicture(300, 500, 1));
    title_.AddPicture("FOE", 300, 500, SpriteLikePicture(300, 500, 2));
    title_.AddPicture("bt_mask_l", 1024, 768, PictureOf(1024, 768, [](int x, int) {
                        return x < 512 ? 0xFF0000FFu : 0xFF000000u;
                      }));
    title_.AddPicture("bt_mask_r", 1024, 768, PictureOf(1024, 768, [](int x, int) {
                        return x >= 512 ? 0xFF0000FFu : 0xFF000000u;
                      }));
    title_.AddPicture("btl_frame_chg", 1024, 768, PictureOf(1024, 768, [](int x, int y) {
                        return x < 8 || y < 8 || x >= 1016 || y >= 760 ? 0xFFFF9020u : 0u;
                      }));
    title_.AddFlatPicture("bt_hp_l", 357, 26, 0xE0E020);
    title_.AddFlatPicture("bt_hp_r", 357, 26, 0xE020E0);
    title_.AddFlatPicture("bt_chargegauge", 32, 411, 0x20E0E0);
    title_.AddFlatPicture("BULLET1", 64, 64, 0xF0F0F0);
    title_.AddFlatPicture("BULLET2", 64, 64, 0xF08020);
    for (const char* base : {"BTN_GD", "BTN1", "BTN_SP"}) {
      const uint32_t looks[] = {0x4060C0, 0x606060, 0x40C0F0, 0xF0A020};
      for (int s = 0; s < 4; ++s) {
        title_.AddFlatPicture(std::string(base) + static_cast<char>('A' + s), 100, 60, looks[s]);
      }
    }
    title_.AddFlatPicture("ef_201_01", 80, 80, 0x40F080);
    title_.AddFlatPicture("STAR", 60, 60, kStarColour);
    title_.AddFlatPicture("SKULL", 60, 60, kSkullColour);
    title_.AddFlatPicture("WONBG", 1024, 768, kWonColour);
    title_.AddFlatPicture("LOSTBG", 1024, 768, kLostColour);
    title_.PackPictures();
    title_.AddSource("mapctrl", mapctrl);
    title_.AddSource("_object", kObjects);
    title_.AddSource("_start", kStart);
    title_.AddSource("won", "@BG WONBG,0\n@SLEEP 60000\n");
    title_.AddSource("lost", "@BG LOSTBG,0\n@SLEEP 60000\n");
    title_.AddSource("neither", "@SLEEP 60000\n");
    title_.AddSource("kept", "@SLEEP 60000\n");
    title_.AddSource("dropped", "@IF V100=7 @JMP kept\n");
    title_.PackScripts();
    title_.SwitchLogsOn();
  }
  E2eTitle* operator->() { return &title_; }

  // Plays with the input and shots after the frames ("frame:name"); the run's sequence log.
  std::vector<std::string> Play(const std::string& input, int frames,
                                const std::vector<std::string>& shots,
                                const std::vector<std::string>& more = {}) {
    title_.WriteInput(input);
    std::vector<std::string> args = {"--headless", "--frames", std::to_string(frames), "--input",
                                     "input.txt"};
    args.insert(args.end(), more.begin(), more.end());
    for (const std::string& shot : shots) args.insert(args.end(), {"--shot", shot + ".png"});
    ProcessRun run = title_.Play(args);
    EXPECT_EQ(run.status, 0) << run.output;
    return title_.LogLines("_LOG_SEQ.TXT");
  }

 private:
  E2eTitle title_;
};

// After the opening transition (a press would cut it short): charge held for more than a second,
// four clicks on the enemy, then the finisher.
const char* const kWinningInput =
    "40 press left 30 300\n"
    "115 release left 30 300\n"
    "120 click left 800 100\n"
    "124 click left 800 100\n"
    "128 click left 800 100\n"
    "132 click left 800 100\n"
    "136 move 550 680\n"
    "140 click left 550 680\n";

bool Shows(const DecodedImage& shot, uint32_t colour) {
  for (int y = 0; y < 768; y += 4) {
    for (int x = 0; x < 1024; x += 4) {
      if (ShotPixel(shot, x, y) == colour) return true;
    }
  }
  return false;
}

TEST(BattlePlay, ScriptedInputWinsAndTheScriptJumpsByV100) {
  BattleTitle title;
  const std::vector<std::string> log =
      title.Play(kWinningInput, 290, {"90:fight", "170:winning", "280:won"});
  EXPECT_EQ(log, (std::vector<std::string>{"_start", "WON"}));
  const DecodedImage fight = title->Shot("fight.png");
  EXPECT_EQ(ShotPixel(fight, 512, 120), FieldPixel(512, 120) & 0xFFFFFF) << "the battle screen";
  EXPECT_EQ(ShotPixel(fight, 30, 600), 0x20E0E0u) << "the gauge fills while charging";
  const DecodedImage winning = title->Shot("winning.png");
  EXPECT_TRUE(Shows(winning, kStarColour)) << "the win symbol holds the screen";
  EXPECT_EQ(ShotPixel(winning, 512, 120), FieldPixel(512, 120) & 0xFFFFFF);
  const DecodedImage won = title->Shot("won.png");
  EXPECT_EQ(ShotPixel(won, 5, 5), kWonColour);
  EXPECT_FALSE(Shows(won, kStarColour)) << "the symbol ended with the battle";
  EXPECT_EQ(title->LogLines("_LOG_ERR.TXT"), std::vector<std::string>{});

  const std::vector<std::string> again =
      title.Play(kWinningInput, 290, {"90:fight2", "170:winning2", "280:won2"});
  EXPECT_EQ(again, log);
  EXPECT_EQ(Differences(title->Shot("fight2.png"), fight), 0);
  EXPECT_EQ(Differences(title->Shot("winning2.png"), winning), 0);
}

// The title leaves out pictures the battle draws, each reported once though the attack buttons
// share theirs; the effect frames it never draws may be left out unreported.
TEST(BattlePlay, MissingPicturesAreReportedOnceEach) {
  BattleTitle title;
  title->RenamePicture("BTN1C", "BTN1_C");
  title->PackPictures();
  title->WriteInput("");
  ProcessRun run = title->Play({"--headless", "--frames", "30", "--input", "input.txt"});
  ASSERT_EQ(run.status, 0) << run.output;
  const struct {
    const char* picture;
    int reports;
  } cases[] = {{"BTN1C", 1},     {"btl_frame", 1}, {"btl_frame_dmg_r", 1},
               {"ef_201_02", 1}, {"defence4", 1},  {"ef_201_01", 0},
               {"ef_212_01", 0}, {"BTN1A", 0},     {"bt_mask_l", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(MissingPictureReports(run.output, c.picture), c.reports) << c.picture;
  }
}

TEST(BattlePlay, NoInputLosesAfterTheLoseSymbol) {
  BattleTitle title;
  const std::vector<std::string> log = title.Play("", 420, {"150:hit", "300:losing", "410:lost"});
  EXPECT_EQ(log, (std::vector<std::string>{"_start", "LOST"}));
  EXPECT_TRUE(Shows(title->Shot("losing.png"), kSkullColour)) << "the lose symbol before the end";
  EXPECT_EQ(ShotPixel(title->Shot("lost.png"), 5, 5), kLostColour);

  EXPECT_EQ(title.Play("", 420, {"150:hit2", "300:losing2", "410:lost2"}), log);
  for (const char* shot : {"hit", "losing", "lost"}) {
    EXPECT_EQ(Differences(title->Shot(std::string(shot) + "2.png"),
                          title->Shot(shot + std::string(".png"))),
              0)
        << shot;
  }
}

// The battle greys "结束": its "游戏结束" cannot be chosen, no question stops the fight, and the
// same input still wins it.
TEST(BattlePlay, TheWindowMenuCannotEndTheGameMidBattle) {
  BattleTitle title;
  const std::string input =
      std::string(kWinningInput)
          .insert(std::string(kWinningInput).find("115 "), "60 menu 游戏结束\n");
  EXPECT_EQ(title.Play(input, 290, {}), (std::vector<std::string>{"_start", "WON"}));
}

// The emotion symbols release a hold whose picture is missing: the battle still ends.
TEST(BattlePlay, AWinSymbolWithoutItsSheetStillEndsTheBattle) {
  BattleTitle title(Mapctrl("BROKEN"));
  EXPECT_EQ(title.Play(kWinningInput, 230, {}), (std::vector<std::string>{"_start", "WON"}));
}

// A player without HP is refused as a missing battle is: reported, and the script goes on with
// V100 as it was.
TEST(BattlePlay, ABattleWhosePlayerHasNoHpIsSkipped) {
  BattleTitle title(Mapctrl("WIN", "0"));
  title->WriteInput("");
  ProcessRun run = title->Play({"--headless", "--frames", "20", "--input", "input.txt"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("HP が0以下"), std::string::npos) << run.output;
  EXPECT_EQ(title->LogLines("_LOG_SEQ.TXT"), (std::vector<std::string>{"_start", "NEITHER"}));
}

TEST(BattlePlay, AScriptDroppedMidBattleLeavesV100AsItWas) {
  BattleTitle title;
  const std::vector<std::string> log = title.Play("60 drop /home/p/scripts/dropped.s\n", 120, {});
  EXPECT_EQ(log, (std::vector<std::string>{"_start", "DROPPED", "KEPT"}));
}

// A lost device in the middle of the battle: the graphs are made again and the following frames
// are those of a run without the loss.
TEST(BattlePlay, ADeviceResetMidBattleLeavesTheFramesAsTheyWere) {
  BattleTitle title;
  title.Play(kWinningInput, 100, {"62:steady62", "95:steady95"});
  title.Play(kWinningInput, 100, {"62:reset62", "95:reset95"},
             {"--headless-setting", "fail=device-reset@60"});
  EXPECT_EQ(Differences(title->Shot("reset62.png"), title->Shot("steady62.png")), 0);
  EXPECT_EQ(Differences(title->Shot("reset95.png"), title->Shot("steady95.png")), 0);
}

}  // namespace
