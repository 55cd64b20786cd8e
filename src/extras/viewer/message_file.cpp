/*
 * Watches the user's message file by its modification stamp and shows it in the character viewer's
 * text window. PollMessageFile compares the file's stamp with gMessageTime, reads the bytes,
 * splits them with SplitMessageLines and passes the lines to ShowMessageFile. ShowMessageFile
 * draws the first line as the speaker and lays the rest out in the system message colour. Without
 * the file, ShowHelp fills the window with built-in lines and sets gMessageTime to 0, which keeps
 * later polls from drawing the help again.
 */
#include "extras/viewer/message_file.h"

#include <algorithm>
#include <optional>

#include "common/sjis.h"
#include "extras/viewer/character_viewer_state.h"
#include "extras/viewer/viewer_name_plate.h"
#include "platform/file_services.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "ui/message/message_layout.h"
#include "ui/message/speaker_name.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

const std::string& MessageFileName() {
  // Converted once, at the first call, and shared by the stamp query and the read.
  static const std::string name = Sjis("メッセージ.txt");
  return name;
}

void LayOutMessageLines() {
  RelayoutLinesInstant(static_cast<uint32_t>(gSystemVariables[SysMessageColour]),
                       gCharacterViewer.message_lines);
}

void ShowMessageFile(std::vector<std::string> lines) {
  std::vector<std::string>& shown = gCharacterViewer.message_lines;
  // A file with no bytes yields no lines: only a blank speaker name is set, and nothing is laid
  // out.
  if (lines.empty()) {
    ShowSpeakerName(Sjis("　"), kWhite);
    return;
  }
  shown = std::move(lines);
  // An empty first line becomes a full-width space, so the plate is still drawn, because
  // DrawViewerNamePlate hides the plate for an empty name.
  std::string speaker = shown.front().empty() ? Sjis("　") : shown.front();
  DrawViewerNamePlate(speaker, kWhite);
  // The speaker line is dropped before layout, so only the body lines are laid out.
  shown.erase(shown.begin());
  LayOutMessageLines();
}

void ShowHelp() {
  std::string title = Sjis("メッセージ機能の説明");
  ShowSpeakerName(title, kWhite);
  gCharacterViewer.message_lines = {Sjis("インストールフォルダに以下のファイルを作成すると"),
                                    Sjis("『メッセージ．ＴＸＴ 』（拡張子は半角）"),
                                    Sjis("その内容が表示されます。")};
  DrawViewerNamePlate(title, kWhite);
  LayOutMessageLines();
  // With the stamp at 0, a mode 1 poll that again finds no file skips ShowHelp. A file that
  // appears later always loads, because any positive stamp exceeds 0.
  gMessageTime = 0;
}

}  // namespace

std::vector<std::string> SplitMessageLines(std::span<const uint8_t> bytes) {
  std::vector<std::string> lines;
  auto start = bytes.begin();
  while (start != bytes.end()) {
    auto end = std::find(start, bytes.end(), uint8_t{'\n'});
    auto text_end = end;
    // CR is dropped only before an LF: "a\r\nb" gives "a" and "b", while a final "a\r" keeps its
    // CR. "\r\n" alone gives one empty line.
    if (end != bytes.end() && text_end != start && *(text_end - 1) == '\r') --text_end;
    lines.emplace_back(start, text_end);
    start = end == bytes.end() ? end : end + 1;
  }
  return lines;
}

void PollMessageFile(int mode) {
  std::optional<int64_t> stamp = FileModificationTime(MessageFileName());
  if (!stamp) {
    if (mode == 0 || gMessageTime != 0) ShowHelp();
    return;
  }
  // Mode 0 always reads; mode 1 reads only when the stamp is newer than the last one loaded.
  if (mode != 0 && *stamp <= gMessageTime) return;
  // A file that vanishes between the stamp and the read is read again next time.
  std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(MessageFileName());
  if (!bytes) return;
  // The stamp is recorded only after a successful read, so a failed read is retried at the next
  // poll.
  gMessageTime = *stamp;
  ShowMessageFile(SplitMessageLines(*bytes));
}
