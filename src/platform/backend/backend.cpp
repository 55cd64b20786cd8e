/*
 * Keeps one process-wide backend, a default-option headless one until SetBackend swaps in another
 * and starts the window and input state over.
 */
#include "platform/backend.h"

#include "platform/backend/machine_state.h"
#include "platform/headless_backend.h"

namespace {

std::unique_ptr<Backend>& Current() {
  static std::unique_ptr<Backend> backend = std::make_unique<HeadlessBackend>(HeadlessOptions{});
  return backend;
}

}  // namespace

Backend& CurrentBackend() {
  return *Current();
}

void SetBackend(std::unique_ptr<Backend> backend) {
  Current() = std::move(backend);
  ResetWindowState();
  ResetInputState();
}
