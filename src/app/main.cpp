#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/author_reports.h"
#include "app/command_line.h"
#include "app/frame_shots.h"
#include "app/late_bindings.h"
#include "core/startup/game_main.h"
#include "core/startup/sound_device.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless_backend.h"
#include "platform/sdl_backend.h"
#include "platform/window.h"

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& why) {
  std::fprintf(stderr, "zolt: %s\n", why.c_str());
  return 1;
}

// Chooses the machine under the library: the headless one with its settings, or a real window.
std::string ChooseBackend(const CommandLine& command) {
  if (!command.headless) {
    std::string error;
    std::unique_ptr<Backend> window = MakeSdlBackend(&error);
    if (!window) return "no window can be opened (" + error + "); try --headless";
    SetBackend(std::move(window));
    return {};
  }
  HeadlessOptions options;
  for (const std::string& setting : command.headless_settings) {
    std::string error = ApplyHeadlessSetting(setting, options);
    if (!error.empty()) return error;
  }
  SetBackend(std::make_unique<HeadlessBackend>(std::move(options)));
  gSoundDeviceConfig.kind = AudioDeviceKind::kOffline;
  gSoundDeviceConfig.clock = PlatformClockMillis;
  gSoundDeviceConfig.wav_path = command.audio_out;
  return {};
}

// Makes the output paths of the options absolute from the folder zolt was started in.
void KeepOptionPathsFromHere(CommandLine& command) {
  for (FrameShot& shot : command.shots) shot.path = std::filesystem::absolute(shot.path).string();
  if (!gSoundDeviceConfig.wav_path.empty()) {
    gSoundDeviceConfig.wav_path = std::filesystem::absolute(gSoundDeviceConfig.wav_path).string();
  }
}

// The files the options write: refused before the run when they cannot be, rather than found
// missing after it.
std::string CheckOutputs(const CommandLine& command) {
  for (const FrameShot& shot : command.shots) {
    if (command.frames >= 0 && shot.frame > command.frames) {
      return "--shot " + std::to_string(shot.frame) + " lies past the last frame (--frames " +
             std::to_string(command.frames) + ")";
    }
    std::error_code error;
    fs::path folder = fs::path(shot.path).parent_path();
    if (!fs::is_directory(folder.empty() ? "." : folder, error)) {
      return "--shot " + shot.path + ": no folder " + folder.string();
    }
  }
  if (!command.audio_out.empty()) {
    int file = open(command.audio_out.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) return "--audio-out " + command.audio_out + ": " + std::strerror(errno);
    close(file);
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine command;
  std::string error =
      ParseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc), &command);
  if (!error.empty()) return Fail(error + "\n" + std::string(kUsage));
  if (command.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command.version) {
    std::printf("zolt %s\n", ZOLT_VERSION);
    return 0;
  }
  // The files the options name are read and written from where zolt was started; the title's
  // folder becomes the current one only after that.
  error = CheckOutputs(command);
  if (!error.empty()) return Fail(error);
  error = ChooseBackend(command);
  if (!error.empty()) return Fail(error);
  KeepOptionPathsFromHere(command);
  std::error_code entered;
  std::filesystem::current_path(command.title_dir, entered);
  if (entered) return Fail("cannot enter " + command.title_dir + ": " + entered.message());
  BindLateCalls();
  ReportScriptErrorsToAuthor(command.author || command.headless);

  FrameLoopOptions loop;
  loop.frame_limit = command.frames;
  FrameShots shots(command.shots);
  if (!command.shots.empty()) {
    loop.before_first_frame = [&shots] { shots.BeforeFirstFrame(); };
    SetPresentHook([&shots] { shots.AtPresent(); });
    SetFrameEndHook([&shots](int64_t frame) { shots.AtFrameEnd(frame); });
  }
  std::string failure;
  // Headless runs are authors' checks: they may run beside the game and beside each other.
  int status = WinMain(loop, &failure, !command.headless);
  SetPresentHook({});
  SetFrameEndHook({});
  bool shots_written = shots.AllWritten();
  if (status != 0) return Fail(failure);
  return shots_written ? 0 : 1;
}
