/*
 * Turns a page's message lines into the text the backlog stores and collects its voice names. The
 * steps run in order: join the lines, take the "[cv " tags out into `voices`, merge line-feed
 * runs, then drop every other closed tag. The voice tags have to be taken first, because
 * RemoveTags would erase them with the rest.
 */
#include "ui/backlog/backlog_text.h"

#include <string_view>

#include "common/sjis.h"

namespace {

std::string JoinPageLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    // The first line is kept even when it is empty, but later empty lines are dropped, so {"a",
    // "", "b"} joins to "a\nb".
    if (i > 0 && lines[i].empty()) continue;
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

// Position of the first "[cv " at a character boundary; npos if none.
size_t FindVoiceTag(std::string_view text) {
  for (size_t position = FindAsciiByte(text, '['); position != std::string_view::npos;
       position = FindAsciiByte(text, '[', position + 1)) {
    if (text.substr(position + 1).starts_with("cv ")) return position;
  }
  return std::string_view::npos;
}

void TakeVoiceTags(std::string& text, std::string& voices) {
  constexpr size_t kTagLength = 4;  // "[cv "
  // Each pass searches from the start again, since the previous tag has been erased; names already
  // in `voices` get a comma before the new one.
  for (size_t tag = FindVoiceTag(text); tag != std::string::npos; tag = FindVoiceTag(text)) {
    size_t close = FindAsciiByte(text, ']', tag + kTagLength);
    if (close == std::string::npos) return;
    if (!voices.empty()) voices += ',';
    voices += text.substr(tag + kTagLength, close - tag - kTagLength);
    text.erase(tag, close - tag + 1);
  }
}

void CollapseLineFeeds(std::string& text) {
  // The search resumes at the same place, so "\n\n\n" loses one feed, then another, leaving one.
  for (size_t run = text.find("\n\n"); run != std::string::npos; run = text.find("\n\n", run)) {
    text.erase(run, 1);
  }
}

void RemoveTags(std::string& text) {
  for (size_t open = FindAsciiByte(text, '['); open != std::string::npos;
       open = FindAsciiByte(text, '[', open)) {
    size_t close = FindAsciiByte(text, ']', open + 1);
    if (close == std::string::npos) return;
    text.erase(open, close - open + 1);
  }
}

}  // namespace

std::string BacklogTextOf(const std::vector<std::string>& lines, std::string& voices) {
  std::string text = JoinPageLines(lines);
  TakeVoiceTags(text, voices);
  CollapseLineFeeds(text);
  RemoveTags(text);
  return text;
}
