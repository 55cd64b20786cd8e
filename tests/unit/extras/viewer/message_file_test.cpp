/*
 * Tests how the message file is split into lines and polled for the viewer's text window.
 * `SplitMessageLines` cuts bytes at LF, with an optional CR before it. `PollMessageFile` treats
 * the first line as the speaker, drawn into the viewer's name canvas, and the rest as text. Mode 0
 * reads whatever the file's stamp; mode 1 reads only a newer one. A missing file gives three lines
 * of help and resets `gMessageTime` to 0. An empty file blanks the name and keeps the text.
 */
#include "extras/viewer/message_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../../ui/message_page_fixture.h"
#include "common/message_window.h"
#include "core/config/game_config.h"
#include "extras/viewer/character_viewer_state.h"
#include "platform/graph.h"
#include "platform/soft_image.h"

namespace {

std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST(MessageFileLines, SplitAtLineFeedsWithOrWithoutCarriageReturns) {
  struct Case {
    std::string_view bytes;
    std::vector<std::string> lines;
  };
  // Only LF ends a line: a trailing LF adds no empty line, a lone CR stays in the text, and an
  // empty input gives no lines.
  const Case cases[] = {
      {"", {}},
      {"name", {"name"}},
      {"name\r\ntext\r\n", {"name", "text"}},
      {"name\ntext", {"name", "text"}},
      {"\r\n\r\nb", {"", "", "b"}},
      {"a\rb\n", {"a\rb"}},                // a lone CR is text
      {"\x81\r\n\x82", {"\x81", "\x82"}},  // a lead byte cut off by the line end stays as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(SplitMessageLines(Bytes(c.bytes)), c.lines);
  }
}

// The viewer's text window over a three-line message page, in the fixture's title folder.
class MessageFileTest : public MessagePageTest {
 protected:
  void SetUp() override {
    MessagePageTest::SetUp();
    // Both canvases are 200 × 40 soft images, because the speaker is drawn into the viewer's
    // canvas.
    gTextWindowImages.name_canvas.image = MakeARGB8ColorSoftImage(200, 40);
    gCharacterViewer.images[kCvNameCanvas].image = MakeARGB8ColorSoftImage(200, 40);
    gConfig[CfgCharPitch] = 24;
  }

