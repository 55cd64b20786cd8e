/*
 * Sets up picture viewer tests on top of ViewScreenTest. Open installs a view script and
 * flat-coloured pictures, sets the seen flags and opens gallery view 1. Each helper that acts on
 * the viewer ends with Frame, which draws and then copies gCgViewer's state into a Row, so tests
 * compare whole states after a drawn frame. Open must run before the other helpers, since they
 * click at places in the gallery's layout.
 */
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "../view/view_screen_fixture.h"
#include "extras/view/viewer_branches.h"
#include "extras/viewer/picture_viewer_state.h"
#include "script/variables.h"

// A gallery (view 1, variants from field 1) and the same first entry with LOOP (view 2); every
// picture flat, each its own colour, so a pixel tells which one shows.
class PictureViewerTest : public ViewScreenTest {
 public:
  // One state of the viewer after a click or a frame.
  struct Row {
    // kBase here means the viewer is open but the page's own colour shows at (9, 9), as when a
    // smaller picture leaves that pixel uncovered.
    uint32_t shown;  // the colour at (9, 9) once drawn; 0 closed
    int32_t variant, step, pan_mode, pan_phase, offset_x, offset_y, zoom, centre_x, centre_y;
    // The defaulted comparison checks every field, so EXPECT_EQ on vectors of Rows compares whole
    // states, and PrintTo below prints any Row that differs.
    bool operator==(const Row&) const = default;
  };

 protected:
  // Each colour belongs to one installed picture below; WIDE and WIDEH share kWide, and BASE and
  // LIT share kBase, so the page looks the same lit or not.
  static constexpr uint32_t kA = 0xFFC00000u;
  static constexpr uint32_t kC = 0xFF0000C0u;
  static constexpr uint32_t kTall = 0xFF00A000u;
  static constexpr uint32_t kTall2 = 0xFF00A0A0u;
  static constexpr uint32_t kWide = 0xFFA0A000u;
  static constexpr uint32_t kSmall = 0xFFA000A0u;
  static constexpr uint32_t kFull = 0xFF808080u;
  static constexpr uint32_t kBase = 0xFF101010u;

  // Every name in gCgMasterList is marked seen and then the names in unseen are cleared, so by
  // default only B counts as unseen; an empty list leaves all seen.
  void Open(const std::vector<std::string>& unseen = {"B"}) {
    // View 1 places ten thumbnails in rows of six, 110 apart across and 90 down; each 0:THM line
    // is one entry whose later names are its variants, and MISSING has no installed picture. View
    // 2 holds A, B and C under LOOP:1.
    std::vector<std::string> view = {":VIEW_0",
                                     "{",
                                     "}",
                                     ":VIEW_1",
                                     "{",
                                     "TYPE:0",
                                     "GRA:BASE,LIT",
                                     "SET:1",
                                     "THM_SIZE:100,80",
                                     "1:10,10",
                                     "2:120,10",
                                     "3:230,10",
                                     "4:340,10",
                                     "5:450,10",
                                     "6:560,10",
                                     "7:10,100",
                                     "8:120,100",
                                     "9:230,100",
                                     "10:340,100",
                                     "}",
                                     "0:THM,A,B,MISSING,C",
                                     "0:THM,↑TALL,↑TALL2,A",
                                     "0:THM,◎WIDE,□WIDE",
                                     "0:THM,□SMALL",
                                     "0:THM,→WIDEH",
                                     "0:THM,←WIDEH",
                                     "0:THM,FULL",
                                     "0:THM,↑SMALL",
                                     "0:THM,#CMP",
                                     "0:THM,↓TALL",
                                     "}",
                                     ":VIEW_2",
                                     "{",
                                     "TYPE:0",
                                     "GRA:BASE,LIT",
                                     "SET:1",
                                     "THM_SIZE:100,80",
                                     "LOOP:1",
                                     "1:10,10",
                                     "}",
                                     "0:THM,A,B,C",
                                     "}"};
    // THM matches THM_SIZE and FULL matches the 800 x 600 screen; CBASE and CPART are reached
    // through the composite definitions a test puts in gBackgroundDefs.
    Install(view, {{"BASE", 800, 600, kBase},
                   {"LIT", 800, 600, kBase},
                   {"THM", 100, 80, 0xFF202020u},
                   {"A", 640, 480, kA},
                   {"B", 640, 480, 0xFF444444u},
                   {"C", 640, 480, kC},
                   {"TALL", 800, 1600, kTall},
                   {"TALL2", 800, 1600, kTall2},
                   {"WIDE", 1600, 1200, kWide},
                   {"WIDEH", 1600, 600, kWide},
                   {"SMALL", 200, 100, kSmall},
                   {"FULL", 800, 600, kFull},
                   {"CBASE", 400, 300, 0xFF3050A0u},
                   {"CPART", 100, 100, 0x80F0F000u}});
    for (const std::string& name : gCgMasterList) SetSeenFlag(CgMasterIndex(name));
    for (const std::string& name : unseen) ClearSeenFlag(CgMasterIndex(name));
    OpenView(1);
  }

  friend void PrintTo(const Row& r, std::ostream* out) {
    *out << std::hex << r.shown << std::dec << " variant " << r.variant << " step " << r.step
         << " pan " << r.pan_mode << "/" << r.pan_phase << " offset " << r.offset_x << ","
         << r.offset_y << " zoom " << r.zoom << " centre " << r.centre_x << "," << r.centre_y;
  }

  // Draws a frame and reads the state.
  static Row Frame() {
    // Drawing comes first, so the Row includes what this frame changed, such as a pan offset or a
    // zoom-in step.
    DrawView();
    const CgViewer& v = gCgViewer;
    uint32_t shown = PictureViewerOpen() ? ScreenPixel(9, 9) : 0;
    return {shown,      v.variant_index, v.step, v.pan_mode, v.pan_phase,
            v.offset_x, v.offset_y,      v.zoom, v.centre_x, v.centre_y};
  }
  // A left click where the pointer is, then a frame.
  static Row Click(int buttons = 1) {
    HandleViewClick(buttons);
    return Frame();
  }
  // Entry n (1-based) of view 1 clicked, then a frame.
  static Row OpenEntry(int n) {
    // Aims 5 pixels inside the thumbnail's corner: n = 8 gives column 1 of the second row, so
    // (125, 105) inside the slot at 120,100. Any n above 6 lands on the second row.
    int x = 10 + 110 * ((n - 1) % 6) + 5;
    int y = n <= 6 ? 15 : 105;
    ClickAt(x, y);
    return Frame();
  }
};
