/*
 * Tests the engine's text-entry fields. MakeKeyInput makes a field with a byte limit and flags,
 * and SetActiveKeyInput sends KeyInputText, KeyInputComposition and key presses to it.
 * CheckKeyInput reports 1 when the field ends and 2 when it is cancelled, and DrawKeyInputString
 * draws it to the back buffer. Text is kept in Shift-JIS, two bytes for each character used here,
 * so limits count those bytes.
 */
#include "platform/key_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/sjis.h"
#include "platform/back_buffer.h"
#include "platform/default_font.h"
#include "platform/draw.h"
#include "platform/input_state.h"
#include "platform/key_codes.h"

namespace {

std::string Text(int field) {
  std::string text;
  EXPECT_EQ(GetKeyInputString(field, &text), 0);
  return text;
}

std::vector<uint8_t> BackBufferBytes() {
  PixelView view = GetBackBufferView();
  return std::vector<uint8_t>(view.pixels,
                              view.pixels + static_cast<size_t>(view.height) * view.pitch);
}

// A full key press, down then up, which moves the cursor or edits the text once.
void Press(int code) {
  InputKey(code, true);
  InputKey(code, false);
}

}  // namespace

TEST(KeyInput, TypesEditsAndEndsWithEnter) {
  int field = MakeKeyInput(12, true, false, false, false);
  KeyInputText("ignored while inactive");
  EXPECT_EQ(Text(field), "");
  ASSERT_EQ(SetActiveKeyInput(field), 0);

  // Seven two-byte characters make 14 bytes, so a limit of 12 keeps six.
  KeyInputText("やまだ太郎さま");  // 14 bytes: the last character does not fit
  EXPECT_EQ(Text(field), Sjis("やまだ太郎さ"));
  Press(kKeyBackspace);
  Press(kKeyLeft);
  Press(kKeyLeft);
  // Backspace leaves 10 bytes, and two Lefts put the cursor between だ and 太.
  KeyInputText("花");  // no room: 10 + 2 = 12 fits
  EXPECT_EQ(Text(field), Sjis("やまだ花太郎"));
  Press(kKeyHome);
  Press(kKeyDelete);
  EXPECT_EQ(Text(field), Sjis("まだ花太郎"));

  KeyInputComposition("はな");
  Press(kKeyReturn);  // taken by the composition
  EXPECT_EQ(CheckKeyInput(field), 0);
  KeyInputText("\xF0\x9F\x98\x80");  // no engine form: refused, ends the composition
  Press(kKeyReturn);
  EXPECT_EQ(CheckKeyInput(field), 1);
  KeyInputText("x");
  // An ended field takes no more text.
  EXPECT_EQ(Text(field), Sjis("まだ花太郎"));
}

TEST(KeyInput, EscCancelsOnlyWhenAllowed) {
  int strict = MakeKeyInput(12, false, false, false, false);
  SetActiveKeyInput(strict);
  Press(kKeyEscape);
  // The second MakeKeyInput argument allows Esc; without it Esc does nothing.
  EXPECT_EQ(CheckKeyInput(strict), 0);
  int lenient = MakeKeyInput(12, true, false, false, false);
  SetActiveKeyInput(lenient);
  Press(kKeyEscape);
  EXPECT_EQ(CheckKeyInput(lenient), 2);
  SetActiveKeyInput(lenient);
  // Activating the field again resets its result to 0.
  EXPECT_EQ(CheckKeyInput(lenient), 0);
}

TEST(KeyInput, FiltersRefuseCharacters) {
  struct Case {
    bool single, digits, wide;
    const char* expected;
  };
  for (Case c : {Case{true, false, false, "a1"}, Case{false, true, false, "1"},
                 Case{false, false, true, "あ"}}) {
    // Only single-byte keeps "a1", digits only keeps "1" and wide only keeps "あ".
    int field = MakeKeyInput(12, true, c.single, c.digits, c.wide);
    SetActiveKeyInput(field);
    KeyInputText("aあ1");
    EXPECT_EQ(Text(field), Sjis(c.expected));
  }
}

TEST(KeyInput, StaleHandlesAreInert) {
  int field = MakeKeyInput(12, true, false, false, false);
  // Re-initialising makes every earlier handle stale.
  InitKeyInput();
  EXPECT_EQ(CheckKeyInput(field), -1);
  std::string text;
  EXPECT_EQ(GetKeyInputString(field, &text), -1);
  EXPECT_EQ(SetActiveKeyInput(field), -1);
  EXPECT_EQ(DeleteKeyInput(field), -1);
  int next = MakeKeyInput(12, true, false, false, false);
  // A new handle differs from the stale one, so the stale handle cannot reach the new field.
  EXPECT_NE(next, field);
  EXPECT_EQ(DeleteKeyInput(next), 0);
  EXPECT_EQ(CheckKeyInput(next), -1);
}

// The field's text with the composition at the cursor, as DrawString draws that text.
TEST(KeyInput, DrawsWhatTheFieldShows) {
  ResizeBackBuffer(200, 40);
  int field = MakeKeyInput(12, true, false, false, false);
  SetActiveKeyInput(field);
  KeyInputText("山田");
  Press(kKeyLeft);
  // With the cursor between 山 and 田, the composition shows there, giving 山や田.
  KeyInputComposition("や");
  ASSERT_EQ(DrawKeyInputString(4, 4, field), 0);
  std::vector<uint8_t> drawn = BackBufferBytes();
  ClearDrawScreen();
  DrawString(4, 4, Sjis("山や田"), 0xFFFFFF);
  EXPECT_EQ(drawn, BackBufferBytes());
  // Guards against both draws drawing nothing.
  EXPECT_NE(drawn, std::vector<uint8_t>(drawn.size(), 0));
  EXPECT_EQ(DrawKeyInputModeString(4, 20), 0);
  EXPECT_EQ(BackBufferBytes(), drawn) << "no mode name";
  DeleteKeyInput(field);
  // A deleted field draws nothing and returns -1.
  EXPECT_EQ(DrawKeyInputString(4, 4, field), -1);
}
