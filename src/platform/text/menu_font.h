#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The small sans-serif face the platform draws its own window menu with (the system's menu font
// on the original platform): a Japanese-capable face found through fontconfig, with a simplified
// Chinese one for the characters it lacks (the menu's GBK labels), rendered with FreeType as
// 8-bit coverage.
struct TextBitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;  // width × height, 0..255
};

class MenuFont {
 public:
  explicit MenuFont(int pixel_size);
  ~MenuFont();
  MenuFont(const MenuFont&) = delete;
  MenuFont& operator=(const MenuFont&) = delete;

  // False when no face could be loaded; text then renders empty.
  bool Loaded() const { return face_ != nullptr; }
  // One line of UTF-8 text; the bitmap is the line height high.
  TextBitmap Render(std::string_view utf8) const;

 private:
  // The face that draws a character: the Japanese one unless it lacks it.
  struct FT_FaceRec_* FaceFor(char32_t point) const;

  struct FT_LibraryRec_* library_ = nullptr;
  struct FT_FaceRec_* face_ = nullptr;
  struct FT_FaceRec_* chinese_face_ = nullptr;
};
