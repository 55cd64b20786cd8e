#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "script/compiler/compiled_script_writer.h"

// Expression tokens for the assembler's conditions and assignments (the end token is added by
// the record that holds them).
using ScriptBytes = std::vector<uint8_t>;
ScriptBytes VarToken(uint16_t variable);
ScriptBytes NumToken(int32_t value);  // the shortest constant form
// `variable` `comparison` `value`, e.g. Compare(1, 0xF5, 3) for V1 = 3; in an assignment 0xF5 is
// the assignment sign.
ScriptBytes Compare(uint16_t variable, uint8_t comparison, int32_t value);
ScriptBytes Join(std::initializer_list<ScriptBytes> parts);

// Builds a compiled script record by record for tests, the way the compiler lays it out: labels
// point after their label record, "{" holds the offset after its "}", a LOOP block's "}" points
// back at the LOOP record, and a choice record's option table holds the offsets of its "<"
// records and of the "}" that closes the block. Every record gets the next source line.
class ScriptAssembler {
 public:
  uint16_t String(const std::string& text);  // interned
  int32_t Here() const { return static_cast<int32_t>(code_.size()); }

  // A record as given; returns its offset.
  int32_t Record(uint8_t opcode, const ScriptBytes& operands = {});

  void Label(const std::string& name);
  void Comment();
  void Assign(const ScriptBytes& tokens);
  void If(const ScriptBytes& condition);
  void Else();
  void Loop(const ScriptBytes& condition);
  void Open();   // "{" of the block the last IF, ELSE, LOOP or choice heads
  void Close();  // "}"
  void Jmp(const std::string& target);
  void Chain(const std::string& target);
  void Call(const std::string& target);
  void Call2(const std::string& target);
  void Go(const std::string& label);
  void End();
  void Break();

  // Choice blocks: the choice record and its "{", then `options` Option() calls, each followed by
  // its body, then EndChoice(). A preset of 0xFFFF is none.
  void Select(uint16_t preset, int options);
  void ClickMap(const std::string& map_name, int options);
  void Switch(int options);
  void Cjmp(uint16_t preset, int options);
  // An option without a condition is the end token alone.
  void Option(const std::string& text, const ScriptBytes& condition = {});
  void EndChoice();

  // The script with its closing 0 byte.
  CompiledScriptParts Parts() const;
  std::vector<uint8_t> Build() const;

 private:
  struct OpenBlock {
    uint8_t type;
    size_t end_field;  // the "{" operand to patch
    int32_t loop_start;
  };
  struct OpenChoice {
    size_t next_option_field;
    size_t options_left;
    size_t end_field;
  };

  void Jump(uint8_t keep_screen, const std::string& target);
  void BeginChoice(uint8_t opcode, const ScriptBytes& operand, int options);
  void Patch(size_t field, int32_t value);
  ScriptBytes TextOperand(const std::string& text);

  std::vector<uint8_t> code_;
  std::vector<std::string> strings_;
  std::vector<CompiledLabel> labels_;
  std::vector<OpenBlock> blocks_;
  std::vector<OpenChoice> choices_;
  uint8_t next_block_type_ = 0;
  int32_t last_loop_ = 0;
  int16_t line_ = 0;
};
