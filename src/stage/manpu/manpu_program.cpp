/*
 * Runs each slot's compiled byte program. RunManpus gives every running slot, once per tick owed
 * by the frame clock, up to ten commands once its wait has run out. StepManpu fetches the opcode,
 * checks that its operand bytes end before the program's length, and hands it to Execute with an
 * Operands reader that moves the slot's pc as it takes bytes. Commands change the slot's drawing
 * state, tables, registers, sub-sprites and loop counts, or end the tick by waiting, halting or
 * removing the symbol. ReadManpuValue serves the table-or-register variant of the set commands.
 */
#include "stage/manpu/manpu_program.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "common/routing.h"
#include "core/loop/frame_clock.h"
#include "sound/text_sounds.h"
#include "stage/layers/shake_state.h"
#include "stage/manpu/manpu_compiler.h"
#include "stage/manpu/manpu_slot_ops.h"
#include "stage/manpu/manpu_slots.h"

namespace {

// A cap on one slot's commands in a tick, so a loop with no wait or frame change in its body still
// gives control back.
constexpr int kCommandsPerTick = 10;
constexpr int kLastOpcode = 40;
constexpr int kSubSpriteFields = 6;
// The shake mode and amplitude that opcode 28 sets for an operand of 1.
constexpr int kJitterMode = 4;
constexpr int kJitterAmplitude = 5;

// Operand bytes of each opcode: a table or register operand is one byte.
constexpr std::array<uint8_t, kLastOpcode + 1> kOperandBytes = {
    0, 1, 1, 1,            // E, P
    2, 2, 1, 2, 2, 1,      // X, Y
    1, 1, 1, 1, 1, 1,      // F, R
    1, 1, 2, 2, 2, 2,      // W, T, [, ], {, }
    2, 2, 1, 0, 0, 1,      // M, H, ~, U
    1, 1, 3, 3, 2, 13,     // Q, S, ?, #
    1, 1, 1, 1, 1, 1,  2,  // RY, RX, D
};

// The program bytes of one command, read in order.
class Operands {
 public:
  explicit Operands(ManpuSlot& slot) : s_(slot) {}
  // No bound check here: StepManpu dispatches an opcode only when all its operand bytes lie before
  // the program's length.
  uint8_t Byte() { return s_.program[static_cast<size_t>(s_.pc++)]; }
  int8_t SignedByte() { return static_cast<int8_t>(Byte()); }
  int16_t Int16() {
    // Little-endian: bytes 0xFE 0xFF give 0xFFFE, which is -2 as int16.
    uint8_t low = Byte();
    return static_cast<int16_t>(low | Byte() << 8);
  }

