/*
 * Checks how RunManpus steps a compiled symbol program a tick at a time: frame waits, loops, the
 * ten-command limit per tick, catching up when frames are behind, halting, table reads, the
 * drawing fields each command sets, sub-sprites, shake, sounds and running past the program. Each
 * test compiles section A into slot 0 through Start, calls RunManpus a set number of times, then
 * reads slot 0 or the shared globals. A name already set compiles only once, so tests that start A
 * again clear the slot's requested name first.
 */
#include "stage/manpu/manpu_program.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/manpu_names.h"
#include "common/routing.h"
#include "core/loop/frame_clock.h"
#include "manpu_fixture.h"
#include "stage/layers/shake_state.h"
#include "stage/manpu/manpu_definition.h"
#include "stage/manpu/manpu_slot_ops.h"

namespace {

class ManpuTickTest : public ManpuTest {
 protected:
  // Slot 0 runs section A of the lines; B is a chain target.
  void Start(const std::vector<std::string>& program, const std::vector<std::string>& more = {}) {
    // Section A always gets three frames of one picture, so P1 to P3 name real frames. The test's
    // lines follow, then any extra sections.
    std::vector<std::string> lines = {":A", "GRA:ONE,ONE,ONE"};
    lines.insert(lines.end(), program.begin(), program.end());
    lines.insert(lines.end(), more.begin(), more.end());
    Install(lines, {Flat("ONE", 4, 4)});
    SetManpu("A", 0, 0);
    ASSERT_EQ(Slot(0).state, kManpuRunning);
  }

