#pragma once

#include <string>
#include <utility>
#include <vector>

// A call from a lower subsystem into a higher one (the frame loop drawing the stage, the
// interpreter opening a screen). The higher subsystem binds its function when it is linked in;
// an unbound call does nothing and returns a value-initialised result, so a subsystem that is not
// built yet is simply absent rather than faked. Every slot has a name and belongs to the table of
// the subsystem that provides it, so the slots still unbound can be listed by name.

class LateCallSlot;

// The slots of one providing subsystem.
class LateCallTable {
 public:
  explicit LateCallTable(const char* name) : name_(name) {}
  LateCallTable(const LateCallTable&) = delete;
  LateCallTable& operator=(const LateCallTable&) = delete;

  // "table.Slot" for every slot that nothing has bound, in the order they are declared.
  std::vector<std::string> UnboundSlots() const;
  // Leaves every slot unbound, for a test that starts from one subsystem's bindings alone.
  void UnbindAll();

 private:
  friend class LateCallSlot;
  const char* name_;
  std::vector<LateCallSlot*> slots_;
};

// What every slot has whatever its signature: its name and whether it is bound.
class LateCallSlot {
 public:
  LateCallSlot(const LateCallSlot&) = delete;
  LateCallSlot& operator=(const LateCallSlot&) = delete;

  const char* Name() const { return name_; }
  bool IsBound() const { return function_ != nullptr; }
  void Unbind() { function_ = nullptr; }

 protected:
  // Any function pointer converts to this one and back unchanged.
  using ErasedFunction = void (*)();

  LateCallSlot(LateCallTable* table, const char* name) : name_(name) {
    table->slots_.push_back(this);
  }
  ~LateCallSlot() = default;

  ErasedFunction function_ = nullptr;

 private:
  const char* name_;
};

template <typename Signature>
class LateCall;

template <typename R, typename... Args>
class LateCall<R(Args...)> : public LateCallSlot {
 public:
  using Function = R (*)(Args...);

  // Declared as a member of its table: `LateCall<void()> DrawScreen{this, "DrawScreen"};`.
  LateCall(LateCallTable* table, const char* name) : LateCallSlot(table, name) {}

  void Bind(Function function) { function_ = reinterpret_cast<ErasedFunction>(function); }

  R operator()(Args... args) const {
    if (function_) return reinterpret_cast<Function>(function_)(std::forward<Args>(args)...);
    return R();
  }
};
