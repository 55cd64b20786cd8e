#pragma once

// The sample title's routes as scripted input (`--input`), shared by the plays that check it and
// the benchmarks that time it.

#include <string>

// The menu's first item at frame 90, then the room's pages clicked on: frame 590 shows Ben's
// page, the fourth.
std::string ToBensPage();
// The title menu's おまけ, then the first item of omake.S's menu (the gallery), from frame `at`:
// that item is clicked on in frame at + 110 and the gallery shows 80 frames later.
std::string ToTheExtras(int at);
// The title menu's extras item, then the tree from the extras' choice; it opens in frame 210.
std::string ToTheTree();
// From the title menu's first item, every page clicked on up to the park's choice.
std::string ToTheChoice();
// The choice's second option and the hill's page clicked on at frame 1430, up to Chi's hint on
// how the battle is won, clicked on in frame kBattleHintClickFrame, which starts the battle.
std::string ToTheBattleHint();
constexpr int kBattleHintClickFrame = 1580;
// The hint clicked on: the battle with the crow starts in frame kBattleHintClickFrame.
std::string ToTheBattle();
// The choice's first option: the pond, then the evening, whose page is clicked on in frame
// kEveningClickFrame.
std::string PondRouteInput();
constexpr int kPondPageFrame = 1430;
constexpr int kEveningClickFrame = 1580;
// The battle on the hill then won as the hint says, at a first-time player's unhurried pace: a
// second after the battle starts the left edge held for a second, then half a second apart three
// clicks on the crow and the finisher; Ben's page after the win shows in frame kHillWonPageFrame.
std::string HillWonRouteInput();
constexpr int kHillWonPageFrame = 1950;
// The hint clicked on and nothing more (ToTheBattle): the battle is lost, the frame animation of
// the crow carrying the lunch away runs from frame kHillLostAnimationFrame, and Chi's page after
// the loss waits for a click in frame kHillLostPageFrame.
constexpr int kHillLostAnimationFrame = 2103;
constexpr int kHillLostPageFrame = 2247;
