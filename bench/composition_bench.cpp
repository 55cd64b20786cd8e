// Composition costs of the software renderer against memcpy of the same bytes, printed as
// ratios at the end of the run. Budgets: opaque copy <= 1.5x memcpy, alpha layer <= 2x, a
// typical scene under 2 ms, drawn by hand and by the engine's frame composition; a still page
// with 40 characters <= 0.01 of a core at 60 Hz; the emotion symbols' perspective quads and
// sub-sprites, the battle screen and a full extras page with every highlight fading beside it.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/message_window.h"
#include "common/routing.h"
#include "common/screen_origin.h"
#include "core/config/game_config.h"
#include "core/ui_calls.h"
#include "extras/battle/battle_drawing.h"
#include "extras/battle/battle_state.h"
#include "extras/view/view_screen.h"
#include "graph_fixture.h"
#include "platform/back_buffer.h"
#include "platform/draw.h"
#include "platform/graph.h"
#include "platform/graphics/graph_store.h"
#include "platform/graphics/stretch_cache.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/drawing/draw_screen.h"
#include "stage/images/device_probe.h"
#include "stage/layers/layer_records.h"
#include "stage/manpu/manpu_drawing.h"
#include "stage/manpu/manpu_slots.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

uint32_t Opaque(int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>(x * 7 + y) << 8 | static_cast<uint32_t>(x ^ y);
}

// A standing character: opaque body, soft edges, transparent surroundings.
uint32_t Character(int x, int y) {
  int dx = x - 200, dy = y - 350;
  int distance = dx * dx / 4 + dy * dy / 16;
  uint32_t alpha = distance < 7000 ? 255u : distance < 7600 ? 120u : 0u;
  return alpha << 24 | (static_cast<uint32_t>(x + y) & 0xFFFFFFu);
}

// Draws wait until the back buffer is read: this reads it, composing what waits even where it
// equals the last frame, which is what a changed frame costs.
void Compose() {
  benchmark::DoNotOptimize(BackBufferSurface().pixels.data());
  benchmark::ClobberMemory();
}

// The message window: an opaque frame around a translucent body.
int WindowGraph() {
  return MakeGraphOfPixels(1200, 220, [](int x, int y) {
    return (x < 8 || y < 8 || x >= 1192 || y >= 212 ? 0xFFu : 0xC0u) << 24 | 0x203050u;
  });
}

// Glyph i of a page: soft grey coverage.
int GlyphGraph(int i) {
  return MakeGraphOfPixels(36, 46, [i](int x, int y) {
    uint32_t level = static_cast<uint32_t>((x * 7 + y * 5 + i) % 256);
    return level << 24 | level * 0x010101u;
  });
}

void ResetState() {
  ResizeBackBuffer(kWidth, kHeight);
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
  SetDrawBright(255, 255, 255);
  SetDrawMode(DX_DRAWMODE_BILINEAR);
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<uint32_t> from(kWidth * kHeight, 0xFF102030u), to(kWidth * kHeight);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memcpy);

void BM_Clear(benchmark::State& state) {
  ResetState();
  for (auto _ : state) {
    ClearDrawScreen();
    Compose();
  }
}
BENCHMARK(BM_Clear);

void BM_OpaqueCopy(benchmark::State& state) {
  ResetState();
  int background = MakeGraphOfPixels(kWidth, kHeight, Opaque);
  for (auto _ : state) {
    DrawGraph(0, 0, background, 1);
    Compose();
  }
}
BENCHMARK(BM_OpaqueCopy);

void BM_AlphaLayer(benchmark::State& state) {
  ResetState();
  int layer = MakeGraphOfPixels(kWidth, kHeight, [](int x, int y) {
    return static_cast<uint32_t>(x + y) << 24 | (Opaque(x, y) & 0xFFFFFFu);
  });
  SetDrawBlendMode(DX_BLENDMODE_ALPHA, 200);
  for (auto _ : state) {
    DrawGraph(0, 0, layer, 1);
    Compose();
  }
}
BENCHMARK(BM_AlphaLayer);

