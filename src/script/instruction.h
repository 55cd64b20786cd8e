#pragma once

#include <cstdint>
#include <optional>
#include <string>

// One instruction record of a slot's code, its framing checked: the record
// [start, start + 3 + L) lies inside the code and L is at least 1. Operands are read in order
// from the first one and never from outside the record: a read that would leave it reads 0 and
// marks the record damaged, which the handler checks before it acts (EndDamaged).
class InstructionRecord {
 public:
  // Nothing when no whole record starts at `offset` of the slot's code.
  static std::optional<InstructionRecord> At(int slot, int32_t offset);

  int Slot() const { return slot_; }
  int32_t Start() const { return start_; }
  int32_t End() const { return end_; }  // where the next record starts
  int16_t Line() const { return line_; }
  uint8_t Opcode() const { return opcode_; }
  bool Damaged() const { return damaged_; }

  uint8_t U8();
  int16_t I16();
  uint16_t U16();
  int32_t I32();
  // A string-table operand: -1 (0xFFFF) is the empty string; an index past the table damages the
  // record.
  std::string Text();
  // Whether the next operand is an expression of the end token alone.
  bool AtEndToken() const;
  // Runs the expression at the next operand, within the record, and moves past it. An
  // expression that runs out of the record is reported by the evaluator and is false.
  int Condition();
  void Assignment();

 private:
  InstructionRecord(int slot, int32_t start, int32_t end, int16_t line, uint8_t opcode)
      : slot_(slot), start_(start), end_(end), cursor_(start + 4), line_(line), opcode_(opcode) {}
  const uint8_t* Take(int32_t count);
  int Evaluate(int mode);

  int slot_;
  int32_t start_;
  int32_t end_;
  int32_t cursor_;
  int16_t line_;
  uint8_t opcode_;
  bool damaged_ = false;
};

// The three ways a step ends; each stores the working pc as the slot's pc.
// Go on: clears gJustLoaded; returns 1 while SysStepEachLine is set, else 0.
int EndGoOn(int slot);
// Yield: returns 1.
int EndYield(int slot);
// Stop: sets gStopStepping and returns 1.
int EndStop(int slot);
// A record whose operands do not fit it: reported, and the script goes on after it.
int EndDamaged(const InstructionRecord& record);
