/*
 * Enforces the source tree's include and call rules by scanning the text of the files. Third-party
 * headers may be included only under src/platform; an engine file may include only its own layer's
 * folders and those below it; and a file may not reach a built provider of its own subsystem
 * through that subsystem's late call table. Each rule has a test over the real tree that lists
 * every hit on failure, and a test on a small sample that proves its scan finds a breach. The
 * scans match lines of text and do not run the preprocessor.
 */
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Headers of the libraries the platform layer wraps. Everything above the platform reaches them
// only through src/platform, so that the engine reads like the library it was written against.
constexpr std::array<std::string_view, 18> kThirdPartyPrefixes = {
    "SDL",      "png",          "pngconf",     "zlib.h",      "zconf.h", "jpeglib.h",
    "jerror.h", "ft2build.h",   "freetype/",   "fontconfig/", "vorbis/", "ogg/",
    "mpg123.h", "libavformat/", "libavcodec/", "libavutil/",  "libsw",   "xxhash.h"};

// Prefix matching: "libsw" covers every header whose name starts with it, and "png" covers any
// header whose name starts with png.
bool IsThirdParty(std::string_view header) {
  for (std::string_view prefix : kThirdPartyPrefixes) {
    if (header.starts_with(prefix)) return true;
  }
  return false;
}

// Every `#include <...>` of a third-party header in the file, as "path:line: header".
std::vector<std::string> ThirdPartyIncludes(const fs::path& file) {
  std::vector<std::string> found;
  std::ifstream in(file);
  std::string line;
  // Lines are numbered from 1 so that each hit reads as path:line.
  for (int number = 1; std::getline(in, line); ++number) {
    std::string_view text = line;
    // Leading spaces and tabs are skipped, so an indented include is still caught; only the
    // angle-bracket form is scanned, and a quoted "png.h" is not reported.
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) continue;
    text.remove_prefix(start);
    if (!text.starts_with("#include <")) continue;
    // 10 is the length of "#include <".
    text.remove_prefix(10);
    // Without a closing '>' the find gives npos, and the header becomes the rest of the line.
    std::string_view header = text.substr(0, text.find('>'));
    if (IsThirdParty(header)) {
      found.push_back(file.string() + ":" + std::to_string(number) + ": " + std::string(header));
    }
  }
  return found;
}

// Scans both src and tools below the source folder; only files under src/platform are exempt.
std::vector<std::string> ThirdPartyIncludesOutsidePlatform() {
  const fs::path root = ZOLT_SOURCE_DIR;
  std::vector<std::string> found;
  for (const char* top : {"src", "tools"}) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / top)) {
      if (!entry.is_regular_file()) continue;
      const fs::path relative = fs::relative(entry.path(), root);
      // Only the src/platform subtree is skipped; a platform folder under tools is still scanned.
      if (*relative.begin() == "src" && *std::next(relative.begin()) == "platform") continue;
      const fs::path extension = entry.path().extension();
      // Only .h and .cpp files are scanned; any other file is skipped.
      if (extension != ".h" && extension != ".cpp") continue;
      for (std::string& hit : ThirdPartyIncludes(entry.path())) found.push_back(std::move(hit));
    }
  }
  return found;
}

TEST(IncludeRule, OnlyThePlatformIncludesThirdPartyHeaders) {
  std::vector<std::string> found = ThirdPartyIncludesOutsidePlatform();
  std::string listing;
  for (const std::string& hit : found) listing += hit + "\n";
  EXPECT_TRUE(found.empty()) << listing;
}

TEST(IncludeRule, TheScanFindsAThirdPartyInclude) {
  // The probe is removed before the assertions run, so a failing check does not leave it behind.
  const fs::path file = fs::temp_directory_path() / "zolt_include_rule_probe.cpp";
  {
    std::ofstream out(file);
    out << "#include <vector>\n  #include <SDL.h>\n#include \"png.h\"\n#include "
           "<libavcodec/avcodec.h>\n";
  }
  std::vector<std::string> found = ThirdPartyIncludes(file);
  fs::remove(file);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_TRUE(found[0].ends_with(":2: SDL.h"));
  EXPECT_TRUE(found[1].ends_with(":4: libavcodec/avcodec.h"));
}

// The layers from the bottom; core and script are one layer.
const std::map<std::string, int, std::less<>> kLayerOfFolder = {
    {"common", 0}, {"platform", 1}, {"core", 2},   {"script", 2}, {"sound", 3},
    {"stage", 4},  {"ui", 5},       {"extras", 6}, {"app", 7}};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The src files of the engine, as paths relative to src.
std::vector<fs::path> EngineFiles() {
  // Paths are made relative to src, so the first component of each is the folder that names its
  // layer.
  const fs::path src = fs::path(ZOLT_SOURCE_DIR) / "src";
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
    const fs::path extension = entry.path().extension();
    if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) {
      files.push_back(fs::relative(entry.path(), src));
    }
  }
  return files;
}