// Sampled afresh each time, as a changing picture is.
void BM_BilinearStretch(benchmark::State& state) {
  ResetState();
  int picture = MakeGraphOfPixels(800, 600, Opaque);
  for (auto _ : state) {
    ForgetStretches();
    DrawExtendGraph(0, 0, kWidth, kHeight, picture, 0);
    Compose();
  }
}
BENCHMARK(BM_BilinearStretch);

void BM_TypicalScene(benchmark::State& state) {
  ResetState();
  int background = MakeGraphOfPixels(kWidth, kHeight, Opaque);
  int character = MakeGraphOfPixels(400, 700, Character);
  int window = WindowGraph();
  std::vector<int> glyphs;
  for (int i = 0; i < 20; ++i) {
    glyphs.push_back(GlyphGraph(i));
  }
  for (auto _ : state) {
    ClearDrawScreen();
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
    DrawGraph(0, 0, background, 0);
    for (int i = 0; i < 3; ++i) DrawGraph(40 + i * 420, 20, character, 1);
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, 200);
    DrawGraph(40, 490, window, 1);
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
    SetDrawBright(255, 240, 200);
    for (int i = 0; i < 200; ++i)
      DrawGraph(70 + (i % 40) * 28, 510 + (i / 40) * 36, glyphs[i % 20], 1);
    SetDrawBright(255, 255, 255);
    Compose();
  }
}
BENCHMARK(BM_TypicalScene)->Unit(benchmark::kMicrosecond);

// Five emotion symbols of 256 x 256, each turned, tilted, angled and zoomed, with ten rotated
// 64 x 64 sub-sprites, drawn bilinearly by the engine's symbol drawing.
void BM_ManpuSymbols(benchmark::State& state) {
  ResetState();
  auto soft = [](int size) {
    return [size](int x, int y) {
      int dx = 2 * x + 1 - size, dy = 2 * y + 1 - size;
      uint32_t alpha = dx * dx + dy * dy < size * size ? 255u : 0u;
      return alpha << 24 | static_cast<uint32_t>(x * 5 + y) << 8 | 0x40u;
    };
  };
  for (int i = 0; i < kManpuSlots; ++i) {
    ManpuSlot& slot = gManpuSlots[static_cast<size_t>(i)];
    slot = ManpuSlot{};
    slot.state = kManpuRunning;
    slot.frame_count = 2;
    slot.frames[0] = {-1, MakeGraphOfPixels(256, 256, soft(256)), 256, 256, ""};
    slot.frames[1] = {-1, MakeGraphOfPixels(64, 64, soft(64)), 64, 64, ""};
    slot.current_frame = 1;
    slot.anchor_x = 140 + i * 250;
    slot.anchor_y = 360;
    slot.angle = 16;
    slot.turn = 30;
    slot.tilt = 20;
    slot.zoom = 1200;
    for (int q = 0; q < kManpuSubSprites; ++q) {
      slot.sub_sprites[static_cast<size_t>(q)] = {2,    (q % 5) * 40 - 80, (q / 5) * 160 - 80, 200,
                                                  1000, 10 + 20 * q};
    }
  }
  for (auto _ : state) {
    DrawManpus(1);
    Compose();
  }
  // The scenes timed after this one show no symbols.
  for (ManpuSlot& slot : gManpuSlots) slot = ManpuSlot{};
}
BENCHMARK(BM_ManpuSymbols)->Unit(benchmark::kMicrosecond);

