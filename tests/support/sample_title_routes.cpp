/*
 * Scripted input built by joining Move and Click lines at fixed frames and screen points. Longer
 * routes start with the whole text of shorter ones, so their own frames must come later.
 */
#include "sample_title_routes.h"

#include "input_lines.h"

std::string ToBensPage() {
  return Move(80, 640, 450) + Click(90, 640, 450) + Click(230, 640, 300) + Click(380, 640, 300) +
         Click(530, 640, 300);
}

std::string ToTheExtras(int at) {
  return Move(at, 640, 650) + Click(at + 10, 640, 650) + Move(at + 100, 640, 440) +
         Click(at + 110, 640, 440);
}

std::string ToTheTree() {
  return Move(80, 640, 660) + Click(90, 640, 660) + Move(200, 640, 510) + Click(210, 640, 510);
}

std::string ToTheChoice() {
  std::string input = ToBensPage();
  // Clicks at frames 680, 830, 980 and 1130.
  for (int frame = 680; frame <= 1130; frame += 150) input += Click(frame, 640, 300);
  return input;
}

std::string ToTheBattleHint() {
  return ToTheChoice() + Click(1280, 640, 280) + Click(1430, 640, 300);
}

std::string ToTheBattle() {
  return ToTheBattleHint() + Click(kBattleHintClickFrame, 640, 300);
}

std::string PondRouteInput() {
  return ToTheChoice() + Click(1280, 640, 204) + Click(kPondPageFrame, 640, 300) +
         Click(kEveningClickFrame, 640, 300);
}

std::string HillWonRouteInput() {
  constexpr int kHalfSecond = 30;
  // At 30 frames a half second, the press lands at 1640 and the release at 1700. The crow clicks
  // follow at 1730, 1760 and 1790, and the finisher at 1820 after a move at 1805.
  const int press = kBattleHintClickFrame + 2 * kHalfSecond;
  const int release = press + 2 * kHalfSecond;
  std::string input = ToTheBattle() + std::to_string(press) + " press left 30 300\n" +
                      std::to_string(release) + " release left 30 300\n";
  for (int click = 1; click <= 3; ++click) input += Click(release + click * kHalfSecond, 810, 200);
  const int finisher = release + 4 * kHalfSecond;
  return input + Move(finisher - 15, 550, 670) + Click(finisher, 550, 670);
}
