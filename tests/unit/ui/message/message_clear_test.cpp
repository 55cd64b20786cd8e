/*
 * ClearMessage ends a message page. When a game is in play outside the battle scene, it commits
 * the page lines to the backlog as one page. Tags are stripped from that page, voice names move to
 * a comma-separated speaker line, and the background and standing characters are recorded. It then
 * empties the page and the pending speaker and voices, resets the layout counters, frees glyph
 * pictures and updates the name-plate state. Adding a 301st page drops the oldest 50, and
 * ClearBacklog empties both the backlog and the page.
 */
#include "ui/message/message_clear.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../message_page_fixture.h"
#include "common/routing.h"
#include "core/config/game_config.h"
#include "platform/graph.h"
#include "stage/layers/layer_records.h"
#include "ui/backlog/backlog.h"
#include "ui/message/text_events.h"

namespace {

// A game in play in the script scene over the background "BG01".
class PageCommitTest : public MessagePageTest {
 protected:
  void SetUp() override {
    MessagePageTest::SetUp();
    Sys(SysPlayState) = 1;
    gSceneMode = kSceneScript;
    gBackgroundName = "BG01";
  }

  // Replaces the page with the given lines, each passed through Sjis like the expectations.
  static void SetPage(const std::vector<const char*>& lines) {
    gPageLines.clear();
    for (const char* line : lines) gPageLines.push_back(Sjis(line));
  }
};

BacklogPage PageOf(std::string text) {
  BacklogPage page;
  page.text = std::move(text);
  return page;
}

// One row of the commit table. The expected speaker line is the speaker followed by each voice,
// comma-separated: speaker ミカ with voices a and b gives ミカ,a,b.
struct CommitCase {
  const char* name;
  std::vector<const char*> lines;
  const char* speaker;
  const char* voices_before;  // what the CV command left
  const char* text;           // nullptr: nothing committed
  const char* speaker_line;
};

// Names each parameter in failure messages by its case name instead of dumping its bytes.
void PrintTo(const CommitCase& commit_case, std::ostream* out) {
  *out << commit_case.name;
}

class CommitTableTest : public PageCommitTest, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(CommitTableTest, BacklogPageFromThePage) {
  const CommitCase& c = GetParam();
  SetPage(c.lines);
  gBacklogSpeaker = Sjis(c.speaker);
  gBacklogVoices = c.voices_before;
  ClearMessage();
  if (!c.text) {
    EXPECT_TRUE(gBacklog.empty());
  } else {
    ASSERT_EQ(gBacklog.size(), 1u);
    EXPECT_EQ(gBacklog[0].text, Sjis(c.text));
    EXPECT_EQ(gBacklog[0].speaker, Sjis(c.speaker_line));
    EXPECT_EQ(gBacklog[0].background, "BG01");
    EXPECT_EQ(gBacklog[0].characters, "");
  }
  // In every row, committed or not, the page and the pending speaker and voices end up empty.
  EXPECT_TRUE(gPageLines.empty());
  EXPECT_EQ(gBacklogSpeaker, "");
  EXPECT_EQ(gBacklogVoices, "");
}

// Each lowercase cv tag leaves the text and joins the speaker line in order, after any voices
// already pending. Uppercase [CV c] is removed like any other tag. Empty lines after the first are
// dropped. An unclosed tag stays as text. A ']' that is a trail byte is text. A page left with no
// text after stripping commits nothing.
INSTANTIATE_TEST_SUITE_P(
    Commit, CommitTableTest,
    ::testing::Values(
        CommitCase{"VoiceTagsGoToTheSpeakerLine",
                   {"「あ[cv a]い」", "[cv b]う"},
                   "ミカ",
                   "",
                   "「あい」\nう",
                   "ミカ,a,b"},
        CommitCase{"SpeakerlessLineStartsWithAComma", {"あ[cv a]"}, "", "", "あ", ",a"},
        CommitCase{"VoicesOfTheCommandComeFirst", {"[cv b]う"}, "", "x", "う", ",x,b"},
        CommitCase{"NoVoices", {"あ"}, "ミカ", "", "あ", "ミカ,"},
        CommitCase{"OtherTagsAreRemoved", {"あ[S 255]い[~るび]う[CV c]"}, "", "", "あいう", ","},
        CommitCase{"EmptyLinesAfterTheFirstAreLeftOut", {"あ", "", "い"}, "", "", "あ\nい", ","},
        CommitCase{"UnclosedVoiceTagEndsTheScanAndStays", {"あ[cv a"}, "", "", "あ[cv a", ","},
        CommitCase{"TrailByteBracketIsText", {"ー[cv a]"}, "", "", "ー", ",a"},
        CommitCase{"EmptyPage", {}, "", "", nullptr, ""},
        CommitCase{"PageOfTagsOnly", {"[P][W 10]"}, "", "", nullptr, ""}),
    [](const ::testing::TestParamInfo<CommitCase>& info) { return info.param.name; });

// With play state 0 nothing is committed, but the page and speaker are still cleared. In the
// battle scene nothing is committed either.
TEST_F(PageCommitTest, NoCommitOutsideAGameOrInTheBattle) {
  Sys(SysPlayState) = 0;
  SetPage({"あ"});
  gBacklogSpeaker = "A";
  ClearMessage();
  EXPECT_TRUE(gPageLines.empty());
  EXPECT_EQ(gBacklogSpeaker, "");
  Sys(SysPlayState) = 1;
  gSceneMode = kSceneBattle;
  SetPage({"あ"});
  ClearMessage();
  EXPECT_TRUE(gBacklog.empty());
}

// Starting from 300 pages, the commit leaves 251. Texts 0 to 49 are gone and the new page is last.
TEST_F(PageCommitTest, ThreeHundredAndFirstPageLeaves251) {
  for (int i = 0; i < 300; ++i) gBacklog.push_back(PageOf(std::to_string(i)));
  SetPage({"new"});
  ClearMessage();
  ASSERT_EQ(gBacklog.size(), 251u);
  EXPECT_EQ(gBacklog.front().text, "50");
  EXPECT_EQ(gBacklog.back().text, "new");
}

// In background mode 2 the zoom and target point follow the background name. Only the first
// gSpriteCount character names are listed, followed by gLastSprLine, so C is left out.
TEST_F(PageCommitTest, ZoomedBackgroundAndStandingCharacters) {
  Sys(SysBackgroundMode) = 2;
  Sys(SysBackgroundZoom) = 384;
  Sys(SysBackgroundTargetX) = 100;
  Sys(SysBackgroundTargetY) = -20;
  gSpriteCount = 2;
  gCharacterNames[0] = "A";
  gCharacterNames[1] = "B";
  gCharacterNames[2] = "C";
  gLastSprLine = 17;
  SetPage({"あ"});
  ClearMessage();
  ASSERT_EQ(gBacklog.size(), 1u);
  EXPECT_EQ(gBacklog[0].background, "BG01,384,100,-20");
  EXPECT_EQ(gBacklog[0].characters, "A,B,17");
}

// After a glyph, a sound event and a click tag are laid, every layout counter and flag returns to
// zero and the glyph's picture handle no longer resolves. The reveal delay resets to 255, or to 0
// in skip mode.
TEST_F(PageCommitTest, ClearResetsTheLayoutAndFreesThePictures) {
  gTextSpeed = 180;
  Lay("ア[se a][=]");
  gClickTagState = 1;
  gPageOverflow = 1;
  int graph = gGlyphEntries.graph[0];
  ClearMessage();
  EXPECT_EQ(GetGraphSize(graph, nullptr, nullptr), -1);
  EXPECT_EQ(gGlyphEntries.graph[0], -1);
  EXPECT_EQ(gGlyphEntries.event_code[1], 0);
  EXPECT_EQ(gGlyphCount, 0);
  EXPECT_EQ(gEventSlotCount, 0);
  EXPECT_EQ(gTextLine, 0);
  EXPECT_EQ(gClickTagState, 0);
  EXPECT_EQ(gPageOverflow, 0);
  EXPECT_EQ(gRevealDelay, 255);
  gSkipMode = 1;
  ClearMessage();
  EXPECT_EQ(gRevealDelay, 0);
}

// A shown plate (state 1) is marked 2 and keeps its name until the next text line. With a separate
// name box it is hidden at once and the name is cleared.
TEST_F(PageCommitTest, ShownNamePlateIsMarkedOrHiddenWithASeparateBox) {
  gNamePlateState = 1;
  gSpeakerName = "A";
  ClearMessage();
  EXPECT_EQ(gNamePlateState, 2);
  EXPECT_EQ(gSpeakerName, "A");
  gConfig[CfgSeparateNameBox] = 1;
  gNamePlateState = 1;
  ClearMessage();
  EXPECT_EQ(gNamePlateState, 0);
  EXPECT_EQ(gSpeakerName, "");
}

TEST_F(PageCommitTest, ClearBacklogEmptiesTheBacklogAndThePage) {
  gBacklog.push_back(PageOf("a"));
  SetPage({"b"});
  ClearBacklog();
  EXPECT_TRUE(gBacklog.empty());
  EXPECT_TRUE(gPageLines.empty());
}

}  // namespace