  // Writes the message file with its modification time at `seconds` + `nanoseconds`.
  void WriteMessage(std::string_view utf8, time_t seconds, long nanoseconds = 0) {
    WriteRaw(Sjis(utf8), seconds, nanoseconds);
  }
  void WriteRaw(std::string_view bytes, time_t seconds, long nanoseconds = 0) {
    // The ASSERT returns only from this helper if the stamp cannot be set.
    auto path = dir_.Write("メッセージ.txt", bytes);
    timespec times[2] = {{0, UTIME_OMIT}, {seconds, nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }

  static std::vector<std::string> Shown() { return gCharacterViewer.message_lines; }
  // Whether the viewer's name canvas holds any ink.
  static bool NameCanvasInked() {
    int width = 0;
    int height = 0;
    const uint32_t* pixels =
        GetSoftImagePixels(gCharacterViewer.images[kCvNameCanvas].image, &width, &height);
    for (int i = 0; i < width * height; ++i) {
      if (pixels[i] >> 24) return true;
    }
    return false;
  }
  static std::vector<std::string> Help() {
    return {Sjis("インストールフォルダに以下のファイルを作成すると"),
            Sjis("『メッセージ．ＴＸＴ 』（拡張子は半角）"), Sjis("その内容が表示されます。")};
  }
};

// `gMessageTime` is seconds × 10⁹ + nanoseconds: 1.7 × 10¹⁸ fits in a signed 64-bit value.
TEST_F(MessageFileTest, PresentAtOpeningShowsItsSpeakerAndText) {
  WriteMessage("ミナ\r\nアイ\r\nウエ\r\n", 1'700'000'000);
  PollMessageFile(0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{Sjis("アイ"), Sjis("ウエ")}));
  std::vector<int> lines;
  for (const EntryFields& entry : Entries()) lines.push_back(entry.line);
  // Two glyphs on each of the two text lines.
  EXPECT_EQ(lines, (std::vector<int>{1, 1, 2, 2}));
  EXPECT_TRUE(NameCanvasInked());
  EXPECT_EQ(gNamePlateState, 1);
  EXPECT_EQ(gMessageTime, 1'700'000'000'000'000'000);
  EXPECT_GE(GetGraphSize(gCharacterViewer.images[kCvNameCanvas].graph, nullptr, nullptr), 0);
}

TEST_F(MessageFileTest, EachRewriteWithinOneSecondIsReadAndAnOlderStampIsNot) {
  WriteMessage("A\nア", 1'700'000'000);
  PollMessageFile(0);
  // The second write is 0.3 s later in the same second, and mode 1 still reads it.
  WriteMessage("B\nイ", 1'700'000'000, 300'000'000);
  PollMessageFile(1);
  EXPECT_EQ(Shown(), std::vector<std::string>{Sjis("イ")});
  WriteMessage("C\nウ", 1'700'000'000, 600'000'000);
  PollMessageFile(1);
  EXPECT_EQ(Shown(), std::vector<std::string>{Sjis("ウ")});
  EXPECT_EQ(gMessageTime, 1'700'000'000'600'000'000);

  // This stamp is older than the last one read, so mode 1 keeps "ウ".
  WriteMessage("D\nエ", 1'600'000'000);
  PollMessageFile(1);
  EXPECT_EQ(Shown(), std::vector<std::string>{Sjis("ウ")});
  // Mode 0 reads whatever the stamp.
  PollMessageFile(0);
  EXPECT_EQ(Shown(), std::vector<std::string>{Sjis("エ")});
}

TEST_F(MessageFileTest, HelpShowsWithoutTheFileAndComesBackWhenItIsRemoved) {
  PollMessageFile(0);
  EXPECT_EQ(Shown(), Help());
  EXPECT_EQ(gSpeakerName, Sjis("メッセージ機能の説明"));
  EXPECT_TRUE(NameCanvasInked());

  WriteMessage("ミナ\nア", 1'700'000'000);
  PollMessageFile(1);
  EXPECT_EQ(Shown(), std::vector<std::string>{Sjis("ア")});
  std::filesystem::remove(dir_.Path() / "メッセージ.txt");
  PollMessageFile(1);
  EXPECT_EQ(Shown(), Help());
  EXPECT_EQ(gMessageTime, 0);

  // Once shown, the help is not laid out again every frame.
  gCharacterViewer.message_lines.clear();
  PollMessageFile(1);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(MessageFileTest, EmptyFileBlanksTheNameAndKeepsTheText) {
  WriteMessage("ミナ\nア", 1'700'000'000);
  PollMessageFile(0);
  std::vector<EntryFields> before = Entries();
  // An empty file still has a newer stamp, so it is read; it gives no lines and sets the speaker
  // to a full-width space.
  WriteRaw("", 1'700'000'001);
  PollMessageFile(1);
  EXPECT_EQ(gSpeakerName, Sjis("　"));
  EXPECT_EQ(Shown(), std::vector<std::string>{Sjis("ア")});
  EXPECT_EQ(Entries(), before);
  EXPECT_EQ(gMessageTime, 1'700'000'001'000'000'000);
}

TEST_F(MessageFileTest, AnEmptySpeakerLineShowsAFullWidthSpace) {
  WriteMessage("\nア", 1'700'000'000);
  PollMessageFile(0);
  EXPECT_EQ(gNamePlateState, 1);
  EXPECT_EQ(Shown(), std::vector<std::string>{Sjis("ア")});
}

TEST_F(MessageFileTest, BytesOutsideShiftJisAndAnOverlongLineReachTheLayoutWithoutFault) {
  // 0x81 at the end is a lead byte with nothing after it.
  std::string text = "\xFF\xFE\x80\xA0\x81";  // no Shift-JIS text, a lead byte at the end
  std::string long_line(100'000, 'x');
  WriteRaw("\x81\xFF\n" + text + "\n" + long_line + "\n" + Sjis("ア"), 1'700'000'000);
  PollMessageFile(0);
  // The three lines are the bad-byte line, the 100 000-character line and "ア"; the first line is
  // the speaker.
  EXPECT_EQ(Shown().size(), 3u);
  EXPECT_EQ(Shown()[1].size(), long_line.size());
  // The layout's own limit cuts the text.
  EXPECT_GT(gGlyphCount, 0);
  EXPECT_LE(gGlyphCount, kGlyphEntryCount);
}

}  // namespace
