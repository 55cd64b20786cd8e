#include "core/pictures/expected_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../stage/report_log.h"
#include "common/sjis.h"
#include "core/archive/archive_image_encoder.h"
#include "core/archive/archive_tables.h"
#include "core/archive/table_archive_writer.h"
#include "platform/soft_image.h"
#include "temp_dir.h"

namespace {

// A picture the archives hold loads unreported, one they lack is reported in the stage's form,
// and the empty name asks for no picture.
TEST(ExpectedPictures, OnlyANamedPictureNoArchiveHoldsIsReported) {
  TempDir dir;
  std::filesystem::current_path(dir.Path());
  dir.Write("zt_scr.zlk", WriteScriptArchive({}, false));
  const std::vector<uint8_t> pixel = {0x30, 0x20, 0x10, 0xFF};
  dir.Write("zt_gra.zlk", WriteGraphicArchive({{"HELD", EncodeArchiveImage(pixel, 1, 1, {})}}));
  ASSERT_EQ(LoadArchiveTables(), 0);
  const struct {
    const char* name;
    bool loads;
    std::vector<std::string> reported;
  } cases[] = {
      {"held", true, {}}, {"GONE", false, {"1 GRA:GONE " + Sjis("がない")}}, {"", false, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReportLog reports;
    const int image = LoadExpectedGraphic(c.name);
    EXPECT_EQ(image != -1, c.loads);
    EXPECT_EQ(reports.lines, c.reported);
    DeleteSoftImage(image);
  }
}

}  // namespace
