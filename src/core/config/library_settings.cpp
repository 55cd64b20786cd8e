/*
 * Sets up the graphics library before it starts and picks a window factor that fits the game
 * screen, plus a 64-pixel margin, into the desktop's work area.
 */
#include "core/config/library_settings.h"

#include "common/screen_origin.h"
#include "core/archive/archive_file_layer.h"
#include "core/config/game_config.h"
#include "platform/draw.h"
#include "platform/window.h"

double WindowScaleForWorkArea() {
  int width = 0;
  int height = 0;
  GetWorkAreaSize(&width, &height);
  int needed = gScreenHeight + 64;
  if (gConfig[CfgWindowSizing] != 0 || height >= needed) return 1.0;
  // For example, a 600-high screen needs 664, so a 600-high work area gives 600 / 664 ≈ 0.904.
  return static_cast<double>(height) / needed;
}

bool ApplyLibrarySettings() {
  SetDXArchiveExtension("ZLK");
  if (SetGraphMode(gScreenWidth, gScreenHeight, 32, 60) != 0) return false;
  gDisplayWidth = gScreenWidth;
  gDisplayHeight = gScreenHeight;
  SetDrawScreen(DX_SCREEN_BACK);
  SetWindowSizeChangeEnableFlag(gConfig[CfgWindowSizing] != 1, true);
  gWindowScale = WindowScaleForWorkArea();
  if (gWindowScale != 1.0) SetWindowSizeExtendRate(gWindowScale, -1.0);
  ChangeWindowMode(true);
  SetMainWindowText(gWindowTitle);
  return true;
}
