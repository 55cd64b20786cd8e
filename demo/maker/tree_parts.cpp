// The tree of choices' pictures at 1280 × 720 (places as demo/scripts/seltree.S gives them): a
// level picture for the chapters, the chapter's page of choices and each choice's ways on, each
// with its plates and its three companions (_ONM lit, _CLICK pressed, _MASK covering a plate not
// reached); the exit button, the page arrows and the page buttons; and the ways' thumbnails,
// the scenes' own pictures shrunk.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "canvas.h"
#include "pictures.h"
#include "platform/image_file.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr Colour kEdge = WithAlpha(0xC8E8B0, 230);
constexpr Colour kText = Rgb(0xFFFFFF);

// A level: its heading and the plates the engine writes the node texts into.
struct Plate {
  int x;
  int y;
};
struct Level {
  const char* name;
  const char* heading;
  int plate_width;
  int plate_height;
  std::vector<Plate> plates;
};

const Level kLevels[] = {
    {"CP01", "選択の木", 560, 100, {{360, 260}}},
    {"ST_CH1", "第一章　公園の一日", 560, 100, {{360, 250}}},
    {"ST_ND1", "どちらへ行く？", 560, 130, {{360, 180}, {360, 380}}},
    {"ST_ND2", "カラスとの戦い", 560, 130, {{360, 180}, {360, 380}}},
};

Canvas Backdrop(const char* heading) {
  Canvas c(kWidth, kHeight);
  c.VerticalGradient(Rgb(0x0E2A1E), Rgb(0x142040));
  c.Glow(640, 760, 700, WithAlpha(0x50A070, 90));
  // A tree's trunk and boughs behind the plates.
  c.FillRect(628, 140, 24, 580, WithAlpha(0x3A2A1A, 200));
  c.FillTriangle(640, 300, 250, 160, 260, 180, WithAlpha(0x3A2A1A, 160));
  c.FillTriangle(640, 320, 1030, 170, 1020, 190, WithAlpha(0x3A2A1A, 160));
  c.DrawTextCentred(640, 40, heading, 44, kText);
  return c;
}

Canvas LevelPicture(const Level& level) {
  Canvas c = Backdrop(level.heading);
  for (const Plate& p : level.plates) {
    c.FillRoundRect(p.x, p.y, level.plate_width, level.plate_height, 14, kEdge);
    c.FillRoundRect(p.x + 3, p.y + 3, level.plate_width - 6, level.plate_height - 6, 12,
                    WithAlpha(0x1C3A2C, 235));
  }
  return c;
}

// A rounded frame `thickness` wide: the outline with its inside cut out by the inner outline's
// coverage.
Canvas Frame(int width, int height, int thickness, Colour c) {
  Canvas frame(width, height);
  frame.FillRoundRect(0, 0, width, height, 14, c);
  Canvas inside(width, height);
  inside.FillRoundRect(thickness, thickness, width - 2 * thickness, height - 2 * thickness,
                       14 - thickness, Rgb(0xFFFFFF));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t cut = inside.Pixel(x, y) >> 24;
      const uint32_t alpha = (frame.Pixel(x, y) >> 24) * (255 - cut) / 255;
      frame.SetPixel(x, y, WithAlpha(frame.Pixel(x, y), static_cast<uint8_t>(alpha)));
    }
  }
  return frame;
}

// Laid over a plate under the pointer: a warm light that lets the text show through, in a
// bright frame.
Canvas Lit(int width, int height) {
  Canvas c(width, height);
  c.FillRoundRect(0, 0, width, height, 14, WithAlpha(0xFFD070, 60));
  c.Lay(Frame(width, height, 4, Rgb(0xFFE090)), 0, 0);
  return c;
}

Canvas Pressed(int width, int height) {
  Canvas c(width, height);
  c.FillRoundRect(0, 0, width, height, 14, WithAlpha(0xFFFFFF, 140));
  return c;
}

// Over a plate not reached yet: its text is not written, and the cover says so.
Canvas Cover(int width, int height) {
  Canvas c(width, height);
  c.FillRoundRect(0, 0, width, height, 14, WithAlpha(0x101418, 235));
  c.DrawTextCentred(width / 2, (height - 30) / 2, "？？？", 30, Rgb(0x708070));
  return c;
}

Canvas Button(int width, int height, const char* label, bool lit) {
  Canvas c(width, height);
  c.FillRoundRect(0, 0, width, height, 10, kEdge);
  c.FillRoundRect(2, 2, width - 4, height - 4, 9,
                  lit ? WithAlpha(0x58A070, 245) : WithAlpha(0x1C3A2C, 235));
  c.DrawTextCentred(width / 2, (height - 24) / 2, label, 24, kText);
  return c;
}

