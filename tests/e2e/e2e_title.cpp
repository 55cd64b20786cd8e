/*
 * Builds a throwaway title under a temporary root folder and drives the build tools and the player
 * against it. Pictures and script sources are first written as files and listed; PackPictures and
 * PackScripts then hand those lists to zlk (scripts are compiled by zoltc first), so every Add
 * call must come before its pack. Every child process starts in the root with the XDG config,
 * runtime and data homes pointed inside it, so the registry.ini written by SetRegistry is the one
 * the player sees. Play waits for the player and returns its status and captured output, while the
 * StartPlaying calls return a pid that Stop or Wait must reap; shots, mixes and logs are read back
 * afterwards for the checks.
 */
#include "e2e_title.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "common/sjis.h"
#include "golden_frame.h"
#include "mix_analysis.h"
#include "platform/png_writer.h"
#include "platform/sound_file.h"

extern char** environ;

namespace {

// The pointers point into the strings' own buffers, so `texts` must outlive the result and stay
// unchanged; the closing nullptr ends the list as argv and envp require.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Starts `program` with its arguments and environment; its stdout and stderr go to `output_fd`
// (or nowhere when -1).
pid_t Spawn(const std::string& program, std::vector<std::string> argv, std::vector<std::string> env,
            int output_fd) {
  // The program path also becomes argv[0].
  argv.insert(argv.begin(), program);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Both streams share one descriptor, so stdout and stderr end up interleaved in one file.
  if (output_fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, output_fd, 1);
    posix_spawn_file_actions_adddup2(&actions, output_fd, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = -1;
  std::vector<char*> args = Pointers(argv);
  std::vector<char*> envp = Pointers(env);
  // posix_spawn takes the path as given, with no PATH search, and reports failure through its
  // return value; the pid is reset so callers only need to test for -1.
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), envp.data()) != 0) {
    pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int ExitStatus(pid_t pid) {
  int status = 0;
  // A failed wait or a death by signal, such as the SIGKILL from Stop, gives -1, so a killed run
  // never reads as status 0.
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

E2eTitle::E2eTitle() : title_(root_.Path() / "title") {
  for (const char* folder : {"title", "config/zolt", "runtime", "data", "scripts", "pictures"}) {
    std::filesystem::create_directories(root_.Path() / folder);
  }
  // Sets the mode to 0700, which the XDG base directory spec requires of a runtime directory.
  std::filesystem::permissions(root_.Path() / "runtime", std::filesystem::perms::owner_all);
}

// Later calls to Play, ReadFile and Exists use the new path; the name is relative to the root.
void E2eTitle::MoveFolder(const std::string& utf8_name) {
  std::filesystem::path moved = root_.Path() / utf8_name;
  std::filesystem::rename(title_, moved);
  title_ = moved;
}

std::string E2eTitle::DefaultFields() {
  return "game_name = e2e\n"
         "window_title = e2e テスト\n"
         "registry_key = ZoltE2e\n"
         "registry_section = Title\n"
         "screen_size_preset = 1\n"
         "base_font_size = 20\n";
}

// The fields are written to fields.txt in the root and converted by zlk into the title's config; a
// failure throws with the tool's output.
void E2eTitle::WriteConfig(const std::string& fields) {
  root_.Write("fields.txt", fields);
  ProcessRun run = Tool("zlk", {"make-config", "fields.txt", "title/_CONFIG.ZLK"});
  if (run.status != 0) throw std::runtime_error("make-config: " + run.output);
}

// The source is stored in Shift-JIS; only the compiled name zoltc is expected to produce is
// recorded here, and nothing is packed until PackScripts.
void E2eTitle::AddSource(const std::string& name, const std::string& utf8_source) {
  root_.Write("scripts/" + name + ".S", Sjis(utf8_source));
  scripts_.push_back("compiled/" + name + ".CMP");
}

// zoltc compiles the whole scripts folder, but only the names recorded by AddSource go into the
// archive.
void E2eTitle::PackScripts() {
  root_.Write("_DEF.S", "// no global macros\n");
  std::filesystem::create_directories(root_.Path() / "compiled");
  ProcessRun compile = Tool("zoltc", {"--def", "_DEF.S", "-o", "compiled", "scripts"});
  if (compile.status != 0) throw std::runtime_error("zoltc: " + compile.output);
  std::vector<std::string> args = {"pack-scripts", "title/zt_scr.zlk"};
  args.insert(args.end(), scripts_.begin(), scripts_.end());
  ProcessRun pack = Tool("zlk", args);
  if (pack.status != 0) throw std::runtime_error("pack-scripts: " + pack.output);
}

// The buffer must hold exactly width x height x 4 bytes, e.g. 1,920,000 for 800 x 600; the row
// stride passed on is width x 4.
void E2eTitle::AddPicture(const std::string& name, int width, int height,
                          std::span<const uint8_t> bgra) {
  std::string file = "pictures/" + name + ".png";
  if (bgra.size() != static_cast<size_t>(width) * height * 4 ||
      !WritePng((root_.Path() / file).string(), {bgra.data(), width, height, width * 4}, true)) {
    throw std::runtime_error("cannot write " + file);
  }
  pictures_.push_back(file);
}

void E2eTitle::AddFlatPicture(const std::string& name, int width, int height, uint32_t rgb) {
  AddPicture(name, width, height,
             PictureOf(width, height, [rgb](int, int) { return 0xFF000000u | rgb; }));
}

// Renames both the list entry and the file, so it only has an effect when it comes before
// PackPictures.
void E2eTitle::RenamePicture(const std::string& name, const std::string& new_name) {
  const std::string file = "pictures/" + name + ".png";
  auto found = std::find(pictures_.begin(), pictures_.end(), file);
  if (found == pictures_.end()) throw std::runtime_error("no picture " + name);
  *found = "pictures/" + new_name + ".png";
  std::filesystem::rename(root_.Path() / file, root_.Path() / *found);
}

void E2eTitle::PackPictures() {
  std::vector<std::string> args = {"pack-pictures", "title/zt_gra.zlk"};
  args.insert(args.end(), pictures_.begin(), pictures_.end());
  ProcessRun pack = Tool("zlk", args);
  if (pack.status != 0) throw std::runtime_error("pack-pictures: " + pack.output);
}

// Overwrites input.txt on every call; runs start in the root, so "--input input.txt" finds it
// there.
void E2eTitle::WriteInput(const std::string& lines) const {
  std::ofstream(root_.Path() / "input.txt") << lines;
}

DecodedImage E2eTitle::Shot(const std::string& name) const {
  std::ifstream in(root_.Path() / name, std::ios::binary);
  std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  std::optional<DecodedImage> shot = DecodeImageFile(bytes);
  if (!shot) throw std::runtime_error("no readable shot " + name);
  return *shot;
}

std::string E2eTitle::CompareShot(const std::string& shot, const std::string& golden) const {
  DecodedImage picture = Shot(shot);
  // Decoded pixels are 0xAARRGGBB words: B, G, R, A bytes on this little-endian machine.
  PixelView view{reinterpret_cast<const uint8_t*>(picture.pixels.data()), picture.width,
                 picture.height, picture.width * 4};
  // The tests take an empty string as a match.
  return CompareWithGolden(GoldenPath(golden), view);
}

std::vector<int16_t> E2eTitle::MixLeft(const std::string& name) const {
  std::ifstream in(root_.Path() / name, std::ios::binary);
  std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  std::optional<DecodedSound> mix = DecodeWav(bytes);
  // Only 44.1 kHz stereo is accepted; anything else, or an unreadable file, throws.
  if (!mix || mix->rate != 44100 || mix->channels != 2)
    throw std::runtime_error(name + " is no 44.1 kHz stereo mix");
  return OneChannel(mix->samples, 2);
}

void E2eTitle::SetRegistry(const std::string& section, const std::string& lines) {
  // The text accumulates across calls and the whole file is rewritten each time, so calling twice
  // with one section writes that section header twice.
  registry_ += "[" + section + "]\n" + lines;
  root_.Write("config/zolt/registry.ini", registry_);
}

void E2eTitle::SwitchLogsOn() {
  // Among the logs switched on is the sequence log that LogLines reads as _LOG_SEQ.TXT.
  SetRegistry("Software\\Pellwick\\ZOLT", "ZT_LOG_INIT=1\nZT_LOG_ERR=1\nZT_LOG_SEQ=1\n");
}

// The config limits font lookup to the listed folders and keeps the cache inside the root; it only
// takes effect through Environment once the flag is set.
void E2eTitle::PinFonts() {
  std::string config =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n";
  for (const char* folder : {"ipafont-gothic", "ipafont-mincho", "ipaexfont-gothic", "noto"}) {
    config += "  <dir>/usr/share/fonts/opentype/" + std::string(folder) + "</dir>\n";
  }
  config += "  <cachedir>" + (root_.Path() / "fontcache").string() + "</cachedir>\n</fontconfig>\n";
  root_.Write("fonts.conf", config);
  fonts_pinned_ = true;
}

std::vector<std::string> E2eTitle::Environment() const {
  std::vector<std::string> env;
  // Inherited entries that are set below are dropped, so each of them appears once in the child's
  // environment.
  for (char** entry = environ; *entry; ++entry) {
    std::string_view text(*entry);
    if (text.starts_with("XDG_CONFIG_HOME=") || text.starts_with("XDG_RUNTIME_DIR=") ||
        text.starts_with("XDG_DATA_HOME=") ||
        (fonts_pinned_ && text.starts_with("FONTCONFIG_FILE="))) {
      continue;
    }
    env.emplace_back(text);
  }
  env.push_back("XDG_CONFIG_HOME=" + (root_.Path() / "config").string());
  env.push_back("XDG_RUNTIME_DIR=" + (root_.Path() / "runtime").string());
  env.push_back("XDG_DATA_HOME=" + (root_.Path() / "data").string());
  if (fonts_pinned_) env.push_back("FONTCONFIG_FILE=" + (root_.Path() / "fonts.conf").string());
  return env;
}

pid_t E2eTitle::SpawnInWork(const std::string& program, const std::vector<std::string>& args,
                            const std::string& output) const {
  // The output file is truncated for every spawn.
  int fd = open((root_.Path() / output).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return -1;
  std::error_code ignored;
  std::filesystem::path previous = std::filesystem::current_path();
  // The working directory is process-wide; it is switched only for the spawn so the child inherits
  // the root, which lets relative arguments such as input.txt and shot names resolve there.
  std::filesystem::current_path(root_.Path());
  pid_t pid = Spawn(program, args, Environment(), fd);
  // The error-code overload keeps a failed restore from throwing.
  std::filesystem::current_path(previous, ignored);
  close(fd);
  return pid;
}

ProcessRun E2eTitle::Run(const std::string& program, const std::vector<std::string>& args) const {
  ProcessRun run;
  pid_t pid = SpawnInWork(program, args, "output.txt");
  if (pid < 0) return run;
  // The wait comes first, so output.txt is complete before it is read.
  run.status = ExitStatus(pid);
  std::ifstream in(root_.Path() / "output.txt", std::ios::binary);
  run.output.assign(std::istreambuf_iterator<char>(in), {});
  return run;
}

ProcessRun E2eTitle::Tool(const std::string& tool, const std::vector<std::string>& args) const {
  return Run(std::string(ZOLT_BINARY_DIR) + "/" + tool, args);
}

ProcessRun E2eTitle::Play(const std::vector<std::string>& args) const {
  std::vector<std::string> all = args;
  all.push_back(title_.string());
  // The title folder always goes last, after the caller's arguments.
  return Run(std::string(ZOLT_BINARY_DIR) + "/zolt", all);
}

pid_t E2eTitle::StartPlaying(const std::vector<std::string>& args) const {
  return StartPlayingWith({}, args);
}

pid_t E2eTitle::StartPlayingWith(const std::vector<std::string>& settings,
                                 const std::vector<std::string>& args) const {
  std::vector<std::string> all = args;
  all.push_back(title_.string());
  std::vector<std::string> env = Environment();
  // The extra settings come after the base environment, so a setting for an already present name
  // adds a second entry rather than replacing it; the player's output is thrown away.
  env.insert(env.end(), settings.begin(), settings.end());
  return Spawn(std::string(ZOLT_BINARY_DIR) + "/zolt", all, env, -1);
}

pid_t E2eTitle::StartPlayingInto(const std::string& output,
                                 const std::vector<std::string>& args) const {
  std::vector<std::string> all = args;
  all.push_back(title_.string());
  return SpawnInWork(std::string(ZOLT_BINARY_DIR) + "/zolt", all, output);
}

void E2eTitle::Stop(pid_t pid) {
  // The kill is followed by a wait so the child is reaped.
  kill(pid, SIGKILL);
  ExitStatus(pid);
}

int E2eTitle::Wait(pid_t pid) {
  return ExitStatus(pid);
}

std::string E2eTitle::ReadFile(const std::string& utf8_name) const {
  std::ifstream in(title_ / utf8_name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool E2eTitle::Exists(const std::string& utf8_name) const {
  return std::filesystem::exists(title_ / utf8_name);
}

std::vector<std::string> E2eTitle::LogLines(const std::string& utf8_name) const {
  // Logs are Shift-JIS; a file that cannot be decoded becomes the single line "(not Shift-JIS)".
  std::string text = SjisToUtf8(ReadFile(utf8_name)).value_or("(not Shift-JIS)");
  std::vector<std::string> lines;
  size_t start = 0;
  // Lines end in CR LF; text after the last one is kept with a marker, e.g. "A\r\nB" gives "A" and
  // "B (no CR LF)".
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start) + " (no CR LF)");
  return lines;
}

int MissingPictureReports(const std::string& output, const std::string& picture) {
  int count = 0;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    // "GRA:NAME がない", then its gloss.
    const size_t at = line.find("GRA:");
    // Counts lines such as "zolt: ... GRA:NAME がない (picture ...)"; an empty picture name counts
    // every such line.
    if (!line.starts_with("zolt: ") || at == std::string::npos || !line.ends_with(")")) continue;
    const std::string report = line.substr(at);
    const size_t gloss = report.find(" がない (picture ");
    if (gloss == std::string::npos) continue;
    if (picture.empty() || report.substr(0, gloss) == "GRA:" + picture) ++count;
  }
  return count;
}

int Differences(const DecodedImage& a, const DecodedImage& b) {
  // Only the pixel counts are compared, so 2 x 3 and 3 x 2 images are still compared pixel by
  // pixel.
  if (a.pixels.size() != b.pixels.size()) return -1;
  int count = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] != b.pixels[i];
  return count;
}

uint32_t ShotPixel(const DecodedImage& shot, int x, int y) {
  // In-range results are masked to 24 bits, so this sentinel with its high byte set can never
  // equal a real pixel.
  if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) return 0xDEADBEEF;
  // Alpha is dropped so the result compares directly with 0xRRGGBB constants.
  return shot.pixels[static_cast<size_t>(y) * shot.width + x] & 0xFFFFFF;
}
