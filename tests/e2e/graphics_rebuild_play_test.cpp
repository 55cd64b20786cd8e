// A title's stage played headless through a lost drawing device: the device reset the library
// reports, and graphs lost without a word that the frame itself notices. Either way the picture
// after it is the picture before it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "e2e_title.h"
#include "platform/image_file.h"

namespace {

constexpr int kShotFrames[] = {60, 70, 80};

// A composite background of a base and a part, three standing characters, a translucent object
// over them, a translucent colour overlay and the window with a page of text.
class RebuildTitle {
 public:
  RebuildTitle() {
    title_.WriteConfig(E2eTitle::DefaultFields() +
                       "text_window = 24, 30, 20, 3, 600, 120, 100, 40, 560, 100, 20, 10\n");
    title_.AddFlatPicture("BASE", 800, 600, 0x204080);
    title_.AddFlatPicture("PART", 200, 100, 0x30A040);
    title_.AddFlatPicture("CHA", 100, 300, 0xE02020);
    title_.AddFlatPicture("CHB", 100, 300, 0xE0E020);
    title_.AddFlatPicture("CHC", 100, 300, 0x2020E0);
    std::vector<uint8_t> translucent;
    for (int i = 0; i < 120 * 120; ++i) translucent.insert(translucent.end(), {240, 240, 240, 128});
    title_.AddPicture("OBJ", 120, 120, translucent);
    title_.PackPictures();
    // A rule file whose marker line stays, so the hand-written definition after it is kept.
    title_.AddSource("_bgset", "#RULE_BG2\n#ROOM\nBASE\nPART,100,50\n");
    title_.AddSource("_start",
                     "@BG #ROOM,0\n"
                     "@SPR CHA,CHB,CHC,0\n"
                     "@OBJ_SET 0,OBJ,340,200,0\n"
                     "@OVR S0F08,0\n"
                     "描き直しても同じ画面。\n");
    title_.PackScripts();
  }

  // The shots after frames 60, 70 and 80 of a run with the headless setting (none when empty).
  std::vector<DecodedImage> Play(const std::string& setting) {
    std::vector<std::string> args = {"--headless", "--frames", "80"};
    if (!setting.empty()) args.insert(args.end(), {"--headless-setting", setting});
    for (int frame : kShotFrames) {
      args.insert(args.end(), {"--shot", std::to_string(frame) + ":" + ShotName(frame)});
    }
    ProcessRun run = title_.Play(args);
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<DecodedImage> shots;
    for (int frame : kShotFrames) shots.push_back(title_.Shot(ShotName(frame)));
    return shots;
  }

  std::string CompareShot(int frame, const std::string& golden) const {
    return title_.CompareShot(ShotName(frame), golden);
  }

 private:
  static std::string ShotName(int frame) { return "shot" + std::to_string(frame) + ".png"; }

  E2eTitle title_;
};

TEST(GraphicsRebuildPlay, TheStageLooksTheSameAfterALostDevice) {
  RebuildTitle title;
  std::vector<DecodedImage> steady = title.Play("");
  EXPECT_EQ(title.CompareShot(60, "rebuild_stage"), "");
  EXPECT_EQ(Differences(steady[2], steady[0]), 0) << "nothing moves on the page";
  EXPECT_NE(ShotPixel(steady[0], 150, 80), ShotPixel(steady[0], 20, 20)) << "the part shows";

  for (const char* setting : {"fail=device-reset@70", "fail=graphs-lost@70"}) {
    SCOPED_TRACE(setting);
    std::vector<DecodedImage> shots = title.Play(setting);
    for (const DecodedImage& shot : shots) EXPECT_EQ(Differences(shot, steady[0]), 0);
  }
}

}  // namespace
