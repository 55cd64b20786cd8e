/*
 * Ends the current message page. It resets the page layout state and, while a game is in play
 * outside the battle scene, turns the page's lines into one backlog entry. That entry carries a
 * background field, the speaker joined with the voices, and the standing characters followed by
 * the last sprite line. Afterwards the page lines, speaker and voices are emptied, the backlog is
 * trimmed and the name plate state moves on.
 */
#include "ui/message/message_clear.h"

#include <algorithm>
#include <string>

#include "common/message_state.h"
#include "common/routing.h"
#include "core/config/game_config.h"
#include "core/config/text_speed.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "stage/layers/layer_records.h"
#include "ui/backlog/backlog.h"
#include "ui/backlog/backlog_text.h"
#include "ui/message/message_page.h"
#include "ui/message/page_glyphs.h"

namespace {

int32_t Sys(int cell) {
  return gSystemVariables[cell];
}

std::string BackgroundField() {
  // Background mode 0 stores only the name; any other mode stores "name,zoom,x,y".
  if (Sys(SysBackgroundMode) == 0) return gBackgroundName;
  return gBackgroundName + "," + std::to_string(Sys(SysBackgroundZoom)) + "," +
         std::to_string(Sys(SysBackgroundTargetX)) + "," +
         std::to_string(Sys(SysBackgroundTargetY));
}

std::string CharactersField() {
  if (gSpriteCount == 0) return "";
  std::string names;
  // The clamp keeps the loop within kSpriteSlots names even if the count is larger.
  int count = std::clamp(gSpriteCount, 0, kSpriteSlots);
  for (int slot = 0; slot < count; ++slot) {
    if (slot > 0) names += ',';
    names += gCharacterNames[static_cast<size_t>(slot)];
  }
  // For two characters this gives for example "a,b,12", where the last field is the last sprite
  // line.
  return names + "," + std::to_string(gLastSprLine);
}

void CommitPage() {
  std::string text = BacklogTextOf(gPageLines, gBacklogVoices);
  // A page that yields no backlog text adds no entry.
  if (text.empty()) return;
  gBacklog.push_back({.text = std::move(text),
                      .background = BackgroundField(),
                      .speaker = gBacklogSpeaker + "," + gBacklogVoices,
                      .characters = CharactersField()});
}

}  // namespace

void ClearMessage() {
  StartEmptyPage();
  // Instant text speed (255 and above) or skip mode shows the next page with no delay.
  gRevealDelay = gTextSpeed >= 255 || gSkipMode ? 0 : 255;
  gClickTagState = 0;
  gPageOverflow = 0;
  // This must run before the lines, speaker and voices are cleared below, because CommitPage reads
  // them.
  if (Sys(SysPlayState) != 0 && gSceneMode != kSceneBattle) CommitPage();
  gPageLines.clear();
  gBacklogSpeaker.clear();
  gBacklogVoices.clear();
  TrimBacklog();
  // Plate state 1 with a separate name box clears the name now. Otherwise state 2 keeps the name
  // until TakePendingText clears it when the next line joins.
  if (gNamePlateState != 1) return;
  if (gConfig[CfgSeparateNameBox]) {
    gNamePlateState = 0;
    gSpeakerName.clear();
  } else {
    gNamePlateState = 2;
  }
}
