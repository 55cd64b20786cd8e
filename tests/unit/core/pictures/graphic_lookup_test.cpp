/*
 * Tests how a picture name is looked up across a PNG folder archive, table archives numbered by
 * name and the loose file beside them, and how existence checks, reports and refused names behave.
 * The fixture writes each source into a temp folder, loads the tables and starts the file layer.
 * TearDown ends the layer and clears the file table and error hook so they do not carry into the
 * next test. Each source holds a different colour, so the first pixel shows which source answered.
 */
#include "core/pictures/graphic_lookup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/script_error.h"
#include "core/archive/archive_file_layer.h"
#include "core/archive/archive_image_encoder.h"
#include "core/archive/archive_tables.h"
#include "core/archive/folder_archive_writer.h"
#include "core/archive/table_archive_writer.h"
#include "core/config/sprite_sets.h"
#include "platform/png_writer.h"
#include "platform/soft_image.h"
#include "temp_dir.h"
#include "test_pictures.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A 2 × 2 picture of one colour (bytes blue, green, red, alpha).
Bytes Flat(uint8_t b, uint8_t g, uint8_t r, uint8_t a = 255) {
  // Four pixels of four bytes each.
  Bytes pixels;
  for (int i = 0; i < 4; ++i) pixels.insert(pixels.end(), {b, g, r, a});
  return pixels;
}

Bytes Codec(const Bytes& pixels) {
  return EncodeArchiveImage(pixels, 2, 2, {true, true});
}

std::string Png(const Bytes& pixels, bool alpha) {
  Bytes png = EncodePng(PixelView{pixels.data(), 2, 2, 8}, alpha);
  return std::string(png.begin(), png.end());
}

// The first pixel of a soft image as B,G,R,A, or empty for -1.
Bytes FirstPixel(int image) {
  if (image == -1) return {};
  int width = 0, height = 0;
  EXPECT_EQ(GetSoftImageSize(image, &width, &height), 0);
  EXPECT_EQ(width, 2);
  const uint8_t* pixels = static_cast<const uint8_t*>(GetImageAddressSoftImage(image));
  Bytes first(pixels, pixels + 4);
  DeleteSoftImage(image);
  return first;
}

// Grey's alpha of 77 shows whether alpha survives loading.
const Bytes kRed = Flat(0, 0, 255), kGreen = Flat(0, 255, 0), kBlue = Flat(255, 0, 0),
            kGrey = Flat(9, 9, 9, 77);

Bytes Pixel(const Bytes& picture) {
  return Bytes(picture.begin(), picture.begin() + 4);
}

class GraphicLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::current_path(dir.Path());
    dir.Write("zt_scr.zlk", WriteScriptArchive({}, false));
    dir.Write("zt_gra.zlk",
              WriteGraphicArchive(
                  {{"bg01", Codec(kGreen)}, {"bg02", Codec(kGreen)}, {"..\\odd", Codec(kGrey)}}));
    dir.Write("ZT_GRA3.ZLK", WriteGraphicArchive({{"BG01", Codec(kBlue)},
                                                  {"bg02", Codec(kBlue)},
                                                  {"Bg02", Codec(kRed)},
                                                  {"broken", Bytes(40, 0xEE)}}));
    dir.Write("zt_pg.zlk", BuildFolderArchive({{"BG01.png", Png(kRed, false)},
                                               {"ch.png", Png(kGrey, true)},
                                               {"bad.png", "not a png"}}));
    dir.Write("odd.png", Png(kGrey, false));
    SetDXArchiveExtension("ZLK");
    Start();
  }
  void TearDown() override {
    EndArchiveFileLayer();
    SetFileOpTable(nullptr);
    SetScriptErrorHook(nullptr);
  }
  void Start() {
    ASSERT_EQ(LoadArchiveTables(), 0);
    StartArchiveFileLayer();
  }
  // Sends script error texts into reports; TearDown removes the hook.
  void CollectReports() {
    SetScriptErrorHook([this](int, std::string_view text) { reports.emplace_back(text); });
  }

  TempDir dir;
  std::vector<std::string> reports;
};

// One source is removed per step, and the layer is ended and restarted around each removal. The
// answer falls from red (PNG) to blue (ZT_GRA3) to green (zt_gra), then to -1, where existence
// turns to 0.
TEST_F(GraphicLookupTest, PngFolderBeatsHigherTableArchiveBeatsLower) {
  struct Step {
    const char* removed;  // before the lookup
    Bytes expected;
  };
  const Step steps[] = {{nullptr, Pixel(kRed)},
                        {"zt_pg.zlk", Pixel(kBlue)},
                        {"ZT_GRA3.ZLK", Pixel(kGreen)},
                        {"zt_gra.zlk", {}}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.removed ? step.removed : "all present");
    if (step.removed) {
      EndArchiveFileLayer();
      std::filesystem::remove(step.removed);
      Start();
    }
    EXPECT_EQ(FirstPixel(LoadGraphic("bg01")), step.expected);
    EXPECT_EQ(GraphicExists("bg01"), step.expected.empty() ? 0 : 1);
  }
}

