#pragma once

// Runs of the built sample title with scripted input, shared by the tests of its tree of choices
// and its staff roll: the routes through the story, and shots named after their goldens.

#include <string>
#include <vector>

#include "e2e_title.h"
#include "input_lines.h"

struct GoldenShot {
  int frame;
  const char* golden;
};

// From the title menu's first item, every page clicked on and the park's choice's first option:
// the pond, then the evening, whose page is clicked on in frame kEveningClickFrame.
std::string PondRouteInput();
constexpr int kPondPageFrame = 1430;
constexpr int kEveningClickFrame = 1580;
// The choice's second option, up to Chi's hint on how the battle is won, clicked on in frame
// kBattleHintClickFrame, which starts the battle.
std::string ToTheBattleHint();
constexpr int kBattleHintClickFrame = 1580;
// The battle on the hill then won as the hint says: charge at the left edge, four clicks on the
// crow and the finisher; Ben's page after the win shows in frame kHillWonPageFrame.
std::string HillWonRouteInput();
constexpr int kHillWonPageFrame = 1850;

// Plays `frames` frames of `input` on the title, writing each shot as RUN/GOLDEN.png and the mix
// as RUN/mix.wav beside the title.
ProcessRun PlaySampleRun(const E2eTitle& title, const std::string& run, const std::string& input,
                         int frames, const std::vector<GoldenShot>& shots);
std::string RunShotName(const std::string& run, const GoldenShot& shot);
// Each shot of the run against its reviewed golden.
void ExpectRunGoldens(const E2eTitle& title, const std::string& run,
                      const std::vector<GoldenShot>& shots);
// Two runs of the same input, `run` on `title` and `again` on `again_title`, wrote the same shots
// and the same mix, not a silent one.
void ExpectSameRuns(const E2eTitle& title, const std::string& run, const E2eTitle& again_title,
                    const std::string& again, const std::vector<GoldenShot>& shots);