// The battle screen at 1024 x 768 as its draw handler runs it, a tick of the game included: the
// background, the masked portraits, frame, bars, gauge and buttons, 20 flying bullets and 10
// placed blockers turned by their angles, all caught by nothing.
void BM_BattleScreen(benchmark::State& state) {
  ResetState();
  ResizeBackBuffer(kBattleWidth, kBattleHeight);
  auto disc = [](int size, uint32_t rgb) {
    return [size, rgb](int x, int y) {
      int dx = 2 * x + 1 - size, dy = 2 * y + 1 - size;
      return (dx * dx + dy * dy < size * size ? 0xFF000000u : 0u) | rgb;
    };
  };
  BattleDefinition& d = gBattleDefinition;
  d = {};
  d.player_hp_max = d.enemy_hp_max = d.charge_max = 100;
  d.line_x = 100;
  d.spawn_x = 900;
  d.lane0_y = 200;
  d.lane_h = 60;
  d.blocker_count = kBattleBlockers;
  d.radius = 40;
  for (int i = 0; i < kBattleButtons; ++i) d.buttons[i] = {20 + 120 * i, 650, 120 + 120 * i, 710};
  BattleImages& images = gBattleImages;
  images.background.graph = MakeGraphOfPixels(kBattleWidth, kBattleHeight, Opaque);
  images.portraits.graph = MakeGraphOfPixels(kBattleWidth, kBattleHeight, Character);
  images.frame.graph = MakeGraphOfPixels(kBattleWidth, 90, [](int, int) { return 0xC0303040u; });
  images.hp_left.graph = images.hp_right.graph =
      MakeGraphOfPixels(357, 26, [](int, int) { return 0xFFE0E020u; });
  images.gauge.graph = MakeGraphOfPixels(32, 411, [](int, int) { return 0xFF20E0E0u; });
  for (auto& looks : images.buttons) {
    for (ImagePair& look : looks) look.graph = MakeGraphOfPixels(100, 60, Opaque);
  }
  images.bullets[0].graph = MakeGraphOfPixels(64, 64, disc(64, 0xF0F0F0));
  for (int n = 0; n < 15; ++n)
    images.effects[n].graph = MakeGraphOfPixels(80, 80, disc(80, 0x40F080));
  BattlePlay& play = gBattlePlay;
  play = {};
  play.player_hp = 60;
  play.enemy_hp = 100;
  play.charge = 50;
  for (int i = 0; i < kBattleBullets; ++i) {
    Bullet& b = play.bullets[i];
    b.state = kBulletFlying;
    b.hits = 1;
    b.x = 500 + (i % 5) * 90;
    b.y = 200 + (i / 5) * 90;
    b.xh = b.x * 100;
    b.yh = b.y * 100;
  }
  for (int i = 0; i < kBattleBlockers; ++i) {
    Blocker& k = play.blockers[i];
    k.state = kBlockerPlaced;
    k.timer = i * 20;
    k.x = 160 + (i % 2) * 120;
    k.y = 220 + (i / 2) * 80;
    k.angle = (i * 10 - 45) * 3.14159265 / 180;
  }
  for (auto _ : state) {
    DrawBattle();
    Compose();
  }
}
BENCHMARK(BM_BattleScreen)->Unit(benchmark::kMicrosecond);

// A standing character with soft edges drawn bilinearly (as the engine draws with bilinear on),
// zoomed, rotated, as a quad and at its own size through the stretch call, against the plain
// copy of the same character.
void DrawCharacter(benchmark::State& state, void (*draw)(int character)) {
  ResetState();
  int character = MakeGraphOfPixels(400, 700, Character);
  for (auto _ : state) {
    draw(character);
    Compose();
  }
}

void BM_CharacterDraw(benchmark::State& state) {
  DrawCharacter(state, [](int character) { DrawGraph(100, 10, character, 1); });
}
BENCHMARK(BM_CharacterDraw)->Unit(benchmark::kMicrosecond);

// The plain copy of a character as large as the zoomed one (480 x 840), the zoom's yardstick.
void BM_CharacterDrawZoomedArea(benchmark::State& state) {
  ResetState();
  int character =
      MakeGraphOfPixels(480, 840, [](int x, int y) { return Character(x * 5 / 6, y * 5 / 6); });
  for (auto _ : state) {
    DrawGraph(100, 0, character, 1);
    Compose();
  }
}
BENCHMARK(BM_CharacterDrawZoomedArea)->Unit(benchmark::kMicrosecond);

