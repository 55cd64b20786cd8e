#pragma once

// Runs of the built sample title with scripted input, shared by the tests of its tree of choices
// and its staff roll: shots named after their goldens.

#include <string>
#include <vector>

#include "e2e_title.h"
#include "input_lines.h"
#include "sample_title_routes.h"

struct GoldenShot {
  int frame;
  const char* golden;
};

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
