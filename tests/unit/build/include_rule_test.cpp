#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Headers of the libraries the platform layer wraps. Everything above the platform reaches them
// only through src/platform, so that the engine reads like the library it was written against.
constexpr std::array<std::string_view, 17> kThirdPartyPrefixes = {
    "SDL",      "png",          "pngconf",     "zlib.h",      "zconf.h", "jpeglib.h",
    "jerror.h", "ft2build.h",   "freetype/",   "fontconfig/", "vorbis/", "ogg/",
    "mpg123.h", "libavformat/", "libavcodec/", "libavutil/",  "libsw"};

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
  for (int number = 1; std::getline(in, line); ++number) {
    std::string_view text = line;
    size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) continue;
    text.remove_prefix(start);
    if (!text.starts_with("#include <")) continue;
    text.remove_prefix(10);
    std::string_view header = text.substr(0, text.find('>'));
    if (IsThirdParty(header)) {
      found.push_back(file.string() + ":" + std::to_string(number) + ": " + std::string(header));
    }
  }
  return found;
}

std::vector<std::string> ThirdPartyIncludesOutsidePlatform() {
  const fs::path root = ZOLT_SOURCE_DIR;
  std::vector<std::string> found;
  for (const char* top : {"src", "tools"}) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / top)) {
      if (!entry.is_regular_file()) continue;
      const fs::path relative = fs::relative(entry.path(), root);
      if (*relative.begin() == "src" && *std::next(relative.begin()) == "platform") continue;
      const fs::path extension = entry.path().extension();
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

}  // namespace
