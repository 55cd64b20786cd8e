/*
 * Builds the files of a MessageTitle: a config whose fields place the message window, name plate,
 * player name and quick buttons, then a background, window and plate picture and three pictures
 * per quick button, all packed at construction. SetScript adds and packs "_start" afterwards.
 * ButtonX and ButtonY turn a button number into screen coordinates from the window origin plus the
 * offset table, and SameShot compares two decoded shots.
 */
#include "message_title.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Button n's x within the window (0 for the buttons the title has no pictures for).
constexpr int kButtonXs[17] = {0, 380, 430, 0, 480, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 530};
// Every button sits on this one row, 114 pixels below the window's top, which is why ButtonY
// ignores its argument.
constexpr int kButtonY = 114;
// Only these button numbers get pictures; their offsets are the nonzero entries of kButtonXs.
constexpr int kButtons[] = {1, 2, 4, 16};

// A box of one colour (0xRRGGBB) and alpha with a light one-pixel edge.
std::vector<uint8_t> Box(int width, int height, uint32_t rgb, uint8_t alpha, uint32_t edge) {
  std::vector<uint8_t> bgra;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bool on_edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      uint32_t colour = on_edge ? edge : rgb;
      // Pixels go out in BGRA byte order, so 0x141830 becomes 0x30, 0x18, 0x14; edge pixels are
      // always opaque whatever alpha is given.
      bgra.insert(bgra.end(), {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                               static_cast<uint8_t>(colour >> 16), on_edge ? uint8_t{255} : alpha});
    }
  }
  return bgra;
}

std::string Fields(const MessageTitle::Defaults& defaults) {
  std::string button_x, button_y;
  // Index 0 of kButtonXs is skipped, so the field lists 16 entries, one per button number 1 to 16.
  for (int n = 1; n <= 16; ++n) {
    button_x += (n > 1 ? ", " : "") + std::to_string(kButtonXs[n]);
    button_y += (n > 1 ? ", " : "") + std::to_string(kButtonY);
  }
  return "game_name = message\n"
         "window_title = message\n"
         "registry_key = ZoltMessageE2e\n"
         "registry_section = Title\n"
         "screen_size_preset = 0\n"
         "base_font_size = 20\n"
         // pitch 24, line height 30, 22 characters on 3 lines; the window at (20, 330), its text
         // area 560 x 100 from (20, 24)
         "text_window = 24, 30, 22, 3, 0, 0, 20, 330, 560, 100, 20, 24\n"
         // the plate at (24, -26) from the window, the name 8 pixels into it
         "name_box = 0, 0, 24, -26, 160, 28, 8, 2\n"
         "player_names = ミナ\n"
         "default_window_opacity = 200\n"
         "quick_button_x = " +
         button_x + "\nquick_button_y = " + button_y +
         "\ndefault_auto_speed = " + std::to_string(defaults.auto_speed) +
         "\ndefault_skip_mode = " + std::to_string(defaults.skip_mode) + "\n";
}

}  // namespace

MessageTitle::MessageTitle(const Defaults& defaults) {
  title_.WriteConfig(Fields(defaults));
  title_.AddFlatPicture("BG01", 640, 480, kBackground);
  title_.AddPicture("sys_tw", kWindowWidth, kWindowHeight,
                    Box(kWindowWidth, kWindowHeight, 0x141830, 255, 0xE6E6F0));
  title_.AddPicture("sys_np", 140, 28, Box(140, 28, 0x5A2828, 255, 0xE6E6F0));
  for (int n : kButtons) {
    char name[16];
    for (auto [suffix, colour] :
         {std::pair{'A', kButtonNormal}, std::pair{'B', kButtonHover}, std::pair{'C', kButtonOn}}) {
      // For example, button 4's hover picture is named SYS_QB04B.
      std::snprintf(name, sizeof name, "SYS_QB%02d%c", n, suffix);
      title_.AddPicture(name, kButtonWidth, kButtonHeight,
                        Box(kButtonWidth, kButtonHeight, colour, 255, 0x202020));
    }
  }
  title_.PackPictures();
}

void MessageTitle::SetScript(const std::string& utf8_source) {
  title_.AddSource("_start", utf8_source);
  title_.PackScripts();
}

int MessageTitle::ButtonX(int n) {
  // For example, ButtonX(16) = 20 + 530 = 550; n must lie in 0..16 to stay inside the table.
  return kWindowX + kButtonXs[n];
}

int MessageTitle::ButtonY(int) {
  return kWindowY + kButtonY;
}

bool SameShot(const DecodedImage& a, const DecodedImage& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}
