/*
 * Opens and closes the battle scene. StartBattle reads the definition, resets gBattlePlay, loads
 * the resources, makes the two name plates and composes the portraits, builds every graph at once,
 * then switches the scene and starts the opening animation; EndBattle undoes it and returns to the
 * script scene. Composing needs the portraits chosen by ResetPlay and the masks loaded with the
 * resources, and graphs are built once every soft image exists.
 */
#include "extras/battle/battle_setup.h"

#include "common/routing.h"
#include "core/loop/script_mode.h"
#include "extras/battle/battle_definition.h"
#include "extras/battle/battle_portraits.h"
#include "extras/battle/battle_resources.h"
#include "extras/battle/battle_state.h"
#include "platform/soft_image.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/images/screen_capture.h"
#include "stage/images/soft_image_copy.h"
#include "stage/layers/layer_records.h"
#include "stage/layers/standing_sprites.h"
#include "stage/manpu/manpu_definition.h"
#include "stage/transitions/screen_transition.h"
#include "ui/font/text_drawing.h"
#include "ui/screens/window_menu_states.h"

namespace {

constexpr int kOpeningTransition = 2;
constexpr int kBattleSaveControl = 3;
constexpr int kPlateWidth = 234;
constexpr int kPlateHeight = 60;
constexpr int kPlateTextY = 8;
constexpr int kPlatePitch = 25;
constexpr uint32_t kPlateColour = 0xFFFFFF;

// play is wiped first so nothing from an earlier battle carries over; each side starts at full HP
// with its first portrait stage.
void ResetPlay() {
  const BattleDefinition& d = gBattleDefinition;
  BattlePlay& play = gBattlePlay;
  play = {};
  play.player_hp = d.player_hp_max;
  play.enemy_hp = d.enemy_hp_max;
  play.player_portrait = d.player_stages[0].image;
  play.enemy_portrait = d.enemy_stages[0].image;
  play.delay = d.start_delay;
}

void MakePlate(ImagePair& plate, const std::string& text) {
  plate.image = MakeARGB8ColorSoftImage(kPlateWidth, kPlateHeight);
  // Cleared to all-zero pixels so only the text is drawn on it.
  FillSoftImage(plate.image, 0, 0, 0, 0);
  DrawCenteredTextToSoftImage(text, kPlateTextY, kPlatePitch, plate.image, kPlateColour);
}

}  // namespace

void StartBattle(const std::string& name) {
  if (!ReadBattleDefinition(name)) return;
  RestoreScreenState(0);
  StartTransition(kOpeningTransition);
  gSystemVariables[SysWindowVisible] = 0;
  ResetPlay();
  LoadBattleResources();
  // The left plate shows name2 and the right one name.
  MakePlate(gBattleImages.plate_left, gBattleDefinition.name2);
  MakePlate(gBattleImages.plate_right, gBattleDefinition.name);
  // 0: the portraits' graph comes from BuildBattleGraphs below with all the others.
  ComposeBattlePortraits(0);
  gSystemVariables[SysSaveControl] = kBattleSaveControl;
  UpdateMenuItemStates(kMenuNormalPlay);
  BuildBattleGraphs();
  gSceneMode = kSceneBattle;
  SetManpu(gBattleDefinition.start_animation, 0, 0);
}

void EndBattle() {
  FreeBattleResources();
  // Standing character 0 still holds the player's portrait from composing; clearing it takes that
  // off the stage.
  gCharacterNames[0].clear();
  gSpriteCount = 0;
  ShowSprites(-1);
  // With no position shown the layout leaves position 0's symbol: the battle's own goes with it.
  SetManpu("", 0, 0);
  gSceneMode = kSceneScript;
  gSystemVariables[SysSaveControl] = 0;
  UpdateMenuItemStates(kMenuNormalPlay);
}

void CaptureBattleBackground() {
  CopySoftImage(gScreenCapture, 0, 0, gBattleImages.background.image);
}