 private:
  ManpuSlot& s_;
};

// A register number outside 0..kManpuRegisters-1 reads as 0.
int32_t Register(const ManpuSlot& slot, int r) {
  return r >= 0 && r < kManpuRegisters ? slot.registers[static_cast<size_t>(r)] : 0;
}

// The value at the read position, which then moves on, going to restart after the last value. A
// position at or past the length (a table since made shorter) starts again at the first value.
int32_t NextValue(ManpuTable& table, int32_t restart) {
  if (table.length <= 0) return 0;
  // Example: length 3, restart 1, read 2 returns values[2] and sets read to 1, so the table then
  // cycles over values 1 and 2.
  const int32_t i = table.read >= 0 && table.read < table.length ? table.read : 0;
  table.read = i + 1 >= table.length ? restart : i + 1;
  return table.values[static_cast<size_t>(i)];
}

// The next value of a table for the register and sub-sprite commands: past the end it wraps
// whatever the table's stop setting.
int32_t InlineRead(ManpuSlot& slot, int t) {
  if (t < 0 || t >= kManpuTables) return 0;
  // A restart of 0 means the table's stop is ignored here.
  return NextValue(slot.tables[static_cast<size_t>(t)], 0);
}

int32_t SubSpriteValue(ManpuSlot& slot, int16_t v, int32_t old) {
  // Checked in this order: keep the old value, a literal in -30000..30000, a table index, a
  // register index; anything else is 0.
  if (v == kManpuKeepValue) return old;
  if (v >= -30000 && v <= 30000) return v;
  if (v >= kManpuTableValue && v < kManpuTableValue + kManpuTables) {
    return InlineRead(slot, v - kManpuTableValue);
  }
  if (v >= kManpuRegisterValue && v < kManpuRegisterValue + kManpuRegisters) {
    return Register(slot, v - kManpuRegisterValue);
  }
  return 0;
}

void SetSubSprite(ManpuSlot& slot, Operands& in) {
  const int d = in.Byte();
  std::array<int16_t, kSubSpriteFields> v{};
  // All six values are read before the index check, so a bad index still takes its 13 bytes and pc
  // stays on the next command.
  for (int16_t& value : v) value = in.Int16();
  if (d >= kManpuSubSprites) return;
  ManpuSubSprite& q = slot.sub_sprites[static_cast<size_t>(d)];
  // The fields take v[0..5] in this order.
  for (int k = 0; int32_t * field : {&q.frame, &q.x, &q.y, &q.alpha, &q.zoom, &q.angle}) {
    *field = SubSpriteValue(slot, v[static_cast<size_t>(k++)], *field);
  }
}

void SetRegister(ManpuSlot& slot, int opcode, Operands& in) {
  const int r = in.Byte();
  int32_t value = 0;
  // Opcode 32 reads a byte: below kManpuTables it is a wrapping table read, otherwise register t -
  // kManpuTables. Opcodes 30 and 31 read an int16; 31 adds it in unsigned arithmetic, so overflow
  // wraps.
  if (opcode == 32) {
    const int t = in.Byte();
    value = t < kManpuTables ? InlineRead(slot, t) : Register(slot, t - kManpuTables);
  } else {
    value = in.Int16();
  }
  // The operands were taken first, so a bad register number still leaves pc aligned.
  if (r >= kManpuRegisters) return;
  int32_t& reg = slot.registers[static_cast<size_t>(r)];
  reg = opcode == 31
            ? static_cast<int32_t>(static_cast<uint32_t>(reg) + static_cast<uint32_t>(value))
            : value;
}

// "]" and "}": back to the opener's body until the count runs out; a count of 0 repeats once a
// tick, a negative one for ever.
int CloseLoop(ManpuSlot& slot, int32_t& count, Operands& in) {
  const int16_t target = in.Int16();
  // Example: count 3 runs the body three times; the closers set it to 2, then 1, and the third
  // closer finds 1, zeroes it and falls through. A negative count is never decremented, so only
  // kCommandsPerTick bounds each tick.
  if (count == 1) {
    count = 0;
    return kManpuGoOn;
  }
  slot.pc = target;
  if (count == 0) return kManpuEndsTick;
  if (count > 0) count -= 1;
  return kManpuGoOn;
}

void ShowFrame(ManpuSlot& slot, int32_t frame) {
  slot.current_frame = frame;
  // A frame change holds for default_wait ticks.
  slot.wait = slot.default_wait;
}

// 0: the value itself, 1: added, 2: a table or register value.
int32_t Set(int32_t old, int variant, int index, Operands& in, bool wide) {
  // index is the slot number, so ReadManpuValue reads at this slot's pc. A wide operand is an
  // int16 in both other variants; a narrow one is a signed byte for relative and an unsigned byte
  // for absolute.
  if (variant == kManpuTableOrRegister) return ReadManpuValue(index);
  const int32_t n = wide ? in.Int16() : variant == kManpuRelative ? in.SignedByte() : in.Byte();
  return variant == kManpuRelative
             ? static_cast<int32_t>(static_cast<uint32_t>(old) + static_cast<uint32_t>(n))
             : n;
}

// An angle: absolute and relative values wrap in 256 units, a table value is taken as it is.
int32_t SetAngle(int32_t old, int variant, int index, Operands& in) {
  const int32_t value = Set(old, variant, index, in, false);
  // Example: a relative step of 10 from 250 gives 260 & 255 = 4.
  return variant == kManpuRelative ? value & 255 : value;
}

int Execute(int index, ManpuSlot& slot, int opcode, Operands& in) {
  switch (opcode) {
    case 0:
      // The end command, which StepManpu also substitutes for an unknown, truncated or
      // out-of-range command.
      slot.wait = 1;
      RemoveManpu(index);
      return kManpuRemoved;
    case 1:
    case 2:
    case 3:
      ShowFrame(slot, Set(slot.current_frame, opcode - 1, index, in, false));
      return kManpuWaits;
    case 4:
    case 5:
    case 6:
      slot.x_offset = Set(slot.x_offset, opcode - 4, index, in, true);
      return kManpuGoOn;
    case 7:
    case 8:
    case 9:
      slot.y_offset = Set(slot.y_offset, opcode - 7, index, in, true);
      return kManpuGoOn;
    case 10:
      slot.alpha = in.Byte();
      return kManpuGoOn;
    case 11:
    case 12:
      // Opcodes 11 and 12 are variants 1 and 2; opcode 10 above is the absolute byte.
      slot.alpha = std::clamp(Set(slot.alpha, opcode - 10, index, in, false), 0, 255);
      return kManpuGoOn;
    case 13:
    case 14:
    case 15:
      slot.angle = SetAngle(slot.angle, opcode - 13, index, in);
      return kManpuGoOn;
    case 16: {
      const int n = in.Byte();
      // A wait operand of 0 means the default wait.
      slot.wait = n != 0 ? n : slot.default_wait;
      return kManpuWaits;
    }
    case 17:
      slot.default_wait = in.Byte();
      return kManpuGoOn;
    case 18:
      slot.bracket_count = in.Int16();
      return kManpuGoOn;
    case 19:
      return CloseLoop(slot, slot.bracket_count, in);
    case 20:
      slot.brace_count = in.Int16();
      return kManpuGoOn;
    case 21:
      return CloseLoop(slot, slot.brace_count, in);
    case 22:
    case 23:
    case 24:
      slot.zoom = Set(slot.zoom, opcode - 22, index, in, true);
      return kManpuGoOn;
    case 25:
      gManpuHold = 0;
      // A halted slot still counts its wait down in RunManpus but runs no more commands.
      slot.state = kManpuHalted;
      slot.wait = 1;
      return kManpuEndsTick;
    case 26:
      // Ends the tick with no wait, so the program resumes on the next tick.
      return kManpuEndsTick;
    case 27:
      slot.layer = in.Byte();
      return kManpuGoOn;
    case 28: {
      const int n = in.Byte();
      // Operands other than 0 and 1 leave the shake as it is.
      if (n == 0) gShake.mode = 0;
      if (n == 1) {
        gShake.mode = kJitterMode;
        gShake.amplitude = kJitterAmplitude;
      }
      return kManpuGoOn;
    }
    case 29: {
      const int n = in.Byte();
      // Sound numbers are 1-based; others play nothing.
      if (n >= 1 && n <= kManpuSounds) PlayTextSound(slot.sounds[static_cast<size_t>(n - 1)]);
      return kManpuGoOn;
    }
    case 30:
    case 31:
    case 32:
      SetRegister(slot, opcode, in);
      return kManpuGoOn;
    case 33:
      SetSubSprite(slot, in);
      return kManpuGoOn;
    case 34:
    case 35:
    case 36:
      slot.turn = SetAngle(slot.turn, opcode - 34, index, in);
      return kManpuGoOn;
    case 37:
    case 38:
    case 39:
      slot.tilt = SetAngle(slot.tilt, opcode - 37, index, in);
      return kManpuGoOn;
    default:
      // Reached only by opcode 40, since StepManpu turns anything above kLastOpcode into 0.
      slot.depth = in.Int16();
      return kManpuGoOn;
  }
}

}  // namespace