// The scene budget with two characters zoomed by 1.2 over the background, the window and a page;
// the characters stand still, or move by a pixel every frame when moving is set, so that their
// zoomed samples are never kept and are made afresh.
void DrawZoomedScene(benchmark::State& state, bool moving) {
  ResetState();
  int background = MakeGraphOfPixels(kWidth, kHeight, Opaque);
  int character = MakeGraphOfPixels(400, 700, Character);
  int window = WindowGraph();
  int glyph = GlyphGraph(0);
  int shift = 0;
  for (auto _ : state) {
    // Entries last two frames: none of the eight places comes back before it goes.
    if (moving) shift = (shift + 1) % 8;
    ClearDrawScreen();
    DrawGraph(0, 0, background, 0);
    for (int i = 0; i < 2; ++i)
      DrawExtendGraph(60 + shift + i * 640, 0, 540 + shift + i * 640, 840, character, 1);
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, 200);
    DrawGraph(40, 490, window, 1);
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, 255);
    for (int i = 0; i < 200; ++i) DrawGraph(70 + (i % 40) * 28, 510 + (i / 40) * 36, glyph, 1);
    Compose();
  }
}

void BM_ZoomedScene(benchmark::State& state) {
  DrawZoomedScene(state, false);
}
BENCHMARK(BM_ZoomedScene)->Unit(benchmark::kMicrosecond);

void BM_ZoomedSceneMoving(benchmark::State& state) {
  DrawZoomedScene(state, true);
}
BENCHMARK(BM_ZoomedSceneMoving)->Unit(benchmark::kMicrosecond);

void BM_CharacterExtendOneToOne(benchmark::State& state) {
  DrawCharacter(state, [](int character) { DrawExtendGraph(100, 10, 500, 710, character, 1); });
}
BENCHMARK(BM_CharacterExtendOneToOne)->Unit(benchmark::kMicrosecond);

// Sampled afresh each time, as a character that changes is: a kept zoom costs its blend only.
void BM_CharacterExtend(benchmark::State& state) {
  DrawCharacter(state, [](int character) {
    ForgetStretches();
    DrawExtendGraph(100, 0, 580, 840, character, 1);
  });
}
BENCHMARK(BM_CharacterExtend)->Unit(benchmark::kMicrosecond);

void BM_CharacterRota(benchmark::State& state) {
  DrawCharacter(state, [](int character) { DrawRotaGraph(640, 360, 1.1, 0.1, character, 1, 0); });
}
BENCHMARK(BM_CharacterRota)->Unit(benchmark::kMicrosecond);

void BM_CharacterModi(benchmark::State& state) {
  DrawCharacter(state, [](int character) {
    DrawModiGraph(100, 10, 520, 40, 500, 700, 80, 690, character, 1);
  });
}
BENCHMARK(BM_CharacterModi)->Unit(benchmark::kMicrosecond);

// The same scene as the engine composes it: background, three standing characters, the window at
// alpha 200 and a page of 200 glyphs drawn through the message-text call.
std::vector<int> gPageGlyphs;

void DrawPage(int) {
  SetDrawBright(255, 240, 200);
  for (int i = 0; i < 200; ++i)
    DrawGraph(70 + (i % 40) * 28, 510 + (i / 40) * 36, gPageGlyphs[i % 20], 1);
  SetDrawBright(255, 255, 255);
}