// ZT_GRA3 holds bg02 (blue) before Bg02 (red), and every spelling finds the blue one. Bg01 finds
// BG01.png in the PNG folder first.
TEST_F(GraphicLookupTest, NamesIgnoreCaseAndTheFirstDuplicateWins) {
  for (const char* name : {"bg02", "BG02", "Bg02"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FirstPixel(LoadGraphic(name)), Pixel(kBlue));
    EXPECT_EQ(FirstPixel(LoadGraphicFlagged(name)), Pixel(kBlue));
  }
  EXPECT_EQ(FirstPixel(LoadGraphic("Bg01")), Pixel(kRed));
  EXPECT_EQ(LoadGraphic("nothing"), -1);
}

TEST_F(GraphicLookupTest, PngPicturesBecomeArgbKeepingTheirAlpha) {
  EXPECT_EQ(FirstPixel(LoadGraphic("ch")), Pixel(kGrey));
  EXPECT_EQ(FirstPixel(LoadGraphic("BG01")), Pixel(kRed));  // no alpha channel: opaque
  // A member that is not a picture yields -1, and the lookup goes on to the table archives.
  EXPECT_EQ(LoadGraphic("bad"), -1);
}

// Forty 0xEE bytes do not decode. The report names the archive in lower case.
TEST_F(GraphicLookupTest, DamagedPicturesAreReportedNotShown) {
  CollectReports();
  EXPECT_EQ(LoadGraphic("broken"), -1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("zt_gra3.zlk: picture at "), std::string::npos) << reports[0];
  EXPECT_EQ(GraphicExists("broken"), 1);  // existence does not decode table pictures
}

// The new archive is written after SetUp, so the tables are loaded again to see it.
TEST_F(GraphicLookupTest, WholePicturesDecodeExactlyAndCutOnesAreRefused) {
  Bytes photo = PhotoLikePicture(40, 30, 5);
  Bytes cut = EncodeArchiveImage(photo, 40, 30, {});
  cut.pop_back();  // its stream runs past the end of the file
  dir.Write("zt_gra2.zlk",
            WriteGraphicArchive({{"photo", EncodeArchiveImage(photo, 40, 30, {})}, {"cut", cut}}));
  Start();
  CollectReports();
  int image = LoadGraphic("photo");
  ASSERT_NE(image, -1);
  int width = 0, height = 0;
  GetSoftImageSize(image, &width, &height);
  EXPECT_EQ(width, 40);
  EXPECT_EQ(height, 30);
  const uint8_t* pixels = static_cast<const uint8_t*>(GetImageAddressSoftImage(image));
  EXPECT_EQ(Bytes(pixels, pixels + photo.size()), photo);
  DeleteSoftImage(image);
  EXPECT_EQ(LoadGraphic("cut"), -1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("stream cut short"), std::string::npos) << reports[0];
}

// Each of the five lookups below adds one report. The backslash name is still found by name in a
// table archive.
TEST_F(GraphicLookupTest, NamesThatWouldLeaveTheFolderAreNeverUsedAsPaths) {
  CollectReports();
  // odd.png lies beside zt_pg.zlk, one folder up from the PNG folder.
  EXPECT_EQ(FirstPixel(LoadGraphic("..\\odd")), Pixel(kGrey));  // the table entry of that name
  EXPECT_EQ(FirstPixel(LoadGraphic("../odd")), Bytes{});
  EXPECT_EQ(LoadGraphic("/etc/passwd"), -1);
  EXPECT_EQ(LoadGraphic("c:odd"), -1);
  EXPECT_EQ(GraphicExists("../odd"), 0);
  ASSERT_EQ(reports.size(), 5u);
  EXPECT_EQ(reports[0], "GRA: picture name refused as a path: ..\\odd");
}

// A # name must match a sprite or background definition without regard to case. S with exactly
// three more characters exists. A PNG member that is not a picture counts as absent, unlike the
// table's broken picture.
TEST_F(GraphicLookupTest, ExistenceRulesInOrder) {
  gSpriteDefs = {"#A1X", "CH_B01", "CH_F01,10,20"};
  gBackgroundDefs = {"#ROOM", "BG_ROOM"};
  struct Case {
    const char* name;
    int exists;
  };
  const Case cases[] = {
      {"", 0},     {"#a1x", 1}, {"#ROOM", 1}, {"#CH_B01", 0}, {"#NONE", 0},
      {"S000", 1}, {"sZZZ", 1}, {"S00", 0},   {"S0000", 0},   {"#S12", 0},
      {"ch", 1},   {"CH", 1},   {"bad", 0},   {"bg02", 1},    {"nothing", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GraphicExists(c.name), c.exists);
  }
}

}  // namespace
