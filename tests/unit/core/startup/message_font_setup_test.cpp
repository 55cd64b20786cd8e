/*
 * Tests PrepareMessageFont and FontSetFileMatches. It checks the cell metrics derived from the
 * base size, the default face chosen by gConfig[14], and the conditions under which a stored
 * _FONTSET.ZLK may be reused. FontSet builds such a file: a header of kFontSetHeaderSize bytes
 * holding width, height and face, followed by the atlas slots.
 */
#include "core/startup/message_font_setup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/sjis.h"
#include "core/config/game_config.h"
#include "core/config/registry_settings.h"
#include "temp_dir.h"

namespace {

// A "_FONTSET.ZLK" for a cell of `width` x `height` and a face, holding `slots` atlas slots.
std::string FontSet(int width, int height, const std::string& face, size_t slots) {
  // Byte 0 holds the width, byte 1 the height, and the face starts at byte 2, cut to
  // kFontSetNameSize bytes.
  std::string bytes(kFontSetHeaderSize, '\0');
  bytes[0] = static_cast<char>(width);
  bytes[1] = static_cast<char>(height);
  bytes.replace(2, std::min(face.size(), kFontSetNameSize), face.substr(0, kFontSetNameSize));
  // Each slot takes width*height*2 bytes. A 2 by 3 cell gives 12 bytes per slot, matching the 12
  // set in the metrics below.
  bytes.resize(bytes.size() + slots * static_cast<size_t>(width * height * 2), '\x11');
  return bytes;
}

void UseFont(int base_size, const std::string& face) {
  gFontSettings.name = face;
  gFontMetrics.base_size = base_size;
  PrepareMessageFont();
}

}  // namespace

TEST(MessageFontSetup, CellMetricsAndTheDefaultFace) {
  // gConfig[14] picks the default face: 0 gives the first face checked here, 1 the second.
  gConfig[14] = 0;
  UseFont(18, "");
  EXPECT_EQ(gFontSettings.name, Sjis("ＭＳ 明朝"));
  // A base size of 18 gives a 30 by 40 cell, and 30*40*2 = 2400 bytes per slot.
  EXPECT_EQ(gFontMetrics.cell_width, 30);
  EXPECT_EQ(gFontMetrics.cell_height, 40);
  EXPECT_EQ(gFontMetrics.slot_bytes, 2400);
  gConfig[14] = 1;
  EXPECT_EQ(DefaultMessageFace(), Sjis("ＭＳ ゴシック"));
  // A face that is not empty is kept as given.
  UseFont(18, "Kept");
  EXPECT_EQ(gFontSettings.name, "Kept");
  EXPECT_FALSE(gFontList.empty());
}

TEST(MessageFontSetup, StoredAtlasIsUsedOnlyWhenHeaderAndSizeMatch) {
  TempDir dir;
  std::filesystem::current_path(dir.Path());
  const std::string face = Sjis("ＭＳ ゴシック");
  const std::string long_face(130, 'F');
  const struct {
    const char* what;
    std::string file;
    std::string face;
    bool matches;
  } cases[] = {
      {"whole", FontSet(2, 3, face, kMessageAtlasSlots), face, true},
      {"other width", FontSet(3, 3, face, kMessageAtlasSlots), face, false},
      {"other height", FontSet(2, 4, face, kMessageAtlasSlots), face, false},
      {"other face", FontSet(2, 3, Sjis("ＭＳ 明朝"), kMessageAtlasSlots), face, false},
      {"face prefix", FontSet(2, 3, face.substr(0, 4), kMessageAtlasSlots), face, false},
      {"truncated", FontSet(2, 3, face, kMessageAtlasSlots - 1), face, false},
      {"header only", FontSet(2, 3, face, 0).substr(0, 100), face, false},
      {"long face, first 120 bytes", FontSet(2, 3, long_face, kMessageAtlasSlots),
       long_face + "tail", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("_FONTSET.ZLK", c.file);
    gFontSettings.name = c.face;
    // The metrics every file is checked against: a 2 by 3 cell at 12 bytes per slot.
    gFontMetrics = {-10, 2, 3, 12};
    // Only the first 120 bytes of the face are compared, so the 130-byte face still matches with
    // "tail" added. A prefix of the face, one slot too few, or a bare header does not match.
    EXPECT_EQ(FontSetFileMatches("_FONTSET.ZLK"), c.matches);
  }
  std::filesystem::remove(dir.Path() / "_FONTSET.ZLK");
  // A missing file never matches.
  EXPECT_FALSE(FontSetFileMatches("_FONTSET.ZLK"));
}
