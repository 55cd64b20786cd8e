#pragma once

#include <utility>

// A call from a lower subsystem into a higher one (the frame loop drawing the stage, the
// interpreter opening a screen). The higher subsystem binds its function when it is linked in;
// an unbound call does nothing and returns a value-initialised result, so a subsystem that is not
// built yet is simply absent rather than faked.
template <typename Signature>
class LateCall;

template <typename R, typename... Args>
class LateCall<R(Args...)> {
 public:
  using Function = R (*)(Args...);

  void Bind(Function function) { function_ = function; }
  bool IsBound() const { return function_ != nullptr; }

  R operator()(Args... args) const {
    if (function_) return function_(std::forward<Args>(args)...);
    return R();
  }

 private:
  Function function_ = nullptr;
};
