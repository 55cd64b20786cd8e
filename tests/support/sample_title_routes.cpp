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
  return ToTheBattle() + "1620 press left 30 300\n1695 release left 30 300\n" +
         Click(1700, 810, 200) + Click(1704, 810, 200) + Click(1708, 810, 200) +
         Click(1712, 810, 200) + Move(1716, 550, 670) + Click(1720, 550, 670);
}