// The engine's scene: a background, `characters` standing characters side by side, the window
// and a full page.
void SetUpScene(int characters) {
  ResetState();
  gScreenWidth = kWidth;
  gScreenHeight = kHeight;
  gDisplayWidth = kWidth;
  gDisplayHeight = kHeight;
  gSceneMode = kSceneScript;
  gDeviceProbeGraph = MakeGraph(1, 1, 0);
  gBackgroundImages.still.graph = MakeGraphOfPixels(kWidth, kHeight, Opaque);
  // Up to five stand in the standing positions; more are placed freely, as the engine allows.
  gSpriteCount = characters <= 5 ? characters : kFreePlacement;
  gSpriteCaches.bases[0].graph = MakeGraphOfPixels(400, 700, Character);
  for (int slot = 0; slot < characters; ++slot) {
    gSpriteSlots[slot].images[0] = 0;
    gSpriteSlots[slot].image_count = 1;
    gSpriteSlots[slot].left_x = slot * 420 % 1260 + slot / 3 * 7;
    gSpriteSlots[slot].top_y = 20;
    gSystemVariables[SysSpriteMotionAlpha + slot] = 255 << 8;
  }
  gTextWindowImages.window.graph = WindowGraph();
  gSystemVariables[SysWindowX] = 40;
  gSystemVariables[SysWindowY] = 490;
  gSystemVariables[SysWindowVisible] = 1;
  gSettings[SettingWindowAlpha] = 200;
  gPageGlyphs.clear();
  for (int i = 0; i < 20; ++i) {
    gPageGlyphs.push_back(GlyphGraph(i));
  }
  gUiCalls.DrawMessageText.Bind(DrawPage);
}

void BM_DrawScreenScene(benchmark::State& state) {
  SetUpScene(3);
  for (auto _ : state) {
    DrawScreen();
    Compose();
  }
}
BENCHMARK(BM_DrawScreenScene)->Unit(benchmark::kMicrosecond);

// A frame of a still page as the frame loop and the window's present used to pay for it: the
// scene composed in full, then compared with the picture last shown.
void BM_StillPageComposed(benchmark::State& state) {
  SetUpScene(static_cast<int>(state.range(0)));
  DrawScreen();
  const PixelWords shown = BackBufferSurface().pixels;
  for (auto _ : state) {
    DrawScreen();
    Compose();
    benchmark::DoNotOptimize(std::memcmp(shown.data(), BackBufferSurface().pixels.data(),
                                         shown.size() * sizeof shown[0]));
  }
}
BENCHMARK(BM_StillPageComposed)->Arg(0)->Arg(5)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

// The same frame now: its draws equal the last frame's, so it is neither composed nor compared.
void BM_StillPage(benchmark::State& state) {
  SetUpScene(static_cast<int>(state.range(0)));
  DrawScreen();
  GetBackBufferView();
  uint64_t shown = BackBufferGeneration();
  for (auto _ : state) {
    DrawScreen();
    benchmark::DoNotOptimize(GetBackBufferView().pixels);
    benchmark::DoNotOptimize(BackBufferGeneration() == shown);
  }
}
BENCHMARK(BM_StillPage)->Arg(0)->Arg(5)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

// An extras page at full size: 50 entries of 120 x 130, eleven buttons and forty page tabs, every
// highlight fading out (drawn from the highlight graph at its level) over the opaque base.
void BM_ViewPage(benchmark::State& state) {
  ResetState();
  gScreenWidth = kWidth;
  gScreenHeight = kHeight;
  ViewPage& page = gViewPage;
  page.type = kViewGallery;
  page.thumb_width = 120;
  page.thumb_height = 130;
  for (int n = 0; n < kViewEntries; ++n) {
    page.entry_positions[static_cast<size_t>(n)] = {10 + (n % 10) * 126, 10 + (n / 10) * 136};
  }
  for (int row = 0; row <= kRowHelp; ++row) {
    page.buttons[static_cast<size_t>(row)] = {10 + row * 100, 690, 100 + row * 100, 715};
  }
  for (int tab = 0; tab < kViewPageTabs; ++tab) {
    page.page_tabs[static_cast<size_t>(tab)] = {10 + tab * 30, 700 - 20, 36 + tab * 30, 690};
  }
  ViewScreen& screen = gViewScreen;
  screen.base.graph = MakeGraphOfPixels(kWidth, kHeight, Opaque);
  screen.lit.graph = MakeGraphOfPixels(kWidth, kHeight, Character);
  for (auto _ : state) {
    screen.entry_fade.fill(8);
    screen.button_fade.fill(8);
    screen.page_tab_fade.fill(8);
    DrawView();
    Compose();
  }
}
BENCHMARK(BM_ViewPage)->Unit(benchmark::kMicrosecond);

