// The test binary's main. Every test starts from the state a new process has, so the binary
// passes run whole as well as one test per process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "common/script_error.h"
#include "core/archive/archive_file_layer.h"
#include "engine_globals.h"
#include "platform/audio_device.h"
#include "platform/back_buffer.h"
#include "platform/date_time.h"
#include "platform/default_font.h"
#include "platform/draw.h"
#include "platform/file_ops.h"
#include "platform/file_services.h"
#include "platform/headless_backend.h"
#include "platform/key_input.h"
#include "platform/single_instance.h"
#include "platform/title_paths.h"
#include "platform/window.h"
#include "platform/window_menu.h"

// The null-terminated POSIX environment array, declared here so Environment can walk it.
extern char** environ;

namespace {

// Entries without '=' are skipped, and a repeated name keeps its last value.
std::map<std::string, std::string> Environment() {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    std::string text(*entry);
    // Splits at the first '=', so "A=b=c" maps A to "b=c".
    size_t equals = text.find('=');
    if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  return variables;
}

// Puts back what the tests may change: the engine's globals, the platform's machine, device and
// settings, the folder and the environment.
class FreshState : public ::testing::EmptyTestEventListener {
 public:
  // Built in main before RUN_ALL_TESTS, so the folder, the environment and the globals are taken
  // before any test runs.
  FreshState() : folder_(std::filesystem::current_path()), environment_(Environment()) {
    // Must come before the first OnTestStart, because RestoreEngineGlobals puts back what this
    // call took.
    KeepEngineGlobals();
  }

  // Runs before every test, the first included, so no test relies on the order tests run in.
  void OnTestStart(const ::testing::TestInfo&) override {
    RestoreEnvironment();
    std::filesystem::current_path(folder_);
    RestoreEngineGlobals();
    EndAudio();
    // Replaces any backend a test installed, with the headless backend and default options.
    SetBackend(std::make_unique<HeadlessBackend>(HeadlessOptions{}));
    InitKeyInput();
    ClearMenu();
    SetRestoreGraphCallback(nullptr);
    ResizeBackBuffer(640, 480);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 255);
    SetDrawBright(255, 255, 255);
    SetDrawMode(DX_DRAWMODE_NEAREST);
    SetFontSize(16);
    SetFixedDateTime(nullptr);
    SeedRandom(1);
    SetScriptErrorHook({});
    EndArchiveFileLayer();
    SetDXArchiveExtension("");
    SetDXArchiveKeyString("");
    SetFileOpTable(&PlainFileOpTable());
    SetFileSystemCalls(nullptr);
    SetWritableFallback({}, {});
    ReleaseSingleInstance();
  }

 private:
  // First unsets variables added since start-up, then writes every saved variable with overwrite
  // on, so changed values come back as well.
  void RestoreEnvironment() const {
    for (const auto& [name, value] : Environment()) {
      if (!environment_.contains(name)) unsetenv(name.c_str());
    }
    for (const auto& [name, value] : environment_) setenv(name.c_str(), value.c_str(), 1);
  }

  std::filesystem::path folder_;
  std::map<std::string, std::string> environment_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleMock(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshState);
  // Append takes ownership of the listener, so it is never deleted here.
  return RUN_ALL_TESTS();
}
