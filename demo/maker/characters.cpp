// Three standing characters as distinct silhouettes with soft alpha edges, each with three faces
// laid over its body by "_sprset"; a cat placed freely, a star object, a face portrait and Aki
// whole for the battle.
#include <cmath>
#include <string>

#include "canvas.h"
#include "pictures.h"

namespace {

// Every standing body shares this 360 × 640 canvas, and Aki, Ben and Chi each centre their figure
// on x = 180, half this width.
constexpr int kBodyWidth = 360;
constexpr int kBodyHeight = 640;
// A face is 180 × 120; laid at (90, 110) as in AkiInBattle, it spans x = 90 to 270, which is
// centred on the body's x = 180.
constexpr int kFaceWidth = 180;
constexpr int kFaceHeight = 120;
constexpr Colour kSkin = Rgb(0xF8D8C0);

struct Look {
  std::string name;
  Colour hair;
  Colour clothes;
};

// Three fills in order, each covering the last: the hair mass behind, the skin face 10 pixels
// lower over it, then a fringe 60 pixels above the hair's centre over the forehead.
void Head(Canvas& c, double cx, double cy, const Look& look) {
  c.FillEllipse(cx, cy + 10, 110, 120, look.hair);
  c.FillEllipse(cx, cy + 20, 88, 100, kSkin);
  c.FillEllipse(cx, cy - 50, 96, 52, look.hair);
}

Canvas Aki() {
  Look look{"AKI", Rgb(0x6A3020), Rgb(0xE07040)};
  Canvas c(kBodyWidth, kBodyHeight);
  // Aki's long hair is filled first so that the dress and the head drawn after it cover all but
  // its sides.
  c.FillRoundRect(70, 150, 220, 230, 60, look.hair);
  c.FillTriangle(180, 230, 40, 640, 320, 640, look.clothes);
  c.FillEllipse(180, 250, 70, 30, Rgb(0xFFFFFF));
  Head(c, 180, 140, look);
  return c;
}

Canvas Ben() {
  Look look{"BEN", Rgb(0x202838), Rgb(0x3060B0)};
  Canvas c(kBodyWidth, kBodyHeight);
  c.FillRoundRect(50, 250, 260, 390, 70, look.clothes);
  // A darker stripe from x = 165 to 195, so centred on x = 180, runs down the middle of Ben's
  // coat.
  c.FillRect(165, 250, 30, 390, Rgb(0x20407A));
  Head(c, 180, 140, look);
  return c;
}

Canvas Chi() {
  Look look{"CHI", Rgb(0xB0B0B8), Rgb(0x409060)};
  Canvas c(kBodyWidth, kBodyHeight);
  // Chi's head sits 20 pixels lower than the others', and the hat is drawn after it so that its
  // brim at y = 110 covers the top of the hair.
  c.FillTriangle(180, 200, 20, 640, 340, 640, look.clothes);
  Head(c, 180, 160, look);
  c.FillTriangle(180, 0, 90, 110, 270, 110, Rgb(0x6040A0));
  c.FillEllipse(180, 110, 120, 16, Rgb(0x6040A0));
  return c;
}

enum class Mood { kNormal, kSmile, kSad };

// A face laid over a body's head: eyes, brows and mouth on a transparent field.
Canvas Face(Mood mood) {
  Canvas c(kFaceWidth, kFaceHeight);
  const Colour eye = Rgb(0x302020);
  const Colour mouth = Rgb(0xC04040);
  if (mood == Mood::kSmile) {
    // Each smiling eye is a dark ellipse with a skin ellipse 6 pixels lower over its bottom,
    // leaving only an upward arc; the mouth gets the same treatment.
    for (double x : {55.0, 125.0}) {
      c.FillEllipse(x, 50, 16, 12, eye);
      c.FillEllipse(x, 56, 18, 12, kSkin);
    }
    c.FillEllipse(90, 90, 24, 16, mouth);
    c.FillEllipse(90, 82, 26, 10, kSkin);
  } else {
    for (double x : {55.0, 125.0}) c.FillEllipse(x, 50, 9, 13, eye);
    c.FillRoundRect(75, 92, 30, 5, 2, mouth);
  }
  if (mood == Mood::kSad) {
    // The brows are thin wedges mirrored about x = 90, each running from y = 24 at its outer end
    // to about y = 30–34 at its inner end.
    c.FillTriangle(36, 24, 74, 30, 72, 34, eye);
    c.FillTriangle(144, 24, 106, 30, 108, 34, eye);
  }
  return c;
}

Canvas Cat() {
  Canvas c(220, 180);
  const Colour fur = Rgb(0x404048);
  c.FillEllipse(120, 130, 80, 45, fur);
  c.FillEllipse(60, 80, 45, 42, fur);
  c.FillTriangle(22, 60, 30, 10, 56, 44, fur);
  c.FillTriangle(98, 60, 90, 10, 64, 44, fur);
  c.FillRoundRect(185, 60, 16, 90, 8, fur);
  c.FillEllipse(46, 78, 6, 8, Rgb(0xF0E060));
  c.FillEllipse(76, 78, 6, 8, Rgb(0xF0E060));
  return c;
}

Canvas Star() {
  Canvas c(120, 120);
  c.Glow(60, 60, 60, WithAlpha(0xFFF0A0, 160));
  double points[10][2];
  for (int i = 0; i < 10; ++i) {
    // Even indices are the five tips at radius 52 and odd ones the notches at 22; the angle steps
    // by 36° from −90°, so point 0 is straight up at (60, 10).
    double r = i % 2 == 0 ? 52 : 22;
    double a = -M_PI / 2 + i * M_PI / 5;
    points[i][0] = 60 + r * std::cos(a);
    points[i][1] = 62 + r * std::sin(a);
  }
  // Ten triangles fanned from the centre across each neighbouring pair fill the star; the % 10
  // joins point 9 back to point 0.
  for (int i = 0; i < 10; ++i) {
    const double* p = points[i];
    const double* q = points[(i + 1) % 10];
    c.FillTriangle(60, 62, p[0], p[1], q[0], q[1], Rgb(0xFFD030));
  }
  return c;
}

// The face shown beside the text while Aki speaks.
Canvas AkiPortrait() {
  Canvas c(200, 200);
  Look look{"AKI", Rgb(0x6A3020), Rgb(0xE07040)};
  c.FillRoundRect(4, 4, 192, 192, 16, WithAlpha(0x203050, 200));
  Head(c, 100, 100, look);
  c.FillEllipse(72, 112, 10, 8, Rgb(0x302020));
  c.FillEllipse(128, 112, 10, 8, Rgb(0x302020));
  c.FillEllipse(100, 150, 18, 10, Rgb(0xC04040));
  return c;
}

bool SaveWithFaces(const std::string& folder, const std::string& name, const Canvas& body) {
  // For folder "out" and name "AKI" this gives out/CH_AKI_BODY.png, then FN, FS and FD for the
  // normal, smiling and sad faces.
  std::string base = folder + "/CH_" + name + "_";
  return body.SavePng(base + "BODY.png") && Face(Mood::kNormal).SavePng(base + "FN.png") &&
         Face(Mood::kSmile).SavePng(base + "FS.png") && Face(Mood::kSad).SavePng(base + "FD.png");
}

// Aki as the battle shows her: one picture, her body with the normal face where "_sprset" lays it.
Canvas AkiInBattle() {
  Canvas c = Aki();
  c.Lay(Face(Mood::kNormal), 90, 110);
  return c;
}

}  // namespace

bool MakeCharacters(const std::string& folder) {
  // The && chain stops at the first failed save and returns false, so later pictures are left
  // unwritten.
  return SaveWithFaces(folder, "AKI", Aki()) && SaveWithFaces(folder, "BEN", Ben()) &&
         SaveWithFaces(folder, "CHI", Chi()) && Cat().SavePng(folder + "/CH_CAT.png") &&
         Star().SavePng(folder + "/OBJ_STAR.png") &&
         AkiPortrait().SavePng(folder + "/FACE_AKI.png") &&
         AkiInBattle().SavePng(folder + "/CH_AKI_BATTLE.png");
}