// The zoom 1.2 of a character against the copy of its 480 x 840 area, timed in turns so that both
// meet the same load: each round times a batch of each (the order swapped every round) in this
// thread's CPU time, and the ratio of every round is kept. Each batch runs some 20 ms, long beside
// the clock's resolution and the copy's 0.1 ms.
constexpr int kZoomRounds = 21;

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

template <typename Draw>
double BatchSeconds(int iterations, Draw draw) {
  double start = ThreadCpuSeconds();
  for (int i = 0; i < iterations; ++i) {
    draw();
    Compose();
  }
  return ThreadCpuSeconds() - start;
}

// Iterations of `draw` that take about `seconds` of CPU.
template <typename Draw>
int IterationsFor(double seconds, Draw draw) {
  double once = BatchSeconds(10, draw) / 10;
  return std::max(1, static_cast<int>(seconds / once));
}

// Every round's ratio, sorted.
std::vector<double> ZoomToCopyRatios() {
  ResetState();
  int character = MakeGraphOfPixels(400, 700, Character);
  int area =
      MakeGraphOfPixels(480, 840, [](int x, int y) { return Character(x * 5 / 6, y * 5 / 6); });
  auto zoom = [character] {
    ForgetStretches();
    DrawExtendGraph(100, 0, 580, 840, character, 1);
  };
  auto copy = [area] { DrawGraph(100, 0, area, 1); };
  const int zooms = IterationsFor(0.02, zoom);
  const int copies = IterationsFor(0.02, copy);
  std::vector<double> ratios;
  for (int round = 0; round < kZoomRounds; ++round) {
    double zoomed = 0, copied = 0;
    if (round % 2 == 0) {
      zoomed = BatchSeconds(zooms, zoom);
      copied = BatchSeconds(copies, copy);
    } else {
      copied = BatchSeconds(copies, copy);
      zoomed = BatchSeconds(zooms, zoom);
    }
    ratios.push_back((zoomed / zooms) / (copied / copies));
  }
  std::sort(ratios.begin(), ratios.end());
  return ratios;
}

