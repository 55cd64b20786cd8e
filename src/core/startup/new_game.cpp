/*
 * Resets the game's state for a new game: the variable stores are zeroed first, and every later
 * step writes its starting values over those zeros, ending with the text speed and the backlog.
 * The standing-character x positions come either from the record's table or from a spread row
 * chosen by the screen width.
 */
#include "core/startup/new_game.h"

#include <algorithm>
#include <array>

#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "core/config/text_speed.h"
#include "core/ui_calls.h"
#include "script/system_cells.h"
#include "script/variables.h"

namespace {

constexpr int kLocalVarBCount = 20000;  // B20000.. are global and outlive a game
constexpr int kStandingPositions = 5;

constexpr std::array<uint32_t, SysTextColourCount> kDefaultTextColours = {
    0xFFFFFFFF, 0xFFC0C0C0, 0xFFFFFFFF, 0xFFFFFF00, 0xFFFFFFFF, 0xFFFFFF00, 0xFFFFFFFF, 0xFFFFFF00,
};

// Offsets from the screen's middle for n = 1..5 characters, one row per n, at a screen 800 wide
// and at any other width.
constexpr std::array<int32_t, 15> kSpreadAt800 = {
    0, -150, 150, -250, 0, 250, -250, -100, 100, 250, -300, -150, 0, 150, 300,
};
constexpr std::array<int32_t, 15> kSpreadOther = {
    0, -200, 200, -320, 0, 320, -450, -150, 150, 450, -500, -250, 0, 250, 500,
};

// Only the first 20000 B variables are cleared; the system cells are cleared through their own
// helper.
void ClearVariableStores() {
  gVarV.fill(0);
  std::fill(gVarB.begin(), gVarB.begin() + kLocalVarBCount, 0);
  gGameFlags.fill(0);
  ClearSystemVariables();
  gVarD.fill(0);
  gVarR.fill(0);
  for (auto& row : gVarL) row.fill(0);
}

void ResetTextColours() {
  for (int i = 0; i < SysTextColourCount; ++i) {
    // Each configured colour gets a full alpha byte, so 0x00C0C0C0 becomes 0xFFC0C0C0.
    gSystemVariables[SysTextColours + i] =
        static_cast<int32_t>(static_cast<uint32_t>(gConfig[CfgTextColours + i]) | 0xFF000000u);
  }
  // When the first colour has zero red, green and blue, the whole set falls back to the built-in
  // defaults.
  if (static_cast<uint32_t>(gSystemVariables[SysTextColours]) != 0xFF000000u) return;
  for (int i = 0; i < SysTextColourCount; ++i) {
    gSystemVariables[SysTextColours + i] = static_cast<int32_t>(kDefaultTextColours[i]);
  }
}

void ResetTextWindowLayout() {
  const struct {
    int cell;
    int config;
  } layout[] = {
      {SysWindowX, kNormalTextLayout.window_x},
      {SysWindowY, kNormalTextLayout.window_y},
      {SysTextOffsetX, kNormalTextLayout.offset_x},
      {SysTextOffsetY, kNormalTextLayout.offset_y},
      {SysTextAreaWidth, kNormalTextLayout.area_width},
      {SysTextAreaHeight, kNormalTextLayout.area_height},
      {SysCharsPerLine, kNormalTextLayout.chars_per_line},
      {SysTextLines, kNormalTextLayout.lines},
      {SysCharPitch, kNormalTextLayout.pitch},
      {SysLineHeight, kNormalTextLayout.line_height},
      {SysNamePlateX, CfgNamePlateX},
      {SysNamePlateY, CfgNamePlateY},
  };
  // Each layout cell is copied from the configuration entry that is paired with it in the table.
  for (const auto& entry : layout) gSystemVariables[entry.cell] = gConfig[entry.config];
}

}  // namespace

void MirrorLinkedOptions() {
  for (int k = 0; k < 4; ++k) {
    if (gOptionVariables[k] != 0) {
      SetVariable(gOptionVariables[k], gSettings[SettingLinkedOptions + k]);
    }
  }
}

void ResetSpritePositions() {
  // The hook replaces the whole reset, so the y positions and the alphas are not set either.
  if (gResetSpritePositionsTestHook) {
    gResetSpritePositionsTestHook();
    return;
  }
  if (gSpriteXTableMode != 0) {
    std::copy(gSpriteXTable.begin(), gSpriteXTable.end(),
              gSystemVariables.begin() + SysSpriteLayoutX);
  } else {
    // Row n starts at index n(n-1)/2; for two characters on an 800-wide screen, indices 1 and 2
    // give 400 - 150 = 250 and 400 + 150 = 550.
    int32_t middle = gScreenWidth / 2;
    const auto& spread = gScreenWidth == 800 ? kSpreadAt800 : kSpreadOther;
    for (size_t i = 0; i < spread.size(); ++i) {
      gSystemVariables[SysSpriteLayoutX + i] = middle + spread[i];
    }
  }
  std::fill_n(gSystemVariables.begin() + SysSpriteLayoutY, 15, 0);
  std::fill_n(gSystemVariables.begin() + SysSpriteAlpha, kStandingPositions, 255);
}

// SysNamesChanged is set after the clear, so it carries gNamesChanged into the new game.
void ResetGameVariables() {
  ClearVariableStores();
  gConfigTexts[CfgSaveDescription].clear();
  gSystemVariables[SysNamesChanged] = gNamesChanged;
  ResetTextColours();
  ResetSpritePositions();
  ResetTextWindowLayout();
  MirrorLinkedOptions();
  UpdateTextSpeed();
  gUiCalls.ClearBacklog();
}
