#pragma once
#include "platform/signals/hangup_signal.hpp"
#include "platform/pc/keyboard.hpp"
#include "platform/line/line.hpp"

namespace realm {

// Where the key wait sleeps between passes.
class InputWait {
 public:
  virtual ~InputWait() = default;
  // Blocks until a byte may have arrived on the local keyboard (and on the
  // caller's line when `lineToo`), or `timeoutMs` have passed; -1 waits
  // without a limit.
  virtual void waitForInput(bool lineToo, int timeoutMs) = 0;
  // True once the program has been told to hang up (SIGHUP, SIGTERM).
  virtual bool hangup() { return false; }
};

// poll() on the line, the keyboard and the hang-up signal.
class PollInputWait final : public InputWait {
 public:
  PollInputWait(Line* line, Keyboard& keyboard) : line_(line), keyboard_(keyboard) {}
  void waitForInput(bool lineToo, int timeoutMs) override;
  bool hangup() override { return hangupSignalled(); }

 private:
  Line* line_;
  Keyboard& keyboard_;
};

}  // namespace realm