// Keeps each benchmark's CPU time per iteration so the ratios can be printed after the run: with
// repetitions, their median. Every benchmark runs on one thread, and on a shared machine its CPU
// time leaves out the time other processes held the core.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      double nanoseconds = run.GetAdjustedCPUTime() * Scale(run.time_unit);
      std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median") medians_[name] = nanoseconds;
      } else {
        nanoseconds_[name] = nanoseconds;
      }
    }
  }

  void PrintRatios() const {
    PrintMemcpyRatios();
    PrintCharacterRatios();
    PrintIdle();
  }

 private:
  double Time(const char* name) const {
    if (auto median = medians_.find(name); median != medians_.end()) return median->second;
    auto found = nanoseconds_.find(name);
    return found == nanoseconds_.end() ? 0.0 : found->second;
  }

  void PrintMemcpyRatios() const {
    auto time = [this](const char* name) { return Time(name); };
    double memcpyTime = time("BM_Memcpy");
    if (memcpyTime <= 0) return;
    std::printf("\nRatios to memcpy of %d x %d x 4 bytes (%.1f us):\n", kWidth, kHeight,
                memcpyTime / 1e3);
    std::printf("  clear            %.2fx  (writes only: below 1x)\n",
                time("BM_Clear") / memcpyTime);
    std::printf("  opaque copy      %.2fx  (budget 1.5x)\n", time("BM_OpaqueCopy") / memcpyTime);
    std::printf("  alpha layer      %.2fx  (budget 2x)\n", time("BM_AlphaLayer") / memcpyTime);
    std::printf("  bilinear stretch %.2fx  (800x600 -> 1280x720)\n",
                time("BM_BilinearStretch") / memcpyTime);
    std::printf("  typical scene    %.2fx  = %.3f ms (budget 2 ms)\n",
                time("BM_TypicalScene") / memcpyTime, time("BM_TypicalScene") / 1e6);
    std::printf("  DrawScreen scene %.2fx  = %.3f ms (budget 2 ms)\n",
                time("BM_DrawScreenScene") / memcpyTime, time("BM_DrawScreenScene") / 1e6);
    std::printf(
        "  emotion symbols  %.2fx  = %.3f ms (five 256x256, ten sub-sprites each; beside "
        "the 2 ms scene budget)\n",
        time("BM_ManpuSymbols") / memcpyTime, time("BM_ManpuSymbols") / 1e6);
    std::printf(
        "  battle screen    %.2fx  = %.3f ms (1024x768, 20 bullets, 10 turned blockers; beside "
        "the 2 ms scene budget)\n",
        time("BM_BattleScreen") / memcpyTime, time("BM_BattleScreen") / 1e6);
    std::printf(
        "  extras page      %.2fx  = %.3f ms, %.2fx the typical scene (50 entries, buttons "
        "and tabs all fading; beside the 2 ms scene budget)\n",
        time("BM_ViewPage") / memcpyTime, time("BM_ViewPage") / 1e6,
        time("BM_ViewPage") / time("BM_TypicalScene"));
  }

  void PrintCharacterRatios() const {
    auto time = [this](const char* name) { return Time(name); };
    double plain = time("BM_CharacterDraw");
    if (plain <= 0) return;
    std::printf(
        "\nBilinear draws of a 400 x 700 character with alpha, to its 1:1 copy (%.3f ms):\n",
        plain / 1e6);
    for (auto [label, name] : {std::pair{"1:1 stretch    ", "BM_CharacterExtendOneToOne"},
                               std::pair{"zoom 1.2       ", "BM_CharacterExtend"},
                               std::pair{"rotate, 1.1    ", "BM_CharacterRota"},
                               std::pair{"quad           ", "BM_CharacterModi"}})
      std::printf("  %s %6.2fx  = %.3f ms\n", label, time(name) / plain, time(name) / 1e6);
    std::vector<double> ratios = ZoomToCopyRatios();
    std::printf(
        "  zoom 1.2 to the copy of its 480 x 840 area, in turns over %d rounds: median %.2fx, "
        "min %.2fx, max %.2fx (budget 4x)\n",
        kZoomRounds, ratios[ratios.size() / 2], ratios.front(), ratios.back());
    std::printf("  two zoomed characters, window and page %.3f ms (budget 2 ms)\n",
                time("BM_ZoomedScene") / 1e6);
    std::printf("  the same with both characters moving every frame %.3f ms\n",
                time("BM_ZoomedSceneMoving") / 1e6);
  }

  // A frame's cost as the share of one core it takes at 60 frames a second.
  void PrintIdle() const {
    std::printf("\nA still page at 60 Hz, core used by composing (budget 0.01 with 40):\n");
    for (const char* characters : {"0", "5", "20", "40"}) {
      double composed = Time(("BM_StillPageComposed/" + std::string(characters)).c_str());
      double still = Time(("BM_StillPage/" + std::string(characters)).c_str());
      std::printf("  %2s characters  composed %.4f  now %.4f core\n", characters,
                  composed * 60 / 1e9, still * 60 / 1e9);
    }
  }

  static double Scale(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond:
        return 1e9;
      case benchmark::kMillisecond:
        return 1e6;
      case benchmark::kMicrosecond:
        return 1e3;
      default:
        return 1;
    }
  }

  std::map<std::string, double> nanoseconds_;
  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
