#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/message_window.h"
#include "common/script_error.h"
#include "common/sjis.h"
#include "core/config/registry_settings.h"
#include "core/loop/screen_mode.h"
#include "platform/open_url.h"
#include "script/command_table.h"
#include "script/instruction.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/layers/layer_names.h"
#include "ui/commands/ui_commands.h"
#include "ui/window/text_window_kind.h"

namespace {

// Only ASCII letters, digits, '-' and '.' count; the cast keeps bytes above 127 from reaching
// isalnum as negative values.
bool IsHostCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

// A host name up to the end, a path, a query, a fragment or a port; "name:" followed by anything
// else is a scheme.
bool BeginsWithHostName(std::string_view address) {
  // For example, "site.test/page" ends its host at '/' and passes. "site.test:8080" passes because
  // a digit follows ':'. "note:x" fails because 'x' follows, and "name:" at the very end fails
  // because nothing follows.
  size_t end = address.find_first_of(":/?#");
  std::string_view host = address.substr(0, end);
  if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostCharacter)) return false;
  if (end == std::string_view::npos || address[end] != ':') return true;
  return end + 1 < address.size() && std::isdigit(static_cast<unsigned char>(address[end + 1]));
}

// Titles write web addresses with or without "http://"; any other scheme is refused (empty).
std::string WebAddress(const std::string& address) {
  std::string upper = ToUpperAscii(address);
  if (upper.starts_with("HTTP://") || upper.starts_with("HTTPS://")) return address;
  if (BeginsWithHostName(address)) return "http://" + address;
  return {};
}

int HandleWindowVisible(InstructionRecord& record) {
  int value = record.U8();
  if (record.Damaged()) return EndDamaged(record);
  gSystemVariables[SysWindowVisible] = value;
  return EndGoOn(record.Slot());
}

int HandleChangeTextWindow(InstructionRecord& record) {
  constexpr int kCells[] = {SysWindowX,       SysWindowY,        SysTextOffsetX, SysTextOffsetY,
                            SysTextAreaWidth, SysTextAreaHeight, SysNamePlateX,  SysNamePlateY,
                            SysClickIconX,    SysClickIconY};
  std::string image = record.Text();
  // All ten values are read, in kCells order, before the damage check, so a damaged record changes
  // neither the image nor any cell.
  int16_t values[std::size(kCells)];
  for (int16_t& value : values) value = record.I16();
  if (record.Damaged()) return EndDamaged(record);
  gCustomWindowImage = image;
  for (size_t i = 0; i < std::size(kCells); ++i) {
    gSystemVariables[static_cast<size_t>(kCells[i])] = values[i];
  }
  // The window kind is switched only after the image and all ten cells hold their new values.
  SetTextWindowKind(kCustomWindow);
  return EndGoOn(record.Slot());
}

int HandleTextWindowMode(InstructionRecord& record) {
  int kind = record.U8();
  if (record.Damaged()) return EndDamaged(record);
  SetTextWindowKind(kind);
  return EndGoOn(record.Slot());
}

int HandleSaveThumbnail(InstructionRecord& record) {
  std::string picture = record.Text();
  if (record.Damaged()) return EndDamaged(record);
  gLayerNames.thumbnail = picture;
  return EndGoOn(record.Slot());
}

int HandleWeb(InstructionRecord& record) {
  std::string address = record.Text();
  if (record.Damaged()) return EndDamaged(record);
  // The game leaves full-screen mode first, so the browser is not opened behind the game screen.
  if (gScreenMode != kWindowMode) SetScreenMode(kWindowMode);
  // An empty operand opens nothing and reports nothing; a refused address becomes empty and is
  // reported when OpenUrl fails.
  if (!address.empty() && !OpenUrl(WebAddress(address))) {
    ReportScriptError(1, Sjis("WEB: 開けないアドレス: ") + address,
                      "the address could not be opened in a browser");
  }
  return EndYield(record.Slot());
}

}  // namespace

void BindScreenCommands() {
  constexpr OpcodeOwner kUi = OpcodeOwner::kUi;
  BindCommandHandler(kUi, kOpWindowVisible, HandleWindowVisible);
  BindCommandHandler(kUi, kOpChangeTextWindow, HandleChangeTextWindow);
  BindCommandHandler(kUi, kOpTextWindowMode, HandleTextWindowMode);
  BindCommandHandler(kUi, kOpSaveThumbnail, HandleSaveThumbnail);
  BindCommandHandler(kUi, kOpWeb, HandleWeb);
}