int StepManpu(int slot) {
  ManpuSlot& s = gManpuSlots[static_cast<size_t>(slot)];
  const bool inside = s.pc >= 0 && s.pc < s.length;
  int opcode = inside ? s.program[static_cast<size_t>(s.pc)] : 0;
  // The first test comes first so the table is never indexed past 40. Example: length 10, pc 8,
  // opcode 4 (two bytes) gives 8 + 1 + 2 = 11 > 10, so the program ends.
  if (opcode > kLastOpcode || s.pc + 1 + kOperandBytes[static_cast<size_t>(opcode)] > s.length) {
    opcode = 0;
  }
  // With pc outside the program it is not moved, and opcode 0 removes the symbol.
  if (inside) s.pc += 1;
  Operands in(s);
  return Execute(slot, s, opcode, in);
}

int32_t ReadManpuValue(int slot) {
  ManpuSlot& s = gManpuSlots[static_cast<size_t>(slot)];
  if (s.pc < 0 || s.pc >= s.length) return 0;
  const int b = s.program[static_cast<size_t>(s.pc++)];
  // Unlike InlineRead, a table read here restarts at the table's stop.
  if (b >= kManpuTables) return Register(s, b - kManpuTables);
  ManpuTable& table = s.tables[static_cast<size_t>(b)];
  return NextValue(table, table.stop);
}

void RunManpus() {
  // Runs 1 + gFramesBehind ticks, so late frames catch up.
  for (int32_t tick = 0; tick <= gFramesBehind; ++tick) {
    for (int i = 0; i < kManpuSlots; ++i) {
      ManpuSlot& s = gManpuSlots[static_cast<size_t>(i)];
      if (s.state == kManpuInactive) continue;
      if (s.wait != 0) {
        // The tick that brings the wait to 0 also runs commands. Example: wait 2 skips one tick
        // and runs on the next.
        s.wait = std::max(s.wait - 1, 0);
        if (s.wait > 0) continue;
      }
      if (s.state != kManpuRunning) continue;
      // Stops at the first result that is not kManpuGoOn, or after ten commands.
      for (int k = 0; k < kCommandsPerTick && StepManpu(i) == kManpuGoOn; ++k) {
      }
    }
  }
}
