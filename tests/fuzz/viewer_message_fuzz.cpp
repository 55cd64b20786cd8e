// The character viewer shows "メッセージ.txt", a file the player writes by hand in the install
// folder: whatever its bytes, they split into lines, the first names the speaker on the plate
// and the rest lay out in the viewer's text window, inside the page's tables.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/message_window.h"
#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "extras/viewer/character_viewer_state.h"
#include "extras/viewer/message_file.h"
#include "memory_folder.h"
#include "platform/soft_image.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "ui/font/font_atlas_file.h"
#include "ui/font/glyph_entries.h"
#include "ui/message/message_page.h"
#include "ui/message/page_glyphs.h"

namespace {

constexpr size_t kMaxText = 8192;

// An install folder to hold the file, and the message font (24 pixels) with its name canvases.
const TempDir& InstallFolder() {
  static const TempDir& folder = []() -> const TempDir& {
    const TempDir& dir = MemoryFolder();
    std::filesystem::current_path(dir.Path());
    setenv("XDG_CONFIG_HOME", (dir.Path() / "config").c_str(), 1);
    gFontSettings.name = Sjis("ＭＳ ゴシック");
    gFontMetrics = {24, 36, 46, 36 * 46 * 2};
    BuildFontAtlas();
    gTextWindowImages.name_canvas.image = MakeARGB8ColorSoftImage(200, 40);
    gCharacterViewer.images[kCvNameCanvas].image = MakeARGB8ColorSoftImage(200, 40);
    gConfig[CfgCharPitch] = 24;
    return dir;
  }();
  return folder;
}

void UseTextWindow() {
  gSystemVariables[SysCharsPerLine] = 10;
  gSystemVariables[SysTextLines] = 3;
  gSystemVariables[SysCharPitch] = 24;
  gSystemVariables[SysLineHeight] = 30;
  gSystemVariables[SysMessageColour] = -1;
  gCharacterViewer.message_lines = {};
  gMessageTime = 0;
  gTextLine = 0;
  gTextColumn = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TempDir& folder = InstallFolder();
  std::string_view bytes(reinterpret_cast<const char*>(data), std::min(size, kMaxText));
  folder.Write("メッセージ.txt", bytes);
  UseTextWindow();
  PollMessageFile(0);

  const std::vector<std::string> lines =
      SplitMessageLines(std::span(data, std::min(size, kMaxText)));
  size_t kept = 0;
  for (const std::string& line : lines) {
    if (line.find('\n') != std::string::npos) __builtin_trap();
    kept += line.size();
  }
  if (kept > bytes.size()) __builtin_trap();
  // The speaker's line goes to the plate, the rest to the window; no file leaves the help.
  if (!lines.empty() &&
      gCharacterViewer.message_lines != std::vector<std::string>(lines.begin() + 1, lines.end()))
    __builtin_trap();
  if (gGlyphCount < 0 || gGlyphCount > kGlyphEntryCount) __builtin_trap();
  // The page's glyph pictures and lines go before the next input: each input then frees what it
  // took, and the fuzzer's leak check (run after every input that does not) stays rare.
  StartEmptyPage();
  gCharacterViewer.message_lines = {};
  return 0;
}
