#include "extras/battle/battle_drawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "core/archive/archive_image_encoder.h"
#include "core/pictures/graphic_lookup.h"
#include "extras/battle/battle_portraits.h"
#include "golden_frame.h"
#include "platform/date_time.h"
#include "platform/soft_image.h"
#include "stage/images/soft_image_blend.h"
#include "stage/images/soft_image_copy.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/sprite_caches.h"
#include "stage/layers/standing_sprites.h"
#include "stage/manpu/manpu_program.h"

namespace {

// A picture whose pixel (x, y) is pixel(x, y), a 0xAARRGGBB word.
template <typename Pixel>
TableArchiveEntry Pattern(const std::string& name, int width, int height, Pixel pixel) {
  std::vector<uint8_t> bgra;
  bgra.reserve(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixel(x, y);
      for (int k = 0; k < 4; ++k) bgra.push_back(static_cast<uint8_t>(p >> (8 * k)));
    }
  }
  return {name, EncodeArchiveImage(bgra, static_cast<uint16_t>(width),
                                   static_cast<uint16_t>(height), {true, false})};
}

// A box of one colour with a white frame and a dark marker in its top-left quarter, so that
// turns show.
TableArchiveEntry Marked(const std::string& name, int width, int height, uint32_t colour) {
  return Pattern(name, width, height, [=](int x, int y) {
    if (x < 2 || y < 2 || x >= width - 2 || y >= height - 2) return 0xFFFFFFFFu;
    if (x < width / 3 && y < height / 3) return 0xFF202020u;
    return colour;
  });
}

TableArchiveEntry Disc(const std::string& name, int size, uint32_t colour) {
  return Pattern(name, size, size, [=](int x, int y) {
    const int dx = 2 * x + 1 - size, dy = 2 * y + 1 - size;
    return dx * dx + dy * dy < size * size ? colour : 0u;
  });
}

