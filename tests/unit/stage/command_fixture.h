#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "../core/frame_test_support.h"
#include "common/routing.h"
#include "core/archive/archive_tables.h"
#include "core/archive/table_archive_writer.h"
#include "core/input/input_poll.h"
#include "script/instruction.h"
#include "script/interpreter.h"
#include "script/script_loader.h"
#include "script/script_slots.h"
#include "script/step_loop.h"
#include "script/system_cells.h"
#include "script/variables.h"
#include "script_assembler.h"

// The operands of one command record, in order.
class Operands {
 public:
  Operands& B(int value) {
    bytes_.push_back(static_cast<uint8_t>(value));
    return *this;
  }
  Operands& W(int value) {
    bytes_.push_back(static_cast<uint8_t>(value));
    bytes_.push_back(static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8));
    return *this;
  }
  Operands& D(int32_t value) { return W(value).W(value >> 16); }
  operator const ScriptBytes&() const { return bytes_; }

 private:
  ScriptBytes bytes_;
};

// Packs the script as "MAIN" into the script archive of the current folder, reads the archives
// again and runs the script from its start in slot 0, in the script scene; effects do not hold it.
inline void InstallScript(const ScriptAssembler& script) {
  std::vector<uint8_t> archive = WriteScriptArchive({{"MAIN", script.Build()}}, false);
  std::ofstream("zt_scr.zlk", std::ios::binary)
      .write(reinterpret_cast<const char*>(archive.data()),
             static_cast<std::streamsize>(archive.size()));
  ASSERT_EQ(LoadArchiveTables(), 0);
  ASSERT_EQ(LoadScript("MAIN", 0), 0);
  gSceneMode = kSceneScript;
  gSystemVariables[SysEffectWaitPolicy] = 2;
}

// What one step left: its result, whether it moved past its record, and the grants.
struct StepResult {
  int result = -1;
  bool moved_on = false;
  int32_t step_again = 0;
  int32_t stop = 0;
};

inline StepResult StepOnce() {
  gStepAgain = 0;
  gStopStepping = 0;
  int32_t start = gScriptSlots[0].pc;
  auto record = InstructionRecord::At(0, start);
  StepResult step;
  step.result = RunScriptStep(0);
  step.moved_on = record && gScriptSlots[0].pc == record->End();
  step.step_again = gStepAgain;
  step.stop = gStopStepping;
  return step;
}

// The endings a step can have.
inline constexpr int kGoOn = 0;
inline constexpr int kYield = 1;
inline void ExpectGoOn(const StepResult& step, int32_t step_again = 0) {
  EXPECT_EQ(step.result, kGoOn);
  EXPECT_TRUE(step.moved_on);
  EXPECT_EQ(step.step_again, step_again);
  EXPECT_EQ(step.stop, 0);
}
// A transition the command starts may end the frame's stepping besides.
inline void ExpectYield(const StepResult& step) {
  EXPECT_EQ(step.result, kYield);
  EXPECT_TRUE(step.moved_on);
}
inline void ExpectStop(const StepResult& step) {
  EXPECT_EQ(step.result, kYield);
  EXPECT_TRUE(step.moved_on);
  EXPECT_EQ(step.stop, 1);
}

// Starts the headless library for blocking moves; each of their polls records whether input was
// held back, and hands out nothing. StopRecordingFrameCalls() puts the real poll back.
inline const std::vector<int32_t>& RunFramesRecordingInputHolds() {
  static std::vector<int32_t> held;
  held.clear();
  StartHeadless(60);
  gPollInputTestHook = [] {
    held.push_back(gInputHeldBack);
    return false;
  };
  return held;
}
