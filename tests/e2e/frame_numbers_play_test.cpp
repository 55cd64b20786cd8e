// `--input` and `--shot` number the same frames, whatever ran before: a message box waiting for a
// key, a picture scroll, a move, a sound's fade-out, the volume coming back with the focus, the
// transition back to the title. An author's click at frame F shows in the shots of F + 1 and
// F + 2 as it does in a run with none of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "e2e_title.h"
#include "input_lines.h"
#include "sound_fixtures.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kBackground1 = 0x204080;
constexpr uint32_t kBackground2 = 0x30A040;
constexpr uint32_t kTall = 0x806020;
constexpr uint32_t kCharacter = 0xE02020;
constexpr uint32_t kBox = 0x808080;
constexpr uint32_t kRate = 22050;
constexpr int kScrollSteps = 60;  // of 32 pixels, at speed 5
constexpr int kClickFrame = 200;

// Pictures, a sound effect, a music track and the confirmation dialog on an 800 x 600 screen; the
// quick save's slot file is a folder, so that a quick save tells its failure in the message box.
class FrameTitle {
 public:
  FrameTitle() {
    title_.WriteConfig(E2eTitle::DefaultFields() +
                       "text_window = 24, 30, 20, 3, 600, 120, 100, 40, 560, 100, 20, 10\n"
                       "default_volumes = 255, 255, 255, 255, 255\n"
                       "quick_save_page = 2\n");
    title_.AddFlatPicture("BG01", 800, 600, kBackground1);
    title_.AddFlatPicture("BG02", 800, 600, kBackground2);
    title_.AddFlatPicture("S000", 800, 600, 0);
    title_.AddFlatPicture("TALL", 800, 600 + 32 * kScrollSteps, kTall);
    title_.AddFlatPicture("CH01", 100, 200, kCharacter);
    title_.AddFlatPicture("sys_panel", 400, 160, 0x202838);
    for (const char* name : {"sys_panel_y1", "sys_panel_y2", "sys_panel_n1", "sys_panel_n2"}) {
      title_.AddFlatPicture(name, 80, 28, 0xA0A0A0);
    }
    title_.PackPictures();
    title_.WriteWork("effects/SE01.ogg", WavBytes(kRate, 1, SineWave(kRate, 441, 8000, kRate)));
    EXPECT_EQ(title_.Tool("zlk", {"pack-folder", "effects", "title/zt_se.zlk"}).status, 0);
    title_.WriteWork("bgm01.wav", WavBytes(kRate, 1, SineWave(kRate, 441, 8000, 10 * kRate)));
    EXPECT_EQ(title_.Tool("zlk", {"pack-music", "title/zt_bgm.zlk", "bgm01.wav"}).status, 0);
    fs::create_directories(title_.Folder() / "save/save11.sav");
  }
  E2eTitle* operator->() { return &title_; }

 private:
  E2eTitle title_;
};

// The page every case ends on, and the page its click goes on to.
const char* const kPage = "ページ。\n@BG BG02,0\n次のページ。\n";

TEST(FrameNumbersPlay, AClickShowsInTheSameShotsAfterEveryKindOfWait) {
  const struct {
    const char* kind;
    std::string start;  // the script up to the page
    std::string input;  // before the click
    int seen_frame;     // a frame that shows the wait, with its pixel (x, y) and colour
    int x, y;
    uint32_t colour;
  } cases[] = {
      {"nothing", "@BG BG01,0\n", "", 100, 5, 5, kBackground1},
      {"a message box", "@BG BG01,0\n", "40 key S\n80 key Return\n", 80, 400, 230, kBox},
      {"a picture scroll", "@SCROLL TALL,0,5\n@BG BG01,0\n", "", 30, 5, 5, kTall},
      {"a character's move", "@BG BG01,0\n@SPR CH01,0\n@MOV_SPR 0,1000,200,0\n", "", 100, 640, 410,
       kCharacter},
      {"an object's move", "@BG BG01,0\n@OBJ_SET 1,CH01,600,300,0\n@OBJ_IN 1,1000,0,300,0\n", "",
       100, 650, 400, kCharacter},
      {"a sound effect's fade-out", "@BG BG01,0\n@SE SE01\n@SEOFF 0\n", "", 100, 5, 5,
       kBackground1},
      {"the volume coming back", "@MUSIC 1\n@BG BG01,0\n", "30 focus off\n60 focus on\n", 100, 5, 5,
       kBackground1},
      {"the way back to the title", "@BG S000,0\n待つ。\n",
       "30 menu 返回标题\n" + Click(45, 300, 350), 100, 5, 5, kBackground1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    FrameTitle title;
    title->AddSource("_start", "!S1=1\n" + c.start + kPage);
    title->AddSource("stitle", std::string("@BG BG01,0\n") + kPage);
    title->PackScripts();
    title->WriteInput(c.input + Click(kClickFrame, 400, 300));
    ProcessRun run =
        title->Play({"--headless", "--frames", std::to_string(kClickFrame + 2), "--input",
                     "input.txt", "--shot", std::to_string(c.seen_frame) + ":seen.png", "--shot",
                     std::to_string(kClickFrame + 1) + ":taken.png", "--shot",
                     std::to_string(kClickFrame + 2) + ":next.png"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ShotPixel(title->Shot("seen.png"), c.x, c.y), c.colour);
    EXPECT_EQ(ShotPixel(title->Shot("taken.png"), 5, 5), kBackground1) << "the click is taken";
    EXPECT_EQ(ShotPixel(title->Shot("next.png"), 5, 5), kBackground2) << "the next page";
  }
}

}  // namespace