  // What one field of slot 0 shows after each of n ticks.
  template <typename Field>
  static std::vector<int32_t> Ticks(int n, Field field) {
    // Each entry is the field's value after one more RunManpus call.
    std::vector<int32_t> seen;
    for (int i = 0; i < n; ++i) {
      RunManpus();
      seen.push_back(field(Slot(0)));
    }
    return seen;
  }
  static int32_t Frame(const ManpuSlot& s) { return s.current_frame; }
  static int32_t X(const ManpuSlot& s) { return s.x_offset; }
};

using Values = std::vector<int32_t>;

TEST_F(ManpuTickTest, FramesStayForTheDefaultWaitAndTheEndStartsTheChain) {
  Start({"P1,P2,P3,E", "CHAIN:B"}, {":B", "GRA:ONE", "P9"});
  // With no T line, each frame shows for two ticks. After E comes a tick showing 0, then chain B
  // starts and its P9 shows.
  EXPECT_EQ(Ticks(8, Frame), (Values{1, 1, 2, 2, 3, 3, 0, 9}));
  EXPECT_EQ(gManpuNames[0], "B");
}

TEST_F(ManpuTickTest, WaitsCountTicks) {
  Start({"T3,P1,W1,P2,W,P3,W0,P1"});
  // T3 sets a three-tick default wait. P1 shows for 4 ticks, 3 plus one extra tick from W1. P2
  // shows for 6, since a bare W waits the default. P3 also shows for 6, because W0 waits the
  // default too.
  EXPECT_EQ(Ticks(13, Frame), (Values{1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3}));
  EXPECT_EQ(Ticks(4, Frame), (Values{3, 3, 3, 1})) << "W0 waits the default wait";
}

TEST_F(ManpuTickTest, ABracketLoopRunsItsBodyItsCount) {
  Start({"T1,[2,P1,P2,],P3"});
  // With a one-tick wait, the body P1,P2 runs twice before P3.
  EXPECT_EQ(Ticks(6, Frame), (Values{1, 2, 1, 2, 3, 3}));
}

TEST_F(ManpuTickTest, TenCommandsATick) {
  std::string line = "X+1";
  for (int i = 1; i < 12; ++i) line += ",X+1";
  Start({line, "~"});
  // The first tick stops after ten X+1 commands. The second runs the remaining two and the ~ that
  // ends the tick, and nothing changes x in the third.
  EXPECT_EQ(Ticks(3, X), (Values{10, 12, 12}));
}

TEST_F(ManpuTickTest, ACountOfZeroRepeatsOnceATickANegativeOneUntilTheTenCommands) {
  Start({"{0,X+1,}"});
  // With a count of 0 the body runs once per tick, adding 1 each tick.
  EXPECT_EQ(Ticks(3, X), (Values{1, 2, 3}));
  Slot(0).requested.clear();
  Start({"[-1,X+1,]"});
  // With -1 the loop never ends by count. The ten-command budget, spent alternately on X+1 and ],
  // ends each tick after five increments.
  EXPECT_EQ(Ticks(2, X), (Values{5, 10}));
}

TEST_F(ManpuTickTest, AFrameBehindRunsTwoTicks) {
  Start({"{0,X+1,}"});
  // One frame behind makes a single RunManpus call run two ticks, so the once-a-tick loop adds 2.
  gFramesBehind = 1;
  RunManpus();
  EXPECT_EQ(X(Slot(0)), 2);
  gFramesBehind = 0;
}

TEST_F(ManpuTickTest, HaltKeepsTheFrameReleasesTheHoldAndRunsNothingMore) {
  Start({"TYPE:DEVOTE", "P2,H,X5"});
  EXPECT_EQ(gManpuHold, 1);
  // H keeps frame 2 on screen, stops the program before X5, marks the slot halted and drops the
  // hold that DEVOTE raised.
  EXPECT_EQ(Ticks(5, Frame), (Values{2, 2, 2, 2, 2}));
  EXPECT_EQ(Slot(0).state, kManpuHalted);
  EXPECT_EQ(X(Slot(0)), 0);
  EXPECT_EQ(gManpuHold, 0);
}

struct TableCase {
  const char* table;
  const char* command;
  Values seen;
};

TEST_F(ManpuTickTest, TablesReadByTheFrameCommandStopAndByTheRegisterCommandWrap) {
  // A frame command reading an S table stays on its last value, 7; without S it wraps to 5.
  // Register reads wrap either way, and an empty table reads 0.
  for (const TableCase& c : {TableCase{"TABLE0S:5,6,7", "P>0", {5, 6, 7, 7}},
                             TableCase{"TABLE0:5,6,7", "P>0", {5, 6, 7, 5}},
                             TableCase{"TABLE0S:5,6,7", "?1>0,P?1", {5, 6, 7, 5}},
                             TableCase{"TABLE0:5,6,7", "?1>0,P?1", {5, 6, 7, 5}},
                             TableCase{"TABLE0S:", "P>0", {0, 0, 0, 0}}}) {
    Slot(0).requested.clear();
    // T1 makes each frame show for one tick, and the endless loop reads the table once per tick.
    Start({"T1", c.table, "{-1," + std::string(c.command) + ",}"});
    EXPECT_EQ(Ticks(4, Frame), c.seen) << c.table << " read by " << c.command;
  }
}

TEST_F(ManpuTickTest, OffsetsAlphaAnglesZoomDepthAndLayerFollowTheirCommands) {
  Start({"X30,X-40,Y=7,Y+2,F200,F+100,R250,R+10,RY?0,RX>1", "M+500,D-300,U0,~", "TABLE1:64"});
  // Register 0 is set after compiling and before the first tick, so RY?0 reads 300.
  Slot(0).registers[0] = 300;
  // The first line's ten commands fill the first tick, and the second tick runs M, D, U and ~.
  RunManpus();
  RunManpus();
  const ManpuSlot& s = Slot(0);
  // x goes to 30, then 40 less gives -10; y is set to 7, then 2 more gives 9. Alpha 200 + 100 is
  // clamped to 255, and angle 250 + 10 = 260 wraps to 4 out of 256. The turn keeps the register's
  // 300 whole, the tilt takes table 1's 64, and zoom goes from 1000 to 1500.
  EXPECT_EQ(s.x_offset, -10);
  EXPECT_EQ(s.y_offset, 9);
  EXPECT_EQ(s.alpha, 255) << "a relative alpha is clamped";
  EXPECT_EQ(s.angle, 4) << "a relative angle wraps";
  EXPECT_EQ(s.turn, 300) << "a register value is taken whole";
  EXPECT_EQ(s.tilt, 64);
  EXPECT_EQ(s.zoom, 1500);
  EXPECT_EQ(s.depth, -300);
  EXPECT_EQ(s.layer, 0);
}

TEST_F(ManpuTickTest, SubSpritesTakeValuesTablesAndRegisters) {
  Start({"?2=9", "#3,2,>0,?2,,-30,", "~", "TABLE0:40,41"});
  RunManpus();
  const ManpuSubSprite& q = Slot(0).sub_sprites[3];
  EXPECT_EQ(q.frame, 2);
  EXPECT_EQ(q.x, 40);
  EXPECT_EQ(q.y, 9);
  // Frame 2 is set directly, x takes table 0's first value 40, y takes register 2's 9, the empty
  // field leaves alpha at 255, zoom becomes -30, and the trailing empty field leaves the angle at
  // 0.
  EXPECT_EQ(q.alpha, 255) << "an empty value leaves the field";
  EXPECT_EQ(q.zoom, -30);
  EXPECT_EQ(q.angle, 0);
}

TEST_F(ManpuTickTest, TheSymbolShakeLastsUntilARemoval) {
  Start({"Q1,~"});
  RunManpus();
  EXPECT_EQ(gShake.mode, 4);
  EXPECT_EQ(gShake.amplitude, 5);
  // Removing slot 3, which holds no symbol, still ends the shake that slot 0 started.
  RemoveManpu(3);
  EXPECT_EQ(gShake.mode, 0);
}

TEST_F(ManpuTickTest, TheSoundCommandPlaysTheSlotsSoundByItsNumber) {
  Start({"SE:BELL,DRUM", "S2,S0,S11,~"});
  RunManpus();
  std::vector<std::string> sounds;
  for (const std::string& report : reports) {
    if (report.find("SE: ") != std::string::npos) sounds.push_back(report);
  }
  // S counts sounds from 1, so S2 plays DRUM. S0 and S11 name no sound and give no report
  // containing "SE: ".
  EXPECT_EQ(sounds, (std::vector<std::string>{"1 SE: DRUM" + Sjis(" がない")}));
}

// With its last byte cut off, the frame command reads past the program's length, and the slot
// becomes inactive instead of running on.
TEST_F(ManpuTickTest, ReadingPastTheProgramEndsTheSymbol) {
  Start({"P1"});
  Slot(0).length = 1;  // the frame command without its operand
  RunManpus();
  EXPECT_EQ(Slot(0).state, kManpuInactive);
}

}  // namespace
