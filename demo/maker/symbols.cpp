// The emotion symbols of "_object": a question card, and one sheet of two cells (a note, a heart)
// that the sub-sprites pick from.
#include <cmath>
#include <string>

#include "canvas.h"
#include "pictures.h"

namespace {

Canvas Card() {
  Canvas c(80, 96);
  c.FillRoundRect(0, 0, 80, 96, 12, Rgb(0xFFFFFF));
  c.FillRoundRect(4, 4, 72, 88, 10, Rgb(0xF0A030));
  c.DrawTextCentred(40, 22, "？", 48, Rgb(0xFFFFFF));
  return c;
}

void Note(Canvas& c, double x) {
  c.FillEllipse(x + 18, 48, 10, 8, Rgb(0x3050C0));
  c.FillRect(static_cast<int>(x) + 25, 14, 4, 34, Rgb(0x3050C0));
  c.FillTriangle(x + 29, 14, x + 44, 24, x + 29, 26, Rgb(0x3050C0));
}

void Heart(Canvas& c, double x) {
  const Colour red = Rgb(0xE04060);
  c.FillEllipse(x + 22, 24, 11, 11, red);
  c.FillEllipse(x + 42, 24, 11, 11, red);
  c.FillTriangle(x + 11, 28, x + 53, 28, x + 32, 54, red);
}

Canvas Sheet() {
  Canvas c(128, 64);
  Note(c, 0);
  Heart(c, 64);
  return c;
}

}  // namespace

bool MakeSymbols(const std::string& folder) {
  return Card().SavePng(folder + "/EMO_CARD.png") && Sheet().SavePng(folder + "/EMO_SHEET.png");
}
