/*
 * Tests the name-entry kind of the confirmation dialog and the name storage behind it. The fixture
 * gives four default names in config texts 10 to 13, copies them into texts 0 to 3, sets the entry
 * mode to 1 and opens the dialog, so the entry edits name 1. Helpers feed UTF-8 text to the key
 * input, send a key down and up, read the input field back, and read the title's registry file
 * with "none" for absent values. Results are checked in the config texts, the names-changed flags
 * and the stored NAME values.
 */
#include "ui/screens/name_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/confirm_texts.h"
#include "common/sjis.h"
#include "confirm_dialog_fixture.h"
#include "platform/input_state.h"
#include "platform/key_codes.h"
#include "platform/key_input.h"
#include "platform/registry.h"

namespace {

class NameEntryTest : public ConfirmDialogTest {
 protected:
  void SetUp() override {
    ConfirmDialogTest::SetUp();
    // The default names end in full-width digits, so each one is made of double-byte characters
    // only.
    static const char* const kDigits[] = {"１", "２", "３", "４"};
    for (int i = 0; i < 4; ++i) {
      gConfigTexts[static_cast<size_t>(10 + i)] = Sjis("名前") + Sjis(kDigits[i]);
      gConfigTexts[static_cast<size_t>(i)] = gConfigTexts[static_cast<size_t>(10 + i)];
    }
    gNameEntryMode = 1;
    OpenConfirmDialog("?", kDialogNameEntry);
  }

  static void Type(const std::string& utf8) { KeyInputText(utf8); }
  static void Press(int key) {
    InputKey(key, true);
    InputKey(key, false);
  }
  static std::string Field() {
    std::string text;
    GetKeyInputString(gConfirmDialog.key_input, &text);
    return text;
  }
  static std::string Stored(const char* name) {
    return RegIniFile("DialogTest").ReadString("Main", name, "none");
  }
};

// Return commits the name, which is stored as Shift JIS. The registry is written from NAME2, the
// edited name, through NAME4, while NAME1 keeps its absent "none".
TEST_F(NameEntryTest, AFullWidthNameIsKeptSavedAndSetsTheChangedFlag) {
  Type("山田ソ表");
  Press(kKeyReturn);
  DrawFrame();
  EXPECT_EQ(gConfirmKind, kDialogNone);
  EXPECT_EQ(gConfigTexts[1], Sjis("山田ソ表"));
  EXPECT_EQ(gNamesChanged, 1);
  EXPECT_EQ(gSystemVariables[SysNamesChanged], 1);
  // From the edited name to the fourth.
  EXPECT_EQ(Stored("NAME1"), "none");
  EXPECT_EQ(Stored("NAME2"), Sjis("山田ソ表"));
  EXPECT_EQ(Stored("NAME3"), Sjis("名前３"));
  EXPECT_EQ(Stored("NAME4"), Sjis("名前４"));
}

TEST_F(NameEntryTest, ANameWithAHalfWidthCharacterIsRefusedAndTheFieldEmptied) {
  // Each typed text holds at least one half-width character, including one mixed with a full-width
  // character. Return then keeps the dialog open, the next frame remakes an empty field, and name
  // 1 keeps its default.
  for (const char* typed : {"ab", "Ａb", "b山"}) {
    SCOPED_TRACE(typed);
    Type(typed);
    Press(kKeyReturn);
    DrawFrame();
    EXPECT_EQ(gConfirmKind, kDialogNameEntry);
    DrawFrame();  // the field is made again
    EXPECT_EQ(CheckKeyInput(gConfirmDialog.key_input), 0);
    EXPECT_EQ(Field(), "");
    EXPECT_EQ(gConfigTexts[1], Sjis("名前２"));
  }
  Type("ＡＢ");
  // The OK button sits at the no place, so clicking there with full-width text commits it.
  ClickAt(475, 360);  // OK
  EXPECT_EQ(gConfirmKind, kDialogNone);
  EXPECT_EQ(gConfigTexts[1], Sjis("ＡＢ"));
}

TEST_F(NameEntryTest, EmptyAndEscGiveTheDefaultName) {
  // An empty field, or Esc with typed text, gives the default name from text 11 rather than the
  // name held before. An empty Return leaves the names-changed flag at 0.
  gConfigTexts[1] = Sjis("花子");
  Press(kKeyReturn);
  DrawFrame();
  EXPECT_EQ(gConfirmKind, kDialogNone);
  EXPECT_EQ(gConfigTexts[1], Sjis("名前２"));
  EXPECT_EQ(gNamesChanged, 0);

  gConfigTexts[1] = Sjis("花子");
  OpenConfirmDialog("?", kDialogNameEntry);
  Type("太郎");
  Press(kKeyEscape);
  DrawFrame();
  EXPECT_EQ(gConfirmKind, kDialogNone);
  EXPECT_EQ(gConfigTexts[1], Sjis("名前２"));
  EXPECT_EQ(Stored("NAME2"), Sjis("名前２"));
}

TEST_F(NameEntryTest, SevenFullWidthCharactersKeepSix) {
  // The field keeps six full-width characters, 12 Shift JIS bytes, and drops the seventh.
  Type("あいうえおかき");
  EXPECT_EQ(Field(), Sjis("あいうえおか"));
}

TEST_F(NameEntryTest, TheTypedTextIsDrawnBelowThePanelsMiddle) {
  CloseConfirmDialog();
  std::vector<FlatPicture> pictures = DefaultPictures();
  // The panel is darkened to 0x404040 so that only the typed text can put white pixels in the
  // counted box, 280 to 440 across and 330 to 370 down.
  pictures[0].colour = 0xFF404040;
  InstallPictures(pictures);
  OpenConfirmDialog("", kDialogNameEntry);
  auto white_pixels = [] {
    int white = 0;
    for (int y = 330; y < 370; ++y) {
      for (int x = 280; x < 440; ++x) white += PixelAt(x, y) == 0xFFFFFF;
    }
    return white;
  };
  DrawFrame();
  EXPECT_EQ(white_pixels(), 0);
  Type("山田");
  DrawFrame();
  EXPECT_GT(white_pixels(), 20);
}

TEST_F(NameEntryTest, TheLastNameEditedAloneWritesOnlyNameFour) {
  // With mode 3 the last name was edited, so saving writes only NAME4 and leaves NAME3 absent. The
  // same rule writes NAME2 to NAME4 for mode 1.
  gNameEntryMode = 3;
  gConfigTexts[3] = Sjis("変更");
  SavePlayerNames();
  EXPECT_EQ(Stored("NAME3"), "none");
  EXPECT_EQ(Stored("NAME4"), Sjis("変更"));
  EXPECT_EQ(gNamesChanged, 1);
}

TEST_F(NameEntryTest, DoubleByteOnlyIsDecidedByLeadByteSteps) {
  struct Case {
    std::string text;
    bool accepted;
  };
  // A lead byte steps over its trail byte, so a 0x5C trail byte does not count as half-width. A
  // lone lead byte at the end is refused, and the empty text is accepted.
  const Case cases[] = {
      {Sjis("全角"), true},
      {Sjis("ソ表"), true},  // 0x5C trail bytes
      {"", true},
      {"ab", false},
      {Sjis("Ａ") + "b", false},
      {std::string("\x82", 1), false},  // a lone lead byte runs past the end
  };
  for (const Case& c : cases) EXPECT_EQ(IsDoubleByteOnly(c.text), c.accepted) << c.text;
}

}  // namespace
