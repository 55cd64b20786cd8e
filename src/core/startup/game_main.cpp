#include "core/startup/game_main.h"

#include <exception>

#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/config/library_settings.h"
#include "core/loop/frame_clock.h"
#include "core/loop/frame_timing.h"
#include "core/stage_calls.h"
#include "core/startup/initialize_game.h"
#include "core/ui_calls.h"
#include "platform/single_instance.h"
#include "platform/title_paths.h"
#include "platform/window.h"

namespace {

void RestoreGraphics() {
  gStageCalls.RestoreGraphicsCallback();
}

// Shows what went wrong as the component library's exception box did (an exception of another
// kind with an empty message), and keeps it as the reason.
void ShowException(std::exception_ptr thrown, std::string* failure) {
  std::string message;
  try {
    std::rethrow_exception(thrown);
  } catch (const std::exception& exception) {
    message = exception.what();
  } catch (...) {
  }
  ShowMessageBox(message);
  // The message is engine text; the reason is said on stderr.
  *failure =
      message.empty() ? "an unknown error ended the game" : SjisToUtf8(message).value_or(message);
}

// Start-up, the loop and the shut-down, once the configuration is read. 1 when the library did
// not start (nothing else may run) or start-up failed.
int PlayTitle(const FrameLoopOptions& loop, std::string* failure) {
  bool exception_shown = false;
  try {
    if (InitializeGame() == 1 && gQuitRequested == 0) {
      *failure = "the window could not be opened";
      return 1;
    }
    SetRestoreGraphCallback(RestoreGraphics);
    MeasureRefreshRate();
    RunFrameLoop(loop);
  } catch (...) {
    ShowException(std::current_exception(), failure);
    exception_shown = true;
  }
  try {
    ShutDownGame();
  } catch (...) {
    ShowException(std::current_exception(), failure);
    exception_shown = true;
  }
  if (!gStartupFailure.empty()) {
    *failure = SjisToUtf8(gStartupFailure).value_or(gStartupFailure);
    if (!gStartupFailureCause.empty()) *failure += " (" + gStartupFailureCause + ")";
    return 1;
  }
  return exception_shown ? 1 : 0;
}

int PlayConfiguredTitle(const FrameLoopOptions& loop, std::string* failure) {
  int config = LoadGameConfig("");
  if (config != kGameConfigRead) {
    *failure = GameConfigFailureText(config);
    return 1;
  }
  ChooseWritableLocation(gGameName, "save");
  if (!ApplyLibrarySettings()) {
    *failure = "the graphics mode " + std::to_string(gScreenWidth) + " x " +
               std::to_string(gScreenHeight) + " cannot be set";
    return 1;
  }
  gUiCalls.BuildWindowMenu(1);
  return PlayTitle(loop, failure);
}

}  // namespace

int WinMain(const FrameLoopOptions& loop, std::string* failure, bool single_instance) {
  if (single_instance && !AcquireSingleInstance("ZOLT_EXEC")) {
    *failure = "another instance is running";
    return 1;
  }
  int status = 1;
  try {
    status = PlayConfiguredTitle(loop, failure);
  } catch (...) {
    // Before the library started: nothing to shut down.
    ShowException(std::current_exception(), failure);
  }
  ReleaseSingleInstance();
  return status;
}
