// A slot file is read back from disk, where anything may have happened to it: whatever its string
// block and S cells hold, the load refuses it or applies it, and the page it restores lays out,
// times and draws, without a read outside a table or an arithmetic overflow. The input is the S
// block (4,000 bytes) followed by the start of the string block; the other blocks stay zero.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/sjis.h"
#include "core/archive/archive_tables.h"
#include "core/archive/table_archive_writer.h"
#include "core/config/game_config.h"
#include "core/startup/initialize_game.h"
#include "memory_folder.h"
#include "script/opcodes.h"
#include "script/script_loader.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "script_assembler.h"
#include "ui/backlog/backlog.h"
#include "ui/message/message_layout.h"
#include "ui/message/message_page.h"
#include "ui/message/message_reveal.h"
#include "ui/message/page_glyphs.h"
#include "ui/save/load_game.h"
#include "ui/save/slot_file.h"

namespace {

constexpr size_t kSBlockSize = 4000;

// A title folder with the script "MAIN" that saved games name, and thumbnails of no pixels.
const TempDir& TitleFolder() {
  static const TempDir& folder = []() -> const TempDir& {
    const TempDir& dir = MemoryFolder();
    std::filesystem::current_path(dir.Path());
    ScriptAssembler script;
    for (int i = 0; i < 8; ++i) script.Record(kOpNone);
    dir.Write("zt_scr.zlk", WriteScriptArchive({{"MAIN", script.Build()}}, false));
    LoadArchiveTables();
    LoadScript("MAIN", 0);
    gSaveFolder = (dir.Path() / "save").string();
    std::filesystem::create_directories(dir.Path() / "save");
    gConfig[CfgThumbnailWidth] = 0;
    gConfig[CfgThumbnailHeight] = 0;
    return dir;
  }();
  return folder;
}

// The page and backlog a load leaves go before the next input: each input then frees what it
// took, and the fuzzer's leak check (run after every input that does not) stays rare.
void ForgetPage() {
  StartEmptyPage();
  gPageLines.clear();
  gBacklog.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TempDir& folder = TitleFolder();
  static std::vector<uint8_t> file(SlotFileSize(0, 0));
  std::ranges::fill(file, 0);
  const size_t cells = std::min(size, kSBlockSize);
  std::copy_n(data, cells, file.end() - kSBlockSize);
  std::copy_n(data + cells, std::min(size - cells, kStringBlockSize), file.begin());
  std::ofstream(folder.Path() / "save" / "save01.sav", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  gSystemVariables[SysPlayState] = 1;
  LoadGame(1);
  static const std::string next_line = Sjis("続きの長い文章が窓の端まで届いて次の行へ折り返す。");
  gPendingText = next_line;
  LayoutMessage();
  DrawMessageText(255);
  ForgetPage();
  return 0;
}