// Every engine include of a folder above the file's own layer, as "file: #include "header"".
std::vector<std::string> UpwardIncludes(const fs::path& file, const std::string& text) {
  std::vector<std::string> found;
  // at() throws for a first component that is not in kLayerOfFolder, so every engine file must lie
  // in one of the listed folders, not directly in src.
  const int own = kLayerOfFolder.at(file.begin()->string());
  std::istringstream lines(text);
  constexpr std::string_view kInclude = "#include \"";
  for (std::string line; std::getline(lines, line);) {
    // Unlike the third-party scan, only lines that begin with the quoted include form count; an
    // indented include is not checked here.
    if (!line.starts_with(kInclude)) continue;
    const size_t end = line.find('"', kInclude.size());
    const size_t slash = line.find('/', kInclude.size());
    // A header with no folder, or one whose first slash lies past the closing quote, is skipped.
    if (end == std::string::npos || slash == std::string::npos || slash > end) continue;
    // The folder is the text between the opening quote and the first slash; folders that are not
    // layers are ignored.
    auto folder = kLayerOfFolder.find(line.substr(kInclude.size(), slash - kInclude.size()));
    // Equal layers pass, so a core file may include script; only a strictly higher layer is
    // reported.
    if (folder != kLayerOfFolder.end() && folder->second > own) {
      found.push_back(file.string() + ": " + line.substr(0, end + 1));
    }
  }
  return found;
}

TEST(IncludeRule, EngineFilesIncludeOnlyTheirOwnLayerAndThoseBelow) {
  std::vector<std::string> found;
  for (const fs::path& file : EngineFiles()) {
    std::vector<std::string> hits =
        UpwardIncludes(file, ReadFile(fs::path(ZOLT_SOURCE_DIR) / "src" / file));
    found.insert(found.end(), hits.begin(), hits.end());
  }
  std::string listing;
  for (const std::string& hit : found) listing += hit + "\n";
  EXPECT_TRUE(found.empty()) << listing;
}

TEST(IncludeRule, TheLayerScanFindsASoundFileIncludingTheStage) {
  // sound is layer 3: core (layer 2) is allowed and only the stage include (layer 4) is reported.
  EXPECT_EQ(
      UpwardIncludes("sound/music.cpp",
                     "#include \"core/stage_calls.h\"\n#include \"stage/drawing/draw_screen.h\"\n"),
      std::vector<std::string>{"sound/music.cpp: #include \"stage/drawing/draw_screen.h\""});
}

// The table through which lower layers reach each subsystem, and the one file that fills it.
struct OwnTable {
  std::string folder;
  std::string table;
  std::string bind_file;
};
// The sound entry names no bind file, so no sound file is exempt from the gStageCalls check.
const std::vector<OwnTable> kOwnTables = {
    {"stage", "gStageCalls", "stage/bind_stage_calls.cpp"},
    {"sound", "gStageCalls", ""},
    {"ui", "gUiCalls", "ui/bind_ui_calls.cpp"},
    {"extras", "gExtrasCalls", "extras/bind_extras_calls.cpp"}};

// The slots still unbound because their Part is not built: a subsystem may reach those through
// its own table until the Part lands.
std::set<std::string> UnbuiltSlots() {
  // Unlike ReadNames, a set is used here, so duplicate lines collapse and lookups are by name.
  std::ifstream file(ZOLT_SOURCE_DIR "/tests/unit/app/unbound_slots.txt");
  EXPECT_TRUE(file.is_open());
  std::set<std::string> names;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty()) names.insert(line);
  }
  return names;
}

// Every call a file of a subsystem makes through its own table to a built provider, as
// "file: table.Slot". Inside a subsystem calls are direct.
std::vector<std::string> OwnTableCalls(const fs::path& file, const std::string& text,
                                       const std::set<std::string>& unbuilt) {
  std::vector<std::string> found;
  for (const OwnTable& own : kOwnTables) {
    // A file is checked against a table only when its first folder is that table's subsystem, and
    // the file that fills the table is exempt.
    if (file.begin()->string() != own.folder || file == own.bind_file) continue;
    const std::string prefix = own.table + ".";
    // Searching again from at + 1 reports every occurrence, so two calls to one slot give two
    // hits.
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
      size_t end = at + prefix.size();
      while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
      const std::string call = text.substr(at, end - at);
      // Calls to slots still listed as unbuilt are allowed.
      if (!unbuilt.contains(call)) found.push_back(file.string() + ": " + call);
    }
  }
  return found;
}

TEST(IncludeRule, ASubsystemCallsItsOwnBuiltFunctionsDirectly) {
  const std::set<std::string> unbuilt = UnbuiltSlots();
  std::vector<std::string> found;
  for (const fs::path& file : EngineFiles()) {
    std::vector<std::string> hits =
        OwnTableCalls(file, ReadFile(fs::path(ZOLT_SOURCE_DIR) / "src" / file), unbuilt);
    found.insert(found.end(), hits.begin(), hits.end());
  }
  std::string listing;
  for (const std::string& hit : found) listing += hit + "\n";
  EXPECT_TRUE(found.empty()) << listing;
}

TEST(IncludeRule, TheOwnTableScanFindsAUiFileCallingSaveGameThroughItsTable) {
  const std::string text = "gUiCalls.SaveGame(0);\ngUiCalls.OpenBacklogList();\n";
  // SaveGame is reported and OpenBacklogList, being unbuilt, is not; the bind file and a core file
  // give no hits for the same text.
  const std::set<std::string> unbuilt = {"gUiCalls.OpenBacklogList"};
  EXPECT_EQ(OwnTableCalls("ui/commands/system_commands.cpp", text, unbuilt),
            std::vector<std::string>{"ui/commands/system_commands.cpp: gUiCalls.SaveGame"});
  EXPECT_TRUE(OwnTableCalls("ui/bind_ui_calls.cpp", text, unbuilt).empty());
  EXPECT_TRUE(OwnTableCalls("core/loop/frame_loop.cpp", text, unbuilt).empty());
}

}  // namespace