Canvas Arrow(bool left, bool lit) {
  Canvas c(48, 48);
  const Colour colour = lit ? Rgb(0xFFE090) : kEdge;
  if (left) {
    c.FillTriangle(40, 4, 40, 44, 6, 24, colour);
  } else {
    c.FillTriangle(8, 4, 8, 44, 42, 24, colour);
  }
  return c;
}

std::optional<DecodedImage> ReadPicture(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  return DecodeImageFile(bytes);
}

// A scene's picture shrunk to 160 × 90 by averaging, framed.
std::optional<Canvas> Thumbnail(const std::string& path) {
  constexpr int kThumbWidth = 160;
  constexpr int kThumbHeight = 90;
  std::optional<DecodedImage> scene = ReadPicture(path);
  if (!scene) return {};
  const int step = scene->width / kThumbWidth;
  if (step == 0 || scene->width != kThumbWidth * step || scene->height != kThumbHeight * step)
    return {};
  Canvas picture(scene->width, scene->height);
  for (int y = 0; y < scene->height; ++y) {
    for (int x = 0; x < scene->width; ++x)
      picture.SetPixel(x, y,
                       scene->pixels[static_cast<size_t>(y) * scene->width + x] | 0xFF000000u);
  }
  Canvas c = Shrunk(picture, step);
  const Colour frame = kEdge | 0xFF000000u;
  c.FillRect(0, 0, kThumbWidth, 2, frame);
  c.FillRect(0, kThumbHeight - 2, kThumbWidth, 2, frame);
  c.FillRect(0, 0, 2, kThumbHeight, frame);
  c.FillRect(kThumbWidth - 2, 0, 2, kThumbHeight, frame);
  return c;
}

bool SaveLevel(const Level& level, const std::string& folder) {
  const std::string base = folder + "/" + level.name;
  const int w = level.plate_width;
  const int h = level.plate_height;
  return LevelPicture(level).SavePng(base + ".png") && Lit(w, h).SavePng(base + "_ONM.png") &&
         Pressed(w, h).SavePng(base + "_CLICK.png") && Cover(w, h).SavePng(base + "_MASK.png");
}

bool SaveButtons(const std::string& folder) {
  const std::string base = folder + "/";
  if (!Button(160, 50, "もどる", false).SavePng(base + "ST_EXIT.png") ||
      !Button(160, 50, "もどる", true).SavePng(base + "ST_EXIT_ONM.png") ||
      !Button(160, 50, "もどる", true).SavePng(base + "ST_EXIT_CLICK.png") ||
      !Arrow(true, false).SavePng(base + "PG_L.png") ||
      !Arrow(true, true).SavePng(base + "PG_L_ONM.png") ||
      !Arrow(false, false).SavePng(base + "PG_R.png") ||
      !Arrow(false, true).SavePng(base + "PG_R_ONM.png")) {
    return false;
  }
  for (int page = 1; page <= 10; ++page) {
    const std::string label = std::to_string(page);
    const std::string name = base + "PG_P" + label;
    if (!Button(40, 40, label.c_str(), false).SavePng(name + ".png") ||
        !Button(40, 40, label.c_str(), true).SavePng(name + "_ONM.png")) {
      return false;
    }
  }
  return true;
}

// The ways' scenes, from the pictures the maker drew before: the pond, the hill, the crow flying
// off (the movie's last frame) and the crow with the lunch (the frame animation's last).
bool SaveThumbnails(const std::string& folder) {
  struct Source {
    const char* thumbnail;
    const char* scene;
  };
  const Source sources[] = {{"TH_POND", "BG_POND.png"},
                            {"TH_HILL", "BG_HILL.png"},
                            {"TH_WON", "frames/CROWFLY_050.png"},
                            {"TH_LOST", "frames/LUNCH_12.png"}};
  for (const Source& s : sources) {
    std::optional<Canvas> thumbnail = Thumbnail(folder + "/" + s.scene);
    if (!thumbnail || !thumbnail->SavePng(folder + "/" + s.thumbnail + ".png")) return false;
  }
  return true;
}

}  // namespace

bool MakeTreeParts(const std::string& folder) {
  for (const Level& level : kLevels) {
    if (!SaveLevel(level, folder)) return false;
  }
  return SaveButtons(folder) && SaveThumbnails(folder);
}
