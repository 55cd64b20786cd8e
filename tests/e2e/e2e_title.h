#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image_file.h"
#include "temp_dir.h"

// What a run of a tool or of the engine left.
struct ProcessRun {
  int status = -1;     // exit status, -1 when it did not exit normally
  std::string output;  // stdout and stderr together
};

// A small title built in a folder of its own with the project's tools, and the executable run on
// it headless with its own registry, runtime and data folders (XDG_CONFIG_HOME, XDG_RUNTIME_DIR,
// XDG_DATA_HOME), as a player or an author would run it.
class E2eTitle {
 public:
  E2eTitle();

  const std::filesystem::path& Folder() const { return title_; }
  // Renames the built title's folder (UTF-8); the tools' outputs go to the old name, so call it
  // once the title is built.
  void MoveFolder(const std::string& utf8_name);
  // The folder the title folder lies in, where the runs start: the tools' sources and the
  // outputs of a run go there.
  const std::filesystem::path& Work() const { return root_.Path(); }
  std::filesystem::path WriteWork(std::string_view relative,
                                  const std::vector<uint8_t>& bytes) const {
    return root_.Write(relative, bytes);
  }

  // "_CONFIG.ZLK" from a FIELDS text through `zlk make-config`; the default is a small 800 x 600
  // title with its own registry key.
  void WriteConfig(const std::string& fields = DefaultFields());
  static std::string DefaultFields();

  // A script source (UTF-8 here, stored as Shift-JIS as authors write them); PackScripts()
  // compiles the sources with `zoltc` and packs them into "zt_scr.zlk" with `zlk pack-scripts`.
  void AddSource(const std::string& name, const std::string& utf8_source);
  void PackScripts();

  // A picture for the graphic archive, written as PNG from rows of B, G, R, A bytes (alpha kept);
  // AddFlatPicture() is one opaque colour (0xRRGGBB). PackPictures() packs every picture added
  // into "zt_gra.zlk" with `zlk pack-pictures`, under its name.
  void AddPicture(const std::string& name, int width, int height, std::span<const uint8_t> bgra);
  void AddFlatPicture(const std::string& name, int width, int height, uint32_t rgb);
  // Gives a picture added before another name, as an author who misnamed its file would.
  void RenamePicture(const std::string& name, const std::string& new_name);
  void PackPictures();

  // The scripted input (`--input input.txt`) of the next runs.
  void WriteInput(const std::string& lines) const;
  // A `--shot` PNG a run wrote (names are relative to the title's parent folder), decoded;
  // throws when it is missing or unreadable.
  DecodedImage Shot(const std::string& name) const;
  // The shot compared exactly with the reviewed tests/golden/<golden>.png: empty when equal,
  // otherwise why not (see CompareWithGolden).
  std::string CompareShot(const std::string& shot, const std::string& golden) const;

  // The left side of the 44.1 kHz stereo mix a run wrote with `--audio-out NAME`; throws when
  // it is missing or of another form.
  std::vector<int16_t> MixLeft(const std::string& name) const;

  // Adds "NAME=VALUE" lines to a section of the registry file.
  void SetRegistry(const std::string& section, const std::string& lines);
  // The maker's three log switches.
  void SwitchLogsOn();
  // The next runs see only the fonts scripts/setup.sh installs (FONTCONFIG_FILE), so that the
  // installed-font list is the same on every machine.
  void PinFonts();

  // Runs a program in the title's parent folder.
  ProcessRun Run(const std::string& program, const std::vector<std::string>& args) const;
  // Runs a tool of the build (zlk, zoltc) there.
  ProcessRun Tool(const std::string& tool, const std::vector<std::string>& args) const;
  // Runs zolt with the arguments followed by the title folder.
  ProcessRun Play(const std::vector<std::string>& args) const;
  // Starts zolt without waiting, its output going nowhere; Stop() ends it, Wait() waits for its
  // exit status (-1 when it did not exit normally).
  pid_t StartPlaying(const std::vector<std::string>& args) const;
  // As StartPlaying, with settings added to the environment ("NAME=VALUE").
  pid_t StartPlayingWith(const std::vector<std::string>& settings,
                         const std::vector<std::string>& args) const;
  // As StartPlaying, its stdout and stderr going to the file `output` of the title's parent
  // folder; relative paths in `args` are taken from that folder too.
  pid_t StartPlayingInto(const std::string& output, const std::vector<std::string>& args) const;
  static void Stop(pid_t pid);
  static int Wait(pid_t pid);

  // A file of the title folder, as bytes; empty when missing.
  std::string ReadFile(const std::string& utf8_name) const;
  bool Exists(const std::string& utf8_name) const;
  // A log's lines, converted from Shift-JIS to UTF-8, without their CR LF.
  std::vector<std::string> LogLines(const std::string& utf8_name) const;

 private:
  std::vector<std::string> Environment() const;
  // Starts `program` in the title's parent folder, its output going to the file `output` there.
  pid_t SpawnInWork(const std::string& program, const std::vector<std::string>& args,
                    const std::string& output) const;

  TempDir root_;
  std::filesystem::path title_;
  std::vector<std::string> scripts_;
  std::vector<std::string> pictures_;
  std::string registry_;
  bool fonts_pinned_ = false;
};

// The B, G, R, A bytes of a picture whose pixel (x, y) is pixel(x, y), a 0xAARRGGBB word.
template <typename Pixel>
std::vector<uint8_t> PictureOf(int width, int height, Pixel pixel) {
  std::vector<uint8_t> bgra;
  bgra.reserve(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t p = pixel(x, y);
      bgra.insert(bgra.end(), {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8),
                               static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 24)});
    }
  }
  return bgra;
}

// How many lines of a run's output report a missing picture: the named one, or any.
int MissingPictureReports(const std::string& output, const std::string& picture = "");

// Pixels where two shots differ; -1 for shots of other sizes.
int Differences(const DecodedImage& a, const DecodedImage& b);

// The colour (0xRRGGBB) of a pixel of a shot; 0xDEADBEEF outside it.
uint32_t ShotPixel(const DecodedImage& shot, int x, int y);