std::string Two(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

// Every picture of the battle screen; effect frames darken as their number grows.
std::vector<TableArchiveEntry> ScreenPictures() {
  std::vector<TableArchiveEntry> pictures = {
      Pattern(
          "BG", 1024, 768,
          [](int x, int y) { return 0xFF000000u | (40 + y / 6) << 16 | (60 + x / 8) << 8 | 90; }),
      Pattern("btl_frame", 1024, 90, [](int, int y) { return y < 80 ? 0xC0303040u : 0xFFD0C080u; }),
      Pattern(
          "btl_frame_chg", 1024, 768,
          [](int x, int y) { return x < 8 || y < 8 || x >= 1016 || y >= 760 ? 0xFFFF9020u : 0u; }),
      Pattern("bt_mask_l", 1024, 768,
              [](int x, int) { return x < 512 ? 0xFF0000FFu : 0xFF000000u; }),
      Pattern("bt_mask_r", 1024, 768,
              [](int x, int) { return x >= 512 ? 0xFF0000C0u : 0xFF000000u; }),
      Marked("P_A", 300, 500, 0xFF30A040u),
      Marked("E_A", 300, 500, 0xFFB03030u),
      Marked("bt_hp_l", 357, 26, 0xFFE0E020u),
      Marked("bt_hp_r", 357, 26, 0xFFE020E0u),
      Marked("bt_chargegauge", 32, 411, 0xFF20E0E0u),
      Pattern("btl_frame_dmg_l", 300, 768, [](int, int) { return 0x80FF0000u; }),
      Pattern("btl_frame_dmg_r", 200, 768, [](int, int) { return 0x800000FFu; }),
      Disc("BULLET1", 64, 0xFFF0F0F0u),
      Disc("BULLET2", 64, 0xFFF08020u),
      Disc("STAR", 40, 0xFFF0D040u),
  };
  const uint32_t states[] = {0xFF4060C0u, 0xFF606060u, 0xFF40C0F0u, 0xFFF0A020u};
  for (const std::string base : {"BTN_GD", "BTN1", "BTN_SP"}) {
    for (int s = 0; s < 4; ++s) {
      pictures.push_back(Marked(base + static_cast<char>('A' + s), 100, 60, states[s]));
    }
  }
  struct Sequence {
    std::string stem;
    int frames, width, height;
    uint32_t rgb;
  };
  for (const Sequence& s : std::vector<Sequence>{{"ef_201_", 15, 80, 80, 0x40F080},
                                                 {"ef_206_", 15, 700, 100, 0x4080F0},
                                                 {"ef_207_", 16, 192, 192, 0xF04080},
                                                 {"ef_211_", 8, 160, 160, 0xF0F040},
                                                 {"ef_250_", 6, 64, 64, 0x80F0F0},
                                                 {"ef_251_", 6, 64, 64, 0xF080F0},
                                                 {"ef_260_", 8, 64, 64, 0xA0A0FF}}) {
    for (int n = 1; n <= s.frames; ++n) {
      const uint32_t alpha = 255 - n * 8;
      pictures.push_back(Marked(s.stem + Two(n), s.width, s.height, alpha << 24 | s.rgb));
    }
  }
  for (int n = 1; n <= 4; ++n) {
    pictures.push_back(Marked("defence" + std::to_string(n), 200, 300, 0xA0C0C0C0u + n * 0x10));
  }
  return pictures;
}

const std::vector<std::string> kSymbols = {":WIN", "TYPE:TOP,DEVOTE", "GRA:STAR", "P1,W30,H"};

class BattleScreenTest : public BattleTest {
 protected:
  void StartScreen(const std::vector<std::string>& lines = {},
                   std::vector<TableArchiveEntry> pictures = ScreenPictures()) {
    std::vector<std::string> all = {"CHR_OFS_L,-250,400", "CHR_OFS_R,250,0"};
    all.insert(all.end(), lines.begin(), lines.end());
    Install(TestBattle(all), {}, {{"_object", kSymbols}}, std::move(pictures));
    // As start-up seeds it at the headless default date, 2000-01-01 00:00:00.
    SeedRandom(86400);
    StartBattle("TEST");
    ASSERT_EQ(gSceneMode, kSceneBattle);
  }
  // The blocker made ready and moved by a click at (x, y) while a special of the type runs.
  static void ClickBlocker(int i, int type, int x, int y) {
    BlockerAt(i).state = kBlockerReady;
    Play().special_type = type;
    ClickAt(x, y);
    Play().special_type = 0;
  }
  static uint32_t Drawn(int x, int y) {
    gFramesBehind = 0;
    DrawBattle();
    return ScreenPixel(x, y);
  }
};

// Bars, gauge and the charging frame, buttons in their normal, hovered and unavailable looks,
// the guard, bullets in each state, a blocker of each state and both flashes.
TEST_F(BattleScreenTest, TheBattleScreenInPlay) {
  StartScreen();
  ClickBlocker(0, 0, 310, 240);
  ClickBlocker(1, 0, 600, 605);
  BlockerAt(1).state = kBlockerBroken;
  ClickBlocker(2, 0, 850, 100);
  ClickBlocker(3, 2, 500, 600);
  ClickBlocker(4, 3, 450, 300);
  ClickBlocker(5, 9, 880, 480);
  const int timers[] = {0, 100, 50, 30, 40, 20};
  for (int i = 0; i < 6; ++i) BlockerAt(i).timer = timers[i];
  BattlePlay& play = Play();
  play.player_hp = 60;
  play.enemy_hp = 100;
  play.charge = 60;
  play.charge_mode = kCharging;
  play.usable = {1, 1, 0, 0};
  play.hovered = 2;
  play.guard = 3;
  play.player_flash = 6;
  play.enemy_flash = 3;
  struct Shown {
    int state, x, y, hits, alpha;
  };
  const Shown bullets[] = {{kBulletComing, 600, 200, 1, 100}, {kBulletComing, 600, 300, 2, 200},
                           {kBulletFlying, 700, 260, 1, 255}, {kBulletFlying, 700, 380, 3, 255},
                           {kBulletErased, 750, 150, 1, 64},  {kBulletHit, 150, 500, 1, 32}};
  for (int i = 0; i < 6; ++i) {
    Bullet& b = Flying(i, bullets[i].x, bullets[i].y, bullets[i].hits, 0);
    b.state = bullets[i].state;
    b.alpha = bullets[i].alpha;
  }
  Bullet& fading = Flying(6, 800, 320, 1, 0, 3);
  fading.wave = 10;
  fading.cycle = 30;
  fading.phase = 25;
  gFrameCounter = 0;
  DrawBattle();
  EXPECT_EQ(CompareWithGolden(GoldenPath("battle_play"), GetBackBufferView()), "");
}

// A special in progress shows its button active with its progress; a symbol that holds pauses
// the game and is drawn over the screen.
TEST_F(BattleScreenTest, ASpecialInProgressAndAHoldingSymbol) {
  StartScreen();
  gSetManpuTestHook = nullptr;
  BattlePlay& play = Play();
  play.special_button = 2;
  play.special_ticks = 10;
  play.special_duration = 20;
  play.charge = 30;
  Flying(0, 700, 260, 1, 0);
  SetManpu("WIN", 0, 0);
  RunManpus();
  ASSERT_EQ(gManpuHold, 1);
  gFrameCounter = 8;
  DrawBattle();
  EXPECT_EQ(play.clock, 0) << "paused";
  EXPECT_EQ(CompareWithGolden(GoldenPath("battle_special_symbol"), GetBackBufferView()), "");
  gManpuHold = 0;
}

// At or below an eighth of its HP the player's bar blinks with bit 3 of the frame counter; the
// enemy's at or below the finisher's percentage.
TEST_F(BattleScreenTest, BarsBlinkAtTheirLowMarks) {
  StartScreen();
  struct Case {
    int player_hp, enemy_hp;
    uint32_t frame;
    bool player_shown, enemy_shown;
  };
  for (const Case& c : std::vector<Case>{{13, 41, 0, true, true},
                                         {12, 40, 0, false, false},
                                         {12, 40, 8, true, true},
                                         {12, 40, 16, false, false}}) {
    Play().player_hp = c.player_hp;
    Play().enemy_hp = c.enemy_hp;
    gFrameCounter = c.frame;
    EXPECT_EQ(Drawn(45, 35) == 0xFFE0E020u, c.player_shown) << c.player_hp << " " << c.frame;
    EXPECT_EQ(ScreenPixel(636, 35) == 0xFFE020E0u, c.enemy_shown) << c.enemy_hp << " " << c.frame;
  }
}

// A blocker whose timer runs backwards (a BLOCKER_CHARGE speed below 0) has no picture to show.
TEST_F(BattleScreenTest, AFrameNumberOutsideTheLoadedFramesDrawsNothing) {
  StartScreen();
  const uint32_t without = Drawn(400, 300);
  gBattleDefinition.blocker_speed = -16;
  ClickBlocker(2, 0, 400, 300);
  EXPECT_NE(Drawn(400, 300), without) << "frame 1 at timer -16";
  EXPECT_EQ(Drawn(400, 300), without);
  EXPECT_EQ(BlockerAt(2).timer, -32);
}

// Masks whose weights vary over the whole picture and overlap, with other bytes than blue set;
// the right one smaller than the picture.
std::vector<TableArchiveEntry> OverlappingMaskPictures() {
  std::vector<TableArchiveEntry> pictures = ScreenPictures();
  std::erase_if(pictures, [](const TableArchiveEntry& e) { return e.name.starts_with("bt_mask"); });
  pictures.push_back(Pattern("bt_mask_l", 1024, 768, [](int x, int y) {
    return 0x80402000u | ((x / 3 + y) % 7 == 0 ? 0u : static_cast<uint32_t>(x * 7 + y) & 0xFFu);
  }));
  pictures.push_back(Pattern("bt_mask_r", 900, 700,
                             [](int x, int y) { return 0xFF00FF00u | ((y * 3 + x / 2) & 0xFFu); }));
  return pictures;
}

// The portrait picture as a scratch picture of its own size makes it: each fighter laid out as
// standing character 0 and copied into the cleared scratch at its place moved by its offset, the
// scratch blended into the picture through the fighter's mask.
std::vector<uint32_t> WholeScratchPortraits() {
  const BattleDefinition& d = gBattleDefinition;
  const int portraits = MakeARGB8ColorSoftImage(kBattleWidth, kBattleHeight);
  struct Fighter {
    std::string name;
    int32_t dx, dy;
    const char* mask;
  };
  for (const Fighter& f :
       {Fighter{gBattlePlay.enemy_portrait, d.enemy_offset_x, d.enemy_offset_y, "bt_mask_r"},
        Fighter{gBattlePlay.player_portrait, d.player_offset_x, d.player_offset_y - 400,
                "bt_mask_l"}}) {
    gCharacterNames[0] = f.name;
    gSpriteCount = 1;
    gSpriteSlots[0].image_count = 0;
    LoadSpriteImage("");
    LoadSpritePart("");
    ShowSprites(-1);
    const int scratch = MakeARGB8ColorSoftImage(kBattleWidth, kBattleHeight);
    const SpriteSlot& slot = gSpriteSlots[0];
    if (slot.image_count > 0) {
      CopySoftImage(scratch, slot.left_x + f.dx, slot.top_y + f.dy,
                    gSpriteCaches.bases[static_cast<size_t>(slot.images[0])].image);
    }
    const int mask = LoadGraphic(f.mask);
    BlendSoftImageByMask(portraits, scratch, mask);
    DeleteSoftImage(mask);
    DeleteSoftImage(scratch);
  }
  int width = 0, height = 0;
  const uint32_t* pixels = ReadSoftImagePixels(portraits, &width, &height);
  std::vector<uint32_t> words(pixels, pixels + static_cast<size_t>(width) * height);
  DeleteSoftImage(portraits);
  return words;
}

std::vector<uint32_t> ComposedPortraits() {
  int width = 0, height = 0;
  const uint32_t* pixels = ReadSoftImagePixels(gBattleImages.portraits.image, &width, &height);
  return {pixels, pixels + static_cast<size_t>(width) * height};
}

// Each fighter is drawn apart only where it falls in the picture, and the masks are kept as their
// blue bytes; the picture is the one a scratch picture of the portrait's size gives, with fighters
// cut at every edge or wholly outside, where the transparent scratch blends in by the other
// fighter's mask all the same.
TEST_F(BattleScreenTest, PortraitsAreThoseOfAWholeScratchPicture) {
  struct Case {
    int left_x, left_y, right_x, right_y;
  };
  for (const Case& c : std::vector<Case>{{-250, 400, 250, 0},
                                         {-500, 700, 700, -300},
                                         {100, 900, -200, 500},
                                         {-5000, 400, 5000, 0}}) {
    StartScreen({"CHR_OFS_L," + std::to_string(c.left_x) + "," + std::to_string(c.left_y),
                 "CHR_OFS_R," + std::to_string(c.right_x) + "," + std::to_string(c.right_y)},
                OverlappingMaskPictures());
    const std::vector<uint32_t> composed = ComposedPortraits();
    EXPECT_TRUE(composed == WholeScratchPortraits()) << c.left_x << " " << c.right_x;
    EndBattle();
  }
}

// Composing the portraits holds nothing the size of the portrait picture beside the picture
// itself, and the masks hold no picture while the battle runs.
TEST_F(BattleScreenTest, PortraitsAndMasksHoldLittleBesideThePicture) {
  StartScreen();
  ResetPeakSoftImagePixels();
  const int64_t held = PeakSoftImagePixels();
  ComposeBattlePortraits(1);
  EXPECT_LT(PeakSoftImagePixels() - held, int64_t{kBattleWidth} * kBattleHeight);
  EndBattle();
  std::vector<TableArchiveEntry> without_masks = ScreenPictures();
  std::erase_if(without_masks,
                [](const TableArchiveEntry& e) { return e.name.starts_with("bt_mask"); });
  StartScreen({}, without_masks);
  ResetPeakSoftImagePixels();
  const int64_t held_without_masks = PeakSoftImagePixels();
  EXPECT_EQ(held, held_without_masks);
}

}  // namespace
